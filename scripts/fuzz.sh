#!/usr/bin/env bash
# Builds the fuzz targets (the books parsers and the page setup) with clang, libFuzzer and ASan/UBSan,
# and runs each for SECONDS (default 60), all at once. New inputs are kept in
# build-fuzz/corpus; a crash is written to build-fuzz/crashes/ (minimise it and
# add it to tests/fuzz/corpus/<target>/, which the normal test suite replays).
#   bash scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
bash scripts/install-deps.sh
if ! command -v clang++ >/dev/null || ! dpkg-query -W -f='${Status}' libclang-rt-14-dev 2>/dev/null | grep -q "ok installed"; then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends clang libclang-rt-14-dev
fi
build=${FUZZ_BUILD_DIR:-build-fuzz}
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMOTOTYOU_FUZZ=ON -DMOTOTYOU_BENCH=OFF -DMOTOTYOU_TEST_FOLDERS="" >/dev/null
targets=(chart carried_forward slips page_setup)
cmake --build "$build" -j"$(nproc)" --target "${targets[@]/%/_fuzzer}"
mkdir -p "$build/crashes"
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t"
  "$build/tests/fuzz/${t}_fuzzer" "$build/corpus/$t" tests/fuzz/corpus/$t \
    -max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/crashes/$t-" >"$build/$t.log" 2>&1 &
done
status=0
wait || status=$?
for t in "${targets[@]}"; do
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/$t.log" | grep -o '[0-9]*$' || echo "?")
  speed=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$build/$t.log" | grep -o '[0-9]*$' || echo "?")
  cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$build/$t.log" | tail -1)
  crashes=$(ls "$build/crashes" | grep -c "^$t-" || true)
  echo "$t: $runs executions, $speed per second, $cov, crash files: $crashes"
done
exit $status
