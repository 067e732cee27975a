#!/usr/bin/env bash
# Writes docs/first-session.png afresh, README's picture of a first session: scripts/run.sh's
# offscreen play of the sample world in a user folder of its own, the hero walked a few tiles
# north of the start, one screenshot of an 800 x 600 window 8 s in (in 256 colours where
# ImageMagick's convert is installed, a tenth of the size). Run it after a change that shows there.
# Usage: scripts/first-session.sh   (VORN_BUILD and VORN_NO_BUILD as for run.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
OUT=$PWD/docs/first-session.png
RUN=$(mktemp -d "${TMPDIR:-/tmp}/vorn-first-session.XXXXXX")
trap 'rm -rf "$RUN"' EXIT
env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME="$RUN/user" VORN_SHOT="$RUN/first-session.png" VORN_SHOTS=1 \
  VORN_SIZE=800x600 VORN_SHOT_AT=8 VORN_BOT=goto VORN_GOTO=131,119 bash scripts/run.sh > "$RUN/run.log" 2>&1 ||
  { tail -20 "$RUN/run.log" >&2; echo "first-session: the run failed" >&2; exit 1; }
if command -v convert > /dev/null; then convert "$RUN/first-session.png" -colors 256 "PNG8:$OUT"
else cp "$RUN/first-session.png" "$OUT"
fi
echo "first-session: wrote $OUT"
