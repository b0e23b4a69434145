// Every file below a folder, hidden ones included, without following or
// listing links (junctions, symbolic links): what a link points to lies
// outside the folder.
#pragma once

#include <cstdint>

#include "SArray.h"
#include "SStringArray.h"

// Full paths and sizes, in search order (a folder's files, then its
// subfolders'); false when the folder cannot be read.
bool ListFolderFiles(const char* folder, SStringArray* paths, SArray<int64_t>* sizes);
