#include "RectUtilities.h"

#include <cstdarg>

namespace {

// Truncation toward zero that stays defined for any double: values beyond
// the int range saturate, and not-a-number reads as 0.
int TruncateToInt(double v)
{
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return int(v);
}

}  // namespace

RECT FitRectToAspect(const SIZE& image, RECT& rect, RECT& out, bool allowEnlarge)
{
    double ratio = image.cy > 0 ? double(image.cx) / double(image.cy) : 1.0;
    if (!allowEnlarge) {
        int w = rect.right - rect.left;
        int h = rect.bottom - rect.top;
        if (ratio < 1.0 && h > image.cy) {
            rect.top = rect.top + (h / 2 - image.cy / 2);
            rect.bottom = rect.top + image.cy;
        } else if (ratio >= 1.0 && w > image.cx) {
            rect.left = rect.left + (w / 2 - image.cx / 2);
            rect.right = rect.left + image.cx;
        }
    }
    int w = rect.right - rect.left;
    int h = rect.bottom - rect.top;
    // Compared before truncating: an image of width 0 makes f infinite (or
    // not a number), which no int holds; it then spans the full height with
    // width 0.
    double f = w / ratio;
    double g = ratio * h;
    out = rect;
    if (f <= h) {
        int height = TruncateToInt(f);
        out.top = rect.top + (h / 2 - height / 2);
        out.bottom = out.top + height;
    } else {
        int width = TruncateToInt(g);
        out.left = rect.left + (w / 2 - width / 2);
        out.right = out.left + width;
    }
    return out;
}

int LinearIndex(int k, ...)
{
    if (k < 1) return -1;
    // Two cursors over the same arguments pair each multiplier with its
    // index without copying them anywhere; the sum wraps like 32-bit
    // arithmetic instead of overflowing a signed int.
    va_list multipliers;
    va_start(multipliers, k);
    va_list indexes;
    va_copy(indexes, multipliers);
    for (int j = 0; j < k - 1; ++j) va_arg(indexes, int);
    unsigned index = unsigned(va_arg(indexes, int));
    for (int j = 0; j < k - 1; ++j) index += unsigned(va_arg(multipliers, int)) * unsigned(va_arg(indexes, int));
    va_end(indexes);
    va_end(multipliers);
    return int(index);
}

void ImageOpaqueRects(SArray<RECT*>* list, const void* pixels, int width, int height)
{
    if (!list || !pixels || width <= 0 || height <= 0) return;
    const BYTE* bytes = static_cast<const BYTE*>(pixels);
    for (int row = 0; row < height; ++row) {
        // Row 0 is the last row in memory.
        const BYTE* line = bytes + size_t(height - 1 - row) * size_t(width) * 4;
        for (int x = 0; x < width;) {
            if (line[x * 4 + 3] != 255) {
                ++x;
                continue;
            }
            int start = x;
            while (x < width && line[x * 4 + 3] == 255) ++x;
            list->Add(new RECT{start, row, x, row + 1});
        }
    }
    for (int i = 0; i < list->GetCount(); ++i) {
        RECT* r = list->Get(i);
        for (int j = i + 1; j < list->GetCount();) {
            RECT* later = list->Get(j);
            if (later->left == r->left && later->right == r->right && later->top == r->bottom) {
                r->bottom = later->bottom;
                delete later;
                list->Remove(j, 1);
                continue;
            }
            ++j;
        }
    }
}
