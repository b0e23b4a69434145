// The recording host the editors' tests run beside: it answers through the
// interface alone and keeps the order of what it was asked.
#include <gtest/gtest.h>

#include "FakeIdeHost.h"

namespace {

TEST(FakeIdeHostTest, RecordsCallsInOrderAndAnswersThroughTheInterface)
{
    idefakes::FakeIdeHost fake;
    fake.activeVersion = "Release";
    // The handles are plain numbers with no window behind them; the test only compares them.
    fake.documentWindows.Add(HWND(0x10));
    fake.documentWindows.Add(HWND(0x20));
    // The index counts from 0, so 1 picks the second window added, 0x20.
    fake.activeDocument = 1;
    // The fields above are set on the fake itself and leave no entry in the call log; the calls
    // below go through this reference.
    IdeHost& host = fake;

    EXPECT_EQ(std::string(host.GetActiveVersion().GetBuffer()), "Release");
    EXPECT_EQ(host.GetActiveDocumentWindow(), HWND(0x20));
    EXPECT_EQ(host.FindDocIndex(HWND(0x10)), 0);
    // A handle that was not added gives -1, and the failed search is still logged.
    EXPECT_EQ(host.FindDocIndex(nullptr), -1);
    EXPECT_EQ(host.GetDoc(5), nullptr);
    EXPECT_EQ(std::string(host.GetPreCodeFolder(1).GetBuffer()), "C:\\Mivoka\\VCG\\UserPreCode\\");
    EXPECT_TRUE(host.GetResourceFolder().IsEmpty()) << "no project is open";
    host.SetStatusText("Ready.");
    host.ClearRecentFiles();

    SArray<PBug*> bugs;
    PBug* bug = new PBug(PBug::KIND_COMPILE, 2321);
    bug->Line = 7;
    bugs.Add(bug);
    host.ShowAlerts(bugs, true);
    EXPECT_EQ(bugs.GetCount(), 0) << "the records were handed over";
    // Stops the test here if the list is empty, since the next line reads element 0.
    ASSERT_EQ(fake.alerts.size(), 1u);
    EXPECT_EQ(fake.alerts[0], "2321:7");

    EXPECT_EQ(fake.Calls(),
              "GetActiveVersion; GetActiveDocumentWindow; FindDocIndex; FindDocIndex; GetDoc(5); "
              "GetPreCodeFolder(1); GetResourceFolder; SetStatusText(Ready.); ClearRecentFiles; "
              "ShowAlerts(1)");
}

}  // namespace
