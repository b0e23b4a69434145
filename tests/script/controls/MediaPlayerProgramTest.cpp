// The MediaPlayer class through the engine on a fake player: playing
// states, positions, volume clamps, the video rectangle, loop against end
// events and the sound-only player; with no player (this machine's path
// with the media player switched off) every member fails soft.
#include <gtest/gtest.h>

#include <windows.h>

#include "ClassProgramFixture.h"
#include "FakeMediaPlayer.h"
#include "PControlFrame.h"
#include "SMediaPlayerCtrl.h"

using mediatest::FakePlayers;
using scripthost::Int;
using scripthost::Text;

namespace {

class MediaPlayerProgramTest : public classprogram::ClassProgramTest {
protected:
    MediaPlayerProgramTest() : ClassProgramTest("mediaplayer") {}

    // Dispatches this thread's messages.
    static void Pump()
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }

    FakePlayers players;
};

TEST_F(MediaPlayerProgramTest, PlayPauseResumeStop)
{
    ASSERT_EQ(Number("Create"), 1) << host.Errors();
    // Opened without autoStart: not playing, at 0; Pause of a stopped media
    // fails; Resume only after Pause; Stop then Resume fails.
    EXPECT_EQ(Answer("OpenAndPlay", {Text("Z:\\film.avi")}), "1100 Z:\\film.avi 01111011 100");
    EXPECT_EQ(Answer("Positions"), "60000 130000 500 160000 1100 10 67,0,333,200 640x480 10000");
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

// The end of the media fires OnLoop with the loop on (playing again from
// 0), OnEnd without; the position timer fires OnPlaying only while playing.
TEST_F(MediaPlayerProgramTest, LoopAgainstEndEvents)
{
    ASSERT_EQ(Number("Create"), 1) << host.Errors();
    ASSERT_EQ(Answer("OpenAndPlay", {Text("a.wav")}).substr(0, 2), "11");
    HWND window = (HWND)(intptr_t)Number("Handle");
    EXPECT_EQ(Answer("Looping", {Int(1)}), "1");
    mediatest::Setup().last->position = 59.5;
    Answer("ClearLog");
    PostMessageA(window, SMP_PLAY_STATE, SMP_STATE_MEDIA_ENDED, 0);
    Pump();
    std::string log = Answer("Log");
    EXPECT_NE(log.find("loop 10;"), std::string::npos) << log;
    EXPECT_EQ(log.find("end;"), std::string::npos) << log;

    EXPECT_EQ(Answer("Looping", {Int(0)}), "0");
    Answer("ClearLog");
    PostMessageA(window, SMP_BUFFERING, 0, 0);
    PostMessageA(window, SMP_PLAY_STATE, SMP_STATE_MEDIA_ENDED, 0);
    Pump();
    log = Answer("Log");
    EXPECT_NE(log.find("buffer 0;end;"), std::string::npos) << log;
    EXPECT_EQ(log.find("loop"), std::string::npos) << log;
    EXPECT_EQ(Answer("State"), "010");

    // The 20 ms timer: OnPlaying while playing.
    Answer("Looping", {Int(0)});
    Answer("ClearLog");
    DWORD start = GetTickCount();
    while (GetTickCount() - start < 200) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        Pump();
    }
    EXPECT_NE(Answer("Log").find("pp"), std::string::npos);
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

// A player that never opens the media is given up after the time limit.
TEST_F(MediaPlayerProgramTest, OpenGivesUpAfterTheTimeLimit)
{
    ASSERT_EQ(Number("Create"), 1) << host.Errors();
    PObject* object = reinterpret_cast<PObject*>((intptr_t)host.Member("mp").GetInteger());
    SMediaPlayerCtrl* control = static_cast<SMediaPlayerCtrl*>(ControlWindowOf(object));
    ASSERT_NE(control, nullptr);
    control->SetOpenTimeout(200);
    players->opensAfterPolls = -1;
    DWORD start = GetTickCount();
    EXPECT_EQ(Answer("OpenOnly", {Text("Z:\\never.wav")}), "00");
    EXPECT_LT(GetTickCount() - start, 2000u);
    players->opensAfterPolls = 1;
    EXPECT_EQ(Answer("OpenOnly", {Text("Z:\\soon.wav")}), "11");
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

// A sound-only player; a second CreateAudio answers 0 and keeps the first.
TEST_F(MediaPlayerProgramTest, AudioPlayer)
{
    EXPECT_EQ(Answer("Audio"), "1011 00");
    EXPECT_EQ(mediatest::Setup().made, 1);
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

// Where no player can be made nothing is created, nothing waits and every
// member answers its failure value.
TEST_F(MediaPlayerProgramTest, NoPlayerFailsSoft)
{
    for (bool real : {false, true}) {
        mediatest::Setup().makeNone = true;
        if (real)
            SetMediaPlayerFactory(nullptr);
        DWORD start = GetTickCount();
        EXPECT_EQ(Answer("Nothing"), "00000000000") << (real ? "this machine" : "fake");
        EXPECT_LT(GetTickCount() - start, 5000u);
        SetMediaPlayerFactory(mediatest::MakeFakePlayer);
    }
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

#if MIVOKA_DIAGNOSTIC
TEST_F(MediaPlayerProgramTest, ChecksStopTheProgram)
{
    struct Case {
        int options;
        const char* function;
        int code;
    } cases[] = {
        {1, "CheckAudioTwice", 3014},
        {1, "CheckNoWindow", 3013},
        {2, "CheckNoRect", 3002},
    };
    for (const Case& c : cases) {
        scripthost::ScriptHost fresh;
        ASSERT_TRUE(fresh.Load(testpaths::DataDir() + "programs\\mediaplayer")) << fresh.Errors();
        ASSERT_TRUE(fresh.Start()) << fresh.Errors();
        SValue made;
        ASSERT_TRUE(fresh.Call("MakeControls", {}, &made));
        ASSERT_TRUE(fresh.Call("Create", {}, &made));
        EXPECT_TRUE(fresh.Call(c.function)) << c.function << " without the check";
        EXPECT_EQ(0, fresh.ErrorCount()) << c.function;
        fresh.App().SetOptions(c.options);
        EXPECT_FALSE(fresh.Call(c.function)) << c.function;
        ASSERT_EQ(1, fresh.ErrorCount()) << c.function << ": " << fresh.Errors();
        EXPECT_EQ(c.code, fresh.ErrorCode(0)) << c.function;
    }
}
#endif

}  // namespace
