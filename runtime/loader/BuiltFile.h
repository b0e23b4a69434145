// The built file: a runtime program with the compiled program and what it
// needs appended, found again through the trailer at the very end.
//
//   runtime image     from offset 0
//   key block         offset A: 32 random bytes, the key of the rest
//   module file list  offset B: u16 count; per file a u32 size and its bytes
//   resource package  offset C: "SRES", entries keyed with the key block
//   program block     offset D: u32 length, then the scrambled program text
//   module header     offset E (modules only)
//   trailer           five u32: A, B, C, D, E; the last 20 bytes
//
// All integers are little-endian; strings end with a NUL.
#pragma once

#include <cstdint>

#include "SString.h"
#include "SStringArray.h"

class SFile;

namespace builtfile {

const int kKeySize = 32;
const int kTrailerSize = 20;

// What a module tells its host about its main class: the string lists of
// its constants, functions and events, as the build forms them.
struct ModuleHeader {
    SString pokName;          // the file's module name is "Pok_" + pokName
    SString version;
    bool control = false;
    SStringArray constants;
    SStringArray functions;
    SStringArray events;
};

// The blocks of one built file. The streams are read from their start; the
// resource package and the program block are already written with the key.
struct Parts {
    SFile* runtimeImage = nullptr;
    SFile* keyBlock = nullptr;
    const SStringArray* moduleFiles = nullptr;  // paths; none means no modules
    SFile* resourcePackage = nullptr;
    SFile* programBlock = nullptr;
    const ModuleHeader* moduleHeader = nullptr;  // modules only
};

// 32 bytes from the system's cryptographic random source at the target's
// position; false when the source or the write fails.
bool MakeKeyBlock(SFile* target);

// Writes the built file: it is made complete beside the path first and then
// replaces whatever the path held, so a failed write leaves no half-built
// program and an older file stays as it was.
bool WriteBuiltFile(const char* path, const Parts& parts);

// The same blocks appended to a stream at its end; trailer offsets are
// positions in that stream.
bool AppendBuiltFile(SFile* output, const Parts& parts);

// The trailer of a built file of the given size, checked to point inside it
// in the order of the layout; false for anything else.
struct Trailer {
    uint32_t keyBlock, moduleFiles, resources, program, end;
};
bool ReadTrailer(SFile* file, Trailer& trailer);

}  // namespace builtfile
