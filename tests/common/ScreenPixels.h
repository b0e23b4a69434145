// The screen's pixels in a rectangle, as the display shows them, for tests
// that probe what was drawn. No file is written; ScreenCopy.h keeps a PNG.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace screencopy {

// The pixels of box (screen coordinates) row by row as 0x00RRGGBB. False,
// with pixels empty, when the box is empty or the copy cannot be made.
inline bool ReadScreen(const RECT& box, std::vector<uint32_t>* pixels)
{
    pixels->clear();
    int width = box.right - box.left, height = box.bottom - box.top;
    if (width <= 0 || height <= 0)
        return false;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, box.left, box.top, SRCCOPY);
    GdiFlush();
    if (bits) {
        const uint32_t* source = static_cast<const uint32_t*>(bits);
        pixels->assign(source, source + size_t(width) * height);
        for (uint32_t& pixel : *pixels)
            pixel &= 0xFFFFFF;
    }
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return bits != nullptr;
}

}  // namespace screencopy
