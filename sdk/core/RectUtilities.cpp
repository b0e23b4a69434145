#include "RectUtilities.h"

#include <cstdarg>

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
    int f = int(w / ratio);
    int g = int(ratio * h);
    out = rect;
    if (f <= h) {
        out.top = rect.top + (h / 2 - f / 2);
        out.bottom = out.top + f;
    } else {
        out.left = rect.left + (w / 2 - g / 2);
        out.right = out.left + g;
    }
    return out;
}

int LinearIndex(int k, ...)
{
    if (k < 1) return -1;
    va_list args;
    va_start(args, k);
    SArray<int> multipliers;
    for (int j = 0; j < k - 1; ++j) multipliers.Add(va_arg(args, int));
    int index = va_arg(args, int);
    for (int j = 0; j < k - 1; ++j) index += multipliers.Get(j) * va_arg(args, int);
    va_end(args);
    return index;
}

void ImageOpaqueRects(SArray<RECT*>* list, const void* pixels, int width, int height)
{
    if (!list || !pixels || width <= 0 || height <= 0) return;
    const BYTE* bytes = static_cast<const BYTE*>(pixels);
    int first = list->GetCount();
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
    for (int i = first; i < list->GetCount(); ++i) {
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
