// PWndDebug: the narrow window at the right edge of the screen during a test
// run, the IDE's end of the link to the test-run program. It lists the
// program's live objects and trace lines, collects its error records, moves
// the editors to where the program stopped and keeps the variables of the
// stop for the editors' hover tips; the other way it sends breakpoints and
// stepping commands to the program's link window.
#pragma once

#include <windows.h>

#include "SArray.h"
#include "SExListCtrl.h"
#include "SString.h"
#include "SStringArray.h"
#include "SWnd.h"

class PBug;
class PWndApp;

// Debugger commands; each equals the key that gives it.
enum PDebugCommand { DEBUG_CMD_CONTINUE = 116, DEBUG_CMD_STEP_OVER = 121, DEBUG_CMD_STEP_INTO = 122,
                     DEBUG_CMD_STEP_OUT = 123 };

class PWndDebug : public SWnd {
public:
    explicit PWndDebug(PWndApp* owner);
    ~PWndDebug() override;

    // A top-level window titled "Debug" at the work area's right edge.
    bool CreateWindowAtEdge();
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // Only a window of this process may announce itself as the program's
    // link window; 0 accepts none (before the start and after the run).
    void SetProcessId(DWORD id) { m_processId = id; }
    HWND GetProgramWindow() const { return m_program; }
    // Code 2 came: the program ended its run.
    bool HasProgramEnded() const { return m_ended; }

    void SendClearBreakpoints();
    void SendBreakpoint(const char* file, const char* location1, const char* location2,
                        const char* location3, int line, bool on);
    void SendCommand(int command);

    void SetVariables(long long marker, const char* encoded);
    bool GetVariableValue(SString* value, const char* name) const;
    int GetVariableCount() const { return m_names.GetCount(); }

    // The run-time records the program sent; owned by the window.
    SArray<PBug*>& GetBugs() { return m_bugs; }
    SString GetStatusText() const;
    SExListCtrl* GetInstances() { return &m_instances; }
    SExListCtrl* GetInfo() { return &m_info; }

    // The file and line of the last stop (line from 0; -1 before one); a
    // stop in the visual code names no file.
    SString GetStopFile() const { return m_stopFile; }
    int GetStopLine() const { return m_stopLine; }

private:
    void BuildLayout();
    void OnValue(int code, LPARAM value);
    void OnBlock(int code, const void* block);
    void OnText(int code, const char* text, int length);
    void OnProgramWindow(LPARAM value);
    void OnInstanceCount(int count);
    void OnObjectCreated(const char* text);
    void OnObjectDeleted(const char* text);
    void OnTrace(const char* text);
    void OnRecord(const char* data, int length);
    void OnStopSource(const char* text);
    void OnStopVisual(const char* text);

    PWndApp* m_owner;
    SWnd m_status;
    SExListCtrl m_instances;
    SExListCtrl m_info;
    SArray<PBug*> m_bugs;
    SStringArray m_names;
    SStringArray m_values;
    HWND m_program;
    DWORD m_processId;
    bool m_ended;
    HFONT m_font;
    long long m_marker;
    SString m_stopFile;
    int m_stopLine;
};
