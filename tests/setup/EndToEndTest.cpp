// From the built sample project to the installed program: make_setup writes
// release\sample.exe, the setup installs it into a temporary folder, and the
// installed sample runs, shows its dialog and writes its report on Close.
// Also make_setup's refusals and exit codes.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <string>

#include "SDisk.h"
#include "SetupRun.h"
#include "SetupTestFiles.h"
#include "TestPaths.h"

using namespace setuptest;

namespace {

std::string MakeSetupTool()
{
    // The file name is appended as it is, so the folder from the environment has to end with a
    // separator.
    return testpaths::FromEnv("MIVOKA_TOOLS_DIR") + "make_setup.exe";
}

// Gives the folder with a trailing backslash, or an empty string when the shell cannot name it.
std::string ShellFolder(int csidl)
{
    char path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path)))
        return "";
    return std::string(path) + "\\";
}

std::string SampleMenuFolder()
{
    return ShellFolder(CSIDL_PROGRAMS) + "The Mivoka developers\\";
}

// RemoveDirectoryA only removes empty folders, so the link goes first, then its folder, then the
// folder above, which stays if it holds anything else. Results are ignored, so this can be called
// whether or not the links exist.
void RemoveSampleLinks()
{
    DeleteFileA((SampleMenuFolder() + "Sample\\Sample.lnk").c_str());
    RemoveDirectoryA((SampleMenuFolder() + "Sample").c_str());
    RemoveDirectoryA(SampleMenuFolder().c_str());
    DeleteFileA((ShellFolder(CSIDL_DESKTOPDIRECTORY) + "Sample.lnk").c_str());
}

// Copies the sample as the build tests built it; its folder.
std::string CopyBuiltSample(const std::string& name)
{
    std::string from = testpaths::FromEnv("MIVOKA_BUILT_PROGRAMS") + "sample";
    std::string to = testpaths::TempDir() + name;
    SDisk disk;
    // An earlier run's copy is deleted first, or its release\sample.exe could pass for the result
    // of this run.
    disk.DeleteFolder(to.c_str(), true);
    disk.CopyFolder(from.c_str(), to.c_str());
    return to + "\\";
}

struct ToolRun {
    int exitCode;
    std::string output;
};

ToolRun RunMakeSetup(const std::string& arguments)
{
    // The counter gives each run within the process its own output file: make_setup1.out,
    // make_setup2.out and so on.
    static int runs = 0;
    std::string outputFile = testpaths::TempDir() + "make_setup" + std::to_string(++runs) + ".out";
    DeleteFileA(outputFile.c_str());
    SetupRun run(MakeSetupTool(), arguments, outputFile);
    ToolRun result;
    // The output is complete only once the tool has ended, so the wait comes before the read.
    result.exitCode = run.WaitForEnd();
    result.output = ReadAll(outputFile);
    return result;
}

std::string Report(const std::string& path)
{
    // The sample's report: one Base64 line per event.
    static const std::string kLetters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text = ReadAll(path), joined, decoded;
    unsigned bits = 0;
    int count = 0;
    // Each letter adds six bits, and a byte is taken as soon as eight are there. For "SGk=", S
    // (18) and G (6) make 12 bits; the top 8 are 72, 'H', and 4 stay. k (36) brings them to 10,
    // which gives 105, 'i'.
    for (char ch : text) {
        if (ch == '\n') {
            joined += decoded + "; ";
            decoded.clear();
            bits = 0;
            count = 0;
            continue;
        }
        size_t value = kLetters.find(ch);
        // Characters outside the alphabet, such as the '=' padding or a carriage return, carry no
        // bits and are skipped.
        if (value == std::string::npos)
            continue;
        // Used bits are not cleared: they move up and out of the unsigned value, and the 0xFF mask
        // below keeps them out of the byte.
        bits = bits << 6 | unsigned(value);
        count += 6;
        if (count >= 8) {
            count -= 8;
            decoded += char((bits >> count) & 0xFF);
        }
    }
    // A last line without a line feed still counts as an event.
    return decoded.empty() ? joined : joined + decoded + "; ";
}

std::string FullPath(const std::string& path)
{
    char full[MAX_PATH] = {};
    GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
    return full;
}

}  // namespace

TEST(EndToEndTest, TheSampleIsSetUpInstalledAndRuns)
{
    // Links left by an earlier run would make the shortcut check below pass without this setup
    // having made any.
    RemoveSampleLinks();
    std::string project = CopyBuiltSample("e2e-sample");
    ToolRun made = RunMakeSetup("\"" + project + "sample.mvk\"");
    ASSERT_EQ(made.exitCode, 0) << made.output;
    std::string setupPath = project + "release\\sample.exe";
    EXPECT_EQ(made.output, setupPath + "\r\n");

    std::string destination = FreshFolder(testpaths::TempDir() + "e2e-installed") + "Sample\\";
    {
        SetupRun setup(setupPath);
        HWND window = setup.WaitForWindow("MIVOKA_SETUP", "Setup");
        ASSERT_NE(window, nullptr);
        EXPECT_NE(FindChild(window, "Static", "This will install Sample 1.0.0.0 on your computer."),
                  nullptr);
        SetText(FindChild(window, "Edit", nullptr), destination);
        // Posted, not sent, so the test does not wait inside the call while the setup handles the
        // command. WaitForEnabled then watches for the end of the work.
        PostMessageA(window, WM_COMMAND, 100, 0);
        ASSERT_TRUE(WaitForEnabled(window, 102));
        std::string texts = VisibleTexts(window);
        EXPECT_NE(texts.find("Setup has finished installing Sample"), std::string::npos) << texts;
        SendCommand(window, 102);
        EXPECT_EQ(setup.WaitForEnd(), 0);
    }
    std::string installed = destination + "sample.exe";
    // Compared inside EXPECT_TRUE, a difference does not print two whole executables.
    EXPECT_TRUE(ReadAll(installed) == ReadAll(project + "release\\Release\\sample.exe"));
    EXPECT_NE(GetFileAttributesA((SampleMenuFolder() + "Sample\\Sample.lnk").c_str()),
              INVALID_FILE_ATTRIBUTES);
    RemoveSampleLinks();

    SetupRun program(installed);
    HWND dialog = program.WaitForWindow(nullptr, "Sample");
    ASSERT_NE(dialog, nullptr) << "the installed sample shows no dialog";
    HWND close = FindChild(dialog, nullptr, "Close");
    ASSERT_NE(close, nullptr);
    SendMessageA(close, BM_CLICK, 0, 0);
    // The report is read only after the program has ended, when all its lines have been written.
    EXPECT_EQ(program.WaitForEnd(), 0);
    EXPECT_EQ(Report(destination + "sample-output.txt"),
              "constructed; dialog shown; Close clicked; quitting; ");
}

TEST(EndToEndTest, MakeSetupRefusesWithItsExitCodes)
{
    std::string project = CopyBuiltSample("e2e-refusals");
    std::string unbuilt = testpaths::TempDir() + "e2e-unbuilt\\";
    SDisk disk;
    disk.DeleteFolder(unbuilt.c_str(), true);
    // This copy comes from the sample's source folder, not from the built programs, and so serves
    // the case without an executable.
    disk.CopyFolder(FullPath(testpaths::DataDir() + "..\\..\\samples\\sample").c_str(),
                    unbuilt.c_str());
    struct Case {
        std::string arguments;
        int exitCode;
        const char* says;
    };
    // Code 3 stands for wrong arguments, 2 for a project that cannot be opened, and 1 for a
    // project that was read but cannot be made into a setup.
    const Case cases[] = {
        {"", 3, "usage: make_setup"},
        {"\"" + project + "sample.mvk\" Nope", 3, "no version Nope"},
        {"\"" + project + "missing.mvk\"", 2, "cannot be opened"},
        {"\"" + unbuilt + "sample.mvk\"", 1, "There is no executable in"},
        {"\"" + project + "sample.mvk\" Release \"" + project + "nostub.exe\"", 1,
         "setup stub"},
    };
    for (const Case& c : cases) {
        ToolRun run = RunMakeSetup(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << ": " << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.arguments << ": " << run.output;
    }
    // A refused run must not leave a setup file behind.
    EXPECT_EQ(GetFileAttributesA((unbuilt + "release\\sample.exe").c_str()), INVALID_FILE_ATTRIBUTES);
}
