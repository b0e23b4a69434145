// SUniString: UTF-16 text beside the 8-bit SString, with the same storage
// rule (counted in characters) and the same index conventions. The two user
// words are only cleared by construction and destruction: no operation
// copies them.
#pragma once

// Owns one growable wide-character buffer and offers value semantics on it: copies get their own
// text, and a move tries to hand over the buffer. Editing methods that return a reference change
// this object and can be chained, while those returning SUniString by value leave it unchanged.
class SUniString {
public:
    SUniString();
    SUniString(const SUniString& other);
    SUniString(SUniString&& other) noexcept;
    SUniString(const wchar_t* text);
    SUniString(const char* text);
    // Explicit, as is the double constructor, so that a number passed where a string is expected
    // does not silently turn into its digits.
    explicit SUniString(int value);
    explicit SUniString(double value);
    // Virtual, so deleting a derived object through a SUniString pointer runs the derived
    // destructor too.
    virtual ~SUniString();

    // Construction, assignment, access
    void Set(const wchar_t* text, int length = -1);
    SUniString& operator=(const wchar_t* text);
    // Converts from the system's ANSI code page, so the character count can be smaller than the
    // byte count.
    SUniString& operator=(const char* text);
    SUniString& operator=(const SUniString& other);
    SUniString& operator=(SUniString&& other) noexcept;
    SUniString& Copy(const SUniString& other);
    void Attach(wchar_t* buffer, int length = -1);
    void Resize(int length, bool keep);
    SUniString& SetLength(wchar_t ch, int length);
    // Null as long as nothing has been stored, so pass it on only where null is accepted. The
    // pointer is writable although the method is const; writing through it does not update the
    // length, and any operation that resizes the text can make it stale.
    wchar_t* GetBuffer() const { return m_text; }
    int GetLength() const { return m_length; }
    int GetCapacity() const { return m_capacity; }
    bool IsEmpty() const { return m_length == 0; }
    wchar_t GetAt(int index) const;
    int GetValueAt(int index) const;
    SUniString& SetAt(int index, wchar_t ch);
    SUniString& SetValueAt(int index, int code);
    SUniString operator+(const wchar_t* text) const;
    SUniString operator+(const SUniString& other) const;
    SUniString& operator+=(const wchar_t* text);
    SUniString& operator+=(const SUniString& other);
    // This word and the user pointer belong to the caller: assigning another string leaves both as
    // they are on the target.
    int GetData() const { return m_data; }
    void SetData(int value) { m_data = value; }
    void* GetUserPointer() const { return m_userPointer; }
    void SetUserPointer(void* pointer) { m_userPointer = pointer; }

    // Comparison
    bool IsEqual(const wchar_t* text) const;
    int Compare(const wchar_t* text) const;
    int CompareNoCase(const wchar_t* text) const;
    // Compares contents with regard to case; use CompareNoCase for the other form.
    bool operator==(const wchar_t* text) const { return IsEqual(text); }
    bool operator!=(const wchar_t* text) const { return !IsEqual(text); }

    // Editing and substrings
    SUniString& Insert(const wchar_t* text, int index, int count = 1);
    SUniString& InsertChar(wchar_t ch, int index, int count = 1);
    int Delete(int index, int count = 1);
    SUniString& SetSub(int start, int end, const wchar_t* text);
    SUniString& ReplaceRange(int index, int count, const wchar_t* text);
    SUniString GetSub(int start, int end) const;
    SUniString Mid(int index, int count = -1) const;
    SUniString Left(int n) const;
    SUniString Right(int n) const;
    SUniString LeftTo(wchar_t ch) const;
    SUniString LeftPart(wchar_t ch) const;
    SUniString RightPart(wchar_t ch) const;

    // Trimming, case, spaces, order
    int TrimLeft(int count = -1, bool spacesOnly = false);
    int TrimRight(int count = -1, bool spacesOnly = false);
    int Trim(int leftCount = -1, int rightCount = -1, bool spacesOnly = false);
    SUniString& SetLower();
    SUniString& SetUpper();
    SUniString GetLower() const;
    SUniString GetUpper() const;
    SUniString GetNoSpaces(bool tabsToo) const;
    SUniString& RemoveSpaces(bool tabsToo);
    SUniString& Reverse();

    // Search and replace
    int FindChar(wchar_t ch) const;
    // A count of -1 sets no limit on the search, the same convention FindNoCase and Replace use.
    int Find(const wchar_t* text, int start = 0, int count = -1, bool after = false) const;
    int FindNoCase(const wchar_t* text, int start = 0, int count = -1) const;
    int Replace(const wchar_t* from, const wchar_t* to, int start = 0, int count = -1,
                bool caseSensitive = true);

    // Quotes
    bool HasQuotes(wchar_t ch = L'"') const;
    bool AddQuotes(wchar_t ch = L'"');
    bool RemoveQuotes(wchar_t ch = L'"');

    // Numbers and number texts
    SUniString& SetIntValue(long long value);
    SUniString& SetFloatValue(bool keepPointZero, double value);
    long long ToInt64() const;
    double ToFloat() const;
    bool IsNumber() const;
    bool IsIntNumber() const;
    bool IsFloatNumber() const;
    // A null or empty prefix adds nothing; otherwise it is placed in front of the digits.
    SUniString& SetHexValue(int digits, unsigned long long value, const wchar_t* prefix = nullptr);
    unsigned long long GetHexValue() const;
    bool IsHexNumber(const wchar_t* prefix = nullptr, bool caseSensitive = false) const;
    SUniString& SetBinValue(unsigned int value);
    unsigned int GetBinValue() const;
    int GetValueType(wchar_t quote = L'"') const;

private:
    static int CapacityFor(int length);
    void ReplaceRangeRaw(int index, int count, const wchar_t* text, int textLength);
    // Widens each byte unchanged, without the code page, so it is meant for plain ASCII such as
    // formatted numbers.
    void SetAscii(const char* text);

    // Starts as null and is released by the destructor.
    wchar_t* m_text;
    // Counted in UTF-16 units, not bytes, so a character outside the basic plane counts as two.
    int m_length;
    int m_capacity;
    int m_data;
    void* m_userPointer;
};
