// The images of an icon file (.ico): its directory and each image's bytes.
#pragma once

#include <windows.h>

#include <cstdint>

class SFile;

#pragma pack(push, 1)
// One 16-byte directory entry as it lies in the file.
struct SIconDirEntry {
    uint8_t width;
    uint8_t height;
    uint8_t colorCount;
    uint8_t reserved;
    uint16_t planes;
    uint16_t bitCount;
    uint32_t bytesInRes;
    uint32_t imageOffset;
};
#pragma pack(pop)

struct SIconDirectory {
    uint16_t reserved;
    uint16_t type;
    uint16_t count;
    SIconDirEntry* entries;
};

const int ICON_FILE_MAX_IMAGES = 16;

// Reads the directory into the record and answers an array of count image
// buffers (each entry's bytes); null for a stream that is no icon file or
// whose entries point outside it. Free with FreeIconFile.
uint8_t** ReadIconFile(SFile* stream, SIconDirectory* directory);
void FreeIconFile(SIconDirectory* directory, uint8_t** images);
