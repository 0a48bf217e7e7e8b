#!/usr/bin/env bash
# A paste of 3 MB into a number field of the real program under a virtual X display: the field
# takes its first 32767 characters, the program goes back to idle within a second (of the CPU
# time a busy process gets beside it) while the field keeps the focus, and Apply reads the field
# as before. The paste comes through the X clipboard (xclip), as a person's would. Exits 77
# (skipped) only when there is no Xvfb.
set -euo pipefail

feeder=${1:?usage: paste_e2e.sh path/to/feeder}
caption="Модель процесса в фидере."

# shellcheck source=../../scripts/lib/xvfb.sh
source "$(dirname "$0")/../../scripts/lib/xvfb.sh"
require_tools xdotool xclip import convert

make_scratch xclip_pid feeder_pid xvfb_pid reference_pid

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

# Clock ticks of CPU time the process PID has used (user and system), from /proc.
cpu_ticks() {  # PID
  local stat
  stat=$(cat "/proc/$1/stat")
  stat=${stat##*) }  # the fields after the command name, which may hold spaces
  read -r -a f <<<"$stat"
  echo $((f[11] + f[12]))  # utime and stime, fields 14 and 15
}
hz=$(getconf CLK_TCK)

# Percent of one core the program used over the next SECONDS of the clock: what it does while
# idle (the caret's blinking) comes at times of the clock.
cpu_percent() {
  local before
  before=$(cpu_ticks "$feeder_pid")
  sleep "$1"
  echo $((($(cpu_ticks "$feeder_pid") - before) * 100 / hz / $1))
}
# The paste's work is given its second beside a reference: a busy loop, whose CPU time is what
# a process that works gets at the moment. A machine that other work keeps busy slows that work
# as much as the reference, so the second is one of the reference's CPU time; on an idle
# machine it is one of the clock. Waits until the reference has had SECONDS more of CPU time.
reference_wait() {
  local until=$(($(cpu_ticks "$reference_pid") + $1 * hz))
  while [ "$(cpu_ticks "$reference_pid")" -lt "$until" ]; do
    sleep 0.05
  done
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
( while :; do :; done ) &
reference_pid=$!
xdotool key --window "$window" ctrl+a ctrl+v
reference_wait 1
kill "$reference_pid"
reference_pid=""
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
