/*
 * Counts how many records hold each name and identifier and searches the smallest free number of
 * either. The search positions only move forward while records are added; Remove sets them back
 * because it may free a number below them.
 */
#include "DialogNameIndex.h"

bool DialogNameIndex::HasName(const char* name) const
{
    return m_names.count(KeyOf(name)) != 0;
}

bool DialogNameIndex::HasId(int id) const
{
    return m_ids.count(id) != 0;
}

void DialogNameIndex::Add(const char* name, int id)
{
    m_names[KeyOf(name)]++;
    m_ids[id]++;
}

void DialogNameIndex::Remove(const char* name, int id)
{
    auto named = m_names.find(KeyOf(name));
    if (named != m_names.end() && --named->second == 0)
        m_names.erase(named);
    auto numbered = m_ids.find(id);
    if (numbered != m_ids.end() && --numbered->second == 0)
        m_ids.erase(numbered);
    m_nextNumber.clear();
    m_nextId = 1;
}

SString DialogNameIndex::FreeName(const char* key)
{
    std::string prefix = KeyOf(key);
    // A reference into the map, so the position reached is kept for the next call. It stays on the
    // number returned, so until Add records that name a second call gives the same one.
    int& next = m_nextNumber.emplace(prefix, 1).first->second;
    for (; next <= kMaxControlId; ++next) {
        SString name;
        name.Format("%s%d", prefix.c_str(), next);
        if (name.IsVariableName() && !HasName(name.GetBuffer()))
            return name;
    }
    return SString("");
}

int DialogNameIndex::FreeId()
{
    for (; m_nextId <= kMaxControlId; ++m_nextId) {
        if (!HasId(m_nextId))
            return m_nextId;
    }
    return -1;
}
