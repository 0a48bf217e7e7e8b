#!/usr/bin/env python3
"""Independent reference of the line view's numbers in feeder-export's CSV.

Runs feeder-export with --csv-line for parameter sets and direction ranges
chosen at random (the seed is printed; FEEDER_TEST_SEED repeats a run), and for
rows chosen at random computes, from that row's own phases and sign and from
the parameters, what the extra columns must hold:

    |Gamma| = |Ur| / |Uf|,  SWR = (|Uf| + |Ur|) / ||Uf| - |Ur||,
    phi = (thetaF + thetaR) / 2,  s = (thetaF - thetaR) / 2,
    s / 2 pi modulo 1/2 and the distance to the nearest node,
    2 pi d, and where the threshold lies against the swing of |U|.

Each value is compared bit for bit: the CSV writes the shortest text that reads
back to the same double, and these are IEEE operations in the same order.

Usage: line_numbers.py FEEDER_EXPORT
"""

import math
import os
import random
import struct
import subprocess
import sys

MODEL_PI = 3.1415926536
NAN = float('nan')
INF = float('inf')


def f32(text):
    """The 32-bit float nearest to a decimal text, as a double: a parameter as the exporter
    reads it, or a float column of the CSV (whose shortest text names one float)."""
    return struct.unpack('<f', struct.pack('<f', float(text)))[0]


def div(a, b):
    """IEEE division, which Python refuses for a zero divisor."""
    if b != 0.0:
        return a / b
    if a == 0.0 or math.isnan(a):
        return NAN
    return math.copysign(INF, a) * math.copysign(1.0, b)


def modulo(x, m):
    if not math.isfinite(x):
        return NAN
    r = x - m * math.floor(x / m)
    return 0.0 if r >= m else r


def reach(t, lo, hi):
    if math.isnan(t) or math.isnan(lo) or math.isnan(hi):
        return 'nan'
    if t <= 0.0:
        return 'not-positive'
    if t >= hi:
        return 'above'
    if t <= lo:
        return 'below'
    return 'within'


def expected(row, uf_signed, ur_signed, d):
    theta_f = f32(row['incidentPhase'])
    theta_r = f32(row['reflectedPhase'])
    uf, ur = abs(uf_signed), abs(ur_signed)
    hi = uf + ur
    lo = abs(uf - ur)
    walk = (theta_f - theta_r) / 2.0
    wavelengths = modulo(walk / (2.0 * math.pi), 0.5)
    product = uf_signed * ur_signed
    if not math.isfinite(product) or product == 0.0:
        node = NAN
    elif product > 0.0:
        node = abs(wavelengths - 0.25)  # same signs: antinode at the start
    else:
        node = min(wavelengths, 0.5 - wavelengths)
    if math.isnan(wavelengths) and not math.isnan(node):
        node = NAN
    return {
        'gamma': div(ur, uf),
        'swr': div(hi, lo),
        'maximum': hi,
        'minimum': lo,
        'instant': (theta_f + theta_r) / 2.0,
        'walk': walk,
        'walkWavelengths': wavelengths,
        'nodeDistance': node,
        'startAngle': (d + d) * MODEL_PI,
        'thresholdReach': reach(f32(row['reversalThreshold']), lo, hi),
        'state': 'time' if float(row['rotationSign']) > 0.0 else 'walk',
    }


def same(a, b):
    if isinstance(a, str):
        return a == b
    b = float(b)
    return (math.isnan(a) and math.isnan(b)) or struct.pack('<d', a) == struct.pack('<d', b)


def export(tool, args):
    out = subprocess.run([tool, '--csv', '-', '--csv-line', '-q'] + args, check=True,
                         capture_output=True, text=True).stdout.splitlines()
    names = out[0].split(',')
    return [dict(zip(names, line.split(','))) for line in out[1:]]


def check(tool, uf, ur, d, frames, direction, picks, rng):
    args = ['--uf', uf, '--ur', ur, '--d', d, '--frames', str(frames)]
    if direction:
        args += ['--direction', direction]
    rows = export(tool, args)
    failures = 0
    for row in rng.sample(rows, min(picks, len(rows))):
        want = expected(row, f32(uf), f32(ur), f32(d))
        for name, value in want.items():
            if not same(value, row[name]):
                failures += 1
                if failures <= 5:
                        print('FAIL %s: frame %s %s = %s, expected %r' %
                          (' '.join(args), row['frame'], name, row[name], value))
    return failures


def main():
    tool = sys.argv[1]
    seed = int(os.environ.get('FEEDER_TEST_SEED', random.SystemRandom().randrange(2**32)))
    print('line numbers seed: FEEDER_TEST_SEED=%d' % seed)
    rng = random.Random(seed)
    failures = 0

    # The defaults: |Gamma| 0.667 and SWR 5.00; equal amplitudes: SWR infinite.
    first = export(tool, [])[0]
    if '%.3f' % float(first['gamma']) != '0.667' or '%.2f' % float(first['swr']) != '5.00':
        failures += 1
        print('FAIL defaults: gamma %s, swr %s' % (first['gamma'], first['swr']))
    if float(export(tool, ['--uf', '90', '--ur', '90'])[0]['swr']) != INF:
        failures += 1
        print('FAIL: Uf = Ur does not give an infinite SWR')

    for _ in range(12):
        kind = rng.choice(['any', 'equal', 'no-reflection', 'more-back', 'negative'])
        uf = rng.uniform(0.0, 300.0)
        ur = rng.uniform(0.0, 300.0)
        if kind == 'equal':
            ur = uf
        elif kind == 'no-reflection':
            ur = 0.0
        elif kind == 'more-back':
            uf, ur = min(uf, ur), max(uf, ur)
        elif kind == 'negative':
            ur = -ur
        d = rng.uniform(-1.0, 1.0)
        frames = rng.randrange(1, 4000)
        start = rng.randrange(1, frames + 1)
        direction = rng.choice(['', '%d-' % start, '%d-%d' % (start, start + 300)])
        failures += check(tool, '%.6g' % uf, '%.6g' % ur, '%.6g' % d, frames, direction, 40, rng)

    print('%d failures' % failures)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
