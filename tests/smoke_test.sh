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
# The shell matches the window to the desktop entry (StartupWMClass=puzzle-solver) by it.
ours='WM_CLASS(STRING) = "puzzle-solver", "puzzle-solver"'
class_is_ours() { [ "$(xprop -id "$wid" WM_CLASS 2>/dev/null)" = "$ours" ]; }
within 20 class_is_ours || fail "window class: $(xprop -id "$wid" WM_CLASS)"

xdotool mousemove --window "$wid" 300 250 click 1 # left button: start the search
window_changes_within 20 || fail "the window did not change while the search should run"

# Left button again: stop. (That no tick comes after a stop is proven in the window
# tests, by a later tick; here the program goes on to answer the menu.)
xdotool click 1
xdotool mousemove --window "$wid" 20 10 click 1 # open File
within 20 menu_open || fail "the File menu did not open"
exit_from_open_menu
echo "smoke test passed"
