// The IDE's command line: the argument reader's cases, and Mivoka.exe
// /build started as a build server starts it, with standard output and
// standard error on files of their own: its exit codes, the built path, the
// error lines, and that it leaves the registry as it was; and a visual
// program made through the IDE's windows that the command line then builds.
#include <gtest/gtest.h>
#include <windows.h>
#include <tlhelp32.h>
#include <commctrl.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "IdeArguments.h"
#include "ControlKinds.h"
#include "FakeIdeHost.h"
#include "IdeAssociation.h"
#include "IdeRun.h"
#include "MainWindowFixture.h"
#include "PDlgNewProject.h"
#include "PDoc.h"
#include "PObjectDefinition.h"
#include "PResourceCtrl.h"
#include "PVisual.h"
#include "PVisualCode.h"
#include "PVisualDialogEditor.h"
#include "PVisualDlg.h"
#include "PVisualDocument.h"
#include "PVisualInstruction.h"
#include "PVisualInstructionWnd.h"
#include "PVisualObj.h"
#include "PVisualObjects.h"
#include "PVisualRou.h"
#include "PVisualParam.h"
#include "PWndApp.h"
#include "ProcessWindow.h"
#include "SFileVersion.h"
#include "SRegistry.h"
#include "SdkCommandLine.h"
#include "SdkMessages.h"
#include "SdkStartup.h"
#include "SDisk.h"
#include "SMessageBox.h"
#include "STreeCtrl.h"
#include "SStringArray.h"
#include "TestPaths.h"
#include "TestFiles.h"
#include "TestText.h"

namespace {

using mainwindow::Pump;
using mainwindow::TreeItems;
using testfiles::ReadAll;
using testfiles::WriteAll;
using testpaths::IdeProgram;

using testtext::Text;

}  // namespace

// The version resource is what the updater compares a package with: it
// must be the version the title shows.
TEST(IdeProgramTest, CarriesItsVersionAsAResource)
{
    uint16_t numbers[4] = {};
    ASSERT_TRUE(GetFileVersionNumbers(IdeProgram().c_str(), numbers));
    uint16_t expected[4] = {};
    ASSERT_TRUE(ParseVersionText(kIdeVersion, expected));
    EXPECT_EQ(CompareVersions(numbers, expected), 0);
    EXPECT_EQ(numbers[3], 14);
}

TEST(IdeArgumentsTest, ReadsTheThreeStartsAndTheirSwitches)
{
    struct Case {
        std::vector<const char*> arguments;
        int mode;
        const char* project;
        const char* version;
        bool silent;
        bool usageError;
    };
    const Case cases[] = {
        {{}, IDE_START_NORMAL, "", "", false, false},
        {{"whatever.mvk"}, IDE_START_NORMAL, "", "", false, false},
        {{"/OPEN", "p.mvk"}, IDE_START_NORMAL, "", "", false, false},
        {{"/open", "p.mvk"}, IDE_START_OPEN, "p.mvk", "", false, false},
        {{"/build", "p.mvk"}, IDE_START_BUILD, "p.mvk", "", false, false},
        {{"/build", "p.mvk", "Beta"}, IDE_START_BUILD, "p.mvk", "Beta", false, false},
        {{"/build", "p.mvk", "/SILENT"}, IDE_START_BUILD, "p.mvk", "", true, false},
        {{"/silent", "/build", "p.mvk"}, IDE_START_NORMAL, "", "", true, false},
        {{"/build", "p.mvk", "/silent", "Beta"}, IDE_START_BUILD, "p.mvk", "Beta", true, false},
        {{"/build", "p.mvk", "Beta", "/Silent"}, IDE_START_BUILD, "p.mvk", "Beta", true, false},
        {{"/build"}, IDE_START_BUILD, "", "", false, true},
        {{"/build", "/silent"}, IDE_START_BUILD, "/silent", "", true, true},
        {{"/BUILD", "p.mvk"}, IDE_START_NORMAL, "", "", false, false},
    };
    for (const Case& c : cases) {
        SStringArray arguments;
        std::string shown;
        for (const char* argument : c.arguments) {
            arguments.Add(argument);
            shown += std::string(argument) + " ";
        }
        IdeArguments read = ParseIdeArguments(arguments);
        EXPECT_EQ(read.mode, c.mode) << shown;
        EXPECT_EQ(Text(read.project), c.project) << shown;
        EXPECT_EQ(Text(read.version), c.version) << shown;
        EXPECT_EQ(read.silent, c.silent) << shown;
        EXPECT_EQ(read.usageError, c.usageError) << shown;
    }
}

namespace {

using iderun::BuildRun;
using iderun::Quoted;
using iderun::RunIde;

std::string CopySample(const std::string& name)
{
    char full[MAX_PATH];
    GetFullPathNameA((testpaths::DataDir() + "..\\..\\..\\samples\\sample").c_str(), MAX_PATH, full, nullptr);
    std::string folder = testpaths::TempDir() + name;
    SDisk disk;
    disk.DeleteFolder(folder.c_str(), true);
    disk.CopyFolder(full, folder.c_str());
    return folder + "\\sample.mvk";
}

bool KeyExists(const char* key)
{
    HKEY handle = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return false;
    RegCloseKey(handle);
    return true;
}

HWND WaitForWindow(HANDLE process, const char* title)
{
    for (int waited = 0; waited < 600; waited++) {
        HWND window = processwindow::FindShown(GetProcessId(process), title);
        if (window)
            return window;
        Sleep(50);
    }
    return nullptr;
}

// A button of a shown dialog: a dialog made visible by its own style shows
// before its controls are made.
HWND WaitForButton(HWND dialog, const char* caption)
{
    HWND button = nullptr;
    for (int waited = 0; dialog && !button && waited < 200; waited++) {
        button = FindWindowExA(dialog, nullptr, nullptr, caption);
        if (!button)
            Sleep(50);
    }
    return button;
}

// The built program started; its process handle, null when it did not start.
HANDLE StartProgram(const std::string& exe)
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    std::vector<char> line(exe.begin(), exe.end());
    line.push_back('\0');
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return nullptr;
    CloseHandle(process.hThread);
    return process.hProcess;
}

// A button's click: the button takes the click only while the cursor is
// over it, so the cursor goes there first (a test before may have left it
// over another part of the program's window).
void ClickButton(HWND button)
{
    RECT rect;
    GetWindowRect(button, &rect);
    SetCursorPos((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    SendMessageA(button, BM_CLICK, 0, 0);
}

// Presses close until the program ends and answers its exit code; -1 (and
// the program ended) when it did not end or there was no button. The
// program binds its handlers once its dialog is built: the click waits
// until the program waits for input, and as Wine's idle signal can come
// before that, a click that ended nothing is given again.
int CloseAndWait(HANDLE process, HWND close)
{
    if (close)
        WaitForInputIdle(process, 10000);
    bool ended = false;
    for (int click = 0; close && !ended && click < 6; click++) {
        ClickButton(close);
        ended = WaitForSingleObject(process, 5000) == WAIT_OBJECT_0;
    }
    DWORD code = DWORD(-1);
    if (ended)
        GetExitCodeProcess(process, &code);
    else
        TerminateProcess(process, 99);
    CloseHandle(process);
    return int(code);
}

// Starts the built program, presses its dialog's Close button and answers
// its exit code (-1: the dialog did not come, -2: no program).
int RunSampleAndClose(const std::string& exe, const char* title = "Sample")
{
    HANDLE process = StartProgram(exe);
    if (!process)
        return -2;
    HWND dialog = WaitForWindow(process, title);
    return CloseAndWait(process, WaitForButton(dialog, "Close"));
}

// The visual template copied from beside the IDE into a fresh folder.
bool CopyVisualTemplate(const std::string& folder)
{
    std::string program = IdeProgram();
    std::string templateFolder = program.substr(0, program.find_last_of('\\') + 1) + "Templates\\Visual\\Default";
    SDisk disk;
    disk.DeleteFolder(folder.c_str(), true);
    return disk.CopyFolder(templateFolder.c_str(), folder.c_str());
}

std::string FirstLine(const std::string& text)
{
    return text.substr(0, text.find_first_of("\r\n"));
}

}  // namespace

TEST(CommandLineBuildTest, TheSampleBuildsPrintsItsPathAndRuns)
{
    std::string project = CopySample("cli-sample");
    BuildRun run = RunIde("/build " + Quoted(project));
    ASSERT_EQ(run.code, 0u) << run.err;
    std::string built = FirstLine(run.out);
    std::string expected = testpaths::TempDir() + "cli-sample\\release\\Release\\sample.exe";
    EXPECT_EQ(built, expected);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(RunSampleAndClose(built), 0) << "the built sample shows its dialog and ends on Close";
}

// A new visual project as the IDE makes it from the template beside it:
// built from the command line, it opens the first class's dialog, whose
// Close button ends the program.
TEST(CommandLineBuildTest, TheVisualTemplateBuildsAndRuns)
{
    std::string folder = testpaths::TempDir() + "cli-visual";
    ASSERT_TRUE(CopyVisualTemplate(folder));
    BuildRun run = RunIde("/build " + Quoted(folder + "\\Default.mvk"));
    ASSERT_EQ(run.code, 0u) << run.out << run.err;
    std::string built = FirstLine(run.out);
    EXPECT_EQ(built, folder + "\\release\\Release\\Default.exe");
    EXPECT_EQ(RunSampleAndClose(built, "Main"), 0) << "the built program shows the Main dialog and ends on Close";
}

// A visual project of two classes (the visual tests' run fixture): its Go
// button's handler writes a report and opens the second class through
// NewClass; Close ends the program.
TEST(CommandLineBuildTest, AVisualProjectRunsItsHandlerAndOpensASecondClass)
{
    std::string folder = testpaths::TempDir() + "cli-visual-run";
    ASSERT_TRUE(CopyVisualTemplate(folder));
    std::string fixtures = testpaths::DataDir() + "..\\visual\\fixtures\\";
    std::string source = ReadAll(fixtures + "run.src");
    std::string dialogs = ReadAll(fixtures + "run.dialogs");
    ASSERT_FALSE(source.empty());
    ASSERT_FALSE(dialogs.empty());
    WriteAll(folder + "\\res\\vcg\\source.dat", source);
    WriteAll(folder + "\\res\\vcg\\dialog.dat", dialogs);
    BuildRun run = RunIde("/build " + Quoted(folder + "\\Default.mvk"));
    ASSERT_EQ(run.code, 0u) << run.out << run.err;
    std::string built = FirstLine(run.out);
    std::string report = folder + "\\release\\Release\\visual-report.txt";
    HANDLE process = StartProgram(built);
    ASSERT_NE(process, nullptr) << built;
    HWND main = WaitForWindow(process, "Main");
    HWND go = WaitForButton(main, "Go");
    HWND close = WaitForButton(main, "Close");
    ASSERT_NE(go, nullptr);
    WaitForInputIdle(process, 10000);
    // As with Close, a click given before the handlers were bound is given
    // again; the second class's dialog shows once.
    HWND second = nullptr;
    for (int click = 0; !second && click < 3; click++) {
        ClickButton(go);
        for (int waited = 0; !second && waited < 100; waited++) {
            second = processwindow::FindShown(GetProcessId(process), "Second");
            if (!second)
                Sleep(50);
        }
    }
    EXPECT_NE(second, nullptr) << "NewClass opened the second class's dialog";
    // The StringArray saved one line, "clicked", in its Base64 form.
    EXPECT_NE(ReadAll(report).find("Y2xpY2tlZA"), std::string::npos) << ReadAll(report);
    EXPECT_EQ(CloseAndWait(process, close), 0) << "Close ends the program";
}

namespace {

const char* g_typedValue = nullptr;
bool g_typed = false;

// Types the text into the value editor's text field, as the keyboard does
// through the field's own editing; OK is pressed on a later tick, once the
// field has told the window of the change.
void CALLBACK TypeIntoValueEditor(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND editor = processwindow::FindShown(GetCurrentProcessId(), "Constant Value");
    if (!editor)
        return;
    if (g_typed) {
        KillTimer(nullptr, timer);
        SendMessageA(GetDlgItem(editor, PVisualParam::kOkId), BM_CLICK, 0, 0);
        return;
    }
    SVersettaCtrl* field =
        static_cast<SVersettaCtrl*>(SWnd::FromHandle(GetDlgItem(editor, PVisualParam::kTextId)));
    SetFocus(field->GetHandle());
    field->SelectAll();
    field->InsertText(g_typedValue);
    g_typed = true;

}

// The literal the value editor gives for text typed into it.
bool TypeLiteral(const char* typed, SString* literal)
{
    // A quit that an earlier test left in this thread's queue would end
    // the editor's loop before anything was typed (and the loop takes a
    // quit as OK).
    MSG left;
    while (PeekMessageA(&left, nullptr, 0, 0, PM_REMOVE)) {
    }
    InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
    HWND owner = CreateWindowExA(0, "STATIC", "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    g_typedValue = typed;
    g_typed = false;
    const UINT_PTR timer = SetTimer(nullptr, 0, 30, TypeIntoValueEditor);
    const bool ok = PVisualParam::Run(nullptr, owner, "", true, true, false, false, literal);
    KillTimer(nullptr, timer);
    DestroyWindow(owner);
    UninitSdk();
    return ok && g_typed;
}

}  // namespace

// The text typed into the constant value editor is the text the built
// program gets: neither its percent sign nor its dollar sign is read as
// an escape or an interpolation on the way. The run fixture's Go handler
// saves the literal where it saved "clicked".
TEST(CommandLineBuildTest, ATypedLiteralReachesTheBuiltProgramUnchanged)
{
    SString literal;
    ASSERT_TRUE(TypeLiteral("%41 $x", &literal));
    ASSERT_EQ(Text(literal), "\"%2541 $$x\"");
    std::string folder = testpaths::TempDir() + "cli-visual-literal";
    ASSERT_TRUE(CopyVisualTemplate(folder));
    std::string fixtures = testpaths::DataDir() + "..\\visual\\fixtures\\";
    std::string source = ReadAll(fixtures + "run.src");
    const std::string line = "report.Insert(\"clicked\")";
    const size_t at = source.find(line);
    ASSERT_NE(at, std::string::npos);
    source.replace(at, line.size(), "report.Insert(" + Text(literal) + ")");
    WriteAll(folder + "\\res\\vcg\\source.dat", source);
    WriteAll(folder + "\\res\\vcg\\dialog.dat", ReadAll(fixtures + "run.dialogs"));
    BuildRun run = RunIde("/build " + Quoted(folder + "\\Default.mvk"));
    ASSERT_EQ(run.code, 0u) << run.out << run.err;
    std::string report = folder + "\\release\\Release\\visual-report.txt";
    HANDLE process = StartProgram(FirstLine(run.out));
    ASSERT_NE(process, nullptr);
    HWND main = WaitForWindow(process, "Main");
    HWND go = WaitForButton(main, "Go");
    HWND close = WaitForButton(main, "Close");
    ASSERT_NE(go, nullptr);
    WaitForInputIdle(process, 10000);
    for (int click = 0; ReadAll(report).empty() && click < 3; click++) {
        ClickButton(go);
        for (int waited = 0; ReadAll(report).empty() && waited < 100; waited++)
            Sleep(50);
    }
    // The string array saves its one line in Base64: "%41 $x" is JTQxICR4.
    const std::string saved = ReadAll(report);
    EXPECT_NE(saved.find("JTQxICR4"), std::string::npos) << saved;
    EXPECT_EQ(CloseAndWait(process, close), 0) << "Close ends the program";
}

TEST(CommandLineBuildTest, FailuresGiveTheirExitCodesAndLines)
{
    std::string project = CopySample("cli-failures");
    std::string folder = testpaths::TempDir() + "cli-failures\\";

    BuildRun misspelt = RunIde("/build " + Quoted(project) + " Relase");
    EXPECT_EQ(misspelt.code, 3u) << "a version the project lacks";
    EXPECT_NE(misspelt.err.find("error: The project has no version Relase."), std::string::npos)
        << misspelt.err;
    EXPECT_FALSE(SDisk().IsExist((folder + "release").c_str())) << "nothing was built";

    BuildRun usage = RunIde("/build");
    EXPECT_EQ(usage.code, 3u);
    EXPECT_NE(usage.err.find("error: usage:"), std::string::npos) << usage.err;

    BuildRun missing = RunIde("/build " + Quoted(folder + "none.mvk"));
    EXPECT_EQ(missing.code, 2u);
    EXPECT_NE(missing.err.find("error: Cannot open the project"), std::string::npos) << missing.err;
    EXPECT_EQ(missing.out, "");

    WriteAll(folder + "res\\source\\main.src", "object Application\r\n{\r\nInteger n\r\nNoSuchClass x\r\n}\r\n");
    BuildRun broken = RunIde("/build " + Quoted(project) + " /silent");
    EXPECT_EQ(broken.code, 1u);
    EXPECT_NE(broken.err.find("main.src(4): error "), std::string::npos) << broken.err;
    EXPECT_EQ(broken.out, "");
}

TEST(CommandLineBuildTest, SilentAnywhereBuildsTheDefaultVersionAndWritesNoRegistry)
{
    bool associatedBefore = KeyExists("Software\\Classes\\.mvk");
    bool ideKeyBefore = KeyExists("Software\\Tavrin Mivoka");
    std::string project = CopySample("cli-silent");
    for (const char* arguments : {"/build %s /SILENT", "/build %s /Silent Release", "/build %s \"\" /silent"}) {
        std::string line = arguments;
        line.replace(line.find("%s"), 2, Quoted(project));
        BuildRun run = RunIde(line);
        EXPECT_EQ(run.code, 0u) << line << ": " << run.err;
        EXPECT_EQ(FirstLine(run.out), testpaths::TempDir() + "cli-silent\\release\\Release\\sample.exe") << line;
    }
    EXPECT_EQ(KeyExists("Software\\Classes\\.mvk"), associatedBefore);
    EXPECT_EQ(KeyExists("Software\\Tavrin Mivoka"), ideKeyBefore);
}

TEST(IdeAssociationTest, OurCommandReadsBackAsOpenAndAForeignOneStays)
{
    const char* commandKey = "Software\\Classes\\.mvk\\shell\\open\\command";
    RegDeleteTreeA(HKEY_CURRENT_USER, kProjectExtensionKey);
    ASSERT_TRUE(RegisterProjectAssociation("C:\\Program Files\\Mivoka\\Mivoka.exe"));
    SString command = SRegistry::ReadString(HKEY_CURRENT_USER, commandKey, nullptr);
    std::string line = Text(command);
    line.replace(line.find("%1"), 2, "C:\\My Projects\\game.mvk");
    SStringArray split;
    ASSERT_TRUE(SplitCommandLineText(line.c_str(), &split));
    ASSERT_EQ(split.GetCount(), 3);
    EXPECT_EQ(Text(split.Get(0)), "C:\\Program Files\\Mivoka\\Mivoka.exe");
    SStringArray arguments;
    arguments.Add(split.Get(1));
    arguments.Add(split.Get(2));
    IdeArguments read = ParseIdeArguments(arguments);
    EXPECT_EQ(read.mode, IDE_START_OPEN);
    EXPECT_EQ(Text(read.project), "C:\\My Projects\\game.mvk");

    // A moved IDE takes its association along.
    EXPECT_TRUE(RegisterProjectAssociation("D:\\Tools\\Mivoka.exe"));
    EXPECT_EQ(Text(SRegistry::ReadString(HKEY_CURRENT_USER, commandKey, nullptr)),
              "\"D:\\Tools\\Mivoka.exe\" /open \"%1\"");

    // Another program's association stays, as a command or as a type name.
    SRegistry::WriteString(HKEY_CURRENT_USER, commandKey, nullptr, "\"C:\\Other\\other.exe\" \"%1\"");
    EXPECT_FALSE(RegisterProjectAssociation("D:\\Tools\\Mivoka.exe"));
    EXPECT_EQ(Text(SRegistry::ReadString(HKEY_CURRENT_USER, commandKey, nullptr)),
              "\"C:\\Other\\other.exe\" \"%1\"");
    RegDeleteTreeA(HKEY_CURRENT_USER, kProjectExtensionKey);
    SRegistry::WriteString(HKEY_CURRENT_USER, kProjectExtensionKey, nullptr, "Other.Project");
    EXPECT_FALSE(RegisterProjectAssociation("D:\\Tools\\Mivoka.exe"));
    EXPECT_TRUE(SRegistry::ReadString(HKEY_CURRENT_USER, commandKey, nullptr).IsEmpty());
    RegDeleteTreeA(HKEY_CURRENT_USER, kProjectExtensionKey);
}

// The start-up picture (480 x 300) shows before the main window and stays
// at least a second; the IDE ends with 0 when its window is closed.
TEST(IdeStartTest, TheSplashStaysASecondThenTheMainWindowShows)
{
    std::string command = Quoted(IdeProgram());
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                               &process));
    DWORD splashFrom = 0, splashTo = 0, mainFrom = 0;
    FILETIME goneAt = {};
    HWND splash = nullptr, main = nullptr;
    for (DWORD start = GetTickCount(); GetTickCount() - start < 30000 && !main;) {
        // Once seen, the splash is watched through its handle: a walk of the
        // desktop's windows takes tens of milliseconds on a busy machine.
        if (splash && !splashTo) {
            if (IsWindow(splash) && IsWindowVisible(splash)) {
                Sleep(2);
                continue;
            }
            splashTo = GetTickCount();
            GetSystemTimeAsFileTime(&goneAt);
        }
        DWORD now = GetTickCount();
        if (!splash) {
            splash = processwindow::FindShown(process.dwProcessId, nullptr, 480, 300);
            if (splash) {
                splashFrom = now;
                continue;
            }
        }
        main = processwindow::FindShown(process.dwProcessId, nullptr, 1024, 768);
        if (main)
            mainFrom = now;
        Sleep(10);
    }
    EXPECT_NE(splashFrom, 0u) << "the splash showed";
    ASSERT_NE(main, nullptr) << "the main window showed";
    if (!splashTo) {
        splashTo = mainFrom;
        GetSystemTimeAsFileTime(&goneAt);
    }
    // The splash cannot show before the process exists, so counted from the
    // process's creation it is gone a second later at the earliest. Counted
    // from the first sight it may look shorter by how late that sight came.
    FILETIME created, exited, kernel, user;
    ASSERT_TRUE(GetProcessTimes(process.hProcess, &created, &exited, &kernel, &user));
    ULARGE_INTEGER from, to;
    from.LowPart = created.dwLowDateTime;
    from.HighPart = created.dwHighDateTime;
    to.LowPart = goneAt.dwLowDateTime;
    to.HighPart = goneAt.dwHighDateTime;
    EXPECT_GE((to.QuadPart - from.QuadPart) / 10000, 1000u) << "the splash stays a second";
    EXPECT_GE(splashTo - splashFrom, 700u) << "the splash stays about a second (less a late first sight)";
    EXPECT_GE(mainFrom, splashTo) << "the main window shows once the splash is gone";
    PostMessageA(main, WM_CLOSE, 0, 0);
    DWORD code = 99;
    if (WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0)
        GetExitCodeProcess(process.hProcess, &code);
    else
        TerminateProcess(process.hProcess, 98);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    EXPECT_EQ(code, 0u);
}

namespace {

struct StartedIde {
    PROCESS_INFORMATION process = {};
    bool started = false;
};

StartedIde StartIde(const std::string& arguments)
{
    StartedIde ide;
    std::string command = Quoted(IdeProgram()) + (arguments.empty() ? "" : " " + arguments);
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    ide.started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                 &ide.process) != 0;
    return ide;
}

HWND WaitForShownWindow(DWORD process, int width, int height, DWORD limit)
{
    for (DWORD start = GetTickCount(); GetTickCount() - start < limit; Sleep(50)) {
        if (HWND window = processwindow::FindShown(process, nullptr, width, height))
            return window;
    }
    return nullptr;
}

HWND WaitForTitle(DWORD process, const char* title, DWORD limit)
{
    for (DWORD start = GetTickCount(); GetTickCount() - start < limit; Sleep(50)) {
        if (HWND found = processwindow::FindShown(process, title))
            return found;
    }
    return nullptr;
}

// Closes the IDE by its main window; its exit code, 99 when it did not end.
DWORD CloseIde(StartedIde& ide, HWND main)
{
    DWORD code = 99;
    if (main)
        PostMessageA(main, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(ide.process.hProcess, 30000) == WAIT_OBJECT_0)
        GetExitCodeProcess(ide.process.hProcess, &code);
    else
        TerminateProcess(ide.process.hProcess, 98);
    CloseHandle(ide.process.hThread);
    CloseHandle(ide.process.hProcess);
    return code;
}

// The processes the given one started.
std::vector<DWORD> ChildProcesses(DWORD parent)
{
    std::vector<DWORD> children;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return children;
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
        if (entry.th32ParentProcessID == parent)
            children.push_back(entry.th32ProcessID);
    }
    CloseHandle(snapshot);
    return children;
}

}  // namespace

// Reset Layout && Restart: the old IDE ends and exactly one new one starts.
TEST(IdeStartTest, ResetLayoutAndRestartStartsExactlyOneNewIde)
{
    SRegistry::DeleteValue(HKEY_CURRENT_USER, kIdeRegistryKey, "GetStartedBox");
    StartedIde ide = StartIde("");
    ASSERT_TRUE(ide.started);
    HWND main = WaitForShownWindow(ide.process.dwProcessId, 1024, 768, 30000);
    ASSERT_NE(main, nullptr);
    DWORD oldId = ide.process.dwProcessId;
    PostMessageA(main, SCM_MENU, 0, 5351);
    ASSERT_EQ(WaitForSingleObject(ide.process.hProcess, 30000), WAIT_OBJECT_0) << "the old IDE ended";
    DWORD code = 99;
    GetExitCodeProcess(ide.process.hProcess, &code);
    EXPECT_EQ(code, 0u);
    CloseHandle(ide.process.hThread);
    CloseHandle(ide.process.hProcess);

    std::vector<DWORD> children = ChildProcesses(oldId);
    ASSERT_EQ(children.size(), 1u) << "exactly one new IDE";
    StartedIde restarted;
    restarted.process.dwProcessId = children[0];
    restarted.process.hProcess = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION | PROCESS_TERMINATE, FALSE,
                                             children[0]);
    ASSERT_NE(restarted.process.hProcess, nullptr);
    HWND second = WaitForShownWindow(children[0], 1024, 768, 30000);
    EXPECT_NE(second, nullptr) << "the new IDE shows its window";
    Sleep(1000);
    EXPECT_EQ(ChildProcesses(oldId).size(), 1u) << "and no other starts later";
    EXPECT_EQ(CloseIde(restarted, second), 0u);
}

// The Get Started box comes after the main window when its preference is
// on, but not when /open opened a project.
TEST(IdeStartTest, TheGetStartedBoxShowsAtStartUnlessAProjectOpened)
{
    SRegistry::WriteInt(HKEY_CURRENT_USER, kIdeRegistryKey, "GetStartedBox", 1);
    StartedIde ide = StartIde("");
    ASSERT_TRUE(ide.started);
    HWND main = WaitForShownWindow(ide.process.dwProcessId, 1024, 768, 30000);
    HWND box = WaitForTitle(ide.process.dwProcessId, "Get Started", 30000);
    EXPECT_NE(main, nullptr);
    EXPECT_NE(box, nullptr) << "the box shows";
    if (box)
        PostMessageA(box, WM_CLOSE, 0, 0);
    Sleep(500);
    EXPECT_EQ(CloseIde(ide, main), 0u);

    std::string project = CopySample("started-with-open");
    StartedIde opened = StartIde("/open " + Quoted(project));
    ASSERT_TRUE(opened.started);
    HWND openedMain = WaitForTitle(opened.process.dwProcessId, "sample.mvk - Mivoka 0.1.1.14", 30000);
    EXPECT_NE(openedMain, nullptr) << "the project opened";
    EXPECT_EQ(WaitForTitle(opened.process.dwProcessId, "Get Started", 2000), nullptr) << "no box after /open";
    EXPECT_EQ(CloseIde(opened, openedMain), 0u);
    SRegistry::DeleteValue(HKEY_CURRENT_USER, kIdeRegistryKey, "GetStartedBox");
}

namespace {

// The new-project dialog answered on its first tick: the name typed, Create
// pressed (the Visual family and its "Default" template are the choice it
// opens with).
PDlgNewProject* g_newProject = nullptr;
const char* g_projectName = nullptr;

void CALLBACK CreateNamedProject(HWND, UINT, UINT_PTR timer, DWORD)
{
    if (!g_newProject || !g_newProject->GetHandle() || !IsWindowVisible(g_newProject->GetHandle()))
        return;
    // Still open after Create: the project was refused, and the dialog goes.
    if (g_projectName == nullptr) {
        KillTimer(nullptr, timer);
        ClickButton(g_newProject->GetCancelButton().GetHandle());
        return;
    }
    g_newProject->GetNameBox().SetText(g_projectName);
    g_projectName = nullptr;
    ClickButton(g_newProject->GetCreateButton().GetHandle());
}

// The instruction editor answered while its loop runs: a call of the
// object's method with one argument put in by the editor's builder, then
// OK pressed on a later tick, once the line was judged.
PVisual* g_document = nullptr;
PVisualObj* g_callee = nullptr;
const char* g_method = nullptr;
std::string g_argument;
bool g_built = false;
bool g_wasValid = false;

void CALLBACK ComposeLine(HWND, UINT, UINT_PTR timer, DWORD)
{
    PVisualInstructionWnd* window = g_document ? g_document->GetInstructionEditor() : nullptr;
    if (!window || !window->IsModal())
        return;
    if (g_built) {
        KillTimer(nullptr, timer);
        g_wasValid = window->IsLineValid();
        ClickButton(GetDlgItem(window->GetHandle(), PVisualInstructionWnd::kOkId));
        return;
    }
    window->GetBuilder()->InsertCall(g_callee, g_method, g_argument.c_str());
    g_built = true;
}

// The object browser answered on its first tick: the category that lists
// StringArray chosen, its row selected, the name typed, OK pressed.
bool g_chosen = false;

int ListRowOf(HWND list, const char* text)
{
    const int count = int(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; row++) {
        char cell[128] = {};
        LVITEMA item = {};
        item.pszText = cell;
        item.cchTextMax = sizeof(cell);
        SendMessageA(list, LVM_GETITEMTEXTA, WPARAM(row), LPARAM(&item));
        if (strcmp(cell, text) == 0)
            return row;
    }
    return -1;
}

void CALLBACK ChooseStringArray(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND browser = processwindow::FindShown(GetCurrentProcessId(), "Object List");
    if (!browser)
        return;
    KillTimer(nullptr, timer);
    HWND list = GetDlgItem(browser, PVisualObjects::kListId);
    HWND bar = GetDlgItem(browser, PVisualObjects::kBarId);
    int row = ListRowOf(list, "StringArray");
    for (int category = 1; row < 0 && category <= PVisualObjects::kCategoryCount; category++) {
        SendMessageA(bar, TB_CHECKBUTTON, WPARAM(PVisualObjects::kBarId + category), TRUE);
        // The command as the tool bar sends it on a click.
        SendMessageA(browser, SCM_TOOLBAR, 0, LPARAM(PVisualObjects::kBarId + category));
        row = ListRowOf(list, "StringArray");
    }
    if (row >= 0) {
        LVITEMA item = {};
        item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        item.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageA(list, LVM_SETITEMSTATE, WPARAM(row), LPARAM(&item));
        SetWindowTextA(GetDlgItem(browser, PVisualObjects::kNameId), "report");
        g_chosen = true;
    }
    ClickButton(GetDlgItem(browser, row >= 0 ? PVisualObjects::kOkId : PVisualObjects::kCancelId));
}

int NoBox(HWND, const char*, const char*, UINT)
{
    return IDNO;
}

// The main window with the dialog designer on the visual code's dialog
// pages; the test ends the IDE before it builds from the command line.
class VisualProgramTest : public mainwindow::MainWindowFixture {
protected:
    void SetUp() override
    {
        // What earlier tests of the thread left in its queue.
        MSG left;
        while (PeekMessageA(&left, nullptr, 0, 0, PM_REMOVE)) {
        }
        MainWindowFixture::SetUp();
        SetSdkMessageBoxFunction(NoBox);
        PVisualDocument::SetDesignerMaker(&PVisualDialogEditor::Make);
        ASSERT_NO_FATAL_FAILURE(OpenWindow());
    }
    void TearDown() override { EndIde(); }
    void EndIde()
    {
        CloseWindow();
        PVisualDocument::SetDesignerMaker(nullptr);
        EndSdk();
    }
};

}  // namespace

// A visual program made in the IDE's main window as a user makes it: a new
// project from the Visual template through the new-project dialog, its
// "Visual Code" opened, a button drawn on the class's dialog page, its
// Click handler opened from the designer's Events menu, one line composed
// in the instruction editor; saved, closed and reopened with the same tree
// and the same generated bytes; then built from the command line and run:
// a click on the drawn button runs the line, which writes the report.
TEST_F(VisualProgramTest, MadeThroughTheIdeSavesReopensBuildsAndRuns)
{
    // The dialog is given the folders of the IDE program (this test program
    // does not stand beside the templates) and a scratch documents folder.
    idefakes::FakeIdeHost folders;
    const std::string ide = IdeProgram();
    folders.programFolder = ide.substr(0, ide.find_last_of('\\') + 1);
    folders.projectsFolder = testpaths::TempDir() + "ide-projects\\";
    const char* name = "Visual Made In The Ide";
    SDisk disk;
    const std::string folder = folders.projectsFolder + name;
    disk.DeleteFolder(folder.c_str(), true);
    disk.CreateFolder(folders.projectsFolder.c_str(), true);
    std::string project;
    {
        PDlgNewProject dialog(&folders);
        g_newProject = &dialog;
        g_projectName = name;
        const UINT_PTR timer = SetTimer(nullptr, 0, 40, CreateNamedProject);
        const int created = dialog.Run(app->GetHandle());
        KillTimer(nullptr, timer);
        g_newProject = nullptr;
        ASSERT_EQ(created, 0) << Text(dialog.GetLastWarning());
        project = Text(dialog.GetPath());
    }
    EXPECT_EQ(project, folder + "\\" + name + ".mvk");
    ASSERT_TRUE(app->OpenProject(project.c_str()));
    const std::string res = folder + "\\res\\";
    ASSERT_TRUE(app->OpenDocument(DOC_VISUAL, (res + "vcg.gen").c_str()));
    PDoc* document = app->GetVisualDoc();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(Text(document->GetTitle()), "Visual Code");
    PVisual* visual = document->GetVisual();
    ASSERT_NE(visual, nullptr);
    ASSERT_EQ(visual->GetClassCount(), 1);
    PVisualDlg* dlg = visual->GetClass(0);

    // The object the line saves, a string array of the class, made with
    // the command panel's "Create object" and chosen in the object browser
    // (the panel is there while no dialog page is shown; the new object's
    // item takes the selection).
    STreeCtrl* tree = app->GetResourceCtrl()->GetTree();
    tree->SelectItem(dlg->GetItem());
    Pump();
    const UINT_PTR browse = SetTimer(nullptr, 0, 40, ChooseStringArray);
    g_chosen = false;
    visual->RunPanelCommand(30, 31);
    KillTimer(nullptr, browse);
    ASSERT_TRUE(g_chosen) << "the object browser listed StringArray";
    PVisualObj* report = nullptr;
    for (int i = 0; i < dlg->GetObjectCount(); i++) {
        if (Text(dlg->GetObjectAt(i)->GetName()) == "m_report")
            report = dlg->GetObjectAt(i);
    }
    ASSERT_NE(report, nullptr);

    // The class's "m_dlg" item selected in the project tree shows its
    // dialog page; a button drawn there becomes a bound object.
    ASSERT_NE(dlg->GetDialogObject(), nullptr);
    tree->SelectItem(dlg->GetDialogObject()->GetItem());
    Pump();
    ASSERT_TRUE(visual->IsDialogPageShown());
    auto* designer = static_cast<PVisualDialogEditor*>(visual->GetDesigner());
    ASSERT_NE(designer, nullptr);
    SDialogEditor::_SCtrl source;
    source.Kind = short(KIND_BUTTON);
    designer->PushUndo();
    SDialogEditor::_SCtrl* drawn = designer->AddControl(&source, true, false, false);
    ASSERT_NE(drawn, nullptr);
    const int buttonId = drawn->Id;
    PVisualObj* button = dlg->FindBoundObject(buttonId);
    ASSERT_NE(button, nullptr);
    const std::string buttonName = Text(button->GetName());

    // The Events menu of the drawn button opens its Click handler.
    SMenu menu;
    menu.CreatePopup(nullptr);
    designer->OnContextMenu(&menu, drawn);
    PObjectDefinition* buttonClass = visual->FindClassDefinition("Button");
    int row = -1;
    for (int r = 0; r < buttonClass->GetFunctionCount() && row < 0; ++r) {
        if (buttonClass->GetFunctionKind(r) == ROW_EVENT && Text(buttonClass->GetFunctionName(r)) == "OnClick")
            row = r;
    }
    ASSERT_GE(row, 0);
    SendMessageA(designer->GetHandle(), SCM_MENU, 0, PVisualDialogEditor::kFirstEventCommand + row);
    PVisualRou* handler = visual->GetCurrentRoutine();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(Text(handler->GetName()), "OnClick");
    EXPECT_EQ(visual->GetCurrentObject(), button);

    // One line composed in the instruction editor and accepted with OK.
    const std::string reportPath = folder + "\\report.txt";
    std::string slashed = reportPath;
    for (char& c : slashed)
        c = c == '\\' ? '/' : c;
    g_document = visual;
    g_callee = report;
    g_method = "SavePath";
    g_argument = "\"" + slashed + "\"";
    g_built = false;
    g_wasValid = false;
    const int lines = handler->GetCodeCount();
    const UINT_PTR timer = SetTimer(nullptr, 0, 40, ComposeLine);
    // The code menu's "insert an instruction" command, as its menu sends it.
    SendMessageA(visual->GetHandle(), SCM_MENU, 0, 2002);
    KillTimer(nullptr, timer);
    g_document = nullptr;
    ASSERT_TRUE(g_built) << "the instruction editor opened";
    EXPECT_TRUE(g_wasValid) << "the composed line passed the line check";
    ASSERT_EQ(handler->GetCodeCount(), lines + 1);

    // Saved, closed, reopened: the same tree, the same generated bytes.
    HTREEITEM root = app->GetResourceCtrl()->FindVisualCodeNode();
    ASSERT_NE(root, nullptr);
    const std::string items = TreeItems(tree, root);
    EXPECT_NE(items.find(buttonName), std::string::npos) << items;
    ASSERT_TRUE(app->SaveDocument(app->IndexOfDocument(document)));
    const std::string generated = ReadAll(res + "vcg\\source.dat");
    const std::string dialogs = ReadAll(res + "vcg\\dialog.dat");
    EXPECT_NE(generated.find(".SavePath(\"" + slashed + "\")"), std::string::npos) << generated;
    app->RemoveDocument(app->IndexOfDocument(document));
    ASSERT_EQ(app->GetVisualDoc(), nullptr);
    ASSERT_TRUE(app->OpenDocument(DOC_VISUAL, (res + "vcg.gen").c_str()));
    document = app->GetVisualDoc();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(TreeItems(tree, root), items);
    ASSERT_TRUE(app->SaveDocument(app->IndexOfDocument(document)));
    EXPECT_EQ(ReadAll(res + "vcg\\source.dat"), generated);
    EXPECT_EQ(ReadAll(res + "vcg\\dialog.dat"), dialogs);
    EndIde();

    BuildRun run = RunIde("/build " + Quoted(project));
    ASSERT_EQ(run.code, 0u) << run.out << run.err;
    HANDLE process = StartProgram(FirstLine(run.out));
    ASSERT_NE(process, nullptr) << run.out;
    HWND main = WaitForWindow(process, "Main");
    ASSERT_NE(main, nullptr);
    HWND drawnButton = nullptr;
    for (int waited = 0; !drawnButton && waited < 200; waited++) {
        drawnButton = GetDlgItem(main, buttonId);
        if (!drawnButton)
            Sleep(50);
    }
    HWND close = WaitForButton(main, "Close");
    ASSERT_NE(drawnButton, nullptr);
    WaitForInputIdle(process, 10000);
    for (int click = 0; !disk.IsFile(reportPath.c_str()) && click < 3; click++) {
        ClickButton(drawnButton);
        for (int waited = 0; !disk.IsFile(reportPath.c_str()) && waited < 100; waited++)
            Sleep(50);
    }
    EXPECT_TRUE(disk.IsFile(reportPath.c_str())) << "the click ran the composed line";
    EXPECT_EQ(CloseAndWait(process, close), 0) << "Close ends the program";
}
