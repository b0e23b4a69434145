// The program context's declaration members: constants folded with the
// expression evaluator, member variables and locals, function rows with
// their defaults and caller class, and function bodies compiled into rows.
#include <gtest/gtest.h>

#include <string>

#include "CompilerTestSupport.h"
#include "PObjectDefinition.h"
#include "PObjectInfo.h"

using namespace compilertest;
using namespace enginetest;

namespace {

// Feeds declaration lines and function headers to the program context, then reads back what the
// class objects hold: folded constants, variable slots, function rows, parameter defaults and
// compiled code. Class-level lines go to decl with row -1, while function work mostly goes to
// main, which the base fixture provides. A function passes through its header, then its local
// declarations, then its body, and the later steps use the row that the header made. Errors gather
// in one shared list, so tests clear it between checks. Exact codes are compared where
// MIVOKA_DIAGNOSTIC is on; elsewhere success or failure has to do.
class DeclarationCompilerTest : public CompilerTest
{
protected:
    void SetUp() override
    {
        CompilerTest::SetUp();
        decl = AddSourceClass("Decl");
    }

    // Declares one class line on Decl and answers the codes it raised.
    std::string DeclareLine(const char* line)
    {
        // Codes left by an earlier line would otherwise be counted against this one.
        ClearErrors();
        bool ok = Declare(decl, -1, {line});
        // Without diagnostics there are no codes to compare, so a refused line is reported as the
        // single word "fail".
        if (!MIVOKA_DIAGNOSTIC)
            return ok ? "" : "fail";
        return Codes();
    }

    PObjectDefinition* decl = nullptr;
};

std::string ConstantText(const SValue* value)
{
    // A constant that was not found shows up as a text mismatch instead of a null dereference.
    if (!value)
        return "none";
    std::string kind = value->GetKind() == SValue::INT      ? "int "
                       : value->GetKind() == SValue::FLOAT  ? "float "
                       : value->GetKind() == SValue::STRING ? "string "
                                                            : "wide ";
    // Joins kind, value and flag into one comparable text: NAME, declared as "x%41" hidden, reads
    // "string xA hidden".
    return kind + value->GetString().GetBuffer() + (value->GetHidden() ? " hidden" : "");
}

}  // namespace

TEST_F(DeclarationCompilerTest, ConstantsAreFoldedFromEarlierConstants)
{
    // Order matters, as AREA can fold to 640 * 2 = 1280 because WIDTH stands before it. BOTH gives
    // 5 + 10 = 15, which needs MAXSIZE to be read as one name although it ends in SIZE. QUOTED
    // holds the word hidden inside its quotes, so it is a value there and not the flag.
    ASSERT_TRUE(Declare(decl, -1,
                        {"constant WIDTH 640", "constant AREA WIDTH * 2",
                         "constant TITLE \"Mivoka\"", "constant CAPTION TITLE + \" IDE\"",
                         "constant NAME \"x%41\" hidden", "constant HALF 3 / 2.0",
                         "constant SIZE 10", "constant MAXSIZE 5", "constant BOTH MAXSIZE + SIZE",
                         "constant n 4", "constant HEX 0x10 | 1", "constant TWICE GLOBALMAX * 2",
                         "constant NEXT LIMIT + 1", "constant QUOTED \"hidden\""}));
    EXPECT_EQ("", Codes());
    struct Case
    {
        const char* Name;
        const char* Value;
    };
    const Case cases[] = {
        {"WIDTH", "int 640"},         {"AREA", "int 1280"},       {"TITLE", "string Mivoka"},
        {"CAPTION", "string Mivoka IDE"}, {"NAME", "string xA hidden"}, {"HALF", "float 1.5"},
        {"BOTH", "int 15"},           {"n", "int 4"},             {"HEX", "int 17"},
        {"TWICE", "int 198"},         {"NEXT", "int 8"},          {"QUOTED", "string hidden"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.Value, ConstantText(decl->FindConstant(c.Name))) << "constant " << c.Name;
    // Folding keeps the source text beside the value, so AREA still answers its expression and not
    // 1280.
    EXPECT_EQ("WIDTH * 2", decl->FindConstant("AREA")->GetText());
}

TEST_F(DeclarationCompilerTest, ClassLineErrors)
{
    // These two names exist beforehand so that the cases below can collide with them, a constant
    // with a variable as well as the other way round.
    ASSERT_TRUE(Declare(decl, -1, {"constant WIDTH 1", "Integer count"}));
    PObjectDefinition* closed = AddProbeClass("Closed");
    // Makes "Closed c new" fail with 2042, while "Closed c" without new is still accepted.
    closed->SetNotCreatable();
    struct Case
    {
        const char* Line;
        const char* Codes;
    };
    // The cases share one class and run in order, so an accepted line stays declared for those
    // after it. "Pointer p new" is refused before "Pointer p" is accepted, which also shows that a
    // refused line leaves no name behind to raise 2061.
    const Case cases[] = {
        {"", "2000"},
        {"constant X", "2000"},
        {"constant ID_X 1", "2020"},
        {"constant if 1", "2020"},
        {"constant Item 1", "2020"},
        {"constant BAD 1 +", "2022"},
        {"constant NEG -1", "2022"},
        {"constant WIDTH 2", "2023"},
        {"constant count 2", "2023"},
        {"Integer a b", "2000"},
        {"Integer a new new", "2000"},
        {"Foo bar", "2041"},
        {"Integer", "2060"},
        {"Integer if", "2060"},
        {"Integer Item", "2060"},
        {"Integer count", "2061"},
        {"Integer WIDTH", "2061"},
        {"Global g", "2044"},
        {"Void v", "2044"},
        {"Pointer p new", "2042"},
        {"Closed c new", "2042"},
        {"Closed c", ""},
        {"Pointer p", ""},
    };
    for (const Case& c : cases)
    {
        std::string want = c.Codes;
        // An empty expectation means success and stays empty in both builds; a code turns into
        // "fail" where codes are not available.
        if (!MIVOKA_DIAGNOSTIC && !want.empty())
            want = "fail";
        EXPECT_EQ(want, DeclareLine(c.Line)) << "line: " << c.Line;
    }
#if MIVOKA_DIAGNOSTIC
    // Declared again on its own because the loop has left the errors of its last line, which was
    // accepted, in the list.
    DeclareLine("Foo bar");
    ASSERT_EQ(1, errors.GetCount());
    EXPECT_EQ("Foo", errors.Get(0)->Name);
    EXPECT_EQ(1, errors.Get(0)->Line);
    EXPECT_EQ("decl.src", errors.Get(0)->File.GetFile());
#endif
}

TEST_F(DeclarationCompilerTest, VariablesGetTheirFlagsAndTheirLinesAreConsumed)
{
    // Receives the declared lines back, so that the mark put on each one can be read afterwards.
    SStringArray lines;
    ASSERT_TRUE(Declare(decl, -1,
                        {"Integer count", "Item it", "Item made new", "String s hidden new",
                         "constant K 1"},
                        &lines));
    EXPECT_EQ("", Codes());
    struct Case
    {
        const char* Name;
        bool AutoCreate;
        bool CannotAssign;
        bool Hidden;
    };
    // An Integer is created and closed to assignment without new, whereas an Item needs new for
    // both: "it" has neither flag and "made" has both.
    const Case cases[] = {
        {"count", true, true, false},
        {"it", false, false, false},
        {"made", true, true, false},
        {"s", true, true, true},
    };
    for (const Case& c : cases)
    {
        PObjectInfo* slot = decl->FindVariable(c.Name, -1);
        // Stops the test here, since the checks below dereference the slot.
        ASSERT_TRUE(slot != nullptr) << c.Name;
        EXPECT_EQ(SLOT_MEMBER, slot->GetKind()) << c.Name;
        EXPECT_EQ(c.AutoCreate, slot->IsAutoCreate()) << c.Name;
        EXPECT_EQ(c.CannotAssign, slot->CannotAssign()) << c.Name;
        EXPECT_EQ(c.Hidden, slot->IsHidden()) << c.Name;
    }
    // The four variable lines are marked 1 as consumed; the constant line keeps 0 although it was
    // declared too.
    const int marks[] = {1, 1, 1, 1, 0};
    // The qualified call picks the base array's Get, which yields the stored SString pointer and
    // with it the mark.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(marks[i], lines.SArray<SString*>::Get(i)->GetData()) << "line " << i;
}

TEST_F(DeclarationCompilerTest, BodyLinesDeclareLocalsAndLeaveStatements)
{
    SStringArray lines;
    // The result is not asserted because the constant line is an error inside a body. The other
    // lines are still examined, which the marks below show.
    Declare(main, voidRow, {"Item b", "Foo.Run()", "x=1", "constant X 1"}, &lines);
    PObjectInfo* local = main->FindLocal(voidRow, "b", false, true);
    ASSERT_TRUE(local != nullptr);
    EXPECT_EQ(SLOT_LOCAL, local->GetKind());
    EXPECT_EQ(1, lines.SArray<SString*>::Get(0)->GetData());
    // Statements keep 0 and so remain for the body compiler. Foo is no known name, yet no error
    // arises for it at this stage.
    EXPECT_EQ(0, lines.SArray<SString*>::Get(1)->GetData());
    EXPECT_EQ(0, lines.SArray<SString*>::Get(2)->GetData());
#if MIVOKA_DIAGNOSTIC
    ASSERT_EQ("2021", Codes());
    EXPECT_EQ("X", errors.Get(0)->Name);
    ClearErrors();
    Declare(main, voidRow, {"Item b", "Integer p"});
    EXPECT_EQ("2061", Codes());
    ClearErrors();
    Declare(main, testRow, {"Integer p"});
    EXPECT_EQ("2061", Codes());
#endif
}

#if MIVOKA_DIAGNOSTIC
TEST_F(DeclarationCompilerTest, Direct3DVariableSetsTheProgramFlag)
{
    // The flag has to start out false, or the check after the declaration would prove nothing.
    ASSERT_FALSE(app->UsesDirect3D());
    Declare(decl, -1, {"Dx d new"});
    EXPECT_EQ("", Codes());
    EXPECT_TRUE(app->UsesDirect3D());
}
#endif

TEST_F(DeclarationCompilerTest, DefaultsNameConstantsOfTheClassGlobalOrApplication)
{
    // A parameter is given as type, name, source text and parsed value, where a leading & in the
    // value marks a constant to look up. Parameter g has the value "&x" as well, but its source is
    // quoted, so it must stay plain text.
    int row = Define(main, 1, "Void", "Take",
                     {{"Integer", "a", "WIDTH", "&WIDTH"},
                      {"Integer", "b", "GLOBALMAX", "&GLOBALMAX"},
                      {"Integer", "c", "LIMIT", "&LIMIT"},
                      {"Integer", "d", "Item.KIND", "&Item.KIND"},
                      {"String", "e", "\"abc\"", "abc"},
                      {"Float", "f", "2.5", "2.5"},
                      {"UniString", "g", "\"&x\"", "&x"},
                      {"Item", "h", "null", "0"}});
    ASSERT_GE(row, 0) << Codes();
    // The names have been replaced by their values here: WIDTH became 640 and Item.KIND became 3,
    // while the source texts below stay as written.
    const char* values[] = {"640", "99", "7", "3", "abc", "2.5", "&x", "0"};
    const char* sources[] = {"WIDTH", "GLOBALMAX", "LIMIT", "Item.KIND", "\"abc\"", "2.5", "\"&x\"", "null"};
    for (int i = 0; i < 8; ++i)
    {
        SValue* value = main->GetParam(row, i)->GetDefault();
        ASSERT_TRUE(value != nullptr) << "parameter " << i;
        EXPECT_EQ(values[i], value->GetString()) << "parameter " << i;
        EXPECT_EQ(sources[i], main->GetParam(row, i)->GetDefaultText()) << "parameter " << i;
    }
    EXPECT_EQ(8, main->GetDefaultCount(row));
}

TEST_F(DeclarationCompilerTest, HeaderErrorsGiveNoRow)
{
    struct Case
    {
        int Kind;
        const char* Return;
        const char* Name;
        Param Argument;
        int Code;
        // The word the error carries is not always the one that failed: a missing constant is
        // reported under its parameter n, and a handler under the class before the dot.
        const char* Word;
    };
    const Case cases[] = {
        {1, "Nope", "F1", {"Integer", "a", nullptr, nullptr}, 2086, "Nope"},
        {1, "Void", "F2", {"Nope", "a", nullptr, nullptr}, 2088, "Nope"},
        {1, "Void", "F3", {"Integer", "n", "MISSING", "&MISSING"}, 2089, "n"},
        {1, "Void", "F4", {"Integer", "n", "Item.MISSING", "&Item.MISSING"}, 2089, "n"},
        {3, "Void", "Nope.OnClick", {"Integer", "a", nullptr, nullptr}, 2090, "Nope"},
#if MIVOKA_DIAGNOSTIC
        // The release build's descriptor makes no name checks.
        {1, "Void", "Run", {"Integer", "a", nullptr, nullptr}, 2000, ""},
#endif
    };
    for (const Case& c : cases)
    {
        ClearErrors();
        // The current count is also the index of the next free row, so it serves both as the row
        // to define and as the value that must not change on failure.
        const int before = main->GetFunctionCount();
        PSource::_PFunction* function =
            MakeFunction(c.Kind, c.Return, c.Name, {c.Argument}, {"x=1"}, 20);
        // A non-fatal check, so that the delete below is still reached when it fails.
        EXPECT_FALSE(app->DefineFunctionHeader(before, function, main, &errors)) << c.Name;
        delete function;
        EXPECT_EQ(before, main->GetFunctionCount()) << c.Name;
#if MIVOKA_DIAGNOSTIC
        ASSERT_EQ(1, errors.GetCount()) << c.Name;
        EXPECT_EQ(c.Code, errors.Get(0)->Code) << c.Name;
        EXPECT_EQ(c.Word, errors.Get(0)->Name) << c.Name;
        // The function was made with 20, and a header error is expected two lines earlier, at 18.
        EXPECT_EQ(18, errors.Get(0)->Line) << c.Name;
        EXPECT_EQ("main.src", errors.Get(0)->File.GetFile()) << c.Name;
#endif
    }
}

TEST_F(DeclarationCompilerTest, MessageHandlerGetsItsCallerClass)
{
    int row = Define(main, 3, "Void", "Item.OnTick");
    ASSERT_GE(row, 0) << Codes();
    // The caller class comes from the part of the handler's name before the dot, here Item.
    EXPECT_EQ(item, main->GetCallerClass(row));
    // Repeats the header of the row defined above but brings the body that is to be compiled into
    // it.
    PSource::_PFunction* function = MakeFunction(3, "Void", "Item.OnTick", {},
                                                 {"caller.size=1", "caller.Grow(2)"}, 30);
    ASSERT_TRUE(app->CompileMember(function, main, row, &errors)) << Codes();
    // The row's code is read after this delete, so it must not depend on the source function.
    delete function;
    ASSERT_TRUE(main->GetCode(row) != nullptr);
    EXPECT_EQ("7 4:size 1:1 59 | 7 1:2 20:#0/1", LinesText(main->GetCode(row)));
}

TEST_F(DeclarationCompilerTest, CompileMemberStoresTheCodeInTheRow)
{
    PSource::_PFunction* function =
        MakeFunction(1, "Integer", "Twice", {{"Integer", "v", nullptr, nullptr}},
                     {"Integer w", "w=v*2", "return w"}, 40);
    const int row = main->GetFunctionCount();
    // The header must come first because it creates the row that the next two calls fill. The
    // declarations must precede the body, or w would be unknown when "w=v*2" is compiled.
    ASSERT_TRUE(app->DefineFunctionHeader(row, function, main, &errors)) << Codes();
    ASSERT_TRUE(app->CompileDeclarations(function->GetLines(),
#if MIVOKA_DIAGNOSTIC
                                         &function->GetLinePositions(),
#else
                                         nullptr,
#endif
                                         main, main->GetMemberIndex(row), "main.src", &errors));
    ASSERT_TRUE(app->CompileMember(function, main, row, &errors)) << Codes();
    PCodeInfo* compiled = main->GetCode(row);
    ASSERT_TRUE(compiled != nullptr);
    // Three source lines give two code lines, since "Integer w" was consumed as a declaration.
    // Operands come before the operation: w, v and 2 stand ahead of the codes that use them.
    EXPECT_EQ("2:w 11:v 1:2 24 59 | 11:w 56", LinesText(compiled));
    EXPECT_TRUE(main->UsesClass(main->GetTypeCode()));

    PSource::_PFunction* broken = MakeFunction(1, "Void", "Broken", {}, {"unknown()"}, 50);
    const int brokenRow = main->GetFunctionCount();
    // The header alone is valid, so the row exists even though its body fails to compile; the row
    // then has no code.
    ASSERT_TRUE(app->DefineFunctionHeader(brokenRow, broken, main, &errors));
    EXPECT_FALSE(app->CompileMember(broken, main, brokenRow, &errors));
    EXPECT_TRUE(main->GetCode(brokenRow) == nullptr);
    delete function;
    delete broken;
}

#if MIVOKA_DIAGNOSTIC
TEST_F(DeclarationCompilerTest, GeneratedVisualCodeNamesItsPlace)
{
    SStringArray lines;
    // Ties the eight-letter identifier to a readable name. The first word after it is kept and
    // "more" is dropped.
    lines.Add("@ABCDEFGH button1 more");
    lines.Add("Item _ABCDEFGH");
    SArray<uint32_t> positions;
    // Positions run parallel to the lines, one entry for each.
    positions.Add(MakeSourcePosition(1, 0));
    positions.Add(MakeSourcePosition(2, 0));
    ASSERT_TRUE(app->CompileDeclarations(lines, &positions, decl, -1,
                                         "C:\\p\\res\\source\\VisualCodeGenerator.src", &errors));
    EXPECT_EQ("button1", decl->GetDeclaredText("ABCDEFGH"));

    PSource::_PFunction* function = MakeFunction(1, "Void", "_ABCDEFGHClick", {}, {"x=1"}, 60);
    // Gives the function the same generated source file as the declarations above.
    function->SetPlace("C:\\p\\res\\source\\VisualCodeGenerator.src", 58);
    ASSERT_TRUE(app->DefineFunctionHeader(0, function, decl, &errors));
    // The body assigns to x, which Decl does not declare, so compiling fails and leaves an error
    // to inspect.
    EXPECT_FALSE(app->CompileMember(function, decl, 0, &errors));
    delete function;
    ASSERT_EQ(1, errors.GetCount());
    EXPECT_EQ(2041, errors.Get(0)->Code);
    EXPECT_EQ("Decl", errors.Get(0)->ClassName);
    // The function name is split after the identifier: _ABCDEFGH is looked up as button1 and the
    // rest, Click, becomes the function name.
    EXPECT_EQ("button1", errors.Get(0)->ObjectName);
    EXPECT_EQ("Click", errors.Get(0)->FunctionName);
}
#endif
