/*
 * Shows a modal window for editing a routine's signature and hands the result back through a
 * VisualSignature. Run drives it: creating the window leads to Build through SWM_CREATED, Fill
 * then loads an existing routine, and the modal loop ends in Apply when the user accepts. Apply
 * gathers the controls into m_returnClass, m_types and m_names, which Run copies out only on
 * success. Every class combo gets the same list with "Void" at index 0, and the code relies on
 * that position to tell an unused row from a parameter.
 */
#include "PVisualRouProperty.h"

#include "PApp.h"
#include "PVisual.h"
#include "PVisualDlg.h"
#include "PVisualRou.h"
#include "SdkMessages.h"
#include "VisualHost.h"

namespace {

const DWORD kComboStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | 0x3;  // drop-down list
const DWORD kEditStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | 0x80;            // auto h-scroll
const DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

}  // namespace

PVisualRouProperty::PVisualRouProperty(PVisual* document, PVisualDlg* dlg, PVisualRou* routine,
                                       bool isEvent)
    : PVisualModal(kOkId, kCancelId), m_document(document), m_dlg(dlg), m_routine(routine), m_isEvent(isEvent),
      m_returnClass("Void")
{
}

// Destroy is called here, while the member controls still exist and virtual calls still reach this
// class.
PVisualRouProperty::~PVisualRouProperty()
{
    Destroy();
}

bool PVisualRouProperty::Run(PVisual* document, PVisualDlg* dlg, PVisualRou* routine,
                             bool isEvent, VisualSignature* signature, HWND owner)
{
    PVisualRouProperty window(document, dlg, routine, isEvent);
    if (!window.CreateFrameWindow("Properties", nullptr, owner, 0, false))
        return false;
    // Only an existing routine is loaded. For a new one the signature is not read, and the rows
    // keep the empty names and "Void" classes set by Build.
    if (routine)
        window.Fill(TextOf(signature->returnClass), signature->paramClasses, signature->paramNames);
    // Any result but 0 counts as cancelled, and the caller's signature is left untouched.
    if (window.DoModal(0, 0, false, nullptr, true) != 0)
        return false;
    signature->returnClass = window.GetReturnClassName();
    signature->paramClasses = window.m_types;
    signature->paramNames = window.m_names;
    return true;
}

// Built-in, source and plug-in classes, sorted, Void first; never Global.
void PVisualRouProperty::CollectClasses(SStringArray* list) const
{
    PApp* app = m_document->EnsureApp();
    SStringArray names;
    for (int origin = 2; origin <= 4; ++origin)
        app->ListClassNames(&names, origin);
    names.Sort();
    list->Add("Void");
    for (int i = 0; i < names.GetCount(); ++i) {
        if (names.Get(i) != "Void" && !names.Get(i).IsEmpty())
            list->Add(names.Get(i));
    }
}

void PVisualRouProperty::Build()
{
    SetClientSize(340, 330);
    Center(true);
    SStringArray classes;
    CollectClasses(&classes);
    RECT label = {10, 10, 130, 35};
    m_returnLabel.Create("Return", WS_CHILD | WS_VISIBLE, 0, &label, GetHandle(), 3000);
    // A combo box's height includes its drop-down list, so 150 of these pixels are for the open
    // list. The row combos below do the same with 22 + 150 = 172.
    RECT combo = {140, 10, 280, 35 + 150};
    m_returnCombo.Create(nullptr, kComboStyle, 0, &combo, GetHandle(), 3001);
    m_returnCombo.InsertItems(&classes, -1);
    m_returnCombo.SetCurSel(0);
    for (int i = 0; i < kRows; ++i) {
        const int top = 40 + 30 * i;
        RECT name = {10, top, 130, top + 22};
        m_nameFields[i].Create("", kEditStyle, WS_EX_CLIENTEDGE, &name, GetHandle(), 3100 + i);
        m_nameFields[i].SetTabGroup(1);
        RECT type = {140, top, 280, top + 172};
        m_typeCombos[i].Create(nullptr, kComboStyle, 0, &type, GetHandle(), 3200 + i);
        m_typeCombos[i].InsertItems(&classes, -1);
        m_typeCombos[i].SetCurSel(0);
        // Buttons sit in pairs, 2 * i for up and 2 * i + 1 for down. The first row has no up and
        // the last no down, so slots 0 and 15 are never created.
        if (i > 0) {
            RECT up = {285, top, 305, top + 22};
            m_moveButtons[2 * i].Create("U", kButtonStyle, 0, &up, GetHandle(), kFirstMoveId + 2 * i);
            m_moveButtons[2 * i].SetTooltipText("Up");
            m_moveButtons[2 * i].EnableTooltip(true);
        }
        if (i < kRows - 1) {
            RECT down = {305, top, 325, top + 22};
            m_moveButtons[2 * i + 1].Create("D", kButtonStyle, 0, &down, GetHandle(),
                                            kFirstMoveId + 2 * i + 1);
            m_moveButtons[2 * i + 1].SetTooltipText("Down");
            m_moveButtons[2 * i + 1].EnableTooltip(true);
        }
    }
    RECT cancel = {260, 295, 330, 320};
    m_cancel.Create("Cancel", kButtonStyle, 0, &cancel, GetHandle(), kCancelId);
    RECT ok = {185, 295, 255, 320};
    m_ok.Create("OK", kButtonStyle | 0x1, 0, &ok, GetHandle(), kOkId);  // default push button
}

// The controls must exist already, so this runs after the window is created. Rows beyond typeNames
// have only their name cleared, as Build left their combos at "Void".
void PVisualRouProperty::Fill(const char* returnClassName, const SStringArray& typeNames,
                              const SStringArray& names)
{
    m_returnCombo.SelectString(-1, returnClassName, true);
    for (int i = 0; i < kRows; ++i) {
        if (i < typeNames.GetCount()) {
            m_nameFields[i].SetText(i < names.GetCount() ? TextOf(names.Get(i)) : "");
            m_typeCombos[i].SelectString(-1, TextOf(typeNames.Get(i)), true);
        } else {
            m_nameFields[i].SetText("");
        }
    }
    // Rows of an existing routine may not be reordered, so all move buttons are disabled. The
    // handle test passes over the two slots without a button.
    for (int i = 0; i < kRows * 2; ++i) {
        if (m_moveButtons[i].GetHandle())
            m_moveButtons[i].Enable(false);
    }
    for (int i = 0; i < kRows; ++i) {
        if (IsRowEditable(i))
            continue;
        // A locked row keeps its class but may still be renamed; the name is locked as well only
        // when the row has no class.
        m_typeCombos[i].Enable(false);
        if (m_typeCombos[i].GetCurSel() <= 0)
            m_nameFields[i].Enable(false);
    }
}

bool PVisualRouProperty::IsRowEditable(int row)
{
    return m_document->IsRoutineRowEditable(m_dlg, m_routine, row, m_isEvent);
}

// Rows up to the last one with a class other than Void; an empty name or
// a Void row before it refuses with a message.
// The parameters are the leading rows with a class; a class after a row
// left at "Void" is the one fault. Names are the caller's to make legal.
bool PVisualRouProperty::Apply()
{
    m_returnClass = m_returnCombo.GetSelectedText();
    if (m_returnClass.IsEmpty())
        m_returnClass = "Void";
    // A refused attempt may leave some rows in these lists, so each attempt starts by emptying
    // them.
    m_types.RemoveAll();
    m_names.RemoveAll();
    int firstEmpty = -1;
    for (int i = 0; i < kRows; ++i) {
        // Index 0 is "Void" and a negative index means no selection; both count as an empty row.
        // Trailing empty rows are fine, but with classes in rows 0 and 2 only, firstEmpty is 1
        // when row 2 is reached, and the message names parameter #2.
        if (m_typeCombos[i].GetCurSel() <= 0) {
            if (firstEmpty < 0)
                firstEmpty = i;
            continue;
        }
        if (firstEmpty >= 0) {
            SString text;
            text.Format("The parameter #%d cannot be Void", firstEmpty + 1);
            m_document->GetHost()->Warning("Error", TextOf(text));
            return false;
        }
        m_types.Add(m_typeCombos[i].GetSelectedText());
        m_names.Add(m_nameFields[i].GetText());
    }
    return true;
}

// Exchanges name and class with the neighbouring row, and does nothing at either end of the table.
// Swapping combo indexes is enough because all rows hold the same class list.
void PVisualRouProperty::SwapRows(int row, bool up)
{
    const int other = up ? row - 1 : row + 1;
    if (row < 0 || row >= kRows || other < 0 || other >= kRows)
        return;
    const SString name = m_nameFields[row].GetText();
    const int type = m_typeCombos[row].GetCurSel();
    m_nameFields[row].SetText(TextOf(m_nameFields[other].GetText()));
    m_typeCombos[row].SetCurSel(m_typeCombos[other].GetCurSel());
    m_nameFields[other].SetText(TextOf(name));
    m_typeCombos[other].SetCurSel(type);
}

LRESULT PVisualRouProperty::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case SWM_CREATED:
        Build();
        break;
    case SCM_BUTTON + 1: {
        const SWnd* button = reinterpret_cast<SWnd*>(wParam);
        const int id = button ? button->GetId() : 0;
        if (id >= kFirstMoveId && id < kFirstMoveId + 2 * kRows) {
            // Undoes the numbering from Build: id 2007 is offset 7, so row 7 / 2 = 3, and the odd
            // remainder means down.
            SwapRows((id - kFirstMoveId) / 2, (id - kFirstMoveId) % 2 == 0);
            return 0;
        }
        break;
    }
    default: break;
    }
    // Creation and all other buttons, OK and Cancel among them, go on to the base class; only move
    // clicks end above.
    return PVisualModal::OnMessage(msg, wParam, lParam);
}
