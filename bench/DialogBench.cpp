// Loading and building a dialog of 500 controls: the text read into a
// document, then the live dialog made from it, beside the same 500 windows
// made directly with CreateWindowEx in the same run (the floor that window
// creation sets for the build). Both sides make the same windows with the
// same styles, fonts, tool tips and combo items; the direct side leaves out
// the builder's own bookkeeping (window objects, subclassing, tab order,
// anchors) and the range and position messages of progress bars and
// sliders.
//
//   dialog_bench.exe [controls[,controls...] rounds]   e.g. 500,2000,8000 3
#include <windows.h>
#include <commctrl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchClock.h"
#include "ControlFactory.h"
#include "DialogBuilder.h"
#include "SDialog.h"
#include "SDialogEditor.h"
#include "SFileMem.h"
#include "SdkStartup.h"

namespace {


// A mix of the kinds dialogs use most, each with a few properties.
const int kKinds[] = {KIND_BUTTON, KIND_EDIT, KIND_LABEL, KIND_CHECK, KIND_COMBO, KIND_LIST,
                      KIND_RADIO,  KIND_GROUP, KIND_PROGRESS, KIND_SLIDER, KIND_PANEL, KIND_STATIC};

std::string MakeDialog(int controls)
{
    SDialogEditor designer;
    designer.Reset(true);
    designer.NewDocument();
    for (int i = 0; i < controls; ++i) {
        SDialogEditor::_SCtrl fresh;
        fresh.Kind = short(kKinds[i % (sizeof kKinds / sizeof kKinds[0])]);
        SDialogEditor::_SCtrl* r = designer.AddControl(&fresh, true, false, false);
        r->X = short(5 + (i % 20) * 50);
        r->Y = short(5 + (i / 20) * 25);
        r->Width = 45;
        r->Height = 22;
        r->FontName = "Arial";
        r->FontSize = 9;
        r->SetProperty("TOOLTIP", "tip");
        r->SetProperty("COMBO_CONTENT", "one | two | three");
    }
    SFileMem memory;
    designer.Save(&memory);
    return std::string(memory.GetData(), size_t(memory.GetSize()));
}

double TimeLoad(const std::string& text, int rounds)
{
    double best = 1e9;
    for (int round = 0; round < rounds; ++round) {
        SFileMem memory;
        memory.SetData(text.data(), int(text.size()));
        memory.Begin();
        double start = Now();
        SDialogEditor designer;
        designer.Reset(true);
        if (!designer.Load(&memory)) {
            std::printf("load failed\n");
            std::exit(1);
        }
        double took = Now() - start;
        best = took < best ? took : best;
    }
    return best;
}

// One build of the live dialog from the file.
double TimeBuild(const std::string& text)
{
    SFileMem memory;
    memory.SetData(text.data(), int(text.size()));
    double start = Now();
    SDialog* dialog = new SDialog;
    if (!BuildDialog(nullptr, 0, &memory, dialog, nullptr, true, nullptr, nullptr, nullptr, nullptr, true)) {
        std::printf("build failed\n");
        std::exit(1);
    }
    double took = Now() - start;
    delete dialog;
    return took;
}

// Each control's window as the builder makes it, in record order (the
// benchmark's dialog has no tabs, which would change the order): its Win32
// class and the style it has once made (the kind's own bits included).
struct BuiltWindow {
    std::string className;
    DWORD style;
};

std::vector<BuiltWindow> BuiltWindows(const std::string& text)
{
    SFileMem memory;
    memory.SetData(text.data(), int(text.size()));
    SDialog dialog;
    std::vector<BuiltWindow> windows;
    if (!BuildDialog(nullptr, 0, &memory, &dialog, nullptr, true, nullptr, nullptr, nullptr, nullptr, true))
        return windows;
    for (int i = 0; i < dialog.GetControlCount(); ++i) {
        HWND handle = dialog.GetControl(i)->GetHandle();
        char name[64] = "";
        GetClassNameA(handle, name, sizeof name);
        windows.push_back({name, DWORD(GetWindowLongPtrA(handle, GWL_STYLE))});
    }
    return windows;
}

// The dialog's one tool-tip window, which every control's tip is a tool of.
HWND MakeTipWindow(HWND dialog)
{
    return CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, dialog, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

// What the user sees of a control beside its window: its font, its tool tip
// and the items of a combo box, made as the builder makes them. The dialog
// is hidden: nothing is redrawn as the font is set.
void DressDirectly(HWND child, HWND tip, HFONT font, const SDialogEditor::_SCtrl* r)
{
    SendMessageA(child, WM_SETFONT, WPARAM(font), FALSE);
    if (r->Kind == KIND_COMBO) {
        SStringArray items;
        SplitItems(r->GetProperty("COMBO_CONTENT"), &items);
        for (int j = 0; j < items.GetCount(); ++j)
            SendMessageA(child, CB_ADDSTRING, 0, LPARAM(items.Get(j).GetBuffer()));
    }
    TOOLINFOA tool = {};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_SUBCLASS | TTF_TRANSPARENT;
    tool.hwnd = child;
    GetClientRect(child, &tool.rect);
    tool.lpszText = const_cast<char*>("tip");
    SendMessageA(tip, TTM_ADDTOOLA, 0, LPARAM(&tool));
}

// The same windows made straight from their classes with the styles the
// built ones have (shown ones included), each with its own font, tool tip
// (a tool of the dialog's tool-tip window, as a Win32 programmer makes it)
// and items as the builder gives them.
double TimeDirect(const SDialogEditor& designer, const std::vector<BuiltWindow>& built)
{
    double start = Now();
    HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1000, 700, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    HWND tip = MakeTipWindow(parent);
    SArray<HFONT> fonts;
    for (int i = 0; i < designer.GetControlCount(); ++i) {
        const SDialogEditor::_SCtrl* r = designer.GetControl(i);
        SDialogControlRecord entry = MakeDialogControlRecord(r);
        HFONT font = CreateControlFont(&entry);
        fonts.Add(font);
        const BuiltWindow& window = built[size_t(i)];
        // A combo box hands its scroll-bar bit on to its list once made:
        // the record's bits are those it was created with.
        HWND child = CreateWindowExA(r->ExStyle, window.className.c_str(), r->Caption.GetBuffer(),
                                     window.style | r->Style, r->X, r->Y, r->Width, r->Height, parent,
                                     HMENU(INT_PTR(r->Id)), GetModuleHandleA(nullptr), nullptr);
        DressDirectly(child, tip, font, r);
    }
    double took = Now() - start;
    DestroyWindow(parent);
    for (int i = 0; i < fonts.GetCount(); ++i)
        DeleteObject(fonts.Get(i));
    return took;
}

// One dialog size's document and windows, made once, and its best times.
struct Size {
    int controls = 0;
    std::string text;
    SDialogEditor designer;
    std::vector<BuiltWindow> built;
    double load = 0, build = 1e9, direct = 1e9;
};

bool Prepare(Size* size, int rounds)
{
    size->text = MakeDialog(size->controls);
    size->load = TimeLoad(size->text, rounds);
    size->designer.Reset(true);
    SFileMem memory;
    memory.SetData(size->text.data(), int(size->text.size()));
    memory.Begin();
    size->designer.Load(&memory);
    size->built = BuiltWindows(size->text);
    return int(size->built.size()) == size->designer.GetControlCount();
}

// How the time grows from one size to the next: 1 is linear.
double Exponent(double fewTime, int few, double manyTime, int many)
{
    return std::log(manyTime / fewTime) / std::log(double(many) / double(few));
}

}  // namespace

// Several sizes (a comma-separated list) are measured in the same rounds, so
// that the growth from one to the next is not a change of the machine's load.
int main(int argc, char** argv)
{
    std::vector<int> counts;
    for (const char* at = argc > 1 ? argv[1] : "500"; *at;) {
        char* end = nullptr;
        long count = std::strtol(at, &end, 10);
        if (end == at || count < 1)
            break;
        counts.push_back(int(count));
        at = *end == ',' ? end + 1 : end;
    }
    if (counts.empty())
        counts.push_back(500);
    int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
    std::vector<Size> sizes(counts.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        sizes[i].controls = counts[i];
        if (!Prepare(&sizes[i], rounds)) {
            std::printf("build failed\n");
            return 1;
        }
    }
    // Rounds alternate between the two so that a load on the machine that
    // comes and goes weighs on both alike.
    for (int round = 0; round < rounds; ++round) {
        for (Size& size : sizes) {
            double took = TimeBuild(size.text);
            size.build = took < size.build ? took : size.build;
            took = TimeDirect(size.designer, size.built);
            size.direct = took < size.direct ? took : size.direct;
        }
    }
    for (size_t i = 0; i < sizes.size(); ++i) {
        const Size& size = sizes[i];
        std::printf("dialog of %d controls, %d bytes, best of %d rounds\n", size.controls, int(size.text.size()),
                    rounds);
        std::printf("  load (text to document)        %8.2f ms\n", size.load * 1000);
        std::printf("  build (file to live dialog)    %8.2f ms\n", size.build * 1000);
        std::printf("  CreateWindowEx of the same     %8.2f ms   build / direct %.2f\n", size.direct * 1000,
                    size.direct > 0 ? size.build / size.direct : 0.0);
        if (i > 0) {
            const Size& few = sizes[i - 1];
            std::printf("  growth from %d controls: build exponent %.2f, direct %.2f (1 is linear)\n", few.controls,
                        Exponent(few.build, few.controls, size.build, size.controls),
                        Exponent(few.direct, few.controls, size.direct, size.controls));
        }
    }
    UninitSdk();
    return 0;
}
