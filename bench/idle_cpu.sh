#!/usr/bin/env bash
# Processor time of the running game over 10 s while it waits for the player,
# with the music playing and with the music off. A whole-process measurement:
# the game runs headless, its sound going through SDL's disk driver into
# /dev/null (which plays in real time, so the synthesiser does all its work).
# Music off: the sound output is open for the effects, but the tune cannot be
# written to the temporary folder, so no music starts and its timer stays off;
# no device: no sound output at all.
# Goals: under 5 % of one core with music, under 2 % without.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target vorla2 >/dev/null
seconds=${SECONDS_TO_MEASURE:-10}
hz=$(getconf CLK_TCK)

measure() {
  local label=$1; shift
  local tmp run
  tmp=$(mktemp -d); run=$(mktemp -d)
  env QT_QPA_PLATFORM=offscreen TMPDIR="$tmp" XDG_RUNTIME_DIR="$run" "$@" ./build/vorla2 2>/dev/null &
  local pid=$!
  sleep 2
  local a b
  a=$(awk '{print $14 + $15}' /proc/$pid/stat)
  sleep "$seconds"
  b=$(awk '{print $14 + $15}' /proc/$pid/stat)
  kill -KILL $pid 2>/dev/null || true
  wait $pid 2>/dev/null || true
  rm -rf "$tmp" "$run"
  awk -v d=$((b - a)) -v hz="$hz" -v s="$seconds" -v l="$label" \
    'BEGIN { printf "%-12s %6.2f %% of one core (%d ticks in %d s)\n", l, 100 * d / (hz * s), d, s }'
}

measure "music on" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null
notafolder=$(mktemp)
measure "music off" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null TMPDIR="$notafolder"
rm -f "$notafolder"
measure "no device" SDL_AUDIODRIVER=nosuchdriver
