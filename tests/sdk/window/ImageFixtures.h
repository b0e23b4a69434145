// Small pictures with known pixels for the picture tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SFileMem.h"
#include "SImage.h"

// A picture of the given format filled with one ARGB colour.
inline void MakeSolid(SImage& image, int width, int height, Gdiplus::ARGB color,
                      Gdiplus::PixelFormat format = PixelFormat32bppARGB)
{
    ASSERT_TRUE(image.Create(width, height, format));
    image.Erase(color);
}

// Pixel colour as read back; 0 when it cannot be read.
inline Gdiplus::ARGB PixelAt(const SImage& image, int x, int y)
{
    Gdiplus::ARGB color = 0;
    image.GetPixel(x, y, &color);
    return color;
}

// The bounding box (x, y, width, height) of the pixels whose alpha is above
// half; all zero when there are none.
inline Gdiplus::Rect OpaqueBox(const SImage& canvas)
{
    int left = canvas.GetWidth(), top = canvas.GetHeight(), right = -1, bottom = -1;
    for (int y = 0; y < canvas.GetHeight(); ++y) {
        for (int x = 0; x < canvas.GetWidth(); ++x) {
            if ((PixelAt(canvas, x, y) >> 24) > 128) {
                left = x < left ? x : left;
                top = y < top ? y : top;
                right = x > right ? x : right;
                bottom = y > bottom ? y : bottom;
            }
        }
    }
    if (right < 0)
        return Gdiplus::Rect(0, 0, 0, 0);
    return Gdiplus::Rect(left, top, right - left + 1, bottom - top + 1);
}

inline std::string BytesOf(SFileMem& memory)
{
    return std::string(memory.GetData(), size_t(memory.GetSize()));
}

inline std::string Describe(const Gdiplus::Rect& r)
{
    return "(" + std::to_string(r.X) + ", " + std::to_string(r.Y) + ", " + std::to_string(r.Width) +
           ", " + std::to_string(r.Height) + ")";
}
