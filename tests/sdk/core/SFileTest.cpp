// The stream operations common to both kinds: each test runs on a memory
// stream and on a disk stream, which must agree except where they are meant
// to differ (line reading).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SFile.h"
#include "SStringArray.h"
#include "StreamFixtures.h"

using namespace streamtest;

namespace {

const bool kKinds[] = {true, false};

}  // namespace

TEST(SFile, SeekClampsToTheEnd)
{
    for (bool memory : kKinds) {
        std::unique_ptr<SFile> f = MakeStream(memory, "0123456789");
        EXPECT_EQ(f->Seek(-1), 10) << KindName(memory);
        EXPECT_EQ(f->Seek(15), 10) << KindName(memory);
        EXPECT_EQ(f->Seek(4), 4) << KindName(memory);
        EXPECT_EQ(f->SeekBack(5), 10) << KindName(memory) << ": back past the start lands at the end";
        f->Seek(4);
        EXPECT_EQ(f->SeekForward(3), 7) << KindName(memory);
        EXPECT_EQ(f->GetRemainingSize(), 3) << KindName(memory);
        EXPECT_FALSE(f->IsEnd()) << KindName(memory);
        EXPECT_EQ(f->SeekEnd(), 10) << KindName(memory);
        EXPECT_TRUE(f->IsEnd()) << KindName(memory);
        EXPECT_EQ(f->ReadByte(), -1) << KindName(memory);
    }
}

TEST(SFile, TypedReadsAndWrites)
{
    for (bool memory : kKinds) {
        std::unique_ptr<SFile> f = MakeStream(memory, "");
        EXPECT_EQ(f->WriteInt(0x04030201), 4);
        f->WriteByte(0x1FF);
        EXPECT_EQ(f->WriteCString("text"), 5);
        EXPECT_EQ(f->WriteU(L"wide", -1), 8);
        EXPECT_EQ(f->WriteU(L"x", 0), 0);
        EXPECT_EQ(f->WriteLine("line"), 6);
        EXPECT_EQ(f->WriteLine(""), 2);
        EXPECT_EQ(f->Write("ab\0cd", 5), 5);
        EXPECT_EQ(f->WriteBytes("zz", 0), 0);
        EXPECT_EQ(f->GetSize(), 4 + 1 + 5 + 8 + 6 + 2 + 5) << KindName(memory);

        f->Begin();
        EXPECT_EQ(f->ReadInt(), 0x04030201) << KindName(memory);
        EXPECT_EQ(f->ReadByte(), 0xFF) << KindName(memory);
        EXPECT_EQ(Str(f->ReadString()), "text") << KindName(memory);
        SUniString wide = f->ReadU(4);
        EXPECT_EQ(wide.GetLength(), 4) << KindName(memory);
        EXPECT_TRUE(wide.IsEqual(L"wide")) << KindName(memory);
        bool brk = false;
        EXPECT_EQ(Str(f->ReadLineWithBreak(true, -1, &brk)), "line\r\n") << KindName(memory);
        EXPECT_TRUE(brk);
        EXPECT_EQ(Str(f->ReadLine(true, -1, &brk)), "") << KindName(memory);
        EXPECT_TRUE(brk) << KindName(memory);
        EXPECT_EQ(Str(f->Read(-1)), std::string("ab\0cd", 5)) << KindName(memory);
        EXPECT_EQ(Str(f->Read(3)), "") << KindName(memory) << ": at the end";
    }
}

TEST(SFile, ShortReads)
{
    for (bool memory : kKinds) {
        std::unique_ptr<SFile> f = MakeStream(memory, "abcdefgh\x01\x02");
        f->Seek(8);
        EXPECT_EQ(f->ReadInt(), 0x0201) << KindName(memory) << ": two bytes fill the low part";
        EXPECT_TRUE(f->IsEnd()) << KindName(memory);

        f->Seek(5);
        SUniString odd = f->ReadU(-1);  // 5 bytes left: two whole units
        EXPECT_EQ(odd.GetLength(), 2) << KindName(memory);
        EXPECT_EQ(f->GetPosition(), 9) << KindName(memory);

        f->Seek(6);
        EXPECT_EQ(Str(f->Read(100)), "gh\x01\x02") << KindName(memory);
        char buffer[4];
        EXPECT_EQ(f->ReadBytes(buffer, 4), 0) << KindName(memory);
        f->Seek(1);
        EXPECT_EQ(Str(f->GetText()), "abcdefgh\x01\x02") << KindName(memory);
        EXPECT_EQ(f->GetPosition(), 1) << KindName(memory) << ": GetText keeps the position";
        EXPECT_EQ(Str(f->Read(0)), "") << KindName(memory);
    }
}

TEST(SFile, LinesDifferBetweenKinds)
{
    const std::string bytes("a\rb\nc\r\nd", 8);
    std::unique_ptr<SFile> mem = MakeStream(true, bytes);
    bool brk = false;
    EXPECT_EQ(Str(mem->ReadLine(true, -1, &brk)), "a\rb\nc");
    EXPECT_TRUE(brk);
    EXPECT_EQ(Str(mem->ReadLine(true, -1, &brk)), "d");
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
        bool brk = true;
        EXPECT_EQ(Str(f->ReadLine(true, 0, &brk)), "") << KindName(memory);
        EXPECT_FALSE(brk);
        EXPECT_EQ(f->GetPosition(), 0) << KindName(memory) << ": a zero limit reads nothing";
        EXPECT_EQ(Str(f->ReadLine(false, -1, &brk)), "x") << KindName(memory);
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
        bool after;
        int result;
        int position;
    };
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
        EXPECT_EQ(f->FindData("\xFF\x80", 2), 1) << KindName(memory) << ": bytes compare unsigned";
    }
}

TEST(SFile, WriteFileCopiesTheRest)
{
    std::string bytes;
    for (int i = 0; i < 1000; ++i)
        bytes += static_cast<char>(i);
    for (bool source : kKinds) {
        for (bool target : kKinds) {
            std::unique_ptr<SFile> from = MakeStream(source, bytes, "copy-from.bin");
            std::unique_ptr<SFile> to = MakeStream(target, "", "copy-to.bin");
            from->Seek(10);
            EXPECT_EQ(to->WriteFile(from.get(), -1), 990)
                << KindName(source) << " to " << KindName(target);
            EXPECT_EQ(to->GetSize(), 990) << KindName(source) << " to " << KindName(target);
            EXPECT_EQ(Content(*to), bytes.substr(10)) << KindName(source) << " to " << KindName(target);
            EXPECT_TRUE(from->IsEnd());

            // Into the middle of existing content, a limited count.
            from->Seek(0);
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

int g_hookCalls;

bool CancelAtOnce(int, int)
{
    ++g_hookCalls;
    return false;
}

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
    EXPECT_EQ(f->Split(&paths, 100, 77), 3);
    EXPECT_EQ(g_hookCalls, 3);
    EXPECT_EQ(ReadRawFile(Str(paths.Get(0))), bytes.substr(0, 100));
    EXPECT_EQ(ReadRawFile(Str(paths.Get(1))), bytes.substr(100, 100));
    EXPECT_EQ(ReadRawFile(Str(paths.Get(2))), bytes.substr(200));

    SStringArray two;
    two.Add(ScratchPath("two0.bin").c_str());
    two.Add(ScratchPath("two1.bin").c_str());
    f->Begin();
    EXPECT_EQ(f->Split(&two, 100, 77), 2);
    EXPECT_EQ(f->GetPosition(), 200);
    EXPECT_EQ(f->Split(nullptr, 100, 0), 0);
    EXPECT_EQ(f->Split(&two, 0, 0), 0);

    std::string cancelled = ScratchPath("cancelled.bin");
    remove(cancelled.c_str());
    SStringArray one;
    one.Add(cancelled.c_str());
    f->Begin();
    f->splitProgress = CancelAtOnce;
    EXPECT_EQ(f->Split(&one, 100, 0), 0);
    EXPECT_FALSE(FileExists(cancelled));
}

TEST(SFile, ArraysAsTextLines)
{
    struct Case {
        std::string bytes;
        std::vector<std::string> elements;
    };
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
    list.Add("line\r\nbreak");
    SFileMem mem;
    EXPECT_TRUE(list.Save(&mem));
    EXPECT_EQ(Content(mem).substr(0, 5), "eA=\r\n");
    mem.Begin();
    SStringArray back;
    EXPECT_TRUE(back.Load(&mem));
    ASSERT_EQ(back.GetCount(), 2);
    EXPECT_EQ(Str(back.Get(1)), "line\r\nbreak");
    EXPECT_FALSE(back.Load(nullptr));
    EXPECT_FALSE(back.Save(nullptr));
}

TEST(SFile, SavingLinesReportsRefusedWrites)
{
    std::string path = ScratchPath("read-only-lines.txt");
    WriteRawFile(path, "old\r\n");
    SFilePath readOnly(path.c_str(), false, false, true);
    ASSERT_TRUE(readOnly.IsOpen());
    SStringArray list;
    EXPECT_TRUE(list.Save(&readOnly)) << "nothing to write, nothing refused";
    list.Add("x");
    EXPECT_FALSE(list.Save(&readOnly)) << "a stream that takes no bytes";
    readOnly.Close();
    EXPECT_EQ(ReadRawFile(path), "old\r\n");
}

namespace {

enum Hook { SPLIT, ENCRYPT, DECRYPT, ZIP, UNZIP, TO_BASE64, FROM_BASE64, TO_BASE128, FROM_BASE128 };

struct HookCall {
    int stream;  // 0 the data stream, 1 the other one
    int hook;
    int permille;
    int user;
};

std::vector<HookCall> g_hookLog;

template <int Stream, int Which>
bool LogHook(int permille, int user)
{
    g_hookLog.push_back({Stream, Which, permille, user});
    return true;
}

template <int Stream>
void SetEveryHook(SFile& f)
{
    f.splitProgress = LogHook<Stream, SPLIT>;
    f.encryptProgress = LogHook<Stream, ENCRYPT>;
    f.decryptProgress = LogHook<Stream, DECRYPT>;
    f.zipProgress = LogHook<Stream, ZIP>;
    f.unzipProgress = LogHook<Stream, UNZIP>;
    f.toBase64Progress = LogHook<Stream, TO_BASE64>;
    f.fromBase64Progress = LogHook<Stream, FROM_BASE64>;
    f.toBase128Progress = LogHook<Stream, TO_BASE128>;
    f.fromBase128Progress = LogHook<Stream, FROM_BASE128>;
}

std::string Numbered(int n)
{
    std::string bytes(n, '\0');
    for (int i = 0; i < n; ++i)
        bytes[i] = static_cast<char>(i * 7 + i / 251);
    return bytes;
}

// The stream form of a text written by one of the encoders.
std::string Encoded(bool base64, const std::string& raw)
{
    SFileMem from, to;
    from.SetData(raw.data(), static_cast<int>(raw.size()));
    if (base64)
        from.ToBase64(1024, &to);
    else
        from.ToBase128(&to, 0);
    return Content(to);
}

}  // namespace

TEST(SFile, EachLongOperationAsksItsOwnHook)
{
    // Every hook of both streams is set; only the operation's own hook of the
    // stream it reads may answer, with the user value it was given and the
    // part done before each step.
    SStringArray paths;
    for (int i = 0; i < 3; ++i)
        paths.Add(ScratchPath("hook-piece" + std::to_string(i) + ".bin").c_str());
    std::string packed;
    {
        SFileMem raw, zipped;
        std::string bytes = Numbered(250000);
        raw.SetData(bytes.data(), static_cast<int>(bytes.size()));
        zipped.Zip(&raw, -1, 0);
        packed = Content(zipped);
    }
    typedef std::function<bool(SFile& data, SFile& other)> Run;
    struct Case {
        const char* what;
        std::string data;
        Run run;
        int hook;
        int user;
        std::vector<int> permilles;
    };
    const Case cases[] = {
        {"Split", Numbered(250), [&](SFile& d, SFile&) { return d.Split(&paths, 100, 5) == 3; },
         SPLIT, 5, {0, 333, 666}},
        {"Encrypt", Numbered(2500),
         [](SFile& d, SFile& o) { return d.Encrypt(&o, -1, nullptr, 6); }, ENCRYPT, 6,
         {0, 400, 800}},
        {"Decrypt", Numbered(2500),
         [](SFile& d, SFile& o) { return d.Decrypt(&o, -1, nullptr, 7); }, DECRYPT, 7,
         {0, 400, 800}},
        {"Zip", Numbered(250000), [](SFile& d, SFile& o) { return o.Zip(&d, -1, 8) > 0; },
         ZIP, 8, {0, 400, 800}},
        {"Unzip", packed, [](SFile& d, SFile& o) { return d.Unzip(&o, 9) == 250000; },
         UNZIP, 9, {0, 333, 666}},
        {"ToBase64", Numbered(1000), [](SFile& d, SFile& o) { return d.ToBase64(1024, &o); },
         TO_BASE64, 0, {0, 768}},
        {"FromBase64", Encoded(true, Numbered(1000)),
         [](SFile& d, SFile& o) { return d.FromBase64(&o, 10); }, FROM_BASE64, 10, {0, 382, 764}},
        {"ToBase128", Numbered(1000), [](SFile& d, SFile& o) { return d.ToBase128(&o, 11); },
         TO_BASE128, 11, {0, 448, 896}},
        {"FromBase128", Encoded(false, Numbered(1000)),
         [](SFile& d, SFile& o) { return d.FromBase128(&o, 12); }, FROM_BASE128, 12, {0, 447, 895}},
    };
    for (const Case& c : cases) {
        SFileMem data, other;
        data.SetData(c.data.data(), static_cast<int>(c.data.size()));
        other.SetData("key", 3);
        other.SeekEnd();
        SetEveryHook<0>(data);
        SetEveryHook<1>(other);
        g_hookLog.clear();
        EXPECT_TRUE(c.run(data, other)) << c.what;
        std::vector<int> permilles;
        for (const HookCall& call : g_hookLog) {
            EXPECT_EQ(call.stream, 0) << c.what << ": the hook of the stream read";
            EXPECT_EQ(call.hook, c.hook) << c.what;
            EXPECT_EQ(call.user, c.user) << c.what;
            permilles.push_back(call.permille);
        }
        EXPECT_EQ(permilles, c.permilles) << c.what;
    }
}

namespace {

// A disk stream whose reads stop for good after a number of bytes.
class FailingDisk : public SFilePath {
public:
    FailingDisk(const char* path, int limit) : SFilePath(path, false, false, true), left(limit) {}
    int ReadBytes(char* out, int n) override
    {
        int got = SFilePath::ReadBytes(out, n < left ? n : left);
        left -= got;
        return got;
    }

private:
    int left;
};

}  // namespace

TEST(SFile, CopyThatStopsEarlyLeavesNoEstimateBehind)
{
    // A memory target is sized for the whole copy at once; when the source
    // gives out, it keeps only what was written (or its former size).
    std::string path = ScratchPath("failing-source.bin");
    WriteRawFile(path, Numbered(1000));
    struct Case {
        std::string old;
        int at;
        int size;
    };
    const Case cases[] = {{"", 0, 300}, {std::string(500, 'k'), 10, 500}, {"abc", 3, 303}};
    for (const Case& c : cases) {
        FailingDisk source(path.c_str(), 300);
        ASSERT_TRUE(source.IsOpen());
        SFileMem target;
        target.SetData(c.old.data(), static_cast<int>(c.old.size()));
        target.Seek(c.at);
        EXPECT_EQ(target.WriteFile(&source, -1), 300) << c.old.size();
        EXPECT_EQ(target.GetSize(), c.size) << c.old.size();
        EXPECT_EQ(target.GetPosition(), c.at + 300) << c.old.size();
        std::string want = c.old.substr(0, c.at) + Numbered(1000).substr(0, 300);
        if (want.size() < c.old.size())
            want += c.old.substr(want.size());
        EXPECT_EQ(Content(target), want) << c.old.size();
    }
}
