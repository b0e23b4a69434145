// A routine of 5,000 lines in the visual code view: its first screen
// painted and one page scrolled and painted, beside the source editor
// showing the same routine's generated text in a window of the same size,
// in the same run.
//
//   visual_code_bench.exe [lines rounds]   (default 5000 5)
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "BenchClock.h"
#include "PVisual.h"
#include "PVisualDlg.h"
#include "PVisualRou.h"
#include "PVisualView.h"
#include "RuntimeClasses.h"
#include "SCanvas.h"
#include "SDisk.h"
#include "SFileMem.h"
#include "SVersettaCtrl.h"
#include "SdkStartup.h"
#include "TestFiles.h"
#include "VisualHost.h"
#include "VisualText.h"

namespace {

// Both windows, the scrolled page and the pixel count use this one size, so a change here keeps
// the two sides equal.
const int kWidth = 800;
const int kHeight = 600;

// Five text lines a step: a comment, an assignment and an if with its
// block and end line.
std::string ModelSource(int lines)
{
    // The routine is named Long because main looks it up by that name, and Main is the one class
    // main expects to find.
    std::string text = "object Main\r\n{\r\n\t//00000001 m_dlg\r\n\tDialog _00000001 new hidden\r\n}\r\n"
                       "function Integer Main.Long(Integer pA)\r\n{\r\n\tInteger total new\r\n\t// User\r\n";
    // Whole steps only: 5000 lines give 1000 steps, and so do 5003. Step 7 adds pA*7, compares
    // total with 7000 and takes 7 away.
    for (int step = 0; step < lines / 5; ++step) {
        const std::string n = std::to_string(step);
        text += "\t//=step " + n + "\r\n\ttotal=total+pA*" + n + "\r\n\tif total>" + n +
                "000\r\n\t\ttotal=total-" + n + "\r\n\tend\r\n";
    }
    return text + "\treturn total\r\n}\r\n";
}

bool LoadVisual(PVisual& visual)
{
    SFileMem document;
    document.New(0);
    document.WriteLine("[main]");
    document.WriteLine("version=1.0.0.0");
    document.Begin();
    return visual.Load(&document);
}

// Handles whatever is queued and returns at once, so that the messages of a window just made or
// destroyed stay out of the next measurement.
void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// How many of every second pixel of the window's screen differ from its
// most common colour (the background): proof that text was drawn, taken
// away from the timing.
int InkedPixels(HWND window)
{
    // Reads a grid of 400 by 300 points, 120,000 in all. If 110,000 of them share one colour, the
    // result is 10,000. GetPixel gives CLR_INVALID for a point outside the clipping region, and
    // that counts as a colour too, so a window clipped entirely gives 0.
    HDC dc = GetDC(window);
    std::map<COLORREF, int> colours;
    int total = 0;
    for (int y = 0; y < kHeight; y += 2)
        for (int x = 0; x < kWidth; x += 2, ++total)
            ++colours[GetPixel(dc, x, y)];
    ReleaseDC(window, dc);
    int background = 0;
    for (const auto& colour : colours)
        background = colour.second > background ? colour.second : background;
    return total - background;
}

// Without a parent the window is a pop-up, otherwise a child, and both are visible from the start.
// The queue is emptied before returning, so the window's first messages are not charged to a
// measurement.
HWND MakeWindow(HWND parent, const char* title)
{
    const DWORD style = parent ? WS_CHILD | WS_VISIBLE : WS_POPUP | WS_VISIBLE;
    HWND window = CreateWindowExA(0, "STATIC", title, style, 0, 0, kWidth, kHeight, parent, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    Pump();
    return window;
}

// The view shows the routine and paints its first screen on the window,
// then scrolls one page and paints again.
void PaintVisual(PVisual& visual, PVisualDlg* dlg, PVisualRou* routine, HWND window, double* first,
                 double* page, int* inked)
{
    // A new view for every round, so nothing it worked out for the routine earlier shortens the
    // next first screen. The view, its font and the device context are ready before the clock
    // starts.
    PVisualView view(&visual);
    view.CreateFont();
    HDC dc = GetDC(window);
    const RECT client = {0, 0, kWidth, kHeight};
    double start = Now();
    view.SetRoutine(dlg, nullptr, routine);
    view.SetClientSize(kWidth, kHeight);
    {
        // The canvas lives only for this paint and is gone before the flush, so its own cleanup is
        // timed too.
        SCanvas canvas(dc);
        view.Paint(&canvas, client, true);
    }
    // GDI collects drawing calls in a batch. The flush carries them out before the clock is read;
    // without it part of the drawing could fall into the next measurement or into none.
    GdiFlush();
    *first = Now() - start;
    start = Now();
    // One page is the full height of the window, added to wherever the view stands. The editor's
    // counterpart is SB_PAGEDOWN, which leaves the distance to the control.
    view.SetScroll(0, view.GetVScroll() + kHeight);
    {
        SCanvas canvas(dc);
        view.Paint(&canvas, client, true);
    }
    GdiFlush();
    *page = Now() - start;
    ReleaseDC(window, dc);
    *inked = InkedPixels(window);
}

// Makes and destroys its own editor on every call, as PaintVisual does with its view. Creating the
// window and filling the stream stay outside the time; loading the text counts, as SetRoutine does
// on the other side.
void PaintEditor(const std::string& text, HWND host, double* first, double* page, int* inked)
{
    SVersettaCtrl editor;
    RECT box = {0, 0, kWidth, kHeight};
    editor.CreateChild(WS_VISIBLE, 0, &box, host, 1);
    Pump();
    SFileMem memory;
    memory.SetData(text.data(), int(text.size()));
    memory.Begin();
    double start = Now();
    editor.LoadFile(&memory);
    // RDW_UPDATENOW paints before the call returns, so the clock below sees the finished paint.
    RedrawWindow(editor.GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    *first = Now() - start;
    start = Now();
    editor.SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    RedrawWindow(editor.GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    *page = Now() - start;
    *inked = InkedPixels(editor.GetHandle());
    editor.Destroy();
    Pump();
}

}  // namespace

int main(int argc, char** argv)
{
    const int lines = argc > 1 ? atoi(argv[1]) : 5000;
    const int rounds = argc > 2 ? atoi(argv[2]) : 5;
    // Fewer than five lines would give ModelSource no step at all, and without a round the best
    // times would stay at their starting value.
    if (lines < 5 || rounds < 1)
        return 2;
    RegisterRuntimeClasses();
    InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
    SDisk disk;
    const std::string res = std::string(disk.GetTempFolder().GetBuffer()) + "visual_code_bench\\res\\";
    disk.CreateFolder((res + "vcg").c_str(), true);
    disk.DeleteFile((res + "vcg\\source.bak").c_str());
    if (!testfiles::WriteAll(res + "vcg\\source.dat", ModelSource(lines)) ||
        !testfiles::WriteAll(res + "vcg\\dialog.dat", "")) {
        fprintf(stderr, "the benchmark model cannot be written\n");
        return 1;
    }
    NullVisualHost visualHost(res.c_str());
    PVisual visual(&visualHost);
    // ModelSource declares one class, so any other count means that the model was not read as
    // written.
    if (!LoadVisual(visual) || visual.GetClassCount() != 1) {
        fprintf(stderr, "the benchmark model does not load\n");
        return 1;
    }
    PVisualDlg* dlg = visual.GetClass(0);
    PVisualRou* routine = nullptr;
    // Stops at the first match. A name may have no buffer, and strcmp must not be given a null
    // pointer.
    for (int i = 0; i < dlg->GetRoutineCount() && !routine; ++i) {
        const SString& name = dlg->GetRoutine(i)->GetName();
        if (name.GetBuffer() && strcmp(name.GetBuffer(), "Long") == 0)
            routine = dlg->GetRoutine(i);
    }
    if (!routine) {
        fprintf(stderr, "the benchmark routine is missing\n");
        return 1;
    }
    // What the source editor shows of the routine: its generated text.
    const SString generated = routine->GetText(true, 0, VTM_SOURCE, false, false, nullptr);
    const std::string text(generated.GetBuffer() ? generated.GetBuffer() : "");
    // Starts at 1 because the last line need not end in a newline: two lines with one break
    // between them count as 2.
    int textLines = 1;
    for (char c : text)
        textLines += c == '\n';

    HWND host = MakeWindow(nullptr, "bench");
    HWND canvas = MakeWindow(host, "");
    double visualFirst = 1e9, visualPage = 1e9, editorFirst = 1e9, editorPage = 1e9;
    int visualInked = 0, editorInked = 0;
    for (int round = 0; round < rounds; ++round) {
        double first = 0, page = 0;
        PaintVisual(visual, dlg, routine, canvas, &first, &page, &visualInked);
        visualFirst = first < visualFirst ? first : visualFirst;
        visualPage = page < visualPage ? page : visualPage;
        // The editor is placed over the same area of the host. Hiding the canvas keeps the two
        // siblings from covering each other while one is painted and its pixels are read.
        ShowWindow(canvas, SW_HIDE);
        PaintEditor(text, host, &first, &page, &editorInked);
        editorFirst = first < editorFirst ? first : editorFirst;
        editorPage = page < editorPage ? page : editorPage;
        ShowWindow(canvas, SW_SHOW);
        Pump();
    }
    // Destroying the host destroys its child windows as well, so the canvas needs no call of its
    // own.
    DestroyWindow(host);
    // The sum of two separate minimums: the best first screen and the best page may come from
    // different rounds.
    const double visualTotal = visualFirst + visualPage;
    const double editorTotal = editorFirst + editorPage;
    printf("routine of %d code lines (%d lines of generated text, %zu bytes), %dx%d, best of %d:\n",
           routine->CountLines(), textLines, text.size(), kWidth, kHeight, rounds);
    printf("%-36s %12s %12s %8s\n", "", "visual view", "Versetta", "ratio");
    printf("%-36s %10.2f ms %10.2f ms %8.2f\n", "show the routine, first screen", visualFirst * 1e3,
           editorFirst * 1e3, visualFirst / editorFirst);
    printf("%-36s %10.2f ms %10.2f ms %8.2f\n", "scroll one page and paint", visualPage * 1e3, editorPage * 1e3,
           visualPage / editorPage);
    printf("%-36s %10.2f ms %10.2f ms %8.2f (goal: at most 2)\n", "together", visualTotal * 1e3,
           editorTotal * 1e3, visualTotal / editorTotal);
    // These counts are those of the last round, not of the best one. Every second pixel across and
    // down is a quarter of them all, hence the /4 in the label.
    printf("%-36s %13d %12d\n", "inked pixels of the second page /4", visualInked, editorInked);
    UninitSdk();
    return 0;
}
