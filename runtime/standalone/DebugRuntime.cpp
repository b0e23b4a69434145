#include "DebugRuntime.h"

// Only the diagnostic build of the engine has the debugger link.
#if MIVOKA_DIAGNOSTIC

#include "DebugLink.h"
#include "DebugStartup.h"
#include "DialogBuilder.h"
#include "PApp.h"
#include "PBug.h"
#include "PSource.h"
#include "SFileMem.h"
#include "SResource.h"
#include "SdkStartup.h"
#include "StandaloneRuntime.h"
#include "WindowChannel.h"

namespace {

// Run-time records reach the IDE once the call that raised them has
// returned to a message loop (the interpreter completes a record on its way
// out), so a timer of the program thread sends them.
const UINT kRecordTimerMs = 50;

void SendRecord(HWND ide, const PBug* bug)
{
    SFileMem block;
    block.New(0);
    int size = bug->WriteToBlock(&block);
    if (size > 0)
        SendChannelData(ide, LINK_ERROR_RECORD, block.GetData(), size, 0);
}

// The records of the program not yet sent.
struct RecordSender {
    PApp* app = nullptr;
    HWND ide = nullptr;
    int sent = 0;

    void SendNew()
    {
        SArray<PBug*>& bugs = app->GetBugList();
        for (; sent < bugs.GetCount(); sent++)
            SendRecord(ide, bugs.Get(sent));
    }
};

RecordSender* g_sender = nullptr;

void CALLBACK OnRecordTimer(HWND, UINT, UINT_PTR, DWORD)
{
    if (g_sender)
        g_sender->SendNew();
}

bool Compile(const DebugStartup& startup, PApp* app, SArray<PBug*>* bugs)
{
    PSource source;
    for (int i = 0; i < startup.keywords.GetCount(); i++)
        source.AddSymbol(TextOf(startup.keywords.Get(i)));
    bool loaded = source.LoadSources(TextOf(startup.path), &startup.includes, bugs);
    if (!loaded || bugs->GetCount() > 0)
        return false;
    SPath project(TextOf(startup.path));
    SString folder = project.GetRootAndFolder();
    bool compiled = app->LoadProgram(TextOf(folder), &source, &startup.modules, true, false, false, bugs);
    return compiled && bugs->GetCount() == 0;
}

// debug.xml counts lines from 1; a visual code entry names a line of the
// generated source, which is a line breakpoint of that file as well.
void SetStartBreakpoints(const DebugStartup& startup, PApp* app)
{
    for (int i = 0; i < startup.breakpoints.GetCount(); i++) {
        int kind, line;
        SString file;
        if (ParseBreakpointEntry(TextOf(startup.breakpoints.Get(i)), &kind, &line, &file))
            DebugLink::SetSourceBreakpoint(app, TextOf(file), line - 1, true);
    }
}

bool OpenResources(const DebugStartup& startup, SResource* resources)
{
    SPath project(TextOf(startup.path));
    SString res = project.GetRootAndFolder() + "res\\";
    resources->SetFolder(TextOf(res));
    for (int i = 0; i < startup.resources.GetCount(); i++) {
        const SString& name = startup.resources.Get(i);
        if (!IsSafeResourceName(TextOf(name)))
            return false;
        resources->AddEntry(TextOf(name));
    }
    return true;
}

int CompileAndRun(const DebugStartup& startup, PApp* app, DebugLink* link, const SceneHooks* scenes)
{
    SArray<PBug*> bugs;
    if (!Compile(startup, app, &bugs)) {
        for (int i = 0; i < bugs.GetCount(); i++) {
            SendRecord(startup.window, bugs.Get(i));
            delete bugs.Get(i);
        }
        return DEBUG_EXIT_COMPILE;
    }
    app->SetOptions(static_cast<int>(startup.verify));
    app->SetDebugWindow(startup.window);
    SetStartBreakpoints(startup, app);

    SResource resources;
    if (!OpenResources(startup, &resources))
        return DEBUG_EXIT_NOT_STARTED;
    RecordSender sender;
    sender.app = app;
    sender.ide = startup.window;
    g_sender = &sender;
    UINT_PTR timer = SetTimer(nullptr, 0, kRecordTimerMs, OnRecordTimer);
    bool started = RunApplication(app, &resources, scenes);
    if (timer)
        KillTimer(nullptr, timer);
    g_sender = nullptr;
    sender.SendNew();
    app->SetDebugWindow(nullptr);
    resources.Close();
    return started ? DEBUG_EXIT_NORMAL : DEBUG_EXIT_NOT_STARTED;
}

}  // namespace

int RunDebugProgram(const char* startupFile, const SceneHooks* scenes)
{
    DebugStartup startup;
    if (!ReadDebugStartup(startupFile, &startup) || !IsWindow(startup.window))
        return DEBUG_EXIT_BAD_STARTUP;
    PApp* app = new PApp;
    DebugLink* link = new DebugLink(app, startup.window);
    int code = DEBUG_EXIT_NOT_STARTED;
    if (link->Open())
        code = CompileAndRun(startup, app, link, scenes);
    link->Close();
    // The end goes out last, after every record.
    SendChannelValue(startup.window, LINK_PROGRAM_ENDED, 0);
    delete link;
    app->Reset();
    delete app;
    return code;
}

int RunDebugStandalone(HINSTANCE instance, int showCommand, const SceneHooks* scenes)
{
    // The program under test shows the icon a build without one of its own
    // gets.
    LoadProgramIcons(instance);
    InitSdk(instance, showCommand, true, true, false);
    InstallDialogBuilder();
    int code = RunDebugProgram(kDebugStartupName, scenes);
    UninitSdk();
    return code;
}

#endif  // MIVOKA_DIAGNOSTIC
