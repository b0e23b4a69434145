// Update.exe as a process: the install with its restart, the failures as
// the user sees them ("Failed." in the window, the exit code), the wait for
// the program, and the make window on other argument counts.
#include <gtest/gtest.h>

#include <string>

#include "NetworkPeers.h"
#include "ProcessWindow.h"
#include "UpdateKey.h"
#include "UpdateMaker.h"
#include "UpdateTestFiles.h"

using namespace updatetest;

namespace {

// One peer serves the whole suite, so each test puts its bodies under names of its own.
netpeers::HttpPeer* g_peer = nullptr;

// A null process means the start failed. Otherwise the holder owns the handle and must pass the
// struct to WaitExit once, which closes it; id is what the window search needs.
struct Running {
    HANDLE process = nullptr;
    DWORD id = 0;
    DWORD error = 0;  // CreateProcess's last error when the program did not start
};

Running Start(const std::string& program, const std::string& arguments)
{
    // The program's path is quoted as the first argument, so one with spaces stays whole.
    // CreateProcessA takes a writable buffer for the command line, hence &line[0] below.
    std::string line = "\"" + program + "\" " + arguments;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    Running running;
    // One start of the key tool failed on a loaded two-core machine right
    // after its first run had ended, and nothing said why: a start is tried
    // three times, and one that fails for good keeps its error for the
    // test's message.
    for (int attempt = 0;; ++attempt) {
        if (CreateProcessA(program.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
            break;
        running.error = GetLastError();
        // Attempts 0, 1 and 2 are the three tries, so a start that fails for good has slept twice,
        // 400 ms in all, and returns with process still null.
        if (attempt == 2)
            return running;
        Sleep(200);
    }
    // The thread handle is of no use to the tests; the process handle goes to the caller.
    CloseHandle(info.hThread);
    running.process = info.hProcess;
    running.id = info.dwProcessId;
    return running;
}

// Returns null both when the time is up and when the process has ended without showing the window,
// so a program that dies at once does not cost the full wait.
HWND WaitForWindow(const Running& running, const char* caption, DWORD ms)
{
    DWORD start = GetTickCount();
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 it
    // gives 32 ms.
    while (GetTickCount() - start < ms) {
        if (HWND found = processwindow::FindShown(running.id, caption))
            return found;
        // This wait is also the pause between two looks at the windows.
        if (WaitForSingleObject(running.process, 50) == WAIT_OBJECT_0)
            return nullptr;
    }
    return nullptr;
}

// Appends the child's text and a line feed to the string behind data. WaitForLabel relies on that
// line feed to tell where a label starts. Texts are cut at 511 characters, and TRUE keeps the
// enumeration going.
BOOL CALLBACK CollectTexts(HWND child, LPARAM data)
{
    char text[512] = "";
    GetWindowTextA(child, text, sizeof text);
    *reinterpret_cast<std::string*>(data) += std::string(text) + "\n";
    return TRUE;
}

// The label texts of the window, once one of them starts with prefix.
std::string WaitForLabel(HWND window, const char* prefix, DWORD ms)
{
    DWORD start = GetTickCount();
    std::string texts;
    while (GetTickCount() - start < ms) {
        texts.clear();
        EnumChildWindows(window, CollectTexts, reinterpret_cast<LPARAM>(&texts));
        // A label starts either after a line feed or at the very beginning, which rfind with
        // position 0 tests alone. "Update\nFailed.\n" matches "Failed."; a label "Not Failed."
        // does not.
        if (texts.find(std::string("\n") + prefix) != std::string::npos || texts.rfind(prefix, 0) == 0)
            return texts;
        Sleep(50);
    }
    // When the time is up, the last texts seen are returned, not an empty string. Callers must
    // look for the text themselves, and can print what the window showed instead.
    return texts;
}

// The updater's temporary files ("tmp*.tmp" in the user's temporary folder).
int CountTemporaryFiles()
{
    char folder[MAX_PATH + 1] = "";
    // The path comes with its final backslash, so the pattern is appended directly. The folder is
    // shared with other programs: the count means something only when compared with an earlier
    // one.
    GetTempPathA(sizeof folder, folder);
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((std::string(folder) + "tmp*.tmp").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    int count = 0;
    do {
        ++count;
    } while (FindNextFileA(find, &data));
    FindClose(find);
    return count;
}

// Ends the use of a Running: the handle is closed on both paths. A process that outlasts ms is
// killed and the result stays 999, a code no test expects, so a hang shows up as a wrong exit code
// and leaves no process behind.
DWORD WaitExit(const Running& running, DWORD ms)
{
    DWORD code = 999;
    if (WaitForSingleObject(running.process, ms) == WAIT_OBJECT_0)
        GetExitCodeProcess(running.process, &code);
    else
        TerminateProcess(running.process, 998);
    CloseHandle(running.process);
    return code;
}

// Every test gets a new key pair and a new updater folder whose Update.key holds the public half.
// A test may therefore delete or replace Update.key, as two of them do, without touching the
// others.
class ProgramTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        g_peer = new netpeers::HttpPeer;
        ASSERT_TRUE(g_peer->Start());
    }
    static void TearDownTestSuite()
    {
        delete g_peer;
        g_peer = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(key.Make());
        // The updater with its key file, in a folder of its own.
        tools = FreshFolder("updater");
        updater = tools + "Update.exe";
        ASSERT_TRUE(CopyFileA(UPDATE_PROGRAM, updater.c_str(), FALSE));
        ASSERT_TRUE(WriteAll(tools + "Update.key", key.PublicText()));
    }

    // An installation before the update: the victim as the program to restart, and two files with
    // known old contents, one of them in a subfolder. The name must differ between installations
    // that have to exist together, because FreshFolder empties an older folder of that name.
    std::string Installation(const std::string& name)
    {
        std::string folder = FreshFolder(name);
        EXPECT_TRUE(CopyFileA(UPDATE_VICTIM, (folder + "victim.exe").c_str(), FALSE));
        WriteAll(folder + "a.txt", "old a");
        WriteAll(folder + "sub\\b.txt", "old b");
        return folder;
    }

    // The four arguments of an install: package size, URL, folder, program. The folder must end
    // with a backslash, since the program's name is joined to it without one.
    std::string Arguments(const std::string& size, const std::string& url, const std::string& folder)
    {
        return size + " \"" + url + "\" \"" + folder + "\" \"" + folder + "victim.exe\"";
    }

    KeyPair key;
    std::string tools;
    std::string updater;
};

}  // namespace

TEST_F(ProgramTest, InstallsRestartsAndEndsWithZero)
{
    std::string folder = Installation("program_ok");
    // The package covers three cases: a file replaced at the top, one replaced in a subfolder, and
    // one added in a folder that the installation does not have yet.
    std::string package =
        Signed(RawPackage({{"a.txt", "new a"}, {"sub\\b.txt", "new b"}, {"sub\\c\\d.txt", "new d"}}), "1.3", key);
    g_peer->Put("program_ok.bin", package);
    Running running = Start(updater, Arguments(std::to_string(package.size()),
                                               g_peer->Url("/file/program_ok.bin"), folder));
    ASSERT_TRUE(running.process);
    // Nobody closes the window here: after a successful install it must go by itself, or the wait
    // ends with 999.
    EXPECT_EQ(WaitExit(running, 30000), 0u);
    EXPECT_EQ(ReadAll(folder + "a.txt"), "new a");
    EXPECT_EQ(ReadAll(folder + "sub\\c\\d.txt"), "new d");
    DWORD start = GetTickCount();
    // The marker is written by the restarted victim, a process of its own that may still be
    // starting when the updater has ended, so the test polls for up to 10 s.
    while (!Exists(folder + "restarted.txt") && GetTickCount() - start < 10000)
        Sleep(50);
    EXPECT_TRUE(Exists(folder + "restarted.txt"));
    EXPECT_FALSE(Exists(folder + "~update.staging"));
}

// All cases run against one installation. That works only because each must leave it untouched,
// which the comparison with the same earlier tree checks after every case.
TEST_F(ProgramTest, FailuresShowFailedAndKeepTheInstallation)
{
    std::string package = Signed(RawPackage({{"a.txt", "new a"}}), "1.3", key);
    g_peer->Put("program_fail.bin", package);
    std::string size = std::to_string(package.size());
    std::string flipped = package;
    // Byte 12 is the first letter of the entry's name, after "SRES", four zero bytes and the
    // entry's size. 'a' (0x61) becomes 'e' (0x65), so the package is still well formed and as long
    // as before, but no longer fits its signature.
    flipped[12] ^= 4;
    g_peer->Put("program_flipped.bin", flipped);
    KeyPair other;
    ASSERT_TRUE(other.Make());
    // A valid signature, but by a key whose public half is not the one in Update.key.
    g_peer->Put("program_other.bin", Signed(RawPackage({{"a.txt", "new a"}}), "1.3", other));
    // These two are signed correctly, so only their version can be the reason to refuse them.
    g_peer->Put("program_equal.bin", Signed(RawPackage({{"a.txt", "new a"}}), "1.2", key));
    g_peer->Put("program_older.bin", Signed(RawPackage({{"a.txt", "new a"}}), "1.1", key));
    // The 79 bytes stand in for a trailer of the same length: version "1.3" (3), its length (4),
    // signature (64) and mark (8). The file thus has exactly the announced size and fails for the
    // lack of a trailer, not for its length.
    g_peer->Put("program_plain.bin", RawPackage({{"a.txt", "new a"}}) + std::string(79, 'x'));
    // The second entry would land in the parent of the installation, the scratch folder, where the
    // loop looks for x.txt. Its longer package needs a size of its own.
    std::string escape = Signed(RawPackage({{"a.txt", "new a"}, {"..\\x.txt", "out"}}), "1.3", key);
    g_peer->Put("program_escape.bin", escape);
    std::string escapeSize = std::to_string(escape.size());
    std::string folder = Installation("program_fail");
    std::map<std::string, std::string> before = Tree(folder);
    // Code 1 is expected where the download or the package fails, code 2 where the arguments
    // themselves are refused.
    struct Case {
        const char* what;
        std::string arguments;
        DWORD code;
    } cases[] = {
        {"404", Arguments(size, g_peer->Url("/status/404"), folder), 1},
        {"size + 1", Arguments(std::to_string(package.size() + 1), g_peer->Url("/file/program_fail.bin"), folder),
         1},
        {"500", Arguments(size, g_peer->Url("/status/500"), folder), 1},
        {"cut body", Arguments("4000", g_peer->Url("/cut/4000/1000"), folder), 1},
        {"size - 1", Arguments(std::to_string(package.size() - 1), g_peer->Url("/file/program_fail.bin"), folder),
         1},
        {"flipped byte", Arguments(size, g_peer->Url("/file/program_flipped.bin"), folder), 1},
        {"other key", Arguments(size, g_peer->Url("/file/program_other.bin"), folder), 1},
        {"no trailer", Arguments(size, g_peer->Url("/file/program_plain.bin"), folder), 1},
        {"equal version", Arguments(size, g_peer->Url("/file/program_equal.bin"), folder), 1},
        {"older version", Arguments(size, g_peer->Url("/file/program_older.bin"), folder), 1},
        {"entry leaving the folder", Arguments(escapeSize, g_peer->Url("/file/program_escape.bin"), folder), 1},
        {"bad size", Arguments("12x", g_peer->Url("/file/program_fail.bin"), folder), 2},
        {"program not in the folder", size + " \"" + g_peer->Url("/file/program_fail.bin") + "\" \"" + folder +
                                          "\" \"" + UPDATE_VICTIM + "\"", 2},
        {"bad url", Arguments(size, "ftp://127.0.0.1/x", folder), 2},
        {"folder missing", Arguments(size, g_peer->Url("/file/program_fail.bin"), folder + "missing\\"), 2},
    };
    for (const Case& c : cases) {
        // Taken anew for each case, so files already lying there do not count against the updater.
        int temporaries = CountTemporaryFiles();
        Running running = Start(updater, c.arguments);
        ASSERT_TRUE(running.process) << c.what;
        HWND window = WaitForWindow(running, "Update", 20000);
        ASSERT_TRUE(window) << c.what;
        std::string texts = WaitForLabel(window, "Failed.", 20000);
        EXPECT_NE(texts.find("Failed."), std::string::npos) << c.what << ": " << texts;
        // After a failure the window stays open until it is closed, so the process ends only after
        // this message.
        PostMessageA(window, WM_CLOSE, 0, 0);
        EXPECT_EQ(WaitExit(running, 10000), c.code) << c.what;
        EXPECT_EQ(Tree(folder), before) << c.what;
        EXPECT_EQ(CountTemporaryFiles(), temporaries) << c.what;
        EXPECT_FALSE(Exists(testpaths::TempDir() + "x.txt")) << c.what;
    }
    // No key beside the updater: refused (the list's line, owner-drawn, is
    // checked in-process by InstallTest).
    DeleteFileA((tools + "Update.key").c_str());
    Running running = Start(updater, Arguments(size, g_peer->Url("/file/program_fail.bin"), folder));
    HWND window = WaitForWindow(running, "Update", 20000);
    ASSERT_TRUE(window);
    std::string texts = WaitForLabel(window, "Failed.", 20000);
    EXPECT_NE(texts.find("Failed."), std::string::npos) << texts;
    PostMessageA(window, WM_CLOSE, 0, 0);
    // A missing key gives the code of the refused arguments, not the 1 of a refused package.
    EXPECT_EQ(WaitExit(running, 10000), 2u);
    EXPECT_EQ(Tree(folder), before);
}

TEST_F(ProgramTest, WaitsForTheProgramToEnd)
{
    std::string folder = Installation("program_wait");
    std::string package = Signed(RawPackage({{"a.txt", "new a"}}), "1.3", key);
    g_peer->Put("program_wait.bin", package);
    std::string arguments =
        Arguments(std::to_string(package.size()), g_peer->Url("/file/program_wait.bin"), folder);
    // The program ends 3 s after the updater starts: the install goes on.
    Running victim = Start(folder + "victim.exe", "3000");
    ASSERT_TRUE(victim.process);
    Running running = Start(updater, arguments);
    // The limit has to cover the victim's 3 s as well as the install.
    EXPECT_EQ(WaitExit(running, 40000), 0u);
    // The victim has ended by itself; this call closes its handle.
    WaitExit(victim, 5000);
    EXPECT_EQ(ReadAll(folder + "a.txt"), "new a");

    // One that stays: the still-running failure, nothing changed.
    std::string stays = Installation("program_stays");
    std::map<std::string, std::string> before = Tree(stays);
    // 60 s is twice the time the updater's window gets to appear below, so the victim is still
    // running when the updater gives up on it.
    Running staying = Start(stays + "victim.exe", "60000");
    ASSERT_TRUE(staying.process);
    // Gives the victim time to be up before the updater looks for it.
    Sleep(500);
    Running blocked = Start(updater, Arguments(std::to_string(package.size()),
                                               g_peer->Url("/file/program_wait.bin"), stays));
    HWND window = WaitForWindow(blocked, "Update", 30000);
    ASSERT_TRUE(window);
    // The prefix has a colon here: in this failure the label itself carries the reason, while the
    // other cases show a plain "Failed.".
    std::string texts = WaitForLabel(window, "Failed: ", 5000);
    EXPECT_NE(texts.find("is still running."), std::string::npos) << texts;
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitExit(blocked, 10000), 1u);
    TerminateProcess(staying.process, 0);
    // After the kill this waits until the process is really gone and closes the handle.
    WaitExit(staying, 5000);
    EXPECT_EQ(Tree(stays), before);
}

TEST_F(ProgramTest, CloseDuringSlowDownloadEndsPromptly)
{
    std::string folder = Installation("program_close");
    std::map<std::string, std::string> before = Tree(folder);
    Running running = Start(updater, Arguments("409600", g_peer->Url("/slow/409600/50"), folder));
    HWND window = WaitForWindow(running, "Update", 20000);
    ASSERT_TRUE(window);
    // The close must arrive while the worker is downloading; sent too early it would test another
    // path.
    Sleep(1000);
    PostMessageA(window, WM_CLOSE, 0, 0);
    DWORD start = GetTickCount();
    // Code 3 is the result of a cancelled run. The window does not set it on WM_CLOSE: it cancels
    // the install, waits for the worker's end and takes over the worker's result. A download that
    // ignored the cancel would give 999 here.
    EXPECT_EQ(WaitExit(running, 5000), 3u);
    EXPECT_LT(GetTickCount() - start, 5000u);
    EXPECT_EQ(Tree(folder), before);
}

TEST_F(ProgramTest, OtherArgumentCountsOpenTheMakeWindow)
{
    // Three arguments instead of the four of an install.
    Running running = Start(updater, "one two three");
    HWND window = WaitForWindow(running, "Make update files", 20000);
    ASSERT_TRUE(window);
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitExit(running, 10000), 0u);
}

// The whole way of a release: the key tool makes the pair, MakeUpdateFiles signs a folder with the
// private file, and an updater holding the public file installs the result. Each step works on the
// files the step before wrote, so a format on which two of them disagree fails here.
TEST_F(ProgramTest, KeygenMakeModeAndUpdateTogether)
{
    // The publisher's key pair from its tool.
    std::string keys = FreshFolder("keygen");
    Running keygen = Start(UPDATE_KEYGEN, "\"" + keys + "release.private\" \"" + keys + "Update.key\"");
    ASSERT_TRUE(keygen.process) << "error " << keygen.error;
    ASSERT_EQ(WaitExit(keygen, 20000), 0u);
    unsigned char secret[96];
    unsigned char open[64];
    ASSERT_TRUE(ReadPrivateKeyFile((keys + "release.private").c_str(), secret));
    ASSERT_TRUE(ReadPublicKeyFile((keys + "Update.key").c_str(), open));
    // The private record starts with the 64 bytes of the public key, so the two files must agree
    // on them.
    EXPECT_EQ(memcmp(secret, open, 64), 0);
    // A second run never overwrites a key.
    Running again = Start(UPDATE_KEYGEN, "\"" + keys + "release.private\" \"" + keys + "other.key\"");
    ASSERT_TRUE(again.process) << "error " << again.error;
    // Only the private file exists already; other.key is a new name. The tool must refuse before
    // writing either, or a public key would be left without its private half.
    EXPECT_EQ(WaitExit(again, 20000), 1u);
    EXPECT_FALSE(Exists(keys + "other.key"));

    // The release folder, made into signed update files.
    std::string release = FreshFolder("keygen_release");
    WriteAll(release + "victim.exe", ReadAll(UPDATE_VICTIM));
    WriteAll(release + "a.txt", "released a");
    WriteAll(release + "docs\\readme.txt", "released readme");
    // Must not get into the package; if it did, the check for Update.exe in the installation would
    // find it at the end.
    WriteAll(release + "Update.exe", "left out");
    MakeRequest request;
    request.version = "1.4";
    request.folder = release.c_str();
    request.descriptor = (keys + "release.upd").c_str();
    request.keyPath = (keys + "release.private").c_str();
    SString error;
    ASSERT_TRUE(MakeUpdateFiles(request, &error)) << error.GetBuffer();
    // The package lies beside the descriptor, under the same name with .bin in place of .upd.
    std::string package = ReadAll(keys + "release.bin");
    g_peer->Put("keygen_release.bin", package);

    // The installation's updater trusts the tool's public key.
    ASSERT_TRUE(CopyFileA((keys + "Update.key").c_str(), (tools + "Update.key").c_str(), FALSE));
    std::string folder = Installation("keygen_install");
    Running running = Start(updater, Arguments(std::to_string(package.size()),
                                               g_peer->Url("/file/keygen_release.bin"), folder));
    ASSERT_TRUE(running.process);
    EXPECT_EQ(WaitExit(running, 30000), 0u);
    EXPECT_EQ(ReadAll(folder + "a.txt"), "released a");
    EXPECT_EQ(ReadAll(folder + "docs\\readme.txt"), "released readme");
    // The release has no sub\b.txt: an update leaves files alone that its package does not name.
    EXPECT_EQ(ReadAll(folder + "sub\\b.txt"), "old b");
    EXPECT_FALSE(Exists(folder + "Update.exe"));
    DWORD start = GetTickCount();
    while (!Exists(folder + "restarted.txt") && GetTickCount() - start < 10000)
        Sleep(50);
    EXPECT_TRUE(Exists(folder + "restarted.txt"));
}
