// The layout of a setup: a copy of the setup stub, the payload, and the
// payload's file position in the last four bytes. The stub that reads it and
// the IDE's setup maker that writes it share these limits, so the maker
// refuses exactly what the stub would refuse.
//
//   name, version, author, copyright, main program, setup folder
//                              NUL-ended 8-bit texts (limits below)
//   Start Menu, Desktop        one byte each, 0 = no shortcut offered
//   file count                 u32
//   per file                   u32 size, NUL-ended relative path, the bytes
//   payload offset             u32, the file position of the name
//
// Integers are 32-bit little-endian. Relative paths are plain names joined
// by backslashes; the maker writes file names only.
//
// Between the stub's image and the name stands the check record, so that a
// reader of the layout above (from the payload offset on) finds every field
// where it was:
//
//   tag                        the 4 bytes of kSetupCheckTag
//   setup size                 u32, the size of the whole file
//   check sum                  u32, zlib's CRC-32 of the bytes from the
//                              payload offset to the end of the file
//
// A setup made before the record has none: its payload offset is the end of
// the image, and it is read as before.
#pragma once

#include <stdint.h>

enum SetupText {
    SETUP_NAME,
    SETUP_VERSION,
    SETUP_AUTHOR,
    SETUP_COPYRIGHT,
    SETUP_PROGRAM,
    SETUP_FOLDER,
    SETUP_TEXT_COUNT
};

// Longest path the stub writes, in characters (MAX_PATH without its NUL).
const int kSetupPathLimit = 259;

struct SetupTextRule {
    const char* label;   // for the maker's refusals
    int limit;           // characters, without the NUL
};

// In payload order.
const SetupTextRule kSetupTextRules[SETUP_TEXT_COUNT] = {
    {"application name", 63},
    {"application version", 31},
    {"application author", 63},
    {"application copyright", 127},
    {"main program name", 63},
    {"setup folder", kSetupPathLimit},
};

// Room for the longest text and its NUL.
const int kSetupTextRoom = kSetupPathLimit + 1;

// The installing copy's buffer.
const int kSetupCopyBuffer = 64 * 1024;

// The smallest file record: a size, a one-letter path and its NUL.
const int kSetupSmallestRecord = 4 + 2;

const char kSetupCheckTag[4] = {'M', 'V', 'S', 'C'};
const int kSetupCheckRecord = 12;
