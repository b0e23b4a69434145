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
BLOCK = 100
blocks = [max(abs(v) for v in segment[i:i + BLOCK]) > 2000 for i in range(0, len(segment), BLOCK)]
sounding = sum(blocks)
# A moment of underrun on a busy machine leaves a gap: the pitch is taken
# from the zero crossings inside the sounding stretches only, away from the
# blocks at their edges, which are partly silent.
inner = [b and (i == 0 or blocks[i - 1]) and (i + 1 == len(blocks) or blocks[i + 1])
         for i, b in enumerate(blocks)]
pairs = 0
crossings = 0
for i in range(len(segment) - 1):
    if inner[i // BLOCK] and inner[(i + 1) // BLOCK]:
        pairs += 1
        crossings += (segment[i] < 0) != (segment[i + 1] < 0)
hz = crossings / 2 / (pairs / RATE) if pairs else 0
sounding_s = sounding * BLOCK / RATE
print("sound from %.3f s for %.3f s (%.3f s sounding) at %.1f Hz" % (first / RATE, seconds, sounding_s, hz))
# Wine's DirectSound stops the stream once its cursor, which runs a little
# ahead of what is heard, reaches the end: up to about 60 ms of the tail may
# be cut. A busy machine may add underrun gaps, which stretch the span but not
# the sounding time.
ok = 0.42 <= sounding_s <= 0.56 and seconds <= 0.8 and abs(hz - 440) <= 440 * 0.03
sys.exit(0 if ok else 1)
