// The expression compiler: source lines in, items out, in the context of the
// function Main.Test(Integer p) with the Integer locals x, y, z, the String
// local s and the Item local obj (see CompilerTestSupport).
// Calls print as 20:#row/params; Main's rows: 0 Sum(a, b = 2), 1 Run(),
// 2 Mix(s, f = 1.5, u = "w"), 3 Constructor, 4 OnDone (event); Base row 0
// Reset(); Item row 0 Grow(by); Global rows as the registry gives them.
#include <gtest/gtest.h>

#include "CompilerTestSupport.h"
#include "PCodeOps.h"
#include "PObjectDefinition.h"

using namespace compilertest;

namespace {

// Items is a std::string because some expected texts contain a row number found only at run time
// (see GlobalCall).
struct Case
{
    const char* Line;
    std::string Items;
};

class ExpressionCompilerTest : public CompilerTest
{
protected:
    void Check(const Case* cases, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
        {
            // Errors of one line must not reach the next. The comparison is an EXPECT, so a wrong
            // line does not hide the results of those after it.
            ClearErrors();
            EXPECT_EQ(cases[i].Items, Compile(cases[i].Line)) << "line: " << cases[i].Line;
        }
    }

    // Builds the expected call item from the row the registry gave the function, so these tests do
    // not depend on the order of the Global rows.
    std::string GlobalCall(const char* name, int params)
    {
        int row = app->GetGlobalDefinition()->FindFunction(name);
        return "20:#" + std::to_string(row) + "/" + std::to_string(params);
    }
};

}  // namespace

TEST_F(ExpressionCompilerTest, OperatorsFollowTheirOperandsByPrecedence)
{
    // Operands come first and their operator follows. In "x+y*z" the product (24) is emitted
    // before the sum (22); "x-y-z" subtracts twice from the left. "x<<1|y&z^2" shows the order of
    // the bit operators: shift 39, then & 37, then ^ 38 and | 36 last. A variable that is assigned
    // or stepped prints as 2:x, one that is read as 11:x.
    const Case cases[] = {
        {"x+y*z", "11:x 11:y 11:z 24 22"},
        {"x-y-z", "11:x 11:y 23 11:z 23"},
        {"-x*y", "11:x 43 11:y 24"},
        {"x*(y+z)", "11:x 11:y 11:z 22 24"},
        {"x<<1|y&z^2", "11:x 1:1 39 11:y 11:z 37 1:2 38 36"},
        {"x<y==y>=z", "11:x 11:y 31 11:y 11:z 30 27"},
        {"x!=y", "11:x 11:y 28"},
        {"s?=\"a*\"", "15:s 1:\"a*\" 33"},
        {"x%y/z", "11:x 11:y 26 11:z 25"},
        {"x>y", "11:x 11:y 29"},
        {"x<=y", "11:x 11:y 32"},
        {"x>>2", "11:x 1:2 40"},
        {"!x", "11:x 41"},
        {"~x", "11:x 42"},
        // Stacked unary operators apply innermost first.
        {"!~x", "11:x 42 41"},
        {"x=-y++", "2:x 2:y 65 43 59"},
        {"x++", "2:x 65"},
        {"x--", "2:x 66"},
        {"x*=2", "2:x 1:2 60"},
        {"x/=2", "2:x 1:2 61"},
        {"x%=2", "2:x 1:2 62"},
        {"x+=2", "2:x 1:2 63"},
        {"x-=2", "2:x 1:2 64"},
        {"x=(y=z)", "2:x 2:y 11:z 59 59"},
    };
    Check(cases, sizeof cases / sizeof cases[0]);
}

TEST_F(ExpressionCompilerTest, LiteralsAndConstants)
{
    // A constant is replaced by its value at compile time, whether it is named alone, through its
    // class or through an object. "x=obj.KIND" leaves no item for obj at all. Assigning to an
    // object variable uses 3 and 58 in place of 2 and 59.
    const Case cases[] = {
        {"x=5", "2:x 1:5 59"},
        {"x=2.5", "2:x 1:2.5 59"},
        {"x=true", "2:x 1:1 59"},
        {"x=false", "2:x 1:0 59"},
        {"obj=null", "3:obj 1:0 58"},
        {"x=0x1F", "2:x 1:31 59"},
        {"x=WIDTH", "2:x 1:640 59"},
        {"x=AREA", "2:x 1:1280 59"},
        {"x=GLOBALMAX", "2:x 1:99 59"},
        {"x=LIMIT", "2:x 1:7 59"},
        {"x=Main.WIDTH", "2:x 1:640 59"},
        {"x=Item.KIND", "2:x 1:3 59"},
        {"x=obj.KIND", "2:x 1:3 59"},
        {"x=Application.LIMIT", "2:x 1:7 59"},
    };
    Check(cases, sizeof cases / sizeof cases[0]);
}

TEST_F(ExpressionCompilerTest, StringsInterpolateConstantsAndVariables)
{
    // A string is cut at its variables and the pieces are joined with 22: "Hi $x!" gives "Hi ", x,
    // join, "!", join. A string that begins with a variable gets an empty first piece. "$$" stands
    // for a dollar sign and "%41" for the character with hex code 41, an A. An unknown name and an
    // object variable stay in the text as written.
    const Case cases[] = {
        {"s=\"Hi $x!\"", "2:s 1:\"Hi \" 11:x 22 1:\"!\" 22 59"},
        {"s=\"$s\"", "2:s 1:\"\" 19:s 22 59"},
        {"s=\"w=$WIDTH\"", "2:s 1:\"w=\" 1:640 22 59"},
        {"s=\"$TITLE rocks\"", "2:s 1:\"\" 1:\"Mivoka\" 22 1:\" rocks\" 22 59"},
        {"s=\"$ratio $wide\"", "2:s 1:\"\" 13:ratio 22 1:\" \" 22 17:wide 22 59"},
        {"s=\"$$5 %41\"", "2:s 1:\"$5 A\" 59"},
        {"s=\"a $nothing\"", "2:s 1:\"a \" 1:\"$nothing\" 22 59"},
        {"s=\"\"", "2:s 1:\"\" 59"},
        {"s=\"$obj\"", "2:s 1:\"\" 1:\"$obj\" 22 59"},
        {"s=\"$baseCount\"", "2:s 1:\"\" 11:baseCount@Base 22 59"},
    };
    Check(cases, sizeof cases / sizeof cases[0]);
}

TEST_F(ExpressionCompilerTest, VariablesAndMembers)
{
    // A member follows its receiver, as 4 when it is the target and as 12 when it is read:
    // "other.size=obj.size" shows both. Members of the own class need no receiver, and an
    // inherited one carries "@Base".
    const Case cases[] = {
        {"count=5", "2:count 1:5 59"},
        {"ratio=count", "2:ratio 11:count 59"},
        {"name=s", "2:name 15:s 59"},
        // A UniString is assigned by value through its object as well.
        {"wide=s", "2:wide 15:s 59"},
        {"obj=other", "3:obj 2:other 58"},
        {"obj=new Item", "3:obj 57:Item 58"},
        {"obj.size=3", "2:obj 4:size 1:3 59"},
        {"x=obj.size", "2:x 2:obj 12:size 59"},
        {"obj.size++", "2:obj 4:size 65"},
        {"x=this.count", "2:x 6 12:count 59"},
        {"baseCount=1", "2:baseCount@Base 1:1 59"},
        {"x=Base.baseCount", "2:x 10:Base 12:baseCount 59"},
        {"x=p", "2:x 11:p 59"},
        {"other.size=obj.size", "2:other 4:size 2:obj 12:size 59"},
    };
    Check(cases, sizeof cases / sizeof cases[0]);
}

TEST_F(ExpressionCompilerTest, CallsGetReceiversAndDefaults)
{
    // The receiver comes first, then the arguments, then the call. Missing arguments are filled in
    // from the defaults and counted: "x=Sum(1)" emits 1 and the default 2 and calls with /2. In
    // "Sum(Sum(1),2)" the whole inner call stands where the outer first argument belongs, which is
    // why two receivers (6 6) come in a row.
    const Case cases[] = {
        {"Run()", "6 20:#1/0"},
        {"x=Sum(1,y)", "2:x 6 1:1 11:y 20:#0/2 59"},
        {"x=Sum(1)", "2:x 6 1:1 1:2 20:#0/2 59"},
        {"Mix(\"a\")", "6 1:\"a\" 1:1.5 1:u\"w\" 20:#2/3"},
        {"OnDone()", "6 20:#4/0nv"},
        {"Reset()", "6 20:#0/0@Base"},
        {"Base.Reset()", "10:Base 20:#0/0nv"},
        {"this.Run()", "6 20:#1/0"},
        {"x=obj.Grow(2)", "2:x 2:obj 1:2 20:#0/1 59"},
        {"x=Sum(Sum(1),2)", "2:x 6 6 1:1 1:2 20:#0/2 1:2 20:#0/2 59"},
        {"Print(\"a\")", "8 1:\"a\" " + GlobalCall("Print", 1)},
        {"Global.Print(s)", "8:Global 15:s " + GlobalCall("Print", 1)},
    };
    Check(cases, sizeof cases / sizeof cases[0]);
}

TEST_F(ExpressionCompilerTest, AndOrJumpPastTheirOwnOperand)
{
    // The number after ">" is the position of an item, counted from 0. In "x or y" the items are x
    // at 0, the jump at 1 and y at 2, so 3 is just past the end. In "x and y or z" a false x jumps
    // to 3, the "or" itself, which then decides on z. In "Sum(x or y,z)" the jump lands on 4, the
    // next argument.
    const Case cases[] = {
        {"x or y", "11:x 34>3 11:y"},
        {"x and y", "11:x 35>3 11:y"},
        // The assignment takes the result of the test.
        {"x=y or z", "2:x 11:y 34>4 11:z 59"},
        // When x is false the "or" still tests z.
        {"x and y or z", "11:x 35>3 11:y 34>5 11:z"},
        {"x or y and z", "11:x 34>5 11:y 35>5 11:z"},
        // A chain of one kind jumps to its end, as written.
        {"x or y or z", "11:x 34>5 11:y 34>5 11:z"},
        {"x<y and y<=z", "11:x 11:y 31 35>7 11:y 11:z 32"},
        {"Sum(x or y,z)", "6 11:x 34>4 11:y 11:z 20:#0/2"},
        // An assignment after "or" belongs to its right operand.
        {"x or y=1", "11:x 34>5 2:y 1:1 59"},
        // Marker removal keeps the jumps on their items.
        {"obj.size or x", "2:obj 12:size 34>4 11:x"},
        {"x or obj.size", "11:x 34>4 2:obj 12:size"},
    };
    Check(cases, sizeof cases / sizeof cases[0]);
}

TEST_F(ExpressionCompilerTest, FunctionMaximaCountTheParametersOfCalls)
{
    ASSERT_TRUE(CompileBody({"x=Sum(1)", "Mix(\"a\",2.0)"}));
    // The maxima are taken per call and not added up: Sum has two parameters and Mix three, so the
    // result is 3. Defaults count too, as Mix gets its only UniString from one.
    EXPECT_EQ(3, code->GetMaxParams());
    EXPECT_EQ(2, code->GetMaxIntParams());
    EXPECT_EQ(1, code->GetMaxFloatParams());
    EXPECT_EQ(1, code->GetMaxStringParams());
    EXPECT_EQ(1, code->GetMaxUniStringParams());
    // x, this, 1 and the default 2, and the call itself.
    EXPECT_EQ(5, code->GetMaxOperands());
}

TEST_F(ExpressionCompilerTest, ErrorsStopTheLineOrAreRecorded)
{
    struct ErrorCase
    {
        const char* Line;
        const char* Result;
    };
    // "fail" and a number means that the line gave no code. Items followed by "!" and a number
    // mean that the error was recorded and the code still produced. "x=y=z" fails although
    // "x=(y=z)" compiles, and Sum fails with three arguments as with none, since its first
    // parameter has no default.
    const ErrorCase cases[] = {
        {"x=y=z", "fail 2000"},
        {"x=()", "fail 2000"},
        {"x=unknown", "fail 2041"},
        {"obj=new Nothing", "fail 2041"},
        {"x=Item.size", "fail 2043"},
        {"Item.Grow(1)", "fail 2043"},
        {"x=obj.missing", "fail 2041"},
        {"Missing()", "fail 2082"},
        {"obj.OnTick()", "fail 2083"},
        {"OnIdle()", "fail 2083"},
        {"x=Sum(1,2,3)", "fail 2102"},
        {"x=Sum()", "fail 2103"},
        {"x=Item", "fail 2000"},
        {"x=caller.count", "fail 2160"},
        {"caller.Run()", "fail 2160"},
        {"x=p++ +y", "fail 2000"},
        {"obj=new Item()", "fail 2000"},
        {"x=WIDTH.size", "fail 2000"},
#if MIVOKA_DIAGNOSTIC
        {"Constructor()", "fail 2084"},
        {"WIDTH=5", "1:640 1:5 58 !2024"},
        {"obj=new Integer", "3:obj 57:Integer 58 !2042"},
        {"obj++", "2:obj 65 !2300"},
        {"obj+=1", "2:obj 1:1 63 !2300"},
#else
        {"WIDTH=5", "fail"},
        {"obj=new Integer", "fail"},
        {"obj++", "fail"},
#endif
    };
    for (const ErrorCase& c : cases)
    {
        ClearErrors();
        // The table holds the diagnostic build's results. For the release build the error number
        // is cut off, so "fail 2041" becomes "fail".
        std::string want = c.Result;
        // The release build fails where the diagnostic build records.
        if (!MIVOKA_DIAGNOSTIC && want.compare(0, 4, "fail") == 0)
            want = "fail";
        EXPECT_EQ(want, Compile(c.Line)) << "line: " << c.Line;
    }
}

#if MIVOKA_DIAGNOSTIC
TEST_F(ExpressionCompilerTest, RecordsCarryTheLinePlaceAndTheName)
{
    ASSERT_FALSE(CompileBody({"x=1", "x=unknown"}));
    ASSERT_EQ(1, errors.GetCount());
    const PBug* bug = errors.Get(0);
    EXPECT_EQ(PBug::KIND_COMPILE, bug->Kind);
    EXPECT_EQ(2041, bug->Code);
    EXPECT_EQ(11, bug->Line);
    EXPECT_EQ(0, bug->Instruction);
    EXPECT_EQ("unknown", bug->Name);
    EXPECT_EQ("Main", bug->ClassName);
    EXPECT_EQ("main.src", bug->File.GetFile());
}

TEST_F(ExpressionCompilerTest, TokenRecordsNameClassesCallsAndVariables)
{
    ASSERT_TRUE(CompileBody({"x=Sum(count)+Item.KIND", "s=\"$x\""}));
    ASSERT_EQ(2, code->GetLineRecordCount());
    const PCodeInfo::_PCompLine* line = code->GetLineRecord(0);
    // The tokens are x, =, Sum, (, count, ), +, Item, . and KIND, at 0 to 9. The other lists use
    // the same positions, so Variables.Get(4) belongs to count and Classes.Get(7) to Item.
    ASSERT_EQ(10, line->GetCount());
    EXPECT_EQ("x", line->Tokens.Get(0));
    // The record keeps "=" as written: the stored program is compiled again.
    EXPECT_EQ("=", line->Tokens.Get(1));
    // A local is looked up with the row of its function, a member variable such as count with -1.
    EXPECT_EQ(main->FindVariable("x", testRow), line->Variables.Get(0));
    EXPECT_EQ(main, line->Classes.Get(2));
    EXPECT_EQ(0, line->Functions.Get(2));
    EXPECT_EQ(main->FindVariable("count", -1), line->Variables.Get(4));
    EXPECT_EQ(item, line->Classes.Get(7));
    // A class name alone is no call, so its function entry is -1, while 0 is a real row (Sum).
    EXPECT_EQ(-1, line->Functions.Get(7));

    const PCodeInfo::_PCompLine* text = code->GetLineRecord(1);
    // The string is a single token; the variables inside it are kept in a list of their own at its
    // position.
    ASSERT_EQ(3, text->GetCount());
    const PCodeInfo::_PCompLineVar* vars = text->Interpolations.Get(2);
    ASSERT_TRUE(vars != nullptr);
    ASSERT_EQ(1, vars->Names.GetCount());
    EXPECT_EQ("$x", vars->Names.Get(0));
    EXPECT_EQ(main->FindVariable("x", testRow), vars->Variables.Get(0));
}

TEST_F(ExpressionCompilerTest, GetIdOfABuildBecomesTheIdentifierValue)
{
    // With the build flag set, a known identifier compiles to its number, with or without the
    // "ID_" prefix. An unknown one such as "Y" stays a call at run time.
    app->SetBuild(true);
    EXPECT_EQ("2:x 1:42 59", Compile("x=GetID(\"X\")"));
    EXPECT_EQ("2:x 1:42 59", Compile("x=GetID(\"ID_X\")"));
    // The token of the function name now holds the identifier, and the opening bracket after it is
    // blanked.
    EXPECT_EQ("ID_X", code->GetLineRecord(0)->Tokens.Get(2));
    EXPECT_EQ("", code->GetLineRecord(0)->Tokens.Get(3));
    EXPECT_EQ("2:x 8 1:\"Y\" " + GlobalCall("GetID", 1) + " 59", Compile("x=GetID(\"Y\")"));
    app->SetBuild(false);
    // Without the flag even the known "X" stays a call.
    EXPECT_EQ("2:x 8 1:\"X\" " + GlobalCall("GetID", 1) + " 59", Compile("x=GetID(\"X\")"));
}
#endif

TEST_F(ExpressionCompilerTest, UsesClassSeesItemsOfTheCode)
{
    ASSERT_TRUE(CompileBody({"obj=new Item"}));
    EXPECT_TRUE(code->UsesClass((int)item->GetTypeCode()));
    // Main counts as used although the line does not name it.
    EXPECT_TRUE(code->UsesClass((int)main->GetTypeCode()));
    // Being Main's base class is not enough; Base counts only once the code calls its Reset, as
    // below.
    EXPECT_FALSE(code->UsesClass((int)base->GetTypeCode()));
    ASSERT_TRUE(CompileBody({"Reset()"}));
    EXPECT_TRUE(code->UsesClass((int)base->GetTypeCode()));
}
