// Memory streams: the capacity rule, zeroed new bytes, insertion and removal,
// whole-file loading and saving, resources.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

#include "SFileMem.h"
#include "SdkInstance.h"
#include "StreamFixtures.h"

using namespace streamtest;

// Pins down how a memory stream sizes its buffer, clears new bytes and carries content in and out.
// A stream stays closed until it is given a size or bytes, and even size 0 counts as open. The
// tests put known content in, move the position, run an operation and compare the content byte for
// byte. The resource tests also depend on an instance handle kept outside the streams, which has
// to be put back afterwards.
TEST(SFileMem, OpenOnlyOnceSized)
{
    SFileMem mem;
    EXPECT_FALSE(mem.IsOpen());
    EXPECT_EQ(mem.GetIfOpen(), nullptr);
    EXPECT_EQ(mem.GetData(), nullptr);
    mem.New(0);
    EXPECT_TRUE(mem.IsOpen());
    EXPECT_EQ(mem.GetIfOpen(), &mem);
    EXPECT_EQ(mem.GetSize(), 0);
    EXPECT_EQ(mem.GetCapacity(), 256);
    mem.Close();
    EXPECT_FALSE(mem.IsOpen());
    EXPECT_EQ(mem.GetCapacity(), 0);

    SFileMem written;
    written.WriteBytes("x", 1);
    EXPECT_TRUE(written.IsOpen()) << "the first write opens a memory stream";
}

TEST(SFileMem, CapacityRule)
{
    struct Case {
        int size, capacity;
    };
    // The capacity is the smallest power of two that holds the size, but at least 256: 257 needs
    // 512, and 70000 is above 65536, so it takes 131072.
    const Case cases[] = {{0, 256}, {1, 256}, {256, 256}, {257, 512}, {512, 512},
                          {513, 1024}, {1000, 1024}, {70000, 131072}};
    for (const Case& c : cases) {
        SFileMem mem;
        mem.New(c.size);
        EXPECT_EQ(mem.GetCapacity(), c.capacity) << "size " << c.size;
        mem.Close();
        // Closing dropped the buffer, so SetSize has to open the stream again and reach the same
        // capacity as New.
        mem.SetSize(c.size);
        EXPECT_EQ(mem.GetCapacity(), c.capacity) << "SetSize " << c.size;
    }

    SFileMem mem;
    std::string bytes(1000, 'a');
    for (int i = 0; i < 1000; ++i)
        bytes[i] = static_cast<char>('a' + i % 26);
    mem.SetData(bytes.data(), 1000);
    mem.Seek(500);
    // The 1000 bytes sit in a buffer of 1024. Cutting to 10 keeps the first 10 bytes and pulls the
    // position back from 500 to the new end.
    EXPECT_TRUE(mem.SetSize(10));
    EXPECT_EQ(mem.GetCapacity(), 256) << "shrinking reallocates too";
    EXPECT_EQ(mem.GetPosition(), 10);
    EXPECT_EQ(Content(mem), bytes.substr(0, 10));
}

TEST(SFileMem, NewBytesAreZero)
{
    // Dirty a buffer first, so that zeros cannot come from a fresh allocation.
    SFileMem mem;
    std::string junk(300, '\xAB');
    mem.SetData(junk.data(), 300);
    // Sizes 300 and 290 both round up to 512, so New has to clear the 0xAB bytes itself.
    mem.New(290);  // same capacity: the buffer stays
    EXPECT_EQ(Content(mem), std::string(290, '\0'));

    mem.SetData(junk.data(), 300);
    // Bytes 100 to 299 are cut off here and must not reappear when the size returns to 300.
    mem.SetSize(100);
    mem.SetSize(300);
    EXPECT_EQ(Content(mem), std::string(100, '\xAB') + std::string(200, '\0'));

    mem.SetData("abcdef", 6);
    mem.Seek(2);
    // The gap takes bytes 2 to 4, where "cde" stood, and the tail moves up by 3. Size 9 still fits
    // in 256 bytes, so stale letters would show if the gap were not cleared.
    EXPECT_TRUE(mem.InsertBytes(3));
    // The explicit length keeps the string from ending at its first zero byte.
    EXPECT_EQ(Content(mem), std::string("ab\0\0\0cdef", 9));
    EXPECT_EQ(mem.GetPosition(), 2);
}

TEST(SFileMem, InsertAndDelete)
{
    SFileMem mem;
    mem.SetData("abcdef", 6);
    EXPECT_FALSE(mem.InsertBytes(0));
    mem.Seek(4);
    // A request past the end is refused whole, not shortened to the 2 bytes that remain.
    EXPECT_FALSE(mem.DeleteBytes(3)) << "only 2 bytes left";
    EXPECT_EQ(Content(mem), "abcdef");
    EXPECT_TRUE(mem.DeleteBytes(2));
    EXPECT_EQ(Content(mem), "abcd");
    EXPECT_EQ(mem.GetPosition(), 4);
    mem.Seek(1);
    EXPECT_TRUE(mem.DeleteBytes(2));
    EXPECT_EQ(Content(mem), "ad");
    EXPECT_FALSE(mem.DeleteBytes(0));

    // A gap at the end, and a large one that changes the capacity.
    mem.SeekEnd();
    EXPECT_TRUE(mem.InsertBytes(600));
    EXPECT_EQ(mem.GetSize(), 602);
    EXPECT_EQ(mem.GetCapacity(), 1024);
    EXPECT_EQ(Content(mem), "ad" + std::string(600, '\0'));
}

TEST(SFileMem, WritesGrowAndOverwrite)
{
    SFileMem mem;
    mem.Write("hello world");
    mem.Seek(6);
    // Thirteen bytes from position 6 overwrite "world" and run 8 past the old end at 11, which
    // gives size 19.
    mem.Write("there, friend");
    EXPECT_EQ(Content(mem), "hello there, friend");
    EXPECT_EQ(mem.GetPosition(), 19);
    // Writing part of its own buffer while it grows.
    mem.SeekEnd();
    // The source is bytes 0 to 18 and the destination bytes 19 to 37 of the same stream, so the
    // source must stay readable while the size changes.
    EXPECT_EQ(mem.WriteBytes(mem.GetData(), 19), 19);
    EXPECT_EQ(Content(mem), "hello there, friendhello there, friend");
    // Here the source lies inside the content being replaced: bytes 6 to 10 must reach the front
    // before anything clears them.
    EXPECT_EQ(mem.SetData(mem.GetData() + 6, 5), 5);
    EXPECT_EQ(Content(mem), "there");
}

TEST(SFileMem, LoadAndSavePath)
{
    std::string path = ScratchPath("mem-roundtrip.bin");
    std::string bytes;
    for (int i = 0; i < 5000; ++i)
        bytes += static_cast<char>(i * 31);
    WriteRawFile(path, bytes);

    SFileMem mem;
    EXPECT_TRUE(mem.LoadPath(path.c_str()));
    EXPECT_EQ(mem.GetPosition(), 0);
    EXPECT_EQ(Content(mem), bytes);

    std::string copy = ScratchPath("mem-copy.bin");
    mem.Seek(100);
    EXPECT_TRUE(mem.SavePath(copy.c_str()));
    EXPECT_EQ(ReadRawFile(copy), bytes) << "the whole content, whatever the position";

    std::string empty = ScratchPath("mem-empty.bin");
    WriteRawFile(empty, "");
    EXPECT_TRUE(mem.LoadPath(empty.c_str()));
    EXPECT_EQ(mem.GetSize(), 0);
    EXPECT_TRUE(mem.IsOpen());
    // The old bytes show that saving an empty stream still truncates the file.
    WriteRawFile(copy, "old");
    EXPECT_TRUE(mem.SavePath(copy.c_str()));
    EXPECT_TRUE(FileExists(copy));
    EXPECT_EQ(ReadRawFile(copy), "");

    EXPECT_FALSE(mem.LoadPath(""));
    EXPECT_FALSE(mem.LoadPath(ScratchPath("no-such-file.bin").c_str()));
    EXPECT_FALSE(mem.SavePath(ScratchPath("no-such-folder\\x.bin").c_str()));
}

TEST(SFileMem, SaveToAFullDeviceFails)
{
    // Wine maps Z: to the Unix root; /dev/full accepts the open and refuses
    // every byte, the way a full disk does.
    SFileMem mem;
    std::string bytes(100000, 'x');
    mem.SetData(bytes.data(), static_cast<int>(bytes.size()));
    if (!FileExists("Z:\\dev\\full"))
        GTEST_SKIP() << "no /dev/full through Z:";
    EXPECT_FALSE(mem.SavePath("Z:\\dev\\full")) << "a short write is a failure";
}

TEST(SFileMem, MissingResourceLeavesAnEmptyOpenStream)
{
    SFileMem mem;
    // Content is set first to show that a failed load discards it and leaves the same state as
    // New(0).
    mem.SetData("abc", 3);
    EXPECT_FALSE(mem.LoadResource("BINARY", 4711, nullptr));
    EXPECT_TRUE(mem.IsOpen());
    EXPECT_EQ(mem.GetSize(), 0);
    EXPECT_EQ(mem.GetCapacity(), 256);

    // A constructor returns no result and the stream is open either way, so only the size tells
    // that the load failed.
    SFileMem constructed("BINARY", 4712);
    EXPECT_TRUE(constructed.IsOpen());
    EXPECT_EQ(constructed.GetSize(), 0);
}

TEST(SFileMem, LoadsAResourceOfAModule)
{
    // Every system library carries its version block as resource 1 of type
    // 16 (RT_VERSION); it starts with its own length and "VS_VERSION_INFO".
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    ASSERT_NE(kernel, nullptr);
    SFileMem mem;
    mem.SetData("old content", 11);
    ASSERT_TRUE(mem.LoadResource(MAKEINTRESOURCEA(16), 1, kernel));
    EXPECT_EQ(mem.GetPosition(), 0);
    // FindResourceA takes the name before the type, the reverse of LoadResource above.
    HRSRC found = FindResourceA(kernel, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(16));
    ASSERT_NE(found, nullptr);
    ASSERT_EQ(mem.GetSize(), static_cast<int>(SizeofResource(kernel, found)));
    const unsigned char* data = reinterpret_cast<const unsigned char*>(mem.GetData());
    // The first two bytes are the block's length, low byte first; the resource may be larger than
    // the block.
    EXPECT_LE(data[0] | data[1] << 8, mem.GetSize());
    // The text follows three 16-bit fields, hence offset 6; its 15 UTF-16 characters take 30
    // bytes.
    EXPECT_EQ(memcmp(data + 6, L"VS_VERSION_INFO", 30), 0);
}

TEST(SFileMem, InstanceOfTheSdk)
{
    // Until SDK start-up records an instance, resources come from the program.
    EXPECT_EQ(GetInstanceHandle(), GetModuleHandleA(nullptr));
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    // The constructor names no module, so it must run between these two calls. The reset keeps
    // kernel32 from staying the source for later loads.
    SetInstanceHandle(kernel);
    SFileMem version(MAKEINTRESOURCEA(16), 1);
    SetInstanceHandle(nullptr);
    EXPECT_GT(version.GetSize(), 0) << "loaded from the recorded instance";
    // A missing target stream and a missing type are both refused.
    EXPECT_FALSE(LoadResourceToFile(MAKEINTRESOURCEA(16), kernel, 1, nullptr));
    EXPECT_FALSE(LoadResourceToFile(nullptr, kernel, 1, &version));
}
