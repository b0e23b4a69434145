// What the sound tests share: WAVE bytes made to order, a playback buffer
// whose play cursor the test moves, a level meter that records its calls and
// temporary files that stop taking writes.
#pragma once

#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

#include "SFileMem.h"
#include "SFilePath.h"
#include "SLevelMeter.h"
#include "SSoundBuffer.h"
#include "SWave.h"
#include "TestPaths.h"

namespace wavetest {

inline void PutU16(std::string& s, uint32_t v)
{
    s += (char)(v & 0xFF);
    s += (char)((v >> 8) & 0xFF);
}

inline void PutU32(std::string& s, uint32_t v)
{
    PutU16(s, v & 0xFFFF);
    PutU16(s, v >> 16);
}

struct Fmt {
    int tag = 1;
    int channels = 2;
    uint32_t rate = 44100;
    int bits = 16;
    int align = -1;          // -1: channels x bits / 8
    uint32_t fmtSize = 16;   // bytes of the fmt chunk (extra bytes are zero)
};

// A RIFF WAVE stream: the fmt chunk, an optional chunk between it and
// "data", the data chunk declaring declared bytes (-1: the real count).
inline std::string WaveBytes(const Fmt& f, const std::string& data, const std::string& between = "",
                             int64_t declared = -1)
{
    std::string fmt;
    int align = f.align >= 0 ? f.align : f.channels * f.bits / 8;
    PutU16(fmt, f.tag);
    PutU16(fmt, f.channels);
    PutU32(fmt, f.rate);
    PutU32(fmt, f.rate * align);
    PutU16(fmt, align);
    PutU16(fmt, f.bits);
    fmt.resize(f.fmtSize, '\0');
    std::string s = "RIFF";
    PutU32(s, 0);
    s += "WAVEfmt ";
    PutU32(s, f.fmtSize);
    s += fmt;
    s += between;
    s += "data";
    PutU32(s, declared >= 0 ? (uint32_t)declared : (uint32_t)data.size());
    s += data;
    return s;
}

// 16-bit samples, interleaved as given.
inline std::string Samples16(const std::vector<int>& values)
{
    std::string s;
    for (int v : values)
        PutU16(s, (uint32_t)(v & 0xFFFF));
    return s;
}

inline bool LoadBytes(SWave& wave, const std::string& bytes, bool inMemory)
{
    SFileMem in;
    in.SetData(bytes.data(), (int)bytes.size());
    in.Seek(0);
    return wave.Load(&in, inMemory);
}

// The whole data of a sound.
inline std::string DataOf(SWave& wave)
{
    std::string out(wave.GetSize(), '\0');
    if (!out.empty())
        wave.ReadData(&out[0], 0, (int)out.size());
    return out;
}

inline std::string ReadFileBytes(const std::string& path)
{
    SFilePath f(path.c_str(), false, false, true);
    if (!f.IsOpen())
        return "";
    std::string s(f.GetSize(), '\0');
    if (!s.empty())
        f.ReadBytes(&s[0], (int)s.size());
    return s;
}

inline std::string FixtureDir() { return testpaths::TempDir() + "wave\\"; }

// A temporary file that takes limit bytes of writes, then refuses them.
class FailingFile : public SFilePath {
public:
    explicit FailingFile(int64_t limit) : left(limit) {}
    int WriteBytes(const char* bytes, int n) override
    {
        if (n > left) {
            MarkWriteFailed();
            int taken = left > 0 ? SFilePath::WriteBytes(bytes, (int)left) : 0;
            left = 0;
            return taken;
        }
        left -= n;
        return SFilePath::WriteBytes(bytes, n);
    }
    int64_t left;
};

// A sound whose next temporary files fail after the given byte counts
// (negative: a plain temporary file).
class FailingWave : public SWave {
public:
    std::vector<int64_t> limits;

protected:
    SFilePath* NewDataFile() override
    {
        int64_t limit = -1;
        if (!limits.empty()) {
            limit = limits.front();
            limits.erase(limits.begin());
        }
        if (limit < 0)
            return SWave::NewDataFile();
        FailingFile* file = new FailingFile(limit);
        if (file->OpenTemp())
            return file;
        delete file;
        return nullptr;
    }
};

// The playback buffer the tests drive: it plays nothing, its cursor moves
// only when the test moves it, and it records what it was told.
class FakeBuffer : public SSoundBuffer {
public:
    explicit FakeBuffer(uint32_t size) : bytes(size, '\0') {}
    ~FakeBuffer() override;

    Result Lock(void** area, uint32_t* size) override
    {
        if (lostLocks > 0) {
            lostLocks--;
            return LOST;
        }
        *area = &bytes[0];
        *size = (uint32_t)bytes.size();
        return DONE;
    }
    bool Unlock(void*, uint32_t) override
    {
        fills++;
        return true;
    }
    bool Restore() override
    {
        restores++;
        return true;
    }
    Result Play(bool loop) override
    {
        if (lostPlays > 0) {
            lostPlays--;
            return LOST;
        }
        playing = true;
        looping = loop;
        plays++;
        return DONE;
    }
    bool Stop() override
    {
        playing = false;
        return true;
    }
    bool GetPlaying(bool* p) override
    {
        *p = playing;
        return true;
    }
    bool GetPosition(uint32_t* b) override
    {
        *b = position;
        return true;
    }
    bool SetPosition(uint32_t b) override
    {
        position = b;
        return true;
    }
    bool SetVolume(int level) override
    {
        volumes.push_back(level);
        return true;
    }
    bool SetPan(int level) override
    {
        pans.push_back(level);
        return true;
    }
    bool SetFrequency(uint32_t hz) override
    {
        frequency = hz;
        return true;
    }
    bool GetFrequency(uint32_t* hz) override
    {
        *hz = frequency;
        return true;
    }

    std::string bytes;
    bool playing = false;
    bool looping = false;
    uint32_t position = 0;
    uint32_t frequency = 44100;
    int plays = 0;
    int fills = 0;
    int restores = 0;
    int lostLocks = 0;
    int lostPlays = 0;
    std::vector<int> volumes;
    std::vector<int> pans;
};

// The buffers the fake factory made, newest last; a destroyed one leaves
// its slot null.
inline std::vector<FakeBuffer*>& FakeBuffers()
{
    static std::vector<FakeBuffer*> made;
    return made;
}

inline FakeBuffer::~FakeBuffer()
{
    for (FakeBuffer*& b : FakeBuffers())
        if (b == this)
            b = nullptr;
}

inline SSoundBuffer* MakeFakeBuffer(const WAVEFORMATEX* format, uint32_t bytes)
{
    FakeBuffer* buffer = new FakeBuffer(bytes);
    buffer->frequency = format->nSamplesPerSec;
    FakeBuffers().push_back(buffer);
    return buffer;
}

inline FakeBuffer* LastFake()
{
    return FakeBuffers().empty() ? nullptr : FakeBuffers().back();
}

class RecordingMeter : public SLevelMeter {
public:
    void SetChannelCount(int count) override { channelCounts.push_back(count); }
    void SetLevel(int channel, int value, bool redraw) override
    {
        levels.push_back(std::to_string(channel) + ":" + std::to_string(value) + (redraw ? "!" : ""));
    }
    int GetMinValue() const override { return 0; }
    int GetMaxValue() const override { return 1000; }

    std::vector<int> channelCounts;
    std::vector<std::string> levels;
};

}  // namespace wavetest
