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
# shellcheck source=process_timing.sh
source "$(dirname "$0")/process_timing.sh"

year_of_big_months "$work/big"

status=0
for of in balance movement; do
  read -r w c < <(median_of 7 "$mototyou" --data "$work/big" --trend --year 2014 --of "$of")
  rows=$(($(wc -l <"$work/out") - 1))
  goal "$w" 1500000 "1.5 s"
  echo "--trend --of $of ($rows accounts): median $(ms "$w") ms wall, $(ms "$c") ms CPU per process ($verdict)"
done
exit $status
