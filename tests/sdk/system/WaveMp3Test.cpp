// MP3 into SWave: a lame-made 440 Hz tone decodes to mpg123's length within
// two MPEG frames with its peak at 440 Hz; other rates, mono and garbage are
// refused with the sound reset; a header that claims an hour sizes nothing
// large; and a seeded mutation run over WAVE and MP3 inputs ends every load
// without a crash.
#include <gtest/gtest.h>

#include <math.h>

#include "ByteMutation.h"
#include "MpegFrameScan.h"
#include "WaveTestSupport.h"

using namespace wavetest;

namespace {

// Goertzel power of one frequency over the left channel of frames.
double PowerAt(SWave& wave, double hz, uint32_t first, uint32_t count)
{
    double k = 2 * cos(2 * 3.14159265358979323846 * hz / wave.GetFormatHertz());
    double s1 = 0, s2 = 0;
    for (uint32_t f = first; f < first + count; f++) {
        double s = (double)wave.GetFrameValue(0, nullptr, f) + k * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    return s1 * s1 + s2 * s2 - k * s1 * s2;
}

int64_t Peak(SWave& wave)
{
    int64_t peak = 0;
    for (uint32_t f = 0; f < wave.GetLength(); f++) {
        int64_t v = wave.GetFrameValue(0, nullptr, f);
        peak = v > peak ? v : (-v > peak ? -v : peak);
    }
    return peak;
}

bool LoadMp3Bytes(SWave& wave, const std::string& bytes, int count = -1)
{
    SFileMem in;
    in.SetData(bytes.data(), (int)bytes.size());
    in.Seek(0);
    return wave.LoadMp3(count, &in);
}

TEST(WaveMp3Test, ToneDecodesLikeMpg123)
{
    std::string mp3 = ReadFileBytes(FixtureDir() + "tone.mp3");
    ASSERT_GT(mp3.size(), 1000u) << "fixture missing";
    SWave reference;
    ASSERT_TRUE(LoadBytes(reference, ReadFileBytes(FixtureDir() + "tone_mpg123.wav"), true));

    // Straight from a memory stream and from a disk file.
    SWave wave;
    ASSERT_TRUE(LoadMp3Bytes(wave, mp3));
    SFilePath disk((FixtureDir() + "tone.mp3").c_str(), false, false, true);
    SWave fromDisk;
    ASSERT_TRUE(fromDisk.LoadMp3(-1, &disk));
    EXPECT_TRUE(DataOf(wave) == DataOf(fromDisk));

    EXPECT_TRUE(wave.IsLoaded());
    EXPECT_TRUE(wave.IsMemory());
    EXPECT_EQ(2, wave.GetChannelCount());
    EXPECT_EQ(16, wave.GetFormatBits());
    EXPECT_EQ(44100u, wave.GetFormatHertz());
    EXPECT_EQ(18, wave.GetFormat()[16]);
    int64_t frames = wave.GetLength();
    EXPECT_LE(llabs(frames - (int64_t)reference.GetLength()), 2 * 1152)
        << frames << " against mpg123's " << reference.GetLength();
    double at440 = PowerAt(wave, 440, 11025, 22050);
    for (double other : {220.0, 330.0, 550.0, 660.0, 880.0})
        EXPECT_GT(at440, 100 * PowerAt(wave, other, 11025, 22050)) << other << " Hz";
    int64_t peak = Peak(wave), want = Peak(reference);
    EXPECT_NEAR((double)want, (double)peak, want * 0.1) << "peak against mpg123's";
}

TEST(WaveMp3Test, OtherStreamsAreRefusedAndResetTheSound)
{
    struct Case {
        const char* what;
        std::string bytes;
        int count;
    } cases[] = {
        {"48 kHz", ReadFileBytes(FixtureDir() + "tone48.mp3"), -1},
        {"mono", ReadFileBytes(FixtureDir() + "mono.mp3"), -1},
        {"a WAVE file", ReadFileBytes(FixtureDir() + "tone16.wav"), -1},
        {"zeros", std::string(5000, '\0'), -1},
        {"empty", "", -1},
        {"count 0", ReadFileBytes(FixtureDir() + "tone.mp3"), 0},
    };
    for (const Case& c : cases) {
        SWave wave;
        ASSERT_TRUE(wave.New(2, 44100));
        EXPECT_FALSE(LoadMp3Bytes(wave, c.bytes, c.count)) << c.what;
        EXPECT_FALSE(wave.IsLoaded()) << c.what;
        EXPECT_EQ(0u, wave.GetSize()) << c.what;
    }
    SWave wave;
    EXPECT_FALSE(wave.LoadMp3(-1, nullptr));
}

// A 1 KB file whose Xing header claims 140,000 frames (an hour) holds two
// frames: the output is sized from those.
TEST(WaveMp3Test, HeaderClaimsDoNotSizeTheOutput)
{
    std::string mp3 = ReadFileBytes(FixtureDir() + "tone.mp3");
    ASSERT_GT(mp3.size(), 1000u);
    std::string small = mp3.substr(0, 1024);
    ASSERT_EQ(std::string("Info"), small.substr(36, 4));
    small[44] = 0x00;
    small[45] = 0x02;
    small[46] = 0x22;
    small[47] = 0xE0;
    MpegStreamInfo info;
    ASSERT_TRUE(ScanMpegLayer3((const unsigned char*)small.data(), small.size(), &info));
    EXPECT_EQ(140000u, info.headerFrames);
    EXPECT_EQ(2u, info.countedFrames);
    EXPECT_EQ(2u, MpegPlayableFrames(info));
    SWave wave;
    ASSERT_TRUE(LoadMp3Bytes(wave, small));
    EXPECT_EQ(2u * 1152, wave.GetLength());
    // Counted from a stream's position, clamped to what is left.
    SFileMem in;
    in.SetData(("xyz" + mp3).data(), (int)mp3.size() + 3);
    in.Seek(3);
    ASSERT_TRUE(wave.LoadMp3(100000000, &in));
    EXPECT_EQ(40u * 1152, wave.GetLength());
}

// Every mutated input ends its load, loaded or not, within the limits.
TEST(WaveMp3Test, SeededMutationsOfWaveAndMp3Inputs)
{
    std::string inputs[] = {
        ReadFileBytes(FixtureDir() + "tone16.wav"),
        WaveBytes(Fmt(), Samples16({1, -1, 2, -2, 3, -3})),
        ReadFileBytes(FixtureDir() + "tone.mp3").substr(0, 6000),
    };
    for (int which = 0; which < 3; which++) {
        ASSERT_GT(inputs[which].size(), 20u);
        MutationRandom random(0x5EED0000u + which);
        for (int round = 0; round < 300; round++) {
            std::string bytes = MutateBytes(inputs[which], random);
            SWave wave;
            bool loaded = which < 2 ? LoadBytes(wave, bytes, round % 2 == 0) : LoadMp3Bytes(wave, bytes);
            if (!loaded) {
                EXPECT_FALSE(wave.IsLoaded());
                continue;
            }
            EXPECT_LE(wave.GetSize(), which < 2 ? bytes.size() : 200u * 1152 * 4);
            EXPECT_EQ(wave.GetFormatFrameSize(), wave.GetChannelCount() * wave.GetFormatBits() / 8);
            wave.GetFrameValue(-1, nullptr, wave.GetLength() - 1);
        }
    }
}

}  // namespace
