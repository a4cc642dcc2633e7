#!/usr/bin/env bash
# The 貸借対照表 and the 損益計算書 at March of a fiscal year whose twelve
# months hold 50,000 slip lines each (600,000 lines), as whole processes:
# median of 7 runs of wall time and of CPU time (user + system), each against
# the goal of 1 s of wall time; with --compare as well, which reads the
# previous year's months too. Every month is read, parsed and summed once.
# Usage: bench/statements_process.sh [build-dir]
set -euo pipefail
build=${1:-build}
mototyou="$build/app/mototyou"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
# Runs the command; prints "wall-µs cpu-µs". Status 1 (proposed classes) is expected.
timed() {
  local start end
  start=$(date +%s%N)
  /usr/bin/time -o "$work/time" -f '%U %S' "$@" >"$work/out" 2>/dev/null || true
  end=$(date +%s%N)
  echo "$(( (end - start) / 1000 )) $(awk '/^[0-9.]+ [0-9.]+$/ {printf "%d", ($1 + $2) * 1000000}' "$work/time")"
}
ms() { echo "$(( $1 / 1000 )).$(( ($1 % 1000) / 100 ))"; }

"$build/tools/make_demo_books" --out "$work/big" --year 2014 --lines 50000 --every-month >/dev/null
du -sb "$work/big/振替伝票データ" | awk '{printf "slip files: %d bytes over 12 months\n", $1}'

status=0
for statement in --balance-sheet --income-statement; do
  for compare in "" --compare; do
    walls=() cpus=()
    for i in $(seq 7); do
      # shellcheck disable=SC2086
      read -r w c < <(timed "$mototyou" --data "$work/big" $statement --month 2015-03 $compare)
      walls+=("$w")
      cpus+=("$c")
    done
    w=$(printf '%s\n' "${walls[@]}" | median)
    c=$(printf '%s\n' "${cpus[@]}" | median)
    rows=$(($(wc -l <"$work/out") - 1))
    verdict=ok
    if [ "$w" -gt 1000000 ]; then
      verdict="SLOWER THAN 1 s"
      status=1
    fi
    echo "$statement $compare ($rows rows): median $(ms "$w") ms wall, $(ms "$c") ms CPU per process ($verdict)"
  done
done
exit $status
