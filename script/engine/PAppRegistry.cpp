// The class registry of a program context: every class descriptor in
// registration order, the built-in classes first.
#include "BuiltinClasses.h"
#include "PApp.h"
#include "PObject.h"
#include "PObjectDefinition.h"

// Keeps the class descriptors in one ordered list that the rest of the program walks by index,
// with a type-code map and a set of cached pointers as shortcuts into it. RegisterClasses fills
// the list from the built-in table, and DefineClassFunctions then attaches functions and members
// to the entries already there, so it has to run second. AddDefinition and RemoveDefinition keep
// list, map and cached pointers in step. The lookups report a miss as -1, nullptr or 0, and most
// of the others scan the list in registration order.
void PApp::RegisterClasses()
{
    DeleteDefinitions();
    // These members point into the registry just emptied. Each one CachedSlot can return must be
    // cleared here, or it would dangle until its class is registered again.
    m_void = m_global = m_integer = m_float = nullptr;
    m_string = m_uniString = m_value = m_pointer = nullptr;
    m_applicationDefinition = nullptr;
    m_pokApplicationDefinition = nullptr;

    // Table order becomes registry order, and WriteProgram builds the names of built-in rows from
    // that position, so reordering the table changes those names.
    for (int i = 0; i < GetRegisteredBuiltinCount(); i++) {
        const PBuiltinClass& row = *GetBuiltinClass(i);
        PObjectDefinition* definition;
        if (row.pseudo) {
            definition = new PObjectDefinition(this, row.typeCode, row.name, "");
        } else {
            // Starts with code 0 and no name; both must be filled in before AddDefinition, which
            // tests them for duplicates.
            definition = new PObjectDefinition(this, 0, "", "");
            DefineBuiltinClass(definition, row);
        }
        // A refused definition still belongs to the caller.
        if (!AddDefinition(definition))
            delete definition;
    }
}

void PApp::DefineClassFunctions()
{
    for (int i = 0; i < GetRegisteredBuiltinCount(); i++) {
        const PBuiltinClass& row = *GetBuiltinClass(i);
        if (row.pseudo)
            continue;
        PObjectDefinition* definition = FindDefinitionByTypeCode(row.typeCode);
        if (!definition)
            continue;
        PObject::DefineFunctions(definition);
        definition->SetMemberTable(row.members, row.memberCount);
    }
}

// Returns the member's address rather than its value, so adding and removing share one mapping
// from code to cached pointer. Most classes have no such member and give nullptr.
PObjectDefinition** PApp::CachedSlot(ClassTypeCode code)
{
    switch (code) {
    case TYPE_VOID: return &m_void;
    case TYPE_GLOBAL: return &m_global;
    case TYPE_INTEGER: return &m_integer;
    case TYPE_FLOAT: return &m_float;
    case TYPE_STRING: return &m_string;
    case TYPE_UNISTRING: return &m_uniString;
    case TYPE_VALUE: return &m_value;
    case TYPE_POINTER: return &m_pointer;
    case TYPE_APPLICATION: return &m_applicationDefinition;
    case TYPE_POKAPPLICATION: return &m_pokApplicationDefinition;
    default: return nullptr;
    }
}

// Takes ownership only on success. On nullptr, for a null argument or a code or name already
// registered, the caller still has to delete the definition.
PObjectDefinition* PApp::AddDefinition(PObjectDefinition* definition)
{
    if (!definition)
        return nullptr;
    if (IndexOfTypeCode(definition->GetTypeCode()) >= 0 ||
        IndexOfName(definition->GetName().GetBuffer()) >= 0)
        return nullptr;
    m_registry.Add(definition);
    // Assignment also overwrites a stale entry left under this code by a definition whose code has
    // since changed.
    m_typeIndex[definition->GetTypeCode()] = m_registry.GetCount() - 1;
    PObjectDefinition** cached = CachedSlot(definition->GetTypeCode());
    if (cached)
        *cached = definition;
    return definition;
}

void PApp::RemoveDefinition(int index)
{
    PObjectDefinition* definition = GetDefinition(index);
    if (!definition)
        return;
    // Must come before the delete, since the type code is read from the definition itself.
    PObjectDefinition** cached = CachedSlot(definition->GetTypeCode());
    if (cached && *cached == definition)
        *cached = nullptr;
    delete definition;
    m_registry.Remove(index, 1);
    // Removal moves every later definition down by one, so their stored positions are wrong until
    // the map is rebuilt. Rebuilding reads each entry, so the deleted one has to be out of the
    // list first.
    IndexTypeCodes();
}

void PApp::IndexTypeCodes()
{
    m_typeIndex.clear();
    for (int i = 0; i < m_registry.GetCount(); i++)
        m_typeIndex.emplace(m_registry.Get(i)->GetTypeCode(), i);
}

PObjectDefinition* PApp::GetDefinition(int index) const
{
    if (index < 0 || index >= m_registry.GetCount())
        return nullptr;
    return m_registry.Get(index);
}

SString PApp::GetDefinitionName(int index) const
{
    PObjectDefinition* definition = GetDefinition(index);
    return definition ? definition->GetName() : SString("");
}

ClassTypeCode PApp::GetDefinitionTypeCode(int index) const
{
    PObjectDefinition* definition = GetDefinition(index);
    return definition ? definition->GetTypeCode() : 0;
}

int PApp::GetDefinitionOrigin(int index) const
{
    return TypeCodeOrigin(GetDefinitionTypeCode(index));
}

int PApp::GetDefinitionCategory(int index) const
{
    PObjectDefinition* definition = GetDefinition(index);
    return definition ? definition->GetCategory() : 0;
}

int PApp::IndexOfName(const char* name) const
{
    if (!name)
        return -1;
    for (int i = 0; i < m_registry.GetCount(); i++) {
        if (m_registry.Get(i)->GetName() == name)
            return i;
    }
    return -1;
}

int PApp::IndexOfTypeCode(ClassTypeCode code) const
{
    // The map is only a hint: its position counts only if it is in range and the definition there
    // still has this code.
    auto known = m_typeIndex.find(code);
    if (known != m_typeIndex.end()) {
        int index = known->second;
        if (index < m_registry.GetCount() && m_registry.Get(index)->GetTypeCode() == code)
            return index;
    }
    // A definition whose code changed after it joined the registry.
    for (int i = 0; i < m_registry.GetCount(); i++) {
        if (m_registry.Get(i)->GetTypeCode() == code)
            return i;
    }
    return -1;
}

PObjectDefinition* PApp::FindDefinitionByName(const char* name) const
{
    if (!name || !*name)
        return nullptr;
    // A miss passes -1 on, which GetDefinition turns into nullptr.
    return GetDefinition(IndexOfName(name));
}

PObjectDefinition* PApp::FindDefinitionByTypeCode(ClassTypeCode code) const
{
    if (code == 0)
        return nullptr;
    return GetDefinition(IndexOfTypeCode(code));
}

PObjectDefinition* PApp::FindDefinitionByControlIndex(int index) const
{
    if (index == -1)
        return nullptr;
    for (int i = 0; i < m_registry.GetCount(); i++) {
        if (m_registry.Get(i)->GetControlIndex() == index)
            return m_registry.Get(i);
    }
    return nullptr;
}

// Steps through the classes in name order whatever their registry order: with B, A and C
// registered, null gives A, "A" gives B and "C" gives nullptr. A name that is no longer registered
// also ends the walk, so don't remove the current class before asking for the next.
PObjectDefinition* PApp::GetNextClassByName(const char* name) const
{
    bool fromStart = !name || !*name;
    if (!fromStart && IndexOfName(name) < 0)
        return nullptr;
    PObjectDefinition* best = nullptr;
    for (int i = 0; i < m_registry.GetCount(); i++) {
        PObjectDefinition* candidate = m_registry.Get(i);
        if (!fromStart && !(candidate->GetName() > name))
            continue;
        if (!best || candidate->GetName() < best->GetName())
            best = candidate;
    }
    return best;
}

// Finds a code but does not reserve it: a second call before AddDefinition returns the same one. 0
// means none was free.
ClassTypeCode PApp::GetFreeTypeCode(int origin) const
{
    for (int n = 1; n <= 65534; n++) {
        // The origin sits above bit 23. The remainder keeps the low byte at 254 or less, so n =
        // 300 gives 0x012D, and some values of n repeat a code already tried.
        ClassTypeCode code = (ClassTypeCode)((n & 0xFF00) | (n % 255)) | ((ClassTypeCode)origin << 24);
        if (IndexOfTypeCode(code) < 0)
            return code;
    }
    return 0;
}

// WriteProgram's writer stores this count ahead of the classes it picks by the same origin test;
// the two must agree.
int PApp::GetSourceClassCount() const
{
    int count = 0;
    for (int i = 0; i < m_registry.GetCount(); i++) {
        if (m_registry.Get(i)->GetOrigin() == ORIGIN_SOURCE)
            count++;
    }
    return count;
}

// Origin 0 selects classes of every origin. The result counts the names passed on by this call,
// not the length of the list.
int PApp::ListClassNames(SStringArray* names, int origin) const
{
    if (!names)
        return 0;
    int count = 0;
    for (int i = 0; i < m_registry.GetCount(); i++) {
        PObjectDefinition* definition = m_registry.Get(i);
        if (origin != 0 && definition->GetOrigin() != origin)
            continue;
        names->Insert(definition->GetName().GetBuffer(), -1, 1);
        count++;
    }
    return count;
}

int PApp::GetRootClasses(SArray<PObjectDefinition*>* classes, int origin) const
{
    if (!classes)
        return 0;
    int count = 0;
    for (int i = 0; i < m_registry.GetCount(); i++) {
        PObjectDefinition* definition = m_registry.Get(i);
        // A class with a base of another origin is no root, even when only its own origin is asked
        // for.
        if (definition->GetBaseDefinition() || (origin != 0 && definition->GetOrigin() != origin))
            continue;
        classes->Add(definition);
        count++;
    }
    return count;
}

// Gives direct children only; RenameTree recurses to reach the deeper ones. A null base matches
// the classes that have none.
int PApp::GetDerivedClasses(SArray<PObjectDefinition*>* classes, const PObjectDefinition* base) const
{
    if (!classes)
        return 0;
    int count = 0;
    for (int i = 0; i < m_registry.GetCount(); i++) {
        PObjectDefinition* definition = m_registry.Get(i);
        if (definition->GetBaseDefinition() != base)
            continue;
        classes->Add(definition);
        count++;
    }
    return count;
}

bool PApp::IsTypeUsed(ClassTypeCode code) const
{
    if (code == 0)
        return false;
    for (int i = 0; i < m_registry.GetCount(); i++) {
        if (m_registry.Get(i)->UsesClass(code))
            return true;
    }
    return false;
}

bool PApp::IsKeyword(const char* text) const
{
    return text && m_language.IsKeyword(text);
}

bool PApp::IsClassName(const char* text) const
{
    return IndexOfName(text) >= 0;
}

bool PApp::IsFreeName(const char* text) const
{
    // The null test must stay first, before the text is made into a string.
    return text && SString(text).IsVariableName() && !IsKeyword(text) && !IsClassName(text);
}

bool PApp::IsValidFunctionName(const char* text, bool dotted) const
{
    if (!text)
        return false;
    SString name(text);
    if (!dotted)
        return name.IsVariableName();
    // Dotted names, such as the "class.event" names of message rows, have each side of the dot
    // checked as a name of its own.
    return name.LeftPart('.').IsVariableName() && name.RightPart('.').IsVariableName();
}
