// SString readers of words, lines and markup tags, the line aligner, the
// compaction of blanks and the '*'/'?' match.
#include "SString.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "CharClass.h"
#include "WildcardMatch.h"

using namespace charclass;

namespace {

// Blanks of the word and tag readers: line breaks count too.
bool IsWordBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsNameChar(char c) { return IsAlnum(c) || c == '_'; }

}  // namespace

// ---------------------------------------------------------------------------
// Words and lines

SString SString::ReadWord(int start, int* next, bool spaceAsWord) const
{
    if (start < 0) return Mid(0, 0);
    if (start >= m_length) {
        if (next) *next = start;
        return Mid(0, 0);
    }
    int end = start;
    if (!IsWordBlank(m_text[start])) {
        while (end < m_length && !IsWordBlank(m_text[end])) ++end;
        if (next) *next = end;
        return Mid(start, end - start);
    }
    while (end < m_length && IsWordBlank(m_text[end])) ++end;
    if (spaceAsWord) {
        if (next) *next = end;
        return Mid(start, end - start);
    }
    int dummy;
    return ReadWord(end, next ? next : &dummy, false);
}

SString SString::ReadLine(int start, int* next) const
{
    if (start < 0) return Mid(0, 0);
    if (start >= m_length) {
        if (next) *next = m_length;
        return Mid(0, 0);
    }
    int end = start;
    while (end < m_length && m_text[end] != '\r' && m_text[end] != '\n') ++end;
    int behind = end;
    if (behind < m_length) {
        bool crlf = m_text[behind] == '\r' && behind + 1 < m_length && m_text[behind + 1] == '\n';
        behind += crlf ? 2 : 1;
    }
    if (next) *next = behind;
    return Mid(start, end - start);
}

int SString::GetLineCount() const
{
    int lines = 1;
    for (int i = 0; i + 1 < m_length; ++i)
        if (m_text[i] == '\r' && m_text[i + 1] == '\n') ++lines;
    return lines;
}

int SString::GetMaxLineLength() const
{
    // Lines end where ReadLine cuts them (at every CR or LF, a CR LF pair
    // being one break), measured without copying them out.
    int longest = 0;
    int start = 0;
    for (int i = 0; i <= m_length; ++i) {
        if (i < m_length && m_text[i] != '\r' && m_text[i] != '\n') continue;
        if (i - start > longest) longest = i - start;
        if (i + 1 < m_length && m_text[i] == '\r' && m_text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    return longest;
}

// ---------------------------------------------------------------------------
// Align

namespace {

// Where a prepared (non-empty) line is cut to fit width: the end of the last
// word that ends at or before width, or width itself when not even the first
// word fits.
int FindCut(const SString& line, int width)
{
    int cut = 0;
    int position = 0;
    for (;;) {
        int next = position;
        SString word = line.ReadWord(position, &next, false);
        if (word.GetLength() == 0 || next > width) break;
        cut = next;
        position = next;
    }
    return cut > 0 ? cut : width;
}

// Justifies a wrapped line: each extra space goes to the start of the
// currently shortest run of spaces (the leftmost of equals).
void Justify(SString& line, int pad)
{
    for (; pad > 0; --pad) {
        int bestStart = -1;
        int bestLength = 0;
        for (int i = 0; i < line.GetLength();) {
            if (line.GetAt(i) != ' ') {
                ++i;
                continue;
            }
            int run = i;
            while (i < line.GetLength() && line.GetAt(i) == ' ') ++i;
            if (bestStart < 0 || i - run < bestLength) {
                bestStart = run;
                bestLength = i - run;
            }
        }
        if (bestStart < 0) {
            line.InsertChar(' ', -1, pad);
            return;
        }
        line.InsertChar(' ', bestStart, 1);
    }
}

void PadLine(SString& line, int kind, int width, bool wrapped)
{
    int pad = width - line.GetLength();
    if (pad <= 0) return;
    switch (kind) {
    case 1:
        line.InsertChar(' ', 0, pad / 2);
        line.InsertChar(' ', -1, pad - pad / 2);
        break;
    case 2:
        line.InsertChar(' ', 0, pad);
        break;
    case 3:
        if (wrapped) {
            Justify(line, pad);
            break;
        }
        line.InsertChar(' ', -1, pad);
        break;
    default:
        line.InsertChar(' ', -1, pad);
        break;
    }
}

void AppendOutputLine(SString& out, bool& first, const SString& line)
{
    if (!first) out += "\r\n";
    out += line;
    first = false;
}

void LayOutLine(SString& out, bool& first, SString line, int kind, int width, bool wrap)
{
    for (;;) {
        if (line.GetLength() == 0) {
            AppendOutputLine(out, first, SString(width));
            return;
        }
        int cut = FindCut(line, width);
        SString segment = line.Left(cut);
        bool wrapped = wrap && cut < line.GetLength();
        PadLine(segment, kind, width, wrapped);
        AppendOutputLine(out, first, segment);
        if (!wrapped) return;
        int rest = cut;
        while (rest < line.GetLength() && line.GetAt(rest) == ' ') ++rest;
        if (rest >= line.GetLength()) return;
        line = line.Mid(rest, -1);
    }
}

}  // namespace

SString& SString::Align(int kind, int width, bool wrap)
{
    if (width <= 0) width = GetMaxLineLength();
    if (width <= 0) return *this;
    SString source(*this);
    SString out;
    out.Resize(0, false);
    bool first = true;
    int position = 0;
    while (position < source.GetLength()) {
        SString line = source.ReadLine(position, &position);
        line.Trim(-1, -1, true);
        line.Replace("\t", "    ");
        LayOutLine(out, first, static_cast<SString&&>(line), kind, width, wrap);
    }
    *this = static_cast<SString&&>(out);
    return *this;
}

// ---------------------------------------------------------------------------
// Tags

SString SString::ReadTag(int start, int* next, bool* isTag, bool* isStart, bool* isEnd) const
{
    if (start < 0) return Mid(0, 0);
    int i = start;
    while (i < m_length && IsWordBlank(m_text[i])) ++i;
    if (i >= m_length) {
        if (next) *next = m_length;
        if (isTag) *isTag = false;
        if (isStart) *isStart = false;
        if (isEnd) *isEnd = false;
        return Mid(0, 0);
    }
    if (m_text[i] != '<') {
        int end = i;
        while (end < m_length && m_text[end] != '<') ++end;
        if (next) *next = end;
        if (isTag) *isTag = false;
        if (isStart) *isStart = false;
        if (isEnd) *isEnd = false;
        return Mid(i, end - i);
    }
    int end = i;
    bool quoted = false;
    bool closed = false;
    for (; end < m_length; ++end) {
        if (m_text[end] == '"') quoted = !quoted;
        if (m_text[end] == '>' && !quoted) {
            closed = true;
            ++end;
            break;
        }
    }
    SString tag = Mid(i, end - i);
    tag.RemoveUselessSpaces(true, "\"");
    int length = tag.GetLength();
    if (next) *next = end;
    if (isTag) *isTag = true;
    if (isStart) *isStart = tag.GetAt(1) != '/';
    if (isEnd) *isEnd = tag.GetAt(1) == '/' || (length >= 2 && tag.GetAt(length - 2) == '/');
    if (!closed) return Mid(0, 0);
    return tag;
}

// ---------------------------------------------------------------------------
// Blanks

SString& SString::RemoveUselessSpaces(bool removeTabs, const char* keepAfter)
{
    Trim(-1, -1, false);
    int keepLength = TextLength(keepAfter);
    if (keepLength < 0) return *this;
    // One pass writing behind the read position: the byte before a blank is
    // the last byte kept, the byte after it the next one to read.
    int out = 0;
    bool quoted = false;
    for (int i = 0; i < m_length; ++i) {
        char c = m_text[i];
        if (c == '"') quoted = !quoted;
        bool blank = (c == ' ' || c == '\t') && !quoted;
        if (blank) {
            char before = out > 0 ? m_text[out - 1] : 0;
            char after = i + 1 < m_length ? m_text[i + 1] : 0;
            bool useless = !IsNameChar(before) || !IsNameChar(after);
            bool keep = keepLength > 0 && before != 0 && memchr(keepAfter, before, size_t(keepLength));
            if (useless && !keep) continue;
            if (removeTabs && c == '\t') c = ' ';
        }
        m_text[out++] = c;
    }
    if (out != m_length) Resize(out, true);
    return *this;
}

// ---------------------------------------------------------------------------
// Wildcards
//
// The pattern is matched in two parts: an anchored part up to the first '*',
// then the floating search Floating(r, t): the pattern from r tried at the
// text positions t, t+1, ... . An attempt that meets a '*' after matching at
// least one byte opens the floating search of the rest after it; a '*' that
// begins an attempt is an ordinary byte; an attempt that reaches the end of
// the text answers for the whole search at once.
//
// Tried naively this search is exponential ("a*" ten times and a "c" against
// sixty "a"s) and as deep as the pattern has stars. Three facts keep it fast
// without changing an answer:
//
// - Floating(r, t) false implies Floating(r, t + 1) false. By induction from
//   the pattern's end: if the attempt from t mismatches, the search goes on
//   as Floating(r, t + 1); if it reaches the end of the text, it passed each
//   '*' an attempt from t + 1 opens at, one text position earlier, where the
//   search opened is at least as successful, and an attempt from t + 1 can
//   end the text acceptably only where the attempt from t did. So one number
//   per pattern position, the first text position known to fail, remembers
//   every failed search.
//
// - When the search opened at the first '*' of an attempt fails, every later
//   attempt reaches that '*' further on, where it fails too; taken as an
//   ordinary byte the '*' leads on only into the next attempt of the failed
//   search. So unless another '*' follows it and the text still holds a '*'
//   byte for it to match, the whole search has failed.
//
// - When a search opened at any other '*' (k, x) fails, the attempt walks on
//   from (k + 1, x + 1) exactly like the first attempt of Floating(k + 1,
//   x + 1), which fails too: only a '*' right at k + 1 can still help, so
//   otherwise the attempt gives way to the next start.
//
// A search then costs its attempts up to its first '*', and the nesting
// lives on the heap. What stays slow is polynomial: a long run of text before
// the first match of a long piece (as for a plain substring search), and runs
// of "**" against texts full of '*', up to pattern length x text length.

namespace {

// A floating search in progress: the pattern from 'rest' tried at the text
// positions from 'first' on. Its current attempt began at text position
// 'start' and is at pattern position 'at' (text position start + at - rest);
// 'opened' says the search after the '*' at 'at' was tried and failed,
// 'pastRun' that the attempt has already matched a '*' as an ordinary byte.
struct FloatingSearch {
    int rest;
    int first;
    int start;
    int at;
    bool opened;
    bool pastRun;
};

// The open searches, nested one per '*' in use: on the heap rather than the C
// stack, since a hostile pattern nests as many as it has stars.
class SearchStack {
public:
    SearchStack() = default;
    SearchStack(const SearchStack&) = delete;
    SearchStack& operator=(const SearchStack&) = delete;
    ~SearchStack()
    {
        if (m_items != m_inline) delete[] m_items;
    }

    bool Empty() const { return m_count == 0; }
    FloatingSearch& Top() { return m_items[m_count - 1]; }
    void Pop() { --m_count; }

    void Push(const FloatingSearch& search)
    {
        if (m_count == m_capacity) Grow();
        m_items[m_count++] = search;
    }

private:
    void Grow()
    {
        if (m_capacity > INT_MAX / 2) abort();  // cannot be allocated: ends the program
        FloatingSearch* items = new FloatingSearch[size_t(m_capacity) * 2];
        memcpy(items, m_items, sizeof(FloatingSearch) * size_t(m_count));
        if (m_items != m_inline) delete[] m_items;
        m_items = items;
        m_capacity *= 2;
    }

    // Enough for the patterns people write: those never touch the heap.
    static constexpr int kInline = 8;
    FloatingSearch m_inline[kInline];
    FloatingSearch* m_items = m_inline;
    int m_count = 0;
    int m_capacity = kInline;
};

class WildcardMatcher {
public:
    WildcardMatcher(const char* pattern, int patternLength, const char* text, int textLength, char anyRun,
                    char anyOne, int stepsBeforeMemo)
        : m_pattern(pattern), m_patternLength(patternLength), m_text(text), m_textLength(textLength),
          m_anyRun(anyRun), m_anyOne(anyOne), m_stepsLeft(stepsBeforeMemo)
    {
    }
    WildcardMatcher(const WildcardMatcher&) = delete;
    WildcardMatcher& operator=(const WildcardMatcher&) = delete;
    ~WildcardMatcher() { delete[] m_failsFrom; }

    bool Anchored()
    {
        int i = 0;
        int j = 0;
        for (;;) {
            if (i == m_patternLength || j == m_textLength) {
                if (i < m_patternLength && m_pattern[i] == m_anyRun) return Floating(i + 1, j);
                return i == m_patternLength && j == m_textLength;
            }
            if (m_pattern[i] == m_anyRun) return Floating(i + 1, j);
            if (!Same(i, j)) return false;
            ++i;
            ++j;
        }
    }

private:
    enum Verdict { kMatched, kFailed, kOpened };

    bool Same(int k, int x) const { return m_pattern[k] == m_anyOne || m_pattern[k] == m_text[x]; }
    bool IsRunAt(int k) const { return k < m_patternLength && m_pattern[k] == m_anyRun; }

    bool RestIsEmptyOrOneRun(int k) const
    {
        return k == m_patternLength || (k + 1 == m_patternLength && m_pattern[k] == m_anyRun);
    }

    bool Floating(int rest, int from)
    {
        if (rest == m_patternLength) return true;
        m_stack.Push({rest, from, from, rest, false, false});
        for (;;) {
            Verdict verdict = Advance(m_stack.Top());
            if (verdict == kMatched) return true;  // the '*' that opened it is satisfied, and so is everything
            if (verdict == kOpened) continue;
            const FloatingSearch& failed = m_stack.Top();
            RememberFailure(failed.rest, failed.first);
            m_stack.Pop();
            if (m_stack.Empty()) return false;
            m_stack.Top().opened = true;
        }
    }

    // Walks the search's attempts until it is decided or has opened a search
    // after a '*' (pushed, so 'search' may no longer be valid then).
    Verdict Advance(FloatingSearch& search)
    {
        for (;;) {
            int x = search.start + search.at - search.rest;
            if (x == m_textLength) return RestIsEmptyOrOneRun(search.at) ? kMatched : kFailed;
            if (search.at == m_patternLength) {
                if (!NextStart(search)) return kFailed;
                continue;
            }
            bool run = search.at > search.rest && m_pattern[search.at] == m_anyRun;
            if (run && !search.opened) {
                Verdict verdict = Open(search.at + 1, x);
                if (verdict != kFailed) return verdict;
                search.opened = true;
            }
            if (run && !search.pastRun && !RunCanContinue(search.at, x)) return kFailed;
            search.opened = false;
            if (!Same(search.at, x)) {
                if (!NextStart(search)) return kFailed;
                continue;
            }
            ++search.at;
            if (!run) continue;
            search.pastRun = true;
            if (x + 1 < m_textLength && !IsRunAt(search.at) && !NextStart(search)) return kFailed;
        }
    }

    Verdict Open(int rest, int from)
    {
        if (rest == m_patternLength) return kMatched;
        if (KnownToFail(rest, from)) return kFailed;
        Step();
        m_stack.Push({rest, from, from, rest, false, false});
        return kOpened;
    }

    // Moves to the next start; false when the search is known to fail from there.
    bool NextStart(FloatingSearch& search)
    {
        Step();
        ++search.start;
        search.at = search.rest;
        search.pastRun = false;
        return !KnownToFail(search.rest, search.start);
    }

    // After the search opened at the attempt's first '*' (at, x) failed:
    // whether the search can still get anywhere, which needs a '*' right
    // after this one and a '*' byte in the text for this one to match.
    bool RunCanContinue(int at, int x)
    {
        if (!IsRunAt(at + 1)) return false;
        if (m_anyRun == m_anyOne) return true;
        if (m_lastRunInText == kNotLookedFor) m_lastRunInText = LastRunInText();
        return m_lastRunInText >= x;
    }

    int LastRunInText() const
    {
        int x = m_textLength - 1;
        while (x >= 0 && m_text[x] != m_anyRun) --x;
        return x;
    }

    bool KnownToFail(int rest, int from) const { return m_failsFrom && from >= m_failsFrom[rest]; }

    void RememberFailure(int rest, int from)
    {
        if (m_failsFrom && from < m_failsFrom[rest]) m_failsFrom[rest] = from;
    }

    // The memory is one number per pattern byte, linear like the stack (one
    // entry per '*' in use), so no pattern needs a cap; it is taken only once
    // a match has run long, so short matches never touch the heap.
    void Step()
    {
        if (m_stepsLeft < 0 || m_stepsLeft-- > 0) return;
        m_failsFrom = new int[size_t(m_patternLength) + 1];
        for (int k = 0; k <= m_patternLength; ++k) m_failsFrom[k] = m_textLength + 1;
    }

    const char* m_pattern;
    int m_patternLength;
    const char* m_text;
    int m_textLength;
    char m_anyRun;
    char m_anyOne;
    int m_stepsLeft;
    // Per pattern position after a '*', the first text position from which
    // its floating search is known to fail (text length + 1: none yet).
    int* m_failsFrom = nullptr;
    static constexpr int kNotLookedFor = -2;
    int m_lastRunInText = kNotLookedFor;  // -1: the text holds no '*' byte
    SearchStack m_stack;
};

}  // namespace

bool wildcard::Match(const char* pattern, int patternLength, const char* text, int textLength, char anyRun,
                     char anyOne, int stepsBeforeMemo)
{
    WildcardMatcher matcher(pattern, patternLength, text, textLength, anyRun, anyOne, stepsBeforeMemo);
    return matcher.Anchored();
}

bool MatchWildcard(const char* pattern, int patternLength, const char* text, int textLength,
                   char anyRun, char anyOne)
{
    if (patternLength < 0 || textLength < 0) return false;  // Past the text limit.
    return wildcard::Match(pattern, patternLength, text, textLength, anyRun, anyOne, wildcard::kStepsBeforeMemo);
}

bool SString::IsSimilar(const char* text) const
{
    return MatchWildcard(m_text, m_length, text, TextLength(text), '*', '?');
}
