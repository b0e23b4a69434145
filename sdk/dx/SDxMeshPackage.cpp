// The writing side of the mesh package: the .x file, then each texture file
// as its size, its file name with a 0 byte and its bytes, then a 0 size.
#include <cstdint>

#include "SDx.h"
#include "SDxMesh.h"
#include "SFileMem.h"
#include "SPath.h"
#include "SStringArray.h"

namespace {

bool WriteAll(SFile* output, const char* bytes, int n)
{
    return n == 0 || output->WriteBytes(bytes, n) == n;
}

bool WriteU32(SFile* output, uint32_t value)
{
    char bytes[4] = {char(value & 0xFF), char((value >> 8) & 0xFF), char((value >> 16) & 0xFF),
                     char((value >> 24) & 0xFF)};
    return WriteAll(output, bytes, 4);
}

// A texture entry; a file that cannot be read whole is left out.
bool WriteTexture(SFile* output, const char* path)
{
    SPath normal(path);
    SString full = normal.Get();
    SFileMem bytes;
    if (!full.GetBuffer() || !bytes.LoadPath(full.GetBuffer()))
        return true;
    // A stored 0 size ends the list for the reader: an empty file would hide
    // every texture after it.
    if (bytes.GetSize() == 0)
        return true;
    SString name = normal.GetFile();
    const char* text = name.GetBuffer() ? name.GetBuffer() : "";
    return WriteU32(output, uint32_t(bytes.GetSize())) && WriteAll(output, text, name.GetLength()) &&
           WriteAll(output, "", 1) && WriteAll(output, bytes.GetData(), bytes.GetSize());
}

}  // namespace

bool SDx::SaveMeshPackage(SFile* output, const char* xPath, SStringArray* texturePaths)
{
    if (!output || !xPath)
        return false;
    SFileMem x;
    if (!x.LoadPath(SPath(xPath).Get().GetBuffer()))
        return false;
    if (uint64_t(x.GetSize()) + DX_MESH_HEADER_SIZE > UINT32_MAX)
        return false;
    if (!WriteAll(output, DX_MESH_SIGNATURE, int(sizeof DX_MESH_SIGNATURE)) ||
        !WriteU32(output, uint32_t(DX_MESH_HEADER_SIZE + size_t(x.GetSize()))) ||
        !WriteAll(output, x.GetData(), x.GetSize()))
        return false;
    for (int i = 0; texturePaths && i < texturePaths->GetCount(); ++i) {
        SString path = texturePaths->Get(i);
        if (path.GetBuffer() && !WriteTexture(output, path.GetBuffer()))
            return false;
    }
    return WriteU32(output, 0) && output->Flush();
}
