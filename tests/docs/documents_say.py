#!/usr/bin/env python3
"""Checks the wording of the documents a user reads: none of them may call d the distance of
the observed point from an antinode (d sets the instant the picture shows, and the walk along
the line always starts at an antinode), and each names the reflection coefficient and the SWR.

    python3 tests/docs/documents_say.py SOURCE_DIR [FEEDER_EXPORT]

With FEEDER_EXPORT, the text of its --help is checked as well.
"""

import pathlib
import re
import subprocess
import sys

import help_statements
from help_statements import check

# The field's caption and the dialog's static text are the program's own and stay; a document
# may quote them.
CAPTIONS = [
    'Фаза стоячей волны, или расстояние от пучности (лямбда)',
    'Standing wave phase, or distance from the antinode (wavelengths)',
    'Анимация процесса в точке фидера, заданной Амплитудами падающей и отраженной волн и '
    'расстоянием от пучности напряжения в \\"лямбдах\\"',
    'Animation of the process at a point of the feeder set by the amplitudes of the incident and '
    'reflected waves and the distance from the voltage antinode in wavelengths',
]

WRONG = [re.compile(pattern, re.IGNORECASE) for pattern in [
    r'distance (?:of (?:the )?(?:observed |observation )?point )?from (?:the |a )?'
    r'(?:voltage )?antinode',
    r'(?:observed|observation) point (?:lies )?(?:at )?[^.]{0,20}from (?:the |a )?'
    r'(?:voltage )?antinode',
    r'расстояни\w* (?:точки наблюдения |наблюдаемой точки )?от пучност',
    r'(?:точк\w* наблюдения|наблюдаемая точка) (?:находится )?[^.]{0,20}от пучност',
]]

# Sentences the documents used to say, and quotes they may keep: the patterns must tell them apart.
FIXTURE_WRONG = [
    'holds the distance of the observed point from the voltage antinode, in wavelengths.',
    '--d NUMBER  distance from the antinode in wavelengths (0.14)',
    'the distance of the observed\npoint from the voltage antinode',
    'расстояние точки наблюдения от пучности напряжения в длинах волн',
]
FIXTURE_RIGHT = [
    '"Standing wave phase, or distance from\n  the antinode (wavelengths)"',
    'the walk always starts at a voltage antinode; d sets the instant.',
    'путь всегда начинается в пучности напряжения',
]

# Documents, and which of the names of the reflection coefficient and the SWR each must carry.
DOCUMENTS = {
    'README.md': ['Γ', 'SWR'],
    'data/man/feeder.1': ['Γ', 'SWR'],
    'data/man/feeder-export.1': ['Γ', 'SWR'],
    'data/io.github.feedermodel.Feeder.metainfo.xml': ['Γ', 'SWR', 'КСВ'],
    'data/help/en/index.html': ['Γ', 'SWR'],
    'data/help/ru/index.html': ['Γ', 'КСВ'],
    'cmake/Packaging.cmake': [],
    'res/texts_en.cpp': [],
    'res/texts_ru.cpp': [],
}

def plain(text):
    """One space for every run of white space, C++ string pieces joined, captions left out."""
    text = re.sub(r'"\s+"', '', text)
    text = re.sub(r'\s+', ' ', text)
    for caption in CAPTIONS:
        text = text.replace(caption, '')
    return text


def wrong(text):
    return [match.group(0) for pattern in WRONG for match in pattern.finditer(plain(text))]


def main():
    if len(sys.argv) not in (2, 3):
        print('usage: documents_say.py SOURCE_DIR [FEEDER_EXPORT]', file=sys.stderr)
        return 2
    check(all(wrong(s) for s in FIXTURE_WRONG) and not any(wrong(s) for s in FIXTURE_RIGHT),
          'the check tells d as a distance from the antinode from a quoted caption')
    texts = {name: (pathlib.Path(sys.argv[1]) / name).read_text(encoding='utf-8')
             for name in DOCUMENTS}
    if len(sys.argv) == 3:
        texts['feeder-export --help'] = subprocess.run(
            [sys.argv[2], '--help'], check=True, capture_output=True, text=True).stdout
    for name, text in texts.items():
        found = wrong(text)
        check(not found, f'{name} does not call d a distance from the antinode'
              + (f': {found}' if found else ''))
        # A manual page writes the letter as the glyph name \(*G.
        missing = [word for word in DOCUMENTS.get(name, [])
                   if word not in text.replace('\\(*G', 'Γ')]
        if DOCUMENTS.get(name):
            check(not missing, f'{name} names ' + ', '.join(DOCUMENTS[name])
                  + (f' (missing {missing})' if missing else ''))
    failures = help_statements.failures
    print('documents: all hold' if failures == 0 else f'documents: {failures} failed')
    return 0 if failures == 0 else 1


if __name__ == '__main__':
    sys.exit(main())
