// The instruction editor window driven inside its own modal loop through
// the document: OK, Cancel, Enter, Ctrl+Enter and the close box, the kind
// bar and the validity mark, with the owner enabled again after each; the
// help pane (a recording browser control) and the info line.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <windows.h>

#include "FakeWebBrowser.h"
#include "PVisualCodeLine.h"
#include "PVisualInstructionWnd.h"
#include "PVisualObj.h"
#include "PictureProbe.h"
#include "SComboCtrl.h"
#include "SCursor.h"
#include "SKeyboard.h"
#include "SOcxHost.h"
#include "SdkMessages.h"
#include "SdkStartup.h"
#include "TestPaths.h"
#include "VisualEditor.h"
#include "VisualText.h"

using namespace visualtest;

namespace {

// The script of the running edit: Step calls one entry per timer tick with the window. It sits at
// file level, with the variables beside it, because a timer callback gets no context pointer of
// its own.
std::vector<std::function<void(PVisualInstructionWnd*)>> g_steps;
// Index of the step to run next. Edit sets it back to zero before it starts the timer, so a second
// edit in the same test begins with its own first step.
size_t g_next;
// Set when a tick finds the window still modal with no step left, which means the script never
// closed it. Tests expect it false, so a window that ignored OK or Cancel shows up as a failure
// instead of a hang.
bool g_ranOut;
// The window Step drives. SetUp takes it from the fixture's document and TearDown clears it; a
// test that opens a window of another document has to point it there before starting a timer.
PVisualInstructionWnd* g_window;
FakeWebBrowser* g_browser;

// The creation hook SetUp installs for the browser control. It answers requests for IWebBrowser2
// with the fixture's recording object and refuses others as an unregistered class. The pointer
// goes out through QueryInterface, so the caller holds a reference under COM's rules.
HRESULT MakeFakeBrowser(REFCLSID, REFIID iid, HWND, void** control)
{
    if (!IsEqualIID(iid, IID_IWebBrowser2) || !g_browser)
        return REGDB_E_CLASSNOTREG;
    return g_browser->QueryInterface(iid, control);
}

// Runs the script from inside the modal loop. The timer has no window, so the tick is dispatched
// by whatever message loop the thread is in, the editor's own or that of a message box above it.
// This is how steps get to run while EditInstruction has not returned.
void CALLBACK Step(HWND, UINT, UINT_PTR id, DWORD)
{
    // A tick before the loop has begun or after it has ended consumes no step, so the first step
    // meets a window that is already modal.
    if (!g_window || !g_window->IsModal())
        return;
    // Script exhausted with the loop still running: the timer goes first so that this branch runs
    // once, then the loop is cancelled so that EditInstruction returns and the test can report the
    // failure.
    if (g_next >= g_steps.size()) {
        KillTimer(nullptr, id);
        g_ranOut = true;
        g_window->EndModalCancel();
        return;
    }
    // The index moves on before the step is entered. If a step ran a message loop of its own, a
    // tick in there would take the following step and not the same one again.
    g_steps[g_next++](g_window);
}

// A button clicked as the user does: the cursor over it first.
void Click(PVisualInstructionWnd* window, int id)
{
    HWND button = GetDlgItem(window->GetHandle(), id);
    RECT rect;
    GetWindowRect(button, &rect);
    // GetWindowRect gives screen coordinates, which SetCursorPos expects. A button from 100 to 180
    // across puts the cursor at 140.
    SetCursorPos((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    // Sent, not posted: the click has been handled by the time Click returns. The loop itself ends
    // later, after the step has returned to it.
    SendMessageA(button, BM_CLICK, 0, 0);
}

// Posted so that the modal loop fetches the key itself, as it does a typed one; a sent message
// would go straight to the code line's window procedure and bypass the loop. The key is therefore
// handled after the step that posts it has returned, and its effect is for the next step to check.
// Windows delivers timer messages after posted ones, which keeps that order.
void PressEnter(PVisualInstructionWnd* window)
{
    PostMessageA(GetDlgItem(window->GetHandle(), PVisualInstructionWnd::kCodeLineId), WM_KEYDOWN,
                 VK_RETURN, 1);
}

// Reports Ctrl as held. A posted WM_KEYDOWN does not change the keyboard's state, so the modifier
// has to come through the reader hook.
int HoldCtrl()
{
    return SKeyboard::SC_CTRL;
}

// Installed by SetUp so that a key really held down on the machine running the tests does not turn
// Enter into Ctrl+Enter.
int HoldNothing()
{
    return SKeyboard::SC_NONE;
}

// Callback for EnumThreadWindows; found carries the address of the caller's HWND. Nothing is
// written when no visible window has the title, so the caller must start with null. The
// enumeration goes on after a match, and the last match is the one kept.
BOOL CALLBACK FindErrorBox(HWND hwnd, LPARAM found)
{
    char title[32] = {};
    GetWindowTextA(hwnd, title, sizeof title);
    if (std::string(title) == "Error" && IsWindowVisible(hwnd))
        *reinterpret_cast<HWND*>(found) = hwnd;
    return TRUE;
}

// A category button pressed: checked, then its command as the bar sends it.
void ChooseCategory(PVisualInstructionWnd* window, int id)
{
    // TB_CHECKBUTTON changes the button's state without notifying the parent, so the window would
    // not learn of the new category from it. The second message tells it, with the bar's pointer
    // and the button id, and is sent so that the lists can be read as soon as this returns.
    window->GetCategoryBar()->SendMessage(TB_CHECKBUTTON, WPARAM(id), MAKELONG(TRUE, 0));
    SendMessageA(window->GetHandle(), SCM_TOOLBAR,
                 reinterpret_cast<WPARAM>(window->GetCategoryBar()), id);
}

// An entry selected in a list (the list view reports the change itself);
// false when the list has no such entry.
bool SelectEntry(SExListCtrl* list, const char* text)
{
    // The first row whose column 0 equals the text exactly is taken. Without a match the selection
    // stays as it was, so callers check the result before pressing Space.
    for (int i = 0; i < list->GetItemCount(); ++i) {
        if (Text(list->GetItemText(i, 0)) == text) {
            list->SetSelection(i);
            return true;
        }
    }
    return false;
}

// The user picks the selected entry with the Space key.
void PressSpace(SExListCtrl* list)
{
    // Sent directly to the list, so the pick is complete on return and the callers read the
    // changed line in the next statement.
    SendMessageA(list->GetHandle(), WM_KEYDOWN, VK_SPACE, 1);
}

// Column 0 of the rows in the order the list shows them, which for a list that sorts itself is not
// the order of insertion.
std::vector<std::string> Entries(SExListCtrl* list)
{
    std::vector<std::string> texts;
    for (int i = 0; i < list->GetItemCount(); ++i)
        texts.push_back(Text(list->GetItemText(i, 0)));
    return texts;
}

bool Has(const std::vector<std::string>& texts, const char* text)
{
    for (const std::string& entry : texts) {
        if (entry == text)
            return true;
    }
    return false;
}

// ApplyKind receives no id, so the button must be checked before the call; the check alone sends
// no command. With id 2003 an if line becomes a while, as ModalProtocol verifies.
void CheckKind(PVisualInstructionWnd* window, int id)
{
    window->GetKindBar()->SendMessage(TB_CHECKBUTTON, WPARAM(id), MAKELONG(TRUE, 0));
    window->ApplyKind();
}

// Gives each test a document with class dlg and its method f, whose code is an if with one line
// inside. GetCodeAt(0) is "if pX=1", used for kinds and validity, and its child 0 is "pX=2", used
// for inserting. The window is created but not shown; Edit then runs it modally with a script.
class VisualInstructionWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The SDK has to be running before the first window is created, and TearDown ends it last
        // for the same reason.
        InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
        // The browser hook must be in place before CreateInstructionEditor, because the help pane
        // already has its control when that call returns.
        g_browser = &browser;
        SetOcxCreateFunction(MakeFakeBrowser);
        PVisualInstructionWnd::SetModifierReader(HoldNothing);
        // A real, visible window, because the tests check that it is enabled again once the modal
        // loop has ended. The editor is also centred on it, which puts it at the screen's corner.
        owner = CreateWindowExA(0, "STATIC", "owner", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr,
                                nullptr, nullptr, nullptr);
        dlg = e.visual.CreateClass();
        // The parameter declared as x is called pX in code lines, which is why the lines below and
        // the expected texts use that name.
        f = e.Function(dlg, "Void", {{"Integer", "x"}});
        ASSERT_TRUE(f);
        ASSERT_TRUE(e.AddLines(dlg, nullptr, f, {"if pX=1", "pX=2", "end"}));
        // The editor works on the routine being shown: what it lists as members, parameters and
        // return values depends on it. It has to be chosen before a line is edited.
        e.visual.Show(dlg, nullptr, f, false);
        ASSERT_TRUE(e.visual.CreateInstructionEditor(owner));
        g_window = e.visual.GetInstructionEditor();
    }
    void TearDown() override
    {
        // Cleared first, so that a tick arriving during the teardown returns at once instead of
        // touching a window that is going away.
        g_window = nullptr;
        // This hook and the modifier reader are global state that outlives the fixture; left set,
        // they would reach into the next test.
        SetOcxCreateFunction(nullptr);
        PVisualInstructionWnd::SetModifierReader(nullptr);
        DestroyWindow(owner);
        UninitSdk();
    }

    // Edits the line through the document with the window answering steps.
    bool Edit(PVisualCode* node, std::vector<std::function<void(PVisualInstructionWnd*)>> steps)
    {
        // The steps often capture locals of the test by reference. That holds because this method
        // does not return before the loop has ended, and the next edit replaces the old steps
        // before it starts its timer.
        g_steps = std::move(steps);
        g_next = 0;
        g_ranOut = false;
        // Without a window Windows chooses the timer's id, so the returned value is what must be
        // killed. It has to be started before EditInstruction, which blocks until the window
        // closes.
        const UINT_PTR timer = SetTimer(nullptr, 0, 40, Step);
        const bool accepted = e.visual.EditInstruction(node, true, -1);
        // Step stops the timer only when the script runs out; in the normal case it is still
        // ticking here. After a run-out this call finds no timer and has no effect.
        KillTimer(nullptr, timer);
        return accepted;
    }

    // The help pane's control; it outlives the editor that holds it.
    FakeWebBrowser browser;
    // Members are destroyed in reverse order of declaration, so the editor goes before the browser
    // control above it. Swapping the two would leave the help pane with a control that no longer
    // exists.
    Editor e;
    HWND owner = nullptr;
    PVisualDlg* dlg = nullptr;
    PVisualRou* f = nullptr;
};

}  // namespace

// Five ways to leave the loop, tried on the same line: each case turns the if into a while and
// then closes the window. Accepted edits leave VCK_WHILE in the document, cancelled ones VCK_IF.
// As the cases share one document, an accepted edit is undone before the next case.
TEST_F(VisualInstructionWindow, ModalProtocol)
{
    struct Case
    {
        const char* what;
        std::vector<std::function<void(PVisualInstructionWnd*)>> steps;
        bool accepted;
        int kind; // of the line afterwards
    } cases[] = {
        {"OK",
         {[](PVisualInstructionWnd* w) { CheckKind(w, 2003); },
          [](PVisualInstructionWnd* w) { Click(w, PVisualInstructionWnd::kOkId); }},
         true, VCK_WHILE},
        {"Cancel",
         {[](PVisualInstructionWnd* w) { CheckKind(w, 2003); },
          [](PVisualInstructionWnd* w) { Click(w, PVisualInstructionWnd::kCancelId); }},
         false, VCK_IF},
        {"close box",
         {[](PVisualInstructionWnd* w) { CheckKind(w, 2003); },
          [](PVisualInstructionWnd* w) { PostMessageA(w->GetHandle(), WM_CLOSE, 0, 0); }},
         false, VCK_IF},
        {"Enter",
         {[](PVisualInstructionWnd* w) {
              EXPECT_TRUE(IsWindowVisible(w->GetHandle())) << "shown while its loop runs";
              CheckKind(w, 2003);
          },
          PressEnter},
         true, VCK_WHILE},
        {"Ctrl+Enter keeps the window open",
         {[](PVisualInstructionWnd* w) {
              // The reader is consulted when the loop gets to the posted key, after this step has
              // returned. Ctrl therefore stays held until the next step releases it; resetting it
              // here would make the key a plain Enter and accept the line.
              CheckKind(w, 2003);
              PVisualInstructionWnd::SetModifierReader(HoldCtrl);
              PressEnter(w);
          },
          [](PVisualInstructionWnd* w) {
              PVisualInstructionWnd::SetModifierReader(HoldNothing);
              EXPECT_TRUE(w->IsModal()) << "Ctrl+Enter ended the loop";
              EXPECT_TRUE(IsWindowVisible(w->GetHandle()));
              Click(w, PVisualInstructionWnd::kCancelId);
          }},
         false, VCK_IF},
    };
    for (Case& c : cases) {
        PVisualCode* node = f->GetCodeAt(0);
        // The starting point of every case. If the undo of the previous one had not worked, the
        // kind check further down could pass for a line that was never edited.
        ASSERT_EQ(node->GetKind(), VCK_IF) << c.what;
        EXPECT_EQ(Edit(node, c.steps), c.accepted) << c.what;
        EXPECT_FALSE(g_ranOut) << c.what;
        // The same window object serves all cases: it is hidden and no longer modal after an edit,
        // but not destroyed, so the next case can run it again.
        EXPECT_FALSE(g_window->IsModal()) << c.what;
        EXPECT_TRUE(IsWindowEnabled(owner)) << c.what;
        EXPECT_FALSE(IsWindowVisible(g_window->GetHandle())) << c.what;
        EXPECT_EQ(node->GetKind(), c.kind) << c.what;
        // The block stays with the line whatever its kind.
        ASSERT_EQ(node->GetChildCount(), 1) << c.what;
        EXPECT_EQ(Trip(e.visual, "instruction-window"), "") << c.what;
        // Only an accepted edit changed the document. Undoing after a cancelled one would take
        // back something older than this test.
        if (c.accepted) {
            ASSERT_TRUE(f->Undo()) << c.what;
        }
    }
}

// One session with four steps: record the buttons, make the line invalid and press Enter, dismiss
// the message box that comes up, then cancel. The first step does not end the loop, so what it
// recorded is compared after the edit.
TEST_F(VisualInstructionWindow, KindBarAndValidityMarkFollowTheLine)
{
    PVisualCode* node = f->GetCodeAt(0);
    std::vector<std::pair<int, bool>> enabled;
    // Both flags start with the value opposite to the expected one, so a first step that never ran
    // fails the test.
    bool okWhileValid = false;
    bool okWhileInvalid = true;
    EXPECT_FALSE(Edit(node, {[&](PVisualInstructionWnd* w) {
                             SToolBarCtrl* bar = w->GetKindBar();
                             for (int id = 2000; id <= 2007; ++id)
                                 enabled.push_back({id, bar->IsButtonEnabled(id)});
                             okWhileValid = IsWindowEnabled(
                                 GetDlgItem(w->GetHandle(), PVisualInstructionWnd::kOkId));
                             // Two values side by side do not make a line.
                             w->GetNode()->AddConstant("2");
                             // The token was added behind the builder's back, so the window has to
                             // be refreshed before the OK button reflects the invalid line.
                             w->GetBuilder()->Refresh();
                             okWhileInvalid = IsWindowEnabled(
                                 GetDlgItem(w->GetHandle(), PVisualInstructionWnd::kOkId));
                         },
                         [](PVisualInstructionWnd* w) { PressEnter(w); },
                         [](PVisualInstructionWnd* w) {
                             // The message box of an invalid Enter is up: the
                             // window stays open behind it.
                             HWND box = nullptr;
                             // The message box runs its own loop on this thread and that loop
                             // dispatches the timer too, so this step executes while the box is
                             // up. The box belongs to the same thread, which is what the
                             // enumeration covers.
                             EnumThreadWindows(GetCurrentThreadId(), FindErrorBox,
                                               reinterpret_cast<LPARAM>(&box));
                             EXPECT_NE(box, nullptr) << "no message box for an invalid line";
                             // Without an answer the box would stay above the editor and the next
                             // step would act behind it. The answer is posted, so the box closes
                             // after this step has returned.
                             if (box)
                                 PostMessageA(box, WM_COMMAND, IDOK, 0);
                         },
                         [](PVisualInstructionWnd* w) {
                             EXPECT_TRUE(w->IsModal());
                             Click(w, PVisualInstructionWnd::kCancelId);
                         }}));
    EXPECT_FALSE(g_ranOut);
    // An if may become Standard, if, while or return, nothing else.
    const std::vector<std::pair<int, bool>> want = {{2000, true}, {2001, true}, {2002, false},
                                                    {2003, true}, {2004, false}, {2005, false},
                                                    {2006, false}, {2007, true}};
    EXPECT_EQ(enabled, want);
    EXPECT_TRUE(okWhileValid);
    EXPECT_FALSE(okWhileInvalid);
    // Three tokens are pX, = and 1; the if is the line's kind and not a token. The working copy
    // had four after the constant was added, so a count of three shows that it was discarded.
    EXPECT_EQ(node->GetTokenCount(), 3) << "the cancelled edit changed the line";
    EXPECT_TRUE(IsWindowEnabled(owner));
}

// For each category, an entry is selected and picked with Space, and the text it adds is looked
// for in the working copy. Every session ends with Cancel, so each case starts from the same
// "pX=2".
TEST_F(VisualInstructionWindow, ListPicksInsertTheirTokens)
{
    PVisualObj* counter =
        e.visual.CreateObject(dlg, nullptr, false, e.Class("Integer"), "", false);
    ASSERT_TRUE(counter);
    // Names are read back from the document and not written into the table, so the cases do not
    // depend on how the document names its objects.
    const std::string member = Text(counter->GetName());
    // The registry holds the bare name START. The list shows it with a prefix as ID_START, and
    // picking it inserts a call with the bare name again, GetID("START").
    e.visual.GetApp()->GetIdentifiers().Add(SString("START"));
    PVisualObj* limit = e.visual.CreateConstant(dlg, "5", "", false);
    ASSERT_TRUE(limit);
    const std::string constant = Text(limit->GetName());
    const std::string cls = Text(dlg->GetName());
    struct Case
    {
        const char* what;
        int category;
        std::string object;  // the object list's entry, empty for none
        // The member list's entry, empty: the object is picked; "*": its
        // first entry, whose name follows the inserted text.
        std::string member;
        std::string inserted;
    } cases[] = {
        {"own method", PVisualInstructionWnd::kMembers, "", Text(f->GetName()),
         Text(f->GetName()) + "("},
        {"member object", PVisualInstructionWnd::kMembers, member, "", member},
        {"member's method", PVisualInstructionWnd::kMembers, member, "*", member + "."},
        {"parameter", PVisualInstructionWnd::kLocal, "pX", "", "pX"},
        {"class's constant", PVisualInstructionWnd::kConstants, cls, constant, constant},
        {"class's number", PVisualInstructionWnd::kConstants, cls, "ID", cls + ".ID"},
        {"identifier", PVisualInstructionWnd::kIds, "ID_START", "", "GetID(\"START\")"},
    };
    for (const Case& c : cases) {
        std::string line;
        bool listed = false;
        const bool accepted = Edit(f->GetCodeAt(0)->GetChild(0), {[&](PVisualInstructionWnd* w) {
            ChooseCategory(w, c.category);
            SExListCtrl* list = w->GetObjectList();
            if (!c.object.empty()) {
                listed = SelectEntry(list, c.object.c_str());
            } else {
                listed = true;
            }
            std::string inserted = c.inserted;
            // The first method's name is not known in advance, so the expected text is completed
            // here. For an object named a and a first entry b, it grows from "a." to "a.b(".
            if (c.member == "*") {
                list = w->GetMemberList();
                listed = listed && list->GetItemCount() > 0;
                list->SetSelection(0);
                inserted += Text(list->GetItemText(0, 0)) + "(";
            } else if (!c.member.empty()) {
                list = w->GetMemberList();
                listed = listed && SelectEntry(list, c.member.c_str());
            }
            // list is the one selected in last: the member list when the case names a member,
            // otherwise the object list. Space acts on the list that receives it, so the pointer
            // must have been switched by now.
            PressSpace(list);
            line = Text(w->GetNode()->GetLineText(f, VTM_PLAIN, true));
            // A search and not a comparison, since the picked text lands in a line that already
            // has tokens of its own. It must happen before Cancel, while the working copy still
            // holds the change.
            EXPECT_NE(line.find(inserted), std::string::npos) << c.what << ": " << line;
            Click(w, PVisualInstructionWnd::kCancelId);
        }});
        EXPECT_FALSE(accepted) << c.what;
        EXPECT_TRUE(listed) << c.what << ": not in the lists";
        EXPECT_EQ(Text(f->GetCodeAt(0)->GetChild(0)->GetLineText(f, VTM_SOURCE, true)), "pX=2") << c.what;
    }
}

// The member list is read in three states of one session: as the window opens, with "Global"
// selected, and in the resource category with no kind chosen, where it has to be empty.
TEST_F(VisualInstructionWindow, MemberListFollowsTheObjectList)
{
    PVisualRou* event = e.Function(dlg, "Void", {}, true);
    ASSERT_TRUE(event);
    std::vector<std::string> own;
    std::vector<std::string> global;
    std::vector<std::string> afterReopen;
    Edit(f->GetCodeAt(0)->GetChild(0), {[&](PVisualInstructionWnd* w) {
        own = Entries(w->GetMemberList());
        EXPECT_TRUE(SelectEntry(w->GetObjectList(), "Global"));
        global = Entries(w->GetMemberList());
        ChooseCategory(w, PVisualInstructionWnd::kResources);
        EXPECT_TRUE(Entries(w->GetMemberList()).empty());
        Click(w, PVisualInstructionWnd::kCancelId);
    }});
    // The class's own events and methods while nothing is selected.
    EXPECT_TRUE(Has(own, Text(event->GetName()).c_str()));
    EXPECT_TRUE(Has(own, Text(f->GetName()).c_str()));
    // The constructor belongs to the class but is not offered as something a line can call.
    EXPECT_FALSE(Has(own, "Constructor"));
    EXPECT_FALSE(global.empty());
    // These three are kept out of the list while GetID, from the same class, is in it. The filter
    // goes by member and does not hide the class.
    for (const char* internal : {"NewFromID", "GetObjectValue", "SetObjectValue"})
        EXPECT_FALSE(Has(global, internal)) << internal;
    EXPECT_TRUE(Has(global, "GetID"));
    EXPECT_FALSE(Has(global, Text(event->GetName()).c_str())) << "events of another class";
}

// Follows the value list through one call: empty before it, filled once the call to g has an open
// argument, unchanged by its header entry, and finally used to insert a value. The info line is
// read at the same moments to check the call tip.
TEST_F(VisualInstructionWindow, ValueListOffersWhatTheArgumentTakes)
{
    const std::string cls = Text(dlg->GetName());
    // The one parameter has the class itself as its type, so an object of that class fits and the
    // Integer parameter pX of f does not. In the call tip the parameter appears as pOther.
    PVisualRou* g = e.Function(dlg, "Void", {{cls.c_str(), "other"}});
    ASSERT_TRUE(g);
    PVisualObj* peer = e.visual.CreateObject(dlg, nullptr, true, dlg->GetDefinition(), "", false);
    ASSERT_TRUE(peer);
    const std::string peerName = Text(peer->GetName());
    std::vector<std::string> before;
    std::vector<std::string> offered;
    std::string afterHeader;
    std::string tipBefore;
    std::string tip;
    std::string line;
    Edit(f->GetCodeAt(0)->GetChild(0), {[&](PVisualInstructionWnd* w) {
        SComboCtrl* values = w->GetValueList();
        for (int i = 0; i < values->GetCount(); ++i)
            before.push_back(Text(values->GetItemText(i)));
        tipBefore = Text(w->GetInfoText());
        ChooseCategory(w, PVisualInstructionWnd::kMembers);
        EXPECT_TRUE(SelectEntry(w->GetMemberList(), Text(g->GetName()).c_str()));
        // Picking the method inserts its name with the opening bracket and leaves the cursor in
        // the first argument. That is what fills the value list read next.
        PressSpace(w->GetMemberList());
        for (int i = 0; i < values->GetCount(); ++i)
            offered.push_back(Text(values->GetItemText(i)));
        tip = Text(w->GetInfoText());
        // The header entry inserts nothing.
        values->SetCurSel(0);
        // Setting a combo box's selection from code sends no notification, so the message the
        // window reacts to is sent by hand, with the control's pointer as the first parameter.
        SendMessageA(w->GetHandle(), SCM_COMBO + 1, reinterpret_cast<WPARAM>(values), 0);
        afterHeader = Text(w->GetNode()->GetLineText(f, VTM_PLAIN, true));
        // If the peer is missing from the list, the selection stays on the header and the message
        // below inserts nothing; the search for the peer's name at the end then fails.
        for (int i = 0; i < values->GetCount(); ++i) {
            if (Text(values->GetItemText(i)) == peerName)
                values->SetCurSel(i);
        }
        SendMessageA(w->GetHandle(), SCM_COMBO + 1, reinterpret_cast<WPARAM>(values), 0);
        line = Text(w->GetNode()->GetLineText(f, VTM_PLAIN, true));
        // After a pick the list stands on its first entry again, ready for another choice.
        EXPECT_EQ(values->GetCurSel(), 0);
        Click(w, PVisualInstructionWnd::kCancelId);
    }});
    EXPECT_TRUE(before.empty()) << "values offered outside a call";
    EXPECT_EQ(tipBefore, "<i>No functions selected</i>");
    // The call tip: the signature with the argument being filled in bold.
    EXPECT_EQ(tip, cls + "." + Text(g->GetName()) + "(<b>" + cls + " pOther</b>)");
    ASSERT_FALSE(offered.empty());
    EXPECT_EQ(offered[0], " >> Select a value");
    EXPECT_TRUE(Has(offered, "null"));
    EXPECT_TRUE(Has(offered, peerName.c_str()));
    EXPECT_FALSE(Has(offered, "pX")) << "an Integer does not fit";
    EXPECT_EQ(afterHeader.find(peerName), std::string::npos) << afterHeader;
    EXPECT_NE(line.find(Text(g->GetName()) + "(" + peerName), std::string::npos) << line;
}

namespace {

// Includes the header at index 0 whenever there is a list. An empty result means that the cursor
// is not at a place that takes values, so callers test for that before they skip the header.
std::vector<std::string> ValueEntries(PVisualInstructionWnd* window)
{
    std::vector<std::string> texts;
    SComboCtrl* values = window->GetValueList();
    for (int i = 0; i < values->GetCount(); ++i)
        texts.push_back(Text(values->GetItemText(i)));
    return texts;
}

// The value list's entry chosen as the user does; false when it has none.
bool ChooseValue(PVisualInstructionWnd* window, const std::string& text)
{
    SComboCtrl* values = window->GetValueList();
    // Starts at 1 because entry 0 is the header, which is no value. Looking for the header's own
    // text therefore returns false.
    for (int i = 1; i < values->GetCount(); ++i) {
        if (Text(values->GetItemText(i)) == text) {
            values->SetCurSel(i);
            SendMessageA(window->GetHandle(), SCM_COMBO + 1, reinterpret_cast<WPARAM>(values), 0);
            return true;
        }
    }
    return false;
}

// Compares neighbours from index from on, so 1 leaves out the header. std::string compares by
// byte: capitals come before small letters, "A" before "b", whatever the locale. Equal neighbours
// pass, as do lists too short to have a pair.
bool IsByteSorted(const std::vector<std::string>& texts, size_t from)
{
    for (size_t i = from + 1; i < texts.size(); ++i) {
        if (texts[i - 1] > texts[i])
            return false;
    }
    return true;
}

}  // namespace

// Walks the resource category in one session: the kinds, the files of a kind, the file inserted
// into the line, then another kind. Cancel at the end leaves the document's line as it was.
TEST_F(VisualInstructionWindow, ResourcesListTheProjectFilesByKind)
{
    // Two dialogs in an order that is not alphabetical show that the project's order is kept. The
    // .tlb and .tbl files belong to no kind in the list, so they must not add one.
    for (const char* file : {"dialog\\main.dlg", "dialog\\about.dlg", "toolbar\\tools.tlb",
                             "table\\prices.tbl", "image\\logo.png"})
        e.host.resourceFiles.Add(SString(file));
    std::vector<std::string> kinds;
    std::vector<std::string> beforeKind;
    std::vector<std::string> dialogs;
    std::vector<std::string> images;
    std::string firstSelected;
    std::string afterKindPick;
    std::string line;
    Edit(f->GetCodeAt(0)->GetChild(0), {[&](PVisualInstructionWnd* w) {
        const std::string start = Text(w->GetNode()->GetLineText(f, VTM_PLAIN, true));
        ChooseCategory(w, PVisualInstructionWnd::kResources);
        kinds = Entries(w->GetObjectList());
        beforeKind = Entries(w->GetMemberList());
        // A kind is no value: picking it inserts nothing.
        EXPECT_TRUE(SelectEntry(w->GetObjectList(), "Dialog"));
        PressSpace(w->GetObjectList());
        afterKindPick = Text(w->GetNode()->GetLineText(f, VTM_PLAIN, true));
        EXPECT_EQ(afterKindPick, start);
        dialogs = Entries(w->GetMemberList());
        SArray<int> selected;
        // Read before the test selects anything in the member list itself, so it captures the
        // selection the window made when the kind was chosen.
        if (w->GetMemberList()->GetSelectedItems(&selected) > 0)
            firstSelected = Text(w->GetMemberList()->GetItemText(selected.Get(0), 0));
        // The list shows the bare file name, but the pick inserts the project path in quotes:
        // about.dlg becomes "dialog\about.dlg".
        EXPECT_TRUE(SelectEntry(w->GetMemberList(), "about.dlg"));
        PressSpace(w->GetMemberList());
        line = Text(w->GetNode()->GetLineText(f, VTM_PLAIN, true));
        EXPECT_TRUE(SelectEntry(w->GetObjectList(), "Image"));
        images = Entries(w->GetMemberList());
        Click(w, PVisualInstructionWnd::kCancelId);
    }});
    // Exactly the nine kinds a script names; the list sorts them itself.
    std::vector<std::string> want = {"Binary", "DLL",  "Dialog", "Image", "Image List",
                                     "Menu",   "Sound", "Text",  "Wave"};
    // Sorted by byte here, which puts DLL before Dialog since L comes before i. The comparison is
    // then about which kinds are listed and does not depend on the order the control uses. All
    // nine appear although the project has files for two.
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, want);
    EXPECT_TRUE(beforeKind.empty()) << "files before a kind is chosen";
    // The files of the kind in the project tree's order, the first selected.
    EXPECT_EQ(dialogs, (std::vector<std::string>{"main.dlg", "about.dlg"}));
    EXPECT_EQ(firstSelected, "main.dlg");
    EXPECT_EQ(images, (std::vector<std::string>{"logo.png"}));
    // The file goes in as the text a script names it by.
    EXPECT_NE(line.find("\"dialog\\about.dlg\""), std::string::npos) << line;
    EXPECT_EQ(Text(f->GetCodeAt(0)->GetChild(0)->GetLineText(f, VTM_SOURCE, true)), "pX=2");
}

// Each case empties the line, inserts one method call on a new object and reads the values offered
// for its first argument. Depending on the method these are resource files, the two flag values or
// objects of the document.
TEST_F(VisualInstructionWindow, ValueListOffersTheHintsValues)
{
    // The files are added out of order and with an image between them. LoadResource has to offer
    // the three text files and no other, sorted as A.txt, b.txt, "c d.txt".
    for (const char* file : {"text\\b.txt", "image\\logo.png", "text\\c d.txt", "text\\A.txt"})
        e.host.resourceFiles.Add(SString(file));
    PVisualObj* counter = e.visual.CreateObject(dlg, nullptr, false, e.Class("Integer"), "", false);
    ASSERT_TRUE(counter);
    struct Case
    {
        const char* what;
        const char* cls;
        const char* method;
        // The entries after the header; empty: checked below.
        std::vector<std::string> want;
        std::string chosen;  // a value picked afterwards, empty for none
    } cases[] = {
        {"resource files in byte order", "StringArray", "LoadResource",
         {"\"text\\A.txt\"", "\"text\\b.txt\"", "\"text\\c d.txt\""}, "\"text\\c d.txt\""},
        {"a flag keeps its order", "Wave", "SetLoop", {"true", "false"}, "false"},
        {"any object for a pointer", "Array", "Insert", {}, ""},
    };
    for (const Case& c : cases) {
        // The objects of earlier cases stay in the document, since nothing removes them. The last
        // case looks for certain names in the list and does not compare it whole.
        PVisualObj* object = e.visual.CreateObject(dlg, nullptr, false, e.Class(c.cls), "", false);
        ASSERT_TRUE(object) << c.what;
        std::vector<std::string> offered;
        std::string line;
        bool valid = false;
        Edit(f->GetCodeAt(0)->GetChild(0), {[&](PVisualInstructionWnd* w) {
            // A statement of its own: the call alone.
            while (w->GetNode()->GetTokenCount() > 0)
                w->GetNode()->RemoveToken(0);
            w->GetBuilder()->SetCursor(-1);
            EXPECT_TRUE(w->GetBuilder()->InsertCall(object, c.method, nullptr)) << c.what;
            offered = ValueEntries(w);
            if (!c.chosen.empty()) {
                EXPECT_TRUE(ChooseValue(w, c.chosen)) << c.what;
                line = Text(w->GetNode()->GetLineText(f, VTM_SOURCE, true));
                // The call has one argument and the chosen value fills it, so the line must be
                // complete without further input.
                valid = w->IsLineValid();
            }
            Click(w, PVisualInstructionWnd::kCancelId);
        }});
        ASSERT_FALSE(offered.empty()) << c.what;
        EXPECT_EQ(offered[0], " >> Select a value") << c.what;
        // Drops the header. The assertion above has to come first: begin() + 1 is not defined for
        // an empty vector.
        const std::vector<std::string> entries(offered.begin() + 1, offered.end());
        if (!c.want.empty()) {
            EXPECT_EQ(entries, c.want) << c.what;
        }
        if (!c.chosen.empty()) {
            // The closing bracket is part of the search, so the chosen value has to be the whole
            // argument, as in SetLoop(false).
            EXPECT_NE(line.find(std::string(c.method) + "(" + c.chosen + ")"), std::string::npos)
                << c.what << ": " << line;
            EXPECT_TRUE(valid) << c.what << ": " << line;
        }
        if (c.want.empty()) {
            // Every object whatever its class, the parameter too, sorted
            // with the null.
            for (const std::string& name : {Text(counter->GetName()), Text(object->GetName()),
                                            std::string("pX"), std::string("null")})
                EXPECT_TRUE(Has(entries, name.c_str())) << c.what << ": " << name;
            EXPECT_TRUE(IsByteSorted(offered, 1)) << c.what;
        }
    }
}

// A new return line without a value is opened in three routines. Where the return type or the
// event has known answers the list offers them and choosing one completes the line; for a plain
// Integer the list stays empty and disabled.
TEST_F(VisualInstructionWindow, EmptyReturnOffersWhatTheRoutineReturns)
{
    const std::string cls = Text(dlg->GetName());
    // One parameter fits the return type and one does not: pOther has to be offered and the
    // Integer must stay out, as must the Integer object created below.
    PVisualRou* maker = e.Function(dlg, cls.c_str(), {{cls.c_str(), "other"}, {"Integer", "n"}});
    ASSERT_TRUE(maker);
    PVisualRou* counting = e.Function(dlg, "Integer", {});
    ASSERT_TRUE(counting);
    PVisualObj* peer = e.visual.CreateObject(dlg, nullptr, true, dlg->GetDefinition(), "", false);
    ASSERT_TRUE(peer);
    PVisualObj* counter = e.visual.CreateObject(dlg, nullptr, false, e.Class("Integer"), "", false);
    ASSERT_TRUE(counter);
    // Hides the fixture's member of the same name within this test: here it is an object in the
    // document whose handler returns a value, not the help pane's control.
    PVisualObj* browser = e.visual.CreateObject(dlg, nullptr, false, e.Class("Browser"), "", false);
    ASSERT_TRUE(browser);
    PVisualRou* opening = browser->FindHandler("OnBeginOpen");
    ASSERT_TRUE(opening);
    struct Case
    {
        const char* what;
        PVisualObj* object;
        PVisualRou* routine;
        std::vector<std::string> want;  // after the header; empty: no list
        std::string chosen;
        std::string line;  // the accepted line
    } cases[] = {
        {"an object of the class", nullptr, maker,
         {Text(peer->GetName()), "null", "pOther"}, Text(peer->GetName()),
         "return " + Text(peer->GetName())},
        {"an Integer without a hint", nullptr, counting, {}, "", ""},
        {"an event's answer", browser, opening, {"CANCEL", "OK"}, "OK", "return Global.OK"},
    };
    for (const Case& c : cases) {
        // Which values are offered depends on the routine shown, so it is switched before the
        // edit. For the event the owning object is passed as well.
        e.visual.Show(dlg, c.object, c.routine, false);
        // A line that belongs to no routine. Accepting the edit writes the result into this
        // object, where the last check reads it; the document is not changed by these cases.
        PVisualCode line;
        line.SetKind(VCK_RETURN);
        std::vector<std::string> offered;
        bool enabled = false;
        bool valid = false;
        std::vector<std::string> afterChoice;
        const bool accepted = Edit(&line, {[&](PVisualInstructionWnd* w) {
            offered = ValueEntries(w);
            enabled = w->GetValueList()->IsEnabled();
            // This case has nothing to choose: the step cancels and returns, leaving the flags and
            // the second list untouched, and the checks after the edit stop early to match.
            if (c.chosen.empty()) {
                Click(w, PVisualInstructionWnd::kCancelId);
                return;
            }
            EXPECT_TRUE(ChooseValue(w, c.chosen)) << c.what;
            valid = w->IsLineValid();
            // A return with its value has no slot left to fill.
            afterChoice = ValueEntries(w);
            Click(w, PVisualInstructionWnd::kOkId);
        }});
        EXPECT_FALSE(g_ranOut) << c.what;
        if (c.want.empty()) {
            EXPECT_TRUE(offered.empty()) << c.what;
            EXPECT_FALSE(enabled) << c.what;
            continue;
        }
        ASSERT_FALSE(offered.empty()) << c.what;
        EXPECT_EQ(offered[0], " >> Select a value") << c.what;
        EXPECT_EQ(std::vector<std::string>(offered.begin() + 1, offered.end()), c.want) << c.what;
        EXPECT_TRUE(enabled) << c.what;
        EXPECT_TRUE(valid) << c.what;
        EXPECT_TRUE(afterChoice.empty()) << c.what;
        EXPECT_TRUE(accepted) << c.what;
        // The list shows the bare name OK, while the accepted line qualifies it as "return
        // Global.OK".
        EXPECT_EQ(Text(line.GetLineText(c.routine, VTM_SOURCE, true)), c.line) << c.what;
    }
}

// Two editors in turn share a placement key. The first is moved and destroyed, the registry is
// read, and the second has to open at the saved size.
TEST_F(VisualInstructionWindow, PlacementIsKeptBetweenSessions)
{
    // The process id keeps test runs going on at the same time from writing to the same registry
    // key.
    const std::string application = "InstructionPlacement" + std::to_string(GetCurrentProcessId());
    RECT moved = {};
    {
        // The inner scope is needed: the placement is written when the window closes, which
        // happens as this editor is destroyed at the closing brace. Reading the registry inside
        // the scope would come too early.
        Editor first;
        ASSERT_TRUE(first.visual.GetLineEditor());
        // The key has to be set before the window is created, as the saved placement is looked up
        // during creation. The second editor keeps to the same order.
        first.visual.GetInstructionEditor()->SetPlacementKey("MivokaTests", application.c_str());
        ASSERT_TRUE(first.visual.CreateInstructionEditor(owner));
        PVisualInstructionWnd* w = first.visual.GetInstructionEditor();
        RECT start = {};
        w->GetScreenRect(&start);
        w->Move(start.left + 37, start.top + 23, start.right - start.left + 50,
                start.bottom - start.top + 40);
        // Read back from the window and not calculated, because the system may adjust a requested
        // rectangle. This is the rectangle compared with the saved text.
        w->GetScreenRect(&moved);
        ASSERT_NE(moved.left, start.left);
    }
    // What the closing wrote: the moved rectangle.
    const std::string key = "Software\\MivokaTests\\" + application;
    char saved[128] = {};
    DWORD size = sizeof saved;
    EXPECT_EQ(RegGetValueA(HKEY_CURRENT_USER, key.c_str(), "WindowInstruction", RRF_RT_REG_SZ,
                           nullptr, saved, &size),
              ERROR_SUCCESS);
    // A rectangle of 137, 123, 787, 540 gives "7:137,123,787,540,". The closing comma belongs to
    // the comparison: without it a saved bottom of 5401 would match 540. What follows in the value
    // is not checked.
    const std::string prefix = "7:" + std::to_string(moved.left) + "," + std::to_string(moved.top) +
                               "," + std::to_string(moved.right) + "," +
                               std::to_string(moved.bottom) + ",";
    EXPECT_EQ(std::string(saved).substr(0, prefix.size()), prefix);
    Editor second;
    ASSERT_TRUE(second.visual.GetLineEditor());
    PVisualInstructionWnd* w = second.visual.GetInstructionEditor();
    w->SetPlacementKey("MivokaTests", application.c_str());
    ASSERT_TRUE(second.visual.CreateInstructionEditor(owner));
    RECT restored = {};
    w->GetScreenRect(&restored);
    // The size comes back (the position may be pulled into the work area,
    // which Wine's screen here does not hold the wider window in).
    EXPECT_EQ(restored.right - restored.left, moved.right - moved.left);
    EXPECT_EQ(restored.bottom - restored.top, moved.bottom - moved.top);
    EXPECT_FALSE(IsWindowVisible(w->GetHandle())) << "shown before its loop";
    w->ClearPlacement("MivokaTests", application.c_str(), "WindowInstruction");
}

namespace {

RECT ChildRect(HWND parent, HWND child)
{
    RECT rect = {};
    GetWindowRect(child, &rect);
    // With a null source the points are taken as screen coordinates. A RECT is two points in
    // memory, so the count of 2 converts both corners; a child at screen 150 in a parent whose
    // client area starts at 100 ends up at 50.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

HWND HelpPane(PVisualInstructionWnd* w)
{
    return w->GetHelpBrowser()->GetHandle();
}

// The index of the first token of that type (and text, when given) from
// index from on, -1 when the line has none.
int FindToken(PVisualCode* node, int type, const char* text = nullptr, int from = 0)
{
    // from itself is included in the search, so passing the index of a call token finds what
    // follows the call, and passing a match plus one finds the next match.
    for (int i = from; i < node->GetTokenCount(); ++i) {
        const PVisualCode::_PData* token = node->GetToken(i);
        if (token->type == type && (!text || Text(token->text) == text))
            return i;
    }
    return -1;
}

// The mouse moved onto token index of the code line, at a point the line's
// own hit test gives for it (measured: the font differs between prefixes).
bool HoverOver(PVisualInstructionWnd* w, int index)
{
    PVisualCodeLine* line = w->GetCodeLine();
    RECT client = {};
    GetClientRect(line->GetHandle(), &client);
    const int y = client.bottom / 2;
    for (int x = 0; x < client.right; ++x) {
        // Scans the middle row from the left and stops at the first point that belongs to the
        // token. A token beyond the right edge is never hit, and the function then returns false
        // without moving the mouse.
        if (line->HitTest(x, y) != index)
            continue;
        POINT screen = {x, y};
        ClientToScreen(line->GetHandle(), &screen);
        // The real cursor is moved as well as the message sent. Windows reports the mouse as
        // having left a window that tracks it when the cursor is elsewhere, which would clear the
        // hover again.
        SetCursorPos(screen.x, screen.y);
        SendMessageA(line->GetHandle(), WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
        return true;
    }
    return false;
}

// A left click on the help button as the window sees it: down and up on it.
void ClickHelpButton(PVisualInstructionWnd* w)
{
    HWND button = GetDlgItem(w->GetHandle(), PVisualInstructionWnd::kHelpButtonId);
    RECT rect = {};
    GetClientRect(button, &rect);
    const LPARAM at = MAKELPARAM(rect.right / 2, rect.bottom / 2);
    SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, at);
    // The release carries no button flag, since the left button is no longer down, and lies at the
    // same point as the press so that the two make a click.
    SendMessageA(button, WM_LBUTTONUP, 0, at);
}

std::string LastHelpPage(const Editor& e)
{
    // An empty string means that no page has been asked for yet, so a test can tell "no help" from
    // a wrong page without checking the count first.
    const int count = e.host.helpPages.GetCount();
    return count > 0 ? Text(e.host.helpPages.Get(count - 1)) : "";
}

// Cuts every character down to one byte, which is right for plain ASCII such as the blank page's
// address and for nothing beyond it.
std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

}  // namespace

// Checks the layout without running the loop: the positions of the help pane and button are
// derived from their neighbours' rectangles, then the window is enlarged and the same controls are
// measured again.
TEST_F(VisualInstructionWindow, HelpPaneAndButtonLayOutAndFollowTheWindow)
{
    PVisualInstructionWnd* w = g_window;
    const HWND window = w->GetHandle();
    ASSERT_TRUE(w->GetHelpBrowser()->HasBrowser());
    // The style bit is tested because the window itself is still hidden; IsWindowVisible would be
    // false for a child of a hidden parent whatever its own state.
    EXPECT_NE(GetWindowLongA(HelpPane(w), GWL_STYLE) & WS_VISIBLE, 0);
    EXPECT_EQ(browser.silent, VARIANT_FALSE);
    RECT client = {};
    GetClientRect(window, &client);
    const RECT members = ChildRect(window, w->GetMemberList()->GetHandle());
    const RECT info = ChildRect(window, w->GetInfoLine()->GetHandle());
    const HWND button = GetDlgItem(window, PVisualInstructionWnd::kHelpButtonId);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button, w->GetHelpButton()->GetHandle());
    EXPECT_EQ(w->GetHelpButton()->GetCursor(), GetSystemCursorHandle(CURSOR_HAND));
    // The pane under the member list down to 45 pixels above the bottom;
    // the button beside the info line from the left edge.
    const RECT pane = ChildRect(window, HelpPane(w));
    const RECT wantPane = {members.left, members.bottom, client.right, client.bottom - 45};
    EXPECT_TRUE(EqualRect(&pane, &wantPane))
        << pane.left << "," << pane.top << "," << pane.right << "," << pane.bottom;
    const RECT help = ChildRect(window, button);
    const RECT wantHelp = {0, info.top, info.left, info.bottom};
    EXPECT_TRUE(EqualRect(&help, &wantHelp))
        << help.left << "," << help.top << "," << help.right << "," << help.bottom;
    const RECT bar = ChildRect(window, w->GetCategoryBar()->GetHandle());

    // Grown: the pane follows both sides, the category bar the height, the
    // button stays.
    RECT frame = {};
    GetWindowRect(window, &frame);
    const int dx = 120;
    const int dy = 90;
    w->Move(frame.left, frame.top, frame.right - frame.left + dx, frame.bottom - frame.top + dy);
    RECT grown = {};
    GetClientRect(window, &grown);
    // The borders keep their size, so the client area must grow by exactly what the frame did. The
    // expected rectangles below rest on that: a pane bottom of 500 has to become 590.
    ASSERT_EQ(grown.right - client.right, dx);
    ASSERT_EQ(grown.bottom - client.bottom, dy);
    const RECT paneAfter = ChildRect(window, HelpPane(w));
    const RECT wantPaneAfter = {pane.left, pane.top, pane.right + dx, pane.bottom + dy};
    EXPECT_TRUE(EqualRect(&paneAfter, &wantPaneAfter))
        << paneAfter.left << "," << paneAfter.top << "," << paneAfter.right << ","
        << paneAfter.bottom;
    const RECT helpAfter = ChildRect(window, button);
    EXPECT_TRUE(EqualRect(&helpAfter, &help));
    const RECT barAfter = ChildRect(window, w->GetCategoryBar()->GetHandle());
    EXPECT_EQ(barAfter.bottom - bar.bottom, dy);
    EXPECT_EQ(barAfter.top, bar.top);
    w->Move(frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top);
}

// Records which help page each choice in the lists asks for. Members are named with a dot after
// the class, a class's number with a hash sign; identifiers have no page and send the pane to a
// blank one.
TEST_F(VisualInstructionWindow, ListChoicesShowTheirHelpPages)
{
    const std::string cls = Text(dlg->GetName());
    // The list calls the entry "Global", but the page is asked for under the name of the global
    // class's definition, so that name is fetched from the document.
    const std::string global = Text(e.visual.GetApp()->GetGlobalDefinition()->GetName());
    const std::string routine = Text(f->GetName());
    e.visual.GetApp()->GetIdentifiers().Add(SString("START"));
    struct Case
    {
        const char* what;
        int category;
        std::string object;  // the object list's entry, empty for none
        std::string member;  // the member list's entry, empty for none
        std::string page;    // the page asked of the IDE, empty: the blank page
    } cases[] = {
        {"the class, nothing chosen", PVisualInstructionWnd::kMembers, "", "", cls},
        {"a routine of the class", PVisualInstructionWnd::kMembers, "", routine, cls + "." + routine},
        {"a member of Global", PVisualInstructionWnd::kMembers, "Global", "GetID", global + ".GetID"},
        {"a parameter's class", PVisualInstructionWnd::kLocal, "pX", "", "Integer"},
        {"a class's number", PVisualInstructionWnd::kConstants, cls, "ID", cls + "#ID"},
        {"identifiers", PVisualInstructionWnd::kIds, "ID_START", "", ""},
    };
    for (const Case& c : cases) {
        int pagesBefore = 0;
        size_t blanksBefore = 0;
        bool listed = true;
        Edit(f->GetCodeAt(0)->GetChild(0), {[&](PVisualInstructionWnd* w) {
            // Start from another category so that each case's choice is
            // the last help asked for.
            ChooseCategory(w, c.category == PVisualInstructionWnd::kIds
                                  ? PVisualInstructionWnd::kMembers
                                  : PVisualInstructionWnd::kIds);
            // Counted after the switch to the other category, which may ask for help too. The
            // differences checked below then come from this case's choices alone.
            pagesBefore = e.host.helpPages.GetCount();
            blanksBefore = browser.navigations.size();
            ChooseCategory(w, c.category);
            if (!c.object.empty())
                listed = SelectEntry(w->GetObjectList(), c.object.c_str());
            if (!c.member.empty())
                listed = listed && SelectEntry(w->GetMemberList(), c.member.c_str());
            Click(w, PVisualInstructionWnd::kCancelId);
        }});
        EXPECT_TRUE(listed) << c.what << ": not in the lists";
        if (c.page.empty()) {
            EXPECT_EQ(e.host.helpPages.GetCount(), pagesBefore) << c.what;
            // Must stop the test on failure, because the back() calls that follow need a non-empty
            // vector.
            ASSERT_GT(browser.navigations.size(), blanksBefore) << c.what;
            EXPECT_EQ(Narrow(browser.navigations.back()), "about:blank") << c.what;
            // The pane keeps no history of its pages.
            EXPECT_NE(browser.navigationFlags.back(), 0) << c.what;
        } else {
            // More than one page may be asked for on the way, one for the category and one for
            // each selection, so the count only has to rise. What counts is the last page.
            EXPECT_GT(e.host.helpPages.GetCount(), pagesBefore) << c.what;
            EXPECT_EQ(LastHelpPage(e), c.page) << c.what;
            EXPECT_EQ(e.host.helpBrowser, g_window->GetHelpBrowser()) << c.what << ": not the pane";
        }
    }
}

// Builds "pX=f(pX+constant+class.ID)" in the working copy, so one line has every kind of token in
// the table. Each is hovered for its description and asked for with F1; after that come the call
// tip, the help button and a posted F1.
TEST_F(VisualInstructionWindow, InfoLineDescribesTheHoveredTokenAndHelpFollowsTheCursor)
{
    PVisualObj* limit = e.visual.CreateConstant(dlg, "5", "", false);
    ASSERT_TRUE(limit);
    const std::string cls = Text(dlg->GetName());
    const std::string constant = Text(limit->GetName());
    const std::string routine = Text(f->GetName());
    const std::string id = std::to_string(dlg->GetDefinition()->GetTypeCode());
    // The opening tags that a token's description has and the call tip lacks, so their absence
    // shows that nothing is being described.
    const std::string grey = "<c><#808080>";
    const std::string signature = cls + "." + routine + "(Integer pX)";
    struct Hover
    {
        const char* what;
        int type;
        std::string text;  // of the token, empty: any
        std::string info;
        std::string page;  // F1 on it, empty: none
    } hovers[] = {
        {"a call", VTT_OBJECT, routine + "(", grey + signature + "</#></c>", cls + "." + routine},
        {"a constant of the class", VTT_OBJECT, constant,
         grey + cls + "." + constant + " = 5</#></c>", ""},
        {"a parameter", VTT_OBJECT, "pX", grey + "object Integer</#></c>", "Integer"},
        {"a class's number", VTT_CLASS_CONSTANT, "", grey + cls + ".ID = " + id + "</#></c>",
         cls + "#ID"},
        {"an operator", VTT_ARITHMETIC, "", "", ""},
    };
    std::string built;
    std::string afterLeave;
    std::string outsideCall;
    std::string buttonPage;
    int pagesAfterButtonOutside = -1;
    int pagesBeforeButtonOutside = -1;
    std::string postedF1;
    int pagesBeforePosted = 0;
    Edit(f->GetCodeAt(0)->GetChild(0), {[&](PVisualInstructionWnd* w) {
                                            PVisualCode* node = w->GetNode();
                                            while (node->GetTokenCount() > 0)
                                                node->RemoveToken(0);
                                            PVisualInstruction* b = w->GetBuilder();
                                            b->SetCursor(-1);
                                            // A failing ASSERT inside the step leaves just the
                                            // step and not the test. The second step still runs
                                            // and cancels the window.
                                            ASSERT_TRUE(b->InsertValue("pX"));
                                            ASSERT_TRUE(b->InsertToken("="));
                                            ASSERT_TRUE(b->InsertCall(nullptr, routine.c_str(), nullptr));
                                            ASSERT_TRUE(b->InsertValue("pX"));
                                            ASSERT_TRUE(b->InsertToken("+"));
                                            // The class's constant as the user picks it.
                                            ChooseCategory(w, PVisualInstructionWnd::kConstants);
                                            ASSERT_TRUE(SelectEntry(w->GetObjectList(), cls.c_str()));
                                            ASSERT_TRUE(SelectEntry(w->GetMemberList(), constant.c_str()));
                                            PressSpace(w->GetMemberList());
                                            ASSERT_TRUE(b->InsertToken("+"));
                                            ASSERT_TRUE(b->InsertValue((cls + ".ID").c_str()));
                                            built = Text(node->GetLineText(f, VTM_SOURCE, true));
                                            for (const Hover& h : hovers) {
                                                // Finds the first match, so "pX" means the one being
                                                // assigned, at index 0, and not the one inside the
                                                // call.
                                                const int index = FindToken(
                                                    node, h.type, h.text.empty() ? nullptr : h.text.c_str());
                                                ASSERT_GE(index, 0) << h.what << " in " << built;
                                                ASSERT_TRUE(HoverOver(w, index)) << h.what;
                                                EXPECT_EQ(w->GetCodeLine()->GetHover(), index) << h.what;
                                                const std::string info = Text(w->GetInfoText());
                                                if (h.info.empty())
                                                    EXPECT_EQ(info.find(grey), std::string::npos)
                                                        << h.what << ": " << info;
                                                else
                                                    EXPECT_EQ(info, h.info) << h.what;
                                                // F1 with the cursor on the token.
                                                const int before = e.host.helpPages.GetCount();
                                                // F1 goes by the cursor's token and not by the
                                                // mouse, so the cursor is placed separately although
                                                // the token is already hovered.
                                                b->SetCursor(index);
                                                SendMessageA(w->GetCodeLine()->GetHandle(), WM_KEYDOWN, VK_F1, 1);
                                                if (h.page.empty()) {
                                                    EXPECT_EQ(e.host.helpPages.GetCount(), before) << h.what;
                                                } else {
                                                    EXPECT_EQ(LastHelpPage(e), h.page) << h.what;
                                                    EXPECT_EQ(e.host.helpBrowser, w->GetHelpBrowser()) << h.what;
                                                }
                                            }
                                            // The mouse gone, the call being filled in shows again.
                                            const int call = FindToken(node, VTT_OBJECT, (routine + "(").c_str());
                                            // The search starts at the call, which skips the
                                            // assigned pX and finds the one used as an argument.
                                            // With the cursor there the info line has a call to
                                            // show.
                                            b->SetCursor(FindToken(node, VTT_OBJECT, "pX", call));
                                            SendMessageA(w->GetCodeLine()->GetHandle(), WM_MOUSELEAVE, 0, 0);
                                            EXPECT_EQ(w->GetCodeLine()->GetHover(), -1);
                                            afterLeave = Text(w->GetInfoText());
                                            // The help button: the page of the call holding the cursor.
                                            e.host.helpPages.RemoveAll();
                                            ClickHelpButton(w);
                                            buttonPage = LastHelpPage(e);
                                            // Home: the cursor on the assigned parameter, outside the call.
                                            SendMessageA(w->GetCodeLine()->GetHandle(), WM_KEYDOWN, VK_HOME, 1);
                                            outsideCall = Text(w->GetInfoText());
                                            pagesBeforeButtonOutside = e.host.helpPages.GetCount();
                                            ClickHelpButton(w);
                                            pagesAfterButtonOutside = e.host.helpPages.GetCount();
                                            // F1 as the loop delivers it to the focused code line.
                                            b->SetCursor(FindToken(node, VTT_OBJECT, "pX"));
                                            // A posted key goes to the window it names, but the
                                            // focus is set as well so that the loop sees the same
                                            // state as when the user types.
                                            w->GetCodeLine()->SetFocus();
                                            pagesBeforePosted = e.host.helpPages.GetCount();
                                            PostMessageA(w->GetCodeLine()->GetHandle(), WM_KEYDOWN, VK_F1, 1);
                                        },
                                        [&](PVisualInstructionWnd* w) {
                                            // The key posted by the first step has been handled by
                                            // the time this one runs. The count, taken just before
                                            // posting, tells its page from an earlier one.
                                            if (e.host.helpPages.GetCount() > pagesBeforePosted)
                                                postedF1 = LastHelpPage(e);
                                            Click(w, PVisualInstructionWnd::kCancelId);
                                        }});
    EXPECT_FALSE(g_ranOut);
    EXPECT_EQ(built, "pX=" + routine + "(pX+" + constant + "+" + cls + ".ID)");
    EXPECT_EQ(afterLeave, cls + "." + routine + "(<b>Integer pX</b>)");
    EXPECT_EQ(buttonPage, cls + "." + routine);
    EXPECT_EQ(outsideCall, "<i>No functions selected</i>");
    EXPECT_EQ(pagesAfterButtonOutside, pagesBeforeButtonOutside) << "a page outside any call";
    EXPECT_EQ(postedF1, "Integer");
    EXPECT_EQ(Text(f->GetCodeAt(0)->GetChild(0)->GetLineText(f, VTM_SOURCE, true)), "pX=2");
}

// Where the system's browser control renders nothing (Wine here), the pane
// stays blank and the rest of the window works: help asks change nothing.
TEST_F(VisualInstructionWindow, TheRealBrowserControlFailsSoft)
{
    // Takes the recording control out before the second editor creates its window. The fixture's
    // own window already has its control and is not affected.
    SetOcxCreateFunction(nullptr);
    Editor other;
    PVisualDlg* cls = other.visual.CreateClass();
    ASSERT_TRUE(cls);
    PVisualRou* g = other.Function(cls, "Void", {{"Integer", "x"}});
    ASSERT_TRUE(g);
    ASSERT_TRUE(other.AddLines(cls, nullptr, g, {"pX=2"}));
    other.visual.Show(cls, nullptr, g, false);
    ASSERT_TRUE(other.visual.CreateInstructionEditor(owner));
    PVisualInstructionWnd* w = other.visual.GetInstructionEditor();
    SBrowserCtrl* pane = w->GetHelpBrowser();
    // The pane may have no window where the control could not be created, so its place is checked
    // only when there is one to measure.
    if (pane->GetHandle()) {
        RECT client = {};
        GetClientRect(w->GetHandle(), &client);
        const RECT rect = ChildRect(w->GetHandle(), pane->GetHandle());
        EXPECT_EQ(rect.bottom, client.bottom - 45);
    }
    // Step has to drive this window. The fixture's Edit cannot be used, as it edits a line of its
    // own document, so the same sequence is written out below: steps, index, flag, timer, edit,
    // timer stopped.
    g_window = w;
    std::string line;
    g_steps = {[&](PVisualInstructionWnd* w) {
                   // Switching there and back makes the window ask for help twice, once for the
                   // blank page and once for the class's page, which a control that shows nothing
                   // has to survive.
                   ChooseCategory(w, PVisualInstructionWnd::kIds);
                   ChooseCategory(w, PVisualInstructionWnd::kMembers);
                   w->GetBuilder()->SetCursor(0);
                   SendMessageA(w->GetCodeLine()->GetHandle(), WM_KEYDOWN, VK_F1, 1);
                   ClickHelpButton(w);
                   line = Text(w->GetNode()->GetLineText(g, VTM_SOURCE, true));
               },
               [](PVisualInstructionWnd* w) { Click(w, PVisualInstructionWnd::kOkId); }};
    g_next = 0;
    g_ranOut = false;
    const UINT_PTR timer = SetTimer(nullptr, 0, 40, Step);
    EXPECT_TRUE(other.visual.EditInstruction(g->GetCodeAt(0), true, -1));
    KillTimer(nullptr, timer);
    EXPECT_FALSE(g_ranOut);
    EXPECT_EQ(line, "pX=2");
    // F1 on the parameter asked for its class's page, in the pane.
    EXPECT_EQ(LastHelpPage(other), "Integer");
    EXPECT_EQ(other.host.helpBrowser, pane);
}

// The kind and keyword bars show the keyword pictures, the category bar
// its five pictures, each button its own; the lists have theirs.
TEST_F(VisualInstructionWindow, BarsShowTheirPictures)
{
    // The position in this array is the index of the picture among the loaded tiles, so probe can
    // turn a match back into a resource id.
    const int keywordPictures[] = {257, 255, 258, 256, 263, 264, 265, 261, 262};
    // 259 stands here twice. Its two tiles are alike, and whichever of them is matched leads back
    // to the same id.
    const int categoryPictures[] = {259, 259, 266, 267, 268};
    // Button id and the picture it shows.
    const std::vector<std::pair<int, int>> kinds = {{2000, 257}, {2001, 255}, {2002, 255}, {2003, 255},
                                                    {2004, 255}, {2005, 255}, {2006, 258}, {2007, 256}};
    const std::vector<std::pair<int, int>> keywords = {{3300, 263}, {3301, 264}, {3302, 265},
                                                       {3303, 261}, {3107, 262}, {3108, 262}};
    const std::vector<std::pair<int, int>> categories = {{PVisualInstructionWnd::kMembers, 259},
                                                         {PVisualInstructionWnd::kLocal, 259},
                                                         {PVisualInstructionWnd::kConstants, 266},
                                                         {PVisualInstructionWnd::kIds, 267},
                                                         {PVisualInstructionWnd::kResources, 268}};
    auto load = [](const int* ids, int count, int size) {
        std::vector<pictureprobe::Tile> tiles;
        for (int i = 0; i < count; ++i) {
            std::vector<pictureprobe::Tile> one = pictureprobe::ResourceTiles(ids[i], GetModuleHandleA(nullptr), size);
            // A picture that cannot be loaded still takes up a slot, so later tiles keep the index
            // of their id.
            tiles.push_back(one.empty() ? pictureprobe::Tile() : one[0]);
        }
        return tiles;
    };
    const std::vector<pictureprobe::Tile> keywordTiles = load(keywordPictures, 9, 24);
    const std::vector<pictureprobe::Tile> categoryTiles = load(categoryPictures, 5, 48);
    // Each button shows the picture it should: the closest of its bar's.
    auto probe = [](SToolBarCtrl* bar, const std::vector<std::pair<int, int>>& buttons,
                    const std::vector<pictureprobe::Tile>& tiles, const int* ids, const char* name) {
        // Disabled buttons are drawn differently and would not match the pictures, so all of them
        // are enabled before the capture.
        for (const auto& button : buttons)
            bar->EnableButton(button.first, true);
        const pictureprobe::Screen shot =
            pictureprobe::CaptureClient(bar->GetHandle(), testpaths::TempDir() + name + ".png");
        for (const auto& button : buttons) {
            RECT rect = {};
            // TB_GETRECT takes the command id and answers in the bar's client coordinates, the
            // same as those of the captured picture.
            bar->SendMessage(TB_GETRECT, WPARAM(button.first), LPARAM(&rect));
            int distance = 0;
            const int closest = pictureprobe::ClosestTile(shot, rect, tiles, &distance);
            // A closest index of 1 among the keyword pictures means 255, which is right for button
            // 2001. With no match at all the value is -1, which no button expects.
            EXPECT_EQ(closest >= 0 ? ids[closest] : -1, button.second)
                << name << " button " << button.first << " at distance " << distance;
            EXPECT_LE(distance, 24) << name << " button " << button.first << " at " << rect.left << ", "
                                    << rect.top << " of " << shot.width << " x " << shot.height;

        }
    };
    PVisualCode* node = f->GetCodeAt(0);
    int memberImages = 0, objectImages = 0;
    // The window is centred on its small owner at the screen's corner: the
    // first step brings it wholly onto the screen.
    Edit(node, {[](PVisualInstructionWnd* w) {
                    // SWP_NOSIZE makes the two zeros irrelevant. The empty step that follows gives
                    // the loop one more tick to paint the window in its new place before it is
                    // captured.
                    SetWindowPos(w->GetHandle(), HWND_TOP, 40, 40, 0, 0, SWP_NOSIZE);
                    SetForegroundWindow(w->GetHandle());
                },
                [](PVisualInstructionWnd*) {},
                [&](PVisualInstructionWnd* w) {
                    // Taken before probe runs, since probe enables buttons and so changes what the
                    // window shows.
                    const pictureprobe::Screen window =
                        pictureprobe::CaptureClient(w->GetHandle(), testpaths::TempDir() + "instruction-window.png");
                    // The bars are transparent: the window's face shows
                    // between and below their buttons, not black.
                    RECT operators = {};
                    GetWindowRect(w->GetOperatorBar()->GetHandle(), &operators);
                    MapWindowPoints(nullptr, w->GetHandle(), reinterpret_cast<POINT*>(&operators), 2);
                    int black = 0, points = 0;
                    // Covers the full width from the top down to the lower edge of the operator
                    // bar, bounded by the captured height in case the picture is shorter.
                    for (int y = 0; y < operators.bottom && y < window.height; y++) {
                        for (int x = 0; x < window.width; x++, points++)
                            black += window.At(x, y) == 0xFF000000u;
                    }
                    EXPECT_GT(points, 0);
                    // Text and pictures contain some black, so up to a twentieth is allowed: of
                    // 40000 points fewer than 2000. A bar with a black background would go far
                    // beyond that.
                    EXPECT_LT(black, points / 20) << "black points over the bars' rows";
                    probe(w->GetKindBar(), kinds, keywordTiles, keywordPictures, "instruction-kind-bar");
                    probe(w->GetKeywordBar(), keywords, keywordTiles, keywordPictures, "instruction-keyword-bar");
                    probe(w->GetCategoryBar(), categories, categoryTiles, categoryPictures,
                          "instruction-category-bar");
                    memberImages = ImageList_GetImageCount(w->GetMemberList()->GetImageList(true));
                    objectImages = ImageList_GetImageCount(w->GetObjectList()->GetImageList(true));
                },
                [](PVisualInstructionWnd* w) { Click(w, PVisualInstructionWnd::kCancelId); }});
    EXPECT_FALSE(g_ranOut);
    EXPECT_EQ(memberImages, 4) << "own and inherited member, constant, resource file";
    EXPECT_EQ(objectImages, 16) << "the class categories, an identifier, a resource kind";
}

// "IDs" lists the identifiers of the project's newest parse each time the
// window opens, not those the document's registry read at its load.
TEST_F(VisualInstructionWindow, IdsComeFromTheProjectAtEachOpening)
{
    // Known to the document but not to the project. It must be missing from both lists below,
    // which shows that the project's identifiers replace the document's and are not merged with
    // them.
    e.visual.GetApp()->GetIdentifiers().Add(SString("LOADED"));
    PApp project;
    project.GetIdentifiers().Add(SString("FIRST"));
    // The host holds a plain pointer to this local object, and the window reads from it when it
    // opens.
    e.host.projectApp = &project;
    std::vector<std::string> first;
    std::vector<std::string> second;
    Edit(f->GetCodeAt(0)->GetChild(0), {[&](PVisualInstructionWnd* w) {
        ChooseCategory(w, PVisualInstructionWnd::kIds);
        first = Entries(w->GetObjectList());
        Click(w, PVisualInstructionWnd::kCancelId);
    }});
    // The ID editor added one; the parse that follows knows it.
    project.GetIdentifiers().Add(SString("SECOND"));
    // The same window is opened a second time with no reload of the document in between, so the
    // new identifier can only come from asking the project again.
    Edit(f->GetCodeAt(0)->GetChild(0), {[&](PVisualInstructionWnd* w) {
        ChooseCategory(w, PVisualInstructionWnd::kIds);
        second = Entries(w->GetObjectList());
        Click(w, PVisualInstructionWnd::kCancelId);
    }});
    // The document lives until the fixture is destroyed, longer than project, so the pointer is
    // taken back before the local goes out of scope.
    e.host.projectApp = nullptr;
    EXPECT_EQ(first, std::vector<std::string>({"ID_FIRST"}));
    EXPECT_EQ(second, std::vector<std::string>({"ID_FIRST", "ID_SECOND"}));
}
