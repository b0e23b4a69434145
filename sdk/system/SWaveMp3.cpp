// MPEG layer-3 decoding into an SWave: the stream is recognised and timed by
// its own frame headers (MpegFrameScan) and decoded by the system's ACM
// codec, in 522-byte input blocks, into 16-bit stereo PCM at 44,100 Hz.
#include "SWave.h"

#include <limits.h>
#include <string.h>

#include <windows.h>
#include <mmreg.h>
#include <msacm.h>

#include "MpegFrameScan.h"

namespace {

const int kRate = 44100;
// This one size fills the format's nBlockSize, the source buffer, the prepared header and the step
// of the decoding loop, so these can only change together.
const DWORD kBlock = 522;
// Samples per channel in one MPEG-1 layer 3 frame. At 4 bytes for a stereo pair of 16-bit samples,
// one frame decodes to 1152 * 4 = 4608 bytes.
const uint32_t kSamplesPerFrame = 1152;
const uint32_t kPcmFrameBytes = 4;

void Mp3Format(MPEGLAYER3WAVEFORMAT* f)
{
    memset(f, 0, sizeof *f);
    f->wfx.wFormatTag = WAVE_FORMAT_MPEGLAYER3;
    f->wfx.nChannels = 2;
    f->wfx.nSamplesPerSec = kRate;
    f->wfx.nAvgBytesPerSec = 16000;
    f->wfx.nBlockAlign = 1;
    f->wfx.wBitsPerSample = 0;
    // Tells the ACM that the layer 3 fields follow the plain wave format; without it the codec
    // could not rely on them.
    f->wfx.cbSize = MPEGLAYER3_WFX_EXTRA_BYTES;
    f->wID = MPEGLAYER3_ID_MPEG;
    f->fdwFlags = MPEGLAYER3_FLAG_PADDING_OFF;
    f->nBlockSize = (WORD)kBlock;
    f->nFramesPerBlock = 1;
    f->nCodecDelay = 1393;
}

void PcmFormat(WAVEFORMATEX* f)
{
    memset(f, 0, sizeof *f);
    f->wFormatTag = WAVE_FORMAT_PCM;
    f->nChannels = 2;
    f->nSamplesPerSec = kRate;
    f->nAvgBytesPerSec = kRate * kPcmFrameBytes;
    f->nBlockAlign = (WORD)kPcmFrameBytes;
    f->wBitsPerSample = 16;
}

// One ACM conversion from layer 3 to PCM, its blocks and header, released
// however the decoding ends.
class Mp3Decoder {
public:
    Mp3Decoder() : m_stream(nullptr), m_prepared(false), m_dstSize(0), m_src(nullptr), m_dst(nullptr)
    {
        memset(&m_header, 0, sizeof m_header);
    }
    ~Mp3Decoder()
    {
        // The header must be unprepared while the stream is open and its buffers exist, so this
        // comes before the close and the deletes. Convert leaves the last block's length in
        // cbSrcLength, and the ACM wants the length the header was prepared with, so it is put
        // back first.
        if (m_prepared) {
            m_header.cbSrcLength = kBlock;
            acmStreamUnprepareHeader(m_stream, &m_header, 0);
        }
        if (m_stream)
            acmStreamClose(m_stream, 0);
        delete[] m_src;
        delete[] m_dst;
    }

    // Call once per object, before Convert. A failure at any step just returns, since the
    // destructor releases whatever had been set up by then.
    bool Open()
    {
        DWORD largest = 0;
        if (acmMetrics(nullptr, ACM_METRIC_MAX_SIZE_FORMAT, &largest) != MMSYSERR_NOERROR)
            return false;
        MPEGLAYER3WAVEFORMAT source;
        WAVEFORMATEX target;
        Mp3Format(&source);
        PcmFormat(&target);
        if (acmStreamOpen(&m_stream, nullptr, &source.wfx, &target, nullptr, 0, 0, 0) != MMSYSERR_NOERROR) {
            m_stream = nullptr;
            return false;
        }
        // The codec itself says how much PCM one block can give, and the output buffer gets that
        // size.
        if (acmStreamSize(m_stream, kBlock, &m_dstSize, ACM_STREAMSIZEF_SOURCE) != MMSYSERR_NOERROR ||
            m_dstSize == 0)
            return false;
        m_src = new BYTE[kBlock];
        m_dst = new BYTE[m_dstSize];
        memset(m_dst, 0, m_dstSize);
        m_header.cbStruct = sizeof m_header;
        m_header.pbSrc = m_src;
        m_header.cbSrcLength = kBlock;
        m_header.pbDst = m_dst;
        m_header.cbDstLength = m_dstSize;
        m_prepared = acmStreamPrepareHeader(m_stream, &m_header, 0) == MMSYSERR_NOERROR;
        return m_prepared;
    }

    // Decodes n bytes (at most one block) and appends what comes out to
    // out, dropping whatever lies past its end.
    bool Convert(const unsigned char* bytes, DWORD n, SFileMem* out)
    {
        // n must not exceed kBlock, the size of m_src. The prepared header is reused for each
        // block, and only its lengths change.
        memcpy(m_src, bytes, n);
        m_header.cbSrcLength = n;
        m_header.cbDstLengthUsed = 0;
        if (acmStreamConvert(m_stream, &m_header, ACM_STREAMCONVERTF_BLOCKALIGN) != MMSYSERR_NOERROR)
            return false;
        // With 1000 bytes of room and 4608 decoded, 1000 are written and the rest is dropped. A
        // block that yields nothing, or arrives when the output is full, still counts as success,
        // so decoding goes on.
        int room = out->GetSize() - out->GetPosition();
        int used = (int)m_header.cbDstLengthUsed;
        int take = used < room ? used : room;
        return take <= 0 || out->WriteBytes((const char*)m_dst, take) == take;
    }

private:
    HACMSTREAM m_stream;
    bool m_prepared;
    DWORD m_dstSize;
    BYTE* m_src;
    BYTE* m_dst;
    ACMSTREAMHEADER m_header;
};

// The stream's next count bytes: a memory stream's own buffer, else a copy.
class SourceBytes {
public:
    SourceBytes(SFile* stream, int count) : m_copy(nullptr), m_bytes(nullptr), m_size(0)
    {
        if (stream->IsMemory()) {
            SFileMem* mem = static_cast<SFileMem*>(stream);
            // Borrowed, not owned: the stream must outlive this object and keep its buffer in
            // place. The stream's position is not moved here.
            m_bytes = reinterpret_cast<const unsigned char*>(mem->GetData() + mem->GetPosition());
            m_size = count;
            return;
        }
        m_copy = new unsigned char[count];
        // A read may return fewer bytes than asked for, so the size is what arrived; Size() turns
        // a negative result into 0.
        m_size = stream->ReadBytes(reinterpret_cast<char*>(m_copy), count);
        m_bytes = m_copy;
    }
    ~SourceBytes() { delete[] m_copy; }
    const unsigned char* Bytes() const { return m_bytes; }
    int Size() const { return m_size < 0 ? 0 : m_size; }

private:
    unsigned char* m_copy;
    const unsigned char* m_bytes;
    int m_size;
};

}  // namespace

// A null stream is refused before Reset, leaving the sound as it was; any later failure comes
// after the reset. A negative or too large count means all that remains in the stream.
bool SWave::LoadMp3(int count, SFile* stream)
{
    if (!stream)
        return false;
    Reset();
    int left = stream->GetRemainingSize();
    if (count < 0 || count > left)
        count = left;
    if (count <= 0)
        return false;
    SourceBytes source(stream, count);
    MpegStreamInfo info;
    // Mp3Format describes stereo at 44,100 Hz only, so a stream of another kind is refused here
    // rather than decoded with the wrong format.
    if (!ScanMpegLayer3(source.Bytes(), source.Size(), &info) || info.rate != kRate ||
        info.channels != 2)
        return false;
    // Computed in 64 bits because the product can pass the int sizes used below: 466,033 frames
    // still fit under INT_MAX, one more does not.
    uint64_t bytes = (uint64_t)MpegPlayableFrames(info) * kSamplesPerFrame * kPcmFrameBytes;
    if (bytes == 0 || bytes > INT_MAX)
        return false;
    Mp3Decoder decoder;
    if (!decoder.Open())
        return false;
    SFileMem output;
    output.New((int)bytes);
    for (int at = 0; at < source.Size(); at += kBlock) {
        // The last block may be short: 1200 bytes go in as 522, 522 and 156.
        DWORD n = source.Size() - at < (int)kBlock ? source.Size() - at : kBlock;
        if (!decoder.Convert(source.Bytes() + at, n, &output))
            return false;
    }
    // Writing left the position at the end, and LoadDecoded reads from the current position.
    output.Seek(0);
    return LoadDecoded(&output, (int)bytes);
}

// The samples must already be 16-bit stereo at 44,100 Hz, as the format is set without looking at
// them. A size of zero or less copies nothing and still gives a loaded sound.
bool SWave::LoadDecoded(SFile* pcm, int size)
{
    if (!pcm)
        return false;
    Reset();
    SetPcmFormat(2, kRate, 16);
    if (size > 0)
        m_memory.WriteFile(pcm, size);
    m_memory.Seek(0);
    m_loaded = true;
    m_inMemory = true;
    RebuildBuffer();
    TellMeterChannels();
    return true;
}
