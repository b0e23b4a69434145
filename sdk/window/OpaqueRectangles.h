// Covering the fully opaque pixels of a 32-bit picture with rectangles, for
// flat cut-outs of images.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "SArray.h"

// pixels: width x height pixels of 4 bytes (B, G, R, A), rows from the top.
// Appends rectangles that cover exactly the pixels whose alpha is 255, in
// coordinates whose rows count from the picture's bottom (top < bottom):
// each maximal run of a row is one rectangle, and a run of the row above
// with the same first and last column extends it. Rectangles are in the
// order their lowest run was found. False, and nothing appended, when more
// than maxCount rectangles would be needed.
bool FindOpaqueRectangles(SArray<RECT>& out, const uint8_t* pixels, int width, int height, size_t maxCount);
