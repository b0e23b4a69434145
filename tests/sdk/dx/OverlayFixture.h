// Helpers of the 2D and billboard tests: pictures made of coloured columns,
// and counting and boxing the pixels of a frame that pass a test.
#pragma once

#include <functional>

#include "DxFixture.h"

// A 24-bit BMP of w x h pixels whose columns cycle through colours
// (0xRRGGBB), each block columnWidth pixels wide.
inline std::vector<char> MakeColumnsBmp(int w, int h, const std::vector<uint32_t>& colours, int columnWidth)
{
    std::vector<char> bytes = MakeBmp(w, h, 0);
    int row = (w * 3 + 3) & ~3;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t c = colours[size_t(x / columnWidth) % colours.size()];
            size_t at = size_t(54 + y * row + x * 3);
            bytes[at] = char(c & 0xFF);
            bytes[at + 1] = char((c >> 8) & 0xFF);
            bytes[at + 2] = char((c >> 16) & 0xFF);
        }
    }
    return bytes;
}

inline SDxTexture* LoadBmpTexture(SDx& engine, const std::vector<char>& bmp)
{
    SFileMem file;
    file.WriteBytes(bmp.data(), int(bmp.size()));
    file.Begin();
    return engine.LoadTexture(&file, -1, "");
}

// The bounding box of the pixels that pass; empty (right <= left) when none.
inline RECT BoxOf(const Frame& frame, const std::function<bool(uint32_t)>& test, int* count = nullptr)
{
    RECT box = {frame.width, frame.height, -1, -1};
    int n = 0;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            if (!test(frame.At(x, y)))
                continue;
            n++;
            box.left = x < box.left ? x : box.left;
            box.top = y < box.top ? y : box.top;
            box.right = x + 1 > box.right ? x + 1 : box.right;
            box.bottom = y + 1 > box.bottom ? y + 1 : box.bottom;
        }
    }
    if (count)
        *count = n;
    return box;
}

inline int Red(uint32_t c)
{
    return int((c >> 16) & 0xFF);
}
inline int Green(uint32_t c)
{
    return int((c >> 8) & 0xFF);
}
inline int Blue(uint32_t c)
{
    return int(c & 0xFF);
}
