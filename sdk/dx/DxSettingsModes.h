// What the display settings dialog offers, as pure functions: the adapter's
// modes kept for the full-screen list with its default row, the rows' texts
// and the fixed window sizes, and how a row's text reads back as a size.
#pragma once

#include "SArray.h"
#include "SString.h"

enum { DX_WINDOW_SIZE_COUNT = 8, DX_DEFAULT_WINDOW_ROW = 2 };

// A size packed as the registry and the mode list keep it.
inline int PackDisplaySize(int width, int height)
{
    return int((unsigned(width) << 16) | (unsigned(height) & 0xFFFF));
}

// Walks modes (packed, ascending) once and keeps those at least 640 x 480
// and, when sameAspectOnly, of the desktop's aspect. Answers the default
// row: the first kept mode at least 800 wide, else the last one; -1 when
// nothing is kept.
int FilterDisplayModes(const SArray<int>& modes, int desktopWidth, int desktopHeight, bool sameAspectOnly,
                       SArray<int>* kept);
// "1280x1024 (5/4)", with " CURRENT" for the desktop's own size.
SString DisplayModeRow(int width, int height, bool current);
// The window list's sizes, smallest first.
int GetWindowSize(int index, int* height);
// The width before "x" and the height between "x" and the blank; false
// when the text has neither.
bool ParseDisplayModeRow(const char* text, int* width, int* height);
// The row of packed among kept, else fallback.
int FindDisplayMode(const SArray<int>& kept, int packed, int fallback);
