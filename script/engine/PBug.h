// One error record of the compiler, the loader or the interpreter. Records
// exist only in the diagnostic build (the IDE's engine); the release build of
// the runtimes only fails where the diagnostic build records.
#pragma once

#if MIVOKA_DIAGNOSTIC

#include <cstdint>

#include "SArray.h"
#include "SPath.h"
#include "SString.h"

class SFile;

class PBug
{
public:
    enum
    {
        KIND_NONE = 0,
        KIND_FILE = 1,
        KIND_COMPILE = 2,
        KIND_RUN = 3
    };

    PBug(int kind = KIND_NONE, int code = 0);

    void Reset();

    // The fillers answer false, so that a raiser ends with "return bug->Set...".
    bool SetFileError(int code, const char* path);
    bool SetCompileError(int code, const char* path, uint32_t position, const char* name,
                         const char* className, const char* objectName, const char* functionName);

    void CopyFrom(const PBug& other);

    // The byte form that crosses from the test-run program to the IDE: a u32
    // length L, then L bytes of fields. blockSize is the number of bytes the
    // caller holds at block; a length that claims more is cut to what is there.
    bool ReadFromBlock(const char* block, int blockSize);
    // Writes the byte form at the stream's position; answers the bytes written.
    int WriteToBlock(SFile* stream) const;

    // The table's text for the code, every "%p" replaced by "[" + Name + "]";
    // empty for a code the table does not hold.
    SString GetMessageText() const;

    // Raising: a new record appended to the list, then filled. Without a list
    // nothing is recorded; either way the answer is false.
    static bool RaiseFileError(SArray<PBug*>* list, int code, const char* path);
    static bool RaiseCompileError(SArray<PBug*>* list, int code, const char* path,
                                  uint32_t position, const char* name,
                                  const char* className = nullptr,
                                  const char* objectName = nullptr,
                                  const char* functionName = nullptr);

    int Kind;
    int Code;
    SPath File;
    int Line;
    SString ClassName;
    SString ObjectName;
    SString FunctionName;
    int Instruction;
    SString Name;
    SString TargetClass;
    SString TargetMember;
    int Argument;
    SString CallerClass;
};

#endif
