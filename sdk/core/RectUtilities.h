// Rectangle helpers: fitting an image's aspect ratio into a rectangle, a
// linear index into grids, and the rectangles that cover an image's opaque
// pixels.
#pragma once

#include <windows.h>

#include "SArray.h"

// Fits the image's aspect ratio into rect and writes the result to out. Without
// allowEnlarge, rect is first cut to the image's size in one dimension (the
// caller's rect changes).
RECT FitRectToAspect(const SIZE& image, RECT& rect, RECT& out, bool allowEnlarge);

// LinearIndex(k, m1 .. m(k-1), base, i1 .. i(k-1)): base + sum of mj * ij;
// -1 for k < 1. All arguments are 32-bit integers.
int LinearIndex(int k, ...);

// Appends to list one heap rectangle per run of fully opaque pixels (alpha
// 255) of a bottom-up 32-bit image, then merges every later rectangle of the
// list with the same columns that starts where an earlier one ends (deleting
// it), those already in the list included. The caller owns the rectangles.
void ImageOpaqueRects(SArray<RECT*>* list, const void* pixels, int width, int height);
