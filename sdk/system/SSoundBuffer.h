// SSoundBuffer: the playback buffer of one sound, holding the whole sound.
// The SDK makes DirectSound secondary buffers on its sound device; a test
// puts its own factory in place to play without a device and to drive the
// play cursor itself.
#pragma once

#include <stdint.h>

#include <windows.h>
#include <mmreg.h>

class SSoundBuffer {
public:
    // A lost buffer (another program took the device) must be restored and
    // filled again before it plays.
    enum Result { DONE, LOST, FAILED };

    virtual ~SSoundBuffer() {}

    // The whole buffer for writing; Unlock gives it back.
    virtual Result Lock(void** bytes, uint32_t* size) = 0;
    virtual bool Unlock(void* bytes, uint32_t size) = 0;
    virtual bool Restore() = 0;
    virtual Result Play(bool loop) = 0;
    virtual bool Stop() = 0;
    virtual bool GetPlaying(bool* playing) = 0;
    virtual bool GetPosition(uint32_t* byte) = 0;
    virtual bool SetPosition(uint32_t byte) = 0;
    // Hundredths of a decibel: 0 full, -10000 silent; pan -10000 left .. 10000 right.
    virtual bool SetVolume(int level) = 0;
    virtual bool SetPan(int level) = 0;
    virtual bool SetFrequency(uint32_t hz) = 0;
    virtual bool GetFrequency(uint32_t* hz) = 0;
};

// Makes a buffer of bytes for the format; null when it cannot.
typedef SSoundBuffer* (*SSoundBufferFactory)(const WAVEFORMATEX* format, uint32_t bytes);

// Null puts the DirectSound factory back.
void SetSoundBufferFactory(SSoundBufferFactory factory);
// A buffer from the current factory; the DirectSound one needs the SDK's
// sound device (InitSdk with sound) and answers null without it.
SSoundBuffer* CreateSoundBuffer(const WAVEFORMATEX* format, uint32_t bytes);
