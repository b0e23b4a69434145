// The stream operations common to both kinds: each test runs on a memory
// stream and on a disk stream, which must agree except where they are meant
// to differ (line reading).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SFile.h"
#include "SStringArray.h"
#include "StreamFixtures.h"

using namespace streamtest;

namespace {

// The value goes to MakeStream and KindName as `memory`: true makes the memory stream, false the
// disk stream.
const bool kKinds[] = {true, false};

}  // namespace

// Seek has no error result: a negative position and one beyond the size both go to the end. A
// caller that computes a position below 0 therefore lands behind the last byte, not on the first.
TEST(SFile, SeekClampsToTheEnd)
{
    for (bool memory : kKinds) {
        std::unique_ptr<SFile> f = MakeStream(memory, "0123456789");
        EXPECT_EQ(f->Seek(-1), 10) << KindName(memory);
        EXPECT_EQ(f->Seek(15), 10) << KindName(memory);
        EXPECT_EQ(f->Seek(4), 4) << KindName(memory);
        // From position 4, five back is -1, which counts as out of range like any other negative
        // position, so the result is 10 and not 0.
        EXPECT_EQ(f->SeekBack(5), 10) << KindName(memory) << ": back past the start lands at the end";
        // The step before left the position at the end. From 4, three forward is 7, which leaves
        // 10 - 7 = 3 bytes.
        f->Seek(4);
        EXPECT_EQ(f->SeekForward(3), 7) << KindName(memory);
        EXPECT_EQ(f->GetRemainingSize(), 3) << KindName(memory);
        EXPECT_FALSE(f->IsEnd()) << KindName(memory);
        EXPECT_EQ(f->SeekEnd(), 10) << KindName(memory);
        EXPECT_TRUE(f->IsEnd()) << KindName(memory);
        // -1 marks the end and cannot be mistaken for data, because a stored 0xFF reads back as
        // 255.
        EXPECT_EQ(f->ReadByte(), -1) << KindName(memory);
    }
}

// The stream stores no types or lengths, so the second half must read in the order of the writes,
// and with the same unit counts.
TEST(SFile, TypedReadsAndWrites)
{
    for (bool memory : kKinds) {
        std::unique_ptr<SFile> f = MakeStream(memory, "");
        EXPECT_EQ(f->WriteInt(0x04030201), 4);
        // Only the low 8 bits are stored: 0x1FF goes in as 0xFF.
        f->WriteByte(0x1FF);
        // The count includes the terminating zero, 4 + 1 bytes, which is where ReadString stops
        // later.
        EXPECT_EQ(f->WriteCString("text"), 5);
        // -1 takes the whole text. Four units of two bytes make 8, with no terminator, so the
        // reader has to ask for 4 units itself.
        EXPECT_EQ(f->WriteU(L"wide", -1), 8);
        EXPECT_EQ(f->WriteU(L"x", 0), 0);
        // WriteLine adds CR LF and counts it, 4 + 2; an empty line still takes 2 bytes.
        EXPECT_EQ(f->WriteLine("line"), 6);
        EXPECT_EQ(f->WriteLine(""), 2);
        // The explicit count carries the write past the zero byte in the middle.
        EXPECT_EQ(f->Write("ab\0cd", 5), 5);
        EXPECT_EQ(f->WriteBytes("zz", 0), 0);
        // 31 bytes in all; the two writes with a count of 0 must add nothing.
        EXPECT_EQ(f->GetSize(), 4 + 1 + 5 + 8 + 6 + 2 + 5) << KindName(memory);

        // Writing moves the position too, so without this the reads would start at the end.
        f->Begin();
        EXPECT_EQ(f->ReadInt(), 0x04030201) << KindName(memory);
        EXPECT_EQ(f->ReadByte(), 0xFF) << KindName(memory);
        EXPECT_EQ(Str(f->ReadString()), "text") << KindName(memory);
        SUniString wide = f->ReadU(4);
        EXPECT_EQ(wide.GetLength(), 4) << KindName(memory);
        EXPECT_TRUE(wide.IsEqual(L"wide")) << KindName(memory);
        bool brk = false;
        // This variant leaves the CR LF in the returned text, while ReadLine drops it.
        EXPECT_EQ(Str(f->ReadLineWithBreak(true, -1, &brk)), "line\r\n") << KindName(memory);
        EXPECT_TRUE(brk);
        // Empty text with `brk` set is an empty line. The flag tells it from the empty text
        // returned when the data has run out.
        EXPECT_EQ(Str(f->ReadLine(true, -1, &brk)), "") << KindName(memory);
        EXPECT_TRUE(brk) << KindName(memory);
        EXPECT_EQ(Str(f->Read(-1)), std::string("ab\0cd", 5)) << KindName(memory);
        EXPECT_EQ(Str(f->Read(3)), "") << KindName(memory) << ": at the end";
    }
}

// Reads that ask for more than is left return what there is, and the position stops behind the
// last byte or unit really taken.
TEST(SFile, ShortReads)
{
    for (bool memory : kKinds) {
        std::unique_ptr<SFile> f = MakeStream(memory, "abcdefgh\x01\x02");
        f->Seek(8);
        // The bytes 01 02 are taken low byte first, and the two missing high bytes count as 0.
        EXPECT_EQ(f->ReadInt(), 0x0201) << KindName(memory) << ": two bytes fill the low part";
        EXPECT_TRUE(f->IsEnd()) << KindName(memory);

        f->Seek(5);
        SUniString odd = f->ReadU(-1);  // 5 bytes left: two whole units
        EXPECT_EQ(odd.GetLength(), 2) << KindName(memory);
        // Two units of two bytes move the position from 5 to 9; the odd last byte stays unread.
        EXPECT_EQ(f->GetPosition(), 9) << KindName(memory);

        f->Seek(6);
        EXPECT_EQ(Str(f->Read(100)), "gh\x01\x02") << KindName(memory);
        char buffer[4];
        EXPECT_EQ(f->ReadBytes(buffer, 4), 0) << KindName(memory);
        // A position other than 0 shows both halves of the rule: the text starts at byte 0 all the
        // same, and the position comes back to 1.
        f->Seek(1);
        EXPECT_EQ(Str(f->GetText()), "abcdefgh\x01\x02") << KindName(memory);
        EXPECT_EQ(f->GetPosition(), 1) << KindName(memory) << ": GetText keeps the position";
        EXPECT_EQ(Str(f->Read(0)), "") << KindName(memory);
    }
}

TEST(SFile, LinesDifferBetweenKinds)
{
    // The bytes hold a lone CR, a lone LF and one CR LF pair, the three cases on which the two
    // kinds could part.
    const std::string bytes("a\rb\nc\r\nd", 8);
    std::unique_ptr<SFile> mem = MakeStream(true, bytes);
    bool brk = false;
    // In memory only the pair ends the line, and the lone CR and LF stay in the text.
    EXPECT_EQ(Str(mem->ReadLine(true, -1, &brk)), "a\rb\nc");
    EXPECT_TRUE(brk);
    EXPECT_EQ(Str(mem->ReadLine(true, -1, &brk)), "d");
    // The last line ends because the data does, so no break is reported although text was
    // returned.
    EXPECT_FALSE(brk);
    EXPECT_TRUE(mem->IsEnd());

    // A disk stream never stores CR or LF and ends a line only at CR LF.
    std::unique_ptr<SFile> disk = MakeStream(false, bytes);
    EXPECT_EQ(Str(disk->ReadLine(true, -1, &brk)), "abc");
    EXPECT_TRUE(brk);
    EXPECT_EQ(Str(disk->ReadLine(true, -1, &brk)), "d");
    EXPECT_FALSE(brk);
    EXPECT_TRUE(disk->IsEnd());
}

TEST(SFile, LineLimitsAndTrimming)
{
    for (bool memory : kKinds) {
        std::unique_ptr<SFile> f = MakeStream(memory, "\t x \t\r\nabcdef\r\ntail");
        // Starting from true shows that the call clears the flag even when it reads nothing.
        bool brk = true;
        EXPECT_EQ(Str(f->ReadLine(true, 0, &brk)), "") << KindName(memory);
        EXPECT_FALSE(brk);
        EXPECT_EQ(f->GetPosition(), 0) << KindName(memory) << ": a zero limit reads nothing";
        // False as the first argument trims blanks and tabs at both ends, so the first line
        // shrinks to "x".
        EXPECT_EQ(Str(f->ReadLine(false, -1, &brk)), "x") << KindName(memory);
        // The limit cuts inside "abcdef" without a break. The next call goes on with "ef" and
        // finds the CR LF.
        EXPECT_EQ(Str(f->ReadLine(true, 4, &brk)), "abcd") << KindName(memory);
        EXPECT_FALSE(brk) << KindName(memory);
        EXPECT_EQ(Str(f->ReadLine(true, -1, &brk)), "ef") << KindName(memory);
        EXPECT_TRUE(brk) << KindName(memory);
        EXPECT_EQ(Str(f->ReadLine(true, -1, &brk)), "tail") << KindName(memory);
        EXPECT_FALSE(brk);
        EXPECT_EQ(Str(f->ReadLine(true, -1, &brk)), "") << KindName(memory) << ": at the end";
    }
}

TEST(SFile, FindData)
{
    struct Case {
        const char* data;
        const char* pattern;
        int start;
        // Chooses the returned offset: the start of the match, or the place just behind it. The
        // position ends behind the match in both cases.
        bool after;
        int result;
        // After a miss this is where the search gave up, which need not be the start or the end.
        int position;
    };
    // In "aab" the search matches at 0, fails at 1 and must try again from 1, or it would lose the
    // match there. Offsets count from the start of the stream, not from `start`: "abab" searched
    // from 1 gives 2.
    const Case cases[] = {
        {"xxab", "abc", 0, false, -1, 2},   // fails at the first candidate with too few bytes
        {"xxab", "ab", 0, false, 2, 4},
        {"xxab", "ab", 0, true, 4, 4},
        {"xxab", "ab", 3, false, -1, 3},    // too few bytes from the start: position unchanged
        {"aab", "ab", 0, false, 1, 3},      // a partial match steps one past its start
        {"abab", "ab", 1, false, 2, 4},
        {"aaaa", "b", 0, false, -1, 4},
        {"abc", "", 0, false, -1, 0},
    };
    for (bool memory : kKinds) {
        for (const Case& c : cases) {
            std::unique_ptr<SFile> f = MakeStream(memory, c.data);
            f->Seek(c.start);
            EXPECT_EQ(f->Find(c.pattern, c.after), c.result)
                << KindName(memory) << ": " << c.pattern << " in " << c.data;
            EXPECT_EQ(f->GetPosition(), c.position)
                << KindName(memory) << ": " << c.pattern << " in " << c.data;
        }
        std::unique_ptr<SFile> f = MakeStream(memory, std::string("\x00\xFF\x80q", 4));
        // The length is passed since the pattern is raw bytes.
        EXPECT_EQ(f->FindData("\xFF\x80", 2), 1) << KindName(memory) << ": bytes compare unsigned";
    }
}

TEST(SFile, WriteFileCopiesTheRest)
{
    std::string bytes;
    // The values wrap after 255, so zero, CR and LF bytes are among those copied and must arrive
    // unchanged, on disk too.
    for (int i = 0; i < 1000; ++i)
        bytes += static_cast<char>(i);
    for (bool source : kKinds) {
        for (bool target : kKinds) {
            // Separate names keep the two streams on separate files when both are on disk.
            std::unique_ptr<SFile> from = MakeStream(source, bytes, "copy-from.bin");
            std::unique_ptr<SFile> to = MakeStream(target, "", "copy-to.bin");
            from->Seek(10);
            // Copying starts at the source's current position and -1 takes the rest: 1000 - 10 =
            // 990.
            EXPECT_EQ(to->WriteFile(from.get(), -1), 990)
                << KindName(source) << " to " << KindName(target);
            EXPECT_EQ(to->GetSize(), 990) << KindName(source) << " to " << KindName(target);
            EXPECT_EQ(Content(*to), bytes.substr(10)) << KindName(source) << " to " << KindName(target);
            EXPECT_TRUE(from->IsEnd());

            // Into the middle of existing content, a limited count.
            from->Seek(0);
            // 300 bytes from 5 end at 305, well inside the old 990, so the target must neither
            // grow nor be cut.
            to->Seek(5);
            EXPECT_EQ(to->WriteFile(from.get(), 300), 300);
            EXPECT_EQ(from->GetPosition(), 300);
            EXPECT_EQ(to->GetSize(), 990) << "the size is the larger of old size and end written";
            EXPECT_EQ(to->WriteFile(nullptr, 5), 0);
            EXPECT_EQ(to->WriteFile(from.get(), 0), 0);
        }
    }
}

TEST(SFile, Fill)
{
    for (bool memory : kKinds) {
        std::unique_ptr<SFile> f = MakeStream(memory, "");
        EXPECT_EQ(f->Fill('z', 250), 250) << KindName(memory);
        EXPECT_EQ(f->Fill('z', 0), 0) << KindName(memory);
        EXPECT_EQ(Content(*f), std::string(250, 'z')) << KindName(memory);
    }
}

namespace {

// Shared by both hooks; it has to be set to 0 before a Split whose calls are counted.
int g_hookCalls;

// Returning false stops Split, here before the first piece's file is created.
bool CancelAtOnce(int, int)
{
    ++g_hookCalls;
    return false;
}

// Returning true lets Split go on. `user` is Split's third argument, handed through unchanged.
bool RecordPermille(int permille, int user)
{
    EXPECT_GE(permille, 0);
    EXPECT_LT(permille, 1000);
    EXPECT_EQ(user, 77);
    ++g_hookCalls;
    return true;
}

}  // namespace

TEST(SFile, SplitWritesPieces)
{
    // Each byte ends up equal to its index, so a piece cut at the wrong place cannot compare
    // equal.
    std::string bytes(250, 'q');
    for (int i = 0; i < 250; ++i)
        bytes[i] = static_cast<char>(i);
    SStringArray paths;
    for (int i = 0; i < 3; ++i) {
        std::string path = ScratchPath("piece" + std::to_string(i) + ".bin");
        remove(path.c_str());
        paths.Add(path.c_str());
    }
    std::unique_ptr<SFile> f = MakeStream(true, bytes);
    g_hookCalls = 0;
    f->splitProgress = RecordPermille;
    // 250 bytes in pieces of 100 give 100, 100 and a short last piece of 50, with one hook call
    // for each.
    EXPECT_EQ(f->Split(&paths, 100, 77), 3);
    EXPECT_EQ(g_hookCalls, 3);
    EXPECT_EQ(ReadRawFile(Str(paths.Get(0))), bytes.substr(0, 100));
    EXPECT_EQ(ReadRawFile(Str(paths.Get(1))), bytes.substr(100, 100));
    EXPECT_EQ(ReadRawFile(Str(paths.Get(2))), bytes.substr(200));

    SStringArray two;
    two.Add(ScratchPath("two0.bin").c_str());
    two.Add(ScratchPath("two1.bin").c_str());
    // The first Split read to the end, and Split starts at the current position.
    f->Begin();
    // The list ends before the data does: two pieces are written and the last 50 bytes stay
    // unread.
    EXPECT_EQ(f->Split(&two, 100, 77), 2);
    EXPECT_EQ(f->GetPosition(), 200);
    // RecordPermille is still set and insists on 77, so a user value of 0 also shows that a null
    // list and a piece size of 0 are refused before the hook runs.
    EXPECT_EQ(f->Split(nullptr, 100, 0), 0);
    EXPECT_EQ(f->Split(&two, 0, 0), 0);

    std::string cancelled = ScratchPath("cancelled.bin");
    // A file left by an earlier run would make the check for its absence fail.
    remove(cancelled.c_str());
    SStringArray one;
    one.Add(cancelled.c_str());
    f->Begin();
    f->splitProgress = CancelAtOnce;
    EXPECT_EQ(f->Split(&one, 100, 0), 0);
    EXPECT_FALSE(FileExists(cancelled));
}

// An array is stored as one encoded line for each element, with CR LF between them.
TEST(SFile, ArraysAsTextLines)
{
    struct Case {
        std::string bytes;
        std::vector<std::string> elements;
    };
    // An empty line in the middle is an empty element, but a CR LF at the very end only closes the
    // last one: "YQ=\r\n" is one element, not two.
    const Case cases[] = {
        {"YQ=\r\nYg=", {"a", "b"}},
        {"YQ=\r\n\r\nYg=", {"a", "", "b"}},
        {"YQ=\r\n", {"a"}},
        {"", {}},
    };
    for (bool memory : kKinds) {
        for (const Case& c : cases) {
            std::unique_ptr<SFile> f = MakeStream(memory, c.bytes, "lines.txt");
            SStringArray list;
            // Load must replace what the list held, not add to it.
            list.Add("stale");
            EXPECT_TRUE(list.Load(f.get()));
            ASSERT_EQ(list.GetCount(), static_cast<int>(c.elements.size()))
                << KindName(memory) << ": " << c.bytes;
            for (size_t i = 0; i < c.elements.size(); ++i)
                EXPECT_EQ(Str(list.Get(static_cast<int>(i))), c.elements[i]) << KindName(memory) << ": " << c.bytes;
        }
    }

    SStringArray list;
    list.Add("x");
    // Written raw, this element would come back as two lines; encoding hides its CR LF, so the
    // count stays 2.
    list.Add("line\r\nbreak");
    SFileMem mem;
    EXPECT_TRUE(list.Save(&mem));
    EXPECT_EQ(Content(mem).substr(0, 5), "eA=\r\n");
    // Save leaves the position behind what it wrote, and Load reads from the current one.
    mem.Begin();
    SStringArray back;
    EXPECT_TRUE(back.Load(&mem));
    ASSERT_EQ(back.GetCount(), 2);
    EXPECT_EQ(Str(back.Get(1)), "line\r\nbreak");
    EXPECT_FALSE(back.Load(nullptr));
    EXPECT_FALSE(back.Save(nullptr));
}
