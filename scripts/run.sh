#!/usr/bin/env bash
# Installs what is missing, builds the client and starts it. Arguments are passed on.
#
# With VORN_DATA, VORN_BUNDLE_DATA or VORN_SERVER set it runs the client as it is told.
# Without them it tries the client on its own: it writes the sample data folder into the
# build folder (once), starts the test server on a free loopback port with its web front
# (HTTPS, whose test CA the client is told to trust) and runs the client
# against it (either row of the server list; the sample account guest, password guest, or any
# new account, made with the password it first logs in with); closing the client
# stops the test server. With no display it runs offscreen, logs in by itself (unless
# VORN_INPUT or VORN_TYPE play the player, who may then log in through the login screen; with
# VORN_USER=guest VORN_PASS=guest set as well the client logs in by itself and the script plays
# on in the world) and saves screenshots (VORN_SHOT, default
# <build>/sample-shots/world.png, after the hero has walked a few tiles north, unless
# VORN_INPUT, VORN_TYPE, VORN_BOT or VORN_TALK play him), then ends.
# Its own switches (docs/switches.md's table of them is written from these lines):
#   VORN_BUILD=dir      build folder (default build)
#   VORN_NO_BUILD=1     use the programs already built there (no setup, no build)
#   VORN_SERVER_ARGS=ARGS  more arguments for the test server, split at blanks (never through
#                       a shell), for example "--map 30 --at 100,100" to start at the castle
#   VORN_RUN_UPDATE=1   the client runs as an installed release (release 1 in the build
#                       folder's sample-install/vorn-client) with a newer signed release 2 in a
#                       user folder of its own (sample-user there): at start the newer release
#                       takes over and moves into the installed folder (the four update runs are
#                       developer runs, VORN_USER=guest unless set: only developer runs take the
#                       release signer from VORN_UPDATE_SIGNER)
#   VORN_RUN_UPDATE=tampered  the same with a byte of release 2 changed: it is refused and
#                       release 1 plays
#   VORN_RUN_UPDATE=job  the client runs as an installed release 1 whose update.txt names the
#                       web front's release folder, where release 2 waits, signed by a key of the
#                       build folder's own: the update job downloads it part by part while the
#                       login waits, puts it in place and restarts into it
#   VORN_RUN_UPDATE=job-badkey  the same with release 2 signed by another key: the job refuses
#                       it with one message and the login waits for Retry or Play anyway,
#                       which plays release 1
set -euo pipefail
HERE=$PWD
cd "$(dirname "$0")/.."
source scripts/jobs.sh
source scripts/config.sh
JOBS=$(vorn_jobs 1536)
# Paths given relative are taken from where the command was run, not from the repository.
from_here() { case "$1" in ""|/*) echo "$1" ;; *) echo "$HERE/$1" ;; esac; }
[ -z "${VORN_SHOT:-}" ] || export VORN_SHOT=$(from_here "$VORN_SHOT")
[ -z "${VORN_DATA:-}" ] || export VORN_DATA=$(from_here "$VORN_DATA")
[ -z "${VORN_BUNDLE_DATA:-}" ] || export VORN_BUNDLE_DATA=$(from_here "$VORN_BUNDLE_DATA")
BUILD=build
[ -z "${VORN_BUILD:-}" ] || BUILD=$(from_here "$VORN_BUILD")
if [ "${VORN_NO_BUILD:-0}" != 1 ]; then
  bash scripts/setup.sh
  vorn_configure "$BUILD"
fi

if [ -n "${VORN_DATA:-}" ] || [ -n "${VORN_BUNDLE_DATA:-}" ] || [ -n "${VORN_SERVER:-}" ]; then
  [ "${VORN_NO_BUILD:-0}" = 1 ] || cmake --build "$BUILD" -j "$JOBS" --target vorn-client
  exec "$BUILD/vorn-client" "$@"
fi

# [SECTION] The sample world

[ "${VORN_NO_BUILD:-0}" = 1 ] || cmake --build "$BUILD" -j "$JOBS" --target vorn-client vorn-sample vorn-testserver
CLIENT=$BUILD/vorn-client
SAMPLER=$BUILD/tools/vorn-sample/vorn-sample
SERVER=$BUILD/tools/vorn-testserver/vorn-testserver
for p in "$CLIENT" "$SAMPLER" "$SERVER"; do
  [ -x "$p" ] || { echo "run.sh: $p is not built" >&2; exit 1; }
done

# The folder is written again only when the writer changed since. Runs side by side share it:
# one writes while the others wait, so none reads a half-written folder or removes another's.
SAMPLE=$(cd "$BUILD" && pwd)/sample
exec 8>"$BUILD/sample.lock"
flock 8
if [ ! -f "$SAMPLE/.written" ] || [ "$SAMPLER" -nt "$SAMPLE/.written" ]; then
  rm -rf "$SAMPLE"
  "$SAMPLER" "$SAMPLE"
  touch "$SAMPLE/.written"
fi
exec 8>&-

# [SECTION] The start-up hand-over, with a release key of the build folder's own

RELEASE_ARGS=()
case "${VORN_RUN_UPDATE:-0}" in
  1|tampered|job|job-badkey)
  [ "${VORN_NO_BUILD:-0}" = 1 ] || cmake --build "$BUILD" -j "$JOBS" --target vorn-release
  RELEASER=$BUILD/tools/vorn-release/vorn-release
  KEY=$BUILD/sample-release-key
  [ -f "$KEY" ] || "$RELEASER" key "$KEY" > /dev/null
  VORN_UPDATE_SIGNER=$("$RELEASER" public "$KEY")
  export VORN_UPDATE_SIGNER VORN_USER=${VORN_USER:-guest} VORN_PASS=${VORN_PASS:-guest}
  ;;
esac
if [ "${VORN_RUN_UPDATE:-0}" = 1 ] || [ "${VORN_RUN_UPDATE:-0}" = tampered ]; then
  INSTALLED=$(cd "$BUILD" && pwd)/sample-install/vorn-client
  export XDG_DATA_HOME=$(cd "$BUILD" && pwd)/sample-user
  COPY=$XDG_DATA_HOME/vorn-client/release
  rm -rf "$INSTALLED" "$COPY"
  mkdir -p "$INSTALLED/bin" "$INSTALLED/share/vorn-client" "$COPY/bin"
  cp "$CLIENT" "$INSTALLED/bin/vorn-client"
  ln -s "$SAMPLE/Data" "$INSTALLED/share/vorn-client/Data"
  cp "$CLIENT" "$COPY/bin/vorn-client"
  "$RELEASER" sign "$INSTALLED" 1 "$KEY"
  "$RELEASER" sign "$COPY" 2 "$KEY"
  [ "$VORN_RUN_UPDATE" != tampered ] || printf 'X' | dd of="$COPY/bin/vorn-client" bs=1 seek=4096 conv=notrunc status=none
  CLIENT=$INSTALLED/bin/vorn-client
  echo "run.sh: release 2 waits in $COPY; the client starts as release 1 from $INSTALLED"
fi

# [SECTION] The update job, from the web front's release folder

if [ "${VORN_RUN_UPDATE:-0}" = job ] || [ "${VORN_RUN_UPDATE:-0}" = job-badkey ]; then
  INSTALLED=$(cd "$BUILD" && pwd)/sample-install/vorn-client
  export XDG_DATA_HOME=$(cd "$BUILD" && pwd)/sample-user
  NEXT=$(cd "$BUILD" && pwd)/sample-release/vorn-client
  RELEASES=$(cd "$BUILD" && pwd)/sample-releases
  rm -rf "$INSTALLED" "$NEXT" "$RELEASES" "$XDG_DATA_HOME/vorn-client/release" "$XDG_DATA_HOME/vorn-client/release.parts"
  mkdir -p "$INSTALLED/bin" "$INSTALLED/share/vorn-client" "$NEXT/bin" "$NEXT/share/vorn-client"
  cp "$CLIENT" "$INSTALLED/bin/vorn-client"
  ln -s "$SAMPLE/Data" "$INSTALLED/share/vorn-client/Data"
  "$RELEASER" sign "$INSTALLED" 1 "$KEY"
  cp "$CLIENT" "$NEXT/bin/vorn-client"
  echo "Release 2 of the sample install." > "$NEXT/share/vorn-client/release-notes.txt"
  SIGNER_KEY=$KEY
  if [ "$VORN_RUN_UPDATE" = job-badkey ]; then
    SIGNER_KEY=$BUILD/sample-other-key
    [ -f "$SIGNER_KEY" ] || "$RELEASER" key "$SIGNER_KEY" > /dev/null
  fi
  "$RELEASER" sign "$NEXT" 2 "$SIGNER_KEY" 1898 > /dev/null
  "$RELEASER" publish "$NEXT" "$RELEASES"
  RELEASE_ARGS=(--releases "$RELEASES")
  CLIENT=$INSTALLED/bin/vorn-client
  echo "run.sh: release 2 waits on the web front; the client starts as release 1 from $INSTALLED"
fi

pids=()
client_pid=""
stop() {
  trap - EXIT INT TERM
  if [ -n "$client_pid" ]; then
    kill -- "-$client_pid" 2>/dev/null || kill "$client_pid" 2>/dev/null || true
    wait "$client_pid" 2>/dev/null || true
  fi
  if [ ${#pids[@]} -gt 0 ]; then
    kill "${pids[@]}" 2>/dev/null || true
    wait "${pids[@]}" 2>/dev/null || true
    echo "run.sh: test server stopped"
  fi
  [ -n "${RUN_DIR:-}" ] && rm -rf "$RUN_DIR"
}
trap 'stop' EXIT
trap 'stop; exit 130' INT
trap 'stop; exit 143' TERM

# Starts the test server on `port` and `port + 1000` (the server list's first row dials its
# port + 1000, the second the port itself); false when either does not come up
# (a port in use ends it at once). The servers are not dialled to check: each serves one
# client at a time.
start_servers() {
  local port=$1 p up
  local -a more=()
  read -r -a more <<< "${VORN_SERVER_ARGS:-}"
  rm -f "$FRONT_FILE"
  for p in "$port" $((port + 1000)); do
    # The first also runs the web front (HTTPS with a test CA, and plain HTTP).
    # Each serves the chat rooms of its row: 55980 plus the row's world offset (0 or 1000).
    if [ "$p" = "$port" ]; then "$SERVER" --port "$p" --front "$FRONT_FILE" --chat-rooms 55980 "${RELEASE_ARGS[@]}" "${more[@]}" >> "$LOG" 2>&1 &
    else "$SERVER" --port "$p" --chat-rooms 56980 "${more[@]}" >> "$LOG" 2>&1 &
    fi
    pids+=($!)
  done
  # Up when both say so, or when both still run after a while (a taken port ends one at once).
  for _ in $(seq 40); do
    up=0
    for p in "$port" $((port + 1000)); do
      grep -q "127.0.0.1:$p " "$LOG" 2>/dev/null && up=$((up + 1))
    done
    [ "$up" = 2 ] && return 0
    for p in "${pids[@]}"; do kill -0 "$p" 2>/dev/null || return 1; done
    sleep 0.05
  done
  return 0
}

LOG=$BUILD/sample-server.log
# The front's address file and its test CA are the run's own: runs side by side (the tests
# run several) must not trust or dial each other's front.
RUN_DIR=$(mktemp -d "${TMPDIR:-/tmp}/vorn-run.XXXXXX")
FRONT_FILE=$RUN_DIR/front.txt
: > "$LOG"
port=""
for _ in 1 2 3 4 5 6 7 8; do
  try=$((20000 + RANDOM % 28000))
  if start_servers "$try"; then port=$try; break; fi
  kill "${pids[@]}" 2>/dev/null || true
  wait "${pids[@]}" 2>/dev/null || true
  pids=()
done
if [ -z "$port" ]; then
  echo "run.sh: the test server did not start" >&2
  exit 1
fi
echo "run.sh: test server ${pids[*]} on 127.0.0.1:$port and :$((port + 1000)) (log: $LOG), sample data in $SAMPLE"
echo "run.sh: sample account guest, password guest (a new account is made with the password it first logs in with)"
# The chat rooms' ports are fixed (the client dials them), so a second run on this machine
# finds them taken; say so here, or the friends' Chat only answers that no room could be made.
if grep -q '^vorn-testserver: no chat rooms on port' "$LOG"; then
  echo "run.sh: the chat rooms' port 55980 or 56980 is taken (another run on this machine?): the friend window's Chat makes no room in this run" >&2
fi

export VORN_BUNDLE_DATA=$SAMPLE VORN_SERVER=127.0.0.1:$port
for _ in $(seq 40); do [ -s "$FRONT_FILE" ] && break; sleep 0.05; done
# The client reaches the front over HTTPS and trusts its test CA (unless told of another front).
if [ -s "$FRONT_FILE" ] && [ -z "${VORN_FRONT:-}${VORN_FRONT_HTTPS:-}" ]; then
  export VORN_FRONT_HTTPS=$(sed -n 's/^https=//p' "$FRONT_FILE") VORN_FRONT_CA=$(sed -n 's/^ca=//p' "$FRONT_FILE")
fi
# The installed release updates itself from the front's release folder, as its update.txt says.
if [ ${#RELEASE_ARGS[@]} -gt 0 ]; then
  echo "$(sed -n 's/^https=//p' "$FRONT_FILE")/releases/" > "$INSTALLED/share/vorn-client/update.txt"
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy VORN_OFFSCREEN=1
  if [ -z "${VORN_SHOT:-}" ]; then
    mkdir -p "$BUILD/sample-shots"
    export VORN_SHOT=$BUILD/sample-shots/world.png VORN_SHOTS=${VORN_SHOTS:-3} VORN_SHOT_GAP=${VORN_SHOT_GAP:-2}
    export VORN_SHOT_AT=${VORN_SHOT_AT:-8}
    # The hero steps out of the crowd round the start, so that the pictures show him in the world.
    # A run that plays the player itself (scripted input, typing, a bot of its own or a talk)
    # keeps the hero to it.
    [ -n "${VORN_INPUT:-}${VORN_TYPE:-}${VORN_BOT:-}${VORN_TALK:-}" ] || export VORN_BOT=goto VORN_GOTO=${VORN_GOTO:-131,119}
  fi
  # A script of inputs may play the login screen itself, so it logs in only when told to.
  [ -n "${VORN_INPUT:-}${VORN_TYPE:-}" ] || export VORN_USER=${VORN_USER:-guest} VORN_PASS=${VORN_PASS:-guest}
  echo "run.sh: no display: running offscreen; screenshots go to $(dirname "$VORN_SHOT")"
fi

# In the background, so that a signal reaches the trap at once and stops both; in a process
# group of its own, which the new copy an update restarts into shares.
set -m
"$CLIENT" "$@" &
client_pid=$!
set +m
set +e
wait "$client_pid"
code=$?
# After an update's restart the new copy plays on in that group: the servers stay while it runs.
while kill -0 -- "-$client_pid" 2>/dev/null; do sleep 0.5; done
set -e
client_pid=""
exit "$code"
