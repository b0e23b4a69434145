// The object browser "Object List" driven by messages inside its modal
// loop: the category buttons, the class list, the name field, OK, Enter
// and Cancel; and which classes each mode offers.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "PApp.h"
#include "PObjectDefinition.h"
#include "PVisualObjects.h"
#include "SdkStartup.h"
#include "VisualEditor.h"

using namespace visualtest;

namespace {

// The script for one browser run: each function is one user action, called with the browser's
// window on its own timer tick. It is a global because a timer procedure has no argument through
// which the caller could pass it.
std::vector<std::function<void(HWND)>> g_steps;
// Index of the next step to run. Once it equals the number of steps, the next tick that still
// finds the window cancels it.
size_t g_next;

// Called by the modal loop's own message dispatch while PVisualObjects::Run blocks. A tick that
// comes before the window exists returns without using up a step.
void CALLBACK Step(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND window = FindWindowA(nullptr, "Object List");
    if (!window)
        return;
    // The script ran out with the window still open. Pressing Cancel ends the modal loop, so a
    // failed expectation cannot leave the test hanging in Run.
    if (g_next >= g_steps.size()) {
        KillTimer(nullptr, id);
        SendMessageA(GetDlgItem(window, PVisualObjects::kCancelId), BM_CLICK, 0, 0);
        return;
    }
    // The index moves on before the step is called, so if a step pumps messages and another tick
    // arrives, that tick takes the next step rather than repeating this one.
    g_steps[g_next++](window);
}

struct Result
{
    bool accepted = false;
    int category = 0;
    std::string cls;
    std::string name;
};

// Opens the browser and returns when it closes. The timer has to be set first, because Run does
// not return until then. The category goes both ways: start goes in, and the category shown at the
// end comes back.
Result RunBrowser(PVisual& visual, bool reference, PObjectDefinition* excluded, int start,
           std::vector<std::function<void(HWND)>> steps)
{
    g_steps = std::move(steps);
    g_next = 0;
    // Without a window the requested id is ignored and SetTimer returns a new one, which KillTimer
    // needs.
    const UINT_PTR timer = SetTimer(nullptr, 0, 30, Step);
    Result result;
    result.category = start;
    PObjectDefinition* cls = nullptr;
    SString name;
    result.accepted = PVisualObjects::Run(&visual, reference, excluded, nullptr, nullptr,
                                          &result.category, &cls, &name);
    // Stops the timer when the steps closed the window themselves. If Step has already killed it,
    // this call does nothing.
    KillTimer(nullptr, timer);
    result.cls = cls ? Text(cls->GetName()) : "";
    result.name = Text(name);
    return result;
}

HWND List(HWND window)
{
    return GetDlgItem(window, PVisualObjects::kListId);
}

// Reads the first column of each row, top to bottom. The control writes into the local buffer, so
// a text is cut after 127 characters.
std::vector<std::string> Rows(HWND window)
{
    std::vector<std::string> rows;
    const int count = int(SendMessageA(List(window), LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[128] = {};
        LVITEMA item = {};
        item.iSubItem = 0;
        item.pszText = text;
        item.cchTextMax = sizeof(text);
        SendMessageA(List(window), LVM_GETITEMTEXTA, WPARAM(i), LPARAM(&item));
        rows.push_back(text);
    }
    return rows;
}

// The match is exact, including case, and the first one wins; -1 means there is none.
int RowOf(HWND window, const char* name)
{
    const std::vector<std::string> rows = Rows(window);
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i] == name)
            return int(i);
    }
    return -1;
}

void SelectRow(HWND window, int row)
{
    LVITEMA item = {};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(List(window), LVM_SETITEMSTATE, WPARAM(row), LPARAM(&item));
}

// TB_CHECKBUTTON only changes how the button looks and sends no command, so the message that
// switches the list has to follow it.
void Category(HWND window, int category)
{
    HWND bar = GetDlgItem(window, PVisualObjects::kBarId);
    SendMessageA(bar, TB_CHECKBUTTON, WPARAM(PVisualObjects::kBarId + category), TRUE);
    // The command as the tool bar sends it on a click.
    SendMessageA(window, 0x8CE4, 0, LPARAM(PVisualObjects::kBarId + category));
}

void Click(HWND window, int id)
{
    SendMessageA(GetDlgItem(window, id), BM_CLICK, 0, 0);
}

// Locals of a test body, such as its Editor, are destroyed before TearDown, so the SDK outlives
// them.
class VisualObjects : public ::testing::Test
{
protected:
    void SetUp() override { InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false); }
    void TearDown() override { UninitSdk(); }
};

}  // namespace

// The two browsers differ only in the reference flag and are asked directly, without a window.
// Main is the excluded class in both, yet it is still offered as a connection.
TEST_F(VisualObjects, ModesOfferTheirClasses)
{
    Editor e;
    PVisualDlg* main = e.visual.CreateClass();
    e.visual.CreateClass();
    PVisualObjects objects(&e.visual, false, main->GetDefinition(), 1, nullptr);
    PVisualObjects links(&e.visual, true, main->GetDefinition(), 1, nullptr);
    struct Case
    {
        const char* cls;
        bool object;
        bool connection;
    };
    const Case cases[] = {
        {"Button", true, true},   {"Timer", true, true},      {"Integer", true, false},
        {"String", true, false},  {"Float", true, false},     {"Dialog", false, true},
        {"Main", false, true},    {"Class1", false, true},    {"Global", false, false},
        {"Void", false, false},
    };
    for (const Case& c : cases) {
        PObjectDefinition* cls = e.Class(c.cls);
        ASSERT_NE(cls, nullptr) << c.cls;
        EXPECT_EQ(objects.Offers(cls), c.object) << c.cls;
        EXPECT_EQ(links.Offers(cls), c.connection) << c.cls;
    }
}

TEST_F(VisualObjects, ChoosingAClassByMessages)
{
    Editor e;
    PVisualDlg* main = e.visual.CreateClass();
    std::vector<std::string> userRows;
    std::vector<std::string> systemRows;
    int buttonRow = -1;
    Result chosen = RunBrowser(e.visual, false, main->GetDefinition(), 99,
                        {[&](HWND w) { systemRows = Rows(w); },
                         [&](HWND w) { Category(w, 13); },
                         [&](HWND w) { userRows = Rows(w); },
                         [&](HWND w) { Category(w, 10); },
                         [&](HWND w) {
                             buttonRow = RowOf(w, "Button");
                             // A list view takes row -1 to mean all rows, so a missing Button must
                             // not reach SelectRow.
                             if (buttonRow >= 0)
                                 SelectRow(w, buttonRow);
                             SetWindowTextA(GetDlgItem(w, PVisualObjects::kNameId), "ok");
                         },
                         [&](HWND w) { Click(w, PVisualObjects::kOkId); }});
    // A start category out of range checks nothing and lists "System".
    EXPECT_FALSE(systemRows.empty());
    // Main is the model's only class here and is the excluded one, so category 13 has nothing to
    // list for an object.
    EXPECT_TRUE(userRows.empty());
    ASSERT_GE(buttonRow, 0);
    EXPECT_TRUE(chosen.accepted);
    EXPECT_EQ(chosen.cls, "Button");
    EXPECT_EQ(chosen.name, "ok");
    EXPECT_EQ(chosen.category, 10);

    // Connections: the model's classes are offered, the class edited too.
    std::vector<std::string> user;
    Result link = RunBrowser(e.visual, true, main->GetDefinition(), 13,
                      {[&](HWND w) { user = Rows(w); },
                       [&](HWND w) { Click(w, PVisualObjects::kOkId); },
                       [&](HWND w) { SelectRow(w, RowOf(w, "Main")); },
                       [&](HWND w) { Click(w, PVisualObjects::kOkId); }});
    EXPECT_EQ(user, std::vector<std::string>{"Main"});
    EXPECT_TRUE(link.accepted);
    // The first OK came before a row was selected. Had it closed the window, the later steps would
    // not have run and the class would be empty.
    EXPECT_EQ(link.cls, "Main");

    // OK without a selected row keeps the window open; Cancel gives nothing
    // but the category shown.
    Result cancelled = RunBrowser(e.visual, false, nullptr, 3,
                           {[&](HWND w) { Click(w, PVisualObjects::kOkId); },
                            [&](HWND w) { Category(w, 5); },
                            [&](HWND w) { Click(w, PVisualObjects::kCancelId); }});
    EXPECT_FALSE(cancelled.accepted);
    // The run started at 3 and switched to 5 before Cancel, so the category comes back even though
    // the choice was dropped.
    EXPECT_EQ(cancelled.category, 5);
}

TEST_F(VisualObjects, CreatingAnObjectThroughTheBrowserHost)
{
    // The document asks the host; the choice's excluded class is the class
    // being edited for a member and none for a local.
    Editor e;
    PVisualDlg* dlg = e.visual.CreateClass();
    PVisualRou* f = e.Function(dlg, "Void", {});
    e.host.acceptObject = true;
    e.host.objectAnswer.cls = e.Class("Timer");
    e.host.objectAnswer.name = "clock";
    e.host.objectAnswer.category = 2;
    // Null class and empty name leave both to the host's answer. The null routine makes this a
    // member, so "clock" becomes "m_clock"; the call with a routine below keeps "clock".
    PVisualObj* member = e.visual.CreateObject(dlg, nullptr, false, nullptr, "", false);
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(Text(member->GetName()), "m_clock");
    EXPECT_EQ(e.visual.GetBrowserCategory(), 2);
    PVisualObj* local = e.visual.CreateObject(dlg, f, false, nullptr, "", false);
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(Text(local->GetName()), "clock");
    EXPECT_EQ(Trip(e.visual, "browser-created"), "");
}
