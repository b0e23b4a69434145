/*
 * Lets a script load a DLL, from a path or from a resource of the program, and call its exports
 * with arguments and results passed as text. Call dispatches on the member index and works on
 * m_dll, which keeps the calling mode and the signature between calls. A script opens the DLL
 * first, then declares the types with InitCall, then uses Call: CallExport reads the stored types
 * back to turn each text into a typed cell and the result into text.
 */
#include "PObjDll.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include "BuiltinMemberNames.h"
#include "PApp.h"
#include "PBug.h"
#include "SFileMem.h"
#include "SResource.h"
#include "SString.h"

namespace {

// The verify bits of the program's options that the class tests.
const int kCheckInitialized = 1;
const int kCheckResource = 8;

struct DllConstant {
    const char* name;
    int value;
};

// InitCall hands the type numbers to SDll unchanged, so they must agree with the SDll::TYPE_
// values. Modes and types are separate sets, so STDCALL and INT can both be 1.
const DllConstant kConstants[] = {
    {"CDECL", 0}, {"STDCALL", 1}, {"NONE", 0}, {"INT", 1}, {"INT64", 2},
    {"FLOAT", 3}, {"DOUBLE", 4}, {"STR", 5}, {"USTR", 6}, {"PTR", 7},
};

constexpr PMemberParam TextArg(const char* name)
{
    return {TYPE_STRING, Named(name), nullptr, true, "", 0, 0};
}

constexpr PMemberParam TypeArg(const char* name)
{
    return {TYPE_INTEGER, Named(name), Named(":NONE :INT :INT64 :FLOAT :DOUBLE :STR :USTR :PTR"),
            true, "Dll.NONE", 0, 0};
}

// The export's name is argument 0, so the DLL's argument i stands at i + 1. kInitCallParams has
// the same layout with the result type first, and both rows in Members count 9.
const PMemberParam kCallParams[] = {
    {TYPE_STRING, Named("name"), nullptr, false, nullptr, 0, 0},
    TextArg("a"), TextArg("b"), TextArg("c"), TextArg("d"),
    TextArg("e"), TextArg("f"), TextArg("g"), TextArg("h")};
const PMemberParam kInitCallParams[] = {
    TypeArg("res"), TypeArg("a"), TypeArg("b"), TypeArg("c"),
    TypeArg("d"), TypeArg("e"), TypeArg("f"), TypeArg("g"),
    TypeArg("h")};
const PMemberParam kFileParam[] = {{TYPE_STRING, Named("file"), nullptr, false, nullptr, 0, 0}};
const PMemberParam kResourceParam[] = {
    {TYPE_STRING, Named("resName"), Named("@dll"), false, nullptr, 0, 0}};
const PMemberParam kModeParam[] = {
    {TYPE_INTEGER, Named("mode"), Named(":CDECL :STDCALL"), false, nullptr, 0, 0}};

// The cell of one argument, made from its text by the declared type; the
// call passes the cell's address (texts: the copy itself).
struct ArgumentCell {
    int type = SDll::TYPE_NONE;
    union {
        int32_t asInt;
        int64_t asInt64;
        float asFloat;
        double asDouble;
        INT_PTR asPointer;   // wide enough for a pointer written back
    } number = {};
    char* text = nullptr;
    wchar_t* wideText = nullptr;

    // The cell owns its text copies, so it must not be copied: two cells would delete the same
    // buffer. Unused pointers stay null, which delete[] accepts.
    ~ArgumentCell()
    {
        delete[] text;
        delete[] wideText;
    }

    // Used once per cell, as a second text would overwrite the first pointer without freeing it.
    // The address returned lies in the cell or its copy, so the cell must outlive the call. With
    // TYPE_INT, "12" gives the address of an int32_t holding 12; text that is no number gives 0.
    void* Make(int cellType, const char* source)
    {
        type = cellType;
        switch (type) {
        case SDll::TYPE_INT: number.asInt = atoi(source); return &number.asInt;
        case SDll::TYPE_INT64: number.asInt64 = _atoi64(source); return &number.asInt64;
        case SDll::TYPE_FLOAT: number.asFloat = (float)atof(source); return &number.asFloat;
        case SDll::TYPE_DOUBLE: number.asDouble = atof(source); return &number.asDouble;
        case SDll::TYPE_STR: text = SString(source).Duplicate(); return text;
        case SDll::TYPE_USTR: wideText = SString(source).ToWide(); return wideText;
        default: number.asPointer = atoi(source); return &number.asPointer;
        }
    }
};

SString FloatText(double value)
{
    SString text;
    text.SetFloatValue(false, value);
    return text;
}

}  // namespace

const PMemberRow PObjDll::Members[] = {
    {ROW_FUNCTION, Named("Call"), TYPE_STRING, nullptr, 9, kCallParams},
    {ROW_FUNCTION, Named("Close"), TYPE_INTEGER, Named("bool"), 0, nullptr},
    {ROW_FUNCTION, Named("GetCallingMode"), TYPE_INTEGER, Named(":CDECL :STDCALL"), 0, nullptr},
    {ROW_FUNCTION, Named("InitCall"), TYPE_VOID, nullptr, 9, kInitCallParams},
    {ROW_FUNCTION, Named("IsOpened"), TYPE_INTEGER, Named("bool"), 0, nullptr},
    {ROW_FUNCTION, Named("OpenPath"), TYPE_INTEGER, Named("bool"), 1, kFileParam},
    {ROW_FUNCTION, Named("OpenResource"), TYPE_INTEGER, Named("bool"), 1, kResourceParam},
    {ROW_FUNCTION, Named("SetCallingMode"), TYPE_VOID, nullptr, 1, kModeParam},
};

PObjDll::PObjDll(PObjectDefinition* definition) : PObject(definition)
{
    m_dll.Free();
}

PObjDll::~PObjDll()
{
    m_dll.Free();
}

PObject* PObjDll::NewInstance(PObjectDefinition* definition)
{
    return new PObjDll(definition);
}

void PObjDll::DefineConstants(PObjectDefinition* definition)
{
    for (const DllConstant& constant : kConstants)
        definition->AddConstant(constant.name, constant.value, false, nullptr, false);
}

// Returns whether a DLL is loaded; answer is what Call must return if not. It stays true, so the
// script goes on with the member skipped, unless a diagnostic build with the option set raises the
// error.
bool PObjDll::CheckLoaded(bool* answer)
{
    *answer = true;
    if (m_dll.IsLoaded())
        return true;
#if MIVOKA_DIAGNOSTIC
    PApp* app = GetApp();
    if (app && (app->GetOptions() & kCheckInitialized))
        *answer = app->RaiseRunError(3013);
#endif
    return false;
}

bool PObjDll::Call(uint16_t memberIndex, ArgCell* args, void** result, PObject* caller)
{
    bool answer = true;
    switch (memberIndex) {
    case CALL:
        if (!CheckLoaded(&answer))
            return answer;
        return CallExport(args, result);
    case CLOSE:
        return ReturnBool(result, m_dll.Free());
    case GET_CALLING_MODE:
        return ReturnInt(result, m_dll.GetCallingMode());
    case INIT_CALL:
        if (!CheckLoaded(&answer))
            return answer;
        return InitCall(args);
    case IS_OPENED:
        return ReturnBool(result, m_dll.IsLoaded());
    case OPEN_PATH:
        m_dll.Load(GetArgString(args, 0));
        return ReturnBool(result, m_dll.IsLoaded());
    case OPEN_RESOURCE:
        return OpenResource(args, result);
    case SET_CALLING_MODE:
        // Any number other than STDCALL selects CDECL, so 5 does too.
        m_dll.SetCallingMode(GetArgInt(args, 0) == SDll::MODE_STDCALL ? SDll::MODE_STDCALL
                                                                        : SDll::MODE_CDECL);
        return true;
    default:
        return PObject::Call(memberIndex, args, result, caller);
    }
}

bool PObjDll::InitCall(ArgCell* args)
{
    SArray<int> types;
    // Starts at 1 because argument 0 is the result type. The first NONE ends the list: INT, INT,
    // NONE, STR declares an INT result and one INT argument, and the STR is ignored.
    for (int i = 1; i <= SDll::kMaxArgs; i++) {
        int type = (int)GetArgInt(args, i);
        if (type == SDll::TYPE_NONE)
            break;
        types.Add(type);
    }
    m_dll.SetSignature((int)GetArgInt(args, 0), &types);
    return true;
}

bool PObjDll::CallExport(ArgCell* args, void** result)
{
    int count = m_dll.GetArgCount();
    // The pointers lead into these cells, so the array has to last until the DLL has returned and
    // its result is converted.
    ArgumentCell cells[SDll::kMaxArgs];
    SArray<void*> pointers;
    for (int i = 0; i < count && i < SDll::kMaxArgs; i++)
        pointers.Add(cells[i].Make(m_dll.GetArgType(i), GetArgString(args, i + 1)));

    union {
        int32_t asInt;
        int64_t asInt64;
        float asFloat;
        double asDouble;
        INT_PTR asPointer;
    } number = {};
    SString text;
    int type = m_dll.GetResultType();
    // Tells m_dll where to put the result: the string for both text types, the union for numbers
    // and pointers, null when none is declared.
    void* holder = nullptr;
    if (type == SDll::TYPE_STR || type == SDll::TYPE_USTR)
        holder = &text;
    else if (type != SDll::TYPE_NONE)
        holder = &number;
    // A failed call does not stop the script; it returns before any result is set.
    if (!m_dll.Call(GetArgString(args, 0), holder, &pointers))
        return true;

    char buffer[32] = {};
    switch (type) {
    case SDll::TYPE_INT:
        snprintf(buffer, sizeof(buffer), "%d", number.asInt);
        return ReturnString(result, buffer);
    case SDll::TYPE_PTR:
        // _snprintf writes no end mark when the text fills the space, so the last byte of the
        // zeroed buffer is kept out of its reach. The longest 64-bit number takes 20 characters.
        _snprintf(buffer, sizeof(buffer) - 1, "%I64d", (int64_t)number.asPointer);
        return ReturnString(result, buffer);
    case SDll::TYPE_INT64:
        _snprintf(buffer, sizeof(buffer) - 1, "%I64d", number.asInt64);
        return ReturnString(result, buffer);
    case SDll::TYPE_FLOAT:
        return ReturnString(result, FloatText(number.asFloat).GetBuffer());
    case SDll::TYPE_DOUBLE:
        return ReturnString(result, FloatText(number.asDouble).GetBuffer());
    case SDll::TYPE_STR:
    case SDll::TYPE_USTR:
        // A string without a buffer is returned as "".
        return ReturnString(result, text.GetBuffer() ? text.GetBuffer() : "");
    default:
        return true;
    }
}

bool PObjDll::OpenResource(ArgCell* args, void** result)
{
    PApp* app = GetApp();
    const char* name = GetArgString(args, 0);
    SFileMem stream;
    // The order matters: without an app nothing is asked, and the stream is filled only for a
    // resource that exists. A miss leaves m_dll as it was, so a DLL opened earlier stays loaded.
    bool found = app && app->HasResource(name, RESOURCE_DLL) && app->LoadResource(&stream, name, RESOURCE_DLL);
    if (!found) {
#if MIVOKA_DIAGNOSTIC
        if (app && (app->GetOptions() & kCheckResource)) {
            app->RaiseRunError(3021);
            // Must follow RaiseRunError, since it marks the last entry of the list, with 0 as the
            // index of the name argument.
            app->GetBugList().Get(app->GetBugList().GetCount() - 1)->Argument = 0;
            return false;
        }
#endif
        return true;
    }
    m_dll.LoadFromFile(&stream);
    return ReturnBool(result, m_dll.IsLoaded());
}
