// The spreadsheet beside the table it shows, given the same file in the same
// run: a 70,000 x 10 table file loaded into the spreadsheet and its first
// screen painted, and the same file loaded by STable alone. The goal is at
// most 1.5 times the table's own time.
//
//   spread_bench.exe [rows rounds]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchClock.h"
#include "SFileMem.h"
#include "SSpreadCtrl.h"
#include "STable.h"
#include "SdkStartup.h"

namespace {

// The table file: ten columns of short texts and numbers.
bool MakeTableFile(int rows, SFileMem* out)
{
    // The table lives only in this function; both sides of the comparison start from the saved
    // file.
    STable table;
    for (int c = 0; c < 10; c++)
        table.InsertField(("c" + std::to_string(c)).c_str(), -1);
    char cell[32];
    for (int r = 0; r < rows; r++) {
        table.InsertItem(-1);
        for (int c = 0; c < 10; c++) {
            // Even columns hold text and odd ones numbers: row 12 gets "item 12-4" in column 4 and
            // "12.03" in column 3.
            snprintf(cell, sizeof cell, c % 2 ? "%d.%02d" : "item %d-%d", r, c);
            // The column is given as its number in text form, "3", not by its field name "c3".
            table.Set(std::to_string(c).c_str(), r, cell);
        }
    }
    out->New(0);
    // LoadSpread and LoadTable pass the same last three arguments, so the file is read with the
    // settings it was written with; change them together.
    return table.SaveFile(out, true, true, 0);
}

// Empties this thread's message queue without waiting for new messages.
void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Returns the seconds for load and redraw, or -1 if the load fails. The grid must already have its
// window.
double LoadSpread(SSpreadCtrl& grid, SFileMem& file)
{
    file.Begin();
    double start = Now();
    bool loaded = grid.LoadFile(&file, true, true, 0);
    // Inside the timed part, so that the first screen counts. No messages are pumped before the
    // clock stops, so only what Redraw itself does is measured.
    grid.Redraw();
    double took = Now() - start;
    return loaded ? took : -1;
}

// The baseline: the same file and arguments without a window. The table is constructed inside the
// timed part and destroyed after it.
double LoadTable(SFileMem& file)
{
    file.Begin();
    double start = Now();
    STable table;
    bool loaded = table.LoadFile(&file, true, true, 0);
    double took = Now() - start;
    return loaded ? took : -1;
}

}  // namespace

int main(int argc, char** argv)
{
    int rows = argc > 1 ? atoi(argv[1]) : 70000;
    int rounds = argc > 2 ? atoi(argv[2]) : 3;
    // Also catches arguments that are not numbers, which atoi turns into 0.
    if (rows < 1 || rounds < 1)
        return 2;
    InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
    SFileMem file;
    if (!MakeTableFile(rows, &file)) {
        fprintf(stderr, "the table file could not be made\n");
        return 1;
    }
    HWND host = CreateWindowExA(0, "STATIC", "bench", WS_POPUP | WS_VISIBLE, 0, 0, 820, 620, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    RECT box = {0, 0, 800, 600};
    double spreadBest = 1e9, tableBest = 1e9;
    int shownRows = 0, shownColumns = 0;
    for (int round = 0; round < rounds; ++round) {
        // Each round loads into a new, empty grid.
        SSpreadCtrl grid;
        grid.Create(WS_VISIBLE, 0, &box, host, 1);
        // Handles the messages from creating the grid now, so that they do not disturb the
        // measurement.
        Pump();
        double spread = LoadSpread(grid, file);
        double table = LoadTable(file);
        if (spread < 0 || table < 0) {
            fprintf(stderr, "a load failed\n");
            return 1;
        }
        // Each side keeps its own fastest round, so the two figures may come from different
        // rounds.
        spreadBest = spread < spreadBest ? spread : spreadBest;
        // Read while the grid still exists; printed beside the file's size, they show whether the
        // whole table arrived.
        shownRows = grid.GetRowCount();
        shownColumns = grid.GetColumnCount();
        tableBest = table < tableBest ? table : tableBest;
        grid.Destroy();
        Pump();
    }
    DestroyWindow(host);
    printf("table file: %d x 10, %.1f MB, shown as %d x %d; best of %d rounds\n", rows, file.GetSize() / 1e6,
           shownRows, shownColumns, rounds);
    printf("%-34s %12s %12s %8s\n", "", "SSpreadCtrl", "STable", "ratio");
    // Seconds become milliseconds; 30 ms against 20 ms gives 1.50, just within the goal.
    printf("%-34s %10.2f ms %10.2f ms %8.2f  (goal: at most 1.50)\n", "load (and paint the first screen)",
           spreadBest * 1e3, tableBest * 1e3, spreadBest / tableBest);
    UninitSdk();
    return 0;
}
