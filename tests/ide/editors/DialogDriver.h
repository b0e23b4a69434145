// Drives a modal window of the IDE from inside its own loop: each step runs
// on a thread timer tick of the test's thread, so a step sees the window as
// the user would and may click, type or read it. A script that runs out
// ends the window with 99, so that no test waits for a person.
#pragma once

#include <windows.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "DialogBuilder.h"
#include "SFilePath.h"
#include "SMessageBox.h"
#include "SWnd.h"
#include "SdkMessages.h"
#include "TestPaths.h"

namespace dialogtest {

typedef std::function<void()> Step;

struct Script {
    std::vector<Step> steps;
    size_t next = 0;
    SWnd* window = nullptr;
    bool running = false;  // a step that handles messages itself (real input) is not re-entered
};

inline Script g_script;
inline std::vector<std::string> g_boxes;  // the texts of the message boxes shown

inline BOOL CALLBACK FindModalWindow(HWND window, LPARAM found)
{
    SWnd* object = SWnd::FromHandle(window);
    if (!object || !object->IsModal())
        return TRUE;
    *reinterpret_cast<SWnd**>(found) = object;
    return FALSE;
}

// The modal SDK window of this thread, for a window the test cannot name
// (one its code under test makes and runs itself); null when none.
inline SWnd* ThreadModalWindow()
{
    SWnd* found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindModalWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

inline void CALLBACK RunStep(HWND, UINT, UINT_PTR, DWORD)
{
    if (g_script.running)
        return;
    if (g_script.next >= g_script.steps.size()) {
        SWnd* window = g_script.window ? g_script.window : ThreadModalWindow();
        if (window && window->IsModal())
            window->EndModal(99);
        return;
    }
    Step step = g_script.steps[g_script.next++];
    g_script.running = true;
    step();
    g_script.running = false;
}

// Runs run (which starts the window's modal loop) with the steps; a null
// window is the thread's modal window when the steps run out.
inline int RunScripted(SWnd* window, const std::function<int()>& run, std::vector<Step> steps)
{
    g_script.steps = std::move(steps);
    g_script.next = 0;
    g_script.window = window;
    UINT_PTR timer = SetTimer(nullptr, 0, 30, RunStep);
    int result = run();
    KillTimer(nullptr, timer);
    g_script = Script();
    return result;
}

inline int RecordBox(HWND, const char* text, const char* caption, UINT)
{
    g_boxes.push_back(std::string(caption ? caption : "") + ": " + (text ? text : ""));
    return IDOK;
}

inline void RecordBoxes()
{
    g_boxes.clear();
    SetSdkMessageBoxFunction(RecordBox);
}

inline void Click(SWnd* window)
{
    if (window)
        window->SendMessage(BM_CLICK, 0, 0);
}

// Types into an edit box as the user does: the box has the focus.
inline void Type(SWnd* window, const char* text)
{
    if (!window)
        return;
    window->SetFocus();
    window->SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

// A dialog file of the IDE as the tree keeps it.
inline bool OpenDialogFile(int id, SFilePath* file)
{
    std::string path = testpaths::DataDir() + "..\\..\\..\\ide\\editors\\resources\\" + std::to_string(id) + ".dlg";
    return file->Open(path.c_str(), false, false, true, true);
}

// The IDE program, read as data: its resources are the IDE's pictures,
// texts and dialog files.
inline HINSTANCE IdeModule()
{
    static HMODULE module = nullptr;
    if (!module)
        module = LoadLibraryExA(testpaths::IdeProgram().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    return module;
}

inline std::string Text(const SString& text)
{
    return text.GetBuffer() ? text.GetBuffer() : "";
}

}  // namespace dialogtest
