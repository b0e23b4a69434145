// The script class "Array": a growable array of references to script
// objects of any class. It owns none of them: only its deleting members
// delete objects, telling the script first through OnDelete. An element
// whose object was deleted elsewhere reads as an empty slot.
#pragma once

#include "ArraySupport.h"
#include "PValueClass.h"
#include "SArray.h"

enum ObjectArrayEvent {
    OBJECT_ARRAY_ON_COMPARE = 39,
    OBJECT_ARRAY_ON_DELETE = 40,
    OBJECT_ARRAY_ON_LOAD = 41,
    OBJECT_ARRAY_ON_NEW = 42,
    OBJECT_ARRAY_ON_SAVE = 43
};

class PObjArray : public PValueClass<PObjArray> {
public:
    class _PArray : public SArray<PObject*> {
    public:
        explicit _PArray(PObjArray* owner) : m_owner(owner) {}
        void OnRemoveElement(PObject** slot, int index, intptr_t context) override;
        int CompareElements(PObject* const& a, PObject* const& b, int mode, intptr_t context) const override;
        void ElementFromText(PObject** slot, const SString& text, int index, intptr_t context) override;
        SString ElementToText(PObject* const& element, int index, intptr_t context) const override;

    private:
        PObjArray* m_owner;
    };

    explicit PObjArray(PObjectDefinition* definition) : PValueClass(definition), m_array(this) {}

    _PArray& Array() { return m_array; }
    ArrayDims& Dims() { return m_dims; }

    // The object at index, null for an empty slot or an object that is no
    // longer alive.
    PObject* LiveAt(int index) const { return Live(m_array.Get(index)); }
    PObject* Live(PObject* object) const;

private:
    _PArray m_array;
    ArrayDims m_dims;
};

template <>
const PValueClass<PObjArray>::Table PValueClass<PObjArray>::kTable;
