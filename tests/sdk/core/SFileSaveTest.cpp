// The safe save: a temporary file beside the target, checked writes, and a
// replacement only once the new file is complete.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SFileSave.h"
#include "StreamFixtures.h"

using namespace streamtest;

namespace {

const std::vector<std::string> kOnlyTarget = {"target.txt"};

}  // namespace

TEST(SFileSave, CommitReplacesTheOldFileAndLeavesNothingElse)
{
    std::string folder = FreshFolder("save-commit");
    std::string target = folder + "target.txt";
    WriteRawFile(target, "old content that is longer than the new one");

    SFileSave out(target.c_str());
    ASSERT_TRUE(out.IsOpen());
    EXPECT_NE(Str(out.GetPath()), target) << "the save writes beside the target";
    EXPECT_EQ(ReadRawFile(target), "old content that is longer than the new one")
        << "the target is untouched until the commit";
    out.Write("new");
    EXPECT_TRUE(out.Commit());
    EXPECT_FALSE(out.IsOpen());
    EXPECT_EQ(ReadRawFile(target), "new");
    EXPECT_EQ(FilesIn(folder), kOnlyTarget);
    EXPECT_FALSE(out.Commit()) << "a second commit has nothing to commit";

    // A target that did not exist is created; so is an empty one.
    std::string fresh = folder + "fresh.bin";
    SFileSave empty(fresh.c_str());
    EXPECT_TRUE(empty.Close()) << "closing a save commits it";
    EXPECT_TRUE(FileExists(fresh));
    EXPECT_EQ(ReadRawFile(fresh), "");
}

// Files that belong together: each is completed (written out and closed)
// with its target untouched, and only the commits replace them; a save
// dropped after its completion leaves its target as it was. A save begun
// for reading back lets the writer read what it wrote.
TEST(SFileSave, CompletedSavesReplaceTheirTargetsOnlyAtTheirCommits)
{
    std::string folder = FreshFolder("save-complete");
    std::string first = folder + "first.txt";
    std::string second = folder + "second.txt";
    WriteRawFile(first, "old first");
    WriteRawFile(second, "old second");
    {
        SFileSave a, b;
        ASSERT_TRUE(a.Begin(first.c_str(), true));
        ASSERT_TRUE(b.Begin(second.c_str()));
        a.Write("new first");
        ASSERT_EQ(a.Seek(4), 4);
        char read[6] = {};
        EXPECT_EQ(a.ReadBytes(read, 5), 5);
        EXPECT_STREQ(read, "first");
        b.Write("new second");
        EXPECT_TRUE(a.Complete());
        EXPECT_TRUE(b.Complete());
        EXPECT_TRUE(a.Complete()) << "completing twice changes nothing";
        EXPECT_EQ(ReadRawFile(first), "old first");
        EXPECT_EQ(ReadRawFile(second), "old second");
        EXPECT_TRUE(a.Commit());
        EXPECT_EQ(ReadRawFile(first), "new first");
        EXPECT_EQ(ReadRawFile(second), "old second");
        // b is dropped completed but not committed.
    }
    EXPECT_EQ(ReadRawFile(second), "old second");
    EXPECT_EQ(FilesIn(folder).size(), 2u) << "no temporary file is left";
}

TEST(SFileSave, DroppedOrFailedSaveKeepsTheOldFile)
{
    // A dropped save, and saves that fail after 0, 10 and 5,000 bytes of a
    // 100,000-byte content (the last ones past the run-time's buffer).
    std::string big(100000, 'n');
    const int limits[] = {-1, 0, 10, 5000};
    for (int limit : limits) {
        std::string folder = FreshFolder("save-fail");
        std::string target = folder + "target.txt";
        WriteRawFile(target, "previous");
        {
            SaveFailingAfter out(target.c_str(), limit < 0 ? 1 << 30 : limit);
            ASSERT_TRUE(out.IsOpen());
            out.WriteBytes(big.data(), 1000);
            out.WriteBytes(big.data(), static_cast<int>(big.size()) - 1000);
            if (limit >= 0) {
                EXPECT_FALSE(out.Flush()) << "limit " << limit;
                EXPECT_FALSE(out.Commit()) << "limit " << limit;
            }
        }
        EXPECT_EQ(ReadRawFile(target), "previous") << "limit " << limit;
        EXPECT_EQ(FilesIn(folder), kOnlyTarget) << "limit " << limit;
    }
}

TEST(SFileSave, RefusedBeginnings)
{
    std::string folder = FreshFolder("save-refused");
    SFileSave out;
    EXPECT_FALSE(out.Begin(""));
    EXPECT_FALSE(out.Begin(nullptr));
    EXPECT_FALSE(out.Begin((folder + "no-such-folder\\x.txt").c_str()));
    EXPECT_FALSE(out.Commit());

    // A folder in place of the file: the replacement fails, nothing is left.
    CreateDirectoryA((folder + "sub").c_str(), nullptr);
    SFileSave onFolder((folder + "sub").c_str());
    if (onFolder.IsOpen()) {
        onFolder.Write("x");
        EXPECT_FALSE(onFolder.Commit());
    }
    EXPECT_TRUE(FilesIn(folder).empty());
}

TEST(SFileSave, FullDeviceIsWrittenInPlaceAndFails)
{
    if (!FileExists(FullDevice()))
        GTEST_SKIP() << "no /dev/full through Z:";
    // A small content stays in the run-time's buffer until the close: the
    // failure must still come out.
    const int sizes[] = {1, 100, 1 << 20};
    for (int size : sizes) {
        std::string bytes(size, 'x');
        SFileSave out(FullDevice());
        ASSERT_TRUE(out.IsOpen()) << size;
        out.WriteBytes(bytes.data(), size);
        EXPECT_FALSE(out.Commit()) << size;
    }
    SFileSave again(FullDevice());
    EXPECT_TRUE(again.IsOpen()) << "the device is still there, not a file";
}

TEST(SFilePath, SmallWriteToAFullDeviceFailsAtFlushAndClose)
{
    if (!FileExists(FullDevice()))
        GTEST_SKIP() << "no /dev/full through Z:";
    SFilePath full(FullDevice(), true, true, false);
    ASSERT_TRUE(full.IsOpen());
    EXPECT_EQ(full.Write("abc"), 3) << "the run-time's buffer takes it";
    EXPECT_FALSE(full.Flush());
    EXPECT_FALSE(full.Close());

    SFilePath closing(FullDevice(), true, true, false);
    closing.Write("abc");
    EXPECT_FALSE(closing.Close()) << "the close pushes the buffer out";
    EXPECT_TRUE(closing.Close()) << "a closed stream has nothing to report";
}

// A save keeps the marks of the file it replaces; a read-only file is not
// replaced at all, as Windows refuses to rename over one.
TEST(SFileSave, TheReplacedFileKeepsItsMarks)
{
    const struct {
        const char* what;
        DWORD marks;
    } cases[] = {
        {"hidden", FILE_ATTRIBUTE_HIDDEN},
        {"system", FILE_ATTRIBUTE_SYSTEM},
        {"hidden and system", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM},
        {"archive", FILE_ATTRIBUTE_ARCHIVE},
    };
    for (const auto& c : cases) {
        std::string folder = FreshFolder("save-marks");
        std::string target = folder + "target.txt";
        WriteRawFile(target, "old");
        ASSERT_TRUE(SetFileAttributesA(target.c_str(), c.marks)) << c.what;
        ASSERT_EQ(GetFileAttributesA(target.c_str()) & c.marks, c.marks) << c.what << ": the platform keeps no marks";
        SFileSave out(target.c_str());
        ASSERT_TRUE(out.IsOpen()) << c.what;
        out.Write("new");
        EXPECT_TRUE(out.Commit()) << c.what;
        EXPECT_EQ(ReadRawFile(target), "new") << c.what;
        DWORD now = GetFileAttributesA(target.c_str());
        EXPECT_EQ(now & c.marks, c.marks) << c.what << ": attributes after the save " << now;
        EXPECT_EQ(FilesIn(folder), kOnlyTarget) << c.what;
        SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

TEST(SFileSave, AReadOnlyFileIsNotReplaced)
{
    std::string folder = FreshFolder("save-read-only");
    std::string target = folder + "target.txt";
    WriteRawFile(target, "old");
    ASSERT_TRUE(SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY));
    SFileSave out(target.c_str());
    EXPECT_FALSE(out.IsOpen()) << "a read-only target is refused at the start";
    EXPECT_FALSE(out.Commit());

    // Made read-only while the save was being written.
    ASSERT_TRUE(SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL));
    SFileSave late(target.c_str());
    ASSERT_TRUE(late.IsOpen());
    late.Write("new");
    ASSERT_TRUE(SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(late.Commit());
    EXPECT_EQ(ReadRawFile(target), "old");
    EXPECT_NE(GetFileAttributesA(target.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_EQ(FilesIn(folder), kOnlyTarget) << "the temporary file is gone";
    SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);
}
