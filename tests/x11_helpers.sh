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
