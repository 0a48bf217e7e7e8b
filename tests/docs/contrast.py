#!/usr/bin/env python3
"""Checks the contrast figures the help gives for a projector: feeder-export draws the picture
on each background the help's table names, and the contrast of each pen is measured on the
pixels, as the WCAG 2 ratio of relative luminances, and compared with the table.

    python3 tests/docs/contrast.py FEEDER_EXPORT SOURCE_DIR

The pens' colours are read from the help's own table of colours (section 1), and the
background from the picture (its most common colour), not from the program's code.
"""

import collections
import html
import os
import re
import struct
import subprocess
import sys
import tempfile
import zlib

import help_statements
from help_statements import check


def png_pixels(path):
    """The pixels of an 8-bit RGB or RGBA PNG without interlacing, as (r, g, b) tuples."""
    data = open(path, 'rb').read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n', path
    at, idat, width, height, channels = 8, b'', 0, 0, 0
    while at < len(data):
        length, kind = struct.unpack('>I4s', data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b'IHDR':
            width, height, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', body)
            assert depth == 8 and colour in (2, 6) and interlace == 0, path
            channels = 3 if colour == 2 else 4
        elif kind == b'IDAT':
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        previous = line
    return [tuple(row[x * channels:x * channels + 3]) for row in rows for x in range(width)]


def luminance(rgb):
    def linear(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def text_of(fragment):
    return html.unescape(re.sub(r'<[^>]+>', '', fragment)).strip()


def main():
    tool, source = sys.argv[1], sys.argv[2]
    for language in ('en', 'ru'):
        page = open(os.path.join(source, 'data', 'help', language, 'index.html'),
                    encoding='utf-8').read()
        # Section 1's table: a swatch of each pen's colour beside the pen's name.
        pens = {name: tuple(int(hexa[i:i + 2], 16) for i in (0, 2, 4))
                for hexa, name in re.findall(
                    r'background:#([0-9a-fA-F]{6})"></span>[^<]*</td>\s*<td>(U[a-z]?)</td>', page)}
        check(sorted(pens) == ['U', 'Ub', 'Uf', 'Ur', 'Us'], f'{language}: the five pens and colours')
        table = re.search(r'<table id="contrast">(.*?)</table>', page, re.S)
        check(table is not None, f'{language}: a table of contrasts')
        if table is None:
            continue
        rows = re.findall(r'<tr>(.*?)</tr>', table.group(1), re.S)
        backgrounds = re.findall(r'([0-9A-F]{6})', rows[0])
        check(len(backgrounds) == 2, f'{language}: two backgrounds {backgrounds}')
        weakest = []
        for column, background in enumerate(backgrounds):
            with tempfile.TemporaryDirectory() as work:
                picture = os.path.join(work, 'p.png')
                subprocess.run([tool, '--quiet', '--frames', '1100', '--background', background,
                                '--png', picture], check=True)
                pixels = png_pixels(picture)
            counts = collections.Counter(pixels)
            found = counts.most_common(1)[0][0]
            check(found == tuple(int(background[i:i + 2], 16) for i in (0, 2, 4)),
                  f'{language}: the picture is drawn on {background}')
            ratios = {}
            for row in rows[1:]:
                cells = [text_of(c) for c in re.findall(r'<td>(.*?)</td>', row, re.S)]
                name = cells[0].split(',')[0]
                colour = pens.get(name)
                check(colour is not None and counts[colour] >= 50,
                      f'{language}: {name} is drawn in its colour on {background}')
                if colour is None:
                    continue
                ratios[name] = contrast(colour, found)
                said = f'{ratios[name]:.2f}:1'
                check(cells[column + 1] == said,
                      f'{language}: {name} on {background}: {cells[column + 1]} (measured {said})')
            weakest.append(min(ratios.values()))
        after = page[table.end():table.end() + 600]
        for background, ratio in zip(backgrounds, weakest):
            check(f'{ratio:.2f}:1' in after,
                  f'{language}: the weakest pen on {background} is said to be {ratio:.2f}:1')
    readme = open(os.path.join(source, 'README.md'), encoding='utf-8').read()
    check('--background A9A9A9' in readme and '1.70:1' in readme and '1.14:1' in readme,
          'README: the projector background and its weakest contrast')
    failures = help_statements.failures
    print(f'{failures} failed' if failures else 'all statements hold')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
