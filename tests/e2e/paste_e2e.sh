#!/usr/bin/env bash
# A paste of 3 MB into a number field of the real program under a virtual X display: the field
# takes its first 32767 characters, the program goes back to idle within a second while the
# field keeps the focus, and Apply reads the field as before. The paste comes through the X
# clipboard (xclip), as a person's would. Exits 77 (skipped) only when there is no Xvfb.
set -euo pipefail

feeder=${1:?usage: paste_e2e.sh path/to/feeder}
caption="Модель процесса в фидере."

# shellcheck source=../../scripts/lib/xvfb.sh
source "$(dirname "$0")/../../scripts/lib/xvfb.sh"
require_tools xdotool xclip import convert

make_scratch xclip_pid feeder_pid xvfb_pid

fail() {
  echo "FAIL: $*"
  exit 1
}

start_xvfb "$work" || exit 1
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "$0")/lsan.supp"

"$feeder" >"$work/feeder.log" 2>&1 &
feeder_pid=$!
wait_for_window "$caption" "$feeder_pid" "$work/feeder.log" || fail "feeder did not show its window"
eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y of the client

# Clock ticks of CPU time the program has used (user and system), from /proc.
cpu_ticks() {
  local stat
  stat=$(cat "/proc/$feeder_pid/stat")
  stat=${stat##*) }  # the fields after the command name, which may hold spaces
  read -r -a f <<<"$stat"
  echo $((f[11] + f[12]))  # utime and stime, fields 14 and 15
}
hz=$(getconf CLK_TCK)
# Percent of one core the program used over the next SECONDS.
cpu_percent() {
  local before after
  before=$(cpu_ticks)
  sleep "$1"
  after=$(cpu_ticks)
  echo $(((after - before) * 100 / hz / $1))
}

# Pause ("Пауза"), so that the running animation does not count; then the Ur field (clicked at
# the centres of the controls, in client pixels).
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool mousemove --window "$window" 52 497 click 1
sleep 0.3
xdotool mousemove --window "$window" 64 460 click 1
sleep 0.2
idle=$(cpu_percent 1)

# "0" then 3 MB of zeros: what the field keeps reads as 0.
{ printf 0; head -c 3000000 /dev/zero | tr '\0' 0; } >"$work/paste.txt"
xclip -selection clipboard -quiet -i "$work/paste.txt" >"$work/xclip.log" 2>&1 &
xclip_pid=$!
clipboard_offered() { xclip -selection clipboard -o -t TARGETS >/dev/null 2>&1; }
wait_until 10 clipboard_offered || fail "xclip did not take the clipboard: $(cat "$work/xclip.log")"
xdotool key --window "$window" ctrl+a ctrl+v
sleep 1
after=$(cpu_percent 2)
echo "CPU while the field has the focus: ${idle} % before the paste, ${after} % from 1 s after it"
# Idle is below a few percent of a core, caret and all; Qt's line edit redrawing 3 million
# characters takes the whole core.
[ "$after" -le $((idle + 5)) ] || fail "the program uses ${after} % of a core after the paste"
kill -0 "$feeder_pid" 2>/dev/null || fail "feeder ended after the paste: $(cat "$work/feeder.log")"

# Apply, then Pause cleared: Ur is now 0, so the reflected phasor (blue) leaves the diagram.
xdotool mousemove --window "$window" 571 536 click 1
sleep 0.2
xdotool mousemove --window "$window" 52 497 click 1
no_blue_in_diagram() {
  import -window root "$work/screen.png"
  convert "$work/screen.png" -crop "350x400+${X}+${Y}" +repage "$work/diagram.png"
  blue=$(convert "$work/diagram.png" -fill black +opaque "#0000FF" -fill white -opaque "#0000FF" \
    -colorspace gray -format '%[fx:int(mean*w*h+0.5)]' info:)
  [ "$blue" -eq 0 ]
}
wait_until 10 no_blue_in_diagram ||
  fail "$blue blue pixels in the diagram: Apply did not read Ur = 0 from the field"
echo "Apply read the pasted field as 0"
