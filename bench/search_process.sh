#!/usr/bin/env bash
# Times whole `mototyou --search` processes (median of 20 runs each):
#   the twelve demo months with one condition of each kind,
#   a text search over a 50,000-line month,
#   a text search over twelve months of 50,000 lines each (600,000 slip lines).
# The machine may be shared: medians are reported, and they still move from run to run.
# Usage: bench/search_process.sh [build-dir]
set -euo pipefail
build=${1:-build}
mototyou="$build/app/mototyou"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/tools/make_demo_books" --out "$work/demo" --year 2014 >/dev/null
"$build/tools/make_demo_books" --out "$work/big" --year 2014 --lines 50000 >/dev/null
"$build/tools/make_demo_books" --out "$work/year" --year 2014 --lines 50000 --every-month >/dev/null

# median_ms books label args...: prints the median wall time of 20 runs and the hits.
median_ms() {
  local books=$1 label=$2
  shift 2
  local times=()
  for i in $(seq 20); do
    local start end
    start=$(date +%s%N)
    "$mototyou" --data "$books" --search "$@" >/dev/null
    end=$(date +%s%N)
    times+=($(( (end - start) / 1000 )))
  done
  local median
  median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n 10p)
  local hits
  hits=$("$mototyou" --data "$books" --search "$@" | wc -l)
  MEDIAN_US=$median
  printf '%-44s %6d hits  median %4d.%d ms\n' "$label" $((hits - 2)) $((median / 1000)) $(( (median % 1000) / 100 ))
}

lines_in() { # slip lines the books hold in the range (from the date-only search)
  "$mototyou" --data "$1" --search --from "$2" --to "$3" | wc -l
}

echo "Twelve demo months ($(( $(lines_in "$work/demo" 2014-04 2015-03) - 2 )) slip lines), one condition:"
year=(--from 2014-04 --to 2015-03)
median_ms "$work/demo" "  date (2014-04-10 .. 2014-04-20)" --from 2014-04-10 --to 2014-04-20
median_ms "$work/demo" "  amount (exactly 180,000)" "${year[@]}" --min 180000 --max 180000
median_ms "$work/demo" "  account (普通預金)" "${year[@]}" --account 普通預金
median_ms "$work/demo" "  text (ｷﾞｬﾗﾘｰ, half-width)" "${year[@]}" --text ｷﾞｬﾗﾘｰ

echo "A 50,000-line month:"
median_ms "$work/big" "  text (京都陶苑)" --from 2014-04 --to 2014-04 --text 京都陶苑
echo "  $(awk -v us="$MEDIAN_US" 'BEGIN { printf "%.0f", 50000 / (us / 1e6) }') slip lines per second, whole process"

echo "Twelve months of 50,000 lines each:"
total=$(( $(lines_in "$work/year" 2014-04 2015-03) - 2 ))
median_ms "$work/year" "  text (京都陶苑), $total lines" "${year[@]}" --text 京都陶苑
echo "  $(awk -v us="$MEDIAN_US" -v n="$total" 'BEGIN { printf "%.0f", n / (us / 1e6) }') slip lines per second, whole process"
median_ms "$work/year" "  two texts and an amount" "${year[@]}" --text 作品販売 --text こより --min 100000
