/*
 * Keeps the screen's bits per pixel times its planes; 0 means not yet read, so setting 0 causes a
 * new reading.
 */
#include "ScreenDepth.h"

#include <windows.h>

namespace {

int g_screenDepth = 0;

}  // namespace

int GetScreenColorDepth()
{
    if (g_screenDepth == 0) {
        HDC screen = GetDC(nullptr);
        g_screenDepth = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
        ReleaseDC(nullptr, screen);
    }
    return g_screenDepth;
}

void SetScreenColorDepth(int bits)
{
    g_screenDepth = bits;
}
