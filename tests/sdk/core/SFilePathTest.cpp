// Disk streams: opening modes, closed-stream answers, sizes.
#include <gtest/gtest.h>

#include <string>

#include "SFilePath.h"
#include "StreamFixtures.h"

using namespace streamtest;

// Checks disk streams against real files: which flag combinations open, what a closed stream
// answers, and how sizes and failed writes come out. The flags of Open are, in order, write,
// erase, read and share, and together they select the C run-time mode noted beside the calls. The
// tests in this file each use a scratch file of their own or the full device, and within a test
// each open builds on the bytes the previous one left.
TEST(SFilePath, OpeningModes)
{
    std::string path = ScratchPath("modes.bin");
    // A file left by an earlier run would let the r+b open below succeed.
    remove(path.c_str());
    SFilePath f;
    EXPECT_FALSE(f.Open(path.c_str(), false, false, false, false)) << "neither read nor write";
    EXPECT_FALSE(f.Open(path.c_str(), true, false, true, false)) << "r+b on a missing file";
    EXPECT_FALSE(f.Open("", true, true, true, false));
    EXPECT_FALSE(f.IsOpen());

    ASSERT_TRUE(f.Open(path.c_str(), true, true, false, false));  // wb
    EXPECT_EQ(Str(f.GetPath()), path);
    EXPECT_FALSE(f.IsTemp());
    f.Write("first");
    f.Close();
    EXPECT_EQ(Str(f.GetPath()), "");

    ASSERT_TRUE(f.Open(path.c_str(), true, false, false, false));  // ab
    f.Write("+more");
    f.Close();
    EXPECT_EQ(ReadRawFile(path), "first+more");

    ASSERT_TRUE(f.Open(path.c_str(), true, false, true, true));  // r+b, shared
    EXPECT_EQ(Str(f.Read(5)), "first");
    // The write lands at position 5, right after the read, and replaces the "+", so the size stays
    // 10. C streams need a repositioning between a read and a write; the caller makes none here.
    f.Write("!");
    f.Begin();
    EXPECT_EQ(Str(f.Read(-1)), "first!more");
    f.Close();

    {
        // The inner scope closes the reader before the same file is opened again for erasing.
        SFilePath reader(path.c_str(), false, false, true);  // rb
        ASSERT_TRUE(reader.IsOpen());
        EXPECT_EQ(reader.GetSize(), 10);
        EXPECT_EQ(reader.Write("x"), 0) << "a read-only file takes no bytes";
    }

    SFilePath eraser(path.c_str(), true, true, true);  // w+b
    ASSERT_TRUE(eraser.IsOpen());
    EXPECT_EQ(eraser.GetSize(), 0);
}

TEST(SFilePath, UnsharedOpenKeepsOthersOut)
{
    std::string path = ScratchPath("unshared.bin");
    SFilePath owner(path.c_str(), true, true, true);
    ASSERT_TRUE(owner.IsOpen());
    SFilePath other;
    // The second stream only reads and agrees to share, so the refusal comes from the owner's
    // unshared open.
    EXPECT_FALSE(other.Open(path.c_str(), false, false, true, true));
}

TEST(SFilePath, ClosedStreamAnswers)
{
    SFilePath f;
    char buffer[4];
    EXPECT_FALSE(f.IsOpen());
    EXPECT_EQ(f.Seek(5), 0);
    EXPECT_EQ(f.GetPosition(), 0);
    EXPECT_EQ(f.GetSize(), 0);
    // Reporting the end lets a loop that reads until IsEnd stop on a closed stream.
    EXPECT_TRUE(f.IsEnd());
    EXPECT_FALSE(f.SetSize(3));
    EXPECT_EQ(f.ReadBytes(buffer, 4), 0);
    EXPECT_EQ(f.WriteBytes("abc", 3), 0);
    EXPECT_EQ(Str(f.ReadLine()), "");
    EXPECT_EQ(Str(f.ReadString()), "");
    // The answer is -1 because 0 would be a valid match position.
    EXPECT_EQ(f.Find("a"), -1);
    f.Close();
}

TEST(SFilePath, SetSizeTruncatesAndExtends)
{
    std::string path = ScratchPath("setsize.bin");
    SFilePath f(path.c_str(), true, true, true);
    ASSERT_TRUE(f.IsOpen());
    f.Write("0123456789");
    // The position was 10 and may not stay beyond the new end, so it moves to 4.
    EXPECT_TRUE(f.SetSize(4));
    EXPECT_EQ(f.GetSize(), 4);
    EXPECT_EQ(f.GetPosition(), 4);
    // Growing adds zero bytes; the old "4567" must not come back.
    EXPECT_TRUE(f.SetSize(8));
    EXPECT_EQ(f.GetSize(), 8);
    f.Begin();
    EXPECT_EQ(Str(f.Read(-1)), std::string("0123\0\0\0\0", 8));
}

TEST(SFilePath, WriteToAFullDeviceIsReported)
{
    if (!FileExists("Z:\\dev\\full"))
        GTEST_SKIP() << "no /dev/full through Z:";
    SFilePath full("Z:\\dev\\full", true, true, false);
    ASSERT_TRUE(full.IsOpen());
    // One megabyte is more than the run-time buffers, so the refusal already shows in the count
    // WriteBytes returns.
    std::string bytes(1 << 20, 'x');
    EXPECT_LT(full.WriteBytes(bytes.data(), static_cast<int>(bytes.size())),
              static_cast<int>(bytes.size()));
}
