#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The built program under a real X server with a window manager (Openbox): the frame it
# gets is 620 x 450 with the decorations, centred on the screen, and F10 opens File, which
# halts the search and rewrites the status line.
set -euo pipefail
program=$(realpath "$1")

fail() { echo "window manager test: $*" >&2; exit 1; }
[ -n "${DISPLAY:-}" ] || fail "no X display; run this under tools/with-xvfb"
unset QT_QPA_PLATFORM

app="" wm="" probe=""
workdir=$(mktemp -d)
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  [ -n "$probe" ] && kill "$probe" 2>/dev/null || true
  [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
  rm -rf "$workdir"
}
trap cleanup EXIT

source "$(dirname "$0")/x11_helpers.sh"

export HOME="$workdir" # Openbox keeps its session files there
openbox --sm-disable >"$workdir/openbox.log" 2>&1 &
wm=$!
# Openbox names itself on the root window early in its start-up, before it manages the
# windows that map: a window mapped then can stay unmapped for good. So Openbox is ready
# once it has given a frame to a probe window (it lists the probe as a client); a probe
# still unmanaged after a few seconds is replaced by a new one.
probe=""
managed_clients() { xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -c '0x' || true; }
probe_managed() { [ "$(managed_clients)" -ge 1 ]; }
wm_manages() {
  [ -n "$probe" ] && kill "$probe" 2>/dev/null
  xmessage -name wm-probe "probe" 2>/dev/null &
  probe=$!
  within 3 probe_managed
}
within 30 wm_manages || fail "Openbox does not manage windows: $(cat "$workdir/openbox.log")"
kill "$probe"
probe=""
no_clients() { [ "$(managed_clients)" -eq 0 ]; }
within 20 no_clients || fail "Openbox still lists the probe window"

cd "$workdir"
"$program" &
app=$!
wid=""
within 60 find_window || fail "no window titled 'Puzzle Solver'"

# The frame is the window manager's window around the program's.
frame_geometry() {
  local frame
  frame=$(xwininfo -children -id "$wid" | awk '/Parent window id/ {print $4}')
  xwininfo -id "$frame" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
                              /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}
read -r screen_w screen_h < <(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}')
placed() {
  read -r x y w h < <(frame_geometry)
  [ "$w" -eq 620 ] && [ "$h" -eq 450 ] || return 1
  local dx=$((2 * x + w - screen_w)) dy=$((2 * y + h - screen_h)) # twice the offset of the centres
  [ "${dx#-}" -le 4 ] && [ "${dy#-}" -le 4 ]
}
within 20 placed || fail "frame at $(frame_geometry) (x y width height), wanted 620 x 450 centred on ${screen_w}x${screen_h}"

before=$(xwd -id "$wid" -silent | md5sum)
xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid"
xdotool key --window "$wid" F10
within 20 menu_open || fail "F10 did not open the File menu"
changed() { [ "$(xwd -id "$wid" -silent | md5sum)" != "$before" ]; }
within 20 changed || fail "opening the menu did not rewrite the status text"

xdotool key Escape
xdotool key --window "$wid" F10
within 20 menu_open || fail "F10 did not open the File menu a second time"
exit_from_open_menu
echo "window manager test passed"
