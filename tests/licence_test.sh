#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every source file says its licence in its first lines (after a #! line, or an XML
# declaration).
set -euo pipefail
cd "$1"
missing=()
while IFS= read -r -d '' file; do
  head -n 2 "$file" | grep -q 'SPDX-License-Identifier: ' || missing+=("$file")
done < <(find engine ui platform tests bench tools data .ci CMakeLists.txt Makefile debian/rules debian/tests -type f \
           \( -name '*.cpp' -o -name '*.h' -o -name '*.sh' -o -name '*.cmake' -o -name 'CMakeLists.txt' \
              -o -name Makefile -o -name '*.in' -o -name '*.desktop' -o -name '*.svg' -o -name '*.supp' \
              -o -path 'tools/*' -o -path '.ci/*' -o -path 'debian/*' \) \
           ! -path 'debian/tests/control' -print0)
if [ ${#missing[@]} -gt 0 ]; then
  printf 'no SPDX-License-Identifier line at the head of: %s\n' "${missing[@]}" >&2
  exit 1
fi
echo "licence test passed"
