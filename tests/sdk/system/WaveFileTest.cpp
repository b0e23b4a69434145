// SWave's WAVE files: what loads (sox-made fixtures and streams made to
// order), what is refused with the sound reset, what Save writes (read back
// by Python's wave and sox in wave_peer_check.py), New, sample access and the
// time texts.
#include <gtest/gtest.h>

#include "SFileSave.h"
#include "WaveTestSupport.h"

using namespace wavetest;

namespace {

// Nothing is put between FixtureDir() and the folder name, so the directory must come with its
// trailing separator. The folder itself is made by SetUp.
std::string Out(const char* name)
{
    return FixtureDir() + "out\\" + name;
}

// The order of the conditions matters: Commit is reached after a complete Save, so a failed one is
// not committed under the final name.
bool SaveTo(SWave& wave, const std::string& path)
{
    SFileSave out(path.c_str());
    return out.IsOpen() && wave.Save(&out, true, 0) && out.Commit();
}

// Uses EXPECT rather than ASSERT, so one call shows every part of the state that was left behind,
// labelled with the case.
void ExpectReset(SWave& wave, const char* what)
{
    EXPECT_FALSE(wave.IsLoaded()) << what;
    EXPECT_EQ(0u, wave.GetSize()) << what;
    EXPECT_EQ(0, wave.GetChannelCount()) << what;
    EXPECT_EQ(0, wave.GetFormatBits()) << what;
}

class WaveFileTest : public ::testing::Test {
protected:
    // The result is ignored on purpose: the call fails when the folder is already there, as it is
    // from the second test on.
    void SetUp() override { CreateDirectoryA((FixtureDir() + "out").c_str(), nullptr); }
};

// A 16-byte fmt chunk (as sox writes it) loads into memory or a file and is
// saved with 18 bytes whose extra size is 0; the data comes back unchanged.
TEST_F(WaveFileTest, SoxFilesRoundTripAtEachWidth)
{
    struct Case {
        const char* name;
        int channels, bits;
        uint32_t rate;
    } cases[] = {
        {"tone8.wav", 1, 8, 8000},
        {"tone16.wav", 2, 16, 44100},
        {"tone32.wav", 2, 32, 22050},
    };
    for (const Case& c : cases) {
        std::string source = ReadFileBytes(FixtureDir() + c.name);
        // Stops the test when a fixture is absent or has no samples; substr(44) on a shorter
        // string would throw.
        ASSERT_GT(source.size(), 44u) << c.name << ": fixture missing";
        for (bool inMemory : {true, false}) {
            SWave wave;
            ASSERT_TRUE(LoadBytes(wave, source, inMemory)) << c.name;
            EXPECT_EQ(inMemory, wave.IsMemory());
            EXPECT_EQ(c.channels, wave.GetChannelCount()) << c.name;
            EXPECT_EQ(c.bits, wave.GetFormatBits()) << c.name;
            EXPECT_EQ(c.rate, wave.GetFormatHertz()) << c.name;
            EXPECT_EQ(source.substr(44), DataOf(wave)) << c.name;
            std::string saved = std::string("saved_") + c.name;
            ASSERT_TRUE(SaveTo(wave, Out(saved.c_str()))) << c.name;
            std::string written = ReadFileBytes(Out(saved.c_str()));
            // The two added bytes are the extra-size field at offset 36, after the 16-byte record
            // that starts at 20. The samples therefore move from byte 44 to 46.
            ASSERT_EQ(source.size() + 2, written.size()) << c.name;
            EXPECT_EQ(std::string("\x12\0\0\0", 4), written.substr(16, 4)) << c.name;
            EXPECT_EQ(std::string("\0\0", 2), written.substr(36, 2)) << c.name << ": extra size";
            EXPECT_EQ(source.substr(44), written.substr(46)) << c.name;
            // The bytes go through uint8_t because a plain char of 0x80 or more may be negative
            // and would fill the upper bits of the result.
            uint32_t riff = (uint8_t)written[4] | (uint8_t)written[5] << 8 |
                            (uint8_t)written[6] << 16 | (uint32_t)(uint8_t)written[7] << 24;
            // The RIFF size leaves out its own field and the tag before it, 8 bytes together.
            EXPECT_EQ(written.size() - 8, riff) << c.name;
        }
    }
}

TEST_F(WaveFileTest, NewSoundsAndTheirFormats)
{
    SWave wave;
    EXPECT_FALSE(wave.New(3, 44100));
    ExpectReset(wave, "New(3)");
    EXPECT_FALSE(wave.New(2, 0));
    ASSERT_TRUE(wave.New(2, 22050));
    EXPECT_TRUE(wave.IsLoaded());
    EXPECT_FALSE(wave.IsMemory());
    EXPECT_EQ(0u, wave.GetLength());
    EXPECT_EQ(2, wave.GetChannelCount());
    EXPECT_EQ(4, wave.GetFormatFrameSize());
    EXPECT_FALSE(wave.HasBuffer());

    // Six channels: the extensible form, saved with its 40-byte record; one
    // channel: the 18-byte record whose extra size is 18.
    ASSERT_TRUE(wave.New(6, 48000));
    // New leaves no frames, so an insert at an empty selection is what gives the sound its length;
    // SetFrameValue does not grow it.
    ASSERT_TRUE(wave.FxSelect(-1, 0, 0, nullptr, nullptr));
    ASSERT_TRUE(wave.FxInsert(480));
    wave.SetFrameValue(5, nullptr, 1, 1234);
    ASSERT_TRUE(SaveTo(wave, Out("new6.wav")));
    std::string six = ReadFileBytes(Out("new6.wav"));
    // 12 bytes of RIFF header, 8 + 40 for fmt and 8 for the data chunk's header make 68. Each of
    // the 480 frames has six 2-byte samples.
    ASSERT_EQ(68u + 480 * 12, six.size());
    EXPECT_EQ(std::string("\x28\0\0\0\xFE\xFF\x06\0", 8), six.substr(16, 8));
    // The extensible part in order: 22 further bytes, 16 valid bits, the mask 0x3F with one bit
    // for each of the six speakers, and the PCM tag that opens the subformat.
    EXPECT_EQ(std::string("\x16\0\x10\0\x3F\0\0\0\x01\0", 10), six.substr(36, 10));
    EXPECT_EQ(std::string("data"), six.substr(60, 4));
    ASSERT_TRUE(wave.New(1, 8000));
    ASSERT_TRUE(wave.FxSelect(-1, 0, 0, nullptr, nullptr));
    ASSERT_TRUE(wave.FxInsert(8));
    wave.SetFrameValue(0, nullptr, 3, -300);
    ASSERT_TRUE(SaveTo(wave, Out("new1.wav")));
    std::string one = ReadFileBytes(Out("new1.wav"));
    ASSERT_EQ(46u + 16, one.size());
    EXPECT_EQ(std::string("\x12\0\0\0\x01\0\x01\0", 8), one.substr(16, 8));
    EXPECT_EQ(std::string("\x12\0", 2), one.substr(36, 2));
}

// Outside input: each of these is refused and leaves the sound reset, also
// when a sound was loaded before.
TEST_F(WaveFileTest, BadFilesAreRefusedAndResetTheSound)
{
    std::string data = Samples16({1, 2, 3, 4});
    Fmt plain;
    Fmt bits24 = plain;
    bits24.bits = 24;
    Fmt fmt8 = plain;
    fmt8.fmtSize = 8;
    Fmt align0 = plain;
    align0.align = 0;
    Fmt align3 = plain;
    align3.align = 3;
    Fmt channels0 = plain;
    channels0.channels = 0;
    // Alignment is set by hand so that it is not 0 as well; the refusal then rests on the missing
    // channels.
    channels0.align = 4;
    Fmt channels9 = plain;
    channels9.channels = 9;
    Fmt rate0 = plain;
    rate0.rate = 0;
    // The length is passed because the chunk size contains zero bytes, at which a plain C string
    // would end.
    std::string list = std::string("LIST\x04\0\0\0INFO", 12);
    std::string fact = std::string("fact\x04\0\0\0\x02\0\0\0", 12);
    // The fourth argument of WaveBytes is the data size the header claims: 12 where 8 bytes
    // follow, or 2 GiB. Cutting at 30 bytes ends the stream inside the fmt record, which runs from
    // byte 20 to 35.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"24 bits", WaveBytes(bits24, Samples16({1, 2, 3}))},
        {"LIST chunk", WaveBytes(plain, data, list)},
        {"fact chunk", WaveBytes(plain, data, fact)},
        {"short data", WaveBytes(plain, data, "", 12)},
        {"fmt of 8 bytes", WaveBytes(fmt8, data)},
        {"alignment 0", WaveBytes(align0, data)},
        {"alignment 3", WaveBytes(align3, data)},
        {"no channels", WaveBytes(channels0, data)},
        {"nine channels", WaveBytes(channels9, data)},
        {"rate 0", WaveBytes(rate0, data)},
        {"data over 2 GiB", WaveBytes(plain, data, "", 0x80000000LL)},
        {"not RIFF", "RIFX" + WaveBytes(plain, data).substr(4)},
        {"cut in fmt", WaveBytes(plain, data).substr(0, 30)},
        {"sox 6 channels", ReadFileBytes(FixtureDir() + "six.wav")},
        {"sox 24 bits", ReadFileBytes(FixtureDir() + "tone24.wav")},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SWave wave;
        // Starting from a valid sound shows that a refused load clears what was there and does not
        // merely leave an empty sound empty.
        ASSERT_TRUE(wave.New(2, 44100));
        EXPECT_FALSE(LoadBytes(wave, c.bytes, false)) << c.what;
        ExpectReset(wave, c.what);
        EXPECT_FALSE(LoadBytes(wave, c.bytes, true)) << c.what;
        ExpectReset(wave, c.what);
    }
    SWave wave;
    EXPECT_FALSE(wave.Load(nullptr, true));
}

// A fmt chunk longer than the record is read up to it and skipped; the byte
// rate of the file is not trusted.
TEST_F(WaveFileTest, LongFmtChunkLoadsAndByteRateIsRecomputed)
{
    Fmt f;
    f.fmtSize = 60;
    std::string bytes = WaveBytes(f, Samples16({5, -5, 7, -7}));
    // Byte 28 is the lowest byte of the byte rate: 12 for the RIFF header, 8 for the chunk header
    // and 8 into the record. The format read back must hold 44100 x 4 = 176400 all the same.
    bytes[28] = 1;  // a wrong byte rate
    SWave wave;
    ASSERT_TRUE(LoadBytes(wave, bytes, true));
    EXPECT_EQ(2u, wave.GetLength());
    EXPECT_EQ(-7, wave.GetFrameValue(1, nullptr, 1));
    const unsigned char* fmt = wave.GetFormat();
    EXPECT_EQ(176400u, fmt[8] | fmt[9] << 8 | fmt[10] << 16 | (uint32_t)fmt[11] << 24);
    // Float samples load as 32-bit integers.
    Fmt flt;
    flt.tag = 3;
    flt.bits = 32;
    ASSERT_TRUE(LoadBytes(wave, WaveBytes(flt, std::string("\0\0\x80\x3F\0\0\x80\xBF", 8)), false));
    // The bits are taken as they are, not converted: the float 1.0 reads as the integer
    // 0x3F800000.
    EXPECT_EQ(0x3F800000, wave.GetFrameValue(0, nullptr, 0));
}

TEST_F(WaveFileTest, SampleValuesClampAndStayInsideTheData)
{
    SWave wave;
    ASSERT_TRUE(LoadBytes(wave, WaveBytes(Fmt(), Samples16({-3, 2, 100, 200})), false));
    // Channel -1 reads the average of the channels. (-3 + 2) / 2 is -0.5 and comes out as 0, cut
    // toward zero; (100 + 200) / 2 is 150.
    EXPECT_EQ(0, wave.GetFrameValue(-1, nullptr, 0));
    EXPECT_EQ(150, wave.GetFrameValue(-1, nullptr, 1));
    // Writing to channel -1 sets both channels, each clamped to the 16-bit limit.
    wave.SetFrameValue(-1, nullptr, 0, 40000);
    EXPECT_EQ(32767, wave.GetFrameValue(0, nullptr, 0));
    EXPECT_EQ(32767, wave.GetFrameValue(1, nullptr, 0));
    wave.SetFrameValue(1, nullptr, 1, -40000);
    EXPECT_EQ(-32768, wave.GetFrameValue(1, nullptr, 1));
    // The ratio is measured against the full span of 65536 values, so the lowest sample gives
    // -0.5, not -1.
    EXPECT_NEAR(-0.5, wave.GetFrameRatio(1, 1), 1e-12);
    // Outside the sound: 0 read, nothing written, nothing grown.
    wave.SetFrameValue(0, nullptr, 2, 9);
    wave.SetFrameValue(2, nullptr, 0, 9);
    wave.SetFrameValue(-2, nullptr, 0, 9);
    EXPECT_EQ(8u, wave.GetSize());
    EXPECT_EQ(0, wave.GetFrameValue(0, nullptr, 2));
    EXPECT_EQ(0, wave.GetFrameValue(2, nullptr, 0));
    EXPECT_EQ(0, wave.GetFrameValue(0, nullptr, 0xFFFFFFFF));
    // 32767 twice, the untouched 100, then -32768, in little-endian order: the refused writes left
    // no trace.
    EXPECT_EQ(std::string("\xFF\x7F\xFF\x7F\x64\0\0\x80", 8), DataOf(wave));

    Fmt byte;
    byte.channels = 1;
    byte.bits = 8;
    ASSERT_TRUE(LoadBytes(wave, WaveBytes(byte, std::string("\x80\x00\xFF", 3)), true));
    // 8-bit samples are stored with 128 added, so byte 0x80 reads as 0 and 0x00 as -128. Writing
    // -1 stores 0x7F, and 1000 is clamped to 127, stored as 0xFF.
    EXPECT_EQ(0, wave.GetFrameValue(0, nullptr, 0));
    EXPECT_EQ(-128, wave.GetFrameValue(0, nullptr, 1));
    EXPECT_EQ(127, wave.GetFrameValue(0, nullptr, 2));
    wave.SetFrameValue(0, nullptr, 0, -1);
    wave.SetFrameValue(0, nullptr, 1, 1000);
    EXPECT_EQ(std::string("\x7F\xFF\xFF", 3), DataOf(wave));
}

TEST_F(WaveFileTest, TimesAndTimeTexts)
{
    SWave wave;
    // Without a sound there is no rate to divide by, and the answer is 0.
    EXPECT_EQ(0, wave.FrameToTime(0));
    ASSERT_TRUE(LoadBytes(wave, WaveBytes(Fmt(), std::string(44100 * 4 + 8, '\0')), true));
    EXPECT_EQ(44102u, wave.GetLength());
    EXPECT_EQ(1000, wave.FrameToTime(44100));
    // The end position, equal to the length, still has a time; 44102 frames are 1000.05 ms, cut to
    // 1000. One frame further lies outside and gives 0.
    EXPECT_EQ(1000, wave.FrameToTime(44102));
    EXPECT_EQ(0, wave.FrameToTime(44103));
    // Hundredths are cut, not rounded: 83456 ms ends in .45, and 5 ms gives .00. Minutes run on
    // past 59, since there is no hours field.
    struct Case {
        int64_t ms;
        const char* text;
    } cases[] = {{65432, "1:05.43"}, {5000, "0:05.00"}, {3600000, "60:00.00"},
                 {5, "0:00.00"}, {600000, "10:00.00"}, {83456, "1:23.45"}};
    for (const Case& c : cases)
        EXPECT_STREQ(c.text, SWave::TimeToString(c.ms).GetBuffer()) << c.ms;
}

// Save checks every write: a stream that refuses them gets false.
TEST_F(WaveFileTest, SaveReportsRefusedWrites)
{
    SWave wave;
    ASSERT_TRUE(LoadBytes(wave, WaveBytes(Fmt(), Samples16({1, 2, 3, 4})), true));
    // The complete file has 54 bytes, and the limits stop it in different places: at the first
    // byte, in the RIFF header, in the data chunk's header and among the samples.
    for (int64_t limit : {0, 10, 40, 50}) {
        FailingFile out(limit);
        ASSERT_TRUE(out.OpenTemp());
        EXPECT_FALSE(wave.Save(&out, true, 0)) << limit;
    }
    SFileMem header;
    header.New(0);
    // With false the samples are left out and the header announces the given 1000 bytes instead.
    // The RIFF size is then 1000 + 46 - 8 = 1038, or 0x40E, and the data size at offset 42 is
    // 0x3E8.
    ASSERT_TRUE(wave.Save(&header, false, 1000));
    EXPECT_EQ(46, header.GetSize());
    EXPECT_EQ(std::string("\x0E\x04\0\0", 4), std::string(header.GetData() + 4, 4));
    EXPECT_EQ(std::string("\xE8\x03\0\0", 4), std::string(header.GetData() + 42, 4));
    SWave empty;
    EXPECT_FALSE(empty.Save(&header, true, 0));
    EXPECT_FALSE(wave.Save(nullptr, true, 0));
}

}  // namespace
