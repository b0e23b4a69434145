// The text store (textalgo::TextStore) over a string's fields, for the
// string's own sources. A text in the string's room has no capacity field
// (the room holds the text), so the store edits copies of the fields, and
// they go back when the store ends, at the end of the statement that made
// it: SStringStore(*this)->Set(text, length).
#pragma once

#include "SString.h"
#include "TextAlgorithms.h"

class SStringStore {
public:
    explicit SStringStore(SString& s)
        : m_string(s), m_text(s.m_text), m_length(s.m_length), m_capacity(s.GetCapacity()),
          m_store{m_text, m_length, m_capacity, s.m_room}
    {
    }
    ~SStringStore()
    {
        m_string.m_text = m_text;
        m_string.m_length = m_length;
        if (m_text != m_string.m_room) m_string.m_capacity = m_capacity;
    }
    SStringStore(const SStringStore&) = delete;
    SStringStore& operator=(const SStringStore&) = delete;

    textalgo::TextStore<char>* operator->() { return &m_store; }
    textalgo::TextStore<char>& operator*() { return m_store; }

private:
    static_assert(textalgo::TextStore<char>::kRoom == SString::kRoom, "the room holds the smallest capacity");

    SString& m_string;
    char* m_text;
    int m_length;
    int m_capacity;
    textalgo::TextStore<char> m_store;
};
