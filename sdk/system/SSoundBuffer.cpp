/*
 * Plays sound through DirectSound secondary buffers hidden behind the SSoundBuffer interface.
 * CreateSoundBuffer asks the factory set by SetSoundBufferFactory, or, when none is set, makes a
 * buffer on the device from GetSoundDevice. Lock and Play tell a lost buffer from other failures,
 * so that a caller can Restore it, write its samples again and retry; the remaining calls only
 * report success or failure.
 */
#include "SSoundBuffer.h"

#include <dsound.h>

#include "SdkStartup.h"

namespace {

const HRESULT kBufferLost = static_cast<HRESULT>(0x88780096);  // DSERR_BUFFERLOST

SSoundBuffer::Result ResultOf(HRESULT hr)
{
    if (SUCCEEDED(hr))
        return SSoundBuffer::DONE;
    return hr == kBufferLost ? SSoundBuffer::LOST : SSoundBuffer::FAILED;
}

// A static secondary buffer of the SDK's DirectSound device.
class DirectSoundBuffer : public SSoundBuffer {
public:
    explicit DirectSoundBuffer(IDirectSoundBuffer* buffer) : m_buffer(buffer) {}
    // The object owns one reference to the buffer, taken over in the constructor.
    ~DirectSoundBuffer() override { m_buffer->Release(); }

    Result Lock(void** bytes, uint32_t* size) override
    {
        DWORD length = 0;
        // DSBLOCK_ENTIREBUFFER ignores the byte count of 0 and locks everything from offset 0.
        // Such a lock never wraps, so no second region is asked for, and Unlock passes none.
        HRESULT hr = m_buffer->Lock(0, 0, bytes, &length, nullptr, nullptr, DSBLOCK_ENTIREBUFFER);
        *size = length;
        return ResultOf(hr);
    }
    bool Unlock(void* bytes, uint32_t size) override
    {
        return SUCCEEDED(m_buffer->Unlock(bytes, size, nullptr, 0));
    }
    bool Restore() override { return SUCCEEDED(m_buffer->Restore()); }
    Result Play(bool loop) override { return ResultOf(m_buffer->Play(0, 0, loop ? DSBPLAY_LOOPING : 0)); }
    bool Stop() override { return SUCCEEDED(m_buffer->Stop()); }
    bool GetPlaying(bool* playing) override
    {
        DWORD status = 0;
        // On failure the caller's variable keeps its old value, as in the other getters.
        if (FAILED(m_buffer->GetStatus(&status)))
            return false;
        *playing = (status & DSBSTATUS_PLAYING) != 0;
        return true;
    }
    bool GetPosition(uint32_t* byte) override
    {
        DWORD play = 0;
        if (FAILED(m_buffer->GetCurrentPosition(&play, nullptr)))
            return false;
        *byte = play;
        return true;
    }
    bool SetPosition(uint32_t byte) override { return SUCCEEDED(m_buffer->SetCurrentPosition(byte)); }
    // Levels pass through in DirectSound's hundredths of a decibel: 0 is full volume, -10000
    // silence.
    bool SetVolume(int level) override { return SUCCEEDED(m_buffer->SetVolume(level)); }
    bool SetPan(int level) override { return SUCCEEDED(m_buffer->SetPan(level)); }
    bool SetFrequency(uint32_t hz) override { return SUCCEEDED(m_buffer->SetFrequency(hz)); }
    bool GetFrequency(uint32_t* hz) override
    {
        DWORD value = 0;
        if (FAILED(m_buffer->GetFrequency(&value)))
            return false;
        *hz = value;
        return true;
    }

private:
    IDirectSoundBuffer* m_buffer;
};

SSoundBuffer* CreateDirectSoundBuffer(const WAVEFORMATEX* format, uint32_t bytes)
{
    IDirectSound8* device = GetSoundDevice();
    if (!device || !format || bytes == 0)
        return nullptr;
    DSBUFFERDESC desc = {};
    desc.dwSize = sizeof desc;
    // Volume, pan and frequency calls fail on a buffer made without its control flag.
    // DSBCAPS_GLOBALFOCUS keeps the sound audible while another program has the focus.
    desc.dwFlags = DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME |
                   DSBCAPS_GLOBALFOCUS | DSBCAPS_GETCURRENTPOSITION2;
    desc.dwBufferBytes = bytes;
    desc.lpwfxFormat = const_cast<WAVEFORMATEX*>(format);
    IDirectSoundBuffer* buffer = nullptr;
    if (FAILED(device->CreateSoundBuffer(&desc, &buffer, nullptr)) || !buffer)
        return nullptr;
    return new DirectSoundBuffer(buffer);
}

SSoundBufferFactory g_factory = nullptr;

}  // namespace

void SetSoundBufferFactory(SSoundBufferFactory factory)
{
    g_factory = factory;
}

SSoundBuffer* CreateSoundBuffer(const WAVEFORMATEX* format, uint32_t bytes)
{
    // Null format and zero size are checked only on the DirectSound path; a factory gets the
    // arguments as they are.
    return g_factory ? g_factory(format, bytes) : CreateDirectSoundBuffer(format, bytes);
}
