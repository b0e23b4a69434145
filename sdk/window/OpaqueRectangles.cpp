#include "OpaqueRectangles.h"

namespace {

struct Run {
    int left;
    int right;
    int rect;  // index into the output of the rectangle it ends
};

// The maximal runs of opaque pixels of one row, left to right.
void FindRuns(const uint8_t* row, int width, SArray<Run>& runs)
{
    runs.Resize(0, false);
    int x = 0;
    while (x < width) {
        if (row[size_t(x) * 4 + 3] != 255) {
            ++x;
            continue;
        }
        int start = x;
        while (x < width && row[size_t(x) * 4 + 3] == 255)
            ++x;
        runs.Add(Run{start, x, -1});
    }
}

}  // namespace

bool FindOpaqueRectangles(SArray<RECT>& out, const uint8_t* pixels, int width, int height, size_t maxCount)
{
    if (!pixels || width <= 0 || height <= 0)
        return true;
    int first = out.GetCount();
    size_t made = 0;
    SArray<Run> below, current;
    for (int r = 0; r < height; ++r) {
        const uint8_t* row = pixels + size_t(height - 1 - r) * size_t(width) * 4;
        FindRuns(row, width, current);
        // Both lists are sorted by column: one pass pairs the runs that
        // share their first and last column.
        int b = 0;
        for (int i = 0; i < current.GetCount(); ++i) {
            Run& run = current.Get(i);
            while (b < below.GetCount() && below.Get(b).left < run.left)
                ++b;
            if (b < below.GetCount() && below.Get(b).left == run.left && below.Get(b).right == run.right) {
                run.rect = below.Get(b).rect;
                out.Get(run.rect).bottom = r + 1;
                continue;
            }
            if (++made > maxCount) {
                out.Resize(first, true);
                return false;
            }
            RECT rect = {run.left, r, run.right, r + 1};
            run.rect = out.Add(rect);
        }
        below = current;
    }
    return true;
}
