#!/usr/bin/env bash
# Prints every account with movement of a 50,000-line month to PDF (the whole
# --pdf process) and reports pages per second (median of 3 runs).
# Usage: bench/pdf_process.sh [build-dir]
set -euo pipefail
build=${1:-build}
books=$(mktemp -d)
trap 'rm -rf "$books"' EXIT
"$build/tools/make_demo_books" --out "$books" --year 2014 --lines 50000 >/dev/null
times=()
for i in 1 2 3; do
  start=$(date +%s%N)
  "$build/app/mototyou" --data "$books" --month 2014-04 --pdf "$books/out.pdf" 2>/dev/null
  end=$(date +%s%N)
  times+=($(( (end - start) / 1000000 )))
done
ms=$(printf '%s\n' "${times[@]}" | sort -n | sed -n 2p)
pages=$(pdfinfo "$books/out.pdf" | awk '/^Pages:/ {print $2}')
echo "$pages pages in $ms ms: $(( pages * 1000 / ms )) pages per second"
