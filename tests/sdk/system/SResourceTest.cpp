// The resource package: its exact bytes, every form read back, the folder
// form's list, failures that leave nothing half written, and damaged
// packages that may fail but never crash or read past their end.
#include "SResource.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "ByteMutation.h"
#include "SDisk.h"
#include "SFileMem.h"
#include "SFilePath.h"
#include "TestPaths.h"

namespace {

// The size is passed along because packages contain zero bytes, which would end a plain C string
// early.
std::string Bytes(SFileMem& mem)
{
    return std::string(mem.GetData() ? mem.GetData() : "", size_t(mem.GetSize()));
}

// Builds the package's integer form, lowest byte first: 20 becomes 14 00 00 00.
std::string U32(uint32_t value)
{
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[size_t(i)] = char(value >> (8 * i));
    return s;
}

// The expected keyed form: each byte plus the key byte at the same place, modulo 256, with the key
// repeated when the data is longer. 'w' (0x77) with '0' (0x30) gives 0xA7. Counting starts at the
// entry's own first byte, not at the package's.
std::string WithKey(std::string data, const std::string& key)
{
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = char((unsigned char)data[i] + (unsigned char)key[i % key.size()]);
    return data;
}

// A failed ASSERT leaves only this helper; the calling test is marked as failed but goes on.
void WriteFileBytes(const std::string& path, const std::string& bytes)
{
    SFileMem mem;
    mem.SetData(bytes.data(), int(bytes.size()));
    ASSERT_TRUE(mem.SavePath(path.c_str())) << path;
}

struct Entry {
    const char* name;
    std::string data;
};

// A resource folder of its own per test, with the entries registered.
class SResourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Named after the running test, so tests do not meet each other's files. There is no
        // TearDown: what a run leaves behind is deleted at the start of the next.
        folder = testpaths::TempDir() + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "\\";
        disk.DeleteFolder(folder.c_str(), true);
        ASSERT_TRUE(disk.CreateFolder((folder + "dialog").c_str(), true));
        disk.CreateFolder((folder + "text").c_str(), true);
        disk.CreateFolder((folder + "source").c_str(), true);
    }

    // The folder is set first because AddEntry refuses names while the resources are closed. Entry
    // names may only use the subfolders dialog, text and source, as SetUp makes no others.
    void AddFiles(SResource& resources, const std::vector<Entry>& entries)
    {
        resources.SetFolder(folder.c_str());
        for (const Entry& e : entries) {
            WriteFileBytes(folder + e.name, e.data);
            ASSERT_TRUE(resources.AddEntry(e.name)) << e.name;
        }
    }

    void SetKey(SResource& resources, const std::string& key)
    {
        SFileMem stream;
        stream.SetData(key.data(), int(key.size()));
        stream.Begin();
        ASSERT_TRUE(resources.SetKey(&stream));
    }

    std::string folder;
    SDisk disk;
};

// A short file, an empty one and one of 250,003 bytes, which needs three blocks of at most 100,000
// when compressed. The different ending shows whether the last, partly filled block came through.
const std::vector<Entry> kEntries = {
    {"dialog\\main.dlg", "window 1\r\nbutton 2\r\n"},
    {"text\\empty.txt", ""},
    {"text\\long.txt", std::string(250000, 'x') + "end"},
};

TEST_F(SResourceTest, PackagesHaveTheirExactBytes)
{
    std::string key = "0123456789abcdefghijklmnopqrstuv";
    std::string entry = "window 1\r\nbutton 2\r\n";
    // The layout expected: "SRES", a number that is 1 for compressed and 0 for stored, then for
    // each entry its size, its name with a closing zero, and its data. 0xFFFFFFFF in the place of
    // a size ends the package. A key changes the data only; sizes, names and the header stay
    // readable, and nothing in the header tells that a key was used.
    struct Case {
        const char* what;
        bool keyed;
        std::string want;
    } cases[] = {
        {"no key", false,
         "SRES" + U32(0) + U32(uint32_t(entry.size())) + "dialog\\main.dlg" + '\0' + entry +
             U32(0) + "text\\empty.txt" + '\0' + U32(0xFFFFFFFFu)},
        {"key", true,
         "SRES" + U32(0) + U32(uint32_t(entry.size())) + "dialog\\main.dlg" + '\0' +
             WithKey(entry, key) + U32(0) + "text\\empty.txt" + '\0' + U32(0xFFFFFFFFu)},
    };
    for (const Case& c : cases) {
        SResource resources;
        AddFiles(resources, {{"dialog\\main.dlg", entry}, {"text\\empty.txt", ""}});
        if (c.keyed)
            SetKey(resources, key);
        SFileMem out;
        ASSERT_TRUE(resources.WritePackage(&out, false, nullptr)) << c.what;
        EXPECT_EQ(c.want, Bytes(out)) << c.what;
    }

    // A package without entries is still valid and takes 12 bytes: tag, compression number and end
    // marker.
    SResource none;
    none.SetFolder(folder.c_str());
    SFileMem empty;
    ASSERT_TRUE(none.WritePackage(&empty, true, nullptr));
    EXPECT_EQ("SRES" + U32(1) + U32(0xFFFFFFFFu), Bytes(empty));
}

// A compressed entry stores its BlockStream (keyed, when there is a key) and
// records the BlockStream's length; an empty file is stored with size 0.
TEST_F(SResourceTest, CompressedEntriesAreKeyedBlockStreams)
{
    std::string key = "k3y-of-the-build-32-bytes-long!!";
    std::string data = std::string(120000, 'a') + "tail";
    SResource resources;
    AddFiles(resources, {{"text\\big.txt", data}, {"text\\empty.txt", ""}});
    SetKey(resources, key);
    SFileMem out;
    ASSERT_TRUE(resources.WritePackage(&out, true, nullptr));
    std::string bytes = Bytes(out);
    ASSERT_EQ("SRES" + U32(1), bytes.substr(0, 8));
    // The size field of the first entry, at offset 8. The casts to unsigned char keep a byte of
    // 0x80 or more from being sign-extended into the higher bytes.
    uint32_t stored = uint32_t((unsigned char)bytes[8]) | uint32_t((unsigned char)bytes[9]) << 8 |
                      uint32_t((unsigned char)bytes[10]) << 16 | uint32_t((unsigned char)bytes[11]) << 24;
    // Tag, compression number and size take 12 bytes, the name 12 and its closing zero 1, so the
    // data starts at 25.
    size_t at = 12 + strlen("text\\big.txt") + 1;
    SFileMem block, raw, keyStream;
    block.SetData(bytes.data() + at, int(stored));
    keyStream.SetData(key.data(), int(key.size()));
    block.Begin();
    // The key is undone before unpacking, as the writer compresses first and applies the key to
    // the result.
    ASSERT_TRUE(block.Decrypt(&keyStream, -1, nullptr));
    block.Begin();
    // The stream opens with its number of blocks: 120,004 bytes are one block of 100,000 and one
    // of 20,004.
    EXPECT_EQ(2, block.ReadInt()) << "two blocks of at most 100,000 bytes";
    // Reading the count moved the position, and Unzip needs the stream from its start.
    block.Begin();
    ASSERT_EQ(int(data.size()), block.Unzip(&raw));
    EXPECT_EQ(data, Bytes(raw));
    std::string rest = bytes.substr(at + stored);
    // Starting at the recorded size must land exactly on the next entry. The empty file has no
    // data there, not even a block count.
    EXPECT_EQ(U32(0) + "text\\empty.txt" + '\0' + U32(0xFFFFFFFFu), rest);
}

// Gives the BlockStream of data for packages put together by hand. It checks with EXPECT because
// ASSERT cannot be used in a function that returns a value.
std::string Zipped(const std::string& data)
{
    SFileMem raw, packed;
    raw.SetData(data.data(), int(data.size()));
    raw.Begin();
    packed.New(0);
    EXPECT_GT(packed.Zip(&raw), 0);
    return Bytes(packed);
}

// A compressed package of another writer keeping to the format, with an
// empty file of size 0 between two others, and one as this system's
// earlier builds wrote it (the empty file a BlockStream of no blocks):
// every reader gives all three files.
TEST_F(SResourceTest, EmptyEntriesOfCompressedPackagesReadAsEmptyFiles)
{
    std::string a = "first file\r\n", b = std::string(3000, 'b');
    for (const std::string& empty : {std::string(), U32(0)}) {
        std::string what = empty.empty() ? "size 0" : "size 4";
        // The empty file stands between the two others, so a reader that skips the wrong number of
        // bytes for it loses text\b.txt.
        std::string bytes = "SRES" + U32(1) + U32(uint32_t(Zipped(a).size())) + "text\\a.txt" + '\0' + Zipped(a) +
                            U32(uint32_t(empty.size())) + "text\\e.txt" + '\0' + empty +
                            U32(uint32_t(Zipped(b).size())) + "text\\b.txt" + '\0' + Zipped(b) + U32(0xFFFFFFFFu);
        std::string path = folder + "other.bin";
        WriteFileBytes(path, bytes);
        SResource file, memory;
        ASSERT_TRUE(file.OpenPackage(path.c_str(), 0)) << what;
        SFileMem source;
        source.SetData(bytes.data(), int(bytes.size()));
        source.Begin();
        ASSERT_TRUE(memory.LoadPackage(&source)) << what;
        for (SResource* reader : {&file, &memory}) {
            const char* form = reader == &file ? " file" : " memory";
            SFileMem gotA, gotE, gotB;
            // An empty entry adds nothing, so the "?" has to remain; the true result is what tells
            // this from a failed read.
            gotE.Write("?");
            ASSERT_TRUE(reader->ReadEntry(&gotA, "text\\a.txt", true)) << what << form;
            ASSERT_TRUE(reader->ReadEntry(&gotE, "text\\e.txt", true)) << what << form;
            ASSERT_TRUE(reader->ReadEntry(&gotB, "text\\b.txt", true)) << what << form;
            EXPECT_EQ(a, Bytes(gotA)) << what << form;
            EXPECT_EQ("?", Bytes(gotE)) << what << form;
            EXPECT_EQ(b, Bytes(gotB)) << what << form;
        }
    }
}

// Entry names come from a project's resource list: one that leaves the
// folder is refused, and a package is never written with one.
TEST_F(SResourceTest, NamesThatLeaveTheFolderAreRefused)
{
    WriteFileBytes(folder + "text\\in.txt", "in");
    // The names climb out directly, climb out after one step down, name a drive, start at the
    // root, use forward slashes, or contain a colon.
    for (const char* name : {"..\\x.txt", "a\\..\\..\\x.txt", "C:\\x.txt", "\\x.txt", "text/../../x.txt",
                             "res:x.txt"}) {
        SResource resources;
        resources.SetFolder(folder.c_str());
        EXPECT_FALSE(resources.AddEntry(name)) << name;
        ASSERT_TRUE(resources.AddEntry("text\\in.txt"));
        // RenameEntry takes the new name first and the existing one second. A refused rename must
        // leave the old entry in the list.
        EXPECT_FALSE(resources.RenameEntry(name, "text\\in.txt")) << name;
        EXPECT_TRUE(resources.HasEntry("text\\in.txt"));
        SFileMem out;
        ASSERT_TRUE(resources.WritePackage(&out, true, nullptr));
        EXPECT_EQ(std::string::npos, Bytes(out).find("x.txt")) << name;
    }
    SResource names;
    names.SetFolder(folder.c_str());
    // Two dots inside a longer name are no step upwards. Only the list is tested, so not all of
    // these files need to exist.
    for (const char* name : {"text\\..name.txt", "text\\a..b.txt", "text\\in.txt"})
        EXPECT_TRUE(names.AddEntry(name)) << name << " stays inside";
}

// Every package written loads back through every reader that takes it:
// the package file at an offset (keyed or not) and, without a key, memory.
TEST_F(SResourceTest, EveryWrittenPackageReadsBackInEveryForm)
{
    const std::string prefix = "some bytes before the package";
    for (int compress = 0; compress < 2; ++compress) {
        for (int keyed = 0; keyed < 2; ++keyed) {
            std::string what = std::string(compress ? "compressed" : "stored") + (keyed ? " keyed" : "");
            SResource writer;
            AddFiles(writer, kEntries);
            if (keyed)
                SetKey(writer, "0123456789ABCDEF0123456789ABCDEF");
            // The package is written behind the 29 bytes of the prefix, so a reader that took
            // positions from the start of the file instead of the package would fail.
            SFileMem package;
            package.Write(prefix.c_str());
            ASSERT_TRUE(writer.WritePackage(&package, compress != 0, nullptr)) << what;
            std::string path = folder + "package.bin";
            WriteFileBytes(path, Bytes(package));

            SResource file;
            if (keyed)
                SetKey(file, "0123456789ABCDEF0123456789ABCDEF");
            ASSERT_TRUE(file.OpenPackage(path.c_str(), int(prefix.size()))) << what;
            EXPECT_EQ(compress != 0, file.IsCompressed());
            for (const Entry& e : kEntries) {
                SFileMem got;
                // ReadEntry adds to what the target already holds, so the "?" must come out in
                // front of the data, and the position is then back at 0.
                got.Write("?");
                ASSERT_TRUE(file.ReadEntry(&got, e.name, true)) << what << " " << e.name;
                EXPECT_EQ("?" + e.data, Bytes(got)) << what << " " << e.name;
                EXPECT_EQ(0, got.GetPosition());
            }
            SFileMem upper;
            EXPECT_TRUE(file.ReadEntry(&upper, "DIALOG\\MAIN.DLG", false)) << "case is ignored";
            if (keyed)
                continue;   // keyed packages are not loaded into memory
            SResource memory;
            package.Seek(int(prefix.size()));
            ASSERT_TRUE(memory.LoadPackage(&package)) << what;
            for (const Entry& e : kEntries) {
                SFileMem got;
                ASSERT_TRUE(memory.ReadEntry(&got, e.name, true)) << what << " " << e.name;
                EXPECT_EQ(e.data, Bytes(got)) << what << " " << e.name;
            }
        }
    }
}

TEST_F(SResourceTest, AMissingFileFailsTheWriteAndLeavesTheTargetAsItWas)
{
    SResource resources;
    AddFiles(resources, {{"dialog\\a.dlg", "a"}});
    // Registering a name does not look for its file; the missing file is noticed only when the
    // package is written.
    ASSERT_TRUE(resources.AddEntry("dialog\\gone.dlg"));
    SFileMem out;
    out.Write("kept");
    EXPECT_FALSE(resources.WritePackage(&out, false, nullptr));
    // The good entry comes before the missing one, so whatever was written for it has to be taken
    // back, and the position with it.
    EXPECT_EQ("kept", Bytes(out));
    EXPECT_EQ(4, out.GetPosition());
}

TEST_F(SResourceTest, SourcesAreLeftOutOfTheBuildsPackage)
{
    SResource resources;
    AddFiles(resources, {{"source\\main.src", "code"}, {"text\\source.txt", "kept"}});
    SFileMem out;
    // The last argument leaves out entries whose names begin with it; text\source.txt has the word
    // further on and stays.
    ASSERT_TRUE(resources.WritePackage(&out, false, "source\\"));
    EXPECT_EQ(std::string::npos, Bytes(out).find("main.src"));
    EXPECT_NE(std::string::npos, Bytes(out).find("text\\source.txt"));
}

TEST_F(SResourceTest, TheFolderFormKeepsItsListOfNames)
{
    SResource resources;
    EXPECT_FALSE(resources.AddEntry("dialog\\a.dlg")) << "closed";
    EXPECT_FALSE(resources.HasEntry("dialog\\a.dlg"));
    resources.SetFolder(folder.c_str());
    for (const char* name : {"Dialog\\a.dlg", "dialog\\b.dlg", "menu\\m.mnu"})
        EXPECT_TRUE(resources.AddEntry(name));
    EXPECT_FALSE(resources.AddEntry("DIALOG\\A.DLG"));
    EXPECT_TRUE(resources.RenameEntry("menu\\n.mnu", "menu\\m.mnu"));
    EXPECT_FALSE(resources.RenameEntry("dialog\\b.dlg", "menu\\n.mnu")) << "new name taken";
    // Both dialog entries go, whatever their case. The refused rename above must have left
    // dialog\b.dlg in place, or the count would not be 2.
    EXPECT_EQ(2, resources.RemoveEntries("dialog\\"));
    EXPECT_EQ(1, resources.GetEntryCount());
    EXPECT_TRUE(resources.RemoveEntry("MENU\\N.MNU"));
    EXPECT_FALSE(resources.RemoveEntry("menu\\n.mnu"));
}

TEST_F(SResourceTest, AMemoryPackageTakesStreams)
{
    SResource resources;
    // Loading from null opens an empty package in memory that entries can be added to.
    ASSERT_TRUE(resources.LoadPackage(nullptr));
    SFileMem image;
    image.Write("GIF89a");
    // The stream stands at its end after Write, yet all six bytes are stored: AddStream takes the
    // whole content, not the rest from the current position.
    EXPECT_TRUE(resources.AddStream(&image, "image\\logo.gif"));
    EXPECT_FALSE(resources.AddStream(&image, "IMAGE\\LOGO.GIF"));
    SFileMem got;
    ASSERT_TRUE(resources.ReadEntry(&got, "image\\logo.gif", true));
    EXPECT_EQ("GIF89a", Bytes(got));
}

TEST_F(SResourceTest, APackageWithoutItsEndMarkerDoesNotOpen)
{
    SResource writer;
    AddFiles(writer, {{"dialog\\a.dlg", "abc"}});
    SFileMem package;
    ASSERT_TRUE(writer.WritePackage(&package, false, nullptr));
    std::string bytes = Bytes(package);
    // The last four bytes are the end marker, so every entry is still complete.
    WriteFileBytes(folder + "cut.bin", bytes.substr(0, bytes.size() - 4));
    SResource reader;
    // Since entries stay listed after this false, HasEntry cannot tell whether a package opened
    // properly.
    EXPECT_FALSE(reader.OpenPackage((folder + "cut.bin").c_str(), 0));
    EXPECT_TRUE(reader.HasEntry("dialog\\a.dlg")) << "the entries before the damage stay";
}

// Damaged packages through every reader: each may fail or load, never
// crash, hang or read past the data.
TEST_F(SResourceTest, DamagedPackagesFailCleanly)
{
    std::vector<std::string> seeds;
    for (int compress = 0; compress < 2; ++compress) {
        SResource writer;
        AddFiles(writer, {{"dialog\\a.dlg", "first entry"}, {"text\\e.txt", ""},
                          {"text\\b.txt", std::string(3000, 'b')}});
        // The seeds are one stored package without a key and one that is compressed and keyed, so
        // the damage reaches both ways of reading.
        if (compress)
            SetKey(writer, "key");
        SFileMem package;
        ASSERT_TRUE(writer.WritePackage(&package, compress != 0, nullptr));
        seeds.push_back(Bytes(package));
    }
    // A fixed start value makes the run repeatable. The generator is shared by all cases, so case
    // i comes out the same only when the cases before it have run.
    MutationRandom random(20261217);
    std::string path = folder + "damaged.bin";
    for (int i = 0; i < 1000; ++i) {
        std::string damaged = MutateBytes(seeds[size_t(i) % seeds.size()], random);
        WriteFileBytes(path, damaged);
        SResource file;
        SetKey(file, "key");
        // The result is ignored on purpose: entries found before the damage can still be read, and
        // those reads must behave as well.
        file.OpenPackage(path.c_str(), 0);
        for (const char* name : {"dialog\\a.dlg", "text\\e.txt", "text\\b.txt"}) {
            SFileMem got;
            if (file.ReadEntry(&got, name, false)) {
                // The largest real entry has 3,000 bytes; the limit catches a damaged size that is
                // taken at its word.
                EXPECT_LE(got.GetSize(), 100000) << "case " << i;
            }
        }
        SResource memory;
        SFileMem source;
        source.SetData(damaged.data(), int(damaged.size()));
        source.Begin();
        memory.LoadPackage(&source);
        // Whatever LoadPackage lets into the list must be readable, even if the load itself
        // failed. The names are taken from the list because the damage may have changed them.
        for (int e = 0; e < memory.GetEntryCount(); ++e) {
            SFileMem got;
            EXPECT_TRUE(memory.ReadEntry(&got, memory.GetEntryName(e).GetBuffer(), false));
        }
    }
}

}  // namespace
