// The token menu of the instruction line: what may replace or follow a
// token, and the commands its items give.
#include <cstring>

#include "PApp.h"
#include "PObjectDefinition.h"
#include "PObjectInfo.h"
#include "PVisual.h"
#include "PVisualCode.h"
#include "PVisualDlg.h"
#include "PVisualInstruction.h"
#include "PVisualObj.h"
#include "PVisualRou.h"
#include "PVisualTokenMenu.h"

namespace {

// A missing class answers false, as do basic values, classes of origin 1 and void; the menu offers
// "==null" only where this holds.
bool CanHoldNull(const PObjectDefinition* cls)
{
    return cls && !cls->IsBasicValue() && cls->GetOrigin() != 1 && !cls->IsVoid();
}

// Byte order; the lists are short.
void SortTexts(SStringArray* texts)
{
    // Insertion sort in place; equal texts keep their order because only a strictly greater
    // neighbour is passed.
    for (int i = 1; i < texts->GetCount(); ++i) {
        for (int j = i; j > 0 && strcmp(TextOf(texts->Get(j - 1)), TextOf(texts->Get(j))) > 0; --j)
            texts->Move(j, j - 1);
    }
}

// Sorts by name from start onwards and leaves the entries before it alone, so a second group can
// be appended and ordered without mixing with the first.
void SortObjects(SArray<PVisualObj*>* objects, int start)
{
    for (int i = start + 1; i < objects->GetCount(); ++i) {
        for (int j = i; j > start && strcmp(TextOf(objects->Get(j - 1)->GetName()),
                                            TextOf(objects->Get(j)->GetName())) > 0;
             --j)
            objects->Move(j, j - 1);
    }
}

}  // namespace

// Item ids are ID_FIRST plus an index into one of the menu's own lists, and ChooseMenuItem turns
// them back into that index. The lists must therefore keep their order from here until the choice
// is handled.
bool PVisualInstruction::BuildTokenMenu(int index, PVisualTokenMenu* menu)
{
    if (!menu || !m_node || index < 0 || index >= m_node->GetTokenCount())
        return false;
    // Names left in constantNames from an earlier menu would make ChooseMenuItem read an object's
    // id as a constant's.
    menu->Clear();
    menu->token = index;
    const PVisualCode::_PData* token = m_node->GetToken(index);
    if (token->type == VTT_CLASS_CONSTANT && token->cls) {
        for (int k = 0; k < token->cls->GetConstantCount(); ++k) {
            const SString name = token->cls->GetConstantName(k);
            menu->constantNames.Add(name);
            menu->Add(PVisualTokenMenu::MENU_MAIN, PVisualTokenMenu::ID_FIRST + k, TextOf(name),
                      name == token->constant);
        }
        return true;
    }
    if (token->type != VTT_OBJECT || !token->object || !token->object->GetClass())
        return false;
    PObjectDefinition* objectClass = token->object->GetClass();
    // Who may take the token's place.
    PObjectDefinition* wanted = objectClass;
    // A call needs only an object that has the method, so the test widens from the token's own
    // class to the base-most class that FindBaseMostFunction reports. When none is found, the
    // object's class stays the measure.
    if (token->IsNamedCall()) {
        PObjectDefinition* base = nullptr;
        if (objectClass->FindBaseMostFunction(&base, TextOf(token->member), 0) >= 0 && base)
            wanted = base;
    }
    // A plain object token is stricter than a call: the replacement must have exactly the same
    // class.
    auto fits = [&](PVisualObj* o) {
        const PObjectDefinition* cls = o->GetClass();
        if (!cls)
            return false;
        return token->IsNamedCall() ? cls->IsSameOrBase(wanted) : cls == objectClass;
    };
    for (int i = 0; m_routine && i < m_routine->GetParamCount(); ++i)
        if (fits(m_routine->GetParam(i)))
            menu->candidates.Add(m_routine->GetParam(i));
    for (int i = 0; m_routine && i < m_routine->GetLocalCount(); ++i)
        if (fits(m_routine->GetLocal(i)))
            menu->candidates.Add(m_routine->GetLocal(i));
    SortObjects(&menu->candidates, 0);
    // Marks where the routine's parameters and locals end and the class's objects begin. With two
    // of the former and three of the latter, indexes 0-1 and 2-4 are sorted separately and the
    // separator goes before index 2.
    const int routineObjects = menu->candidates.GetCount();
    for (int i = 0; m_dlg && i < m_dlg->GetObjectCount(); ++i)
        if (fits(m_dlg->GetObjectAt(i)))
            menu->candidates.Add(m_dlg->GetObjectAt(i));
    SortObjects(&menu->candidates, routineObjects);
    // The value slot.
    bool nullable = false;
    bool boolean = false;
    // A call takes its hints from the method's return description. A plain object has value hints
    // only when it is a parameter of the edited routine, found through the routine's row in the
    // owner class; without a row the loop does not run.
    if (token->IsNamedCall() && token->cls && token->memberIndex >= 0) {
        const PObjectInfo* info = token->cls->GetReturnInfo(token->memberIndex);
        nullable = info && CanHoldNull(info->GetDefinition());
        boolean = info && info->IsBoolHint();
        ListSlotValues(info, false, &menu->values);
    } else if (!token->IsNamedCall()) {
        nullable = CanHoldNull(objectClass);
        PObjectDefinition* owner = m_object ? m_object->GetClass() : CurrentClass();
        const int row = owner && m_routine ? owner->FindFunction(TextOf(m_routine->GetName())) : -1;
        for (int i = 0; row >= 0 && i < m_routine->GetParamCount(); ++i) {
            if (m_routine->GetParam(i) == token->object)
                ListSlotValues(owner->GetParam(row, i), false, &menu->values);
        }
    }
    // Must come before the ids are given out below, since each id is a position in the sorted
    // list.
    SortTexts(&menu->values);
    // Only zero or not matters: it decides whether a separator is needed between the commands and
    // the candidates.
    int made = 0;
    if (objectClass->GetCategory() == 13 && objectClass->GetOrigin() == 3) {
        menu->Add(PVisualTokenMenu::MENU_MAIN, PVisualTokenMenu::ID_NEW_CLASS,
                  TextOf(SString("= NewClass(") + TextOf(objectClass->GetName()) + ".ID)"), false);
        ++made;
    }
    if (nullable) {
        menu->Add(PVisualTokenMenu::MENU_MAIN, PVisualTokenMenu::ID_NULL, "==null", false);
        ++made;
    }
    if (boolean) {
        menu->Add(PVisualTokenMenu::MENU_MAIN, PVisualTokenMenu::ID_TRUE, "==true", false);
        menu->Add(PVisualTokenMenu::MENU_MAIN, PVisualTokenMenu::ID_FALSE, "==false", false);
        made += 2;
    }
    if (menu->values.GetCount()) {
        const int submenus[] = {PVisualTokenMenu::MENU_EQUAL, PVisualTokenMenu::MENU_NOT_EQUAL,
                                PVisualTokenMenu::MENU_BITS};
        // The three submenus repeat the same ids, so the value at index 2 is ID_FIRST + 2 in each;
        // only the submenu number tells the operator.
        for (int submenu : submenus)
            for (int v = 0; v < menu->values.GetCount(); ++v)
                menu->Add(submenu, PVisualTokenMenu::ID_FIRST + v, TextOf(menu->values.Get(v)), false);
        ++made;
    }
    if (made && menu->candidates.GetCount())
        menu->Add(PVisualTokenMenu::MENU_MAIN, 0, "", false);
    for (int i = 0; i < menu->candidates.GetCount(); ++i) {
        // The i > 0 test avoids a separator at the head of the list when the routine contributes
        // no candidates.
        if (i == routineObjects && i > 0)
            menu->Add(PVisualTokenMenu::MENU_MAIN, 0, "", false);
        PVisualObj* candidate = menu->candidates.Get(i);
        menu->Add(PVisualTokenMenu::MENU_MAIN, PVisualTokenMenu::ID_FIRST + i,
                  TextOf(candidate->GetName()), candidate == token->object);
    }
    return true;
}

// Most branches work on menu.token, but the NewClass branch inserts at the cursor, so the cursor
// must be on the menu's token and the line unchanged since the menu was built.
bool PVisualInstruction::ChooseMenuItem(const PVisualTokenMenu& menu, int submenu, int id)
{
    const int index = menu.token;
    if (!m_node || index < 0 || index >= m_node->GetTokenCount())
        return false;
    PVisualCode::_PData* token = m_node->GetToken(index);
    // A comparison applies to a call's result, so it goes behind the closing token: a call at 4
    // closed at 9 gives 10. Otherwise it directly follows the token.
    int after = index + 1;
    if (token->IsOpenCall()) {
        const int close = m_node->FindCallClose(index);
        if (close >= 0)
            after = close + 1;
    }
    if (submenu != PVisualTokenMenu::MENU_MAIN) {
        const int value = id - PVisualTokenMenu::ID_FIRST;
        if (value < 0 || value >= menu.values.GetCount())
            return false;
        SString name;
        // Resolved before anything is inserted, so a value that names no class constant leaves the
        // line as it was.
        PObjectDefinition* cls = ResolveConstant(TextOf(menu.values.Get(value)), &name);
        if (!cls)
            return false;
        if (submenu == PVisualTokenMenu::MENU_BITS)
            m_node->AddToken(VTT_BIT, "&", after);
        else
            m_node->AddToken(VTT_COMPARISON, submenu == PVisualTokenMenu::MENU_EQUAL ? "==" : "!=",
                             after);
        m_node->AddConstantRef(cls, TextOf(name), after + 1);
        Refresh();
        return true;
    }
    if (id == PVisualTokenMenu::ID_TRUE || id == PVisualTokenMenu::ID_FALSE ||
        id == PVisualTokenMenu::ID_NULL) {
        m_node->AddToken(VTT_COMPARISON, "==", after);
        if (id == PVisualTokenMenu::ID_NULL)
            m_node->AddToken(VTT_NULL, "null", after + 1);
        else
            m_node->AddToken(VTT_BOOLEAN, id == PVisualTokenMenu::ID_TRUE ? "true" : "false",
                             after + 1);
        Refresh();
        return true;
    }
    if (id == PVisualTokenMenu::ID_NEW_CLASS) {
        PObjectDefinition* cls = token->object ? token->object->GetClass() : nullptr;
        if (!cls || !m_dlg || !m_dlg->FindRoutine("NewClass", true))
            return false;
        // Kept because the two insertions below may move the cursor; the argument's position and
        // the final cursor are both counted from it.
        const int start = m_cursor;
        if (!InsertToken("="))
            return false;
        if (!InsertCall(nullptr, "NewClass", nullptr)) {
            Refresh();
            return false;
        }
        // Counts on "=" standing at start + 1 and the call at start + 2, which makes start + 3 the
        // first argument. For a token at 0 the class's ID goes in at 3.
        m_node->AddConstantRef(cls, "ID", start + 3);
        m_cursor = start;
        Refresh();
        return true;
    }
    const int item = id - PVisualTokenMenu::ID_FIRST;
    // A filled constantNames means the menu was built for a class constant; otherwise the id
    // indexes the candidates. The type is checked again so that an id is not applied to another
    // kind of token.
    if (menu.constantNames.GetCount()) {
        if (item < 0 || item >= menu.constantNames.GetCount() || token->type != VTT_CLASS_CONSTANT)
            return false;
        token->constant = menu.constantNames.Get(item);
    } else {
        if (item < 0 || item >= menu.candidates.GetCount() || token->type != VTT_OBJECT)
            return false;
        token->object = menu.candidates.Get(item);
    }
    // The token was changed in place, so its text has to be renewed before Refresh judges and
    // redraws the line.
    token->RefreshText();
    Refresh();
    return true;
}
