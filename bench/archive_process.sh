#!/usr/bin/env bash
# Writes the year archive of a fiscal year of 50,000-line months (600,000
# lines, about 31,000 pages) as a whole --archive process and reports its
# wall time, CPU time and peak memory (GNU time).
# Usage: bench/archive_process.sh [build-dir]
set -euo pipefail
build=${1:-build}
books=$(mktemp -d)
trap 'rm -rf "$books"' EXIT
"$build/tools/make_demo_books" --out "$books/data" --year 2014 --lines 50000 --every-month >/dev/null
/usr/bin/time -f "%e s wall, %U s user, %S s system, %M KB peak" \
  "$build/app/mototyou" --data "$books/data" --archive "$books/archive" --year 2014 2>&1 >/dev/null |
  grep -v '%'
pdfinfo "$books/archive/総勘定元帳_2014.pdf" | awk '/^Pages:/ {print $2 " pages"}'
