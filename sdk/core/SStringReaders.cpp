// SString readers of words, lines and markup tags, the line aligner, the
// compaction of blanks and the '*'/'?' match.
#include "SString.h"

#include <cstring>

#include "CharClass.h"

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
    int longest = 0;
    int position = 0;
    while (position < m_length) {
        int start = position;
        SString line = ReadLine(start, &position);
        if (line.GetLength() > longest) longest = line.GetLength();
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

namespace {

struct WildcardMatcher {
    const char* pattern;
    int patternLength;
    const char* text;
    int textLength;
    char anyRun;
    char anyOne;

    bool RestIsEmptyOrOneRun(int k) const
    {
        return k == patternLength || (k + 1 == patternLength && pattern[k] == anyRun);
    }

    // The floating part: the rest of the pattern from r, tried at every text
    // position from t on. A '*' after at least one matched character splits
    // the rest again; a '*' at the start of an attempt is an ordinary byte.
    bool Floating(int r, int t) const
    {
        if (r == patternLength) return true;
        for (int start = t;; ++start) {
            int k = r;
            int x = start;
            bool matchedAny = false;
            for (;;) {
                if (x == textLength) return RestIsEmptyOrOneRun(k);
                if (k == patternLength) break;
                char p = pattern[k];
                if (p == anyRun && matchedAny && Floating(k + 1, x)) return true;
                if (p != anyOne && p != text[x]) break;
                ++k;
                ++x;
                matchedAny = true;
            }
        }
    }

    bool Anchored() const
    {
        int i = 0;
        int j = 0;
        for (;;) {
            if (i == patternLength || j == textLength) {
                if (i < patternLength && pattern[i] == anyRun) return Floating(i + 1, j);
                return i == patternLength && j == textLength;
            }
            if (pattern[i] == anyRun) return Floating(i + 1, j);
            if (pattern[i] != anyOne && pattern[i] != text[j]) return false;
            ++i;
            ++j;
        }
    }
};

}  // namespace

bool MatchWildcard(const char* pattern, int patternLength, const char* text, int textLength,
                   char anyRun, char anyOne)
{
    WildcardMatcher matcher{pattern, patternLength, text, textLength, anyRun, anyOne};
    return matcher.Anchored();
}

bool SString::IsSimilar(const char* text) const
{
    return MatchWildcard(m_text, m_length, text, TextLength(text), '*', '?');
}
