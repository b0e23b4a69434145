// The media player control on a fake player: the open wait and the input
// it holds back, the end of the media with and without loop, positions,
// volume and the video rectangle; and on the real path, where this machine
// makes no player, failing soft.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "ControlFixture.h"
#include "FakeMediaPlayer.h"
#include "SMediaPlayerCtrl.h"

using mediatest::FakeMediaPlayer;
using mediatest::FakePlayers;

namespace {

std::vector<std::string> g_heard;

// An SDK window and a plain one that write down the private messages they
// get, in one list.
class HeardWnd : public RecordingWnd {
public:
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg >= WM_APP && msg < WM_APP + 100)
            g_heard.push_back("sdk " + std::to_string(msg - WM_APP));
        return RecordingWnd::OnMessage(msg, wParam, lParam);
    }
};

LRESULT CALLBACK PlainProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg >= WM_APP && msg < WM_APP + 100)
        g_heard.push_back("plain " + std::to_string(msg - WM_APP));
    return DefWindowProcA(window, msg, wParam, lParam);
}

HWND MakePlainWindow()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = PlainProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "MediaPlayerTestPlain";
    RegisterClassA(&wc);
    return CreateWindowA("MediaPlayerTestPlain", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

class SMediaPlayerCtrlTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        g_heard.clear();
        RECT rect = Box(0, 0, 400, 200);
        ASSERT_TRUE(player.Create(WS_VISIBLE, 0, &rect, Parent(), 5));
        fake = (*players).last;
        ASSERT_NE(fake, nullptr);
    }

    void TearDown() override
    {
        player.Destroy();
        ControlTest::TearDown();
    }

    FakePlayers players;
    SMediaPlayerCtrl player;
    FakeMediaPlayer* fake = nullptr;
};

TEST_F(SMediaPlayerCtrlTest, AttachSetsThePlayerUp)
{
    EXPECT_EQ(fake->window, player.GetHandle());
    EXPECT_FALSE(fake->menu);
    EXPECT_EQ(fake->uiMode, "none");
    EXPECT_EQ(fake->volume, 100);
    EXPECT_FALSE(player.IsOpened());
    EXPECT_FALSE(player.Play());
    EXPECT_EQ(player.GetLength(), 0);
}

// Input for SDK windows is held back while the media opens and arrives
// afterwards in its order, whether the open succeeded or failed; other
// windows get theirs at once; timer messages may be dropped.
TEST_F(SMediaPlayerCtrlTest, InputDuringOpenArrivesInOrderAfterwards)
{
    HeardWnd sdk;
    ASSERT_TRUE(sdk.CreatePopup(0, 0, 10, 10, nullptr, WS_POPUP));
    HWND plain = MakePlainWindow();
    ASSERT_NE(plain, nullptr);
    for (bool fail : {false, true}) {
        g_heard.clear();
        players->failOpen = false;
        players->opensAfterPolls = 4;
        players->onPoll = [&](int poll) {
            if (poll == 1) {
                PostMessageA(sdk.GetHandle(), WM_APP + 1, 0, 0);
                PostMessageA(plain, WM_APP + 9, 0, 0);
                PostMessageA(sdk.GetHandle(), WM_TIMER, 77, 0);
                PostMessageA(sdk.GetHandle(), WM_APP + 2, 0, 0);
            }
            if (poll == 2)
                PostMessageA(sdk.GetHandle(), WM_APP + 3, 0, 0);
            if (poll == 3)
                players->failOpen = fail;
        };
        EXPECT_EQ(player.Open("Z:\\media\\film.avi", true), !fail);
        // What the wait did not take yet is still queued behind.
        Pump();
        std::vector<std::string> want = {"plain 9", "sdk 1", "sdk 2", "sdk 3"};
        EXPECT_EQ(g_heard, want) << (fail ? "failed open" : "open");
        EXPECT_EQ(player.IsOpened(), !fail);
        players->onPoll = nullptr;
    }
    DestroyWindow(plain);
    sdk.Destroy();
}

// A quit message ends the wait as a failure and stays for the main loop; a
// player that never opens is given up after the time limit.
TEST_F(SMediaPlayerCtrlTest, QuitAndTimeLimitEndTheWait)
{
    players->opensAfterPolls = -1;
    players->onPoll = [](int poll) {
        if (poll == 2)
            PostQuitMessage(7);
    };
    EXPECT_FALSE(player.Open("a.wav", false));
    EXPECT_FALSE(player.IsOpened());
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 7u);

    // A window waiting to be painted is painted during the wait.
    players->onPoll = nullptr;
    InvalidateRect(Parent(), nullptr, TRUE);
    player.SetOpenTimeout(200);
    DWORD start = GetTickCount();
    EXPECT_FALSE(player.Open("a.wav", false));
    DWORD took = GetTickCount() - start;
    EXPECT_GE(took, 150u);
    EXPECT_LT(took, 1500u);
    EXPECT_FALSE(player.IsOpened());
    EXPECT_EQ(player.GetPath(), "");
    EXPECT_FALSE(GetUpdateRect(Parent(), nullptr, FALSE));
}

// Without play the media is loaded muted and left stopped at 0 with the
// volume it had.
TEST_F(SMediaPlayerCtrlTest, OpenWithoutPlayRestoresTheVolume)
{
    fake->volume = 40;
    ASSERT_TRUE(player.Open("Z:\\media\\song.mp3", false));
    EXPECT_EQ(fake->volume, 40);
    EXPECT_EQ(fake->volumes, std::vector<int>({100, 0, 40}));
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(player.GetPosition(), 0);
    EXPECT_EQ(player.GetPath(), "Z:\\media\\song.mp3");
    EXPECT_TRUE(player.IsVideo());
    std::vector<std::string> tail(fake->calls.end() - 3, fake->calls.end());
    EXPECT_EQ(tail, std::vector<std::string>({"play", "pause", "stop"}));
}

// The end of the media: with loop it plays again from 0 and the parent
// hears 0x8C5C; without, it stops and the parent hears 0x8C5B.
TEST_F(SMediaPlayerCtrlTest, EndOfMediaLoopsOrEnds)
{
    ASSERT_TRUE(player.Open("a.wav", true));
    EXPECT_TRUE(player.IsPlaying());
    fake->position = 59.0;
    player.SetLoop(true);
    parent.Forget();
    PostMessageA(player.GetHandle(), SMP_PLAY_STATE, SMP_STATE_MEDIA_ENDED, 0);
    Pump();
    EXPECT_EQ(parent.Count(SCM_MEDIAPLAYER_LOOPED), 1);
    EXPECT_EQ(parent.Count(SCM_MEDIAPLAYER_ENDED), 0);
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_EQ(fake->position, 0.0);

    player.SetLoop(false);
    parent.Forget();
    PostMessageA(player.GetHandle(), SMP_PLAY_STATE, SMP_STATE_MEDIA_ENDED, 0);
    PostMessageA(player.GetHandle(), SMP_PLAY_STATE, 3, 0);
    Pump();
    EXPECT_EQ(parent.Count(SCM_MEDIAPLAYER_ENDED), 1);
    EXPECT_EQ(parent.Count(SCM_MEDIAPLAYER_LOOPED), 0);
    EXPECT_FALSE(player.IsPlaying());

    // Buffering is reported only while playing.
    parent.Forget();
    PostMessageA(player.GetHandle(), SMP_BUFFERING, 1, 0);
    Pump();
    EXPECT_EQ(parent.Count(SCM_MEDIAPLAYER_BUFFERING), 0);
    player.Play();
    PostMessageA(player.GetHandle(), SMP_BUFFERING, 1, 0);
    Pump();
    EXPECT_EQ(parent.Count(SCM_MEDIAPLAYER_BUFFERING), 1);
}

TEST_F(SMediaPlayerCtrlTest, PlayPauseResumeStop)
{
    ASSERT_TRUE(player.Open("a.wav", false));
    EXPECT_FALSE(player.Pause()) << "pause of a stopped media";
    EXPECT_TRUE(player.Play());
    fake->position = 12.5;
    EXPECT_TRUE(player.Pause());
    EXPECT_TRUE(player.IsPause());
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_TRUE(player.Resume());
    EXPECT_EQ(player.GetPosition(), 12500) << "resume plays on";
    EXPECT_TRUE(player.Play());
    EXPECT_EQ(player.GetPosition(), 0) << "play starts again";
    EXPECT_TRUE(player.Stop());
    EXPECT_FALSE(player.Resume());
}

TEST_F(SMediaPlayerCtrlTest, PositionsVolumeAndVideoRect)
{
    ASSERT_TRUE(player.Open("a.avi", false));
    EXPECT_EQ(player.GetLength(), 60000);
    EXPECT_TRUE(player.SetProgressValue(500));
    EXPECT_EQ(player.GetPosition(), 30000);
    EXPECT_EQ(player.GetProgressValue(), 500);
    EXPECT_TRUE(player.SetPosition(-1));
    EXPECT_EQ(player.GetPosition(), 60000) << "a negative position is the end";
    EXPECT_TRUE(player.SetPosition(90000));
    EXPECT_EQ(player.GetPosition(), 60000);
    fake->position = -2.0;
    EXPECT_EQ(player.GetPosition(), 0);
    struct { int asked, stored; } volumes[] = {{150, 100}, {-3, 0}, {55, 55}};
    for (auto v : volumes) {
        EXPECT_TRUE(player.SetVolume(v.asked));
        EXPECT_EQ(player.GetVolume(), v.stored) << v.asked;
    }
    SIZE size = player.GetVideoSize();
    EXPECT_EQ(size.cx, 640);
    EXPECT_EQ(size.cy, 480);
    RECT rect = player.GetVideoRect();
    EXPECT_EQ(rect.left, 67);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, 333);
    EXPECT_EQ(rect.bottom, 200);
    EXPECT_TRUE(player.SetFullScreen(true));
    EXPECT_FALSE(player.SetFullScreen(true)) << "already full screen";

    players->duration = 0.0;
    EXPECT_EQ(player.GetProgressValue(), 0) << "length 0";
    player.Close();
    rect = player.GetVideoRect();
    EXPECT_EQ(rect.right - rect.left, 0);
    EXPECT_FALSE(player.SetPosition(10));
}

// A film strip of holes under a pixel draws only black, and returns.
TEST_F(SMediaPlayerCtrlTest, FilmStripPicture)
{
    struct { int height; bool holes; } cases[] = {{5, false}, {200, true}};
    for (auto c : cases) {
        player.SetWindowPos(nullptr, 0, 0, 400, c.height, SWP_NOZORDER | SWP_NOMOVE);
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, 400, c.height);
        ReleaseDC(nullptr, screen);
        HGDIOBJ old = SelectObject(dc, bitmap);
        SendMessageA(player.GetHandle(), WM_PRINTCLIENT, (WPARAM)dc, PRF_CLIENT);
        // h = 20, half = 10: the first upper hole covers x 0..19, y 10..19.
        EXPECT_EQ(GetPixel(dc, 5, c.height / 2), RGB(0, 0, 0)) << c.height;
        if (c.holes) {
            EXPECT_EQ(GetPixel(dc, 5, 15), RGB(192, 192, 192));
            EXPECT_EQ(GetPixel(dc, 25, 15), RGB(0, 0, 0));
            EXPECT_EQ(GetPixel(dc, 45, 185), RGB(192, 192, 192));
        }
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
}

// Where no player can be made the window is not created and every member
// fails at once.
TEST_F(SMediaPlayerCtrlTest, NoPlayerFailsSoft)
{
    struct Case {
        const char* name;
        bool fake;
    } cases[] = {{"factory without player", true}, {"this machine's player", false}};
    for (const Case& c : cases) {
        players->makeNone = true;
        if (!c.fake)
            SetMediaPlayerFactory(nullptr);
        SMediaPlayerCtrl none;
        RECT rect = Box(0, 0, 100, 100);
        DWORD start = GetTickCount();
        EXPECT_FALSE(none.Create(WS_VISIBLE, 0, &rect, Parent(), 6)) << c.name;
        EXPECT_FALSE(none.HasPlayer());
        EXPECT_FALSE(none.Open("a.wav", true));
        EXPECT_FALSE(none.OpenDrive(0));
        EXPECT_FALSE(none.Play());
        EXPECT_FALSE(none.SetVolume(10));
        EXPECT_EQ(none.GetVolume(), 0);
        EXPECT_EQ(none.GetRate(), 0.0);
        EXPECT_FALSE(none.AreControlsShown());
        EXPECT_FALSE(none.GoTopMenu());
        EXPECT_LT(GetTickCount() - start, 5000u) << c.name;
        SMediaPlayerCtrl audio;
        EXPECT_FALSE(audio.CreateAudio()) << c.name;
        SetMediaPlayerFactory(mediatest::MakeFakePlayer);
    }
}

TEST_F(SMediaPlayerCtrlTest, AudioPlayerAndDrives)
{
    SMediaPlayerCtrl audio;
    ASSERT_TRUE(audio.CreateAudio());
    FakeMediaPlayer* sound = (*players).last;
    ASSERT_NE(sound, nullptr);
    EXPECT_FALSE(sound->errorDialogs);
    EXPECT_EQ(sound->uiMode, "none");
    EXPECT_FALSE(sound->menu);
    EXPECT_FALSE(audio.OpenDrive('D')) << "no disc";
    EXPECT_FALSE(audio.IsOpened());
    players->drive = true;
    EXPECT_TRUE(audio.OpenDrive('D'));
    EXPECT_TRUE(audio.IsOpened());
    EXPECT_FALSE(audio.IsVideo());
    EXPECT_EQ(audio.GetPath(), "");
    EXPECT_EQ(sound->calls.back(), "drive D");
}

}  // namespace
