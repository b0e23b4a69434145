// Plays a sound file through the SDK's sound device and reports how the
// sound's ticks saw it: run by run_playback.sh once without a sound server
// ("silent": every playback member must fail) and once with a private one
// ("device": the sound must play, and OnEnd must follow the last OnPlaying
// within 100 ms of the sound's end as the device's cursor shows it).
#include <stdio.h>
#include <string.h>

#include <windows.h>
#include <mmsystem.h>

#include "SFilePath.h"
#include "SWave.h"
#include "SdkStartup.h"

namespace {

class TimedWave : public SWave {
public:
    // The device starts a moment after Play: the start is taken from the
    // first cursor that moved, less the time it shows played.
    void OnPlaying() override
    {
        playings++;
        DWORD now = timeGetTime();
        if (lastPlaying && now - lastPlaying > longestGap)
            longestGap = now - lastPlaying;
        lastPlaying = now;
        lastPosition = GetPosition();
        if (!started && lastPosition > 0) {
            started = lastPlaying - (DWORD)FrameToTime(lastPosition);
        }
    }
    void OnEnd() override
    {
        if (playings > 0 && !endTime)
            endTime = timeGetTime();
    }
    int playings = 0;
    DWORD started = 0;
    DWORD lastPlaying = 0;
    DWORD longestGap = 0;
    uint32_t lastPosition = 0;
    DWORD endTime = 0;
};

int Silent(TimedWave& wave)
{
    bool quiet = !wave.HasBuffer() && !wave.Play(0, 0) && !wave.Pause() && !wave.Resume() &&
                 !wave.IsPlaying() && wave.GetFrequency() == 0 && wave.GetVolume() == 0.0f;
    printf("silent: loaded %d, every playback member fails: %d\n", wave.IsLoaded(), quiet);
    return wave.IsLoaded() && quiet ? 0 : 1;
}

int Audible(TimedWave& wave)
{
    if (!wave.HasBuffer()) {
        printf("device: no playback buffer\n");
        return 1;
    }
    SWave::EnableTicks(&wave, true);
    DWORD start = timeGetTime();
    if (!wave.Play(0, 0)) {
        printf("device: Play failed\n");
        return 1;
    }
    while (!wave.endTime && timeGetTime() - start < 3000) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        Sleep(1);
    }
    SWave::EnableTicks(&wave, false);
    long length = (long)wave.FrameToTime(wave.GetLength());
    long from = (long)(wave.started - start);
    long ended = wave.endTime ? (long)(wave.endTime - start) : -1;
    long lastPlaying = (long)(wave.lastPlaying - start);
    long left = (long)wave.FrameToTime(wave.GetLength() - wave.lastPosition);
    printf("device: the cursor shows a start %ld ms after Play; %d OnPlaying, the last at %ld ms with "
           "%ld ms left, the longest gap %ld ms; OnEnd at %ld ms after Play, of a %ld ms sound\n", from,
           wave.playings, lastPlaying, left, (long)wave.longestGap, ended, length);
    // The end is where the device's cursor reaches the end of the sound:
    // on a busy machine the device starts late or stalls for a moment, and
    // the sound ends that much later than 500 ms after Play. The last
    // OnPlaying must have seen the cursor within 100 ms of that end, and
    // OnEnd must follow within 100 ms of it.
    long cursorEnd = lastPlaying + left;
    bool timely = wave.started && ended >= 0 && wave.playings >= 10 && left <= 100 &&
                  ended - lastPlaying <= 100 && ended >= cursorEnd - 100 && ended <= cursorEnd + 100;
    return timely ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    InitSdk(GetModuleHandleA(nullptr), SW_SHOW, false, true, false);
    int result = 1;
    {
        TimedWave wave;
        SFilePath file(argv[2], false, false, true);
        if (file.IsOpen() && wave.Load(&file, true))
            result = strcmp(argv[1], "silent") == 0 ? Silent(wave) : Audible(wave);
        else
            printf("cannot load %s\n", argv[2]);
    }
    UninitSdk();
    return result;
}
