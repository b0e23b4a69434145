// Source lines are user input: thousands of mutated lines and bodies must
// compile or fail without a crash, and whatever compiles must hold jumps that
// stay inside its line and its function.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "CompilerTestSupport.h"
#include "PCodeOps.h"

using namespace compilertest;

namespace {

// Names such as x, obj, Sum and Main.WIDTH are declared by CompilerTest::SetUp, so edits start
// from lines that refer to known things.
const char* const kSeeds[] = {
    "x=y+z*2", "s=\"a $x b $$ %41 $WIDTH\"", "x=Sum(x or y,z)", "obj.size=obj.size+1",
    "x=Main.WIDTH", "if(x and y or z)", "elseif(x)", "else", "end", "while(x<3)",
    "for x=0;x<3;x++", "switch(x)", "case 1", "default", "break", "continue", "return x",
    "obj=new Item", "delete obj", "intercept(obj)", "Base.Reset()", "x=-y++", "@label",
    "Mix(\"a\",1.5)", "x=GetID(\"X\")", "caller.Run()", "x=Item.KIND", "x=!~y",
};

const char kAlphabet[] = "()\"$%.,=+-*/!~&|<>?;@ _0aZx";

class CompilerMutationTest : public CompilerTest
{
protected:
    // The fixed start value gives the same lines in every run, so a failing round can be repeated.
    // gtest builds a new fixture for each test, which starts the sequence over.
    uint32_t state = 12345;
    uint32_t Next(uint32_t n)
    {
        // The product wraps modulo 2^32. The low bits of such a sequence repeat in short cycles,
        // so eight are shifted out before the remainder. n must not be 0; the result is 0 to n -
        // 1.
        state = state * 1103515245u + 12345u;
        return (state >> 8) % n;
    }

    std::string Mutate(std::string line)
    {
        const int edits = 1 + (int)Next(3);
        for (int e = 0; e < edits; ++e)
        {
            // at may equal line.size(): inserting there appends, while erasing has to be skipped.
            const size_t at = line.empty() ? 0 : Next((uint32_t)line.size() + 1);
            switch (Next(4))
            {
            case 0:
                if (at < line.size())
                    line.erase(at, 1);
                break;
            case 1:
                // The - 1 keeps the array's terminating zero out of the choice.
                line.insert(at, 1, kAlphabet[Next(sizeof kAlphabet - 1)]);
                break;
            case 2:
                line = line.substr(0, at);
                break;
            default:
                // Repeats up to three characters from further left. With "x=-y++" and at = 4,
                // "-y+" is read from 2 and the line becomes "x=-y-y+++". at / 2 never passes the
                // end, so substr cannot throw.
                line.insert(at, line.substr(at / 2, 3));
                break;
            }
        }
        return line;
    }

    // Jumps of "or"/"and" stay inside the line, statement jumps inside the
    // function, and no member-access marker survives.
    void CheckShape(const std::vector<std::string>& body)
    {
        const int lines = code->GetLineCount();
        for (int i = 0; i < lines; ++i)
        {
            const PCodeInfo::_PDataList* items = code->GetLine(i);
            for (int j = 0; j < items->GetCount(); ++j)
            {
                const PCodeInfo::_PData* item = items->Get(j);
                ASSERT_TRUE(item->Opcode > 0 && item->Opcode < OP_COUNT &&
                            item->Opcode != OP_MEMBER_ACCESS)
                    << "opcode " << item->Opcode << " in " << body[0];
                // A short-circuit jump must go forward; GetCount() is allowed as the position just
                // past the last item. Statement jumps may likewise equal lines, or be -1.
                if (item->Opcode == OP_OR || item->Opcode == OP_AND)
                    ASSERT_TRUE(item->Jump > j && item->Jump <= items->GetCount())
                        << "jump " << item->Jump << " in " << body[0];
                else
                    ASSERT_TRUE(item->Jump >= -1 && item->Jump <= lines &&
                                item->Jump2 >= -1 && item->Jump2 <= lines)
                        << "jumps " << item->Jump << "/" << item->Jump2 << " in " << body[0];
            }
        }
    }

    // A refused body passes without a check; only a compiled one has its shape examined.
    void CompileLines(const std::vector<std::string>& body)
    {
        delete code;
        code = new PCodeInfo(main, testRow);
        SStringArray list;
        for (const std::string& line : body)
            list.Add(line.c_str());
        ClearErrors();
        if (code->CompileFunction(list, nullptr, nullptr, "main.src", "Main", "", "", &errors))
            CheckShape(body);
    }
};

}  // namespace

TEST_F(CompilerMutationTest, MutatedLinesCompileOrFailCleanly)
{
    app->SetBuild(true);
    const size_t seeds = sizeof kSeeds / sizeof kSeeds[0];
    for (int round = 0; round < 3000; ++round)
    {
        std::vector<std::string> body;
        const int count = 1 + (int)Next(4);
        for (int k = 0; k < count; ++k)
            body.push_back(Mutate(kSeeds[Next((uint32_t)seeds)]));
        CompileLines(body);
        // An ASSERT in CheckShape leaves only CheckShape, so the loop has to look for the failure
        // itself.
        if (HasFatalFailure())
            return;
    }
}

TEST_F(CompilerMutationTest, DeepNestingIsRefused)
{
    std::string line = "x=" + std::string(5000, '(') + "1" + std::string(5000, ')');
    CompileLines({line});
#if MIVOKA_DIAGNOSTIC
    EXPECT_EQ("2000", Codes());
#endif
    // Nests through call arguments instead. Sum's second parameter has a default, so one argument
    // per call is enough.
    std::string call = "x=";
    for (int i = 0; i < 5000; ++i)
        call += "Sum(";
    call += "1" + std::string(5000, ')');
    CompileLines({call});
#if MIVOKA_DIAGNOSTIC
    EXPECT_EQ("2000", Codes());
#endif
    // Fifty levels still compile, and the parentheses leave no items of their own.
    EXPECT_EQ("2:x 1:1 59", Compile(("x=" + std::string(50, '(') + "1" + std::string(50, ')')).c_str()));
}
