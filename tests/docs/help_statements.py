#!/usr/bin/env python3
"""Checks what the help, the README and the manual pages tell a student against the program's
own frames: it runs feeder-export, reads its CSV and asserts each statement.

    python3 tests/docs/help_statements.py FEEDER_EXPORT

The expected values come from the textbook formulas the help gives (Uf + Ur, |Uf - Ur|,
|Gamma| = Ur / Uf, SWR, pi / 0.012, (Uf + Ur) sin 2 pi d), not from the program.
"""

import csv
import io
import math
import struct
import subprocess
import sys

STEP = 0.012              # radians a tick
SWING = math.pi / STEP    # ticks from one antinode to the next: half a wavelength
failures = 0


def check(condition, what):
    global failures
    print('ok  ' if condition else 'FAIL', what)
    if not condition:
        failures += 1


def f32(x):
    return struct.unpack('<f', struct.pack('<f', x))[0]


def frames(count, uf=120.0, ur=80.0, d=0.14, direction=None):
    """The frames feeder-export runs, as dicts of floats; frame 1 first."""
    args = [sys.argv[1], '--quiet', '--frames', str(count), '--uf', repr(uf), '--ur', repr(ur),
            '--d', repr(d), '--csv', '-']
    if direction:
        args += ['--direction', direction]
    text = subprocess.run(args, check=True, capture_output=True, text=True).stdout
    return [{key: float(value) for key, value in row.items()}
            for row in csv.DictReader(io.StringIO(text))]


def near(a, b, tolerance):
    return abs(a - b) <= tolerance


def start_and_journey():
    """Both phasors start together at 2 pi d; while they counter-rotate each tick moves the
    observed point 0.012 rad along the line at one fixed instant."""
    for uf, ur, d in [(120.0, 80.0, 0.14), (90.0, 90.0, 0.0), (50.0, 130.0, 0.25)]:
        run = frames(1100, uf, ur, d)
        first = run[0]
        what = f'Uf={uf:g} Ur={ur:g} d={d:g}'
        check(first['incidentPhase'] == first['reflectedPhase'] and
              near(first['incidentPhase'], 2 * math.pi * f32(d), 1e-6) and
              near(first['magnitude'], uf + ur, 1e-4),
              f'{what}: both phasors start in line at the angle 2 pi d, |U| = Uf + Ur')
        steps_ok = all(near(b['incidentPhase'] - a['incidentPhase'], STEP, STEP * 6e-4) and
                       near(a['reflectedPhase'] - b['reflectedPhase'], STEP, STEP * 6e-4)
                       for a, b in zip(run, run[1:]))
        along = [(r['incidentPhase'] - r['reflectedPhase']) / 2 for r in run]
        instant = [(r['incidentPhase'] + r['reflectedPhase']) / 2 for r in run]
        check(steps_ok and all(near(a, STEP * i, 1e-3) for i, a in enumerate(along)) and
              all(near(t, instant[0], 1e-4) for t in instant),
              f'{what}: each tick the point moves 0.012 rad along the line, the instant stays')
        # Us off the line at 2 pi d by less than 1e-4 rad: the phases are 32-bit floats.
        parts_ok = all(
            near(math.hypot(r['traveling.re'], r['traveling.im']), abs(uf - ur), 1e-3) and
            near(r['standing.re'] * math.sin(2 * math.pi * d) -
                 r['standing.im'] * math.cos(2 * math.pi * d), 0.0,
                 1e-4 * math.hypot(r['standing.re'], r['standing.im']))
            for r in run)
        check(parts_ok, f'{what}: Ub keeps the length |Uf - Ur|, Us stays on the line at 2 pi d')


def range_and_swing():
    """|U| runs between Uf + Ur and |Uf - Ur|, one swing every pi / 0.012 ticks; their ratio is
    the SWR, (1 + |Gamma|) / (1 - |Gamma|) with |Gamma| = Ur / Uf."""
    for uf, ur in [(120.0, 80.0), (90.0, 90.0), (50.0, 130.0), (120.0, 0.0)]:
        run = frames(1100, uf, ur)
        lengths = [r['magnitude'] for r in run]
        # The frames sample the line every 0.012 rad: the smallest |U| of a frame lies within
        # one tick's change of the node's.
        check(near(max(lengths), uf + ur, 1e-3) and
              abs(uf - ur) - 1e-3 <= min(lengths) <= abs(uf - ur) + (uf + ur) * STEP,
              f'Uf={uf:g} Ur={ur:g}: |U| runs from {abs(uf - ur):g} to {uf + ur:g}')
        gamma = math.hypot(run[0]['reflected.re'], run[0]['reflected.im']) / \
            math.hypot(run[0]['incident.re'], run[0]['incident.im'])
        # With Uf = Ur the SWR is infinite: the smallest |U| of a frame lies within a tick of 0.
        swr_ok = (min(lengths) <= (uf + ur) * STEP if uf == ur else
                  near(max(lengths) / min(lengths), (1 + ur / uf) / abs(1 - ur / uf), 0.02))
        check(near(gamma, ur / uf, 1e-6) and swr_ok,
              f'Uf={uf:g} Ur={ur:g}: |Gamma| = Ur / Uf = {ur / uf:.3f}, largest over smallest '
              '|U| is SWR = (1 + |Gamma|) / (1 - |Gamma|)')
    run = frames(2700)
    lengths = [r['magnitude'] for r in run]
    antinodes = [i for i in range(1, len(lengths) - 1)
                 if lengths[i - 1] < lengths[i] >= lengths[i + 1]]
    nodes = [i for i in range(1, len(lengths) - 1)
             if lengths[i - 1] > lengths[i] <= lengths[i + 1]]
    check(len(antinodes) == 10 and
          all(abs(i - k * SWING) <= 1 for k, i in enumerate(antinodes, start=1)) and
          all(abs(i - (k + 0.5) * SWING) <= 1 for k, i in enumerate(nodes)),
          f'|U| peaks every pi / 0.012 = {SWING:.1f} ticks, dips half way between '
          f'(peaks after {antinodes[:3]}... ticks)')


def curve_of_u():
    """Both phasors start at 2 pi d: with Uf = Ur the U curve is flat at d = 0 and swings by
    +-(Uf + Ur) at d = 0.25; with the defaults it is Ub's curve at d = 0."""
    flat = frames(1100, 90.0, 90.0, 0.0)
    check(max(abs(r['total.im']) for r in flat) <= 1e-3, 'Uf = Ur = 90, d = 0: the U curve is flat')
    for uf, ur in [(90.0, 90.0), (120.0, 80.0)]:
        run = frames(600, uf, ur, 0.25)
        heights = [r['total.im'] for r in run]
        standing = [r['standing.im'] for r in run]
        check(near(max(heights), uf + ur, 0.01) and near(min(heights), -(uf + ur), 0.01) and
              near(max(standing), 2 * ur, 0.01) and near(min(standing), -2 * ur, 0.01),
              f'Uf={uf:g} Ur={ur:g}, d = 0.25: the U curve swings by +-{uf + ur:g}, Us by +-{2 * ur:g}')
    run = frames(600, 120.0, 80.0, 0.0)
    check(all(near(r['total.im'], r['traveling.im'], 1e-3) and abs(r['standing.im']) <= 1e-3
              for r in run) and near(max(r['total.im'] for r in run), 40.0, 0.01),
          'defaults at d = 0: the U curve is the Ub curve, swinging by +-|Uf - Ur|, Us flat')


def direction_box():
    """The direction box stops the journey at the next point where |U| rises through
    (Uf + Ur) sin 2 pi d; from then on U keeps its length and turns, 0.012 rad a tick."""
    # Ticked from frame 2 on: the program starts with the box clear, and the first frame
    # compares with a previous |U| of 0.
    cases = [(120.0, 80.0, 0.14, 200), (120.0, 80.0, 0.125, 200), (90.0, 90.0, 0.1, 2),
             (50.0, 130.0, 0.3, 300)]
    for uf, ur, d, ticked in cases:
        what = f'Uf={uf:g} Ur={ur:g} d={d:g}, box ticked from frame {ticked}'
        run = frames(ticked + 1200, uf, ur, d, f'{ticked}-')
        threshold = f32((uf + ur) * math.sin(2 * math.pi * d))
        check(all(near(r['reversalThreshold'], threshold, 1e-4) for r in run),
              f'{what}: the threshold is (Uf + Ur) sin 2 pi d = {threshold:.2f}')
        crossings = [n for n in range(max(ticked, 2), len(run) + 1)
                     if run[n - 2]['magnitude'] < threshold < run[n - 1]['magnitude']]
        stops = [int(r['frame']) for r in run if r['rotationSign'] == 1]
        if not crossings or not stops:
            check(False, f'{what}: the journey stops')
            continue
        stop = stops[0]
        kept = run[stop - 1]['magnitude']
        # |U| changes by at most (Uf + Ur) 0.012 a tick, so it stops within that of the threshold.
        check(stop == crossings[0] and stops == list(range(stop, len(run) + 1)) and
              0 < kept - threshold <= (uf + ur) * STEP,
              f'{what}: the journey stops at frame {stop}, the first where |U| rises through '
              f'the threshold, with |U| = {kept:.3f}')
        after = run[stop:]
        angles = [math.atan2(r['total.im'], r['total.re']) for r in after]
        turns = [math.remainder(b - a, 2 * math.pi) for a, b in zip(angles, angles[1:])]
        # The length holds to 1e-4 of Uf + Ur, as far as the 32-bit phases keep their angle.
        check(all(near(r['magnitude'], kept, 1e-4 * (uf + ur)) for r in after) and
              all(near(t, STEP, STEP * 1e-3) for t in turns) and
              near(max(r['total.im'] for r in after), kept, 0.01),
              f'{what}: then U keeps its length and turns 0.012 rad a tick, '
              'the U curve swings by +-|U|')
    # The caption of the help's picture of the box.
    run = frames(1500, d=0.125, direction='200-')
    kept = [r['magnitude'] for r in run if r['rotationSign'] == 1]
    check(round(run[0]['reversalThreshold']) == 141 and kept and round(kept[0]) == 142,
          'the picture of the box: the threshold is about 141, U keeps a length of about 142')


def ticked_before_first_frame():
    """The previous |U| starts at 0: a box ticked from frame 1 stops the journey at once, at the
    starting antinode, whenever the threshold lies between 0 and Uf + Ur, also where a box
    ticked later never stops it."""
    for uf, ur, d in [(120.0, 80.0, 0.14), (120.0, 80.0, 0.02), (90.0, 90.0, 0.1)]:
        run = frames(600, uf, ur, d, '1-')
        check(all(r['rotationSign'] == 1 for r in run) and
              all(near(r['magnitude'], uf + ur, 1e-4 * (uf + ur)) for r in run),
              f'Uf={uf:g} Ur={ur:g} d={d:g}, box ticked from frame 1: the journey stops in '
              f'frame 1, U keeps the length Uf + Ur')


def reflection_above_one():
    """Ur > Uf: Ub, of length Ur - Uf, points against Uf in every frame."""
    for uf, ur, d in [(50.0, 130.0, 0.25), (80.0, 120.0, 0.14)]:
        run = frames(600, uf, ur, d)
        check(all(r['traveling.re'] * r['incident.re'] + r['traveling.im'] * r['incident.im'] <
                  -0.999 * (ur - uf) * uf for r in run),
              f'Uf={uf:g} Ur={ur:g}: Ub points against Uf')


def no_stop():
    """A threshold at or below zero stops nothing: d = 0, 0.5 and any d between 0.5 and 1 with
    the defaults, and d = 0 with Uf = Ur. At d = 0.25 the threshold is Uf + Ur itself, which
    |U| passes only by rounding: the stop, when it comes, is at an antinode, several swings on."""
    for uf, ur, d in [(120.0, 80.0, 0.0), (120.0, 80.0, 0.5),
                      (120.0, 80.0, 0.6), (120.0, 80.0, 0.75), (120.0, 80.0, 0.9),
                      (90.0, 90.0, 0.0)]:
        run = frames(1500, uf, ur, d, '1-')
        check(all(r['rotationSign'] == -1 for r in run),
              f'Uf={uf:g} Ur={ur:g} d={d:g}: the box stops nothing '
              f'(threshold {run[0]["reversalThreshold"]:g})')
    # A threshold at or below |Uf - Ur|, the smallest |U|: |U| never rises through it. With the
    # defaults (Uf + Ur) sin 2 pi d <= 40 holds for d < 0.032 and 0.468 < d < 0.5; just outside
    # the bound the box stops the journey.
    for uf, ur in [(120.0, 80.0), (100.0, 50.0)]:
        bound = math.asin(abs(uf - ur) / (uf + ur)) / (2 * math.pi)
        for d, stops in [(bound - 0.001, False), (0.5 - bound + 0.001, False),
                         (bound + 0.001, True), (0.5 - bound - 0.001, True)]:
            run = frames(1500, uf, ur, d, '2-')
            check(any(r['rotationSign'] == 1 for r in run) == stops,
                  f'Uf={uf:g} Ur={ur:g} d={d:.4f}: threshold {run[0]["reversalThreshold"]:.2f} '
                  f'{"above" if stops else "at or below"} |Uf - Ur|, the box '
                  f'{"stops" if stops else "never stops"} the journey')
    check(0.032 < math.asin(0.2) / (2 * math.pi) < 0.0321,
          'with the defaults the bound is d = asin(0.2) / 2 pi, between 0.032 and 0.0321')
    for uf, ur in [(120.0, 80.0), (90.0, 90.0)]:
        run = frames(3000, uf, ur, 0.25, '2-')
        stops = [r for r in run if r['rotationSign'] == 1]
        swings = (stops[0]['frame'] - 1) / SWING if stops else 0
        check(run[0]['reversalThreshold'] == uf + ur and stops and
              0 < stops[0]['magnitude'] - (uf + ur) < 1e-5 and
              swings > 2 and near(swings, round(swings), 0.01),
              f'Uf={uf:g} Ur={ur:g} d=0.25: the threshold is Uf + Ur; the box stops U only at '
              f'an antinode, by rounding ({swings:.2f} swings on)')


def main():
    if len(sys.argv) != 2:
        print('usage: help_statements.py FEEDER_EXPORT', file=sys.stderr)
        return 2
    start_and_journey()
    range_and_swing()
    curve_of_u()
    direction_box()
    ticked_before_first_frame()
    reflection_above_one()
    no_stop()
    print('help statements: all hold' if failures == 0 else f'help statements: {failures} failed')
    return 0 if failures == 0 else 1


if __name__ == '__main__':
    sys.exit(main())
