/*
 * Turns failed preconditions of array members into the answer the script gets, computes flat grid
 * indexes and converts streams to and from packed text. The three public guards share one routine:
 * true lets the caller go on, with *answer left unwritten, and false means the caller returns
 * *answer at once. UnpackTexts rewinds its output, so ReadPackedText can then be called until it
 * answers false.
 */
#include "ArraySupport.h"

#include "PApp.h"
#include "ValueClassSupport.h"

namespace {

bool Guard(const PObject* self, bool valid, int bit, int code, int position, bool* answer)
{
    if (valid)
        return true;
    *answer = IsCheckOn(self, bit) ? RaiseCallError(self, code, position) : true;
    return false;
}

}  // namespace

bool ArrayIndexGuard(const PObject* self, bool valid, int position, bool* answer)
{
    return Guard(self, valid, CHECK_INDEX_RANGE, ERROR_ARRAY_INDEX, position, answer);
}

bool FileGuard(const PObject* self, bool valid, bool* answer)
{
    return Guard(self, valid, CHECK_FILE, ERROR_FILE_NOT_VALID, 0, answer);
}

bool ResourceGuard(const PObject* self, bool valid, bool* answer)
{
    return Guard(self, valid, CHECK_RESOURCE, ERROR_RESOURCE_MISSING, 0, answer);
}

int ArrayDims::Index(int count, int i, int j, int k, int l) const
{
    // d counts the leading sizes that are set: the first -1 ends the grid and sizes after it are
    // ignored. With sizes 4, 5 and -1, d is 2 and (1, 2, 3) gives 1*4*5 + 2*5 + 3 = 33. With no
    // size set, i alone is the index.
    int d = 0;
    while (d < 3 && size[d] != -1)
        ++d;
    // Wrapping 32-bit arithmetic, done unsigned so that it is defined.
    uint32_t d0 = uint32_t(size[0]), d1 = uint32_t(size[1]), d2 = uint32_t(size[2]);
    uint32_t ui = uint32_t(i), uj = uint32_t(j), uk = uint32_t(k), ul = uint32_t(l);
    uint32_t flat = ui;
    if (d == 1)
        flat = ui * d0 + uj;
    else if (d == 2)
        flat = ui * d0 * d1 + uj * d1 + uk;
    else if (d == 3)
        flat = ui * d0 * d1 * d2 + uj * d1 * d2 + uk * d2 + ul;
    int index = int(int32_t(flat));
    return IsValidIndex(index, count) ? index : -1;
}

bool LoadResourceGuarded(const PObject* self, const char* name, int kind, SFile* stream, bool* answer)
{
    PApp* app = self->GetApp();
    // Without an app the resource counts as missing, so app is never null in the LoadResource call
    // below.
    if (!ResourceGuard(self, app && app->HasResource(name, kind), answer))
        return false;
    if (app->LoadResource(stream, name, kind))
        return true;
    // Listed but unreadable (a damaged package): the member answers false.
    *answer = true;
    return false;
}

bool SaveStreamToPath(const char* path, SFileMem& stream)
{
    // SavePath already writes a temporary file and replaces the target only
    // once it is complete.
    return path && *path && stream.SavePath(path);
}

SString PackTexts(SFileMem& texts)
{
    SFileMem packed;
    texts.Seek(0);
    texts.ToBase128(&packed);
    SString text;
    text.Set(packed.GetData(), packed.GetSize());
    return text;
}

void UnpackTexts(const char* packed, SFileMem& bytes)
{
    SFileMem source;
    if (packed)
        source.Write(packed, -1);
    source.Seek(0);
    source.FromBase128(&bytes);
    bytes.Seek(0);
}

bool ReadPackedText(SFileMem& bytes, SString& text)
{
    if (bytes.IsEnd())
        return false;
    text = bytes.ReadString(true);
    return true;
}
