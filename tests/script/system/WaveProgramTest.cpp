// Sounds through the engine: the fixture program loads sox-made files and a
// lame-made MP3, creates, edits and saves sounds with exact sample values,
// plays through a fake playback buffer whose cursor the test moves, and
// counts the events of the application window's sound timer.
#include <gtest/gtest.h>

#include "ProgramTestSupport.h"
#include "SResource.h"
#include "SdkStartup.h"
#include "WaveTestSupport.h"

using namespace scripthost;

namespace {

class WaveProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
        ASSERT_TRUE(host.Load(testpaths::DataDir() + "programs\\wave")) << host.Errors();
        ASSERT_TRUE(host.Start()) << host.Errors();
    }

    void TearDown() override
    {
        SetSoundBufferFactory(nullptr);
        host.Stop();
        UninitSdk();
    }

    long long Number(const char* function, std::initializer_list<SValue> args = {})
    {
        SValue got;
        EXPECT_TRUE(host.Call(function, args, &got)) << function << ": " << host.Errors();
        return got.GetInteger();
    }

    // Lets the application window's timer tick for ms.
    void Pump(DWORD ms)
    {
        DWORD start = GetTickCount();
        while (GetTickCount() - start < ms) {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageA(&msg);
            Sleep(5);
        }
    }

    std::string Fixture(const char* name) { return wavetest::FixtureDir() + name; }

    scripthost::ScriptHost host;
};

TEST_F(WaveProgramTest, FilesSamplesAndEdits)
{
    std::string tone = Fixture("tone16.wav");
    programtest::ExpectResults(host, {
        {"Formats", {Text(tone.c_str()), Text(Fixture("out\\script_saved.wav").c_str())},
         Text("11 216 44100 4 4410 17640 0101 114410 01 11 00")},
        {"NewAndSamples", {},
         Text("00 10240 11100 32767 32767 0 0 400 1 4 0 0:05.00 60:00.00 1:23.45")},
        {"Edits", {},
         Text("11 900 0 0 1500 11 32767 4200 2200 11 8 96 3400 11 100 3000 3300 0 1196 11 200 0 "
              "0000 1100 0")},
        {"Progress", {Int(0)}, Text("10 20000 0 0 0150")},
        {"Progress", {Int(-1)}, Text("11 10000 0 1 1150")},
        {"Silent", {Text(tone.c_str())}, Text("1000000 100")},
    });
}

// Loads an MP3, cuts a range, amplifies another and saves a WAV file, which
// sox reads after the test (wave_script_peer).
TEST_F(WaveProgramTest, Mp3CutAmplifyAndSave)
{
    programtest::ExpectResults(host, {
        {"Mp3CutAmplify",
         {Text(Fixture("tone.mp3").c_str()), Text(Fixture("out\\mp3_scratch.wav").c_str()),
          Text(Fixture("out\\mp3_edited.wav").c_str())},
         Text("0112 44100 1111111 1 00")},
    });
}

TEST_F(WaveProgramTest, PlaybackAndTheTimerEvents)
{
    SetSoundBufferFactory(wavetest::MakeFakeBuffer);
    std::string tone = Fixture("tone16.wav");
    programtest::ExpectResults(host, {
        {"Playback", {Text(tone.c_str())}, Text("111 1111 0001150 80 011011 000")},
    });
    // Loaded and standing still: OnEnd on every tick, no OnPlaying.
    Number("Clear");
    Pump(300);
    EXPECT_GE(Number("Ends"), 5);
    EXPECT_EQ(0, Number("Playings"));
    // Playing: OnPlaying on every tick; a range's end stops it with OnEnd.
    ASSERT_EQ(1, Number("Start", {Int(10), Int(20)}));
    Number("Clear");
    Pump(200);
    EXPECT_GE(Number("Playings"), 5);
    EXPECT_EQ(0, Number("Ends"));
    wavetest::LastFake()->position = 25 * 4;
    Pump(100);
    EXPECT_GE(Number("Ends"), 2);
    EXPECT_FALSE(wavetest::LastFake()->playing);
}

// The Level control as the sound's meter, also after its window is gone.
TEST_F(WaveProgramTest, LevelMeterLink)
{
    std::string tone = Fixture("tone16.wav");
    programtest::ExpectResults(host, {
        {"LevelLink", {Text(tone.c_str())}, Text("11 1 12 11")},
    });
}

// The clipboard carries a whole WAVE file: a paste into a second Wave gives
// the same format and samples.
TEST_F(WaveProgramTest, ClipboardRoundTrip)
{
    programtest::ExpectResults(host, {
        {"ClipboardSound", {}, Text("11 10 2 8000 -1234 1")},
    });
}

// A package whose wave and sound folders hold the sox- and lame-made files.
TEST_F(WaveProgramTest, WaveAndSoundResources)
{
    std::string folder = testpaths::TempDir() + "wave\\package\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    CreateDirectoryA((folder + "wave").c_str(), nullptr);
    CreateDirectoryA((folder + "sound").c_str(), nullptr);
    ASSERT_TRUE(CopyFileA(Fixture("tone16.wav").c_str(), (folder + "wave\\tone16.wav").c_str(), FALSE));
    ASSERT_TRUE(CopyFileA(Fixture("tone.mp3").c_str(), (folder + "sound\\tone.mp3").c_str(), FALSE));
    SResource package;
    package.SetFolder(folder.c_str());
    ASSERT_TRUE(package.AddEntry("wave\\tone16.wav"));
    ASSERT_TRUE(package.AddEntry("sound\\tone.mp3"));
    for (int options : {0, 8}) {
        scripthost::ScriptHost fresh;
        ASSERT_TRUE(fresh.Load(testpaths::DataDir() + "programs\\wave")) << fresh.Errors();
        ASSERT_TRUE(fresh.Start(&package)) << fresh.Errors();
        if (options == 0) {
            programtest::ExpectResults(fresh, {{"Resources", {}, Text("14410 146080 01")}});
            continue;
        }
#if MIVOKA_DIAGNOSTIC
        fresh.App().SetOptions(options);
        SValue got;
        EXPECT_FALSE(fresh.Call("Resources", {}, &got));
        ASSERT_EQ(1, fresh.ErrorCount()) << fresh.Errors();
        EXPECT_EQ(3021, fresh.ErrorCode(0));
#endif
    }
}

TEST_F(WaveProgramTest, ChecksOfTheDiagnosticBuild)
{
    std::string tone = Fixture("tone16.wav");
#if MIVOKA_DIAGNOSTIC
    struct Case {
        int options;
        const char* function;
        int code;
    } cases[] = {{1, "LengthOfUnloaded", 3013}, {4, "EncodeClosed", 3022}};
    for (const Case& c : cases) {
        scripthost::ScriptHost fresh;
        ASSERT_TRUE(fresh.Load(testpaths::DataDir() + "programs\\wave")) << fresh.Errors();
        ASSERT_TRUE(fresh.Start()) << fresh.Errors();
        fresh.App().SetOptions(c.options);
        SValue got;
        EXPECT_FALSE(fresh.Call(c.function, {Text(tone.c_str())}, &got)) << c.function;
        ASSERT_EQ(1, fresh.ErrorCount()) << fresh.Errors();
        EXPECT_EQ(c.code, fresh.ErrorCode(0)) << c.function;
    }
#endif
    programtest::ExpectResults(host, {
        {"LengthOfUnloaded", {}, Int(0)},
        {"EncodeClosed", {Text(tone.c_str())}, Int(0)},
    });
}

}  // namespace
