// Error records: filling, message texts, and the byte form that crosses from
// the test-run program to the IDE.
#include <gtest/gtest.h>

#include <string>

#include "PBug.h"

#if MIVOKA_DIAGNOSTIC

#include "EngineTestSupport.h"
#include "PCodeInfo.h"
#include "PObjectDefinition.h"
#include "SFileMem.h"
#include "SourcePosition.h"

namespace {

// The whole byte form of a record, its u32 length included.
std::string BlockOf(const PBug& bug)
{
    // The string is built from pointer and size because the block holds NUL bytes, and it copies
    // them before the stream goes out of scope.
    SFileMem stream;
    bug.WriteToBlock(&stream);
    return std::string(stream.GetData(), stream.GetSize());
}

// Compares the record field by field, in the order the block test expects for the bytes. A field
// added to PBug has to be added here too, or the round-trip and copy tests won't notice when it is
// lost.
void ExpectSameRecord(const PBug& a, const PBug& b)
{
    EXPECT_EQ(a.Kind, b.Kind);
    EXPECT_EQ(a.Code, b.Code);
    EXPECT_STREQ(a.File.Get().GetBuffer(), b.File.Get().GetBuffer());
    EXPECT_EQ(a.Line, b.Line);
    EXPECT_STREQ(a.ClassName.GetBuffer(), b.ClassName.GetBuffer());
    EXPECT_STREQ(a.ObjectName.GetBuffer(), b.ObjectName.GetBuffer());
    EXPECT_STREQ(a.FunctionName.GetBuffer(), b.FunctionName.GetBuffer());
    EXPECT_EQ(a.Instruction, b.Instruction);
    EXPECT_STREQ(a.Name.GetBuffer(), b.Name.GetBuffer());
    EXPECT_STREQ(a.TargetClass.GetBuffer(), b.TargetClass.GetBuffer());
    EXPECT_STREQ(a.TargetMember.GetBuffer(), b.TargetMember.GetBuffer());
    EXPECT_EQ(a.Argument, b.Argument);
    EXPECT_STREQ(a.CallerClass.GetBuffer(), b.CallerClass.GetBuffer());
}

// Every field gets a value that differs from its reset state (-1 or empty), and the texts differ
// from each other, so a field that is dropped or swapped shows up in ExpectSameRecord.
PBug FullRecord()
{
    PBug bug(PBug::KIND_RUN, 3011);
    bug.File.Set("C:\\proj\\res\\source\\main.src");
    bug.Line = 42;
    bug.ClassName = "Main";
    bug.ObjectName = "Button1";
    bug.FunctionName = "OnClick";
    bug.Instruction = 7;
    // The truncated-read test allows a Name of one character at most; a longer text here would
    // make it fail at every size that reaches past the Name.
    bug.Name = "x";
    bug.TargetClass = "String";
    bug.TargetMember = "Mid";
    bug.Argument = 2;
    bug.CallerClass = "Application";
    return bug;
}

}  // namespace

// Unset numbers are -1 and not 0, because 0 is a valid instruction index; CompleteRunError depends
// on that difference.
TEST(PBug, NewRecordIsResetBeforeKindAndCode)
{
    PBug bug(PBug::KIND_COMPILE, 2000);
    // Checked as a bare number because Kind is written into the block: renumbering the enum would
    // change what the reading program understands.
    EXPECT_EQ(bug.Kind, 2);
    EXPECT_EQ(bug.Code, 2000);
    EXPECT_EQ(bug.File.Get().GetLength(), 0);
    EXPECT_EQ(bug.Line, -1);
    EXPECT_EQ(bug.Instruction, -1);
    EXPECT_EQ(bug.Argument, -1);
    EXPECT_EQ(bug.Name.GetLength(), 0);
}

TEST(PBug, CompileErrorUnpacksTheSourcePosition)
{
    const struct
    {
        uint32_t position;
        int line;
        int instruction;
    } cases[] = {
        {MakeSourcePosition(12, 0), 12, 0},
        {0xFFFF0005u, 5, -1},
        {MakeSourcePosition(32767, 3), 32767, 3},
        {MakeSourcePosition(32768, 0), -32768, 0},
        {MakeSourcePosition(40000, 0), 40000 - 65536, 0},
    };
    for (const auto& c : cases)
    {
        PBug bug;
        // The setters answer false even though the record was filled, so the result says nothing
        // about whether the filling worked.
        EXPECT_FALSE(bug.SetCompileError(2000, "C:\\a.src", c.position, "w", "C", "O", "F"));
        EXPECT_EQ(bug.Kind, PBug::KIND_COMPILE);
        EXPECT_EQ(bug.Line, c.line) << "position " << std::hex << c.position;
        EXPECT_EQ(bug.Instruction, c.instruction) << "position " << std::hex << c.position;
    }
}

// Null is accepted for the file and for each of the four names, and the record then holds empty
// strings, so readers of these fields need no null check.
TEST(PBug, CompileErrorTakesNullTextsAsEmpty)
{
    PBug bug;
    bug.SetCompileError(2005, nullptr, MakeSourcePosition(1, 0), nullptr, nullptr, nullptr,
                        nullptr);
    EXPECT_EQ(bug.Code, 2005);
    EXPECT_EQ(bug.File.Get().GetLength(), 0);
    EXPECT_STREQ(bug.Name.GetBuffer(), "");
    EXPECT_STREQ(bug.ClassName.GetBuffer(), "");
    EXPECT_STREQ(bug.ObjectName.GetBuffer(), "");
    EXPECT_STREQ(bug.FunctionName.GetBuffer(), "");
}

TEST(PBug, FileErrorStoresTheNormalisedPath)
{
    PBug bug;
    EXPECT_FALSE(bug.SetFileError(1001, "C:/proj/res/source/a.src"));
    EXPECT_EQ(bug.Kind, PBug::KIND_FILE);
    EXPECT_EQ(bug.Code, 1001);
    // The expected path goes through SPath as well, so this checks that the record stores what
    // SPath makes of the text, without fixing what that form looks like.
    EXPECT_STREQ(bug.File.Get().GetBuffer(), SPath("C:/proj/res/source/a.src").Get().GetBuffer());
}

TEST(PBug, MessageTextPutsTheNameInBrackets)
{
    // An empty name still leaves its brackets in the text, a message without a place for the name
    // ignores it (2009), and a code without a message gives an empty text. The accented letters
    // are single bytes, \xE0 and \xE9, not UTF-8.
    const struct
    {
        int code;
        const char* name;
        const char* text;
    } cases[] = {
        {2005, "objet", "The [objet] block is unknown"},
        {2005, "", "The [] block is unknown"},
        {2009, "ignored", "The <_end> keyword is missing"},
        {2092, "OnClick",
         "Le type de retour ne correspond pas \xE0 celui de l'\xE9v\xE9nement [OnClick]"},
        {4711, "x", ""},
        {0, "x", ""},
    };
    for (const auto& c : cases)
    {
        PBug bug(PBug::KIND_COMPILE, c.code);
        // The text is put together when GetMessageText is called, so a name set after construction
        // still appears in it.
        bug.Name = c.name;
        EXPECT_STREQ(bug.GetMessageText().GetBuffer(), c.text) << "code " << c.code;
    }
}

TEST(PBug, BlockRoundTripKeepsEveryField)
{
    const PBug original = FullRecord();
    const std::string block = BlockOf(original);
    PBug copy;
    // The size passed is that of the whole block, with the length word in front counted in.
    ASSERT_TRUE(copy.ReadFromBlock(block.data(), static_cast<int>(block.size())));
    ExpectSameRecord(copy, original);

    // CopyFrom is a separate way of copying every field, so it is held to the same comparison as
    // the byte form.
    PBug copied;
    copied.CopyFrom(original);
    ExpectSameRecord(copied, original);
}

// The length word does not count itself: five integers make 20 bytes and eight terminators 8, so
// it holds 28 (0x1C) and the block is 32 bytes long. Integers are little-endian, as in E8 03 00 00
// for code 1000. The explicit lengths below keep std::string from stopping at the first NUL.
TEST(PBug, BlockOfEmptyTextsHoldsTheirTerminators)
{
    PBug bug(PBug::KIND_FILE, 1000);
    const std::string block = BlockOf(bug);
    // Five 32-bit integers and eight empty texts of one NUL each.
    const std::string expected = std::string("\x1C\0\0\0", 4) +
        std::string("\x01\0\0\0\xE8\x03\0\0", 8) + std::string(1, '\0') +
        std::string("\xFF\xFF\xFF\xFF", 4) + std::string(3, '\0') +
        std::string("\xFF\xFF\xFF\xFF", 4) + std::string(3, '\0') +
        std::string("\xFF\xFF\xFF\xFF", 4) + std::string(1, '\0');
    EXPECT_EQ(block, expected);
}

// The target starts full and the block holds only reset values, so a reader that skipped empty
// texts or -1 would leave old data behind.
TEST(PBug, ReadingABlockReplacesEveryField)
{
    PBug empty(PBug::KIND_COMPILE, 2000);
    const std::string block = BlockOf(empty);
    PBug bug = FullRecord();
    ASSERT_TRUE(bug.ReadFromBlock(block.data(), static_cast<int>(block.size())));
    ExpectSameRecord(bug, empty);
}

TEST(PBug, ShortOrLyingBlocksAreReadOnlyAsFarAsTheyGo)
{
    const std::string block = BlockOf(FullRecord());
    // Cuts the block at every possible size, so the end falls inside integers, inside texts and
    // just before a terminator.
    for (int size = 0; size < static_cast<int>(block.size()); ++size)
    {
        PBug bug;
        bug.ReadFromBlock(block.data(), size);  // must not read past size
        // Name is "x" in the full record; anything longer means that a cut text ran on into the
        // bytes after it.
        EXPECT_LE(bug.Name.GetLength(), 1) << "size " << size;
    }
    // A length word that claims more bytes than arrived.
    std::string lying = block;
    // The length is little-endian, so these two low bytes alone raise it to at least 65535, far
    // more than the block holds.
    lying[0] = '\xFF';
    lying[1] = '\xFF';
    PBug bug;
    EXPECT_TRUE(bug.ReadFromBlock(lying.data(), static_cast<int>(lying.size())));
    // CallerClass is the last field in the block, so finding it intact shows that the reader took
    // everything that arrived and limited itself to the real size.
    EXPECT_STREQ(bug.CallerClass.GetBuffer(), "Application");
    EXPECT_FALSE(bug.ReadFromBlock(nullptr, 100));
}

// A fixture of its own name is needed because GoogleTest does not let TEST and TEST_F share one
// suite name, and the PBug suite uses TEST.
class PBugRunError : public enginetest::EngineTest
{
};

TEST_F(PBugRunError, TakesThePlaceFromTheItemAndTheMemberFromTheClass)
{
    PObjectDefinition* cls = AddSourceClass("Worker");
    // The order of adding sets the member indexes the cases use: Start is 0 and Stop is 1.
    ASSERT_TRUE(AddVoidFunction(cls, "Start"));
    ASSERT_TRUE(AddVoidFunction(cls, "Stop"));
    PCodeInfo::_PData item(20);
    item.File = "C:\\proj\\res\\source\\main.src";
    item.Line = 12;
    item.Instruction = 3;
    item.ClassName = "Main";
    item.ObjectName = "Button1";
    item.FunctionName = "OnClick";

    // The first four fields are the inputs of SetRunError, the rest what the record must hold
    // afterwards.
    struct Case
    {
        const PCodeInfo::_PData* Statement;
        PObjectDefinition* Target;
        int MemberIndex;
        int Argument;
        const char* File;
        int Line;
        int Instruction;
        const char* FunctionName;
        const char* TargetClass;
        const char* TargetMember;
    };
    // The last cases cover the gaps: index -1 and index 9 (past the two functions) leave the
    // member empty but keep the class, an index without a class gives neither, and without a
    // statement the place stays at its reset values.
    const Case cases[] = {
        {&item, cls, 1, 2, "C:\\proj\\res\\source\\main.src", 12, 3, "OnClick", "Worker", "Stop"},
        {&item, cls, -1, 0, "C:\\proj\\res\\source\\main.src", 12, 3, "OnClick", "Worker", ""},
        {nullptr, cls, 0, 1, "", -1, -1, "", "Worker", "Start"},
        {nullptr, nullptr, 5, 0, "", -1, -1, "", "", ""},
        {nullptr, cls, 9, 0, "", -1, -1, "", "Worker", ""},
    };
    for (const Case& c : cases)
    {
        PBug bug;
        // A leftover from an earlier use: SetRunError has to clear it, as the last check of the
        // loop confirms.
        bug.CallerClass = "Stale";
        EXPECT_FALSE(bug.SetRunError(3011, c.Statement, c.Target, nullptr, c.MemberIndex,
                                     c.Argument));
        const std::string context = std::string("member ") + std::to_string(c.MemberIndex);
        EXPECT_EQ(bug.Kind, PBug::KIND_RUN) << context;
        EXPECT_EQ(bug.Code, 3011) << context;
        EXPECT_STREQ(bug.File.Get().GetBuffer(), c.File) << context;
        EXPECT_EQ(bug.Line, c.Line) << context;
        EXPECT_EQ(bug.Instruction, c.Instruction) << context;
        EXPECT_STREQ(bug.FunctionName.GetBuffer(), c.FunctionName) << context;
        EXPECT_STREQ(bug.ClassName.GetBuffer(), c.Statement ? "Main" : "") << context;
        EXPECT_STREQ(bug.ObjectName.GetBuffer(), c.Statement ? "Button1" : "") << context;
        EXPECT_STREQ(bug.TargetClass.GetBuffer(), c.TargetClass) << context;
        // Name repeats the target class, which makes it the text that GetMessageText can put in
        // brackets.
        EXPECT_STREQ(bug.Name.GetBuffer(), c.TargetClass) << context;
        EXPECT_STREQ(bug.TargetMember.GetBuffer(), c.TargetMember) << context;
        EXPECT_EQ(bug.Argument, c.Argument) << context;
        EXPECT_STREQ(bug.CallerClass.GetBuffer(), "") << context;
    }
}

// Goes through three records: one with its place and target open, one with both already told, and
// one completed without a statement or caller.
TEST_F(PBugRunError, CompletingFillsOnlyWhatTheRaiserLeftOpen)
{
    PObjectDefinition* cls = AddSourceClass("Worker");
    PObjectDefinition* caller = AddSourceClass("Boss");
    ASSERT_TRUE(AddVoidFunction(cls, "Start"));
    PCodeInfo::_PData item(20);
    item.File = "C:\\proj\\main.src";
    item.Line = 12;
    item.Instruction = 3;
    item.ClassName = "Main";
    item.FunctionName = "OnClick";

    // A dispatcher's record names only its code and argument.
    PBug bare(PBug::KIND_RUN, 3011);
    bare.Argument = 1;
    bare.CompleteRunError(&item, cls, 0, caller);
    EXPECT_STREQ(bare.File.Get().GetBuffer(), "C:\\proj\\main.src");
    EXPECT_EQ(bare.Line, 12);
    EXPECT_EQ(bare.Instruction, 3);
    EXPECT_STREQ(bare.ClassName.GetBuffer(), "Main");
    EXPECT_STREQ(bare.FunctionName.GetBuffer(), "OnClick");
    EXPECT_STREQ(bare.TargetClass.GetBuffer(), "Worker");
    EXPECT_STREQ(bare.TargetMember.GetBuffer(), "Start");
    EXPECT_STREQ(bare.CallerClass.GetBuffer(), "Boss");
    EXPECT_EQ(bare.Argument, 1);

    // A record that already tells its place and target keeps them.
    PBug placed(PBug::KIND_RUN, 3012);
    placed.File.Set("C:\\lib\\util.src");
    placed.Line = 4;
    placed.FunctionName = "Inner";
    // Instruction 0 is a real value, so it must survive and not be replaced by the item's 3.
    placed.Instruction = 0;
    placed.TargetClass = "String";
    placed.CompleteRunError(&item, cls, 0, caller);
    EXPECT_STREQ(placed.File.Get().GetBuffer(), "C:\\lib\\util.src");
    EXPECT_EQ(placed.Line, 4);
    EXPECT_EQ(placed.Instruction, 0);
    // Completion does not go field by field. ClassName stays empty although the item says "Main",
    // and the member and caller stay empty although "Start" and "Boss" were offered: mixing them
    // in would describe a place or target that never existed.
    EXPECT_STREQ(placed.ClassName.GetBuffer(), "");
    EXPECT_STREQ(placed.FunctionName.GetBuffer(), "Inner");
    EXPECT_STREQ(placed.TargetClass.GetBuffer(), "String");
    EXPECT_STREQ(placed.TargetMember.GetBuffer(), "");
    EXPECT_STREQ(placed.CallerClass.GetBuffer(), "");

    // Without a calling object the caller's class stays empty.
    PBug orphan(PBug::KIND_RUN, 3002);
    orphan.CompleteRunError(nullptr, cls, -1, nullptr);
    EXPECT_EQ(orphan.Line, -1);
    EXPECT_STREQ(orphan.TargetClass.GetBuffer(), "Worker");
    EXPECT_STREQ(orphan.TargetMember.GetBuffer(), "");
    EXPECT_STREQ(orphan.CallerClass.GetBuffer(), "");
}

// Each raise answers false, so a caller can return the result directly as its own failure. With a
// null list the error is not kept anywhere, which is why three raises leave two records.
TEST(PBug, RaisingAppendsToTheListOrOnlyFails)
{
    SArray<PBug*> errors;
    EXPECT_FALSE(PBug::RaiseCompileError(&errors, 2007, "C:\\x.src", MakeSourcePosition(9, 0),
                                         "function"));
    EXPECT_FALSE(PBug::RaiseFileError(&errors, 1000, ""));
    EXPECT_FALSE(PBug::RaiseFileError(nullptr, 1000, ""));
    // Stops the test on a wrong count, since the lines below index both entries.
    ASSERT_EQ(errors.GetCount(), 2);
    EXPECT_EQ(errors.Get(0)->Code, 2007);
    EXPECT_EQ(errors.Get(0)->Line, 9);
    EXPECT_STREQ(errors.Get(0)->Name.GetBuffer(), "function");
    EXPECT_EQ(errors.Get(1)->Kind, PBug::KIND_FILE);
    // The list holds plain pointers to records made by the raising functions; whoever owns the
    // list deletes them.
    for (int i = 0; i < errors.GetCount(); ++i)
        delete errors.Get(i);
}

#endif
