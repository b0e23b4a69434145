// SWave's range edits on file-backed sounds, with exact sample values: the
// selection's limits, each edit over all channels and over one, progress and
// cancel, temporary files that stop taking writes, and a 50 MB sound.
#include <gtest/gtest.h>

#include <math.h>

#include "WaveSamples.h"
#include "WaveTestSupport.h"

using namespace wavetest;

namespace {

// A stereo 16-bit sound of n frames: left 10 x frame, right -(10 x frame).
std::string Ramp(int n)
{
    std::vector<int> v;
    for (int i = 0; i < n; i++) {
        v.push_back(10 * i);
        v.push_back(-10 * i);
    }
    return Samples16(v);
}

// An ASSERT in a helper returns from the helper alone, so a failed load is recorded as a failure
// but the calling test still goes on with its next line. The false argument asks for a file-backed
// sound, the kind the edits accept.
void OpenRamp(SWave& wave, int n)
{
    ASSERT_TRUE(LoadBytes(wave, WaveBytes(Fmt(), Ramp(n)), false));
}

// Reads the sound back through GetFrameValue rather than from the raw bytes, so the same helper
// serves 8, 16 and 32-bit sounds. Padding that an edit adds at the end of a channel shows up as
// zeros in the list.
std::vector<int> Channel(SWave& wave, int channel)
{
    std::vector<int> v;
    for (uint32_t f = 0; f < wave.GetLength(); f++)
        v.push_back((int)wave.GetFrameValue(channel, nullptr, f));
    return v;
}

// The end is left out in both directions: Seq(0, 50, 10) gives 0, 10, 20, 30, 40 and Seq(0, -50,
// -10) gives 0 to -40. The step must not be 0, since with from above to the loop would not end.
std::vector<int> Seq(int from, int to, int step)
{
    std::vector<int> v;
    for (int i = from; step > 0 ? i < to : i > to; i += step)
        v.push_back(i);
    return v;
}

// The first list is taken by value, so appending to it leaves the caller's list as it was and
// calls can be nested.
std::vector<int> Join(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Collects what an edit reports. With cancelAt left at -1 no report matches, so the edit runs to
// its end.
struct Recorder {
    std::vector<int> percents;
    int cancelAt = -1;  // the report (0 = first) that answers false
};

// The report is stored before the test, so size() - 1 is its own index: with cancelAt 5 the sixth
// report answers false, and the list then holds six entries.
bool Record(int percent, void* user)
{
    Recorder* r = static_cast<Recorder*>(user);
    r->percents.push_back(percent);
    return (int)r->percents.size() - 1 != r->cancelAt;
}

TEST(WaveEditTest, SelectionLimits)
{
    SWave wave;
    OpenRamp(wave, 100);
    EXPECT_TRUE(wave.FxSelect(-1, 0, 100, nullptr, nullptr));
    // The position just past the last of the 100 frames is accepted with a count of 0; it serves
    // as an insertion point. One frame further, as in the 101 case below, is refused even with
    // nothing selected.
    EXPECT_TRUE(wave.FxSelect(1, 100, 0, nullptr, nullptr));
    EXPECT_FALSE(wave.FxSelect(-1, 50, 51, nullptr, nullptr));
    EXPECT_FALSE(wave.FxSelect(-1, 101, 0, nullptr, nullptr));
    EXPECT_FALSE(wave.FxSelect(2, 0, 1, nullptr, nullptr));
    EXPECT_FALSE(wave.FxSelect(-2, 0, 1, nullptr, nullptr));
    // Start plus count must not be summed in 32 bits: 0xFFFFFFF0 + 0x20 wraps to 0x10, and 10 +
    // 0xFFFFFFFF wraps to 9. Both wrapped sums are below 100 and would pass a plain comparison
    // with the length.
    EXPECT_FALSE(wave.FxSelect(-1, 0xFFFFFFF0u, 0x20, nullptr, nullptr));
    EXPECT_FALSE(wave.FxSelect(-1, 10, 0xFFFFFFFFu, nullptr, nullptr));

    // Held in memory: every edit is refused and nothing changes.
    SWave memory;
    ASSERT_TRUE(LoadBytes(memory, WaveBytes(Fmt(), Ramp(100)), true));
    SFileMem scratch;
    scratch.New(8);
    EXPECT_FALSE(memory.FxSelect(-1, 0, 10, nullptr, nullptr));
    EXPECT_FALSE(memory.FxCopy(&scratch));
    EXPECT_FALSE(memory.FxCut(&scratch));
    EXPECT_FALSE(memory.FxPaste(&scratch));
    EXPECT_FALSE(memory.FxDelete());
    EXPECT_FALSE(memory.FxInsert(5));
    EXPECT_FALSE(memory.FxMute());
    EXPECT_FALSE(memory.FxAmplify(2.0));
    EXPECT_FALSE(memory.FxReverse());
    EXPECT_FALSE(memory.FxConvertBits(8, nullptr));
    EXPECT_FALSE(memory.FxDolbySurroundRotation(1.57, 1, false));
    EXPECT_EQ(Ramp(100), DataOf(memory));
}

TEST(WaveEditTest, DeleteAllChannelsOrOne)
{
    SWave wave;
    OpenRamp(wave, 20);
    // Frames 5 to 14 go, which hold 50 to 140 on the left. What stays is 0 to 40 followed by 150
    // to 190, and both channels close up together.
    ASSERT_TRUE(wave.FxSelect(-1, 5, 10, nullptr, nullptr));
    ASSERT_TRUE(wave.FxDelete());
    EXPECT_EQ(10u, wave.GetLength());
    EXPECT_EQ(Join(Seq(0, 50, 10), Seq(150, 200, 10)), Channel(wave, 0));
    EXPECT_EQ(Join(Seq(0, -50, -10), Seq(-150, -200, -10)), Channel(wave, 1));

    OpenRamp(wave, 20);
    // A frame holds a sample of both channels, so deleting from one cannot shorten the sound. The
    // right channel's later samples move forward by ten, its last ten become 0, and the length
    // stays at 20.
    ASSERT_TRUE(wave.FxSelect(1, 5, 10, nullptr, nullptr));
    ASSERT_TRUE(wave.FxDelete());
    EXPECT_EQ(20u, wave.GetLength());
    EXPECT_EQ(Seq(0, 200, 10), Channel(wave, 0));
    EXPECT_EQ(Join(Join(Seq(0, -50, -10), Seq(-150, -200, -10)), std::vector<int>(10, 0)),
              Channel(wave, 1));
}

TEST(WaveEditTest, InsertSilenceKeepsTheDataExactly)
{
    SWave wave;
    OpenRamp(wave, 1000);
    // An edit works on the last selection made, so a test sets one first. A count of 0 marks a
    // place without marking frames for removal.
    ASSERT_TRUE(wave.FxSelect(-1, 0, 0, nullptr, nullptr));
    ASSERT_TRUE(wave.FxInsert(10));
    EXPECT_EQ(1010u, wave.GetLength());
    // Ten stereo 16-bit frames are 40 zero bytes, and the old data follows them unchanged.
    EXPECT_EQ(std::string(40, '\0') + Ramp(1000), DataOf(wave));
    EXPECT_FALSE(wave.FxInsert(0));

    // A selection is deleted first; one channel moves alone.
    OpenRamp(wave, 10);
    // The left channel loses 20, 30 and 40 and closes up with three zeros at its end; then four
    // zeros go in at frame 2. Its seven real samples and four new ones need 11 frames, but the
    // sound grows by the full four to 14, and the right channel gets four zeros at its end.
    ASSERT_TRUE(wave.FxSelect(0, 2, 3, nullptr, nullptr));
    ASSERT_TRUE(wave.FxInsert(4));
    EXPECT_EQ(0u, wave.GetSelectionCount());
    EXPECT_EQ(14u, wave.GetLength());
    EXPECT_EQ(std::vector<int>({0, 10, 0, 0, 0, 0, 50, 60, 70, 80, 90, 0, 0, 0}), Channel(wave, 0));
    EXPECT_EQ(Join(Seq(0, -100, -10), std::vector<int>(4, 0)), Channel(wave, 1));

    // 8-bit silence is the byte 128.
    Fmt byte;
    byte.channels = 1;
    byte.bits = 8;
    ASSERT_TRUE(LoadBytes(wave, WaveBytes(byte, "\x01\x02\x03"), false));
    ASSERT_TRUE(wave.FxSelect(-1, 1, 0, nullptr, nullptr));
    ASSERT_TRUE(wave.FxInsert(2));
    EXPECT_EQ(std::string("\x01\x80\x80\x02\x03"), DataOf(wave));
}

TEST(WaveEditTest, CutThenPasteRestoresAndCopyWritesFramesOrSamples)
{
    SWave wave;
    OpenRamp(wave, 300);
    SFileMem clip;
    clip.New(0);
    ASSERT_TRUE(wave.FxSelect(-1, 100, 50, nullptr, nullptr));
    ASSERT_TRUE(wave.FxCut(&clip));
    // 50 frames of 4 bytes each.
    EXPECT_EQ(200, clip.GetSize());
    EXPECT_EQ(250u, wave.GetLength());
    // The count stays 50 although those frames are gone. A paste replaces the selected frames, so
    // the test selects a count of 0 before pasting; otherwise 50 more frames would be lost.
    EXPECT_EQ(50u, wave.GetSelectionCount());
    ASSERT_TRUE(wave.FxSelect(-1, 100, 0, nullptr, nullptr));
    ASSERT_TRUE(wave.FxPaste(&clip));
    EXPECT_EQ(Ramp(300), DataOf(wave));

    // One channel: copy gives its samples alone; paste puts them back.
    SFileMem mono;
    mono.New(0);
    // Frames 2 to 4 of the right channel hold -20, -30 and -40. The clip has three samples in 6
    // bytes, with nothing in it of the left channel.
    ASSERT_TRUE(wave.FxSelect(1, 2, 3, nullptr, nullptr));
    ASSERT_TRUE(wave.FxCopy(&mono));
    EXPECT_EQ(Samples16({-20, -30, -40}), std::string(mono.GetData(), mono.GetSize()));
    // One selected left sample, the 0 of frame 0, is replaced by three. The length grows by the
    // three pasted samples to 303, not by the difference of two, so the left channel ends with a
    // padding zero.
    ASSERT_TRUE(wave.FxSelect(0, 0, 1, nullptr, nullptr));
    ASSERT_TRUE(wave.FxPaste(&mono));
    EXPECT_EQ(303u, wave.GetLength());
    std::vector<int> left = Channel(wave, 0);
    EXPECT_EQ(std::vector<int>({-20, -30, -40, 10, 20}), std::vector<int>(left.begin(), left.begin() + 5));
    EXPECT_EQ(0, left.back());
    // A trailing partial sample is dropped: 7 bytes paste 3 samples.
    mono.SetData("\x01\0\x02\0\x03\0\x04", 7);
    // With a count of 0 nothing is replaced: the three whole samples go in front of the right
    // channel's old 0 and -10, and the length rises from 303 to 306.
    ASSERT_TRUE(wave.FxSelect(1, 0, 0, nullptr, nullptr));
    ASSERT_TRUE(wave.FxPaste(&mono));
    EXPECT_EQ(306u, wave.GetLength());
    std::vector<int> right = Channel(wave, 1);
    EXPECT_EQ(std::vector<int>({1, 2, 3, 0, -10}), std::vector<int>(right.begin(), right.begin() + 5));
    SFileMem empty;
    empty.New(0);
    EXPECT_FALSE(wave.FxPaste(&empty));
    // An empty selection gives copy nothing to write, and it answers false instead of leaving an
    // empty clip as a success.
    ASSERT_TRUE(wave.FxSelect(-1, 0, 0, nullptr, nullptr));
    EXPECT_FALSE(wave.FxCopy(&clip));
}

TEST(WaveEditTest, MuteAmplifyAndReverseExactly)
{
    SWave wave;
    OpenRamp(wave, 10);
    ASSERT_TRUE(wave.FxSelect(-1, 2, 3, nullptr, nullptr));
    ASSERT_TRUE(wave.FxMute());
    EXPECT_EQ(std::vector<int>({0, 10, 0, 0, 0, 50, 60, 70, 80, 90}), Channel(wave, 0));
    ASSERT_TRUE(wave.FxSelect(1, 6, 2, nullptr, nullptr));
    ASSERT_TRUE(wave.FxMute());
    EXPECT_EQ(std::vector<int>({0, -10, 0, 0, 0, -50, 0, 0, -80, -90}), Channel(wave, 1));
    // Frame 6 was muted on the right alone, so the left sample there must still be 60.
    EXPECT_EQ(60, wave.GetFrameValue(0, nullptr, 6));

    ASSERT_TRUE(LoadBytes(wave, WaveBytes(Fmt(), Samples16({20000, -20000, 301, -301, 5, 7})), false));
    ASSERT_TRUE(wave.FxSelect(-1, 0, 2, nullptr, nullptr));
    // Doubling 20000 gives 40000, which is held at 32767, and -40000 is held at -32768; without
    // the clamp the values would wrap to the other sign. 301 becomes 602, and 5 and 7 lie outside
    // the two selected frames.
    ASSERT_TRUE(wave.FxAmplify(2.0));
    EXPECT_EQ(Samples16({32767, -32768, 602, -602, 5, 7}), DataOf(wave));
    // Frame 1 of the right channel holds -602 by now, so half of it is -301, while the left 602
    // beside it must stay.
    ASSERT_TRUE(wave.FxSelect(1, 1, 1, nullptr, nullptr));
    ASSERT_TRUE(wave.FxAmplify(0.5));
    EXPECT_EQ(Samples16({32767, -32768, 602, -301, 5, 7}), DataOf(wave));
    ASSERT_TRUE(wave.FxSelect(-1, 0, 0, nullptr, nullptr));
    EXPECT_FALSE(wave.FxAmplify(2.0));

    OpenRamp(wave, 10);
    // Frames 1 to 8 swap ends, so the first and last frames keep 0 and 90. An off-by-one in the
    // range would move one of them.
    ASSERT_TRUE(wave.FxSelect(-1, 1, 8, nullptr, nullptr));
    ASSERT_TRUE(wave.FxReverse());
    EXPECT_EQ(std::vector<int>({0, 80, 70, 60, 50, 40, 30, 20, 10, 90}), Channel(wave, 0));
    EXPECT_EQ(std::vector<int>({0, -80, -70, -60, -50, -40, -30, -20, -10, -90}), Channel(wave, 1));
    // Works on the result of the reverse above: the right channel starts 0, -80, -70, -60, -50 and
    // turns into -50, -60, -70, -80, 0.
    ASSERT_TRUE(wave.FxSelect(1, 0, 5, nullptr, nullptr));
    ASSERT_TRUE(wave.FxReverse());
    EXPECT_EQ(std::vector<int>({-50, -60, -70, -80, 0, -40, -30, -20, -10, -90}), Channel(wave, 1));
    EXPECT_EQ(std::vector<int>({0, 80, 70, 60, 50, 40, 30, 20, 10, 90}), Channel(wave, 0));
    // A long odd range reverses across chunk pairs.
    OpenRamp(wave, 20001);
    // The ramp's values leave the 16-bit range after frame 3276 (10 x 3277 is 32770), so the
    // expected order is taken from the sound before the edit rather than computed. With 20001
    // frames, the middle one has no partner and stays in place.
    std::vector<int> before = Channel(wave, 0);
    ASSERT_TRUE(wave.FxSelect(-1, 0, 20001, nullptr, nullptr));
    ASSERT_TRUE(wave.FxReverse());
    EXPECT_EQ(std::vector<int>(before.rbegin(), before.rend()), Channel(wave, 0));
}

TEST(WaveEditTest, ConvertBitsInPlaceOrIntoAStream)
{
    SWave wave;
    ASSERT_TRUE(LoadBytes(wave, WaveBytes(Fmt(), Samples16({-32768, 32767, 255, -255, 256, -1})), false));
    ASSERT_TRUE(wave.FxConvertBits(8, nullptr));
    EXPECT_EQ(2, wave.GetFormatFrameSize());
    EXPECT_EQ(8, wave.GetFormatBits());
    const unsigned char* fmt = wave.GetFormat();
    // The byte rate, little-endian at offset 8, must follow the new width: 44100 frames x 2
    // channels x 1 byte. The top byte is made unsigned before the shift, since a value of 128 or
    // more would not fit a signed int.
    EXPECT_EQ(88200u, fmt[8] | fmt[9] << 8 | fmt[10] << 16 | (uint32_t)fmt[11] << 24);
    // Samples are divided by 256 toward zero and stored with 128 added: 32767 gives 127 and byte
    // 0xFF, while 255, -255 and -1 all give 0 and byte 0x80. A right shift would turn -255 and -1
    // into -1. The explicit length is needed because the string begins with a zero byte.
    EXPECT_EQ(std::string("\x00\xFF\x80\x80\x81\x80", 6), DataOf(wave));
    // Widening brings back no lost detail: the left channel now holds -128, 0 and 1, each times 2
    // to the 24th. Going on to 16 bits divides by 65536, so the original 255 comes out as 0.
    ASSERT_TRUE(wave.FxConvertBits(32, nullptr));
    EXPECT_EQ(std::vector<int>({-128 * (1 << 24), 0, 1 << 24}), Channel(wave, 0));
    ASSERT_TRUE(wave.FxConvertBits(16, nullptr));
    EXPECT_EQ(std::vector<int>({-32768, 0, 256}), Channel(wave, 0));
    // Converting to the width the sound already has is refused, and so is 24 bits.
    EXPECT_FALSE(wave.FxConvertBits(16, nullptr));
    EXPECT_FALSE(wave.FxConvertBits(24, nullptr));

    // Into a stream: a WAVE file of the new width; the sound stays.
    SFileMem out;
    out.New(0);
    std::string before = DataOf(wave);
    ASSERT_TRUE(wave.FxConvertBits(32, &out));
    EXPECT_EQ(16, wave.GetFormatBits());
    EXPECT_EQ(before, DataOf(wave));
    SWave copy;
    // The conversion leaves the stream after its last byte, so it is rewound for Load to begin at
    // the RIFF header.
    out.Seek(0);
    ASSERT_TRUE(copy.Load(&out, true));
    EXPECT_EQ(32, copy.GetFormatBits());
    EXPECT_EQ(std::vector<int>({-32768 * 65536, 0, 256 * 65536}), Channel(copy, 0));

    SWave empty;
    // New gives a sound without frames, and there is nothing to convert in it.
    ASSERT_TRUE(empty.New(1, 8000));
    EXPECT_FALSE(empty.FxConvertBits(8, nullptr));
}

// Stereo samples of one width covering its extremes, values next to them
// and odd negatives (where a shift and a division part), frame-interleaved.
std::string EdgeSamples(int bytes, std::vector<int64_t>* values)
{
    int64_t low = bytes == 1 ? -128 : bytes == 2 ? -32768 : INT32_MIN;
    // Computed in 64 bits, so that negating the 32-bit limit does not overflow: low -128 gives
    // high 127.
    int64_t high = -(low + 1);
    std::vector<int64_t> v = {low, low + 1, high, high - 1, 0, 1, -1, 2, -3, 127, -127, 255, -255, 256, -257};
    // The steps grow about sevenfold (1, 10, 73, 514, 3601 at 16 bits) and spread over the whole
    // range with few samples. The bound of a third of high ends the 8-bit run after 1 and 10.
    for (int64_t step = 1; step <= high / 3; step = step * 7 + 3) {
        v.push_back(step);
        v.push_back(-step);
    }
    // With 256 possible values, 8-bit samples can be tried completely.
    if (bytes == 1) {
        for (int64_t x = low; x <= high; x++)
            v.push_back(x);
    }
    values->clear();
    std::string data;
    for (int64_t x : v) {
        // The fixed list holds values too large for narrow widths. They are clamped first, 255 to
        // 127 at 8 bits, and the clamped value is the one recorded, so expected results start from
        // what the data really contains.
        int64_t held = x < low ? low : x > high ? high : x;
        values->push_back(held);
        unsigned char sample[4];
        EncodeSample(sample, bytes, held);
        data.append(reinterpret_cast<char*>(sample), bytes);
    }
    // Two samples make a stereo frame, so an odd count gets one more zero. At 8 bits, 15 + 4 + 256
    // is 275 and becomes 276.
    if (values->size() % 2 != 0) {
        values->push_back(0);
        unsigned char sample[4];
        EncodeSample(sample, bytes, 0);
        data.append(reinterpret_cast<char*>(sample), bytes);
    }
    return data;
}

// Every width, ratio and channel choice gives what the per-sample rules give
// (ScaledSample, then the width's clamp), and frames outside the selection
// stay as they were.
TEST(WaveEditTest, AmplifyFollowsThePerSampleRulesAtEveryWidth)
{
    // The extreme ratios test the order of scaling and clamping: their products lie far outside an
    // integer's range. INFINITY times a zero sample and NAN times any sample give no number at
    // all, so those cases need a rule of their own.
    const double ratios[] = {2.0, 0.5, -1.0, -3.7, 1.0 / 3, 0.0, 1e10, -1e300, INFINITY, -INFINITY, NAN};
    for (int bytes : {1, 2, 4}) {
        std::vector<int64_t> values;
        std::string data = EdgeSamples(bytes, &values);
        Fmt fmt;
        fmt.bits = bytes * 8;
        uint32_t frames = (uint32_t)(values.size() / 2);
        for (double ratio : ratios) {
            for (int channel : {-1, 0, 1}) {
                SWave wave;
                ASSERT_TRUE(LoadBytes(wave, WaveBytes(fmt, data), false));
                // The first and last frames are left out, so their two samples at either end must
                // survive. The loop over the expected values skips the same four.
                ASSERT_TRUE(wave.FxSelect(channel, 1, frames - 2, nullptr, nullptr));
                ASSERT_TRUE(wave.FxAmplify(ratio));
                std::string want = data;
                for (size_t i = 2; i < values.size() - 2; i++) {
                    // Samples alternate left and right, so an index's remainder by 2 is its
                    // channel. The other channel keeps its original bytes in want.
                    if (channel >= 0 && (int)(i % 2) != channel)
                        continue;
                    EncodeSample(reinterpret_cast<unsigned char*>(&want[i * bytes]), bytes,
                                 ScaledSample(ratio, values[i]));
                }
                ASSERT_EQ(want, DataOf(wave)) << bytes * 8 << " bits, ratio " << ratio << ", channel " << channel;
            }
        }
    }
}

// Every pair of widths, in place: a wider sample is the value times the
// step, a narrower one the value divided by it, truncated toward zero.
TEST(WaveEditTest, ConvertBitsFollowsThePerSampleRulesForEveryPair)
{
    for (int from : {1, 2, 4}) {
        for (int to : {1, 2, 4}) {
            if (from == to)
                continue;
            std::vector<int64_t> values;
            std::string data = EdgeSamples(from, &values);
            Fmt fmt;
            fmt.bits = from * 8;
            SWave wave;
            ASSERT_TRUE(LoadBytes(wave, WaveBytes(fmt, data), false));
            ASSERT_TRUE(wave.FxConvertBits(to * 8, nullptr));
            std::string want(values.size() * to, '\0');
            // One byte of difference is a factor of 256, three bytes 16777216. In 64 bits the
            // product cannot overflow.
            int64_t step = (int64_t)1 << (8 * (to > from ? to - from : from - to));
            for (size_t i = 0; i < values.size(); i++) {
                // C++ integer division drops the fraction toward zero: -255 / 256 is 0 and -257 /
                // 256 is -1, where a shift would give -1 and -2.
                int64_t v = to > from ? values[i] * step : values[i] / step;
                EncodeSample(reinterpret_cast<unsigned char*>(&want[i * to]), to, v);
            }
            ASSERT_EQ(want, DataOf(wave)) << from * 8 << " to " << to * 8 << " bits";
        }
    }
}

TEST(WaveEditTest, SurroundRotationOnSixChannelsOnly)
{
    SWave wave;
    // Two channels are refused even with a valid one-channel selection.
    OpenRamp(wave, 10);
    ASSERT_TRUE(wave.FxSelect(0, 0, 10, nullptr, nullptr));
    EXPECT_FALSE(wave.FxDolbySurroundRotation(1.5707963267948966, 1, false));

    ASSERT_TRUE(wave.New(6, 8000));
    ASSERT_TRUE(wave.FxSelect(-1, 0, 0, nullptr, nullptr));
    ASSERT_TRUE(wave.FxInsert(4));
    // Channel 2 is the one rotated below. The 77 in the others makes it visible if an old sample
    // is kept where the rotation should have replaced it.
    for (uint32_t f = 0; f < 4; f++)
        for (int c = 0; c < 6; c++)
            wave.SetFrameValue(c, nullptr, f, c == 2 ? 1000 : 77);
    ASSERT_TRUE(wave.FxSelect(-1, 0, 4, nullptr, nullptr));
    // One channel has to be selected as the source; a selection of all channels is refused even
    // with six of them.
    EXPECT_FALSE(wave.FxDolbySurroundRotation(1.5707963267948966, 1, false));
    // No turn: the start angle holds for every frame. Front (pi/2) keeps
    // channels 0 and 1; right (0) keeps 1 and 5.
    ASSERT_TRUE(wave.FxSelect(2, 0, 2, nullptr, nullptr));
    ASSERT_TRUE(wave.FxDolbySurroundRotation(1.5707963267948966, 0, false));
    ASSERT_TRUE(wave.FxSelect(2, 2, 2, nullptr, nullptr));
    ASSERT_TRUE(wave.FxDolbySurroundRotation(0, 0, false));
    // The source's 1000 arrives at full level in the pair its angle points to. The other channels
    // become 0, the source channel itself included, and frames 2 and 3 are untouched by the first
    // call.
    std::vector<int> want[4] = {{1000, 1000, 0, 0, 0, 0}, {1000, 1000, 0, 0, 0, 0},
                                {0, 1000, 0, 0, 0, 1000}, {0, 1000, 0, 0, 0, 1000}};
    for (uint32_t f = 0; f < 4; f++) {
        std::vector<int> got;
        for (int c = 0; c < 6; c++)
            got.push_back((int)wave.GetFrameValue(c, nullptr, f));
        EXPECT_EQ(want[f], got) << "frame " << f;
    }
}

// Reports run 0..100 over all passes; a cancel at the first report changes
// nothing, a later one answers false with the part done kept.
TEST(WaveEditTest, ProgressAndCancel)
{
    SWave wave;
    OpenRamp(wave, 10000);
    Recorder all;
    ASSERT_TRUE(wave.FxSelect(-1, 0, 10000, Record, &all));
    // A ratio of 1 leaves the samples alone, but the edit still goes through the whole range and
    // reports.
    ASSERT_TRUE(wave.FxAmplify(1.0));
    ASSERT_GE(all.percents.size(), 50u);
    EXPECT_EQ(0, all.percents.front());
    EXPECT_EQ(100, all.percents.back());

    struct Case {
        const char* edit;
        int cancelAt;
    } cases[] = {{"amplify", 0}, {"mute", 0}, {"delete", 0}, {"insert", 0}, {"cut", 0},
                 {"reverse", 0}, {"convert", 0}, {"amplify", 5}, {"cut", 120}};
    for (const Case& c : cases) {
        OpenRamp(wave, 10000);
        Recorder r;
        r.cancelAt = c.cancelAt;
        // The callback is handed over with the selection, and the edit started afterwards reports
        // to it. The recorder must therefore live until that edit has returned.
        ASSERT_TRUE(wave.FxSelect(-1, 100, 9000, Record, &r));
        SFileMem clip;
        clip.New(0);
        std::string e = c.edit;
        bool done = e == "amplify"   ? wave.FxAmplify(2.0)
                    : e == "mute"    ? wave.FxMute()
                    : e == "delete"  ? wave.FxDelete()
                    : e == "insert"  ? wave.FxInsert(100)
                    : e == "cut"     ? wave.FxCut(&clip)
                    : e == "reverse" ? wave.FxReverse()
                                     : wave.FxConvertBits(8, nullptr);
        EXPECT_FALSE(done) << c.edit << " cancelled at " << c.cancelAt;
        if (c.cancelAt == 0) {
            EXPECT_EQ(Ramp(10000), DataOf(wave)) << c.edit;
            EXPECT_EQ(16, wave.GetFormatBits()) << c.edit;
        } else {
            // After a later cancel the samples already written stay changed, so the data must
            // differ from the ramp; there is no rollback.
            EXPECT_NE(Ramp(10000), DataOf(wave)) << c.edit;
        }
        // A cut first copies, then deletes. Report 120 comes after the copy is complete, so the
        // clip holds all 36000 bytes although the cut answers false.
        if (e == "cut" && c.cancelAt == 120) {
            EXPECT_EQ(9000 * 4, clip.GetSize());
        }
    }
}

// A temporary file that stops taking writes ends the edit with false: the
// data file after the load's 8000 bytes and extra more, or the second file
// of a conversion.
TEST(WaveEditTest, RefusedWritesAnswerFalse)
{
    struct Case {
        const char* edit;
        int64_t extra;
    } cases[] = {{"insert", 100}, {"insert", 500}, {"delete", 100}, {"amplify", 100},
                 {"paste", 300}, {"mute", 100}, {"reverse", 100}, {"convert", 500}};
    std::string bytes = WaveBytes(Fmt(), Ramp(2000));
    for (const Case& c : cases) {
        FailingWave wave;
        std::string e = c.edit;
        // The limits go to the temporary files in the order they are opened, and must be set
        // before the load, which writes the first 8000 bytes. They have to stay below what the
        // edit writes: muting 1000 frames already takes 4000 bytes, far over the 100 allowed.
        wave.limits = {8000 + c.extra};
        // The sound's own file has no limit here; the second one, which takes the converted
        // samples, would need 4000 bytes and stops at 500.
        if (e == "convert")
            wave.limits = {-1, c.extra};
        ASSERT_TRUE(LoadBytes(wave, bytes, false)) << c.edit;
        ASSERT_TRUE(wave.FxSelect(-1, 10, 1000, nullptr, nullptr));
        SFileMem clip;
        clip.SetData(Ramp(500).data(), 2000);
        bool done = e == "insert"    ? wave.FxInsert(100)
                    : e == "delete"  ? wave.FxDelete()
                    : e == "amplify" ? wave.FxAmplify(2.0)
                    : e == "paste"   ? wave.FxPaste(&clip)
                    : e == "mute"    ? wave.FxMute()
                    : e == "reverse" ? wave.FxReverse()
                                     : wave.FxConvertBits(8, nullptr);
        EXPECT_FALSE(done) << c.edit << " after " << c.extra;
        // A conversion fills a second file, so a failure can leave the first one and the format as
        // they were. The edits that write into the sound's own file are checked for their answer
        // alone. The samples start at byte 44 of the source.
        if (e == "convert") {
            EXPECT_EQ(bytes.substr(44), DataOf(wave)) << "a failed conversion keeps the sound";
            EXPECT_EQ(16, wave.GetFormatBits());
        }
    }
    // With room for 100 bytes the load itself fails, and the sound must not count as loaded.
    FailingWave refusing;
    refusing.limits = {100};
    EXPECT_FALSE(LoadBytes(refusing, bytes, false));
    EXPECT_FALSE(refusing.IsLoaded());

    // Copy into a stream that stops taking writes.
    SWave wave;
    OpenRamp(wave, 2000);
    ASSERT_TRUE(wave.FxSelect(-1, 0, 2000, nullptr, nullptr));
    FailingFile out(1000);
    ASSERT_TRUE(out.OpenTemp());
    EXPECT_FALSE(wave.FxCopy(&out));
    // 20 bytes end inside the WAVE header, so the failure comes before a sample is written; the
    // copy above fails among its 8000 bytes of samples.
    FailingFile header(20);
    ASSERT_TRUE(header.OpenTemp());
    EXPECT_FALSE(wave.FxConvertBits(8, &header));
    EXPECT_EQ(16, wave.GetFormatBits());
}

// 50 MB on disk: an insert and the delete of the same frames give back the
// data byte for byte; one channel's delete and insert keep the other.
TEST(WaveEditTest, FiftyMegabytesRoundTrip)
{
    const int frames = 50 * 1024 * 1024 / 4;
    std::string data(frames * 4, '\0');
    // A fixed start value gives the same bytes on each run. The unsigned product wraps by
    // definition, and the top byte is used because the low bits of such a generator repeat after
    // short periods.
    uint32_t x = 12345;
    for (size_t i = 0; i < data.size(); i++) {
        x = x * 1103515245 + 12345;
        data[i] = (char)(x >> 24);
    }
    SWave wave;
    ASSERT_TRUE(LoadBytes(wave, WaveBytes(Fmt(), data), false));
    ASSERT_TRUE(wave.FxSelect(-1, 1000, 0, nullptr, nullptr));
    ASSERT_TRUE(wave.FxInsert(777777));
    EXPECT_EQ((uint32_t)frames + 777777, wave.GetLength());
    ASSERT_TRUE(wave.FxSelect(-1, 1000, 777777, nullptr, nullptr));
    ASSERT_TRUE(wave.FxDelete());
    // Compared inside EXPECT_TRUE, so a mismatch does not print two 50 MB strings.
    EXPECT_TRUE(DataOf(wave) == data);
    // The last ten right samples become zeros at the same length. The insert at frame 0 then makes
    // the sound one frame longer and moves the right channel alone, so its first sample goes from
    // byte 2 to byte 6 while the left ones stay at 0 and 4.
    ASSERT_TRUE(wave.FxSelect(1, frames - 10, 10, nullptr, nullptr));
    ASSERT_TRUE(wave.FxDelete());
    ASSERT_TRUE(wave.FxSelect(1, 0, 0, nullptr, nullptr));
    ASSERT_TRUE(wave.FxInsert(1));
    EXPECT_EQ((uint32_t)frames + 1, wave.GetLength());
    std::string got = DataOf(wave);
    EXPECT_EQ(data.substr(0, 2), got.substr(0, 2));
    EXPECT_EQ(data.substr(4, 2), got.substr(4, 2));
    EXPECT_EQ(data.substr(2, 2), got.substr(6, 2));
}

}  // namespace
