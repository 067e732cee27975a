#!/usr/bin/env bash
# Hostile runs in small: the built client against this build's test server, once as a control
# and once under a flood of the market's rules frame (C2 00 34 7C 00 ..., 1,000 a second for
# 6 s, as many as a script file may hold, with no talk with the clerk), sampling the client's threads and resident memory every
# half second from /proc. Prints, per run, the most threads, the peak resident memory and
# whether the world was reached. Targets (see docs/speed.md): at most a few dozen threads and
# memory within 1.5x the control's.
# Usage: bench/hostile.sh [BUILD (build)] [OUT (BUILD/hostile)]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=$(realpath "${1:-build}")
OUT=${2:-$BUILD/hostile}
mkdir -p "$OUT"
OUT=$(realpath "$OUT")
[ -d "$OUT/sample" ] || "$BUILD/tools/vorn-sample/vorn-sample" "$OUT/sample" >/dev/null
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

# The rules frame, 52 bytes, every millisecond from 2 s to 8 s after entering the world.
flood_script() {
  local frame="C2 00 34 7C 00" i
  for ((i = 5; i < 52; i++)); do frame+=" 00"; done
  awk -v f="$frame" 'BEGIN { for (i = 0; i < 6000; i++) printf "%.3f %s\n", 2 + i / 1000, f }'
}

# run NAME [SERVER FLAGS...]: one client run of 40 s; prints "NAME threads=N rss_kb=N world=yes|no".
run() {
  local name=$1 dir most=0 peak=0 t r
  shift
  dir="$OUT/$name"
  rm -rf "$dir"
  mkdir -p "$dir"
  "$BUILD/tools/vorn-testserver/vorn-testserver" --port 0 --port-file "$dir/port" --alone --still "$@" > "$dir/server.log" 2>&1 &
  local server=$!
  for _ in $(seq 100); do [ -s "$dir/port" ] && break; sleep 0.1; done
  env VORN_BUNDLE_DATA="$OUT/sample" VORN_SERVER=127.0.0.1:$(cat "$dir/port") VORN_USER=guest VORN_PASS=guest \
    VORN_OFFSCREEN=1 VORN_SIZE=1024x768 XDG_DATA_HOME="$dir/user" \
    timeout 40 "$BUILD/vorn-client" > "$dir/client.log" 2>&1 &
  local client=$!
  sleep 0.5
  local pid
  pid=$(pgrep -P "$client" -x vorn-client || echo "$client")
  while kill -0 "$pid" 2>/dev/null; do
    t=$(awk '/^Threads:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || echo 0)
    r=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || echo 0)
    [ "${t:-0}" -gt "$most" ] && most=$t
    [ "${r:-0}" -gt "$peak" ] && peak=$r
    sleep 0.5
  done
  wait "$client" 2>/dev/null || true
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  local world=no
  grep -q "world: loading screen lifted" "$dir/client.log" && world=yes
  echo "$name threads=$most rss_kb=$peak world=$world"
}

flood_script > "$OUT/rules-flood.txt"
run control
run rules-flood --script "$OUT/rules-flood.txt"
