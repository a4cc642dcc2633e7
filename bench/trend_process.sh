#!/usr/bin/env bash
# The 月次推移表 of a fiscal year whose twelve months hold 50,000 slip lines
# each (600,000 lines, about 44 MB of slips) as a whole process: median of 7
# runs of wall time and of CPU time (user + system, which a busy machine
# disturbs less), for both forms, against the goal of 1.5 s of wall time.
# Every month is read, parsed and summed once, two months at a time.
# Usage: bench/trend_process.sh [build-dir]
set -euo pipefail
build=${1:-build}
mototyou="$build/app/mototyou"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
# Runs the command; prints "wall-µs cpu-µs".
timed() {
  local start end
  start=$(date +%s%N)
  /usr/bin/time -o "$work/time" -f '%U %S' "$@" >"$work/out" 2>/dev/null
  end=$(date +%s%N)
  echo "$(( (end - start) / 1000 )) $(awk '{printf "%d", ($1 + $2) * 1000000}' "$work/time")"
}
ms() { echo "$(( $1 / 1000 )).$(( ($1 % 1000) / 100 ))"; }

"$build/tools/make_demo_books" --out "$work/big" --year 2014 --lines 50000 --every-month >/dev/null
du -sb "$work/big/振替伝票データ" | awk '{printf "slip files: %d bytes over 12 months\n", $1}'

status=0
for of in balance movement; do
  walls=() cpus=()
  for i in $(seq 7); do
    read -r w c < <(timed "$mototyou" --data "$work/big" --trend --year 2014 --of "$of")
    walls+=("$w")
    cpus+=("$c")
  done
  w=$(printf '%s\n' "${walls[@]}" | median)
  c=$(printf '%s\n' "${cpus[@]}" | median)
  rows=$(($(wc -l <"$work/out") - 1))
  verdict=ok
  if [ "$w" -gt 1500000 ]; then
    verdict="SLOWER THAN 1.5 s"
    status=1
  fi
  echo "--trend --of $of ($rows accounts): median $(ms "$w") ms wall, $(ms "$c") ms CPU per process ($verdict)"
done
exit $status
