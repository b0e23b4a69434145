// SWave's playback through a fake buffer whose play cursor the test moves:
// ranges, the loop jump-back, pause and resume, volume and pan levels, the
// level meter link, the notifications of each tick, a lost buffer, and the
// application window's ticking; without any buffer every member fails.
#include <gtest/gtest.h>

#include "RealInput.h"
#include "SThreadWindows.h"
#include "SdkInstance.h"
#include "SdkStartup.h"
#include "SWnd.h"
#include "WaveTestSupport.h"

using namespace wavetest;

namespace {

// A sound that counts its notifications.
class CountingWave : public SWave {
public:
    void OnPlaying() override { playing++; }
    void OnEnd() override { ends++; }
    int playing = 0;
    int ends = 0;
};

class WavePlaybackTest : public ::testing::Test {
protected:
    void SetUp() override { SetSoundBufferFactory(MakeFakeBuffer); }
    void TearDown() override { SetSoundBufferFactory(nullptr); }

    // 1000 stereo frames, left 100 x (frame mod 50), right -2000.
    void Load(SWave& wave)
    {
        std::vector<int> v;
        for (int f = 0; f < 1000; f++) {
            v.push_back(100 * (f % 50));
            v.push_back(-2000);
        }
        ASSERT_TRUE(LoadBytes(wave, WaveBytes(Fmt(), Samples16(v)), true));
        fake = LastFake();
        ASSERT_NE(fake, nullptr);
    }

    FakeBuffer* fake = nullptr;
};

TEST_F(WavePlaybackTest, LoadFillsTheBufferAndLeavesVolumeFull)
{
    SWave wave;
    Load(wave);
    EXPECT_EQ(DataOf(wave), fake->bytes);
    EXPECT_EQ(std::vector<int>({-5000, 0}), fake->volumes);
    EXPECT_FALSE(fake->playing);
    EXPECT_FLOAT_EQ(1.0f, wave.GetVolume());
    EXPECT_FLOAT_EQ(0.0f, wave.GetPan());

    // Muted channels are silent in the buffer; all muted: no buffer.
    wave.MutedChannels().Add(1);
    ASSERT_TRUE(wave.RebuildBuffer());
    fake = LastFake();
    EXPECT_EQ(0, (int)wave.GetFrameValue(1, fake->bytes.data(), 7));
    EXPECT_EQ(700, (int)wave.GetFrameValue(0, fake->bytes.data(), 7));
    wave.MutedChannels().Add(0);
    EXPECT_FALSE(wave.RebuildBuffer());
    EXPECT_FALSE(wave.HasBuffer());
    EXPECT_FALSE(wave.Play(0, 0));
}

TEST_F(WavePlaybackTest, RangesPauseResumeAndStop)
{
    CountingWave wave;
    Load(wave);
    EXPECT_FALSE(wave.Play(100, 100));
    EXPECT_FALSE(wave.Play(100, 50));
    EXPECT_FALSE(wave.IsPlaying());
    EXPECT_EQ(0u, wave.GetPosition());
    EXPECT_FALSE(wave.Pause());
    EXPECT_FALSE(wave.Resume());

    ASSERT_TRUE(wave.Play(0, 0));
    EXPECT_EQ(1000u, wave.GetMaxPlaying());
    EXPECT_FALSE(fake->looping);
    ASSERT_TRUE(wave.Play(50, 80));
    EXPECT_EQ(200u, fake->position);
    EXPECT_EQ(50u, wave.GetMinPlaying());
    EXPECT_EQ(80u, wave.GetMaxPlaying());
    EXPECT_EQ(2, wave.GetPlayCount());
    EXPECT_FALSE(wave.Resume());

    fake->position = 60 * 4;
    ASSERT_TRUE(wave.Pause());
    EXPECT_TRUE(wave.IsPause());
    EXPECT_FALSE(wave.Pause());
    EXPECT_EQ(60u, wave.GetPosition());
    ASSERT_TRUE(wave.Resume());
    EXPECT_TRUE(wave.IsPlaying());
    EXPECT_FALSE(wave.IsPause());
    EXPECT_EQ(60u, wave.GetMinPlaying());
    EXPECT_EQ(80u, wave.GetMaxPlaying());

    // The range's end: OnEnd twice on that tick, then once a tick.
    fake->position = 80 * 4;
    wave.Tick();
    EXPECT_FALSE(wave.IsPlaying());
    EXPECT_EQ(0u, fake->position);
    EXPECT_EQ(2, wave.ends);
    wave.Tick();
    EXPECT_EQ(3, wave.ends);
    EXPECT_EQ(0, wave.playing);

    // Looping: the tick jumps back to the range's start.
    wave.SetLoop(true);
    ASSERT_TRUE(wave.Play(50, 80));
    EXPECT_TRUE(fake->looping);
    fake->position = 70 * 4;
    wave.Tick();
    EXPECT_EQ(280u, fake->position);
    EXPECT_EQ(1, wave.playing);
    fake->position = 85 * 4;
    wave.Tick();
    EXPECT_EQ(200u, fake->position);
    EXPECT_TRUE(wave.IsPlaying());
    EXPECT_EQ(3, wave.ends);

    // Stop on a paused sound clears the pause: Resume then fails.
    ASSERT_TRUE(wave.Pause());
    wave.Stop();
    EXPECT_FALSE(wave.IsPause());
    EXPECT_FALSE(wave.Resume());
    EXPECT_EQ(0u, wave.GetPosition());
}

TEST_F(WavePlaybackTest, VolumePanAndFrequency)
{
    SWave wave;
    Load(wave);
    fake->volumes.clear();
    wave.SetVolume(0.5f);
    wave.SetVolume(0.5f);
    wave.SetVolume(0.0f);
    EXPECT_FLOAT_EQ(0.00001f, wave.GetVolume());
    wave.SetVolume(2.0f);
    EXPECT_FLOAT_EQ(1.0f, wave.GetVolume());
    EXPECT_EQ(std::vector<int>({-301, -5000, 0}), fake->volumes);
    wave.SetPan(0.5f);
    wave.SetPan(-1.0f);
    EXPECT_FLOAT_EQ(-1.0f, wave.GetPan());
    wave.SetPan(-7.0f);
    wave.SetPan(1.0f);
    EXPECT_EQ(std::vector<int>({301, -5000, 5000}), fake->pans);
    wave.SetFrequency(22050);
    EXPECT_EQ(22050u, wave.GetFrequency());
    wave.SetPosition(500);
    EXPECT_EQ(500u, wave.GetPosition());
    // A load puts the volume and pan back.
    Load(wave);
    EXPECT_FLOAT_EQ(1.0f, wave.GetVolume());
    EXPECT_FLOAT_EQ(0.0f, wave.GetPan());
}

TEST_F(WavePlaybackTest, LevelMeterLink)
{
    SWave wave;
    RecordingMeter meter;
    wave.SetLevelControl(&meter);
    EXPECT_EQ(std::vector<int>({1}), meter.channelCounts);
    Load(wave);
    EXPECT_EQ(std::vector<int>({1, 2}), meter.channelCounts);
    ASSERT_TRUE(wave.Play(0, 0));
    meter.levels.clear();
    // 44100 / 200 = 220 frames after the cursor, 110 before: left peaks at
    // 4900 (x 2 / 65536 of 1000), right is -2000 throughout.
    fake->position = 500 * 4;
    wave.Tick();
    EXPECT_EQ(std::vector<std::string>({"0:149", "1:61"}), meter.levels);
    meter.levels.clear();
    wave.MutedChannels().Add(0);
    wave.Tick();
    EXPECT_EQ(std::vector<std::string>({"0:0", "1:61"}), meter.levels);
    meter.levels.clear();
    ASSERT_TRUE(wave.Pause());
    EXPECT_EQ(std::vector<std::string>({"-1:0!"}), meter.levels);
    wave.SetLevelControl(nullptr);
    wave.Stop();
    EXPECT_EQ(1u, meter.levels.size());
}

// A lost buffer is restored and filled again, once, when it is locked and
// when it is started.
TEST_F(WavePlaybackTest, LostBufferIsRestoredOnce)
{
    SWave wave;
    Load(wave);
    int fills = fake->fills;
    fake->lostPlays = 1;
    ASSERT_TRUE(wave.Play(10, 0));
    EXPECT_EQ(fills + 1, fake->fills);
    EXPECT_EQ(40u, fake->position);
    fake->lostPlays = 2;
    EXPECT_FALSE(wave.Play(10, 0));
    fake->lostLocks = 1;
    EXPECT_TRUE(wave.FillBuffer());
    EXPECT_EQ(1, fake->restores);
    fake->lostLocks = 2;
    EXPECT_FALSE(wave.FillBuffer());
    EXPECT_EQ(3, fake->restores);
}

// Without a buffer (no device, or an empty sound) loads work, the sound is
// silent and every playback member fails or answers 0.
TEST_F(WavePlaybackTest, WithoutABufferPlaybackFails)
{
    SetSoundBufferFactory([](const WAVEFORMATEX*, uint32_t) -> SSoundBuffer* { return nullptr; });
    CountingWave wave;
    std::string bytes = WaveBytes(Fmt(), Samples16({1, 2, 3, 4}));
    ASSERT_TRUE(LoadBytes(wave, bytes, true));
    EXPECT_FALSE(wave.HasBuffer());
    EXPECT_FALSE(wave.Play(0, 0));
    EXPECT_FALSE(wave.Pause());
    EXPECT_FALSE(wave.Resume());
    EXPECT_FALSE(wave.IsPlaying());
    wave.SetVolume(0.5f);
    EXPECT_EQ(0.0f, wave.GetVolume());
    EXPECT_EQ(0u, wave.GetFrequency());
    wave.Tick();
    EXPECT_EQ(0, wave.ends);
}

// The application window ticks every listed sound every 10 ms: a loaded
// sound that stands still gets OnEnd on every tick until it leaves the list.
TEST_F(WavePlaybackTest, ApplicationWindowTicks)
{
    InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
    {
        CountingWave wave;
        Load(wave);
        SWave::EnableTicks(&wave, true);
        SWave::EnableTicks(&wave, true);
        EXPECT_EQ(1, GetAppWindow()->GetSoundList().GetCount());
        DWORD start = GetTickCount();
        while (GetTickCount() - start < 300) {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageA(&msg);
            Sleep(5);
        }
        EXPECT_GE(wave.ends, 5);
        SWave::EnableTicks(&wave, false);
        int ends = wave.ends;
        Sleep(50);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        EXPECT_EQ(ends, wave.ends);
        SWave::EnableTicks(&wave, true);
    }
    EXPECT_EQ(0, GetAppWindow()->GetSoundList().GetCount());
    UninitSdk();
}

// A 5 ms timer comes far less often on a loaded machine: the steps are
// waited for up to two seconds, in 20 ms slices, instead of for a fixed time.
void PumpUntilSteps(const CountingWave& wave, int steps)
{
    for (int waited = 0; wave.playing < steps && waited < 2000; waited += 20)
        realinput::Pump(20);
}

// Where the SDK has no application window, a playing sound's own hidden
// window steps it every 5 ms: the range ends once (then no more steps) and
// a looping range jumps back. Where there is one, only its list drives the
// sounds: a playing sound outside the list gets no step.
TEST_F(WavePlaybackTest, OwnWindowDrivesPlaybackOnlyWithoutAnApplicationWindow)
{
    ASSERT_EQ(GetAppWindow(), nullptr);
    SetInstanceHandle(GetModuleHandleA(nullptr));
    ASSERT_TRUE(RegisterWindowClasses());
    ASSERT_NE(AddThreadWindowTable(), nullptr);
    {
        CountingWave wave;
        Load(wave);
        ASSERT_TRUE(wave.Play(50, 80));
        PumpUntilSteps(wave, 5);
        EXPECT_GE(wave.playing, 5) << "steps while it plays";
        EXPECT_EQ(wave.ends, 0);
        fake->position = 80 * 4;
        realinput::Pump(60);
        EXPECT_FALSE(wave.IsPlaying()) << "the range's end stops it";
        int ends = wave.ends, playing = wave.playing;
        EXPECT_GE(ends, 1);
        realinput::Pump(100);
        EXPECT_EQ(wave.ends, ends) << "no more steps once it stopped";
        EXPECT_EQ(wave.playing, playing);

        wave.SetLoop(true);
        ASSERT_TRUE(wave.Play(50, 80));
        fake->position = 85 * 4;
        realinput::Pump(60);
        EXPECT_EQ(fake->position, 200u) << "a looping range jumps back to its start";
        EXPECT_TRUE(wave.IsPlaying());
        EXPECT_EQ(wave.ends, ends);
        wave.Stop();
    }
    RemoveThreadWindowTable();
    UnregisterWindowClasses();

    InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
    {
        CountingWave wave;
        Load(wave);
        ASSERT_TRUE(wave.Play(0, 0));
        realinput::Pump(100);
        EXPECT_EQ(wave.playing, 0) << "a sound the application window does not list";
        SWave::EnableTicks(&wave, true);
        PumpUntilSteps(wave, 3);
        EXPECT_GE(wave.playing, 3) << "the list drives it";
        SWave::EnableTicks(&wave, false);
    }
    UninitSdk();
}

}  // namespace
