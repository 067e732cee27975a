#!/usr/bin/env bash
# This build's client against another build's (an anchor built with the same flags) in
# interleaved rounds of client_bench: anchor, this build, anchor, ... A single run's cpu_ms
# swings by a tenth on the shared machine, so a ratio is taken within its round and the
# rounds' median is what to quote. Prints each run's line (with the load at its start), then
# per case the ratios of cpu_ms and fps and their medians.
# Usage: bench/against.sh OTHER_BUILD [ROUNDS (5)] [FILTER ('BM_Client/0/')] [THIS_BUILD (build)]
# VORN_BENCH_ENV, VORN_BENCH_WINDOWS and the rest of client_bench's variables pass through.
set -euo pipefail
cd "$(dirname "$0")/.."
OTHER=$(realpath "$1")
ROUNDS=${2:-5}
FILTER=${3:-BM_Client/0/}
THIS=$(realpath "${4:-build}")
BENCH="$THIS/bench/client_bench"
[ -x "$BENCH" ] || { echo "against: no $BENCH: build the bench first" >&2; exit 1; }
[ -x "$OTHER/vorn-client" ] || { echo "against: no client in $OTHER" >&2; exit 1; }
out=$(mktemp)
trap 'rm -f "$out"' EXIT

# run NAME BUILD: one run of every case in FILTER, its lines prefixed with the name and load.
run() {
  local name=$1 build=$2 load
  load=$(cut -d' ' -f1 /proc/loadavg)
  VORN_BENCH_BUILD=$build "$BENCH" --benchmark_filter="$FILTER" 2>/dev/null |
    grep -E '^BM_' | sed "s|^|$name load=$load |" | tee -a "$out"
}

for r in $(seq "$ROUNDS"); do
  run other "$OTHER"
  run this "$THIS"
done

python3 - "$out" <<'EOF'
import re, statistics, sys
runs = {}
for line in open(sys.argv[1]):
    who, _, case = line.split()[:3]
    case = case.split('/iterations')[0]
    cpu = re.search(r'cpu_ms=([0-9.]+)', line)
    fps = re.search(r'fps=([0-9.]+)', line)
    if cpu and fps:
        runs.setdefault(case, {}).setdefault(who, []).append((float(cpu.group(1)), float(fps.group(1))))
for case, by in sorted(runs.items()):
    pairs = list(zip(by.get('other', []), by.get('this', [])))
    if not pairs:
        print(f"{case}: a build gave no figures")
        continue
    cpu = [t[0] / o[0] for o, t in pairs if o[0] > 0]
    fps = [t[1] / o[1] for o, t in pairs if o[1] > 0]
    fmt = lambda xs: ', '.join(f'{x:.3f}' for x in xs)
    print(f"{case}: cpu_ms this/other {fmt(cpu)}: median {statistics.median(cpu):.3f}; "
          f"fps this/other {fmt(fps)}: median {statistics.median(fps):.3f}")
EOF
