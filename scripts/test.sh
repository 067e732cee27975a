#!/usr/bin/env bash
# Installs what is missing, configures, builds everything and runs every test with CTest.
# Usage: scripts/test.sh [build-folder]   (default: build)
#   VORN_SANITIZE=1 scripts/test.sh build-asan   builds with address and undefined-behaviour
#   sanitizers (Debug) and fails on the first report.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD=${1:-build}
source scripts/jobs.sh
JOBS=$(vorn_jobs 1536)       # compile jobs: most take well under 1 GB, the largest up to 2
LINK_JOBS=$(vorn_jobs 4096)  # a test program's link, with compressed debug lines, takes 2 GB or more
TEST_JOBS=$(vorn_jobs 512)   # test processes are smaller
# Line tables are enough for a failing test's backtrace and build about a quarter faster than
# full debug information; a hand-made build folder keeps the full -g for the debugger.
CONFIG=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG")
if [ "${VORN_SANITIZE:-0}" = 1 ]; then
  CONFIG=(-DCMAKE_BUILD_TYPE=Debug -DVORN_SANITIZE=ON "-DCMAKE_CXX_FLAGS_DEBUG=-g1")
  # Sanitized objects and links are about half as large again.
  JOBS=$(vorn_jobs 2048)
  LINK_JOBS=$(vorn_jobs 6144)
  # Mesa's software renderer keeps allocations until exit: leaks are not ours to report.
  export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
fi
cmake -S . -B "$BUILD" -G Ninja "${CONFIG[@]}" -DVORN_LINK_JOBS="$LINK_JOBS" >/dev/null
cmake --build "$BUILD" -j "$JOBS"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
ctest --test-dir "$BUILD" --output-on-failure -j "$TEST_JOBS" --timeout 300
