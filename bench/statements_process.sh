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
# shellcheck source=process_timing.sh
source "$(dirname "$0")/process_timing.sh"
accepted_statuses="0 1" # status 1: classes proposed for accounts without one

year_of_big_months "$work/big"

status=0
for statement in --balance-sheet --income-statement; do
  for compare in "" --compare; do
    # shellcheck disable=SC2086
    read -r w c < <(median_of 7 "$mototyou" --data "$work/big" $statement --month 2015-03 $compare)
    rows=$(($(wc -l <"$work/out") - 1))
    goal "$w" 1000000 "1 s"
    echo "$statement $compare ($rows rows): median $(ms "$w") ms wall, $(ms "$c") ms CPU per process ($verdict)"
  done
done
exit $status
