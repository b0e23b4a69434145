#include "PObjectInfo.h"

#include <windows.h>

#include <cstring>
#include <stdlib.h>

#include "PApp.h"
#include "PObjectDefinition.h"
#include "SStringArray.h"
#include "SStringParser.h"

// ---------------------------------------------------------------- numbers

namespace {

// The table's address room is taken once, as the process starts, so that a
// reader never meets it moved or missing, and its pages are committed as
// the numbers reach them. Freed numbers are given again first: the table
// holds as many entries as slots ever existed at once. Plain words only, so
// that slots made or deleted while the process starts or ends find the
// table whole.
const uint32_t kMostNumbers = sizeof(void*) == 8 ? (uint32_t)1 << 27 : (uint32_t)1 << 22;
const size_t kCommitStep = 64 * 1024;
const size_t kTableBytes = (size_t)kMostNumbers * sizeof(PObjectInfo*);

struct Room {
    char* base;
    size_t committed;
};

// Room for bytes at the start of a reserved run of total bytes, as a failed
// allocation ends the program when there is none.
void* Reach(Room* room, size_t bytes, size_t total)
{
    if (!room->base) {
        room->base = (char*)VirtualAlloc(nullptr, total, MEM_RESERVE, PAGE_READWRITE);
        if (!room->base)
            abort();
    }
    while (room->committed < bytes) {
        if (!VirtualAlloc(room->base + room->committed, kCommitStep, MEM_COMMIT, PAGE_READWRITE))
            abort();
        room->committed += kCommitStep;
    }
    return room->base;
}

SRWLOCK g_numberLock = SRWLOCK_INIT;
Room g_tableRoom = {nullptr, 0};
Room g_freeRoom = {nullptr, 0};
uint32_t g_next = 1;
uint32_t g_freeCount = 0;

PObjectInfo** Table()
{
    return (PObjectInfo**)g_tableRoom.base;
}

uint32_t* FreeNumbers()
{
    return (uint32_t*)g_freeRoom.base;
}

}  // namespace

PObjectInfo* const* const PObjectInfo::s_numbered =
    (PObjectInfo* const*)Reach(&g_tableRoom, sizeof(PObjectInfo*), kTableBytes);

PObjectInfo::PObjectInfo()
{
    AcquireSRWLockExclusive(&g_numberLock);
    if (g_freeCount > 0) {
        m_number = FreeNumbers()[--g_freeCount];
    } else {
        if (g_next >= kMostNumbers)
            abort();
        m_number = g_next++;
    }
    Reach(&g_tableRoom, ((size_t)m_number + 1) * sizeof(PObjectInfo*), kTableBytes);
    Table()[m_number] = this;
    ReleaseSRWLockExclusive(&g_numberLock);
    Reset();
}

PObjectInfo::~PObjectInfo()
{
    AcquireSRWLockExclusive(&g_numberLock);
    Table()[m_number] = nullptr;
    Reach(&g_freeRoom, ((size_t)g_freeCount + 1) * sizeof(uint32_t), (size_t)kMostNumbers * sizeof(uint32_t));
    FreeNumbers()[g_freeCount++] = m_number;
    ReleaseSRWLockExclusive(&g_numberLock);
}

void PObjectInfo::Reset()
{
    m_type = nullptr;
    m_name = "";
    m_kind = SLOT_NONE;
    m_hidden = false;
    m_autoCreate = false;
    m_assignable = true;
    m_hasDefault = false;
    m_default.Reset();
    m_default.SetInt(0);
    m_hint = "";
}

ClassTypeCode PObjectInfo::GetTypeCode() const
{
    return m_type ? m_type->GetTypeCode() : 0;
}

SString PObjectInfo::GetTypeName() const
{
    return m_type ? m_type->GetName() : SString("");
}

SString PObjectInfo::GetDefaultText() const
{
    if (!m_hasDefault)
        return SString("");
    return m_default.GetName();
}

void PObjectInfo::SetHint(const PObjectDefinition* type, const char* text)
{
    m_hint = text ? text : "";
    // Only a hint naming members of the type (":Name") is rewritten; the
    // start of a program makes thousands of slots whose hints name none.
    if (!type || !text || !strchr(text, ':'))
        return;
    SString prefix = type->GetName();
    prefix += ".";
    m_hint.Replace(":", prefix.GetBuffer(), 0, -1, true);
}

bool PObjectInfo::IsBoolHint() const
{
    return m_hint == "bool";
}


#if MIVOKA_DIAGNOSTIC

namespace {

SString Quoted(const SString& text)
{
    return SString("\"") + TextOf(text) + "\"";
}

// "@ID": the project's identifiers; "@kind": its resource files of the kind
// as the resource name a script passes ("kind\\file").
int AddResourceWord(PCompletionSource* ide, PApp* app, const SString& word, SStringArray* out)
{
    SString kind = word.Mid(1, -1);
    int added = 0;
    if (kind == "ID") {
        if (!app)
            return 0;
        SStringArray& ids = app->GetIdentifiers();
        for (int i = 0; i < ids.GetCount(); i++, added++)
            out->Add(TextOf(Quoted(ids.Get(i))));
        return added;
    }
    SStringArray files;
    if (!ide || kind.IsEmpty())
        return 0;
    ide->ListResourceFiles(TextOf(kind), &files);
    for (int i = 0; i < files.GetCount(); i++, added++)
        out->Add(TextOf(Quoted(kind + "\\" + TextOf(files.Get(i)))));
    return added;
}

// "Class.NAME", "NAME" (a Global constant) or a prefix with "*".
int AddConstantWord(PApp* app, const SString& word, SStringArray* out)
{
    if (!app)
        return 0;
    int dot = word.FindChar('.', 0, -1);
    PObjectDefinition* cls = dot >= 0 ? app->FindDefinitionByName(TextOf(word.Left(dot)))
                                      : app->GetGlobalDefinition();
    if (!cls)
        return 0;
    SString prefix = dot >= 0 ? word.Left(dot + 1) : SString("");
    SString name = dot >= 0 ? word.Mid(dot + 1, -1) : word;
    int star = name.FindChar('*', 0, -1);
    if (star < 0) {
        if (!cls->FindConstant(TextOf(name)))
            return 0;
        out->Add(TextOf(prefix + TextOf(name)));
        return 1;
    }
    SString begin = name.Left(star);
    int added = 0;
    for (int i = cls->GetSystemConstantCount(); i < cls->GetConstantCount(); i++) {
        SString constant = cls->GetConstantName(i);
        if (constant.GetLength() < begin.GetLength() || constant.Left(begin.GetLength()) != begin)
            continue;
        out->Add(TextOf(prefix + TextOf(constant)));
        added++;
    }
    return added;
}

int AddUserIds(PApp* app, SStringArray* out)
{
    int added = 0;
    for (int i = 0; app && i < app->GetDefinitionCount(); i++) {
        PObjectDefinition* cls = app->GetDefinition(i);
        if (cls->GetCategory() != CATEGORY_SOURCE)
            continue;
        out->Add(TextOf(cls->GetName() + ".ID"));
        added++;
    }
    return added;
}

// The slots whose declared class is type or derives from it; any slot for
// the class Pointer.
int AddSlotsOfType(const PObjectDefinition* type, const SArray<PObjectInfo*>* slots, SStringArray* out)
{
    int added = 0;
    for (int i = 0; type && slots && i < slots->GetCount(); i++) {
        const PObjectInfo* slot = slots->Get(i);
        const PObjectDefinition* declared = slot ? slot->GetDefinition() : nullptr;
        if (!declared || slot->GetName().IsEmpty())
            continue;
        if (!type->IsPointer() && !declared->IsSameOrBase(type))
            continue;
        out->Add(TextOf(slot->GetName()));
        added++;
    }
    return added;
}

}  // namespace

int PObjectInfo::ListCandidates(PCompletionSource* ide, SStringArray* out, bool withResources, bool withValues,
                                const SArray<PObjectInfo*>* variables,
                                const SArray<PObjectInfo*>* functionSlots) const
{
    if (!out || (!variables && !functionSlots && (m_hint.IsEmpty() || IsBoolHint())))
        return 0;
    PApp* app = ide ? ide->GetProgramContext() : nullptr;
    if (!app && m_type)
        app = m_type->GetApp();
    SStringArray words;
    SStringParser parser(TextOf(m_hint));
    parser.Parse(" ", SPL_QUOTE, '"', &words);
    int added = 0;
    for (int i = 0; i < words.GetCount(); i++) {
        SString word = words.Get(i);
        if (word.IsEmpty() || IsBoolHint())
            continue;
        if (word.GetAt(0) == '"') {
            if (withValues) {
                out->Add(TextOf(word));
                added++;
            }
        } else if (word.GetAt(0) == '@') {
            if (withResources)
                added += AddResourceWord(ide, app, word, out);
        } else if (withValues) {
            added += word == "_USERID" ? AddUserIds(app, out) : AddConstantWord(app, word, out);
        }
    }
    added += AddSlotsOfType(m_type, variables, out);
    added += AddSlotsOfType(m_type, functionSlots, out);
    return added;
}

#endif  // MIVOKA_DIAGNOSTIC
