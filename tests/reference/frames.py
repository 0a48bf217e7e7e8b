#!/usr/bin/env python3
"""Independent reference of the feeder wave model and its pixel conversions.

This program models, with nothing but the Python standard library, what one
run of the feeder animation computes frame by frame: the phase reset and the
reversal threshold, the per-tick phase advance, the five phasors of a frame
with the rotation-direction rule, and the two ways a phasor component becomes
a pixel (the stored trace point and the diagram tip).  It writes a table of
golden frame values that the C++ tests compare with bit for bit.

Regenerate the table with:

    python3 tests/reference/frames.py > tests/reference/golden_frames.txt

Arithmetic: Python floats are IEEE doubles.  Every value that the model keeps
in a 32-bit float field goes through to_f32() (round to nearest, ties to
even); every other intermediate stays a double, evaluated in the same order
and grouping as the model does it.  Parameter texts are rounded straight from
their exact decimal value to the nearest 32-bit float (never via a double).
"""

import argparse
import math
import struct
import sys
from fractions import Fraction

# The model's stand-in for pi: this ten-decimal literal, not math.pi.
MODEL_PI = 3.1415926536
# Phase advance per tick, radians.
PHASE_STEP = 0.012
# Pixel about which the phasor diagram is drawn.
CENTRE_X = 200
CENTRE_Y = 200

_F32 = struct.Struct('<f')
_U32 = struct.Struct('<I')
_U64 = struct.Struct('<Q')
_D64 = struct.Struct('<d')


# ---------------------------------------------------------------- float helpers

def to_f32(x):
    """Rounds the double x to the nearest 32-bit float (ties to even).

    A finite double at or beyond 2^128 - 2^103 rounds to +-inf, as IEEE
    rounding does; struct reports that case as OverflowError.  NaN stays NaN.
    """
    try:
        return _F32.unpack(_F32.pack(x))[0]
    except OverflowError:
        return math.copysign(math.inf, x)


def f32_bits(x):
    """Bit pattern of the 32-bit float x as 8 lowercase hex digits."""
    return '%08x' % _U32.unpack(_F32.pack(to_f32(x)))[0]


def f64_bits(x):
    """Bit pattern of the double x as 16 lowercase hex digits."""
    return '%016x' % _U64.unpack(_D64.pack(x))[0]


def f32_from_text(text):
    """Turns a decimal text into a 32-bit float by one correct rounding.

    The exact decimal value is rounded to the nearest float (ties to even);
    values whose rounding passes the largest float become +-inf.
    """
    q = Fraction(text.strip())
    if q == 0:
        return -0.0 if text.strip().startswith('-') else 0.0
    sign = -1.0 if q < 0 else 1.0
    q = abs(q)
    # Exponent e with 2^e <= q < 2^(e+1).
    e = q.numerator.bit_length() - q.denominator.bit_length()
    if Fraction(2) ** e > q:
        e -= 1
    e = max(e, -126)  # below the normal range the grid spacing stays 2^-149
    ulp = Fraction(2) ** (e - 23)
    scaled = q / ulp
    m = scaled.numerator // scaled.denominator
    rest = scaled - m
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and m % 2 == 1):
        m += 1
    value = m * ulp
    if value >= Fraction(2) ** 128:
        return sign * math.inf
    return sign * float(value)  # exact: value has at most 24 significant bits


def shortest_f32_text(x):
    """Shortest decimal text that rounds back to the 32-bit float x."""
    x = to_f32(x)
    if math.isnan(x):
        return 'nan'
    if math.isinf(x):
        return 'inf' if x > 0 else '-inf'
    if x == 0:
        return '-0' if math.copysign(1.0, x) < 0 else '0'
    for digits in range(1, 10):
        text = '%.*g' % (digits, x)
        if f32_from_text(text) == x:
            break
    # Same digits in Python's layout (fixed unless very small or large).
    text = repr(float(text))
    if text.endswith('.0'):
        text = text[:-2]
    # Print exponents without padding zeros: e-09 -> e-9, e+38 -> e+38.
    if 'e' in text:
        mantissa, exponent = text.split('e')
        sign = exponent[0]
        exponent = exponent[1:].lstrip('0') or '0'
        text = mantissa + 'e' + ('-' if sign == '-' else '+') + exponent
    return text


def ieee_div(a, b):
    """a / b with IEEE results for a zero divisor (Python would raise)."""
    if b != 0:
        return a / b
    if a == 0 or math.isnan(a):
        return math.nan
    return math.copysign(math.inf, a) * math.copysign(1.0, b)


def ieee_sin(x):
    """sin(x); NaN for an infinite argument, as the C library gives."""
    return math.nan if math.isinf(x) else math.sin(x)


def ieee_cos(x):
    """cos(x); NaN for an infinite argument, as the C library gives."""
    return math.nan if math.isinf(x) else math.cos(x)


# ---------------------------------------------------------------- the model

class WaveModel:
    """The model record; every numeric field holds a 32-bit float value."""

    def __init__(self):
        self.incident_amplitude = f32_from_text('120')
        self.reflected_amplitude = f32_from_text('80')
        self.antinode_distance = f32_from_text('0.14')
        self.incident_phase = 0.0
        self.reflected_phase = 0.0
        self.rotation_sign = -1.0
        self.reversal_threshold = 0.0
        self.previous_magnitude = 0.0
        self.reversal_armed = 0


class FramePhasors:
    """The five phasors of one frame (32-bit float pairs) and |U| (double)."""

    def __init__(self, incident, reflected, total, standing, traveling,
                 magnitude):
        self.incident = incident
        self.reflected = reflected
        self.total = total
        self.standing = standing
        self.traveling = traveling
        self.magnitude = magnitude


def reset_phases(model):
    """Puts both phasors at the angle 2*pi*d (same 32-bit value for both)."""
    d = model.antinode_distance
    angle = (d + d) * MODEL_PI
    model.reflected_phase = to_f32(angle)
    model.incident_phase = model.reflected_phase


def update_reversal_threshold(model):
    """Threshold := sin(2*pi*d) * (Ur + Uf), from the double angle."""
    d = model.antinode_distance
    angle = (d + d) * MODEL_PI
    s = ieee_sin(angle)
    total = model.reflected_amplitude + model.incident_amplitude
    model.reversal_threshold = to_f32(s * total)


def advance_phases(model):
    """One tick: incident phase +step, reflected phase +sign*step."""
    model.incident_phase = to_f32(model.incident_phase + PHASE_STEP)
    model.reflected_phase = to_f32(
        model.rotation_sign * PHASE_STEP + model.reflected_phase)


def compute_frame_phasors(model, direction_checked):
    """Rotation rule, then the five phasors of this frame."""
    uf = model.incident_amplitude
    ur = model.reflected_amplitude

    # Arming: only while the phasors turn against each other.
    if direction_checked and model.rotation_sign == -1.0:
        model.reversal_armed = 1
    # Forcing: a clear box always means opposed rotation.
    if not direction_checked:
        model.rotation_sign = -1.0

    incident = (to_f32(uf * ieee_cos(model.incident_phase)),
                to_f32(uf * ieee_sin(model.incident_phase)))
    reflected = (to_f32(ur * ieee_cos(model.reflected_phase)),
                 to_f32(ur * ieee_sin(model.reflected_phase)))
    re = reflected[0] + incident[0]
    im = reflected[1] + incident[1]
    total = (to_f32(re), to_f32(im))
    magnitude = math.sqrt(re * re + im * im)

    # Reversal on an upward crossing of the threshold while armed.  Python
    # comparisons with NaN are false, as IEEE comparisons are.
    if (model.reversal_armed == 1
            and magnitude > model.reversal_threshold
            and model.reversal_threshold > model.previous_magnitude):
        model.rotation_sign = to_f32(model.rotation_sign * -1.0)
        model.reversal_armed = 0
    model.previous_magnitude = to_f32(magnitude)

    # Standing / traveling split along the incident direction.
    inverse = ieee_div(1.0, uf)
    unit = (incident[0] * inverse, incident[1] * inverse)
    difference = uf - ur
    traveling = (to_f32(difference * unit[0]), to_f32(difference * unit[1]))
    standing = (to_f32(ur * unit[0] + reflected[0]),
                to_f32(ur * unit[1] + reflected[1]))
    return FramePhasors(incident, reflected, total, standing, traveling,
                        magnitude)


# ---------------------------------------------------------------- pixels

def wrap_int32(n):
    """Low 32 bits of the integer n, read as two's complement."""
    n &= 0xFFFFFFFF
    return n - (1 << 32) if n >= (1 << 31) else n


def trunc_to_pixel(v):
    """Double -> int32 by truncation toward zero; NaN, inf, |v| >= 2^63 -> 0."""
    if math.isnan(v) or math.isinf(v) or abs(v) >= 2.0 ** 63:
        return 0
    return wrap_int32(int(v))  # int() truncates toward zero, exactly


def tip_to_screen(p):
    """Stored trace point: truncates centre + component (in double)."""
    re, im = p
    return (trunc_to_pixel(CENTRE_X + re), trunc_to_pixel(CENTRE_Y - im))


def phasor_tip(p):
    """Diagram tip: centre +- truncated component, in wrapping int32."""
    re, im = p
    return (wrap_int32(CENTRE_X + trunc_to_pixel(re)),
            wrap_int32(CENTRE_Y - trunc_to_pixel(im)))


# ---------------------------------------------------------------- a run

def parse_schedule(text):
    """Direction-box schedule: 'N', 'N-M', 'N-' items, or '-' for never.

    Returns a function frame -> bool (box ticked in that frame).
    """
    ranges = []
    if text != '-':
        for item in text.split(','):
            if '-' in item:
                first, last = item.split('-')
                ranges.append((int(first), int(last) if last else None))
            else:
                ranges.append((int(item), int(item)))

    def ticked(frame):
        return any(first <= frame and (last is None or frame <= last)
                   for first, last in ranges)
    return ticked


def start_model(uf_text, ur_text, d_text):
    """Model after dialog initialisation with the given parameter texts."""
    model = WaveModel()
    model.incident_amplitude = f32_from_text(uf_text)
    model.reflected_amplitude = f32_from_text(ur_text)
    model.antinode_distance = f32_from_text(d_text)
    update_reversal_threshold(model)
    reset_phases(model)
    return model


def run_frames(model, schedule_text, frame_count):
    """Yields one record per frame: frame 1 is the first paint, every later
    frame is one tick followed by one paint."""
    ticked = parse_schedule(schedule_text)
    for frame in range(1, frame_count + 1):
        if frame >= 2:
            advance_phases(model)
        box = ticked(frame)
        phases = (model.incident_phase, model.reflected_phase)
        sign_before = model.rotation_sign
        phasors = compute_frame_phasors(model, box)
        # The points a storing paint would write to the trace history and
        # the diagram's tips, for the U, Uf, Ur, Us, Ub waves in that order.
        waves = (phasors.total, phasors.incident, phasors.reflected,
                 phasors.standing, phasors.traveling)
        yield {
            'frame': frame,
            'box': box,
            'phases': phases,
            'sign_changed': model.rotation_sign != sign_before,
            'sign': model.rotation_sign,
            'armed': model.reversal_armed,
            'threshold': model.reversal_threshold,
            'previous': model.previous_magnitude,
            'phasors': phasors,
            'stored': [tip_to_screen(p) for p in waves],
            'tips': [phasor_tip(p) for p in waves],
        }


def frame_line(rec):
    """One 'frame' line of the golden table."""
    ph = rec['phasors']
    fields = ['frame', str(rec['frame']), '1' if rec['box'] else '0',
              f32_bits(rec['phases'][0]), f32_bits(rec['phases'][1]),
              f32_bits(rec['sign']), str(rec['armed']),
              f32_bits(rec['threshold']), f32_bits(rec['previous'])]
    for p in (ph.incident, ph.reflected, ph.total, ph.standing, ph.traveling):
        fields += [f32_bits(p[0]), f32_bits(p[1])]
    fields.append(f64_bits(ph.magnitude))
    for x, y in rec['stored'] + rec['tips']:
        fields += [str(x), str(y)]
    return ' '.join(fields)


# name, uf, ur, d, direction schedule ('-' = box never ticked)
CASES = [
    ('defaults', '120', '80', '0.14', '-'),
    ('ticked_from_start', '120', '80', '0.14', '1-'),
    ('d_0', '120', '80', '0', '1-'),
    ('d_0_25', '120', '80', '0.25', '1-'),
    ('d_0_5', '120', '80', '0.5', '1-'),
    ('d_0_75', '120', '80', '0.75', '1-'),
    ('uf_0', '0', '80', '0.14', '-'),
    ('uf_eq_ur', '100', '100', '0.14', '-'),
    ('ur_gt_uf', '80', '120', '0.14', '-'),
    ('near_max', '3e38', '3e38', '0.14', '-'),
    ('near_max_mixed', '3e38', '1e38', '0.14', '-'),
    ('huge_pixels', '1e12', '4e11', '0.14', '-'),
    ('beyond_2_63', '1e19', '5e18', '0.14', '-'),
    ('schedule', '120', '80', '0.14', '5-40,100-300,700-'),
    ('armed_then_cleared', '120', '80', '0.14', '2-3'),
]

FRAME_COUNT = 1017
LISTED_FRAMES = (1, 2, 3, 524, 1017)


def write_table(out):
    out.write('# Golden frame values of the feeder wave model, written by '
              'frames.py in this folder.\n')
    out.write('# Regenerate: python3 tests/reference/frames.py > '
              'tests/reference/golden_frames.txt\n')
    out.write('# Floats as 8 hex digits of their bit pattern, MAG as 16 hex '
              'digits of the double; S.. = stored trace points, D.. = '
              'diagram tips, each for U Uf Ur Us Ub.\n')
    out.write('# case NAME UF_BITS UR_BITS D_BITS SCHEDULE\n')
    out.write('# frame N BOX IP RP RS RA RT PM IRE IIM RRE RIM TRE TIM SRE '
              'SIM BRE BIM MAG SUX SUY SFX SFY SRX SRY SSX SSY SBX SBY '
              'DUX DUY DFX DFY DRX DRY DSX DSY DBX DBY\n')
    out.write('# Frame 1 is the first paint; every later frame is one tick '
              'and one paint.  Listed: frames 1, 2, 3, 524, 1017 and, with a '
              'schedule, each frame whose paint changed the rotation sign '
              'and the frame after it.\n')
    for name, uf, ur, d, schedule in CASES:
        model = start_model(uf, ur, d)
        out.write('# %s: uf %s, ur %s, d %s, direction box %s\n'
                  % (name, uf, ur, d,
                     'never ticked' if schedule == '-'
                     else 'ticked in frames ' + schedule))
        out.write('case %s %s %s %s %s\n'
                  % (name, f32_bits(model.incident_amplitude),
                     f32_bits(model.reflected_amplitude),
                     f32_bits(model.antinode_distance), schedule))
        after_change = False
        for rec in run_frames(model, schedule, FRAME_COUNT):
            if (rec['frame'] in LISTED_FRAMES or rec['sign_changed']
                    or after_change):
                out.write(frame_line(rec) + '\n')
            after_change = rec['sign_changed']


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--events', action='store_true',
                        help='list the frames where the rotation sign '
                        'changed, per case, instead of the table')
    args = parser.parse_args()
    if args.events:
        for name, uf, ur, d, schedule in CASES:
            model = start_model(uf, ur, d)
            for rec in run_frames(model, schedule, FRAME_COUNT):
                if rec['sign_changed']:
                    print(name, rec['frame'], 'box', int(rec['box']),
                          'sign', rec['sign'], 'magnitude',
                          repr(rec['phasors'].magnitude))
        return
    write_table(sys.stdout)


if __name__ == '__main__':
    main()
