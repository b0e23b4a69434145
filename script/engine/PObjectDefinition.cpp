/*
 * Keeps what the engine knows of one script class: its constants, its variables and its function
 * rows, with lookups that can go on through the base classes. A row is a number that indexes
 * several parallel lists (kind, name, return slot, parameters and locals, code), so AppendRow
 * extends them together and DeleteRows empties them together. Built-in rows can wait as a plain
 * table: SetMemberTable stores it, and MakeRowsOfTable later turns it into rows under one lock
 * shared by all classes. The override map, from base row to own row, can wait with the table and
 * is then built as soon as the rows exist. Instantiate and the module methods use the finished
 * class to create its objects and to load the DLL behind it.
 */
#include "PObjectDefinition.h"

#include <ctype.h>
#include <stdio.h>
#include <windows.h>

#include "ModuleInterface.h"
#include "PApp.h"
#include "PCodeInfo.h"
#include "PObject.h"
#if MIVOKA_DIAGNOSTIC
#include "PBug.h"
#endif
#include "SDll.h"
#include "SUniString.h"

namespace {

// The special rows of a source class. The release build reads the stored
// program, where the writer gave them these generated names.
#if MIVOKA_DIAGNOSTIC
const char* const kConstructorName = "Constructor";
const char* const kDestructorName = "Destructor";
const char* const kLoopName = "Loop";
#else
const char* const kConstructorName = "_00000000";
const char* const kDestructorName = "_00000001";
const char* const kLoopName = "_00000002";
#endif

// Null is refused before an SString is made from it, so callers may pass a name they haven't
// checked.
bool IsIdentifierText(const char* name)
{
    return name && SString(name).IsVariableName();
}

// The text as a string literal shows it; null gives the two quotes alone, just as an empty text
// does.
SString Quoted(const char* text)
{
    SString quoted("\"");
    quoted += text ? text : "";
    quoted += "\"";
    return quoted;
}

// For lists that own what they point to. The list is emptied afterwards, so a second call finds
// nothing left to delete.
template <class T>
void DeleteElements(SArray<T*>& list)
{
    for (int i = 0; i < list.GetCount(); i++)
        delete list.Get(i);
    list.RemoveAll();
}

// A row's slot list is itself on the heap, so the slots go first and then the list that held them.
void DeleteSlotList(SArray<PObjectInfo*>* slots)
{
    if (!slots)
        return;
    DeleteElements(*slots);
    delete slots;
}

}  // namespace

// A new class has no base, no factory and no rows, and Instantiate gives null until a factory is
// set. In m_constructor, m_destructor and m_loop, -1 means that NoteSpecialRow has noted no such
// member.
PObjectDefinition::PObjectDefinition(PApp* app, ClassTypeCode code, const char* name,
                                     const char* baseName)
    : m_factory(nullptr),
      m_app(app),
      m_typeCode(code),
      m_category(CATEGORY_GLOBAL),
      m_controlIndex(-1),
      m_name(name ? name : ""),
      m_creatable(true),
      m_constructor(-1),
      m_destructor(-1),
      m_loop(-1),
      m_systemConstants(0),
      m_baseName(baseName ? baseName : ""),
      m_base(nullptr),
      m_memberTable(nullptr),
      m_memberTableCount(0),
      m_addingTableRows(false),
      m_overridesWaiting(false),
      m_modulePrefix(true),
      m_moduleControl(false),
      m_moduleDll(nullptr)
{
}

// The module's own shutdown runs first, while the rows, constants and variables still exist. A
// table still waiting is dropped by DeleteRows without being made into rows. The base class and
// the rows' caller classes are not owned and stay.
PObjectDefinition::~PObjectDefinition()
{
    UninitModuleClass();
    DeleteRows();
    DeleteElements(m_constants);
    DeleteElements(m_variables);
    m_overrides.RemoveAll();
}

// CheckOverrides compares rows by name and types, so a postponed map has to be built before
// DeleteRows takes the rows away. When no map waits, a waiting table is simply dropped.
void PObjectDefinition::ClearFunctions()
{
    // The override map outlives the rows.
    if (m_overridesWaiting)
        MakeTableRows();
    DeleteRows();
}

// Empties every parallel row list, since a list left longer than the others would shift all later
// rows in it. The overrides, constants and variables are kept.
void PObjectDefinition::DeleteRows()
{
    // Cleared before anything is deleted, so that no question about the rows can start making them
    // from the table in the middle of the deletion.
    __atomic_store_n(&m_memberTable, nullptr, __ATOMIC_RELEASE);
    m_overridesWaiting = false;
    DeleteElements(m_returns);
    for (int i = 0; i < m_slots.GetCount(); i++)
        DeleteSlotList(m_slots.Get(i));
    m_slots.RemoveAll();
    for (int i = 0; i < m_code.GetCount(); i++)
        delete m_code.Get(i);
    m_code.RemoveAll();
    m_kinds.RemoveAll();
    m_memberIndexes.RemoveAll();
    m_rowNames.DeleteAll();
#if !MIVOKA_DIAGNOSTIC
    // The labels are borrowed pointers to the names AddFunction was given, so they are dropped and
    // not deleted.
    m_rowLabels.RemoveAll();
#endif
    m_hidden.RemoveAll();
    m_callers.RemoveAll();
    m_paramCounts.RemoveAll();
    m_defaultCounts.RemoveAll();
}

// A class counts as its own base here. A null argument matches nothing, as the walk ends before it
// would compare null.
bool PObjectDefinition::IsSameOrBase(const PObjectDefinition* other) const
{
    for (const PObjectDefinition* cls = this; cls; cls = cls->m_base) {
        if (cls == other)
            return true;
    }
    return false;
}

// Tells whether this class mentions the class with that code: as its direct base, as the type of a
// variable, or in a row's caller, return type, parameters, locals or code. Bases further up are
// not looked at; code 0 is never in use.
bool PObjectDefinition::UsesClass(ClassTypeCode code) const
{
    if (code == 0)
        return false;
    if (m_base && m_base->GetTypeCode() == code)
        return true;
    for (int i = 0; i < m_variables.GetCount(); i++) {
        if (m_variables.Get(i)->GetTypeCode() == code)
            return true;
    }
    for (int row = 0; row < GetFunctionCount(); row++) {
        PObjectDefinition* caller = m_callers.Get(row);
        if (caller && caller->GetTypeCode() == code)
            return true;
        if (m_returns.Get(row)->GetTypeCode() == code)
            return true;
        // The slots hold the parameters and, after them, the locals, so this loop covers both.
        for (int i = 0; i < GetSlotCount(row); i++) {
            if (GetSlot(row, i)->GetTypeCode() == code)
                return true;
        }
        if (m_code.Get(row) && m_code.Get(row)->UsesClass((int)code))
            return true;
    }
    return false;
}

// ---------------------------------------------------------------- constants

bool PObjectDefinition::IsNameTaken(const char* name) const
{
    // Constants, variables and functions share one set of names. The -1 leaves out every
    // function's locals, and the base classes are not asked, so a derived class can declare a name
    // its base has too.
    return FindConstantIndex(name) >= 0 || FindVariable(name, -1) || FindFunction(name) >= 0;
}

// Takes over the value. The first m_systemConstants entries keep their place: with ID at index 0
// the count is 1, so a constant added in front goes to index 1, before the other ordinary ones.
bool PObjectDefinition::InsertConstant(SValue* value, bool inFront)
{
    if (inFront)
        m_constants.Insert(value, m_systemConstants, 1);
    else
        m_constants.Add(value);
    return true;
}

// Name checks come before the allocation, so a refusal leaves nothing to free. The constant keeps
// its value and also the text to show for it; without a given text the value's own string form is
// used, which is why SetInt has to come before SetText.
bool PObjectDefinition::AddConstant(const char* name, int64_t value, bool inFront,
                                    const char* text, bool hidden)
{
    if (!IsIdentifierText(name) || IsNameTaken(name))
        return false;
    SValue* constant = new SValue;
    constant->SetInt(value);
    constant->SetName(name);
    constant->SetHidden(hidden ? 1 : 0);
    constant->SetText(text ? text : constant->GetString().GetBuffer());
    return InsertConstant(constant, inFront);
}

// Works as AddConstant does, again with the value set before its string form is asked for.
bool PObjectDefinition::AddFloatConstant(const char* name, double value, bool inFront,
                                         const char* text, bool hidden)
{
    if (!IsIdentifierText(name) || IsNameTaken(name))
        return false;
    SValue* constant = new SValue;
    constant->SetFloat(value);
    constant->SetName(name);
    constant->SetHidden(hidden ? 1 : 0);
    constant->SetText(text ? text : constant->GetString().GetBuffer());
    return InsertConstant(constant, inFront);
}

// Without a given text the shown text is the value in quotes, so abc is shown as "abc". A null
// value is stored as an empty string.
bool PObjectDefinition::AddStringConstant(const char* name, const char* value, bool inFront,
                                          const char* text, bool hidden)
{
    if (!IsIdentifierText(name) || IsNameTaken(name))
        return false;
    SValue* constant = new SValue;
    constant->SetString(value ? value : "");
    constant->SetName(name);
    constant->SetHidden(hidden ? 1 : 0);
    constant->SetText(text ? text : Quoted(value).GetBuffer());
    return InsertConstant(constant, inFront);
}

// Puts the class's type code in front as the constant ID. The count of system constants is still 0
// during the insertion, which gives ID index 0, and becomes 1 only on success. A repeated call is
// refused because the name is taken, and the count stays right.
void PObjectDefinition::AddIdConstant()
{
    if (IsGlobal())
        return;
    if (AddConstant("ID", (int64_t)m_typeCode, true, nullptr, false))
        m_systemConstants = 1;
}

bool PObjectDefinition::RemoveConstant(const char* name)
{
    int index = FindConstantIndex(name);
    // One comparison covers two refusals: an unknown name gives -1, which is below any count, and
    // a system constant has an index below m_systemConstants.
    if (index < m_systemConstants)
        return false;
    delete m_constants.Get(index);
    m_constants.Remove(index, 1);
    return true;
}

int PObjectDefinition::FindConstantIndex(const char* name) const
{
    if (!name)
        return -1;
    for (int i = 0; i < m_constants.GetCount(); i++) {
        if (m_constants.Get(i)->GetName() == name)
            return i;
    }
    return -1;
}

SValue* PObjectDefinition::FindConstant(const char* name) const
{
    int index = FindConstantIndex(name);
    return index < 0 ? nullptr : m_constants.Get(index);
}

// The class nearest to this one wins, so a derived constant hides one of the same name in a base.
// The holder is written only when something is found.
SValue* PObjectDefinition::FindConstantInherited(PObjectDefinition** holder, const char* name)
{
    for (PObjectDefinition* cls = this; cls; cls = cls->m_base) {
        SValue* constant = cls->FindConstant(name);
        if (constant) {
            if (holder)
                *holder = cls;
            return constant;
        }
    }
    return nullptr;
}

SValue* PObjectDefinition::GetConstant(int index) const
{
    if (index < 0 || index >= m_constants.GetCount())
        return nullptr;
    return m_constants.Get(index);
}

SString PObjectDefinition::GetConstantName(int index) const
{
    SValue* constant = GetConstant(index);
    return constant ? constant->GetName() : SString("");
}

// ---------------------------------------------------------------- variables

bool PObjectDefinition::AddVariable(PObjectInfo* slot)
{
    // The slot changes owner only when the result is true; after a refusal it still belongs to the
    // caller.
    if (!slot)
        return false;
    const char* name = slot->GetName().GetBuffer();
    if (!IsIdentifierText(name) || IsNameTaken(name))
        return false;
    m_variables.Add(slot);
    return true;
}

void PObjectDefinition::SetVariableName(int index, const char* name)
{
    PObjectInfo* slot = GetVariable(index);
    if (slot)
        slot->SetName(name);
}

SString PObjectDefinition::GetVariableName(int index) const
{
    PObjectInfo* slot = GetVariable(index);
    return slot ? slot->GetName() : SString("");
}

// With a row given, that function's parameters and locals are searched first and hide a class
// variable of the same name. An invalid row finds no local, and the search goes on to the class's
// variables.
PObjectInfo* PObjectDefinition::FindVariable(const char* name, int row) const
{
    if (!name)
        return nullptr;
    if (row != -1) {
        PObjectInfo* local = FindLocal(row, name, true, true);
        if (local)
            return local;
    }
    for (int i = 0; i < m_variables.GetCount(); i++) {
        if (m_variables.Get(i)->GetName() == name)
            return m_variables.Get(i);
    }
    return nullptr;
}

PObjectInfo* PObjectDefinition::FindVariableInherited(PObjectDefinition** holder,
                                                      const char* name, int row)
{
    for (PObjectDefinition* cls = this; cls; cls = cls->m_base) {
        // A row number means something only in the class it was given for. In a base the same
        // number would be an unrelated function, so the bases are searched without locals.
        PObjectInfo* slot = cls->FindVariable(name, cls == this ? row : -1);
        if (slot) {
            if (holder)
                *holder = cls;
            return slot;
        }
    }
    return nullptr;
}

// The parameters come first in a row's slot list: with a parameter count of 2, slots 0 and 1 are
// parameters and slot 2 onwards are locals. The two flags choose which of the groups may match.
PObjectInfo* PObjectDefinition::FindLocal(int row, const char* name, bool params,
                                          bool locals) const
{
    if (!IsRowValid(row) || !name)
        return nullptr;
    int paramCount = GetParamCount(row);
    for (int i = 0; i < GetSlotCount(row); i++) {
        bool isParam = i < paramCount;
        if ((isParam && !params) || (!isParam && !locals))
            continue;
        PObjectInfo* slot = GetSlot(row, i);
        if (slot->GetName() == name)
            return slot;
    }
    return nullptr;
}

bool PObjectDefinition::AddLocal(int row, PObjectInfo* slot)
{
    if (!IsRowValid(row) || !slot)
        return false;
    // Appended after the parameters and without touching the parameter count, which is what makes
    // the slot a local. The row owns it from here on.
    m_slots.Get(row)->Add(slot);
    return true;
}

// ---------------------------------------------------------------- function rows

PObjectDefinition* PObjectDefinition::FindClass(ClassTypeCode code) const
{
    // Without an app no type is known, so AddFunction and AddUserFunction then refuse every row.
    return m_app ? m_app->FindDefinitionByTypeCode(code) : nullptr;
}

// An empty list counts as registered, which lets a function without parameters through.
bool PObjectDefinition::AreTypesRegistered(const ClassTypeCode* types, int count) const
{
    for (int i = 0; i < count; i++) {
        if (!FindClass(types[i]))
            return false;
    }
    return true;
}

// The diagnostic build also checks the name and that neither it nor the member index is in use.
// The release build takes both as given and checks the return type alone.
bool PObjectDefinition::CheckNewRow(int kind, int memberIndex, const char* name,
                                    ClassTypeCode returnType) const
{
#if MIVOKA_DIAGNOSTIC
    if (!m_app || !m_app->IsValidFunctionName(name, kind == ROW_MESSAGE))
        return false;
    if (FindRowByMemberIndex(memberIndex) >= 0 || IsNameTaken(name))
        return false;
#endif
    // A function without a result is no exception: TYPE_VOID has to be registered as well.
    return FindClass(returnType) != nullptr;
}

// The release build keeps no member names: a built-in row is named from its
// class's registry position and its own position, which is how the stored
// program refers to it ("_" + "%02X%02X", characters 1 and 4 swapped, lower
// case: position 2, row 10 gives "_a200").
namespace {

// A value as "%02x" writes it (at least two digits), without the formatter:
// a program's start names thousands of rows.
char* PutHex(char* at, unsigned value)
{
    // Two hex digits for each byte, so the largest unsigned value fits.
    char digits[2 * sizeof(unsigned)];
    int count = 0;
    // The digits come out lowest first and are written back in reverse. The loop runs at least
    // once, so 0 gets a digit too; 10 gives "a", is padded with "0" and comes out as "0a". No
    // terminator is written; the caller gets the place after the last digit.
    do {
        digits[count++] = "0123456789abcdef"[value & 15];
        value >>= 4;
    } while (value);
    if (count < 2)
        digits[count++] = '0';
    while (count)
        *at++ = digits[--count];
    return at;
}

}  // namespace

// To be called before the row is appended, because the current row count is taken as the new row's
// number. Position 18 and row 52 are written as "_1234", and the swap makes that "_4231". Each
// number has at least two digits, so character 4 exists.
SString PObjectDefinition::MakeReleaseRowName() const
{
    int position = m_app ? m_app->IndexOfTypeCode(m_typeCode) : 0;
    char text[32];
    char* end = PutHex(PutHex(text + 1, (unsigned)position), (unsigned)GetFunctionCount());
    text[0] = '_';
    *end = '\0';
    char swap = text[1];
    text[1] = text[4];
    text[4] = swap;
    return SString(text);
}

// The one place where the row lists grow: each gets exactly one entry, which keeps a row number
// valid in all of them. The return slot and the slot list now belong to the row. The member index
// is kept in 16 bits and has to fit them.
void PObjectDefinition::AppendRow(int kind, int memberIndex, const char* name, bool hidden,
                                  PObjectInfo* returnSlot, int paramCount, int defaultCount,
                                  SArray<PObjectInfo*>* slots)
{
    m_kinds.Add(kind);
    m_memberIndexes.Add((uint16_t)memberIndex);
    m_rowNames.Insert(name, -1, 1);
#if !MIVOKA_DIAGNOSTIC
    m_rowLabels.Add(nullptr);
#endif
    m_hidden.Add(hidden);
    m_callers.Add(nullptr);
    m_returns.Add(returnSlot);
    m_paramCounts.Add(paramCount);
    m_defaultCounts.Add(defaultCount);
    m_slots.Add(slots);
    m_code.Add(nullptr);
}

// Builds the slot for one parameter of a built-in row and counts it in defaultCount if it has a
// default. Its type was checked by AddFunction before, so FindClass finds it here.
PObjectInfo* PObjectDefinition::MakeParam(const PMemberParam& param, int* defaultCount) const
{
    PObjectInfo* slot = new PObjectInfo;
    slot->SetKind(SLOT_PARAMETER);
    slot->SetDefinition(FindClass(param.type));
    slot->SetName(param.name ? param.name : "");
    slot->SetAutoCreate(false);
    slot->SetAssignable(false);
    slot->SetHint(this, param.hint);
    if (!param.hasDefault)
        return slot;

    (*defaultCount)++;
    slot->SetHasDefault(true);
    SValue& value = slot->DefaultValue();
    const char* text = param.defaultText ? param.defaultText : "";
    // The value's name carries the default as source text. For the string types defaultText is the
    // value itself, so abc is stored as abc and named "abc" with its quotes; for Integer and Float
    // the value comes from its own field and the text is only the name.
    switch (param.type) {
    case TYPE_INTEGER:
        value.SetInt(param.defaultInt);
        value.SetName(text);
        break;
    case TYPE_FLOAT:
        value.SetFloat(param.defaultFloat);
        value.SetName(text);
        break;
    case TYPE_STRING:
        value.SetString(text);
        value.SetName(Quoted(text).GetBuffer());
        break;
    case TYPE_UNISTRING:
        value.SetUniString(SUniString(text).GetBuffer());
        value.SetName(Quoted(text).GetBuffer());
        break;
    // Any other type is passed as an object, for which null is the one possible default.
    default:
        value.SetInt(0);
        value.SetName("null");
        break;
    }
    return slot;
}

// Adds one built-in row. All checks come before the first allocation, so false means that nothing
// was added and nothing has to be undone.
bool PObjectDefinition::AddFunction(int kind, int memberIndex, const char* name,
                                    ClassTypeCode returnType, const char* returnHint,
                                    int paramCount, const PMemberParam* params)
{
    // The rows of a waiting table go in first, so the new row is numbered after them. While the
    // table itself is being added this call returns at once.
    MakeTableRows();
    if (paramCount < 0 || (paramCount > 0 && !params))
        return false;
    if (!CheckNewRow(kind, memberIndex, name, returnType))
        return false;
    // Every parameter type is checked before anything is appended: a row
    // refused half-way would leave the parallel row lists of unequal length.
    for (int i = 0; i < paramCount; i++) {
        if (!FindClass(params[i].type))
            return false;
    }

#if MIVOKA_DIAGNOSTIC
    SString rowName(name);
#else
    // Made before AppendRow, since the name depends on the number of rows there are so far.
    SString rowName = MakeReleaseRowName();
#endif
    PObjectInfo* returnSlot = new PObjectInfo;
    returnSlot->SetKind(SLOT_RETURN);
    returnSlot->SetDefinition(FindClass(returnType));
    returnSlot->SetHint(this, returnHint);

    int defaultCount = 0;
    SArray<PObjectInfo*>* slots = new SArray<PObjectInfo*>;
    for (int i = 0; i < paramCount; i++)
        slots->Add(MakeParam(params[i], &defaultCount));
    AppendRow(kind, memberIndex, rowName.GetBuffer(), false, returnSlot, paramCount,
              defaultCount, slots);
#if !MIVOKA_DIAGNOSTIC
    // Replaces the null AppendRow has just added. Only the pointer is kept, so the name has to
    // live as long as the row.
    m_rowLabels.GetLast() = name;
#endif
    return true;
}

// The readable name of a built-in row even in the release build, where RowName gives the generated
// one. Rows from AddUserFunction have no label and fall back to their row name.
SString PObjectDefinition::GetRowLabel(int row) const
{
    if (!IsRowValid(row))
        return SString("");
#if !MIVOKA_DIAGNOSTIC
    if (const char* label = m_rowLabels.Get(row))
        return SString(label);
#endif
    return RowName(row);
}

// The position in the table becomes the member index. A refused row doesn't stop the rest, so the
// two numbers can part: if the second of three rows is refused in an empty class, the third
// becomes row 1 with member index 2.
bool PObjectDefinition::AddMembers(const PMemberRow* rows, int count)
{
    MakeTableRows();
    bool ok = true;
    for (int i = 0; i < count; i++) {
        const PMemberRow& row = rows[i];
        if (!AddFunction(row.kind, i, row.name, row.returnType, row.returnHint, row.paramCount,
                         row.params))
            ok = false;
    }
    return ok;
}

namespace {

// Rows of different classes may be asked for from several script threads at
// once; the thread holding the lock makes them.
SRWLOCK g_tableRowsLock = SRWLOCK_INIT;
// The id of the thread that is making rows, 0 while there is none. An SRW lock can't be taken
// twice by the same thread, so the maker has to recognise its own nested calls.
DWORD g_tableRowsMaker = 0;

}  // namespace

// Stores the table without copying it, so it has to stay valid until its rows are made. An earlier
// table is made into rows first, as just one can wait at a time.
void PObjectDefinition::SetMemberTable(const PMemberRow* rows, int count)
{
    MakeTableRows();
    if (!rows || count <= 0)
        return;
    m_memberTableCount = count;
    // Published after the count and with release order, so a thread that reads the new pointer
    // with acquire order also sees the count that belongs to it.
    __atomic_store_n(&m_memberTable, rows, __ATOMIC_RELEASE);
}

// Makes the waiting rows once, however many threads ask. Relaxed access to the maker's id is
// enough: a thread compares it with its own id, which no other thread ever stores.
void PObjectDefinition::MakeRowsOfTable() const
{
    PObjectDefinition* self = const_cast<PObjectDefinition*>(this);
    DWORD thread = GetCurrentThreadId();
    // Adding a row asks about the rows made so far; the maker answers
    // those questions from what it has.
    if (__atomic_load_n(&g_tableRowsMaker, __ATOMIC_RELAXED) == thread) {
        // A nested call for the class being filled does nothing. One for another class, such as
        // the base that CheckOverrides asks about, makes that class's rows right away, as this
        // thread holds the lock already.
        if (!m_addingTableRows)
            self->AddRowsOfTable();
        return;
    }
    AcquireSRWLockExclusive(&g_tableRowsLock);
    __atomic_store_n(&g_tableRowsMaker, thread, __ATOMIC_RELAXED);
    // AddRowsOfTable reads the table pointer again under the lock; a thread that had to wait may
    // find null there, because the rows have been made meanwhile.
    self->AddRowsOfTable();
    __atomic_store_n(&g_tableRowsMaker, 0, __ATOMIC_RELAXED);
    ReleaseSRWLockExclusive(&g_tableRowsLock);
}

void PObjectDefinition::AddRowsOfTable()
{
    const PMemberRow* rows = m_memberTable;
    if (!rows)
        return;
    // Set before AddMembers, whose own calls of MakeTableRows would otherwise start the same table
    // again.
    m_addingTableRows = true;
    AddMembers(rows, m_memberTableCount);
    // The postponed map is built once this class's rows exist, and still under the flag, since
    // CheckOverrides asks for those rows itself.
    if (m_overridesWaiting) {
        m_overridesWaiting = false;
        CheckOverrides(nullptr);
    }
    m_addingTableRows = false;
    // Cleared last and with release order: a thread that reads null with acquire order finds the
    // rows and the override map complete.
    __atomic_store_n(&m_memberTable, nullptr, __ATOMIC_RELEASE);
}

// Remembers the member index, not the row number, of a constructor, destructor or loop. An
// ordinary name passes with nothing noted. A special one must be a plain function without result
// or parameters, and the loop belongs to the class Application alone; otherwise false makes
// AddUserFunction refuse the row.
bool PObjectDefinition::NoteSpecialRow(int kind, int memberIndex, const char* name,
                                       ClassTypeCode returnType, int paramCount)
{
    SString text(name);
    int* field = nullptr;
    if (text == kConstructorName)
        field = &m_constructor;
    else if (text == kDestructorName)
        field = &m_destructor;
    else if (text == kLoopName)
        field = &m_loop;
    if (!field)
        return true;
    if (kind != ROW_FUNCTION || returnType != TYPE_VOID || paramCount != 0)
        return false;
    if (field == &m_loop && !(m_name == "Application"))
        return false;
    *field = memberIndex;
    return true;
}

// Adds a row declared in a script. The lists run in parallel, with entry 0 for the function and
// entry i for parameter i: types of Integer, String, Float describe a function that returns
// Integer and takes a String and a Float. Hints and defaults may be null or shorter than the
// types.
bool PObjectDefinition::AddUserFunction(int kind, int memberIndex, const SStringArray& names,
                                        const SArray<ClassTypeCode>& types,
                                        const SStringArray* hints,
                                        const SArray<SValue*>* defaults, bool hidden)
{
    MakeTableRows();
    if (names.GetCount() < 1 || types.GetCount() < 1)
        return false;
    SString name = names.Get(0);
    int paramCount = types.GetCount() - 1;
    if (!CheckNewRow(kind, memberIndex, name.GetBuffer(), types.Get(0)))
        return false;
    if (!AreTypesRegistered(types.GetBuffer() + 1, paramCount))
        return false;
    // The last check, because it already stores the member index: no later refusal can leave a
    // constructor noted that has no row.
    if (!NoteSpecialRow(kind, memberIndex, name.GetBuffer(), types.Get(0), paramCount))
        return false;

    PObjectInfo* returnSlot = new PObjectInfo;
    returnSlot->SetKind(SLOT_RETURN);
    returnSlot->SetDefinition(FindClass(types.Get(0)));
    if (hints && hints->GetCount() > 0 && hints->Get(0).GetLength() > 0)
        returnSlot->SetHint(this, hints->Get(0).GetBuffer());

    int defaultCount = 0;
    SArray<PObjectInfo*>* slots = new SArray<PObjectInfo*>;
    for (int i = 1; i <= paramCount; i++) {
        PObjectInfo* slot = new PObjectInfo;
        PObjectDefinition* type = FindClass(types.Get(i));
        slot->SetKind(SLOT_PARAMETER);
        slot->SetDefinition(type);
        slot->SetName(i < names.GetCount() ? names.Get(i).GetBuffer() : "");
        slot->SetAutoCreate(false);
        slot->SetAssignable(false);
        if (hints && i < hints->GetCount() && hints->Get(i).GetLength() > 0)
            slot->SetHint(this, hints->Get(i).GetBuffer());
        // A missing or null entry means that the parameter has no default. The given value is
        // copied into the slot and stays with the caller.
        SValue* given = (defaults && i < defaults->GetCount()) ? defaults->Get(i) : nullptr;
        if (given) {
            slot->SetHasDefault(true);
            defaultCount++;
            SValue& value = slot->DefaultValue();
            value.SetName(given->GetName().GetBuffer());
            // The value is converted to the parameter's declared type, whatever type the given one
            // has. An object parameter gets null, and the name copied above is replaced to match.
            switch (type->GetTypeCode()) {
            case TYPE_INTEGER: value.SetInt(given->GetInteger()); break;
            case TYPE_FLOAT: value.SetFloat(given->GetFloat()); break;
            case TYPE_STRING: value.SetString(given->GetString().GetBuffer()); break;
            case TYPE_UNISTRING: value.SetUniString(given->GetUniString().GetBuffer()); break;
            default:
                value.SetInt(0);
                value.SetName("null");
                break;
            }
        }
        slots->Add(slot);
    }
    AppendRow(kind, memberIndex, name.GetBuffer(), hidden, returnSlot, paramCount, defaultCount,
              slots);
    return true;
}

void PObjectDefinition::SetHidden(int row, bool hidden)
{
    if (IsRowValid(row))
        m_hidden.Set(row, hidden);
}

void PObjectDefinition::SetCallerClass(int row, PObjectDefinition* caller)
{
    if (IsRowValid(row))
        m_callers.Set(row, caller);
}

int PObjectDefinition::GetFunctionKind(int row) const
{
    return IsRowValid(row) ? m_kinds.Get(row) : 0;
}

int PObjectDefinition::GetMemberIndex(int row) const
{
    return IsRowValid(row) ? (int)m_memberIndexes.Get(row) : -1;
}

SString PObjectDefinition::GetFunctionName(int row) const
{
    return IsRowValid(row) ? RowName(row) : SString("");
}

bool PObjectDefinition::IsHidden(int row) const
{
    return IsRowValid(row) && m_hidden.Get(row);
}

PObjectDefinition* PObjectDefinition::GetCallerClass(int row) const
{
    return IsRowValid(row) ? m_callers.Get(row) : nullptr;
}

PObjectInfo* PObjectDefinition::GetReturnInfo(int row) const
{
    return IsRowValid(row) ? m_returns.Get(row) : nullptr;
}

int PObjectDefinition::GetParamCount(int row) const
{
    return IsRowValid(row) ? m_paramCounts.Get(row) : 0;
}

int PObjectDefinition::GetDefaultCount(int row) const
{
    return IsRowValid(row) ? m_defaultCounts.Get(row) : 0;
}

// An invalid row has a parameter count of 0, so the index check refuses it too, before m_slots is
// touched.
PObjectInfo* PObjectDefinition::GetParam(int row, int index) const
{
    if (index < 0 || index >= GetParamCount(row))
        return nullptr;
    return m_slots.Get(row)->Get(index);
}

int PObjectDefinition::GetSlotCount(int row) const
{
    return IsRowValid(row) ? m_slots.Get(row)->GetCount() : 0;
}

// Unlike GetParam this reaches the locals as well; an invalid row has 0 slots and is refused by
// the same check.
PObjectInfo* PObjectDefinition::GetSlot(int row, int index) const
{
    if (index < 0 || index >= GetSlotCount(row))
        return nullptr;
    return m_slots.Get(row)->Get(index);
}

PCodeInfo* PObjectDefinition::GetCode(int row) const
{
    return IsRowValid(row) ? m_code.Get(row) : nullptr;
}

// Takes over the code in every case: for an invalid row it is deleted at once, so the caller must
// not use it after the call unless the row is known to exist.
void PObjectDefinition::SetCode(int row, PCodeInfo* code)
{
    if (!IsRowValid(row)) {
        delete code;
        return;
    }
    // Setting the code a row already has must not delete it, or the row would keep a dangling
    // pointer.
    if (m_code.Get(row) != code)
        delete m_code.Get(row);
    m_code.Set(row, code);
}

void PObjectDefinition::SetFunctionName(int row, const char* name)
{
    // The base class's Get gives the pointer to the stored string, so the name is changed in place
    // and the row keeps its number.
    if (IsRowValid(row))
        *m_rowNames.SArray<SString*>::Get(row) = name ? name : "";
}

// Gives this class's row that replaces the base's row, or -1 if there is none. The waiting rows
// are made first, because the map may be waiting with them.
int PObjectDefinition::GetOverride(int baseRow) const
{
    MakeTableRows();
    if (baseRow < 0 || baseRow >= m_overrides.GetCount())
        return -1;
    return m_overrides.Get(baseRow);
}

int PObjectDefinition::FindFunction(const char* name) const
{
    if (!name)
        return -1;
    for (int row = 0, count = GetFunctionCount(); row < count; row++) {
        if (RowName(row) == name)
            return row;
    }
    return -1;
}

int PObjectDefinition::FindRowByMemberIndex(int memberIndex) const
{
    for (int row = 0, count = GetFunctionCount(); row < count; row++) {
        if ((int)m_memberIndexes.Get(row) == memberIndex)
            return row;
    }
    return -1;
}

// Kind 0 accepts any kind, but just functions are inherited: a search for an event or a message
// ends in this class, and the search in the base asks for ROW_FUNCTION. A row with the name but
// the wrong kind ends the search too, so it hides a base function of that name.
int PObjectDefinition::FindInheritedFunction(PObjectDefinition** holder, const char* name,
                                             int kind)
{
    int row = FindFunction(name);
    if (row < 0) {
        if ((kind == 0 || kind == ROW_FUNCTION) && m_base)
            return m_base->FindInheritedFunction(holder, name, ROW_FUNCTION);
        return -1;
    }
    if (kind != 0 && GetFunctionKind(row) != kind)
        return -1;
    if (holder)
        *holder = this;
    return row;
}

// Finds where a function was first declared. If A, its child B and B's child C all have Draw, a
// search from C finds C's row, then B's, then A's, and gives A's. The walk ends at the first class
// whose bases have no match.
int PObjectDefinition::FindBaseMostFunction(PObjectDefinition** holder, const char* name,
                                            int kind)
{
    PObjectDefinition* cls = nullptr;
    int row = FindInheritedFunction(&cls, name, kind);
    if (row < 0)
        return -1;
    while (cls->m_base) {
        PObjectDefinition* deeper = nullptr;
        int deeperRow = cls->m_base->FindInheritedFunction(&deeper, name, kind);
        if (deeperRow < 0)
            break;
        cls = deeper;
        row = deeperRow;
    }
    if (holder)
        *holder = cls;
    return row;
}

// With a table still waiting, the comparison is put off so that the rows needn't be made yet. The
// old map is emptied, and AddRowsOfTable builds the new one when the rows are first needed.
void PObjectDefinition::CheckBuiltinOverrides()
{
    if (!m_memberTable) {
        CheckOverrides(nullptr);
        return;
    }
    m_overrides.RemoveAll();
    m_overridesWaiting = true;
}

// Builds the map with one entry for each base row, in order. If the base has Draw, Move and Size
// and this class has just Size, as its row 0, the map is -1, -1, 0. A mismatch is reported through
// errors in the diagnostic build, not through the result.
bool PObjectDefinition::CheckOverrides(SArray<PBug*>* errors)
{
    m_overrides.RemoveAll();
    if (!m_base)
        return true;
    for (int baseRow = 0; baseRow < m_base->GetFunctionCount(); baseRow++) {
        if (m_base->GetFunctionKind(baseRow) != ROW_FUNCTION) {
            // Events and messages can't be overridden, but they still take an entry, as the map is
            // indexed by base row.
            m_overrides.Add(-1);
            continue;
        }
        int row = FindFunction(m_base->RowName(baseRow).GetBuffer());
        int code = 0;
        if (row >= 0) {
            // An override has to agree with the base row in the hidden flag, the number and types
            // of the parameters and the return type. The first difference sets the code and skips
            // the later checks.
            if (IsHidden(row) != m_base->IsHidden(baseRow))
                code = 2095;
            else if (GetParamCount(row) != m_base->GetParamCount(baseRow))
                code = 2101;
            for (int i = 0; code == 0 && i < GetParamCount(row); i++) {
                if (GetParam(row, i)->GetTypeCode() != m_base->GetParam(baseRow, i)->GetTypeCode())
                    code = 2101;
            }
            if (code == 0 &&
                GetReturnInfo(row)->GetTypeCode() != m_base->GetReturnInfo(baseRow)->GetTypeCode())
                code = 2120;
        }
        if (code != 0) {
#if MIVOKA_DIAGNOSTIC
            // Kind 2 without a file or a position: the mismatch is the
            // class's, not a line's.
            PBug::RaiseCompileError(errors, code, "", 0xFFFFFFFFu,
                                    code == 2095 ? m_base->GetName().GetBuffer() : "",
                                    m_name.GetBuffer());
#endif
            // The map ends before the row that doesn't match; GetOverride gives -1 for that row
            // and all after it.
            return true;
        }
        m_overrides.Add(row);
    }
    return true;
}

// ---------------------------------------------------------------- objects

PObject* PObjectDefinition::Instantiate()
{
    // An object is a chain of parts, one for each class, built from the base down: for C derived
    // from B derived from A, the parts of A, B and C are made in that order. The caller gets the
    // part of this class, the most derived one.
    PObject* basePart = nullptr;
    if (m_base) {
        basePart = m_base->Instantiate();
        if (!basePart)
            return nullptr;
    }
    PObject* part = m_factory ? m_factory(this) : nullptr;
    if (!part) {
        // The base parts exist already when this class's part can't be made, so they are deleted
        // here; the caller gets null and has nothing to release.
        if (basePart)
            PObject::DeleteObject(basePart, true);
        return nullptr;
    }
    if (basePart) {
        // The link goes both ways, so either part can be reached from the other.
        basePart->SetDerivedPart(part);
        part->SetBasePart(basePart);
    }
    return part;
}

// ---------------------------------------------------------------- module and names

void PObjectDefinition::SetModuleInfo(bool prefix, const char* file, bool control)
{
    m_modulePrefix = prefix;
    m_moduleFile = file ? file : "";
    m_moduleControl = control;
}

// Loads the DLL of a module class and starts it. False also comes back when it is loaded already
// or the class is no module class. A DLL without Mivoka_Init, or whose init reports failure, is
// given up again.
bool PObjectDefinition::InitModuleClass()
{
    if (GetOrigin() != ORIGIN_MODULE || m_moduleDll)
        return false;
    SDll* dll = new SDll;
    if (!dll->Load(m_moduleFile.GetBuffer() ? m_moduleFile.GetBuffer() : "")) {
        delete dll;
        return false;
    }
    ModuleInitFn init = reinterpret_cast<ModuleInitFn>(dll->GetProc("Mivoka_Init"));
    if (!init || !init()) {
        delete dll;
        return false;
    }
    // Stored only after a successful init, so UninitModuleClass calls Mivoka_Uninit just for a
    // module that was started.
    m_moduleDll = dll;
    return true;
}

// Mivoka_Uninit has to run before the SDll object is deleted, since its code lies in that DLL. The
// pointer is then cleared, which makes a second call harmless and lets InitModuleClass load the
// module again.
void PObjectDefinition::UninitModuleClass()
{
    if (!m_moduleDll)
        return;
    ModuleUninitFn uninit = reinterpret_cast<ModuleUninitFn>(m_moduleDll->GetProc("Mivoka_Uninit"));
    if (uninit)
        uninit();
    delete m_moduleDll;
    m_moduleDll = nullptr;
}

// Names and texts are two parallel lists; null is stored as an empty string so that both grow by
// one each time.
void PObjectDefinition::AddDeclaredName(const char* name, const char* text)
{
    m_declaredNames.Insert(name ? name : "", -1, 1);
    m_declaredTexts.Insert(text ? text : "", -1, 1);
}

// With a name added twice, the text added first is found. An unknown name gives an empty text, the
// same as a name declared without one.
SString PObjectDefinition::GetDeclaredText(const char* name) const
{
    for (int i = 0; i < m_declaredNames.GetCount(); i++) {
        if (m_declaredNames.Get(i) == name)
            return m_declaredTexts.Get(i);
    }
    return SString("");
}

// ---------------------------------------------------------------- IDE support

#if MIVOKA_DIAGNOSTIC

int PObjectDefinition::ListMembers(SStringArray* list, bool methods, bool events, bool messages,
                                   bool thisClassOnly, bool includeHidden)
{
    if (!list)
        return 0;
    list->DeleteAll();
    // Goes from this class up to its bases, so a name already listed from a derived class is
    // skipped when a base has it too.
    for (PObjectDefinition* cls = this; cls; cls = thisClassOnly ? nullptr : cls->m_base) {
        bool own = cls == this;
        for (int row = 0; row < cls->GetFunctionCount(); row++) {
            if (cls->IsHidden(row) && !includeHidden)
                continue;
            const SString& name = cls->RowName(row);
            if (list->Find(name.GetBuffer(), 0, -1) >= 0)
                continue;
            int kind = cls->GetFunctionKind(row);
            int mark = 0;
            // The special rows are left out in any letter case, as they are not called by name
            // like other methods. An own method is marked differently from an inherited one;
            // events and messages are listed for this class alone.
            if (kind == ROW_FUNCTION && methods && name.CompareNoCase("Constructor") != 0 &&
                name.CompareNoCase("Destructor") != 0 && name.CompareNoCase("Loop") != 0)
                mark = own ? 257 : 1;
            else if (kind == ROW_EVENT && events && own)
                mark = 258;
            else if (kind == ROW_MESSAGE && messages && own)
                mark = 259;
            if (mark == 0)
                continue;
            int index = list->Insert(name.GetBuffer(), -1, 1);
            SString* added = list->GetBuffer()[index];
            added->SetData(mark);
            // The field holds the type code of the class that declares the row, stored as a number
            // in a pointer; it must not be followed.
            added->SetUserPointer((void*)(uintptr_t)cls->GetTypeCode());
        }
    }
    return list->GetCount();
}

// Steps through the rows of one kind in the order of their names: null or an empty name gives the
// first, a row's name gives the next, and -1 ends the walk. With rows Size, Draw, Move the calls
// give 1, then 2 for Draw, 0 for Move and -1 for Size.
int PObjectDefinition::GetNextFunctionByName(const char* name, int kind) const
{
    bool fromStart = !name || !*name;
    if (!fromStart) {
        int named = FindFunction(name);
        if (named < 0 || GetFunctionKind(named) != kind)
            return -1;
    }
    int best = -1;
    for (int row = 0; row < GetFunctionCount(); row++) {
        if (GetFunctionKind(row) != kind)
            continue;
        const SString& candidate = RowName(row);
        if (!fromStart && !(candidate > name))
            continue;
        if (best < 0 || candidate < RowName(best))
            best = row;
    }
    return best;
}

// Builds the declaration and notes where its pieces lie, each as end << 16 | start. In "Integer
// Box.Add(Integer a)" the pieces are 0 to 7, 8 to 12 for "Box.", 12 to 15 and 16 to 25. Spaces
// between pieces, commas and brackets belong to none.
SString PObjectDefinition::GetSignature(int row, SArray<uint32_t>* positions) const
{
    SString text("");
    if (!IsRowValid(row))
        return text;
    PObjectInfo* returnSlot = GetReturnInfo(row);
    int start = 0;
    if (returnSlot->GetDefinition() && !returnSlot->GetDefinition()->IsVoid()) {
        text += returnSlot->GetTypeName().GetBuffer();
        if (positions)
            positions->Add(((uint32_t)text.GetLength() << 16) | 0);
        text += " ";
    } else if (positions) {
        // A function without a result still gets an entry, so parameter i is found at entry 3 + i
        // in each signature. For a global class the entry for the class name is likewise there but
        // empty.
        positions->Add(0);
    }
    start = text.GetLength();
    if (!IsGlobal()) {
        text += m_name.GetBuffer();
        text += ".";
    }
    if (positions)
        positions->Add(((uint32_t)text.GetLength() << 16) | (uint32_t)start);
    start = text.GetLength();
    text += RowName(row).GetBuffer();
    if (positions)
        positions->Add(((uint32_t)text.GetLength() << 16) | (uint32_t)start);
    text += "(";
    for (int i = 0; i < GetParamCount(row); i++) {
        if (i > 0)
            text += ", ";
        start = text.GetLength();
        PObjectInfo* param = GetParam(row, i);
        text += param->GetTypeName().GetBuffer();
        text += " ";
        text += param->GetName().GetBuffer();
        if (param->HasDefault()) {
            text += " = ";
            text += param->GetDefaultText().GetBuffer();
        }
        if (positions)
            positions->Add(((uint32_t)text.GetLength() << 16) | (uint32_t)start);
    }
    text += ")";
    return text;
}

// The source text of a neutral result for the row's return type; other classes give null. An
// invalid row has no return slot and is treated like a function without a result.
SString PObjectDefinition::GetDefaultReturnText(int row) const
{
    PObjectInfo* returnSlot = GetReturnInfo(row);
    switch (returnSlot ? returnSlot->GetTypeCode() : TYPE_VOID) {
    case TYPE_FLOAT: return SString("0.0");
    case TYPE_INTEGER: return SString("0");
    case TYPE_STRING:
    case TYPE_UNISTRING: return SString("\"\"");
    case TYPE_VOID: return SString("");
    default: return SString("null");
    }
}

#endif  // MIVOKA_DIAGNOSTIC
