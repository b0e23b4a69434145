#include "DebugLink.h"

// Only the diagnostic build of the engine has the debugger link.
#if MIVOKA_DIAGNOSTIC

#include <string.h>

#include "PApp.h"
#include "PCodeInfo.h"
#include "PObjectDefinition.h"
#include "SPath.h"
#include "SStringParser.h"
#include "SdkMessages.h"
#include "WindowChannel.h"

namespace {

// How often the link looks whether the debug window is still there.
const UINT kWatchMs = 100;
const UINT_PTR kWatchTimer = 1;
// After the debug window went, the program has this long to end by itself
// (a script that never returns to its message loop does not).
const DWORD kQuitGraceMs = 2000;
// Texts from the IDE longer than this are refused.
const int kMaxText = 64 * 1024;

SString FilePart(const char* path)
{
    SPath p(path ? path : "");
    return p.GetFile();
}

// The first item of compiled line i, null for an empty line.
const PCodeInfo::_PData* FirstItem(const PCodeInfo* code, int i)
{
    PCodeInfo::_PDataList* items = code->GetLine(i);
    return items && items->GetCount() > 0 ? items->Get(0) : nullptr;
}

// Calls visit(code, line index) for every compiled line of every source
// function until it answers true.
template <typename Visit>
bool VisitLines(PApp* app, Visit visit)
{
    for (int c = 0; c < app->GetDefinitionCount(); c++) {
        PObjectDefinition* cls = app->GetDefinition(c);
        for (int f = 0; cls && f < cls->GetFunctionCount(); f++) {
            PCodeInfo* code = cls->GetCode(f);
            if (!code)
                continue;
            int count = code->GetLineCount() < code->GetLineTextCount() ? code->GetLineCount()
                                                                          : code->GetLineTextCount();
            for (int i = 0; i < count; i++) {
                if (visit(code, i))
                    return true;
            }
        }
    }
    return false;
}

}  // namespace

DebugLink::DebugLink(PApp* app, HWND ide)
    : m_app(app), m_ide(ide), m_window(this), m_state(0), m_goneSince(0)
{
}

DebugLink::~DebugLink()
{
    Close();
}

bool DebugLink::Open()
{
    if (!Start(false))
        return false;
    while (m_state.load() == 0 && IsRunning())
        ::Sleep(1);
    return m_state.load() == 1;
}

void DebugLink::Close()
{
    if (IsRunning())
        Stop();
}

bool DebugLink::Run()
{
    if (!m_window.CreateMessageWindow()) {
        m_state.store(-1);
        return false;
    }
    m_window.SetTimer(kWatchMs, kWatchTimer);
    // The IDE reads the handle as a 32-bit value; window handles fit.
    LPARAM handle = static_cast<LPARAM>(static_cast<int32_t>(reinterpret_cast<intptr_t>(m_window.GetHandle())));
    SendChannelValue(m_ide, LINK_PROGRAM_WINDOW, handle);
    m_state.store(1);
    return true;
}

void DebugLink::OnEnd()
{
    m_window.Destroy();
}

LRESULT DebugLink::LinkWindow::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case SWM_CHANNEL_VALUE:
        m_link->OnValue(static_cast<int>(wParam), lParam);
        return 0;
    case SWM_CHANNEL_BLOCK:
        m_link->OnBlock(static_cast<int>(wParam), reinterpret_cast<const void*>(lParam));
        return 0;
    case WM_TIMER:
        if (wParam == kWatchTimer) {
            m_link->CheckIde();
            return 0;
        }
        break;
    default:
        break;
    }
    return SWnd::OnMessage(msg, wParam, lParam);
}

void DebugLink::OnValue(int code, LPARAM value)
{
    switch (code) {
    case LINK_CLEAR_BREAKPOINTS:
        ClearBreakpoints(m_app);
        break;
    case LINK_COMMAND:
        m_app->SetDebugCommand(m_ide, static_cast<int>(value));
        break;
    default:
        break;
    }
}

void DebugLink::OnBlock(int code, const void* block)
{
    if (code != LINK_BREAKPOINT || !block)
        return;
    int length = ChannelBlockLength(block);
    if (length <= 0 || length > kMaxText)
        return;
    // The text must end inside the block's announced length.
    const char* text = reinterpret_cast<const char*>(ChannelBlockData(block));
    if (!memchr(text, 0, static_cast<size_t>(length)))
        return;
    OnBreakpointText(text);
}

// "file|class|object|routine|line|flag": a source breakpoint names its file
// and leaves the three location texts empty; a visual code one the reverse,
// with the instruction's index for the line.
void DebugLink::OnBreakpointText(const char* text)
{
    SStringParser parser(text);
    if (parser.Parse("|", SPL_QUOTE, '"', nullptr) != 6)
        return;
    SString line = parser.Get(4), flag = parser.Get(5);
    if (line.IsEmpty() || (flag != "0" && flag != "1"))
        return;
    int number = parser.GetInt(4);
    if (number < 0)
        return;
    bool on = flag == "1";
    SString file = parser.Get(0);
    if (!file.IsEmpty())
        SetSourceBreakpoint(m_app, TextOf(file), number, on);
    else
        SetVisualBreakpoint(m_app, TextOf(parser.Get(1)), TextOf(parser.Get(2)), TextOf(parser.Get(3)),
                            number, on);
}

void DebugLink::CheckIde()
{
    if (IsWindow(m_ide))
        return;
    DWORD now = GetTickCount();
    if (!m_goneSince) {
        m_goneSince = now ? now : 1;
        // Ends a wait at a stop too: the wait lasts only while the program runs.
        m_app->SetBreakpointsArmed(false);
        m_app->Quit();
        return;
    }
    if (now - m_goneSince >= kQuitGraceMs)
        ExitProcess(3);
}

bool DebugLink::SetSourceBreakpoint(PApp* app, const char* file, int line, bool on)
{
    SString name = FilePart(file);
    bool found = VisitLines(app, [&](PCodeInfo* code, int i) {
        const PCodeInfo::_PData* item = FirstItem(code, i);
        if (!item || item->Line - 1 != line || FilePart(TextOf(item->File)).CompareNoCase(TextOf(name)) != 0)
            return false;
        code->SetBreakpoint(i, on);
        return true;
    });
    if (found && on)
        app->SetBreakpointsArmed(true);
    return found;
}

bool DebugLink::SetVisualBreakpoint(PApp* app, const char* className, const char* object,
                                    const char* routine, int instruction, bool on)
{
    bool found = VisitLines(app, [&](PCodeInfo* code, int i) {
        const PCodeInfo::_PData* item = FirstItem(code, i);
        if (!item || item->Instruction - 1 != instruction ||
            item->ClassName.CompareNoCase(className) != 0 ||
            item->ObjectName.CompareNoCase(object) != 0 ||
            item->FunctionName.CompareNoCase(routine) != 0)
            return false;
        code->SetBreakpoint(i, on);
        return true;
    });
    if (found && on)
        app->SetBreakpointsArmed(true);
    return found;
}

void DebugLink::ClearBreakpoints(PApp* app)
{
    app->SetBreakpointsArmed(false);
    VisitLines(app, [](PCodeInfo* code, int i) {
        code->SetBreakpoint(i, false);
        return false;
    });
}

#endif  // MIVOKA_DIAGNOSTIC
