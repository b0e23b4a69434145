// The program's plug-in module classes: read from each module's exported
// lists while the program is compiled, and their libraries loaded again
// for the run.
#include <stdlib.h>
#include <string.h>

#include "ModuleInterface.h"
#include "NameRules.h"
#include "PApp.h"
#include "PBug.h"
#include "PObjModule.h"
#include "PObjectDefinition.h"
#include "SDll.h"

namespace {

// More parameters than a row can hold mean a damaged list.
const int kMaxParams = 64;

bool Refuse(SArray<PBug*>* errors, const char* path)
{
#if MIVOKA_DIAGNOSTIC
    PBug::RaiseCompileError(errors, 2320, "", 0xFFFF, path ? path : "");
#endif
    return false;
}

// A module's name: "Pok_" or "Ext_" and at least one more character, as an
// identifier.
bool IsModuleName(const char* name)
{
    if (!name || strlen(name) < 5)
        return false;
    if (strncmp(name, "Pok_", 4) != 0 && strncmp(name, "Ext_", 4) != 0)
        return false;
    return IsIdentifier(name);
}

ClassTypeCode ModuleTypeCode(int position)
{
    return ((ClassTypeCode)ORIGIN_MODULE << 24) | ((ClassTypeCode)((position / 256) & 0xFF) << 8) |
           (ClassTypeCode)(position % 255);
}

// One exported list, slot by slot. A built module's slots are all texts;
// an external module keeps its numbers in the slots themselves.
class ListReader {
public:
    ListReader(const char** slots, bool external) : m_slots(slots), m_external(external) {}

    // Only the first slot of a row can end the list: inside a row of an
    // external module a 0 is a number. A built module's row cut short by
    // the end reads as empty texts and zeros, and the reader stays there.
    bool AtEnd() const { return !m_slots || m_slots[m_index] == nullptr; }
    const char* Text()
    {
        if (!m_slots)
            return "";
        const char* slot = m_slots[m_index];
        if (slot || m_external)
            m_index++;
        return slot ? slot : "";
    }
    int64_t Number()
    {
        if (!m_slots)
            return 0;
        const char* slot = m_slots[m_index];
        if (m_external) {
            m_index++;
            return (int32_t)(intptr_t)slot;
        }
        if (!slot)
            return 0;
        m_index++;
        return _atoi64(slot);
    }
    // An Integer value: the built module's text kept as its text form.
    int64_t Integer(SString* text)
    {
        if (!m_external) {
            const char* slot = m_slots ? m_slots[m_index] : nullptr;
            *text = slot ? slot : "0";
            return Number();
        }
        int64_t value = Number();
        char buffer[32];
        _i64toa(value, buffer, 10);
        *text = buffer;
        return value;
    }

private:
    const char** m_slots;
    bool m_external;
    int m_index = 0;
};

ClassTypeCode ReturnTypeOf(int64_t digit)
{
    switch (digit) {
    case MODULE_INTEGER: return TYPE_INTEGER;
    case MODULE_FLOAT: return TYPE_FLOAT;
    case MODULE_STRING: return TYPE_STRING;
    case MODULE_UNISTRING: return TYPE_UNISTRING;
    default: return TYPE_VOID;
    }
}

ClassTypeCode ParamTypeOf(int64_t digit)
{
    switch (digit) {
    case MODULE_INTEGER: return TYPE_INTEGER;
    case MODULE_FLOAT: return TYPE_FLOAT;
    case MODULE_UNISTRING: return TYPE_UNISTRING;
    default: return TYPE_STRING;
    }
}

SString Quoted(const char* text)
{
    SString quoted = "\"";
    quoted += text;
    quoted += "\"";
    return quoted;
}

void AddConstants(PObjectDefinition* cls, ListReader list)
{
    while (!list.AtEnd()) {
        int64_t type = list.Number();
        SString name = list.Text();
        switch (type) {
        case MODULE_INTEGER: {
            SString text;
            int64_t value = list.Integer(&text);
            cls->AddConstant(name.GetBuffer(), value, false, text.GetBuffer(), false);
            break;
        }
        case MODULE_FLOAT: {
            const char* text = list.Text();
            cls->AddFloatConstant(name.GetBuffer(), atof(text), false, text, false);
            break;
        }
        case MODULE_STRING: {
            const char* text = list.Text();
            cls->AddStringConstant(name.GetBuffer(), text, false, Quoted(text).GetBuffer(), false);
            break;
        }
        default:
            list.Text();
            break;
        }
    }
}

// "Name@7" names the member index; a name without it takes the counter's.
SString SplitMemberName(const char* text, int* memberIndex, int* counter)
{
    const char* at = strchr(text, '@');
    if (!at) {
        *memberIndex = (*counter)++;
        return SString(text);
    }
    *memberIndex = atoi(at + 1);
    SString name(text);
    return name.Left((int)(at - text));
}

SValue* DefaultOf(ClassTypeCode type, ListReader& list)
{
    SValue* value = new SValue;
    if (type == TYPE_INTEGER) {
        SString text;
        value->SetInt(list.Integer(&text));
        value->SetName(text.GetBuffer());
        return value;
    }
    const char* text = list.Text();
    if (type == TYPE_FLOAT) {
        value->SetFloat(atof(text));
        value->SetName(text);
    } else {
        if (type == TYPE_UNISTRING) {
            wchar_t* wide = SString(text).ToWide();
            value->SetUniString(wide);
            delete[] wide;
        } else
            value->SetString(text);
        value->SetName(Quoted(text).GetBuffer());
    }
    return value;
}

void DeleteDefaults(SArray<SValue*>& defaults)
{
    for (int i = 0; i < defaults.GetCount(); i++)
        delete defaults.Get(i);
    defaults.RemoveAll();
}

// One function or event row of an exported list.
struct ModuleRow {
    int memberIndex = 0;
    SStringArray names;
    SArray<ClassTypeCode> types;
    SArray<SValue*> defaults;

    ~ModuleRow() { DeleteDefaults(defaults); }
};

// Function rows carry four slots per parameter, event rows two.
void ReadRow(ListReader& list, int kind, int* counter, ModuleRow* row)
{
    row->names.Add(SplitMemberName(list.Text(), &row->memberIndex, counter));
    row->types.Add(ReturnTypeOf(list.Number()));
    int64_t count = list.Number();
    row->defaults.Add(nullptr);
    for (int64_t i = 0; i < count && i < kMaxParams; i++) {
        ClassTypeCode type = ParamTypeOf(list.Number());
        row->types.Add(type);
        row->names.Add(SString(list.Text()));
        if (kind == ROW_EVENT) {
            row->defaults.Add(nullptr);
            continue;
        }
        bool hasDefault = list.Number() != 0;
        SValue* value = DefaultOf(type, list);
        if (!hasDefault) {
            delete value;
            value = nullptr;
        }
        row->defaults.Add(value);
    }
}

bool AddRows(PObjectDefinition* cls, ListReader list, int kind, int* counter)
{
    while (!list.AtEnd()) {
        ModuleRow row;
        ReadRow(list, kind, counter, &row);
        bool added = cls->AddUserFunction(kind, row.memberIndex, row.names, row.types, nullptr,
                                          &row.defaults, false);
        if (!added && !MIVOKA_DIAGNOSTIC)
            return false;
    }
    return true;
}

char DigitOf(ClassTypeCode type)
{
    switch (type) {
    case TYPE_VOID: return '0' + MODULE_VOID;
    case TYPE_INTEGER: return '0' + MODULE_INTEGER;
    case TYPE_FLOAT: return '0' + MODULE_FLOAT;
    case TYPE_STRING: return '0' + MODULE_STRING;
    case TYPE_UNISTRING: return '0' + MODULE_UNISTRING;
    default: return '0';
    }
}

// The types this host would pass and expect for each row, against those
// the module's program reads and returns: a header changed after the build
// would make the host hand a number where the module reads a text pointer.
bool RowsAgree(ListReader list, int kind, int* counter, ModuleMemberTypesFn memberTypes)
{
    while (!list.AtEnd()) {
        ModuleRow row;
        ReadRow(list, kind, counter, &row);
        SString digits;
        for (int i = 0; i < row.types.GetCount(); i++)
            digits += DigitOf(row.types.Get(i));
        const char* own = memberTypes(row.memberIndex);
        if (!own || digits != own)
            return false;
    }
    return true;
}

// A built module whose runtime answers its members' types must agree with
// its lists; an external module, or one built before its runtime answered
// them, is taken at its word.
bool ModuleTypesAgree(SDll* library, bool built)
{
    ModuleMemberTypesFn memberTypes = (ModuleMemberTypesFn)library->GetProc("Mivoka_GetMemberTypes");
    if (!built || !memberTypes)
        return true;
    int counter = 0;
    ModuleListFn functions = (ModuleListFn)library->GetProc("Mivoka_GetFunctions");
    ModuleListFn events = (ModuleListFn)library->GetProc("Mivoka_GetEvents");
    if (functions && !RowsAgree(ListReader(functions(), false), ROW_FUNCTION, &counter, memberTypes))
        return false;
    return !events || RowsAgree(ListReader(events(), false), ROW_EVENT, &counter, memberTypes);
}

}  // namespace

bool PApp::LoadModules(const SStringArray* paths, SArray<PBug*>* errors)
{
    SDll library;
    for (int i = 0; paths && i < paths->GetCount(); i++) {
        SString path = paths->Get(i);
        if (!LoadModule(&library, path.GetBuffer(), i, errors) && !MIVOKA_DIAGNOSTIC) {
            library.Free();
            return false;
        }
    }
    library.Free();
    return true;
}

bool PApp::LoadModule(SDll* library, const char* path, int position, SArray<PBug*>* errors)
{
    if (!path || !library->Load(path))
        return Refuse(errors, path);
    ModuleTextFn version = (ModuleTextFn)library->GetProc("Mivoka_GetSDKVersion");
    ModuleTextFn getName = (ModuleTextFn)library->GetProc("Mivoka_GetName");
    ModuleIsControlFn isControl = (ModuleIsControlFn)library->GetProc("Mivoka_IsControl");
    if (!version || !getName || !isControl)
        return Refuse(errors, path);
    const char* versionText = version();
    const char* nameText = getName();
    if (!versionText || strcmp(versionText, "1.0") != 0 || !IsModuleName(nameText))
        return Refuse(errors, path);
    SString name(nameText);
    bool built = strncmp(nameText, "Pok_", 4) == 0;
    if (!ModuleTypesAgree(library, built))
        return Refuse(errors, path);

    PObjectDefinition* cls = new PObjectDefinition(this, ModuleTypeCode(position),
                                                   name.GetBuffer(), "");
    cls->SetModuleInfo(built, path, isControl());
    ModuleListFn constants = (ModuleListFn)library->GetProc("Mivoka_GetConstants");
    if (constants)
        AddConstants(cls, ListReader(constants(), !built));
    PObjModule::DefineClass(cls);
    if (!AddDefinition(cls)) {
        delete cls;
        return Refuse(errors, path);
    }
    PObjModule::DefineFunctions(cls);

    int counter = 0;
    ModuleListFn functions = (ModuleListFn)library->GetProc("Mivoka_GetFunctions");
    ModuleListFn events = (ModuleListFn)library->GetProc("Mivoka_GetEvents");
    if (functions && !AddRows(cls, ListReader(functions(), !built), ROW_FUNCTION, &counter))
        return false;
    if (events && !AddRows(cls, ListReader(events(), !built), ROW_EVENT, &counter))
        return false;
    return true;
}
