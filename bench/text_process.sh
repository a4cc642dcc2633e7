#!/usr/bin/env bash
# The text modes as whole processes, next to the peer a user would otherwise
# run: `--accounts` (the start-up floor: the loader and Qt Core), `--csv` of
# 現金 and `--trial-balance` on a 50,000-line month, and ledger's register and
# balance on the same month's journal (written by --export hledger). Medians
# of CPU time (user + system) and wall time, and the peak memory, from
# /usr/bin/time -v. Give a second program (an earlier build) to pair with it.
# Usage: bench/text_process.sh [build-dir] [earlier-mototyou]
set -euo pipefail
build=${1:-build}
earlier=${2:-}
mototyou="$build/app/mototyou"
# shellcheck source=process_timing.sh
source "$(dirname "$0")/process_timing.sh"
"$build/tools/make_demo_books" --out "$work/books" --year 2014 --lines 50000 >/dev/null
"$mototyou" --data "$work/books" --export hledger --from 2014-04 --to 2014-04 --out "$work/month.journal"
uptime | sed 's/^.*load/load/'

process() { # label runs command...
  local label=$1 runs=$2 cpus=() walls=() peaks=()
  shift 2
  for i in $(seq "$runs"); do
    /usr/bin/time -v -o "$work/time" "$@" >/dev/null 2>&1 || true
    cpus+=("$(awk -F': ' '/User time|System time/ {s += $2} END {printf "%d", s * 1000}' "$work/time")")
    walls+=("$(awk -F': ' '/Elapsed/ {n = split($2, p, ":"); printf "%d", (p[n - 1] * 60 + p[n]) * 1000}' "$work/time")")
    peaks+=("$(awk -F': ' '/Maximum resident/ {printf "%d", $2 / 1024}' "$work/time")")
  done
  printf '%-46s median %5d ms CPU, %5d ms wall, %4d MB peak\n' "$label" \
    "$(printf '%s\n' "${cpus[@]}" | median)" "$(printf '%s\n' "${walls[@]}" | median)" \
    "$(printf '%s\n' "${peaks[@]}" | median)"
}

for program in "$mototyou" ${earlier:+"$earlier"}; do
  echo "$program"
  process "  --accounts" 20 "$program" --data "$work/books" --accounts
  process "  --csv 現金, 50,000-line month" 10 "$program" --data "$work/books" --month 2014-04 --account 現金 --csv
  process "  --trial-balance, 50,000-line month" 10 "$program" --data "$work/books" --month 2014-04 --trial-balance
done
if command -v ledger >/dev/null; then
  echo ledger
  process "  register 現金" 3 ledger -f "$work/month.journal" register 現金
  process "  balance" 3 ledger -f "$work/month.journal" balance
fi
