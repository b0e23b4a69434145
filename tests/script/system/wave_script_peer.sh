#!/bin/sh
# sox must read the WAV file that the Wave fixture program edited and saved:
# 16-bit stereo at 44.1 kHz, the MP3's length less the 4410 frames cut.
set -eu
file=$1
test "$(sox --i -c "$file")" = 2
test "$(sox --i -r "$file")" = 44100
test "$(sox --i -b "$file")" = 16
samples=$(sox --i -s "$file")
test "$samples" -gt 30000
test "$samples" -lt 50000
sox "$file" -n stat 2>&1 | grep -q "Maximum amplitude"
