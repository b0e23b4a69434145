// SValue: the system's one dynamically typed value - a 64-bit integer, a
// double, an 8-bit text or a wide text - with a name, a text form and a hidden
// flag. It is the interpreter's stack cell and the operand of every script
// operator, so numbers never touch the heap: the text payloads stay without a
// buffer until a text is stored.
#pragma once

#include "IntegerWrap.h"

#include "SString.h"
#include "SUniString.h"

class SValue {
public:
    enum Kind { INT = 0, FLOAT = 1, STRING = 2, UNISTRING = 3 };

    SValue();
    // Copies are deep and complete (as Copy).
    SValue(const SValue& other);
    SValue& operator=(const SValue& other);
    // The members' own destructors free every text; nothing else is held.
    virtual ~SValue() {}

    void Reset();
    // Numbers are the interpreter's common case: they are copied here,
    // texts out of line.
    SValue& SetValue(const SValue& other)
    {
        if (other.kind == INT)
            return SetInt(other.intValue);
        if (other.kind == FLOAT)
            return SetFloat(other.floatValue);
        // A short text (a result's "yes") is copied in line.
        if (other.kind == STRING && stringValue.CopyShortFrom(other.stringValue)) {
            kind = STRING;
            return *this;
        }
        return SetTextValue(other);
    }
    SValue& Copy(const SValue& other)
    {
        if (!HasTexts() && !other.HasTexts()) {
            CopyNumbers(other);
            return *this;
        }
        return CopyWithTexts(other);
    }

    SValue& SetInt(long long value)
    {
        kind = INT;
        intValue = value;
        return *this;
    }
    SValue& SetFloat(double value)
    {
        kind = FLOAT;
        floatValue = value;
        return *this;
    }
    SValue& SetString(const char* text);
    // SetString("") in line for a text already empty in its room: the
    // interpreter empties a String result's cell this way at every call.
    SValue& SetEmptyString()
    {
        if (!stringValue.IsEmptyRoom())
            return SetString("");
        kind = STRING;
        return *this;
    }
    // A STRING value's text moved to another value or into a String without
    // a copy: this value takes the other's old buffer for its next text and
    // reads as the empty text. Any other kind is copied as its text form.
    void MoveTextTo(SValue& to);
    void MoveTextTo(SString& to)
    {
        if (kind == STRING && stringValue.MoveShortTo(to))
            return;
        MoveTextOut(to);
    }
    // A String's text made the STRING value's own without a copy (a long
    // result made for it), cut at a NUL inside as every setter reads up to
    // one; the String is left with the value's old text.
    SValue& TakeString(SString& from);
    SValue& SetUniString(const wchar_t* text);
    void SetKind(int kind) { this->kind = kind; }
    int GetKind() const { return kind; }
    bool IsInt() const { return kind == INT; }
    bool IsFloat() const { return kind == FLOAT; }
    bool IsNumeric() const { return kind == INT || kind == FLOAT; }
    bool IsString() const { return kind == STRING; }
    bool IsUniString() const { return kind == UNISTRING; }

    void SetName(const char* text);
    SString GetName() const { return name; }
    void SetText(const char* text);
    const SString& GetText() const { return text; }
    void SetHidden(int value) { hidden = value; }
    int GetHidden() const { return hidden; }

    void AssignInteger(long long n)
    {
        if (kind == INT)
            intValue = n;
        else
            AssignIntegerOther(n);
    }
    void AssignText(const char* t);

    long long GetInteger() const { return kind == INT ? intValue : IntegerOfOther(); }
    double GetFloat() const
    {
        if (kind == FLOAT)
            return floatValue;
        if (kind == INT)
            return static_cast<double>(intValue);
        return FloatOfText();
    }
    SString GetString() const;
    SUniString GetUniString() const;
    // The text of a STRING value itself (never null), without the copy that
    // GetString makes; null for the other kinds.
    const char* GetOwnText() const
    {
        if (kind != STRING)
            return nullptr;
        return stringValue.GetBuffer() ? stringValue.GetBuffer() : "";
    }
    // The same text as the string that holds it, for a search that takes
    // strings (its buffer may be null); null for the other kinds.
    const SString* GetOwnString() const { return kind == STRING ? &stringValue : nullptr; }

    // Numbers are ordered here, every other pair through Compare. A NaN
    // already makes the processor's every order false and != true.
    bool operator==(const SValue& right) const
    {
        if (BothInt(right))
            return intValue == right.intValue;
        if (BothNumeric(right))
            return GetFloat() == right.GetFloat();
        return OrderIn(right, 0, 0);
    }
    bool operator!=(const SValue& right) const { return !(*this == right); }
    bool operator>(const SValue& right) const
    {
        if (BothInt(right))
            return intValue > right.intValue;
        if (BothNumeric(right))
            return GetFloat() > right.GetFloat();
        return OrderIn(right, 1, 1);
    }
    bool operator<(const SValue& right) const
    {
        if (BothInt(right))
            return intValue < right.intValue;
        if (BothNumeric(right))
            return GetFloat() < right.GetFloat();
        return OrderIn(right, -1, -1);
    }
    bool operator>=(const SValue& right) const
    {
        if (BothInt(right))
            return intValue >= right.intValue;
        if (BothNumeric(right))
            return GetFloat() >= right.GetFloat();
        return OrderIn(right, 0, 1);
    }
    bool operator<=(const SValue& right) const
    {
        if (BothInt(right))
            return intValue <= right.intValue;
        if (BothNumeric(right))
            return GetFloat() <= right.GetFloat();
        return OrderIn(right, -1, 0);
    }

    SValue& Add(const SValue& right)
    {
        if (right.kind == INT)
            return AddInteger(right.intValue);
        if (right.kind == FLOAT)
            return AddFloat(right.floatValue);
        return AddTextOf(right);
    }
    SValue& AddInteger(long long n)
    {
        if (kind != INT)
            return AddIntegerOther(n);
        intValue = WrapAdd(intValue, n);
        return *this;
    }
    SValue& AddFloat(double x)
    {
        if (kind == FLOAT)
            floatValue += x;
        else if (kind == INT)
            SetFloat(static_cast<double>(intValue) + x);
        else
            AddFloatText(x);
        return *this;
    }
    SValue& AddText(const char* t);
    SValue& AddUniText(const wchar_t* w);
    SValue& Subtract(const SValue& right)
    {
        if (!BothInt(right))
            return ApplyValue(SUBTRACT, right);
        intValue = WrapSubtract(intValue, right.intValue);
        return *this;
    }
    SValue& SubtractInteger(long long n)
    {
        if (kind == INT)
            intValue = WrapSubtract(intValue, n);
        else if (kind == FLOAT)
            floatValue -= static_cast<double>(n);
        return *this;
    }
    SValue& SubtractFloat(double x);
    SValue& Mult(const SValue& right)
    {
        if (!BothInt(right))
            return ApplyValue(MULTIPLY, right);
        intValue = WrapMultiply(intValue, right.intValue);
        return *this;
    }
    SValue& MultFloat(double x);
    SValue& Div(double x)
    {
        if (kind == INT)
            SetFloat(static_cast<double>(intValue) / x);
        else if (kind == FLOAT)
            floatValue /= x;
        return *this;
    }
    SValue& Mod(const SValue& right);
    SValue& Not()
    {
        if (kind == INT)
            intValue = intValue == 0 ? 1 : 0;
        else
            NotOther();
        return *this;
    }
    SValue& BitNot();
    SValue& Negate()
    {
        if (kind == INT)
            intValue = WrapSubtract(0, intValue);
        else if (kind == FLOAT)
            floatValue = -floatValue;
        else
            NegateText();
        return *this;
    }

private:
    enum Arith { SUBTRACT, MULTIPLY, REMAINDER };
    bool BothInt(const SValue& right) const { return kind == INT && right.kind == INT; }
    bool BothNumeric(const SValue& right) const { return IsNumeric() && right.IsNumeric(); }
    // Whether any text member holds a buffer; one that never did costs a
    // copy nothing.
    bool HasTexts() const
    {
        return name.GetBuffer() || text.GetBuffer() || stringValue.GetBuffer() ||
               wideValue.GetBuffer();
    }
    void CopyNumbers(const SValue& other)
    {
        hidden = other.hidden;
        kind = other.kind;
        intValue = other.intValue;
        floatValue = other.floatValue;
    }
    // The out-of-line halves of the inline members above: texts, and
    // numbers meeting texts.
    SValue& SetTextValue(const SValue& other);
    // MoveTextTo(SString&) for any text but a short one into a short one.
    void MoveTextOut(SString& to);
    // The text payload emptied, keeping a buffer of the smallest size.
    void EmptyString();
    SValue& CopyWithTexts(const SValue& other);
    void AssignIntegerOther(long long n);
    long long IntegerOfOther() const;
    double FloatOfText() const;
    SValue& AddTextOf(const SValue& right);
    SValue& AddIntegerOther(long long n);
    void AddFloatText(double x);
    void NotOther();
    void NegateText();
    // The order of two values: -1, 0 or 1; unordered when a NaN takes part.
    static int Compare(const SValue& left, const SValue& right, bool& unordered);
    // A NaN makes every order false, != alone true.
    bool OrderIn(const SValue& right, int lowest, int highest) const;
    // The text form of an INT or FLOAT, formatted on the stack so that
    // numbers never allocate; answers the length.
    int FormatNumber(char* out, bool keepPointZero) const;
    // GetString and GetUniString; Text is SString or SUniString.
    template <class Text> Text TextForm(bool keepPointZero) const;
    SValue& ApplyValue(Arith op, const SValue& right);
    void ApplyInt(Arith op, long long n);
    void ApplyFloat(Arith op, double x);

    SString name;
    SString text;
    int hidden;
    int kind;
    long long intValue;
    double floatValue;
    SString stringValue;
    SUniString wideValue;
};

// The number texts of values: "%I64d", and "%f" without trailing zeros and
// without a bare point (keepPointZero keeps ".0", as wide texts do). Written
// into out, which holds at least NUMBER_TEXT_SIZE characters; answers the
// length.
enum { NUMBER_TEXT_SIZE = 400 };
int FormatInt64(char* out, long long value);
int FormatFloat(char* out, double value, bool keepPointZero);
