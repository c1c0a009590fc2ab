#!/usr/bin/env bash
# Fails when a C++ file of the project is not laid out as .clang-format says.
# Mend with: clang-format -i <file>
set -euo pipefail
cd "$(dirname "$0")/.."

folders=(src tests bench fuzz tools)
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- "${folders[@]/%//*.cpp}" "${folders[@]/%//*.h}")
else
  mapfile -t files < <(find "${folders[@]}" -name '*.cpp' -o -name '*.h')
fi
clang-format --dry-run -Werror "${files[@]}"
echo "Format: ${#files[@]} files as .clang-format lays them out."
