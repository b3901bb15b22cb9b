# SPDX-License-Identifier: MIT
# Shared by the shell tests that drive the built program on an X display: sourced, with
# $app set to the program's process once it runs.

# A scratch folder for the program to run in, $workdir; on the way out the program is
# ended and the folder removed, also when the program has died already (a kill that
# fails must not end the trap under set -e before the folder goes).
use_scratch_folder() {
  app=""
  workdir=$(mktemp -d)
  trap '[ -z "$app" ] || kill "$app" 2>/dev/null || true; rm -rf "$workdir"' EXIT
}

# Polls a condition for up to $1 seconds: under a sanitizer on a loaded machine the program
# can take seconds to start or to handle an event, so no fixed pause is trusted.
within() {
  local seconds=$1; shift
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# Sets $wid to the program's window, found by its title.
find_window() { wid=$(xdotool search --onlyvisible --name '^Puzzle Solver$' 2>/dev/null | head -n 1 || true); [ -n "$wid" ]; }
# The window's pixels, as a checksum; and a wait of up to $1 seconds for them to change.
picture() { xwd -id "$wid" -silent | md5sum; }
picture_differs_from() { [ "$1" != "$(picture)" ]; }
window_changes_within() { local first; first=$(picture); within "$1" picture_differs_from "$first"; }
# An open pop-up is a second visible window of the program.
menu_open() { [ "$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | wc -l)" -ge 2 ]; }
program_gone() { ! kill -0 "$app" 2>/dev/null; }

# With File open: E&xit, which must end the program with status 0.
exit_from_open_menu() {
  xdotool key x
  within 20 program_gone || fail "the program did not exit through File > Exit"
  local status=0
  wait "$app" || status=$?
  app=""
  [ "$status" -eq 0 ] || fail "the program exited with status $status"
}

# The program's visible windows, one id a line, sorted.
visible_windows() { xdotool search --onlyvisible --pid "$app" 2>/dev/null | sort; }

# Opens File with a click on the menu bar and chooses its item $1 (0 for the first of its
# eight, of one height) with a click, as a user would; returns once the pop-up has closed,
# or fails after 20 s.
choose_from_file_menu() {
  local before popup="" X Y WIDTH HEIGHT SCREEN deadline
  before=$(visible_windows)
  xdotool mousemove --window "$wid" 20 10 click 1
  deadline=$((SECONDS + 20))
  until popup=$(comm -13 <(echo "$before") <(visible_windows) | head -n 1); [ -n "$popup" ]; do
    [ "$SECONDS" -lt "$deadline" ] || { echo "the File menu did not open" >&2; return 1; }
    sleep 0.1
  done
  eval "$(xdotool getwindowgeometry --shell "$popup")"
  xdotool mousemove "$((X + 20))" "$((Y + HEIGHT * (2 * $1 + 1) / 16))" click 1
  deadline=$((SECONDS + 20))
  while visible_windows | grep -qx "$popup"; do
    [ "$SECONDS" -lt "$deadline" ] || { echo "the File menu did not close after item $1" >&2; return 1; }
    sleep 0.1
  done
}
