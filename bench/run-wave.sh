#!/usr/bin/env bash
# Builds and runs the sound edit benchmark under Wine beside sox doing the
# same edits to the same 200 MB file (16-bit stereo at 44.1 kHz), both sides
# timed from opening the file to the result written, and prints the ratio of
# each edit's time to sox's (goal: at most 1.2).
#
#   bench/run-wave.sh [megabytes]
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/bench-env.sh"
build_bench wave_bench
megabytes=${1:-200}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
seconds=$((megabytes * 1024 * 1024 / 176400))
sox -n -r 44100 -c 2 -b 16 "$work/big.wav" synth "$seconds" sine 440 vol 0.3

time_of() {  # prints the seconds a command takes
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}

sox_amplify=$(time_of sox "$work/big.wav" "$work/sox_amp.wav" vol 2.0)
sox_convert=$(time_of sox -D "$work/big.wav" -b 8 "$work/sox_8.wav")
rm -f "$work/sox_amp.wav" "$work/sox_8.wav"
winpath() { echo "Z:$(printf '%s' "$1" | tr / '\\')"; }
ours=$(/usr/lib/wine/wine64 "$BUILD_DIR/bench/wave_bench.exe" "$(winpath "$work/big.wav")" \
       "$(winpath "$work/ours.wav")")
echo "$ours"
amplify=$(echo "$ours" | awk '/FxAmplify/ {print $2}')
convert=$(echo "$ours" | awk '/FxConvertBits/ {print $2}')
printf 'sox vol 2.0        %.3f s   ratio %.2f  (goal: at most 1.20)\n' "$sox_amplify" "$(echo "$amplify / $sox_amplify" | bc -l)"
printf 'sox -b 8           %.3f s   ratio %.2f  (goal: at most 1.20)\n' "$sox_convert" "$(echo "$convert / $sox_convert" | bc -l)"
