// The source editor driven by real keystrokes on the test display: typing
// re-indents a line, F9 sends breakpoints during a test run, Ctrl+T places
// the caret.
#include "EditorFixture.h"

#include <atomic>
#include <thread>

using namespace editortest;

namespace {

struct Key {
    WORD vk;
    bool ctrl;
    bool shift;
};

void Push(std::vector<INPUT>* inputs, WORD vk, bool up)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    inputs->push_back(input);
}

std::vector<Key> Chars(const std::string& text)
{
    std::vector<Key> keys;
    for (char ch : text) {
        SHORT scan = VkKeyScanA(ch);
        keys.push_back({WORD(LOBYTE(scan)), false, (HIBYTE(scan) & 1) != 0});
    }
    return keys;
}

// Types from a helper thread while this thread handles the keys; a key's
// modifiers go up only once its key was handled, since the editor reads
// them from the key state.
void TypeKeys(const std::vector<Key>& keys)
{
    std::atomic<bool> done(false);
    std::atomic<int> handled(0);
    std::thread typist([keys, &done, &handled] {
        std::vector<INPUT> settle;
        Push(&settle, VK_CONTROL, false);
        Push(&settle, VK_CONTROL, true);
        SendInput(UINT(settle.size()), settle.data(), sizeof(INPUT));
        Sleep(50);
        for (const Key& key : keys) {
            std::vector<INPUT> modifiers, press, release;
            if (key.ctrl)
                Push(&modifiers, VK_CONTROL, false);
            if (key.shift)
                Push(&modifiers, VK_SHIFT, false);
            Push(&press, key.vk, false);
            Push(&press, key.vk, true);
            if (key.shift)
                Push(&release, VK_SHIFT, true);
            if (key.ctrl)
                Push(&release, VK_CONTROL, true);
            if (!modifiers.empty()) {
                SendInput(UINT(modifiers.size()), modifiers.data(), sizeof(INPUT));
                Sleep(60);
            }
            int before = handled;
            SendInput(UINT(press.size()), press.data(), sizeof(INPUT));
            for (int wait = 0; wait < 400 && handled == before; wait++)
                Sleep(5);
            if (!release.empty())
                SendInput(UINT(release.size()), release.data(), sizeof(INPUT));
            Sleep(10);
        }
        done = true;
    });
    auto pump = [&handled] {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            bool modifier = msg.wParam == VK_CONTROL || msg.wParam == VK_SHIFT;
            if (msg.message == WM_KEYUP && !modifier)
                handled++;
        }
    };
    while (!done) {
        Sleep(2);
        pump();
    }
    typist.join();
    for (int i = 0; i < 10; i++) {
        Sleep(10);
        pump();
    }
}

}  // namespace

TEST_F(EditorTest, TypingElseLinesItUpWithItsIf)
{
    Load(*editor, {"{", "\tif a", "\t\tb = 1", "\t\t"});
    editor->SetSelection(3, 2, -1, -1);
    editor->SetFocus();
    TypeKeys(Chars("else"));
    EXPECT_EQ("{|\tif a|\t\tb = 1|\telse", Joined(LinesOf(*editor)));
    EXPECT_EQ(3, editor->GetCaretLine());
    EXPECT_EQ(5, editor->GetCaretColumn());
}

TEST_F(EditorTest, F9TwiceDuringATestRunSendsTwoBreakpoints)
{
    Load(*editor, {"a = 1", "b = 2"});
    editor->SetSelection(1, 0, -1, -1);
    host.debugWindow = reinterpret_cast<PWndDebug*>(&host);
    editor->SetFocus();
    host.calls.clear();
    TypeKeys({{VK_F9, false, false}, {VK_F9, false, false}});
    int sent = 0;
    for (const std::string& call : host.calls)
        sent += call.rfind("SendBreakpoint(C:\\project\\main.src,1,", 0) == 0 ? 1 : 0;
    EXPECT_EQ(2, sent) << host.Calls();
    EXPECT_FALSE(editor->IsLineMarked(1));
}

TEST_F(EditorTest, CtrlTInsertsATitleWithTheCaretOnItsMiddleLine)
{
    Load(*editor, {""});
    editor->SetSelection(0, 0, -1, -1);
    editor->SetFocus();
    TypeKeys({{'T', true, false}, {'X', false, false}});
    Lines lines = LinesOf(*editor);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ("// x", lines[1]);
}
