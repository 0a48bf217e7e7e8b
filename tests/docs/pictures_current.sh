#!/usr/bin/env bash
# Checks that docs/screenshot.png and docs/export/waves.gif have the pixels (and GIF delays) the
# given feeder-export makes now, so the README's pictures cannot drift from the drawing code.
#
#   pictures_current.sh FEEDER_EXPORT SOURCE_DIR
set -euo pipefail
exporter=$1
src=$2
source "$src/scripts/lib/doc-pictures.sh"

work=$(mktemp -d /tmp/feeder-doc-pictures.XXXXXX)
trap 'rm -rf "$work"' EXIT
export_doc_pictures "$exporter" "$work" || { echo "FAIL: feeder-export could not make the pictures" >&2; exit 1; }

status=0
for picture in screenshot.png export/waves.gif; do
  if [ ! -f "$src/docs/$picture" ]; then
    echo "FAIL: docs/$picture is missing; scripts/make-screenshot makes it" >&2
    status=1
  elif [ "$(pixel_digest "$src/docs/$picture")" != "$(pixel_digest "$work/$picture")" ]; then
    echo "FAIL: docs/$picture differs from what the current feeder-export makes;" \
      "run scripts/make-screenshot and commit the pictures" >&2
    status=1
  else
    echo "docs/$picture is what the current feeder-export makes"
  fi
done
exit "$status"
