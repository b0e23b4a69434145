/*
 * Connects the script engine to classes that live in external module libraries. The constructor
 * looks up the library's exports and lets the module create its own instance; script calls then go
 * out as a frame of 64-bit cells, and window changes go out as notifications. Events come back
 * through two static entry points, which both end in DeliverEvent, where the owner's bound handler
 * runs. Text is freed by the side whose allocator made it, so results from the module must use
 * this side's allocators and handler results are copied into the module's buffers.
 */
#include "PObjModule.h"

#include <stdarg.h>
#include <string.h>
#include <wchar.h>

#include <vector>

#include "PApp.h"
#include "PObjFloat.h"
#include "PObjInt.h"
#include "PObjString.h"
#include "PObjStruct.h"
#include "PObjUniString.h"
#include "PObjectDefinition.h"
#include "PObjectInfo.h"
#include "SDll.h"
#include "SValue.h"

namespace {

// The control index of the dialog designer's module control.
const int kModuleControlIndex = 35;
// Sizes the cell array in DeliverEvent, which does not test the limit itself. Both event entry
// points refuse larger counts before they call it.
const int kMaxEventArgs = 8;

// Without a library the pointer is null, and the methods below test each export before they call
// it, so a module may leave some out.
template <typename Fn>
Fn Export(SDll* library, const char* name)
{
    return library ? (Fn)library->GetProc(name) : nullptr;
}

// A missing parameter counts as TYPE_VOID, which the switches below send to their default branch.
ClassTypeCode ParamType(PObjectDefinition* cls, int row, int index)
{
    PObjectInfo* param = cls->GetParam(row, index);
    return param ? param->GetTypeCode() : TYPE_VOID;
}

ClassTypeCode ReturnType(PObjectDefinition* cls, int row)
{
    PObjectInfo* slot = cls->GetReturnInfo(row);
    return slot ? slot->GetTypeCode() : TYPE_VOID;
}

// For arrays that own their values. FireEventValues holds borrowed ones and must empty its array
// with RemoveAll alone.
void DeleteValues(SArray<SValue*>& values)
{
    for (int i = 0; i < values.GetCount(); i++)
        delete values.Get(i);
    values.RemoveAll();
}

// Wraps one event value in a new script object of the type the handler declared, which the caller
// must delete. A null value becomes 0 or an empty text; a type outside these four gives null.
PObject* TemporaryOf(PApp* app, ClassTypeCode type, const SValue* value)
{
    switch (type) {
    case TYPE_INTEGER: {
        PObject* object = app->NewInteger();
        if (object)
            static_cast<PObjInt*>(object)->SetValue(value ? value->GetInteger() : 0);
        return object;
    }
    case TYPE_FLOAT: {
        PObject* object = app->NewFloat();
        if (object)
            static_cast<PObjFloat*>(object)->SetValue(value ? value->GetFloat() : 0.0);
        return object;
    }
    case TYPE_STRING: {
        PObject* object = app->NewString();
        if (object)
            static_cast<PObjString*>(object)->SetValue(value ? value->GetString().GetBuffer() : "");
        return object;
    }
    case TYPE_UNISTRING: {
        PObject* object = app->NewUniString();
        if (object)
            static_cast<PObjUniString*>(object)->SetValue(
                value ? value->GetUniString().GetBuffer() : L"");
        return object;
    }
    default:
        return nullptr;
    }
}

}  // namespace

// The exports are stored before the module's instance is made, because Mivoka_New already receives
// this object and the event callbacks. An event fired from inside it would find the pointers set,
// but m_instance still null.
PObjModule::PObjModule(PObjectDefinition* definition)
    : PControlFrame(definition),
      m_instance(nullptr)
{
    SDll* library = definition ? definition->GetModuleLibrary() : nullptr;
    m_new = Export<ModuleNewFn>(library, "Mivoka_New");
    m_delete = Export<ModuleDeleteFn>(library, "Mivoka_Delete");
    m_create = Export<ModuleWindowFn>(library, "Mivoka_Create");
    m_destroy = Export<ModuleWindowFn>(library, "Mivoka_Destroy");
    m_resize = Export<ModuleWindowFn>(library, "Mivoka_Resize");
    m_call = Export<ModuleCallFn>(library, "Mivoka_Call");
    m_makeString = Export<ModuleMakeStringFn>(library, "Mivoka_MakeString");
    m_makeUniString = Export<ModuleMakeUniStringFn>(library, "Mivoka_MakeUniString");
    if (m_new)
        m_instance = m_new(this, FireEventArgs, FireEventValues);
}

PObjModule::~PObjModule()
{
    // Runs before Free, which clears m_instance and drops the window; the module would otherwise
    // be given a null instance.
    if (m_delete)
        m_delete(this, m_instance);
    Free();
}

// Forgets the instance without telling the module; releasing it is the destructor's task.
void PObjModule::Free()
{
    m_instance = nullptr;
    FreeWindow();
}

HWND PObjModule::GetWindowHandle() const
{
    return GetWindow() ? GetWindow()->GetHandle() : nullptr;
}

PObject* PObjModule::NewInstance(PObjectDefinition* definition)
{
    return new PObjModule(definition);
}

SWnd* PObjModule::NewControlWindow()
{
    return new _PExternCtrl;
}

void PObjModule::DefineClass(PObjectDefinition* definition)
{
    definition->SetFactory(NewInstance);
    definition->SetCategory(CATEGORY_EXTERNAL);
    definition->SetControlIndex(kModuleControlIndex);
    // A control module's objects carry a Control part, so that the Control
    // members work on the window a dialog built for them.
    if (definition->IsModuleControl())
        definition->SetBaseName("Control");
    definition->AddIdConstant();
}

// Tells the module about its new window, and does nothing before a handle exists.
void PObjModule::NotifyCreated()
{
    HWND handle = GetWindowHandle();
    if (!handle || !m_create)
        return;
    SExternCtrl* control = dynamic_cast<SExternCtrl*>(GetWindow());
    // The block lives until this method returns, so a module that needs the properties later must
    // copy them during the call. A window of another class yields a single zero byte.
    std::vector<char> block = control ? control->GetPropertiesBlock() : std::vector<char>(1, 0);
    m_create(this, m_instance, handle, block.data());
}

// Needs a handle, so it has to be called while the window still exists; afterwards the module
// hears nothing.
void PObjModule::NotifyDestroyed()
{
    HWND handle = GetWindowHandle();
    if (handle && m_destroy)
        m_destroy(this, m_instance, handle, nullptr);
}

void PObjModule::NotifyResized()
{
    HWND handle = GetWindowHandle();
    if (handle && m_resize)
        m_resize(this, m_instance, handle, nullptr);
}

LRESULT PObjModule::_PExternCtrl::OnScriptMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    PObject* owner = static_cast<PObject*>(GetOwner());
    // Only a module class's object owns this window; the check keeps a
    // foreign owner from being taken for one.
    if (msg == WM_SIZE && owner && owner->GetDefinition()->GetOrigin() == ORIGIN_MODULE)
        static_cast<PObjModule*>(owner)->NotifyResized();
    // The message continues to the base class in any case; the module has merely heard of the new
    // size first.
    return SExternCtrl::OnMessage(msg, wParam, lParam);
}

void PObjModule::DefineFunctions(PObjectDefinition* definition)
{
    PObject::DefineFunctions(definition);
}

// Translates a script call into a module call: finds the member's row, packs the arguments by
// their declared types, calls the export and unpacks the result by the declared return type.
// Without Mivoka_Call, or for a member this class has no row for, the base class answers.
bool PObjModule::Call(uint16_t memberIndex, ArgCell* args, void** result, PObject* caller)
{
    if (!m_call)
        return PObject::Call(memberIndex, args, result, caller);
    PObjectDefinition* cls = GetDefinition();
    int row = cls->FindRowByMemberIndex(memberIndex);
    if (row < 0)
        return PObject::Call(memberIndex, args, result, caller);

    ModuleCallFrame frame;
    // A module that sets no result therefore returns 0 or a null text instead of stray memory.
    memset(&frame, 0, sizeof(frame));
    frame.hostObject = this;
    frame.window = GetWindowHandle();
    frame.instance = m_instance;
    frame.member = memberIndex;
    int count = GetArgCount(args);
    // The smaller of the passed and declared counts wins, so each cell has a declared type: three
    // arguments for two parameters give two cells.
    if (count > cls->GetParamCount(row))
        count = cls->GetParamCount(row);
    frame.argCount = count;
    frame.args = count > 0 ? new int64_t[count] : nullptr;
    for (int i = 0; i < count; i++) {
        int64_t& cell = frame.args[i];
        cell = 0;
        switch (ParamType(cls, row, i)) {
        case TYPE_FLOAT: {
            double value = GetArgFloat(args, i);
            // The bits of the double are copied, not its value converted: 1.0 arrives as
            // 0x3FF0000000000000, not as 1, and a fraction survives.
            memcpy(&cell, &value, sizeof(value));
            break;
        }
        case TYPE_INTEGER: cell = GetArgInt(args, i); break;
        // Texts are passed as pointers to the script's arguments, without a copy; the module must
        // neither free nor keep them.
        case TYPE_STRING: cell = (int64_t)(intptr_t)GetArgString(args, i); break;
        case TYPE_UNISTRING: cell = (int64_t)(intptr_t)GetArgUniString(args, i); break;
        default: break;
        }
    }
    frame.fireEventArgs = FireEventArgs;
    // The module must build text results with these two functions, because they are released here
    // with delete[], which has to match the allocation.
    frame.allocString = AllocString;
    frame.allocUniString = AllocUniString;

    bool ok = m_call(&frame);
    // The cells are freed on success and failure alike, so the module cannot use them after the
    // call.
    delete[] frame.args;
    if (!ok) {
#if MIVOKA_DIAGNOSTIC
        if (GetApp())
            GetApp()->RaiseRunError(3024, cls->GetName().GetBuffer());
#endif
        return false;
    }
    switch (ReturnType(cls, row)) {
    case TYPE_FLOAT:
        return ReturnFloat(result, frame.result.asFloat);
    case TYPE_INTEGER:
        return ReturnInt(result, frame.result.asInt);
    case TYPE_STRING:
    case TYPE_UNISTRING:
        // The buffer came from this side's allocators: the caller takes it.
        if (frame.result.asPointer) {
            // With a result place the buffer changes hands. When the script ignores the result it
            // is deleted here, as the character type it was allocated with.
            if (result)
                *result = frame.result.asPointer;
            else if (ReturnType(cls, row) == TYPE_STRING)
                delete[] (char*)frame.result.asPointer;
            else
                delete[] (wchar_t*)frame.result.asPointer;
        }
        return true;
    default:
        return true;
    }
}

// The length excludes the terminator, for which one more character is reserved: 5 gives room for
// 6. The content is not initialised, so the module must write the terminator. A negative length
// gives null.
char* PObjModule::AllocString(int length)
{
    return length < 0 ? nullptr : new char[(size_t)length + 1];
}

wchar_t* PObjModule::AllocUniString(int length)
{
    return length < 0 ? nullptr : new wchar_t[(size_t)length + 1];
}

// Copies into a buffer of the module's own making, so that the module can free it with its own
// runtime. The export is asked for the length without the terminator, yet must leave room for it.
// Null text is copied as an empty one; null comes back when the export is missing or gives no
// buffer.
char* PObjModule::CopyToModule(const char* text) const
{
    if (!m_makeString)
        return nullptr;
    size_t length = text ? strlen(text) : 0;
    char* buffer = m_makeString((int)length);
    if (!buffer)
        return nullptr;
    if (length)
        memcpy(buffer, text, length);
    buffer[length] = 0;
    return buffer;
}

wchar_t* PObjModule::CopyToModule(const wchar_t* text) const
{
    if (!m_makeUniString)
        return nullptr;
    size_t length = text ? wcslen(text) : 0;
    wchar_t* buffer = m_makeUniString((int)length);
    if (!buffer)
        return nullptr;
    // The length counts characters, so it is scaled to bytes for the copy.
    if (length)
        memcpy(buffer, text, length * sizeof(wchar_t));
    buffer[length] = 0;
    return buffer;
}

// Runs the owner's handler bound to this event row. It builds temporary argument objects and
// deletes them again, but neither frees the values nor interprets the result. False covers a
// missing handler as well as a failed one.
bool PObjModule::DeliverEvent(int row, SArray<SValue*>& values, void** resultPlace)
{
    PObject* owner = GetOwner();
    int handler = GetBinding(row);
    if (!owner || handler < 0)
        return false;
    PObjectDefinition* handlers = owner->GetDefinition();
    PApp* app = GetApp();
    if (!app)
        return false;

    int count = handlers->GetParamCount(handler);
    if (count > values.GetCount())
        count = values.GetCount();
    ArgCell cells[kMaxEventArgs + 1];
    // Cell 0 holds the count and the arguments start at cell 1: two arguments fill cells 0 to 2.
    cells[0] = count;
    SArray<PObject*> temporaries;
    for (int i = 0; i < count; i++) {
        PObject* temporary = TemporaryOf(app, ParamType(handlers, handler, i), values.Get(i));
        if (temporary)
            temporaries.Add(temporary);
        // A null temporary still takes its cell, so the arguments after it keep their positions.
        cells[i + 1] = PointerToCell(temporary);
    }

#if MIVOKA_DIAGNOSTIC
    bool debugBefore = app->IsDebugMode();
#endif
    bool ok = owner->Call((uint16_t)handlers->GetMemberIndex(handler), cells, resultPlace, this);
#if MIVOKA_DIAGNOSTIC
    // Debug mode that was switched on during the handler ends with it; a mode that was already on
    // stays.
    if (!debugBefore && app->IsDebugMode())
        app->SetDebugMode(false);
#endif
    for (int i = 0; i < temporaries.GetCount(); i++)
        delete temporaries.Get(i);

    // A handler that deleted its own object only marked it; the program
    // cannot go on with an owner on its way out.
    if (handlers->GetOrigin() == ORIGIN_SOURCE &&
        static_cast<PObjStruct*>(owner->GetRootPart())->IsDeletionPending()) {
        app->Quit();
#if MIVOKA_DIAGNOSTIC
        app->RaiseRunError(3018, handlers->GetName().GetBuffer());
#endif
        return false;
    }
    return ok;
}

// Event entry for modules that pass plain C arguments. The slot is used directly as the row of the
// binding, whereas FireEventValues takes a member index and looks the row up.
bool PObjModule::FireEventArgs(void* hostObject, int slot, ModuleEventResult* result, int count,
                               ...)
{
    PObjModule* host = static_cast<PObjModule*>(hostObject);
    if (!host || count < 0 || count > kMaxEventArgs)
        return false;
    PObject* owner = host->GetOwner();
    int handler = host->GetBinding(slot);
    if (!owner || handler < 0)
        return false;
    PObjectDefinition* handlers = owner->GetDefinition();
    ClassTypeCode returnType = ReturnType(handlers, handler);
    ResultCell cell;
    cell.asInt = 0;
    // Points at the cell for a number, which the handler's result is written into; for a text it
    // stays null until the handler supplies a buffer.
    void* resultPointer = nullptr;
    switch (returnType) {
    case TYPE_STRING:
    case TYPE_UNISTRING:
        // A handler with a result needs a place for it, so the event is refused before the handler
        // runs.
        if (!result)
            return false;
        if (returnType == TYPE_STRING)
            result->text = nullptr;
        else
            result->wideText = nullptr;
        break;
    case TYPE_FLOAT:
    case TYPE_INTEGER:
        if (!result)
            return false;
        result->number.asInt = 0;
        resultPointer = &cell;
        break;
    case TYPE_VOID:
        break;
    default:
        return false;
    }

    // The arguments follow the handler's parameter types.
    SArray<SValue*> values;
    va_list ap;
    va_start(ap, count);
    int params = handlers->GetParamCount(handler);
    for (int i = 0; i < count; i++) {
        SValue* value = new SValue;
        // The module must pass what the handler declares: a double for Float, a 64-bit integer for
        // Integer, a pointer for texts. Arguments beyond the handler's parameters are read as
        // pointers and dropped: of three for a two-parameter handler, DeliverEvent uses two.
        switch (i < params ? ParamType(handlers, handler, i) : TYPE_VOID) {
        case TYPE_STRING: value->SetString(va_arg(ap, const char*)); break;
        case TYPE_FLOAT: value->SetFloat(va_arg(ap, double)); break;
        case TYPE_INTEGER: value->SetInt(va_arg(ap, int64_t)); break;
        case TYPE_UNISTRING: value->SetUniString(va_arg(ap, const wchar_t*)); break;
        default: (void)va_arg(ap, void*); break;
        }
        values.Add(value);
    }
    va_end(ap);

    bool ok = host->DeliverEvent(slot, values, &resultPointer);
    DeleteValues(values);
    if (returnType == TYPE_FLOAT)
        result->number.asFloat = cell.asFloat;
    else if (returnType == TYPE_INTEGER)
        result->number.asInt = cell.asInt;
    else if (returnType == TYPE_STRING) {
        if (ok && resultPointer)
            result->text = host->CopyToModule((const char*)resultPointer);
        // The handler's buffer belongs to this side and is freed even when the event failed or the
        // copy gave null.
        delete[] (char*)resultPointer;
    } else if (returnType == TYPE_UNISTRING) {
        if (ok && resultPointer)
            result->wideText = host->CopyToModule((const wchar_t*)resultPointer);
        delete[] (wchar_t*)resultPointer;
    }
    return ok;
}

// Event entry for modules that pass ready values. noHandler separates an event that nobody handles
// from a handler that failed, since both return false.
bool PObjModule::FireEventValues(void* hostObject, int memberIndex, void** result,
                                 SArray<SValue*>* args, bool* noHandler)
{
    if (noHandler)
        *noHandler = false;
    PObjModule* host = static_cast<PObjModule*>(hostObject);
    if (!host)
        return false;
    int row = host->GetDefinition()->FindRowByMemberIndex(memberIndex);
    if (row < 0)
        return false;
    if (!host->GetOwner() || host->GetBinding(row) < 0) {
        if (noHandler)
            *noHandler = true;
        return false;
    }
    if (args && args->GetCount() > kMaxEventArgs)
        return false;
    PObjectDefinition* handlers = host->GetOwner()->GetDefinition();
    ClassTypeCode returnType = ReturnType(handlers, host->GetBinding(row));
    bool text = returnType == TYPE_STRING || returnType == TYPE_UNISTRING;

    // The array borrows the module's values: they are removed after the call, never deleted here.
    SArray<SValue*> values;
    for (int i = 0; args && i < args->GetCount(); i++)
        values.Add(args->Get(i));
    void* hostText = nullptr;
    // Numbers go straight to the module's result place; a text is caught in hostText first,
    // because it must change allocators.
    bool ok = host->DeliverEvent(row, values, text ? &hostText : result);
    values.RemoveAll();
    if (!text)
        return ok;

    // The module frees what it receives: the text goes over in its buffer.
    void* moduleText = nullptr;
    // A handler that succeeds without a text gives the module an empty one, where FireEventArgs
    // leaves null.
    if (ok && result && returnType == TYPE_STRING)
        moduleText = host->CopyToModule(hostText ? (const char*)hostText : "");
    else if (ok && result)
        moduleText = host->CopyToModule(hostText ? (const wchar_t*)hostText : L"");
    if (returnType == TYPE_STRING)
        delete[] (char*)hostText;
    else
        delete[] (wchar_t*)hostText;
    // After a failed text handler this stores null, so the module finds no stale pointer.
    if (result)
        *result = moduleText;
    return ok;
}
