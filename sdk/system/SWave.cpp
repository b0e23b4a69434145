/*
 * Holds one PCM sound as header bytes in m_format plus sample data in a file, temporary or in
 * memory, and plays it through a sound buffer. New, Load and CopyFrom fill the format and the
 * file; RebuildBuffer then copies the whole data into m_buffer, with muted channels zeroed on the
 * way. Play, Pause and Resume work on that buffer alone, and Tick polls it to handle the end of
 * the range and to feed the level meter. The sample methods work on the file or on a caller's
 * block, so an edit is heard only after the buffer is filled again.
 */
#include "SWave.h"

#include <limits.h>
#include <math.h>
#include <string.h>

#include "SLevelMeter.h"
#include "SWnd.h"
#include "SSoundBuffer.h"
#include "SWaveWnd.h"
#include "WaveSamples.h"
#include "SdkStartup.h"

namespace {

const int kSoundTimer = 1;
const UINT kSoundTimerPeriod = 10;
const uint32_t kFillFrames = 1000;
const int kExtensibleTag = 0xFFFE;

// KSDATAFORMAT_SUBTYPE_PCM as it stands in a file.
const unsigned char kPcmSubFormat[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                         0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// A short read counts as failure, so a truncated stream is not taken for a complete field.
bool ReadExact(SFile* stream, void* bytes, int n)
{
    return stream->ReadBytes(static_cast<char*>(bytes), n) == n;
}

bool ReadU32(SFile* stream, uint32_t* value)
{
    // RIFF stores numbers low byte first; building the value by shifts gives the same result
    // whatever the host's byte order. The top byte is made unsigned before its shift, which would
    // otherwise run into the sign bit of an int.
    unsigned char b[4];
    if (!ReadExact(stream, b, 4))
        return false;
    *value = b[0] | (b[1] << 8) | (b[2] << 16) | ((uint32_t)b[3] << 24);
    return true;
}

bool ReadTag(SFile* stream, const char* tag)
{
    char got[4];
    return ReadExact(stream, got, 4) && memcmp(got, tag, 4) == 0;
}

// Reads and drops n bytes; false when the stream ends first.
bool Skip(SFile* stream, uint32_t n)
{
    char scratch[256];
    while (n > 0) {
        int want = n < sizeof scratch ? (int)n : (int)sizeof scratch;
        if (!ReadExact(stream, scratch, want))
            return false;
        n -= want;
    }
    return true;
}

bool WriteExact(SFile* out, const void* bytes, int n)
{
    return out->WriteBytes(static_cast<const char*>(bytes), n) == n;
}

bool WriteU32(SFile* out, uint32_t value)
{
    unsigned char b[4] = {(unsigned char)value, (unsigned char)(value >> 8),
                          (unsigned char)(value >> 16), (unsigned char)(value >> 24)};
    return WriteExact(out, b, 4);
}

}  // namespace

// The pointers must be null before Reset runs, because it calls Stop, which tests the window and
// the buffer, and then deletes the buffer and the disk file.
SWave::SWave() : m_disk(nullptr), m_buffer(nullptr), m_level(nullptr), m_levelWindow(nullptr), m_window(nullptr)
{
    m_memory.New(0);
    Reset();
}

SWave::~SWave()
{
    // Reset still reaches m_window through Stop, so the window is deleted last. Leaving the
    // application's list keeps its timer from calling an object that no longer exists.
    Reset();
    EnableTicks(this, false);
    delete m_window;
}

// The caller owns the returned file. Null means that no temporary file could be opened.
SFilePath* SWave::NewDataFile()
{
    SFilePath* file = new SFilePath;
    if (file->OpenTemp())
        return file;
    delete file;
    return nullptr;
}

// m_format keeps the header in file order, low byte first, so Save can write it unchanged and
// CreateBuffer can copy it straight into the Windows structure.
void SWave::SetWord(int at, int value)
{
    m_format[at] = (unsigned char)value;
    m_format[at + 1] = (unsigned char)(value >> 8);
}

void SWave::SetDword(int at, uint32_t value)
{
    for (int i = 0; i < 4; i++)
        m_format[at + i] = (unsigned char)(value >> (8 * i));
}

// Returns the sound to its empty state: no data, full volume, centred pan, nothing muted or
// selected. Playback stops first, while the buffer and the tick window are still there to be told.
// The tick window and the link to the level meter are kept, so a meter set once goes on serving
// the next sound loaded.
void SWave::Reset()
{
    Stop();
    m_loaded = false;
    m_inMemory = false;
    m_silence = 0;
    memset(m_format, 0, sizeof m_format);
    m_volume = 1.0f;
    m_pan = 0.0f;
    m_volumeLevel = 0;
    m_panLevel = 0;
    m_playCount = 0;
    m_loop = false;
    m_paused = false;
    m_playStart = 0;
    m_playEnd = 0;
    m_muted.Free();
    m_selFirst = 0;
    m_selCount = 0;
    m_selChannel = -1;
    m_pass = 0;
    m_passCount = 1;
    m_progress = nullptr;
    m_progressUser = nullptr;
    delete m_buffer;
    m_buffer = nullptr;
    delete m_disk;
    m_disk = nullptr;
    m_memory.New(0);
}

void SWave::Close()
{
    if (m_loaded)
        Reset();
}

SFile* SWave::GetDataFile()
{
    // Gives a usable file in every state: with nothing loaded it is the empty memory file, so
    // GetSize returns 0 and callers need no null test.
    return m_inMemory || !m_disk ? static_cast<SFile*>(&m_memory) : static_cast<SFile*>(m_disk);
}

uint32_t SWave::GetSize()
{
    int size = GetDataFile()->GetSize();
    return size < 0 ? 0 : (uint32_t)size;
}

uint32_t SWave::GetLength()
{
    // The frame size is 0 while the format is cleared, hence the test before the division.
    int align = GetFormatFrameSize();
    return align > 0 ? GetSize() / align : 0;
}

void SWave::SetPcmFormat(int channels, uint32_t rate, int bits)
{
    memset(m_format, 0, sizeof m_format);
    SetWord(0, 1);
    SetWord(2, channels);
    SetDword(4, rate);
    // One frame holds a sample of every channel: 16-bit stereo takes 2 * 16 / 8 = 4 bytes, which
    // at 44100 Hz makes 176400 bytes per second.
    SetWord(12, channels * bits / 8);
    SetDword(8, rate * (channels * bits / 8));
    SetWord(14, bits);
    SetWord(16, FORMAT_PLAIN);
    m_silence = bits == 8 ? 128 : 0;
}

// Outside input: a frame must be what the channels and the width make, so
// that every sample access stays inside its frame.
bool SWave::CheckFormat()
{
    int channels = GetChannelCount();
    int bits = GetFormatBits();
    if (channels < 1 || channels > 8 || GetFormatHertz() == 0)
        return false;
    if (bits != 8 && bits != 16 && bits != 32)
        return false;
    if (GetFormatFrameSize() != channels * bits / 8)
        return false;
    // The byte rate is worked out again from the checked fields, so the value in the file has no
    // effect.
    SetDword(8, GetFormatHertz() * GetFormatFrameSize());
    m_silence = bits == 8 ? 128 : 0;
    return true;
}

bool SWave::New(int channels, int rate)
{
    Reset();
    if ((channels != 1 && channels != 2 && channels != 6) || rate <= 0)
        return false;
    SetPcmFormat(channels, (uint32_t)rate, 16);
    // Six channels need the extensible header: 22 further bytes that give the valid bits per
    // sample, the speaker mask (0x3F, one bit for each of the six) and the PCM subformat.
    if (channels == 6) {
        SetWord(0, kExtensibleTag);
        SetWord(16, 22);
        SetWord(18, 16);
        SetDword(20, 0x3F);
        memcpy(m_format + 24, kPcmSubFormat, sizeof kPcmSubFormat);
    }
    // A new sound has a data file but no samples, and so no buffer; Play returns false until data
    // is written and RebuildBuffer has run.
    m_disk = NewDataFile();
    if (!m_disk) {
        Reset();
        return false;
    }
    m_loaded = true;
    m_inMemory = false;
    TellMeterChannels();
    return true;
}

bool SWave::Load(SFile* stream, bool inMemory)
{
    if (!stream)
        return false;
    Reset();
    uint32_t riffSize = 0, fmtSize = 0, dataSize = 0;
    // The chunks must come in exactly this order, with data directly after fmt. Each step runs
    // only if the ones before it succeeded, so a failure anywhere leads to the single Reset below.
    bool ok = ReadTag(stream, "RIFF") && ReadU32(stream, &riffSize) && ReadTag(stream, "WAVE") &&
              ReadTag(stream, "fmt ") && ReadU32(stream, &fmtSize) && fmtSize >= 16;
    // A format chunk longer than m_format is cut to fit and the rest read past, which leaves the
    // stream at the next chunk.
    uint32_t kept = fmtSize < (uint32_t)FORMAT_SIZE ? fmtSize : (uint32_t)FORMAT_SIZE;
    ok = ok && ReadExact(stream, m_format, (int)kept) && Skip(stream, fmtSize - kept);
    // The file calls count in int, so a larger data size is refused before it is converted.
    ok = ok && CheckFormat() && ReadTag(stream, "data") && ReadU32(stream, &dataSize) &&
         dataSize <= INT_MAX;
    if (ok && !inMemory)
        ok = (m_disk = NewDataFile()) != nullptr;
    if (ok) {
        SFile* target = inMemory ? static_cast<SFile*>(&m_memory) : static_cast<SFile*>(m_disk);
        ok = target->WriteFile(stream, (int)dataSize) == (int)dataSize && target->Flush();
        target->Seek(0);
    }
    if (!ok) {
        Reset();
        return false;
    }
    m_loaded = true;
    m_inMemory = inMemory;
    // The result is not tested: a sound for which no buffer could be made still counts as loaded,
    // and its samples can be read and saved. That is why the buffer is tested before the short
    // silent run below.
    RebuildBuffer();
    TellMeterChannels();
    if (m_buffer) {
        SetVolume(0.0f);
        m_buffer->Play(false);
        m_buffer->Stop();
        m_buffer->SetPosition(0);
        SetVolume(1.0f);
    }
    return true;
}

bool SWave::Save(SFile* out, bool withData, uint32_t dataSize)
{
    if (!out || !m_loaded)
        return false;
    // The header may start anywhere in the output, so the size field is found relative to this
    // position.
    int start = out->GetPosition();
    uint32_t fmtSize = GetFormatTag() == kExtensibleTag ? FORMAT_SIZE : FORMAT_PLAIN;
    bool ok = WriteExact(out, "RIFF", 4) && WriteU32(out, 0) && WriteExact(out, "WAVEfmt ", 8) &&
              WriteU32(out, fmtSize) && WriteExact(out, m_format, (int)fmtSize) &&
              WriteExact(out, "data", 4);
    if (!ok)
        return false;
    if (withData) {
        SFile* data = GetDataFile();
        int size = data->GetSize();
        data->Seek(0);
        if (!WriteU32(out, (uint32_t)size) || out->WriteFile(data, size) != size)
            return false;
        // The written samples already lie between start and end, so they must not be added again.
        // Without them, dataSize announces what the caller will write afterwards.
        dataSize = 0;
    } else if (!WriteU32(out, dataSize)) {
        return false;
    }
    int end = out->GetPosition();
    if (end <= 0)
        return false;
    // The RIFF size leaves out its own tag and size field, 8 bytes. Output from 100 to 1144 gives
    // 1036, written at 104 over the zero; a header alone ending at 144 with 1000 bytes announced
    // gives the same.
    uint32_t riffSize = (uint32_t)(end - start - 8) + dataSize;
    if (out->Seek(start + 4) != start + 4 || !WriteU32(out, riffSize))
        return false;
    // Back to the end, so that the caller can go on writing there.
    return out->Seek(end) == end;
}

bool SWave::CopyFrom(SWave& source)
{
    Reset();
    if (!source.m_loaded || &source == this)
        return false;
    memcpy(m_format, source.m_format, sizeof m_format);
    m_silence = source.m_silence;
    // The copy goes to a temporary file even when the source is in memory. No buffer is made here;
    // RebuildBuffer does that.
    m_disk = NewDataFile();
    SFile* data = source.GetDataFile();
    int size = data->GetSize();
    bool ok = m_disk && size >= 0 && data->Seek(0) == 0 && m_disk->WriteFile(data, size) == size &&
              m_disk->Flush();
    if (!ok) {
        Reset();
        return false;
    }
    m_loaded = true;
    m_inMemory = false;
    return true;
}

bool SWave::SwapContent(SWave& other)
{
    // Only the pointer to a disk file can change hands; the memory file is a member of each
    // object.
    if (m_inMemory || other.m_inMemory)
        return false;
    Stop();
    other.Stop();
    bool loaded = m_loaded, inMemory = m_inMemory;
    int silence = m_silence;
    unsigned char format[FORMAT_SIZE];
    memcpy(format, m_format, sizeof format);
    SFilePath* disk = m_disk;
    m_loaded = other.m_loaded;
    m_inMemory = other.m_inMemory;
    m_silence = other.m_silence;
    memcpy(m_format, other.m_format, sizeof m_format);
    m_disk = other.m_disk;
    other.m_loaded = loaded;
    other.m_inMemory = inMemory;
    other.m_silence = silence;
    memcpy(other.m_format, format, sizeof format);
    other.m_disk = disk;
    // Both buffers hold the other sound's samples by now, so they are dropped and made again. The
    // muted channels are not swapped: each object applies its own to the data it received.
    delete m_buffer;
    m_buffer = nullptr;
    delete other.m_buffer;
    other.m_buffer = nullptr;
    RebuildBuffer();
    other.RebuildBuffer();
    TellMeterChannels();
    return true;
}

bool SWave::ReadData(char* dest, uint32_t offset, int count)
{
    if (!m_loaded || !dest || count < 0 || offset > INT_MAX)
        return false;
    SFile* data = GetDataFile();
    if (data->Seek((int)offset) != (int)offset)
        return false;
    data->ReadBytes(dest, count);
    return true;
}

// ---------------------------------------------------------------- buffer

bool SWave::CreateBuffer()
{
    delete m_buffer;
    m_buffer = nullptr;
    uint32_t size = GetSize();
    // An empty sound and one with every channel muted get no buffer, so Play refuses them.
    if (size == 0 || GetChannelCount() - m_muted.GetCount() < 1)
        return false;
    WAVEFORMATEXTENSIBLE format;
    memcpy(&format, m_format, sizeof format < sizeof m_format ? sizeof format : sizeof m_format);
    // A plain format has no bytes after the basic structure, so the count is cleared for the
    // buffer whatever m_format holds there.
    if (GetFormatTag() != kExtensibleTag)
        format.Format.cbSize = 0;
    m_buffer = CreateSoundBuffer(&format.Format, size);
    return m_buffer != nullptr;
}

bool SWave::CopyIntoBuffer(char* area, uint32_t size)
{
    SFile* data = GetDataFile();
    int align = GetFormatFrameSize();
    // Data moves in blocks of 1000 frames. For 16-bit stereo a block is 4000 bytes, so 10000 bytes
    // go as 4000, 4000 and 2000, and the test on n below keeps the muting loop inside the last,
    // shorter block.
    uint32_t chunk = align * kFillFrames;
    char* block = new char[chunk];
    bool ok = data->Seek(0) == 0;
    uint32_t frames = chunk / align;
    for (uint32_t at = 0; ok && at < size; at += chunk) {
        uint32_t n = size - at < chunk ? size - at : chunk;
        ok = data->ReadBytes(block, (int)n) == (int)n;
        // Muting changes only the copy in the block; the stored samples stay whole, and unmuting
        // needs just a new fill.
        for (int m = 0; ok && m < m_muted.GetCount(); m++)
            for (uint32_t f = 0; f < frames && f * align < n; f++)
                SetFrameValue(m_muted.Get(m), block, f, 0);
        if (ok)
            memcpy(area + at, block, n);
    }
    delete[] block;
    return ok;
}

bool SWave::FillBuffer()
{
    if (!m_buffer)
        return false;
    void* area = nullptr;
    uint32_t size = 0;
    SSoundBuffer::Result locked = m_buffer->Lock(&area, &size);
    // A lost buffer is restored and locked once more; a second failure gives up.
    if (locked == SSoundBuffer::LOST) {
        m_buffer->Restore();
        locked = m_buffer->Lock(&area, &size);
    }
    if (locked != SSoundBuffer::DONE) {
        m_buffer->Restore();
        return false;
    }
    uint32_t dataSize = GetSize();
    bool copied = CopyIntoBuffer(static_cast<char*>(area), size < dataSize ? size : dataSize);
    // Unlock stands first so that it runs even when the copy failed.
    return m_buffer->Unlock(area, size) && copied;
}

bool SWave::RebuildBuffer()
{
    return CreateBuffer() && FillBuffer();
}

// ---------------------------------------------------------------- playback

bool SWave::Play(uint32_t start, uint32_t end)
{
    if (!m_buffer)
        return false;
    // Stop also rewinds the buffer and clears the pause, so even a call refused below ends what
    // was playing.
    Stop();
    if (end != 0 && end <= start)
        return false;
    uint32_t length = GetLength();
    if (start >= length)
        return false;
    SetPosition(start);
    m_playStart = start;
    // An end of 0 means the whole rest of the sound. A range that ends earlier is watched by Tick,
    // since the buffer itself knows only its full size.
    m_playEnd = end ? end : length;
    SSoundBuffer::Result played = m_buffer->Play(m_loop);
    if (played == SSoundBuffer::LOST) {
        // A lost buffer has lost its samples too: it is filled and positioned again before the one
        // retry.
        if (!FillBuffer())
            return false;
        SetPosition(start);
        played = m_buffer->Play(m_loop);
    }
    if (played != SSoundBuffer::DONE)
        return false;
    m_playCount++;
    StartWindowTicks();
    return true;
}

void SWave::Stop()
{
    m_paused = false;
    StopWindowTicks();
    if (!m_buffer)
        return;
    m_buffer->Stop();
    m_buffer->SetPosition(0);
    ResetMeters();
}

bool SWave::Pause()
{
    bool playing = false;
    if (!m_buffer || m_paused || !m_buffer->GetPlaying(&playing) || !playing)
        return false;
    // Unlike Stop, this does not rewind: Resume reads the position back from the buffer.
    m_buffer->Stop();
    m_paused = true;
    ResetMeters();
    return true;
}

bool SWave::Resume()
{
    if (!m_buffer || !m_paused)
        return false;
    // Read before Play, whose own Stop sets the position to 0.
    uint32_t position = GetPosition();
    if (position >= m_playEnd || !Play(position, m_playEnd))
        Stop();
    return true;
}

bool SWave::IsPlaying()
{
    bool playing = false;
    return m_buffer && m_buffer->GetPlaying(&playing) && playing;
}

void SWave::SetPosition(uint32_t frame)
{
    // The product is taken in 64 bits; a byte position beyond 32 bits is ignored instead of
    // wrapping to a wrong place.
    uint64_t byte = (uint64_t)frame * GetFormatFrameSize();
    if (m_buffer && byte <= UINT32_MAX)
        m_buffer->SetPosition((uint32_t)byte);
}

uint32_t SWave::GetPosition()
{
    uint32_t byte = 0;
    int align = GetFormatFrameSize();
    if (!m_buffer || align <= 0 || !m_buffer->GetPosition(&byte))
        return 0;
    return byte / align;
}

void SWave::SetFrequency(uint32_t hz)
{
    if (m_buffer)
        m_buffer->SetFrequency(hz);
}

uint32_t SWave::GetFrequency()
{
    uint32_t hz = 0;
    if (!m_buffer || !m_buffer->GetFrequency(&hz))
        return 0;
    return hz;
}

void SWave::SetVolume(float ratio)
{
    if (!m_buffer)
        return;
    // Written as a negated comparison so that NaN also falls to the minimum. The floor keeps log10
    // finite and makes the lowest level -5000.
    if (!(ratio >= 0.00001f))
        ratio = 0.00001f;
    if (ratio > 1.0f)
        ratio = 1.0f;
    // The level is in hundredths of a decibel, cut toward zero: a ratio of 0.5 gives -301. A
    // change too small to move the level is dropped, and GetVolume keeps returning the former
    // ratio.
    int level = (int)(log10((double)ratio) * 10.0 * 100.0);
    if (level == m_volumeLevel)
        return;
    m_volumeLevel = level;
    m_volume = ratio;
    m_buffer->SetVolume(level);
}

float SWave::GetVolume() const
{
    return m_buffer ? m_volume : 0.0f;
}

void SWave::SetPan(float ratio)
{
    if (!m_buffer)
        return;
    if (!(ratio >= -1.0f))
        ratio = -1.0f;
    if (ratio > 1.0f)
        ratio = 1.0f;
    // The pan level grows as the share left for the far side shrinks: 0.5 gives 301, -0.5 gives
    // -301, and full pan stops at 5000 because of the floor.
    double away = 1.0 - fabs((double)ratio);
    if (away < 0.00001)
        away = 0.00001;
    int level = (int)(log10(away) * -10.0 * 100.0);
    if (ratio < 0)
        level = -level;
    if (level == m_panLevel)
        return;
    m_panLevel = level;
    m_pan = ratio;
    m_buffer->SetPan(level);
}

float SWave::GetPan() const
{
    return m_buffer ? m_pan : 0.0f;
}

// ---------------------------------------------------------------- ticks and meter

void SWave::EnableTicks(SWave* wave, bool enable)
{
    SWndApp* app = GetAppWindow();
    if (!app || !wave)
        return;
    SArray<SWaveUpdater*>& sounds = app->GetSoundList();
    int at = sounds.Find(wave);
    if (enable && at < 0) {
        sounds.Add(wave);
        // One timer serves all listed sounds: the first one added starts it, and the last one
        // removed kills it.
        if (sounds.GetCount() == 1)
            app->SetTimer(kSoundTimerPeriod, kSoundTimer);
    } else if (!enable && at >= 0) {
        sounds.Remove(at);
        if (sounds.GetCount() == 0)
            app->KillTimer(kSoundTimer);
    }
}

// A handler of OnEnd may close or reload the sound: the buffer is looked at
// again after each call.
void SWave::Tick()
{
    if (!m_buffer)
        return;
    bool playing = false;
    if (m_playEnd < GetLength() && m_buffer->GetPlaying(&playing) && playing &&
        GetPosition() >= m_playEnd) {
        if (m_loop) {
            // The buffer's own loop covers only the whole sound, so a shorter range is looped
            // here: with start 1000 and end 5000 of 20000 frames, a tick that finds the position
            // at 5000 or later sets it back to 1000.
            SetPosition(m_playStart);
        } else {
            OnEnd();
            Stop();
            ResetMeters();
        }
    }
    if (!m_buffer)
        return;
    if (!m_buffer->GetPlaying(&playing) || !playing) {
        OnEnd();
        ResetMeters();
        return;
    }
    UpdateLevelControl();
    OnPlaying();
}

// The application window's list drives the sounds where there is one; a
// sound is never driven by both.
void SWave::StartWindowTicks()
{
    // Without an application window the sound makes its own tick window on first use and keeps it
    // for later plays.
    if (GetAppWindow())
        return;
    if (!m_window)
        m_window = new _SWnd(this);
    m_window->Start();
}

void SWave::StopWindowTicks()
{
    if (m_window)
        m_window->Stop();
}

void SWave::ResetMeters()
{
    if (SLevelMeter* meter = LiveMeter())
        meter->SetLevel(-1, 0, true);
}

void SWave::TellMeterChannels()
{
    if (SLevelMeter* meter = LiveMeter())
        meter->SetChannelCount(GetChannelCount() < 1 ? 1 : GetChannelCount());
}

void SWave::SetLevelControl(SLevelMeter* meter, HWND window)
{
    m_level = meter;
    // A meter given without a window cannot be looked up again, and LiveMeter returns it
    // unchecked; the caller must then clear it here before the meter goes.
    m_levelWindow = meter ? window : nullptr;
    TellMeterChannels();
}

// A meter control can be destroyed while the sound still points at it: its
// window, looked up again, must still be that meter.
SLevelMeter* SWave::LiveMeter()
{
    if (!m_level || !m_levelWindow)
        return m_level;
    // The stored pointer is only compared, not followed, so this works after the meter has been
    // deleted. On a mismatch the link is dropped for good.
    if (dynamic_cast<SLevelMeter*>(SWnd::FromHandle(m_levelWindow)) != m_level) {
        m_level = nullptr;
        m_levelWindow = nullptr;
    }
    return m_level;
}

// Each channel's peak over 5 ms of playback around the play cursor.
void SWave::UpdateLevelControl()
{
    SLevelMeter* meter = LiveMeter();
    if (!meter || !m_buffer)
        return;
    uint32_t position = GetPosition();
    uint32_t window = GetFrequency() / 200;
    uint32_t first = position < window / 2 ? 0 : position - window / 2;
    // Held in 64 bits so that adding the window cannot wrap; the sound's length then limits it.
    uint64_t last = (uint64_t)position + window;
    uint32_t length = GetLength();
    if (last > length)
        last = length;
    int channels = GetChannelCount();
    int low = meter->GetMinValue();
    int high = meter->GetMaxValue();
    double full = pow(2.0, GetFormatBits());
    for (int c = 0; c < channels; c++) {
        double peak = 0;
        for (uint64_t f = first; m_muted.Find(c) < 0 && f < last; f++) {
            // Doubling brings full scale to 1: a 16-bit value of 16384 gives 2 * 16384 / 65536 =
            // 0.5, half way between the meter's limits. Values come from the data file, where
            // muting leaves no trace, so the loop skips muted channels and their peak stays 0.
            double v = fabs(2.0 * (double)GetFrameValue(c, nullptr, (uint32_t)f) / full);
            if (v > peak)
                peak = v;
        }
        meter->SetLevel(c, low + (int)((high - low) * peak), false);
    }
}

// ---------------------------------------------------------------- samples

bool SWave::ReadSample(uint32_t frame, int channel, char* bytes)
{
    int bps = BytesPerSample();
    if (frame >= GetLength())
        return false;
    // Channels alternate within a frame: in 16-bit stereo, frame 10 of channel 1 lies at 10 * 4 +
    // 2 = 42. The channel is not checked here; GetFrameValue does that first.
    int64_t at = (int64_t)frame * GetFormatFrameSize() + (int64_t)channel * bps;
    SFile* data = GetDataFile();
    return data->Seek((int)at) == (int)at && data->ReadBytes(bytes, bps) == bps;
}

int64_t SWave::GetFrameValue(int channel, const char* buf, uint32_t frame)
{
    int channels = GetChannelCount();
    int bps = BytesPerSample();
    if (!m_loaded || channels < 1 || bps < 1 || channel < -1 || channel >= channels)
        return 0;
    // Channel -1 stands for the average of all channels, with the fraction cut: 100 and -51 give
    // 24.
    if (channel == -1) {
        int64_t sum = 0;
        for (int c = 0; c < channels; c++)
            sum += GetFrameValue(c, buf, frame);
        return sum / channels;
    }
    char bytes[4];
    // A frame in a caller's block counts from the start of that block and has no bounds check; the
    // caller must keep it inside. Reads from the file are checked against the length.
    if (buf)
        memcpy(bytes, buf + (size_t)frame * GetFormatFrameSize() + (size_t)channel * bps, bps);
    else if (!ReadSample(frame, channel, bytes))
        return 0;
    return DecodeSample(reinterpret_cast<unsigned char*>(bytes), bps);
}

void SWave::SetFrameValue(int channel, char* buf, uint32_t frame, int64_t value)
{
    int channels = GetChannelCount();
    int bps = BytesPerSample();
    if (!m_loaded || channels < 1 || bps < 1 || channel < -1 || channel >= channels)
        return;
    if (channel == -1) {
        for (int c = 0; c < channels; c++)
            SetFrameValue(c, buf, frame, value);
        return;
    }
    unsigned char bytes[4];
    EncodeSample(bytes, bps, value);
    if (buf) {
        memcpy(buf + (size_t)frame * GetFormatFrameSize() + (size_t)channel * bps, bytes, bps);
        return;
    }
    // Writing past the end is ignored, so this method changes samples but does not lengthen the
    // sound.
    if (frame >= GetLength())
        return;
    int64_t at = (int64_t)frame * GetFormatFrameSize() + (int64_t)channel * bps;
    SFile* data = GetDataFile();
    if (data->Seek((int)at) == (int)at)
        data->WriteBytes(reinterpret_cast<char*>(bytes), bps);
}

double SWave::GetFrameRatio(uint32_t frame, int channel)
{
    // Full scale is 0.5 here, not 1: a 16-bit value of 16384 gives 0.25.
    return (double)GetFrameValue(channel, nullptr, frame) / pow(2.0, GetFormatBits());
}

int64_t SWave::FrameToTime(uint32_t frame)
{
    // A frame equal to the length is accepted, so the total duration can be asked for. At 8000 Hz,
    // frame 12000 gives 1500 ms.
    if (!m_loaded || frame > GetLength() || GetFormatHertz() == 0)
        return 0;
    return (int64_t)(1000.0 / GetFormatHertz() * frame);
}

SString SWave::TimeToString(int64_t ms)
{
    // Thousandths are cut, not rounded: 83456 ms is 8345 hundredths, which gives 1 minute with
    // 2345 left, or 1:23.45. Minutes run on past 59.
    int64_t centis = ms / 10;
    int64_t minutes = centis / 6000;
    int64_t rest = centis - minutes * 6000;
    SString text;
    text.Format("%I64d:%02d.%02d", minutes, (int)(rest / 100), (int)(rest % 100));
    return text;
}
