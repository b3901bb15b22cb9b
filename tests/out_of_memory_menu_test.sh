#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The built program under a real X server with its address space exhausted: the search
# runs out of memory and says so in a box, and then the File menu still opens, by click
# and by F10, without ending the program. Only the main window carries the icon.
set -euo pipefail
program=$(realpath "$1")

fail() { echo "out-of-memory menu test: $*" >&2; exit 1; }
[ -n "${DISPLAY:-}" ] || fail "no X display; run this under tools/with-xvfb"
unset QT_QPA_PLATFORM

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
windows() { xdotool search --onlyvisible --pid "$app" 2>/dev/null | wc -l; }
failure_shown() { [ "$(windows)" -ge 2 ]; }
alive() { kill -0 "$app" 2>/dev/null || fail "the program ended: $(cat "$workdir/stderr")"; }

xdotool mousemove --window "$wid" 300 250 click 1 # left button: start the search
sleep 0.5
exhaust_memory
within 30 failure_shown || fail "no failure box after the search ran out of memory"
# The box took memory of its own: none is left again for the menu.
exhaust_memory
boxes=$(windows)

xdotool mousemove --window "$wid" 20 10 click 1 # open File with a click
more_windows() { [ "$(windows)" -gt "$boxes" ]; }
within 20 more_windows || { alive; fail "the File menu did not open by click"; }
alive
xdotool key Escape
fewer_windows() { [ "$(windows)" -le "$boxes" ]; }
within 20 fewer_windows || fail "the File menu did not close"

xdotool windowfocus --sync "$wid" 2>/dev/null || true
xdotool key --window "$wid" F10
within 20 more_windows || { alive; fail "the File menu did not open by F10"; }
alive

# Only the main window carries the icon; menus and message boxes do not.
[ -n "$(xprop -id "$wid" _NET_WM_ICON | grep -F 'Icon (')" ] || fail "the main window has no _NET_WM_ICON"
for other in $(xdotool search --onlyvisible --pid "$app"); do
  [ "$other" = "$wid" ] && continue
  xprop -id "$other" _NET_WM_ICON | grep -q 'not found' || fail "window $other besides the main one carries an icon"
done

# Memory back, File > Exit ends the program with status 0.
prlimit --pid "$app" --as=unlimited:
exit_from_open_menu
echo "out-of-memory menu test passed"
