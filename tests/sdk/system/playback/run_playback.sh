#!/bin/sh
# Real playback: first without a sound server (the program must run silent),
# then under a private PulseAudio server with a null sink, whose monitor parec
# records; the recording must hold about 0.5 s of the 440 Hz tone.
#   run_playback.sh <wine loader> <WavePlayback.exe> <scratch folder> <analyser.py>
set -eu
wine=$1
exe=$2
dir=$3
analyse=$4
rm -rf "$dir"
mkdir -p "$dir/run"
sox -n -r 44100 -c 2 -b 16 "$dir/tone.wav" synth 0.5 sine 440 vol 0.5
tone="Z:$(printf '%s' "$dir/tone.wav" | tr / '\\')"

PULSE_SERVER="unix:$dir/none.sock" "$wine" "$exe" silent "$tone"

export HOME="$dir" XDG_RUNTIME_DIR="$dir/run"
pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
    -L "module-null-sink sink_name=testsink" \
    -L "module-native-protocol-unix socket=$dir/pulse.sock auth-anonymous=1" >"$dir/pulse.log" 2>&1 &
server=$!
recorder=
stop() {
    [ -n "$recorder" ] && kill "$recorder" 2>/dev/null || true
    kill "$server" 2>/dev/null || true
    wait 2>/dev/null || true
}
trap stop EXIT
export PULSE_SERVER="unix:$dir/pulse.sock"
tries=0
until pactl info >/dev/null 2>&1; do
    tries=$((tries + 1))
    [ "$tries" -lt 50 ] || { echo "no sound server"; exit 1; }
    sleep 0.1
done
parec --latency-msec=20 --device=testsink.monitor --format=s16le --rate=44100 --channels=2 >"$dir/record.raw" &
recorder=$!
sleep 0.5
"$wine" "$exe" device "$tone"
sleep 1
# parec writes out what it holds when interrupted.
kill -INT "$recorder"
wait "$recorder" || true
recorder=
/usr/bin/python3 "$analyse" "$dir/record.raw"
