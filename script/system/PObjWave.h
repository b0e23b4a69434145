// The script class "Wave": one sound that a script loads (WAV or MP3 from a
// File, a path or a resource), creates, saves, plays through the SDK's sound
// object, reads and writes sample by sample and edits by ranges. The sound's
// tick notifications become the events OnPlaying and OnEnd, the range
// edits' progress reports the event OnFxProgress.
#pragma once

#include "PValueClass.h"
#include "SWave.h"

class PObjWave : public PValueClass<PObjWave> {
public:
    // Event rows.
    enum { ON_END = 56, ON_PLAYING = 57, ON_FX_PROGRESS = 58 };

    class _PWave : public SWave {
    public:
        explicit _PWave(PObject* owner) : m_owner(owner) {}
        void OnPlaying() override;
        void OnEnd() override;

    private:
        PObject* m_owner;
    };

    explicit PObjWave(PObjectDefinition* definition);
    ~PObjWave() override { Free(); }

    bool Release() override;
    // Closes the sound.
    void Free();

    SWave& Sound() { return m_sound; }

    // The edits' progress: fires OnFxProgress on the Wave given as user;
    // a handler's answer other than 0 cancels.
    static bool FxProgressCallback(int percent, void* user);

private:
    _PWave m_sound;
};

template <>
const PValueClass<PObjWave>::Table PValueClass<PObjWave>::kTable;
