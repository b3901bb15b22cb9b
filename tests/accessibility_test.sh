#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs accessibility_test.py against the built program as a desktop session would: on the
# X server that tools/with-xvfb provides, with a private session bus and, on it, the
# accessibility bus and registry from at-spi2-core, switched on as a screen reader does.
# Fails, never skips, when any of them cannot be had.
set -euo pipefail
program=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
fail() { echo "accessibility test: $*" >&2; exit 1; }
[ -n "${DISPLAY:-}" ] || fail "no X display; run this under tools/with-xvfb"
unset QT_QPA_PLATFORM QT_ACCESSIBILITY QT_LINUX_ACCESSIBILITY_ALWAYS_ON
workdir=$(mktemp -d)
trap 'rm -rf "$workdir"' EXIT
cd "$workdir"
export HOME="$workdir" XDG_RUNTIME_DIR="$workdir/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
dbus-run-session -- bash -c '
  set -euo pipefail
  dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null ||
    { echo "accessibility test: the accessibility bus (at-spi2-core) did not start" >&2; exit 1; }
  exec /usr/bin/python3 "$1" "$2"' accessibility "$here/accessibility_test.py" "$program"
