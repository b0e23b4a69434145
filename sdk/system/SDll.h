// SDll: one loaded library, loaded from a path or from a stream (through a
// temporary copy), with a call of an export whose signature is only known at
// run time: a declared result type and one declared type per argument.
#pragma once

#include <windows.h>

#include <cstdint>

#include "SArray.h"
#include "SDisk.h"
#include "SString.h"

class SFile;

class SDll {
public:
    // Argument and result types; the script class "Dll" names them NONE,
    // INT ... PTR, and the modes CDECL and STDCALL.
    enum Type {
        TYPE_NONE = 0,
        TYPE_INT = 1,
        TYPE_INT64 = 2,
        TYPE_FLOAT = 3,
        TYPE_DOUBLE = 4,
        TYPE_STR = 5,
        TYPE_USTR = 6,
        TYPE_PTR = 7,
    };
    enum CallingMode { MODE_CDECL = 0, MODE_STDCALL = 1 };
    static const int kMaxArgs = 8;

    SDll();
    explicit SDll(int mode);
    virtual ~SDll();

    bool Load(const char* path);
    bool LoadFromFile(SFile* stream);
    bool Free();
    bool IsLoaded() const { return library != nullptr; }
    FARPROC GetProc(const char* name) const;

    void SetCallingMode(int mode) { standardCall = mode == MODE_STDCALL ? 1 : 0; }
    int GetCallingMode() const { return standardCall == 1 ? MODE_STDCALL : MODE_CDECL; }
    // A result type outside INT..PTR becomes NONE, an argument type outside
    // it INT. Null argument types declare none.
    void SetSignature(int resultType, const SArray<int>* argTypes);
    int GetResultType() const { return returnType; }
    int GetArgCount() const { return argTypes.GetCount(); }
    int GetArgType(int index) const;
    SString GetTempCopyPath() const { return tempPath; }

    // Calls the export with one cell per declared argument: INT an int*,
    // INT64 an int64_t*, FLOAT a float*, DOUBLE a double*; STR, USTR and PTR
    // pass the cell pointer itself (a char*, a wchar_t* or an int* the
    // function may write through). The result holder by result type: INT an
    // int*, INT64 an int64_t*, FLOAT a float*, DOUBLE a double*, STR and USTR
    // an SString*, PTR an INT_PTR* (a returned pointer is kept whole on
    // 64-bit Windows); none for NONE. At most kMaxArgs arguments.
    bool Call(const char* name, void* result, const SArray<void*>* cells);

private:
    SDll(const SDll&) = delete;
    SDll& operator=(const SDll&) = delete;

    SDisk disk;
    SString tempPath;
    HMODULE library;
    int standardCall;
    int returnType;
    SArray<int> argTypes;
};
