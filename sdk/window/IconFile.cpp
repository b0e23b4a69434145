/*
 * Loads an icon's directory and image bytes from a stream into separate heap buffers and frees
 * them again. ReadIconFile reads three header words, then the entry table, then seeks to each
 * image in turn. A failure after the allocations ends in FreeIconFile, and the record then has
 * count 0 and no entries.
 */
#include "IconFile.h"

#include <cstring>

#include "SFile.h"

namespace {

bool ReadWord(SFile* stream, uint16_t* value)
{
    uint8_t bytes[2];
    if (stream->ReadData(bytes, 2) != 2)
        return false;
    *value = uint16_t(bytes[0] | bytes[1] << 8);
    return true;
}

}  // namespace

void FreeIconFile(SIconDirectory* directory, uint8_t** images)
{
    // The number of images comes from the directory, so its count must still be intact here.
    if (images && directory) {
        for (int i = 0; i < directory->count; ++i)
            delete[] images[i];
    }
    delete[] images;
    if (directory) {
        delete[] directory->entries;
        directory->entries = nullptr;
    }
}

uint8_t** ReadIconFile(SFile* stream, SIconDirectory* directory)
{
    if (!stream || !directory)
        return nullptr;
    memset(directory, 0, sizeof *directory);
    int start = stream->GetPosition();
    int64_t size = stream->GetSize();
    if (!ReadWord(stream, &directory->reserved) || !ReadWord(stream, &directory->type) ||
        !ReadWord(stream, &directory->count))
        return nullptr;
    if (directory->reserved != 0 || directory->type != 1 || directory->count > ICON_FILE_MAX_IMAGES) {
        directory->count = 0;
        return nullptr;
    }
    int count = directory->count;
    directory->entries = new SIconDirEntry[count > 0 ? count : 1];
    int entryBytes = count * int(sizeof(SIconDirEntry));
    // The parentheses null the pointers, so FreeIconFile can run after only some images were read.
    // The minimum of one element gives an icon without images a non-null answer.
    uint8_t** images = new uint8_t*[count > 0 ? count : 1]();
    bool complete = stream->ReadData(directory->entries, entryBytes) == entryBytes;
    for (int i = 0; complete && i < count; ++i) {
        const SIconDirEntry& entry = directory->entries[i];
        // Offsets count from the icon's start; an entry must lie inside the stream.
        int64_t begin = int64_t(start) + entry.imageOffset;
        // The 64-bit sum cannot wrap: start 100, offset 22 and 40 bytes give an end of 162,
        // compared with the stream size.
        int64_t end = begin + entry.bytesInRes;
        complete = end <= size && stream->Seek(int(begin)) == int(begin);
        if (!complete)
            break;
        images[i] = new uint8_t[entry.bytesInRes > 0 ? entry.bytesInRes : 1];
        int length = int(entry.bytesInRes);
        complete = stream->ReadData(images[i], length) == length;
    }
    if (!complete) {
        FreeIconFile(directory, images);
        directory->count = 0;
        return nullptr;
    }
    return images;
}
