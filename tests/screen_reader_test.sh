#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real screen reader: Orca, on the X server of tools/with-xvfb with a private session
# bus and accessibility bus, speaking through Speech Dispatcher, whose one voice here writes
# each utterance to a file instead of a sound card. A search started with F10, Down, Enter
# ends with Orca saying "Puzzle Solved" by itself, and Orca's status-bar command
# (Insert+KP_Enter twice) reads the status text. Fails, never skips, when Orca, Speech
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
touch "$spoken"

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
GenericExecuteSynth "printf '%s\\\\n' \\'\$DATA\\' >> $spoken"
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
  fail() { echo "screen reader test: $*" >&2; echo "--- spoken:" >&2; cat "$spoken" >&2; exit 1; }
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
  orca="" app=""
  # Killed outright: a screen reader asked to stop may take its time over it.
  trap "kill -KILL \$app \$orca \$speechd \$elsewhere 2>/dev/null || true; wait 2>/dev/null || true" EXIT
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

  xdotool key F10
  within 20 said "File." || fail "Orca did not read the File menu"
  xdotool key Down
  within 20 said "Start." || fail "Orca did not read File > Start"
  xdotool key Return
  within 180 said "Puzzle Solved!" || fail "Orca did not say Puzzle Solved by itself"
  lines_before=$(wc -l <"$spoken")

  xdotool key --delay 80 KP_Insert+KP_Enter KP_Insert+KP_Enter
  status_read() { tail -n +"$((lines_before + 1))" "$spoken" | grep -A3 -i "status *bar" | grep -q -F "Puzzle Solved!"; }
  within 20 status_read || fail "the status-bar command did not read the status text"
  kill -0 "$elsewhere" 2>/dev/null || fail "the other screen reader of this user was ended"
  echo "--- what Orca said:"
  cat "$spoken"
'
echo "screen reader test passed"
