/*
 * Carries the state that script objects share and moves values between event sources, handlers and
 * native members. One object may be a chain of parts, one per class, linked through lazily made
 * extras that also hold bindings and pooled event arguments. BindEvents sets the owner and has
 * BindPart map each part's event rows to handler rows. FireEvent then looks up that binding, packs
 * its variadic arguments into holder objects, calls the owner and converts the result. A called
 * member reads its block with the GetArg functions and answers through the Return functions, which
 * share one layout of cells and result pointer with FireEvent.
 */
#include "PObject.h"

#include <stdarg.h>
#include <string.h>
#include <windows.h>

#include "PApp.h"
#include "PLiveObjects.h"
#include "PObjBasicValues.h"
#include "PObjStruct.h"
#include "PObjectDefinition.h"
#include "SFile.h"
#include "SValue.h"

namespace {

// The values index both TempPools::pools and the used counters in FireEvent, with TEMP_TYPES as
// the length of each. A new kind needs its own case in NewTemporary, whose default makes a
// UniString.
enum TempType { TEMP_INT, TEMP_FLOAT, TEMP_STRING, TEMP_UNISTRING, TEMP_TYPES };

PObject* NewTemporary(PApp* app, int type)
{
    switch (type) {
    case TEMP_INT: return app->NewInteger();
    case TEMP_FLOAT: return app->NewFloat();
    case TEMP_STRING: return app->NewString();
    default: return app->NewUniString();
    }
}

// Most events have a handful of arguments: their block lives on the stack.
const int kLocalCells = 17;

}  // namespace

// Owns the pooled holders of one object, one array per kind. Slots may be null, which delete
// accepts.
struct PObject::TempPools {
    SArray<PObject*> pools[TEMP_TYPES];

    ~TempPools()
    {
        for (int type = 0; type < TEMP_TYPES; type++) {
            for (int i = 0; i < pools[type].GetCount(); i++)
                delete pools[type].Get(i);
        }
    }
};

// Defined here because deleting TempPools needs its full type, which the header only declares. The
// parts and the side block are only pointed to and are not deleted with the extras.
PObject::Extras::~Extras()
{
    delete pools;
}

#if MIVOKA_DIAGNOSTIC
PObject::PObject(PObjectDefinition* definition)
    : m_threadId(GetCurrentThreadId()),
      m_liveList(0)
{
    // m_definition is still null during AddObject, so the new object's own GetApp() would answer
    // null there; the application is taken from the parameter instead.
    if (definition && definition->GetApp())
        definition->GetApp()->AddObject(this);
    m_definition = definition;
}
#else
PObject::PObject(PObjectDefinition* definition)
{
    PLiveObjects::Add(this);
    m_definition = definition;
}
#endif

PObject::~PObject()
{
    // RealExtras() is null when the word holds a tagged side block, so such a block is not deleted
    // here; the subclass must have let it go by now.
    delete RealExtras();
    m_extrasOrSide = 0;
#if MIVOKA_DIAGNOSTIC
    PApp* app = GetApp();
    if (app)
        app->RemoveObject(this);
#else
    PLiveObjects::Remove(this);
#endif
}

bool PObject::Release()
{
    return true;
}

// An index no class handles counts as a successful call and leaves the result untouched, so a
// caller that zeroed its cell reads 0.
bool PObject::Call(uint16_t memberIndex, ArgCell* args, void** result, PObject* caller)
{
    return true;
}

void PObject::AttachWindow(void* window)
{
}

uint32_t PObject::GetWorkerThreadId() const
{
    return 0;
}

SFile* PObject::GetFileStream() const
{
    return nullptr;
}

bool PObject::IsFileClosed(const PObject* file)
{
    return GetOpenFileStream(file) == nullptr;
}

SFile* PObject::GetOpenFileStream(const PObject* file)
{
    SFile* stream = file ? file->GetFileStream() : nullptr;
    return stream && stream->IsOpen() ? stream : nullptr;
}

void PObject::DefineFunctions(PObjectDefinition* definition)
{
}

// Turns the object's single word from empty or tagged side block into a pointer to extras. Once
// made, the extras stay at the same address until the destructor, so a reference to them remains
// valid while the object lives.
PObject::Extras& PObject::GetExtras()
{
    Extras* extras = RealExtras();
    if (extras)
        return *extras;
    extras = new Extras;
    // The side block must be read before the word is overwritten, since until then the word is the
    // only place that holds it.
    extras->side = GetSideBlock();
    m_extrasOrSide = reinterpret_cast<uintptr_t>(extras);
    return *extras;
}

void PObject::SetSideBlock(void* side)
{
    Extras* extras = RealExtras();
    if (extras) {
        extras->side = side;
        return;
    }
    // A null block stores plain 0 and not the bare tag, so the word reads as empty. A block at
    // 0x1000 is stored as 0x1001, and the set low bit makes RealExtras() answer null.
    m_extrasOrSide = side ? reinterpret_cast<uintptr_t>(side) | kSideTag : 0;
}

const SString& PObject::GetObjectValue() const
{
    // Reading must not create extras, so objects without them share this one empty string.
    static const SString none;
    const Extras* extras = RealExtras();
    return extras ? extras->objectValue : none;
}

void PObject::SetObjectValue(const char* text)
{
    GetExtras().objectValue = text ? text : "";
}

int PObject::GetEventDepth() const
{
    const Extras* extras = RealExtras();
    return extras ? extras->eventDepth : 0;
}

PApp* PObject::GetApp() const
{
    return m_definition ? m_definition->GetApp() : nullptr;
}

ClassTypeCode PObject::GetTypeCode() const
{
    return m_definition ? m_definition->GetTypeCode() : 0;
}

#if MIVOKA_DIAGNOSTIC
// An object may be used on the thread that made it. Basic values are exempt, and a Thread object
// may also be used on its own running worker, which is looked up on the top part because that is
// where the code and worker id are read.
bool PObject::CheckThread() const
{
    uint32_t current = GetCurrentThreadId();
    if (current == m_threadId)
        return true;
    if (m_definition && m_definition->IsBasicValue())
        return true;
    PObject* top = const_cast<PObject*>(this)->GetTopPart();
    return top->GetTypeCode() == TYPE_THREAD && top->GetWorkerThreadId() == current;
}
#endif

// ---------------------------------------------------------------- parts

// An object of one part makes no extras for links it does not have.
void PObject::SetBasePart(PObject* part)
{
    // Null is written only when extras exist: it must clear an old link there, while without
    // extras the link already reads as null.
    if (part || RealExtras())
        GetExtras().basePart = part;
}

void PObject::SetDerivedPart(PObject* part)
{
    if (part || RealExtras())
        GetExtras().derivedPart = part;
}

// Answers null, not this, when the object has no base part; GetRootPart adds the fallback to the
// object itself. GetMostDerivedPart follows the same rule in the other direction.
PObject* PObject::GetMostBasePart() const
{
    PObject* part = GetBasePart();
    if (!part)
        return nullptr;
    while (PObject* next = part->GetBasePart())
        part = next;
    return part;
}

PObject* PObject::GetMostDerivedPart() const
{
    PObject* part = GetDerivedPart();
    if (!part)
        return nullptr;
    while (PObject* next = part->GetDerivedPart())
        part = next;
    return part;
}

// Starts at the next part towards the base, so the object itself is not tested. Classes are
// compared by definition address.
PObject* PObject::FindBasePart(const PObjectDefinition* cls) const
{
    for (PObject* part = GetBasePart(); part; part = part->GetBasePart()) {
        if (part->m_definition == cls)
            return part;
    }
    return nullptr;
}

PObject* PObject::FindDerivedPart(const PObjectDefinition* cls) const
{
    for (PObject* part = GetDerivedPart(); part; part = part->GetDerivedPart()) {
        if (part->m_definition == cls)
            return part;
    }
    return nullptr;
}

PObject* PObject::FindPart(const PObjectDefinition* cls)
{
    if (!cls)
        return nullptr;
    // A pointer class matches any object, which is then handed back as the part it came in as,
    // without a walk.
    if (cls->IsPointer() || cls == m_definition)
        return this;
    PObject* part = FindBasePart(cls);
    return part ? part : FindDerivedPart(cls);
}

bool PObject::IsKindOf(const PObjectDefinition* cls) const
{
    if (!cls)
        return false;
    if (cls->IsPointer() || cls == m_definition)
        return true;
    return FindBasePart(cls) || FindDerivedPart(cls);
}

// ---------------------------------------------------------------- arguments

namespace {

// Argument i stands in cell i + 1 behind the count. With a count of 2, i = 0 and 1 read cells 1
// and 2, and i = 2 gives null. The bounds test also covers a null block, whose count is 0.
PObject* ArgAt(const ArgCell* args, int i)
{
    if (i < 0 || i >= PObject::GetArgCount(args))
        return nullptr;
    return (PObject*)CellToPointer(args[i + 1]);
}

// The type code is checked before the downcast, so a holder of another class gives null and the
// getters fall back to their zero or empty value. No conversion takes place: GetArgFloat on an
// Integer argument gives 0.0.
template <class Holder>
Holder* HolderAt(const ArgCell* args, int i, ClassTypeCode code)
{
    PObject* object = ArgAt(args, i);
    if (!object || object->GetTypeCode() != code)
        return nullptr;
    return static_cast<Holder*>(object);
}

}  // namespace

int64_t PObject::GetArgInt(const ArgCell* args, int i)
{
    PObjInt* holder = HolderAt<PObjInt>(args, i, TYPE_INTEGER);
    return holder ? holder->GetValue() : 0;
}

bool PObject::GetArgBool(const ArgCell* args, int i)
{
    return GetArgInt(args, i) != 0;
}

double PObject::GetArgFloat(const ArgCell* args, int i)
{
    PObjFloat* holder = HolderAt<PObjFloat>(args, i, TYPE_FLOAT);
    return holder ? holder->GetValue() : 0.0;
}

const char* PObject::GetArgString(const ArgCell* args, int i)
{
    PObjString* holder = HolderAt<PObjString>(args, i, TYPE_STRING);
    const char* text = holder ? holder->GetValue().GetBuffer() : nullptr;
    return text ? text : "";
}

const wchar_t* PObject::GetArgUniString(const ArgCell* args, int i)
{
    PObjUniString* holder = HolderAt<PObjUniString>(args, i, TYPE_UNISTRING);
    const wchar_t* text = holder ? holder->GetValue().GetBuffer() : nullptr;
    return text ? text : L"";
}

char PObject::GetArgChar(const ArgCell* args, int i)
{
    // GetArgString does not return null, so index 0 is at least the terminator and a missing or
    // empty text reads as 0.
    return GetArgString(args, i)[0];
}

wchar_t PObject::GetArgWideChar(const ArgCell* args, int i)
{
    return GetArgUniString(args, i)[0];
}

PObject* PObject::GetArgObject(const ArgCell* args, int i)
{
    return ArgAt(args, i);
}

// Writes a number back into the argument's holder, converting it to the holder's class. An
// argument that is missing or of a class not listed here is left unchanged.
void PObject::SetArgFromInt(ArgCell* args, int i, int64_t value)
{
    PObject* object = ArgAt(args, i);
    if (!object)
        return;
    switch (object->GetTypeCode()) {
    case TYPE_FLOAT:
        static_cast<PObjFloat*>(object)->SetValue((double)value);
        break;
    case TYPE_INTEGER:
        static_cast<PObjInt*>(object)->SetValue(value);
        break;
    case TYPE_STRING: {
        SValue number;
        number.SetInt(value);
        static_cast<PObjString*>(object)->SetValue(number.GetString().GetBuffer());
        break;
    }
    case TYPE_UNISTRING: {
        SValue number;
        number.SetInt(value);
        static_cast<PObjUniString*>(object)->SetValue(number.GetUniString().GetBuffer());
        break;
    }
    case TYPE_VALUE:
        static_cast<PObjValue*>(object)->GetValue()->SetInt(value);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- results

namespace {

// For numbers and objects, *result points to a ResultCell the caller provides. FireEvent passes a
// null *result for text and void handlers, so a numeric answer to those is dropped.
ResultCell* CellOf(void** result)
{
    return result ? (ResultCell*)*result : nullptr;
}

}  // namespace

bool PObject::ReturnBool(void** result, bool value)
{
    return ReturnInt(result, value ? 1 : 0);
}

bool PObject::ReturnInt(void** result, int64_t value)
{
    ResultCell* cell = CellOf(result);
    if (cell)
        cell->asInt = value;
    return true;
}

bool PObject::ReturnFloat(void** result, double value)
{
    ResultCell* cell = CellOf(result);
    if (cell)
        cell->asFloat = value;
    return true;
}

// The pointer travels as an integer in the same cell; ownership does not change here.
bool PObject::ReturnObject(void** result, PObject* object)
{
    return ReturnInt(result, PointerToCell(object));
}

// Text results replace *result itself with a new array, which the caller must free with delete[]
// as FireEvent does. Null text becomes an empty string, so with a non-null result the caller still
// gets a buffer.
bool PObject::ReturnString(void** result, const char* text)
{
    if (!result)
        return true;
    size_t length = text ? strlen(text) : 0;
    char* copy = new char[length + 1];
    if (length)
        memcpy(copy, text, length);
    copy[length] = 0;
    *result = copy;
    return true;
}

bool PObject::ReturnUniString(void** result, const wchar_t* text)
{
    if (!result)
        return true;
    // The length counts characters, so the copy below has to multiply it by the size of wchar_t.
    size_t length = text ? wcslen(text) : 0;
    wchar_t* copy = new wchar_t[length + 1];
    if (length)
        memcpy(copy, text, length * sizeof(wchar_t));
    copy[length] = 0;
    *result = copy;
    return true;
}

bool PObject::ReturnChar(void** result, char ch)
{
    char text[2] = {ch, 0};
    return ReturnString(result, text);
}

bool PObject::ReturnWideChar(void** result, wchar_t ch)
{
    wchar_t text[2] = {ch, 0};
    return ReturnUniString(result, text);
}

// ---------------------------------------------------------------- events

void PObject::SetOwner(PObject* owner, bool allParts)
{
    if (!allParts) {
        m_owner = owner;
        return;
    }
    // The walk starts at the root and follows the derived links, so it reaches the whole chain
    // whichever part it was called on.
    for (PObject* part = GetRootPart(); part; part = part->GetDerivedPart())
        part->m_owner = owner;
}

// Rows past the end of the list are unbound just like stored -1 entries, because BindPart stops
// the list at the last bound row.
int PObject::GetBinding(int row) const
{
    const Extras* extras = RealExtras();
    if (!extras || row < 0 || row >= extras->bindings.GetCount())
        return -1;
    return extras->bindings.Get(row);
}

void PObject::AddBinding(int row)
{
    GetExtras().bindings.Add(row);
}

void PObject::ClearBindings()
{
    Extras* extras = RealExtras();
    if (extras)
        extras->bindings.RemoveAll();
}

namespace {

// A handler must take exactly the event's parameters and return its type.
bool HandlerMatches(const PObjectDefinition* handlers, int handler,
                    const PObjectDefinition* events, int event)
{
    // These checks are what lets FireEvent read its variadic arguments by the handler's parameter
    // types: a differing type would make va_arg read the wrong kind of value. Types are compared
    // by type code.
    if (handlers->GetFunctionKind(handler) != ROW_MESSAGE)
        return false;
    int count = events->GetParamCount(event);
    if (handlers->GetParamCount(handler) != count)
        return false;
    for (int i = 0; i < count; i++) {
        if (handlers->GetParam(handler, i)->GetTypeCode() != events->GetParam(event, i)->GetTypeCode())
            return false;
    }
    return handlers->GetReturnInfo(handler)->GetTypeCode() ==
           events->GetReturnInfo(event)->GetTypeCode();
}

}  // namespace

// Rebuilds one part's map from event row to handler row. A null owner just clears it and succeeds.
// On a mismatched handler it answers false, and the rows bound before that one stay bound.
bool PObject::BindPart(PObject* owner, PObject* part)
{
    if (!part)
        return false;
    part->ClearBindings();
    const PObjectDefinition* cls = part->m_definition;
    const PObjectDefinition* handlers = owner ? owner->m_definition : nullptr;
    int rows = cls && handlers ? cls->GetFunctionCount() : 0;
    // Only rows up to the last bound one are kept: the rest read as unbound,
    // so a part none of whose events has a handler (every value holder)
    // keeps no list at all.
    for (int row = 0; row < rows; row++) {
        if (cls->GetFunctionKind(row) != ROW_EVENT)
            continue;
        // The handler is looked up under class name, dot and event name, so a class Clock with an
        // event Tick needs a handler named Clock.Tick.
        SString name = cls->GetName();
        name += ".";
        name += cls->GetFunctionName(row).GetBuffer();
        int handler = handlers->FindFunction(name.GetBuffer());
        if (handler < 0)
            continue;
        if (!HandlerMatches(handlers, handler, cls, row))
            return false;
        SArray<int>& bindings = part->GetExtras().bindings;
        // Rows come in ascending order, so the list is no longer than row here and the Add after
        // the padding lands exactly at index row. If the first bound row is 3, the list becomes
        // -1, -1, -1, handler.
        while (bindings.GetCount() < row)
            bindings.Add(-1);
        bindings.Add(handler);
    }
    return true;
}

bool BindEvents(PObject* owner, PObject* object)
{
    if (!object)
        return false;
    object->SetOwner(owner);
    // This walk covers the object and its base parts; the next starts past the object and covers
    // the derived ones, so no part is bound twice. The first failure ends the binding with the
    // owner already set.
    for (PObject* part = object; part; part = part->GetBasePart()) {
        if (!PObject::BindPart(owner, part))
            return false;
    }
    for (PObject* part = object->GetDerivedPart(); part; part = part->GetDerivedPart()) {
        if (!PObject::BindPart(owner, part))
            return false;
    }
    return true;
}

// Gives the holder for one argument. A fresh one goes into freshList and is deleted by FireEvent
// after the call; a pooled one belongs to the object's extras and is reused by later events.
// Without an application the answer is null.
PObject* PObject::TakeTemporary(int type, int slot, bool fresh, SArray<PObject*>* freshList)
{
    PApp* app = GetApp();
    if (!app)
        return nullptr;
    if (fresh) {
        PObject* temporary = NewTemporary(app, type);
        if (temporary)
            freshList->Add(temporary);
        return temporary;
    }
    Extras& extras = GetExtras();
    if (!extras.pools)
        extras.pools = new TempPools;
    SArray<PObject*>& pool = extras.pools->pools[type];
    // The pool grows with the widest event of the object; an event with more
    // parameters of one type than any before simply gets more slots.
    while (pool.GetCount() <= slot)
        pool.Add(nullptr);
    // A slot is filled on first use and kept. If no holder could be made it stays null and is
    // tried again at the next event.
    if (!pool.Get(slot))
        pool.Set(slot, NewTemporary(app, type));
    return pool.Get(slot);
}

// Answers false without a call when the object has no owner or the event no handler; otherwise it
// passes on the handler's answer, apart from the pending deletion case at the end. The caller must
// pass variadic arguments of exactly the widths the handler's parameter types call for.
bool PObject::FireEvent(PObject* object, int eventRow, SValue* result, int count, ...)
{
    if (!object || !object->m_owner)
        return false;
    int handler = object->GetBinding(eventRow);
    if (handler < 0)
        return false;
    PObject* owner = object->m_owner;
    const PObjectDefinition* handlers = owner->m_definition;
    PApp* app = object->GetApp();

    Extras& extras = object->GetExtras();
    // Must be worked out before the depth is raised, or every event would count as nested. A
    // nested event needs its own holders, because the outer handler may still read the pooled ones
    // and would see their values change.
    bool fresh = extras.eventDepth > 0 || object->GetTypeCode() == TYPE_THREAD ||
                 (object->m_definition && object->m_definition->IsBasicValue());
    extras.eventDepth++;

    int paramCount = handlers->GetParamCount(handler);
    // Surplus arguments are dropped: with count 5 and a handler of 3 parameters, n is 3.
    // Parameters without an argument read as 0 or empty, since the block's count is n.
    int n = count < 0 ? 0 : (count > paramCount ? paramCount : count);
    ArgCell localCells[kLocalCells];
    // One cell goes to the count, so 16 arguments still fit the 17 local cells and 17 arguments
    // take a heap block.
    ArgCell* cells = n + 1 <= kLocalCells ? localCells : new ArgCell[n + 1];
    cells[0] = n;
    SArray<PObject*> freshTemporaries;
    int used[TEMP_TYPES] = {0, 0, 0, 0};

    va_list ap;
    va_start(ap, count);
    for (int i = 0; i < n; i++) {
        PObject* temporary = nullptr;
        switch (handlers->GetParam(handler, i)->GetTypeCode()) {
        case TYPE_INTEGER: {
            // The value is taken from the list before a holder is asked for, so the following
            // arguments stay in step even when no holder can be had. The cell is then null and
            // reads as a default.
            int64_t value = va_arg(ap, int64_t);
            // Slots are counted per kind: parameters Integer, String, Integer use Integer slots 0
            // and 1 and String slot 0.
            temporary = object->TakeTemporary(TEMP_INT, used[TEMP_INT]++, fresh, &freshTemporaries);
            if (temporary)
                static_cast<PObjInt*>(temporary)->SetValue(value);
            break;
        }
        case TYPE_FLOAT: {
            double value = va_arg(ap, double);
            temporary = object->TakeTemporary(TEMP_FLOAT, used[TEMP_FLOAT]++, fresh, &freshTemporaries);
            if (temporary)
                static_cast<PObjFloat*>(temporary)->SetValue(value);
            break;
        }
        case TYPE_STRING: {
            const char* value = va_arg(ap, const char*);
            temporary = object->TakeTemporary(TEMP_STRING, used[TEMP_STRING]++, fresh, &freshTemporaries);
            if (temporary)
                static_cast<PObjString*>(temporary)->SetValue(value);
            break;
        }
        case TYPE_UNISTRING: {
            const wchar_t* value = va_arg(ap, const wchar_t*);
            temporary = object->TakeTemporary(TEMP_UNISTRING, used[TEMP_UNISTRING]++, fresh,
                                              &freshTemporaries);
            if (temporary)
                static_cast<PObjUniString*>(temporary)->SetValue(value);
            break;
        }
        default:
            // An object argument is passed as it is, without a holder, and is not deleted after
            // the call.
            temporary = va_arg(ap, PObject*);
            break;
        }
        cells[i + 1] = PointerToCell(temporary);
    }
    va_end(ap);

    ClassTypeCode returnType = handlers->GetReturnInfo(handler)->GetTypeCode();
    ResultCell cell;
    cell.asInt = 0;
    void* resultPointer = nullptr;
    if (returnType == TYPE_FLOAT)
        cell.asFloat = 0.0;
    // Text and void results start from a null pointer: a text handler puts its own buffer there,
    // while the others write into the local cell.
    if (returnType != TYPE_STRING && returnType != TYPE_UNISTRING && returnType != TYPE_VOID)
        resultPointer = &cell;

#if MIVOKA_DIAGNOSTIC
    // Debug mode that comes on during the handler is switched off again after it; a mode that was
    // already on is left alone.
    bool debugBefore = app && app->IsDebugMode();
#endif
    bool ok = owner->Call((uint16_t)handlers->GetMemberIndex(handler), cells, &resultPointer, object);
#if MIVOKA_DIAGNOSTIC
    if (app && !debugBefore && app->IsDebugMode())
        app->SetDebugMode(false);
#endif

    // Numeric and object results are stored even when the call failed, as 0 if the handler wrote
    // nothing. Text is stored only on success, and a void handler leaves the caller's value
    // untouched.
    if (result) {
        if (returnType == TYPE_FLOAT)
            result->SetFloat(cell.asFloat);
        else if (returnType == TYPE_STRING && ok)
            result->SetString(resultPointer ? (const char*)resultPointer : "");
        else if (returnType == TYPE_UNISTRING && ok)
            result->SetUniString(resultPointer ? (const wchar_t*)resultPointer : L"");
        else if (returnType != TYPE_VOID && returnType != TYPE_STRING && returnType != TYPE_UNISTRING)
            result->SetInt(cell.asInt);
    }
    // The buffer is freed whether or not the call succeeded or the caller wanted the result, and
    // only after SetString or SetUniString has read it. Each cast restores the type the array was
    // allocated with.
    if (returnType == TYPE_STRING)
        delete[] (char*)resultPointer;
    else if (returnType == TYPE_UNISTRING)
        delete[] (wchar_t*)resultPointer;

    for (int i = 0; i < freshTemporaries.GetCount(); i++)
        delete freshTemporaries.Get(i);
    if (cells != localCells)
        delete[] cells;
    extras.eventDepth--;

    // A handler that deleted its own object only marked it (the object was
    // busy); the program cannot go on with an owner that is on its way out.
    if (handlers->GetOrigin() == ORIGIN_SOURCE &&
        static_cast<PObjStruct*>(owner->GetRootPart())->IsDeletionPending()) {
        // The origin test comes first because only then is the root part cast to PObjStruct. The
        // diagnostic build also raises a run error and answers false, while the release build
        // falls through to the handler's answer.
        if (app)
            app->Quit();
#if MIVOKA_DIAGNOSTIC
        if (app)
            app->RaiseRunError(3018, handlers->GetName().GetBuffer());
        return false;
#endif
    }
    return ok;
}
