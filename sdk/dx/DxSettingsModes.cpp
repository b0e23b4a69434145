/*
 * Turns the adapter's packed modes into the rows of a full-screen list, supplies the fixed window
 * sizes, and reads a row's text back into a size. The functions keep no state between calls. Modes
 * are filtered first and rows are printed from what was kept; ParseDisplayModeRow and
 * FindDisplayMode then lead from a text back to its row.
 */
#include "DxSettingsModes.h"

#include <cstdlib>

#include "SMath.h"

namespace {

const int kMinWidth = 640;
const int kMinHeight = 480;
const int kDefaultMinWidth = 800;

const int kWindowSizes[DX_WINDOW_SIZE_COUNT][2] = {
    {800, 450}, {960, 540}, {1024, 576}, {1152, 648}, {1280, 720}, {1440, 810}, {1680, 945}, {1920, 1080},
};

int WidthOf(int packed)
{
    return int(unsigned(packed) >> 16);
}

int HeightOf(int packed)
{
    return packed & 0xFFFF;
}

}  // namespace

int FilterDisplayModes(const SArray<int>& modes, int desktopWidth, int desktopHeight, bool sameAspectOnly,
                       SArray<int>* kept)
{
    kept->RemoveAll();
    double desktopAspect = desktopWidth ? double(desktopHeight) / double(desktopWidth) : 0.0;
    int defaultRow = -1;
    for (int i = 0; i < modes.GetCount(); i++) {
        int width = WidthOf(modes.Get(i));
        int height = HeightOf(modes.Get(i));
        if (width < kMinWidth || height < kMinHeight)
            continue;
        // Equal ratios round to the same double, so the exact comparison holds: 600/800 and
        // 768/1024 both give 0.75. A desktop width of 0 makes the aspect 0, which no mode matches.
        if (sameAspectOnly && double(height) / double(width) != desktopAspect)
            continue;
        // Taken before Add, the count is the index this mode gets in kept, not its index in modes.
        if (defaultRow < 0 && width >= kDefaultMinWidth)
            defaultRow = kept->GetCount();
        kept->Add(modes.Get(i));
    }
    if (defaultRow < 0)
        defaultRow = kept->GetCount() - 1;
    return defaultRow;
}

SString DisplayModeRow(int width, int height, bool current)
{
    SString text;
    text.Format("%dx%d (%s)%s", width, height, RatioText(height, width).GetBuffer(), current ? " CURRENT" : "");
    return text;
}

int GetWindowSize(int index, int* height)
{
    if (index < 0 || index >= DX_WINDOW_SIZE_COUNT) {
        *height = 0;
        return 0;
    }
    *height = kWindowSizes[index][1];
    return kWindowSizes[index][0];
}

bool ParseDisplayModeRow(const char* text, int* width, int* height)
{
    *width = *height = 0;
    if (!text)
        return false;
    char* end = nullptr;
    long w = strtol(text, &end, 10);
    if (end == text || *end != 'x')
        return false;
    const char* rest = end + 1;
    long h = strtol(rest, &end, 10);
    if (end == rest || (*end != ' ' && *end != '\0'))
        return false;
    // Each half of a packed size has 16 bits, so 65535 is the largest side that survives packing.
    if (w <= 0 || h <= 0 || w > 0xFFFF || h > 0xFFFF)
        return false;
    *width = int(w);
    *height = int(h);
    return true;
}

int FindDisplayMode(const SArray<int>& kept, int packed, int fallback)
{
    for (int i = 0; i < kept.GetCount(); i++) {
        if (kept.Get(i) == packed)
            return i;
    }
    return fallback;
}
