#!/bin/sh
# Makes the sound tests' input files with sox, lame and mpg123 into the
# folder given (the test program's scratch folder "wave").
set -eu
dir=$1
rm -rf "$dir"
mkdir -p "$dir/out"
cd "$dir"
sox -n -r 8000 -c 1 -b 8 tone8.wav synth 0.05 sine 440
sox -n -r 44100 -c 2 -b 16 tone16.wav synth 0.1 sine 440
sox -n -r 22050 -c 2 -b 32 -t wavpcm tone32.wav synth 0.05 sine 440
sox -n -r 8000 -c 1 -b 24 tone24.wav synth 0.01 sine 440
sox -n -r 8000 -c 6 -b 16 six.wav synth 0.01 sine 440
# One second of 440 Hz at 44.1 kHz stereo, as MP3, and its decoding by mpg123.
sox -n -r 44100 -c 2 -b 16 mp3src.wav synth 1 sine 440 vol 0.5
lame --quiet -b 128 mp3src.wav tone.mp3
mpg123 -q -w tone_mpg123.wav tone.mp3
sox -n -r 48000 -c 2 -b 16 src48.wav synth 0.5 sine 440
lame --quiet -b 128 src48.wav tone48.mp3
sox -n -r 44100 -c 1 -b 16 srcmono.wav synth 0.5 sine 440
lame --quiet -m m -b 64 srcmono.wav mono.mp3
