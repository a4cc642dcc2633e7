#!/usr/bin/env bash
# Fails when a C++ file of the project is not formatted as .clang-format says.
# Format them with: git ls-files '*.cpp' '*.h' | xargs clang-format -i
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h' 2>/dev/null || find . -path ./build\* -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
[ ${#files[@]} -eq 0 ] && exit 0
if ! clang-format --dry-run -Werror "${files[@]}" 2>/tmp/clang-format.$$; then
  head -40 /tmp/clang-format.$$ >&2
  rm -f /tmp/clang-format.$$
  echo "Some files are not formatted: run  git ls-files '*.cpp' '*.h' | xargs clang-format -i" >&2
  exit 1
fi
rm -f /tmp/clang-format.$$
