#!/usr/bin/env bash
# Renders each of the game's sound effects and its tune through SDL's disk
# audio driver (what would have come out of the speakers, as raw 44.1 kHz
# 16-bit stereo samples), turns each into a WAV file with sox and prints sox's
# figures for it, so one can check that every sound is there, is not clipped
# and lasts about as long as it should.
#
#   tools/listen.sh [output folder]      (default: a new temporary folder)
#
# VORLA_LISTEN_BUILD names the build folder to use (default build-listen).
# The tune plays in real time, about a minute.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VORLA_LISTEN_BUILD:-build-listen}
out=${1:-$(mktemp -d -t vorla-listen.XXXXXX)}
mkdir -p "$out"

command -v sox >/dev/null || { echo "sox is needed (apt-get install sox)" >&2; exit 1; }
cmake -S . -B "$build" -G Ninja -DVORLA_BENCH=OFF -DVORLA_ASSETGEN=OFF >/dev/null
cmake --build "$build" --target test_audio >/dev/null

# id, name, length the game expects in seconds
sounds=(
  "SOUND:101 SoundGrow 0.22"
  "SOUND:102 SoundRemove 0.50"
  "SOUND:103 SoundMiss 0.36"
  "SOUND:104 SoundAlarm 0.57"
  "SOUND:105 SoundCheer 1.87"
  "SOUND:106 SoundChange 0.15"
  "SOUND:107 SoundFail 2.14"
  "MIDI:201 Tune -"
)

for entry in "${sounds[@]}"; do
  read -r item name expected <<<"$entry"
  base="$out/${item/:/}"
  rm -f "$base.raw"
  if ! QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$base.raw" VORLA_LISTEN="$item" \
      "$build/tests/test_audio" --gtest_also_run_disabled_tests \
      --gtest_filter='ListenTest.DISABLED_PlayOneSoundToItsEnd' >"$base.log" 2>&1; then
    echo "$item: playing failed, see $base.log" >&2
    exit 1
  fi
  sox -q -t raw -r 44100 -e signed-integer -b 16 -c 2 -L "$base.raw" "$base.wav"
  # The output runs a moment before and after the sound: cut that silence.
  sox -q "$base.wav" "$base.trimmed.wav" silence 1 1 -75d reverse silence 1 1 -75d reverse
  echo "== $item $name (expected length: $expected s)"
  grep -h "tune played" "$base.log" || true
  sox "$base.trimmed.wav" -n stat 2>&1 |
    grep -E "^(Length \(seconds\)|Maximum amplitude|Minimum amplitude|RMS     amplitude)"
done
echo "WAV files in $out"
