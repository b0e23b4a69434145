/*
 * Reads and checks the contents appended to a setup program. After the program image come an
 * optional check record, the texts, two flag bytes, the file count and the file records; the last
 * 4 bytes of the file hold the offset where the texts begin. CheckSetupPayload finds the image's
 * end, tests the record and the offset against it, then moves one position through the rest, and
 * the first fault ends the check. The reads go through ReadExactly with absolute positions, so
 * they do not depend on where the file pointer stands.
 */
#include "SetupPayload.h"

#include <string.h>
#include <zlib.h>

#include "SetupPaths.h"

namespace {

// Each byte is widened before its shift; as a plain int, a high last byte would be shifted into
// the sign. The bytes 10 02 00 00 (hex) give 0x210, which is 528.
uint32_t LittleEndian32(const unsigned char* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
           uint32_t(bytes[3]) << 24;
}

bool ReadU32(HANDLE file, uint64_t position, uint32_t* value)
{
    unsigned char bytes[4];
    if (!ReadExactly(file, position, bytes, 4))
        return false;
    *value = LittleEndian32(bytes);
    return true;
}

bool ReadU16(HANDLE file, uint64_t position, uint32_t* value)
{
    unsigned char bytes[2];
    if (!ReadExactly(file, position, bytes, 2))
        return false;
    *value = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8;
    return true;
}

// A NUL-ended text at *position of at most limit characters, before end.
bool ReadText(HANDLE file, uint64_t* position, uint64_t end, int limit, char* text)
{
    if (*position >= end)
        return false;
    uint64_t available = end - *position;
    // text needs room for limit + 1 characters. The count also stops at end, so a text near the
    // end is not refused because fewer bytes are left.
    DWORD count = DWORD(available < uint64_t(limit + 1) ? available : uint64_t(limit + 1));
    if (!ReadExactly(file, *position, text, count))
        return false;
    // Without a zero in the bytes read, the text is too long or cut off, and *position stays where
    // it was.
    const char* nul = static_cast<const char*>(memchr(text, 0, count));
    if (!nul)
        return false;
    *position += uint64_t(nul - text) + 1;
    return true;
}

SetupFault ReadTexts(HANDLE file, uint64_t* position, uint64_t end, SetupPayload* payload)
{
    // The texts follow each other without gaps, in the order of their index. A text that cannot be
    // converted gives the same fault as one that is too long.
    for (int i = 0; i < SETUP_TEXT_COUNT; i++) {
        if (!ReadText(file, position, end, kSetupTextRules[i].limit, payload->texts[i]))
            return FAULT_TEXT;
        if (!WidenText(payload->texts[i], payload->wideTexts[i], kSetupTextRoom))
            return FAULT_TEXT;
    }
    return SETUP_SOUND;
}

SetupFault MakeNameParts(SetupPayload* payload)
{
    const int room = kSetupTextRoom;
    if (!MakeSetupPathPart(payload->wideTexts[SETUP_AUTHOR], payload->authorPart, room) ||
        !MakeSetupPathPart(payload->wideTexts[SETUP_NAME], payload->namePart, room) ||
        !MakeSetupPathPart(payload->wideTexts[SETUP_PROGRAM], payload->programPart, room))
        return FAULT_NAMES;
    // The author may be empty and then just leaves out a folder level, but the name makes the
    // folder and the shortcut, and the program is what the shortcut opens.
    if (!payload->namePart[0] || !payload->programPart[0])
        return FAULT_NAMES;
    return IsPlainSetupFolder(payload->wideTexts[SETUP_FOLDER]) ? SETUP_SOUND : FAULT_NAMES;
}

SetupFault CheckFiles(HANDLE file, uint64_t position, uint64_t end, SetupPayload* payload)
{
    bool programFound = false;
    for (uint32_t i = 0; i < payload->fileCount; i++) {
        uint32_t size = 0;
        wchar_t path[kSetupTextRoom];
        if (!ReadFileRecord(file, &position, end, &size, path, kSetupTextRoom))
            return FAULT_TEXT;
        if (!IsPlainRelativePath(path))
            return FAULT_PATH;
        // ReadFileRecord leaves position at or before end, so this difference cannot wrap.
        if (end - position < size)
            return FAULT_SIZE;
        position += size;
        // Letter case does not count, as in Windows file names. programPart holds no backslash, so
        // the program has to lie directly in the destination, not in a folder below it.
        if (CompareStringOrdinal(path, -1, payload->programPart, -1, TRUE) == CSTR_EQUAL)
            programFound = true;
    }
    // Bytes left between the last file and the offset field are refused too.
    if (position != end)
        return FAULT_END;
    return programFound ? SETUP_SOUND : FAULT_PROGRAM;
}

// The check record at the image's end: absent in a setup made before it;
// present, the setup must be as long as it says and its payload carry its
// check sum. *payloadAt receives where the payload must begin.
SetupFault CheckRecord(HANDLE file, uint64_t imageEnd, uint64_t fileSize, uint64_t* payloadAt)
{
    unsigned char record[kSetupCheckRecord];
    // The order matters: record is compared after it has been read in full. A file too short for a
    // record counts as one without it.
    bool tagged = fileSize >= imageEnd + kSetupCheckRecord &&
                  ReadExactly(file, imageEnd, record, kSetupCheckRecord) &&
                  memcmp(record, kSetupCheckTag, sizeof kSetupCheckTag) == 0;
    *payloadAt = imageEnd;
    if (!tagged)
        return SETUP_SOUND;
    *payloadAt = imageEnd + kSetupCheckRecord;
    uint64_t madeSize = LittleEndian32(record + 4);
    // The record holds the length of the whole file. A shorter file is reported as cut, a longer
    // one as changed.
    if (fileSize < madeSize)
        return FAULT_CUT;
    if (fileSize > madeSize)
        return FAULT_SUM;
    uint32_t crc = 0;
    // The sum runs from behind the record to the end of the file, so it covers the closing offset
    // field as well.
    if (!ChecksumFileBytes(file, *payloadAt, fileSize - *payloadAt, &crc))
        return FAULT_FILE;
    return crc == LittleEndian32(record + 8) ? SETUP_SOUND : FAULT_SUM;
}

}  // namespace

const wchar_t* DescribeSetupFault(SetupFault fault)
{
    switch (fault) {
    case SETUP_SOUND:
        return L"";
    case FAULT_FILE:
        return L"The setup file cannot be read.";
    case FAULT_IMAGE:
        return L"The setup file holds no program.";
    case FAULT_CUT:
        return L"The file is cut short.";
    case FAULT_SUM:
        return L"A check sum differs: the file was changed after it was made.";
    case FAULT_OFFSET:
        return L"The place of its contents is wrong.";
    case FAULT_TEXT:
        return L"A text in it does not end within its limit.";
    case FAULT_COUNT:
        return L"Its number of files does not fit the file.";
    case FAULT_SIZE:
        return L"A file in it runs past its end.";
    case FAULT_NAMES:
    case FAULT_PATH:
        return L"A name in it is refused.";
    case FAULT_END:
        return L"Its files do not end where its contents end.";
    case FAULT_PROGRAM:
        return L"Its main program is not among its files.";
    }
    // Reached by a value outside the listed faults.
    return L"";
}

// *crc is both the start value and the result: begin with 0, or pass a former result to continue
// it over further bytes. It is unchanged when a read fails. The buffer is shared by all calls, so
// two sums must not run at once.
bool ChecksumFileBytes(HANDLE file, uint64_t position, uint64_t count, uint32_t* crc)
{
    static unsigned char buffer[kSetupCopyBuffer];
    uLong sum = *crc;
    while (count > 0) {
        DWORD piece = count < uint64_t(sizeof buffer) ? DWORD(count) : DWORD(sizeof buffer);
        if (!ReadExactly(file, position, buffer, piece))
            return false;
        sum = crc32(sum, buffer, piece);
        position += piece;
        count -= piece;
    }
    *crc = uint32_t(sum);
    return true;
}

bool ReadExactly(HANDLE file, uint64_t position, void* buffer, DWORD count)
{
    LARGE_INTEGER at;
    at.QuadPart = LONGLONG(position);
    if (!SetFilePointerEx(file, at, nullptr, FILE_BEGIN))
        return false;
    DWORD done = 0;
    // ReadFile also succeeds at the end of the file with fewer bytes, so the count has to be
    // compared.
    return ReadFile(file, buffer, count, &done, nullptr) && done == count;
}

bool WidenText(const char* text, wchar_t* wide, int room)
{
    if (!text[0]) {
        wide[0] = 0;
        return true;
    }
    // The -1 includes the closing zero in the conversion. Bytes that are not valid in the code
    // page, or a result longer than room, give 0 and so false.
    int length = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text, -1, wide, room);
    return length > 0;
}

// On success *position stands at the first data byte, and the caller must add *size to reach the
// next record. After a failure it may already have moved past the size.
bool ReadFileRecord(HANDLE file, uint64_t* position, uint64_t end, uint32_t* size,
                    wchar_t* path, int room)
{
    if (*position > end || end - *position < 4 || !ReadU32(file, *position, size))
        return false;
    *position += 4;
    char text[kSetupTextRoom];
    if (!ReadText(file, position, end, kSetupPathLimit, text))
        return false;
    return WidenText(text, path, room);
}

// Returns 0 for a file that is not a Windows program or cannot be read; a real end is never 0, as
// the headers come first.
uint64_t FindImageEnd(HANDLE file)
{
    unsigned char dos[64];
    if (!ReadExactly(file, 0, dos, sizeof dos) || dos[0] != 'M' || dos[1] != 'Z')
        return 0;
    uint64_t headers = LittleEndian32(dos + 0x3C);
    uint32_t signature = 0, sections = 0, optional = 0;
    if (!ReadU32(file, headers, &signature) || signature != 0x00004550 ||
        !ReadU16(file, headers + 6, &sections) || !ReadU16(file, headers + 20, &optional))
        return 0;
    // With headers at 256, an optional header of 240 bytes and 5 sections, the table starts at 520
    // and ends at 720.
    uint64_t table = headers + 24 + optional;
    uint64_t end = table + uint64_t(sections) * 40;
    for (uint32_t i = 0; i < sections; i++) {
        unsigned char section[40];
        if (!ReadExactly(file, table + uint64_t(i) * 40, section, sizeof section))
            return 0;
        uint64_t rawSize = LittleEndian32(section + 16);
        uint64_t rawStart = LittleEndian32(section + 20);
        // The sections need not be in file order, so the furthest end counts. A section without
        // raw data takes no room in the file, and the 64-bit sum cannot wrap.
        if (rawSize > 0 && rawStart + rawSize > end)
            end = rawStart + rawSize;
    }
    return end;
}

SetupFault CheckSetupPayload(HANDLE file, SetupPayload* payload)
{
    memset(payload, 0, sizeof *payload);
    LARGE_INTEGER fileSize;
    if (!GetFileSizeEx(file, &fileSize) || fileSize.QuadPart < 4)
        return FAULT_FILE;
    uint64_t end = uint64_t(fileSize.QuadPart) - 4;   // the offset field
    uint64_t imageEnd = FindImageEnd(file);
    if (imageEnd == 0)
        return FAULT_IMAGE;
    // The headers promise more bytes than the file has.
    if (uint64_t(fileSize.QuadPart) < imageEnd)
        return FAULT_CUT;
    uint64_t payloadAt = 0;
    SetupFault fault = CheckRecord(file, imageEnd, uint64_t(fileSize.QuadPart), &payloadAt);
    if (fault != SETUP_SOUND)
        return fault;
    uint32_t offset = 0;
    if (!ReadU32(file, end, &offset))
        return FAULT_FILE;
    // The offset is not simply followed: it has to name the very place found from the image and
    // the check record.
    if (offset != payloadAt || offset >= end)
        return FAULT_OFFSET;
    payload->payloadAt = offset;
    payload->filesEnd = end;
    uint64_t position = offset;
    fault = ReadTexts(file, &position, end, payload);
    if (fault != SETUP_SOUND)
        return fault;
    unsigned char flags[2];
    // Two flag bytes and a 4-byte count make the 6.
    if (end - position < 6 || !ReadExactly(file, position, flags, 2) ||
        !ReadU32(file, position + 2, &payload->fileCount))
        return FAULT_COUNT;
    payload->startMenu = flags[0] != 0;
    payload->desktop = flags[1] != 0;
    position += 6;
    payload->filesAt = position;
    // Dividing the bytes left avoids a product that could overflow, and it keeps a false count
    // from starting a long loop.
    if (payload->fileCount > (end - position) / kSetupSmallestRecord)
        return FAULT_COUNT;
    // Has to come before CheckFiles, which looks for programPart among the paths.
    fault = MakeNameParts(payload);
    if (fault != SETUP_SOUND)
        return fault;
    return CheckFiles(file, position, end, payload);
}
