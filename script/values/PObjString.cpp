#include "PObjString.h"

#include "CharClass.h"
#include "SStringArray.h"
#include "TextRules.h"
#include "SStringParser.h"
#include "PObjectDefinition.h"
#include "ValueClassSupport.h"
#include "ValueTextRules.h"

namespace {

const ClassTypeCode TYPE_STRINGARRAY = 0x02415253;  // ARS

const PMemberParam kText[] = {Param(TYPE_STRING, "text")};
const PMemberParam kChar[] = {Param(TYPE_STRING, "char")};
const PMemberParam kChars[] = {Param(TYPE_STRING, "chars")};
const PMemberParam kIndex[] = {Param(TYPE_INTEGER, "index")};
const PMemberParam kCount[] = {Param(TYPE_INTEGER, "count")};
const PMemberParam kLength[] = {Param(TYPE_INTEGER, "length")};
const PMemberParam kData[] = {Param(TYPE_INTEGER, "data")};
const PMemberParam kValue[] = {Param(TYPE_INTEGER, "value")};
const PMemberParam kFloatValue[] = {Param(TYPE_FLOAT, "value")};
const PMemberParam kIndexChar[] = {Param(TYPE_INTEGER, "index"), Param(TYPE_STRING, "char")};
const PMemberParam kIndexValue[] = {Param(TYPE_INTEGER, "index"), Param(TYPE_INTEGER, "value")};
const PMemberParam kCompare[] = {Param(TYPE_STRING, "text"),
                                 IntParam("sensitive", "true", 1, "bool")};
const PMemberParam kInsert[] = {Param(TYPE_STRING, "text"), IntParam("index", "-1", -1),
                                IntParam("count", "1", 1)};
const PMemberParam kDelete[] = {Param(TYPE_INTEGER, "index"), IntParam("count", "-1", -1)};
const PMemberParam kSetSub[] = {Param(TYPE_STRING, "text"), IntParam("index", "0", 0),
                                IntParam("iEnd", "-1", -1)};
const PMemberParam kGetSub[] = {Param(TYPE_INTEGER, "iStart"), IntParam("iEnd", "-1", -1)};
const PMemberParam kMid[] = {Param(TYPE_INTEGER, "index"), IntParam("count", "-1", -1)};
const PMemberParam kSplit[] = {
    Param(TYPE_STRINGARRAY, "array"), TextParam(TYPE_STRING, "seps", " "),
    IntParam("mode", "String.SPL_NOQUOTE|String.SPL_NOSPACE", SPL_NOQUOTE | SPL_NOSPACE,
             ":SPL_*"),
    TextParam(TYPE_STRING, "quote", "\"")};
const PMemberParam kArray[] = {Param(TYPE_STRINGARRAY, "array")};
const PMemberParam kTrim[] = {IntParam("leftCount", "-1", -1), IntParam("rightCount", "-1", -1)};
const PMemberParam kTrimSide[] = {IntParam("count", "-1", -1)};
const PMemberParam kReplace[] = {Param(TYPE_STRING, "curText"), Param(TYPE_STRING, "newText"),
                                 IntParam("index", "0", 0), IntParam("count", "-1", -1),
                                 IntParam("sensitive", "true", 1, "bool")};
const PMemberParam kTabToo[] = {IntParam("tabToo", "true", 1, "bool")};
const PMemberParam kAccents[] = {IntParam("lower", "true", 1, "bool"),
                                 IntParam("upper", "true", 1, "bool")};
const PMemberParam kRaw[] = {IntParam("raw", "false", 0, "bool")};
const PMemberParam kHtml[] = {IntParam("singleQuotes", "false", 0, "bool"),
                              IntParam("quotes", "true", 1, "bool")};
const PMemberParam kEscape[] = {TextParam(TYPE_STRING, "char", "%")};
const PMemberParam kFind[] = {Param(TYPE_STRING, "text"), IntParam("index", "0", 0),
                              IntParam("count", "-1", -1),
                              IntParam("sensitive", "true", 1, "bool")};
const PMemberParam kFindOut[] = {Param(TYPE_STRING, "text"), IntParam("index", "0", 0),
                                 TextParam(TYPE_STRING, "char", "\"")};
const PMemberParam kFindOneOf[] = {Param(TYPE_STRING, "chars"), IntParam("index", "0", 0),
                                   IntParam("count", "-1", -1),
                                   IntParam("sensitive", "true", 1, "bool")};
const PMemberParam kReverseFind[] = {Param(TYPE_STRING, "char"), IntParam("index", "-1", -1)};
const PMemberParam kReverseFindOneOf[] = {Param(TYPE_STRING, "chars"),
                                          IntParam("index", "-1", -1)};
const PMemberParam kFindAllExcept[] = {Param(TYPE_STRING, "char"), IntParam("index", "0", 0),
                                       IntParam("count", "-1", -1)};
const PMemberParam kReadTag[] = {Param(TYPE_INTEGER, "index"), NullParam(TYPE_POINTER, "outIndex"),
                                 NullParam(TYPE_POINTER, "outTag"),
                                 NullParam(TYPE_POINTER, "outStart"),
                                 NullParam(TYPE_POINTER, "outEnd")};
const PMemberParam kReadWord[] = {Param(TYPE_INTEGER, "index"), NullParam(TYPE_POINTER, "outIndex"),
                                  IntParam("spaceAsWord", "false", 0, "bool")};
const PMemberParam kReadLine[] = {Param(TYPE_INTEGER, "index"),
                                  NullParam(TYPE_POINTER, "outIndex")};
const PMemberParam kColCount[] = {IntParam("colCount", "0", 0)};
const PMemberParam kQuote[] = {TextParam(TYPE_STRING, "char", "\"")};
const PMemberParam kRemoveTabs[] = {IntParam("removeTabs", "true", 1, "bool")};
const PMemberParam kHexValue[] = {Param(TYPE_INTEGER, "value"),
                                  IntParam("minDigitCount", "2", 2)};
const PMemberParam kIsHex[] = {TextParam(TYPE_STRING, "prefix", ""),
                               IntParam("sensitive", "false", 0, "bool")};
const PMemberParam kValueType[] = {TextParam(TYPE_STRING, "quoteChar", "\"")};

// Indexes are member numbers of compiled programs: rows are never moved.
const PMemberRow kMembers[] = {
    Method("GetObjectRef", TYPE_INTEGER),                             // 0
    Method("Set", TYPE_VOID, nullptr, kText),                         // 1
    Method("SetAndGet", TYPE_STRING, nullptr, kText),                 // 2
    Method("SetAt", TYPE_VOID, nullptr, kIndexChar),                  // 3
    Method("SetValueAt", TYPE_VOID, nullptr, kIndexValue),            // 4
    Method("Get", TYPE_STRING),                                       // 5
    Method("GetAt", TYPE_STRING, nullptr, kIndex),                    // 6
    Method("GetValueAt", TYPE_INTEGER, nullptr, kIndex),              // 7
    Method("SetLength", TYPE_VOID, nullptr, kLength),                 // 8
    Method("GetLength", TYPE_INTEGER),                                // 9
    Method("SetData", TYPE_VOID, nullptr, kData),                     // 10
    Method("GetData", TYPE_INTEGER),                                  // 11
    Method("IsUpperAt", TYPE_INTEGER, "bool", kIndex),                // 12
    Method("IsLowerAt", TYPE_INTEGER, "bool", kIndex),                // 13
    Method("IsAlphaAt", TYPE_INTEGER, "bool", kIndex),                // 14
    Method("IsDigitAt", TYPE_INTEGER, "bool", kIndex),                // 15
    Method("IsVowelAt", TYPE_INTEGER, "bool", kIndex),                // 16
    Method("IsConsonantAt", TYPE_INTEGER, "bool", kIndex),            // 17
    Method("Compare", TYPE_INTEGER, nullptr, kCompare),               // 18
    Method("IsSimilar", TYPE_INTEGER, "bool", kText),                 // 19
    Method("Add", TYPE_VOID, nullptr, kText),                         // 20
    Method("AddAndGet", TYPE_STRING, nullptr, kText),                 // 21
    Method("Insert", TYPE_VOID, nullptr, kInsert),                    // 22
    Method("Delete", TYPE_VOID, nullptr, kDelete),                    // 23
    Method("SetSub", TYPE_VOID, nullptr, kSetSub),                    // 24
    Method("GetSub", TYPE_STRING, nullptr, kGetSub),                  // 25
    Method("Left", TYPE_STRING, nullptr, kCount),                     // 26
    Method("LeftTo", TYPE_STRING, nullptr, kChar),                    // 27
    Method("Mid", TYPE_STRING, nullptr, kMid),                        // 28
    Method("Right", TYPE_STRING, nullptr, kCount),                    // 29
    Method("LeftPart", TYPE_STRING, nullptr, kChar),                  // 30
    Method("RightPart", TYPE_STRING, nullptr, kChar),                 // 31
    Method("Split", TYPE_INTEGER, nullptr, kSplit),                   // 32
    Method("SplitTags", TYPE_INTEGER, nullptr, kArray),               // 33
    Method("Trim", TYPE_VOID, nullptr, kTrim),                        // 34
    Method("TrimLeft", TYPE_VOID, nullptr, kTrimSide),                // 35
    Method("TrimRight", TYPE_VOID, nullptr, kTrimSide),               // 36
    Method("Replace", TYPE_INTEGER, nullptr, kReplace),               // 37
    Method("SetLower", TYPE_VOID),                                    // 38
    Method("SetUpper", TYPE_VOID),                                    // 39
    Method("GetLower", TYPE_STRING),                                  // 40
    Method("GetUpper", TYPE_STRING),                                  // 41
    Method("GetNoSpaces", TYPE_STRING, nullptr, kTabToo),             // 42
    Method("RemoveSpaces", TYPE_VOID, nullptr, kTabToo),              // 43
    Method("RemoveAccents", TYPE_VOID, nullptr, kAccents),            // 44
    Method("RemoveTitleNumber", TYPE_VOID),                           // 45
    Method("Reverse", TYPE_VOID),                                     // 46
    Method("ToBase64", TYPE_VOID),                                    // 47
    Method("FromBase64", TYPE_VOID),                                  // 48
    Method("ToBase128", TYPE_VOID),                                   // 49
    Method("FromBase128", TYPE_VOID),                                 // 50
    Method("ToUrl", TYPE_VOID, nullptr, kRaw),                        // 51
    Method("FromUrl", TYPE_VOID, nullptr, kRaw),                      // 52
    Method("ToHtml", TYPE_VOID, nullptr, kHtml),                      // 53
    Method("FromHtml", TYPE_VOID, nullptr, kHtml),                    // 54
    Method("ToHtmlEntities", TYPE_VOID, nullptr, kHtml),              // 55
    Method("ToBR", TYPE_VOID),                                        // 56
    Method("FromBR", TYPE_VOID),                                      // 57
    Method("ToHexString", TYPE_VOID, nullptr, kEscape),               // 58
    Method("FromHexString", TYPE_VOID, nullptr, kEscape),             // 59
    Method("Find", TYPE_INTEGER, nullptr, kFind),                     // 60
    Method("FindOut", TYPE_INTEGER, nullptr, kFindOut),               // 61
    Method("FindOneOf", TYPE_INTEGER, nullptr, kFindOneOf),           // 62
    Method("ReverseFind", TYPE_INTEGER, nullptr, kReverseFind),       // 63
    Method("ReverseFindOneOf", TYPE_INTEGER, nullptr, kReverseFindOneOf),  // 64
    Method("FindAllExcept", TYPE_INTEGER, nullptr, kFindAllExcept),   // 65
    Method("ReadTag", TYPE_STRING, nullptr, kReadTag),                // 66
    Method("ReadWord", TYPE_STRING, nullptr, kReadWord),              // 67
    Method("ReadLine", TYPE_STRING, nullptr, kReadLine),              // 68
    Method("GetLineCount", TYPE_INTEGER),                             // 69
    Method("GetMaxLineLength", TYPE_INTEGER),                         // 70
    Method("AlignLeft", TYPE_VOID, nullptr, kColCount),               // 71
    Method("AlignCenter", TYPE_VOID, nullptr, kColCount),             // 72
    Method("AlignRight", TYPE_VOID, nullptr, kColCount),              // 73
    Method("AlignJustify", TYPE_VOID, nullptr, kColCount),            // 74
    Method("HasQuotes", TYPE_INTEGER, "bool", kQuote),                // 75
    Method("AddQuotes", TYPE_INTEGER, "bool", kQuote),                // 76
    Method("RemoveQuotes", TYPE_INTEGER, "bool", kQuote),             // 77
    Method("IsVariableName", TYPE_INTEGER, "bool"),                   // 78
    Method("IsUpperVariableName", TYPE_INTEGER, "bool"),              // 79
    Method("IsLowerVariableName", TYPE_INTEGER, "bool"),              // 80
    Method("IsFileName", TYPE_INTEGER, "bool"),                       // 81
    Method("RemoveUselessSpaces", TYPE_VOID, nullptr, kRemoveTabs),   // 82
    Method("FindVariable", TYPE_INTEGER, nullptr, kFindOut),          // 83
    Method("SetIntValue", TYPE_VOID, nullptr, kValue),                // 84
    Method("SetFloatValue", TYPE_VOID, nullptr, kFloatValue),         // 85
    Method("SetHexValue", TYPE_VOID, nullptr, kHexValue),             // 86
    Method("SetBinValue", TYPE_VOID, nullptr, kValue),                // 87
    Method("SetRomanValue", TYPE_VOID, nullptr, kValue),              // 88
    Method("GetIntValue", TYPE_INTEGER),                              // 89
    Method("GetFloatValue", TYPE_FLOAT),                              // 90
    Method("GetHexValue", TYPE_INTEGER),                              // 91
    Method("GetBinValue", TYPE_INTEGER),                              // 92
    Method("GetRomanValue", TYPE_INTEGER),                            // 93
    Method("IsNumber", TYPE_INTEGER, "bool"),                         // 94
    Method("IsIntNumber", TYPE_INTEGER, "bool"),                      // 95
    Method("IsFloatNumber", TYPE_INTEGER, "bool"),                    // 96
    Method("IsHexNumber", TYPE_INTEGER, "bool", kIsHex),              // 97
    Method("GetValueType", TYPE_INTEGER, ":VAL_*", kValueType),       // 98
    Method("CalculateCRC32", TYPE_INTEGER),                           // 99
    Method("CalculateMD5", TYPE_STRING),                              // 100
    Method("CalculateSHA1", TYPE_STRING),                             // 101
    Method("IsIP", TYPE_INTEGER, "bool"),                             // 102
};

const int kMemberCount = sizeof kMembers / sizeof kMembers[0];

typedef PObjString S;

bool ReturnText(void** result, const SString& text)
{
    return PObject::ReturnString(result, text.GetBuffer());
}

// The character class tests of the members ...At: a character outside the
// text is none of them.
bool ReturnCharClass(S& self, ArgCell* args, void** result, bool (*test)(char))
{
    const SString& text = self.GetValue();
    int index = ArgInt32(args, 0);
    if (IndexRejected(&self, index, text.GetLength()))
        return false;
    return PObject::ReturnBool(result, test(text.GetAt(index)));
}

bool IsUpperChar(char c) { return charclass::IsUpper(c); }
bool IsLowerChar(char c) { return charclass::IsLower(c); }
bool IsAlphaChar(char c) { return charclass::IsAlpha(c); }
bool IsDigitChar(char c) { return charclass::IsDigit(c); }

bool GetObjectRef(S& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, (int64_t)(intptr_t)&self);
}

bool Set(S& self, ArgCell* args, void** result)
{
    self.SetValue(PObject::GetArgString(args, 0));
    return true;
}

bool SetAndGet(S& self, ArgCell* args, void** result)
{
    self.SetValue(PObject::GetArgString(args, 0));
    return ReturnText(result, self.GetValue());
}

bool SetAt(S& self, ArgCell* args, void** result)
{
    int index = ArgInt32(args, 0);
    if (IndexRejected(&self, index, self.GetValue().GetLength()))
        return false;
    self.Value().SetAt(index, PObject::GetArgChar(args, 1));
    return true;
}

bool SetValueAt(S& self, ArgCell* args, void** result)
{
    int index = ArgInt32(args, 0);
    if (IndexRejected(&self, index, self.GetValue().GetLength()))
        return false;
    self.Value().SetValueAt(index, (int)(PObject::GetArgInt(args, 1) & 0xFF));
    return true;
}

bool Get(S& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.GetValue());
}

bool GetAt(S& self, ArgCell* args, void** result)
{
    int index = ArgInt32(args, 0);
    if (IndexRejected(&self, index, self.GetValue().GetLength()))
        return false;
    return PObject::ReturnChar(result, self.GetValue().GetAt(index));
}

bool GetValueAt(S& self, ArgCell* args, void** result)
{
    int index = ArgInt32(args, 0);
    if (IndexRejected(&self, index, self.GetValue().GetLength()))
        return false;
    return PObject::ReturnInt(result, self.GetValue().GetValueAt(index));
}

// A length the SDK cannot hold would end the program as a failed allocation
// does; from a script it changes nothing, as an edit past the limit does.
bool SetLength(S& self, ArgCell* args, void** result)
{
    int length = ArgInt32(args, 0);
    if (length > 0 && !textrules::FitsTextLength(length))
        return true;
    self.Value().SetLength(0, length);
    return true;
}

bool GetLength(S& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.GetValue().GetLength());
}

bool SetData(S& self, ArgCell* args, void** result)
{
    self.Value().SetData(ArgInt32(args, 0));
    return true;
}

bool GetData(S& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.GetValue().GetData());
}

bool IsUpperAt(S& self, ArgCell* args, void** result)
{
    return ReturnCharClass(self, args, result, IsUpperChar);
}

bool IsLowerAt(S& self, ArgCell* args, void** result)
{
    return ReturnCharClass(self, args, result, IsLowerChar);
}

bool IsAlphaAt(S& self, ArgCell* args, void** result)
{
    return ReturnCharClass(self, args, result, IsAlphaChar);
}

bool IsDigitAt(S& self, ArgCell* args, void** result)
{
    return ReturnCharClass(self, args, result, IsDigitChar);
}

bool IsVowelAt(S& self, ArgCell* args, void** result)
{
    int index = ArgInt32(args, 0);
    if (IndexRejected(&self, index, self.GetValue().GetLength()))
        return false;
    return PObject::ReturnBool(result, self.GetValue().IsVowelAt(index));
}

bool IsConsonantAt(S& self, ArgCell* args, void** result)
{
    int index = ArgInt32(args, 0);
    if (IndexRejected(&self, index, self.GetValue().GetLength()))
        return false;
    return PObject::ReturnBool(result, self.GetValue().IsConsonantAt(index));
}

bool Compare(S& self, ArgCell* args, void** result)
{
    int order = self.GetValue().Compare(PObject::GetArgString(args, 0), PObject::GetArgBool(args, 1));
    return PObject::ReturnInt(result, order);
}

bool IsSimilar(S& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.GetValue().IsSimilar(PObject::GetArgString(args, 0)));
}

bool Add(S& self, ArgCell* args, void** result)
{
    self.Value() += PObject::GetArgString(args, 0);
    return true;
}

bool AddAndGet(S& self, ArgCell* args, void** result)
{
    self.Value() += PObject::GetArgString(args, 0);
    return ReturnText(result, self.GetValue());
}

bool Insert(S& self, ArgCell* args, void** result)
{
    self.Value().Insert(PObject::GetArgString(args, 0), ArgInt32(args, 1), ArgInt32(args, 2));
    return true;
}

bool Delete(S& self, ArgCell* args, void** result)
{
    self.Value().Delete(ArgInt32(args, 0), ArgInt32(args, 1));
    return true;
}

bool SetSub(S& self, ArgCell* args, void** result)
{
    self.Value().SetSub(ArgInt32(args, 1), ArgInt32(args, 2), PObject::GetArgString(args, 0));
    return true;
}

bool GetSub(S& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.GetValue().GetSub(ArgInt32(args, 0), ArgInt32(args, 1)));
}

bool Left(S& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.GetValue().Left(ArgInt32(args, 0)));
}

bool LeftTo(S& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.GetValue().LeftTo(PObject::GetArgChar(args, 0)));
}

bool Mid(S& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.GetValue().Mid(ArgInt32(args, 0), ArgInt32(args, 1)));
}

bool Right(S& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.GetValue().Right(ArgInt32(args, 0)));
}

bool LeftPart(S& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.GetValue().LeftPart(PObject::GetArgChar(args, 0)));
}

bool RightPart(S& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.GetValue().RightPart(PObject::GetArgChar(args, 0)));
}

// No StringArray class is built into this engine yet, so an array object
// cannot be filled: the call fails rather than answer a count of tokens it
// did not store. A missing array is handled as the other members handle a
// missing object.
bool AppendToArray(S& self, PObject* array, int count)
{
    return false;
}

bool MissingArray(S& self)
{
    if (IsCheckOn(&self, CHECK_MISSING_OBJECT))
        return RaiseCallError(&self, ERROR_MISSING_OBJECT, 0);
    return true;
}

bool Split(S& self, ArgCell* args, void** result)
{
    PObject* array = PObject::GetArgObject(args, 0);
    if (!array)
        return MissingArray(self);
    char quote = PObject::GetArgChar(args, 3);
    SStringParser parser(self.GetValue().GetBuffer());
    int count = parser.Parse(PObject::GetArgString(args, 1), ArgInt32(args, 2), quote ? quote : '"');
    if (count < 0)
        return PObject::ReturnInt(result, -1);
    if (!AppendToArray(self, array, count))
        return false;
    return PObject::ReturnInt(result, count);
}

bool SplitTags(S& self, ArgCell* args, void** result)
{
    PObject* array = PObject::GetArgObject(args, 0);
    if (!array)
        return MissingArray(self);
    SStringParser parser(self.GetValue().GetBuffer());
    int count = parser.ParseTags();
    if (!AppendToArray(self, array, count))
        return false;
    return PObject::ReturnInt(result, count);
}

bool Trim(S& self, ArgCell* args, void** result)
{
    self.Value().Trim(ArgInt32(args, 0), ArgInt32(args, 1));
    return true;
}

bool TrimLeft(S& self, ArgCell* args, void** result)
{
    self.Value().TrimLeft(ArgInt32(args, 0));
    return true;
}

bool TrimRight(S& self, ArgCell* args, void** result)
{
    self.Value().TrimRight(ArgInt32(args, 0));
    return true;
}

bool Replace(S& self, ArgCell* args, void** result)
{
    int count = self.Value().Replace(PObject::GetArgString(args, 0), PObject::GetArgString(args, 1),
                                     ArgInt32(args, 2), ArgInt32(args, 3),
                                     PObject::GetArgBool(args, 4));
    return PObject::ReturnInt(result, count);
}

bool SetLower(S& self, ArgCell* args, void** result)
{
    self.Value().SetLower();
    return true;
}

bool SetUpper(S& self, ArgCell* args, void** result)
{
    self.Value().SetUpper();
    return true;
}

bool GetLower(S& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.GetValue().GetLower());
}

bool GetUpper(S& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.GetValue().GetUpper());
}

bool GetNoSpaces(S& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.GetValue().GetNoSpaces(PObject::GetArgBool(args, 0)));
}

bool RemoveSpaces(S& self, ArgCell* args, void** result)
{
    self.Value().RemoveSpaces(PObject::GetArgBool(args, 0));
    return true;
}

bool RemoveAccents(S& self, ArgCell* args, void** result)
{
    bool lower = PObject::GetArgBool(args, 0);
    bool upper = PObject::GetArgBool(args, 1);
    self.Value().RemoveAccents(upper, lower);
    return true;
}

bool RemoveTitleNumber(S& self, ArgCell* args, void** result)
{
    SString& text = self.Value();
    int count = valuetext::TitleNumberLength(text.GetBuffer(), text.GetLength());
    if (count > 0)
        text.Delete(0, count);
    return true;
}

bool Reverse(S& self, ArgCell* args, void** result)
{
    self.Value().Reverse();
    return true;
}

bool ToBase64(S& self, ArgCell* args, void** result)
{
    self.Value().ToBase64();
    return true;
}

bool FromBase64(S& self, ArgCell* args, void** result)
{
    self.Value().FromBase64();
    return true;
}

bool ToBase128(S& self, ArgCell* args, void** result)
{
    self.Value().ToBase128();
    return true;
}

bool FromBase128(S& self, ArgCell* args, void** result)
{
    self.Value().FromBase128();
    return true;
}

// The raw flag is part of the member's signature only: spaces are always
// written as %20 and '+' is never read as a space.
bool ToUrl(S& self, ArgCell* args, void** result)
{
    self.Value().ToUrl(false);
    return true;
}

bool FromUrl(S& self, ArgCell* args, void** result)
{
    self.Value().FromUrl(false);
    return true;
}

bool ToHtml(S& self, ArgCell* args, void** result)
{
    bool singleQuotes = PObject::GetArgBool(args, 0);
    bool quotes = PObject::GetArgBool(args, 1);
    self.Value().ToHtml(quotes, singleQuotes);
    return true;
}

bool FromHtml(S& self, ArgCell* args, void** result)
{
    bool singleQuotes = PObject::GetArgBool(args, 0);
    bool quotes = PObject::GetArgBool(args, 1);
    self.Value().FromHtml(quotes, singleQuotes);
    return true;
}

bool ToHtmlEntities(S& self, ArgCell* args, void** result)
{
    bool singleQuotes = PObject::GetArgBool(args, 0);
    bool quotes = PObject::GetArgBool(args, 1);
    self.Value().ToHtmlEntities(quotes, singleQuotes);
    return true;
}

bool ToBR(S& self, ArgCell* args, void** result)
{
    self.Value().ToBR();
    return true;
}

bool FromBR(S& self, ArgCell* args, void** result)
{
    self.Value().FromBR();
    return true;
}

bool ToHexString(S& self, ArgCell* args, void** result)
{
    char escape = PObject::GetArgChar(args, 0);
    self.Value().ToHexString(escape ? escape : '%');
    return true;
}

bool FromHexString(S& self, ArgCell* args, void** result)
{
    self.Value().FromHexString(PObject::GetArgChar(args, 0));
    return true;
}

bool Find(S& self, ArgCell* args, void** result)
{
    const SString& text = self.GetValue();
    const char* what = PObject::GetArgString(args, 0);
    int start = ArgInt32(args, 1);
    int count = ArgInt32(args, 2);
    int index = PObject::GetArgBool(args, 3) ? text.Find(what, start, count)
                                             : text.FindNoCase(what, start, count);
    return PObject::ReturnInt(result, index);
}

bool FindOut(S& self, ArgCell* args, void** result)
{
    int index = self.GetValue().FindOut(PObject::GetArgString(args, 0), ArgInt32(args, 1),
                                        PObject::GetArgChar(args, 2));
    return PObject::ReturnInt(result, index);
}

bool FindOneOf(S& self, ArgCell* args, void** result)
{
    int index = self.GetValue().FindOneOf(PObject::GetArgString(args, 0), ArgInt32(args, 1),
                                          ArgInt32(args, 2), PObject::GetArgBool(args, 3));
    return PObject::ReturnInt(result, index);
}

bool ReverseFind(S& self, ArgCell* args, void** result)
{
    int index = self.GetValue().ReverseFind(PObject::GetArgChar(args, 0), ArgInt32(args, 1));
    return PObject::ReturnInt(result, index);
}

bool ReverseFindOneOf(S& self, ArgCell* args, void** result)
{
    int index = self.GetValue().ReverseFindOneOf(PObject::GetArgString(args, 0), ArgInt32(args, 1));
    return PObject::ReturnInt(result, index);
}

bool FindAllExcept(S& self, ArgCell* args, void** result)
{
    int index = self.GetValue().FindAllExcept(PObject::GetArgChar(args, 0), ArgInt32(args, 1),
                                              ArgInt32(args, 2));
    return PObject::ReturnInt(result, index);
}

bool ReadTag(S& self, ArgCell* args, void** result)
{
    int start = ArgInt32(args, 0);
    if (start < 0)
        return ReturnText(result, SString(""));
    int next = start;
    bool isTag = false;
    bool isStart = false;
    bool isEnd = false;
    SString item = self.GetValue().ReadTag(start, &next, &isTag, &isStart, &isEnd);
    PObject::SetArgFromInt(args, 1, next);
    PObject::SetArgFromInt(args, 2, isTag);
    PObject::SetArgFromInt(args, 3, isStart);
    PObject::SetArgFromInt(args, 4, isEnd);
    return ReturnText(result, item);
}

bool ReadWord(S& self, ArgCell* args, void** result)
{
    int start = ArgInt32(args, 0);
    if (start < 0)
        return ReturnText(result, SString(""));
    int next = start;
    SString word = self.GetValue().ReadWord(start, &next, PObject::GetArgBool(args, 2));
    PObject::SetArgFromInt(args, 1, next);
    return ReturnText(result, word);
}

bool ReadLine(S& self, ArgCell* args, void** result)
{
    int start = ArgInt32(args, 0);
    int next = start;
    SString line = self.GetValue().ReadLine(start, &next);
    PObject::SetArgFromInt(args, 1, next);
    return ReturnText(result, line);
}

bool GetLineCount(S& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.GetValue().GetLineCount());
}

bool GetMaxLineLength(S& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.GetValue().GetMaxLineLength());
}

// Alignment kinds of SString::Align.
enum { ALIGN_LEFT, ALIGN_CENTER, ALIGN_RIGHT, ALIGN_JUSTIFY };

bool AlignLeft(S& self, ArgCell* args, void** result)
{
    self.Value().Align(ALIGN_LEFT, ArgInt32(args, 0), true);
    return true;
}

bool AlignCenter(S& self, ArgCell* args, void** result)
{
    self.Value().Align(ALIGN_CENTER, ArgInt32(args, 0), true);
    return true;
}

bool AlignRight(S& self, ArgCell* args, void** result)
{
    self.Value().Align(ALIGN_RIGHT, ArgInt32(args, 0), true);
    return true;
}

bool AlignJustify(S& self, ArgCell* args, void** result)
{
    self.Value().Align(ALIGN_JUSTIFY, ArgInt32(args, 0), true);
    return true;
}

bool HasQuotes(S& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.GetValue().HasQuotes(PObject::GetArgChar(args, 0)));
}

bool AddQuotes(S& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Value().AddQuotes(PObject::GetArgChar(args, 0)));
}

bool RemoveQuotes(S& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Value().RemoveQuotes(PObject::GetArgChar(args, 0)));
}

bool IsVariableName(S& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.GetValue().IsVariableName());
}

bool IsUpperVariableName(S& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.GetValue().IsUpperVariableName());
}

bool IsLowerVariableName(S& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.GetValue().IsLowerVariableName());
}

bool IsFileName(S& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.GetValue().IsFileName());
}

bool RemoveUselessSpaces(S& self, ArgCell* args, void** result)
{
    self.Value().RemoveUselessSpaces(PObject::GetArgBool(args, 0), nullptr);
    return true;
}

bool FindVariable(S& self, ArgCell* args, void** result)
{
    int index = self.GetValue().FindVariable(PObject::GetArgString(args, 0), ArgInt32(args, 1),
                                             PObject::GetArgChar(args, 2));
    return PObject::ReturnInt(result, index);
}

bool SetIntValue(S& self, ArgCell* args, void** result)
{
    self.Value() = Int64ToString(PObject::GetArgInt(args, 0));
    return true;
}

bool SetFloatValue(S& self, ArgCell* args, void** result)
{
    self.Value() = FloatToString(PObject::GetArgFloat(args, 0));
    return true;
}

bool SetHexValue(S& self, ArgCell* args, void** result)
{
    self.Value().SetHexValue(ArgInt32(args, 1), (uint64_t)PObject::GetArgInt(args, 0));
    return true;
}

bool SetBinValue(S& self, ArgCell* args, void** result)
{
    self.Value().SetBinValue((uint32_t)PObject::GetArgInt(args, 0));
    return true;
}

bool SetRomanValue(S& self, ArgCell* args, void** result)
{
    self.Value().SetRomanValue(ArgInt32(args, 0));
    return true;
}

bool GetIntValue(S& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.GetValue().ToInt64());
}

bool GetFloatValue(S& self, ArgCell* args, void** result)
{
    return PObject::ReturnFloat(result, self.GetValue().ToFloat());
}

bool GetHexValue(S& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, (int64_t)self.GetValue().GetHexValue());
}

bool GetBinValue(S& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.GetValue().GetBinValue());
}

bool GetRomanValue(S& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.GetValue().GetRomanValue());
}

bool IsNumber(S& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.GetValue().IsNumber());
}

bool IsIntNumber(S& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.GetValue().IsIntNumber());
}

bool IsFloatNumber(S& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.GetValue().IsFloatNumber());
}

bool IsHexNumber(S& self, ArgCell* args, void** result)
{
    const SString& text = self.GetValue();
    bool hex = valuetext::IsHexNumber(text.GetBuffer(), text.GetLength(),
                                      PObject::GetArgString(args, 0), PObject::GetArgBool(args, 1));
    return PObject::ReturnBool(result, hex);
}

bool GetValueType(S& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.GetValue().GetValueType(PObject::GetArgChar(args, 0)));
}

bool CalculateCRC32(S& self, ArgCell* args, void** result)
{
    uint32_t crc = 0;
    self.GetValue().CalculateCRC32(crc);
    return PObject::ReturnInt(result, crc);
}

bool CalculateMD5(S& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.GetValue().CalculateMD5());
}

bool CalculateSHA1(S& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.GetValue().CalculateSHA1());
}

bool IsIP(S& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.GetValue().IsIP());
}

// In the order of kMembers.
const PMemberFunction<S> kHandlers[] = {
    GetObjectRef, Set, SetAndGet, SetAt, SetValueAt, Get, GetAt, GetValueAt,
    SetLength, GetLength, SetData, GetData, IsUpperAt, IsLowerAt, IsAlphaAt, IsDigitAt,
    IsVowelAt, IsConsonantAt, Compare, IsSimilar, Add, AddAndGet, Insert, Delete,
    SetSub, GetSub, Left, LeftTo, Mid, Right, LeftPart, RightPart,
    Split, SplitTags, Trim, TrimLeft, TrimRight, Replace, SetLower, SetUpper,
    GetLower, GetUpper, GetNoSpaces, RemoveSpaces, RemoveAccents, RemoveTitleNumber, Reverse, ToBase64,
    FromBase64, ToBase128, FromBase128, ToUrl, FromUrl, ToHtml, FromHtml, ToHtmlEntities,
    ToBR, FromBR, ToHexString, FromHexString, Find, FindOut, FindOneOf, ReverseFind,
    ReverseFindOneOf, FindAllExcept, ReadTag, ReadWord, ReadLine, GetLineCount, GetMaxLineLength, AlignLeft,
    AlignCenter, AlignRight, AlignJustify, HasQuotes, AddQuotes, RemoveQuotes, IsVariableName, IsUpperVariableName,
    IsLowerVariableName, IsFileName, RemoveUselessSpaces, FindVariable, SetIntValue, SetFloatValue, SetHexValue, SetBinValue,
    SetRomanValue, GetIntValue, GetFloatValue, GetHexValue, GetBinValue, GetRomanValue, IsNumber, IsIntNumber,
    IsFloatNumber, IsHexNumber, GetValueType, CalculateCRC32, CalculateMD5, CalculateSHA1, IsIP,
};

static_assert(sizeof kHandlers / sizeof kHandlers[0] == kMemberCount, "one handler per member row");

}  // namespace

PObject* PObjString::NewInstance(PObjectDefinition* definition)
{
    return new PObjString(definition);
}

void PObjString::DefineConstants(PObjectDefinition* definition)
{
    definition->AddConstant("VAL_NONE", VAL_NONE, false, nullptr, false);
    definition->AddConstant("VAL_INT", VAL_INT, false, nullptr, false);
    definition->AddConstant("VAL_FLOAT", VAL_FLOAT, false, nullptr, false);
    definition->AddConstant("VAL_HEX", VAL_HEX, false, nullptr, false);
    definition->AddConstant("VAL_STR", VAL_STR, false, nullptr, false);
    definition->AddConstant("SPL_QUOTE", SPL_QUOTE, false, nullptr, false);
    definition->AddConstant("SPL_QUOTESEP", SPL_QUOTESEP, false, nullptr, false);
    definition->AddConstant("SPL_NOQUOTE", SPL_NOQUOTE, false, nullptr, false);
    definition->AddConstant("SPL_NOSPACE", SPL_NOSPACE, false, nullptr, false);
}

void PObjString::DefineClass(PObjectDefinition* definition)
{
    definition->SetFactory(NewInstance);
    definition->SetCategory(CATEGORY_VALUES);
    definition->SetTypeCode(TYPE_STRING);
    definition->SetName("String");
    DefineConstants(definition);
    definition->AddIdConstant();
}

void PObjString::DefineFunctions(PObjectDefinition* definition)
{
    PObject::DefineFunctions(definition);
    definition->AddMembers(kMembers, kMemberCount);
}

const PMemberRow* PObjString::GetMembers() { return kMembers; }
int PObjString::GetMemberCount() { return kMemberCount; }

bool PObjString::Call(uint16_t memberIndex, ArgCell* args, void** result, PObject* caller)
{
    return DispatchMember(this, kHandlers, kMemberCount, memberIndex, args, result, caller);
}
