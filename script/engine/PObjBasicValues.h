// The value holders the engine passes arguments and results through: the
// script classes Integer, Float, String, UniString and Value, reduced to
// holding and returning their value. Their members come with the value
// classes themselves.
#pragma once

#include <stdint.h>

#include "PObject.h"
#include "SString.h"
#include "SUniString.h"
#include "SValue.h"

// Wraps one native value per class in a PObject, so that the engine can handle numbers, texts and
// variants alike through the base pointer. NewInstance makes a holder, which then keeps its own
// value: numbers start at 0 and texts empty. Native code reads through GetValue and writes through
// SetValue or a reference to the member.
class PObjInt : public PObject {
public:
    explicit PObjInt(PObjectDefinition* definition) : PObject(definition), m_value(0) {}
    static PObject* NewInstance(PObjectDefinition* definition);

    int64_t GetValue() const { return m_value; }
    void SetValue(int64_t value) { m_value = value; }

private:
    int64_t m_value;
};

class PObjFloat : public PObject {
public:
    explicit PObjFloat(PObjectDefinition* definition) : PObject(definition), m_value(0.0) {}
    static PObject* NewInstance(PObjectDefinition* definition);

    double GetValue() const { return m_value; }
    void SetValue(double value) { m_value = value; }

private:
    double m_value;
};

class PObjString : public PObject {
public:
    explicit PObjString(PObjectDefinition* definition) : PObject(definition), m_value("") {}
    static PObject* NewInstance(PObjectDefinition* definition);

    const SString& GetValue() const { return m_value; }
    // Gives the holder's own string for changing in place; the reference is good only while the
    // holder lives.
    SString& Value() { return m_value; }
    // A null text is stored as "", so null and empty read the same afterwards.
    void SetValue(const char* text) { m_value = text ? text : ""; }

private:
    SString m_value;
};

class PObjUniString : public PObject {
public:
    explicit PObjUniString(PObjectDefinition* definition) : PObject(definition), m_value(L"") {}
    static PObject* NewInstance(PObjectDefinition* definition);

    const SUniString& GetValue() const { return m_value; }
    SUniString& Value() { return m_value; }
    void SetValue(const wchar_t* text) { m_value = text ? text : L""; }

private:
    SUniString m_value;
};

class PObjValue : public PObject {
public:
    explicit PObjValue(PObjectDefinition* definition) : PObject(definition) {}
    static PObject* NewInstance(PObjectDefinition* definition);

    // Points at the member itself, so the caller writes through it and must not delete it.
    SValue* GetValue() { return &m_value; }

private:
    SValue m_value;
};
