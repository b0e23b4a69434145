// The interpreter's faster forms of lines and items (whole lines, items
// that run a few at once, the built-in members' shortcuts) give what the
// same lines give item by item: each function runs in a host whose frames
// were built plain and in one whose frames take the faster forms, and the
// results, the program's state and the run-time records must agree.
#include <gtest/gtest.h>

#include <string.h>
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "EngineTestSupport.h"
#include "PApp.h"
#include "PObjStruct.h"
#include "ScriptCall.h"
#include "ScriptHost.h"
#include "TestPaths.h"

using namespace scripthost;
using enginetest::Private;

namespace {

// Frames built while it lives run plain.
class PlainItems {
public:
    PlainItems() { PObjStruct::_PFunction::UsePlainItems(true); }
    ~PlainItems() { PObjStruct::_PFunction::UsePlainItems(false); }
    PlainItems(const PlainItems&) = delete;
    PlainItems& operator=(const PlainItems&) = delete;
};

struct Outcome {
    bool answered = false;
    SValue result;
    bool running = false;
    std::string records;   // the diagnostic build's records, else the stop's
    // The objects made by "new" and not deleted, and those the debugger
    // link counts (the diagnostic build's): a shortcut that makes or
    // deletes objects keeps both as the general way does.
    int newObjects = 0;
    int reported = 0;
};

struct Case {
    const char* function;
    std::vector<SValue> args;
    int options;   // the program's checks (16: array indexes)
    // A function called first in the same host, without arguments: what
    // its calls leave in the frames is there for the case's own call.
    const char* before = nullptr;
};

Outcome RunOnce(const std::string& project, const Case& c)
{
    Outcome run;
    ScriptHost host;
    EXPECT_TRUE(host.Load(project)) << host.Errors();
    EXPECT_TRUE(host.Start()) << host.Errors();
    if (c.options)
        host.SetOptions(c.options);
    std::initializer_list<SValue> none;
    if (c.before) {
        SValue ignored;
        EXPECT_TRUE(host.Call(c.before, none, &ignored)) << c.before << ": " << host.Errors();
    }
    switch (c.args.size()) {
    case 0: run.answered = host.Call(c.function, none, &run.result); break;
    case 1: run.answered = host.Call(c.function, {c.args[0]}, &run.result); break;
    case 2: run.answered = host.Call(c.function, {c.args[0], c.args[1]}, &run.result); break;
    case 3:
        run.answered = host.Call(c.function, {c.args[0], c.args[1], c.args[2]}, &run.result);
        break;
    default: ADD_FAILURE() << c.function << ": too many arguments"; break;
    }
    run.running = host.App().IsRunning();
    run.newObjects = host.App().GetNewObjectCount();
#if MIVOKA_DIAGNOSTIC
    run.reported = host.App().GetReportedObjectCount();
    run.records = host.Errors();
#else
    run.records = std::to_string(host.App().GetStopCode()) + " " +
                  host.App().GetStopText().GetBuffer();
#endif
    return run;
}

std::string Describe(const Case& c)
{
    std::string text = std::string(c.function) + "(";
    for (size_t i = 0; i < c.args.size(); i++)
        text += (i ? ", " : "") + std::string(scripthost::Describe(c.args[i]));
    return text + ") options " + std::to_string(c.options);
}

// What every case of a table must come to, in both forms.
enum Expect { ANSWERS, STOPS, EITHER };

// Each case plain and fast.
void ExpectSameRuns(const std::string& project, const std::vector<Case>& cases,
                    Expect expect = ANSWERS)
{
    for (const Case& c : cases) {
        Outcome plain;
        {
            PlainItems on;
            plain = RunOnce(project, c);
        }
        const Outcome fast = RunOnce(project, c);
        EXPECT_EQ(plain.answered, fast.answered) << Describe(c);
        EXPECT_TRUE(plain.result == fast.result && plain.result.GetKind() == fast.result.GetKind())
            << Describe(c) << ": plain " << scripthost::Describe(plain.result) << ", fast "
            << scripthost::Describe(fast.result);
        EXPECT_EQ(plain.running, fast.running) << Describe(c);
        EXPECT_EQ(plain.records, fast.records) << Describe(c);
        EXPECT_EQ(plain.newObjects, fast.newObjects) << Describe(c);
        EXPECT_EQ(plain.reported, fast.reported) << Describe(c);
        if (expect != EITHER) {
            EXPECT_EQ(expect == ANSWERS, fast.answered) << Describe(c) << ": " << fast.records;
        }
    }
}

// A copy of the fixture project at the path (from the test folder).
std::string Fixture(const char* path, const char* name)
{
    return Private(testpaths::DataDir() + path, name);
}

std::string Shortcuts()
{
    return Fixture("programs\\shortcuts", "fastforms_shortcuts");
}

std::string BenchProject()
{
    return Fixture("..\\..\\..\\bench\\script\\project", "fastforms_bench");
}

TEST(FastFormsTest, ElementReadsSwapsAndIntegerLines)
{
    ExpectSameRuns(Shortcuts(), {
        {"Reads", {Int(2)}, 0},
        {"Reads", {Int(6)}, 0},
        {"ReadAt", {Int(1)}, 0},
        {"Swaps", {Int(0), Int(3)}, 0},
        {"Swaps", {Int(2), Int(1)}, 0},
        {"Swaps", {Int(1), Int(1)}, 0},
        {"IntLines", {Int(5), Int(-3)}, 0},
        {"IntLines", {Int(-9223372036854775807LL), Int(4)}, 0},
    });
}

// Outside the range the member decides: 0 and no swap with the index check
// off (the release build has none), the check's stop 3016 with it on in
// the diagnostic build, the same in both forms.
TEST(FastFormsTest, IndexesOutOfRange)
{
    std::vector<Case> cases;
    for (int options : {0, 16}) {
        for (long long index : {0LL, 2LL, 3LL, -1LL, -2LL, 4294967297LL, 4294967295LL})
            cases.push_back({"ReadAt", {Int(index)}, options});
        cases.push_back({"Swaps", {Int(4), Int(0)}, options});
        cases.push_back({"Swaps", {Int(0), Int(-1)}, options});
        cases.push_back({"Swaps", {Int(4294967296LL), Int(4294967299LL)}, options});
        for (long long k : {0LL, 1LL, -1LL, 3LL, 4294967296LL})
            cases.push_back({"CopiesAt", {Int(k)}, options});
    }
    ExpectSameRuns(Shortcuts(), cases, MIVOKA_DIAGNOSTIC ? EITHER : ANSWERS);
}

// An array deleted before the last round of a loop whose earlier rounds
// took the faster form stops the program with 3010, and a null one with
// 3002, in both forms and both builds.
TEST(FastFormsTest, GoneAndMissingArrays)
{
    std::vector<Case> cases;
    for (int which = 0; which < 6; which++) {
        cases.push_back({"FormOfDeleted", {Int(which)}, 0});
        cases.push_back({"FormOfNull", {Int(which)}, 0});
    }
    ExpectSameRuns(Shortcuts(), cases, STOPS);
    for (const Case& c : cases) {
        const Outcome run = RunOnce(Shortcuts(), c);
        EXPECT_FALSE(run.answered) << Describe(c);
        EXPECT_FALSE(run.running) << Describe(c);
#if MIVOKA_DIAGNOSTIC
        const char* code = strcmp(c.function, "FormOfNull") == 0 ? "3002" : "3010";
        EXPECT_NE(run.records.find(code), std::string::npos) << Describe(c) << ": " << run.records;
#endif
    }
}

// The benchmark's array programs (their results against their twins'
// stand in InterpreterTest) and the array fixture's whole lines.
TEST(FastFormsTest, ArrayProgramsPlainAndFast)
{
    ExpectSameRuns(BenchProject(), {
        {"Spectral", {Int(20)}, 0},
        {"Fannkuch", {Int(7)}, 0},
        {"WordCount", {Int(300)}, 0},
        {"SortBench", {Int(500)}, 0},
    });
    const std::string arrays = Fixture("..\\values\\programs\\arrays", "fastforms_arrays");
    std::vector<Case> cases = {
        {"Elements", {}, 0},
        {"Copies", {Int(2), Int(0), Int(4)}, 0},
        {"Copies", {Int(4294967298LL), Int(4294967293LL), Int(3)}, 0},
        {"Copies", {Int(2), Int(0), Int(4)}, 16},
        {"OwnLines", {}, 0},
    };
    for (int which = 0; which < 4; which++) {
        cases.push_back({"LineOfDeleted", {Int(which)}, 0});
        cases.push_back({"LineOfNull", {Int(which)}, 0});
    }
    // StringArray Insert lines: with OnNew bound (the arrays program) they
    // go to the member; without (the values program) the release build runs
    // them whole, also into a list deleted meanwhile (3010) and none (3002).
    cases.push_back({"TextInsertLinesLogged", {}, 0});
    ExpectSameRuns(arrays, cases, EITHER);
    const std::string values = Fixture("..\\values\\programs\\values", "fastforms_values");
    ExpectSameRuns(values, {{"TextInsertLines", {Int(0)}, 0}, {"TextElements", {}, 0}});
    ExpectSameRuns(values, {{"TextAppendLines", {Int(0)}, 0}, {"TextAppendLines", {Int(1)}, 0},
                            {"TextAppendLines", {Int(3)}, 0}, {"TextAppendLines", {Int(40)}, 0}});
    ExpectSameRuns(values, {{"TextInsertLines", {Int(3)}, 0}, {"TextInsertLines", {Int(4)}, 0}}, STOPS);
}

// The other fixture programs' lines that run in faster forms (Integer and
// Float lines, object and member lines, known calls, text compares), and
// the run-time errors met inside them.
TEST(FastFormsTest, OtherProgramsPlainAndFast)
{
    ExpectSameRuns(BenchProject(), {
        {"Fib", {Int(12)}, 0},
        {"CountLoop", {Int(100)}, 0},
        {"CountLoopInc", {Int(100)}, 0},
        {"Concat", {Int(20)}, 0},
        {"Join", {Int(20)}, 0},
        {"Calls", {Int(100)}, 0},
        {"Calls3", {Int(100)}, 0},
        {"Deep", {Int(3)}, 0},
        {"NBody", {Int(50)}, 0},
        {"BinaryTrees", {Int(4)}, 0},
        {"Dispatch", {Int(100)}, 0},
    });
    ExpectSameRuns(Fixture("programs\\opcodes", "fastforms_opcodes"), {
        {"Arith", {}, 0},
        {"Compare", {}, 0},
        {"ShortCircuit", {}, 0},
        {"While", {}, 0},
        {"For", {}, 0},
        {"Members", {}, 0},
        {"LedgerMembers", {}, 0},
        {"KnownCalls", {}, 0},
        {"DispatchInTurns", {}, 0},
        {"KnownAndPassed", {}, 0},
        {"RecursionInTurns", {}, 0},
        {"RecursionChangingReceiver", {}, 0},
        {"RecursionWhileDeleted", {}, 0},
        {"Returns", {Int(5)}, 0},
        {"Pass", {Int(-3)}, 0},
        {"Widen", {Int(2)}, 0},
        {"Widened", {Int(4611686018427387904LL)}, 0},
        {"Fused", {Int(5)}, 0},
        {"FusedAfterOr", {Int(0), Int(7)}, 0},
        {"FusedAfterOr", {Int(3), Int(7)}, 0},
        {"MemberValues", {}, 0},
        {"TextCompare", {}, 0},
        {"TextTests", {}, 0},
        {"SteppedLoops", {Int(2)}, 0},
        {"StepTestOperands", {}, 0},
        {"LiteralSteps", {Int(2)}, 0},
        {"LiteralSteps", {Int(-100)}, 0},
        {"FloatSteps", {Int(30)}, 0},
        {"FloatMemberSwap", {Int(25)}, 0},
        {"FloatLines", {Int(40)}, 0},
        {"ObjectTests", {Int(0)}, 0},
        {"ObjectTests", {Int(1)}, 0},
        {"ObjectTests", {Int(9)}, 0},
        {"MemberTests", {Int(20)}, 0},
        {"Roots", {Int(40)}, 0},
        {"ParamReads", {Int(0)}, 0},
        {"ParamReads", {Int(6)}, 0},
        {"Spread", {Int(4), Int(9)}, 0},
        {"SumTo", {Int(30), Int(1)}, 0},
        {"LinesWhileDeleting", {Int(12)}, 0},
        {"Halves", {Int(7)}, 0},
        {"Halves", {Int(-9)}, 0},
        {"IntHalves", {Int(7)}, 0},
        {"IntHalves", {Int(-9)}, 0},
        {"IntHalves", {Int(9007199254740993LL)}, 0},
        {"IntHalves", {Int(-9223372036854775807LL - 1)}, 0},
    });
    // Parameters a host call leaves out: their reads go to the (missing)
    // holders in both forms, with the same records.
    ExpectSameRuns(Fixture("programs\\opcodes", "fastforms_opcodes"), {
        {"SumTo", {Int(3)}, 0},
        {"Spread", {Int(1)}, 0},
        {"IntHalves", {}, 0},
        {"Bounded", {}, 0},
        {"ObjectTestsDeleted", {}, 0},
    }, EITHER);
    ExpectSameRuns(Fixture("programs\\errors", "fastforms_errors"), {
        {"NullMember", {}, 0},
        {"DeadObject", {}, 0},
        {"DeadMember", {}, 0},
        {"NullFloatMember", {}, 0},
        {"DeadFloatMember", {}, 0},
        {"DeadFloatAssign", {}, 0},
        {"DeadFloatStore", {}, 0},
        {"NullFloatOperand", {}, 0},
        {"DeadFloatOperand", {}, 0},
        {"DeadFloatInSum", {}, 0},
        {"DeadFloatTarget", {}, 0},
        {"KnownCallDead", {}, 0},
        {"KnownParamDeleted", {}, 0},
        {"DeadMemberObject", {}, 0},
        {"DeadMemberAfterOwnerRead", {}, 0},
        {"DeadMemberTested", {}, 0},
        {"DispatchDead", {}, 0},
        {"DivideInSteppedLoop", {}, 0},
        {"ModuloZero", {}, 0},
        {"DivideByParameter", {}, 0},
        {"Deep", {Int(0)}, 0},
    }, STOPS);
    // A deleted object's references, whose memory a new object took (kinds
    // 1 and 2), stop both forms alike; the objects that stay read alike.
    const std::string reuse = Fixture("programs\\reuse", "fastforms_reuse");
    std::vector<Case> stops;
    for (const char* function : {"ThroughVariable", "ThroughMember", "PassedOn", "ThroughParameter",
                                 "HeldResult", "ReturnedStale", "ReusedManyTimes", "CalledOn",
                                 "MemberInRounds", "OwnerInRounds", "FloatLinesInRounds",
                                 "StepInRounds", "StepTargetInRounds", "CutInRounds"}) {
        for (int kind = 0; kind <= 2; kind++)
            stops.push_back({function, {Int(kind)}, 0});
    }
    ExpectSameRuns(reuse, stops, STOPS);
    ExpectSameRuns(reuse, {{"LiveAfterDeletions", {Int(40)}, 0}});
}

// A list's step of three object lines run as one: merges over nodes of
// one class and of a derived class mixed in, steps of a variable on
// itself, and steps that meet null, a deleted node in each line or a
// target that cannot be assigned, which run from that line item by item;
// and the branches that end a loop's body, taken past their "else" and
// "end" at once.
TEST(FastFormsTest, ListStepsOfThreeLines)
{
    const std::string opcodes = Fixture("programs\\opcodes", "fastforms_opcodes");
    ExpectSameRuns(opcodes, {
        {"LinkSteps", {Int(1), Int(0)}, 0},
        {"LinkSteps", {Int(40), Int(0)}, 0},
        {"LinkSteps", {Int(40), Int(1)}, 0},
        {"LinkSelfSteps", {Int(6)}, 0},
        {"LinkStepNull", {Int(2)}, 0},
        {"LinkStepGone", {Int(3)}, 0},
        {"StepToBase", {Int(5)}, 0},
    });
    ExpectSameRuns(opcodes, {
        {"LinkStepNull", {Int(0)}, 0},
        {"LinkStepNull", {Int(1)}, 0},
        {"LinkStepGone", {Int(0)}, 0},
        {"LinkStepGone", {Int(1)}, 0},
        {"LinkStepGone", {Int(2)}, 0},
    }, STOPS);
    ExpectSameRuns(opcodes, {{"LinkStepFixed", {}, 0}}, STOPS);
    // "x.m = null" run as one line.
    ExpectSameRuns(opcodes, {
        {"LinkCut", {Int(0)}, 0},
        {"LinkCut", {Int(1)}, 0},
        {"LinkCut", {Int(3)}, 0},
    });
    ExpectSameRuns(opcodes, {{"LinkCut", {Int(2)}, 0}}, STOPS);
    // The jump-only lines after a body's last line, taken at once.
    ExpectSameRuns(opcodes, {
        {"EndsTogether", {Int(0)}, 0},
        {"EndsTogether", {Int(9)}, 0},
        {"EndsTogether", {Int(40)}, 0},
    });
}

// Calls of the running row on "this" with one Integer argument, taken as
// one item once they recur: each argument form, walks that take the frames
// kept from the first walk, and a walker deleted on its way down (the
// calls after its deletion do not run; it refuses the next call, 3010).
TEST(FastFormsTest, SelfCallsWithOneArgument)
{
    const std::string opcodes = Fixture("programs\\opcodes", "fastforms_selfcalls");
    std::vector<Case> answers, stops;
    for (long long n : {0LL, 1LL, 9LL, 17LL, 23LL, 61LL}) {
        answers.push_back({"SelfCalls", {Int(n), Int(-1)}, 0});
        answers.push_back({"SelfCalls", {Int(n), Int(n + 1)}, 0});
    }
    for (long long at : {1LL, 4LL, 5LL, 20LL, 23LL})
        stops.push_back({"SelfCalls", {Int(23), Int(at)}, 0});
    stops.push_back({"SelfCalls", {Int(61), Int(21)}, 0});
    ExpectSameRuns(opcodes, answers);
    ExpectSameRuns(opcodes, stops, STOPS);
}

// "return "text"" of a literal into the caller's cell and a text result
// moved into a String variable or member: every branch's literal (an empty
// one too), a literal from an Integer function, an Integer into a String,
// and the host's own calls, whose returns go into no cell.
TEST(FastFormsTest, TextReturnsAndAssignments)
{
    std::vector<Case> cases = {{"Words", {Int(0)}, 0}, {"Words", {Int(8)}, 0}};
    for (long long n : {0LL, 1LL, 2LL}) {
        cases.push_back({"Word", {Int(n)}, 0});
        cases.push_back({"Digits", {Int(n + 2)}, 0});
    }
    for (const char* text : {"", "a", "m", "zz"})
        cases.push_back({"TextTest", {Text(text)}, 0});
    const std::string opcodes = Fixture("programs\\opcodes", "fastforms_texts");
    ExpectSameRuns(opcodes, cases);
    ExpectSameRuns(opcodes, {{"TextTest", {}, 0}}, STOPS);
}

// An Integer operand on the cell below it and a literal tested against
// the cell: every kind of cell, remainders and products of every sign, a
// remainder by zero (3012) and an operand the host call left out (3002);
// on a Float cell, sums, differences, products and remainders of Floats
// of both signs and zero.
TEST(FastFormsTest, OperandsOnTheCellBelow)
{
    const std::string opcodes = Fixture("programs\\opcodes", "fastforms_cells");
    std::vector<Case> answers, stops;
    for (long long n : {0LL, 1LL, 5LL, 12LL}) {
        answers.push_back({"CellSteps", {Int(n), Int(4)}, 0});
        answers.push_back({"CellSteps", {Int(n), Int(-3)}, 0});
        stops.push_back({"CellSteps", {Int(n), Int(0)}, 0});
        for (double x : {0.75, -2.5, 0.0})
            answers.push_back({"FloatCellSteps", {Int(n), Float(x)}, 0});
    }
    stops.push_back({"CellSteps", {Int(2)}, 0});
    ExpectSameRuns(opcodes, answers);
    ExpectSameRuns(opcodes, stops, STOPS);
}

// Integer locals kept in the frame's slots (release build) against their
// holders: loops over them, assignments between them, locals beside them
// that need their holders (a member call on one, a general assignment),
// reads after the loops by general items, a recursion whose depths keep
// their own, a function whose locals start again at each call, the whole
// Integer lines meeting an operand without a holder, element reads into
// such locals (out of the range and from a missing array too), and a
// division by zero inside such a loop.
TEST(FastFormsTest, IntegerLocalsInTheFrame)
{
    const std::string opcodes = Fixture("programs\\opcodes", "fastforms_locals");
    std::vector<Case> cases = {
        {"LocalSlots", {Int(0)}, 0},
        {"LocalSlots", {Int(1)}, 0},
        {"LocalSlots", {Int(9)}, 0},
        {"LocalDepths", {Int(5)}, 0},
        {"LocalsTwice", {Int(3)}, 0},
        {"LocalCopies", {Int(0)}, 0},
        {"LocalCopies", {Int(7)}, 0},
    };
    for (int which = 0; which < 4; which++)
        cases.push_back({"LocalsMissing", {Int(which), Int(2)}, 0});
    ExpectSameRuns(opcodes, cases);
    cases.clear();
    for (int which = 0; which < 4; which++)
        cases.push_back({"LocalsMissing", {Int(which)}, 0});
    ExpectSameRuns(opcodes, cases, STOPS);
    cases.clear();
    for (int options : {0, 16}) {
        for (long long at : {0LL, 3LL, 4LL, -1LL})
            cases.push_back({"LocalElements", {Int(at), Int(0)}, options});
        cases.push_back({"LocalElements", {Int(1), Int(1)}, options});
    }
    ExpectSameRuns(opcodes, cases, EITHER);
    ExpectSameRuns(Fixture("programs\\errors", "fastforms_locals_errors"), {
        {"DivideInLocalLoop", {}, 0},
    }, STOPS);
}

// Loops whose body is one Integer line of locals kept in the frame, their
// step, test and body each on its slots in the release build: every
// assignment kind and operand, bounds the body moves or a holder keeps,
// steps both ways and past the Integer's range, loops that run no turn,
// one and many.
TEST(FastFormsTest, OneLineLoopsOfFrameLocals)
{
    std::vector<Case> cases;
    for (int which = 0; which < 8; which++) {
        for (long long n : {-1LL, 0LL, 1LL, 7LL, 70LL})
            cases.push_back({"OneLineLoops", {Int(which), Int(n)}, 0});
    }
    cases.push_back({"OneLineLoops", {Int(5), Int(9223372036854775000LL)}, 0});
    cases.push_back({"OneLineLoops", {Int(5), Int(4000000000000000000LL)}, 0});
    ExpectSameRuns(Fixture("programs\\opcodes", "fastforms_onelineloops"), cases);
}

// Loops whose body is one line of frame locals that leads back to the step
// (the release and the diagnostic build run their rounds in the step's
// handler): while and for loops, every kind of body line, bounds the body
// moves, rounds none, one and many, sums past the Integer's range; and
// calls that pass a parameter as no Integer or not at all, whose lines read
// the holders instead.
TEST(FastFormsTest, RoundsOfOneLineLoops)
{
    const std::string opcodes = Fixture("programs\\opcodes", "fastforms_onelinerounds");
    std::vector<Case> cases;
    for (int which = 0; which < 8; which++) {
        for (long long n : {-2LL, 1LL, 9LL}) {
            for (long long k : {-3LL, 4LL, 4000000000000000000LL})
                cases.push_back({"OneLineRounds", {Int(which), Int(n), Int(k)}, 0});
        }
    }
    ExpectSameRuns(opcodes, cases);
    ExpectSameRuns(opcodes, {
        {"OneLineRounds", {Int(0), Int(5), Float(2.5)}, 0},
        {"OneLineRounds", {Int(4), Float(6.0), Int(3)}, 0},
        {"OneLineRounds", {Int(5), Int(7)}, 0},
        {"OneLineRounds", {Int(1)}, 0},
    }, EITHER);
}

// Literal steps of Integer locals kept in the frame and their tests against
// each other and literals (release build: the slots in the row).
TEST(FastFormsTest, LocalStepsAndTests)
{
    std::vector<Case> cases;
    for (long long n : {0LL, 1LL, 5LL, 12LL}) {
        for (long long k : {-1LL, 0LL, 3LL})
            cases.push_back({"LocalStepsAndTests", {Int(n), Int(k)}, 0});
    }
    ExpectSameRuns(Fixture("programs\\opcodes", "fastforms_localsteps"), cases);
}

// Tests of Integer locals against Integer parameters read from the frame
// (release build: both in the frame's slots), in loops whose step runs on
// into the test and in their bodies; and the same lines in calls that pass
// a parameter as no Integer or not at all, which read the holders instead.
TEST(FastFormsTest, ParameterBoundsInTheFrame)
{
    const std::string opcodes = Fixture("programs\\opcodes", "fastforms_parambounds");
    std::vector<Case> cases;
    for (long long n : {-3LL, 0LL, 1LL, 6LL}) {
        for (long long k : {-4LL, 0LL, 2LL, 9LL})
            cases.push_back({"ParamBoundLoops", {Int(n), Int(k)}, 0});
    }
    ExpectSameRuns(opcodes, cases);
    ExpectSameRuns(opcodes, {
        {"ParamBoundLoops", {Float(2.5), Int(1)}, 0},
        {"ParamBoundLoops", {Int(4), Float(-1.0)}, 0},
        {"ParamBoundLoops", {Int(4)}, 0},
        {"ParamBoundLoops", {}, 0},
    }, EITHER);
}

// "k = i + j", "k += i * j" and the like of Integer locals kept in the frame
// (release build: target and operands from the row): operands that are
// locals, parameters and literals on either side, the target among them,
// every operation and assignment kind, products past the Integer's range;
// called from the host and by quick calls from a loop, and with a
// parameter passed as no Integer or not at all, which reads the holders
// (after calls that left other values in the frame).
TEST(FastFormsTest, LocalSumsInTheFrame)
{
    const std::string opcodes = Fixture("programs\\opcodes", "fastforms_localsums");
    std::vector<Case> cases;
    for (long long n : {0LL, 1LL, 5LL}) {
        for (long long k : {-3LL, 0LL, 4LL, 4000000000000000000LL})
            cases.push_back({"LocalSums", {Int(n), Int(k)}, 0});
    }
    cases.push_back({"LocalSumCalls", {Int(0)}, 0});
    cases.push_back({"LocalSumCalls", {Int(6)}, 0});
    ExpectSameRuns(opcodes, cases);
    // After calls that left other values in the frame's slots.
    ExpectSameRuns(opcodes, {
        {"LocalSums", {Int(3), Float(2.5)}, 0, "LocalSumCalls6"},
        {"LocalSums", {Float(3.0), Int(-2)}, 0, "LocalSumCalls6"},
        {"LocalSums", {Int(4)}, 0, "LocalSumCalls6"},
        {"LocalSumOfParams", {Int(4)}, 0, "LocalSumCalls6"},
    }, EITHER);
}

// Calls of functions that take Integers only, read from the frame, with no
// locals but Integers kept there and a number result (the release build's
// quick known call): in expressions, on receivers of one class in turns
// and of a class that overrides the row, one call site meeting its own
// part and other objects in turns, with the callee's locals starting
// again at every call; a receiver deleted between calls (3010), a division
// by zero inside the callee (3012), two such functions calling each other
// (their frames busy in turn) and running into the recursion limit (3023).
TEST(FastFormsTest, QuickKnownCalls)
{
    const std::string opcodes = Fixture("programs\\opcodes", "fastforms_quickcalls");
    ExpectSameRuns(opcodes, {
        {"WeightCalls", {Int(0)}, 0},
        {"CallPairs", {Int(6)}, 0},
        {"MixedWeightCalls", {Int(0)}, 0},
    });
    ExpectSameRuns(opcodes, {
        {"WeightCalls", {Int(1)}, 0},
        {"WeightCalls", {Int(2)}, 0},
        {"CallPairs", {Int(-1)}, 0},
    }, STOPS);
}

// Quick known calls of functions that end without a return (of no result
// and of an Integer one, whose caller reads 0), a receiver deleted inside
// such a call (its deletion waits for the call's end; the next call meets
// it gone, 3010), a division by zero inside one (3012), and a row whose
// frame is entered by the general call (named through its base part) and
// the quick one in turns.
TEST(FastFormsTest, CallsEndingWithoutReturn)
{
    const std::string opcodes = Fixture("programs\\opcodes", "fastforms_callends");
    ExpectSameRuns(opcodes, {{"EndsAndEntries", {Int(0)}, 0}});
    const std::vector<Case> stops = {
        {"EndsAndEntries", {Int(1)}, 0},
        {"EndsAndEntries", {Int(2)}, 0},
    };
    ExpectSameRuns(opcodes, stops, STOPS);
#if MIVOKA_DIAGNOSTIC
    for (const Case& c : stops) {
        const Outcome run = RunOnce(opcodes, c);
        const char* code = c.args[0].GetInteger() == 1 ? "3010" : "3012";
        EXPECT_NE(run.records.find(code), std::string::npos) << Describe(c) << ": " << run.records;
    }
#endif
}

// Quick known calls through a virtual call's override and of functions of
// a String, an object or no result: a base-class function calling an
// overridden one on objects of four classes in turns (the base's own row,
// overrides that take the quick call and one that does not), a receiver
// deleted between calls (3010), a division by zero inside an override
// (3012), and a virtual call recurring into the recursion limit (3023).
TEST(FastFormsTest, QuickCallsThroughOverrides)
{
    const std::string opcodes = Fixture("programs\\opcodes", "fastforms_overrides");
    ExpectSameRuns(opcodes, {{"OverrideCalls", {Int(0)}, 0}});
    ExpectSameRuns(opcodes, {
        {"OverrideCalls", {Int(1)}, 0},
        {"OverrideCalls", {Int(2)}, 0},
        {"OverrideCalls", {Int(3)}, 0},
    }, STOPS);
}

// Calls on "this" whose arguments are Integer operands of the caller (they
// go straight into the callee's frame, and in the diagnostic build into its
// holders too, once the call is noted as quick): two to four
// arguments of locals, parameters, literals and a member, a row an override
// runs on an object of the derived class, two rows calling each other into
// nested frames and into the recursion limit (3023), a division by zero in
// a callee (3012), and an argument the host left out after calls that
// passed it (3002).
TEST(FastFormsTest, CallsOnThisWithOperandArguments)
{
    const std::string opcodes = Fixture("programs\\opcodes", "fastforms_thiscalls");
    ExpectSameRuns(opcodes, {
        {"ThisCallCalls", {Int(0), Int(0)}, 0},
        {"ThisCallCalls", {Int(0), Int(1)}, 0},
        {"ThisCallCalls", {Int(0), Int(4)}, 0},
        {"ThisCallCalls", {Int(1), Int(3)}, 0},
        {"ThisCallOverrides", {}, 0},
        {"ThisCallZig", {Int(0)}, 0},
        {"ThisCallZig", {Int(1)}, 0},
        {"ThisCallZig", {Int(6)}, 0},
        {"ThisCallMissing", {Int(7), Int(8)}, 0, "ThisCallMissingFirst"},
    });
    ExpectSameRuns(opcodes, {
        {"ThisCallCalls", {Int(2), Int(3)}, 0},
        {"ThisCallZig", {Int(-1)}, 0},
        {"ThisCallMissing", {Int(7)}, 0, "ThisCallMissingFirst"},
    }, STOPS);
}

// Calls on "this" of small rows of Integer parameters whose lines only
// assign Integer expressions to Integer locals and return one (the release
// build evaluates them in the caller, without entering their frames),
// beside rows of other shapes: loops of such calls of both signs and a
// negative divisor, divisions by zero inside the callee (3012) from a
// parameter and from a local, and a recursion calling one at every depth
// into the recursion limit (3023), where the objects made after each call
// show the depth that stopped.
TEST(FastFormsTest, SmallCallsEvaluatedInTheCaller)
{
    const std::string opcodes = Fixture("programs\\opcodes", "fastforms_purecalls");
    ExpectSameRuns(opcodes, {
        {"PureCalls", {Int(1), Int(6), Int(3)}, 0},
        {"PureCalls", {Int(1), Int(9), Int(-2)}, 0},
        {"PureCalls", {Int(2), Int(40), Int(25)}, 0},
        {"PureShapeAlone", {Int(3), Int(4)}, 0, "PureShapeFirst"},
        {"PureShapeAlone", {Int(-5), Int(2)}, 0, "PureShapeFirst"},
    });
    ExpectSameRuns(opcodes, {
        {"PureCalls", {Int(-3), Int(5), Int(3)}, 0},
        {"PureCalls", {Int(-3), Int(5), Int(0)}, 0},
        {"PureCalls", {Int(5), Int(12), Int(4)}, 0},
        {"PureShapeAlone", {Int(-1), Int(0)}, 0, "PureShapeFirst"},
        {"PureShapeAlone", {Int(0), Int(-1)}, 0, "PureShapeFirst"},
        {"PureDeep", {Int(0)}, 0},
    }, STOPS);
}

// Calls on object variables the frame makes whose arguments are Integer
// operands of the caller (the release build passes them straight into the
// callee's frame): String results short and long, Integer, Float and no
// results, a row a derived class overrides, a division by zero in a callee
// (3012), the variable's object deleted through a member that holds it,
// a callee recurring into the recursion limit (3023) and an argument the
// host left out after calls that passed it (3002).
TEST(FastFormsTest, CallsOnVariablesWithOperandArguments)
{
    const std::string opcodes = Fixture("programs\\opcodes", "fastforms_varcalls");
    ExpectSameRuns(opcodes, {
        {"VarCalls", {Int(0), Int(0)}, 0},
        {"VarCalls", {Int(0), Int(1)}, 0},
        {"VarCalls", {Int(0), Int(9)}, 0},
        {"VarCalls", {Int(0), Int(45)}, 0},
        {"VarCallMissing", {Int(7), Int(8)}, 0, "VarCallMissingFirst"},
    });
    ExpectSameRuns(opcodes, {
        {"VarCalls", {Int(1), Int(6)}, 0},
        {"VarCalls", {Int(3), Int(2)}, 0},
        {"VarCallMissing", {Int(7)}, 0, "VarCallMissingFirst"},
    }, STOPS);
    ExpectSameRuns(opcodes, {{"VarCalls", {Int(2), Int(6)}, 0}}, EITHER);
}

// Calls on an object variable that a loop walks along a ring of objects of
// six classes, of a base-class row that calls an overridden row on "this"
// with no arguments, each argument a bit operation of Integer operands
// (the release build passes it straight into the callee's frame once the
// variable's object is found alive): the ring walked zero to forty rounds,
// beside a variable the frame makes and another outside the ring; an
// object deleted between calls and another made after it (3010), the
// walking variable emptied (3002), a division by zero in an override
// (3012), the walked object deleted inside its own call and called again
// in the same line (3010) and a call of no arguments recurring into the
// recursion limit (3023).
TEST(FastFormsTest, CallsOnWalkedVariables)
{
    const std::string opcodes = Fixture("programs\\opcodes", "fastforms_figures");
    ExpectSameRuns(opcodes, {
        {"FigureCalls", {Int(0), Int(0)}, 0},
        {"FigureCalls", {Int(0), Int(1)}, 0},
        {"FigureCalls", {Int(0), Int(7)}, 0},
        {"FigureCalls", {Int(0), Int(40)}, 0},
    });
    const struct {
        long long which;
        const char* code;
    } stops[] = {{1, "3010"}, {2, "3002"}, {3, "3012"}, {4, "3010"}, {5, "3023"}};
    for (const auto& stop : stops) {
        const Case c = {"FigureCalls", {Int(stop.which), Int(20)}, 0};
        ExpectSameRuns(opcodes, {c}, STOPS);
        const Outcome run = RunOnce(opcodes, c);
        EXPECT_NE(run.records.find(stop.code), std::string::npos)
            << Describe(c) << ": " << run.records;
    }
}

// Recursions on "this" whose argument is a parameter with a literal added
// or subtracted (the release build takes the argument from the frame's
// slot): at the start of a line and inside one, of both signs and past the
// Integer's range, into the recursion limit (3023), and from the host with
// a Float, a text or no argument (the frame then reads its holder; 3002).
TEST(FastFormsTest, RecursionsStepping)
{
    const std::string opcodes = Fixture("programs\\opcodes", "fastforms_stepcalls");
    std::vector<Case> answers;
    for (long long n : {0LL, 1LL, 2LL, 7LL, -3LL, 9223372036854775806LL, -9223372036854775807LL})
        answers.push_back({"StepCalls", {Int(n), Int(0)}, 0});
    for (const SValue& n : {Int(0), Int(6), Int(-2), Float(5.0), Float(4.5), Text("6")})
        answers.push_back({"StepDown", {n}, 0});
    ExpectSameRuns(opcodes, answers);
    ExpectSameRuns(opcodes, {{"StepDown", {Text("x")}, 0}}, EITHER);
    ExpectSameRuns(opcodes, {{"StepCalls", {Int(3), Int(1)}, 0}, {"StepDown", {}, 0}}, STOPS);
}

// Tests whose true way returns an Integer operand, "if n < 2 / return n"
// (the release build returns from the test at once): of a parameter, a
// local and a literal, either way of the test, into an Integer and into a
// Float result, from the host with a Float, a text or no argument (the
// frame then reads its holders), recursions into the recursion limit
// (3023) and a known call that fails after its test (3012).
TEST(FastFormsTest, TestsReturningAtOnce)
{
    const std::string opcodes = Fixture("programs\\opcodes", "fastforms_testreturns");
    std::vector<Case> answers, stops;
    for (const SValue& n : {Int(0), Int(1), Int(2), Int(11), Int(-4), Float(6.0), Text("7")})
        answers.push_back({"Pairs", {n}, 0});
    for (long long n : {-5LL, 0LL, 1LL, 3LL, 9LL}) {
        answers.push_back({"Limited", {Int(n), Int(7)}, 0});
        answers.push_back({"HalfOver", {Int(n)}, 0});
        answers.push_back({"Levels", {Int(n < 0 ? 0 : n * 10)}, 0});
    }
    answers.push_back({"CallDivides", {Int(2)}, 0});
    stops.push_back({"CallDivides", {Int(3)}, 0});
    stops.push_back({"CallDivides", {Int(9)}, 0});
    stops.push_back({"Levels", {Int(150)}, 0});
    stops.push_back({"Levels", {Int(-1)}, 0});
    stops.push_back({"Pairs", {}, 0});
    ExpectSameRuns(opcodes, answers);
    ExpectSameRuns(opcodes, stops, STOPS);
}

// Returns whose last step is a sum of two cells or a literal added to or
// subtracted from one (the release build returns the sum at once): Integers
// of both signs and past the Integer's range, a Float among them, into an
// Integer and into a Float result.
TEST(FastFormsTest, SumsReturnedAtOnce)
{
    std::vector<Case> cases;
    for (long long a : {0LL, 3LL, -7LL, 4611686018427387903LL, -4611686018427387904LL}) {
        for (long long b : {1LL, -2LL, 4611686018427387904LL})
            cases.push_back({"ReturnSteps", {Int(a), Int(b)}, 0});
    }
    ExpectSameRuns(Fixture("programs\\opcodes", "fastforms_returnsteps"), cases);
}

// Returns whose last step is a division (the release build returns the
// quotient at once): of Integer and Float cells of both signs, into a Float
// and into an Integer result, of a text, and by a zero (3012).
TEST(FastFormsTest, QuotientsReturnedAtOnce)
{
    const std::string opcodes = Fixture("programs\\opcodes", "fastforms_quotients");
    std::vector<Case> answers, stops;
    for (long long a : {0LL, 3LL, -7LL, 9007199254740993LL}) {
        for (long long b : {1LL, -2LL, 5LL})
            answers.push_back({"Quotients", {Int(a), Int(b)}, 0});
        stops.push_back({"Quotients", {Int(a), Int(0)}, 0});
        stops.push_back({"QuotientAlone", {Int(a), Int(0)}, 0});
    }
    ExpectSameRuns(opcodes, answers);
    ExpectSameRuns(opcodes, stops, STOPS);
}

// Recursions that pass objects, taken as quick calls once they recur:
// trees grown by a function of an object result (and one that returns
// none), counted, weighed (an object and Integers passed together) and
// freed, a Twig passed for a Leaf (its part found by the general call),
// and the stops a walk meets: a node deleted before it is passed (3010),
// the recursion limit (3023), a walker deleted on its way down (its calls
// after the deletion do not run); chains of nodes of object members only
// and of nodes with Integer and Float members in their blocks (both built
// in one pass) made, counted, cut by a deletion (3010) and left; a walk
// whose Integer locals, kept in the frame, start at 0 at every call; and
// calls of another row that pass objects, one of them deleted (3010).
TEST(FastFormsTest, RecursionsPassingObjects)
{
    const std::string opcodes = Fixture("programs\\opcodes", "fastforms_walks");
    std::vector<Case> answers, stops;
    for (long long depth : {0LL, 1LL, 2LL, 5LL}) {
        answers.push_back({"Walks", {Int(0), Int(depth)}, 0});
        answers.push_back({"Walks", {Int(1), Int(depth)}, 0});
        answers.push_back({"Walks", {Int(4), Int(depth)}, 0});
    }
    for (long long depth : {1LL, 2LL, 5LL})
        stops.push_back({"Walks", {Int(2), Int(depth)}, 0});
    stops.push_back({"Walks", {Int(3), Int(2)}, 0});
    for (long long n : {1LL, 2LL, 7LL})
        answers.push_back({"Knots", {Int(n), Int(-1)}, 0});
    for (long long cut : {0LL, 3LL})
        stops.push_back({"Knots", {Int(7), Int(cut)}, 0});
    for (long long n : {1LL, 2LL, 9LL})
        answers.push_back({"Pebbles", {Int(n), Int(-1)}, 0});
    for (long long depth : {0LL, 1LL, 3LL, 6LL})
        answers.push_back({"Reckonings", {Int(depth)}, 0});
    for (long long n : {1LL, 2LL, 9LL})
        answers.push_back({"Yokes", {Int(n), Int(-1)}, 0});
    for (long long cut : {2LL, 6LL})
        stops.push_back({"Yokes", {Int(9), Int(cut)}, 0});
    for (long long cut : {0LL, 4LL})
        stops.push_back({"Pebbles", {Int(9), Int(cut)}, 0});
    ExpectSameRuns(opcodes, answers);
    ExpectSameRuns(opcodes, stops, STOPS);
#if MIVOKA_DIAGNOSTIC
    for (const Case& c : stops) {
        const Outcome run = RunOnce(opcodes, c);
        const bool gone = c.function == std::string("Knots") || c.function == std::string("Pebbles") ||
                          c.function == std::string("Yokes") || c.args[0].GetInteger() == 2;
        const char* code = gone ? "3010" : "3023";
        EXPECT_NE(run.records.find(code), std::string::npos) << Describe(c) << ": " << run.records;
    }
#endif
}

// Object results and objects just made, assigned at once where the frame
// found them alive at the present removal count: trees of Leaves and of
// Twigs returned for Leaves grown, weighed and felled, null results
// assigned, and the stops on a result's way to its assignment: a callee
// deleting its argument and returning it, a deleted node passed through a
// call, a deleted node assigned from a variable and just after "new" (all
// 3010), a result into a member made with its object (3004), the recursion
// limit (3023); and members compared with null (the release build's whole
// line) where the member's object or its owner is gone (3010).
TEST(FastFormsTest, ObjectResultsAssigned)
{
    const std::string opcodes = Fixture("programs\\opcodes", "fastforms_results");
    std::vector<Case> answers, stops;
    for (long long depth : {0LL, 1LL, 3LL, 6LL}) {
        answers.push_back({"Results", {Int(0), Int(depth)}, 0});
        answers.push_back({"Results", {Int(1), Int(depth)}, 0});
        answers.push_back({"Results", {Int(2), Int(depth)}, 0});
    }
    answers.push_back({"Results", {Int(9), Int(2)}, 0});
    for (long long which : {3LL, 4LL, 5LL, 6LL, 7LL, 8LL, 10LL, 11LL, 12LL})
        stops.push_back({"Results", {Int(which), Int(3)}, 0});
    ExpectSameRuns(opcodes, answers);
    ExpectSameRuns(opcodes, stops, STOPS);
#if MIVOKA_DIAGNOSTIC
    for (const Case& c : stops) {
        const Outcome run = RunOnce(opcodes, c);
        const long long which = c.args[0].GetInteger();
        const char* code = which == 7 ? "3004" : which == 8 ? "3023" : "3010";
        EXPECT_NE(run.records.find(code), std::string::npos) << Describe(c) << ": " << run.records;
    }
#endif
}

// Calls on "this" between deletions, where the callee takes its caller's
// finding that the object is alive, and deletions of nodes the frame found
// alive at the present count, which make no second look: trees planted,
// tallied and cleared in rounds, and the stops on the way: a node deleted
// twice, a node read or deleted after a callee deleted it (3010), the
// recursion limit with a deletion in every frame (3023). Each run's
// counts of objects made and reported are compared too.
TEST(FastFormsTest, ThisCallsAndDeletionsBetweenThem)
{
    const std::string opcodes = Fixture("programs\\opcodes", "fastforms_felling");
    std::vector<Case> answers, stops;
    for (long long depth : {0LL, 1LL, 2LL, 6LL})
        answers.push_back({"Felling", {Int(0), Int(depth)}, 0});
    for (long long which : {1LL, 2LL, 3LL, 4LL})
        stops.push_back({"Felling", {Int(which), Int(3)}, 0});
    ExpectSameRuns(opcodes, answers);
    ExpectSameRuns(opcodes, stops, STOPS);
    // Depth 6: three trees of 127 nodes tallied, the kept one's 127, and
    // all 508 cleared.
    EXPECT_EQ(38227508, RunOnce(opcodes, answers.back()).result.GetInteger());
#if MIVOKA_DIAGNOSTIC
    for (const Case& c : stops) {
        const Outcome run = RunOnce(opcodes, c);
        const char* code = c.args[0].GetInteger() == 4 ? "3023" : "3010";
        EXPECT_NE(run.records.find(code), std::string::npos) << Describe(c) << ": " << run.records;
    }
#endif
}

// "x = new C" and "delete x" lines, which the release build runs whole:
// every kind of object made and deleted (a derived class into its base's
// variable, a constructor that deletes while its object is made, a
// destructor, an object deleted while its function runs, a chain freed
// node by node), and the stops: a null deleted (3002), an object deleted
// through a second variable (3010), the object a variable makes deleted
// (3003), a new object into such a variable (3004), a deletion twice
// through one variable (3010). The recursion limit with a new object and
// its deletion in every frame is felling's (ThisCallsAndDeletionsBetweenThem).
TEST(FastFormsTest, ObjectsMadeAndDeletedByWholeLines)
{
    const std::string opcodes = Fixture("programs\\opcodes", "fastforms_making");
    ExpectSameRuns(opcodes, {{"Making", {Int(0)}, 0}, {"Chain", {Int(40)}, 0}});
    std::vector<Case> stops;
    for (long long which : {1LL, 2LL, 3LL, 4LL, 5LL})
        stops.push_back({"Making", {Int(which)}, 0});
    ExpectSameRuns(opcodes, stops, STOPS);
    const char* codes[] = {"3002", "3010", "3003", "3004", "3010"};
    for (size_t i = 0; i < stops.size(); i++) {
        const Outcome run = RunOnce(opcodes, stops[i]);
        EXPECT_NE(run.records.find(codes[i]), std::string::npos) << Describe(stops[i]) << ": " << run.records;
    }
    // Four rounds of the crates' 0, 10, 20, 30 and the sappers' 7 in turn,
    // each weighed by 7, and the ghosts' 0, 1, 2, 3; then the husks' marks,
    // 1 + 2 + 3 + 4.
    EXPECT_EQ(101834210, RunOnce(opcodes, {"Making", {Int(0)}, 0}).result.GetInteger());
}

// "return x" of an object variable, which the release build runs whole into
// a caller whose lines run in the same loop: a null, a crate, a derived
// class's object held as its base, one handed up through thirty frames, and
// the stops: a crate deleted before it is returned (3010), the recursion
// limit in a recursion that hands a crate up (3023).
TEST(FastFormsTest, ObjectsReturnedByWholeLines)
{
    const std::string opcodes = Fixture("programs\\opcodes", "fastforms_handing");
    const std::vector<Case> answers = {{"Handing", {Int(0)}, 0}, {"Handing", {Int(1)}, 0},
                                       {"Handing", {Int(3)}, 0}, {"Nesting", {Int(30)}, 0}};
    ExpectSameRuns(opcodes, answers);
    const std::vector<Case> stops = {{"Handing", {Int(2)}, 0}, {"Nesting", {Int(1000000)}, 0}};
    ExpectSameRuns(opcodes, stops, STOPS);
    const char* codes[] = {"3010", "3023"};
    for (size_t i = 0; i < stops.size(); i++) {
        const Outcome run = RunOnce(opcodes, stops[i]);
        EXPECT_NE(run.records.find(codes[i]), std::string::npos) << Describe(stops[i]) << ": " << run.records;
    }
    const long long expected[] = {5, -1, 6, 31};
    for (size_t i = 0; i < answers.size(); i++)
        EXPECT_EQ(expected[i], RunOnce(opcodes, answers[i]).result.GetInteger()) << Describe(answers[i]);
}

// "a.next = F(x)", whose target's reference the release build pushes at
// once from the variable's object found alive: a crate, a derived class's
// crate held as its base, a pile of crates each holding the next, and the
// stops: a null crate (3002), a deleted one (3010), a pile too high for the
// recursion limit (3023).
TEST(FastFormsTest, MemberTargetsOfObjectVariables)
{
    const std::string opcodes = Fixture("programs\\opcodes", "fastforms_targets");
    const std::vector<Case> answers = {{"Linking", {Int(0)}, 0}, {"Linking", {Int(3)}, 0},
                                       {"Piling", {Int(40)}, 0}};
    ExpectSameRuns(opcodes, answers);
    const std::vector<Case> stops = {
        {"Linking", {Int(1)}, 0}, {"Linking", {Int(2)}, 0}, {"Piling", {Int(1000000)}, 0}};
    ExpectSameRuns(opcodes, stops, STOPS);
    const char* codes[] = {"3002", "3010", "3023"};
    for (size_t i = 0; i < stops.size(); i++) {
        const Outcome run = RunOnce(opcodes, stops[i]);
        EXPECT_NE(run.records.find(codes[i]), std::string::npos) << Describe(stops[i]) << ": " << run.records;
    }
    // Each round's crate 5 and its own 0, 1, 2; the pile's 40 + 39 + ... + 0.
    const long long expected[] = {567, 567, 820};
    for (size_t i = 0; i < answers.size(); i++)
        EXPECT_EQ(expected[i], RunOnce(opcodes, answers[i]).result.GetInteger()) << Describe(answers[i]);
}

#if MIVOKA_DIAGNOSTIC
// A frame keeps the count at which it found "this" alive: once the
// thread's list ended (and a new one began; the release build keeps no
// lists) the objects made before are gone, and the next call's "this" is
// looked at again and refused (3010) in both forms, with the same record:
// a call whose argument needs no look, a quick recursion entered from the
// host, a quick call of another row in a loop.
TEST(FastFormsTest, ThisOfAnEndedThreadList)
{
    const std::string opcodes = Fixture("programs\\opcodes", "fastforms_thisends");
    // An Integer argument below 0 is none.
    auto run = [&opcodes](const char* function, long long argument, long long first) {
        ScriptHost host;
        EXPECT_TRUE(host.Load(opcodes)) << host.Errors();
        EXPECT_TRUE(host.Start()) << host.Errors();
        auto call = [&host, function, argument](SValue* got) {
            return argument < 0 ? host.Call(function, {}, got)
                                : host.Call(function, {Int(argument)}, got);
        };
        // Two runs: the second makes its calls the quick way.
        SValue got;
        for (int round = 0; round < 2; round++) {
            EXPECT_TRUE(call(&got)) << function << ": " << host.Errors();
            EXPECT_EQ(first, got.GetInteger()) << function;
        }
        const int32_t thread = (int32_t)GetCurrentThreadId();
        host.App().UnregisterThread(thread);
        host.App().RegisterThread(thread);
        EXPECT_FALSE(call(&got)) << function << " answered " << got.GetInteger();
        return host.Errors();
    };
    const struct {
        const char* function;
        long long argument;
        long long first;
    } cases[] = {
        {"MarksOfNone", -1, 5},
        {"Descent", 4, 4},
        {"Descents", 3, 12},
    };
    for (const auto& c : cases) {
        std::string plain;
        {
            PlainItems on;
            plain = run(c.function, c.argument, c.first);
        }
        const std::string fast = run(c.function, c.argument, c.first);
        EXPECT_NE(plain.find("3010"), std::string::npos) << c.function << ": " << plain;
        EXPECT_EQ(plain, fast) << c.function;
    }
}
#endif

// Lines that end "sum += x * a.Get(j)" (the release build reads the
// element, multiplies and assigns at once): every left operand and
// assignment kind, indexes outside the array with the index check off and
// on, and the stops: a division by zero in the call on the left (3012),
// the recursion limit (3023), an array deleted (3010) or missing (3002).
TEST(FastFormsTest, ElementProductsAssigned)
{
    const std::string opcodes = Fixture("programs\\opcodes", "fastforms_products");
    std::vector<Case> answers, outside, stops;
    for (long long n : {1LL, 4LL, 7LL})
        answers.push_back({"Products", {Int(n), Int(0), Int(-1)}, 0});
    answers.push_back({"ProductsDeep", {Int(0)}, 0});
    answers.push_back({"ProductsDeep", {Int(6)}, 0});
    for (int options : {0, 16}) {
        for (long long k : {1LL, -1LL, 4294967296LL})
            outside.push_back({"Products", {Int(4), Int(k), Int(-1)}, options});
    }
    const std::vector<std::pair<Case, const char*>> stopCodes = {
        {{"Products", {Int(4), Int(0), Int(2)}, 0}, "3012"},
        {{"ProductsDeep", {Int(100000000)}, 0}, "3023"},
        {{"ProductsGone", {Int(0)}, 0}, "3010"},
        {{"ProductsGone", {Int(1)}, 0}, "3002"},
    };
    for (const auto& stop : stopCodes)
        stops.push_back(stop.first);
    ExpectSameRuns(opcodes, answers);
    ExpectSameRuns(opcodes, outside, MIVOKA_DIAGNOSTIC ? EITHER : ANSWERS);
    ExpectSameRuns(opcodes, stops, STOPS);
    for (const auto& stop : stopCodes) {
        const Outcome run = RunOnce(opcodes, stop.first);
        EXPECT_NE(run.records.find(stop.second), std::string::npos)
            << Describe(stop.first) << ": " << run.records;
    }
}

// "a * (b + c)" of three Integer operands (the release build's one item):
// every pair of operations, values past the range, and an operand the host
// left out (3002).
TEST(FastFormsTest, NestedIntegerOperations)
{
    const std::string opcodes = Fixture("programs\\opcodes", "fastforms_nested");
    std::vector<Case> answers;
    for (long long a : {0LL, 3LL, -7LL, 3037000500LL, -9223372036854775807LL}) {
        for (long long b : {1LL, -2LL, 4611686018427387904LL})
            answers.push_back({"Nested", {Int(a), Int(b)}, 0});
    }
    ExpectSameRuns(opcodes, answers);
    const Case missing = {"NestedMissing", {Int(7)}, 0, "NestedFirst"};
    ExpectSameRuns(opcodes, {missing}, STOPS);
    const Outcome run = RunOnce(opcodes, missing);
    EXPECT_NE(run.records.find("3002"), std::string::npos)
        << Describe(missing) << ": " << run.records;
}

}  // namespace
