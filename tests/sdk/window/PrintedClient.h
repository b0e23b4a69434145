// A window's client area printed (WM_PRINTCLIENT) into a bitmap of its
// size, for tests that read what a control draws.
#pragma once

#include <windows.h>

#include <algorithm>

#include "SWnd.h"

class PrintedClient {
public:
    explicit PrintedClient(SWnd& window) : width(window.GetClientWidth()), height(window.GetClientHeight())
    {
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        bitmap = CreateCompatibleBitmap(screen, width, height);
        ReleaseDC(nullptr, screen);
        old = SelectObject(dc, bitmap);
        window.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    }
    ~PrintedClient()
    {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    PrintedClient(const PrintedClient&) = delete;
    PrintedClient& operator=(const PrintedClient&) = delete;

    COLORREF At(int x, int y) const { return GetPixel(dc, x, y); }

    // The box around the pixels of a colour (empty when there are none).
    RECT Bounds(COLORREF color) const
    {
        RECT box = {width, height, 0, 0};
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++)
                if (At(x, y) == color) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        return box;
    }

    // The pixels of an area that are, or are not, of a colour.
    int Count(const RECT& area, COLORREF color) const
    {
        int count = 0;
        for (int y = area.top; y < area.bottom; y++)
            for (int x = area.left; x < area.right; x++)
                count += At(x, y) == color;
        return count;
    }
    int CountOther(const RECT& area, COLORREF color) const
    {
        return (area.right - area.left) * (area.bottom - area.top) - Count(area, color);
    }

    int width, height;

private:
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};
