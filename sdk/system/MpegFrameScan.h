// MpegFrameScan: recognises an MPEG-1 layer-3 stream by its frame headers
// and counts the frames it holds, so that a decoder's output is sized from
// what the input can produce. An ID3v2 tag before the first frame is
// skipped; a Xing, Info or VBRI header in the first frame gives the
// encoder's own frame count.
#pragma once

#include <stddef.h>
#include <stdint.h>

struct MpegStreamInfo {
    int rate;                // samples per second of the first frame
    int channels;            // 1 for mono, else 2
    uint32_t countedFrames;  // complete frames in a row from the first
    uint32_t headerFrames;   // the Xing, Info or VBRI count; 0 without one
    size_t firstFrame;       // byte offset of the first frame
};

// False when no two consecutive layer-3 frame headers are found (or one
// alone that fills the data to its end).
bool ScanMpegLayer3(const unsigned char* data, size_t size, MpegStreamInfo* info);

// The frames worth decoding: the encoder's count when it has one (it leaves
// out its own header frame), never more than the data holds.
uint32_t MpegPlayableFrames(const MpegStreamInfo& info);
