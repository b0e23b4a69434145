// Control and dialog objects handed to another object with intercept: a
// fixture program makes a dialog and a button, intercepts them itself, then
// lets a second object take them over.
#include <windows.h>

#include <string>

#include "ClassProgramFixture.h"


namespace {

class InterceptTest : public classprogram::ClassProgramTest {
protected:
    InterceptTest() : ClassProgramTest("intercepts") {}

    void SetUp() override
    {
        ClassProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        dialog = Handle(0);
        button = Handle(1);
        ASSERT_TRUE(IsWindow(dialog) && IsWindow(button));
    }

    std::string LogAfterClick() { return LogAfter(button, BM_CLICK, 0, 0); }

    std::string LogAfterResize() { return LogAfter(dialog, WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 250)); }

    HWND dialog = nullptr, button = nullptr;
};

TEST_F(InterceptTest, TheLastInterceptingObjectGetsTheEvents)
{
    EXPECT_EQ("application click;|", LogAfterClick());
    EXPECT_EQ("application size;|", LogAfterResize());
    Answer("HandOver");
    EXPECT_EQ("|watcher click;", LogAfterClick());
    EXPECT_EQ("|watcher size;", LogAfterResize());
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

#if MIVOKA_DIAGNOSTIC
TEST_F(InterceptTest, AnObjectOfAnAutomaticMemberCannotBeTakenOver)
{
    EXPECT_EQ(3007, ErrorOfCall("HandOverFixed"));
}
#endif  // MIVOKA_DIAGNOSTIC

}  // namespace
