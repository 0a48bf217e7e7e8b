#!/usr/bin/env bash
# The real feeder program started with standard descriptors closed (2>&-, and <&- >&- 2>&-),
# without XDG_RUNTIME_DIR so that the toolkit has a warning to print at start-up: the window
# appears and Escape ends the program with status 0. Were a closed descriptor left free, the
# display connection would take its number and the warning would be written into it, and no
# window would ever appear. Exits 77 (skipped) only when there is no Xvfb.
set -uo pipefail

feeder=$(realpath "${1:?usage: closed_descriptors_e2e.sh path/to/feeder}")
caption="Модель процесса в фидере."

# shellcheck source=../../scripts/lib/xvfb.sh
source "$(dirname "$0")/../../scripts/lib/xvfb.sh"
require_tools xdotool

make_scratch feeder_pid xvfb_pid
start_xvfb "$work" || exit 1
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "$0")/lsan.supp"
unset XDG_RUNTIME_DIR

failures=0
for closing in "2>&-" "<&- >&- 2>&-"; do
  # The launcher's own output goes to the log; the program's descriptors are closed by exec.
  bash -c "exec \"\$0\" $closing" "$feeder" >"$work/launch.log" 2>&1 &
  feeder_pid=$!
  if wait_for_window "$caption" "$feeder_pid" "$work/launch.log"; then
    # The first window found may still be replaced while the program starts: look it up again
    # until the key reaches it.
    for _ in $(seq 20); do
      sleep 0.5
      wait_for_window "$caption" "$feeder_pid" "$work/launch.log" 2>/dev/null &&
        xdotool key --window "$window" Escape 2>/dev/null
      wait_for_exit "$feeder_pid" 10
      [ -n "$exit_status" ] && break
    done
    if [ "$exit_status" = 0 ]; then
      echo "ok [$closing]: the window appeared and Escape ended the program"
    else
      echo "FAIL [$closing]: Escape did not end the program with status 0 (status '$exit_status')"
      failures=$((failures + 1))
    fi
  else
    echo "FAIL [$closing]: no window"
    failures=$((failures + 1))
  fi
  kill "$feeder_pid" 2>/dev/null || true
  wait "$feeder_pid" 2>/dev/null
  feeder_pid=""
  # A key sent to a window that has gone before its release can stay down, and its repeats would
  # close the next program started.
  xdotool keyup Escape 2>/dev/null || true
done
[ "$failures" -eq 0 ]
