#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The built program under a real X server, with the accessibility bus switched on as a
# screen reader has it, and its address space exhausted: the search runs out of memory and
# says so in a box; File > Stop and File > Start chosen by click, and the session's first
# key presses, leave it running. Once memory is back, the keyboard works (F10 opens File),
# the pop-up is drawn, and File > Exit ends the program with status 0. Only the main window
# carries the icon.
set -euo pipefail
program=$(realpath "$1")

fail() { echo "out-of-memory menu test: $*" >&2; exit 1; }
[ -n "${DISPLAY:-}" ] || fail "no X display; run this under tools/with-xvfb"
unset QT_QPA_PLATFORM QT_ACCESSIBILITY QT_LINUX_ACCESSIBILITY_ALWAYS_ON

# The test runs again inside a private session bus, with a home of its own.
if [ -z "${OUT_OF_MEMORY_SESSION:-}" ]; then
  home=$(mktemp -d)
  trap 'rm -rf "$home"' EXIT
  mkdir -m 700 "$home/runtime"
  HOME="$home" XDG_RUNTIME_DIR="$home/runtime" OUT_OF_MEMORY_SESSION=1 dbus-run-session -- "$0" "$@"
  exit
fi
dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus \
  org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null ||
  fail "the accessibility bus (at-spi2-core) did not start"

source "$(dirname "$0")/x11_helpers.sh"
use_scratch_folder

cd "$workdir"
"$program" 2>"$workdir/stderr" &
app=$!
wid=""
within 60 find_window || fail "no window titled 'Puzzle Solver'"

# Lets the program's address space grow no further than it is now (the soft limit only,
# so that it can be lifted again without privileges).
exhaust_memory() {
  local size
  size=$(awk '/^VmSize:/ {print $2 * 1024}' "/proc/$app/status")
  prlimit --pid "$app" --as="$size:"
}
windows() { visible_windows | wc -l; }
failure_shown() { [ "$(windows)" -ge 2 ]; }
alive() { kill -0 "$app" 2>/dev/null || fail "the program ended: $(cat "$workdir/stderr")"; }

xdotool mousemove --window "$wid" 300 250 click 1 # left button: start the search
window_changes_within 20 || fail "the search did not start"
exhaust_memory
within 30 failure_shown || fail "no failure box after the search ran out of memory"
# The box took memory of its own: none is left again for the menu.
exhaust_memory
visible_windows >"$workdir/before"
boxes=$(windows)
more_windows() { [ "$(windows)" -gt "$boxes" ]; }

for _ in 1 2 3; do
  choose_from_file_menu 1 || { alive; fail "File > Stop"; } # Stop
  alive
  choose_from_file_menu 0 || { alive; fail "File > Start"; } # Start
  alive
done
# The session's first key presses, through the X server's test keyboard: the server tells
# the program of a new keyboard, and the program reads its keymap again, with no memory.
xdotool key Right Left
alive

# Memory back: the keyboard opens the menu, and the pop-up is drawn, not left black.
prlimit --pid "$app" --as=unlimited:
xdotool windowfocus --sync "$wid" 2>/dev/null || true
xdotool key --window "$wid" F10
within 20 more_windows || { alive; fail "the File menu did not open by F10 once memory was back"; }
popup=$(visible_windows | comm -13 "$workdir/before" - | head -n 1)
black=$(xwd -id "$popup" -silent | python3 -c '
import struct, sys
d = sys.stdin.buffer.read()
h = struct.unpack(">25I", d[:100])
header, width, height, line, colours = h[0], h[4], h[5], h[12], h[19]
pixels = d[header + colours * 12:]
black = sum(1 for y in range(height) for x in range(width)
            if pixels[y * line + 4 * x: y * line + 4 * x + 3] == b"\0\0\0")
print(100 * black // (width * height))')
[ "$black" -lt 20 ] || fail "the File menu is not drawn: $black% of it is black"

# Only the main window carries the icon; menus and message boxes do not.
[ -n "$(xprop -id "$wid" _NET_WM_ICON | grep -F 'Icon (')" ] || fail "the main window has no _NET_WM_ICON"
for other in $(xdotool search --onlyvisible --pid "$app"); do
  [ "$other" = "$wid" ] && continue
  xprop -id "$other" _NET_WM_ICON | grep -q 'not found' || fail "window $other besides the main one carries an icon"
done

exit_from_open_menu
echo "out-of-memory menu test passed"
