/*
 * Loads a library and calls its exports through a signature declared at run time. The usual order
 * is Load or LoadFromFile, then SetSignature, then Call, because freeing a loaded library also
 * drops the declared argument types. Call checks the cells against that signature, lets
 * PushArgument fill an SDllCallFrame, invokes the function and has StoreResult convert the return
 * registers. A library that came from a stream keeps its temporary file until Free.
 */
#include "SDll.h"

#include "SDllBridge.h"
#include "SFile.h"
#include "SFileMem.h"

namespace {

bool IsKnownType(int type)
{
    // Relies on the types being numbered without gaps; TYPE_NONE lies below the range.
    return type >= SDll::TYPE_INT && type <= SDll::TYPE_PTR;
}

// Places one argument by its declared type; a numeric cell must be there.
bool PushArgument(SDllCallFrame& frame, int type, void* cell)
{
    // Numeric types are read through the cell. STR, USTR and PTR reach the default, which passes
    // the cell itself, so null is allowed there.
    switch (type) {
    case SDll::TYPE_INT: return cell && frame.PushInt32(*static_cast<int32_t*>(cell));
    case SDll::TYPE_INT64: return cell && frame.PushInt64(*static_cast<int64_t*>(cell));
    case SDll::TYPE_FLOAT: return cell && frame.PushFloat(*static_cast<float*>(cell));
    case SDll::TYPE_DOUBLE: return cell && frame.PushDouble(*static_cast<double*>(cell));
    default: return frame.PushPointer(cell);
    }
}

void StoreResult(int type, void* result, const SDllCallFrame& frame)
{
    // In a 32-bit process the upper half holds EDX, which the casts to intptr_t and INT_PTR drop
    // for pointer results.
    int64_t value = frame.GetIntResult();
    switch (type) {
    case SDll::TYPE_INT: *static_cast<int32_t*>(result) = static_cast<int32_t>(value); break;
    case SDll::TYPE_INT64: *static_cast<int64_t*>(result) = value; break;
    case SDll::TYPE_FLOAT: *static_cast<float*>(result) = frame.GetFloatResult(); break;
    case SDll::TYPE_DOUBLE: *static_cast<double*>(result) = frame.GetDoubleResult(); break;
    case SDll::TYPE_STR:
        *static_cast<SString*>(result) = reinterpret_cast<const char*>(static_cast<intptr_t>(value));
        break;
    case SDll::TYPE_USTR:
        *static_cast<SString*>(result) = reinterpret_cast<const wchar_t*>(static_cast<intptr_t>(value));
        break;
    case SDll::TYPE_PTR: *static_cast<INT_PTR*>(result) = static_cast<INT_PTR>(value); break;
    default: break;
    }
}

}  // namespace

SDll::SDll() : library(nullptr), standardCall(1), returnType(TYPE_NONE) {}

SDll::SDll(int mode) : SDll()
{
    // Any mode but MODE_STDCALL selects cdecl, while the default constructor starts with standard
    // calls.
    SetCallingMode(mode);
}

SDll::~SDll()
{
    Free();
}

bool SDll::Load(const char* path)
{
    Free();
    if (!path || !*path) return false;
    library = LoadLibraryA(path);
    return library != nullptr;
}

bool SDll::LoadFromFile(SFile* stream)
{
    if (!stream) return false;
    Free();
    SString name = disk.GetSysTempFile();
    if (name.GetLength() == 0) return false;
    // The copy goes through memory so that every write and the close are
    // checked: a cut copy must not be loaded.
    SFileMem copy;
    // Taken before the copy, so that a short copy shows up as a different count.
    int wanted = stream->GetRemainingSize();
    if (copy.WriteFile(stream, -1) != wanted || !copy.SavePath(name.GetBuffer())) {
        disk.DeleteFile(name.GetBuffer());
        return false;
    }
    library = LoadLibraryA(name.GetBuffer());
    if (!library) {
        disk.DeleteFile(name.GetBuffer());
        return false;
    }
    // Set only after loading succeeded; the failing paths above delete the file themselves.
    tempPath = name;
    return true;
}

bool SDll::Free()
{
    // The library must go before its file, since Windows refuses to delete a loaded image. When
    // nothing is loaded or FreeLibrary fails, the signature and the path stay as they are.
    if (!library || !FreeLibrary(library)) return false;
    library = nullptr;
    argTypes.RemoveAll();
    if (tempPath.GetLength() > 0) {
        disk.DeleteFile(tempPath.GetBuffer());
        tempPath = "";
    }
    return true;
}

FARPROC SDll::GetProc(const char* name) const
{
    if (!library || !name) return nullptr;
    return GetProcAddress(library, name);
}

void SDll::SetSignature(int resultType, const SArray<int>* types)
{
    returnType = IsKnownType(resultType) ? resultType : TYPE_NONE;
    argTypes.RemoveAll();
    int count = types ? types->GetCount() : 0;
    for (int i = 0; i < count; ++i) argTypes.Add(IsKnownType(types->Get(i)) ? types->Get(i) : TYPE_INT);
}

int SDll::GetArgType(int index) const
{
    if (index < 0 || index >= argTypes.GetCount()) return TYPE_NONE;
    return argTypes.Get(index);
}

bool SDll::Call(const char* name, void* result, const SArray<void*>* cells)
{
    FARPROC function = GetProc(name);
    if (!function) return false;
    if (returnType != TYPE_NONE && !result) return false;
    int count = cells ? cells->GetCount() : 0;
    // The count must match the signature exactly. Eight arguments of eight bytes take 16 words in
    // a 32-bit process, just what a frame holds.
    if (count != argTypes.GetCount() || count > kMaxArgs) return false;
    SDllCallFrame frame;
    for (int i = 0; i < count; ++i) {
        // A missing numeric cell stops the call here, before the function has run.
        if (!PushArgument(frame, argTypes.Get(i), cells->Get(i))) return false;
    }
    frame.Invoke(reinterpret_cast<void*>(function), returnType == TYPE_FLOAT || returnType == TYPE_DOUBLE);
    // With TYPE_NONE nothing is stored, so a null result is never written through.
    StoreResult(returnType, result, frame);
    return true;
}
