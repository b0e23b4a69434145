// Every save of the SDK against a disk that refuses its data: the full
// device (where a small save sits in the run-time's buffer until the end),
// and a safe save whose disk gives out half-way, which must leave the old
// file as it was.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SDisk.h"
#include "SFileSave.h"
#include "SStringArray.h"
#include "STable.h"
#include "SXml.h"
#include "StreamFixtures.h"

using namespace streamtest;

namespace {

// Bytes that do not compress, so that a large save stays large when packed.
std::string Noise(int size)
{
    std::string bytes(size, '\0');
    unsigned state = 12345;
    for (char& c : bytes) {
        // Unsigned arithmetic wraps at 32 bits, as the generator needs. The first state is
        // 3554416254; its upper half is 54236, which leaves 0 modulo 26, so the text starts with
        // 'a'. Letters alone also mean no zero byte, which would cut short the saves below that
        // pass c_str().
        state = state * 1103515245u + 12345u;
        c = static_cast<char>('a' + (state >> 16) % 26);
    }
    return bytes;
}

// The caller owns the result; the saves below hold it in a unique_ptr.
SFileMem* MemoryOf(const std::string& bytes)
{
    SFileMem* mem = new SFileMem;
    mem->SetData(bytes.data(), static_cast<int>(bytes.size()));
    return mem;
}

// A save into a stream: its own result, which must take in the close.
struct StreamSave {
    const char* name;
    std::function<bool(SFile* target, const std::string& bytes)> save;
};

// Built at the first call and kept for the whole run. The lambdas capture nothing, so both tests
// can run them in turn.
const std::vector<StreamSave>& StreamSaves()
{
    static const std::vector<StreamSave> saves = {
        {"SFilePath::WriteBytes and Close",
         [](SFile* t, const std::string& b) {
             bool whole = t->WriteBytes(b.data(), static_cast<int>(b.size())) == int(b.size());
             // Close comes first so that it also runs after a short write; with whole in front, &&
             // would skip it.
             return t->Close() && whole;
         }},
        {"SXml::SaveFile",
         [](SFile* t, const std::string& b) {
             SXml xml("doc");
             xml.SetContent(xml.Insert(1, "text"), b.c_str());
             return xml.SaveFile(t);
         }},
        {"STable::SaveFile native",
         [](SFile* t, const std::string& b) {
             STable table;
             table.InsertField("f", -1);
             table.Set("f", table.InsertItem(-1), b.c_str());
             return table.SaveFile(t, true, true, 0);
         }},
        {"STable::SaveFile separated",
         [](SFile* t, const std::string& b) {
             STable table;
             table.InsertField("f", -1);
             table.Set("f", table.InsertItem(-1), b.c_str());
             // The same one-cell table as above, so the two entries differ only in the format
             // arguments.
             return table.SaveFile(t, false, false, ';');
         }},
        {"SStringArray::Save",
         [](SFile* t, const std::string& b) {
             SStringArray list;
             list.Add(b.c_str());
             return list.Save(t, 0);
         }},
        {"SFile::Zip",
         [](SFile* t, const std::string& b) {
             std::unique_ptr<SFileMem> source(MemoryOf(b));
             return t->Zip(source.get()) > 0;
         }},
        {"SFile::WriteFile",
         [](SFile* t, const std::string& b) {
             std::unique_ptr<SFileMem> source(MemoryOf(b));
             // WriteFile may count bytes that still sit in a buffer, so only the Flush shows
             // whether a small save reached the target.
             return t->WriteFile(source.get()) == int(b.size()) && t->Flush();
         }},
        {"SFile::Encrypt",
         [](SFile* t, const std::string& b) {
             std::unique_ptr<SFileMem> source(MemoryOf(b)), key(MemoryOf("key"));
             // Here and in the next two the memory file is the source and the target is an
             // argument, the reverse of Zip and WriteFile.
             return source->Encrypt(key.get(), -1, t);
         }},
        {"SFile::ToBase64",
         [](SFile* t, const std::string& b) {
             std::unique_ptr<SFileMem> source(MemoryOf(b));
             return source->ToBase64(76, t);
         }},
        {"SFile::ToBase128",
         [](SFile* t, const std::string& b) {
             std::unique_ptr<SFileMem> source(MemoryOf(b));
             return source->ToBase128(t);
         }},
    };
    return saves;
}

// A save to a path.
struct PathSave {
    const char* name;
    std::function<bool(const std::string& path, const std::string& bytes)> save;
};

const std::vector<PathSave>& PathSaves()
{
    static const std::vector<PathSave> saves = {
        {"SFileMem::SavePath",
         [](const std::string& p, const std::string& b) {
             std::unique_ptr<SFileMem> mem(MemoryOf(b));
             return mem->SavePath(p.c_str());
         }},
        {"SDisk::CreateZip",
         [](const std::string& p, const std::string& b) {
             // The file to pack lies outside the target's folder, so it does not show when a test
             // lists that folder.
             std::string source = ScratchPath("zip-source.txt");
             WriteRawFile(source, b);
             SStringArray files;
             files.Add(source.c_str());
             SDisk disk;
             return disk.CreateZip(p.c_str(), &files, 0);
         }},
        {"SFile::Split",
         [](const std::string& p, const std::string& b) {
             std::unique_ptr<SFileMem> mem(MemoryOf(b));
             SStringArray paths;
             paths.Add(p.c_str());
             // The part size is the whole input, so one path suffices and one part is the expected
             // result.
             return mem->Split(&paths, static_cast<int>(b.size()), 0) == 1;
         }},
    };
    return saves;
}

// 100 bytes can wait in a buffer until the flush or close, while 1048576 bytes meet the refusal
// during the writes.
const int kSizes[] = {100, 1 << 20};

}  // namespace

TEST(SaveFailure, FullDeviceFailsEverySave)
{
    if (!FileExists(FullDevice()))
        GTEST_SKIP() << "no /dev/full through Z:";
    for (int size : kSizes) {
        std::string bytes = Noise(size);
        for (const StreamSave& s : StreamSaves()) {
            // Opened anew for every save, since the first entry closes its target. Opening must
            // succeed; the refusal is to come from the data.
            SFilePath full(FullDevice(), true, true, false);
            ASSERT_TRUE(full.IsOpen());
            EXPECT_FALSE(s.save(&full, bytes)) << s.name << ", " << size << " bytes";
        }
        for (const PathSave& s : PathSaves())
            EXPECT_FALSE(s.save(FullDevice(), bytes)) << s.name << ", " << size << " bytes";
    }
}

TEST(SaveFailure, DiskGivingOutHalfWayKeepsTheOldFile)
{
    for (int size : kSizes) {
        std::string bytes = Noise(size);
        for (const StreamSave& s : StreamSaves()) {
            std::string folder = FreshFolder("half-way");
            std::string target = folder + "saved.dat";
            WriteRawFile(target, "the previous file");
            // Half the size is low enough for packed output too: random letters from 26 hold about
            // 4.7 bits each, so 1048576 bytes pack to some 616000 at best, above the limit of
            // 524288.
            SaveFailingAfter out(target.c_str(), size / 2);
            ASSERT_TRUE(out.IsOpen());
            EXPECT_FALSE(s.save(&out, bytes)) << s.name << ", " << size << " bytes";
            // Commit must refuse after a failed save, even one that has already closed the file;
            // otherwise the half-written data would replace the old file.
            EXPECT_FALSE(out.Commit()) << s.name << ", " << size << " bytes";
            EXPECT_EQ(ReadRawFile(target), "the previous file") << s.name << ", " << size;
            EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"saved.dat"}) << s.name;
        }
    }
}

TEST(SaveFailure, PathSavesReplaceAWholeOldFile)
{
    // The same saves on a healthy disk replace the old file and leave no
    // temporary file beside it.
    for (const PathSave& s : PathSaves()) {
        std::string folder = FreshFolder("path-save");
        std::string target = folder + "saved.dat";
        WriteRawFile(target, std::string(5000, 'o'));
        EXPECT_TRUE(s.save(target, "new content")) << s.name;
        std::string now = ReadRawFile(target);
        // The formats differ, one being an archive, so no single expected text fits every save;
        // the test asks only that the old bytes are gone.
        EXPECT_NE(now, std::string(5000, 'o')) << s.name;
        EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"saved.dat"}) << s.name;
    }
}

TEST(SaveFailure, FailedArchiveKeepsTheOldOne)
{
    std::string folder = FreshFolder("zip-keep");
    std::string zip = folder + "old.zip";
    WriteRawFile(zip, "an older archive");
    SStringArray files;
    std::string present = ScratchPath("zip-present.txt");
    WriteRawFile(present, "x");
    files.Add(present.c_str());
    // The first file exists, so the failure comes with the second entry, when the archive may
    // already be begun.
    files.Add((folder + "missing.txt").c_str());
    SDisk disk;
    EXPECT_FALSE(disk.CreateZip(zip.c_str(), &files, 0));
    EXPECT_EQ(ReadRawFile(zip), "an older archive");
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"old.zip"});
}
