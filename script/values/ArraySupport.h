// What the four script array classes (IntegerArray, FloatArray, StringArray
// and Array) share: the index test and its diagnostic check, the dimension
// sizes behind Index, the packed text form and the file members' streams.
#pragma once

#include <stdint.h>

#include "PObject.h"
#include "SArray.h"
#include "SFileMem.h"
#include "SString.h"

class SFile;

// The classes the array classes take or name in their member tables.
enum : ClassTypeCode {
    TYPE_FILE = 0x0246494C,          // FIL
    TYPE_TABLE = 0x0254424C,         // TBL
    TYPE_ARRAY = 0x02415220,         // AR
    TYPE_FLOATARRAY = 0x02415246,    // ARF
    TYPE_INTEGERARRAY = 0x02415249,  // ARI
    TYPE_STRINGARRAY = 0x02415253    // ARS
};

// 0 <= index < count, widened to -1 and to count when allowed.
inline bool IsValidIndex(int index, int count, bool allowMinusOne = false, bool allowCount = false)
{
    int low = allowMinusOne ? -1 : 0;
    int high = allowCount ? count : count - 1;
    return index >= low && index <= high;
}

// An event row of the object is bound to a handler. The members that add
// an element ask at every call, and an object that binds no event has no
// extras at all: that answer is had without the call.
inline bool IsEventBound(const PObject* object, int row)
{
    return object->GetOwner() && object->HasExtras() && object->GetBinding(row) >= 0;
}

// A member's index test: true when the member goes on. Otherwise the
// diagnostic build with the index check on records 3016 for the argument
// at position and *answer is false (the call fails); else *answer is true
// (the member does nothing and succeeds).
bool ArrayIndexGuard(const PObject* self, bool valid, int position, bool* answer);
// The same for the File argument (3022, position 0) and a text resource
// (3021, position 0).
bool FileGuard(const PObject* self, bool valid, bool* answer);
bool ResourceGuard(const PObject* self, bool valid, bool* answer);

// The three inner sizes of an array used as a grid (-1: unset).
struct ArrayDims {
    int size[3] = {-1, -1, -1};

    void Set(int i, int j, int k)
    {
        size[0] = i;
        size[1] = j;
        size[2] = k;
    }
    // The flat index of (i, j, k, l) in 32-bit arithmetic, -1 when it is
    // no index of the count elements.
    int Index(int count, int i, int j, int k, int l) const;
};

// The program's resource name of kind copied into stream (rewound). A
// missing resource is ResourceGuard's case: false, *answer as it says.
bool LoadResourceGuarded(const PObject* self, const char* name, int kind, SFile* stream, bool* answer);
// Writes stream's bytes to path through a temporary file in the same folder
// that replaces the old file only once it is complete; false leaves the
// old file as it was.
bool SaveStreamToPath(const char* path, SFileMem& stream);

// Packed text form: the texts, each with its NUL, packed 7 bits to a
// character with the end mark 0xFF.
SString PackTexts(SFileMem& texts);
// The unpacked bytes of a packed text, position 0.
void UnpackTexts(const char* packed, SFileMem& bytes);
// The next NUL-terminated text of bytes; false at the end.
bool ReadPackedText(SFileMem& bytes, SString& text);
