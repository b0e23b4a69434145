// The names and identifiers that the control records of a document hold,
// kept while records are added one after another (a load, a paste, an undo
// step), so that a clashing record gets its new name and identifier without
// one scan of every record per candidate. It gives exactly what a scan
// gives: the smallest free number.
#pragma once

#include <string>
#include <unordered_map>

#include "SString.h"

// The largest identifier and number the designer gives a control.
const int kMaxControlId = 9999;

class DialogNameIndex {
public:
    bool HasName(const char* name) const;
    bool HasId(int id) const;
    void Add(const char* name, int id);
    // Takes back an Add (a record whose add failed).
    void Remove(const char* name, int id);

    // key followed by the smallest number from 1 to the largest identifier
    // that makes a free identifier-like name; empty when none is left.
    SString FreeName(const char* key);
    // The smallest free identifier from 1 to the largest; -1 when none is.
    int FreeId();

private:
    static std::string KeyOf(const char* text) { return std::string(text ? text : ""); }

    // How many records hold each name and identifier: a document may hold
    // duplicates that the index must not forget when one of them goes.
    std::unordered_map<std::string, int> m_names;
    std::unordered_map<int, int> m_ids;
    // Below these every candidate is known to be taken; only an Add happens
    // between two questions, so the search never has to go back, and a
    // Remove starts it again from 1.
    std::unordered_map<std::string, int> m_nextNumber;
    int m_nextId = 1;
};
