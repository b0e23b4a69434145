// The source editor beside the system's multi-line edit control, given the
// same text in the same run: a 100,000-line source (about 5 MB) loaded and
// its first screen painted, then 1,000 characters typed at line 50,000,
// each key handled and painted.
//
//   versetta_bench.exe [lines keys rounds [profile]]
//
// With "profile" only the source editor types, after a line "start ..." that
// tells bench/profile.sh where its samples begin.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <cstring>

#include "BenchClock.h"
#include "SFileMem.h"
#include "SVersettaCtrl.h"
#include "SdkStartup.h"

namespace {

// Each line comes out at 59 bytes while its number fits six digits, CR and LF counted, so 100,000
// lines make 5.9 million bytes. The number stands in it twice, which makes every line differ.
std::string MakeSource(int lines)
{
    std::string text;
    text.reserve(size_t(lines) * 52);
    char line[128];
    for (int i = 0; i < lines; ++i) {
        // snprintf returns the length without the terminator, and append takes exactly that many
        // bytes, so no NUL gets into the text. LoadNative needs this, because SetWindowTextA stops
        // at the first NUL.
        int n = snprintf(line, sizeof line, "\tif (value_%06d > limit) total = total + \"x\"; // %06d\r\n", i, i);
        text.append(line, size_t(n));
    }
    return text;
}

// Empties the message queue and returns without waiting. It runs after windows are made or
// destroyed, so that messages left over from that are not handled inside a timed stretch.
void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// The host is a little larger than the 800x600 children placed in it. The result is null when no
// window can be made, which main has to check before it uses the host as a parent.
HWND MakeHost()
{
    HWND host = CreateWindowExA(0, "STATIC", "bench", WS_POPUP | WS_VISIBLE, 0, 0, 820, 620, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    Pump();
    return host;
}

// Loading and the first painted screen.
double LoadEditor(SVersettaCtrl& editor, const std::string& text)
{
    // The stream is set up before the clock starts, so only the load and the paint count.
    SFileMem memory;
    memory.SetData(text.data(), int(text.size()));
    memory.Begin();
    double start = Now();
    editor.LoadFile(&memory);
    editor.Redraw();
    return Now() - start;
}

// RDW_UPDATENOW has the paint done before RedrawWindow returns, so it falls inside the measured
// time. A mere invalidation would leave it for a later message loop.
double LoadNative(HWND edit, const std::string& text)
{
    double start = Now();
    SetWindowTextA(edit, text.c_str());
    RedrawWindow(edit, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return Now() - start;
}

// Returns the mean time of one key. The caret is placed before the clock starts, and the letters
// run from a to z and begin again, so key 27 is an a.
double TypeEditor(SVersettaCtrl& editor, int line, int keys)
{
    editor.SetSel(line, 0, -1, -1, -1, true);
    double start = Now();
    for (int i = 0; i < keys; ++i)
        editor.SendMessage(WM_CHAR, 'a' + i % 26, 0);
    return (Now() - start) / keys;
}

double TypeNative(HWND edit, int line, int keys)
{
    // EM_LINEINDEX turns the line, counted from 0, into a character index. Using that index as
    // both ends of the selection sets a caret with nothing selected, so the first key replaces no
    // text.
    LRESULT at = SendMessageA(edit, EM_LINEINDEX, WPARAM(line), 0);
    SendMessageA(edit, EM_SETSEL, WPARAM(at), LPARAM(at));
    SendMessageA(edit, EM_SCROLLCARET, 0, 0);
    // Pays for the painting the scroll left behind, so that the first key is not charged for it.
    UpdateWindow(edit);
    double start = Now();
    for (int i = 0; i < keys; ++i) {
        SendMessageA(edit, WM_CHAR, 'a' + i % 26, 0);
        // Windows hands out WM_PAINT only when a message loop finds the queue otherwise empty, and
        // this loop never reads the queue. Without the call the keys would be timed without their
        // painting.
        UpdateWindow(edit);
    }
    return (Now() - start) / keys;
}

// One whole repaint of the view, the floor under each typed key.
double Repaint(HWND window, int times)
{
    double start = Now();
    for (int i = 0; i < times; ++i)
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return (Now() - start) / times;
}

}  // namespace

int main(int argc, char** argv)
{
    int lines = argc > 1 ? atoi(argv[1]) : 100000;
    int keys = argc > 2 ? atoi(argv[2]) : 1000;
    int rounds = argc > 3 ? atoi(argv[3]) : 3;
    bool profile = argc > 4 && strcmp(argv[4], "profile") == 0;
    // atoi gives 0 for text that is no number, so such an argument ends here as well. keys is a
    // divisor later and must not be 0.
    if (lines < 1 || keys < 1 || rounds < 1)
        return 2;
    InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
    std::string text = MakeSource(lines);
    HWND host = MakeHost();
    RECT box = {0, 0, 800, 600};
    // Without windows every key would be refused and time as nothing.
    if (!host) {
        fprintf(stderr, "no window can be made (error %lu)\n", GetLastError());
        return 1;
    }

    // Larger than any time to be measured, so the first round always replaces it; after that the
    // smallest time wins.
    double editorLoad = 1e9, nativeLoad = 1e9, editorKey = 1e9, nativeKey = 1e9, editorPaint = 1e9, nativePaint = 1e9;
    for (int round = 0; round < rounds; ++round) {
        SVersettaCtrl editor;
        if (!editor.CreateChild(WS_VISIBLE, 0, &box, host, 1)) {
            fprintf(stderr, "the editor's window cannot be made\n");
            return 1;
        }
        Pump();
        double load = LoadEditor(editor, text);
        editorLoad = load < editorLoad ? load : editorLoad;
        if (profile) {
            printf("start typing\n");
            // Output to a pipe or file is buffered, and without the flush a reader would see the
            // line only after the typing was over.
            fflush(stdout);
        }
        double key = TypeEditor(editor, lines / 2, keys);
        editorKey = key < editorKey ? key : editorKey;
        double paint = Repaint(editor.GetHandle(), 20);
        editorPaint = paint < editorPaint ? paint : editorPaint;
        editor.Destroy();
        Pump();
        // With profile the native figures keep their starting value, so only the editor's column
        // holds measurements.
        if (profile)
            continue;

        HWND edit = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                                        ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL,
                                    0, 0, 800, 600, host, nullptr, GetModuleHandleA(nullptr), nullptr);
        // The control's default limit is far below the size of this text, and keys typed past the
        // limit are refused. They would then be timed without inserting anything.
        SendMessageA(edit, EM_SETLIMITTEXT, 0x7FFFFFFE, 0);
        Pump();
        load = LoadNative(edit, text);
        nativeLoad = load < nativeLoad ? load : nativeLoad;
        key = TypeNative(edit, lines / 2, keys);
        nativeKey = key < nativeKey ? key : nativeKey;
        paint = Repaint(edit, 20);
        nativePaint = paint < nativePaint ? paint : nativePaint;
        DestroyWindow(edit);
        Pump();
    }
    DestroyWindow(host);
    printf("source: %d lines, %.1f MB; best of %d rounds\n", lines, double(text.size()) / 1e6, rounds);
    printf("%-34s %12s %12s %8s\n", "", "Versetta", "native edit", "ratio");
    printf("%-34s %10.2f ms %10.2f ms %8.2f\n", "load and paint the first screen", editorLoad * 1e3, nativeLoad * 1e3,
           editorLoad / nativeLoad);
    printf("%-34s %10.1f us %10.1f us %8.2f\n", "one key typed at the middle line", editorKey * 1e6, nativeKey * 1e6,
           editorKey / nativeKey);
    printf("%-34s %10.1f us %10.1f us %8.2f\n", "one repaint of the view", editorPaint * 1e6, nativePaint * 1e6,
           editorPaint / nativePaint);
    UninitSdk();
    return 0;
}
