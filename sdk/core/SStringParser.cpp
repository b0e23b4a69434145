/*
 * Splits the text a parser holds into a list of tokens. Parse stores the separators, mode and
 * quote in the object and calls ReadToken until it reports the end; both share the scan position.
 * ParseTags instead walks the text with ReadTag and keeps its position locally. Tokens go to the
 * caller's list or to the parser's own, and the Get methods and Find read only the latter.
 */
#include "SStringParser.h"

#include <cstdlib>
#include <cstring>

#include "CharClass.h"

SStringParser::SStringParser() : SString(), m_quote('"'), m_mode(0), m_position(0)
{
}

SStringParser::SStringParser(const char* text) : SString(text), m_quote('"'), m_mode(0), m_position(0)
{
}

SStringParser::~SStringParser()
{
    Reset();
}

// Clears the results and settings of a split but leaves the text, so Parse can call it before it
// scans.
void SStringParser::Reset()
{
    m_tokens.DeleteAll();
    m_separators.Resize(0, false);
    m_quote = '"';
    m_mode = 0;
    m_position = 0;
}

bool SStringParser::IsSeparator(char c) const
{
    // The length test keeps memchr away from an empty list; without separators the whole text is
    // one token.
    return m_separators.GetLength() > 0 && memchr(m_separators.GetBuffer(), c, size_t(m_separators.GetLength()));
}

// Reads the token at the scan position. A token is always one stretch of the
// text from where it starts to where it ends, quotes included.
SStringParser::ReadResult SStringParser::ReadToken(SString& token)
{
    const char* text = GetBuffer();
    int length = GetLength();
    if (m_position > length) return kEnd;
    // The scan gets here when a separator ends the text: "a,b," yields a last empty token. length
    // + 1 then marks the end.
    if (m_position == length) {
        m_position = length + 1;
        token.Resize(0, false);
        return kToken;
    }
    int start = m_position;
    bool quoted = false;
    while (m_position < length) {
        char c = text[m_position];
        bool isQuote = (m_mode & SPL_QUOTE) && c == m_quote;
        if (quoted) {
            ++m_position;
            if (!isQuote) continue;
            quoted = false;
            // In the modes with bit 2 a closing quote ends the token even without a separator:
            // "x"y gives "x" and y. If a separator follows, the loop handles it as usual.
            bool endsToken = (m_mode & 2) && m_position < length && !IsSeparator(text[m_position]);
            if (endsToken) {
                token.Set(text + start, m_position - start);
                return kToken;
            }
            continue;
        }
        if (isQuote) {
            quoted = true;
            ++m_position;
            continue;
        }
        if (!IsSeparator(c)) {
            ++m_position;
            continue;
        }
        token.Set(text + start, m_position - start);
        if (c != ' ' && c != '\t') {
            ++m_position;
            return kToken;
        }
        // A run of the same blank separator (or of both blanks when both are
        // separators) counts as one separator.
        bool bothBlanks = IsSeparator(' ') && IsSeparator('\t');
        int p = m_position + 1;
        while (p < length && (bothBlanks ? (text[p] == ' ' || text[p] == '\t') : text[p] == c)) ++p;
        if (p >= length) {
            // Blanks at the end of the text add no empty token, unlike a final comma.
            m_position = length + 1;
        } else {
            // Blanks before another separator merge with it: with " ," as separators, "a ,b" gives
            // a and b.
            m_position = IsSeparator(text[p]) ? p + 1 : p;
        }
        return kToken;
    }
    if (quoted) return kUnclosed;
    token.Set(text + start, length - start);
    m_position = length + 1;
    return kToken;
}

int SStringParser::Parse(const char* separators, int mode, char quote, SStringArray* out)
{
    if (GetLength() == 0) return 0;
    Reset();
    m_separators = separators;
    m_mode = mode;
    m_quote = quote;
    bool quoteIsSeparator = quote != 0 && IsSeparator(quote);
    // Such a quote would be ambiguous, since it would also separate tokens or be trimmed away.
    if (((mode & SPL_QUOTE) && quoteIsSeparator) || ((mode & SPL_NOSPACE) && quote == ' ')) {
        Reset();
        return -1;
    }
    SStringArray* target = out ? out : &m_tokens;
    int count = 0;
    SString token;
    for (;;) {
        ReadResult result = ReadToken(token);
        if (result == kEnd) break;
        if (result == kUnclosed) {
            Reset();
            return -1;
        }
        // Trimming goes first so that the quotes stand at the ends for the next step; blanks
        // inside them survive.
        if (mode & SPL_NOSPACE) token.Trim(-1, -1, true);
        // SPL_NOQUOTE contains the bits of the other quote modes, so all three must be set.
        if ((mode & SPL_NOQUOTE) == SPL_NOQUOTE && token.GetLength() >= 2) token.RemoveQuotes(quote);
        target->SArray<SString*>::Insert(&token, -1, 1);
        ++count;
    }
    return count;
}

int SStringParser::SetAndParse(const char* text, const char* separators, int mode, char quote, SStringArray* out)
{
    Set(text, -1);
    return Parse(separators, mode, quote, out);
}

// "<b>hi</b>" gives three tokens whose data is 1, 0 and 1. ReadTag answers an empty text at the
// end and also for an unclosed tag, which therefore ends the split.
int SStringParser::ParseTags(SStringArray* out)
{
    if (GetLength() == 0) return 0;
    Reset();
    SStringArray* target = out ? out : &m_tokens;
    int count = 0;
    int position = 0;
    for (;;) {
        int next = position;
        bool isTag = false;
        SString token = ReadTag(position, &next, &isTag);
        if (token.GetLength() == 0) break;
        token.SetData(isTag ? 1 : 0);
        target->Add(token);
        ++count;
        position = next;
    }
    return count;
}

// Copies the text only; the tag mark from ParseTags has to be read through GetPtr.
SString SStringParser::Get(int index) const
{
    SString* token = GetPtr(index);
    SString copy;
    if (token) {
        copy.Set(token->GetBuffer(), token->GetLength());
    } else {
        copy.Resize(0, false);
    }
    return copy;
}

// The pointer leads into the parser's own list, which the next split empties.
SString* SStringParser::GetPtr(int index) const
{
    if (index < 0 || index >= m_tokens.GetCount()) return nullptr;
    return m_tokens.SArray<SString*>::Get(index);
}

int SStringParser::GetInt(int index) const
{
    SString* token = GetPtr(index);
    return token ? atoi(token->GetBuffer()) : 0;
}

long long SStringParser::GetInt64(int index) const
{
    SString* token = GetPtr(index);
    return token ? _atoi64(token->GetBuffer()) : 0;
}

int SStringParser::Find(const char* text, bool caseSensitive) const
{
    for (int i = 0; i < m_tokens.GetCount(); ++i) {
        const SString* token = m_tokens.SArray<SString*>::Get(i);
        if (charclass::CompareText(token->GetBuffer(), text, caseSensitive) == 0) return i;
    }
    return -1;
}
