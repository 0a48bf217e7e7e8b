#!/usr/bin/env bash
# Runs scripts/check-package and checks that it left the system's feeder as it found it: an
# installed feeder still installed, at the same version, every file of it with the same content
# and the same inode (a reinstall of the same version writes new files); a feeder that was not
# installed still not installed.
#
#   tests/package/keeps_installed.sh [BUILD_DIR]     passed on to scripts/check-package
#
# Where feeder is not installed and CI=true, the first run makes check-package's trial install
# and removal; then a stand-in package named feeder (version 0.0.1~stand-in, one file) is
# installed, check-package runs again and must leave it alone, and the stand-in is purged. That
# needs root (or sudo). Without CI=true nothing is installed and check-package runs once.
# CHECK_PACKAGE names another check script to run in place of scripts/check-package.
set -euo pipefail
cd "$(dirname "$0")/../.."

PACKAGE=feeder
STAND_IN_VERSION=0.0.1~stand-in
check=${CHECK_PACKAGE:-scripts/check-package}

fail() {
  echo "keeps_installed: FAIL: $*" >&2
  exit 1
}
as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}
# apt-get waits for another helper's dpkg lock, where dpkg itself would fail at once.
apt_get() {
  as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 "$@"
}
installed_version() {
  local status
  status=$(dpkg-query -W -f='${db:Status-Abbrev}|${Version}' "$PACKAGE" 2>/dev/null) || return 0
  [[ $status == ii* ]] && echo "${status#*|}"
  return 0
}

# The installed package's version and, for each of its regular files, inode and MD5 sum.
snapshot() {
  local version
  version=$(installed_version)
  echo "version: ${version:-not installed}"
  [ -n "$version" ] || return 0
  dpkg-query -L "$PACKAGE" | LC_ALL=C sort | while IFS= read -r f; do
    if [ -f "$f" ] && [ ! -L "$f" ]; then
      echo "$(stat -c %i "$f") $(md5sum <"$f" | cut -d' ' -f1) $f"
    fi
  done
}

tmp=$(mktemp -d /tmp/feeder-keeps-installed.XXXXXX)
stand_in=0
cleanup() {
  local rc=$?
  if [ "$stand_in" -eq 1 ] && [ "$(installed_version)" = "$STAND_IN_VERSION" ]; then
    apt_get purge -y "$PACKAGE" >/dev/null 2>&1 || { echo "keeps_installed: could not purge the stand-in" >&2; rc=1; }
  fi
  rm -rf "$tmp"
  exit "$rc"
}
trap cleanup EXIT

# Runs the package check and compares the system's feeder before and after.
check_keeps() {
  snapshot >"$tmp/before"
  echo "keeps_installed: before the package check, feeder: $(head -n 1 "$tmp/before" | cut -d' ' -f2-)"
  bash "$check" "$@"
  snapshot >"$tmp/after"
  if ! diff -u "$tmp/before" "$tmp/after" >"$tmp/diff"; then
    cat "$tmp/diff" >&2
    fail "the package check changed the system's feeder (- before, + after)"
  fi
  echo "keeps_installed: the system's feeder is as it was ($(head -n 1 "$tmp/after" | cut -d' ' -f2-))"
}

check_keeps "$@"

if [ -z "$(installed_version)" ] && [ "${CI:-}" = true ]; then
  echo "keeps_installed: CI=true and feeder is not installed: installing a stand-in feeder $STAND_IN_VERSION"
  mkdir -p "$tmp/pkg/DEBIAN" "$tmp/pkg/usr/share/doc/feeder"
  cat >"$tmp/pkg/DEBIAN/control" <<CONTROL
Package: $PACKAGE
Version: $STAND_IN_VERSION
Architecture: all
Maintainer: The feeder developers <nobody@feeder.invalid>
Description: stand-in for an installed feeder
 Installed by tests/package/keeps_installed.sh, purged when it ends.
CONTROL
  echo "a feeder installed before the package check" >"$tmp/pkg/usr/share/doc/feeder/stand-in"
  dpkg-deb --root-owner-group -b "$tmp/pkg" "$tmp/stand-in.deb" >/dev/null
  stand_in=1
  apt_get install -y "$tmp/stand-in.deb" >"$tmp/apt.log" 2>&1 || { cat "$tmp/apt.log" >&2; fail "apt-get install of the stand-in"; }
  [ "$(installed_version)" = "$STAND_IN_VERSION" ] || fail "the stand-in package did not install"
  check_keeps "$@"
fi
