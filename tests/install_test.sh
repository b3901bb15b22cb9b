#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build into a staging folder as a packager would, checks that every file a
# desktop needs is there and valid, and leaves the tree for the smoke test to run from.
set -euo pipefail
build=$1 stage=$2 id=$3 version=$4

fail() { echo "install test: $*" >&2; exit 1; }

rm -rf "$stage"
cmake --install "$build" --prefix "$stage/usr" >/dev/null

expected=(
  "usr/games/puzzle-solver"
  "usr/share/applications/$id.desktop"
  "usr/share/metainfo/$id.metainfo.xml"
  "usr/share/icons/hicolor/scalable/apps/$id.svg"
  "usr/share/man/man6/puzzle-solver.6.gz"
)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
done
for file in "${expected[@]}"; do
  [ -f "$stage/$file" ] || fail "missing $file"
done
# Nothing else: a packager takes the tree as it stands.
extra=$(cd "$stage" && find . -type f | sed 's|^\./||' | sort | comm -23 - <(printf '%s\n' "${expected[@]}" | sort))
[ -z "$extra" ] || fail "unexpected files: $extra"

[ -x "$stage/usr/games/puzzle-solver" ] || fail "the program is not executable"
for size in 16 22 24 32 48 64 128 256; do
  png="$stage/usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
  file -b "$png" | grep -q "PNG image data, $size x $size," || fail "$png: $(file -b "$png")"
done

# Each validator must have nothing to say.
out=$(desktop-file-validate "$stage/usr/share/applications/$id.desktop" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate: $out"
out=$(appstreamcli validate --no-net --no-color "$stage/usr/share/metainfo/$id.metainfo.xml" 2>&1) ||
  fail "appstreamcli validate: $out"
if grep -E '^[EW]:' <<<"$out"; then fail "appstreamcli validate reports errors or warnings"; fi

# One version everywhere: metadata release and manual page (the package's changelog,
# where it comes from, is installed by the package build).
grep -q "<release version=\"$version\"" "$stage/usr/share/metainfo/$id.metainfo.xml" || fail "metainfo release is not $version"
zcat "$stage/usr/share/man/man6/puzzle-solver.6.gz" | grep -q "^\.TH PUZZLE-SOLVER 6 .*\"Puzzle Solver $version\"" ||
  fail "manual page does not name version $version"
# The metadata's release repeats the newest release notes of NEWS.
news="$(dirname "$0")/../NEWS"
head -n 1 "$news" | grep -q "^Puzzle Solver $version " || fail "NEWS does not start with release $version"
awk 'NR > 2 && /^Puzzle Solver / {exit} NR > 2 && /^- / {print substr($0, 3, 40)}' "$news" | while IFS= read -r note; do
  grep -q -F -- "<li>$note" "$stage/usr/share/metainfo/$id.metainfo.xml" || fail "the metadata lacks the release note \"$note\""
done
# The manual page formats without a warning.
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 "$stage/usr/share/man/man6/puzzle-solver.6.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "manual page: $warnings"
echo "install test passed"
