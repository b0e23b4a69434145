#!/bin/sh
# Real playback: first without a sound server (the program must run silent),
# then under a private PulseAudio server with a null sink, whose monitor parec
# records; the recording must hold about 0.5 s of the 440 Hz tone.
#   run_playback.sh <wine loader> <WavePlayback.exe> <scratch folder> <analyser.py>
#
# The recording is judged by what it holds, so it must surely cover the whole
# playback: the program starts only once the monitor's data is reaching the
# file, and the recorder stops only once the file has grown by a second of
# sound after the program ended. Fixed sleeps did not do that on a busy
# machine: a late recorder or one still holding its data made a silent file.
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

# 16-bit stereo at 44.1 kHz.
bytes_per_second=176400
size_of() {
    stat -c %s "$1" 2>/dev/null || echo 0
}
# Waits until the file holds at least the given size; at most the given
# number of tenths of a second.
wait_for_size() {
    tenths=0
    while [ "$(size_of "$1")" -lt "$2" ]; do
        tenths=$((tenths + 1))
        [ "$tenths" -lt "$3" ] || return 1
        sleep 0.1
    done
}

export HOME="$dir" XDG_RUNTIME_DIR="$dir/run"
# Only the null sink and the socket: no module suspends the idle sink, no
# stored volume applies to the program's stream.
pulseaudio -n -v --daemonize=no --exit-idle-time=-1 --use-pid-file=no --disallow-exit \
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
until pactl list short sinks 2>/dev/null | grep -q testsink; do
    tries=$((tries + 1))
    [ "$tries" -lt 300 ] || { echo "no sound server"; cat "$dir/pulse.log"; exit 1; }
    sleep 0.1
done
parec --latency-msec=20 --device=testsink.monitor --format=s16le --rate=44100 --channels=2 >"$dir/record.raw" &
recorder=$!
# The idle null sink's monitor delivers silence in real time: a tenth of a
# second of it in the file shows the recording runs.
wait_for_size "$dir/record.raw" $((bytes_per_second / 10)) 300 || {
    echo "the recorder delivers nothing"; cat "$dir/pulse.log"; exit 1; }
status=0
"$wine" "$exe" device "$tone" || status=$?
ended=$(size_of "$dir/record.raw")
wait_for_size "$dir/record.raw" $((ended + bytes_per_second)) 300 || {
    echo "the recorder stopped delivering"; cat "$dir/pulse.log"; exit 1; }
# parec writes out what it holds when interrupted.
kill -INT "$recorder"
wait "$recorder" || true
recorder=
echo "recorded $(size_of "$dir/record.raw") bytes, $ended when the program ended"
result=0
/usr/bin/python3 "$analyse" "$dir/record.raw" || result=$?
if [ "$status" -ne 0 ] || [ "$result" -ne 0 ]; then
    grep -E "Created input|Freeing input|Created output|sink-input|underrun|suspend" "$dir/pulse.log" || true
    exit 1
fi
