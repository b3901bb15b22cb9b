#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the built program under a real X server (tools/with-xvfb provides one): finds its
# window by title, starts and stops the search with real mouse presses, and leaves through
# File > Exit.
set -euo pipefail
program=$(realpath "$1")

fail() { echo "smoke test: $*" >&2; exit 1; }

[ -n "${DISPLAY:-}" ] || fail "no X display; run this under tools/with-xvfb"
unset QT_QPA_PLATFORM
xdpyinfo >/dev/null 2>&1 || fail "cannot reach the X display $DISPLAY"

source "$(dirname "$0")/x11_helpers.sh"
use_scratch_folder

cd "$workdir"
"$program" &
app=$!
wid=""
within 60 find_window || fail "no window titled 'Puzzle Solver'"
sleep 0.5
# The shell matches the window to the desktop entry (StartupWMClass=puzzle-solver) by it.
class=$(xprop -id "$wid" WM_CLASS)
[ "$class" = 'WM_CLASS(STRING) = "puzzle-solver", "puzzle-solver"' ] || fail "window class: $class"

picture() { xwd -id "$wid" -silent | md5sum; }
window_changes() { local first; first=$(picture); sleep 0.3; [ "$first" != "$(picture)" ]; }
window_still() { ! window_changes; }

xdotool mousemove --window "$wid" 300 250 click 1 # left button: start the search
within 20 window_changes || fail "the window did not change while the search should run"

xdotool click 1 # left button again: stop
within 20 window_still || fail "the window still changes after the search was stopped"

xdotool mousemove --window "$wid" 20 10 click 1 # open File
within 20 menu_open || fail "the File menu did not open"
exit_from_open_menu
echo "smoke test passed"
