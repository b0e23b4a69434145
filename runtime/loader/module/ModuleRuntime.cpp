// The module runtime: a copy of this library with a built program appended
// is a plug-in module. It reads its own header when loaded, runs its
// program inside the host process and answers the host through the exports
// (ModuleInterface.h); poklet.def gives each export its ordinal.
#include <windows.h>

#include <string.h>
#include <wchar.h>

#include "DialogBuilder.h"
#if MIVOKA_DIRECT3D
#include "DxClasses.h"
#endif
#include "LoadBuiltProject.h"
#include "ModuleInterface.h"
#include "PApp.h"
#include "PObjFloat.h"
#include "PObjInt.h"
#include "PObjString.h"
#include "PObjUniString.h"
#include "PObject.h"
#include "PObjectDefinition.h"
#include "PObjectInfo.h"
#include "RuntimeClasses.h"
#include "SDisk.h"
#include "SFilePath.h"
#include "SResource.h"
#include "SString.h"
#include "SStringArray.h"
#include "SdkStartup.h"

namespace {

const int kTrailerSize = 20;
const int kMaxCallArgs = 64;

// One list of the header: count + 1 pointers, the last null; none when the
// list is empty.
struct TextList {
    char** texts = nullptr;
    int count = 0;

    void Clear()
    {
        for (int i = 0; i < count; i++)
            delete[] texts[i];
        delete[] texts;
        texts = nullptr;
        count = 0;
    }
};

struct ModuleContext {
    SString name;
    SString version;
    bool control = false;
    TextList constants, functions, events, properties;
    PApp program;
    SResource resources;
    SStringArray temporaryFiles;
    bool sdkStarted = false;
    // The types of the program's own members, read once (MemberTypes).
    bool typesRead = false;
    SArray<int> typedMembers;
    SArray<char*> memberTypes;

    ~ModuleContext()
    {
        Stop();
        constants.Clear();
        functions.Clear();
        events.Clear();
        properties.Clear();
        for (int i = 0; i < memberTypes.GetCount(); i++)
            delete[] memberTypes.Get(i);
    }

    void CleanUp()
    {
        resources.Close();
        program.Reset();
        SDisk disk;
        for (int i = 0; i < temporaryFiles.GetCount(); i++)
            disk.DeleteFile(temporaryFiles.Get(i).GetBuffer());
        temporaryFiles.RemoveAll();
    }

    void Stop()
    {
        // A program that quit still holds its objects: only the stop
        // deletes them, with the windows they show.
        if (program.GetMainThreadId() != 0)
            program.StopApplication(false);
        CleanUp();
        if (sdkStarted)
            UninitSdk();
        sdkStarted = false;
    }
};

HINSTANCE g_instance = nullptr;
ModuleContext* g_context = nullptr;

// The header's bytes, read within their bounds: a damaged header gives
// short texts and empty lists, never a read past its end.
class HeaderReader {
public:
    HeaderReader(const char* data, int size) : m_data(data), m_size(size) {}

    bool AtEnd() const { return m_position >= m_size; }
    char* Text()
    {
        int start = m_position;
        while (m_position < m_size && m_data[m_position])
            m_position++;
        int length = m_position - start;
        if (m_position < m_size)
            m_position++;
        char* text = new char[length + 1];
        memcpy(text, m_data + start, length);
        text[length] = 0;
        return text;
    }
    int Byte() { return AtEnd() ? -1 : (unsigned char)m_data[m_position++]; }
    uint32_t Word()
    {
        uint32_t value = 0;
        for (int i = 0; i < 4; i++) {
            int byte = Byte();
            value |= (uint32_t)(byte < 0 ? 0 : byte) << (8 * i);
        }
        return value;
    }
    // Every text takes at least its NUL: a count beyond the bytes left is
    // damage, cut to what the header can hold.
    int Count(uint32_t count) const
    {
        uint32_t left = (uint32_t)(m_size - m_position);
        return (int)(count < left ? count : left);
    }

private:
    const char* m_data;
    int m_size;
    int m_position = 0;
};

void ReadList(HeaderReader& reader, uint32_t count, TextList& list)
{
    int n = reader.Count(count);
    if (n == 0)
        return;
    list.texts = new char*[n + 1];
    for (int i = 0; i < n; i++)
        list.texts[i] = reader.Text();
    list.texts[n] = nullptr;
    list.count = n;
}

SString OwnPath()
{
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(g_instance, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return SString();
    return SString(path);
}

void ReadModuleHeader()
{
    if (g_context)
        return;
    SFilePath file;
    SString path = OwnPath();
    if (path.GetLength() == 0 || !file.Open(path.GetBuffer(), false, false, true, true))
        return;
    int size = file.GetSize();
    g_context = new ModuleContext;
    if (size < kTrailerSize)
        return;
    file.Seek(size - 4);
    uint32_t start = (uint32_t)file.ReadInt();
    uint32_t end = (uint32_t)(size - kTrailerSize);
    if (start > end)
        return;
    int length = (int)(end - start);
    char* data = new char[length + 1];
    file.Seek((int)start);
    int got = file.ReadBytes(data, length);
    file.Close();
    HeaderReader reader(data, got < 0 ? 0 : got);
    char* text = reader.Text();
    g_context->name = text;
    delete[] text;
    text = reader.Text();
    g_context->version = text;
    delete[] text;
    g_context->control = reader.Byte() != 0;
    uint32_t counts[4];
    for (uint32_t& count : counts)
        count = reader.Word();
    ReadList(reader, counts[0], g_context->constants);
    ReadList(reader, counts[1], g_context->functions);
    ReadList(reader, counts[2], g_context->events);
    ReadList(reader, counts[3], g_context->properties);
    delete[] data;
}

// "1" Void, "2" Integer, "3" Float, "4" String, "5" UniString, "0" for any
// type that the header cannot name.
char TypeDigit(const PObjectInfo* slot)
{
    switch (slot ? slot->GetTypeCode() : TYPE_VOID) {
    case TYPE_VOID: return '1';
    case TYPE_INTEGER: return '2';
    case TYPE_FLOAT: return '3';
    case TYPE_STRING: return '4';
    case TYPE_UNISTRING: return '5';
    default: return '0';
    }
}

void CollectMemberTypes(ModuleContext* context)
{
    PObjectDefinition* cls = context->program.GetPokApplicationDefinition();
    if (!cls)
        return;
    for (int row = 0; row < cls->GetFunctionCount(); row++) {
        int member = cls->GetMemberIndex(row);
        // The row that a call of the member reaches.
        if (cls->FindRowByMemberIndex(member) != row)
            continue;
        SString digits;
        digits += TypeDigit(cls->GetReturnInfo(row));
        for (int i = 0; i < cls->GetParamCount(row); i++)
            digits += TypeDigit(cls->GetParam(row, i));
        char* text = new char[digits.GetLength() + 1];
        memcpy(text, digits.GetBuffer(), (size_t)digits.GetLength() + 1);
        context->typedMembers.Add(member);
        context->memberTypes.Add(text);
    }
}

// The header was written from the program by the build, but nothing ties
// the two together in the file: the types come from the program itself. A
// module that is not running reads its program for them and lets it go
// again, as a failed start does.
void ReadMemberTypes(ModuleContext* context)
{
    if (context->typesRead)
        return;
    context->typesRead = true;
    if (context->program.IsRunning()) {
        CollectMemberTypes(context);
        return;
    }
    SDisk disk;
    SString path = OwnPath();
    if (LoadBuiltFile(path.GetBuffer(), &disk, &context->program, &context->resources,
                      &context->temporaryFiles, true))
        CollectMemberTypes(context);
    context->CleanUp();
}

const char** ListOf(const TextList* list)
{
    return list ? (const char**)list->texts : nullptr;
}

ClassTypeCode ParamType(PObjectDefinition* cls, int row, int index)
{
    PObjectInfo* param = cls->GetParam(row, index);
    return param ? param->GetTypeCode() : TYPE_VOID;
}

PObject* ArgumentObject(PApp& app, ClassTypeCode type, int64_t cell)
{
    PObject* object = nullptr;
    switch (type) {
    case TYPE_INTEGER:
        object = app.NewInteger();
        if (object)
            static_cast<PObjInt*>(object)->SetValue(cell);
        break;
    case TYPE_FLOAT: {
        double value;
        memcpy(&value, &cell, sizeof(value));
        object = app.NewFloat();
        if (object)
            static_cast<PObjFloat*>(object)->SetValue(value);
        break;
    }
    case TYPE_STRING:
        object = app.NewString();
        if (object)
            static_cast<PObjString*>(object)->SetValue((const char*)(intptr_t)cell);
        break;
    case TYPE_UNISTRING:
        object = app.NewUniString();
        if (object)
            static_cast<PObjUniString*>(object)->SetValue((const wchar_t*)(intptr_t)cell);
        break;
    default:
        break;
    }
    return object;
}

bool StoreResult(ModuleCallFrame* frame, ClassTypeCode type, const ResultCell& cell, void* text)
{
    switch (type) {
    case TYPE_INTEGER:
        frame->result.asInt = cell.asInt;
        return true;
    case TYPE_FLOAT:
        frame->result.asFloat = cell.asFloat;
        return true;
    case TYPE_STRING: {
        if (!text || frame->result.asPointer || !frame->allocString)
            return true;
        size_t length = strlen((const char*)text);
        char* buffer = frame->allocString((int)length);
        if (buffer) {
            memcpy(buffer, text, length + 1);
            frame->result.asPointer = buffer;
        }
        return true;
    }
    case TYPE_UNISTRING: {
        if (!text || frame->result.asPointer || !frame->allocUniString)
            return true;
        size_t length = wcslen((const wchar_t*)text);
        wchar_t* buffer = frame->allocUniString((int)length);
        if (buffer) {
            memcpy(buffer, text, (length + 1) * sizeof(wchar_t));
            frame->result.asPointer = buffer;
        }
        return true;
    }
    default:
        return true;
    }
}

}  // namespace

extern "C" {

const char* Mivoka_GetSDKVersion()
{
    return "1.0";
}

const char* Mivoka_GetName()
{
    return g_context ? g_context->name.GetBuffer() : "";
}

const char* Mivoka_GetVersion()
{
    return g_context ? g_context->version.GetBuffer() : "";
}

const char** Mivoka_GetConstants() { return ListOf(g_context ? &g_context->constants : nullptr); }
const char** Mivoka_GetFunctions() { return ListOf(g_context ? &g_context->functions : nullptr); }
const char** Mivoka_GetEvents() { return ListOf(g_context ? &g_context->events : nullptr); }
// Built modules carry no properties: hosts read none.
const char** Mivoka_GetProperties() { return ListOf(g_context ? &g_context->properties : nullptr); }

char* Mivoka_MakeString(int length)
{
    return length < 0 ? nullptr : new char[(size_t)length + 1];
}

wchar_t* Mivoka_MakeUniString(int length)
{
    return length < 0 ? nullptr : new wchar_t[(size_t)length + 1];
}

// The digits of the member's result type and then of its parameter types
// in the module's own program; null for a member that the program lacks.
const char* Mivoka_GetMemberTypes(int memberIndex)
{
    if (!g_context)
        return nullptr;
    ReadMemberTypes(g_context);
    for (int i = 0; i < g_context->typedMembers.GetCount(); i++) {
        if (g_context->typedMembers.Get(i) == memberIndex)
            return g_context->memberTypes.Get(i);
    }
    return nullptr;
}

bool Mivoka_IsControl()
{
    return g_context && g_context->control;
}

bool Mivoka_Draw(HDC, int, int, int, int)
{
    return false;
}

bool Mivoka_Init()
{
    if (!g_context)
        return false;
    if (!g_context->sdkStarted) {
        InitSdk(g_instance, SW_SHOW, true, true, true);
        // The module's Dialog objects load dialog files.
        InstallDialogBuilder();
        g_context->sdkStarted = true;
    }
    SDisk disk;
    if (LoadBuiltProject(&disk, &g_context->program, &g_context->resources,
                         &g_context->temporaryFiles, true) &&
        g_context->program.StartApplication(&g_context->resources))
        return true;
    g_context->Stop();
    return false;
}

void Mivoka_Uninit()
{
    if (g_context)
        g_context->Stop();
}

void* Mivoka_New(void* hostObject, ModuleFireEventArgs, ModuleFireEventValues fireValues)
{
    if (!g_context || !g_context->program.IsRunning())
        return nullptr;
    return g_context->program.NewModuleInstance(hostObject, (void*)fireValues);
}

void Mivoka_Delete(void*, void* instance)
{
    if (instance)
        PObject::DeleteObject((PObject*)instance, true);
}

// Mivoka_Create, Mivoka_Destroy and Mivoka_Resize: the module draws no
// window of its own.
void* Mivoka_WindowNotice(void*, void* instance, HWND, const char*)
{
    return instance;
}

bool Mivoka_Call(ModuleCallFrame* frame)
{
    if (!frame || !frame->instance || !g_context)
        return false;
    PApp& app = g_context->program;
    PObject* instance = (PObject*)frame->instance;
    PObjectDefinition* cls = instance->GetDefinition();
    uint16_t member = (uint16_t)(frame->member & 0xFFFF);
    int row = cls->FindRowByMemberIndex(member);
    PObjectInfo* returnSlot = row >= 0 ? cls->GetReturnInfo(row) : nullptr;
    ClassTypeCode type = returnSlot ? returnSlot->GetTypeCode() : TYPE_VOID;
    if (type != TYPE_VOID && type != TYPE_INTEGER && type != TYPE_FLOAT && type != TYPE_STRING &&
        type != TYPE_UNISTRING)
        return false;
    int count = frame->argCount;
    if (count < 0 || count > kMaxCallArgs || (count > 0 && !frame->args))
        return false;

    ResultCell cell;
    cell.asInt = 0;
    void* result = nullptr;
    if (type == TYPE_INTEGER || type == TYPE_FLOAT)
        result = &cell;
    ArgCell* args = new ArgCell[count + 1];
    args[0] = count;
    SArray<PObject*> temporaries;
    for (int i = 0; i < count; i++) {
        PObject* object = ArgumentObject(app, ParamType(cls, row, i), frame->args[i]);
        if (object)
            temporaries.Add(object);
        args[i + 1] = PointerToCell(object);
    }

    bool ok = instance->Call(member, args, &result, nullptr) && app.IsRunning();
    if (ok)
        StoreResult(frame, type, cell, result);
    if (type == TYPE_STRING)
        delete[] (char*)result;
    else if (type == TYPE_UNISTRING)
        delete[] (wchar_t*)result;
    delete[] args;
    for (int i = 0; i < temporaries.GetCount(); i++)
        delete temporaries.Get(i);
    return ok;
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    // Only the header is read here: the SDK's start (GDI+, sound, windows)
    // must not run under the loader lock and waits for Mivoka_Init.
    if (reason == DLL_PROCESS_ATTACH) {
        g_instance = instance;
        RegisterRuntimeClasses();
#if MIVOKA_DIRECT3D
        RegisterDirect3DClasses();
#endif
        ReadModuleHeader();
    } else if (reason == DLL_PROCESS_DETACH && g_context) {
        delete g_context;
        g_context = nullptr;
    }
    return TRUE;
}

}  // extern "C"
