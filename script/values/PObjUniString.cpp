/*
 * Registers the script class UniString by joining a table of member rows to handlers that come,
 * apart from GetObjectRef, from the shared template TextMembers. Kind is the adapter between them:
 * it names the holder, text and character types and supplies the functions that read arguments and
 * return results as UTF-16. A member number stands for a row and for the handler at the same
 * index, so the two arrays have to keep the same order.
 */
#include "PObjUniString.h"

#include "PObjectDefinition.h"
#include "TextMembers.h"
#include "ValueClassSupport.h"

namespace {

typedef PObjUniString U;

// How UniString's texts travel: UTF-16, one code unit per character.
struct Kind {
    // The names from here to SetIntValue are what TextMembers<Kind> can look up at compile time,
    // so renaming or dropping one that the template uses stops the build.
    typedef PObjUniString Holder;
    typedef SUniString Text;
    // One wchar_t is one UTF-16 code unit on Windows, so a character above U+FFFF takes two
    // indexes: U+1F600 is stored as D83D DE00.
    typedef wchar_t Char;
    static constexpr ClassTypeCode kTextType = TYPE_UNISTRING;
    // Sixteen one bits, the width of one code unit: 0x10041 masked with it leaves 0x41, the letter
    // A.
    static constexpr int kUnitMask = 0xFFFF;
    // Unlike String, a whole number keeps one zero after the point (3.0).
    static constexpr bool kKeepPointZero = true;

    static const wchar_t* Arg(const ArgCell* args, int i) { return PObject::GetArgUniString(args, i); }
    static wchar_t ArgChar(const ArgCell* args, int i) { return PObject::GetArgWideChar(args, i); }
    // The text comes by reference and its buffer is passed on, so the string must live until
    // ReturnUniString is done. A temporary in the call does, because it lasts to the end of the
    // full expression.
    static bool Return(void** result, const SUniString& text)
    {
        return PObject::ReturnUniString(result, text.GetBuffer());
    }
    static bool ReturnChar(void** result, wchar_t c) { return PObject::ReturnWideChar(result, c); }
    // Wraps the member call in a static function so that the template can reach it through Kind;
    // the value is still 64 bits wide when it gets here.
    static void SetIntValue(SUniString& text, int64_t value) { text.SetIntValue(value); }
};

// The tables below use this name for both the shared parameter lists, such as T::kIndex, and the
// handlers. Taking a handler's address in kHandlers is what instantiates it for UTF-16.
typedef TextMembers<Kind> T;

// Indexes are member numbers of compiled programs: rows are never moved.
const PMemberRow kMembers[] = {
    Method("GetObjectRef", TYPE_INTEGER),                             // 0
    Method("Set", TYPE_VOID, nullptr, T::kText),                      // 1
    Method("SetAndGet", TYPE_UNISTRING, nullptr, T::kText),           // 2
    Method("SetAt", TYPE_VOID, nullptr, T::kIndexChar),               // 3
    Method("SetValueAt", TYPE_VOID, nullptr, T::kIndexValue),         // 4
    Method("Get", TYPE_UNISTRING),                                    // 5
    Method("GetAt", TYPE_UNISTRING, nullptr, T::kIndex),              // 6
    Method("GetValueAt", TYPE_INTEGER, nullptr, T::kIndex),           // 7
    Method("SetLength", TYPE_VOID, nullptr, T::kLength),              // 8
    Method("GetLength", TYPE_INTEGER),                                // 9
    Method("SetData", TYPE_VOID, nullptr, T::kData),                  // 10
    Method("GetData", TYPE_INTEGER),                                  // 11
    Method("IsUpperAt", TYPE_INTEGER, "bool", T::kIndex),             // 12
    Method("IsLowerAt", TYPE_INTEGER, "bool", T::kIndex),             // 13
    Method("IsAlphaAt", TYPE_INTEGER, "bool", T::kIndex),             // 14
    Method("IsDigitAt", TYPE_INTEGER, "bool", T::kIndex),             // 15
    Method("Compare", TYPE_INTEGER, nullptr, T::kCompare),            // 16
    Method("Add", TYPE_VOID, nullptr, T::kText),                      // 17
    Method("AddAndGet", TYPE_UNISTRING, nullptr, T::kText),           // 18
    Method("Insert", TYPE_VOID, nullptr, T::kInsert),                 // 19
    Method("Delete", TYPE_VOID, nullptr, T::kDelete),                 // 20
    Method("SetSub", TYPE_VOID, nullptr, T::kSetSub),                 // 21
    Method("GetSub", TYPE_UNISTRING, nullptr, T::kGetSub),            // 22
    Method("Left", TYPE_UNISTRING, nullptr, T::kCount),               // 23
    Method("LeftTo", TYPE_UNISTRING, nullptr, T::kChar),              // 24
    Method("Mid", TYPE_UNISTRING, nullptr, T::kMid),                  // 25
    Method("Right", TYPE_UNISTRING, nullptr, T::kCount),              // 26
    Method("LeftPart", TYPE_UNISTRING, nullptr, T::kChar),            // 27
    Method("RightPart", TYPE_UNISTRING, nullptr, T::kChar),           // 28
    Method("Trim", TYPE_VOID, nullptr, T::kTrim),                     // 29
    Method("TrimLeft", TYPE_VOID, nullptr, T::kTrimSide),             // 30
    Method("TrimRight", TYPE_VOID, nullptr, T::kTrimSide),            // 31
    Method("Replace", TYPE_INTEGER, nullptr, T::kReplace),            // 32
    Method("SetLower", TYPE_VOID),                                    // 33
    Method("SetUpper", TYPE_VOID),                                    // 34
    Method("GetLower", TYPE_UNISTRING),                               // 35
    Method("GetUpper", TYPE_UNISTRING),                               // 36
    Method("GetNoSpaces", TYPE_UNISTRING, nullptr, T::kTabToo),       // 37
    Method("RemoveSpaces", TYPE_VOID, nullptr, T::kTabToo),           // 38
    Method("Reverse", TYPE_VOID),                                     // 39
    Method("Find", TYPE_INTEGER, nullptr, T::kFind),                  // 40
    Method("HasQuotes", TYPE_INTEGER, "bool", T::kQuote),             // 41
    Method("AddQuotes", TYPE_INTEGER, "bool", T::kQuote),             // 42
    Method("RemoveQuotes", TYPE_INTEGER, "bool", T::kQuote),          // 43
    Method("SetIntValue", TYPE_VOID, nullptr, T::kValue),             // 44
    Method("SetFloatValue", TYPE_VOID, nullptr, T::kFloatValue),      // 45
    Method("SetHexValue", TYPE_VOID, nullptr, T::kHexValue),          // 46
    Method("SetBinValue", TYPE_VOID, nullptr, T::kValue),             // 47
    Method("GetIntValue", TYPE_INTEGER),                              // 48
    Method("GetFloatValue", TYPE_FLOAT),                              // 49
    Method("GetHexValue", TYPE_INTEGER),                              // 50
    Method("GetBinValue", TYPE_INTEGER),                              // 51
    Method("IsNumber", TYPE_INTEGER, "bool"),                         // 52
    Method("IsIntNumber", TYPE_INTEGER, "bool"),                      // 53
    Method("IsFloatNumber", TYPE_INTEGER, "bool"),                    // 54
    Method("IsHexNumber", TYPE_INTEGER, "bool", T::kIsHex),           // 55
    Method("GetValueType", TYPE_INTEGER, ":VAL_*", T::kValueType),    // 56
};

// Counted from the array, so it follows the table by itself: indexes 0 to 56 give 57.
const int kMemberCount = sizeof kMembers / sizeof kMembers[0];


// In the order of kMembers.
const PMemberFunction<U> kHandlers[] = {
    GetObjectRef<U>, T::Set, T::SetAndGet, T::SetAt, T::SetValueAt, T::Get, T::GetAt,
    T::GetValueAt, T::SetLength, T::GetLength, T::SetData, T::GetData, T::IsUpperAt,
    T::IsLowerAt, T::IsAlphaAt, T::IsDigitAt, T::Compare, T::Add, T::AddAndGet, T::Insert,
    T::Delete, T::SetSub, T::GetSub, T::Left, T::LeftTo, T::Mid, T::Right, T::LeftPart,
    T::RightPart, T::Trim, T::TrimLeft, T::TrimRight, T::Replace, T::SetLower, T::SetUpper,
    T::GetLower, T::GetUpper, T::GetNoSpaces, T::RemoveSpaces, T::Reverse, T::Find,
    T::HasQuotes, T::AddQuotes, T::RemoveQuotes, T::SetIntValue, T::SetFloatValue,
    T::SetHexValue, T::SetBinValue, T::GetIntValue, T::GetFloatValue, T::GetHexValue,
    T::GetBinValue, T::IsNumber, T::IsIntNumber, T::IsFloatNumber, T::IsHexNumber,
    T::GetValueType,
};

// Compares the lengths alone. Two entries in the wrong order, say T::SetLower and T::SetUpper,
// would still compile, so a new member goes at the end of both arrays.
static_assert(sizeof kHandlers / sizeof kHandlers[0] == kMemberCount, "one handler per member row");

}  // namespace

// The class table stores the address of this function, and the shared helper does the work. The
// VAL_* constants are the ones that the GetValueType row refers to.
void PObjUniString::DefineConstants(PObjectDefinition* definition)
{
    DefineValueTypeConstants(definition);
}

template <>
const PValueClass<U>::Table PValueClass<U>::kTable = {
    "UniString", TYPE_UNISTRING, PObjUniString::DefineConstants, kMembers, kMemberCount, kHandlers,
};

// Generates the members of PValueClass<PObjUniString> in this file. The header declares the kTable
// specialization, so other files refer to the table defined above.
template class PValueClass<PObjUniString>;
