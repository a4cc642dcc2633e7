#!/usr/bin/env bash
# Builds the program, puts the demo company's books beside it, and opens the ledger.
# Extra arguments go to the program (for example --month 2026-11 --account 現金 --csv).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j"$(nproc)" --target mototyou make_demo_books
# The data folder is the folder that holds the program.
"$build/tools/make_demo_books" --out "$build/app"
exec "$build/app/mototyou" "$@"
