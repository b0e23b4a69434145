#include "PObjUniString.h"

#include "CharClass.h"
#include "TextRules.h"
#include "PObjectDefinition.h"
#include "ValueClassSupport.h"
#include "ValueTextRules.h"

namespace {

const PMemberParam kText[] = {Param(TYPE_UNISTRING, "text")};
const PMemberParam kChar[] = {Param(TYPE_UNISTRING, "char")};
const PMemberParam kIndex[] = {Param(TYPE_INTEGER, "index")};
const PMemberParam kCount[] = {Param(TYPE_INTEGER, "count")};
const PMemberParam kLength[] = {Param(TYPE_INTEGER, "length")};
const PMemberParam kData[] = {Param(TYPE_INTEGER, "data")};
const PMemberParam kValue[] = {Param(TYPE_INTEGER, "value")};
const PMemberParam kFloatValue[] = {Param(TYPE_FLOAT, "value")};
const PMemberParam kIndexChar[] = {Param(TYPE_INTEGER, "index"), Param(TYPE_UNISTRING, "char")};
const PMemberParam kIndexValue[] = {Param(TYPE_INTEGER, "index"), Param(TYPE_INTEGER, "value")};
const PMemberParam kCompare[] = {Param(TYPE_UNISTRING, "text"),
                                 IntParam("sensitive", "true", 1, "bool")};
const PMemberParam kInsert[] = {Param(TYPE_UNISTRING, "text"), IntParam("index", "-1", -1),
                                IntParam("count", "1", 1)};
const PMemberParam kDelete[] = {Param(TYPE_INTEGER, "index"), IntParam("count", "-1", -1)};
const PMemberParam kSetSub[] = {Param(TYPE_UNISTRING, "text"), IntParam("index", "0", 0),
                                IntParam("iEnd", "-1", -1)};
const PMemberParam kGetSub[] = {Param(TYPE_INTEGER, "iStart"), IntParam("iEnd", "-1", -1)};
const PMemberParam kMid[] = {Param(TYPE_INTEGER, "index"), IntParam("count", "-1", -1)};
const PMemberParam kTrim[] = {IntParam("leftCount", "-1", -1), IntParam("rightCount", "-1", -1)};
const PMemberParam kTrimSide[] = {IntParam("count", "-1", -1)};
const PMemberParam kReplace[] = {Param(TYPE_UNISTRING, "curText"), Param(TYPE_UNISTRING, "newText"),
                                 IntParam("index", "0", 0), IntParam("count", "-1", -1),
                                 IntParam("sensitive", "true", 1, "bool")};
const PMemberParam kTabToo[] = {IntParam("tabToo", "true", 1, "bool")};
const PMemberParam kFind[] = {Param(TYPE_UNISTRING, "text"), IntParam("index", "0", 0),
                              IntParam("count", "-1", -1),
                              IntParam("sensitive", "true", 1, "bool")};
const PMemberParam kQuote[] = {TextParam(TYPE_UNISTRING, "char", "\"")};
const PMemberParam kHexValue[] = {Param(TYPE_INTEGER, "value"),
                                  IntParam("minDigitCount", "2", 2)};
const PMemberParam kIsHex[] = {TextParam(TYPE_UNISTRING, "prefix", ""),
                               IntParam("sensitive", "false", 0, "bool")};
const PMemberParam kValueType[] = {TextParam(TYPE_UNISTRING, "quoteChar", "\"")};

// Indexes are member numbers of compiled programs: rows are never moved.
const PMemberRow kMembers[] = {
    Method("GetObjectRef", TYPE_INTEGER),                             // 0
    Method("Set", TYPE_VOID, nullptr, kText),                         // 1
    Method("SetAndGet", TYPE_UNISTRING, nullptr, kText),              // 2
    Method("SetAt", TYPE_VOID, nullptr, kIndexChar),                  // 3
    Method("SetValueAt", TYPE_VOID, nullptr, kIndexValue),            // 4
    Method("Get", TYPE_UNISTRING),                                    // 5
    Method("GetAt", TYPE_UNISTRING, nullptr, kIndex),                 // 6
    Method("GetValueAt", TYPE_INTEGER, nullptr, kIndex),              // 7
    Method("SetLength", TYPE_VOID, nullptr, kLength),                 // 8
    Method("GetLength", TYPE_INTEGER),                                // 9
    Method("SetData", TYPE_VOID, nullptr, kData),                     // 10
    Method("GetData", TYPE_INTEGER),                                  // 11
    Method("IsUpperAt", TYPE_INTEGER, "bool", kIndex),                // 12
    Method("IsLowerAt", TYPE_INTEGER, "bool", kIndex),                // 13
    Method("IsAlphaAt", TYPE_INTEGER, "bool", kIndex),                // 14
    Method("IsDigitAt", TYPE_INTEGER, "bool", kIndex),                // 15
    Method("Compare", TYPE_INTEGER, nullptr, kCompare),               // 16
    Method("Add", TYPE_VOID, nullptr, kText),                         // 17
    Method("AddAndGet", TYPE_UNISTRING, nullptr, kText),              // 18
    Method("Insert", TYPE_VOID, nullptr, kInsert),                    // 19
    Method("Delete", TYPE_VOID, nullptr, kDelete),                    // 20
    Method("SetSub", TYPE_VOID, nullptr, kSetSub),                    // 21
    Method("GetSub", TYPE_UNISTRING, nullptr, kGetSub),               // 22
    Method("Left", TYPE_UNISTRING, nullptr, kCount),                  // 23
    Method("LeftTo", TYPE_UNISTRING, nullptr, kChar),                 // 24
    Method("Mid", TYPE_UNISTRING, nullptr, kMid),                     // 25
    Method("Right", TYPE_UNISTRING, nullptr, kCount),                 // 26
    Method("LeftPart", TYPE_UNISTRING, nullptr, kChar),               // 27
    Method("RightPart", TYPE_UNISTRING, nullptr, kChar),              // 28
    Method("Trim", TYPE_VOID, nullptr, kTrim),                        // 29
    Method("TrimLeft", TYPE_VOID, nullptr, kTrimSide),                // 30
    Method("TrimRight", TYPE_VOID, nullptr, kTrimSide),               // 31
    Method("Replace", TYPE_INTEGER, nullptr, kReplace),               // 32
    Method("SetLower", TYPE_VOID),                                    // 33
    Method("SetUpper", TYPE_VOID),                                    // 34
    Method("GetLower", TYPE_UNISTRING),                               // 35
    Method("GetUpper", TYPE_UNISTRING),                               // 36
    Method("GetNoSpaces", TYPE_UNISTRING, nullptr, kTabToo),          // 37
    Method("RemoveSpaces", TYPE_VOID, nullptr, kTabToo),              // 38
    Method("Reverse", TYPE_VOID),                                     // 39
    Method("Find", TYPE_INTEGER, nullptr, kFind),                     // 40
    Method("HasQuotes", TYPE_INTEGER, "bool", kQuote),                // 41
    Method("AddQuotes", TYPE_INTEGER, "bool", kQuote),                // 42
    Method("RemoveQuotes", TYPE_INTEGER, "bool", kQuote),             // 43
    Method("SetIntValue", TYPE_VOID, nullptr, kValue),                // 44
    Method("SetFloatValue", TYPE_VOID, nullptr, kFloatValue),         // 45
    Method("SetHexValue", TYPE_VOID, nullptr, kHexValue),             // 46
    Method("SetBinValue", TYPE_VOID, nullptr, kValue),                // 47
    Method("GetIntValue", TYPE_INTEGER),                              // 48
    Method("GetFloatValue", TYPE_FLOAT),                              // 49
    Method("GetHexValue", TYPE_INTEGER),                              // 50
    Method("GetBinValue", TYPE_INTEGER),                              // 51
    Method("IsNumber", TYPE_INTEGER, "bool"),                         // 52
    Method("IsIntNumber", TYPE_INTEGER, "bool"),                      // 53
    Method("IsFloatNumber", TYPE_INTEGER, "bool"),                    // 54
    Method("IsHexNumber", TYPE_INTEGER, "bool", kIsHex),              // 55
    Method("GetValueType", TYPE_INTEGER, ":VAL_*", kValueType),       // 56
};

const int kMemberCount = sizeof kMembers / sizeof kMembers[0];

typedef PObjUniString U;

bool ReturnText(void** result, const SUniString& text)
{
    return PObject::ReturnUniString(result, text.GetBuffer());
}

// Case and digit classes are the "C" locale's, as everywhere in the SDK's
// text rules: only ASCII letters and digits belong to them.
bool ReturnCharClass(U& self, ArgCell* args, void** result, bool (*test)(wchar_t))
{
    const SUniString& text = self.GetValue();
    int index = ArgInt32(args, 0);
    if (IndexRejected(&self, index, text.GetLength()))
        return false;
    return PObject::ReturnBool(result, test(text.GetAt(index)));
}

bool IsUpperChar(wchar_t c) { return charclass::IsUpper(c); }
bool IsLowerChar(wchar_t c) { return charclass::IsLower(c); }
bool IsAlphaChar(wchar_t c) { return charclass::IsAlpha(c); }
bool IsDigitChar(wchar_t c) { return charclass::IsDigit(c); }

bool GetObjectRef(U& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, (int64_t)(intptr_t)&self);
}

bool Set(U& self, ArgCell* args, void** result)
{
    self.SetValue(PObject::GetArgUniString(args, 0));
    return true;
}

bool SetAndGet(U& self, ArgCell* args, void** result)
{
    self.SetValue(PObject::GetArgUniString(args, 0));
    return ReturnText(result, self.GetValue());
}

bool SetAt(U& self, ArgCell* args, void** result)
{
    int index = ArgInt32(args, 0);
    if (IndexRejected(&self, index, self.GetValue().GetLength()))
        return false;
    self.Value().SetAt(index, PObject::GetArgWideChar(args, 1));
    return true;
}

bool SetValueAt(U& self, ArgCell* args, void** result)
{
    int index = ArgInt32(args, 0);
    if (IndexRejected(&self, index, self.GetValue().GetLength()))
        return false;
    self.Value().SetValueAt(index, (int)(PObject::GetArgInt(args, 1) & 0xFFFF));
    return true;
}

bool Get(U& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.GetValue());
}

bool GetAt(U& self, ArgCell* args, void** result)
{
    int index = ArgInt32(args, 0);
    if (IndexRejected(&self, index, self.GetValue().GetLength()))
        return false;
    return PObject::ReturnWideChar(result, self.GetValue().GetAt(index));
}

bool GetValueAt(U& self, ArgCell* args, void** result)
{
    int index = ArgInt32(args, 0);
    if (IndexRejected(&self, index, self.GetValue().GetLength()))
        return false;
    return PObject::ReturnInt(result, self.GetValue().GetValueAt(index));
}

// As String: a length beyond what the SDK can hold changes nothing.
bool SetLength(U& self, ArgCell* args, void** result)
{
    int length = ArgInt32(args, 0);
    if (length > 0 && !textrules::FitsTextLength(length))
        return true;
    self.Value().SetLength(0, length);
    return true;
}

bool GetLength(U& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.GetValue().GetLength());
}

bool SetData(U& self, ArgCell* args, void** result)
{
    self.Value().SetData(ArgInt32(args, 0));
    return true;
}

bool GetData(U& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.GetValue().GetData());
}

bool IsUpperAt(U& self, ArgCell* args, void** result)
{
    return ReturnCharClass(self, args, result, IsUpperChar);
}

bool IsLowerAt(U& self, ArgCell* args, void** result)
{
    return ReturnCharClass(self, args, result, IsLowerChar);
}

bool IsAlphaAt(U& self, ArgCell* args, void** result)
{
    return ReturnCharClass(self, args, result, IsAlphaChar);
}

bool IsDigitAt(U& self, ArgCell* args, void** result)
{
    return ReturnCharClass(self, args, result, IsDigitChar);
}

bool Compare(U& self, ArgCell* args, void** result)
{
    const wchar_t* text = PObject::GetArgUniString(args, 0);
    int order = PObject::GetArgBool(args, 1) ? self.GetValue().Compare(text)
                                             : self.GetValue().CompareNoCase(text);
    return PObject::ReturnInt(result, order);
}

bool Add(U& self, ArgCell* args, void** result)
{
    self.Value() += PObject::GetArgUniString(args, 0);
    return true;
}

bool AddAndGet(U& self, ArgCell* args, void** result)
{
    self.Value() += PObject::GetArgUniString(args, 0);
    return ReturnText(result, self.GetValue());
}

bool Insert(U& self, ArgCell* args, void** result)
{
    self.Value().Insert(PObject::GetArgUniString(args, 0), ArgInt32(args, 1), ArgInt32(args, 2));
    return true;
}

bool Delete(U& self, ArgCell* args, void** result)
{
    self.Value().Delete(ArgInt32(args, 0), ArgInt32(args, 1));
    return true;
}

bool SetSub(U& self, ArgCell* args, void** result)
{
    self.Value().SetSub(ArgInt32(args, 1), ArgInt32(args, 2), PObject::GetArgUniString(args, 0));
    return true;
}

bool GetSub(U& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.GetValue().GetSub(ArgInt32(args, 0), ArgInt32(args, 1)));
}

bool Left(U& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.GetValue().Left(ArgInt32(args, 0)));
}

bool LeftTo(U& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.GetValue().LeftTo(PObject::GetArgWideChar(args, 0)));
}

bool Mid(U& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.GetValue().Mid(ArgInt32(args, 0), ArgInt32(args, 1)));
}

bool Right(U& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.GetValue().Right(ArgInt32(args, 0)));
}

bool LeftPart(U& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.GetValue().LeftPart(PObject::GetArgWideChar(args, 0)));
}

bool RightPart(U& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.GetValue().RightPart(PObject::GetArgWideChar(args, 0)));
}

bool Trim(U& self, ArgCell* args, void** result)
{
    self.Value().Trim(ArgInt32(args, 0), ArgInt32(args, 1));
    return true;
}

bool TrimLeft(U& self, ArgCell* args, void** result)
{
    self.Value().TrimLeft(ArgInt32(args, 0));
    return true;
}

bool TrimRight(U& self, ArgCell* args, void** result)
{
    self.Value().TrimRight(ArgInt32(args, 0));
    return true;
}

bool Replace(U& self, ArgCell* args, void** result)
{
    int count = self.Value().Replace(PObject::GetArgUniString(args, 0),
                                     PObject::GetArgUniString(args, 1), ArgInt32(args, 2),
                                     ArgInt32(args, 3), PObject::GetArgBool(args, 4));
    return PObject::ReturnInt(result, count);
}

bool SetLower(U& self, ArgCell* args, void** result)
{
    self.Value().SetLower();
    return true;
}

bool SetUpper(U& self, ArgCell* args, void** result)
{
    self.Value().SetUpper();
    return true;
}

bool GetLower(U& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.GetValue().GetLower());
}

bool GetUpper(U& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.GetValue().GetUpper());
}

bool GetNoSpaces(U& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.GetValue().GetNoSpaces(PObject::GetArgBool(args, 0)));
}

bool RemoveSpaces(U& self, ArgCell* args, void** result)
{
    self.Value().RemoveSpaces(PObject::GetArgBool(args, 0));
    return true;
}

bool Reverse(U& self, ArgCell* args, void** result)
{
    self.Value().Reverse();
    return true;
}

bool Find(U& self, ArgCell* args, void** result)
{
    const SUniString& text = self.GetValue();
    const wchar_t* what = PObject::GetArgUniString(args, 0);
    int start = ArgInt32(args, 1);
    int count = ArgInt32(args, 2);
    int index = PObject::GetArgBool(args, 3) ? text.Find(what, start, count)
                                             : text.FindNoCase(what, start, count);
    return PObject::ReturnInt(result, index);
}

bool HasQuotes(U& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.GetValue().HasQuotes(PObject::GetArgWideChar(args, 0)));
}

bool AddQuotes(U& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Value().AddQuotes(PObject::GetArgWideChar(args, 0)));
}

bool RemoveQuotes(U& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Value().RemoveQuotes(PObject::GetArgWideChar(args, 0)));
}

bool SetIntValue(U& self, ArgCell* args, void** result)
{
    self.Value().SetIntValue(PObject::GetArgInt(args, 0));
    return true;
}

// Unlike String, a whole number keeps one zero after the point (3.0).
bool SetFloatValue(U& self, ArgCell* args, void** result)
{
    self.Value().SetFloatValue(true, PObject::GetArgFloat(args, 0));
    return true;
}

bool SetHexValue(U& self, ArgCell* args, void** result)
{
    self.Value().SetHexValue(ArgInt32(args, 1), (uint64_t)PObject::GetArgInt(args, 0));
    return true;
}

bool SetBinValue(U& self, ArgCell* args, void** result)
{
    self.Value().SetBinValue((uint32_t)PObject::GetArgInt(args, 0));
    return true;
}

bool GetIntValue(U& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.GetValue().ToInt64());
}

bool GetFloatValue(U& self, ArgCell* args, void** result)
{
    return PObject::ReturnFloat(result, self.GetValue().ToFloat());
}

bool GetHexValue(U& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, (int64_t)self.GetValue().GetHexValue());
}

bool GetBinValue(U& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.GetValue().GetBinValue());
}

bool IsNumber(U& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.GetValue().IsNumber());
}

bool IsIntNumber(U& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.GetValue().IsIntNumber());
}

bool IsFloatNumber(U& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.GetValue().IsFloatNumber());
}

bool IsHexNumber(U& self, ArgCell* args, void** result)
{
    const SUniString& text = self.GetValue();
    bool hex = valuetext::IsHexNumber(text.GetBuffer(), text.GetLength(),
                                      PObject::GetArgUniString(args, 0), PObject::GetArgBool(args, 1));
    return PObject::ReturnBool(result, hex);
}

bool GetValueType(U& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.GetValue().GetValueType(PObject::GetArgWideChar(args, 0)));
}

// In the order of kMembers.
const PMemberFunction<U> kHandlers[] = {
    GetObjectRef, Set, SetAndGet, SetAt, SetValueAt, Get, GetAt, GetValueAt,
    SetLength, GetLength, SetData, GetData, IsUpperAt, IsLowerAt, IsAlphaAt, IsDigitAt,
    Compare, Add, AddAndGet, Insert, Delete, SetSub, GetSub, Left,
    LeftTo, Mid, Right, LeftPart, RightPart, Trim, TrimLeft, TrimRight,
    Replace, SetLower, SetUpper, GetLower, GetUpper, GetNoSpaces, RemoveSpaces, Reverse,
    Find, HasQuotes, AddQuotes, RemoveQuotes, SetIntValue, SetFloatValue, SetHexValue, SetBinValue,
    GetIntValue, GetFloatValue, GetHexValue, GetBinValue, IsNumber, IsIntNumber, IsFloatNumber, IsHexNumber,
    GetValueType,
};

static_assert(sizeof kHandlers / sizeof kHandlers[0] == kMemberCount, "one handler per member row");

}  // namespace

PObject* PObjUniString::NewInstance(PObjectDefinition* definition)
{
    return new PObjUniString(definition);
}

void PObjUniString::DefineConstants(PObjectDefinition* definition)
{
    definition->AddConstant("VAL_NONE", VAL_NONE, false, nullptr, false);
    definition->AddConstant("VAL_INT", VAL_INT, false, nullptr, false);
    definition->AddConstant("VAL_FLOAT", VAL_FLOAT, false, nullptr, false);
    definition->AddConstant("VAL_HEX", VAL_HEX, false, nullptr, false);
    definition->AddConstant("VAL_STR", VAL_STR, false, nullptr, false);
}

void PObjUniString::DefineClass(PObjectDefinition* definition)
{
    definition->SetFactory(NewInstance);
    definition->SetCategory(CATEGORY_VALUES);
    definition->SetTypeCode(TYPE_UNISTRING);
    definition->SetName("UniString");
    DefineConstants(definition);
    definition->AddIdConstant();
}

void PObjUniString::DefineFunctions(PObjectDefinition* definition)
{
    PObject::DefineFunctions(definition);
    definition->AddMembers(kMembers, kMemberCount);
}

const PMemberRow* PObjUniString::GetMembers() { return kMembers; }
int PObjUniString::GetMemberCount() { return kMemberCount; }

bool PObjUniString::Call(uint16_t memberIndex, ArgCell* args, void** result, PObject* caller)
{
    return DispatchMember(this, kHandlers, kMemberCount, memberIndex, args, result, caller);
}
