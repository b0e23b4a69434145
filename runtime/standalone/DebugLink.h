// The test-run program's end of the link to the IDE's debug window. A
// thread of its own owns the link window, because the program thread waits
// at a stop without handling messages: the IDE's breakpoint changes and
// stepping commands must still arrive then. The link also watches the debug
// window and quits the program once it is gone.
#pragma once

#include <windows.h>

#include <atomic>

#include "SThread.h"
#include "SWnd.h"

class PApp;

// The link's codes beyond those the engine sends itself.
enum DebugLinkCode {
    LINK_PROGRAM_WINDOW = 1,
    LINK_PROGRAM_ENDED = 2,
    LINK_ERROR_RECORD = 8,
    LINK_CLEAR_BREAKPOINTS = 51,
    LINK_BREAKPOINT = 52,
    LINK_COMMAND = 53,
};

class DebugLink : public SThread {
public:
    // ide: the debug window of debug.xml, already checked to be a window.
    DebugLink(PApp* app, HWND ide);
    ~DebugLink() override;

    // Starts the thread and waits until its window announced itself to the
    // IDE (code 1); false when the window could not be made.
    bool Open();
    // Ends the thread; the program thread calls it once the run is over.
    void Close();

    // A breakpoint of the IDE: the compiled line of that source file at the
    // 0-based line; false when no compiled line is there.
    static bool SetSourceBreakpoint(PApp* app, const char* file, int line, bool on);
    // A breakpoint of the visual code: the compiled line of that routine
    // (class, object, routine) at the 0-based instruction.
    static bool SetVisualBreakpoint(PApp* app, const char* className, const char* object,
                                    const char* routine, int instruction, bool on);
    static void ClearBreakpoints(PApp* app);

protected:
    bool Run() override;
    void OnEnd() override;

private:
    class LinkWindow : public SWnd {
    public:
        explicit LinkWindow(DebugLink* link) : m_link(link) {}
        LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    private:
        DebugLink* m_link;
    };

    void OnValue(int code, LPARAM value);
    void OnBlock(int code, const void* block);
    void OnBreakpointText(const char* text);
    void CheckIde();

    PApp* m_app;
    HWND m_ide;
    LinkWindow m_window;
    std::atomic<int> m_state;  // 0 starting, 1 open, -1 failed
    DWORD m_goneSince;
};
