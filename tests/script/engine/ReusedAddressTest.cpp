// A reference to a deleted object must not reach the object that took its
// memory: the engine hands freed memory to the next object of its size, so
// the address alone cannot tell the two apart.
#include <gtest/gtest.h>

#include <string>

#include "PApp.h"
#include "PBug.h"
#include "EngineTestSupport.h"
#include "ScriptCall.h"
#include "ScriptHost.h"
#include "TestPaths.h"

using namespace scripthost;

namespace {

std::string ReuseProgram()
{
    return enginetest::Private(testpaths::DataDir() + "programs\\reuse", "reuse");
}

struct Stop {
    bool answered = true;
    bool running = true;
    int code = 0;
    int line = 0;   // the diagnostic build's record's
    std::string records;
};

Stop RunKind(const char* function, int kind)
{
    Stop stop;
    ScriptHost host;
    EXPECT_TRUE(host.Load(ReuseProgram())) << host.Errors();
    EXPECT_TRUE(host.Start()) << host.Errors();
    SValue result;
    stop.answered = host.Call(function, {Int(kind)}, &result);
    stop.running = host.App().IsRunning();
#if MIVOKA_DIAGNOSTIC
    stop.code = host.ErrorCount() ? host.ErrorCode(0) : 0;
    if (host.ErrorCount())
        stop.line = host.App().GetBugList().Get(0)->Line;
    stop.records = host.Errors();
#else
    stop.code = host.App().GetStopCode();
    stop.records = std::to_string(stop.code) + " " + host.App().GetStopText().GetBuffer();
#endif
    return stop;
}

// Kind 0 makes nothing after the deletion, 3 an object of another size: the
// ordinary path. Kinds 1 and 2 make one that takes the deleted object's
// memory, of its class and of another of the same size, and must stop as
// the ordinary path does, at its line.
TEST(ReusedAddressTest, ADeletedObjectsReferenceStopsWhereverItsMemoryWent)
{
    const char* const functions[] = {
        "ThroughVariable", "ThroughMember", "PassedOn",       "ThroughParameter",
        "HeldResult",      "ReturnedStale", "ReusedManyTimes", "CalledOn",
        "MemberInRounds",  "OwnerInRounds",
    };
    for (const char* function : functions) {
        const Stop ordinary = RunKind(function, 0);
        EXPECT_FALSE(ordinary.answered) << function;
        EXPECT_EQ(3010, ordinary.code) << function << ": " << ordinary.records;
        for (int kind = 1; kind <= 3; kind++) {
            const Stop stop = RunKind(function, kind);
            EXPECT_FALSE(stop.answered) << function << " kind " << kind;
            EXPECT_FALSE(stop.running) << function << " kind " << kind;
            EXPECT_EQ(3010, stop.code) << function << " kind " << kind << ": " << stop.records;
            EXPECT_EQ(ordinary.line, stop.line) << function << " kind " << kind;
        }
    }
}

// Objects that stay are read as before however many objects of their size
// (in the pools and outside them) are made and deleted around them.
TEST(ReusedAddressTest, LiveObjectsReadAfterDeletionsAroundThem)
{
    for (int rounds : {0, 1, 50}) {
        ScriptHost host;
        ASSERT_TRUE(host.Load(ReuseProgram())) << host.Errors();
        ASSERT_TRUE(host.Start()) << host.Errors();
        SValue result;
        ASSERT_TRUE(host.Call("LiveAfterDeletions", {Int(rounds)}, &result))
            << rounds << ": " << host.Errors();
        EXPECT_EQ(27 * rounds + 10, result.GetInteger()) << rounds;
        EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
    }
}

}  // namespace
