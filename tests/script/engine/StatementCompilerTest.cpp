// The statement compiler: statement items, "for" lines, labels and the jump
// targets of block pairing, and the block errors with their lines. Bodies
// are compiled as Main.Test (lines numbered from 10, see CompilerTestSupport).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CompilerTestSupport.h"
#include "PCodeOps.h"
#include "PObjectDefinition.h"

using namespace compilertest;

namespace {

// Per compiled line: the statement item as "op:Jump/Jump2", "." for a line
// without one.
std::string JumpsText(const PCodeInfo* code)
{
    std::string text;
    for (int i = 0; i < code->GetLineCount(); ++i)
    {
        if (i > 0)
            text += ' ';
        const PCodeInfo::_PDataList* items = code->GetLine(i);
        const PCodeInfo::_PData* last = items->GetCount() ? items->GetLast() : nullptr;
        // The check is a range over opcode values, from 44 for "if" to 56 for "return", so it
        // relies on the statement opcodes lying between those two. An item outside it, such as 67
        // for delete or 69 for a label, prints as ".".
        if (!last || last->Opcode < OP_IF || last->Opcode > OP_RETURN)
        {
            text += '.';
            continue;
        }
        text += std::to_string(last->Opcode) + ":" + std::to_string(last->Jump) + "/" +
                std::to_string(last->Jump2);
    }
    return text;
}

class StatementCompilerTest : public CompilerTest
{
};

}  // namespace

TEST_F(StatementCompilerTest, StatementLinesEndWithTheirItem)
{
    struct Case
    {
        const char* Line;
        const char* Items;
    };
    // Operands come before the operator, and the statement's own item closes the line. The object
    // of delete and intercept is emitted with op 2, as an assignment's left side is, while a
    // variable that is read gets op 11.
    const Case cases[] = {
        {"delete obj", "2:obj 67"},
        {"intercept(obj)", "2:obj 68"},
        {"return x+1", "11:x 1:1 22 56"},
    };
    for (const Case& c : cases)
    {
        ClearErrors();
        EXPECT_EQ(c.Items, Compile(c.Line)) << "line: " << c.Line;
    }
}

TEST_F(StatementCompilerTest, IfElseifElseChainJumpsPastTheEnd)
{
    ASSERT_TRUE(CompileBody({"if(x)", "y=1", "elseif(y)", "y=2", "elseif(z)", "y=3", "else",
                             "y=4", "end", "return y"}))
        << Codes();
    EXPECT_EQ("44:1/2 . 46:9/4 . 46:9/7 . 45:-1/9 . 55:-1/9 56:10/-1", JumpsText(code));
    EXPECT_EQ("11:x 44 | 2:y 1:1 59 | 11:y 46 | 2:y 1:2 59 | 11:z 46 | 2:y 1:3 59 | 45 | "
              "2:y 1:4 59 | 55 | 11:y 56",
              LinesText(code));
}

TEST_F(StatementCompilerTest, IfWithoutElseAndNestedBlocks)
{
    ASSERT_TRUE(CompileBody({"while(x)", "if(y)", "x--", "end", "if(z)", "end", "end"}))
        << Codes();
    EXPECT_EQ("47:1/7 44:2/4 . 55:-1/4 44:5/6 55:-1/6 55:-1/0", JumpsText(code));
}

TEST_F(StatementCompilerTest, ForLineBecomesThreeLinesAndOneRecord)
{
    ASSERT_TRUE(CompileBody({"for x=0;x<3;x++", "y=x", "continue", "end"})) << Codes();
    EXPECT_EQ("2:x 1:0 59 49 | 2:x 65 | 11:x 1:3 31 48 | 2:y 11:x 59 | 51 | 55",
              LinesText(code));
    EXPECT_EQ("49:-1/-1 . 48:3/6 . 51:-1/1 55:-1/1", JumpsText(code));
#if MIVOKA_DIAGNOSTIC
    // Records count source lines, so the "for" line has one although it compiles to three.
    // Variables runs parallel to the tokens: entry 5 is the x of "x<3".
    ASSERT_EQ(4, code->GetLineRecordCount());
    const PCodeInfo::_PCompLine* record = code->GetLineRecord(0);
    std::string tokens;
    for (int i = 0; i < record->GetCount(); ++i)
        tokens += std::string(i ? " " : "") + record->Tokens.Get(i).GetBuffer();
    EXPECT_EQ("for x = 0 ; x < 3 ; x ++", tokens);
    ASSERT_EQ(11, record->Variables.GetCount());
    EXPECT_EQ(main->FindVariable("x", testRow), record->Variables.Get(5));
#endif
}

TEST_F(StatementCompilerTest, ForLineWithTwoPartsCompilesAnEmptySecondPiece)
{
    EXPECT_FALSE(CompileBody({"for x=0;x<3", "end"}));
#if MIVOKA_DIAGNOSTIC
    EXPECT_EQ("2000", Codes());
#endif
}

TEST_F(StatementCompilerTest, SwitchCasesChainAndBreaksLeaveTheInnermostLoop)
{
    ASSERT_TRUE(CompileBody({"while(x)", "switch(y)", "case 1", "continue", "case 2", "case 3",
                             "break", "default", "x=0", "end", "break", "end"}))
        << Codes();
    // A case keeps the next case in Jump and its body in Jump2, so "case 2" and "case 3" share the
    // body at 6. The last case before default has 7, the default line. Continue passes through the
    // switch to the while at 0, whereas the first break leaves only the switch, to 10, and the
    // second leaves the while, to 12.
    EXPECT_EQ("47:1/12 52:2/10 53:4/3 51:-1/0 53:5/6 53:7/6 50:-1/10 54:-1/8 . 55:-1/10 "
              "50:-1/12 55:-1/0",
              JumpsText(code));
}

TEST_F(StatementCompilerTest, LabelLinesAreSkippedByPairing)
{
#if MIVOKA_DIAGNOSTIC
    ASSERT_TRUE(CompileBody({"@start", "if(x)", "@inside", "end"})) << Codes();
    // Labels still occupy compiled lines and count in the targets, hence 2/4 for the "if", but
    // they get no line record.
    EXPECT_EQ("69 | 11:x 44 | 69 | 55", LinesText(code));
    EXPECT_EQ(". 44:2/4 . 55:-1/4", JumpsText(code));
    EXPECT_EQ(2, code->GetLineRecordCount());
#else
    EXPECT_FALSE(CompileBody({"@start"}));
#endif
}

TEST_F(StatementCompilerTest, DeclarationLinesAreSkipped)
{
    SStringArray lines;
    lines.Add("Integer w");
    lines.Add("x=1");
    // The mark sits on the string object, so the qualified call fetches the stored pointer from
    // the base array.
    lines.SArray<SString*>::Get(0)->SetData(1);
    delete code;
    code = new PCodeInfo(main, testRow);
    ASSERT_TRUE(code->CompileFunction(lines, nullptr, nullptr, "main.src", "Main", "", "", &errors));
    EXPECT_EQ(1, code->GetLineCount());
}

TEST_F(StatementCompilerTest, BlockErrorsFailTheFunctionAtTheirLine)
{
    struct Case
    {
        // The list does not own its strings' array; that array lives as long as cases only because
        // the lists are written inside its initializer. Each list needs at least one line, since
        // the loop reads the first.
        std::initializer_list<const char*> Lines;
        int Code;
        int Line;
    };
    const Case cases[] = {
        {{"switch(x)", "y=1", "end"}, 2180, 11},
        {{"switch(x)", "case 1", "break", "y=1", "end"}, 2180, 13},
        {{"x=1", "break"}, 2200, 11},
        {{"if(x)", "break", "end"}, 2200, 11},
        {{"case 1"}, 2222, 10},
        {{"switch(x)", "default", "default", "end"}, 2223, 12},
        {{"switch(x)", "case 1", "continue", "end"}, 2240, 12},
        {{"else"}, 2260, 10},
        {{"while(x)", "elseif(y)", "end"}, 2260, 11},
        {{"if(x)", "else", "else", "end"}, 2261, 12},
        {{"if(x)", "else", "elseif(y)", "end"}, 2262, 12},
        {{"x=1", "end"}, 2280, 11},
        {{"x=1", "if(x)", "while(y)", "end"}, 2281, 11},
        {{"for x=0;x<3;x++"}, 2281, 10},
    };
    for (const Case& c : cases)
    {
        ClearErrors();
        std::string first = *c.Lines.begin();
        EXPECT_FALSE(CompileBody(c.Lines)) << "first line: " << first;
#if MIVOKA_DIAGNOSTIC
        ASSERT_EQ(1, errors.GetCount()) << "first line: " << first << " codes: " << Codes();
        EXPECT_EQ(c.Code, errors.Get(0)->Code) << "first line: " << first;
        EXPECT_EQ(c.Line, errors.Get(0)->Line) << "first line: " << first;
        EXPECT_EQ("", errors.Get(0)->Name) << "first line: " << first;
#endif
    }
}

TEST_F(StatementCompilerTest, LineChecksAreRecordedAndCompilingGoesOn)
{
    struct Case
    {
        const char* Line;
        const char* Codes;
    };
    const Case cases[] = {
        {"x=1;", "2000"},
        {"x==", "2000"},
        {"\tx=1", "2000"},
    };
    for (const Case& c : cases)
    {
        ClearErrors();
        EXPECT_FALSE(CompileBody({c.Line})) << "line: " << c.Line;
#if MIVOKA_DIAGNOSTIC
        EXPECT_EQ(c.Codes, Codes()) << "line: " << c.Line;
#endif
    }

#if MIVOKA_DIAGNOSTIC
    // Records that let the line compile leave the function compiled; the
    // caller judges it by the list.
    ClearErrors();
    EXPECT_TRUE(CompileBody({"switch(x)", "case y", "case 1+2", "end"}));
    EXPECT_EQ("2221 2220", Codes());
    // All failing lines of a function are reported; pairing is not tried.
    ClearErrors();
    EXPECT_FALSE(CompileBody({"x=unknown", "y=1", "Missing()", "end"}));
    // The stray end would add 2280 if pairing ran after the two failed lines.
    EXPECT_EQ("2041 2082", Codes());
    EXPECT_EQ(12, errors.Get(1)->Line);
#endif
}

TEST_F(StatementCompilerTest, ReturnValueMustMatchTheFunction)
{
    delete code;
    code = new PCodeInfo(main, voidRow);
    SStringArray lines;
    lines.Add("return 5");
    bool ok = code->CompileFunction(lines, nullptr, nullptr, "main.src", "Main", "", "", &errors);
#if MIVOKA_DIAGNOSTIC
    EXPECT_TRUE(ok);
    EXPECT_EQ("2121", Codes());
#else
    EXPECT_FALSE(ok);
#endif
    ClearErrors();
    // CompileBody compiles as Main.Test again, which has to return a value, so the bare return is
    // now the mismatch.
    ok = CompileBody({"return"});
#if MIVOKA_DIAGNOSTIC
    EXPECT_TRUE(ok);
    EXPECT_EQ("2122", Codes());
#else
    EXPECT_FALSE(ok);
#endif
    ClearErrors();
    EXPECT_TRUE(CompileBody({"return x"}));
    EXPECT_EQ("11:x 56", LinesText(code));
}

TEST_F(StatementCompilerTest, RelaxedCaseAcceptsAnyCaseExpression)
{
    // With the setting off, a variable or a computed case value is recorded as 2221 or 2220.
    app->SetRelaxedCase(true);
    EXPECT_TRUE(CompileBody({"switch(x)", "case y+1", "end"})) << Codes();
    EXPECT_EQ("", Codes());
}

TEST_F(StatementCompilerTest, DeepNestingIsPairedWithoutRecursion)
{
    std::vector<std::string> texts;
    for (int i = 0; i < 3000; ++i)
        texts.push_back("if(x)");
    for (int i = 0; i < 3000; ++i)
        texts.push_back("end");
    SStringArray lines;
    for (const std::string& t : texts)
        lines.Add(t.c_str());
    delete code;
    code = new PCodeInfo(main, testRow);
    ASSERT_TRUE(code->CompileFunction(lines, nullptr, nullptr, "main.src", "Main", "", "", &errors));
    EXPECT_EQ(6000, code->GetLine(0)->GetLast()->Jump2);
    EXPECT_EQ(3001, code->GetLine(2999)->GetLast()->Jump2);
}
