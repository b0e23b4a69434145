// Typing into the instruction editor's code line through the system's input
// queue, every key of a line sent at once as a fast typist's keys arrive:
// a letter opens the value editor on a quoted text, a digit on a number, an
// operator character is its token, and no key may go astray while the
// value editor opens or closes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <windows.h>

#include "CodeWindow.h"
#include "PVisualCodeLine.h"
#include "PVisualInstructionWnd.h"
#include "PVisualView.h"
#include "PictureProbe.h"
#include "RealInput.h"
#include "ScreenCopy.h"
#include "SdkStartup.h"
#include "TestPaths.h"
#include "VisualEditor.h"

using namespace visualtest;

namespace {

// Stands for the Insert key in a text of keys.
const char kInsert = '\x01';

// The keys of a text in one batch: characters as typed characters, a
// carriage return as the Enter key, kInsert as the Insert key.
void SendBurst(const std::string& keys)
{
    std::vector<INPUT> inputs;
    for (char ch : keys) {
        for (int up = 0; up < 2; ++up) {
            INPUT input = {};
            input.type = INPUT_KEYBOARD;
            if (ch == '\r' || ch == kInsert) {
                input.ki.wVk = ch == '\r' ? VK_RETURN : VK_INSERT;
                input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
            } else {
                input.ki.wScan = WORD(static_cast<unsigned char>(ch));
                input.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
            }
            inputs.push_back(input);
        }
    }
    SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT));
}

BOOL CALLBACK FindValueEditor(HWND hwnd, LPARAM found)
{
    char title[32] = {};
    GetWindowTextA(hwnd, title, sizeof title);
    if (std::string(title) == "Constant Value" && IsWindowVisible(hwnd))
        *reinterpret_cast<HWND*>(found) = hwnd;
    return TRUE;
}

HWND ValueEditor()
{
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindValueEditor, reinterpret_cast<LPARAM>(&found));
    return found;
}

// One typing session, driven by a thread timer, which also ticks inside the
// editors' modal loops: the keys are sent once their first window has the
// focus, the line is read back once the instruction editor is open and no
// value editor has been up for a while, then the editor is cancelled.
struct Session
{
    std::string keys;
    // The window the keys start in; none: the open editor's code line.
    HWND start = nullptr;
    std::function<void(PVisualInstructionWnd*)> atEnd;
    PVisualInstructionWnd* window = nullptr;
    int ticks = 0;
    int sentAt = -1;
    int quietTicks = 0;
    bool timedOut = false;
    bool finished = false;
};

Session* g_session;

void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
{
    Session* s = g_session;
    if (!s || s->finished || !s->window)
        return;
    ++s->ticks;
    const bool open = s->window->IsModal();
    if (s->sentAt < 0) {
        if (!s->start && !open)
            return;
        HWND target = s->start ? s->start
                               : GetDlgItem(s->window->GetHandle(), PVisualInstructionWnd::kCodeLineId);
        if (s->ticks == 1) {
            HWND top = GetAncestor(target, GA_ROOT);
            SetWindowPos(top, HWND_TOP, 40, 40, 0, 0, SWP_NOSIZE);
            SetForegroundWindow(top);
            SetFocus(target);
            return;
        }
        if (GetFocus() != target && s->ticks < 50)
            return;
        s->sentAt = s->ticks;
        SendBurst(s->keys);
        return;
    }
    const bool late = s->ticks - s->sentAt > 150;
    if (!open) {
        // The key that should have opened the editor went astray.
        if (late) {
            s->timedOut = true;
            s->finished = true;
        }
        return;
    }
    HWND editor = ValueEditor();
    s->quietTicks = editor ? 0 : s->quietTicks + 1;
    if (editor && late) {
        // A lost Enter leaves the value editor up: it is closed so that the
        // test ends and reports the fault.
        s->timedOut = true;
        PostMessageA(editor, WM_CLOSE, 0, 0);
        return;
    }
    if (s->quietTicks < 10)
        return;
    s->finished = true;
    if (s->atEnd)
        s->atEnd(s->window);
    s->window->EndModalCancel();
}

// The texts of the line's tokens, each in angle brackets.
std::string Tokens(PVisualCode* node)
{
    std::string text;
    for (int i = 0; i < node->GetTokenCount(); ++i)
        text += "<" + Text(node->GetToken(i)->text) + ">";
    return text;
}

class VisualCodeLineTyping : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
        owner = CreateWindowExA(0, "STATIC", "owner", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr,
                                nullptr, nullptr, nullptr);
        dlg = e.visual.CreateClass();
        f = e.Function(dlg, "Void", {{"Integer", "x"}});
        ASSERT_TRUE(f);
        e.visual.Show(dlg, nullptr, f, false);
        ASSERT_TRUE(e.visual.CreateInstructionEditor(owner));
    }
    void TearDown() override
    {
        g_session = nullptr;
        DestroyWindow(owner);
        UninitSdk();
    }

    // Types the keys into the code line of an empty standard line; the
    // line's tokens as they stand when the typing has settled.
    std::string Type(Session& session)
    {
        std::string tokens;
        auto atEnd = session.atEnd;
        session.atEnd = [&tokens, atEnd](PVisualInstructionWnd* w) {
            tokens = Tokens(w->GetNode());
            if (atEnd)
                atEnd(w);
        };
        session.window = e.visual.GetInstructionEditor();
        g_session = &session;
        PVisualCode node;
        node.SetKind(VCK_INSTRUCTION);
        const UINT_PTR timer = SetTimer(nullptr, 0, 20, Tick);
        e.visual.EditInstruction(&node, false, -1);
        KillTimer(nullptr, timer);
        g_session = nullptr;
        return tokens;
    }

    Editor e;
    HWND owner = nullptr;
    PVisualDlg* dlg = nullptr;
    PVisualRou* f = nullptr;
};

}  // namespace

TEST_F(VisualCodeLineTyping, EachFirstCharacterMakesItsTokenAndNoKeyIsLost)
{
    const struct
    {
        const char* keys;
        const char* tokens;
    } cases[] = {
        {"Hello world\r", "<\"Hello world\">"},
        {"42\r", "<42>"},
        {"+", "<+>"},
        {"Hello world\r+42\r", "<\"Hello world\"><+><42>"},
        {"a%22b$$\r", "<\"a%2522b$$$$\">"},
    };
    for (const auto& c : cases) {
        Session session;
        session.keys = c.keys;
        EXPECT_EQ(Type(session), c.tokens) << c.keys;
        EXPECT_TRUE(session.finished) << c.keys << ": the typing never settled";
        EXPECT_FALSE(session.timedOut) << c.keys << ": the value editor stayed open";
        EXPECT_EQ(ValueEditor(), nullptr) << c.keys;
    }
}

// The user's whole path: Insert in the document's window opens the
// instruction editor on a new standard line, and the keys after it in the
// same batch reach its code line and the value editors it opens. The line
// as shown: the text's ink spans about the width the code font gives it,
// and the quoted text wears its colour.
TEST_F(VisualCodeLineTyping, KeysAfterInsertReachTheEditorItOpensAndShow)
{
    ASSERT_TRUE(e.AddLines(dlg, nullptr, f, {"pX=2"}));
    const std::string before = Body(f);
    CodeWindow window(e.visual);
    ASSERT_TRUE(window.Open());
    e.visual.Show(dlg, nullptr, f, false);
    window.Front();
    Session session;
    session.start = window.hwnd;
    session.keys = std::string(1, kInsert) + "Hello world\r+42\r";
    session.window = e.visual.GetInstructionEditor();
    std::string tokens;
    pictureprobe::Screen shot;
    HWND line = nullptr;
    session.atEnd = [&](PVisualInstructionWnd* w) {
        tokens = Tokens(w->GetNode());
        SetWindowPos(w->GetHandle(), HWND_TOP, 40, 40, 0, 0, SWP_NOSIZE);
        // The cursor before the first token: no token is marked.
        w->GetBuilder()->SetCursor(-1);
        line = GetDlgItem(w->GetHandle(), PVisualInstructionWnd::kCodeLineId);
        shot = pictureprobe::CaptureClient(line, testpaths::TempDir() + "code-line-typed.png");
    };
    g_session = &session;
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, Tick);
    for (int wait = 0; wait < 200 && !session.finished; ++wait)
        realinput::Pump(50);
    KillTimer(nullptr, timer);
    g_session = nullptr;
    ASSERT_TRUE(session.finished) << "the typing never settled";
    EXPECT_FALSE(session.timedOut) << "the instruction editor did not open or a value editor stayed";
    EXPECT_EQ(tokens, "<\"Hello world\"><+><42>");
    EXPECT_EQ(Body(f), before) << "the cancelled line was inserted";
    ASSERT_GT(shot.width, 0);

    PVisualView* view = e.visual.GetView();
    const COLORREF back = view->GetBackground();
    const uint32_t background = 0xFF000000u | (GetRValue(back) << 16) | (GetGValue(back) << 8) | GetBValue(back);
    const COLORREF literal = view->GetColour(VC_STRING);
    const uint32_t literalPixel =
        0xFF000000u | (GetRValue(literal) << 16) | (GetGValue(literal) << 8) | GetBValue(literal);
    int left = shot.width, right = -1, literalPixels = 0;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const uint32_t pixel = shot.At(x, y);
            if (pixel == background)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            if (pixel == literalPixel)
                ++literalPixels;
        }
    }
    const int expected =
        screencopy::TextWidth(line, view->GetFont().GetHandle(), "\"Hello world\"+42");
    ASSERT_GT(expected, 0);
    EXPECT_GE(right - left + 1, expected * 8 / 10) << "ink from " << left << " to " << right;
    EXPECT_LE(right - left + 1, expected * 13 / 10 + 8) << "ink from " << left << " to " << right;
    EXPECT_GT(literalPixels, 20) << "the quoted text is not drawn in its colour";
}
