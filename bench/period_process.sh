#!/usr/bin/env bash
# The period ledger and the year's archive as whole processes:
#   - `--from --to --csv` of 現金 over the demo year (median of 20 runs), next
#     to `--accounts`, the cheapest run of the program (its start-up floor);
#   - the archive of the demo year, and of a year whose every month has 5,000
#     slip lines (median of 3 runs), with the pages written per second.
# Wall times follow the machine's load; the CPU times (user + system) less so.
# Usage: bench/period_process.sh [build-dir]
set -euo pipefail
build=${1:-build}
mototyou="$build/app/mototyou"
export QT_QPA_PLATFORM=offscreen

# shellcheck source=process_timing.sh
source "$(dirname "$0")/process_timing.sh"
timed_out=/dev/null

process() { # label runs command...
  local label=$1 runs=$2 w c
  shift 2
  read -r w c < <(median_of "$runs" "$@")
  echo "$label: median $(ms "$w") ms wall, $(ms "$c") ms CPU per process"
}

"$build/tools/make_demo_books" --out "$work/demo" --year 2014 >/dev/null
rows=$("$mototyou" --data "$work/demo" --from 2014-04 --to 2015-03 --account 現金 --csv | wc -l)
process "period --csv 現金 2014-04..2015-03 ($((rows - 1)) CSV rows)" 20 \
  "$mototyou" --data "$work/demo" --from 2014-04 --to 2015-03 --account 現金 --csv
process "--accounts (start-up floor)" 20 "$mototyou" --data "$work/demo" --accounts

archive() { # name data-folder runs
  local name=$1 data=$2 runs=$3 walls=() cpus=() pages=0
  for i in $(seq "$runs"); do
    rm -rf "$work/archive"
    read -r w c < <(timed "$mototyou" --data "$data" --archive "$work/archive" --year 2014)
    walls+=("$w")
    cpus+=("$c")
  done
  "$mototyou" --data "$data" --archive "$work/archive" --year 2014 --force 2>"$work/log" >/dev/null
  pages=$(sed -n 's/.*科目, \([0-9]*\) 頁).*/\1/p' "$work/log")
  local w c
  w=$(printf '%s\n' "${walls[@]}" | median)
  c=$(printf '%s\n' "${cpus[@]}" | median)
  echo "archive $name: $pages pages, $(du -sk "$work/archive" | cut -f1) KiB;" \
       "median $(ms "$w") ms wall ($(( pages * 1000000 / w )) pages/s), $(ms "$c") ms CPU ($(( pages * 1000000 / c )) pages/CPU-s)"
}
archive "demo year" "$work/demo" 3
"$build/tools/make_demo_books" --out "$work/big" --year 2014 --month-lines 5000 >/dev/null
archive "5,000 lines every month" "$work/big" 3
