#!/usr/bin/env bash
# The line window of the real feeder program under a virtual X display, driven with xdotool:
# `feeder --line --background A9A9A9` opens it beside the main window, its picture shows the
# voltage along the line on that background (the main window's drawing too), Escape closes it
# and leaves the main window running, F2 opens it again beside the main window, and Escape on
# the main window ends the program with status 0. A colour that is not RRGGBB is refused with a
# message and status 2 before any window opens. FEEDER_SCREENSHOTS=DIR keeps a picture of both
# windows. Exits 77 (skipped) only when there is no Xvfb.
set -euo pipefail

feeder=${1:?usage: line_window_e2e.sh path/to/feeder}
caption="Модель процесса в фидере."
line_caption="Фидер: напряжение вдоль линии"

# shellcheck source=../../scripts/lib/xvfb.sh
source "$(dirname "$0")/../../scripts/lib/xvfb.sh"
require_tools xdotool import convert

work=$(mktemp -d)
xvfb_pid=""
feeder_pid=""
cleanup() {
  [ -n "$feeder_pid" ] && kill "$feeder_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}

start_xvfb "$work" || exit 1
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "$0")/lsan.supp"
unset LANGUAGE LC_ALL LC_MESSAGES LANG

# A wrong colour: one line naming it, status 2, no window.
status=0
"$feeder" --background 'F0F0F' >"$work/bad.log" 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "--background F0F0F: status $status"
grep -qx "feeder: --background: 'F0F0F' is not a colour in the form RRGGBB" "$work/bad.log" ||
  fail "--background F0F0F said: $(cat "$work/bad.log")"
echo "--background F0F0F: refused with status 2"

find_window() {  # caption: the visible window of the program with that caption, or nothing
  local w
  for w in $(xdotool search --all --onlyvisible --pid "$feeder_pid" --name '' 2>/dev/null || true); do
    if [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$1" ]; then
      echo "$w"
      return 0
    fi
  done
}
wait_window() {  # caption
  local found=""
  for _ in $(seq 100); do
    found=$(find_window "$1")
    [ -n "$found" ] && break
    kill -0 "$feeder_pid" 2>/dev/null || fail "feeder ended early: $(cat "$work/feeder.log")"
    sleep 0.1
  done
  [ -n "$found" ] || fail "no window captioned \"$1\" appeared"
  echo "$found"
}
count_colour() {  # image colour-hex: how many pixels have exactly that colour
  convert "$1" -fill black +opaque "#$2" -fill white -opaque "#$2" -colorspace gray \
    -format '%[fx:int(mean*w*h+0.5)]' info:
}
# The line window must stand to the right of the main window, tops level, neither covering the
# other, and show the voltage (red) on the background in its 380 x 400 picture.
check_beside() {  # what
  eval "$(xdotool getwindowgeometry --shell "$main" | sed 's/^/MAIN_/')"
  eval "$(xdotool getwindowgeometry --shell "$line" | sed 's/^/LINE_/')"
  [ "$LINE_WIDTH" -eq 381 ] && [ "$LINE_HEIGHT" -eq 613 ] ||
    fail "$1: line window ${LINE_WIDTH}x${LINE_HEIGHT}, not 381x613"
  [ "$LINE_X" -ge $((MAIN_X + MAIN_WIDTH)) ] ||
    fail "$1: line window at x = $LINE_X, over the main window ($MAIN_X + $MAIN_WIDTH)"
  [ "$LINE_Y" -eq "$MAIN_Y" ] || fail "$1: line window at y = $LINE_Y, main window at $MAIN_Y"
  sleep 0.5
  import -window root "$work/screen.png"
  convert "$work/screen.png" -crop "380x400+${LINE_X}+${LINE_Y}" +repage "$work/picture.png"
  convert "$work/screen.png" -crop "600x400+${MAIN_X}+${MAIN_Y}" +repage "$work/drawing.png"
  local red grey drawing_grey
  red=$(count_colour "$work/picture.png" FF0000)
  grey=$(count_colour "$work/picture.png" A9A9A9)
  drawing_grey=$(count_colour "$work/drawing.png" A9A9A9)
  [ "$red" -gt 200 ] || fail "$1: the voltage along the line shows in only $red pixels"
  [ "$grey" -gt 100000 ] || fail "$1: the picture's background shows in only $grey pixels"
  [ "$drawing_grey" -gt 150000 ] || fail "$1: the drawing's background shows in $drawing_grey pixels"
  echo "$1: line window beside the main window, the voltage on the background"
}

"$feeder" --line --background A9A9A9 >"$work/feeder.log" 2>&1 &
feeder_pid=$!
main=$(wait_window "$caption")
line=$(wait_window "$line_caption")
check_beside "--line"
# Opened at start, the line window leaves the main window the keyboard: typing goes to Uf.
[ "$(xdotool getwindowfocus)" = "$main" ] ||
  fail "--line: the keyboard is in window $(xdotool getwindowfocus), not the main window $main"
echo "--line: the main window keeps the keyboard"
if [ -n "${FEEDER_SCREENSHOTS:-}" ]; then
  convert "$work/screen.png" -crop "$((LINE_X + LINE_WIDTH - MAIN_X + 10))x$((LINE_HEIGHT + 40))+$((MAIN_X - 5))+$((MAIN_Y - 30))" \
    +repage "$FEEDER_SCREENSHOTS/desktop-line-window.png"
fi

xdotool windowfocus --sync "$line"
xdotool key Escape
for _ in $(seq 50); do
  [ -z "$(find_window "$line_caption")" ] && break
  sleep 0.1
done
[ -z "$(find_window "$line_caption")" ] || fail "Escape left the line window open"
kill -0 "$feeder_pid" 2>/dev/null || fail "closing the line window ended the program"
[ -n "$(find_window "$caption")" ] || fail "closing the line window closed the main window"
echo "Escape on the line window: closed, the main window runs on"

xdotool windowfocus --sync "$main"
xdotool key F2
line=$(wait_window "$line_caption")
check_beside "F2"

xdotool windowfocus --sync "$main"
xdotool key Escape
wait_for_exit "$feeder_pid" 100
[ "$exit_status" = 0 ] ||
  fail "Escape on the main window: exit status \"$exit_status\": $(cat "$work/feeder.log")"
feeder_pid=""
echo "Escape on the main window ended the program, the line window with it, with status 0"
