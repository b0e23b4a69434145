// The range edits of SWave. They work on the sound's temporary file in
// chunks of about a hundredth of the region, report progress before each
// chunk and check every read and write: a failure ends the edit with false,
// like a cancel, never with true over damaged data. Ranges are computed in
// 64 bits and the data never grows past what a stream holds.
#include "SWave.h"

#include <limits.h>
#include <math.h>
#include <string.h>

#include "WaveSamples.h"

namespace {

const double kPi = 3.14159265358979323846;

// A hundredth of the region, at least 100 bytes, then one unit more up to a
// whole number of units (also when it already was one).
int64_t ChunkFor(int64_t n, int unit)
{
    int64_t chunk = n / 100;
    if (chunk < 100)
        chunk = 100;
    return chunk + (unit - chunk % unit);
}

bool ReadAt(SFile* file, int64_t at, char* bytes, int64_t n)
{
    if (at < 0 || n < 0 || at + n > INT_MAX)
        return false;
    return file->Seek((int)at) == (int)at && file->ReadBytes(bytes, (int)n) == (int)n;
}

bool WriteAt(SFile* file, int64_t at, const char* bytes, int64_t n)
{
    if (at < 0 || n < 0 || at + n > INT_MAX)
        return false;
    return file->Seek((int)at) == (int)at && file->WriteBytes(bytes, (int)n) == (int)n;
}

// One chunk buffer, freed when the edit ends however it ends.
class Chunk {
public:
    explicit Chunk(int64_t n) : bytes(new char[n]) {}
    ~Chunk() { delete[] bytes; }
    char* bytes;

private:
    Chunk(const Chunk&) = delete;
    Chunk& operator=(const Chunk&) = delete;
};

// Restores the pass state that a multi-pass edit changes, so that the next
// edit reports from 0 to 100 again.
class Passes {
public:
    Passes(int* index, int* count, int passes) : m_index(index), m_count(count)
    {
        *m_index = 0;
        *m_count = passes;
    }
    ~Passes()
    {
        *m_index = 0;
        *m_count = 1;
    }

private:
    int* m_index;
    int* m_count;
};

}  // namespace

bool SWave::ReportProgress(int local)
{
    if (!m_progress)
        return true;
    int percent = (int)((m_pass * 100.0 + local) / (m_passCount * 100.0) * 100.0);
    if (percent == 99)
        percent = 100;
    return m_progress(percent, m_progressUser);
}

bool SWave::FxSelect(int channel, uint32_t first, uint32_t count, Progress progress, void* user)
{
    if (!Editable())
        return false;
    uint32_t length = GetLength();
    if (first > length || (uint64_t)first + count > length)
        return false;
    if (channel < -1 || channel >= GetChannelCount())
        return false;
    m_selChannel = channel;
    m_selFirst = first;
    m_selCount = count;
    m_pass = 0;
    m_passCount = 1;
    m_progress = progress;
    m_progressUser = user;
    if (m_paused || IsPlaying())
        Stop();
    return true;
}

// ---------------------------------------------------------------- copy

bool SWave::CopyRange(SFile* out, int64_t f, int64_t c)
{
    int align = GetFormatFrameSize();
    int bps = BytesPerSample();
    int64_t chunk = ChunkFor(c, align);
    Chunk block(chunk);
    Chunk mono(chunk);
    int step = 0;
    for (int64_t s = 0; s < c; s += chunk) {
        if (!ReportProgress(step++))
            return false;
        int64_t n = c - s < chunk ? c - s : chunk;
        if (!ReadAt(m_disk, f + s, block.bytes, n))
            return false;
        if (m_selChannel < 0) {
            if (out->WriteBytes(block.bytes, (int)n) != (int)n)
                return false;
            continue;
        }
        int64_t frames = n / align;
        for (int64_t k = 0; k < frames; k++)
            memcpy(mono.bytes + k * bps, block.bytes + k * align + m_selChannel * bps, bps);
        if (out->WriteBytes(mono.bytes, (int)(frames * bps)) != (int)(frames * bps))
            return false;
    }
    return true;
}

bool SWave::FxCopy(SFile* out)
{
    if (!Editable() || !out || m_selCount == 0)
        return false;
    int align = GetFormatFrameSize();
    return CopyRange(out, (int64_t)m_selFirst * align, (int64_t)m_selCount * align);
}

// ---------------------------------------------------------------- delete

// Moves [f + c, f + c + total) to f, front to back, so that nothing is
// overwritten before it is read.
bool SWave::MoveTailLeft(int64_t f, int64_t c, int64_t total, int* step)
{
    int align = GetFormatFrameSize();
    int bps = BytesPerSample();
    bool one = m_selChannel >= 0;
    int64_t chunk = ChunkFor(total, align);
    Chunk source(chunk);
    Chunk target(chunk);
    for (int64_t s = 0; s < total; s += chunk) {
        if (!ReportProgress(one ? (*step)++ / 2 : (*step)++))
            return false;
        int64_t n = total - s < chunk ? total - s : chunk;
        if (!ReadAt(m_disk, f + c + s, source.bytes, n))
            return false;
        char* out = source.bytes;
        if (one) {
            if (!ReadAt(m_disk, f + s, target.bytes, n))
                return false;
            for (int64_t k = 0; k < n / align; k++)
                memcpy(target.bytes + k * align + m_selChannel * bps,
                       source.bytes + k * align + m_selChannel * bps, bps);
            out = target.bytes;
        }
        if (!WriteAt(m_disk, f + s, out, n))
            return false;
    }
    return true;
}

// The selected channel's samples of [from, from + total) become silence.
bool SWave::ClearChannelTail(int64_t from, int64_t total, int* step)
{
    int align = GetFormatFrameSize();
    int64_t chunk = ChunkFor(total, align);
    Chunk block(chunk);
    for (int64_t s = 0; s < total; s += chunk) {
        if (!ReportProgress((*step)++ / 2))
            return false;
        int64_t n = total - s < chunk ? total - s : chunk;
        if (!ReadAt(m_disk, from + s, block.bytes, n))
            return false;
        for (int64_t k = 0; k < n / align; k++)
            SetFrameValue(m_selChannel, block.bytes, (uint32_t)k, 0);
        if (!WriteAt(m_disk, from + s, block.bytes, n))
            return false;
    }
    return true;
}

bool SWave::DeleteRange()
{
    int align = GetFormatFrameSize();
    int64_t f = (int64_t)m_selFirst * align;
    int64_t c = (int64_t)m_selCount * align;
    int64_t total = (int64_t)GetLength() * align;
    int step = 0;
    if (!MoveTailLeft(f, c, total - c - f, &step))
        return false;
    if (m_selChannel < 0)
        return m_disk->SetSize((int)(total - c));
    return ClearChannelTail(total - c, c, &step);
}

bool SWave::FxDelete()
{
    if (!Editable())
        return false;
    if (!DeleteRange())
        return false;
    RebuildBuffer();
    return true;
}

// ---------------------------------------------------------------- insert

// Moves [f, f + total) right by b bytes, from the end backwards, so that
// nothing is overwritten before it is read.
bool SWave::MoveTailRight(int64_t f, int64_t b, int64_t total, int* step)
{
    int align = GetFormatFrameSize();
    int bps = BytesPerSample();
    bool one = m_selChannel >= 0;
    int64_t chunk = ChunkFor(total, align);
    Chunk source(chunk);
    Chunk target(chunk);
    int64_t chunks = (total + chunk - 1) / chunk;
    for (int64_t i = chunks - 1; i >= 0; i--) {
        if (!ReportProgress((*step)++ / 2))
            return false;
        int64_t s = i * chunk;
        int64_t n = total - s < chunk ? total - s : chunk;
        if (!ReadAt(m_disk, f + s, source.bytes, n))
            return false;
        char* out = source.bytes;
        if (one) {
            if (!ReadAt(m_disk, f + s + b, target.bytes, n))
                return false;
            for (int64_t k = 0; k < n / align; k++)
                memcpy(target.bytes + k * align + m_selChannel * bps,
                       source.bytes + k * align + m_selChannel * bps, bps);
            out = target.bytes;
        }
        if (!WriteAt(m_disk, f + s + b, out, n))
            return false;
    }
    return true;
}

// [f, f + b) becomes silence: every channel, or only the selected one.
bool SWave::FillSilence(int64_t f, int64_t b, int* step)
{
    int align = GetFormatFrameSize();
    bool one = m_selChannel >= 0;
    int64_t chunk = ChunkFor(b, align);
    Chunk block(chunk);
    memset(block.bytes, m_silence, chunk);
    for (int64_t s = 0; s < b; s += chunk) {
        if (!ReportProgress((*step)++ / 2))
            return false;
        int64_t n = b - s < chunk ? b - s : chunk;
        if (one) {
            if (!ReadAt(m_disk, f + s, block.bytes, n))
                return false;
            for (int64_t k = 0; k < n / align; k++)
                SetFrameValue(m_selChannel, block.bytes, (uint32_t)k, 0);
        }
        if (!WriteAt(m_disk, f + s, block.bytes, n))
            return false;
    }
    return true;
}

// The data grows by silence of every channel at its end; then the tail moves
// and the room is silenced.
bool SWave::InsertSilence(uint32_t frames)
{
    int align = GetFormatFrameSize();
    int64_t f = (int64_t)m_selFirst * align;
    int64_t b = (int64_t)frames * align;
    int64_t total = (int64_t)GetLength() * align;
    if (frames == 0 || total + b > INT_MAX)
        return false;
    // The growth is not an edit step of its own: no reports.
    int step = 0;
    int selected = m_selChannel;
    Progress progress = m_progress;
    m_selChannel = -1;
    m_progress = nullptr;
    bool grown = m_disk->SetSize((int)total) && FillSilence(total, b, &step);
    m_selChannel = selected;
    m_progress = progress;
    step = 0;
    return grown && MoveTailRight(f, b, total - f, &step) && FillSilence(f, b, &step);
}

bool SWave::FxInsert(uint32_t frames)
{
    if (!Editable() || frames == 0)
        return false;
    if (m_selCount != 0) {
        if (!DeleteRange())
            return false;
        m_selCount = 0;
    }
    bool done = InsertSilence(frames);
    RebuildBuffer();
    return done;
}

// ---------------------------------------------------------------- cut and paste

bool SWave::FxCut(SFile* out)
{
    if (!Editable() || !out || m_selCount == 0)
        return false;
    Passes passes(&m_pass, &m_passCount, 2);
    if (!FxCopy(out))
        return false;
    m_pass = 1;
    if (!DeleteRange())
        return false;
    RebuildBuffer();
    return true;
}

// Copies the stream's whole frames (or, for one channel, whole samples) into
// the room made for them at byte f.
bool SWave::PasteInto(SFile* in, int64_t f, uint32_t units)
{
    int align = GetFormatFrameSize();
    int bps = BytesPerSample();
    bool one = m_selChannel >= 0;
    int unit = one ? bps : align;
    int64_t total = (int64_t)units * unit;
    int64_t chunk = ChunkFor(total, unit);
    Chunk source(chunk);
    Chunk frames(one ? chunk / bps * align : 1);
    int step = 0;
    for (int64_t s = 0; s < total; s += chunk) {
        if (!ReportProgress(step++))
            return false;
        int64_t n = total - s < chunk ? total - s : chunk;
        if (!ReadAt(in, s, source.bytes, n))
            return false;
        if (!one) {
            if (!WriteAt(m_disk, f + s, source.bytes, n))
                return false;
            continue;
        }
        int64_t count = n / bps;
        int64_t at = f + s / bps * align;
        if (!ReadAt(m_disk, at, frames.bytes, count * align))
            return false;
        for (int64_t k = 0; k < count; k++)
            memcpy(frames.bytes + k * align + m_selChannel * bps, source.bytes + k * bps, bps);
        if (!WriteAt(m_disk, at, frames.bytes, count * align))
            return false;
    }
    return true;
}

bool SWave::FxPaste(SFile* in)
{
    if (!Editable() || !in)
        return false;
    Passes passes(&m_pass, &m_passCount, m_selCount != 0 ? 3 : 2);
    if (m_selCount != 0) {
        if (!DeleteRange())
            return false;
        m_pass++;
        m_selCount = 0;
    }
    int size = in->GetSize();
    uint32_t units = (uint32_t)(size < 0 ? 0 : size) /
                     (m_selChannel >= 0 ? BytesPerSample() : GetFormatFrameSize());
    if (!InsertSilence(units))
        return false;
    m_pass++;
    bool done = PasteInto(in, (int64_t)m_selFirst * GetFormatFrameSize(), units);
    RebuildBuffer();
    return done;
}

// ---------------------------------------------------------------- mute, amplify, reverse

bool SWave::FxMute()
{
    if (!Editable())
        return false;
    if (m_selCount == 0)
        return true;
    int align = GetFormatFrameSize();
    int step = 0;
    bool done = FillSilence((int64_t)m_selFirst * align, (int64_t)m_selCount * align, &step);
    RebuildBuffer();
    return done;
}

namespace {

// ScaledSample and the width's clamp in one step, for a finite ratio: a
// product beyond the width clamps alike whether it is first held to what an
// int64_t holds or not, and the truncation toward zero agrees inside the
// width. Plain loops over fixed widths, which the compiler turns into
// vector code.
template <typename Sample>
void AmplifyRun(unsigned char* bytes, int64_t count, int64_t stride, double ratio, double low, double high,
                int bias)
{
    Sample* p = reinterpret_cast<Sample*>(bytes);
    for (int64_t k = 0; k < count; k++) {
        double x = ratio * (double)((int32_t)p[k * stride] - bias);
        x = x < low ? low : (x > high ? high : x);
        p[k * stride] = (Sample)((int32_t)x + bias);
    }
}

void AmplifyPlain(unsigned char* bytes, int64_t count, int64_t stride, int width, double ratio)
{
    if (width == 1)
        AmplifyRun<uint8_t>(bytes, count, stride, ratio, -128.0, 127.0, 128);
    else if (width == 2)
        AmplifyRun<int16_t>(bytes, count, stride, ratio, -32768.0, 32767.0, 0);
    else
        AmplifyRun<int32_t>(bytes, count, stride, ratio, (double)INT32_MIN, (double)INT32_MAX, 0);
}

}  // namespace

// Samples of one channel (stride: the channels) or of all (stride 1).
void SWave::AmplifySamples(unsigned char* bytes, int64_t count, int64_t stride, double ratio)
{
    int width = BytesPerSample();
    if (isfinite(ratio)) {
        AmplifyPlain(bytes, count, stride, width, ratio);
        return;
    }
    // An infinite or undefined ratio: ScaledSample's own rules for 0 times
    // infinity and the like.
    for (int64_t k = 0; k < count; k++) {
        unsigned char* p = bytes + k * stride * width;
        EncodeSample(p, width, ScaledSample(ratio, DecodeSample(p, width)));
    }
}

bool SWave::FxAmplify(double ratio)
{
    if (!Editable() || m_selCount == 0)
        return false;
    int align = GetFormatFrameSize();
    int channels = GetChannelCount();
    int bps = BytesPerSample();
    int64_t f = (int64_t)m_selFirst * align;
    int64_t c = (int64_t)m_selCount * align;
    int64_t chunk = ChunkFor(c, align);
    Chunk block(chunk);
    bool done = true;
    int step = 0;
    for (int64_t s = 0; done && s < c; s += chunk) {
        done = ReportProgress(step++);
        int64_t n = c - s < chunk ? c - s : chunk;
        done = done && ReadAt(m_disk, f + s, block.bytes, n);
        if (!done)
            break;
        unsigned char* bytes = reinterpret_cast<unsigned char*>(block.bytes);
        if (m_selChannel < 0)
            AmplifySamples(bytes, n / bps, 1, ratio);
        else
            AmplifySamples(bytes + m_selChannel * bps, n / align, channels, ratio);
        done = WriteAt(m_disk, f + s, block.bytes, n);
    }
    FillBuffer();
    return done;
}

namespace {

// Frame k of a takes the selected channel (or all) of frame frames - 1 - k
// of b, and the other way round.
void SwapReversed(char* a, char* b, int64_t frames, int align, int offset, int width)
{
    char* swap = new char[width];
    for (int64_t k = 0; k < frames; k++) {
        char* x = a + k * align + offset;
        char* y = b + (frames - 1 - k) * align + offset;
        memcpy(swap, x, width);
        memcpy(x, y, width);
        memcpy(y, swap, width);
    }
    delete[] swap;
}

}  // namespace

// Reverses the selected frames (or one channel's samples): pairs of chunks
// from both ends of the range trade places, each reversed.
bool SWave::FxReverse()
{
    if (!Editable())
        return false;
    int align = GetFormatFrameSize();
    int bps = BytesPerSample();
    int offset = m_selChannel >= 0 ? m_selChannel * bps : 0;
    int width = m_selChannel >= 0 ? bps : align;
    int64_t low = (int64_t)m_selFirst * align;
    int64_t high = low + (int64_t)m_selCount * align;
    int64_t chunk = ChunkFor(high - low, align);
    Chunk head(chunk);
    Chunk tail(chunk);
    bool done = true;
    int step = 0;
    while (done && high - low >= 2 * align) {
        done = ReportProgress(step);
        step += 2;
        int64_t n = (high - low) / 2;
        n -= n % align;
        if (n > chunk)
            n = chunk;
        done = done && ReadAt(m_disk, low, head.bytes, n) && ReadAt(m_disk, high - n, tail.bytes, n);
        if (done)
            SwapReversed(head.bytes, tail.bytes, n / align, align, offset, width);
        done = done && WriteAt(m_disk, low, head.bytes, n) && WriteAt(m_disk, high - n, tail.bytes, n);
        low += n;
        high -= n;
    }
    RebuildBuffer();
    return done;
}

// ---------------------------------------------------------------- bit depth

namespace {

// A sample's value at another width: widening multiplies, narrowing divides
// by 256 per byte, truncating toward zero. Fixed widths (the bits are eight
// times the bytes), so that each pair compiles to its own vector loop.
template <typename From, typename To>
void ConvertRun(const unsigned char* in, unsigned char* out, int64_t count)
{
    const From* p = reinterpret_cast<const From*>(in);
    To* q = reinterpret_cast<To*>(out);
    // Every value of a width times or over the other's step fits 32 bits.
    const int32_t fromBias = sizeof(From) == 1 ? 128 : 0;
    const int32_t toBias = sizeof(To) == 1 ? 128 : 0;
    if constexpr (sizeof(To) > sizeof(From)) {
        const int32_t factor = (int32_t)(1u << (8 * (sizeof(To) - sizeof(From))));
        for (int64_t k = 0; k < count; k++)
            q[k] = (To)(((int32_t)p[k] - fromBias) * factor + toBias);
    } else {
        const int32_t divisor = (int32_t)(1u << (8 * (sizeof(From) - sizeof(To))));
        for (int64_t k = 0; k < count; k++)
            q[k] = (To)(((int32_t)p[k] - fromBias) / divisor + toBias);
    }
}

template <typename From>
void ConvertFrom(const unsigned char* in, unsigned char* out, int64_t count, int toBits)
{
    if (toBits == 8)
        ConvertRun<From, uint8_t>(in, out, count);
    else if (toBits == 16)
        ConvertRun<From, int16_t>(in, out, count);
    else
        ConvertRun<From, int32_t>(in, out, count);
}

void ConvertSamples(const unsigned char* in, unsigned char* out, int64_t count, int fromBits, int toBits)
{
    if (fromBits == 8)
        ConvertFrom<uint8_t>(in, out, count, toBits);
    else if (fromBits == 16)
        ConvertFrom<int16_t>(in, out, count, toBits);
    else
        ConvertFrom<int32_t>(in, out, count, toBits);
}

}  // namespace

bool SWave::ConvertInto(SFile* source, SFile* target, int oldBits, int newBits)
{
    int from = oldBits / 8;
    int to = newBits / 8;
    int64_t samples = (int64_t)source->GetSize() / from;
    int64_t chunkSamples = ChunkFor(samples * from, from) / from;
    Chunk in(chunkSamples * from);
    Chunk out(chunkSamples * to);
    for (int64_t s = 0; s < samples; s += chunkSamples) {
        int64_t n = samples - s < chunkSamples ? samples - s : chunkSamples;
        if (!ReadAt(source, s * from, in.bytes, n * from))
            return false;
        ConvertSamples(reinterpret_cast<unsigned char*>(in.bytes), reinterpret_cast<unsigned char*>(out.bytes), n,
                       oldBits, newBits);
        if (target->WriteBytes(out.bytes, (int)(n * to)) != (int)(n * to))
            return false;
    }
    return target->Flush();
}

// In place, the converted data goes into a new temporary file that takes the
// old one's place only once it is complete: a cancel or a failure leaves the
// sound as it was.
bool SWave::FxConvertBits(int bits, SFile* out)
{
    if (!Editable())
        return false;
    int oldBits = GetFormatBits();
    if (bits == oldBits || GetLength() == 0 || (bits != 8 && bits != 16 && bits != 32))
        return false;
    if ((int64_t)GetSize() / (oldBits / 8) * (bits / 8) > INT_MAX)
        return false;
    unsigned char saved[FORMAT_SIZE];
    memcpy(saved, m_format, sizeof saved);
    int savedSilence = m_silence;
    int channels = GetChannelCount();
    SetWord(14, bits);
    SetWord(12, channels * bits / 8);
    SetDword(8, GetFormatHertz() * (channels * bits / 8));
    if (GetFormatTag() == 0xFFFE)
        SetWord(18, bits);
    m_silence = bits == 8 ? 128 : 0;

    int start = out ? out->GetPosition() : 0;
    int header = 0;
    SFilePath* fresh = out ? nullptr : NewDataFile();
    SFile* target = out ? out : fresh;
    bool done = target != nullptr;
    if (done && out) {
        done = Save(out, false, 0);
        header = out->GetPosition() - start;
    }
    done = done && ReportProgress(50) && ConvertInto(m_disk, target, oldBits, bits);
    if (done && out) {
        int end = out->GetPosition();
        done = out->Seek(start) == start && Save(out, false, (uint32_t)(end - start - header)) &&
               out->Seek(end) == end;
    }
    if (!done || out) {
        delete fresh;
        memcpy(m_format, saved, sizeof saved);
        m_silence = savedSilence;
        return done;
    }
    delete m_disk;
    m_disk = fresh;
    RebuildBuffer();
    return true;
}

// ---------------------------------------------------------------- surround

bool SWave::RotateFrames(SFile* mono, int64_t f, double a, double loops, bool clockWise)
{
    int align = GetFormatFrameSize();
    int64_t total = mono->GetSize();
    int64_t chunk = ChunkFor(total, 2);
    Chunk samples(chunk);
    Chunk frames(chunk / 2 * align);
    double w = loops * 2 * kPi;
    int step = 0;
    for (int64_t u = 0; u < total; u += chunk) {
        if (!ReportProgress(step++))
            return false;
        int64_t n = total - u < chunk ? total - u : chunk;
        int64_t count = n / 2;
        int64_t at = f + u / 2 * align;
        if (!ReadAt(mono, u, samples.bytes, n) || !ReadAt(m_disk, at, frames.bytes, count * align))
            return false;
        for (int64_t k = 0; k < count; k++) {
            double turned = (double)(u + 2 * k) / (double)total * w;
            double angle = a + (clockWise ? w - turned : turned);
            double C = cos(angle), S = sin(angle);
            double cp = C > 0 ? C : 0, cn = -C > 0 ? -C : 0;
            double sp = S > 0 ? S : 0, sn = -S > 0 ? -S : 0;
            int64_t v = DecodeSample(reinterpret_cast<unsigned char*>(samples.bytes) + 2 * k, 2);
            uint32_t frame = (uint32_t)k;
            SetFrameValue(0, frames.bytes, frame, v - ScaledSample(cp > sn ? cp : sn, v));
            SetFrameValue(1, frames.bytes, frame, v - ScaledSample(cn > sn ? cn : sn, v));
            SetFrameValue(2, frames.bytes, frame, 0);
            SetFrameValue(3, frames.bytes, frame, 0);
            SetFrameValue(4, frames.bytes, frame, v - ScaledSample(cp > sp ? cp : sp, v));
            SetFrameValue(5, frames.bytes, frame, v - ScaledSample(cn > sp ? cn : sp, v));
        }
        if (!WriteAt(m_disk, at, frames.bytes, count * align))
            return false;
    }
    return true;
}

// The copied samples are read as 16-bit values: only 16-bit sounds turn.
bool SWave::FxDolbySurroundRotation(double initAngle, double loopCount, bool clockWise)
{
    if (!Editable() || GetChannelCount() != 6 || m_selChannel < 0 || GetFormatBits() != 16)
        return false;
    if (m_selCount == 0)
        return false;
    Passes passes(&m_pass, &m_passCount, 2);
    SFilePath* mono = NewDataFile();
    if (!mono)
        return false;
    bool done = FxCopy(mono) && mono->Flush();
    m_pass = 1;
    done = done && RotateFrames(mono, (int64_t)m_selFirst * GetFormatFrameSize(), initAngle,
                                loopCount, clockWise);
    delete mono;
    RebuildBuffer();
    return done;
}
