// The members that String and UniString share, written once over the text
// kind: the kind names the holder, its text and character types and how its
// arguments and results travel. UniString applies the String rules to UTF-16
// code units, so only what a kind says differs between the two.
//
// A Kind provides: Holder, Text, Char, kTextType (its script class); Arg/ArgChar (argument i as a text or
// its first character); Return/ReturnChar (a text or one-character result);
// kUnitMask (the bits of an Integer that make one character);
// kKeepPointZero (SetFloatValue keeps "3.0" rather than "3");
// SetIntValue(text, value) (the decimal text of a 64-bit integer).
#pragma once

#include <stdint.h>

#include "CharClass.h"
#include "PObject.h"
#include "TextRules.h"
#include "ValueClassSupport.h"
#include "ValueTextRules.h"

// The members are static and keep no state: the text lives in the Holder, read through GetValue
// and edited in place through Value or replaced by SetValue. Each public handler has the
// PMemberFunction signature for that Holder, so a class can list it directly in its handler table.
// Returning true means the call went through, even if the text did not change; false makes the
// call fail, which in the handlers here comes from a rejected index or is passed on from a Return
// function.
template <class Kind>
class TextMembers {
public:
    typedef typename Kind::Holder Holder;
    typedef typename Kind::Text Text;
    typedef typename Kind::Char Char;

    // Parameter lists of the shared members' rows: the members take the
    // same parameters in both classes, texts of the kind's own class.
    static constexpr ClassTypeCode TEXT = Kind::kTextType;
    // Handlers read arguments by position, so each list must keep the order its handlers expect.
    // One list may serve several members, so a change to it reaches them all.
    static constexpr PMemberParam kText[] = {Param(TEXT, "text")};
    static constexpr PMemberParam kChar[] = {Param(TEXT, "char")};
    static constexpr PMemberParam kIndex[] = {Param(TYPE_INTEGER, "index")};
    static constexpr PMemberParam kCount[] = {Param(TYPE_INTEGER, "count")};
    static constexpr PMemberParam kLength[] = {Param(TYPE_INTEGER, "length")};
    static constexpr PMemberParam kData[] = {Param(TYPE_INTEGER, "data")};
    static constexpr PMemberParam kValue[] = {Param(TYPE_INTEGER, "value")};
    static constexpr PMemberParam kFloatValue[] = {Param(TYPE_FLOAT, "value")};
    static constexpr PMemberParam kIndexChar[] = {Param(TYPE_INTEGER, "index"), Param(TEXT, "char")};
    static constexpr PMemberParam kIndexValue[] = {Param(TYPE_INTEGER, "index"),
                                                   Param(TYPE_INTEGER, "value")};
    static constexpr PMemberParam kCompare[] = {Param(TEXT, "text"),
                                                IntParam("sensitive", "true", 1, "bool")};
    static constexpr PMemberParam kInsert[] = {Param(TEXT, "text"), IntParam("index", "-1", -1),
                                               IntParam("count", "1", 1)};
    static constexpr PMemberParam kDelete[] = {Param(TYPE_INTEGER, "index"),
                                               IntParam("count", "-1", -1)};
    static constexpr PMemberParam kSetSub[] = {Param(TEXT, "text"), IntParam("index", "0", 0),
                                               IntParam("iEnd", "-1", -1)};
    // The second argument is an end index here but a count in kMid, though both default to -1.
    // GetSub and Mid therefore cannot swap lists.
    static constexpr PMemberParam kGetSub[] = {Param(TYPE_INTEGER, "iStart"),
                                               IntParam("iEnd", "-1", -1)};
    static constexpr PMemberParam kMid[] = {Param(TYPE_INTEGER, "index"), IntParam("count", "-1", -1)};
    static constexpr PMemberParam kTrim[] = {IntParam("leftCount", "-1", -1),
                                             IntParam("rightCount", "-1", -1)};
    static constexpr PMemberParam kTrimSide[] = {IntParam("count", "-1", -1)};
    // The place of sensitive differs from list to list: argument 1 in kCompare, 3 in kFind and 4
    // here. Each handler reads its own number.
    static constexpr PMemberParam kReplace[] = {Param(TEXT, "curText"), Param(TEXT, "newText"),
                                                IntParam("index", "0", 0), IntParam("count", "-1", -1),
                                                IntParam("sensitive", "true", 1, "bool")};
    static constexpr PMemberParam kTabToo[] = {IntParam("tabToo", "true", 1, "bool")};
    static constexpr PMemberParam kFind[] = {Param(TEXT, "text"), IntParam("index", "0", 0),
                                             IntParam("count", "-1", -1),
                                             IntParam("sensitive", "true", 1, "bool")};
    // Declared as a text, but the quote handlers read it through ArgChar and so use only its first
    // character.
    static constexpr PMemberParam kQuote[] = {TextParam(TEXT, "char", "\"")};
    static constexpr PMemberParam kHexValue[] = {Param(TYPE_INTEGER, "value"),
                                                 IntParam("minDigitCount", "2", 2)};
    // Case is ignored unless asked for, the reverse of comparing, finding and replacing, where
    // sensitive defaults to true.
    static constexpr PMemberParam kIsHex[] = {TextParam(TEXT, "prefix", ""),
                                              IntParam("sensitive", "false", 0, "bool")};
    static constexpr PMemberParam kValueType[] = {TextParam(TEXT, "quoteChar", "\"")};

    // The index argument 0 of an index-guarded member: false (the call
    // fails) when the diagnostic build's index check rejects it.
    static bool GuardedIndex(Holder& self, const ArgCell* args, int& index)
    {
        // The index is stored before the check, so it is set on either result. True only says that
        // nothing rejected it: with the check not in force an index outside the text gets through
        // too, and the text's own accessor has to deal with it.
        index = ArgInt32(args, 0);
        return !IndexRejected(&self, index, self.GetValue().GetLength());
    }

    static bool Set(Holder& self, ArgCell* args, void** result)
    {
        self.SetValue(Kind::Arg(args, 0));
        return true;
    }

    static bool SetAndGet(Holder& self, ArgCell* args, void** result)
    {
        self.SetValue(Kind::Arg(args, 0));
        // Answers what the holder now contains, read back after the store, not the argument.
        return Kind::Return(result, self.GetValue());
    }

    static bool SetAt(Holder& self, ArgCell* args, void** result)
    {
        int index;
        if (!GuardedIndex(self, args, index))
            return false;
        // Only the first character of the argument is used: SetAt(0, "xyz") puts an x at index 0.
        self.Value().SetAt(index, Kind::ArgChar(args, 1));
        return true;
    }

    static bool SetValueAt(Holder& self, ArgCell* args, void** result)
    {
        int index;
        if (!GuardedIndex(self, args, index))
            return false;
        // The mask is applied to the 64-bit argument before the cast to int, so the surplus bits
        // are dropped and not refused. With a mask of 0xFF, 0x141 is stored as 0x41.
        self.Value().SetValueAt(index, (int)(PObject::GetArgInt(args, 1) & Kind::kUnitMask));
        return true;
    }

    static bool Get(Holder& self, ArgCell* args, void** result)
    {
        return Kind::Return(result, self.GetValue());
    }

    static bool GetAt(Holder& self, ArgCell* args, void** result)
    {
        int index;
        if (!GuardedIndex(self, args, index))
            return false;
        // Answers a text of one character; GetValueAt answers the same position as a number.
        return Kind::ReturnChar(result, self.GetValue().GetAt(index));
    }

    static bool GetValueAt(Holder& self, ArgCell* args, void** result)
    {
        int index;
        if (!GuardedIndex(self, args, index))
            return false;
        return PObject::ReturnInt(result, self.GetValue().GetValueAt(index));
    }

    // A length the SDK cannot hold would end the program as a failed
    // allocation does; from a script it changes nothing, as an edit past
    // the limit does.
    static bool SetLength(Holder& self, ArgCell* args, void** result)
    {
        int length = ArgInt32(args, 0);
        // Only positive lengths are tested against the limit. Zero and negative ones go on to the
        // text's own SetLength.
        if (length > 0 && !textrules::FitsTextLength(length))
            return true;
        self.Value().SetLength(0, length);
        return true;
    }

    static bool GetLength(Holder& self, ArgCell* args, void** result)
    {
        return PObject::ReturnInt(result, self.GetValue().GetLength());
    }

    static bool SetData(Holder& self, ArgCell* args, void** result)
    {
        self.Value().SetData(ArgInt32(args, 0));
        return true;
    }

    static bool GetData(Holder& self, ArgCell* args, void** result)
    {
        return PObject::ReturnInt(result, self.GetValue().GetData());
    }

    // Case and digit classes are the "C" locale's, as everywhere in the
    // SDK's text rules: only ASCII letters and digits belong to them. A
    // character outside the text (0) is none of them.
    static bool IsUpperAt(Holder& self, ArgCell* args, void** result)
    {
        // The four class members differ only in the test they hand over. CharClassAt does the
        // index check and the reading for them, so a change to either belongs there.
        return CharClassAt(self, args, result, charclass::IsUpper<Char>);
    }

    static bool IsLowerAt(Holder& self, ArgCell* args, void** result)
    {
        return CharClassAt(self, args, result, charclass::IsLower<Char>);
    }

    static bool IsAlphaAt(Holder& self, ArgCell* args, void** result)
    {
        return CharClassAt(self, args, result, charclass::IsAlpha<Char>);
    }

    static bool IsDigitAt(Holder& self, ArgCell* args, void** result)
    {
        return CharClassAt(self, args, result, charclass::IsDigit<Char>);
    }

    static bool Compare(Holder& self, ArgCell* args, void** result)
    {
        const Char* text = Kind::Arg(args, 0);
        // The flag selects one of two comparisons, and the number either gives is passed on
        // unchanged.
        int order = PObject::GetArgBool(args, 1) ? self.GetValue().Compare(text)
                                                 : self.GetValue().CompareNoCase(text);
        return PObject::ReturnInt(result, order);
    }

    static bool Add(Holder& self, ArgCell* args, void** result)
    {
        self.Value() += Kind::Arg(args, 0);
        return true;
    }

    static bool AddAndGet(Holder& self, ArgCell* args, void** result)
    {
        self.Value() += Kind::Arg(args, 0);
        // Read back from the holder, so if the text refused to grow past its limit the script gets
        // the old text and can see that nothing was added.
        return Kind::Return(result, self.GetValue());
    }

    static bool Insert(Holder& self, ArgCell* args, void** result)
    {
        // With the optional arguments left out, index is -1 and count is 1.
        self.Value().Insert(Kind::Arg(args, 0), ArgInt32(args, 1), ArgInt32(args, 2));
        return true;
    }

    static bool Delete(Holder& self, ArgCell* args, void** result)
    {
        self.Value().Delete(ArgInt32(args, 0), ArgInt32(args, 1));
        return true;
    }

    static bool SetSub(Holder& self, ArgCell* args, void** result)
    {
        // The script gives the text first, the text class takes it last, so the arguments are
        // reordered here: 1 is the start, 2 the end, 0 the new text.
        self.Value().SetSub(ArgInt32(args, 1), ArgInt32(args, 2), Kind::Arg(args, 0));
        return true;
    }

    static bool GetSub(Holder& self, ArgCell* args, void** result)
    {
        // Argument 1 is an end index. For a start and a count a script uses Mid.
        return Kind::Return(result, self.GetValue().GetSub(ArgInt32(args, 0), ArgInt32(args, 1)));
    }

    static bool Left(Holder& self, ArgCell* args, void** result)
    {
        return Kind::Return(result, self.GetValue().Left(ArgInt32(args, 0)));
    }

    static bool LeftTo(Holder& self, ArgCell* args, void** result)
    {
        // The argument is cut to its first character: LeftTo("=;") works with the equals sign
        // alone. LeftPart and RightPart read theirs the same way.
        return Kind::Return(result, self.GetValue().LeftTo(Kind::ArgChar(args, 0)));
    }

    static bool Mid(Holder& self, ArgCell* args, void** result)
    {
        return Kind::Return(result, self.GetValue().Mid(ArgInt32(args, 0), ArgInt32(args, 1)));
    }

    static bool Right(Holder& self, ArgCell* args, void** result)
    {
        return Kind::Return(result, self.GetValue().Right(ArgInt32(args, 0)));
    }

    static bool LeftPart(Holder& self, ArgCell* args, void** result)
    {
        return Kind::Return(result, self.GetValue().LeftPart(Kind::ArgChar(args, 0)));
    }

    static bool RightPart(Holder& self, ArgCell* args, void** result)
    {
        return Kind::Return(result, self.GetValue().RightPart(Kind::ArgChar(args, 0)));
    }

    static bool Trim(Holder& self, ArgCell* args, void** result)
    {
        // The left count comes first, then the right; each is -1 when left out. TrimLeft and
        // TrimRight take just their own side's count.
        self.Value().Trim(ArgInt32(args, 0), ArgInt32(args, 1));
        return true;
    }

    static bool TrimLeft(Holder& self, ArgCell* args, void** result)
    {
        self.Value().TrimLeft(ArgInt32(args, 0));
        return true;
    }

    static bool TrimRight(Holder& self, ArgCell* args, void** result)
    {
        self.Value().TrimRight(ArgInt32(args, 0));
        return true;
    }

    // Past the longest text a string may hold the text stays as it is and
    // nothing is replaced, as other edits past the limit leave it.
    static bool Replace(Holder& self, ArgCell* args, void** result)
    {
        const Char* from = Kind::Arg(args, 0);
        const Char* to = Kind::Arg(args, 1);
        int start = ArgInt32(args, 2);
        int count = ArgInt32(args, 3);
        bool sensitive = PObject::GetArgBool(args, 4);
        // Runs before the edit, with the very arguments Replace gets, so that both speak of the
        // same occurrences. The answer 0 is also what a script would see if nothing had been
        // found.
        if (!ReplacementFits(self.GetValue(), from, to, start, count, sensitive))
            return PObject::ReturnInt(result, 0);
        return PObject::ReturnInt(result, self.Value().Replace(from, to, start, count, sensitive));
    }

    static bool SetLower(Holder& self, ArgCell* args, void** result)
    {
        self.Value().SetLower();
        return true;
    }

    static bool SetUpper(Holder& self, ArgCell* args, void** result)
    {
        self.Value().SetUpper();
        return true;
    }

    static bool GetLower(Holder& self, ArgCell* args, void** result)
    {
        // Answers a converted text and leaves the holder's own as it is; SetLower converts the
        // holder's text in place. The upper-case pair is split the same way.
        return Kind::Return(result, self.GetValue().GetLower());
    }

    static bool GetUpper(Holder& self, ArgCell* args, void** result)
    {
        return Kind::Return(result, self.GetValue().GetUpper());
    }

    static bool GetNoSpaces(Holder& self, ArgCell* args, void** result)
    {
        // Answers the stripped text, while RemoveSpaces changes the holder. Both take tabs as well
        // unless the script passes false.
        return Kind::Return(result, self.GetValue().GetNoSpaces(PObject::GetArgBool(args, 0)));
    }

    static bool RemoveSpaces(Holder& self, ArgCell* args, void** result)
    {
        self.Value().RemoveSpaces(PObject::GetArgBool(args, 0));
        return true;
    }

    static bool Reverse(Holder& self, ArgCell* args, void** result)
    {
        self.Value().Reverse();
        return true;
    }

    static bool Find(Holder& self, ArgCell* args, void** result)
    {
        const Text& text = self.GetValue();
        const Char* what = Kind::Arg(args, 0);
        int start = ArgInt32(args, 1);
        int count = ArgInt32(args, 2);
        // The index comes back unchanged, negative when nothing is found; ReplacementFits relies
        // on the same sign to end its search.
        int index = PObject::GetArgBool(args, 3) ? text.Find(what, start, count)
                                                 : text.FindNoCase(what, start, count);
        return PObject::ReturnInt(result, index);
    }

    static bool HasQuotes(Holder& self, ArgCell* args, void** result)
    {
        return PObject::ReturnBool(result, self.GetValue().HasQuotes(Kind::ArgChar(args, 0)));
    }

    static bool AddQuotes(Holder& self, ArgCell* args, void** result)
    {
        // Edits the holder's text, as RemoveQuotes does, while HasQuotes only looks at it.
        return PObject::ReturnBool(result, self.Value().AddQuotes(Kind::ArgChar(args, 0)));
    }

    static bool RemoveQuotes(Holder& self, ArgCell* args, void** result)
    {
        return PObject::ReturnBool(result, self.Value().RemoveQuotes(Kind::ArgChar(args, 0)));
    }

    static bool SetIntValue(Holder& self, ArgCell* args, void** result)
    {
        // Uses the full 64-bit argument, not ArgInt32, so 5000000000 arrives whole.
        Kind::SetIntValue(self.Value(), PObject::GetArgInt(args, 0));
        return true;
    }

    static bool SetFloatValue(Holder& self, ArgCell* args, void** result)
    {
        self.Value().SetFloatValue(Kind::kKeepPointZero, PObject::GetArgFloat(args, 0));
        return true;
    }

    static bool SetHexValue(Holder& self, ArgCell* args, void** result)
    {
        // The digit count is argument 1 for the script but comes first for the text. The cast
        // keeps the bit pattern of a negative number: -1 is handed over as 0xFFFFFFFFFFFFFFFF.
        self.Value().SetHexValue(ArgInt32(args, 1), (uint64_t)PObject::GetArgInt(args, 0));
        return true;
    }

    static bool SetBinValue(Holder& self, ArgCell* args, void** result)
    {
        // Only the low 32 bits count: 0x100000005 is handed over as 5.
        self.Value().SetBinValue((uint32_t)PObject::GetArgInt(args, 0));
        return true;
    }

    static bool GetIntValue(Holder& self, ArgCell* args, void** result)
    {
        return PObject::ReturnInt(result, self.GetValue().ToInt64());
    }

    static bool GetFloatValue(Holder& self, ArgCell* args, void** result)
    {
        return PObject::ReturnFloat(result, self.GetValue().ToFloat());
    }

    static bool GetHexValue(Holder& self, ArgCell* args, void** result)
    {
        // The cast undoes the one in SetHexValue: a value of 0xFFFFFFFFFFFFFFFF comes back to the
        // script as -1.
        return PObject::ReturnInt(result, (int64_t)self.GetValue().GetHexValue());
    }

    static bool GetBinValue(Holder& self, ArgCell* args, void** result)
    {
        return PObject::ReturnInt(result, self.GetValue().GetBinValue());
    }

    static bool IsNumber(Holder& self, ArgCell* args, void** result)
    {
        return PObject::ReturnBool(result, self.GetValue().IsNumber());
    }

    static bool IsIntNumber(Holder& self, ArgCell* args, void** result)
    {
        return PObject::ReturnBool(result, self.GetValue().IsIntNumber());
    }

    static bool IsFloatNumber(Holder& self, ArgCell* args, void** result)
    {
        return PObject::ReturnBool(result, self.GetValue().IsFloatNumber());
    }

    static bool IsHexNumber(Holder& self, ArgCell* args, void** result)
    {
        const Text& text = self.GetValue();
        // The rule is a free function over a buffer and its length, not a method of the text, so
        // both kinds go through the same call. Argument 0 is the prefix, empty by default.
        bool hex = valuetext::IsHexNumber(text.GetBuffer(), text.GetLength(), Kind::Arg(args, 0),
                                          PObject::GetArgBool(args, 1));
        return PObject::ReturnBool(result, hex);
    }

    static bool GetValueType(Holder& self, ArgCell* args, void** result)
    {
        return PObject::ReturnInt(result, self.GetValue().GetValueType(Kind::ArgChar(args, 0)));
    }

private:
    // Whether replacing every occurrence in the range keeps the text within
    // the limit. Only a text long enough that its worst case (every
    // position an occurrence) could pass it is searched: the occurrences
    // are the ones Replace meets, left to right without overlap, since it
    // goes on after each replacement.
    static bool ReplacementFits(const Text& text, const Char* from, const Char* to, int start,
                                int count, bool sensitive)
    {
        int fromLength = charclass::TextLength(from);
        // Characters gained by one replacement, negative when the new text is shorter: "ab" to
        // "abcde" gives 3. It is 64 bits wide so that the products below cannot overflow an int.
        long long growth = (long long)charclass::TextLength(to) - fromLength;
        int length = text.GetLength();
        // An empty search text must leave here: it would divide by zero in the next test and keep
        // the loop below from advancing. Without growth the result cannot be longer than the text
        // already is.
        if (fromLength == 0 || growth <= 0)
            return true;
        // Upper bound without a search. Occurrences do not overlap, so a text of 10 holds at most
        // 10 / 3 = 3 of length 3; with a growth of 2 the result has at most 10 + 3 * 2 = 16
        // characters. Start and count can only lower that.
        if (textrules::FitsTextLength(length + (long long)(length / fromLength) * growth))
            return true;
        if (start < 0)
            start = 0;
        // A negative count means up to the end of the text. Comparing count with length - start
        // avoids the sum start + count, which could overflow for a large count. With length 10 and
        // start 4, a count of 3 ends at 7 and a count of 20 at 10. A start beyond the text also
        // gives end = length, so the loop does not run and nothing is counted.
        int end = count < 0 || count > length - start ? length : start + count;
        long long found = 0;
        int at = start;
        while (at < end) {
            // The count passed is what is left of the range. It is at least 1 inside the loop, so
            // it never turns into the negative count that means no limit.
            at = sensitive ? text.Find(from, at, end - at) : text.FindNoCase(from, at, end - at);
            if (at < 0)
                break;
            found++;
            // Skips the whole occurrence, not one character: "aa" in "aaaa" is counted at 0 and 2,
            // not at 1. Counting overlaps would refuse replacements that fit.
            at += fromLength;
        }
        // The exact length after the replacement: a text of 10 with 2 occurrences and a growth of
        // 3 becomes 16.
        return textrules::FitsTextLength(length + found * growth);
    }

    // Common body of the four character class members. The pointer type is fixed to Char, so the
    // test always matches the character type of the kind.
    static bool CharClassAt(Holder& self, ArgCell* args, void** result, bool (*test)(Char))
    {
        int index;
        if (!GuardedIndex(self, args, index))
            return false;
        // An index outside the text that was not rejected reads as character 0, which belongs to
        // no class, so the answer is false.
        return PObject::ReturnBool(result, test(self.GetValue().GetAt(index)));
    }
};
