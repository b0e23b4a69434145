// A media player for tests in place of the system's: it records what the
// control asked, opens after a chosen number of polls (or never, or fails),
// and runs a hook on each poll so that a test can post messages while a
// control waits for its media.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "SMediaPlayerAdapter.h"

namespace mediatest {

// Declared ahead because the setup holds a pointer to the player, while the player's methods read
// the setup.
class FakeMediaPlayer;

// What the next player made will do; the last one made.
struct FakePlayerSetup {
    // Polls count from 1, so 0 and 1 both open on the first. With 3, polls 1 and 2 answer "not
    // yet" and the third opens.
    int opensAfterPolls = 1;  // -1: never
    bool failOpen = false;
    bool makeNone = false;    // the factory answers null
    double duration = 60.0;
    int videoWidth = 640;
    int videoHeight = 480;
    bool dvd = false;
    bool drive = false;
    // Gets the number of the poll and runs before the answer is worked out, so it can still change
    // the setup for that same poll.
    std::function<void(int poll)> onPoll;
    FakeMediaPlayer* last = nullptr;
    int made = 0;
};

inline FakePlayerSetup& Setup()
{
    // One static object for the whole test program, though the header may be included in many
    // files.
    static FakePlayerSetup setup;
    return setup;
}

class FakeMediaPlayer : public SMediaPlayerAdapter {
public:
    explicit FakeMediaPlayer(HWND owner) : window(owner) {}
    ~FakeMediaPlayer() override
    {
        // A newer player may already have taken the place of this one; its pointer must stay.
        if (Setup().last == this)
            Setup().last = nullptr;
    }

    bool SetUrl(const char* text) override
    {
        url = text;
        // The count starts afresh, so a second address waits for opensAfterPolls again.
        polls = 0;
        calls.push_back("url");
        return true;
    }
    bool OpenDrive(char letter) override
    {
        // The number 0 is written as the character '0', which keeps a zero byte out of the
        // recorded text.
        calls.push_back(std::string("drive ") + (letter ? letter : '0'));
        media = Setup().drive;
        return media;
    }
    bool Play() override
    {
        calls.push_back("play");
        playing = true;
        return true;
    }
    bool Pause() override
    {
        calls.push_back("pause");
        playing = false;
        return true;
    }
    bool Stop() override
    {
        calls.push_back("stop");
        playing = false;
        return true;
    }
    void Close() override
    {
        media = false;
        calls.push_back("close");
    }
    bool GetOpenState(int* state) override
    {
        // A local copy, as the hook may run code that polls again or sets a new address, and both
        // change polls.
        int poll = ++polls;
        if (Setup().onPoll)
            Setup().onPoll(poll);
        // Failure wins over opensAfterPolls. The call itself still succeeds; the failure is told
        // by the state.
        if (Setup().failOpen) {
            *state = SMP_OPEN_PLAYLIST_WITHOUT_MEDIA;
            return true;
        }
        bool open = Setup().opensAfterPolls >= 0 && poll >= Setup().opensAfterPolls;
        *state = open ? SMP_OPEN_MEDIA_OPEN : 9;
        // Once open, the media stays open on later polls, until Close or a refused OpenDrive.
        media = media || open;
        return true;
    }
    double GetDuration() override { return media ? Setup().duration : 0.0; }
    double GetPosition() override { return position; }
    void SetPosition(double seconds) override { position = seconds; }
    int GetVolume() override { return volume; }
    void SetVolume(int value) override
    {
        volume = value;
        // Keeps each value set, so a test can check the steps and not just the last volume.
        volumes.push_back(value);
    }
    double GetRate() override { return rate; }
    void SetRate(double value) override { rate = value; }
    bool GetVideoSize(int* width, int* height) override
    {
        *width = Setup().videoWidth;
        *height = Setup().videoHeight;
        // The size is filled in either way; the result tells whether media is open.
        return media;
    }
    SString GetUiMode() override { return SString(uiMode.c_str()); }
    void SetUiMode(const char* mode) override { uiMode = mode; }
    bool IsMenuEnabled() override { return menu; }
    void EnableMenu(bool on) override { menu = on; }
    void EnableErrorDialogs(bool on) override { errorDialogs = on; }
    bool IsFullScreen() override { return fullScreen; }
    void SetFullScreen(bool on) override { fullScreen = on; }
    bool HasDvd() override { return Setup().dvd; }
    bool GoDvdMenu(bool top) override
    {
        calls.push_back(top ? "top menu" : "title menu");
        return Setup().dvd;
    }

    HWND window;
    std::string url;
    std::vector<std::string> calls;
    std::vector<int> volumes;
    int polls = 0;
    bool media = false;
    bool playing = false;
    double position = 0.0;
    int volume = 50;
    double rate = 1.0;
    std::string uiMode = "full";
    bool menu = true;
    bool errorDialogs = true;
    bool fullScreen = false;
};

inline SMediaPlayerAdapter* MakeFakePlayer(HWND window)
{
    FakePlayerSetup& setup = Setup();
    if (setup.makeNone)
        return nullptr;
    ++setup.made;
    // Nothing in this header deletes the player, so that is left to whoever asked the factory for
    // it. last is only a way for the test to look at it.
    setup.last = new FakeMediaPlayer(window);
    return setup.last;
}

// Puts fake players in place for the scope, with a fresh setup.
class FakePlayers {
public:
    FakePlayers()
    {
        // The reset comes first, so no player can be made with settings left by an earlier test.
        Setup() = FakePlayerSetup();
        SetMediaPlayerFactory(MakeFakePlayer);
    }
    ~FakePlayers()
    {
        SetMediaPlayerFactory(nullptr);
        // Also drops the hook, which may refer to variables of the test that is ending.
        Setup() = FakePlayerSetup();
    }
    FakePlayerSetup& operator*() { return Setup(); }
    FakePlayerSetup* operator->() { return &Setup(); }
};

}  // namespace mediatest
