// Files, disks and dates through the engine: the fixture program runs the
// File, Disk and Timer members over a scratch folder and answers what it read
// back; the diagnostic build's checks stop it with their records.
#include <gtest/gtest.h>

#include "ProgramTestSupport.h"
#include "SDisk.h"
#include "SFilePath.h"
#include "SResource.h"
#include "SmallDisk.h"

using namespace scripthost;

namespace {

const char kFilesFolder[] = "files";

class FilesProgramTest : public programtest::ProgramTest<kFilesFolder> {
protected:
    void SetUp() override
    {
        scratch = testpaths::TempDir() + "files\\";
        SDisk disk;
        disk.DeleteFolder(scratch.c_str(), true);
        ASSERT_TRUE(disk.CreateFolder(scratch.c_str()));
        ProgramTest::SetUp();
    }

    std::string At(const char* name) const { return scratch + name; }

    std::string scratch;
};

TEST_F(FilesProgramTest, StreamsReadWriteSearchAndConvert)
{
    std::string data = At("data.bin");
    std::string text = At("text.txt");
    std::string saved = At("saved.txt");
    programtest::ExpectResults(host, {
        {"WriteAndRead", {Text(data.c_str())},
         Text(("24516 18 18 1 0 abcde|xyz|1|65|uvw|-1|" + data).c_str())},
        {"ReopenKeepsOrErases", {Text(text.c_str())}, Text("06 2 cdef 0zzcdef 0")},
        {"Positions", {}, Text("10 10 3 10 0 4 6 10")},
        {"Lines", {Text(text.c_str())}, Text("31 abc def1 ab")},
        {"Search", {}, Text("4 7 12 -1 -1 -1 0")},
        {"Scramble", {Int(2500)}, Text("1 0 2500 1 1 10 10")},
        {"Compress", {}, Text("11 18000 1 1 18000 1")},
        {"Digests", {},
         Text("891568578 900150983CD24FB0D6963F7D28E17F72 A9993E364706816ABA3E25717850C26C9CD0D89D")},
        {"Loads", {Text(saved.c_str())}, Text("15 hello llo 1 0 0 0")},
        {"Temporary", {}, Text("10")},
    });
}

TEST_F(FilesProgramTest, DiskFoldersFilesAndAttributes)
{
    programtest::ExpectResults(host, {
        {"Folders", {Text(scratch.c_str())}, Text("01110 0 -1 10101 122 0101")},
        {"FileFacts", {Text(scratch.c_str())},
         Text("891568578 900150983CD24FB0D6963F7D28E17F72 0 11110-1 11101990 |110 0")},
        {"SpecialFolders", {}, Text("\\\\\\\\:\\")},
    });
    // Disk's lists are the script's StringArray: found paths join what it held.
    std::string listed = "2 " + At("a.txt") + "|" + At("b.txt") + "|kept 1100";
    programtest::ExpectResults(host, {{"Listing", {Text(scratch.c_str())}, Text(listed.c_str())}});
}

// A copy that runs out of space answers false and leaves the file it was to
// replace as it was.
TEST_F(FilesProgramTest, CopyOntoAFullDiskKeepsTheOldFile)
{
    std::string small = smalldisk::Folder();
    if (small.empty())
        GTEST_SKIP() << "no small disk (test.sh mounts one when run as root)";
    std::string folder = small + "script-copy\\";
    SDisk disk;
    disk.DeleteFolder(folder.c_str(), true);
    ASSERT_TRUE(disk.CreateFolder(folder.c_str(), true));
    std::string source = At("big.bin");
    std::string target = folder + "target.txt";
    {
        SFilePath file;
        ASSERT_TRUE(file.Open(source.c_str(), true, true, false, false));
        std::string big(2 << 20, 'b');
        ASSERT_EQ(file.WriteData(big.data(), int(big.size())), int(big.size()));
        ASSERT_TRUE(file.Close());
        ASSERT_TRUE(file.Open(target.c_str(), true, true, false, false));
        ASSERT_EQ(file.WriteData("old text", 8), 8);
        ASSERT_TRUE(file.Close());
    }
    ASSERT_TRUE(smalldisk::FillLeaving(folder + "filler.bin", 64 * 1024));
    programtest::ExpectResults(host, {
        {"CopyOver", {Text(source.c_str()), Text(target.c_str())}, Text("0 8")},
    });
    SFilePath file;
    ASSERT_TRUE(file.Open(target.c_str(), false, false, true, true));
    char read[16] = {};
    EXPECT_EQ(file.ReadData(read, sizeof read), 8);
    EXPECT_STREQ(read, "old text");
    file.Close();
    disk.DeleteFolder(folder.c_str(), true);
}

// The program's own resources: a name finds its entry in the kind's folder
// of the package, or in the folder it names itself; another package's name
// finds nothing.
TEST_F(FilesProgramTest, ResourcesOfTheProgramPackage)
{
    SResource package;
    package.SetFolder((testpaths::DataDir() + "programs\\files\\res\\").c_str());
    ASSERT_TRUE(package.AddEntry("text\\hello.txt"));
    ASSERT_TRUE(package.AddEntry("text\\settings.ini"));
    for (int options : {0, 8}) {
        scripthost::ScriptHost fresh;
        ASSERT_TRUE(fresh.Load(testpaths::DataDir() + "programs\\files")) << fresh.Errors();
        ASSERT_TRUE(fresh.Start(&package)) << fresh.Errors();
        if (options == 0) {
            programtest::ExpectResults(fresh, {
                {"Resources", {}, Text("129 hello resource 000 1from package|0")},
            });
            // Once a package goes by the name "other", its entries are found.
            fresh.App().SetNamedPackage("Other", &package);
            programtest::ExpectResults(fresh, {
                {"Resources", {}, Text("129 hello resource 001 1from package|0")},
            });
            continue;
        }
#if MIVOKA_DIAGNOSTIC
        fresh.App().SetOptions(options);
        EXPECT_FALSE(fresh.Call("MissingResource"));
        ASSERT_EQ(1, fresh.ErrorCount()) << fresh.Errors();
        EXPECT_EQ(3021, fresh.ErrorCode(0));
#endif
    }
}

TEST_F(FilesProgramTest, TimerDatesDurationsAndCounter)
{
    programtest::ExpectResults(host, {
        {"Dates", {},
         Text("0-01-01 2023-02-28 2024-12-15 09:59:59.000 AM 9 61 739311 6Saturday "
              "1 Monday March 21XXI 02100")},
        {"Durations", {}, Text("1 1 1 1 1 90061001 0 01:00.500 0")},
        {"Calendar", {}, Text("4140 01128366 2340024007")},
        {"Counter", {}, Text("00 1010 1011")},
    });
}

#if MIVOKA_DIAGNOSTIC
// With their checks on, a closed File, a File argument that is not open and
// a missing Timer stop the program with their records.
TEST_F(FilesProgramTest, ChecksStopTheProgram)
{
    struct Case {
        int options;
        const char* function;
        int code;
    } cases[] = {
        {1, "SizeOfClosed", 3013},
        {4, "ZipToClosed", 3022},
        {2, "CopyNoDate", 3002},
    };
    for (const Case& c : cases) {
        scripthost::ScriptHost fresh;
        ASSERT_TRUE(fresh.Load(testpaths::DataDir() + "programs\\files")) << fresh.Errors();
        ASSERT_TRUE(fresh.Start()) << fresh.Errors();
        fresh.App().SetOptions(c.options);
        EXPECT_FALSE(fresh.Call(c.function)) << c.function;
        ASSERT_EQ(1, fresh.ErrorCount()) << fresh.Errors();
        EXPECT_EQ(c.code, fresh.ErrorCode(0)) << c.function;
        EXPECT_FALSE(fresh.App().IsRunning()) << c.function;
    }
}
#endif

}  // namespace
