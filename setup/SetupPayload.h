// SetupPayload: the payload of a setup, checked whole before anything is
// written. The check only seeks and reads: it follows every field from the
// payload offset to the last file and accepts the setup only when all of it
// fits the layout (SetupPayloadLayout.h) and every name the setup would
// write is a plain one. A damaged download is refused instead of scattering
// files.
#pragma once

#include <windows.h>
#include <stdint.h>

#include "SetupPayloadLayout.h"

// Why a setup was refused; SETUP_SOUND when it was not.
enum SetupFault {
    SETUP_SOUND,
    FAULT_FILE,       // the file cannot be sized or read
    FAULT_IMAGE,      // no program image at the start
    FAULT_OFFSET,     // the payload offset is not where the payload begins
    FAULT_TEXT,       // a text without its NUL within its limit
    FAULT_NAMES,      // name, author, program or setup folder cannot be a path part
    FAULT_COUNT,      // more files than the payload could hold
    FAULT_SIZE,       // a file's bytes run past the payload
    FAULT_PATH,       // a relative path that is not plain names
    FAULT_END,        // the last file does not end where the offset begins
    FAULT_PROGRAM,    // the main program is none of the files
    FAULT_CUT,        // shorter than its image or than the check record says
    FAULT_SUM,        // longer than the check record says, or its check sum differs
};

// The plain line the damaged page shows below "This setup is damaged.".
const wchar_t* DescribeSetupFault(SetupFault fault);

// zlib's CRC-32 of count bytes of file from position on, continuing crc (0
// to start); false on a short read.
bool ChecksumFileBytes(HANDLE file, uint64_t position, uint64_t count, uint32_t* crc);

struct SetupPayload {
    char texts[SETUP_TEXT_COUNT][kSetupTextRoom];   // as stored
    bool startMenu;
    bool desktop;
    uint32_t fileCount;
    uint64_t filesAt;        // the first file record
    uint64_t filesEnd;       // the end of the last file: the offset field
    uint64_t payloadAt;
    // The texts as this machine reads them; the name parts (author may be
    // empty) are the ones the setup uses in paths.
    wchar_t wideTexts[SETUP_TEXT_COUNT][kSetupTextRoom];
    wchar_t authorPart[kSetupTextRoom];
    wchar_t namePart[kSetupTextRoom];
    wchar_t programPart[kSetupTextRoom];
};

// The end of the program image at the start of file: the end of its last
// section as its headers give it; 0 when the file holds no such image.
uint64_t FindImageEnd(HANDLE file);

// Checks the whole setup in file (opened for reading) and fills payload.
SetupFault CheckSetupPayload(HANDLE file, SetupPayload* payload);

// The file record at *position: its size and relative path (wide), the
// position moved to its content. False on a short read or a path that does
// not fit; used by the check and again by the installation.
bool ReadFileRecord(HANDLE file, uint64_t* position, uint64_t end, uint32_t* size,
                    wchar_t* path, int room);

// Reads exactly count bytes at position; false on a short read.
bool ReadExactly(HANDLE file, uint64_t position, void* buffer, DWORD count);

// An 8-bit text of the payload in the machine's code page as wide text;
// false when it does not convert.
bool WidenText(const char* text, wchar_t* wide, int room);
