# Shared by the scripts that run the real program on a virtual X display. Source it, then call
#   start_xvfb WORKDIR [DEPTH] || exit 1
# (DEPTH, the screen's bits per pixel, is 24 unless given.)
# It starts Xvfb on a display number of the server's own choosing (so parallel runs never
# collide), sets xvfb_pid and exports DISPLAY, and makes Qt use that display in a plain locale,
# in which the program shows its own language (LANGUAGE would override the locale for Qt).
# -noreset: by default the server resets when its last client leaves, and a client connecting
# during the reset is dropped. A script polling with xdotool while the program starts makes
# exactly that: each poll may be the last client, and the program's first connection fails.
start_xvfb() {
  local work=$1 depth=${2:-24}
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 "1024x768x$depth" -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  local _
  for _ in $(seq 200); do
    [ -s "$work/display" ] && break
    sleep 0.05
  done
  if ! [ -s "$work/display" ]; then
    echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2
    return 1
  fi
  export DISPLAY=":$(head -n1 "$work/display")"
  unset QT_QPA_PLATFORM QT_SCALE_FACTOR LANGUAGE
  export LC_ALL=C.UTF-8
}

# Makes a scratch folder, $work, and at exit ends the processes whose ids the variables named
# hold (each starts empty) and removes the folder.
make_scratch() {  # PID-VARIABLE...
  work=$(mktemp -d)
  scratch_pids=("$@")
  local name
  for name in "$@"; do
    printf -v "$name" '%s' ""
  done
  trap remove_scratch EXIT
}
remove_scratch() {
  local name
  for name in "${scratch_pids[@]}"; do
    [ -n "${!name}" ] && kill "${!name}" 2>/dev/null || true
  done
  rm -rf "$work"
}

# Waits up to TENTHS tenths of a second for the child PID to end, as after the key that closes
# the program. Sets exit_status to its exit status, or to "" when it is still running.
wait_for_exit() {
  local pid=$1 tenths=$2 _
  exit_status=""
  for _ in $(seq "$tenths"); do
    if ! kill -0 "$pid" 2>/dev/null; then
      exit_status=0
      wait "$pid" || exit_status=$?
      return 0
    fi
    sleep 0.1
  done
}

# Runs COMMAND every tenth of a second until it succeeds, for up to SECONDS; returns 1 when it
# never did. What a script waits for comes late on a loaded machine and never after a fault, so
# the time is generous and the wait ends as soon as the thing is there.
wait_until() {  # SECONDS COMMAND...
  local seconds=$1 _
  shift
  for _ in $(seq $((seconds * 10))); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# Waits up to ten seconds for a window captioned CAPTION of the program PID, which writes to
# LOG; sets window to its id. Returns 1, saying why, when the program ends first or no such
# window appears.
wait_for_window() {
  local caption=$1 pid=$2 log=$3 _
  window=""
  for _ in $(seq 100); do
    window=$(xdotool search --name "^${caption//./\\.}\$" 2>/dev/null | head -n1 || true)
    [ -n "$window" ] && return 0
    kill -0 "$pid" 2>/dev/null || { echo "the program ended early: $(cat "$log")" >&2; return 1; }
    sleep 0.1
  done
  echo "no window captioned \"$caption\" appeared" >&2
  return 1
}

# Ends the calling test: skipped (77) when Xvfb is missing, failed (1) when one of the other
# TOOLs is.
require_tools() {  # TOOL...
  command -v Xvfb >/dev/null || { echo "SKIP: Xvfb is not installed"; exit 77; }
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (run scripts/setup)"; exit 1; }
  done
}
