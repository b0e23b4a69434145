# Finds the sounding stretch of a raw 16-bit stereo 44.1 kHz recording and
# checks that it lasts about 0.5 s and holds 440 Hz (by its zero crossings).
import struct
import sys

RATE = 44100
with open(sys.argv[1], "rb") as f:
    raw = f.read()
left = struct.unpack("<%dh" % (len(raw) // 4 * 2), raw[: len(raw) // 4 * 4])[0::2]
loud = [i for i, v in enumerate(left) if abs(v) > 2000]
if not loud:
    print("the recording is silent (%d frames)" % len(left))
    sys.exit(1)
first, last = loud[0], loud[-1]
seconds = (last - first) / RATE
segment = left[first:last]
crossings = sum(1 for a, b in zip(segment, segment[1:]) if (a < 0) != (b < 0))
# A moment of underrun on a busy machine leaves a gap: the pitch is taken
# over the sounding samples only.
sounding = sum(1 for i in range(0, len(segment), 100) if max(abs(v) for v in segment[i:i + 100]) > 2000)
hz = crossings / 2 / (sounding * 100 / RATE) if sounding else 0
sounding_s = sounding * 100 / RATE
print("sound from %.3f s for %.3f s (%.3f s sounding) at %.1f Hz" % (first / RATE, seconds, sounding_s, hz))
# Wine's DirectSound stops the stream once its cursor, which runs a little
# ahead of what is heard, reaches the end: up to about 60 ms of the tail may
# be cut. A busy machine may add underrun gaps, which stretch the span but not
# the sounding time.
ok = 0.42 <= sounding_s <= 0.56 and seconds <= 0.8 and abs(hz - 440) <= 440 * 0.03
sys.exit(0 if ok else 1)
