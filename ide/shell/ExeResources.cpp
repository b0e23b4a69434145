/*
 * Changes a runtime executable in two independent ways. WriteExeIcon works on a file on disk
 * through the Windows resource update functions, turning an icon file into a group and its single
 * images. WriteVersionStrings works on an image in memory: it finds the resource section from the
 * PE headers, searches it for placeholder runs of letters and overwrites them in place, so neither
 * the size nor the layout of the image changes.
 */
#include "ExeResources.h"

#include <windows.h>

#include <string.h>

#include "IconFile.h"
#include "SFileMem.h"
#include "SFilePath.h"

namespace {

// English (United States). Resources are replaced by type, id and language together, so an icon
// under another language would stay beside the new one.
const WORD kLanguage = 1033;
const int kPlaceholderLetters = 32;
// 32 UTF-16 letters "x" and the low byte of the final "o".
const int kPatternSize = kPlaceholderLetters * 2 + 1;
// Counted from 0 in the order of VersionTexts.
const int kCopyrightIndex = 3;

// ---------------------------------------------------------------- icon

#pragma pack(push, 1)
struct GroupEntry {
    // Packed to 14 bytes, where normal alignment would give 16. It matches an icon file's
    // directory entry except for the end, which holds a 2-byte resource id instead of the file
    // offset.
    BYTE width;
    BYTE height;
    BYTE colorCount;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytesInRes;
    WORD id;
};
#pragma pack(pop)

bool UpdateIcons(HANDLE update, const SIconDirectory& directory, uint8_t** images)
{
    int count = directory.count;
    // A 6-byte header and 14 bytes per image: two images make 34 bytes.
    size_t size = 6 + sizeof(GroupEntry) * count;
    BYTE* group = new BYTE[size];
    memcpy(group, &directory.reserved, 2);
    memcpy(group + 2, &directory.type, 2);
    memcpy(group + 4, &directory.count, 2);
    for (int i = 0; i < count; i++) {
        const SIconDirEntry& e = directory.entries[i];
        // The id must be the one under which the loop below stores the image, 1 for the first.
        GroupEntry g = {e.width, e.height, e.colorCount, e.reserved, e.planes,
                        e.bitCount, e.bytesInRes, WORD(i + 1)};
        memcpy(group + 6 + sizeof g * i, &g, sizeof g);
    }
    bool ok = UpdateResourceA(update, RT_GROUP_ICON, MAKEINTRESOURCEA(EXE_ICON_GROUP_ID),
                              kLanguage, group, DWORD(size)) != 0;
    delete[] group;
    for (int i = 0; ok && i < count; i++)
        ok = UpdateResourceA(update, RT_ICON, MAKEINTRESOURCEA(i + 1), kLanguage, images[i],
                             directory.entries[i].bytesInRes) != 0;
    return ok;
}

// ---------------------------------------------------------------- image layout

uint32_t U32At(const uint8_t* bytes, int at)
{
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

uint16_t U16At(const uint8_t* bytes, int at)
{
    return uint16_t(bytes[at] | bytes[at + 1] << 8);
}

// The file range of the image's resource directory, from its headers; every
// field is checked against the image's size.
bool FindResourceSection(const uint8_t* bytes, int size, int* begin, int* end)
{
    if (size < 0x40 || bytes[0] != 'M' || bytes[1] != 'Z')
        return false;
    uint32_t pe = U32At(bytes, 0x3C);
    // The signature and file header take 24 bytes. The subtraction cannot wrap, since size is at
    // least 0x40 here.
    if (pe > uint32_t(size) - 24 || memcmp(bytes + pe, "PE\0\0", 4) != 0)
        return false;
    int sections = U16At(bytes, pe + 6);
    int optionalSize = U16At(bytes, pe + 20);
    int optional = int(pe) + 24;
    if (optional + optionalSize > size || optionalSize < 2)
        return false;
    uint16_t magic = U16At(bytes, optional);
    // The data directories start at 112 in a 64-bit optional header and at 96 in a 32-bit one,
    // with their count in the 4 bytes before. The resource directory is the third, so at least
    // three must exist.
    int directories = magic == 0x20B ? 112 : magic == 0x10B ? 96 : -1;
    if (directories < 0 || directories + 3 * 8 > optionalSize ||
        U32At(bytes, optional + directories - 4) < 3)
        return false;
    uint32_t rva = U32At(bytes, optional + directories + 2 * 8);
    uint32_t length = U32At(bytes, optional + directories + 2 * 8 + 4);
    int table = optional + optionalSize;
    for (int i = 0; i < sections; i++) {
        int at = table + i * 40;
        if (at + 40 > size)
            return false;
        uint32_t address = U32At(bytes, at + 12);
        uint32_t raw = U32At(bytes, at + 16);
        uint32_t pointer = U32At(bytes, at + 20);
        // Only a section whose raw data holds the directory's start will do.
        if (rva < address || rva - address >= raw)
            continue;
        uint32_t offset = rva - address;
        uint64_t first = uint64_t(pointer) + offset;
        // The end is cut to the section's raw data, and 64 bits keep the sums from wrapping. With
        // rva and address 0x5000, raw 0x2000, pointer 0x3000 and length 0x2800, the range is
        // 0x3000 to 0x5000.
        uint64_t last = first + (length < raw - offset ? length : raw - offset);
        if (last > uint64_t(size))
            return false;
        *begin = int(first);
        *end = int(last);
        return true;
    }
    return false;
}

bool IsPlaceholderAt(const uint8_t* bytes, int at)
{
    // Reads up to kPatternSize bytes; the caller makes sure they are there.
    for (int i = 0; i < kPlaceholderLetters; i++) {
        if (bytes[at + 2 * i] != 'x' || bytes[at + 2 * i + 1] != 0)
            return false;
    }
    return bytes[at + kPatternSize - 1] == 'o';
}

// The text widened through the ANSI code page, cut to letters characters
// and ended by a UTF-16 NUL, written from the position.
void PutWide(uint8_t* bytes, int at, const SString& text, int letters)
{
    // Zeroed, so the NUL is in place after any length; 65 units hold the longest text, 64 letters,
    // and its end.
    WCHAR wide[2 * kPlaceholderLetters + 1] = {};
    int length = 0;
    if (!text.IsEmpty()) {
        // The conversion fails when the buffer is short; convert into a
        // large enough one and cut afterwards.
        int needed = MultiByteToWideChar(CP_ACP, 0, text.GetBuffer(), text.GetLength(), nullptr, 0);
        WCHAR* all = new WCHAR[needed > 0 ? needed : 1];
        length = MultiByteToWideChar(CP_ACP, 0, text.GetBuffer(), text.GetLength(), all, needed);
        if (length > letters)
            length = letters;
        memcpy(wide, all, sizeof(WCHAR) * (length > 0 ? length : 0));
        delete[] all;
    }
    if (length < 0)
        length = 0;
    // The NUL is written too. With room for 32, a text of 40 letters is cut to 32 and its NUL
    // replaces the final "o"; after a shorter text the remaining letters stay behind the NUL.
    for (int i = 0; i <= length; i++) {
        bytes[at + 2 * i] = uint8_t(wide[i] & 0xFF);
        bytes[at + 2 * i + 1] = uint8_t(wide[i] >> 8);
    }
}

int FindPlaceholders(const uint8_t* bytes, int size, int positions[6])
{
    for (int i = 0; i < 6; i++)
        positions[i] = -1;
    int begin = 0, end = 0;
    if (!FindResourceSection(bytes, size, &begin, &end))
        return 0;
    int found = 0;
    // Moves by single bytes, so a placeholder may start at an odd offset. In a longer run only the
    // last 32 letters match, because the "o" must follow them.
    for (int at = begin; found < 6 && at + kPatternSize <= end; at++) {
        if (!IsPlaceholderAt(bytes, at))
            continue;
        positions[found++] = at;
        at += kPatternSize - 1;
    }
    return found;
}

}  // namespace

bool WriteExeIcon(const char* exePath, const char* iconPath)
{
    if (!exePath || !iconPath)
        return false;
    SFilePath file;
    if (!file.Open(iconPath, false, false, true, true))
        return false;
    SIconDirectory directory;
    uint8_t** images = ReadIconFile(&file, &directory);
    file.Close();
    // Not an icon, or entries outside the file: the executable keeps none.
    if (!images)
        return true;
    // FALSE keeps the executable's existing resources.
    HANDLE update = BeginUpdateResourceA(exePath, FALSE);
    bool ok = update != nullptr;
    if (ok && !UpdateIcons(update, directory, images)) {
        // TRUE discards the changes gathered so far, so a failed update leaves no half-written
        // icon group.
        EndUpdateResourceA(update, TRUE);
        ok = false;
    } else if (ok) {
        ok = EndUpdateResourceA(update, FALSE) != 0;
    }
    FreeIconFile(&directory, images);
    return ok;
}

bool WriteVersionStrings(SFileMem* image, const VersionTexts& texts)
{
    if (!image)
        return false;
    uint8_t* bytes = reinterpret_cast<uint8_t*>(image->GetData());
    int size = image->GetSize();
    int positions[6];
    // All six must be found before the first is written, so a refused image stays unchanged.
    if (!bytes || FindPlaceholders(bytes, size, positions) < 6)
        return false;
    const SString* values[6] = {&texts.company, &texts.description, &texts.fileVersion,
                                &texts.copyright, &texts.product, &texts.productVersion};
    for (int i = 0; i < 6; i++) {
        bool copyright = i == kCopyrightIndex;
        // The copyright placeholder is twice as long: its match is its end.
        int at = copyright ? positions[i] - 2 * kPlaceholderLetters : positions[i];
        if (at < 0)
            return false;
        PutWide(bytes, at, *values[i], copyright ? 2 * kPlaceholderLetters : kPlaceholderLetters);
    }
    return true;
}
