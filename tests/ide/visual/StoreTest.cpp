// The storage files: every failure leaves the old files as they were, a
// load that cannot read the model refuses and writes nothing.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "PVisualDlg.h"
#include "SDisk.h"
#include "SFileMem.h"
#include "SmallDisk.h"
#include "TestPaths.h"
#include "VisualTestSupport.h"

using namespace visualtest;

namespace {

// Every file of a folder with its bytes.
std::map<std::string, std::string> Snapshot(const std::string& folder)
{
    std::map<std::string, std::string> files;
    SDisk disk;
    SStringArray list;
    // The pattern is appended as it is, so the folder must end with a backslash. Subfolders are
    // not included.
    disk.Find(&list, (folder + "*").c_str(), SDisk::FILES);
    for (int i = 0; i < list.GetCount(); ++i) {
        std::string path = list.Get(i).GetBuffer();
        // The path is the key, so two snapshots also differ when a file was added or removed, such
        // as a temporary file left behind by a save.
        files[path] = ReadFile(path);
    }
    return files;
}

// The document carries only the header text given here. The source and the dialogs come from the
// folder of the visual's host.
bool LoadWithDocument(PVisual& visual, const char* document)
{
    SFileMem file;
    file.New(0);
    file.Write(document);
    file.Begin();
    return visual.Load(&file);
}

// The document written by Store is thrown away, because the tests look at the files in the vcg
// folder. The clock year is fixed so that the stored source can be compared byte for byte with a
// fixture in any year.
bool StoreModel(PVisual& visual)
{
    SFileMem document;
    document.New(0);
    visual.SetClockYear(kTestYear);
    return visual.Store(&document);
}

// A dialog.dat block of about size bytes for the class name.
std::string DialogBlock(const std::string& name, size_t size)
{
    std::string block = name + "\r\nMIVOKA DIALOG 1.0.0.0\r\n";
    // Whole lines are added until the size is reached, so the block is never shorter than asked
    // and exceeds it by less than a line, plus the closing ".". The running number makes each line
    // different, so lost or swapped parts show up.
    for (int line = 0; block.size() < size; ++line)
        block += "CONTROL " + std::to_string(line) + " \"text with spaces\" 10 20 30 40\r\n";
    return block + ".\r\n";
}

}  // namespace

// Each save moves the files it replaces to .bak. The backup therefore holds what the previous save
// wrote, not the oldest content.
TEST(VisualStore, SecondSaveKeepsTheFirstAsBackup)
{
    const std::string res = MakeResFolder("store-twice");
    const std::string vcg = res + "vcg\\";
    WriteFile(vcg + "source.dat", Fixture("basic.src"));
    WriteFile(vcg + "dialog.dat", "Main\r\nfirst\r\n.\r\n");
    RecordingVisualHost host(res.c_str());
    PVisual visual(&host);
    ASSERT_TRUE(LoadModel(visual, res));
    ASSERT_EQ(visual.GetClassCount(), 1);
    ASSERT_TRUE(StoreModel(visual));
    EXPECT_EQ(ReadFile(vcg + "dialog.bak"), "Main\r\nfirst\r\n.\r\n");
    EXPECT_EQ(ReadFile(vcg + "source.bak"), Fixture("basic.src"));
    // New(0) drops the old text, so that the class holds only what is written next.
    visual.GetClass(0)->GetDialogText().New(0);
    visual.GetClass(0)->GetDialogText().Write("second\r\n");
    ASSERT_TRUE(StoreModel(visual));
    // The first save wrote the dialogs unchanged, so the backup of the second save still reads
    // "first", while dialog.dat has the new text.
    EXPECT_EQ(ReadFile(vcg + "dialog.bak"), "Main\r\nfirst\r\n.\r\n");
    EXPECT_EQ(ReadFile(vcg + "dialog.dat"), "Main\r\nsecond\r\n.\r\n");
    EXPECT_EQ(ReadFile(vcg + "source.dat"), Fixture("basic.src"));
}

TEST(VisualStore, RefusedTargetLeavesEveryFileAsItWas)
{
    // A read-only dialog.dat and one that another program holds open
    // without sharing: the save fails and no file changes, none is left.
    for (int locked = 0; locked < 2; ++locked) {
        const std::string res = MakeResFolder(locked ? "store-locked" : "store-readonly");
        const std::string vcg = res + "vcg\\";
        WriteFile(vcg + "source.dat", Fixture("basic.src"));
        WriteFile(vcg + "dialog.dat", "Main\r\nold\r\n.\r\n");
        // Backups from an earlier save must survive a failed one too, so they get contents no save
        // would produce.
        WriteFile(vcg + "source.bak", "older source");
        WriteFile(vcg + "dialog.bak", "older dialogs");
        RecordingVisualHost host(res.c_str());
        PVisual visual(&host);
        ASSERT_TRUE(LoadModel(visual, res));
        ASSERT_EQ(visual.GetClassCount(), 1);
        visual.GetClass(0)->GetDialogText().New(0);
        // Without a change, a dialog file that was wrongly replaced would have the same bytes and
        // go unnoticed.
        visual.GetClass(0)->GetDialogText().Write("changed\r\n");
        const auto before = Snapshot(vcg);
        SDisk disk;
        HANDLE holder = INVALID_HANDLE_VALUE;
        // Share mode 0 makes every other attempt to open the file fail until this handle is
        // closed.
        if (locked)
            holder = CreateFileA((vcg + "dialog.dat").c_str(), GENERIC_READ, 0, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
        else
            disk.SetAttribute((vcg + "dialog.dat").c_str(), SDisk::ATTRIBUTE_READONLY);
        // This check must not end the test, because the lock or the attribute has to be removed
        // below in either case.
        EXPECT_FALSE(StoreModel(visual)) << "locked " << locked;
        // Released before the snapshot, which has to read dialog.dat itself.
        if (locked)
            CloseHandle(holder);
        else
            disk.SetAttribute((vcg + "dialog.dat").c_str(), 0);
        EXPECT_EQ(Snapshot(vcg), before) << "locked " << locked;
    }
}

TEST(VisualStore, LargeDialogFileRoundTripsByteExact)
{
    const std::string res = MakeResFolder("store-large");
    const std::string vcg = res + "vcg\\";
    // The first block is larger than 64 KB and the second starts beyond it,
    // past what 16-bit offsets could index.
    const std::string dialogs = DialogBlock("Main", 120 * 1024) + DialogBlock("Lost", 80 * 1024);
    WriteFile(vcg + "source.dat", Fixture("basic.src"));
    WriteFile(vcg + "dialog.dat", dialogs);
    RecordingVisualHost host(res.c_str());
    PVisual visual(&host);
    ASSERT_TRUE(LoadModel(visual, res));
    ASSERT_EQ(visual.GetClassCount(), 1);
    // The block has at least 120 KB before its closing line, and the class name with its line end
    // takes 6 bytes of that. The text is thus at least 122874 bytes, above the limit of 122780.
    EXPECT_GT(visual.GetClass(0)->GetDialogText().GetSize(), 120 * 1024 - 100);
    ASSERT_TRUE(StoreModel(visual));
    // Compared as a plain truth value, so a failure does not print some 200 KB of text.
    EXPECT_TRUE(ReadFile(vcg + "dialog.dat") == dialogs);
}

// Without source.dat the load gives an empty model only if nothing hints at lost work. A
// source.bak or a dialog.dat with content makes it refuse.
TEST(VisualStore, MissingSourceRefusesBesideBackupsAndIsEmptyOtherwise)
{
    struct Case
    {
        const char* name;
        bool backup;
        const char* dialogs;
        bool loads;
    };
    const Case cases[] = {
        {"missing-nothing", false, "", true},
        {"missing-backup", true, "", false},
        {"missing-dialogs", false, "Main\r\n.\r\n", false},
    };
    for (const Case& c : cases) {
        const std::string res = MakeResFolder(c.name);
        const std::string vcg = res + "vcg\\";
        WriteFile(vcg + "dialog.dat", c.dialogs);
        if (c.backup)
            WriteFile(vcg + "source.bak", Fixture("basic.src"));
        const auto before = Snapshot(vcg);
        RecordingVisualHost host(res.c_str());
        PVisual visual(&host);
        EXPECT_EQ(LoadModel(visual, res), c.loads) << c.name;
        EXPECT_EQ(visual.GetClassCount(), 0) << c.name;
        // Neither a refused load nor an accepted empty one may write to the folder.
        EXPECT_EQ(Snapshot(vcg), before) << c.name;
        if (c.loads)
            continue;
        ASSERT_EQ(host.messages.GetCount(), 1) << c.name;
        std::string message = host.messages.Get(0).GetBuffer();
        EXPECT_NE(message.find("source.dat"), std::string::npos) << message;
        // If a backup exists, the message must name it, so the user knows where the source can be
        // found.
        if (c.backup) {
            EXPECT_NE(message.find("source.bak"), std::string::npos) << message;
        }
    }
}

TEST(VisualStore, DocumentFileMustBeVersionOne)
{
    // No text at all, a wrong version, the right version in a wrong section, and the right version
    // outside any section. Each must be refused.
    const char* const documents[] = {"", "[main]\r\nversion=1.0.0.1\r\n", "[other]\r\nversion=1.0.0.0\r\n",
                                      "version=1.0.0.0\r\n"};
    const std::string res = MakeResFolder("document");
    // The source is valid, so only the document can decide the result.
    WriteFile(res + "vcg\\source.dat", Fixture("basic.src"));
    RecordingVisualHost host(res.c_str());
    for (const char* document : documents) {
        PVisual visual(&host);
        EXPECT_FALSE(LoadWithDocument(visual, document)) << document;
        EXPECT_EQ(visual.GetClassCount(), 0);
    }
    // The same folder with a right document loads, which shows that the refusals above came from
    // the document.
    PVisual visual(&host);
    EXPECT_TRUE(LoadWithDocument(visual, "[main]\r\nversion=1.0.0.0\r\n"));
    EXPECT_EQ(visual.GetClassCount(), 1);
}

TEST(VisualStore, DialogBlocksWithoutClassAreKeptAndClassesWithoutBlockGetNone)
{
    const std::string res = MakeResFolder("orphans");
    const std::string vcg = res + "vcg\\";
    WriteFile(vcg + "source.dat", Fixture("basic.src"));
    // "Gone" names no class; a line of "." ends a block; a cut last block
    // has no text to keep.
    WriteFile(vcg + "dialog.dat", "Gone\r\nkept line\r\n.\r\nCut\r\nno end");
    RecordingVisualHost host(res.c_str());
    PVisual visual(&host);
    ASSERT_TRUE(LoadModel(visual, res));
    ASSERT_EQ(visual.GetClassCount(), 1);
    // The source has the class Main but the file has no block for it, so its dialog text stays
    // empty.
    EXPECT_EQ(visual.GetClass(0)->GetDialogText().GetSize(), 0);
    ASSERT_TRUE(StoreModel(visual));
    // A class is written with a block even if it has no dialog text. The kept block follows it,
    // and the unfinished "Cut" is gone.
    EXPECT_EQ(ReadFile(vcg + "dialog.dat"), "Main\r\n.\r\nGone\r\nkept line\r\n.\r\n");
}

TEST(VisualStore, BrokenRoutineOpensWithItsLineAsComment)
{
    std::string source = Fixture("basic.src");
    const std::string good = "\ttotal=pA+pB\r\n";
    const size_t at = source.find(good);
    // Guards the replacement: if the fixture no longer had this line, nothing would be broken.
    ASSERT_NE(at, std::string::npos);
    source.replace(at, good.size(), "\ttotal=NoSuchFunction(pA)\r\n");
    const std::string res = MakeResFolder("broken");
    WriteFile(res + "vcg\\source.dat", source);
    RecordingVisualHost host(res.c_str());
    PVisual visual(&host);
    // One unreadable line does not refuse the load. The user gets an alert with class, routine and
    // text, and the model opens.
    ASSERT_TRUE(LoadModel(visual, res));
    std::string alerts;
    for (int i = 0; i < host.alerts.GetCount(); ++i)
        alerts += std::string(host.alerts.Get(i).GetBuffer()) + "\n";
    EXPECT_NE(alerts.find("Syntax Error: Main.Total: total=NoSuchFunction(pA)"), std::string::npos)
        << alerts;
    // The text of the line is kept behind "//=", so a save does not lose it.
    EXPECT_NE(Generate(visual).find("\t//=total=NoSuchFunction(pA)\r\n"), std::string::npos);
}

TEST(VisualStore, RoutineWithARefusedNameIsReported)
{
    const std::string res = MakeResFolder("refused-name");
    // A constant-like name and a global function's name: neither can be a
    // routine of the model, and the user learns that they are left out.
    WriteFile(res + "vcg\\source.dat",
              ReadFile(testpaths::DataDir() + "fixtures\\oneclass.src") +
                  "function Main.R()\r\n{\r\n\t// User\r\n}\r\n"
                  "function Main.StrToInt()\r\n{\r\n\t// User\r\n}\r\n");
    RecordingVisualHost host(res.c_str());
    PVisual visual(&host);
    ASSERT_TRUE(LoadModel(visual, res));
    // The load succeeds, with one alert for each routine left out, in the order of the source.
    ASSERT_EQ(host.alerts.GetCount(), 2);
    // The blank after the name keeps longer names that begin with the same letters from matching.
    EXPECT_NE(std::string(host.alerts.Get(0).GetBuffer()).find("Main.R "), std::string::npos);
    EXPECT_NE(std::string(host.alerts.Get(1).GetBuffer()).find("Main.StrToInt "), std::string::npos);
}

// Needs a disk small enough to be filled, and is skipped where there is none.
TEST(VisualStore, FullDiskLeavesEveryFileAsItWas)
{
    const std::string small = smalldisk::Folder();
    if (small.empty())
        GTEST_SKIP() << "no small disk (test.sh mounts one when run as root)";
    SDisk disk;
    const std::string root = small + "visual-full\\";
    // Removes what an interrupted earlier run may have left, including a filler that would still
    // occupy the disk.
    disk.DeleteFolder(root.c_str(), true);
    const std::string vcg = root + "res\\vcg\\";
    ASSERT_TRUE(disk.CreateFolder(vcg.c_str(), true));
    WriteFile(vcg + "source.dat", Fixture("basic.src"));
    WriteFile(vcg + "dialog.dat", DialogBlock("Main", 200 * 1024));
    RecordingVisualHost host((root + "res\\").c_str());
    PVisual visual(&host);
    ASSERT_TRUE(LoadModel(visual, root + "res\\"));
    ASSERT_EQ(visual.GetClassCount(), 1);
    const auto before = Snapshot(vcg);
    // The 64 KB left cannot hold a new copy of the 200 KB dialog file, so the save fails while
    // writing. The disk is filled only after the load and the snapshot, once all files are in
    // place.
    ASSERT_TRUE(smalldisk::FillLeaving(root + "filler.bin", 64 * 1024));
    EXPECT_FALSE(StoreModel(visual));
    // The filler lies outside the vcg folder and so does not appear in the snapshot.
    disk.DeleteFile((root + "filler.bin").c_str());
    EXPECT_EQ(Snapshot(vcg), before);
    disk.DeleteFolder(root.c_str(), true);
}

// Unlike a bad line of code, which becomes a comment, a local variable of an unknown class makes
// the whole load fail.
TEST(VisualStore, LocalOfAnUnknownClassRefusesTheLoad)
{
    const std::string res = MakeResFolder("unknown-local");
    WriteFile(res + "vcg\\source.dat",
              ReadFile(testpaths::DataDir() + "fixtures\\oneclass.src") +
                  "function Main.Run()\r\n{\r\n\tNoSuchClass m_thing new\r\n\t// User\r\n}\r\n");
    RecordingVisualHost host(res.c_str());
    PVisual visual(&host);
    EXPECT_FALSE(LoadModel(visual, res));
    // The source does hold a class, but a refused load must not leave a half-read model behind.
    EXPECT_EQ(visual.GetClassCount(), 0);
    // There may be several messages; the last one has to name the unknown class.
    ASSERT_GE(host.messages.GetCount(), 1);
    EXPECT_NE(std::string(host.messages.Get(host.messages.GetCount() - 1).GetBuffer())
                  .find("NoSuchClass"),
              std::string::npos);
}

namespace {

const char* const kStoreFixtures[] = {"basic.src",  "constants.src", "disabled.src",
                                      "empty.src",  "events.src",    "oneclass.src",
                                      "operators.src", "run.src",    "twoclasses.src"};

// Replaces each CR LF pair by the given end and copies everything else, a lone CR or LF included.
// With "\n", "a\r\nb" becomes "a\nb".
std::string WithLineEnds(const std::string& text, const char* end)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += end;
            // Steps over the LF, which belongs to the pair just replaced.
            ++i;
            continue;
        }
        out += text[i];
    }
    return out;
}

// What a load produced, copied out so that it outlives the host and the model.
struct StoreLoad
{
    bool loaded = false;
    std::string model;
    std::vector<std::string> messages;
    bool stored = false;
};

// Writes the source into a fresh folder with an empty dialog.dat and loads it. The model text is
// taken only after a successful load and is empty otherwise.
StoreLoad LoadStore(const std::string& name, const std::string& source)
{
    const std::string res = MakeResFolder(name);
    WriteFile(res + "vcg\\source.dat", source);
    WriteFile(res + "vcg\\dialog.dat", "");
    RecordingVisualHost host(res.c_str());
    PVisual visual(&host);
    StoreLoad load;
    load.loaded = LoadModel(visual, res);
    load.model = load.loaded ? ModelText(visual) : "";
    for (int i = 0; i < host.messages.GetCount(); ++i)
        load.messages.push_back(host.messages.Get(i).GetBuffer());
    return load;
}

}  // namespace

// A store whose line ends became LF opens as the same model it was.
TEST(VisualStore, AStoreWithLfLineEndsLoadsTheSameModel)
{
    for (const char* fixture : kStoreFixtures) {
        const std::string source = Fixture(fixture);
        // A fixture without CR LF would make both stores identical, and the comparison would prove
        // nothing.
        ASSERT_NE(source.find("\r\n"), std::string::npos) << fixture;
        StoreLoad crlf = LoadStore("lf-crlf", source);
        StoreLoad lf = LoadStore("lf-lf", WithLineEnds(source, "\n"));
        // The CR LF load is the reference, so the test stops if it fails. The LF load is then held
        // against it in result, model and messages.
        ASSERT_TRUE(crlf.loaded) << fixture;
        EXPECT_TRUE(lf.loaded) << fixture;
        EXPECT_EQ(lf.model, crlf.model) << fixture;
        EXPECT_EQ(lf.messages, crlf.messages) << fixture;
    }
}

// A store that holds code but yields no class (cut before its first class,
// line ends of a kind the reader does not take) is refused with one
// message, and no later save writes the empty model over it or its backup.
TEST(VisualStore, AStoreWithCodeButNoClassIsRefusedAndNeverSavedOver)
{
    for (const char* fixture : kStoreFixtures) {
        const std::string source = Fixture(fixture);
        const size_t firstClass = source.find("\r\nobject ");
        // A fixture without a class has nothing to cut; its case is checked after the loop.
        if (firstClass == std::string::npos)
            continue;
        // The added 2 keeps the line end in front of "object", so the banner ends with a complete
        // line.
        const std::string banner = source.substr(0, firstClass + 2);
        // A class line cut off after its first word, the functions without their class, and the
        // whole source with bare CR line ends. The second cut needs a "function " after the first
        // class in each fixture used, since substr throws if find has no result.
        const std::string cuts[] = {
            banner + "object",
            banner + source.substr(source.find("function ", firstClass)),
            WithLineEnds(source, "\r"),
        };
        for (const std::string& cut : cuts) {
            const std::string res = MakeResFolder("noclass");
            const std::string vcg = res + "vcg\\";
            WriteFile(vcg + "source.dat", cut);
            // The full source serves as the backup, so a save that wrongly went ahead would show
            // in source.bak as well as in source.dat.
            WriteFile(vcg + "source.bak", source);
            WriteFile(vcg + "dialog.dat", "");
            const auto before = Snapshot(vcg);
            RecordingVisualHost host(res.c_str());
            PVisual visual(&host);
            EXPECT_FALSE(LoadModel(visual, res)) << fixture << " " << cut.size();
            EXPECT_EQ(visual.GetClassCount(), 0) << fixture;
            EXPECT_EQ(host.messages.GetCount(), 1) << fixture << " " << cut.size();
            // The refusal must outlast the load: a later save of the same object fails too,
            // instead of storing the empty model.
            EXPECT_FALSE(StoreModel(visual)) << fixture;
            EXPECT_EQ(Snapshot(vcg), before) << fixture;
        }
    }
    // The store of an empty model holds its banner only: it opens, empty.
    StoreLoad empty = LoadStore("noclass-empty", Fixture("empty.src"));
    EXPECT_TRUE(empty.loaded);
    // An empty project is a valid state, so it must open without a message.
    EXPECT_TRUE(empty.messages.empty());
}
