// The constant value editor: the three fields kept in step, the stored
// forms of each page, and its modal protocol (OK, Cancel, Enter,
// Ctrl+Enter, the close box) driven inside its own modal loop.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <windows.h>

#include "PVisualParam.h"
#include "SKeyboard.h"
#include "SdkMessages.h"
#include "SdkStartup.h"
#include "VisualTestSupport.h"
#include "VisualText.h"
#include "TestText.h"

using namespace visualtest;

namespace {

using testtext::Text;

// The script of the running editor. It is global because a timer callback has no argument of its
// own to carry it; RunEditor fills it before the modal loop starts.
std::vector<std::function<void(HWND)>> g_steps;
size_t g_next;
// Set when the editor was still open after its last step. The tests take it as a failure, since
// the run was then ended by Step and not by the script.
bool g_ranOut;

// The cast is unchecked, so the handle must be that of the value editor's own window.
PVisualParam* Editor(HWND window)
{
    return static_cast<PVisualParam*>(SWnd::FromHandle(window));
}

// Runs on the test's thread whenever the modal loop dispatches the timer, one step per tick, so
// the messages a step posts can be handled before the next step.
void CALLBACK Step(HWND, UINT, UINT_PTR id, DWORD)
{
    // The window is found by its title. A tick that comes before it exists or after it has closed
    // uses up no step.
    HWND window = FindWindowA(nullptr, "Constant Value");
    if (!window)
        return;
    if (g_next >= g_steps.size()) {
        // Stops the timer and then cancels the editor; without this a script that fails to close
        // the window would leave the test in the modal loop for good.
        KillTimer(nullptr, id);
        g_ranOut = true;
        SendMessageA(GetDlgItem(window, PVisualParam::kCancelId), BM_CLICK, 0, 0);
        return;
    }
    // The index moves on before the step is called, so a tick that arrives while the step is still
    // running goes to the next one and does not repeat it.
    g_steps[g_next++](window);
}

struct Opening
{
    const char* text;
    bool stringMode;
    bool raw;
    bool placeholder;
};

// Runs the editor from an owner window; answers whether it was accepted.
bool RunEditor(const Opening& opening, std::vector<std::function<void(HWND)>> steps,
               SString* value, bool* ownerEnabled)
{
    // The owner is never made visible; it is there so that the caller can check that it is enabled
    // again once the editor has closed.
    HWND owner = CreateWindowExA(0, "STATIC", "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 nullptr, nullptr);
    g_steps = std::move(steps);
    g_next = 0;
    g_ranOut = false;
    // With no window given, SetTimer ignores the id passed and answers a new one, which KillTimer
    // needs below. The script must be in place by now.
    const UINT_PTR timer = SetTimer(nullptr, 0, 30, Step);
    // Returns only when the editor closes, so all the steps run inside this call.
    const bool ok = PVisualParam::Run(nullptr, owner, opening.text, opening.stringMode, true,
                                      opening.raw, opening.placeholder, value);
    KillTimer(nullptr, timer);
    *ownerEnabled = IsWindowEnabled(owner) != FALSE;
    DestroyWindow(owner);
    return ok;
}

// The click is sent, not posted, so the button has handled it when this returns.
void Click(HWND window, int id)
{
    SendMessageA(GetDlgItem(window, id), BM_CLICK, 0, 0);
}

// Types into a field as the user would: through its own editing, which
// tells the window of the change.
void Type(HWND window, int id, const char* text)
{
    SWnd* field = SWnd::FromHandle(GetDlgItem(window, id));
    SetFocus(field->GetHandle());
    // Selecting everything first makes the inserted text replace what the field held.
    static_cast<SVersettaCtrl*>(field)->SelectAll();
    static_cast<SVersettaCtrl*>(field)->InsertText(text);
}

// Reports Ctrl as held whatever the real keyboard's state, so the test needs no key press.
int HoldCtrl()
{
    return SKeyboard::SC_CTRL;
}

class VisualValueEditor : public ::testing::Test
{
protected:
    void SetUp() override { InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false); }
    void TearDown() override
    {
        // Done here as well as in the step that sets the reader, so that no test leaves a held
        // Ctrl to the next.
        PVisualParam::SetModifierReader(nullptr);
        UninitSdk();
    }
};

}  // namespace

// The conversions are static and need no window, so this test does without the fixture. Input that
// is no number gives zero in the number fields and an empty text. Digits typed as text are taken
// over as hexadecimal digits, not converted: 42 gives 0x42, while the decimal field's 255 gives
// 0xFF.
TEST(VisualValueEditorFields, EachFieldFillsTheOtherTwo)
{
    struct Case
    {
        int from;
        const char* input;
        const char* first;
        const char* second;
    } cases[] = {
        // From the decimal field: text, hexadecimal.
        {PVisualParam::kDecimalId, "255", "255", "0xFF"},
        {PVisualParam::kDecimalId, "1.5", "1.5", "0x00"},
        {PVisualParam::kDecimalId, "abc", "", "0x00"},
        {PVisualParam::kDecimalId, "-1", "-1", "0xFFFFFFFFFFFFFFFF"},
        // From the hexadecimal field: text, decimal.
        {PVisualParam::kHexId, "0x1f", "0x1F", "31"},
        {PVisualParam::kHexId, "0xFFFFFFFFFFFFFFFF", "0xFFFFFFFFFFFFFFFF", "18446744073709551615"},
        {PVisualParam::kHexId, "zz", "", "0"},
        // From the text field: decimal, hexadecimal.
        {PVisualParam::kTextId, "0.25", "0.25", "0x00"},
        {PVisualParam::kTextId, "42", "42", "0x42"},
        {PVisualParam::kTextId, "hello", "0", "0x00"},
        {PVisualParam::kTextId, "0x0a", "0", "0x0A"},
    };
    for (const Case& c : cases) {
        SString first, second;
        if (c.from == PVisualParam::kDecimalId)
            PVisualParam::FromDecimal(c.input, &first, &second);
        else if (c.from == PVisualParam::kHexId)
            PVisualParam::FromHex(c.input, &first, &second);
        else
            PVisualParam::FromText(c.input, &first, &second);
        EXPECT_EQ(Text(first), c.first) << c.input;
        EXPECT_EQ(Text(second), c.second) << c.input;
    }
}

TEST_F(VisualValueEditor, OpeningShowsTheValueAndAcceptingStoresItsForm)
{
    struct Case
    {
        Opening opening;
        std::function<void(HWND)> act;
        int page;
        const char* shown;  // in the page's field
        // What OK stores may differ from what the field shows. An x in the decimal field is stored
        // as 0, and the text %41 $x as "%2541 $$x", with the percent sign written as %25 and the
        // dollar doubled. The raw text is stored without quotes and loses its line break.
        const char* stored;
    } cases[] = {
        {{"\"a%22b\"", true, false, false}, nullptr, PVisualParam::kTextId, "a\"b", "\"a%22b\""},
        {{"0x1f", false, false, false}, nullptr, PVisualParam::kHexId, "0x1f", "0x1F"},
        {{"[\x85]", false, false, true}, nullptr, PVisualParam::kDecimalId, "0", "0"},
        {{"[\x85]", true, false, true}, nullptr, PVisualParam::kTextId, "", "\"\""},
        {{"7", false, false, false},
         [](HWND w) { Type(w, PVisualParam::kDecimalId, "255"); },
         PVisualParam::kDecimalId, "255", "255"},
        {{"7", false, false, false},
         [](HWND w) { Type(w, PVisualParam::kDecimalId, "x"); },
         PVisualParam::kDecimalId, "x", "0"},
        {{"7", false, false, false},
         [](HWND w) { Type(w, PVisualParam::kHexId, "0xq"); },
         PVisualParam::kHexId, "0xq", "0x00"},
        {{"", true, false, false},
         [](HWND w) { Type(w, PVisualParam::kTextId, "%41 $x"); },
         PVisualParam::kTextId, "%41 $x", "\"%2541 $$x\""},
        {{"a\r\nb", true, true, false}, nullptr, PVisualParam::kTextId, "a\r\nb", "ab"},
    };
    for (const Case& c : cases) {
        int page = 0;
        std::string shown;
        std::string hex;
        std::vector<std::function<void(HWND)>> steps;
        if (c.act)
            steps.push_back(c.act);
        // Reads the page before clicking OK, while the window still exists. The captured variables
        // outlive the step, as RunEditor returns within the same pass of the loop.
        steps.push_back([&](HWND w) {
            page = Editor(w)->GetPage();
            shown = Text(Editor(w)->GetFieldText(page));
            hex = Text(Editor(w)->GetFieldText(PVisualParam::kHexId));
            Click(w, PVisualParam::kOkId);
        });
        // A value no case stores, so that an accepted run which wrote nothing is noticed.
        SString value = "unchanged";
        bool ownerEnabled = false;
        EXPECT_TRUE(RunEditor(c.opening, steps, &value, &ownerEnabled)) << c.opening.text;
        EXPECT_FALSE(g_ranOut);
        EXPECT_TRUE(ownerEnabled);
        EXPECT_EQ(page, c.page) << c.opening.text;
        EXPECT_EQ(shown, c.shown) << c.opening.text;
        EXPECT_EQ(Text(value), c.stored) << c.opening.text;
    }
}

// Covers the characters the stored form treats specially: percent, dollar, quote and tab. Decoding
// the stored value must give the typed text back.
TEST_F(VisualValueEditor, TypedTextReachesTheProgramUnchanged)
{
    const char* typed[] = {"%41 $x", "50% off", "say \"hi\"", "tab\there"};
    for (const char* text : typed) {
        SString value;
        bool ownerEnabled = false;
        ASSERT_TRUE(RunEditor({"", true, false, false},
                              {[text](HWND w) { Type(w, PVisualParam::kTextId, text); },
                               [](HWND w) { Click(w, PVisualParam::kOkId); }},
                              &value, &ownerEnabled));
        EXPECT_EQ(Text(ReadQuotedValue(value.GetBuffer())), text);
        // Reopened on the stored value, the text page shows the text again.
        std::string shown;
        // The second run accepts the value untouched, so opening and storing must be exact
        // opposites; otherwise a value would change each time it is looked at.
        SString again;
        ASSERT_TRUE(RunEditor({value.GetBuffer(), true, false, false},
                              {[&](HWND w) {
                                  shown = Text(Editor(w)->GetFieldText(PVisualParam::kTextId));
                                  Click(w, PVisualParam::kOkId);
                              }},
                              &again, &ownerEnabled));
        EXPECT_EQ(shown, text);
        EXPECT_EQ(Text(again), Text(value));
    }
}

TEST_F(VisualValueEditor, ModalProtocol)
{
    struct Case
    {
        const char* what;
        // The close and Enter messages are posted, so they pass through the modal loop's queue as
        // real input does, after the step has returned.
        std::vector<std::function<void(HWND)>> steps;
        bool accepted;
        const char* stored;
    } cases[] = {
        {"OK", {[](HWND w) { Click(w, PVisualParam::kOkId); }}, true, "\"a\""},
        {"Cancel", {[](HWND w) { Click(w, PVisualParam::kCancelId); }}, false, "unchanged"},
        {"close box", {[](HWND w) { PostMessageA(w, WM_CLOSE, 0, 0); }}, false, "unchanged"},
        {"Enter",
         {[](HWND w) { PostMessageA(GetDlgItem(w, PVisualParam::kTextId), WM_KEYDOWN, VK_RETURN, 1); }},
         true, "\"a\""},
        {"Ctrl+Enter, then OK",
         {[](HWND w) {
              PVisualParam::SetModifierReader(HoldCtrl);
              SetFocus(GetDlgItem(w, PVisualParam::kTextId));
              // Handed straight to the editor while the reader reports Ctrl. The stored result is
              // the line break alone, so it has taken the place of the a the editor opened with.
              Editor(w)->OnMessage(SWM_MODAL_ENTER, 0, 1);
              PVisualParam::SetModifierReader(nullptr);
          },
          [](HWND w) {
              // Reached only if the window outlived the step before, since Step runs nothing
              // without a window.
              EXPECT_TRUE(IsWindowVisible(w)) << "Ctrl+Enter keeps the window open";
              Click(w, PVisualParam::kOkId);
          }},
         true, "\"%0D%0A\""},
    };
    for (Case& c : cases) {
        // Must still hold this text after Cancel or the close box, which shows that a refused run
        // leaves the caller's value alone.
        SString value = "unchanged";
        bool ownerEnabled = false;
        EXPECT_EQ(RunEditor({"\"a\"", true, false, false}, c.steps, &value, &ownerEnabled),
                  c.accepted)
            << c.what;
        EXPECT_FALSE(g_ranOut) << c.what;
        EXPECT_TRUE(ownerEnabled) << c.what;
        EXPECT_EQ(Text(value), c.stored) << c.what;
    }
}
