#!/usr/bin/env bash
# feeder-export as a person runs it in a terminal. In tmux windows 80 and 50 columns wide (with
# COLUMNS saying otherwise) the progress line stays one line within the width and shows the
# bytes written. On a file system of 2 MB (a tmpfs, where one can be mounted) a GIF far larger
# than that is refused, before its first picture or as its first pictures show its size,
# with the message of a check (not the disk's "No space left"), and leaves nothing behind.
# Exits 77 (skipped) when neither tmux nor a tmpfs is at hand. The tmpfs is mounted only in a
# private mount namespace of this script's own (unshare), so the system never sees it.
set -uo pipefail

if [ -z "${FEEDER_TEST_OWN_MOUNTS:-}" ] && unshare --mount --propagation private true 2>/dev/null
then
  FEEDER_TEST_OWN_MOUNTS=1 exec unshare --mount --propagation private bash "$0" "$@"
fi

export_tool=$(realpath "${1:?usage: terminal_e2e.sh path/to/feeder-export}")
work=$(mktemp -d)
server="feeder-export-test-$$"
mounted=""
cleanup() {
  command -v tmux >/dev/null && tmux -L "$server" kill-server 2>/dev/null
  [ -n "$mounted" ] && umount "$mounted"
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
ran=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

if command -v tmux >/dev/null; then
  ran=1
  for width in 80 50; do
    tmux -L "$server" -f /dev/null new-session -d -x "$width" -y 8 \
      "COLUMNS=200 '$export_tool' --frames 100000000 --csv /dev/null; sleep 60"
    # The first progress line is there within a second on an idle machine; wait for it.
    for _ in $(seq 100); do
      screen=$(tmux -L "$server" capture-pane -p)
      [[ "$screen" == *written* ]] && break
      sleep 0.1
    done
    sleep 1  # a few more updates, which must overwrite the line, not add lines
    screen=$(tmux -L "$server" capture-pane -p)
    tmux -L "$server" kill-server 2>/dev/null
    lines=$(printf '%s\n' "$screen" | grep -c .)
    line=$(printf '%s\n' "$screen" | grep . | head -n1)
    if [ "$lines" -ne 1 ]; then
      fail "[$width columns] $lines lines of progress, not one: $screen"
    elif [ "${#line}" -ge "$width" ]; then
      fail "[$width columns] the line is ${#line} characters wide: $line"
    elif ! [[ "$line" =~ [0-9]%\ .*\ [0-9.]+\ [kMGT]?B\ written ]]; then
      fail "[$width columns] no percentage or bytes written in: $line"
    else
      echo "ok [$width columns]: $line"
    fi
  done
else
  echo "skipped [tmux]: tmux is not installed"
fi

mkdir "$work/small"
if [ -n "${FEEDER_TEST_OWN_MOUNTS:-}" ] &&
  mount -t tmpfs -o size=2m tmpfs "$work/small" 2>/dev/null; then
  mounted="$work/small"
  ran=1
  # 2 x 10^4 pictures of a few kB each, which 23 bytes a picture would let start, and 10^9
  # frames, which even 23 bytes a picture cannot hold.
  for frames in 20000 1000000000; do
    status=0
    "$export_tool" --quiet --frames "$frames" --gif "$work/small/huge.gif" 2>"$work/err" || status=$?
    left=$(ls -A "$work/small")
    if [ "$status" -ne 1 ]; then
      fail "[$frames frames] status $status, not 1: $(cat "$work/err")"
    elif ! grep -q "^feeder-export: not enough space for '.*huge.gif': it needs at least .* are free" \
      "$work/err"; then
      fail "[$frames frames] not stopped by the space check: $(cat "$work/err")"
    elif [ -n "$left" ]; then
      fail "[$frames frames] files left behind: $left"
    else
      echo "ok [$frames frames]: $(cat "$work/err")"
    fi
  done
else
  echo "skipped [small file system]: cannot mount a tmpfs in a mount namespace of its own"
fi

[ "$ran" -eq 1 ] || exit 77
[ "$failures" -eq 0 ]
