#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Where the program opens its window, run under tools/with-xvfb: a display that is set but
# unreachable gives one line naming it and status 1; on Wayland without Qt's Wayland
# plugin (hidden here in a private mount namespace, as if qt6-wayland were not installed)
# the program uses X11 when it is there, and otherwise names the missing package.
# Needs root for the mount namespace: skipped otherwise (status 77), except under CI.
set -euo pipefail
program=$(realpath "$1")
plugins=$2 # Qt's platform plugin folder

fail() { echo "display test: $*" >&2; exit 1; }
[ -n "${DISPLAY:-}" ] || fail "no X display; run this under tools/with-xvfb"
if [ "$(id -u)" -ne 0 ]; then
  why="needs root: it hides the Wayland plugin in a private mount namespace"
  [ "${CI:-}" = true ] && fail "$why (CI runs every case, so it fails here)"
  echo "$why; run \`make test\` as root to include it"
  exit 77
fi
[ -n "$(ls "$plugins"/libqwayland-*.so 2>/dev/null)" ] || fail "no Wayland plugin in $plugins to hide (qt6-wayland)"
live_display=$DISPLAY
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
cd "$scratch"

# Runs the program with the given environment; its status and standard error.
run() {
  local status=0
  env "$@" timeout 60 "$program" 2>"$scratch/err" || status=$?
  echo "$status"
}
expect_one_line() { # status, words the line must hold
  local status=$1 words=$2
  [ "$status" -eq 1 ] || fail "status $status, wanted 1 ($words)"
  [ "$(wc -l <"$scratch/err")" -eq 1 ] || fail "wanted one line, got: $(cat "$scratch/err")"
  grep -q -F -- "$words" "$scratch/err" || fail "the line does not say \"$words\": $(cat "$scratch/err")"
}

unused=":$((200 + RANDOM % 100))"
! xdpyinfo -display "$unused" >/dev/null 2>&1 || fail "display $unused is in use"
expect_one_line "$(run -u WAYLAND_DISPLAY DISPLAY="$unused")" "X display $unused"
expect_one_line "$(run -u DISPLAY WAYLAND_DISPLAY=no-compositor-here)" "Wayland display no-compositor-here"

# Without the plugin: the same Qt, with its Wayland plugin files out of sight.
unshare --mount --propagation private true 2>/dev/null ||
  fail "cannot make a private mount namespace here (inside a chroot, / is no mount point)"
hidden() {
  unshare --mount --propagation private bash -c '
    set -euo pipefail
    plugins=$1; shift
    copy=$(mktemp -d)
    cp -a "$plugins"/. "$copy"/
    mount -t tmpfs tmpfs "$plugins"
    mountpoint -q "$plugins" # the system folder itself is never touched
    cp -a "$copy"/. "$plugins"/
    rm -rf "$copy"
    rm -f "$plugins"/libqwayland-*.so
    exec "$@"' hidden "$plugins" "$@"
}
status=0
hidden env -u DISPLAY WAYLAND_DISPLAY=wayland-0 timeout 60 "$program" 2>"$scratch/err" || status=$?
expect_one_line "$status" "qt6-wayland"

# ... but with X11 there too, it opens its window there, and File > Exit ends it with 0.
hidden env DISPLAY="$live_display" WAYLAND_DISPLAY=wayland-0 "$program" 2>"$scratch/err" &
app=$!
source "$(dirname "$0")/x11_helpers.sh"
shown_or_ended() { find_window || ! kill -0 "$app" 2>/dev/null; }
within 60 shown_or_ended
kill -0 "$app" 2>/dev/null || fail "the program ended: $(cat "$scratch/err")"
[ -n "$wid" ] || { kill "$app"; fail "no window on X11 without the Wayland plugin"; }
# ($app is the shell that runs the program, not the program: its windows are found by
# their class.)
file_open() { [ "$(xdotool search --onlyvisible --class '^puzzle-solver$' 2>/dev/null | wc -l)" -ge 2 ]; }
xdotool mousemove --window "$wid" 20 10 click 1
within 20 file_open || { kill "$app"; fail "the File menu did not open on X11"; }
xdotool key x
status=0
wait "$app" || status=$?
[ "$status" -eq 0 ] || fail "status $status after File > Exit on X11"
echo "display test passed"
