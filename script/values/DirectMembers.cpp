/*
 * Finds the shortcut function of a class member by scanning a small table keyed by type code. A
 * class without a row, such as TYPE_ARRAY, and an index outside the class's count both answer
 * null, so a caller needs no range check of its own.
 */
#include "DirectMembers.h"

#include "ArraySupport.h"
#include "PObjMath.h"
#include "PObjNumberArrays.h"
#include "PObjStringArray.h"

namespace {

struct DirectTable {
    ClassTypeCode code;
    const PDirectMember* members;   // by member index
    int count;
};

}  // namespace

PDirectMember FindDirectMember(ClassTypeCode code, int memberIndex)
{
    const DirectTable tables[] = {
        {TYPE_INTEGERARRAY, PObjIntegerArray::GetDirectMembers(), PObjIntegerArray::GetMemberCount()},
        {TYPE_FLOATARRAY, PObjFloatArray::GetDirectMembers(), PObjFloatArray::GetMemberCount()},
        {TYPE_MATH, PObjMath::GetDirectMembers(), PObjMath::GetMemberCount()},
        {TYPE_STRINGARRAY, PObjStringArray::GetDirectMembers(), PObjStringArray::GetMemberCount()},
    };
    for (const DirectTable& table : tables) {
        if (table.code == code)
            return memberIndex >= 0 && memberIndex < table.count ? table.members[memberIndex] : nullptr;
    }
    return nullptr;
}
