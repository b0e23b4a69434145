// The routine properties window driven by messages inside its modal loop:
// combo choices, typed names, BM_CLICK on its buttons.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <windows.h>

#include "PVisualDlg.h"
#include "PVisualObj.h"
#include "PVisualRou.h"
#include "PVisualRouProperty.h"
#include "SdkStartup.h"
#include "VisualEditor.h"
#include "VisualTestSupport.h"

using namespace visualtest;

namespace {

// The steps run one per timer tick inside the window's modal loop; the
// window is found by its title.
std::vector<std::function<void(HWND)>> g_steps;
// Index of the step the next tick will run. It is raised before the step's body starts, so a tick
// that arrives while a step still pumps messages goes on to the next step.
size_t g_next;
// True when a tick found the window still open after the last step, meaning that no step closed
// it.
bool g_ranOut;

// Runs on the test's own thread, called by the message loop of the open window. A tick that comes
// before the window exists returns without using up a step.
void CALLBACK Step(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND window = FindWindowA(nullptr, "Properties");
    if (!window)
        return;
    // The steps are used up and the window is still open. Cancelling it lets Run return, so a test
    // whose steps do not close the window fails instead of hanging.
    if (g_next >= g_steps.size()) {
        KillTimer(nullptr, id);
        g_ranOut = true;
        SendMessageA(GetDlgItem(window, PVisualRouProperty::kCancelId), BM_CLICK, 0, 0);
        return;
    }
    g_steps[g_next++](window);
}

// Blocks until the window closes and returns what Run returned. The steps may capture the caller's
// locals by reference, because the timer is dead before this function returns.
bool RunWindow(PVisual& visual, PVisualDlg* dlg, PVisualRou* routine, bool isEvent,
               VisualSignature* signature, std::vector<std::function<void(HWND)>> steps)
{
    g_steps = std::move(steps);
    g_next = 0;
    g_ranOut = false;
    const UINT_PTR timer = SetTimer(nullptr, 0, 30, Step);
    const bool ok = PVisualRouProperty::Run(&visual, dlg, routine, isEvent, signature, nullptr);
    // Needed when a step closed the window, since the timer is still alive then. If Step has
    // already stopped it, this call merely fails.
    KillTimer(nullptr, timer);
    return ok;
}

// CB_SELECTSTRING with -1 searches from the top for the first item that begins with the text,
// ignoring case. The result is not checked: a text not in the list leaves the selection as it was.
void Choose(HWND window, int id, const char* text)
{
    SendMessageA(GetDlgItem(window, id), CB_SELECTSTRING, WPARAM(-1), LPARAM(text));
}

void Type(HWND window, int id, const char* text)
{
    SetWindowTextA(GetDlgItem(window, id), text);
}

// The message is sent, not posted, so the button's handler has finished when this returns.
void Click(HWND window, int id)
{
    SendMessageA(GetDlgItem(window, id), BM_CLICK, 0, 0);
}

class VisualRouProperty : public ::testing::Test
{
protected:
    void SetUp() override { InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false); }
    void TearDown() override { UninitSdk(); }
};

// Control ids used by the window. Row n, counted from 0, has its name field at kName0 + n and its
// class combo at kType0 + n, so the class of row 2 is control 3202.
const int kReturnCombo = 3001;
const int kName0 = 3100;
const int kType0 = 3200;

}  // namespace

// Fills two rows, swaps them and accepts. Classes and names must move together: "Integer count"
// and "Button target" come back as "Button target" and "Integer count".
TEST_F(VisualRouProperty, NewSignatureIsReadFromTheRows)
{
    RecordingVisualHost host("");
    PVisual visual(&host);
    PVisualDlg* dlg = visual.CreateClass();
    VisualSignature signature;
    const bool ok = RunWindow(visual, dlg, nullptr, false, &signature,
                              {[](HWND w) {
                                   Choose(w, kReturnCombo, "String");
                                   Choose(w, kType0, "Integer");
                                   Type(w, kName0, "count");
                                   Choose(w, kType0 + 1, "Button");
                                   Type(w, kName0 + 1, "target");
                               },
                               // Row 1 moves up: the rows swap.
                               [](HWND w) { Click(w, PVisualRouProperty::kFirstMoveId + 2); },
                               [](HWND w) { Click(w, PVisualRouProperty::kOkId); }});
    ASSERT_TRUE(ok);
    EXPECT_FALSE(g_ranOut);
    EXPECT_EQ(Text(signature.returnClass), "String");
    ASSERT_EQ(signature.paramClasses.GetCount(), 2);
    EXPECT_EQ(Text(signature.paramClasses.Get(0)), "Button");
    EXPECT_EQ(Text(signature.paramNames.Get(0)), "target");
    EXPECT_EQ(Text(signature.paramClasses.Get(1)), "Integer");
    EXPECT_EQ(Text(signature.paramNames.Get(1)), "count");
}

// The parameters are the leading rows with a class: a class after a row
// left at "Void" keeps the window open with the number of that row; names
// are not the window's to test, the routine's naming rule makes them legal.
TEST_F(VisualRouProperty, AGapKeepsTheWindowOpenAndNamesAreTheCallers)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<int, const char*>> rows;  // row, class
        std::vector<std::pair<int, const char*>> names;
        const char* message;                           // null: accepted
        const char* params;                            // classes and names read
    };
    // The message counts rows from 1 while the table counts from 0. With rows 0 and 2 set, the gap
    // is row 1 and is reported as #2.
    const Case cases[] = {
        {"rows 1 and 3 with a gap", {{0, "Integer"}, {2, "String"}}, {},
         "Error: The parameter #2 cannot be Void", ""},
        {"a gap at the first row", {{1, "Integer"}}, {}, "Error: The parameter #1 cannot be Void", ""},
        {"an empty name", {{0, "Integer"}}, {}, nullptr, "Integer[] "},
        {"names in the rows left at Void", {{0, "Integer"}}, {{0, " count "}, {1, "x"}, {5, "y"}},
         nullptr, "Integer[ count ] "},
    };
    for (const Case& c : cases) {
        RecordingVisualHost host("");
        PVisual visual(&host);
        PVisualDlg* dlg = visual.CreateClass();
        VisualSignature signature;
        signature.returnClass = "Void";
        // Only the second step can set this. After an accepted OK the window is gone before the
        // next tick, so that step does not run and the value stays false.
        bool stillOpen = false;
        const bool ok = RunWindow(
            visual, dlg, nullptr, false, &signature,
            {[&c](HWND w) {
                 for (const auto& row : c.rows)
                     Choose(w, kType0 + row.first, row.second);
                 for (const auto& name : c.names)
                     Type(w, kName0 + name.first, name.second);
                 Click(w, PVisualRouProperty::kOkId);
             },
             [&stillOpen](HWND w) {
                 stillOpen = IsWindowVisible(w) != FALSE;
                 Click(w, PVisualRouProperty::kCancelId);
             }});
        // Written as class[name] and a space for each parameter. A refused and then cancelled
        // window must leave the signature without parameters, which gives an empty string.
        std::string params;
        for (int i = 0; i < signature.paramClasses.GetCount(); ++i)
            params += Text(signature.paramClasses.Get(i)) + "[" + Text(signature.paramNames.Get(i)) + "] ";
        EXPECT_EQ(ok, c.message == nullptr) << c.what;
        EXPECT_EQ(stillOpen, c.message != nullptr) << c.what;
        EXPECT_EQ(host.messages.GetCount(), c.message ? 1 : 0) << c.what;
        // The count check above does not end the test, so the message is read only if there is
        // one.
        if (c.message && host.messages.GetCount() > 0) {
            EXPECT_EQ(Text(host.messages.Get(0)), c.message) << c.what;
        }
        EXPECT_EQ(params, c.message ? "" : c.params) << c.what;
    }
}

// What the window hands back is made legal by the routine's naming rule.
TEST(VisualRoutineNames, EmptyAndBlankNamesBecomeTheRulesNames)
{
    Editor e;
    PVisualDlg* dlg = e.visual.CreateClass();
    // An empty name becomes "p" and the class name. A typed name loses its outer blanks, gets a
    // capital first letter and the same prefix, so " count " becomes "pCount".
    PVisualRou* f = e.Function(dlg, "Void", {{"Integer", ""}, {"Integer", " count "}, {"Button", ""}});
    ASSERT_TRUE(f);
    ASSERT_EQ(f->GetParamCount(), 3);
    EXPECT_EQ(Text(f->GetParam(0)->GetName()), "pInteger");
    EXPECT_EQ(Text(f->GetParam(1)->GetName()), "pCount");
    EXPECT_EQ(Text(f->GetParam(2)->GetName()), "pButton");
    EXPECT_EQ(Trip(e.visual, "routine-names"), "");
}

// A parameter that the routine's code uses cannot change its class, while an unused one can.
TEST_F(VisualRouProperty, RowsInUseAreLockedWhenEditing)
{
    RecordingVisualHost host("");
    PVisual visual(&host);
    PVisualDlg* dlg = visual.CreateClass();
    // CreateFunction takes its signature from this prepared answer of the host. The naming rule
    // turns "used" and "free" into "pUsed" and "pFree", the names used below.
    host.acceptRoutine = true;
    host.routineAnswer.returnClass = "Void";
    host.routineAnswer.paramClasses.Add("Integer");
    host.routineAnswer.paramNames.Add("used");
    host.routineAnswer.paramClasses.Add("Integer");
    host.routineAnswer.paramNames.Add("free");
    PVisualRou* routine = visual.CreateFunction(dlg);
    ASSERT_NE(routine, nullptr);
    SStringArray lines;
    lines.Add("@ User");
    // This one line puts pUsed in use; pFree appears in no code.
    lines.Add("pUsed=1");
    visual.RebuildCode(dlg, nullptr, routine, lines);
    ASSERT_EQ(routine->GetCodeCount(), 1);

    VisualSignature signature;
    signature.returnClass = "Void";
    signature.paramClasses.Add("Integer");
    signature.paramNames.Add("pUsed");
    signature.paramClasses.Add("Integer");
    signature.paramNames.Add("pFree");
    // Each flag starts as the opposite of what is expected, so the checks fail if the step never
    // runs.
    bool usedEnabled = true, freeEnabled = false, moveEnabled = true;
    const bool ok = RunWindow(visual, dlg, routine, false, &signature,
                              {[&](HWND w) {
                                   usedEnabled = IsWindowEnabled(GetDlgItem(w, kType0)) != FALSE;
                                   freeEnabled = IsWindowEnabled(GetDlgItem(w, kType0 + 1)) != FALSE;
                                   moveEnabled = IsWindowEnabled(GetDlgItem(
                                                     w, PVisualRouProperty::kFirstMoveId + 1)) != FALSE;
                                   // The unlocked row must also take a new class and hand it back
                                   // through OK.
                                   Choose(w, kType0 + 1, "String");
                                   Click(w, PVisualRouProperty::kOkId);
                               }});
    ASSERT_TRUE(ok);
    EXPECT_FALSE(usedEnabled);
    EXPECT_TRUE(freeEnabled);
    EXPECT_FALSE(moveEnabled);
    ASSERT_EQ(signature.paramClasses.GetCount(), 2);
    EXPECT_EQ(Text(signature.paramClasses.Get(1)), "String");
}
