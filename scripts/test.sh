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
#   VORN_RERUNS=N       failed end-to-end runs are run again alone while they are at most N
#                       (default: under 2 % of the tests; 0: none)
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
ctest --test-dir "$BUILD" --output-on-failure -j "$TEST_JOBS" --timeout 600 2>&1 | tee "$OUT" |
  awk -v dir="$FAILS" -f scripts/ctest-summary.awk
status=${PIPESTATUS[0]}
# A failed end-to-end run (its output says "end-to-end:", tests/support/sandbox/spawn.hpp) may
# only have missed its moment on a machine loaded by the whole suite: while such failures are
# under 2 % of the tests, each is run again alone. What fails alone too is a fault; what passes
# alone is named, with what it found the first time. Any other failure stands as it is.
total=$(grep -oE '[0-9]+ tests failed out of [0-9]+' "$OUT" | head -1 | awk '{print $NF}')
cap=${VORN_RERUNS:-$(( (${total:-0} + 49) / 50 - 1 ))}
safe() { printf '%s' "$1" | sed 's/[^A-Za-z0-9._-]/_/g'; }  # the file name ctest-summary.awk gives
again=() others=0
while IFS= read -r line; do
  name=${line#*:}
  if grep -q '^end-to-end: ' "$FAILS/$(safe "$name").log" 2>/dev/null; then again+=("$name"); else others=$((others + 1)); fi
done < <([ "$status" != 0 ] && cat "$BUILD/Testing/Temporary/LastTestsFailed.log" 2>/dev/null)
if [ "${#again[@]}" -gt 0 ] && [ "${#again[@]}" -le "$cap" ]; then
  echo "test.sh: running the ${#again[@]} failed end-to-end run(s) again, one at a time"
  alone=() still=()
  for name in "${again[@]}"; do
    exact="^$(printf '%s' "$name" | sed 's/[][\\.^$*+?(){}|]/\\&/g')\$"
    if ctest --test-dir "$BUILD" -R "$exact" --output-on-failure --timeout 600 2>&1 | tee -a "$OUT" |
        awk -v dir="$FAILS/rerun" -f scripts/ctest-summary.awk >/dev/null && [ "${PIPESTATUS[0]}" = 0 ]; then
      alone+=("$name")
    else
      still+=("$name")
    fi
  done
  for name in "${alone[@]}"; do echo "test.sh: passed only alone: $name (the first run's output: $FAILS/$(safe "$name").log)"; done
  for name in "${still[@]}"; do echo "test.sh: FAILED alone too: $name (output in $FAILS/rerun/$(safe "$name").log)"; done
  if [ "${#still[@]}" = 0 ] && [ "$others" = 0 ]; then
    status=0
    echo "test.sh: every failure was an end-to-end run under the whole suite's load that passed alone (named above)"
  fi
elif [ "${#again[@]}" -gt 0 ]; then
  echo "test.sh: ${#again[@]} end-to-end runs failed, not run again: at most $cap are (VORN_RERUNS)"
fi
set -e
exit "$status"
