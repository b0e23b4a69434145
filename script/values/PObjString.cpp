/*
 * Implements the script class "String" on top of an 8-bit SString. A member's number selects its
 * row in kMembers, which gives name, result type and parameters, and the function at the same
 * place in kHandlers. That function receives the object, the argument cells and a result slot,
 * reads the text through GetValue or edits it through Value, and returns a bool. General text
 * members come from TextMembers, which Kind adapts to 8-bit characters; the others are written
 * here, largely as thin calls into SString and SStringParser. The table at the end hands rows,
 * handlers and constants to PValueClass.
 */
#include "PObjString.h"

#include "ArraySupport.h"
#include "PObjStringArray.h"

#include "SStringArray.h"
#include "SStringParser.h"
#include "TextRules.h"
#include "PObjectDefinition.h"
#include "TextMembers.h"
#include "ValueClassSupport.h"
#include "ValueTextRules.h"

namespace {

typedef PObjString S;

// How String's texts travel: 8-bit, one byte per character.
struct Kind {
    typedef PObjString Holder;
    typedef SString Text;
    typedef char Char;
    static constexpr ClassTypeCode kTextType = TYPE_STRING;
    // Covers the eight bits of one char: a value such as 0x141 masked with it comes down to 0x41.
    static constexpr int kUnitMask = 0xFF;
    // FloatToString: 3.0 gives "3".
    static constexpr bool kKeepPointZero = false;

    static const char* Arg(const ArgCell* args, int i) { return PObject::GetArgString(args, i); }
    static char ArgChar(const ArgCell* args, int i) { return PObject::GetArgChar(args, i); }
    static bool Return(void** result, const SString& text)
    {
        // Passes on the character pointer without a length, so the end of the text has to be found
        // from the characters themselves.
        return PObject::ReturnString(result, text.GetBuffer());
    }
    static bool ReturnChar(void** result, char c) { return PObject::ReturnChar(result, c); }
    static void SetIntValue(SString& text, int64_t value) { text = Int64ToString(value); }
};

typedef TextMembers<Kind> T;


// The order here fixes the argument numbers that Split reads: 0 array, 1 separators, 2 mode, 3
// quote. The mode's default stands twice, once as script text and once as a number, and the two
// have to be changed together.
const PMemberParam kSplit[] = {
    Param(TYPE_STRINGARRAY, "array"), TextParam(TYPE_STRING, "seps", " "),
    IntParam("mode", "String.SPL_NOQUOTE|String.SPL_NOSPACE", SPL_NOQUOTE | SPL_NOSPACE,
             ":SPL_*"),
    TextParam(TYPE_STRING, "quote", "\"")};
const PMemberParam kArray[] = {Param(TYPE_STRINGARRAY, "array")};
// The script passes lower before upper, while SString::RemoveAccents takes them the other way
// round; the handler does the swap.
const PMemberParam kAccents[] = {IntParam("lower", "true", 1, "bool"),
                                 IntParam("upper", "true", 1, "bool")};
const PMemberParam kRaw[] = {IntParam("raw", "false", 0, "bool")};
// Shared by ToHtml, FromHtml and ToHtmlEntities, so a change of order or default here reaches all
// three handlers.
const PMemberParam kHtml[] = {IntParam("singleQuotes", "false", 0, "bool"),
                              IntParam("quotes", "true", 1, "bool")};
const PMemberParam kEscape[] = {TextParam(TYPE_STRING, "char", "%")};
// Serves both FindOut and FindVariable, which read the same three argument positions.
const PMemberParam kFindOut[] = {Param(TYPE_STRING, "text"), IntParam("index", "0", 0),
                                 TextParam(TYPE_STRING, "char", "\"")};
const PMemberParam kFindOneOf[] = {Param(TYPE_STRING, "chars"), IntParam("index", "0", 0),
                                   IntParam("count", "-1", -1),
                                   IntParam("sensitive", "true", 1, "bool")};
// The character is declared as a string argument, but the handler takes a single char from it with
// GetArgChar.
const PMemberParam kReverseFind[] = {Param(TYPE_STRING, "char"), IntParam("index", "-1", -1)};
const PMemberParam kReverseFindOneOf[] = {Param(TYPE_STRING, "chars"),
                                          IntParam("index", "-1", -1)};
const PMemberParam kFindAllExcept[] = {Param(TYPE_STRING, "char"), IntParam("index", "0", 0),
                                       IntParam("count", "-1", -1)};
// Cells 1 to 4 are outputs that ReadTag fills in just this order. They are declared with
// NullParam, unlike the required index in front of them.
const PMemberParam kReadTag[] = {Param(TYPE_INTEGER, "index"), NullParam(TYPE_POINTER, "outIndex"),
                                 NullParam(TYPE_POINTER, "outTag"),
                                 NullParam(TYPE_POINTER, "outStart"),
                                 NullParam(TYPE_POINTER, "outEnd")};
// Here the output sits between two inputs: ReadWord reads cells 0 and 2 and writes cell 1.
const PMemberParam kReadWord[] = {Param(TYPE_INTEGER, "index"), NullParam(TYPE_POINTER, "outIndex"),
                                  IntParam("spaceAsWord", "false", 0, "bool")};
const PMemberParam kReadLine[] = {Param(TYPE_INTEGER, "index"),
                                  NullParam(TYPE_POINTER, "outIndex")};
// Shared by the four Align members. The default 0 is not an empty column: AlignmentFits takes a
// width of zero or less as the length of the longest line.
const PMemberParam kColCount[] = {IntParam("colCount", "0", 0)};
const PMemberParam kRemoveTabs[] = {IntParam("removeTabs", "true", 1, "bool")};

// Indexes are member numbers of compiled programs: rows are never moved.
const PMemberRow kMembers[] = {
    Method("GetObjectRef", TYPE_INTEGER),                             // 0
    Method("Set", TYPE_VOID, nullptr, T::kText),                      // 1
    Method("SetAndGet", TYPE_STRING, nullptr, T::kText),              // 2
    Method("SetAt", TYPE_VOID, nullptr, T::kIndexChar),               // 3
    Method("SetValueAt", TYPE_VOID, nullptr, T::kIndexValue),         // 4
    Method("Get", TYPE_STRING),                                       // 5
    Method("GetAt", TYPE_STRING, nullptr, T::kIndex),                 // 6
    Method("GetValueAt", TYPE_INTEGER, nullptr, T::kIndex),           // 7
    Method("SetLength", TYPE_VOID, nullptr, T::kLength),              // 8
    Method("GetLength", TYPE_INTEGER),                                // 9
    Method("SetData", TYPE_VOID, nullptr, T::kData),                  // 10
    Method("GetData", TYPE_INTEGER),                                  // 11
    Method("IsUpperAt", TYPE_INTEGER, "bool", T::kIndex),             // 12
    Method("IsLowerAt", TYPE_INTEGER, "bool", T::kIndex),             // 13
    Method("IsAlphaAt", TYPE_INTEGER, "bool", T::kIndex),             // 14
    Method("IsDigitAt", TYPE_INTEGER, "bool", T::kIndex),             // 15
    Method("IsVowelAt", TYPE_INTEGER, "bool", T::kIndex),             // 16
    Method("IsConsonantAt", TYPE_INTEGER, "bool", T::kIndex),         // 17
    Method("Compare", TYPE_INTEGER, nullptr, T::kCompare),            // 18
    Method("IsSimilar", TYPE_INTEGER, "bool", T::kText),              // 19
    Method("Add", TYPE_VOID, nullptr, T::kText),                      // 20
    Method("AddAndGet", TYPE_STRING, nullptr, T::kText),              // 21
    Method("Insert", TYPE_VOID, nullptr, T::kInsert),                 // 22
    Method("Delete", TYPE_VOID, nullptr, T::kDelete),                 // 23
    Method("SetSub", TYPE_VOID, nullptr, T::kSetSub),                 // 24
    Method("GetSub", TYPE_STRING, nullptr, T::kGetSub),               // 25
    Method("Left", TYPE_STRING, nullptr, T::kCount),                  // 26
    Method("LeftTo", TYPE_STRING, nullptr, T::kChar),                 // 27
    Method("Mid", TYPE_STRING, nullptr, T::kMid),                     // 28
    Method("Right", TYPE_STRING, nullptr, T::kCount),                 // 29
    Method("LeftPart", TYPE_STRING, nullptr, T::kChar),               // 30
    Method("RightPart", TYPE_STRING, nullptr, T::kChar),              // 31
    Method("Split", TYPE_INTEGER, nullptr, kSplit),                   // 32
    Method("SplitTags", TYPE_INTEGER, nullptr, kArray),               // 33
    Method("Trim", TYPE_VOID, nullptr, T::kTrim),                     // 34
    Method("TrimLeft", TYPE_VOID, nullptr, T::kTrimSide),             // 35
    Method("TrimRight", TYPE_VOID, nullptr, T::kTrimSide),            // 36
    Method("Replace", TYPE_INTEGER, nullptr, T::kReplace),            // 37
    Method("SetLower", TYPE_VOID),                                    // 38
    Method("SetUpper", TYPE_VOID),                                    // 39
    Method("GetLower", TYPE_STRING),                                  // 40
    Method("GetUpper", TYPE_STRING),                                  // 41
    Method("GetNoSpaces", TYPE_STRING, nullptr, T::kTabToo),          // 42
    Method("RemoveSpaces", TYPE_VOID, nullptr, T::kTabToo),           // 43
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
    Method("Find", TYPE_INTEGER, nullptr, T::kFind),                  // 60
    Method("FindOut", TYPE_INTEGER, nullptr, kFindOut),               // 61
    Method("FindOneOf", TYPE_INTEGER, nullptr, kFindOneOf),           // 62
    Method("ReverseFind", TYPE_INTEGER, nullptr, kReverseFind),       // 63
    Method("ReverseFindOneOf", TYPE_INTEGER, nullptr, kReverseFindOneOf), // 64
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
    Method("HasQuotes", TYPE_INTEGER, "bool", T::kQuote),             // 75
    Method("AddQuotes", TYPE_INTEGER, "bool", T::kQuote),             // 76
    Method("RemoveQuotes", TYPE_INTEGER, "bool", T::kQuote),          // 77
    Method("IsVariableName", TYPE_INTEGER, "bool"),                   // 78
    Method("IsUpperVariableName", TYPE_INTEGER, "bool"),              // 79
    Method("IsLowerVariableName", TYPE_INTEGER, "bool"),              // 80
    Method("IsFileName", TYPE_INTEGER, "bool"),                       // 81
    Method("RemoveUselessSpaces", TYPE_VOID, nullptr, kRemoveTabs),   // 82
    Method("FindVariable", TYPE_INTEGER, nullptr, kFindOut),          // 83
    Method("SetIntValue", TYPE_VOID, nullptr, T::kValue),             // 84
    Method("SetFloatValue", TYPE_VOID, nullptr, T::kFloatValue),      // 85
    Method("SetHexValue", TYPE_VOID, nullptr, T::kHexValue),          // 86
    Method("SetBinValue", TYPE_VOID, nullptr, T::kValue),             // 87
    Method("SetRomanValue", TYPE_VOID, nullptr, T::kValue),           // 88
    Method("GetIntValue", TYPE_INTEGER),                              // 89
    Method("GetFloatValue", TYPE_FLOAT),                              // 90
    Method("GetHexValue", TYPE_INTEGER),                              // 91
    Method("GetBinValue", TYPE_INTEGER),                              // 92
    Method("GetRomanValue", TYPE_INTEGER),                            // 93
    Method("IsNumber", TYPE_INTEGER, "bool"),                         // 94
    Method("IsIntNumber", TYPE_INTEGER, "bool"),                      // 95
    Method("IsFloatNumber", TYPE_INTEGER, "bool"),                    // 96
    Method("IsHexNumber", TYPE_INTEGER, "bool", T::kIsHex),           // 97
    Method("GetValueType", TYPE_INTEGER, ":VAL_*", T::kValueType),    // 98
    Method("CalculateCRC32", TYPE_INTEGER),                           // 99
    Method("CalculateMD5", TYPE_STRING),                              // 100
    Method("CalculateSHA1", TYPE_STRING),                             // 101
    Method("IsIP", TYPE_INTEGER, "bool"),                             // 102
};

// Derived from the rows, so it follows when one is appended: rows 0 to 102 give 103. The assertion
// below kHandlers and the class table both use it.
const int kMemberCount = sizeof kMembers / sizeof kMembers[0];


// GuardedIndex reads the index argument and checks it against the text. When it returns false the
// handler stops there, before the index is used and without writing a result.
bool IsVowelAt(S& self, ArgCell* args, void** result)
{
    int index;
    if (!T::GuardedIndex(self, args, index))
        return false;
    return PObject::ReturnBool(result, self.GetValue().IsVowelAt(index));
}

// Asks SString directly instead of negating IsVowelAt, because a character such as a digit is
// neither vowel nor consonant.
bool IsConsonantAt(S& self, ArgCell* args, void** result)
{
    int index;
    if (!T::GuardedIndex(self, args, index))
        return false;
    return PObject::ReturnBool(result, self.GetValue().IsConsonantAt(index));
}

bool IsSimilar(S& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.GetValue().IsSimilar(PObject::GetArgString(args, 0)));
}

// The array argument's StringArray part, null for a missing one.
PObjStringArray* ArrayArg(ArgCell* args)
{
    // An object of another type is treated like a missing one. The exact type code has to be
    // tested before the cast, since static_cast itself checks nothing at run time.
    PObject* array = PObject::GetArgObject(args, 0);
    if (!array || array->GetTypeCode() != TYPE_STRINGARRAY)
        return nullptr;
    return static_cast<PObjStringArray*>(array);
}

// Shared way out of Split and SplitTags when there is no usable array. With the missing-object
// check on, it raises the error for argument 0; with it off, the call counts as done and the
// program goes on, with nothing split.
bool MissingArray(S& self)
{
    if (IsCheckOn(&self, CHECK_MISSING_OBJECT))
        return RaiseCallError(&self, ERROR_MISSING_OBJECT, 0);
    return true;
}

// Cuts the text into tokens and puts them into the array argument, returning their number. The
// string itself is only read.
bool Split(S& self, ArgCell* args, void** result)
{
    PObjStringArray* array = ArrayArg(args);
    // Settled before the parser runs, so that array can be used below without another null test.
    if (!array)
        return MissingArray(self);
    // A zero character here means that no quote was given; the Parse call then gets the double
    // quote instead, the same character as the parameter's default.
    char quote = PObject::GetArgChar(args, 3);
    SStringParser parser(self.GetValue().GetBuffer());
    // Tokens are collected in a local array first, so the script's array is not touched until the
    // parse is known to have worked.
    SStringArray tokens;
    int count = parser.Parse(PObject::GetArgString(args, 1), ArgInt32(args, 2), quote ? quote : '"', &tokens);
    // A negative count is a failed parse: the script gets -1 and its array keeps its former
    // contents. A count of 0 is no failure and goes on to TakeTexts with what was parsed.
    if (count < 0)
        return PObject::ReturnInt(result, -1);
    array->TakeTexts(tokens);
    return PObject::ReturnInt(result, count);
}

// Works like Split, but ParseTags needs no separators, mode or quote, and its count is returned as
// it comes, with no branch for a negative one.
bool SplitTags(S& self, ArgCell* args, void** result)
{
    PObjStringArray* array = ArrayArg(args);
    if (!array)
        return MissingArray(self);
    SStringParser parser(self.GetValue().GetBuffer());
    SStringArray items;
    int count = parser.ParseTags(&items);
    array->TakeTexts(items);
    return PObject::ReturnInt(result, count);
}

bool RemoveAccents(S& self, ArgCell* args, void** result)
{
    bool lower = PObject::GetArgBool(args, 0);
    bool upper = PObject::GetArgBool(args, 1);
    // The arguments change places here on purpose: the script's order is lower, upper, and
    // SString's is upper, lower. Both are bool, so the compiler would not notice a mix-up.
    self.Value().RemoveAccents(upper, lower);
    return true;
}

bool RemoveTitleNumber(S& self, ArgCell* args, void** result)
{
    // A reference to the object's own text, not a copy, so the Delete below changes the string the
    // script sees.
    SString& text = self.Value();
    // Yields how many characters at the start belong to the title number. Zero means that there is
    // none, and the text is then left alone.
    int count = valuetext::TitleNumberLength(text.GetBuffer(), text.GetLength());
    if (count > 0)
        text.Delete(0, count);
    return true;
}

// Rewrites the object's text in place and leaves the result slot alone, matching the TYPE_VOID in
// its row. The other conversions down to FromHexString work in the same way.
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
    // Again the order is turned round: the script gives singleQuotes first, SString expects quotes
    // first. FromHtml and ToHtmlEntities do the same, and the three should stay alike.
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
    // A zero character cannot serve as an escape mark, so '%' takes its place, which is also the
    // default in kEscape.
    self.Value().ToHexString(escape ? escape : '%');
    return true;
}

bool FromHexString(S& self, ArgCell* args, void** result)
{
    self.Value().FromHexString(PObject::GetArgChar(args, 0));
    return true;
}

bool FindOut(S& self, ArgCell* args, void** result)
{
    // Arguments are the text to look for, the start index and the character from cell 2. The index
    // found goes back to the script unchanged.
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
    // The default index of -1 is handed on as it is; its meaning is left to SString::ReverseFind.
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

// Reads one item, a tag or the text between tags, from the given index. The script can walk
// through a whole string by passing the outIndex of one call as the index of the next.
bool ReadTag(S& self, ArgCell* args, void** result)
{
    int start = ArgInt32(args, 0);
    // A negative index gives an empty text at once, before the output arguments are written, so
    // these keep their former values.
    if (start < 0)
        return Kind::Return(result, SString(""));
    // Preset to the start, so that outIndex gets a defined value even if the read does not move
    // on. The three flags start as false for the same reason.
    int next = start;
    bool isTag = false;
    bool isStart = false;
    bool isEnd = false;
    SString item = self.GetValue().ReadTag(start, &next, &isTag, &isStart, &isEnd);
    // Cell numbers follow kReadTag: 1 next index, 2 tag, 3 start, 4 end. The flags arrive in the
    // script as 0 or 1.
    PObject::SetArgFromInt(args, 1, next);
    PObject::SetArgFromInt(args, 2, isTag);
    PObject::SetArgFromInt(args, 3, isStart);
    PObject::SetArgFromInt(args, 4, isEnd);
    return Kind::Return(result, item);
}

// Same pattern as ReadTag, with one output: the index to go on from is written to cell 1, and a
// negative start returns an empty text without writing it.
bool ReadWord(S& self, ArgCell* args, void** result)
{
    int start = ArgInt32(args, 0);
    if (start < 0)
        return Kind::Return(result, SString(""));
    int next = start;
    SString word = self.GetValue().ReadWord(start, &next, PObject::GetArgBool(args, 2));
    PObject::SetArgFromInt(args, 1, next);
    return Kind::Return(result, word);
}

bool ReadLine(S& self, ArgCell* args, void** result)
{
    int start = ArgInt32(args, 0);
    // Starts out equal to the index passed in; ReadLine moves it, and the script gets it back to
    // continue from there.
    int next = start;
    SString line = self.GetValue().ReadLine(start, &next);
    PObject::SetArgFromInt(args, 1, next);
    return Kind::Return(result, line);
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

// An upper bound of what one line becomes: padded to the width when it
// fits, else cut into pieces of which every two take more than width of its
// characters (tabs counted as the four spaces they become), each padded.
long long AlignedLineBound(long long expanded, long long width)
{
    // The line stays whole: its padded width plus two characters for a line break. With 5
    // characters and width 10 that is 12.
    if (expanded <= width)
        return width + 2;
    // Every two pieces use more than width characters, so there are fewer than 2 * expanded /
    // width + 1 pieces of width + 2 each. For a width of at least 1 that stays below 6 * expanded
    // + width + 2; the second width + 2 is slack. For 100 characters at width 10 the bound is 600
    // + 24 = 624, while fewer than 21 pieces of 12 need at most 240.
    return 6 * expanded + 2 * (width + 2);
}

// Whether the re-flowed text stays within what a string can hold: every
// output line is padded to the width, so a huge width, or a long line among
// many short ones, would ask for more and end the program.
bool AlignmentFits(const SString& text, int width)
{
    // Zero or less means the longest line sets the width. This changes the local copy used for the
    // estimate; Align passes the script's own value on.
    if (width <= 0)
        width = text.GetMaxLineLength();
    const char* chars = text.GetBuffer();
    int length = text.GetLength();
    // Needs 64 bits: some 2^31 short lines padded to a width near 2^31 come to about 2^62, which
    // would overflow an int long before the limit is tested.
    long long total = 0;
    long long line = 0;
    for (int i = 0; i < length; i++) {
        if (chars[i] != '\r' && chars[i] != '\n') {
            // A tab counts as four, since it is turned into four spaces: "a", tab, "b" makes 6.
            line += chars[i] == '\t' ? 4 : 1;
            continue;
        }
        // A break closes the line, whose bound joins the total before counting starts again. An
        // empty line still costs width + 2, because it is padded too.
        total += AlignedLineBound(line, width);
        line = 0;
        // Takes "\r\n" as one break; otherwise the '\n' would add an empty line. "ab\r\ncd" at
        // width 10 thus gives 12 + 12 = 24. The length test keeps the look ahead inside the text
        // when '\r' comes last.
        if (chars[i] == '\r' && i + 1 < length && chars[i + 1] == '\n')
            i++;
    }
    // The last line has no break behind it, so the loop has not added it yet. An empty text is
    // counted here as one empty line.
    total += AlignedLineBound(line, width);
    return textrules::FitsTextLength(total);
}

// Beyond the limit the text stays as it is, as other edits past it do.
bool Align(S& self, ArgCell* args, int kind)
{
    int width = ArgInt32(args, 0);
    // The estimate has to come before the edit, since Align asks for the memory itself. The text
    // is examined through GetValue, and Value is called only when the result fits.
    if (AlignmentFits(self.GetValue(), width))
        self.Value().Align(kind, width, true);
    return true;
}

// The handler table takes functions of one fixed signature with no room for a kind, so these four
// wrappers each supply their own and share Align.
bool AlignLeft(S& self, ArgCell* args, void** result) { return Align(self, args, ALIGN_LEFT); }
bool AlignCenter(S& self, ArgCell* args, void** result) { return Align(self, args, ALIGN_CENTER); }
bool AlignRight(S& self, ArgCell* args, void** result) { return Align(self, args, ALIGN_RIGHT); }
bool AlignJustify(S& self, ArgCell* args, void** result) { return Align(self, args, ALIGN_JUSTIFY); }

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
    // Reads its arguments exactly as FindOut does, because both rows use kFindOut; the two differ
    // in the SString search they call.
    int index = self.GetValue().FindVariable(PObject::GetArgString(args, 0), ArgInt32(args, 1),
                                             PObject::GetArgChar(args, 2));
    return PObject::ReturnInt(result, index);
}

bool SetRomanValue(S& self, ArgCell* args, void** result)
{
    self.Value().SetRomanValue(ArgInt32(args, 0));
    return true;
}

bool GetRomanValue(S& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.GetValue().GetRomanValue());
}

bool CalculateCRC32(S& self, ArgCell* args, void** result)
{
    // Passed to CalculateCRC32 as the variable that receives the sum, so it has to be set before
    // the call; the calculation starts from 0.
    uint32_t crc = 0;
    self.GetValue().CalculateCRC32(crc);
    // The sum is unsigned, so widening it to 64 bits keeps 0xFFFFFFFF as 4294967295 and does not
    // turn it into -1.
    return PObject::ReturnInt(result, crc);
}

// Returns the digest as a text and leaves the string as it is, unlike the To and From conversions,
// which replace it. CalculateSHA1 does the same.
bool CalculateMD5(S& self, ArgCell* args, void** result)
{
    return Kind::Return(result, self.GetValue().CalculateMD5());
}

bool CalculateSHA1(S& self, ArgCell* args, void** result)
{
    return Kind::Return(result, self.GetValue().CalculateSHA1());
}

bool IsIP(S& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.GetValue().IsIP());
}

// In the order of kMembers.
const PMemberFunction<S> kHandlers[] = {
    GetObjectRef<S>, T::Set, T::SetAndGet, T::SetAt, T::SetValueAt, T::Get, T::GetAt,
    T::GetValueAt, T::SetLength, T::GetLength, T::SetData, T::GetData, T::IsUpperAt,
    T::IsLowerAt, T::IsAlphaAt, T::IsDigitAt, IsVowelAt, IsConsonantAt, T::Compare, IsSimilar,
    T::Add, T::AddAndGet, T::Insert, T::Delete, T::SetSub, T::GetSub, T::Left, T::LeftTo,
    T::Mid, T::Right, T::LeftPart, T::RightPart, Split, SplitTags, T::Trim, T::TrimLeft,
    T::TrimRight, T::Replace, T::SetLower, T::SetUpper, T::GetLower, T::GetUpper,
    T::GetNoSpaces, T::RemoveSpaces, RemoveAccents, RemoveTitleNumber, T::Reverse, ToBase64,
    FromBase64, ToBase128, FromBase128, ToUrl, FromUrl, ToHtml, FromHtml, ToHtmlEntities,
    ToBR, FromBR, ToHexString, FromHexString, T::Find, FindOut, FindOneOf, ReverseFind,
    ReverseFindOneOf, FindAllExcept, ReadTag, ReadWord, ReadLine, GetLineCount,
    GetMaxLineLength, AlignLeft, AlignCenter, AlignRight, AlignJustify, T::HasQuotes,
    T::AddQuotes, T::RemoveQuotes, IsVariableName, IsUpperVariableName, IsLowerVariableName,
    IsFileName, RemoveUselessSpaces, FindVariable, T::SetIntValue, T::SetFloatValue,
    T::SetHexValue, T::SetBinValue, SetRomanValue, T::GetIntValue, T::GetFloatValue,
    T::GetHexValue, T::GetBinValue, GetRomanValue, T::IsNumber, T::IsIntNumber,
    T::IsFloatNumber, T::IsHexNumber, T::GetValueType, CalculateCRC32, CalculateMD5,
    CalculateSHA1, IsIP,
};

// Compares the number of entries, not their order. The handlers share one type, so two swapped
// entries would still compile and run the wrong member; a new one goes at the end of both tables.
static_assert(sizeof kHandlers / sizeof kHandlers[0] == kMemberCount, "one handler per member row");

}  // namespace

// Makes the names usable in scripts. The SPL_ names have to match those in kSplit, whose default
// text refers to String.SPL_NOQUOTE and String.SPL_NOSPACE and whose mode hint is ":SPL_*".
void PObjString::DefineConstants(PObjectDefinition* definition)
{
    DefineValueTypeConstants(definition);
    definition->AddConstant("SPL_QUOTE", SPL_QUOTE, false, nullptr, false);
    definition->AddConstant("SPL_QUOTESEP", SPL_QUOTESEP, false, nullptr, false);
    definition->AddConstant("SPL_NOQUOTE", SPL_NOQUOTE, false, nullptr, false);
    definition->AddConstant("SPL_NOSPACE", SPL_NOSPACE, false, nullptr, false);
}

// Ties the name, type code, constants, rows and handlers together for PValueClass. The initialiser
// goes by position, so its order must follow the fields of Table, with the count right after the
// rows it measures.
template <>
const PValueClass<S>::Table PValueClass<S>::kTable = {
    "String", TYPE_STRING, PObjString::DefineConstants, kMembers, kMemberCount, kHandlers,
};

// Instantiates the members of PValueClass for this class here. It stands after the specialised
// table because a specialisation has to be declared before an instantiation that would use it.
template class PValueClass<PObjString>;
