#!/usr/bin/env bash
# Times whole `mototyou --export` processes over a fiscal year of twelve
# 50,000-line months (600,000 slip lines): the hledger journal and the 弥生
# import rows (median of 5 runs each, wall and CPU time). The goal is at most
# 3 s of wall time for each on an otherwise idle machine; on a shared machine
# the wall time waits for a CPU, and the CPU time is what the run itself costs.
# Usage: bench/export_process.sh [build-dir]
set -euo pipefail
build=${1:-build}
mototyou="$build/app/mototyou"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/tools/make_demo_books" --out "$work/year" --year 2014 --lines 50000 --every-month >/dev/null

uptime | sed 's/^.*load/load/'

for format in hledger yayoi; do
  walls=() cpus=()
  TIMEFORMAT='%R %U %S'
  for i in $(seq 5); do
    t=$( { time "$mototyou" --data "$work/year" --export $format --from 2014-04 --to 2015-03 --out "$work/out.$format" 2>/dev/null; } 2>&1 )
    read -r real user sys <<<"$t"
    walls+=($(awk -v r="$real" 'BEGIN { printf "%d", r * 1000 }'))
    cpus+=($(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%d", (u + s) * 1000 }'))
  done
  wall=$(printf '%s\n' "${walls[@]}" | sort -n | sed -n 3p)
  cpu=$(printf '%s\n' "${cpus[@]}" | sort -n | sed -n 3p)
  size=$(stat -c %s "$work/out.$format")
  verdict=ok
  [ "$wall" -le 3000 ] || verdict="over 3 s (wall)"
  printf '%-8s 600,000 slip lines: median %5d ms wall, %5d ms CPU, %4d MB written  %s\n' \
    $format "$wall" "$cpu" $((size / 1000000)) "$verdict"
done

