// The undo history through the engine: a fixture program records states
// through OnAddItem, gets them back through OnUndo and OnRedo, and refuses
// steps from its handlers.
#include <gtest/gtest.h>

#include "PObjectDefinition.h"
#include "ProgramTestSupport.h"
#include "ValueTestSupport.h"

using namespace scripthost;

namespace {

const char kUndoFolder[] = "undo";
using UndoRedoProgramTest = programtest::ProgramTest<kUndoFolder>;

TEST_F(UndoRedoProgramTest, HistoryThroughTheEvents)
{
    programtest::ExpectResults(host, {
        {"Sequence", {}, Text("000-1 11132 11120 11311 uc rc uc ud ub ")},
        {"Limits", {}, Text("11010101 110 32")},
        {"WithoutRedo", {}, Text("0110 ub ")},
        {"Disabled", {}, Text("000001111")},
        {"RecordedValues", {}, Text("u0 u2.5 ")},
        {"Refusals", {}, Text("01001-1 ub ua ua ")},
    });
}

// A handler that resets, adds or drops items while the step that fired it
// runs would leave the position outside the list: those calls are refused.
TEST_F(UndoRedoProgramTest, HandlersCannotChangeTheHistoryUnderTheirStep)
{
    programtest::ExpectResults(host, {
        {"ChangesFromHandlers", {}, Text("1111-110")},
    });
}

}  // namespace

namespace valuetest {
namespace {

using UndoRedoClassTest = ValueClassTest;

// Both builds: the class's rows at their indexes, and a history whose object
// has no handlers records and undoes nothing.
TEST_F(UndoRedoClassTest, RowsAndAHistoryWithoutHandlers)
{
    PObjectDefinition* cls = app->FindDefinitionByName("UndoRedo");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->GetTypeCode(), 0x02554E44u);
    EXPECT_EQ(cls->GetCategory(), 2);
    EXPECT_EQ(cls->GetFunctionCount(), 16);
    PObject* history = Make("UndoRedo");
    EXPECT_EQ(MemberIndex(history, "Undo"), 12);
    EXPECT_EQ(MemberIndex(history, "OnUndo"), 15);

    struct Case {
        const char* member;
        std::vector<Arg> args;
        int64_t want;
    } cases[] = {
        {"AddItem", {}, 0},       {"GetItemCount", {}, 0}, {"GetItem", {}, -1},
        {"Undo", {}, 0},          {"Redo", {}, 0},         {"SubItem", {}, 0},
        {"GetMaxCount", {}, 32},  {"IsEnabled", {}, 1},    {"IsRedoEnabled", {}, 1},
    };
    for (const Case& c : cases) {
        Result got = Call(history, c.member, c.args);
        EXPECT_TRUE(got.ok) << c.member;
        EXPECT_EQ(got.i, c.want) << c.member;
    }
    Call(history, "SetMaxCount", {0});
    EXPECT_EQ(Call(history, "GetMaxCount").i, 1) << "a maximum below 1 is 1";
}

}  // namespace
}  // namespace valuetest
