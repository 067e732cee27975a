#!/usr/bin/env bash
# Installs what is missing, configures, builds everything and runs every test with CTest.
# Usage: scripts/test.sh [build-folder]   (default: build, the folder scripts/run.sh builds too,
# with the same configuration: scripts/config.sh)
# Its own switches (docs/switches.md's table of them is written from these lines):
#   VORN_SANITIZE=1     builds with address and undefined-behaviour sanitizers (Debug) and fails
#                       on the first report; give it a folder of its own (scripts/test.sh
#                       build-asan)
#   VORN_JOBS=N         compile, link and test jobs at once (default: by cores and free memory;
#                       also run.sh's build jobs)
#   VORN_RERUNS=N       at most this many failed tests are run again alone (default 6; 0: none)
# The terminal shows one line per failing test; the whole ctest output is kept in
# <build>/Testing/test-output.log and each failing test's output in <build>/Testing/failures/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD=${1:-build}
source scripts/jobs.sh
source scripts/config.sh
JOBS=$(vorn_jobs 1536)       # compile jobs: most take well under 1 GB, the largest up to 2
TEST_JOBS=$(vorn_jobs 512)   # test processes are smaller
if [ "${VORN_SANITIZE:-0}" = 1 ]; then
  CONFIG_FLAGS=(-DCMAKE_BUILD_TYPE=Debug -DVORN_SANITIZE=ON "-DCMAKE_CXX_FLAGS_DEBUG=-g1")
  # Sanitized objects and links are about half as large again.
  JOBS=$(vorn_jobs 2048)
  LINK_JOBS=$(vorn_jobs 2048)
  # Mesa's software renderer keeps allocations until exit: leaks are not ours to report.
  export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
  vorn_configure "$BUILD" -DVORN_LINK_JOBS="$LINK_JOBS"
else
  vorn_configure "$BUILD"
fi
cmake --build "$BUILD" -j "$JOBS"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# The terminal gets one line per failing test and the verdict; the whole run stays in OUT and
# each failing test's output in a file of its own under FAILS.
OUT=$BUILD/Testing/test-output.log
FAILS=$BUILD/Testing/failures
mkdir -p "$BUILD/Testing"
rm -rf "$FAILS"
echo "test.sh: running the tests; the whole output goes to $OUT"
set +e
ctest --test-dir "$BUILD" --output-on-failure -j "$TEST_JOBS" --timeout 300 2>&1 | tee "$OUT" |
  awk -v dir="$FAILS" -f scripts/ctest-summary.awk
status=${PIPESTATUS[0]}
# The end-to-end tests drive real clients against wall-clock servers: on a machine loaded by
# the whole suite one can miss its moment. A few failures are run again, one at a time; what
# fails alone too is a fault, what passes alone is named, with what it found the first time.
failed=$(grep -c . "$BUILD/Testing/Temporary/LastTestsFailed.log" 2>/dev/null || true)
if [ "$status" != 0 ] && [ "${failed:-0}" -gt 0 ] && [ "$failed" -le "${VORN_RERUNS:-6}" ]; then
  echo "test.sh: running the $failed failed test(s) again, one at a time"
  ctest --test-dir "$BUILD" --rerun-failed --output-on-failure -j 1 --timeout 300 2>&1 | tee -a "$OUT" |
    awk -v dir="$FAILS/rerun" -f scripts/ctest-summary.awk
  status=${PIPESTATUS[0]}
  [ "$status" = 0 ] && echo "test.sh: each failed only under the whole suite's load and passed alone (see above)"
fi
set -e
exit "$status"
