// SWave: one PCM sound, its samples held in memory or in a temporary file,
// played through one playback buffer that holds the whole sound. It reads
// and writes RIFF WAVE data, decodes MPEG layer-3 data (SWaveMp3.cpp), gives
// sample-level access, edits frame ranges of a file-backed sound
// (SWaveEdit.cpp), drives a linked level meter and tells a derived class on
// every tick of the application window's sound timer whether it plays.
//
// Positions and lengths are frames (one sample of every channel) unless said
// otherwise. The data lives in an SFile, so it holds at most 2 GiB - 1 bytes.
#pragma once

#include <stdint.h>

#include "SArray.h"
#include "SFileMem.h"
#include "SFilePath.h"
#include "SString.h"
#include "SWndApp.h"

class SLevelMeter;
class SSoundBuffer;

class SWave : public SWaveUpdater {
public:
    class _SWnd;

    // Edit progress in percent; false cancels the edit.
    typedef bool (*Progress)(int percent, void* user);

    // The "fmt " record: its plain part, and the extensible form's.
    enum { FORMAT_PLAIN = 18, FORMAT_SIZE = 40 };

    SWave();
    ~SWave() override;

    // Called on every tick while the sound plays, and on every tick on which
    // a sound with a playback buffer stands still.
    virtual void OnPlaying() {}
    virtual void OnEnd() {}
    void OnUpdateTimer() override { Tick(); }

    // An empty 16-bit sound of 1, 2 or 6 channels in a temporary file.
    bool New(int channels, int rate);
    // A RIFF WAVE stream from its position; the data goes into memory or a
    // temporary file. Any failure leaves the sound reset.
    bool Load(SFile* stream, bool inMemory);
    // The WAVE header and, withData, the whole data; without it dataSize is
    // written as the data size, for data the caller writes after it.
    bool Save(SFile* out, bool withData, uint32_t dataSize);
    void Close();
    void Reset();
    bool ReadData(char* dest, uint32_t offset, int count);
    // This sound becomes a file-backed copy of the source's format and data
    // (its playback state and meter stay its own); a failure leaves it reset.
    bool CopyFrom(SWave& source);
    // Two file-backed (or empty) sounds trade format and data; each keeps
    // and rebuilds its own buffer. False, nothing changed, for sounds in memory.
    bool SwapContent(SWave& other);

    bool IsLoaded() const { return m_loaded; }
    bool IsMemory() const { return m_inMemory; }
    SFile* GetDataFile();
    uint32_t GetSize();
    uint32_t GetLength();
    int GetFormatFrameSize() const { return Word(12); }
    int GetFormatBits() const { return Word(14); }
    int GetChannelCount() const { return Word(2); }
    uint32_t GetFormatHertz() const { return Dword(4); }
    int GetFormatTag() const { return Word(0); }
    const unsigned char* GetFormat() const { return m_format; }
    int GetSilence() const { return m_silence; }

    // Playback; without a playback buffer each fails or answers 0.
    bool Play(uint32_t start, uint32_t end);
    void Stop();
    bool Pause();
    bool Resume();
    bool IsPlaying();
    void SetPosition(uint32_t frame);
    uint32_t GetPosition();
    void SetFrequency(uint32_t hz);
    uint32_t GetFrequency();
    void SetVolume(float ratio);
    float GetVolume() const;
    void SetPan(float ratio);
    float GetPan() const;
    void SetLoop(bool loop) { m_loop = loop; }
    bool IsLoop() const { return m_loop; }
    bool IsPause() const { return m_paused; }
    uint32_t GetMinPlaying() const { return m_playStart; }
    uint32_t GetMaxPlaying() const { return m_playEnd; }
    int GetPlayCount() const { return m_playCount; }
    bool HasBuffer() const { return m_buffer != nullptr; }
    // Channels written as silence into the playback buffer (the wave editor's).
    SArray<int>& MutedChannels() { return m_muted; }
    bool RebuildBuffer();
    bool FillBuffer();

    // window: the meter's own window when it has one; once that window is
    // gone the sound lets the meter go instead of calling into it.
    void SetLevelControl(SLevelMeter* meter, HWND window = nullptr);
    SLevelMeter* GetLevelControl() { return LiveMeter(); }
    // Adds the sound to (or removes it from) the application window's sounds,
    // which that window's timer 1 ticks every 10 ms while it has any.
    static void EnableTicks(SWave* wave, bool enable);
    // One playback step: the range's end (a jump back when looping, else a
    // stop), then OnPlaying while the sound plays, OnEnd while it does not.
    // Where the SDK has no application window, a playing sound's own hidden
    // window (SWave::_SWnd) runs it every 5 ms until the sound stops.
    void Tick();
    void UpdateLevelControl();

    // Samples: from buf (frame 0 at buf) or, with buf null, from the data.
    // Channel -1 reads the mean of all channels and writes every channel.
    // Frames and channels outside the sound read 0 and write nothing.
    int64_t GetFrameValue(int channel, const char* buf, uint32_t frame);
    void SetFrameValue(int channel, char* buf, uint32_t frame, int64_t value);
    double GetFrameRatio(uint32_t frame, int channel);
    int64_t FrameToTime(uint32_t frame);
    static SString TimeToString(int64_t ms);

    // Range edits of a file-backed sound (SWaveEdit.cpp). A failed read or
    // write answers false like a cancel: the part done stays.
    bool FxSelect(int channel, uint32_t first, uint32_t count, Progress progress, void* user);
    bool FxCopy(SFile* out);
    bool FxCut(SFile* out);
    bool FxPaste(SFile* in);
    bool FxDelete();
    bool FxInsert(uint32_t frames);
    bool FxMute();
    bool FxAmplify(double ratio);
    bool FxReverse();
    bool FxConvertBits(int bits, SFile* out);
    bool FxDolbySurroundRotation(double initAngle, double loopCount, bool clockWise);
    bool ReportProgress(int local);
    uint32_t GetSelectionFirst() const { return m_selFirst; }
    uint32_t GetSelectionCount() const { return m_selCount; }
    int GetSelectionChannel() const { return m_selChannel; }

    // MPEG layer-3 data of 44,100 Hz stereo, count bytes from the stream's
    // position (-1: the rest), decoded into memory (SWaveMp3.cpp).
    bool LoadMp3(int count, SFile* stream);
    // size bytes of 16-bit stereo PCM at 44,100 Hz from the stream.
    bool LoadDecoded(SFile* pcm, int size);

protected:
    // A new, empty temporary file for sample data; null when none can be
    // made. Tests put streams that fail in its place.
    virtual SFilePath* NewDataFile();

private:
    int Word(int at) const { return m_format[at] | (m_format[at + 1] << 8); }
    uint32_t Dword(int at) const
    {
        return m_format[at] | (m_format[at + 1] << 8) | (m_format[at + 2] << 16) |
               ((uint32_t)m_format[at + 3] << 24);
    }
    void SetWord(int at, int value);
    void SetDword(int at, uint32_t value);
    int BytesPerSample() const { return GetFormatBits() / 8; }
    bool CheckFormat();
    void SetPcmFormat(int channels, uint32_t rate, int bits);
    bool CreateBuffer();
    bool CopyIntoBuffer(char* area, uint32_t size);
    void ResetMeters();
    void TellMeterChannels();
    bool ReadSample(uint32_t frame, int channel, char* bytes);

    // Edit helpers (SWaveEdit.cpp).
    bool Editable() const { return m_loaded && !m_inMemory && m_disk; }
    bool DeleteRange();
    bool InsertSilence(uint32_t frames);
    bool MoveTailLeft(int64_t f, int64_t c, int64_t total, int* step);
    bool ClearChannelTail(int64_t from, int64_t total, int* step);
    bool MoveTailRight(int64_t f, int64_t b, int64_t total, int* step);
    bool FillSilence(int64_t f, int64_t b, int* step);
    bool PasteInto(SFile* in, int64_t f, uint32_t samples);
    bool CopyRange(SFile* out, int64_t f, int64_t c);
    bool ConvertInto(SFile* source, SFile* target, int oldBits, int newBits);
    void AmplifySamples(unsigned char* bytes, int64_t count, int64_t stride, double ratio);
    bool RotateFrames(SFile* mono, int64_t f, double a, double loops, bool clockWise);

    bool m_loaded;
    bool m_inMemory;
    int m_silence;
    unsigned char m_format[FORMAT_SIZE];
    SFilePath* m_disk;     // the data of a file-backed sound, else null
    SFileMem m_memory;
    SSoundBuffer* m_buffer;
    int m_playCount;
    bool m_loop;
    bool m_paused;
    int m_volumeLevel;
    float m_volume;
    int m_panLevel;
    float m_pan;
    uint32_t m_playStart;
    uint32_t m_playEnd;
    SArray<int> m_muted;
    uint32_t m_selFirst;
    uint32_t m_selCount;
    int m_selChannel;
    int m_pass;
    int m_passCount;
    Progress m_progress;
    void* m_progressUser;
    SLevelMeter* m_level;
    HWND m_levelWindow;
    _SWnd* m_window;  // made at the first play without an application window

    void StartWindowTicks();
    void StopWindowTicks();

    SLevelMeter* LiveMeter();
};
