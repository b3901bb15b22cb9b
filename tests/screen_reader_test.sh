#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real screen reader: Orca, on the X server of tools/with-xvfb with a private session
# bus and accessibility bus, speaking through Speech Dispatcher, whose one voice here writes
# each utterance to a file instead of a sound card. Driven by keys alone, as a blind user
# would: the status-bar command (Insert+KP_Enter twice) before and after the search reads
# every place; the arrows walking the menus, each named, the picture named shortly after
# Escape; a search step, the search started from the menu (Orca says "Puzzle Solved" by
# itself), each board shown by hand with its move, Where Am I naming the picture and Space
# reading the board, a held arrow taking one step, a whole replay spoken sparingly to where
# it ended, a board passed over named, and Reset. Fails, never skips, when Orca, Speech
# Dispatcher or the buses cannot be had.
set -euo pipefail
program=$(realpath "$1")
fail() { echo "screen reader test: $*" >&2; exit 1; }
[ -n "${DISPLAY:-}" ] || fail "no X display; run this under tools/with-xvfb"
command -v orca >/dev/null || fail "Orca is not installed (Debian package orca)"
command -v speech-dispatcher >/dev/null || fail "Speech Dispatcher is not installed (speech-dispatcher)"
unset QT_QPA_PLATFORM QT_ACCESSIBILITY QT_LINUX_ACCESSIBILITY_ALWAYS_ON
workdir=$(mktemp -d)
# Speech Dispatcher's module may still be finishing a write as the session ends.
trap 'rm -rf "$workdir" 2>/dev/null || { sleep 1; rm -rf "$workdir"; }' EXIT
export HOME="$workdir/home" XDG_RUNTIME_DIR="$workdir/runtime"
mkdir -p "$HOME/.config/speech-dispatcher/modules" && mkdir -m 700 "$XDG_RUNTIME_DIR"
spoken="$workdir/spoken" log="$workdir/orca.log"
touch "$spoken" "$workdir/latencies"

# The voice: Speech Dispatcher's generic module, writing each text it is given to $spoken;
# its audio goes to ALSA's null device.
cat >"$HOME/.config/speech-dispatcher/speechd.conf" <<CONF
AddModule "record" "sd_generic" "record.conf"
DefaultModule record
LanguageDefaultModule "en" "record"
AudioOutputMethod "alsa"
AudioALSADevice "default"
CONF
cat >"$HOME/.config/speech-dispatcher/modules/record.conf" <<CONF
GenericExecuteSynth "printf '%s\\\\n' \\'\$DATA\\' >> $spoken; echo \$(date +%s%3N) \$(wc -l <$spoken) >> $spoken.times"
AddVoice "en" "MALE1" "en"
DefaultVoice "en"
CONF
printf 'pcm.!default { type null }\n' >"$HOME/.asoundrc"

# Orca looks for the other Orcas of its user with pgrep, machine-wide: it will not start
# beside one, and with --replace it kills them all, a developer's own screen reader and
# the Orca of a test run in another build folder or root included. Through this pgrep
# it sees only its own session.
mkdir "$workdir/bin"
printf '#!/bin/sh\nexec /usr/bin/pgrep --session 0 "$@"\n' >"$workdir/bin/pgrep"
chmod +x "$workdir/bin/pgrep"

export program spoken log workdir
source "$(dirname "$0")/x11_helpers.sh"
export -f within find_window

dbus-run-session -- bash -c '
  set -euo pipefail
  fail() {
    echo "screen reader test: $*" >&2; echo "--- spoken:" >&2; cat "$spoken" >&2
    echo "--- the end of Orca'"'"'s log:" >&2; tail -n 60 "$log" >&2
    echo "--- the program'"'"'s errors:" >&2; tail -n 20 "$workdir/program.err" >&2; exit 1
  }
  cd "$workdir"
  # Switched on as a desktop session does once a screen reader is wanted.
  dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus org.freedesktop.DBus.Properties.Set \
    string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null ||
    fail "the accessibility bus (at-spi2-core) did not start"
  # A stand-in for a screen reader already running for this user elsewhere: it must
  # outlive the test, and the test'"'"'s Orca must start beside it.
  mkdir "$workdir/elsewhere" && cp "$(command -v sleep)" "$workdir/elsewhere/orca"
  setsid "$workdir/elsewhere/orca" 600 &
  elsewhere=$!
  speech-dispatcher --run-single --timeout 0 --pid-file "$workdir/speechd.pid" >"$workdir/speechd.out" 2>&1 &
  speechd=$!
  orca="" app="" xev_pid=""
  # Killed outright: a screen reader asked to stop may take its time over it.
  trap "kill -KILL \$app \$orca \$speechd \$elsewhere \$xev_pid 2>/dev/null || true; wait 2>/dev/null || true" EXIT
  said() { grep -q -F -- "$1" "$spoken"; }
  spd-say --wait "testing" >/dev/null 2>&1 || true
  within 20 said "testing" || fail "Speech Dispatcher does not speak: $(tail -n 5 "$workdir/speechd.out")"

  # In English, whatever the locale of the run: what Orca says of roles is its own words.
  # In a session of its own (setsid), seeing only that session through its pgrep.
  PATH="$workdir/bin:$PATH" LC_ALL=C.UTF-8 LANGUAGE=en setsid orca --debug-file="$log" >"$workdir/orca.out" 2>&1 &
  orca=$!
  within 60 said "Screen reader on" || fail "Orca did not start: $(tail -n 5 "$workdir/orca.out")"

  "$program" 2>"$workdir/program.err" &
  app=$!
  wid=""
  within 60 find_window || fail "no window titled Puzzle Solver"
  xdotool windowfocus --sync "$wid"
  within 20 said "No boards shown" || fail "Orca did not name the picture when the window took the focus"

  # What Orca says after the keys given: $1, an extended regular expression, among the
  # lines spoken since the keys went.
  since=0
  mark() { since=$(wc -l <"$spoken"); }
  said_since() { tail -n +"$((since + 1))" "$spoken" | grep -q -E -- "$1"; }
  count_since() { tail -n +"$((since + 1))" "$spoken" | grep -c -E -- "$1" || true; }
  # Each single key: the milliseconds from the key to the start of what it was to say,
  # in $workdir/latencies (each utterance is stamped with the lines spoken by then).
  keys_say() {
    local pattern=$1; shift
    mark
    local sent line
    sent=$(date +%s%3N)
    xdotool key --delay 80 "$@"
    within 30 said_since "$pattern" || fail "after $*, Orca did not say /$pattern/"
    [ $# -eq 1 ] || return 0
    line=$(tail -n +"$((since + 1))" "$spoken" | grep -n -m1 -E -- "$pattern" | cut -d: -f1)
    awk -v n="$((since + line))" -v sent="$sent" -v key="$1" \
      "\$2 >= n { print key, \$1 - sent; exit }" "$spoken.times" >>"$workdir/latencies"
  }
  status_bar() { keys_say "$1" KP_Insert+KP_Enter KP_Insert+KP_Enter; }
  # F10 until Orca says the File menu opened: once in CI, right after the status-bar
  # command, Orca echoed F10 and never presented the menu. Each retry closes whatever
  # opened first, and says so.
  open_file_menu() {
    local attempt
    for attempt in 1 2 3; do
      mark
      xdotool key F10
      within 10 said_since "File\\." && return 0
      echo "screen reader test: Orca did not say File after F10 (attempt $attempt); again" >&2
      xdotool key Escape
    done
    fail "after F10, Orca did not say the File menu"
  }
  move="the [0-9a-z, ]+ moves (up|down|left|right)\\."

  # The status-bar command before anything has run, so that Orca has looked at every place
  # while most were empty: later it must still read them.
  status_bar "Continue Solving Puzzle"
  # Right walks the menus, each named by its first item; the picture is not read on the
  # way, and after Escape it is named in a few words, never read whole.
  open_file_menu
  menus_from=$since
  keys_say "Show Current Board" Right
  keys_say "Tarnbok" Right
  keys_say "Start" Right
  since=$menus_from
  [ "$(count_since "No boards shown")" -eq 0 ] ||
    fail "the picture was read on the way through the menus: $(tail -n +"$((menus_from + 1))" "$spoken" | tr "\n" "|")"
  keys_say "No boards shown" Escape
  [ "$(count_since "Row 1")" -eq 0 ] || fail "the picture was read whole as the menu closed"
  # One Escape leaves the menu: Right then steps the search, and says what the step did.
  open_file_menu
  keys_say "Num = 1: the starting position, 4 new positions\\." Escape Right

  open_file_menu
  keys_say "Start\\." Down
  mark
  xdotool key Return
  within 180 said_since "Puzzle Solved!" || fail "Orca did not say Puzzle Solved by itself"
  # How fast the search ran with Orca listening: from "Solving" to "Puzzle Solved", the
  # times of the two utterances.
  spoken_at() { awk -v n="$(grep -n -m1 -F -- "$1" "$spoken" | cut -d: -f1)" "\$2 >= n { print \$1; exit }" "$spoken.times"; }
  search_ms=$(( $(spoken_at "Puzzle Solved!") - $(spoken_at "Solving") ))
  status_bar "Number of steps = 116"

  # Each board shown by hand: its number and its move, and nothing else (the picture is
  # not named again).
  mark
  steps_from=$since
  keys_say "Step 0 of 116: the starting position\\." Right
  keys_say "Step 1 of 116: $move" Right
  keys_say "Step 0 of 116: $move" Left
  keys_say "Step 116 of 116: $move" End
  keys_say "Step 9 of 116: $move" Next
  keys_say "Step 0 of 116: the starting position\\." Home
  since=$steps_from
  [ "$(count_since " image")" -eq 0 ] ||
    fail "steps by hand were told more than their moves: $(tail -n +"$((steps_from + 1))" "$spoken" | tr "\n" "|")"
  # Where Am I names the picture in a few words; Space reads the board, as drawn.
  keys_say "Solution of 116 steps, replay stopped" KP_Enter
  keys_say "Step 0 of 116: Row 1: wide block, wide block, 1 by 1 block\\." space
  within 10 said_since "Row 4: wide block, wide block, 1 by 1 block\\." || fail "Space did not read the board to its end"

  # Right held down until the X server has repeated it (xev, ready once it has seen a
  # Shift, counts the presses): the program takes one step.
  xev -id "$wid" -event keyboard >"$workdir/xev.out" 2>&1 &
  xev_pid=$!
  xev_ready() { xdotool key Shift_L; grep -q "Shift_L" "$workdir/xev.out"; }
  within 10 xev_ready || fail "xev did not start"
  presses() { grep -A2 "^KeyPress" "$workdir/xev.out" | grep -c "(keysym 0xff53, Right)" || true; }
  repeated() { [ "$(presses)" -gt 2 ]; }
  mark
  xdotool keydown Right
  within 20 repeated || { xdotool keyup Right; fail "the X server did not repeat the held key ($(presses) presses)"; }
  xdotool keyup Right
  kill "$xev_pid" && wait "$xev_pid" || true
  xev_pid=""
  held_from=$since
  keys_say "Step 0 of 116" Left
  since=$held_from
  steps=$(count_since "Step [0-9]+ of 116")
  [ "$(count_since "Step 1 of 116")" -eq 1 ] && [ "$steps" -eq 2 ] ||
    fail "a held Right took more than one step: $(tail -n +"$((held_from + 1))" "$spoken" | tr "\n" "|")"

  # A whole replay: about one utterance a second, and where it ended.
  open_file_menu
  keys_say "Show Solution\\." Down Down Down Down
  mark
  replay_from=$since
  xdotool key Return
  within 120 said_since "Replay ended at step 116 of 116: $move" || fail "Orca did not say where the replay ended"
  within 20 said_since "Choose Show Solution for Results" || fail "Orca did not say what to choose after the replay"
  # About one utterance a second while 116 boards go by in 23 s.
  since=$replay_from
  progress=$(count_since "Step [0-9]+\\.$")
  [ "$progress" -le 24 ] || fail "$progress utterances of progress in a replay of 23 s"
  [ "$(count_since "^.*Step (5|10|55|115)\\.$")" -eq 4 ] || fail "the progress of the replay was not spoken every fifth board"

  # Paused, the cursor of the replay names the board to come: Right passes one over, and it is
  # named with its move.
  open_file_menu
  keys_say "Show Solution\\." Down Down Down Down
  keys_say "Step 5\\." Return
  keys_say "Replay paused at step [0-9]+ of 116: $move" Right
  keys_say "Step [0-9]+ passed over: $move" Right
  within 10 said_since "Step [0-9]+ of 116: $move" || fail "the board after the one passed over was not named"

  # Reset is spoken.
  open_file_menu
  keys_say "Reset\\." Up Up
  keys_say "Search reset, no positions taken up\\." Return

  kill -0 "$elsewhere" 2>/dev/null || fail "the other screen reader of this user was ended"
  echo "--- what Orca said:"
  cat "$spoken"
  echo "--- the search with Orca listening: 24004 positions in $search_ms ms, $((24004000 / search_ms)) a second"
  echo "--- from a key to the words it asked for, ms (key, ms):"
  tr "\n" " " <"$workdir/latencies"; echo
  sort -n -k2 "$workdir/latencies" | awk "{ ms[NR] = \$2 } END { printf \"median %d, max %d, over %d keys\\n\", ms[int((NR + 1) / 2)], ms[NR], NR }"
'
echo "screen reader test passed"
