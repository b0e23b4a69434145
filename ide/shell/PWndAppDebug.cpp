// The main window's test run: the start-up file, the test-run program's
// process and the debug window's loop, the error balloon, the breakpoints of
// the open documents and the stop marks.
#include "PWndApp.h"

#include "PVisual.h"

#include "DebugStartup.h"
#include "FontFunctions.h"
#include "IdeFolders.h"
#include "PBug.h"
#include "PDoc.h"
#include "PVisual.h"
#include "PVisualRou.h"
#include "PVisualView.h"
#include "PWndDebug.h"
#include "MessageLoop.h"
#include "SChildProcess.h"
#include "SFileMem.h"
#include "SImage.h"
#include "SMessageBox.h"
#include "SPath.h"
#include "SSplash.h"
#include "SVersettaCtrl.h"
#include "SdkMessages.h"

namespace {

// The test-run program gets this long to end once its window is gone.
const DWORD kStopLimitMs = 5000;
// How often the debug window looks whether the program has ended.
const UINT kWatchMs = 100;
const UINT_PTR kWatchTimer = 0x5D;
const int kBalloonImage = 116;
const char kGeneratedSource[] = "VisualCodeGenerator.src";
const RECT kBalloonTextBox = {83, 16, 83 + 323, 16 + 85};

// Shows the routine of the three names in the visual code's window with its
// line at index (in display order) current and scrolled into view; the
// line, or null when there is no such routine or line.
PVisualCode* ShowVisualLine(PVisual* visual, const char* className, const char* object, const char* routine,
                            int index)
{
    if (!visual->GoToRoutine(className, object, routine))
        return nullptr;
    PVisualRou* shown = visual->GetCurrentRoutine();
    PVisualCode* node = shown ? shown->GetLine(index, false) : nullptr;
    if (!node)
        return nullptr;
    visual->SelectLine(node, true, false);
    visual->SetCurrentLine(node);
    if (!visual->GetHandle())
        return node;
    visual->UpdateScrollRanges();
    visual->GetView()->ScrollToLine(node, 2);
    visual->SetScrollPos(visual->GetView()->GetVScroll(), true, true);
    // The window may hold the position back at the end of its range: the
    // view takes the one the window kept.
    visual->UpdateScrollRanges();
    visual->Redraw();
    return node;
}

// Takes the stop's mark off the visual code's routine view.
void ClearVisualStop(PDoc* document)
{
    PVisual* visual = document ? document->GetVisual() : nullptr;
    if (!visual || !visual->GetView()->GetStopLine())
        return;
    visual->GetView()->SetStopLine(nullptr);
    if (visual->GetHandle())
        visual->Redraw();
}

// The debug window of a run also watches the program's process: a program
// that ends without saying so ends the run as well.
class PWndDebugRun : public PWndDebug {
public:
    PWndDebugRun(PWndApp* owner, const SChildProcess* process) : PWndDebug(owner), m_process(process) {}
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_TIMER && wParam == kWatchTimer) {
            if (m_process->HasEnded())
                PostMessageA(GetHandle(), WM_CLOSE, 0, 0);
            return 0;
        }
        return PWndDebug::OnMessage(msg, wParam, lParam);
    }

private:
    const SChildProcess* m_process;
};

// "Class.object.routine() at instruction n" (n from 1); no object for a
// function or event.
SString VisualPlaceText(const char* className, const char* object, const char* routine, int instruction)
{
    SString place = SString(className ? className : "") + "." + (object && *object ? object : "") +
                    (object && *object ? "." : "") + (routine ? routine : "") + "()";
    return place + " at instruction " + TextOf(IntToString(instruction + 1));
}

// The visual code's breakpoints as lines (from 1) of the source generated
// from it, which the build puts into the source folder: the generator
// reports the byte offset of each marked line's start.
int ListVisualBreakpoints(PVisual* visual, const SString& file, SStringArray* list)
{
    SFileMem text;
    text.New(0);
    SArray<int> offsets;
    // The generator's running position comes first.
    offsets.Add(0);
    if (!visual->GenerateSource(&text, &offsets))
        return 0;
    const char* bytes = text.GetData();
    int size = text.GetSize();
    int added = 0;
    for (int i = 1; i < offsets.GetCount(); i++) {
        int offset = offsets.Get(i);
        if (offset < 0 || offset > size)
            continue;
        int line = 1;
        for (int at = 0; at < offset; at++)
            line += bytes[at] == '\n';
        list->Add(SString("1*") + TextOf(IntToString(line)) + "*" + TextOf(file));
        added++;
    }
    return added;
}

}  // namespace

// ---------------------------------------------------------------- the run

bool PWndApp::RunDebug()
{
    if (m_debug)
        return true;
    if (!PrepareBuild())
        return false;
    const PProjectVersion* version = m_project.GetVersion(GetCurrentVersionIndex());
    if (!version)
        return false;

    SChildProcess process;
    PWndDebugRun* debug = new PWndDebugRun(this, &process);
    if (!debug->CreateWindowAtEdge()) {
        delete debug;
        return false;
    }
    ShowWindow(SW_HIDE);
    ClearAlerts();
    m_debug = debug;
    UpdateProjectCommands(true);
    debug->ShowWindow(SW_SHOW);
    SetForegroundWindow(debug->GetHandle());

    DebugStartup startup;
    startup.path = m_project.GetPath();
    startup.version = version->name;
    startup.window = debug->GetHandle();
    startup.verify = version->verify;
    m_project.GetVersionKeywords(TextOf(version->name), &startup.keywords);
    SStringArray resources;
    m_resourceCtrl.ListResourceNames(&resources);
    for (int i = 0; i < resources.GetCount(); i++) {
        if (resources.Get(i).Left(7) != "source\\")
            startup.resources.Add(resources.Get(i));
    }
    for (int i = 0; i < m_project.includes.GetCount(); i++)
        startup.includes.Add(m_project.includes.Get(i));
    for (int i = 0; i < m_modules.GetCount(); i++)
        startup.modules.Add(m_modules.Get(i));
    ListBreakpoints(&startup.breakpoints);

    SString failure;
    SString startupFile = m_project.GetFolder() + kDebugStartupName;
    SString program = m_testRunProgram.IsEmpty() ? GetIdeFolder() + "Debug.exe" : m_testRunProgram;
    SString line = SString("\"") + TextOf(program) + "\"";
    if (!version->commandLine.IsEmpty())
        line += SString(" ") + TextOf(version->commandLine);
    SString reason;
    if (!WriteDebugStartup(TextOf(startupFile), startup))
        failure = SString("The file ") + TextOf(startupFile) + " cannot be written; the test run did not start.";
    else if (!process.Start(TextOf(program), TextOf(line), TextOf(m_project.GetFolder()), &reason))
        failure = SString("The test-run program ") + TextOf(program) + " could not be started: " + TextOf(reason);

    bool stopped = false;
    if (failure.IsEmpty()) {
        debug->SetProcessId(process.GetId());
        debug->SetTimer(kWatchMs, kWatchTimer);
        volatile BYTE blocking = 1;
        RunMessageLoop(&blocking, nullptr, nullptr);
        debug->SetProcessId(0);
        if (debug->GetHandle())
            debug->Destroy();
        if (!process.WaitPumping(kStopLimitMs)) {
            process.Terminate();
            stopped = true;
        }
        process.Release();
    } else {
        debug->SetProcessId(0);
        debug->Destroy();
    }

    ShowBugs(&debug->GetBugs(), false);
    UpdateProjectCommands(false);
    ClearDebugMarkers();
    ClearStopText();
    ShowWindow(SW_SHOW);
    SetForegroundWindow(GetHandle());
    if (!failure.IsEmpty())
        ShowSdkMessageBox(GetHandle(), TextOf(failure), "Mivoka", MB_OK | MB_ICONWARNING);
    if (stopped)
        ShowSdkMessageBox(GetHandle(), "The test-run program did not end and was stopped.", "Mivoka",
                          MB_OK | MB_ICONWARNING);
    if (debug->GetBugs().GetCount() > 0) {
        const PBug& first = *debug->GetBugs().Get(0);
        if (PWndAlerts::IsVisualRecord(first))
            ShowVisualRunError(first);
        else
            ShowRunError(first);
    }
    m_debug = nullptr;
    delete debug;
    return true;
}

void PWndApp::SendDebugCommand(int command)
{
    if (!m_debug)
        return;
    // Every command lets the program go on from its stop: the stop's mark
    // would point at a line the program has left.
    ClearVisualStop(GetVisualDoc());
    ClearStopText();
    m_debug->SendCommand(command);
}

void PWndApp::StopTestRun()
{
    if (m_debug && m_debug->GetHandle())
        m_debug->Close();
}

// ---------------------------------------------------------------- breakpoints and marks

void PWndApp::SendBreakpoint(const char* file, int line, bool on)
{
    if (m_debug)
        m_debug->SendBreakpoint(file, "", "", "", line, on);
}

bool PWndApp::GetWatchValue(const char* name, SString* value)
{
    return m_debug && m_debug->GetVariableValue(value, name);
}

int PWndApp::ListBreakpoints(SStringArray* list) const
{
    int added = 0;
    for (int i = 0; list && i < m_documents.GetCount(); i++) {
        PDoc* document = m_documents.Get(i);
        SVersettaCtrl* editor = document && document->GetKind() == DOC_SOURCE ? document->GetTextEditor() : nullptr;
        for (int line = 0; editor && line < editor->GetLineCount(); line++) {
            if (!editor->IsLineMarked(line))
                continue;
            list->Add(SString("0*") + TextOf(IntToString(line + 1)) + "*" + TextOf(document->GetPath()));
            added++;
        }
        if (list && document && document->GetKind() == DOC_VISUAL && document->GetVisual())
            added += ListVisualBreakpoints(document->GetVisual(),
                                           m_project.GetResFolder() + "source\\" + kGeneratedSource, list);
    }
    return added;
}

void PWndApp::ToggleBreakpoint()
{
    PDoc* document = m_documentStrip.GetCurrentDoc();
    if (document)
        document->ToggleBreakpoint();
}

void PWndApp::DeleteAllBreakpoints()
{
    for (int i = 0; i < m_documents.GetCount(); i++) {
        PDoc* document = m_documents.Get(i);
        SVersettaCtrl* editor = document && document->GetKind() == DOC_SOURCE ? document->GetTextEditor() : nullptr;
        for (int line = 0; editor && line < editor->GetLineCount(); line++)
            editor->MarkLine(line, false, false);
        if (editor && editor->GetHandle())
            editor->Redraw();
    }
    // The visual code's breakpoints are flags of its code nodes; the
    // routine view clears them over the whole document.
    PDoc* visual = GetVisualDoc();
    if (visual && visual->GetVisual())
        PVisualView(visual->GetVisual()).ClearBreakpoints();
    if (m_debug)
        m_debug->SendClearBreakpoints();
}

void PWndApp::ClearDebugMarkers()
{
    for (int i = 0; i < m_documents.GetCount(); i++) {
        PDoc* document = m_documents.Get(i);
        SVersettaCtrl* editor = document && document->GetKind() == DOC_SOURCE ? document->GetTextEditor() : nullptr;
        if (editor)
            editor->SetHighlightedLine(-1);
    }
    ClearVisualStop(GetVisualDoc());
}

PDoc* PWndApp::ShowSourcePath(const char* path)
{
    if (!path || !*path)
        return nullptr;
    SPath full(path);
    SString name = full.GetFile();
    SString folder = m_resourceCtrl.GetKindFolder(RESOURCE_SOURCE);
    // A bare name or a file of the source folder opens as a project source.
    if (name == path || (!folder.IsEmpty() && SString(full.GetRootAndFolder()).CompareNoCase(TextOf(folder)) == 0))
        return ShowSourceFile(TextOf(name), RESOURCE_SOURCE);
    int index = FindDocument(TextOf(full.Get()));
    if (index < 0) {
        OpenDocument(DOC_SOURCE, TextOf(full.Get()));
        index = FindDocument(TextOf(full.Get()));
    }
    PDoc* document = GetDoc(index);
    if (!document || document->GetKind() != DOC_SOURCE)
        return nullptr;
    SelectDocument(index);
    return document;
}

void PWndApp::ShowStop(const char* file, int line)
{
    ClearDebugMarkers();
    PDoc* document = ShowSourceFile(file, RESOURCE_SOURCE);
    if (!document)
        document = SelectOpenInclude(file);
    SVersettaCtrl* editor = document ? document->GetTextEditor() : nullptr;
    if (editor && line >= 0 && line < editor->GetLineCount()) {
        editor->SetSelection(line, 0, line, 0);
        editor->ShowLine(line);
        editor->SetFocus();
        editor->SetHighlightedLine(line);
    }
    // The name and line go to the status bar wherever the stop is (an
    // include that is not open shows nowhere else), after the selection,
    // which resets the bar.
    SetStatusText(TextOf(SString("Stopped in ") + (file ? file : "") + " at line " +
                         TextOf(IntToString(line + 1))));
    m_stopTextShown = true;
}

PDoc* PWndApp::SelectOpenInclude(const char* name)
{
    // The program names a file without its folder; an include the user
    // opened (to set a breakpoint in it) is found by its name.
    for (int i = 0; name && *name && i < m_project.includes.GetCount(); i++) {
        SString include = m_project.includes.Get(i);
        if (SPath(TextOf(include)).GetFile().CompareNoCase(name) != 0)
            continue;
        int index = FindDocument(TextOf(include));
        if (index < 0)
            index = FindDocument(TextOf(SPath(TextOf(m_project.GetFolder() + include)).Get()));
        PDoc* document = GetDoc(index);
        if (!document || document->GetKind() != DOC_SOURCE)
            continue;
        SelectDocument(index);
        return document;
    }
    return nullptr;
}

void PWndApp::ShowVisualStop(const char* className, const char* object, const char* routine, int position)
{
    ClearDebugMarkers();
    // A stop at a breakpoint of a closed document opens it, as a source
    // stop opens its file.
    if (m_project.IsOpen())
        ShowSourceFile("vcg.gen", -1);
    PDoc* document = GetVisualDoc();
    PVisual* visual = document ? document->GetVisual() : nullptr;
    PVisualCode* node = visual ? ShowVisualLine(visual, className, object, routine, position) : nullptr;
    // Selecting the document resets the status bar: the place goes there last.
    SetStatusText(TextOf(SString("Stopped in ") + TextOf(VisualPlaceText(className, object, routine, position))));
    m_stopTextShown = true;
    if (!visual)
        return;
    visual->GetView()->SetStopLine(node);
    if (visual->GetHandle())
        visual->Redraw();
}

// ---------------------------------------------------------------- the balloon

SString PWndApp::GetRunErrorText(const PBug& bug, bool visual) const
{
    SString text = SString("Error ") + TextOf(IntToString(bug.Code));
    if (visual) {
        if (bug.Instruction > 0)
            text += SString(" at line ") + TextOf(IntToString(bug.Instruction));
        text += "\r\n";
    } else if (bug.Line > 0) {
        SString number;
        number.SetIntValueLocale(bug.Line);
        text += SString(" at line ") + TextOf(number) + "\r\n";
    } else {
        text += "\r\n";
    }
    SString message = GetErrorText(bug.Code, nullptr);
    if (!message.IsEmpty())
        text += message + "\r\n";
    if (!visual && !bug.TargetClass.IsEmpty()) {
        text += SString("\r\n") + TextOf(bug.TargetClass);
        if (!bug.TargetMember.IsEmpty()) {
            text += SString(".") + TextOf(bug.TargetMember);
            if (bug.Argument >= 0)
                text += SString("( #") + TextOf(IntToString(bug.Argument + 1)) + " )";
            else
                text += "()";
        }
    }
    return text;
}

namespace {

// The balloon's picture with the text drawn in; false without the picture.
bool MakeBalloonImage(HINSTANCE module, const SString& text, SImage* image)
{
    if (!image->LoadResource("BINARY", kBalloonImage, module) || !image->GetBitmap())
        return false;
    Gdiplus::Graphics graphics(image->GetBitmap());
    Gdiplus::FontFamily family(L"Courier New");
    Gdiplus::Font font(&family, 14, Gdiplus::FontStyleBold, Gdiplus::UnitPoint);
    Gdiplus::StringFormat format;
    format.SetAlignment(Gdiplus::StringAlignmentCenter);
    format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    Gdiplus::SolidBrush white(Gdiplus::Color(255, 255, 255, 255));
    Gdiplus::SolidBrush black(Gdiplus::Color(255, 0, 0, 0));
    Gdiplus::Rect box(kBalloonTextBox.left, kBalloonTextBox.top, kBalloonTextBox.right - kBalloonTextBox.left,
                      kBalloonTextBox.bottom - kBalloonTextBox.top);
    // GDI+ breaks lines at the line feed and would draw the carriage return
    // as a glyph of its own.
    SString lines = text;
    lines.Replace("\r", "", 0, -1, true);
    DrawTextPlus(nullptr, box, &graphics, TextOf(lines), &font, &format, &white, &black);
    return true;
}

// The balloon's picture with the text drawn in, put into the balloon (made
// on first use); false without the picture.
bool PrepareBalloon(HINSTANCE module, const SString& text, SSplash** balloon)
{
    SImage image;
    if (!MakeBalloonImage(module, text, &image))
        return false;
    if (!*balloon)
        *balloon = new SSplash;
    (*balloon)->Stop();
    (*balloon)->SetImage(&image, IMAGE_COLOR_NONE, false);
    return true;
}

// Shows the prepared balloon with its tip at the middle of the left edge of
// a row of window (client coordinates).
bool ShowBalloonAtRow(SSplash* balloon, SWnd* owner, HWND window, int rowTop, int rowHeight)
{
    POINT at = {0, rowTop};
    ::ClientToScreen(window, &at);
    POINT place = {at.x - 100, at.y + rowHeight / 2 - 152};
    return balloon->Start(&place, owner, SSplash::MODE_AUTO, 0);
}

}  // namespace

bool PWndApp::ShowRunError(const PBug& bug)
{
    if (bug.Kind != PBug::KIND_RUN)
        return false;
    if (!PrepareBalloon(m_resourceModule, GetRunErrorText(bug, false), &m_balloon))
        return false;
    SString file = bug.File.Get();
    if (file.IsEmpty())
        return m_balloon->Start(nullptr, this, SSplash::MODE_AUTO, 0);
    PDoc* document = ShowSourcePath(TextOf(file));
    SVersettaCtrl* editor = document ? document->GetTextEditor() : nullptr;
    if (!editor || bug.Line <= 0)
        return false;
    int line = bug.Line - 1;
    // A document opened just now takes its scroll range from its first
    // paint: without it the line could not be scrolled to.
    editor->Redraw();
    editor->SetSelection(line, 0, line, 0);
    editor->ShowLine(line);
    int top = (line - editor->GetFirstVisibleLine()) * editor->GetCharHeight();
    return ShowBalloonAtRow(m_balloon, this, editor->GetHandle(), top, editor->GetCharHeight());
}

bool PWndApp::ShowVisualRunError(const PBug& bug)
{
    if (bug.Kind != PBug::KIND_RUN || !PWndAlerts::IsVisualRecord(bug) || bug.Instruction <= 0 ||
        !m_project.IsOpen())
        return false;
    ShowSourceFile("vcg.gen", -1);
    PDoc* document = GetVisualDoc();
    PVisual* visual = document ? document->GetVisual() : nullptr;
    if (!visual || !visual->GetHandle())
        return false;
    PVisualCode* node = ShowVisualLine(visual, TextOf(bug.ClassName), TextOf(bug.ObjectName),
                                       TextOf(bug.FunctionName), bug.Instruction - 1);
    SetStatusText(TextOf(VisualPlaceText(TextOf(bug.ClassName), TextOf(bug.ObjectName), TextOf(bug.FunctionName),
                                         bug.Instruction - 1)));
    int top = node ? visual->GetView()->GetLineTop(node) : -1;
    if (top < 0)
        return false;
    if (!PrepareBalloon(m_resourceModule, GetRunErrorText(bug, true), &m_balloon))
        return false;
    return ShowBalloonAtRow(m_balloon, this, visual->GetHandle(), top, visual->GetView()->GetLineHeight());
}

// ---------------------------------------------------------------- alerts

void PWndApp::MarkErrorLines()
{
    for (int i = 0; i < m_bugs.GetCount(); i++) {
        const PBug& bug = *m_bugs.Get(i);
        if (PWndAlerts::IsVisualRecord(bug) || bug.Line <= 0)
            continue;
        PDoc* document = GetDoc(FindDocument(TextOf(bug.File.Get())));
        SVersettaCtrl* editor = document && document->GetKind() == DOC_SOURCE ? document->GetTextEditor() : nullptr;
        if (editor)
            editor->MarkErrorLine(bug.Line - 1, true, editor->GetHandle() != nullptr);
    }
}

void PWndApp::ShowVisualPlace(const char* className, const char* object, const char* routine, int instruction)
{
    PDoc* document = GetVisualDoc();
    if (document && document->GetVisual())
        ShowVisualLine(document->GetVisual(), className, object, routine, instruction);
    SetStatusText(TextOf(VisualPlaceText(className, object, routine, instruction)));
}
