// The script class "StringArray": a list of texts that it owns, each with a
// user integer, over the SDK's SStringArray; comparisons, the line form of
// the files and new texts go through the events OnCompare, OnLoad, OnSave
// and OnNew.
#pragma once

#include "ArraySupport.h"
#include "PValueClass.h"
#include "SStringArray.h"

enum StringArrayEvent {
    STRING_ARRAY_ON_COMPARE = 36,
    STRING_ARRAY_ON_LOAD = 37,
    STRING_ARRAY_ON_NEW = 38,
    STRING_ARRAY_ON_SAVE = 39
};

// The row of the member the release interpreter runs within a whole line.
enum StringArrayMember {
    STRING_ARRAY_INSERT = 14
};

class PObjStringArray : public PValueClass<PObjStringArray> {
public:
    class _PArray : public SStringArray {
    public:
        explicit _PArray(PObject* owner) : m_owner(owner) {}
        int CompareElements(SString* const& a, SString* const& b, int mode, intptr_t context) const override;
        void ElementFromText(SString** slot, const SString& text, int index, intptr_t context) override;
        SString ElementToText(SString* const& element, int index, intptr_t context) const override;

    private:
        PObject* m_owner;
    };

    explicit PObjStringArray(PObjectDefinition* definition) : PValueClass(definition), m_array(this) {}

    _PArray& Array() { return m_array; }
    // The interpreter's shortcuts of FastFind, Get, GetCount, Insert and Join, by
    // member index (see PDirectMember).
    static const PDirectMember* GetDirectMembers();
    ArrayDims& Dims() { return m_dims; }

    // Appends texts to the list without events (String's Split and
    // SplitTags): each a copy with its user integer.
    void AppendTexts(const SStringArray& texts);
    // The same for texts the caller lets go: the list takes the strings over
    // as they are, user integers included, and texts is left empty.
    void TakeTexts(SStringArray& texts);

private:
    _PArray m_array;
    ArrayDims m_dims;
};

template <>
const PValueClass<PObjStringArray>::Table PValueClass<PObjStringArray>::kTable;
