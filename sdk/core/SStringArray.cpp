#include "SStringArray.h"

#include <typeinfo>

#include "CharClass.h"
#include "SStringParser.h"
#include "TextAlgorithms.h"
#include "TextRules.h"

namespace {

const char* TextOf(const SString* s)
{
    return (s && s->GetBuffer()) ? s->GetBuffer() : "";
}

// Join's way for a result beyond the text limit.
SString JoinPieces(const SStringArray& list, const char* separator, int start, int end)
{
    SString joined;
    joined.Resize(0, false);
    for (int i = start; i < end; ++i) {
        if (i > start) joined += separator;
        const SString* element = list.SArray<SString*>::Get(i);
        if (element) joined += *element;
    }
    return joined;
}

}  // namespace

SStringArray::SStringArray(const SStringArray& other) : SArray<SString*>()
{
    Assign(other);
}

SStringArray& SStringArray::operator=(const SStringArray& other)
{
    if (&other != this) Assign(other);
    return *this;
}

// No element hook can run here (the list's own class is the one left), so
// the strings go without DeleteItems' walk.
SStringArray::~SStringArray()
{
    DeleteStrings();
    ReleaseBuffer();
}

// A string of another class (one derived from SString, put in through the
// template's pointer forms) is deleted as it was made, by its own size; so
// is any whose class the comparison of the class records cannot tell.
void SStringArray::DeleteStrings()
{
    void* first = nullptr;
    void* last = nullptr;
    for (int i = 0; i < m_count; ++i) {
        SString* element = m_buffer[i];
        m_buffer[i] = nullptr;
        if (!element) continue;
        if (&typeid(*element) != &typeid(SString)) {
            delete element;
            continue;
        }
        element->~SString();
        void* block = element;
        *static_cast<void**>(block) = first;
        first = block;
        if (!last) last = block;
    }
    void* spare = m_spare;
    m_spare = nullptr;
    while (spare) {
        void* next = *static_cast<void**>(spare);
        *static_cast<void**>(spare) = first;
        first = spare;
        if (!last) last = spare;
        spare = next;
    }
    smallblocks::GiveChain(first, last, sizeof(SString));
}

void* SStringArray::TakeSpares()
{
    const int kRun = 16;
    m_spare = smallblocks::TakeChain(sizeof(SString), kRun);
    return m_spare;
}

void SStringArray::Assign(const SArray<SString*>& other)
{
    if (&other == this) return;
    AssignDeep(other);
    m_compareMode = other.GetCompareMode();
}

void SStringArray::Free()
{
    DeleteItems();
    ReleaseBuffer();
}

void SStringArray::CreateElement(SString** slot, SString* const& source, int index, intptr_t context)
{
    SString* copy = new SString;
    if (source) {
        copy->Copy(*source, false);
    } else {
        copy->Resize(0, false);
    }
    *slot = copy;
}

int SStringArray::CompareElements(SString* const& a, SString* const& b, int mode, intptr_t context) const
{
    const char* x = TextOf(a);
    const char* y = TextOf(b);
    if (mode & CMP_DESCENDING) {
        const char* t = x;
        x = y;
        y = t;
    }
    return charclass::CompareText(x, y, (mode & CMP_INSENSITIVE) == 0);
}

void SStringArray::ElementFromText(SString** slot, const SString& text, int index, intptr_t context)
{
    SString* element = new SString(text);
    element->FromBase64();
    *slot = element;
}

SString SStringArray::ElementToText(SString* const& element, int index, intptr_t context) const
{
    SString text;
    if (element) {
        text.Set(element->GetBuffer(), element->GetLength());
    } else {
        text.Resize(0, false);
    }
    text.ToBase64();
    return text;
}

void SStringArray::AssignDeep(const SArray<SString*>& other)
{
    if (&other == this) return;
    DeleteAll();
    int count = other.GetCount();
    Resize(count, false);
    for (int i = 0; i < count; ++i) {
        const SString* source = other.Get(i);
        SString* copy = new SString;
        if (source) {
            copy->Set(source->GetBuffer(), source->GetLength());
        } else {
            copy->Resize(0, false);
        }
        m_buffer[i] = copy;
    }
}

SString SStringArray::Get(int index) const
{
    const SString* element = m_buffer[index];
    SString copy;
    copy.Set(TextOf(element), element ? element->GetLength() : 0);
    return copy;
}

SString SStringArray::GetFirst() const
{
    return Get(0);
}

// Each element is made from the text directly: a temporary string to copy
// from would cost a heap buffer per insertion. The text may lie in one of
// this list's strings, which stay where they are while the slots move.
int SStringArray::Insert(const char* text, int index, int count)
{
    if (count < 1 || count > kMaxCount - m_count) return -1;
    if (index < 0 || index > m_count) index = m_count;
    int old = m_count;
    SetCount(m_count + count);
    MoveSlots(m_buffer + index + count, m_buffer + index, old - index);
    for (int i = 0; i < count; ++i) m_buffer[index + i] = new SString(text);
    return index;
}

int SStringArray::Split(const char* text, const char* separators, int index)
{
    SStringArray tokens;
    SStringParser parser(text);
    parser.Parse(separators, 0, '"', &tokens);
    int count = tokens.GetCount();
    if (count <= 0) return 0;
    if (index < 0 || index > m_count) index = m_count;
    int old = m_count;
    SetCount(m_count + count);
    MoveSlots(m_buffer + index + count, m_buffer + index, old - index);
    // The tokens change owner: the temporary list lets them go without deleting.
    MoveSlots(m_buffer + index, tokens.GetBuffer(), count);
    tokens.Remove(0, -1);
    return count;
}

// The length is summed first so that the text is written into one buffer;
// a join beyond the text limit appends piece by piece, each append that does
// not fit refused as it always was.
SString SStringArray::Join(const char* separator, int start, int count) const
{
    SString joined;
    joined.Resize(0, false);
    if (start < 0 || start >= m_count || count == 0) return joined;
    int end = (count < 0 || count > m_count - start) ? m_count : start + count;
    int separatorLength = charclass::TextLength(separator);
    long long total = separatorLength < 0 ? -1 : 1LL * separatorLength * (end - start - 1);
    for (int i = start; i < end && total >= 0; ++i)
        if (m_buffer[i]) total += m_buffer[i]->GetLength();
    if (!textrules::FitsTextLength(total)) return JoinPieces(*this, separator, start, end);
    joined.Resize(int(total), false);
    char* out = joined.GetBuffer();
    for (int i = start; i < end; ++i) {
        if (i > start) {
            textalgo::CopyChars(out, separator, separatorLength);
            out += separatorLength;
        }
        if (!m_buffer[i]) continue;
        textalgo::CopyChars(out, m_buffer[i]->GetBuffer(), m_buffer[i]->GetLength());
        out += m_buffer[i]->GetLength();
    }
    return joined;
}

int SStringArray::Find(const char* text, int start, int end) const
{
    SString value(text);
    return SArray<SString*>::Find(&value, start, end);
}

int SStringArray::FastFind(const char* text, int start, int end) const
{
    if (start < 0) return -1;
    SString value(text);
    return FindSorted(&value, start, end);
}

int SStringArray::FastIndex(const char* text, int start, int end) const
{
    SString value(text);
    return FindSortedIndex(&value, start, end);
}

int SStringArray::FastInsert(const char* text, int start, int end)
{
    return Insert(text, FastIndex(text, start, end), 1);
}

int SStringArray::RemoveFound(const char* text, int start, int end)
{
    SString value(text);
    return DeleteAndRemoveFound(&value, start, end);
}

int SStringArray::GetSimilar(SStringArray* out, const char* value, int start, int end) const
{
    if (!ClampRange(start, end)) return 0;
    int found = 0;
    for (int i = start; i < end; ++i) {
        if (!m_buffer[i] || !m_buffer[i]->IsSimilar(value)) continue;
        if (out) out->Insert(TextOf(m_buffer[i]), -1, 1);
        ++found;
    }
    return found;
}

int SStringArray::FindSimilar(const char* pattern, SArray<int>* outIndexes) const
{
    int patternLength = charclass::TextLength(pattern);
    if (patternLength < 0) return 0;
    int found = 0;
    for (int i = 0; i < m_count; ++i) {
        const SString* element = m_buffer[i];
        int length = element ? element->GetLength() : 0;
        if (!MatchWildcard(pattern, patternLength, TextOf(element), length, '\1', '\2'))
            continue;
        if (outIndexes) outIndexes->Add(i);
        ++found;
    }
    return found;
}
