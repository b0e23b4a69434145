// The script classes "IntegerArray" and "FloatArray": one growable array of
// numbers, signed 64-bit or double, whose comparisons, text forms and new
// elements go through the events OnCompare, OnLoad, OnSave and OnNew. Both
// are one template; the element type decides the rest (NumberElement).
#pragma once

#include <stdint.h>

#include "ArraySupport.h"
#include "PValueClass.h"
#include "SArray.h"

// Rows of the events, after the 31 methods.
enum NumberArrayEvent {
    NUMBER_ARRAY_ON_COMPARE = 31,
    NUMBER_ARRAY_ON_LOAD = 32,
    NUMBER_ARRAY_ON_NEW = 33,
    NUMBER_ARRAY_ON_SAVE = 34
};

// Rows of the members the release interpreter runs within a whole line.
enum NumberArrayMember {
    NUMBER_ARRAY_GET = 5,
    NUMBER_ARRAY_SET = 25,
    NUMBER_ARRAY_SWAP = 30
};

template <class Derived, class T>
class PObjNumberArray : public PValueClass<Derived> {
public:
    typedef T Element;

    // The element store; its hooks fire the owner's events.
    class _PArray : public SArray<T> {
    public:
        explicit _PArray(PObject* owner) : m_owner(owner) {}
        int CompareElements(const T& a, const T& b, int mode, intptr_t context) const override;
        void ElementFromText(T* slot, const SString& text, int index, intptr_t context) override;
        SString ElementToText(const T& element, int index, intptr_t context) const override;

    private:
        PObject* m_owner;
    };

    _PArray& Array() { return m_array; }
    ArrayDims& Dims() { return m_dims; }

    // Get, GetCount and Set without argument objects (see PDirectMember).
    static const PDirectMember* GetDirectMembers();

    // The element at a script Integer's index as the shortcuts of Get and
    // Set read it (its low 32 bits). False, with nothing changed, for an
    // index out of range, whose check and error are the member's own.
    bool ElementAt(int64_t index, T* value) const
    {
        const int at = (int)(int32_t)(uint32_t)index;
        if (!IsValidIndex(at, m_array.GetCount()))
            return false;
        *value = m_array.Get(at);
        return true;
    }
    bool PutElement(int64_t index, T value)
    {
        const int at = (int)(int32_t)(uint32_t)index;
        if (!IsValidIndex(at, m_array.GetCount()))
            return false;
        m_array.Get(at) = value;
        return true;
    }

    // Swap's elements at two such indexes traded; false, with nothing
    // changed, for an index out of range. moved: whether two elements
    // moved (the same index twice moves none), Swap's answer.
    bool SwapElements(int64_t i, int64_t j, bool* moved = nullptr)
    {
        const int a = (int)(int32_t)(uint32_t)i, b = (int)(int32_t)(uint32_t)j;
        const int count = m_array.GetCount();
        if (!IsValidIndex(a, count) || !IsValidIndex(b, count))
            return false;
        const bool swapped = m_array.Swap(a, b);
        if (moved)
            *moved = swapped;
        return true;
    }

protected:
    explicit PObjNumberArray(PObjectDefinition* definition)
        : PValueClass<Derived>(definition), m_array(this)
    {
    }

private:
    _PArray m_array;
    ArrayDims m_dims;
};

class PObjIntegerArray : public PObjNumberArray<PObjIntegerArray, int64_t> {
public:
    explicit PObjIntegerArray(PObjectDefinition* definition) : PObjNumberArray(definition) {}
};

class PObjFloatArray : public PObjNumberArray<PObjFloatArray, double> {
public:
    explicit PObjFloatArray(PObjectDefinition* definition) : PObjNumberArray(definition) {}
};

template <>
const PValueClass<PObjIntegerArray>::Table PValueClass<PObjIntegerArray>::kTable;
template <>
const PValueClass<PObjFloatArray>::Table PValueClass<PObjFloatArray>::kTable;
