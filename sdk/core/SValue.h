// SValue: the system's one dynamically typed value - a 64-bit integer, a
// double, an 8-bit text or a wide text - with a name, a text form and a hidden
// flag. It is the interpreter's stack cell and the operand of every script
// operator, so numbers never touch the heap: the text payloads stay without a
// buffer until a text is stored.
#pragma once

#include "SString.h"
#include "SUniString.h"

class SValue {
public:
    enum Kind { INT = 0, FLOAT = 1, STRING = 2, UNISTRING = 3 };

    SValue();
    // Copies are deep and complete (as Copy).
    SValue(const SValue& other);
    SValue& operator=(const SValue& other);
    virtual ~SValue();

    void Reset();
    SValue& SetValue(const SValue& other);
    SValue& Copy(const SValue& other);

    SValue& SetInt(long long value);
    SValue& SetFloat(double value);
    SValue& SetString(const char* text);
    SValue& SetUniString(const wchar_t* text);
    void SetKind(int kind) { this->kind = kind; }
    int GetKind() const { return kind; }
    bool IsInt() const { return kind == INT; }
    bool IsString() const { return kind == STRING; }
    bool IsUniString() const { return kind == UNISTRING; }

    void SetName(const char* text);
    SString GetName() const { return name; }
    void SetText(const char* text);
    const SString& GetText() const { return text; }
    void SetHidden(int value) { hidden = value; }
    int GetHidden() const { return hidden; }

    void AssignInteger(long long n);
    void AssignText(const char* t);

    long long GetInteger() const;
    double GetFloat() const;
    SString GetString() const;
    SUniString GetUniString() const;

    bool operator==(const SValue& right) const;
    bool operator!=(const SValue& right) const;
    bool operator>(const SValue& right) const;
    bool operator<(const SValue& right) const;
    bool operator>=(const SValue& right) const;
    bool operator<=(const SValue& right) const;

    SValue& Add(const SValue& right);
    SValue& AddInteger(long long n);
    SValue& AddFloat(double x);
    SValue& AddText(const char* t);
    SValue& AddUniText(const wchar_t* w);
    SValue& Subtract(const SValue& right);
    SValue& SubtractInteger(long long n);
    SValue& SubtractFloat(double x);
    SValue& Mult(const SValue& right);
    SValue& MultFloat(double x);
    SValue& Div(double x);
    SValue& Mod(const SValue& right);
    SValue& Not();
    SValue& BitNot();
    SValue& Negate();

private:
    enum Arith { SUBTRACT, MULTIPLY, REMAINDER };
    // The order of two values: -1, 0 or 1; unordered when a NaN takes part.
    static int Compare(const SValue& left, const SValue& right, bool& unordered);
    bool IsNumeric() const { return kind == INT || kind == FLOAT; }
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
