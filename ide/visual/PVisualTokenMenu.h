// PVisualTokenMenu: what the instruction line's token menu offers for one
// token, as items the window turns into its menu: comparisons with null,
// true and false, the allowed values in three submenus, the objects that
// could stand in the token's place, or the constants of its class.
#pragma once

#include "SArray.h"
#include "SStringArray.h"

class PVisualObj;

class PVisualTokenMenu
{
public:
    enum
    {
        MENU_MAIN = 100,
        MENU_EQUAL = 101,
        MENU_NOT_EQUAL = 102,
        MENU_BITS = 103,
        ID_TRUE = 2000,
        ID_FALSE = 2001,
        ID_NULL = 2002,
        ID_NEW_CLASS = 2003,
        ID_FIRST = 1000
    };

    void Clear();
    // A separator has id 0 and no text.
    void Add(int menu, int id, const char* text, bool checked);
    int GetCount() const { return m_ids.GetCount(); }
    int GetMenu(int i) const { return m_menus.Get(i); }
    int GetId(int i) const { return m_ids.Get(i); }
    SString GetText(int i) const { return m_texts.Get(i); }
    bool IsChecked(int i) const { return m_checked.Get(i) != 0; }
    // The text of an item, empty when there is none.
    SString FindText(int menu, int id) const;

    // The token the menu was made for, and the lists its ids index.
    int token = -1;
    SArray<PVisualObj*> candidates;
    SStringArray constantNames;
    SStringArray values;

private:
    SArray<int> m_menus;
    SArray<int> m_ids;
    SStringArray m_texts;
    SArray<int> m_checked;
};
