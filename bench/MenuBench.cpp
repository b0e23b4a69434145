// The IDE's menu editor beside the SDK's menu reader, given the same file in
// the same run: a menu file of 5,000 items (50 bar items with 99 items each)
// loaded into the editor's tree and saved again, and the same file read by
// ReadMenuFile into the menus a program shows. The goal is at most 2 times
// the reader's time.
//
//   menu_bench.exe [bar items, items per pop-up, rounds; default 50 99 3]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchClock.h"
#include "PMenuEditor.h"
#include "SFileMem.h"
#include "SMenu.h"
#include "SdkStartup.h"

namespace {

// Appends one key=value line. Nothing is escaped, so a value must not contain a line break.
void Key(std::string* text, const char* key, const std::string& value)
{
    *text += key;
    *text += "=";
    *text += value;
    *text += "\r\n";
}

// Appends one item's section. Menu 0 is the bar, and opens is the number of the pop-up the item
// opens, 0 for none. The keys and their order must match what the editor saves, since main
// compares the texts byte by byte. Item 7 of menu 3 becomes [3:7] with checked=1, data=7, an empty
// tip and the name ID_3007.
void Item(std::string* text, int menu, int index, const std::string& caption, int opens)
{
    *text += "\r\n[" + std::to_string(menu) + ":" + std::to_string(index) + "]\r\n";
    Key(text, "disabled", "0");
    Key(text, "checked", index % 7 == 0 ? "1" : "0");
    Key(text, "data", std::to_string(index));
    Key(text, "image", "");
    Key(text, "tip", index % 3 == 0 ? "Ctrl+" + std::to_string(index % 10) : "");
    Key(text, "text", caption);
    Key(text, "menu", std::to_string(opens));
    Key(text, "separator", "0");
    // The names stay distinct up to 1,000 items a menu; item 1000 of menu 1 would share ID_2000
    // with item 0 of menu 2.
    Key(text, "name", "ID_" + std::to_string(menu * 1000 + index));
    Key(text, "id", "0");
}

// The file as the editor writes it: items in pre-order, each bar item
// followed by its pop-up's items, then the menus' counts.
std::string MakeMenuFile(int bar, int perPopup)
{
    std::string text = "MIVOKA MENU 1.0.0.0\r\n\r\n[]\r\n";
    // One more than the bar items, because the bar itself is a menu: 51 for the default 50.
    Key(&text, "count", std::to_string(bar + 1));
    for (int b = 0; b < bar; b++) {
        // Pop-ups are numbered from 1, as 0 is the bar, so bar item b opens menu b + 1.
        Item(&text, 0, b, "Menu " + std::to_string(b), b + 1);
        for (int i = 0; i < perPopup; i++)
            Item(&text, b + 1, i, "Command " + std::to_string(b) + "." + std::to_string(i), 0);
    }
    // The closing sections give the number of items per menu: by default count=99 for each of [1]
    // to [50], after count=50 for [0].
    text += "\r\n[0]\r\ncount=" + std::to_string(bar) + "\r\n";
    for (int b = 0; b < bar; b++)
        text += "\r\n[" + std::to_string(b + 1) + "]\r\ncount=" + std::to_string(perPopup) + "\r\n";
    return text;
}

// Handles what is waiting in this thread's queue and returns without blocking.
void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Returns the seconds for load and save together, or -1 if either fails; after a failed load, no
// save is tried.
double EditorLoadAndSave(PMenuEditor& editor, SFileMem& file, std::string* saved)
{
    file.Begin();
    double start = Now();
    bool loaded = editor.LoadFile(&file);
    SFileMem out;
    bool written = loaded && editor.SaveFile(&out);
    double took = Now() - start;
    // Copied after the clock has stopped. The null check covers an output without data, which
    // would otherwise give assign a null pointer.
    saved->assign(out.GetData() ? out.GetData() : "", size_t(out.GetSize()));
    return written ? took : -1;
}

// Returns the seconds ReadMenuFile takes, or -1 if it fails.
double ReaderLoad(SFileMem& file, HWND owner)
{
    file.Begin();
    double start = Now();
    SArray<SMenu*> menus;
    bool loaded = ReadMenuFile(&menus, nullptr, true, owner, &file, nullptr, nullptr, nullptr, nullptr);
    double took = Now() - start;
    // The menus belong to the caller. They are deleted after the time is taken, also when the read
    // failed part of the way.
    for (int i = 0; i < menus.GetCount(); i++)
        delete menus.Get(i);
    return loaded ? took : -1;
}

}  // namespace

int main(int argc, char** argv)
{
    int bar = argc > 1 ? atoi(argv[1]) : 50;
    int perPopup = argc > 2 ? atoi(argv[2]) : 99;
    int rounds = argc > 3 ? atoi(argv[3]) : 3;
    // atoi gives 0 for text that is no number, so such a bar or round count ends here too. Zero
    // items per pop-up is allowed.
    if (bar < 1 || perPopup < 0 || rounds < 1)
        return 2;
    InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
    std::string text = MakeMenuFile(bar, perPopup);
    SFileMem file;
    file.WriteBytes(text.data(), int(text.size()));
    HWND host = CreateWindowExA(0, "STATIC", "bench", WS_POPUP | WS_VISIBLE, 0, 0, 620, 620, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    if (!host) {
        fprintf(stderr, "the host window could not be made\n");
        return 1;
    }
    RECT box = {0, 0, 600, 600};
    double editorBest = 1e9, readerBest = 1e9;
    bool same = true;
    for (int round = 0; round < rounds; ++round) {
        // A new editor each round, so that none loads over the tree of the round before.
        PMenuEditor editor(nullptr);
        if (!editor.Create(&box, host, 1)) {
            fprintf(stderr, "the editor's window could not be made\n");
            return 1;
        }
        // Handles the messages left by creating the window, so that they do not fall into the
        // timed part.
        Pump();
        std::string saved;
        double edited = EditorLoadAndSave(editor, file, &saved);
        double read = ReaderLoad(file, host);
        if (edited < 0 || read < 0) {
            fprintf(stderr, "%s failed\n", edited < 0 ? "the editor's load and save" : "ReadMenuFile");
            return 1;
        }
        // Once false it stays false: a single round that saves a different text makes the whole
        // run report CHANGED and exit with 1.
        same = same && saved == text;
        editorBest = edited < editorBest ? edited : editorBest;
        readerBest = read < readerBest ? read : readerBest;
        editor.Destroy();
        Pump();
    }
    DestroyWindow(host);
    // Bar items count as items too: 50 * (99 + 1) = 5,000 in 51 menus.
    printf("menu file: %d items in %d menus, %.2f MB, saved back %s; best of %d rounds\n", bar * (perPopup + 1),
           bar + 1, text.size() / 1e6, same ? "byte for byte" : "CHANGED", rounds);
    printf("%-34s %12s %12s %8s\n", "", "PMenuEditor", "ReadMenuFile", "ratio");
    printf("%-34s %10.2f ms %10.2f ms %8.2f  (goal: at most 2.00)\n", "load and save / read", editorBest * 1e3,
           readerBest * 1e3, editorBest / readerBest);
    UninitSdk();
    return same ? 0 : 1;
}
