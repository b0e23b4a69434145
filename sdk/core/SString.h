// SString: the SDK's 8-bit text (ANSI code page).
//
// Storage: a NUL-terminated buffer (short ones from the small-block lists)
// whose capacity is always the smallest power of two, at least 8, that holds
// length + 1. The buffer is replaced whenever that figure changes, shrinking
// included, so a string never keeps more than twice the memory it needs. A
// default-constructed string has no buffer and reads as the empty text
// everywhere. The buffer of capacity 8 is the string's own room: lists hold
// short words by the hundred thousand, and a second block for each cost as
// much as the string itself. That room holds the capacity field otherwise,
// so a 64-bit string is no larger for it; it moves with the string, which is
// why a move or a swap of a short text copies its bytes.
//
// Index conventions: positions count from 0; a range is (start, count) where a
// negative start counts as 0, a start at or beyond the length finds or changes
// nothing, and a negative or too large count means "up to the end". Searches
// answer -1 when nothing is found. Case rules are the "C" locale's.
#pragma once

#include <string.h>

#include "SSmallBlocks.h"


// Value kinds answered by SString::GetValueType (script constants VAL_*).
enum SValueType {
    VAL_NONE = 0,
    VAL_INT = 1,
    VAL_FLOAT = 2,
    VAL_HEX = 3,
    VAL_STR = 4,
};

class SString {
public:
    // In line: a list's short texts are made empty first, then copied in.
    SString() : m_text(nullptr), m_length(0), m_data(0), m_capacity(0), m_userPointer(nullptr) {}
    SString(const SString& other);
    SString(SString&& other) noexcept;
    SString(const char* text);
    SString(const wchar_t* text);
    explicit SString(int spaces);
    virtual ~SString();
    // Lists hold their strings one block each, made and dropped by the
    // hundred thousand: the blocks come from the small-block lists.
    static void* operator new(size_t size) { return smallblocks::Take(size); }
    static void operator delete(void* block, size_t size) { smallblocks::Give(block, size); }

    // Construction, assignment and conversion
    void Set(const char* text, int length = -1);
    SString& Assign(const char* text, int length = -1);
    SString& operator=(const char* text);
    SString& operator=(const SString& other);
    SString& operator=(SString&& other) noexcept;
    SString& operator=(const wchar_t* text);
    SString& Copy(const SString& src, bool textOnly);
    // Exchanges the two texts (buffers, lengths, capacities) without a copy;
    // each string keeps its own data and user pointer.
    void SwapText(SString& other);
    // The interpreter's commonest moves of short texts, in line: false, with
    // nothing done, unless both strings keep their texts in their rooms.
    // MoveShortTo leaves this string empty; CopyShortFrom copies the other's
    // text (the room's bytes past its NUL as well, which nothing reads).
    bool MoveShortTo(SString& to)
    {
        if (&to == this || !InRoom() || !to.InRoom()) return false;
        memcpy(to.m_room, m_room, kRoom);
        to.m_length = m_length;
        m_length = 0;
        m_room[0] = 0;
        return true;
    }
    bool CopyShortFrom(const SString& other)
    {
        if (&other == this || !other.InRoom() || (m_text && !InRoom())) return false;
        memcpy(m_room, other.m_room, kRoom);
        m_text = m_room;
        m_length = other.m_length;
        return true;
    }
    // Whether the text is the empty one, held in the room.
    bool IsEmptyRoom() const { return InRoom() && m_length == 0; }
    // Whether the text is held in the room with no NUL before its end: a
    // copy of the room (CopyShortFrom) is then the string its C text makes.
    bool IsShortText() const
    {
        if (!InRoom()) return false;
        for (int i = 0; i < m_length; ++i)
            if (m_room[i] == 0) return false;
        return true;
    }
    void Attach(char* buffer, int length = -1);
    void Resize(int length, bool keep);
    SString& SetLength(char ch, int length);
    SString& Format(const char* format, ...) __attribute__((format(ms_printf, 2, 3)));
    char* Duplicate() const;
    wchar_t* ToWide() const;

    // Concatenation
    SString operator+(const char* text) const;
    SString operator+(const SString& other) const;
    SString& operator+=(const char* text);
    SString& operator+=(const SString& other);
    SString& operator+=(char ch);
    SString& Append(const char* text);

    // Characters and user words
    char* GetBuffer() const { return m_text; }
    int GetLength() const { return m_length; }
    int GetCapacity() const { return InRoom() ? kRoom : m_capacity; }
    bool IsEmpty() const { return m_length == 0; }
    char GetAt(int index) const;
    int GetValueAt(int index) const;
    SString& SetAt(int index, char ch);
    SString& SetValueAt(int index, int value);
    int GetFirstChar() const;
    bool IsVowelAt(int index) const;
    bool IsConsonantAt(int index) const;
    char SetLowerAt(int index);
    char SetUpperAt(int index);
    void SwapAt(int i, int j);
    int GetData() const { return m_data; }
    void SetData(int value) { m_data = value; }
    void* GetUserPointer() const { return m_userPointer; }
    void SetUserPointer(void* pointer) { m_userPointer = pointer; }

    // Comparison: bytes unsigned, strcmp order; null reads as empty.
    bool operator==(const char* text) const;
    bool operator!=(const char* text) const;
    bool operator>(const char* text) const;
    bool operator<(const char* text) const;
    bool operator>=(const char* text) const;
    bool operator==(const SString& other) const;
    bool operator!=(const SString& other) const;
    bool operator>(const SString& other) const;
    bool operator<(const SString& other) const;
    bool operator>=(const SString& other) const;
    int Compare(const char* text, bool caseSensitive = true) const;
    int CompareNoCase(const char* text) const;

    // Search
    int FindChar(char ch, int start = 0, int count = -1) const;
    int FindCharNoCase(char ch, int start = 0, int count = -1) const;
    int Find(const char* text, int start = 0, int count = -1, bool after = false) const;
    int FindNoCase(const char* text, int start = 0, int count = -1) const;
    int FindOut(const char* text, int index = 0, char quote = '"') const;
    int FindVariable(const char* text, int index = 0, char quote = '"') const;
    int FindOneOf(const char* chars, int start = 0, int count = -1, bool caseSensitive = true) const;
    int FindAllExcept(char ch, int start = 0, int count = -1) const;
    int FindFirstNotOf(const char* set, int start = 0, int count = -1) const;
    int FindNonBlank(bool spacesOnly = false) const;
    int ReverseFind(char ch, int index = -1) const;
    int ReverseFindOneOf(const char* chars, int index = -1) const;
    int ReverseFindAny(int index, int n, ...) const;

    // Substrings
    SString Mid(int index, int count = -1) const;
    SString Left(int n) const;
    SString Right(int n) const;
    SString GetSub(int start, int end) const;
    SString LeftTo(char ch) const;
    SString LeftPart(char ch) const;
    SString RightPart(char ch) const;
    SString RightOfLast(char ch) const;
    SString GetLower() const;
    SString GetUpper() const;
    SString GetNoSpaces(bool tabsToo) const;

    // Editing in place
    SString& Insert(const char* text, int index, int count = 1);
    SString& InsertChar(char ch, int index, int count = 1);
    int Delete(int index, int count = 1);
    SString& ReplaceRange(int index, int count, const char* text);
    SString& SetSub(int start, int end, const char* text);
    int Replace(const char* oldText, const char* newText, int start = 0, int count = -1,
                bool caseSensitive = true);
    int ReplaceChar(char oldChar, char newChar, int start = 0, int count = -1);
    int TrimLeft(int count = -1, bool spacesOnly = false);
    int TrimRight(int count = -1, bool spacesOnly = false);
    int Trim(int leftCount = -1, int rightCount = -1, bool spacesOnly = false);
    SString& SetLower();
    SString& SetUpper();
    SString& RemoveSpaces(bool tabsToo);
    SString& Reverse();
    SString& RemoveTitleNumber();

    // Words, lines and tags; next (optional) receives the index behind the item.
    SString ReadWord(int start, int* next, bool spaceAsWord = false) const;
    SString ReadLine(int start, int* next) const;
    int GetLineCount() const;
    int GetMaxLineLength() const;
    SString& Align(int kind, int width, bool wrap);
    SString ReadTag(int start, int* next = nullptr, bool* isTag = nullptr,
                    bool* isStart = nullptr, bool* isEnd = nullptr) const;

    // Numbers and number texts
    long long ToInt64() const;
    double ToFloat() const;
    SString& SetFloatValue(bool keepPointZero, double value);
    SString& SetIntValueLocale(int value);
    SString& SetFloatValueLocale(double value);
    bool IsNumber() const;
    bool IsIntNumber() const;
    bool IsFloatNumber() const;
    SString& SetHexValue(int digits, unsigned long long value, const char* prefix = nullptr);
    unsigned long long GetHexValue() const;
    bool IsHexNumber(const char* prefix = nullptr, bool caseSensitive = false) const;
    SString& SetBinValue(unsigned int value);
    unsigned int GetBinValue() const;
    SString& SetRomanValue(int value);
    int GetRomanValue() const;
    int GetValueType(char quote = '"') const;
    bool IsIP() const;

    // Encodings and escapes
    SString& ToBase64();
    SString& FromBase64();
    SString& ToBase128();
    SString& FromBase128();
    SString& ToUrl(bool spaceAsPlus);
    SString& FromUrl(bool plusAsSpace);
    SString& ToHtml(bool quotes, bool singleQuotes);
    SString& FromHtml(bool quotes, bool singleQuotes);
    SString& ToHtmlEntities(bool quotes, bool singleQuotes);
    SString& ToBR();
    SString& FromBR();
    SString& ToHexString(char prefix);
    SString& FromHexString(char prefix);
    SString& ToUtf8();
    SString& FromUtf8();
    SString& RemoveAccents(bool upper, bool lower);
    SString& Unscramble();
    // The 8-byte key that Unscramble subtracts (the window framework scrambles
    // its texts with it).
    static SString ScrambleKey();

    // Quotes, names and blanks
    bool HasQuotes(char ch = '"') const;
    bool AddQuotes(char ch = '"');
    bool RemoveQuotes(char ch = '"');
    SString GetWithoutQuotes(char ch = '"') const;
    bool IsVariableName() const;
    bool IsUpperVariableName() const;
    bool IsLowerVariableName() const;
    bool IsFileName() const;
    SString& RemoveUselessSpaces(bool removeTabs, const char* keepAfter);
    bool IsSimilar(const char* text) const;

    // Digests of the text up to its first NUL (with the streams' checksums):
    // false or the empty text for a string without a buffer.
    bool CalculateCRC32(unsigned int& crc) const;
    SString CalculateMD5() const;
    SString CalculateSHA1() const;

private:
    friend class SStringStore;
    static const int kRoom = 8;

    static int CapacityFor(int length);
    void ReplaceRangeRaw(int index, int count, const char* text, int textLength);
    bool InRoom() const { return m_text == m_room; }

    char* m_text;
    int m_length;
    int m_data;
    // The capacity of a buffer elsewhere, or the text itself (capacity 8).
    union {
        int m_capacity;
        char m_room[kRoom];
    };
    void* m_userPointer;
};

SString IntToString(int value);
SString Int64ToString(long long value);
SString FloatToString(double value);

// The '*'/'?' match of SString::IsSimilar with the two wildcard bytes given,
// so that string lists can match with bytes 1 and 2 instead. Both texts are
// taken by length (they may hold any byte but the wildcards).
bool MatchWildcard(const char* pattern, int patternLength, const char* text, int textLength,
                   char anyRun, char anyOne);

// A string's text where a C string is wanted: "" when it has no buffer.
inline const char* TextOf(const SString& text)
{
    return text.GetBuffer() ? text.GetBuffer() : "";
}
