/*
 * Finds the first frame header that is followed by another of the same rate, then hops from frame
 * to frame by computed lengths to count them. ScanMpegLayer3 steps over a leading tag, tries
 * FrameAt at one byte offset after another, and fills the info that MpegPlayableFrames later
 * reduces to one number. The input is only read, and info stays untouched when the scan fails.
 */
#include "MpegFrameScan.h"

#include <string.h>

namespace {

const int kBitrates[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
const int kRates[4] = {44100, 48000, 32000, 0};
// Where we look for a frame: an encoder's padding or a tag before the
// first frame is rarely longer.
const size_t kSearchLimit = 64 * 1024;

struct Header {
    int rate;
    int channels;
    size_t length;
};

// An MPEG-1 layer-3 frame header at p (4 bytes available).
bool ReadHeader(const unsigned char* p, Header* h)
{
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0)
        return false;
    if (((p[1] >> 3) & 3) != 3 || ((p[1] >> 1) & 3) != 1)
        return false;
    // The zero entries at both ends of the bitrate table, and the last rate, make the header
    // invalid. A third byte of 0x90 selects entry 9, 128 kbps, and rate 0, 44100.
    int kbps = kBitrates[p[2] >> 4];
    int rate = kRates[(p[2] >> 2) & 3];
    if (kbps == 0 || rate == 0)
        return false;
    h->rate = rate;
    h->channels = (p[3] >> 6) == 3 ? 1 : 2;
    // 128 kbps at 44100 gives 18432000 / 44100 = 417 bytes, or 418 with the padding bit set.
    h->length = (size_t)(144000 * kbps / rate + ((p[2] >> 1) & 1));
    return true;
}

uint32_t BigEndian(const unsigned char* p)
{
    return (uint32_t)p[0] << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

// An ID3v2 tag's full length (header and its 28-bit size), 0 when none.
size_t TagLength(const unsigned char* data, size_t size)
{
    if (size < 10 || memcmp(data, "ID3", 3) != 0)
        return 0;
    // Each size byte carries seven bits: 0, 0, 2, 1 means 2 * 128 + 1 = 257, so the result is 267.
    size_t body = (size_t)(data[6] & 0x7F) << 21 | (data[7] & 0x7F) << 14 |
                  (data[8] & 0x7F) << 7 | (data[9] & 0x7F);
    return 10 + body + ((data[5] & 0x10) ? 10 : 0);
}

// A frame at offset whose next header (when the data goes on) is one too.
bool FrameAt(const unsigned char* data, size_t size, size_t offset, Header* h)
{
    // The order matters: four bytes must exist before ReadHeader looks at them, and h->length is
    // set only once it succeeds.
    if (offset + 4 > size || !ReadHeader(data + offset, h) || offset + h->length > size)
        return false;
    size_t next = offset + h->length;
    Header following;
    return next + 4 > size || (ReadHeader(data + next, &following) && following.rate == h->rate);
}

uint32_t EncoderFrames(const unsigned char* frame, size_t length, int channels)
{
    // The encoder's header follows the side information, so it starts at byte 21 for mono and 36
    // otherwise.
    size_t side = channels == 1 ? 17 : 32;
    size_t at = 4 + side;
    // The lowest flag bit tells whether a frame count is present.
    if (at + 12 <= length && (memcmp(frame + at, "Xing", 4) == 0 || memcmp(frame + at, "Info", 4) == 0))
        return (BigEndian(frame + at + 4) & 1) ? BigEndian(frame + at + 8) : 0;
    if (4 + 32 + 18 <= length && memcmp(frame + 36, "VBRI", 4) == 0)
        return BigEndian(frame + 36 + 14);
    return 0;
}

}  // namespace

bool ScanMpegLayer3(const unsigned char* data, size_t size, MpegStreamInfo* info)
{
    if (!data || !info)
        return false;
    size_t start = TagLength(data, size);
    // A tag that claims more than the data holds puts start at or past limit, so the search ends
    // without reading.
    size_t limit = start + kSearchLimit < size ? start + kSearchLimit : size;
    Header first;
    size_t offset = start;
    while (offset < limit && !FrameAt(data, size, offset, &first))
        offset++;
    if (offset >= limit)
        return false;
    info->rate = first.rate;
    info->channels = first.channels;
    info->firstFrame = offset;
    info->headerFrames = EncoderFrames(data + offset, first.length, first.channels);
    info->countedFrames = 0;
    Header h;
    // A cut last frame, a trailing tag or a change of rate ends the count.
    while (offset + 4 <= size && ReadHeader(data + offset, &h) && h.rate == first.rate &&
           offset + h.length <= size) {
        info->countedFrames++;
        offset += h.length;
    }
    return true;
}

uint32_t MpegPlayableFrames(const MpegStreamInfo& info)
{
    if (info.headerFrames > 0 && info.headerFrames < info.countedFrames)
        return info.headerFrames;
    return info.countedFrames;
}
