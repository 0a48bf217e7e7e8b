#!/usr/bin/env python3
"""Checks the reference model in frames.py against the model's known facts.

Run with:

    python3 tests/reference/check_examples.py              # all (~20 s)
    python3 tests/reference/check_examples.py --skip-long  # without the
                                                           # 18-million-tick run

It asserts the documented values (default phases and threshold, thresholds
for particular antinode distances, the per-tick phase change table, where the
phases stop growing, the pixel conversion examples) and prints the first
frame of the defaults, so that the reference proves itself before its table
is trusted.
"""

import argparse
import math
import sys
import time

import frames as ref


def check(condition, what):
    if not condition:
        raise AssertionError(what)
    print('ok  ', what)


def check_float_helpers():
    big = 2.0 ** 128
    check(ref.to_f32(big - 2.0 ** 103) == math.inf,
          'to_f32: 2^128 - 2^103 (half way) rounds to inf')
    check(ref.to_f32(-(big - 2.0 ** 103)) == -math.inf,
          'to_f32: -(2^128 - 2^103) rounds to -inf')
    check(ref.to_f32(big - 2.0 ** 104 + 2.0 ** 102) == big - 2.0 ** 104,
          'to_f32: just below half way rounds to the largest float')
    check(ref.to_f32(1e300) == math.inf, 'to_f32: 1e300 rounds to inf')
    check(math.isnan(ref.to_f32(math.nan)), 'to_f32: NaN stays NaN')
    check(ref.f32_from_text('3e38') == 3.0000000054977558e38,
          'text 3e38 rounds to its nearest float')
    check(ref.f32_from_text('1e39') == math.inf, 'text 1e39 becomes inf')
    check(ref.f32_from_text('-1e39') == -math.inf, 'text -1e39 becomes -inf')
    check(ref.f32_from_text('0.14') == 0.14000000059604645,
          'text 0.14 is held as 0.14000000059604645')
    # 1 + 2^-24 is the tie between 1 and the next float: ties to even -> 1.
    check(ref.f32_from_text('1.000000059604644775390625') == 1.0,
          'text on an exact tie rounds to even')
    # A double-first rounding would land on the tie and round down; the
    # exact decimal lies just above it and must round up.
    check(ref.f32_from_text('1.00000005960464477539062500000000001')
          == 1.0000001192092896,
          'text just above a tie rounds up (no double rounding)')
    check(ref.shortest_f32_text(ref.f32_from_text('0.14')) == '0.14',
          'shortest text of 0.14f is 0.14')


def check_initial_state():
    model = ref.start_model('120', '80', '0.14')
    check(ref.shortest_f32_text(model.incident_phase) == '0.87964594',
          'defaults: incidentPhase 0.87964594')
    check(ref.shortest_f32_text(model.reflected_phase) == '0.87964594',
          'defaults: reflectedPhase 0.87964594')
    check(ref.f32_bits(model.incident_phase)
          == ref.f32_bits(model.reflected_phase),
          'defaults: both phases bit-for-bit equal')
    check(ref.shortest_f32_text(model.reversal_threshold) == '154.10265',
          'defaults: threshold 154.10265')
    expected = {'0.25': '200', '0.5': '-2.0413649e-9', '0.75': '-200',
                '0': '0'}
    for d, text in expected.items():
        model = ref.start_model('120', '80', d)
        check(ref.shortest_f32_text(model.reversal_threshold) == text,
              'd = %s: threshold %s' % (d, text))
    model = ref.start_model('120', '80', '0.25')
    check(model.reversal_threshold == 200.0, 'd = 0.25: threshold exactly 200.0')
    model = ref.start_model('120', '80', '0')
    check(model.incident_phase == 0.0 and model.reflected_phase == 0.0
          and model.reversal_threshold == 0.0,
          'd = 0: phases and threshold 0')


def check_phase_steps():
    # (phase to start from, documented change per tick)
    table = [(600.0, 0.01202392578125), (2000.0, 0.011962890625),
             (5000.0, 0.01220703125), (10000.0, 0.01171875),
             (100000.0, 0.015625), (262144.0, 0.0)]
    for start, step in table:
        model = ref.WaveModel()
        model.incident_phase = ref.to_f32(start)
        model.reflected_phase = ref.to_f32(-start)
        model.rotation_sign = -1.0
        before = (model.incident_phase, model.reflected_phase)
        ref.advance_phases(model)
        check(model.incident_phase - before[0] == step
              and before[1] - model.reflected_phase == step,
              'phase step near %g: %r per tick' % (start, step))
    model = ref.WaveModel()
    model.incident_phase = ref.to_f32(300.0)
    ref.advance_phases(model)
    check(abs((model.incident_phase - 300.0) / 0.012 - 1) < 0.0006,
          'phase step below 512: 0.012 within 0.06%')
    model = ref.start_model('120', '80', '0.14')
    model.rotation_sign = 1.0
    before = (model.incident_phase, model.reflected_phase)
    ref.advance_phases(model)
    check(model.reflected_phase > before[1],
          'rotationSign +1: the reflected phase rises')


def check_long_run():
    model = ref.start_model('120', '80', '0.14')
    started = time.time()
    ticks = 0
    incident_stop = reflected_stop = None
    while incident_stop is None or reflected_stop is None:
        ref.advance_phases(model)
        ticks += 1
        if incident_stop is None and model.incident_phase == 262144.0:
            incident_stop = ticks
        if reflected_stop is None and model.reflected_phase == -262144.0:
            reflected_stop = ticks
    stopped = (model.incident_phase, model.reflected_phase)
    ref.advance_phases(model)
    print('     long run took %.1f s' % (time.time() - started))
    check(incident_stop == 18153797,
          'incidentPhase reaches 262144 after 18,153,797 ticks (got %d)'
          % incident_stop)
    check(reflected_stop == 18153944,
          'reflectedPhase reaches -262144 after 18,153,944 ticks (got %d)'
          % reflected_stop)
    check((model.incident_phase, model.reflected_phase) == stopped,
          'both phases then stand still')


def check_pixels():
    for v, px in ((1.7, 1), (-0.5, 0), (-1.5, -1), (math.nan, 0),
                  (math.inf, 0), (-math.inf, 0), (2.0 ** 63, 0),
                  (-(2.0 ** 63), 0), (2.0 ** 32 + 5.5, 5),
                  (2.0 ** 31, -(2 ** 31)), (-(2.0 ** 31) - 1, 2 ** 31 - 1)):
        check(ref.trunc_to_pixel(v) == px, 'TruncToPixel(%r) = %d' % (v, px))
    check(ref.tip_to_screen((-0.5, 0.0))[0] == 199
          and ref.phasor_tip((-0.5, 0.0))[0] == 200,
          're = -0.5: stored x 199, tip x 200')
    check(ref.tip_to_screen((0.0, 0.5))[1] == 199
          and ref.phasor_tip((0.0, 0.5))[1] == 200,
          'im = 0.5: stored y 199, tip y 200')
    check(ref.tip_to_screen((-200.5, 200.5)) == (0, 0),
          'sum -0.5 stores 0')
    check(ref.tip_to_screen((-201.5, 201.5)) == (-1, -1),
          'sum -1.5 stores -1')
    check(ref.phasor_tip((2.0 ** 31 - 1, -(2.0 ** 31 - 1)))
          == (-(2 ** 31) + 199, -(2 ** 31) + 199),
          'tip: centre addition wraps in 32 bits')


def check_first_frame():
    model = ref.start_model('120', '80', '0.14')
    rec = next(ref.run_frames(model, '-', 1))
    ph = rec['phasors']
    print('     first frame with the defaults:')
    print('       incidentPhase', ref.shortest_f32_text(rec['phases'][0]),
          'reflectedPhase', ref.shortest_f32_text(rec['phases'][1]))
    for name in ('incident', 'reflected', 'total', 'standing', 'traveling'):
        p = getattr(ph, name)
        print('       %-9s re %-12s im %s' % (name, ref.shortest_f32_text(p[0]),
                                             ref.shortest_f32_text(p[1])))
    print('       magnitude', repr(ph.magnitude))
    print('       rotationSign', ref.shortest_f32_text(rec['sign']),
          'reversalArmed', rec['armed'],
          'reversalThreshold', ref.shortest_f32_text(rec['threshold']),
          'previousMagnitude', ref.shortest_f32_text(rec['previous']))
    print('       stored U Uf Ur Us Ub', rec['stored'])
    print('       tips   U Uf Ur Us Ub', rec['tips'])
    check(abs(ph.magnitude - 200.0) < 1e-5, 'first frame: magnitude 200 up '
          'to rounding (%r)' % ph.magnitude)
    check(rec['armed'] == 0 and rec['sign'] == -1.0,
          'first frame, box clear: nothing armed')
    # With a zero incident amplitude the split parts are not numbers and
    # their pixels fall back to 0 / the centre.
    model = ref.start_model('0', '80', '0.14')
    rec = next(ref.run_frames(model, '-', 1))
    ph = rec['phasors']
    check(all(math.isnan(c) for c in ph.standing + ph.traveling)
          and ph.incident == (0.0, 0.0),
          'uf = 0: standing and traveling are NaN, incident (0, 0)')
    check(rec['stored'][3:] == [(0, 0), (0, 0)]
          and rec['tips'][3:] == [(200, 200), (200, 200)],
          'uf = 0: Us and Ub store (0, 0) and draw at the centre')


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--skip-long', action='store_true',
                        help='leave out the 18-million-tick phase run')
    args = parser.parse_args()
    check_float_helpers()
    check_initial_state()
    check_phase_steps()
    check_pixels()
    check_first_frame()
    if not args.skip_long:
        check_long_run()
    print('all checks passed')
    return 0


if __name__ == '__main__':
    sys.exit(main())
