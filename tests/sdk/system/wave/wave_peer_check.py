# Reads the WAVE files that sdk_system_tests saved with Python's wave module
# and with sox, as readers other than the system's own, and checks what they
# hold against the sox-made inputs.
import os
import struct
import subprocess
import sys
import wave

folder = sys.argv[1]
failures = []


def check(what, got, want):
    if got != want:
        failures.append("%s: got %r, want %r" % (what, got, want))


def frames_of(path):
    with wave.open(path, "rb") as w:
        return (w.getnchannels(), w.getsampwidth(), w.getframerate(),
                w.readframes(w.getnframes()))


def sox_info(path, option):
    out = subprocess.run(["sox", "--i", option, path], capture_output=True, text=True)
    return out.stdout.strip() if out.returncode == 0 else "error: " + out.stderr.strip()


out = os.path.join(folder, "out")
for name in ["tone8.wav", "tone16.wav", "tone32.wav"]:
    saved = os.path.join(out, "saved_" + name)
    check(name, frames_of(saved), frames_of(os.path.join(folder, name)))
    check(name + " sox rate", sox_info(saved, "-r"), sox_info(os.path.join(folder, name), "-r"))

channels, width, rate, data = frames_of(os.path.join(out, "new1.wav"))
check("new1 format", (channels, width, rate), (1, 2, 8000))
check("new1 samples", struct.unpack("<8h", data), (0, 0, 0, -300, 0, 0, 0, 0))

# Python 3.11's wave refuses the extensible form: sox reads it, and the
# chunks are checked by hand.
six = os.path.join(out, "new6.wav")
check("new6 channels", sox_info(six, "-c"), "6")
check("new6 rate", sox_info(six, "-r"), "48000")
check("new6 samples", sox_info(six, "-s"), "480")
with open(six, "rb") as f:
    raw = f.read()
tag, ch, sr, byterate, align, bits, extra, valid, mask = struct.unpack("<HHIIHHHHI", raw[20:44])
check("new6 fmt", (tag, ch, sr, byterate, align, bits, extra, valid, mask),
      (0xFFFE, 6, 48000, 576000, 12, 16, 22, 16, 0x3F))
check("new6 sample", struct.unpack("<h", raw[68 + 12 + 10:68 + 12 + 12])[0], 1234)

for line in failures:
    print(line)
sys.exit(1 if failures else 0)
