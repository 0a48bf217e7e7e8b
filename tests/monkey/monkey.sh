#!/usr/bin/env bash
# A monkey run of the real feeder program under its own virtual X display: for a bounded time,
# with a fixed random seed, xdotool clicks the check boxes, "Пауза", "Шаг" and "Применить",
# types random texts into the three fields (numbers, garbage, texts of thousands of characters,
# 1e39, -1e39, commas, 0, nan, spaces) and presses Tab, Shift+Tab, Space and Backspace.
#
# It never presses Enter, Return or Escape and never clicks "Exit"; Space is pressed only while
# the script knows where the focus is and that it is not on "Exit". The focus is tracked the way
# the dialog moves it: it starts on "Exit", a click gives it to the clicked control, and Tab and
# Shift+Tab step along the tab order, which wraps. The state of every check box is tracked too.
#
# Afterwards:
#   - the process still runs;
#   - every check box shows the state that the clicks and keys should have left, so no input was
#     lost or misrouted;
#   - with Pause clear, the boxes as at start and known parameters applied, the drawing area
#     shows the wave colours and two screenshots of it differ: it still animates;
#   - resident memory (VmRSS) has grown by at most MONKEY_RSS_GROWTH_KB (512) since the end of
#     the warm-up, the run's first few seconds: one action of every kind, and the longest text
#     the run types (12,800 characters) in all three fields at once. What Qt sets up once on
#     first use (key maps, clipboard, text layouts, glyphs) and the most the heap can be asked
#     for at one time are then in the baseline; what is measured is memory that keeps growing.
#     Texts are bounded, and the memory is read with short texts in the fields again. In a
#     sanitizer build the allocator holds freed memory back on purpose, so there the figure is
#     reported and not checked;
#   - the window answers: its caption reads back, and in screenshots a click toggles a box and
#     Space toggles it back and forth;
#   - Escape ends the program with status 0.
#
# Usage: monkey.sh path/to/feeder [seconds]. Environment: MONKEY_SECONDS (default 120),
# MONKEY_SEED (default 6), MONKEY_RSS_GROWTH_KB (default 512), MONKEY_SANITIZED (1: the binary
# is built with sanitizers), MONKEY_ACTIONS_LOG (a file to keep the list of actions in). On
# failure the last actions are printed. The same seed gives the same sequence of actions; how
# much of it fits in the time depends on the machine. Exits 77 (skipped) only when there is no
# Xvfb.
set -euo pipefail

feeder=${1:?usage: monkey.sh path/to/feeder [seconds]}
seconds=${2:-${MONKEY_SECONDS:-120}}
seed=${MONKEY_SEED:-6}
rss_limit_kb=${MONKEY_RSS_GROWTH_KB:-512}
sanitized=${MONKEY_SANITIZED:-0}
caption="Модель процесса в фидере."

# shellcheck source=../../scripts/lib/xvfb.sh
source "$(dirname "$0")/../../scripts/lib/xvfb.sh"
require_tools xdotool import convert compare

work=$(mktemp -d)
xvfb_pid=""
feeder_pid=""
cleanup() {
  [ -z "${MONKEY_ACTIONS_LOG:-}" ] || cp "$work/actions.log" "$MONKEY_ACTIONS_LOG" 2>/dev/null || true
  [ -n "$feeder_pid" ] && kill "$feeder_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

actions="$work/actions.log"
: >"$actions"
fail() {
  echo "FAIL: $*"
  echo "-- last actions (seed $seed, $seconds s):"
  tail -n 25 "$actions" || true
  if [ -s "$work/feeder.log" ]; then
    echo "-- program output:"
    tail -n 40 "$work/feeder.log" || true
  fi
  exit 1
}
note() { echo "$*" >>"$actions"; }

# ---- the display and the program

start_xvfb "$work" || exit 1
# In a sanitizer build, leaks inside the system libraries of the X11 platform are not ours.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "$0")/lsan.supp"

"$feeder" >"$work/feeder.log" 2>&1 &
feeder_pid=$!

alive() {
  kill -0 "$feeder_pid" 2>/dev/null && ! grep -q '^State:.*Z' "/proc/$feeder_pid/status" 2>/dev/null
}
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$feeder_pid/status"; }

window=""
for _ in $(seq 300); do
  window=$(xdotool search --name "^${caption//./\\.}\$" 2>/dev/null | head -n1 || true)
  [ -n "$window" ] && break
  alive || fail "feeder ended early"
  sleep 0.1
done
[ -n "$window" ] || fail "no window captioned \"$caption\" appeared"
xdotool windowfocus --sync "$window" 2>/dev/null || true
eval "$(xdotool getwindowgeometry --shell "$window")" # X, Y: the client area on the screen

# ---- the controls, in tab order: name, click point in client pixels, kind

names=(Exit Apply U Ur Uf Us Ub Direction FieldUf FieldUr FieldD Pause Step)
click_x=(42 571 150 150 150 150 150 503 64 64 294 42 109)
click_y=(540 536 418 458 437 481 504 497 439 460 499 497 500)
kinds=(exit button box box box box box box field field field box button)
# A check box's indicator: the inside of its square, in client pixels.
box_left=(0 0 146 146 146 146 146 499 0 0 0 38 0)
box_top=(0 0 413 453 432 476 499 492 0 0 0 492 0)
tab_stops=${#names[@]}
first_field=8

# What the dialog starts with: five wave boxes ticked, direction and pause clear, the fields
# holding "120", "80" and "0.14".
start_checked=(0 0 1 1 1 1 1 0 0 0 0 0 0)
checked=("${start_checked[@]}")
field_len=(0 0 0 0 0 0 0 0 3 2 4 0 0)
focus=0 # the focus starts on Exit; -1: not known

# The script's own generator, so that a seed replays the same actions whatever the shell:
# pick N sets r to a number from 0 to N - 1. It runs in this shell, never in a subshell, so
# that every draw moves the one sequence on.
rng=$seed
pick() {
  rng=$(((rng * 1103515245 + 12345) % 2147483648))
  r=$(((rng >> 8) % $1))
}

pause_a_little() {
  pick 6
  sleep "0.0$((r + 2))"
}

click() { # control index
  local i=$1
  [ "${kinds[$i]}" != exit ] || fail "internal: the monkey never clicks Exit"
  xdotool mousemove --window "$window" "${click_x[$i]}" "${click_y[$i]}" click 1
  focus=$i
  [ "${kinds[$i]}" != box ] || checked[i]=$((1 - checked[i]))
  note "click ${names[$i]}"
}

tab() { # count, +1 forward, -1 backward
  local n=$1 dir=$2 keys=()
  for _ in $(seq "$n"); do
    if [ "$dir" -gt 0 ]; then keys+=(Tab); else keys+=(shift+Tab); fi
    [ "$focus" -lt 0 ] || focus=$(((focus + dir + tab_stops) % tab_stops))
  done
  xdotool key --delay 5 "${keys[@]}"
  note "${keys[*]} -> focus ${names[$focus]:-unknown}"
}

space() {
  if [ "$focus" -le 0 ]; then
    return # not known, or on Exit: Space would end the program
  fi
  xdotool key space
  case ${kinds[$focus]} in
    box) checked[focus]=$((1 - checked[focus])) ;;
    field) field_len[focus]=$((field_len[focus] + 1)) ;;
  esac
  note "space on ${names[$focus]}"
}

# Texts for the fields. None holds a line break or a tab: xdotool would press Return or Tab.
special=("1e39" "-1e39" "0" "-0" "nan" "inf" "-inf" "0,14" "1,5e3" "  42" "   " " " "1e" "e5"
  "." "-" "+" "1.5.3" "12abc" "-3.5e2" ".5" "5." "1e-50" "0x1p3" "3e38" "-3e38" "1e308"
  "99999999999999999999999999" "0.000000000000000000000000000000000000000000001")
garbage_chars='abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,;:+-eE!?@#$%^&*()_=[]{}<>/\|~`"'"'"
random_text() { # length: sets out
  local n=$1 k=${#garbage_chars}
  out=""
  for _ in $(seq "$n"); do
    pick "$k"
    out+=${garbage_chars:r:1}
  done
}
random_number() { # sets out
  local a b c
  pick 4
  case $r in
    0)
      pick 32768
      out=$((r - 16384))
      ;;
    1)
      pick 1000 && a=$r && pick 1000
      out="$a.$r"
      ;;
    2)
      pick 10 && a=$r && pick 100 && b=$r && pick 80
      out="$a.${b}e$((r - 40))"
      ;;
    3)
      pick 3 && random_text "$r" && c=$out && pick 100
      out="$c$r"
      ;;
  esac
}

type_text() { # text
  # xdotool takes a text starting with "-" as an option unless "--" comes first.
  xdotool type --delay 1 -- "$1"
}

# Into a field: replace or add to its text.
type_into_field() {
  local i text
  pick 3
  i=$((first_field + r))
  click "$i"
  pick 3
  case $r in
    0)
      pick ${#special[@]}
      text=${special[$r]}
      ;;
    1)
      random_number
      text=$out
      ;;
    2)
      pick 40
      random_text $((r + 1))
      text=$out
      ;;
  esac
  # Adding to a text is bounded, so no field grows without limit.
  pick 3
  if [ "$r" -eq 0 ] && [ "${field_len[$i]}" -lt 200 ]; then
    xdotool key End
    field_len[i]=$((field_len[i] + ${#text}))
    note "append to ${names[$i]}: '$text'"
  else
    xdotool key ctrl+a
    field_len[i]=${#text}
    note "type into ${names[$i]}: '$text'"
  fi
  [ -z "$text" ] || type_text "$text"
}

# A long text: a random piece typed, then doubled through the clipboard (select all, copy, go to
# the end, paste) until it holds thousands of characters.
# The longest is long_base_max << long_doublings_max characters.
long_base_max=200
long_doublings_max=6
long_text_into_field() { # [field base-length doublings]: random when not given
  local i base doublings
  pick 3
  i=${1:-$((first_field + r))}
  pick $((long_base_max - 49))
  random_text "${2:-$((r + 50))}"
  base=$out
  pick $((long_doublings_max - 2))
  doublings=${3:-$((r + 3))}
  click "$i"
  xdotool key ctrl+a
  type_text "$base"
  for _ in $(seq "$doublings"); do
    xdotool key --delay 10 ctrl+a ctrl+c End ctrl+v
  done
  field_len[i]=$((${#base} << doublings))
  note "long text into ${names[$i]}: ${field_len[$i]} characters"
}

backspaces() {
  local n keys=()
  pick 5
  n=$((r + 1))
  [ "$focus" -ge "$first_field" ] && [ "$focus" -lt $((first_field + 3)) ] || return 0
  for _ in $(seq "$n"); do keys+=(BackSpace); done
  xdotool key --delay 5 "${keys[@]}"
  field_len[focus]=$((field_len[focus] > n ? field_len[focus] - n : 0))
  note "$n x backspace in ${names[$focus]}"
}

random_action() {
  local kind count
  pick 100
  kind=$r
  if [ "$kind" -lt 30 ]; then
    pick $((tab_stops - 1))
    click $((1 + r))
  elif [ "$kind" -lt 45 ]; then
    pick 3
    count=$((r + 1))
    pick 4
    tab "$count" $((r == 0 ? -1 : 1))
  elif [ "$kind" -lt 60 ]; then
    space
  elif [ "$kind" -lt 85 ]; then
    type_into_field
  elif [ "$kind" -lt 90 ]; then
    long_text_into_field
  else
    backspaces
  fi
}

# ---- screenshots

shot() { # file: the whole screen, retried since a loaded machine may fail a read
  local try
  for try in 1 2 3 4 5; do
    if import -window root "$work/screen.png" 2>/dev/null &&
      convert "$work/screen.png" -crop "626x556+${X}+${Y}" +repage "$1" 2>/dev/null; then
      return 0
    fi
    sleep "$try"
  done
  fail "could not take a screenshot"
}
dark_pixels() { # image left top: dark pixels in a 10x10 square, as a tick mark makes them
  convert "$1" -crop "10x10+$2+$3" +repage -colorspace gray -threshold 50% -negate \
    -format '%[fx:int(mean*w*h+0.5)]' info:
}
box_ticked() { # image control-index: 1 when the box shows a tick
  local n
  n=$(dark_pixels "$1" "${box_left[$2]}" "${box_top[$2]}")
  [ "$n" -ge 4 ] && echo 1 || echo 0
}
count_colour() { # image colour-hex: pixels of the drawing area with exactly that colour
  convert "$1" -crop 600x400+0+0 +repage -fill black +opaque "#$2" -fill white -opaque "#$2" \
    -colorspace gray -format '%[fx:int(mean*w*h+0.5)]' info:
}
changed_pixels() { # image image: pixels of the drawing area that differ
  local a b
  a="$work/cmp_a.png" b="$work/cmp_b.png"
  convert "$1" -crop 600x400+0+0 +repage "$a"
  convert "$2" -crop 600x400+0+0 +repage "$b"
  local out
  out=$(compare -metric AE "$a" "$b" null: 2>&1 || true)
  echo "${out%% *}"
}
away() { xdotool mousemove --window "$window" 300 300; } # over the drawing, touching nothing
box_shows() { # control-index: waits up to 30 s until the box shows its tracked state
  local until_seconds=$((SECONDS + 30))
  while :; do
    shot "$work/box.png"
    [ "$(box_ticked "$work/box.png" "$1")" != "${checked[$1]}" ] || return 0
    [ "$SECONDS" -lt "$until_seconds" ] || return 1
    sleep 0.5
  done
}

# ---- the run

# The window is drawn once the boxes show their starting state; a loaded machine may take a while.
boxes_show() { # image, then the wanted state of every control: 0 when each box shows its own
  local image=$1 i
  shift
  local want=("$@")
  for i in "${!names[@]}"; do
    [ "${kinds[$i]}" = box ] || continue
    if [ "$(box_ticked "$image" "$i")" != "${want[$i]}" ]; then
      mismatch=${names[$i]}
      return 1
    fi
  done
}
mismatch=""
for _ in $(seq 30); do
  shot "$work/start.png"
  boxes_show "$work/start.png" "${start_checked[@]}" && break
  sleep 0.5
done
boxes_show "$work/start.png" "${start_checked[@]}" ||
  fail "at start box $mismatch does not show its starting state"

# The warm-up: one action of every kind. Every control but Exit is clicked twice, so the boxes
# end as they began; Space presses the focused "Шаг" twice.
for i in $(seq 1 $((tab_stops - 1))); do
  click "$i"
  pause_a_little
  click "$i"
  pause_a_little
done
space
space
# The longest text in every field at once, then a short one over each: the most memory the run
# can ask for is in the baseline.
for i in 0 1 2; do
  long_text_into_field $((first_field + i)) "$long_base_max" "$long_doublings_max"
done
for i in 0 1 2; do
  click $((first_field + i))
  xdotool key ctrl+a
  random_text 20
  type_text "${special[$i]} $out"
  field_len[first_field + i]=$((${#special[$i]} + 21))
done
tab 2 1
tab 1 -1
backspaces
click $((first_field + 2))
xdotool key ctrl+a
type_text "0.14"
field_len[first_field + 2]=4
# The memory baseline is taken once the program has worked through all that input, which a
# loaded machine may still be behind on: box U toggled twice, each shown on the screen, comes
# after it. Then Apply, as before.
for _ in 1 2; do
  click 2
  away
  box_shows 2 || fail "the program did not work through the warm-up's input"
done
click 1
sleep 1
alive || fail "the program ended during the warm-up"
rss_start=$(rss_kb)
rss_max=$rss_start
note "-- warm-up done, VmRSS $rss_start kB"

count=0
start=$SECONDS
next_check=$((SECONDS + 5))
while [ $((SECONDS - start)) -lt "$seconds" ]; do
  random_action
  count=$((count + 1))
  pause_a_little
  if [ "$SECONDS" -ge "$next_check" ]; then
    alive || fail "the program ended during the run, after $count actions"
    rss=$(rss_kb)
    [ "$rss" -le "$rss_max" ] || rss_max=$rss
    next_check=$((SECONDS + 5))
  fi
done
alive || fail "the program ended during the run, after $count actions"
echo "monkey: $count actions in $((SECONDS - start)) s (seed $seed)"

# ---- back to a known state: known parameters applied, the boxes as at start

for i in 0 1 2; do
  click $((first_field + i))
  xdotool key ctrl+a
  type_text "$(echo 120 80 0.14 | cut -d' ' -f$((i + 1)))"
done
click 1
for i in "${!names[@]}"; do
  [ "${kinds[$i]}" = box ] || continue
  [ "${checked[$i]}" = "${start_checked[$i]}" ] || click "$i"
done
away
sleep 1
alive || fail "the program ended while the script restored its state"

# A loaded machine may still be working through the queued input: up to a minute.
until_seconds=$((SECONDS + 60))
while :; do
  shot "$work/restored.png"
  boxes_show "$work/restored.png" "${start_checked[@]}" && break
  [ "$SECONDS" -lt "$until_seconds" ] || break
  sleep 1
done
boxes_show "$work/restored.png" "${start_checked[@]}" ||
  fail "box $mismatch does not show the state the clicks and keys should have left"
echo "every check box shows the state its clicks and keys left"

# Still animating: with Pause clear the picture moves. A loaded machine may skip frames, so a
# few tries, each with a longer gap.
moved=0
for gap in 0.5 1 2 3; do
  shot "$work/first.png"
  sleep "$gap"
  shot "$work/second.png"
  n=$(changed_pixels "$work/first.png" "$work/second.png")
  if [ "$n" -gt 0 ] 2>/dev/null; then
    moved=$n
    break
  fi
done
[ "$moved" -gt 0 ] || fail "the picture did not change between two moments with Pause clear"
for colour in FF0000 00FF00 0000FF; do
  n=$(count_colour "$work/second.png" "$colour")
  [ "$n" -gt 20 ] || fail "colour #$colour shows in only $n pixels of the drawing area"
done
echo "still animating: wave colours present, $moved pixels changed"

# Memory, with short texts in the fields again.
sleep 1
rss_end=$(rss_kb)
[ "$rss_end" -le "$rss_max" ] || rss_max=$rss_end
growth=$((rss_end - rss_start))
echo "VmRSS: $rss_start kB after the warm-up, $rss_end kB at the end ($growth kB), at most $rss_max kB"
if [ "$sanitized" = 1 ]; then
  echo "sanitizer build: memory growth reported, not checked"
elif [ "$growth" -gt "$rss_limit_kb" ]; then
  fail "resident memory grew by $growth kB, more than $rss_limit_kb kB"
fi

# The window answers: its caption reads back, a click toggles a box and Space toggles it back
# and forth.
[ "$(xdotool getwindowname "$window")" = "$caption" ] || fail "the window's caption reads wrong"
click 2 # toggles U and gives it the focus
away
box_shows 2 || fail "a click on box U did not toggle it"
for way in "" " back"; do
  xdotool key space
  checked[2]=$((1 - checked[2]))
  box_shows 2 || fail "Space on box U did not toggle it$way"
done
echo "the window answers: caption read back, a click and Space toggled a box both ways"

# Escape ends the program with status 0. The window goes away on the key press, so the key
# release may find no window.
xdotool key Escape 2>/dev/null || true
wait_for_exit "$feeder_pid" 300
status=$exit_status
[ -n "$status" ] || fail "Escape did not end the program"
feeder_pid=""
[ "$status" -eq 0 ] || fail "exit status $status"
echo "Escape ended the program with status 0"
