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

# median_ms books label args...: the median wall time and the median CPU time
# (user + system) of 20 runs, and the hits. On a busy machine the wall time
# waits for a CPU; the CPU time is what the run itself costs.
median_ms() {
  local books=$1 label=$2
  shift 2
  local walls=() cpus=() t
  local TIMEFORMAT='%R %U %S'
  for i in $(seq 20); do
    t=$( { time "$mototyou" --data "$books" --search "$@" >/dev/null; } 2>&1 )
    read -r real user sys <<<"$t"
    walls+=($(awk -v r="$real" 'BEGIN { printf "%d", r * 1000000 }'))
    cpus+=($(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%d", (u + s) * 1000000 }'))
  done
  local median cpu
  median=$(printf '%s\n' "${walls[@]}" | sort -n | sed -n 10p)
  cpu=$(printf '%s\n' "${cpus[@]}" | sort -n | sed -n 10p)
  local hits
  hits=$("$mototyou" --data "$books" --search "$@" | wc -l)
  MEDIAN_US=$median
  CPU_US=$cpu
  printf '%-40s %6d hits  median %5d ms wall, %4d ms CPU\n' "$label" $((hits - 2)) $((median / 1000)) $((cpu / 1000))
}

lines_in() { # slip lines the books hold in the range (from the date-only search)
  "$mototyou" --data "$1" --search --from "$2" --to "$3" | wc -l
}

uptime | sed 's/^.*load/load/'
echo "Twelve demo months ($(( $(lines_in "$work/demo" 2014-04 2015-03) - 2 )) slip lines), one condition:"
year=(--from 2014-04 --to 2015-03)
median_ms "$work/demo" "  date (2014-04-10 .. 2014-04-20)" --from 2014-04-10 --to 2014-04-20
median_ms "$work/demo" "  amount (exactly 180,000)" "${year[@]}" --min 180000 --max 180000
median_ms "$work/demo" "  account (普通預金)" "${year[@]}" --account 普通預金
median_ms "$work/demo" "  text (ｷﾞｬﾗﾘｰ, half-width)" "${year[@]}" --text ｷﾞｬﾗﾘｰ

echo "A 50,000-line month:"
median_ms "$work/big" "  text (京都陶苑)" --from 2014-04 --to 2014-04 --text 京都陶苑
echo "  $(awk -v us="$MEDIAN_US" 'BEGIN { printf "%.0f", 50000 / (us / 1e6) }') slip lines per second of wall time, $(awk -v us="$CPU_US" 'BEGIN { printf "%.0f", 50000 / (us / 1e6) }') per second of CPU time, whole process"

echo "Twelve months of 50,000 lines each:"
total=$(( $(lines_in "$work/year" 2014-04 2015-03) - 2 ))
median_ms "$work/year" "  text (京都陶苑), $total lines" "${year[@]}" --text 京都陶苑
echo "  $(awk -v us="$MEDIAN_US" -v n="$total" 'BEGIN { printf "%.0f", n / (us / 1e6) }') slip lines per second of wall time, $(awk -v us="$CPU_US" -v n="$total" 'BEGIN { printf "%.0f", n / (us / 1e6) }') per second of CPU time, whole process"
median_ms "$work/year" "  two texts and an amount" "${year[@]}" --text 作品販売 --text こより --min 100000
