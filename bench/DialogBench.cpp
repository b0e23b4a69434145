// Loading and building a dialog of 500 controls: the text read into a
// document, then the live dialog made from it, beside the same 500 windows
// made directly with CreateWindowEx in the same run (the floor that window
// creation sets for the build).
//
//   dialog_bench.exe [controls rounds]
#include <windows.h>
#include <commctrl.h>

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

double TimeBuild(const std::string& text, int rounds)
{
    double best = 1e9;
    for (int round = 0; round < rounds; ++round) {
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
        best = took < best ? took : best;
    }
    return best;
}

// The Win32 class of each control as the builder makes it, in record order
// (the benchmark's dialog has no tabs, which would change the order).
std::vector<std::string> BuiltClassNames(const std::string& text)
{
    SFileMem memory;
    memory.SetData(text.data(), int(text.size()));
    SDialog dialog;
    std::vector<std::string> names;
    if (!BuildDialog(nullptr, 0, &memory, &dialog, nullptr, true, nullptr, nullptr, nullptr, nullptr, true))
        return names;
    for (int i = 0; i < dialog.GetControlCount(); ++i) {
        char name[64] = "";
        GetClassNameA(dialog.GetControl(i)->GetHandle(), name, sizeof name);
        names.push_back(name);
    }
    return names;
}

// The same windows made straight from their classes, each with its own font
// and tool tip as the builder gives them.
double TimeDirect(const std::string& text, int rounds)
{
    SDialogEditor designer;
    designer.Reset(true);
    SFileMem memory;
    memory.SetData(text.data(), int(text.size()));
    memory.Begin();
    designer.Load(&memory);
    std::vector<std::string> classes = BuiltClassNames(text);
    if (int(classes.size()) != designer.GetControlCount()) {
        std::printf("build failed\n");
        std::exit(1);
    }
    double best = 1e9;
    for (int round = 0; round < rounds; ++round) {
        double start = Now();
        HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1000, 700, nullptr, nullptr,
                                      GetModuleHandleA(nullptr), nullptr);
        SArray<HFONT> fonts;
        for (int i = 0; i < designer.GetControlCount(); ++i) {
            const SDialogEditor::_SCtrl* r = designer.GetControl(i);
            SDialogControlRecord entry = MakeDialogControlRecord(r);
            HFONT font = CreateControlFont(&entry);
            fonts.Add(font);
            HWND child = CreateWindowExA(r->ExStyle, classes[size_t(i)].c_str(), r->Caption.GetBuffer(),
                                         (r->Style & ~WS_VISIBLE) | WS_CHILD, r->X, r->Y, r->Width, r->Height,
                                         parent, HMENU(INT_PTR(r->Id)), GetModuleHandleA(nullptr), nullptr);
            SendMessageA(child, WM_SETFONT, WPARAM(font), FALSE);
            HWND tip = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0,
                                       0, child, nullptr, GetModuleHandleA(nullptr), nullptr);
            TOOLINFOA tool = {};
            tool.cbSize = sizeof tool;
            tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
            tool.hwnd = child;
            tool.uId = UINT_PTR(child);
            tool.lpszText = const_cast<char*>("tip");
            SendMessageA(tip, TTM_ADDTOOLA, 0, LPARAM(&tool));
        }
        double took = Now() - start;
        DestroyWindow(parent);
        for (int i = 0; i < fonts.GetCount(); ++i)
            DeleteObject(fonts.Get(i));
        best = took < best ? took : best;
    }
    return best;
}

}  // namespace

int main(int argc, char** argv)
{
    int controls = argc > 1 ? std::atoi(argv[1]) : 500;
    int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
    std::string text = MakeDialog(controls);
    double load = TimeLoad(text, rounds);
    double build = TimeBuild(text, rounds);
    double direct = TimeDirect(text, rounds);
    std::printf("dialog of %d controls, %d bytes, best of %d rounds\n", controls, int(text.size()), rounds);
    std::printf("  load (text to document)        %8.2f ms\n", load * 1000);
    std::printf("  build (file to live dialog)    %8.2f ms\n", build * 1000);
    std::printf("  CreateWindowEx of the same     %8.2f ms   build / direct %.2f\n", direct * 1000,
                direct > 0 ? build / direct : 0.0);
    UninitSdk();
    return 0;
}
