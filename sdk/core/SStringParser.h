// SStringParser: splits its own text into tokens, either at separator
// characters (with optional quoting and trimming) or into markup tags and the
// text runs between them. The tokens of the last split stay in the parser
// unless the caller asked for them in a list of its own.
#pragma once

#include "SString.h"
#include "SStringArray.h"

// Split modes (bits; script constants of the same names).
enum SSplitMode {
    SPL_QUOTE = 1,     // separators inside quotes belong to the token
    SPL_QUOTESEP = 3,  // and a closing quote also ends the token
    SPL_NOQUOTE = 7,   // and a token wholly in quotes loses them
    SPL_NOSPACE = 8,   // spaces trimmed from both ends of every token
};

class SStringParser : public SString {
public:
    SStringParser();
    SStringParser(const char* text);
    ~SStringParser() override;

    // Answers the number of tokens, 0 for an empty text, -1 for invalid
    // settings or an unclosed quote. With out, the tokens are appended there.
    int Parse(const char* separators, int mode = 0, char quote = '"', SStringArray* out = nullptr);
    int SetAndParse(const char* text, const char* separators, int mode = 0, char quote = '"',
                    SStringArray* out = nullptr);
    int ParseTags(SStringArray* out = nullptr);

    int GetCount() const { return m_tokens.GetCount(); }
    SString Get(int index) const;
    SString* GetPtr(int index) const;
    int GetInt(int index) const;
    long long GetInt64(int index) const;
    int Find(const char* text, bool caseSensitive) const;

private:
    enum ReadResult { kToken, kEnd, kUnclosed };

    void Reset();
    bool IsSeparator(char c) const;
    ReadResult ReadToken(SString& token);

    SStringArray m_tokens;
    SString m_separators;
    char m_quote;
    int m_mode;
    int m_position;
};
