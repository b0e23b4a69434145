// Error records: filling, message texts, and the byte form that crosses from
// the test-run program to the IDE.
#include <gtest/gtest.h>

#include <string>

#include "PBug.h"

#if MIVOKA_DIAGNOSTIC

#include "SFileMem.h"
#include "SourcePosition.h"

namespace {

// The whole byte form of a record, its u32 length included.
std::string BlockOf(const PBug& bug)
{
    SFileMem stream;
    bug.WriteToBlock(&stream);
    return std::string(stream.GetData(), stream.GetSize());
}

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

PBug FullRecord()
{
    PBug bug(PBug::KIND_RUN, 3011);
    bug.File.Set("C:\\proj\\res\\source\\main.src");
    bug.Line = 42;
    bug.ClassName = "Main";
    bug.ObjectName = "Button1";
    bug.FunctionName = "OnClick";
    bug.Instruction = 7;
    bug.Name = "x";
    bug.TargetClass = "String";
    bug.TargetMember = "Mid";
    bug.Argument = 2;
    bug.CallerClass = "Application";
    return bug;
}

}  // namespace

TEST(PBug, NewRecordIsResetBeforeKindAndCode)
{
    PBug bug(PBug::KIND_COMPILE, 2000);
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
        EXPECT_FALSE(bug.SetCompileError(2000, "C:\\a.src", c.position, "w", "C", "O", "F"));
        EXPECT_EQ(bug.Kind, PBug::KIND_COMPILE);
        EXPECT_EQ(bug.Line, c.line) << "position " << std::hex << c.position;
        EXPECT_EQ(bug.Instruction, c.instruction) << "position " << std::hex << c.position;
    }
}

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
    EXPECT_STREQ(bug.File.Get().GetBuffer(), SPath("C:/proj/res/source/a.src").Get().GetBuffer());
}

TEST(PBug, MessageTextPutsTheNameInBrackets)
{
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
        bug.Name = c.name;
        EXPECT_STREQ(bug.GetMessageText().GetBuffer(), c.text) << "code " << c.code;
    }
}

TEST(PBug, BlockRoundTripKeepsEveryField)
{
    const PBug original = FullRecord();
    const std::string block = BlockOf(original);
    PBug copy;
    ASSERT_TRUE(copy.ReadFromBlock(block.data(), static_cast<int>(block.size())));
    ExpectSameRecord(copy, original);

    PBug copied;
    copied.CopyFrom(original);
    ExpectSameRecord(copied, original);
}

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
    for (int size = 0; size < static_cast<int>(block.size()); ++size)
    {
        PBug bug;
        bug.ReadFromBlock(block.data(), size);  // must not read past size
        EXPECT_LE(bug.Name.GetLength(), 1) << "size " << size;
    }
    // A length word that claims more bytes than arrived.
    std::string lying = block;
    lying[0] = '\xFF';
    lying[1] = '\xFF';
    PBug bug;
    EXPECT_TRUE(bug.ReadFromBlock(lying.data(), static_cast<int>(lying.size())));
    EXPECT_STREQ(bug.CallerClass.GetBuffer(), "Application");
    EXPECT_FALSE(bug.ReadFromBlock(nullptr, 100));
}

TEST(PBug, RaisingAppendsToTheListOrOnlyFails)
{
    SArray<PBug*> errors;
    EXPECT_FALSE(PBug::RaiseCompileError(&errors, 2007, "C:\\x.src", MakeSourcePosition(9, 0),
                                         "function"));
    EXPECT_FALSE(PBug::RaiseFileError(&errors, 1000, ""));
    EXPECT_FALSE(PBug::RaiseFileError(nullptr, 1000, ""));
    ASSERT_EQ(errors.GetCount(), 2);
    EXPECT_EQ(errors.Get(0)->Code, 2007);
    EXPECT_EQ(errors.Get(0)->Line, 9);
    EXPECT_STREQ(errors.Get(0)->Name.GetBuffer(), "function");
    EXPECT_EQ(errors.Get(1)->Kind, PBug::KIND_FILE);
    for (int i = 0; i < errors.GetCount(); ++i)
        delete errors.Get(i);
}

#endif
