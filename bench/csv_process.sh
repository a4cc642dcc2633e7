#!/usr/bin/env bash
# Times the whole `mototyou --csv` process on a 50,000-line month (median of 20 runs).
# Usage: bench/csv_process.sh [build-dir]
set -euo pipefail
build=${1:-build}
# shellcheck source=process_timing.sh
source "$(dirname "$0")/process_timing.sh"
books=$work/books
month_of_big_lines "$books"
for account in 現金 売掛金 地代家賃; do
  times=()
  for i in $(seq 20); do
    start=$(date +%s%N)
    "$build/app/mototyou" --data "$books" --month 2014-04 --account "$account" --csv >/dev/null
    end=$(date +%s%N)
    times+=($(( (end - start) / 1000 )))
  done
  median=$(printf '%s\n' "${times[@]}" | median)
  lines=$("$build/app/mototyou" --data "$books" --month 2014-04 --account "$account" --csv | wc -l)
  echo "$account: $((lines - 4)) ledger lines, median $((median / 1000)).$(( (median % 1000) / 100 )) ms per --csv process"
done
