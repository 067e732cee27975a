#!/usr/bin/env bash
# Whether two builds of the client draw the same pictures: each build's client, offscreen at
# 1024 x 768 with a fixed time step, takes screenshots at the same game times of the sample
# world (against this build's test server, the hero frozen in a pose, nobody else there) and of monsters in the
# figure viewer; tools/vorn-same compares them within 1/255 per channel. Both draw the hardware
# path (VORN_MSAA=4, 4x multisampling, which a build that chooses by the renderer would not
# take here); both builds' pictures of the software path (edge smoothing, and on this path a 3D
# view drawn smaller and enlarged) are taken beside them as other-*-smooth-*.png and
# this-*-smooth-*.png, to look at side by side. The pictures stay in the output folder. (Monsters that
# a server puts in view enter at a moment of real time, so their poses differ from run to run:
# the viewer poses them by the clock alone.)
# Usage: bench/same_look.sh OTHER_BUILD [THIS_BUILD (build)] [OUT (THIS_BUILD/same-look)]
set -euo pipefail
cd "$(dirname "$0")/.."
OTHER=$(realpath "$1")
THIS=$(realpath "${2:-build}")
OUT=${3:-$THIS/same-look}
mkdir -p "$OUT"
OUT=$(realpath "$OUT")
[ -d "$OUT/sample" ] || "$THIS/tools/vorn-sample/vorn-sample" "$OUT/sample" >/dev/null
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

# shoot BUILD NAME [VAR=VALUE...]: screenshots NAME-1.png .. NAME-3.png of the world (the hero
# frozen in a pose, no one else in view) or of what the settings show instead.
shoot() {
  local build=$1 name=$2 dir
  shift 2
  dir=$(mktemp -d)
  "$THIS/tools/vorn-testserver/vorn-testserver" --port 0 --port-file "$dir/port" --alone --still > "$dir/server.log" 2>&1 &
  local server=$!
  for _ in $(seq 100); do [ -s "$dir/port" ] && break; sleep 0.1; done
  env VORN_BUNDLE_DATA="$OUT/sample" VORN_SERVER=127.0.0.1:$(cat "$dir/port") VORN_USER=guest VORN_PASS=guest \
    VORN_MSAA=4 VORN_OFFSCREEN=1 VORN_SIZE=1024x768 VORN_TIME_STEP=16.7 VORN_POSE=0:0 VORN_SHOT="$OUT/$name.png" VORN_SHOTS=3 \
    VORN_SHOT_AT=8 VORN_SHOT_GAP=1.5 XDG_DATA_HOME="$dir/user" "$@" \
    timeout 300 "$build/vorn-client" > "$OUT/$name.log" 2>&1 || echo "same_look: $name: the client failed (see $OUT/$name.log)"
  kill $server 2>/dev/null || true
  wait $server 2>/dev/null || true
  rm -rf "$dir"
}

# Monsters walking, in the figure viewer: their pose follows the clock alone.
FIGURES=(VORN_VIEW_MONSTER=0,1,0,1,0,1 VORN_VIEW_COLS=3 VORN_VIEW_ACTION=walk VORN_VIEW_CHROMA=0.3,0.45,0.3)

status=0
for view in world figures; do
  settings=()
  [ $view = world ] || settings=("${FIGURES[@]}")
  shoot "$OTHER" "other-$view" "${settings[@]}"
  shoot "$THIS" "this-$view" "${settings[@]}"
  for k in 1 2 3; do
    "$THIS/tools/vorn-same/vorn-same" "$OUT/other-$view-$k.png" "$OUT/this-$view-$k.png" 1 || status=1
  done
  shoot "$OTHER" "other-$view-smooth" "${settings[@]}" VORN_MSAA=smooth
  shoot "$THIS" "this-$view-smooth" "${settings[@]}" VORN_MSAA=smooth
done
exit $status
