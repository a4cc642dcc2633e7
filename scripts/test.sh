#!/usr/bin/env bash
# Builds everything and runs the whole test suite (the README's test command):
# the format check, the suite in a normal build, and the suite again in a
# build with the address and undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/check-format.sh

export QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 LC_ALL=C.UTF-8
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j"$(nproc)"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"

if [ "${SKIP_SANITIZERS:-0}" != 1 ]; then
  asan=${ASAN_BUILD_DIR:-build-asan}
  cmake -S . -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMOTOTYOU_SANITIZE=ON -DMOTOTYOU_BENCH=OFF
  cmake --build "$asan" -j"$(nproc)"
  # Qt keeps some allocations until exit on purpose: leaks are not counted.
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$asan" --output-on-failure -j"$(nproc)"
fi
