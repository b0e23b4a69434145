/*
 * Keeps the menu's items in four parallel arrays, where one index means the same item in each;
 * Clear empties them with the token's lists, Add appends, and FindText takes the first match.
 */
#include "PVisualTokenMenu.h"

void PVisualTokenMenu::Clear()
{
    token = -1;
    candidates.RemoveAll();
    constantNames.DeleteAll();
    values.DeleteAll();
    m_menus.RemoveAll();
    m_ids.RemoveAll();
    m_texts.DeleteAll();
    m_checked.RemoveAll();
}

void PVisualTokenMenu::Add(int menu, int id, const char* text, bool checked)
{
    m_menus.Add(menu);
    m_ids.Add(id);
    m_texts.Add(SString(text ? text : ""));
    m_checked.Add(checked ? 1 : 0);
}

SString PVisualTokenMenu::FindText(int menu, int id) const
{
    for (int i = 0; i < m_ids.GetCount(); ++i) {
        if (m_menus.Get(i) == menu && m_ids.Get(i) == id)
            return m_texts.Get(i);
    }
    return SString();
}
