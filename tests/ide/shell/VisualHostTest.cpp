// The visual document's host in the IDE: what the model reports reaches
// the main window, and a change reaches the document.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeIdeHost.h"
#include "IdeVisualHost.h"
#include "PVisual.h"
#include "PVisualDlg.h"
#include "SMessageBox.h"

using idefakes::FakeIdeHost;

namespace {

std::vector<std::string> g_boxes;

int RecordBox(HWND, const char* text, const char* caption, UINT type)
{
    g_boxes.push_back(std::string(caption ? caption : "") + ": " + (text ? text : ""));
    return IDOK;
}

void CountChange(void* context)
{
    ++*static_cast<int*>(context);
}

bool Called(const FakeIdeHost& ide, const std::string& call)
{
    for (const std::string& line : ide.calls) {
        if (line == call)
            return true;
    }
    return false;
}

}  // namespace

TEST(IdeVisualHost, ReportsReachTheMainWindowAndChangesTheDocument)
{
    SetSdkMessageBoxFunction(RecordBox);
    g_boxes.clear();
    FakeIdeHost ide;
    int changes = 0;
    IdeVisualHost host(&ide, CountChange, &changes);
    PVisual visual(&host);

    PVisualDlg* dlg = visual.CreateClass();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(changes, 1);
    // The background program has no class: every name is free.
    EXPECT_TRUE(Called(ide, "GetApp"));

    // A refused deletion lists nothing and shows its box.
    EXPECT_FALSE(visual.DeleteObject(dlg, dlg->GetDialogObject()));
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0], "Error: The Dialog object cannot be deleted.");

    ASSERT_NE(visual.CreateConstant(dlg, "3", "LIMIT", false), nullptr);
    EXPECT_EQ(changes, 2);
    // Uses go to the main window's find results, lines to its alerts.
    SArray<PVisualCode*> nodes;
    SArray<PVisualRou*> routines;
    host.ShowFindResults("Main.LIMIT", nodes, routines);
    EXPECT_TRUE(Called(ide, "ShowFindResults(Main.LIMIT,0)"));
    host.Alert("a line that could not be read");
    EXPECT_EQ(ide.alerts.size(), 1u);
    // Without a project no resource folder.
    EXPECT_EQ(std::string(host.GetResourceFolder().GetBuffer() ? host.GetResourceFolder().GetBuffer()
                                                                : ""),
              "");
    SetSdkMessageBoxFunction(nullptr);
}
