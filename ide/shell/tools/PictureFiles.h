// The picture generator's writers: PNG through the SDK's image writer,
// 32-bit BMP, icon files (several sizes, 32-bit with alpha) and small GIF
// files (one transparent colour) written here byte by byte.
#pragma once

#include <vector>

#include "PictureCanvas.h"

bool SavePicture(const char* path, const PictureCanvas& picture, int format);
// A 32-bit bitmap whose fourth byte is the opacity (the SDK's writer keeps
// only the colours).
bool SaveBitmap(const char* path, const PictureCanvas& picture);
// One image per canvas, in the order given.
bool SaveIcon(const char* path, const std::vector<PictureCanvas>& images);
// Pixels less than half opaque become the transparent colour; the others
// are laid on white.
bool SaveGif(const char* path, const PictureCanvas& picture);
