# shellcheck shell=bash
# Timing of whole processes, sourced by the bench/*_process.sh scripts: a
# $work folder of their own (removed when the script ends), and the timing.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The median of the numbers on standard input, one a line (of an even count,
# the lower of the middle two).
median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

# timed command...: runs the command with its standard output into
# ${timed_out:-$work/out} and its standard error nowhere; prints "wall-µs cpu-µs"
# (CPU: user + system). A status not in ${accepted_statuses:-0} prints nothing
# and is returned, so that a failed run is never taken for a timing.
timed() {
  local start end status=0
  start=$(date +%s%N)
  /usr/bin/time -o "$work/time" -f '%U %S' "$@" >"${timed_out:-$work/out}" 2>/dev/null || status=$?
  end=$(date +%s%N)
  [[ " ${accepted_statuses:-0} " == *" $status "* ]] || return "$status"
  # time notes a status other than 0 on a line of its own before the times.
  echo "$(( (end - start) / 1000 )) $(awk '/^[0-9.]+ [0-9.]+$/ {printf "%d", ($1 + $2) * 1000000}' "$work/time")"
}

# Microseconds as milliseconds with one decimal.
ms() { echo "$(( $1 / 1000 )).$(( ($1 % 1000) / 100 ))"; }

# median_of runs command...: runs the command (timed) so many times; prints
# "median-wall-µs median-cpu-µs".
median_of() {
  local runs=$1 walls=() cpus=() w c
  shift
  for _ in $(seq "$runs"); do
    read -r w c < <(timed "$@")
    walls+=("$w")
    cpus+=("$c")
  done
  echo "$(printf '%s\n' "${walls[@]}" | median) $(printf '%s\n' "${cpus[@]}" | median)"
}

# goal wall-µs goal-µs words: sets verdict to ok, or over the goal to
# "SLOWER THAN words", and then status to 1.
# shellcheck disable=SC2034 # verdict and status are the calling script's
goal() {
  verdict=ok
  if [ "$1" -gt "$2" ]; then
    verdict="SLOWER THAN $3"
    status=1
  fi
}

# year_of_big_months folder: the fiscal year 2014 with 50,000 slip lines in
# each of its twelve months (600,000 lines), and the size of its slip files.
# shellcheck disable=SC2154 # $build is the calling script's
year_of_big_months() {
  "$build/tools/make_demo_books" --out "$1" --year 2014 --lines 50000 --every-month >/dev/null
  du -sb "$1/振替伝票データ" | awk '{printf "slip files: %d bytes over 12 months\n", $1}'
}

# month_of_big_lines folder: April 2014 with 50,000 slip lines (in the demo
# year), and the size of its slip file.
# shellcheck disable=SC2154 # $build is the calling script's
month_of_big_lines() {
  "$build/tools/make_demo_books" --out "$1" --year 2014 --lines 50000 >/dev/null
  ls -l "$1/振替伝票データ/2014/振伝2014:04" | awk '{print "slip file:", $5, "bytes"}'
}
