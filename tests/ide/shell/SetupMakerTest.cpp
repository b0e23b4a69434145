// The setup maker: what it packs from the release folder, the bar it moves,
// the payload as the stub's own check reads it back, the refusals that
// carry their reason, and failed makes that leave the previous setup as it
// was.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <zlib.h>

#include "PProject.h"
#include "PSetupMaker.h"
#include "SDisk.h"
#include "SFilePath.h"
#include "SetupPayload.h"
#include "TestPaths.h"
#include "TestFiles.h"
#include "SmallDisk.h"
#include "TestText.h"

namespace {

using testfiles::ReadAll;
using testfiles::WriteAll;

using testtext::Text;

// The file name is appended directly, so the text FromEnv returns has to end in a path separator
// already.
std::string StubPath()
{
    return testpaths::FromEnv("MIVOKA_SETUP_STUB_DIR") + "setupstub.exe";
}

// Stands in for the progress box and keeps each percentage in the order it came, so a test can
// compare the whole sequence and not just the last value.
class FakeBusyBox : public PSetupProgress {
public:
    void SetBar(int percent) override { bars.push_back(percent); }
    std::vector<int> bars;
};

// The texts written into the project file. A test changes one field and keeps valid values in the
// others, so a refusal can only come from that field. They go into the XML unescaped, so a value
// with a quote, an ampersand or a less-than sign would break the file.
struct ProjectTexts {
    std::string name = "Demo";
    std::string version = "2.5";
    std::string author = "Tester";
    std::string copyright = "(c) Tester";
    std::string setupFolder = "";
};

// A project "demo" with two versions whose release folders hold files.
std::string MakeProject(const std::string& name, const ProjectTexts& texts)
{
    // The whole folder is removed first, or a file left by an earlier run could be packed and
    // upset the counts.
    std::string folder = testpaths::TempDir() + name + "\\";
    SDisk disk;
    disk.DeleteFolder(folder.c_str(), true);
    disk.CreateFolder((folder + "release\\Release\\nested").c_str(), true);
    disk.CreateFolder((folder + "release\\Other").c_str(), true);
    // Each version's setup folder is its name unless the texts give one.
    std::string versions;
    // The order fixes the indexes that Make takes: 0 is Release, 1 is Other.
    for (const char* version : {"Release", "Other"}) {
        std::string setupFolder = texts.setupFolder.empty() ? version : texts.setupFolder;
        versions += std::string("<version><name value=\"") + version +
                    "\"/><setupFolder value=\"" + setupFolder +
                    "\"/><setupStartMenu value=\"1\"/><setupDesktop value=\"0\"/></version>";
    }
    // The project file is demo.mvk whatever application name the texts give, because Make loads it
    // by that fixed name.
    WriteAll(folder + "demo.mvk",
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<xml><general><version value=\"1.0.0.0\"/></general><application><name value=\"" +
                 texts.name + "\"/><version value=\"" + texts.version + "\"/><author value=\"" +
                 texts.author + "\"/><copyright value=\"" + texts.copyright +
                 "\"/></application><versions><default value=\"Release\"/>" + versions +
                 "</versions></xml>\r\n");
    // Release holds three executables directly, one of them with no bytes at all, plus a module
    // and a nested executable that must not be packed. Contents differ from file to file, so a
    // mix-up shows when they are compared.
    WriteAll(folder + "release\\Release\\demo.exe", "MZ the main program");
    WriteAll(folder + "release\\Release\\helper.exe", "MZ a helper");
    WriteAll(folder + "release\\Release\\empty.exe", "");
    WriteAll(folder + "release\\Release\\Pok_Thing.pok", "a module");
    WriteAll(folder + "release\\Release\\nested\\inner.exe", "MZ nested");
    // Different bytes from Release's demo.exe, so a test can tell which version's program was
    // packed.
    WriteAll(folder + "release\\Other\\demo.exe", "MZ other version");
    return folder;
}

// Loads the project afresh from disk and runs the maker on it. A version of -1 packs Release here,
// the default the project file names. progress may be null, in which case nobody is told of the
// bar.
bool Make(const std::string& folder, int version, PSetupOutcome* outcome,
          PSetupProgress* progress = nullptr)
{
    PProject project;
    // Failures of the helper itself get messages of their own, so a refusal test that looks for
    // its reason in the message cannot pass because the project or the stub was absent.
    if (!project.Load((folder + "demo.mvk").c_str())) {
        outcome->message = "project does not load";
        return false;
    }
    SFilePath stub;
    if (!stub.Open(StubPath().c_str(), false, false, true, true)) {
        outcome->message = "no stub";
        return false;
    }
    return MakeProjectSetup(project, version, &stub, progress, outcome);
}

// fault starts as FAULT_FILE, so a setup that could not even be opened never counts as sound.
// names and contents run in parallel: entry i of one belongs to entry i of the other.
struct ReadBack {
    SetupFault fault = FAULT_FILE;
    SetupPayload payload;
    std::vector<std::string> names;
    std::vector<std::string> contents;
};

// Lets CheckSetupPayload judge the file and fill in the payload's header, then walks the file
// records from filesAt. Each record is a header with size and name, followed directly by that many
// bytes of content.
ReadBack Read(const std::string& path)
{
    ReadBack back;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return back;
    back.fault = CheckSetupPayload(file, &back.payload);
    LARGE_INTEGER size;
    GetFileSizeEx(file, &size);
    uint64_t position = back.payload.filesAt;
    // The fault is part of the condition, so nothing is read through the offsets and counts of a
    // payload that failed its check.
    for (uint32_t i = 0; back.fault == SETUP_SOUND && i < back.payload.fileCount; i++) {
        uint32_t bytes = 0;
        wchar_t name[MAX_PATH];
        // ReadFileRecord moves position past the record's header. Its limit is the file size less
        // 4, since the last four bytes hold the payload's offset and belong to no record.
        ReadFileRecord(file, &position, uint64_t(size.QuadPart) - 4, &bytes, name, MAX_PATH);
        std::string content(bytes, '\0');
        // For an empty file such as empty.exe, bytes is 0 and the address is that of the string's
        // terminator, which is valid to take.
        ReadExactly(file, position, &content[0], bytes);
        // Steps over the content to the next record's header. Without it the next ReadFileRecord
        // would take program bytes for a size and a name.
        position += bytes;
        std::string narrow;
        // Cutting each wide character to one byte keeps the name only while it is plain ASCII, as
        // the names in these tests are.
        for (const wchar_t* p = name; *p; p++)
            narrow += char(*p);
        back.names.push_back(narrow);
        back.contents.push_back(content);
    }
    CloseHandle(file);
    return back;
}

}  // namespace

// Checks one made setup twice: first its raw bytes against the layout of stub, check record,
// payload and closing offset, then through Read, the way the stub's check sees it.
TEST(SetupMakerTest, PacksTheReleaseExecutablesBehindTheStub)
{
    std::string folder = MakeProject("setup-packs", ProjectTexts());
    FakeBusyBox box;
    PSetupOutcome outcome;
    ASSERT_TRUE(Make(folder, -1, &outcome, &box)) << Text(outcome.message);
    std::string setup = folder + "release\\demo.exe";
    EXPECT_EQ(Text(outcome.setupPath), setup);
    // Comparing whole vectors checks order and number too: a missing, repeated or extra call of
    // SetBar fails.
    EXPECT_EQ(box.bars, (std::vector<int>{10, 40, 60, 80, 100}));

    std::string bytes = ReadAll(setup);
    std::string stub = ReadAll(StubPath());
    // Guarantees that the last four bytes, read next, lie behind the stub. It is an assertion that
    // stops the test because the reads would otherwise leave the string.
    ASSERT_GT(bytes.size(), stub.size() + 4);
    EXPECT_TRUE(bytes.compare(0, stub.size(), stub) == 0) << "the setup begins with the stub";
    // The check record between the stub and the payload: tag, size, CRC-32.
    uint32_t offset = 0, size = 0, crc = 0;
    // The last four bytes give the position where the payload starts. memcpy is used because that
    // position in the string need not be aligned for a uint32_t.
    memcpy(&offset, bytes.data() + bytes.size() - 4, 4);
    EXPECT_EQ(offset, stub.size() + kSetupCheckRecord);
    EXPECT_EQ(bytes.compare(stub.size(), 4, "MVSC"), 0);
    // The record has the tag at 0, the size at 4 and the CRC at 8, counted from the end of the
    // stub.
    memcpy(&size, bytes.data() + stub.size() + 4, 4);
    memcpy(&crc, bytes.data() + stub.size() + 8, 4);
    // The recorded size is that of the whole file, stub included, which is how a cut setup can be
    // noticed.
    EXPECT_EQ(size, bytes.size());
    // The checksum runs from the payload's first byte to the end of the file, so it covers the
    // closing offset but neither the stub nor the record that holds it.
    EXPECT_EQ(crc, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(bytes.data() + offset),
                                  uInt(bytes.size() - offset))));

    ReadBack back = Read(setup);
    ASSERT_EQ(back.fault, SETUP_SOUND);
    EXPECT_STREQ(back.payload.texts[SETUP_NAME], "Demo");
    EXPECT_STREQ(back.payload.texts[SETUP_VERSION], "2.5");
    EXPECT_STREQ(back.payload.texts[SETUP_AUTHOR], "Tester");
    EXPECT_STREQ(back.payload.texts[SETUP_COPYRIGHT], "(c) Tester");
    EXPECT_STREQ(back.payload.texts[SETUP_PROGRAM], "demo.exe");
    // The texts give no setup folder, so MakeProject wrote the version's own name, which also
    // shows that version -1 chose Release.
    EXPECT_STREQ(back.payload.texts[SETUP_FOLDER], "Release");
    EXPECT_TRUE(back.payload.startMenu);
    EXPECT_FALSE(back.payload.desktop);
    // The module and the nested executable stay out.
    ASSERT_EQ(back.names.size(), 3u);
    // Each content is compared with the file of the same name, so the order in which the maker
    // lists the folder is left open.
    for (size_t i = 0; i < back.names.size(); i++)
        EXPECT_EQ(back.contents[i], ReadAll(folder + "release\\Release\\" + back.names[i]))
            << back.names[i];
}

// Both makes write release\demo.exe, and the second has to replace the first completely, not add
// to it.
TEST(SetupMakerTest, SetupsOfAllVersionsShareOneFile)
{
    std::string folder = MakeProject("setup-versions", ProjectTexts());
    PSetupOutcome first, second;
    ASSERT_TRUE(Make(folder, 0, &first)) << Text(first.message);
    ASSERT_TRUE(Make(folder, 1, &second)) << Text(second.message);
    EXPECT_EQ(Text(first.setupPath), Text(second.setupPath));
    ReadBack back = Read(Text(second.setupPath));
    ASSERT_EQ(back.fault, SETUP_SOUND);
    EXPECT_STREQ(back.payload.texts[SETUP_FOLDER], "Other");
    // Other holds a single program while Release has three, so anything left from the first setup
    // would raise this count.
    ASSERT_EQ(back.names.size(), 1u);
    EXPECT_EQ(back.contents[0], "MZ other version");
    SDisk disk;
    SStringArray setups;
    // Looks for executables directly in the release folder, where a second setup under another
    // name would turn up.
    disk.Find(&setups, (folder + "release\\*.exe").c_str(), SDisk::FILES);
    EXPECT_EQ(setups.GetCount(), 1);
}

// Every refusal names its reason and leaves the previous setup as it was.
TEST(SetupMakerTest, RefusesWhatTheStubWouldRefuse)
{
    // One refusal: change spoils the texts or the release folder, and says is a part of the
    // message expected for it. change is a plain function pointer, so its lambdas can capture
    // nothing and get all they need as arguments.
    struct Case {
        const char* label;
        void (*change)(ProjectTexts*, const std::string& folder);
        const char* says;
    };
    // The length cases sit exactly one above the limit, for example 64 characters against a limit
    // of 63, so a check that is off by one would let them through.
    const Case cases[] = {
        {"name over 63", [](ProjectTexts* t, const std::string&) { t->name = std::string(64, 'n'); },
         "application name is longer than 63"},
        {"empty name", [](ProjectTexts* t, const std::string&) { t->name = ""; },
         "application name is empty"},
        {"version over 31", [](ProjectTexts* t, const std::string&) { t->version = std::string(32, '1'); },
         "application version is longer than 31"},
        {"author over 63", [](ProjectTexts* t, const std::string&) { t->author = std::string(64, 'a'); },
         "application author is longer than 63"},
        {"copyright over 127",
         [](ProjectTexts* t, const std::string&) { t->copyright = std::string(128, 'c'); },
         "application copyright is longer than 127"},
        {"name of dots", [](ProjectTexts* t, const std::string&) { t->name = ".."; },
         "cannot name a folder or file"},
        {"device name", [](ProjectTexts* t, const std::string&) { t->name = "NUL"; },
         "cannot name a folder or file"},
        {"folder escapes", [](ProjectTexts* t, const std::string&) { t->setupFolder = "..\\Windows"; },
         "is not a folder below Program Files"},
        {"folder absolute", [](ProjectTexts* t, const std::string&) { t->setupFolder = "C:\\Games"; },
         "is not a folder below Program Files"},
        {"no executable",
         [](ProjectTexts*, const std::string& folder) {
             // The folder is emptied and made again with only a module in it, so the refusal is
             // about the lack of executables and not about a missing folder.
             SDisk().DeleteFolder((folder + "release\\Release").c_str(), true);
             SDisk().CreateFolder((folder + "release\\Release").c_str(), true);
             WriteAll(folder + "release\\Release\\Pok_Thing.pok", "module");
         },
         "There is no executable in"},
        {"main program missing",
         [](ProjectTexts*, const std::string& folder) {
             // helper.exe and empty.exe stay, so there are still executables to pack and only the
             // main program is lacking.
             DeleteFileA((folder + "release\\Release\\demo.exe").c_str());
         },
         "demo.exe is missing"},
    };
    // All cases use the same folder, which MakeProject clears each time, so no damage carries over
    // to the next case.
    for (const Case& c : cases) {
        ProjectTexts texts;
        std::string folder = testpaths::TempDir() + "setup-refused\\";
        c.change(&texts, folder);   // folder-free changes first
        folder = MakeProject("setup-refused", texts);
        // The second call is for the cases that change files: their first effect was wiped out
        // when MakeProject rebuilt the folder. For the text cases it changes nothing, since the
        // project file is already written.
        c.change(&texts, folder);
        // Written after MakeProject, which would have deleted it, and with text no real setup
        // could have, so any rewrite shows.
        WriteAll(folder + "release\\demo.exe", "the previous setup");
        PSetupOutcome outcome;
        EXPECT_FALSE(Make(folder, -1, &outcome)) << c.label;
        EXPECT_NE(Text(outcome.message).find(c.says), std::string::npos)
            << c.label << ": " << Text(outcome.message);
        EXPECT_EQ(ReadAll(folder + "release\\demo.exe"), "the previous setup") << c.label;
    }
}

// Two failures at different stages: first an input cannot be opened, then every input can be read
// but the target refuses to be replaced.
TEST(SetupMakerTest, ALockedInputOrAnUnwritableSetupLeavesThePreviousOne)
{
    std::string folder = MakeProject("setup-locked", ProjectTexts());
    std::string setup = folder + "release\\demo.exe";
    WriteAll(setup, "the previous setup");
    // Share mode 0 keeps every other open of helper.exe out while this handle lives, so the
    // maker's read of it fails.
    HANDLE locked = CreateFileA((folder + "release\\Release\\helper.exe").c_str(), GENERIC_READ, 0,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(locked, INVALID_HANDLE_VALUE);
    PSetupOutcome outcome;
    EXPECT_FALSE(Make(folder, -1, &outcome));
    // Released before the second make, which must get past reading the programs to reach the
    // failure on writing.
    CloseHandle(locked);
    EXPECT_NE(Text(outcome.message).find("helper.exe cannot be read"), std::string::npos)
        << Text(outcome.message);
    EXPECT_EQ(ReadAll(setup), "the previous setup");

    // The read-only attribute blocks the replacement of the old setup, while its text can still be
    // read for the comparison.
    ASSERT_TRUE(SetFileAttributesA(setup.c_str(), FILE_ATTRIBUTE_READONLY));
    // A fresh outcome, so the message of the first failure cannot satisfy the check of the second.
    PSetupOutcome readOnly;
    EXPECT_FALSE(Make(folder, -1, &readOnly));
    // Taken off again at once, since a read-only file could keep the next run from clearing the
    // folder.
    SetFileAttributesA(setup.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_NE(Text(readOnly.message).find("cannot be written"), std::string::npos)
        << Text(readOnly.message);
    EXPECT_EQ(ReadAll(setup), "the previous setup");
}

// The payload stores sizes in 32 bits: a file of 4 GiB is refused before a
// byte is written, and so are files of 2 GiB or more together, as the
// maker writes the check record by seeking back (sparse files, where the
// file system offers them).
TEST(SetupMakerTest, RefusesAFileOf4GiBAndASetupOf2GiB)
{
    struct Case {
        long long size;
        const char* says;
    };
    // 0x100000000 is 4294967296, one more than 32 bits can hold, so that file is refused by name.
    // 0x80000000 is 2147483648, which fits in 32 bits but is one above the largest signed value,
    // so there the total is refused.
    const Case cases[] = {
        {0x100000000LL, "huge.exe is too large for a setup"},
        {0x80000000LL, "The files are too large for one setup (2 GB or more together)."},
    };
    for (const Case& c : cases) {
        std::string folder = MakeProject("setup-huge", ProjectTexts());
        std::string huge = folder + "release\\Release\\huge.exe";
        HANDLE file = CreateFileA(huge.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD ignored = 0;
        // The result is ignored on purpose: without sparse files the size may still be set, only
        // at the cost of real disk space, and the check below catches the case where it cannot be.
        DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &ignored, nullptr);
        LARGE_INTEGER size;
        size.QuadPart = c.size;
        // Moving the pointer past the end and setting the end there gives the file its size
        // without writing any data.
        bool sized = SetFilePointerEx(file, size, nullptr, FILE_BEGIN) && SetEndOfFile(file);
        CloseHandle(file);
        if (!sized) {
            // Removed before the skip, because GTEST_SKIP returns from the test at once. The sizes
            // still to come in the table are then not tried either.
            DeleteFileA(huge.c_str());
            GTEST_SKIP() << "no sparse file of " << c.size << " bytes here";
        }
        WriteAll(folder + "release\\demo.exe", "the previous setup");
        PSetupOutcome outcome;
        EXPECT_FALSE(Make(folder, -1, &outcome));
        // Deleted before the checks, so the huge file does not outlive the test whatever they
        // find.
        DeleteFileA(huge.c_str());
        EXPECT_NE(Text(outcome.message).find(c.says), std::string::npos) << Text(outcome.message);
        EXPECT_EQ(ReadAll(folder + "release\\demo.exe"), "the previous setup");
    }
}

// Every single flipped byte behind the stub of a made setup (record, texts,
// programs, offset) is refused before anything is written, and so is every
// cut; the undamaged setup passes.
TEST(SetupMakerTest, EveryFlippedByteOfAMadeSetupIsRefused)
{
    std::string folder = MakeProject("setup-flips", ProjectTexts());
    PSetupOutcome outcome;
    ASSERT_TRUE(Make(folder, -1, &outcome)) << Text(outcome.message);
    // Kept in memory as the pattern for each damaged copy; the setup itself is not touched and can
    // be read again at the end.
    std::string made = ReadAll(Text(outcome.setupPath));
    size_t stubSize = ReadAll(StubPath()).size();
    ASSERT_GT(made.size(), stubSize + kSetupCheckRecord);
    std::string damaged = folder + "damaged.exe";
    // Starts right behind the stub, as the record and payload do not cover the stub's own bytes.
    for (size_t at = stubSize; at < made.size(); at++) {
        std::string bytes = made;
        // Flipping one bit always gives a different byte, for example M (0x4D) becomes m (0x6D),
        // so no round tests an undamaged copy by accident.
        bytes[at] = char(bytes[at] ^ 0x20);
        // A failed write must stop the test: the file of the round before would still be there,
        // damaged, and the check would pass on it.
        ASSERT_TRUE(WriteAll(damaged, bytes));
        EXPECT_NE(Read(damaged).fault, SETUP_SOUND) << "byte " << at;
    }
    // Every cut keeps the whole check record, down to the one that loses only the last byte. The
    // size stored there no longer matches the file, so the fault is the specific FAULT_CUT.
    for (size_t length = stubSize + kSetupCheckRecord; length < made.size(); length++) {
        ASSERT_TRUE(WriteAll(damaged, made.substr(0, length)));
        EXPECT_EQ(Read(damaged).fault, FAULT_CUT) << "cut to " << length;
    }
    // The counter-check: without it, a reader that refused everything would pass both loops.
    EXPECT_EQ(Read(Text(outcome.setupPath)).fault, SETUP_SOUND);
}

// A full disk: the failure names the setup it could not write, never the
// stub, and the previous setup stays byte for byte, whether the disk fills
// in the stub's copy or in the files behind it.
TEST(SetupMakerTest, AFullDiskNamesTheSetupAndKeepsThePreviousOne)
{
    std::string disk = smalldisk::Folder();
    if (disk.empty())
        GTEST_SKIP() << "no small disk (MIVOKA_SMALL_DISK)";
    size_t stubSize = ReadAll(StubPath()).size();
    std::string program(64 * 1024, 'p');
    program[0] = 'M';
    program[1] = 'Z';
    // The program is 64 KiB, so 16 KiB beyond the stub cannot hold it. With a stub of 100 KiB, the
    // first case leaves 50 KiB and fails inside the stub's copy; the second leaves 116 KiB and
    // fails in the program.
    const unsigned long long leaves[] = {stubSize / 2, stubSize + 16 * 1024};
    for (unsigned long long leave : leaves) {
        std::string folder = disk + "setup-full\\";
        SDisk files;
        files.DeleteFolder(folder.c_str(), true);
        ASSERT_TRUE(files.CreateFolder((folder + "release\\Release").c_str(), true));
        // The project is built in the scratch folder and only its demo.mvk is copied over, so the
        // small disk holds just the one program written below.
        WriteAll(folder + "demo.mvk", ReadAll(MakeProject("setup-full-source", ProjectTexts()) +
                                              "demo.mvk"));
        ASSERT_TRUE(WriteAll(folder + "release\\Release\\demo.exe", program));
        std::string setup = folder + "release\\demo.exe";
        ASSERT_TRUE(WriteAll(setup, "the previous setup"));
        std::string filler = disk + "filler.bin";
        // Comes after all other files, since each of them would take from the space that the case
        // means to leave.
        ASSERT_TRUE(smalldisk::FillLeaving(filler, leave)) << leave;
        PSetupOutcome outcome;
        bool made = Make(folder, -1, &outcome);
        // Deleted before the checks, so the disk has room again even when one of them fails.
        DeleteFileA(filler.c_str());
        EXPECT_FALSE(made) << leave;
        // The whole message is compared, not a part of it, so one that named the stub or added
        // another reason would fail.
        EXPECT_EQ(Text(outcome.message), "The setup " + setup + " cannot be written.") << leave;
        EXPECT_EQ(ReadAll(setup), "the previous setup") << leave;
        files.DeleteFolder(folder.c_str(), true);
    }
}
