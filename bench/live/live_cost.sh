#!/usr/bin/env bash
# The live cost of the real feeder program, under its own virtual X display:
#   - CPU time per second of wall time: utime + stime of the process from /proc/PID/stat, over
#     LIVE_SECONDS (20) of animation, counted from 2 s after the first frame so that start-up is
#     not in it (the whole run from the process start is reported beside it);
#   - resident memory at the end of that time: VmRSS, and its high-water mark VmHWM;
#   - the frames per second that reach the screen (the probe counts changes of the drawing area
#     for 2 s, after the CPU time is taken, since its looking costs the X server time too);
#   - the time to the first frame: from just before the process is started to the moment the
#     drawing area of its window on the screen first shows the three wave colours, read from the
#     X server about every millisecond (live_frame_probe). The time to the window being mapped is
#     shown beside it. Start-up is measured LIVE_STARTS (5) times, each a fresh process; the
#     first one is the one whose cost is then measured; median and slowest are reported;
#   - beside the CPU figure, what Qt alone costs for the same repaints (live_qt_reference): a
#     bare window whose 600 x 400 area is repainted every 25 ms with an empty paint, and with a
#     paint that only fills and copies that area, measured the same way. With --line in
#     LIVE_ARGS it repaints a second window as the line window does (LIVE_SECOND, a W x H part of
#     its picture N times a second, default 45x38@20: the program's mean repainted area and rate
#     with the line window open; LIVE_LABELS, labels changing their text, default 2@5).
# Targets: under 2 % of one core at 40 frames per second, under 60 MB resident, first frame under
# 300 ms.
#
# Usage: bench/live/live_cost.sh [build-dir]   (default build/release; needs app/feeder and
# bench/live/live_frame_probe built there). Prints the figures and nproc. LIVE_ARGS are given
# to feeder (LIVE_ARGS=--line measures it with the line window open beside the dialog).
set -euo pipefail

build=${1:-build/release}
feeder="$build/app/feeder"
probe="$build/bench/live/live_frame_probe"
reference="$build/bench/live/live_qt_reference"
seconds=${LIVE_SECONDS:-20}
starts=${LIVE_STARTS:-5}
for f in "$feeder" "$probe" "$reference"; do
  [ -x "$f" ] || { echo "missing $f: build feeder, live_frame_probe, live_qt_reference" >&2; exit 1; }
done
read -r -a live_args <<<"${LIVE_ARGS:-}"
reference_args=()
for a in "${live_args[@]}"; do
  if [ "$a" = --line ]; then
    reference_args=(--second "${LIVE_SECOND:-45x38@20}" --labels "${LIVE_LABELS:-2@5}")
  fi
done
command -v Xvfb >/dev/null || { echo "Xvfb is not installed (run scripts/setup)" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=""
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The program as the probe starts it: with LIVE_ARGS, through a script that becomes feeder.
if [ "${#live_args[@]}" -gt 0 ]; then
  printf '#!/bin/sh\nexec "%s"%s "$@"\n' "$(realpath "$feeder")" "$(printf ' %q' "${live_args[@]}")" \
    >"$work/feeder"
  chmod +x "$work/feeder"
  feeder="$work/feeder"
fi

# shellcheck source=../../scripts/lib/xvfb.sh
source "$(dirname "$0")/../../scripts/lib/xvfb.sh"
start_xvfb "$work" || exit 1

ticks_per_s=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
status_kb() { awk -v key="$2:" '$1 == key { print $2 }' "/proc/$1/status"; }
now_ns() { date +%s%N; }
field() { sed -n "s/.*$1=\([^ ]*\).*/\1/p" <<<"$2"; }

end_program() { # pid: Escape to its window, then wait for it to go
  local pid=$1 window=$2
  xdotool key --window "$window" Escape 2>/dev/null || true
  # Sent to a window, the press goes through the X server's keyboard; when the window has gone
  # before the release is sent, the key stays down and its repeats close the next window started.
  xdotool keyup Escape 2>/dev/null || true
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.05
  done
  kill "$pid" 2>/dev/null || true
}

# ---- start-up, several times: the first process stays for the cost; the others start after
# it, one at a time, on a quiet display

frame_times=()
map_times=()
start_once() { # sets pid and window
  local out frame_ms map_ms
  out=$("$probe" start "$feeder")
  pid=$(field pid "$out")
  window=$(field window "$out")
  pids+=("$pid")
  frame_ms=$(field frame_ms "$out")
  map_ms=$(field map_ms "$out")
  frame_times+=("$frame_ms")
  map_times+=("$map_ms")
  echo "start ${#frame_times[@]}: window mapped at $map_ms ms, first frame at $frame_ms ms"
}

start_ns=$(now_ns)
start_once
main_pid=$pid
main_window=$window

# ---- the cost of the first one, at rest after start-up

sleep 2
t1=$(now_ns)
c1=$(cpu_ticks "$main_pid")
sleep "$seconds"
t2=$(now_ns)
c2=$(cpu_ticks "$main_pid")
rss=$(status_kb "$main_pid" VmRSS)
hwm=$(status_kb "$main_pid" VmHWM)
wall_s=$(awk -v a="$t1" -v b="$t2" 'BEGIN { printf "%.3f", (b - a) / 1e9 }')
cpu_pct=$(awk -v c="$((c2 - c1))" -v t="$ticks_per_s" -v w="$wall_s" \
  'BEGIN { printf "%.2f", 100 * c / t / w }')
whole_pct=$(awk -v c="$c2" -v t="$ticks_per_s" -v a="$start_ns" -v b="$t2" \
  'BEGIN { printf "%.2f", 100 * c / t / ((b - a) / 1e9) }')
fps_out=$("$probe" frames "$main_window" 2)
fps=$(field frames_per_s "$fps_out")
end_program "$main_pid" "$main_window"

for _ in $(seq 2 "$starts"); do
  start_once
  sleep 0.5
  end_program "$pid" "$window"
done

# ---- Qt alone, the same way

reference_cpu() { # mode: CPU % over the same time, from 2 s after the start
  local pid a b ta tb
  "$reference" "$1" "${reference_args[@]}" >/dev/null 2>&1 &
  pid=$!
  pids+=("$pid")
  sleep 2
  ta=$(now_ns)
  a=$(cpu_ticks "$pid")
  sleep "$seconds"
  tb=$(now_ns)
  b=$(cpu_ticks "$pid")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  awk -v c="$((b - a))" -v t="$ticks_per_s" -v a="$ta" -v b="$tb" \
    'BEGIN { printf "%.2f", 100 * c / t / ((b - a) / 1e9) }'
}
ref_empty=$(reference_cpu empty)
ref_fill_copy=$(reference_cpu fill-copy)

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
slowest() { printf '%s\n' "$@" | sort -g | tail -n1; }

echo
echo "machine: $(nproc) cores ($(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n1))"
echo "CPU:          ${cpu_pct} % of one core over ${wall_s} s of animation" \
  "(${whole_pct} % from the process start)"
echo "Qt alone:     ${ref_empty} % with an empty paint, ${ref_fill_copy} % filling and copying" \
  "the 600 x 400 area, at the same 25 ms${reference_args[*]:+, and ${reference_args[*]}}"
echo "frame rate:   ${fps} frames per second reach the screen"
echo "memory:       VmRSS $((rss / 1024)).$(((rss % 1024) * 10 / 1024)) MB, VmHWM" \
  "$((hwm / 1024)).$(((hwm % 1024) * 10 / 1024)) MB"
echo "first frame:  median $(median "${frame_times[@]}") ms, slowest $(slowest "${frame_times[@]}") ms" \
  "of $starts starts (window mapped: median $(median "${map_times[@]}") ms)"
