#!/usr/bin/env bash
# Times whole processes of the month views on a 50,000-line month: median of
# 20 runs of wall time and of CPU time (user + system, which a busy machine
# disturbs less): --trial-balance, --check of the month, --slip.
# Usage: bench/month_views_process.sh [build-dir]
set -euo pipefail
build=${1:-build}
# shellcheck source=process_timing.sh
source "$(dirname "$0")/process_timing.sh"
books=$work/books
month_of_big_lines "$books"
TIMEFORMAT='%R %U %S'
run() {
  local name=$1
  shift
  local wall=() cpu=()
  for i in $(seq 20); do
    local t
    t=$({ time "$build/app/mototyou" --data "$books" "$@" >/dev/null 2>&1; } 2>&1 || true)
    read -r real user sys <<<"$t"
    wall+=("$real")
    cpu+=("$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.3f", u + s }')")
  done
  local w c
  w=$(printf '%s\n' "${wall[@]}" | median)
  c=$(printf '%s\n' "${cpu[@]}" | median)
  echo "$name: median wall ${w} s, median CPU ${c} s"
}
run "--trial-balance (52 accounts)" --month 2014-04 --trial-balance
run "--check --month (slips, and 繰越 into May)" --check --month 2014-04
run "--slip 5000" --month 2014-04 --slip 5000
run "--csv of 現金 (for comparison)" --month 2014-04 --account 現金 --csv
