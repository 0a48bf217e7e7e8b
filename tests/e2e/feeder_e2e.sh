#!/usr/bin/env bash
# The real feeder program under a virtual X display, driven with xdotool like a person would:
# the window appears with its caption, the drawing area shows the wave colours and moves,
# Ur = 0 applied removes the reflected phasor (blue) from the diagram, F1 pressed and held
# opens the help page once, and Escape ends the program with status 0. Then the program is
# started again under each language setting a user may have (LANG=en_US.UTF-8, LANGUAGE=en with
# LANG=ru_RU.UTF-8, ru_RU, de_DE and no locale at all): English settings give the English title,
# with no Cyrillic in it, every other the original title byte for byte, and F1 asks for the help
# page in the same language. (The texts inside the window are checked in-process under the same
# settings, tests/dialog/language_test.cpp.) FEEDER_SCREENSHOTS=DIR keeps a picture of the
# window under each setting. Exits 77 (skipped) only when there is no Xvfb.
set -euo pipefail

feeder=${1:?usage: feeder_e2e.sh path/to/feeder}
caption="Модель процесса в фидере."

# shellcheck source=../../scripts/lib/xvfb.sh
source "$(dirname "$0")/../../scripts/lib/xvfb.sh"
require_tools xdotool import convert compare

make_scratch feeder_pid xvfb_pid

fail() {
  echo "FAIL: $*"
  exit 1
}

# A display number of the server's own choosing, so parallel runs never collide.
start_xvfb "$work" || exit 1
# In a sanitizer build, leaks inside the system libraries of the X11 platform are not ours.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "$0")/lsan.supp"

# A stand-in for the desktop's viewer: it notes what it was asked to open.
mkdir -p "$work/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$*" >>"%s/viewer.log"\n' "$work" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"

PATH="$work/bin:$PATH" "$feeder" >"$work/feeder.log" 2>&1 &
feeder_pid=$!

window=""
for _ in $(seq 100); do
  window=$(xdotool search --name "^${caption//./\\.}\$" 2>/dev/null | head -n1 || true)
  [ -n "$window" ] && break
  kill -0 "$feeder_pid" 2>/dev/null || fail "feeder ended early: $(cat "$work/feeder.log") (Xvfb: $(cat "$work/xvfb.log"))"
  sleep 0.1
done
[ -n "$window" ] || fail "no window captioned \"$caption\" appeared"
[ "$(xdotool getwindowname "$window")" = "$caption" ] || fail "wrong caption"

eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT of the client
[ "$WIDTH" -eq 626 ] && [ "$HEIGHT" -eq 556 ] || fail "client area ${WIDTH}x${HEIGHT}, not 626x556"

# The drawing area (600 x 400 at the client's top left) of a screenshot.
shoot() {  # name [width]
  import -window root "$work/screen.png"
  convert "$work/screen.png" -crop "${2:-600}x400+${X}+${Y}" +repage "$work/$1.png"
}
count_colour() {  # image colour-hex: how many pixels have exactly that colour
  convert "$work/$1.png" -fill black +opaque "#$2" -fill white -opaque "#$2" -colorspace gray \
    -format '%[fx:int(mean*w*h+0.5)]' info:
}

# Once the window is drawn, the wave colours show; a later moment shows another picture.
waves_shown() {  # name
  shoot "$1"
  local colour
  for colour in FF0000 00FF00 0000FF; do
    n=$(count_colour "$1" "$colour")
    [ "$n" -gt 20 ] || { missing=$colour; return 1; }
  done
}
wait_until 10 waves_shown first || fail "colour #$missing shows in only $n pixels of the drawing area"
sleep 0.5
picture_moved() {
  waves_shown second || return 1
  changed=$(compare -metric AE "$work/first.png" "$work/second.png" null: 2>&1 || true)
  [ "${changed%% *}" -gt 0 ] 2>/dev/null
}
wait_until 10 picture_moved || fail "the picture did not change between two moments ($changed)"
echo "drawing area: wave colours present, $changed pixels changed"

# Ur := 0 and Apply. The Ur field and the Apply button, at their centres in client pixels.
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool mousemove --window "$window" 64 460 click 1
sleep 0.2
xdotool key --window "$window" ctrl+a
xdotool type --window "$window" 0
xdotool mousemove --window "$window" 571 536 click 1
no_blue_in_diagram() {
  shoot after 350
  blue=$(count_colour after 0000FF)
  [ "$blue" -eq 0 ]
}
wait_until 10 no_blue_in_diagram || fail "$blue blue pixels left of x = 350 after Ur = 0 was applied"
[ "$(count_colour after FF0000)" -gt 20 ] || fail "the total phasor vanished too"
echo "after Ur = 0: no reflected phasor in the diagram"

# F1 pressed five times and then held for a second opens the help page once: the build tree's
# generated document, in Russian (the locale here is C).
xdotool windowfocus --sync "$window" 2>/dev/null || true
for _ in 1 2 3 4 5; do xdotool key --window "$window" F1; done
xdotool keydown --window "$window" F1
sleep 1
xdotool keyup --window "$window" F1
wait_until 10 test -s "$work/viewer.log" || fail "F1 started no viewer"
sleep 0.5  # a second viewer would have started by now
help_page=$(cd "$(dirname "$feeder")/../share/feeder/help/ru" && pwd)/index.html
[ -f "$work/viewer.log" ] || fail "F1 started no viewer"
[ "$(wc -l <"$work/viewer.log")" -eq 1 ] || fail "F1 started $(wc -l <"$work/viewer.log") viewers"
[ "$(cat "$work/viewer.log")" = "$help_page" ] || fail "the viewer got $(cat "$work/viewer.log")"
echo "F1: one viewer for $help_page"

# Through the X test extension to the focused window: a key sent to a window that goes away on
# the press would stay held for the programs started after it.
xdotool windowfocus --sync "$window"
xdotool key Escape
wait_for_exit "$feeder_pid" 100
status=$exit_status
feeder_pid_done=$feeder_pid
feeder_pid=""
[ -n "$status" ] || { kill "$feeder_pid_done"; fail "Escape did not end the program"; }
[ "$status" -eq 0 ] || fail "exit status $status: $(cat "$work/feeder.log")"
echo "Escape ended the program with status 0"

# ---- the language under each setting

help_root=$(cd "$(dirname "$feeder")/../share/feeder/help" && pwd)
english_caption="Feeder process model"
# name | the language it must give | the variables set, in an environment without the others
# (the last one a screen scaled twice, as on a high-density display)
for case in "lang_en_US|en|LANG=en_US.UTF-8" \
            "language_en_lang_ru_RU|en|LANGUAGE=en LANG=ru_RU.UTF-8" \
            "lang_ru_RU|ru|LANG=ru_RU.UTF-8" \
            "lang_de_DE|ru|LANG=de_DE.UTF-8" \
            "locale_unset|ru|" \
            "scaled_screen|ru|QT_SCALE_FACTOR=2"; do
  IFS='|' read -r name language variables <<<"$case"
  rm -f "$work/viewer.log"
  # shellcheck disable=SC2086 # the variables are words of their own
  env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG $variables PATH="$work/bin:$PATH" \
    "$feeder" >"$work/feeder.log" 2>&1 &
  feeder_pid=$!
  window=""
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --pid "$feeder_pid" --name '.' 2>/dev/null | head -n1 || true)
    [ -n "$window" ] && break
    kill -0 "$feeder_pid" 2>/dev/null || fail "$name: feeder ended early: $(cat "$work/feeder.log")"
    sleep 0.1
  done
  [ -n "$window" ] || fail "$name: no window appeared"
  title=$(xdotool getwindowname "$window")
  if [ "$language" = en ]; then
    [ "$title" = "$english_caption" ] || fail "$name: the window is captioned \"$title\""
    ! printf '%s' "$title" | grep -qP '[\x{0400}-\x{052F}]' || fail "$name: Cyrillic in \"$title\""
  else
    [ "$title" = "$caption" ] || fail "$name: the window is captioned \"$title\""
  fi
  if [ -n "${FEEDER_SCREENSHOTS:-}" ]; then
    sleep 1
    eval "$(xdotool getwindowgeometry --shell "$window")"
    import -window root "$work/screen.png"
    convert "$work/screen.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage \
      "$FEEDER_SCREENSHOTS/desktop-$name.png"
  fi
  xdotool windowfocus --sync "$window"
  xdotool key F1
  wait_until 10 test -s "$work/viewer.log" || true
  [ "$(cat "$work/viewer.log" 2>/dev/null)" = "$help_root/$language/index.html" ] ||
    fail "$name: F1 asked for \"$(cat "$work/viewer.log" 2>/dev/null)\""
  xdotool windowfocus --sync "$window"
  xdotool key Escape
  wait_for_exit "$feeder_pid" 100
  [ "$exit_status" = 0 ] || fail "$name: exit status \"$exit_status\": $(cat "$work/feeder.log")"
  feeder_pid=""
  echo "$name: captioned \"$title\", help in $language"
done
