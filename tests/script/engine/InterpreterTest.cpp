// Fixture programs run through the whole engine: loaded, compiled, started,
// called and stopped, with the same results in both builds.
#include <gtest/gtest.h>

#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <windows.h>

#include <string>
#include <thread>

#include "PBug.h"
#include "PCodeInfo.h"
#include "PCodeOps.h"
#include "EngineTestSupport.h"
#include "PObjBasicValues.h"
#include "PObjStruct.h"
#include "PObjectDefinition.h"
#include "ScriptCall.h"
#include "ScriptHost.h"
#include "TestPaths.h"

using namespace scripthost;

namespace {

using enginetest::Private;

std::string Program(const char* name)
{
    return Private(testpaths::DataDir() + "programs\\" + name, name);
}

TEST(InterpreterTest, BasicsRunConstructorAndFunctions)
{
    ScriptHost host;
    ASSERT_TRUE(host.Load(Program("basics"))) << host.Errors();
    ASSERT_TRUE(host.Start()) << host.Errors();
    EXPECT_EQ(5, host.Member("count").GetInteger());
    SValue result;
    ASSERT_TRUE(host.Call("Add", {Int(2), Int(40)}, &result)) << host.Errors();
    EXPECT_EQ(42, result.GetInteger());
    ASSERT_TRUE(host.Call("Fib", {Int(15)}, &result)) << host.Errors();
    EXPECT_EQ(610, result.GetInteger());
    EXPECT_TRUE(host.Stop());
}

}  // namespace

namespace {

// The benchmark's results as its twins print them: a text's length, a
// number, a Float to nine decimals.
std::string BenchResult(const SValue& value)
{
    char text[64];
    if (value.IsString())
        snprintf(text, sizeof text, "%d", value.GetString().GetLength());
    else if (value.IsFloat())
        snprintf(text, sizeof text, "%.9f", value.GetFloat());
    else
        snprintf(text, sizeof text, "%lld", value.GetInteger());
    return text;
}

std::string BenchProject(const std::string& name)
{
    return Private(testpaths::DataDir() + "..\\..\\..\\bench\\script\\" + name, ("bench_" + name).c_str());
}

// The benchmark's programs on small inputs give what their Lua and Python
// twins give (bench/script/bench.lua and bench.py, run as
// "lua5.4 bench.lua <program> <size>"; both print the same).
TEST(InterpreterTest, BenchmarkProgramsMatchTheirTwins)
{
    ScriptHost host;
    ASSERT_TRUE(host.Load(BenchProject("project"))) << host.Errors();
    ASSERT_TRUE(host.Start()) << host.Errors();
    struct Case {
        const char* function;
        long long n;
        const char* want;
    } cases[] = {
        {"Fib", 15, "610"},
        {"CountLoop", 1000, "499500"},
        {"CountLoopInc", 1000, "499500"},
        {"Concat", 50, "50"},
        {"Join", 50, "50"},
        {"SortBench", 1, "64755326"},
        {"SortBench", 7, "44532205"},
        {"SortBench", 1000, "159427096"},
        {"Calls", 1000, "499500"},
        {"Calls3", 1000, "1143"},
        {"Deep", 3, "270"},
        {"NBody", 0, "-0.169075164"},
        {"NBody", 1000, "-0.169087605"},
        {"Spectral", 20, "1.273839841"},
        {"BinaryTrees", 4, "590"},
        {"BinaryTrees", 6, "4398"},
        {"Fannkuch", 3, "202"},
        {"Fannkuch", 7, "22816"},
        {"WordCount", 1, "1"},
        {"WordCount", 2, "32"},
        {"WordCount", 500, "216074368"},
        {"Dispatch", 1000, "39473"},
    };
    for (const Case& c : cases) {
        SValue result;
        EXPECT_TRUE(host.Call(c.function, {Int(c.n)}, &result)) << c.function << ": " << host.Errors();
        EXPECT_EQ(c.want, BenchResult(result)) << c.function << "(" << c.n << ")";
    }
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

// The array benchmark's sorts leave the numbers that table.sort and list.sort
// leave (bench/script/arrays.lua and arrays.py with the count).
TEST(InterpreterTest, ArrayBenchmarkSortsMatchTheirTwins)
{
    ScriptHost host;
    ASSERT_TRUE(host.Load(BenchProject("arrays"))) << host.Errors();
    ASSERT_TRUE(host.Start()) << host.Errors();
    struct Case {
        long long n;
        long long checksum;
    } cases[] = {{1, 64755326}, {7, 44532205}, {1000, 159427096}};
    for (const Case& c : cases) {
        for (const char* sort : {"NativeSort", "MergeSort"}) {
            SValue checksum;
            EXPECT_TRUE(host.Call("Fill", {Int(c.n)})) << host.Errors();
            EXPECT_TRUE(host.Call(sort, {Int(c.n)})) << sort << ": " << host.Errors();
            EXPECT_TRUE(host.Call("Checksum", {}, &checksum)) << host.Errors();
            EXPECT_EQ(c.checksum, checksum.GetInteger()) << sort << "(" << c.n << ")";
        }
    }
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

}  // namespace

namespace {

struct Expectation {
    const char* function;
    std::initializer_list<SValue> args;
    SValue want;
};

// FloatSteps of the opcodes program in C++, the same operations in the same
// order: a shortcut that rounds, converts or reads one member otherwise
// changes the result's bits.
double FloatStepsOf(int k)
{
    double px = 0.1, qx = 0.2, pv = 1.5, qv = 0, d = 0, t = 0;
    long long n = 0;
    for (int i = 0; i < k; i++) {
        d = px - qx;
        t = d * d + pv * 3;
        pv -= d * t;
        qv += t / 7;
        px *= 1.0001;
        qx /= 0.9999;
        qv = fmod(qv, 2.5);
        d += i;
        d -= 1;
        t = i - d;
        t = i * d + 2;
        t = t * i - 3 + px;
        d *= 1.5;
        d /= 3;
        px += t * 0.001;
        n += 1;
    }
    return px + qx + pv + qv + n + d;
}

// FloatMemberSwap: two objects whose variables trade places every step.
double FloatMemberSwapOf(int k)
{
    double ax = 1.25, bx = -0.5, sum = 0;
    for (int i = 0; i < k; i++) {
        const double c = ax;
        ax = bx;
        bx = c;
        ax += bx * 0.75;
        sum += ax - bx;
    }
    return sum;
}

// KnownFloatArguments of the opcodes program in C++.
double KnownFloatArgumentsOf()
{
    double f = 0, r = 0;
    for (int i = 0; i < 6; i++) {
        const double x = i * 0.25;
        f += x * i - i;
        r = r * 0.5 + (f / 2 + x);
    }
    return r + f;
}

// Roots of the opcodes program in C++.
double RootsOf(int k)
{
    double sum = 0;
    for (int i = 0; i < k; i++)
        sum += sqrt(i) + sqrt(i * 0.37) * 3;
    return sum;
}

// Every opcode of the instruction set, through small functions of one
// program; in order, since some of them change the Application's members.
TEST(InterpreterTest, EveryOpcodeGivesItsResult)
{
    ScriptHost host;
    ASSERT_TRUE(host.Load(Program("opcodes"))) << host.Errors();
    ASSERT_TRUE(host.Start()) << host.Errors();
    const Expectation table[] = {
        {"ThisAndApplication", {}, Int(55)},
        {"Arith", {}, Int(11)},
        {"Divide", {}, Float(3.5)},
        {"DivideByText", {}, Int(7)},
        {"TextPlusNumber", {}, Text("abc1")},
        {"NumberPlusText", {}, Text("1abc")},
        {"Compare", {}, Int(23)},
        {"Similar", {}, Int(9)},
        {"ShortCircuit", {}, Int(302)},
        {"Bits", {}, Int(40415)},
        {"ShiftLeft", {}, Int(1099511627776LL)},
        {"ShiftRight", {}, Int(-4)},
        {"Unary", {}, Int(-49)},
        {"BitNot", {}, Int(4294967295LL)},
        {"Classify", {Int(-5)}, Int(1)},
        {"Classify", {Int(0)}, Int(2)},
        {"Classify", {Int(5)}, Int(3)},
        {"Classify", {Int(50)}, Int(4)},
        {"EmptyIf", {Int(1)}, Int(0)},
        {"EmptyIf", {Int(2)}, Int(2)},
        {"EmptyIf", {Int(3)}, Int(3)},
        {"NestedIf", {Int(1), Int(0)}, Int(10)},
        {"NestedIf", {Int(1), Int(1)}, Int(11)},
        {"NestedIf", {Int(2), Int(0)}, Int(20)},
        {"NestedIf", {Int(2), Int(1)}, Int(0)},
        {"ElseIfAfterBranch", {Int(1)}, Int(10)},
        {"ElseIfAfterBranch", {Int(2)}, Int(21)},
        {"FreshLocals", {}, Text("x10.5w")},
        {"FreshLocals", {}, Text("x10.5w")},
        {"While", {}, Int(29)},
        {"For", {}, Int(45)},
        {"Switch", {Int(1)}, Int(1)},
        {"Switch", {Int(3)}, Int(103)},
        {"Switch", {Int(5)}, Int(100)},
        {"Interpolate", {}, Text("Hi Bo'b, 5!")},
        {"Wide", {}, Wide(L"xy")},
        {"FloatAssign", {}, Float(1.125)},
        {"IntegerAssign", {}, Int(-2)},
        {"IncrementValue", {}, Int(66)},
        {"StringAssign", {}, Text("abcd")},
        {"AppendLoop", {}, Text("ababab!nnn")},
        {"AppendLoop", {}, Text("ababab!nnnnnn")},
        {"Members", {}, Int(12)},
        {"NewDelete", {}, Int(9)},
        {"LedgerMembers", {}, Float(10800.0 + 2 + 4 + 6 + 16)},
        {"Events", {}, Int(7)},
        {"Intercept", {}, Int(7)},
        {"Virtual", {}, Int(2717)},
        {"KnownCalls", {}, Int(307)},
        {"DispatchInTurns", {}, Int(556828176)},
        {"DefaultInTurns", {}, Int(40024104420643LL)},
        {"KnownAndPassed", {}, Int(70024)},
        {"KnownObjectArguments", {}, Int(4145800)},
        {"RecursionInTurns", {}, Int(294947504736LL)},
        // The second Hop(9) is 73806 (a's total then 87, the second
        // walker's 3); the second Fall's calls after the deletion at the
        // depth of 4 do not run (answer 0): 309 against 1525, and the
        // faller's Destructor runs once, as its last call ends.
        {"RecursionChangingReceiver", {}, Int(900492073806087003LL)},
        {"RecursionWhileDeleted", {}, Int(15253091)},
        {"Returns", {Int(5)}, Float(3702 + 6.125)},
        {"Pass", {Int(-3)}, Int(-3)},
        {"KnownFloatArguments", {}, Float(KnownFloatArgumentsOf())},
        {"Fused", {Int(5)}, Text("n4|-9223372036854775804|9223372036854775803|1.5|n1|-3")},
        {"FusedAfterOr", {Int(0), Int(7)}, Int(6)},
        {"FusedAfterOr", {Int(3), Int(7)}, Int(2)},
        {"CallDefault", {}, Int(42)},
        {"ReturnObject", {}, Int(12)},
        {"ReturnPointer", {}, Int(13)},
        {"MemberValues", {}, Text("a3")},
        {"WideMember", {}, Wide(L"wv")},
        {"ConvertArguments", {}, Text("5!42")},
        {"NoText", {}, Text("")},
        {"NoFloat", {}, Float(0.0)},
        {"CallResults", {}, Text("<|0.5|7|4321.>")},
        {"WideCountdown", {Int(2)}, Wide(L"21.1..")},
        {"TextCompare", {}, Int(1 + 4 + 16 + 32 + 64 + 128 + 512 + 1024 + 2048 + 4096 + 8192)},
        {"TextTests", {}, Int(1 + 8 + 16 + 64)},
        {"TextMoves", {}, Text("one!oneone!one!")},
        {"SteppedLoops", {Int(2)}, Text("369|12|100602|-2|12|8|2|-9223372036854775808|0|10")},
        {"StepTestOperands", {}, Text("15|3|21|7|52|32")},
        {"LiteralSteps", {Int(2)}, Text("55|-1|1505|12|1463|2|1493|5|2|3|1494|7")},
        {"LiteralSteps", {Int(30)}, Text("55|-1|1505|12|1505|20|1535|5|2|3|1536|7")},
        {"FloatSteps", {Int(0)}, Float(FloatStepsOf(0))},
        {"FloatSteps", {Int(1)}, Float(FloatStepsOf(1))},
        {"FloatSteps", {Int(30)}, Float(FloatStepsOf(30))},
        {"FloatMemberSwap", {Int(25)}, Float(FloatMemberSwapOf(25))},
        {"Roots", {Int(1)}, Float(RootsOf(1))},
        {"Roots", {Int(40)}, Float(RootsOf(40))},
    };
    for (const Expectation& e : table) {
        SValue got;
        EXPECT_TRUE(host.Call(e.function, e.args, &got)) << e.function << ": " << host.Errors();
        EXPECT_TRUE(got == e.want && got.GetKind() == e.want.GetKind())
            << e.function << ": got " << Describe(got) << ", want " << Describe(e.want);
    }
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

}  // namespace

namespace {

struct RunError {
    const char* function;
    std::initializer_list<SValue> args;
    int code;            // the diagnostic build's record
    bool inRelease;      // the release build stops there too
};

// Each error stops the program: the call fails, the program no longer runs,
// and the diagnostic build has recorded the code with the place.
TEST(InterpreterTest, RunTimeErrorsStopTheProgram)
{
    const RunError table[] = {
        {"NullMember", {}, 3002, true},
        {"NullCall", {}, 3002, true},
        {"DeleteSystem", {}, 3003, true},
        {"AssignAuto", {}, 3004, true},
        {"AssignOther", {}, 3005, true},
        {"InterceptSystem", {}, 3007, true},
        {"DeadObject", {}, 3010, true},
        {"DeadMember", {}, 3010, true},
        {"DeadAmongDeletions", {}, 3010, true},
        {"DeadBeyondReach", {}, 3010, true},
        {"NullFloatMember", {}, 3002, true},
        {"DeadFloatMember", {}, 3010, true},
        {"DeadFloatAssign", {}, 3010, true},
        {"DeadFloatStore", {}, 3010, true},
        {"KnownCallDead", {}, 3010, true},
        {"KnownArgumentDead", {}, 3010, true},
        {"KnownParamDeleted", {}, 3010, true},
        {"DeadMemberObject", {}, 3010, true},
        {"DeadMemberAfterOwnerRead", {}, 3010, true},
        {"KnownWrongArgument", {}, 3011, true},
        {"DispatchDead", {}, 3010, true},
        {"KeepByAssign", {}, 3010, true},
        {"KeepByArgument", {}, 3010, true},
        {"KeepByReturn", {}, 3010, true},
        {"WrongArgument", {}, 3011, true},
        {"DivideZero", {}, 3012, true},
        {"ModuloZero", {}, 3012, true},
        {"DivideAssignZero", {}, 3012, true},
        {"DivideInSteppedLoop", {}, 3012, true},
        {"BitsOfFloat", {}, 3015, false},
        {"ReturnOther", {}, 3017, true},
        {"Deep", {Int(0)}, 3023, true},
        {"LongChain", {Int(20000)}, 3023, true},
    };
    for (const RunError& e : table) {
#if !MIVOKA_DIAGNOSTIC
        if (!e.inRelease)
            continue;   // the release build keeps no check there
#endif
        ScriptHost host;
        ASSERT_TRUE(host.Load(Program("errors"))) << host.Errors();
        ASSERT_TRUE(host.Start()) << host.Errors();
        SValue result;
        EXPECT_FALSE(host.Call(e.function, e.args, &result)) << e.function;
        EXPECT_FALSE(host.App().IsRunning()) << e.function;
#if MIVOKA_DIAGNOSTIC
        EXPECT_EQ(e.code, host.ErrorCode(0)) << e.function << ": " << host.Errors();
        if (e.code != 3023) {
            const PBug* bug = host.App().GetBugList().Get(0);
            EXPECT_GT(bug->Line, 0) << e.function;
            EXPECT_TRUE(strstr(bug->File.Get().GetBuffer(), "main.src")) << e.function;
            if (e.code == 3003 || e.code == 3004 || e.code == 3007) {
                EXPECT_EQ(std::string("Spot"), bug->Name.GetBuffer()) << e.function;
            }
        }
#endif
    }
}

// A variable's object that another deletes is refused above; one that
// stays is read on however many deletions of others came between, fewer
// or more than a read looks back over.
TEST(InterpreterTest, AnObjectThatStaysIsReadAfterDeletionsOfOthers)
{
    ScriptHost host;
    ASSERT_TRUE(host.Load(Program("errors"))) << host.Errors();
    ASSERT_TRUE(host.Start()) << host.Errors();
    for (int n : {0, 1, 3, 15, 16, 17, 40}) {
        SValue got;
        EXPECT_TRUE(host.Call("AliveAmongDeletions", {Int(n)}, &got)) << n << ": " << host.Errors();
        EXPECT_EQ(5 + n, got.GetInteger()) << "deletions between: " << n;
    }
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

#if MIVOKA_DIAGNOSTIC
struct CallRecord {
    const char* function;
    int code;
    const char* targetClass;    // the failed call
    const char* targetMember;
    int argument;               // counted from 0
    const char* callerClass;
};

// A record names the failed call: the argument that a call refused, or the
// innermost call whose callee failed, completed by the caller's frame.
TEST(InterpreterTest, RunTimeRecordsNameTheFailedCall)
{
    const CallRecord table[] = {
        {"WrongArgument", 3011, "Application", "Take", 0, ""},
        {"WrongSecondArgument", 3011, "Application", "TakeSecond", 1, ""},
        {"KnownWrongArgument", 3011, "Application", "TakeSecond", 1, ""},
        {"FailInCallee", 3012, "Spot", "Broken", 0, ""},
        {"FailInHandler", 3012, "Application", "Ticker.OnTick", 0, "Ticker"},
    };
    for (const CallRecord& e : table) {
        ScriptHost host;
        ASSERT_TRUE(host.Load(Program("errors"))) << host.Errors();
        ASSERT_TRUE(host.Start()) << host.Errors();
        EXPECT_FALSE(host.Call(e.function, {}, nullptr)) << e.function;
        ASSERT_EQ(e.code, host.ErrorCode(0)) << e.function << ": " << host.Errors();
        const PBug* bug = host.App().GetBugList().Get(0);
        EXPECT_STREQ(e.targetClass, bug->TargetClass.GetBuffer()) << e.function;
        EXPECT_STREQ(e.targetMember, bug->TargetMember.GetBuffer()) << e.function;
        EXPECT_EQ(e.argument, bug->Argument) << e.function;
        EXPECT_STREQ(e.callerClass, bug->CallerClass.GetBuffer()) << e.function;
    }
}
#endif

// The smallest integer divided by -1 cannot trap the processor: it wraps.
TEST(InterpreterTest, SmallestIntegerByMinusOneWraps)
{
    ScriptHost host;
    ASSERT_TRUE(host.Load(Program("errors"))) << host.Errors();
    ASSERT_TRUE(host.Start()) << host.Errors();
    SValue result;
    EXPECT_TRUE(host.Call("SmallestDivided", {}, &result)) << host.Errors();
    EXPECT_EQ(INT64_MIN, result.GetInteger());
}

TEST(InterpreterTest, ConstructorsRunFromTheBaseAndDestructorsBack)
{
    ScriptHost host;
    ASSERT_TRUE(host.Load(Program("lifecycle"))) << host.Errors();
    ASSERT_TRUE(host.Start()) << host.Errors();
    SValue log;
    EXPECT_TRUE(host.Call("Chain", {}, &log)) << host.Errors();
    EXPECT_EQ("\"A+B+B-A-\"", Describe(log));
    // Deleting a busy object marks it; it goes when its call returns, and
    // its other functions do nothing meanwhile.
    EXPECT_TRUE(host.Call("DeleteThis", {}, &log)) << host.Errors();
    EXPECT_EQ("\"kdr\"", Describe(log));
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

}  // namespace

namespace {

// The events of an automatic member are bound to the owner's handlers
// named after the member's class; a class of the system fires them with
// FireEvent and reads the handler's result.
TEST(InterpreterTest, FireEventRunsTheBoundHandler)
{
    ScriptHost host;
    ASSERT_TRUE(host.Load(Program("lifecycle"))) << host.Errors();
    ASSERT_TRUE(host.Start()) << host.Errors();
    PObject* button = (PObject*)(intptr_t)host.Member("button").GetInteger();
    ASSERT_NE(nullptr, button);
    int row = button->GetDefinition()->FindFunction("OnClick");
    ASSERT_GE(row, 0);
    SValue result;
    EXPECT_TRUE(PObject::FireEvent(button, row, &result, 2, (int64_t)3, "tap"));
    EXPECT_EQ(6, result.GetInteger());
    EXPECT_TRUE(PObject::FireEvent(button, row, &result, 2, (int64_t)4, "!"));
    EXPECT_EQ(14, result.GetInteger());
    EXPECT_EQ(7, host.Member("clicks").GetInteger());
    EXPECT_EQ("\"tap!\"", Describe(host.Member("log")));
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

// A message handler must match the event it names: a missing event or a
// row that is not an event, the return type, the parameter count, and each
// parameter's type (one record per position). Loading fails in both builds;
// the diagnostic build records every refusal at the handler.
TEST(InterpreterTest, MismatchedMessageHandlersFailTheLoad)
{
    ScriptHost host;
    EXPECT_FALSE(host.Load(Program("handlers")));
#if MIVOKA_DIAGNOSTIC
    struct Refusal {
        int code;
        int line;
        const char* handler;
    };
    const Refusal want[] = {
        {2091, 36, "Ticker.OnMissing"}, {2091, 40, "Ticker.Plain"}, {2092, 44, "Ticker.OnA"},
        {2093, 49, "Ticker.OnB"},       {2094, 53, "Ticker.OnC"},   {2094, 53, "Ticker.OnC"},
    };
    ASSERT_EQ(6, host.ErrorCount()) << host.Errors();
    // Errors() gives each record as "code file:line name ...; ".
    const std::string all = host.Errors();
    size_t start = 0;
    for (const Refusal& r : want) {
        size_t end = all.find("; ", start);
        ASSERT_NE(std::string::npos, end) << all;
        const std::string record = all.substr(start, end - start);
        start = end + 2;
        const std::string place = std::string("main.src:") + std::to_string(r.line) + " " +
                                  r.handler + " ";
        EXPECT_EQ(0u, record.find(std::to_string(r.code) + " ")) << record;
        EXPECT_NE(std::string::npos, record.find(place)) << record << " wants " << place;
    }
#endif
}

#if MIVOKA_DIAGNOSTIC
// The diagnostic build records a refused header and goes on: the rows that
// follow it are defined and compiled, so all errors of a class come at once.
TEST(InterpreterTest, AFailedHeaderLeavesTheFollowingFunctions)
{
    ScriptHost host;
    EXPECT_FALSE(host.Load(Program("badheader")));
    EXPECT_EQ(1, host.ErrorCount()) << host.Errors();
    PObjectDefinition* main = host.App().FindDefinitionByName("Application");
    ASSERT_NE(nullptr, main);
    EXPECT_LT(main->FindFunction("Bad"), 0);
    for (const char* name : {"Before", "After"}) {
        int row = main->FindFunction(name);
        ASSERT_GE(row, 0) << name;
        EXPECT_NE(nullptr, main->GetCode(row)) << name;
    }
}
#endif

// A handler whose object deletes itself stops the program when it returns.
TEST(InterpreterTest, HandlerDeletingItsOwnObjectStopsTheProgram)
{
    ScriptHost host;
    ASSERT_TRUE(host.Load(Program("lifecycle"))) << host.Errors();
    ASSERT_TRUE(host.Start()) << host.Errors();
    ASSERT_TRUE(host.Call("Hold")) << host.Errors() << host.ErrorCount();
    PObject* button = (PObject*)(intptr_t)host.Member("loose").GetInteger();
    int row = button->GetDefinition()->FindFunction("OnClick");
    SValue result;
    PObject::FireEvent(button, row, &result, 2, (int64_t)1, "x");
    EXPECT_FALSE(host.App().IsRunning());
#if MIVOKA_DIAGNOSTIC
    EXPECT_EQ(3018, host.ErrorCode(0)) << host.Errors();
#endif
}

// Compiled code the interpreter cannot run stops the program in both
// builds: an opcode outside the table or a line without items when the line
// runs; a line whose items would take more cells than the stack holds
// already when the object's frames are built (the program does not start).
TEST(InterpreterTest, BrokenCompiledCodeStopsTheProgram)
{
    enum { UNKNOWN_STATEMENT, EMPTY_LINE, MISSING_OPERAND };
    for (int broken = UNKNOWN_STATEMENT; broken <= MISSING_OPERAND; broken++) {
        ScriptHost host;
        ASSERT_TRUE(host.Load(Program("basics"))) << host.Errors();
        PObjectDefinition* cls = host.App().GetApplicationDefinition();
        int row = cls->FindFunction(host.StoredName(cls, "Add").c_str());
        PCodeInfo::_PDataList* line = cls->GetCode(row)->GetLine(0);
        if (broken == UNKNOWN_STATEMENT)
            line->GetLast()->Opcode = 99;
        else if (broken == EMPTY_LINE)
            line->DeleteAll();
        else
            line->Get(0)->Opcode = OP_LABEL;
        if (broken == MISSING_OPERAND) {
            EXPECT_FALSE(host.Start());
        } else {
            ASSERT_TRUE(host.Start()) << host.Errors();
            SValue result;
            EXPECT_FALSE(host.Call("Add", {Int(1), Int(2)}, &result)) << "case " << broken;
        }
        EXPECT_FALSE(host.App().IsRunning()) << "case " << broken;
#if MIVOKA_DIAGNOSTIC
        EXPECT_EQ(broken == EMPTY_LINE ? 3001 : 3000, host.ErrorCode(0)) << host.Errors();
#endif
    }
}

}  // namespace

#if MIVOKA_DIAGNOSTIC
namespace {

// A global function's receiver is the Global object; its constants fold.
TEST(InterpreterTest, GlobalFunctionsRunOnTheGlobalObject)
{
    ScriptHost host;
    ASSERT_TRUE(host.Load(Program("globals"))) << host.Errors();
    ASSERT_TRUE(host.Start()) << host.Errors();
    SValue got;
    EXPECT_TRUE(host.Call("Texts", {}, &got)) << host.Errors();
    EXPECT_EQ("\"42A2.5\"", Describe(got));
    EXPECT_TRUE(host.Call("Flags", {}, &got)) << host.Errors();
    EXPECT_EQ(11, got.GetInteger());
    EXPECT_TRUE(host.Call("PartsOfObject", {}, &got)) << host.Errors();
    EXPECT_EQ(7, got.GetInteger()) << "1: the part passed is not the whole object, "
                                      "2: it has the base class, 4: not the derived one";
}

}  // namespace
#endif

#if MIVOKA_DIAGNOSTIC
namespace {

struct ThreadCall {
    ScriptHost* host;
    const char* function;
    std::initializer_list<SValue> args;
    bool ok;
};

DWORD WINAPI CallOnWorker(LPVOID parameter)
{
    ThreadCall* call = (ThreadCall*)parameter;
    call->host->App().RegisterThread((int32_t)GetCurrentThreadId());
    call->ok = call->host->Call(call->function, call->args);
    call->host->App().UnregisterThread((int32_t)GetCurrentThreadId());
    return 0;
}

bool CallFromAnotherThread(ScriptHost& host, const char* function,
                           std::initializer_list<SValue> args)
{
    ThreadCall call = {&host, function, args, false};
    HANDLE thread = CreateThread(nullptr, 0, CallOnWorker, &call, 0, nullptr);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    return call.ok;
}

// The diagnostic build refuses objects of another thread, and the Global
// function that switches the main loop from a worker.
TEST(InterpreterTest, ObjectsOfAnotherThreadAreRefused)
{
    // Found good on its own thread first: nothing of that run lets the
    // worker's run skip the check.
    for (const char* function : {"UseMember", "CopyMember", "CompareMember"}) {
        ScriptHost host;
        ASSERT_TRUE(host.Load(Program("errors"))) << host.Errors();
        ASSERT_TRUE(host.Start()) << host.Errors();
        EXPECT_TRUE(host.Call(function, {})) << function << ": " << host.Errors();
        EXPECT_FALSE(CallFromAnotherThread(host, function, {})) << function;
        EXPECT_EQ(3019, host.ErrorCode(0)) << function << ": " << host.Errors();
    }
    // The same for a built-in member's shortcut, found on the first call.
    ScriptHost arrays;
    ASSERT_TRUE(arrays.Load(Program("errors"))) << arrays.Errors();
    ASSERT_TRUE(arrays.Start()) << arrays.Errors();
    SValue got;
    EXPECT_TRUE(arrays.Call("UseArray", {}, &got)) << arrays.Errors();
    EXPECT_EQ(6, got.GetInteger());
    EXPECT_FALSE(CallFromAnotherThread(arrays, "UseArray", {}));
    EXPECT_EQ(3019, arrays.ErrorCode(0)) << arrays.Errors();

    ScriptHost globals;
    ASSERT_TRUE(globals.Load(Program("globals"))) << globals.Errors();
    ASSERT_TRUE(globals.Start()) << globals.Errors();
    EXPECT_FALSE(CallFromAnotherThread(globals, "SetLoop", {Int(1)}));
    EXPECT_EQ(3020, globals.ErrorCode(0)) << globals.Errors();
    EXPECT_TRUE(globals.App().IsBlockingLoop());
}

// A call's value locals, kept for the frame's next call, serve only on the
// thread that made them and while it lasts: calls on the main thread and
// on workers in turn (each worker's end takes its objects' liveness with
// it) all start with new locals and answer.
TEST(InterpreterTest, KeptLocalsServeOnlyTheirOwnThread)
{
    ScriptHost host;
    ASSERT_TRUE(host.Load(Program("opcodes"))) << host.Errors();
    ASSERT_TRUE(host.Start()) << host.Errors();
    for (int round = 0; round < 3; round++) {
        EXPECT_TRUE(CallFromAnotherThread(host, "FreshLocals", {})) << round << ": " << host.Errors();
        EXPECT_TRUE(CallFromAnotherThread(host, "FreshLocals", {})) << round << ": " << host.Errors();
        SValue got;
        EXPECT_TRUE(host.Call("FreshLocals", {}, &got)) << round << ": " << host.Errors();
        EXPECT_EQ("\"x10.5w\"", Describe(got)) << round;
    }
    EXPECT_TRUE(host.App().IsRunning()) << host.Errors();
}

// Known calls of functions whose lines read their Integer parameters, made
// on a worker and then on the main thread: each thread's calls run on
// holders of its own (a worker's end takes the liveness of the holders a
// frame made there), and come to what the same lines built plain come to,
// whichever form reads a parameter first.
TEST(InterpreterTest, ParamHoldersAfterAWorkersEnd)
{
    for (int which = 0; which < 4; which++) {
        bool answered[2];
        long long result[2];
        std::string records[2];
        for (int plain = 0; plain < 2; plain++) {
            PObjStruct::_PFunction::UsePlainItems(plain == 1);
            ScriptHost host;
            ASSERT_TRUE(host.Load(Program("opcodes"))) << host.Errors();
            ASSERT_TRUE(host.Start()) << host.Errors();
            EXPECT_TRUE(CallFromAnotherThread(host, "ParamsAcrossThreads", {Int(which), Int(4)}))
                << which << ": " << host.Errors();
            SValue got;
            answered[plain] = host.Call("ParamsAcrossThreads", {Int(which), Int(4)}, &got);
            result[plain] = got.GetInteger();
            records[plain] = host.Errors();
            PObjStruct::_PFunction::UsePlainItems(false);
        }
        EXPECT_TRUE(answered[0]) << which << ": " << records[0];
        EXPECT_TRUE(answered[1]) << which << ": " << records[1];
        EXPECT_EQ(result[1], result[0]) << which;
        EXPECT_EQ(records[1], records[0]) << which;
    }
}

// A holder of the value, Integer or Float, made and set as a program makes
// it on the running thread.
PObject* HolderOf(PApp& app, long long value, bool floats)
{
    if (floats) {
        PObjFloat* made = static_cast<PObjFloat*>(app.NewFloat());
        made->SetValue((double)value + 0.25);
        return made;
    }
    PObjInt* made = static_cast<PObjInt*>(app.NewInteger());
    made->SetValue(value);
    return made;
}

// The same of a thread that ended: it is alive no longer.
PObject* HolderOfAnEndedThread(PApp& app, long long value, bool floats = false)
{
    PObject* made = nullptr;
    std::thread worker([&] {
        const int32_t id = (int32_t)GetCurrentThreadId();
        app.RegisterThread(id);
        made = HolderOf(app, value, floats);
        app.UnregisterThread(id);
    });
    worker.join();
    return made;
}

// Calls function of the started host with two Integer holders, the one at
// goneAt (1 or 2) of a thread that ended, and stops the host; answers
// whether the call answered, with the host's records in *records.
bool CallWithAHolderGone(ScriptHost& host, const char* function, int goneAt, std::string* records,
                         bool floats = false)
{
    PObject* app = host.Application();
    const int row = app->GetDefinition()->FindFunction(function);
    EXPECT_GE(row, 0) << function;
    if (row < 0)
        return false;
    PObject* live = HolderOf(host.App(), 1, floats);
    PObject* gone = HolderOfAnEndedThread(host.App(), 4, floats);
    ArgCell cells[] = {2, PointerToCell(goneAt == 1 ? gone : live), PointerToCell(goneAt == 2 ? gone : live)};
    ResultCell cell;
    cell.asInt = 0;
    void* result = &cell;
    const bool answered =
        app->Call((uint16_t)app->GetDefinition()->GetMemberIndex(row), cells, &result, nullptr);
    *records = host.Errors();
    host.Stop();
    delete live;
    delete gone;
    return answered;
}

// Runs function in both forms, plain and fast: a started host calls it
// `rounds` times with warmArgs (each call answering warmAnswer, so that
// the fast form has made its quick ways), then once with two holders, the
// one at goneAt of a thread that ended. Both forms must stop with 3010 at
// that read and make the same record.
void ExpectBothFormsRefuseTheGoneHolder(const char* function, int goneAt, bool floats,
                                        std::initializer_list<SValue> warmArgs, int rounds,
                                        long long warmAnswer)
{
    bool answered[2];
    std::string records[2];
    for (int plain = 0; plain < 2; plain++) {
        PObjStruct::_PFunction::UsePlainItems(plain == 1);
        ScriptHost host;
        ASSERT_TRUE(host.Load(Program("opcodes"))) << host.Errors();
        ASSERT_TRUE(host.Start()) << host.Errors();
        for (int round = 0; round < rounds; round++) {
            SValue got;
            ASSERT_TRUE(host.Call(function, warmArgs, &got)) << host.Errors();
            EXPECT_EQ(warmAnswer, got.GetInteger()) << function << " round " << round;
        }
        answered[plain] = CallWithAHolderGone(host, function, goneAt, &records[plain], floats);
        PObjStruct::_PFunction::UsePlainItems(false);
    }
    EXPECT_FALSE(answered[1]) << function << " " << goneAt;
    EXPECT_EQ(answered[1], answered[0]) << function << " " << goneAt;
    EXPECT_EQ(records[1], records[0]) << function << " " << goneAt;
    EXPECT_NE(std::string::npos, records[1].find("3010"))
        << function << " " << goneAt << ": " << records[1];
}

// Integer parameters read from the frame are checked at their holders: a
// call passed a holder that is alive no longer stops at the parameter's
// first read, with the record the same lines built plain (which read the
// holder) make, whichever form reads it first.
TEST(InterpreterTest, ParamReadsCheckTheirHolders)
{
    const char* functions[] = {"SumOfParams", "TestOfParams", "ItemsOfParams", "BoundOfParams"};
    for (const char* function : functions)
        ExpectBothFormsRefuseTheGoneHolder(function, 2, false, {}, 0, 0);
}

// The same of Float parameters read first by whole Float lines, as an
// operand of two, of a longer sum and as a target: the holder of either
// alive no longer stops the program at that read, with the record the
// plain lines make.
TEST(InterpreterTest, FloatLineParamsCheckTheirHolders)
{
    for (int goneAt = 1; goneAt <= 2; goneAt++)
        ExpectBothFormsRefuseTheGoneHolder("FloatLinesOfParams", goneAt, true,
                                           {Float(3.5), Float(0.5)}, 3, 1);
}

// The same of parameters whose first read is an argument of a call on
// "this" that earlier calls made a quick call of Integers (the arguments
// go straight into the callee's frame there): the holder of either
// argument alive no longer stops the program at that read, with the
// record the plain lines make.
TEST(InterpreterTest, QuickCallArgumentsCheckTheirHolders)
{
    for (int goneAt = 1; goneAt <= 2; goneAt++)
        ExpectBothFormsRefuseTheGoneHolder("CallOfParams", goneAt, false, {Int(3), Int(4)}, 3,
                                           34 + 41);
}

}  // namespace
#endif

namespace {

struct HostSide {
    int calls = 0;
    int row = -1;
    long long n = 0;
    std::string how;
    int answer = 0;      // 1 handled, 0 no handler, -1 fails
};

HostSide g_host;

bool HostEvent(void* hostObject, int row, void** result, SArray<SValue*>* args, bool* noHandler)
{
    HostSide* side = (HostSide*)hostObject;
    side->calls++;
    side->row = row;
    side->n = args->Get(0)->GetInteger();
    side->how = args->Get(1)->GetString().GetBuffer();
    if (side->answer == 0)
        *noHandler = true;
    if (side->answer <= 0)
        return false;
    return PObject::ReturnInt(result, side->n + 3);
}

// In a module program the main object's events go to the host's callback
// with the argument values; a host without a handler lets the line go on.
TEST(InterpreterTest, ModuleEventsGoToTheHost)
{
    ScriptHost host;
    host.SetModule(true);
    ASSERT_TRUE(host.Load(Program("module"))) << host.Errors();
    ASSERT_TRUE(host.Start()) << host.Errors();
    EXPECT_EQ(nullptr, host.Application());
    g_host = HostSide();
    PObject* instance = host.App().NewModuleInstance(&g_host, (void*)HostEvent);
    ASSERT_NE(nullptr, instance);

    const int answers[] = {1, 0, -1};
    const long long results[] = {11, 1, 0};
    for (int i = 0; i < 3; i++) {
        g_host.answer = answers[i];
        SValue result;
        bool ok = CallByName(instance, "Finish", {}, &result);
        EXPECT_EQ(answers[i] >= 0, ok) << "answer " << answers[i];
        EXPECT_EQ(results[i], result.GetInteger()) << "answer " << answers[i];
        EXPECT_EQ(i + 1, g_host.calls);
        EXPECT_EQ(instance->GetDefinition()->FindFunction("OnDone"), g_host.row);
        EXPECT_EQ(7, g_host.n);
        EXPECT_EQ("x", g_host.how);
    }
    PObject::DeleteObject(instance, true);
}

}  // namespace

namespace {

struct SmallStackCall {
    ScriptHost* host;
    bool ok;
};

DWORD WINAPI RunLongChain(LPVOID parameter)
{
    SmallStackCall* call = (SmallStackCall*)parameter;
#if MIVOKA_DIAGNOSTIC
    call->host->App().RegisterThread((int32_t)GetCurrentThreadId());
#endif
    call->ok = call->host->Call("LongChain", {Int(20000)});
    return 0;
}

// A thread with a small stack runs out of it sooner: the walk still ends
// with the program's error, not with the process.
TEST(InterpreterTest, RunawayRecursionOnASmallStackStopsTheProgram)
{
    ScriptHost host;
    ASSERT_TRUE(host.Load(Program("errors"))) << host.Errors();
    ASSERT_TRUE(host.Start()) << host.Errors();
    SmallStackCall call = {&host, true};
    HANDLE thread = CreateThread(nullptr, 192 * 1024, RunLongChain, &call,
                                 STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    ASSERT_NE(nullptr, thread);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    EXPECT_FALSE(call.ok);
    EXPECT_FALSE(host.App().IsRunning());
#if MIVOKA_DIAGNOSTIC
    EXPECT_EQ(3023, host.ErrorCode(0)) << host.Errors();
#endif
}

}  // namespace

namespace {

// A quit ends the program after the line that asked for it, whether the
// program's own call asks in a loop or another thread asks while a loop
// without any call spins.
TEST(InterpreterTest, AQuitEndsTheRunningLoop)
{
    ScriptHost host;
    ASSERT_TRUE(host.Load(Program("stops"))) << host.Errors();
    ASSERT_TRUE(host.Start()) << host.Errors();
    host.Call("QuitInLoop");
    EXPECT_FALSE(host.App().IsRunning());
    EXPECT_EQ(4, host.Member("count").GetInteger());
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();

    for (const char* spin : {"SpinWhile", "SpinFor"}) {
        ScriptHost spinning;
        ASSERT_TRUE(spinning.Load(Program("stops"))) << spinning.Errors();
        ASSERT_TRUE(spinning.Start()) << spinning.Errors();
        std::thread stopper([&spinning] {
            Sleep(50);
            spinning.App().Quit();
        });
        spinning.Call(spin);
        stopper.join();
        EXPECT_FALSE(spinning.App().IsRunning()) << spin;
        EXPECT_EQ(0, spinning.ErrorCount()) << spin << ": " << spinning.Errors();
    }
}

}  // namespace
