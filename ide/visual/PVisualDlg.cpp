/*
 * Keeps the parts of one class and decides which names they may carry. Member objects and
 * constants share one list, while functions and events have a list each but are numbered as one
 * sequence and may not share a name. For each sort of name there is a check, a Normalize method
 * that bends typed text into the required form and a Make method that invents a free name; the
 * last two end in the check and answer an empty string when they fail. The lists own their
 * elements, which the destructor deletes, whereas the owner and the class descriptor are merely
 * pointed to.
 */
#include "PVisualDlg.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "NameRules.h"
#include "PApp.h"
#include "PObjectDefinition.h"
#include "PVisual.h"
#include "PVisualObj.h"
#include "PVisualRou.h"

namespace {

bool SameName(const SString& a, const char* b, bool caseSensitive)
{
    // The name checks pass false here, so two names that differ only in case count as the same.
    return caseSensitive ? a == b : a.CompareNoCase(b) == 0;
}

bool IsUpper(char ch)
{
    return ch >= 'A' && ch <= 'Z';
}

SString Trimmed(const char* text)
{
    // Null becomes an empty string, so the Normalize methods accept null text.
    SString out(text ? text : "");
    out.Trim(-1, -1, false);
    return out;
}

}  // namespace

PVisualDlg::PVisualDlg(PVisual* owner) : m_owner(owner), m_definition(nullptr)
{
    m_dialog.New(0);
}

PVisualDlg::~PVisualDlg()
{
    m_objects.DeleteAll();
    m_functions.DeleteAll();
    m_events.DeleteAll();
}

PVisualRou* PVisualDlg::GetRoutine(int index) const
{
    // Functions come first, then events: with 3 functions, index 4 is event 1. Adding or removing
    // a function therefore shifts the index of every event.
    if (index < 0 || index >= GetRoutineCount())
        return nullptr;
    if (index < m_functions.GetCount())
        return m_functions.Get(index);
    return m_events.Get(index - m_functions.GetCount());
}

PVisualObj* PVisualDlg::GetDialogObject() const
{
    return FindObject("m_dlg", true);
}

PVisualObj* PVisualDlg::FindObject(const char* name, bool caseSensitive) const
{
    if (!name || !name[0])
        return nullptr;
    for (int i = 0; i < m_objects.GetCount(); ++i) {
        if (SameName(m_objects.Get(i)->GetName(), name, caseSensitive))
            return m_objects.Get(i);
    }
    return nullptr;
}

PVisualObj* PVisualDlg::FindConstant(const char* name, bool caseSensitive) const
{
    PVisualObj* object = FindObject(name, caseSensitive);
    // The search covers objects and constants alike, so a name held by an ordinary object answers
    // null.
    return object && object->IsConstant() ? object : nullptr;
}

PVisualObj* PVisualDlg::FindObjectByNumber(uint32_t number) const
{
    // Zero stands for no number, so it must not match an object that has none.
    if (number == 0)
        return nullptr;
    for (int i = 0; i < m_objects.GetCount(); ++i) {
        if (m_objects.Get(i)->GetNumber() == number)
            return m_objects.Get(i);
    }
    return nullptr;
}

PVisualObj* PVisualDlg::FindObjectByNumberText(const char* digits) const
{
    if (!digits || !digits[0])
        return nullptr;
    // The digits are hexadecimal and come without a prefix: 1F becomes 0x1F and looks for number
    // 31.
    SString hex = SString("0x") + digits;
    if (!hex.IsHexNumber("0x"))
        return nullptr;
    return FindObjectByNumber((uint32_t)hex.GetHexValue());
}

int PVisualDlg::IndexOfObject(const PVisualObj* object) const
{
    for (int i = 0; i < m_objects.GetCount(); ++i) {
        if (m_objects.Get(i) == object)
            return i;
    }
    return -1;
}

PVisualObj* PVisualDlg::FindBoundObject(int controlId) const
{
    if (controlId == 0)
        return nullptr;
    for (int i = 0; i < m_objects.GetCount(); ++i) {
        PVisualObj* object = m_objects.Get(i);
        // Only the low 16 bits of the id are compared, so a sign-extended -1 matches control id
        // 65535.
        if (!object->IsConstant() && object->IsDialogControl() &&
            object->GetControlId() == (uint16_t)controlId)
            return object;
    }
    return nullptr;
}

PVisualRou* PVisualDlg::FindFunction(const char* name, bool caseSensitive) const
{
    for (int i = 0; name && name[0] && i < m_functions.GetCount(); ++i) {
        if (SameName(m_functions.Get(i)->GetName(), name, caseSensitive))
            return m_functions.Get(i);
    }
    return nullptr;
}

PVisualRou* PVisualDlg::FindEvent(const char* name, bool caseSensitive) const
{
    for (int i = 0; name && name[0] && i < m_events.GetCount(); ++i) {
        if (SameName(m_events.Get(i)->GetName(), name, caseSensitive))
            return m_events.Get(i);
    }
    return nullptr;
}

PVisualRou* PVisualDlg::FindRoutine(const char* name, bool caseSensitive) const
{
    PVisualRou* routine = FindFunction(name, caseSensitive);
    return routine ? routine : FindEvent(name, caseSensitive);
}

bool PVisualDlg::IsNumberFree(uint32_t number) const
{
    return number != 0 && !FindObjectByNumber(number);
}

// Answers the lowest unused number, so gaps are filled first: with 1, 2 and 4 taken it gives 3.
// Zero means that the whole range is used up.
uint32_t PVisualDlg::GetFreeNumber() const
{
    for (uint32_t n = 1; n <= 65534; ++n) {
        if (IsNumberFree(n))
            return n;
    }
    return 0;
}

// ---------------------------------------------------------------- names

bool PVisualDlg::IsRoutineNameTaken(const char* name) const
{
    // Looks through functions and events but not through the handlers of objects.
    return FindRoutine(name, false) != nullptr;
}

SString PVisualDlg::MakeNumbered(const char* base, bool tryBare,
                                 bool (PVisualDlg::*valid)(const char*) const) const
{
    if (tryBare && (this->*valid)(base))
        return base;
    // The loop ends when n wraps round to 0, after every 32-bit suffix has been refused.
    for (uint32_t n = 1; n != 0; ++n) {
        SString name;
        name.Format("%s%u", base, n);
        if ((this->*valid)(TextOf(name)))
            return name;
    }
    return "";
}

bool PVisualDlg::IsObjectNameValid(const char* name, bool reference) const
{
    if (!name || !IsIdentifier(name))
        return false;
    const size_t n = strlen(name);
    // A reference needs m_c and a capital, as in m_cButton. The next test refuses that same form
    // for other objects, so the two sorts cannot be confused; m_count passes there because its
    // fourth character is a small letter.
    if (reference && (n < 4 || strncmp(name, "m_c", 3) != 0 || !IsUpper(name[3])))
        return false;
    if (!reference && (n < 3 || strncmp(name, "m_", 2) != 0 || (name[2] == 'c' && IsUpper(name[3]))))
        return false;
    if (m_owner && m_owner->IsReservedName(name))
        return false;
    return !FindObject(name, false);
}

SString PVisualDlg::NormalizeObjectName(const char* text, bool reference) const
{
    SString name = Trimmed(text);
    if (name.Left(2) != "m_")
        name.Insert("m_", 0);
    if (IsObjectNameValid(TextOf(name), reference))
        return name;
    if (!reference || name.GetLength() < 3)
        return "";
    // The capital has to be set before the c pushes that letter to index 3: button has become
    // m_button, then turns into m_Button and finally m_cButton.
    name.SetUpperAt(2);
    name.InsertChar('c', 2);
    return IsObjectNameValid(TextOf(name), reference) ? name : SString("");
}

SString PVisualDlg::MakeObjectName(const PObjectDefinition* cls, bool reference) const
{
    if (!cls)
        return "";
    SString base = SString(reference ? "m_c" : "m_") + TextOf(cls->GetName());
    // For a class named Button the base is m_cButton for a reference and m_button otherwise; if
    // taken, m_button1 comes next. MakeNumbered cannot do this, as its check takes no reference
    // flag.
    if (!reference)
        base.SetLowerAt(2);
    if (IsObjectNameValid(TextOf(base), reference))
        return base;
    for (uint32_t n = 1; n != 0; ++n) {
        SString name;
        name.Format("%s%u", TextOf(base), n);
        if (IsObjectNameValid(TextOf(name), reference))
            return name;
    }
    return "";
}

bool PVisualDlg::IsConstantNameValid(const char* name) const
{
    if (!name || !IsConstantName(name))
        return false;
    if (m_owner && m_owner->IsReservedName(name))
        return false;
    return !FindObject(name, false) && strncmp(name, "ID_", 3) != 0;
}

SString PVisualDlg::NormalizeConstantName(const char* text) const
{
    SString name = Trimmed(text);
    name.SetUpper();
    // The check refuses the prefix ID_, so id_count is turned into IDCOUNT.
    if (name.Left(3) == "ID_")
        name.ReplaceRange(0, 3, "ID");
    return IsConstantNameValid(TextOf(name)) ? name : SString("");
}

SString PVisualDlg::MakeConstantName() const
{
    return MakeNumbered("CONSTANT", true, &PVisualDlg::IsConstantNameValid);
}

bool PVisualDlg::IsFunctionNameValid(const char* name) const
{
    if (!name || !IsIdentifier(name) || IsConstantName(name) || !IsUpper(name[0]))
        return false;
    if (m_owner && m_owner->IsReservedName(name))
        return false;
    // Owner, application and global definition may each be null; the clash with global functions
    // is then not tested.
    PApp* app = m_owner ? m_owner->GetApp() : nullptr;
    PObjectDefinition* global = app ? app->GetGlobalDefinition() : nullptr;
    if (global && global->FindFunction(name) >= 0)
        return false;
    return !IsRoutineNameTaken(name);
}

SString PVisualDlg::NormalizeFunctionName(const char* text) const
{
    SString name = Trimmed(text);
    if (name.IsEmpty())
        return "";
    // Text in the form of a constant would be refused, so it is lowered first and then gets its
    // capital back: LOAD becomes Load.
    if (IsConstantName(TextOf(name)))
        name.SetLower();
    name.SetUpperAt(0);
    // Raising the first letter of aB gives two capitals; lowering the second leaves Ab.
    if (name.GetLength() == 2)
        name.SetLowerAt(1);
    return IsFunctionNameValid(TextOf(name)) ? name : SString("");
}

SString PVisualDlg::MakeFunctionName() const
{
    return MakeNumbered("Function", false, &PVisualDlg::IsFunctionNameValid);
}

bool PVisualDlg::IsEventNameValid(const char* name) const
{
    if (!name || !IsIdentifier(name) || IsConstantName(name))
        return false;
    // The length test comes first so that name[2] is a real character.
    if (strlen(name) < 3 || strncmp(name, "On", 2) != 0 || !IsUpper(name[2]))
        return false;
    if (m_owner && m_owner->IsReservedName(name))
        return false;
    return !IsRoutineNameTaken(name);
}

SString PVisualDlg::NormalizeEventName(const char* text) const
{
    SString name = Trimmed(text);
    // Both click and onclick end as OnClick: the prefix is added or its case corrected, then the
    // third letter is raised. Empty text gives a bare On, which the check refuses.
    if (name.Left(2).GetUpper() == "ON") {
        name.SetUpperAt(0);
        name.SetLowerAt(1);
    } else {
        name.Insert("On", 0);
    }
    if (name.GetLength() > 2)
        name.SetUpperAt(2);
    return IsEventNameValid(TextOf(name)) ? name : SString("");
}

SString PVisualDlg::MakeEventName() const
{
    return MakeNumbered("OnEvent", false, &PVisualDlg::IsEventNameValid);
}
