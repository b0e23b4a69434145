/*
 * Writes and checks the container that joins a runtime image with its key, module files, resources
 * and program. WriteBuiltFile wraps AppendBuiltFile in a save that is discarded on failure.
 * AppendBuiltFile notes the stream position before each block and ends with those positions as
 * five integers, which ReadTrailer reads back and accepts only in layout order. The key block must
 * exist beforehand, for example from MakeKeyBlock, since appending merely copies it.
 */
#include "BuiltFile.h"

#include <windows.h>
#include <bcrypt.h>

#include "SFilePath.h"
#include "SFileSave.h"

namespace builtfile {

namespace {

bool PutU32(SFile* out, uint32_t value)
{
    return out->WriteInt(static_cast<int>(value)) == 4;
}

bool PutString(SFile* out, const SString& text)
{
    // The ending NUL counts as written, so "abc" must report 4 bytes.
    return out->WriteCString(TextOf(text)) == text.GetLength() + 1;
}

// A whole stream from its start.
bool CopyWhole(SFile* out, SFile* from)
{
    if (!from)
        return false;
    int size = from->GetSize();
    from->Begin();
    // An empty stream counts as copied without a write, while a null one is refused.
    return size == 0 || out->WriteFile(from, size) == size;
}

bool WriteModuleFiles(SFile* out, const SStringArray* files)
{
    int count = files ? files->GetCount() : 0;
    // The count is stored in two bytes, low byte first: 258 files become 2, 1.
    if (count > 0xFFFF)
        return false;
    unsigned char head[2] = {static_cast<unsigned char>(count & 0xFF),
                             static_cast<unsigned char>(count >> 8)};
    if (out->WriteData(head, 2) != 2)
        return false;
    for (int i = 0; i < count; ++i) {
        SFilePath file;
        if (!file.Open(TextOf(files->Get(i)), false, false, true, true))
            return false;
        int size = file.GetSize();
        // An empty file still gets its size of 0, so the number of entries matches the count in
        // front.
        if (!PutU32(out, static_cast<uint32_t>(size)) ||
            (size > 0 && out->WriteFile(&file, size) != size))
            return false;
    }
    return true;
}

bool PutStrings(SFile* out, const SStringArray& list)
{
    for (int i = 0; i < list.GetCount(); ++i) {
        if (!PutString(out, list.Get(i)))
            return false;
    }
    return true;
}

bool WriteModuleHeader(SFile* out, const ModuleHeader& header)
{
    unsigned char control = header.control ? 1 : 0;
    // The order must match what the module runtime reads: two texts, the control byte, four
    // counts, then the lists. Each count is of strings, not members, so one constant with its
    // three texts counts as 3. The fourth count, always 0 here, is the one the runtime reads for
    // properties.
    return PutString(out, SString("Pok_") + TextOf(header.pokName)) &&
           PutString(out, header.version) && out->WriteData(&control, 1) == 1 &&
           PutU32(out, static_cast<uint32_t>(header.constants.GetCount())) &&
           PutU32(out, static_cast<uint32_t>(header.functions.GetCount())) &&
           PutU32(out, static_cast<uint32_t>(header.events.GetCount())) && PutU32(out, 0) &&
           PutStrings(out, header.constants) && PutStrings(out, header.functions) &&
           PutStrings(out, header.events);
}

}  // namespace

bool MakeKeyBlock(SFile* target)
{
    if (!target)
        return false;
    unsigned char key[kKeySize];
    if (!BCRYPT_SUCCESS(BCryptGenRandom(nullptr, key, kKeySize, BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
        return false;
    bool ok = target->WriteData(key, kKeySize) == kKeySize;
    // A plain memset on a buffer about to go out of scope may be optimised away; SecureZeroMemory
    // is not.
    SecureZeroMemory(key, sizeof key);
    return ok;
}

bool AppendBuiltFile(SFile* output, const Parts& parts)
{
    if (!output || !parts.keyBlock || parts.keyBlock->GetSize() != kKeySize ||
        !parts.resourcePackage || !parts.programBlock)
        return false;
    Trailer t = {};
    output->SeekEnd();
    bool ok = parts.runtimeImage ? CopyWhole(output, parts.runtimeImage) : true;
    // Offsets are positions in the whole stream: with 1000 bytes already there and no runtime
    // image, this is 1000.
    t.keyBlock = static_cast<uint32_t>(output->GetPosition());
    ok = ok && CopyWhole(output, parts.keyBlock);
    t.moduleFiles = static_cast<uint32_t>(output->GetPosition());
    ok = ok && WriteModuleFiles(output, parts.moduleFiles);
    t.resources = static_cast<uint32_t>(output->GetPosition());
    ok = ok && CopyWhole(output, parts.resourcePackage);
    t.program = static_cast<uint32_t>(output->GetPosition());
    ok = ok && CopyWhole(output, parts.programBlock);
    // Taken even without a module header; it then equals the position where the trailer starts.
    t.end = static_cast<uint32_t>(output->GetPosition());
    if (ok && parts.moduleHeader)
        ok = WriteModuleHeader(output, *parts.moduleHeader);
    return ok && PutU32(output, t.keyBlock) && PutU32(output, t.moduleFiles) &&
           PutU32(output, t.resources) && PutU32(output, t.program) && PutU32(output, t.end);
}

bool WriteBuiltFile(const char* path, const Parts& parts)
{
    if (!path || !*path || !parts.runtimeImage)
        return false;
    SFileSave out(path);
    if (!out.IsOpen())
        return false;
    if (!AppendBuiltFile(&out, parts)) {
        out.Discard();
        return false;
    }
    return out.Commit();
}

bool ReadTrailer(SFile* file, Trailer& t)
{
    int size = file ? file->GetSize() : 0;
    // At least 52 bytes are needed, which also keeps the unsigned limit - kKeySize below from
    // wrapping.
    if (size < kTrailerSize + kKeySize || file->Seek(size - kTrailerSize) != size - kTrailerSize)
        return false;
    uint32_t* fields[] = {&t.keyBlock, &t.moduleFiles, &t.resources, &t.program, &t.end};
    for (uint32_t* field : fields)
        *field = static_cast<uint32_t>(file->ReadInt());
    // Every block lies before the trailer, in the layout's order.
    uint32_t limit = static_cast<uint32_t>(size - kTrailerSize);
    // The first test bounds keyBlock, so adding 32 to it cannot overflow. For a file of 1000 bytes
    // limit is 980 and keyBlock may be 948 at most.
    return t.keyBlock <= limit - kKeySize && t.keyBlock + kKeySize <= t.moduleFiles &&
           t.moduleFiles <= t.resources && t.resources <= t.program && t.program <= t.end &&
           t.end <= limit;
}

}  // namespace builtfile
