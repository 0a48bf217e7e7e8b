#!/usr/bin/env bash
# The real feeder program where the window system cannot be reached or used: no DISPLAY, a
# display that does not answer, a malformed display name, a window system plugin that does not
# exist, and (where Xvfb is installed) an 8-bit screen it cannot paint on. Each must end with status 1 and one clear line naming the reason, without Qt's abort
# and without a core file (cores are switched on in a scratch folder to see).
set -uo pipefail

feeder=$(realpath "${1:?usage: start_failure_e2e.sh path/to/feeder}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
ulimit -c unlimited 2>/dev/null || true

failures=0
check() {  # expected-line env-assignment...
  local expected=$1
  shift
  local status=0
  env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY "$@" "$feeder" >"$work/out" 2>"$work/err" </dev/null ||
    status=$?
  local err
  err=$(cat "$work/err")
  local label="$*"
  if [ "$status" -ne 1 ]; then
    echo "FAIL [$label]: exit status $status, not 1: $err"
    failures=$((failures + 1))
  elif ! grep -qxF -- "$expected" "$work/err"; then
    echo "FAIL [$label]: no line \"$expected\" in: $err"
    failures=$((failures + 1))
  elif grep -qi "reinstall" "$work/err"; then
    echo "FAIL [$label]: Qt's reinstall advice is printed: $err"
    failures=$((failures + 1))
  elif compgen -G "$work/core*" >/dev/null; then
    echo "FAIL [$label]: a core file was written"
    failures=$((failures + 1))
  else
    echo "ok [$label]: $err"
  fi
  rm -f "$work"/core*
}

check "feeder: cannot open display: the DISPLAY environment variable is not set" -u DISPLAY
check "feeder: cannot open display ':999'" DISPLAY=:999
check "feeder: cannot open display 'garbage'" DISPLAY=garbage
status=0
env QT_QPA_PLATFORM=bogus "$feeder" >"$work/out" 2>"$work/err" </dev/null || status=$?
if [ "$status" -eq 1 ] && grep -q '^feeder: cannot start the window system: .*"bogus"' "$work/err" &&
  grep -q 'available: .*offscreen' "$work/err" && ! grep -qi reinstall "$work/err" &&
  ! compgen -G "$work/core*" >/dev/null; then
  echo "ok [QT_QPA_PLATFORM=bogus]: $(cat "$work/err")"
else
  echo "FAIL [QT_QPA_PLATFORM=bogus]: status $status: $(cat "$work/err")"
  failures=$((failures + 1))
fi

# An 8-bit palette screen: the only line on standard error is the program's own.
if command -v Xvfb >/dev/null; then
  # shellcheck source=../../scripts/lib/xvfb.sh
  source "$(dirname "$0")/../../scripts/lib/xvfb.sh"
  xvfb_pid=""
  trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid"; rm -rf "$work"' EXIT
  if start_xvfb "$work" 8; then
    mkdir -m 700 "$work/runtime"
    export XDG_RUNTIME_DIR="$work/runtime"
    export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "$0")/lsan.supp"
    check "feeder: cannot paint on display '$DISPLAY' (8 bits per pixel)" DISPLAY="$DISPLAY"
    if [ "$(wc -l <"$work/err")" -ne 1 ]; then
      echo "FAIL [8-bit screen]: more than the one line: $(cat "$work/err")"
      failures=$((failures + 1))
    fi
  else
    failures=$((failures + 1))
  fi
else
  echo "skipped [8-bit screen]: Xvfb is not installed"
fi

[ "$failures" -eq 0 ]
