// A rectangle of the screen as the display shows it, read back pixel by
// pixel and kept as a PNG artefact in the test's scratch folder, and the
// width of a text as the screen draws it, for the probes of such copies.
#pragma once

#include <windows.h>
#include <gdiplus.h>

#include <string>
#include <vector>

#include "SFileMem.h"
#include "SImage.h"
#include "ScreenPixels.h"
#include "TestPaths.h"

namespace screencopy {

struct ScreenCopy {
    RECT box = {};  // in screen coordinates
    std::vector<Gdiplus::ARGB> pixels;

    int Width() const { return box.right - box.left; }
    int Height() const { return box.bottom - box.top; }
    // The pixel at a point of the box, 0 outside it.
    Gdiplus::ARGB At(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= Width() || y >= Height())
            return 0;
        return pixels[size_t(y) * Width() + x];
    }
};

// The screen's pixels of the box; the PNG is written under name into the
// scratch folder. False when the copy or the file cannot be made.
inline bool CopyScreen(const RECT& box, const std::string& name, ScreenCopy* copy)
{
    copy->box = box;
    std::vector<uint32_t> pixels;
    if (!ReadScreen(box, &pixels))
        return false;
    copy->pixels.resize(pixels.size());
    for (size_t i = 0; i < pixels.size(); i++)
        copy->pixels[i] = pixels[i] | 0xFF000000u;
    SImage image;
    SFileMem png;
    return image.SetPixels(copy->Width(), copy->Height(), copy->pixels.data()) && image.Save(&png, IMAGE_PNG, 0) &&
           png.SavePath((testpaths::TempDir() + name).c_str());
}

// The window's outer rectangle.
inline bool CopyWindow(HWND window, const std::string& name, ScreenCopy* copy)
{
    RECT box;
    return GetWindowRect(window, &box) && CopyScreen(box, name, copy);
}

// The window's client area.
inline bool CopyClient(HWND window, const std::string& name, ScreenCopy* copy)
{
    RECT box;
    if (!GetClientRect(window, &box))
        return false;
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&box), 2);
    return CopyScreen(box, name, copy);
}

// The width of a text in a font as the window's device draws it; without a
// font, the system's default GUI font.
inline int TextWidth(HWND window, HFONT font, const std::string& text)
{
    SIZE extent = {};
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
    GetTextExtentPoint32A(dc, text.c_str(), int(text.size()), &extent);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return extent.cx;
}

}  // namespace screencopy
