// Predefined-code files as the dialog writes and reads them, and the dialog
// over a scratch user folder: pieces in subfolders act on their own files,
// New File twice, Rename, Delete, a damaged file, a read-only file.
#include <gtest/gtest.h>

#include <fstream>

#include "DialogDriver.h"
#include "FakeIdeHost.h"
#include "PDlgVcgPreCode.h"
#include "SComboCtrl.h"
#include "SDisk.h"
#include "SVersettaCtrl.h"
#include "SdkFixture.h"
#include "TestFiles.h"

using namespace dialogtest;

namespace {

using testfiles::ReadAll;
using testfiles::WriteAll;

// The first line of a valid piece file. After it come the name, the number of objects, one line
// per object, and then the code as raw text up to the end of the file. Lines are separated by CR
// LF.
const std::string kHeader = "MIVOKA VCGPRECODE 1.0.0.0\r\n";

TEST(PreCodeFile, WrittenBytes)
{
    // Object lines are trimmed, runs of blanks and tabs shrink to one blank, and lines with
    // nothing left are dropped before counting. "Integer\t\tk" followed by a line of blanks is
    // therefore written with a count of 1. Name and code are written unchanged, so a CR LF at the
    // end of the code survives.
    const struct {
        const char* what;
        const char* name;
        const char* objects;
        const char* code;
        std::string bytes;
    } cases[] = {
        {"objects normalised, empty lines left out", "Loop", "Integer  i\r\n\r\n   String   s", "",
         kHeader + "Loop\r\n2\r\nInteger i\r\nString s\r\n"},
        {"an empty last code line ends the file with CR LF", "n", "", "a = 1\r\n", kHeader + "n\r\n0\r\na = 1\r\n"},
        {"a single code line has no line end", "n", "", "a = 1", kHeader + "n\r\n0\r\na = 1"},
        {"the name keeps its blanks", "  Lead", "", "", kHeader + "  Lead\r\n0\r\n"},
        {"a new piece", "", "", "", kHeader + "\r\n0\r\n"},
        {"tabs between words become one blank", "t", "Integer\t\tk\r\n \t \r\n", "x",
         kHeader + "t\r\n1\r\nInteger k\r\nx"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PDlgVcgPreCode::FormatPiece(c.name, c.objects, c.code), c.bytes) << c.what;
}

TEST(PreCodeFile, ReadBack)
{
    // The count in the file is a limit, not a promise: 99999999 with one object line yields one
    // object, and -5 yields none, so the following "x" is code. Just the CR LF pair ends a line; a
    // single CR or LF disappears, turning "Int\neger\r i" into "Integer i". A different header
    // rejects the file, while the bare header reads as an empty piece.
    const struct {
        const char* what;
        std::string bytes;
        bool ok;
        const char* name;
        std::vector<std::string> objects;
        const char* code;
    } cases[] = {
        {"round trip", kHeader + "  Lead\r\n2\r\nInteger i\r\nString s\r\na = 1\r\nb = 2",
         true, "  Lead", {"Integer i", "String s"}, "a = 1\r\nb = 2"},
        {"a code line end is kept", kHeader + "n\r\n0\r\na = 1\r\n", true, "n", {}, "a = 1\r\n"},
        {"a count beyond the file", kHeader + "n\r\n99999999\r\nInteger i\r\n", true, "n", {"Integer i"}, ""},
        {"a negative count", kHeader + "n\r\n-5\r\nx", true, "n", {}, "x"},
        {"lone CR and LF are dropped", kHeader + "n\r\n1\r\nInt\neger\r i\r\nc\nd", true, "n", {"Integer i"}, "cd"},
        {"no header", "MIVOKA VCGPRECODE 2\r\nn\r\n0\r\n", false, "", {}, ""},
        {"empty file", "", false, "", {}, ""},
        {"header only", kHeader, true, "", {}, ""},
    };
    for (const auto& c : cases) {
        PPreCodePiece piece;
        ASSERT_EQ(PDlgVcgPreCode::ParsePiece(c.bytes, &piece), c.ok) << c.what;
        // For a rejected file the contents of the piece are not checked.
        if (!c.ok)
            continue;
        EXPECT_EQ(Text(piece.name), c.name) << c.what;
        std::vector<std::string> objects;
        for (int i = 0; i < piece.objects.GetCount(); i++)
            objects.push_back(Text(piece.objects.Get(i)));
        EXPECT_EQ(objects, c.objects) << c.what;
        EXPECT_EQ(Text(piece.code), c.code) << c.what;
    }
}

// Runs the real dialog against a scratch program folder with three files: a complete piece, an
// empty-bodied one in a subfolder and a damaged one. A test passes its actions to Run as steps,
// which work on the controls by name, and then checks the files left on disk.
class PreCodeDialogTest : public SdkTest {
protected:
    void SetUp() override
    {
        SdkTest::SetUp();
        InstallDialogBuilder();
        RecordBoxes();
        // The host's folder has to be set before Run creates the dialog, so that the dialog works
        // on the scratch files.
        host.programFolder = testpaths::TempDir() + "pc_prog\\";
        folder = host.programFolder + "VCG\\UserPreCode\\";
        // An aborted earlier run may have left this file read-only, which would keep Windows from
        // deleting it with the folder.
        disk.SetAttribute((folder + "alpha.pc").c_str(), 0);
        disk.DeleteFolder(host.programFolder.c_str(), true);
        disk.CreateFolder((folder + "sub").c_str(), true);
        WriteAll(folder + "alpha.pc", kHeader + "  Alpha\r\n1\r\nInteger i\r\na = 1");
        WriteAll(folder + "sub\\beta.pc", kHeader + "Beta\r\n0\r\n");
        WriteAll(folder + "broken.pc", "not a piece");
    }
    void TearDown() override
    {
        // The read-only test leaves the attribute set; it is cleared here so that the scratch
        // folder can be deleted later.
        disk.SetAttribute((folder + "alpha.pc").c_str(), 0);
        SdkTest::TearDown();
    }

    int Run(std::vector<Step> steps)
    {
        SFilePath file;
        // These are EXPECTs because gtest's ASSERT macros return without a value and do not
        // compile in a function returning int.
        EXPECT_TRUE(OpenDialogFile(146, &file));
        EXPECT_TRUE(dialog.Create(&file, nullptr));
        return RunScripted(&dialog, [this] { return dialog.Run(); }, std::move(steps));
    }

    SComboCtrl* Files() { return static_cast<SComboCtrl*>(dialog.GetControlByName("CB_FILE")); }
    SWnd* Control(const char* name) { return dialog.GetControlByName(name); }
    void Select(const char* name)
    {
        for (int i = 0; i < Files()->GetCount(); i++) {
            if (Files()->GetItemText(i) == name)
                Files()->SetCurSel(i);
        }
        // Windows sends no CBN_SELCHANGE when a program changes the selection, so the notification
        // is sent by hand; without it the dialog would not load the chosen piece. A name missing
        // from the list leaves the selection as it was.
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(Files()->GetId(), CBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(Files()->GetHandle()));
    }
    std::vector<std::string> Items()
    {
        std::vector<std::string> items;
        for (int i = 0; i < Files()->GetCount(); i++)
            items.push_back(Text(Files()->GetItemText(i)));
        return items;
    }

    // The host is declared before the dialog, which receives its address, so it is built first and
    // destroyed last.
    idefakes::FakeIdeHost host;
    PDlgVcgPreCode dialog{&host};
    SDisk disk;
    std::string folder;
};

TEST_F(PreCodeDialogTest, PiecesActOnTheirOwnFiles)
{
    // Filled inside the steps and compared after the dialog has closed.
    std::vector<std::string> first, afterNew;
    bool brokenDisabled = false;
    int result = Run({
        [&] {
            // The first entry is selected on opening and its piece is already in the fields, with
            // the leading blanks of the name kept.
            first = Items();
            EXPECT_EQ(Text(Files()->GetSelectedText()), "alpha");
            EXPECT_EQ(Text(Control("EDIT_NAME")->GetText()), "  Alpha");
            EXPECT_EQ(Text(static_cast<SVersettaCtrl*>(Control("EDIT_OBJ"))->GetAllText()), "Integer i");
            EXPECT_EQ(Text(static_cast<SVersettaCtrl*>(Control("EDIT_CODE"))->GetAllText()), "a = 1");
            Select("beta");
            EXPECT_EQ(Text(Control("EDIT_FILE")->GetText()), "beta");
            // Typing saves at once; there is no save button to press. The next step finds the new
            // name in the file in the subfolder.
            Type(Control("EDIT_NAME"), "Beta two");
        },
        [&] {
            EXPECT_EQ(ReadAll(folder + "sub\\beta.pc"), kHeader + "Beta two\r\n0\r\n");
            EXPECT_FALSE(disk.IsExist((folder + "beta.pc").c_str())) << "saved where it lives";
            // A colon is not allowed in a Windows file name, so the rename must leave the old file
            // in place.
            Type(Control("EDIT_FILE"), "bad:name");
            Click(Control("BTN_RENAME"));
            EXPECT_TRUE(disk.IsFile((folder + "sub\\beta.pc").c_str())) << "an invalid name changes nothing";
            Type(Control("EDIT_FILE"), "gamma");
            Click(Control("BTN_RENAME"));
        },
        [&] {
            // The renamed file stays in its subfolder and stays selected, so the next edit goes to
            // the new path.
            EXPECT_TRUE(disk.IsFile((folder + "sub\\gamma.pc").c_str()));
            EXPECT_EQ(Text(Files()->GetSelectedText()), "gamma");
            Type(Control("EDIT_NAME"), "Gamma");
            EXPECT_EQ(ReadAll(folder + "sub\\gamma.pc"), kHeader + "Gamma\r\n0\r\n");
            Click(Control("BTN_DELETE"));
        },
        [&] {
            EXPECT_FALSE(disk.IsExist((folder + "sub\\gamma.pc").c_str()));
            EXPECT_TRUE(disk.IsFile((folder + "alpha.pc").c_str()));
            Click(Control("BTN_NEW"));
            // The second click must not overwrite new.pc from the first one; it has to find
            // another free name.
            Click(Control("BTN_NEW"));
            afterNew = Items();
            Select("broken");
            // A file that cannot be parsed locks its fields and the delete button, which keeps an
            // edit from replacing its contents.
            brokenDisabled = !Control("EDIT_NAME")->IsEnabled() && !Control("EDIT_CODE")->IsEnabled() &&
                             !Control("BTN_DELETE")->IsEnabled();
            dialog.SendMessage(WM_CLOSE, 0, 0);
        },
    });
    EXPECT_EQ(result, -1);
    EXPECT_EQ(first, (std::vector<std::string>{"alpha", "beta", "broken"}));
    // Three pieces at the start, less the deleted one, plus two new ones make 4.
    EXPECT_EQ(afterNew.size(), 4u) << "alpha, broken and the two new pieces";
    EXPECT_EQ(ReadAll(folder + "new.pc"), kHeader + "\r\n0\r\n");
    SStringArray made;
    disk.Find(&made, (folder + "new*.pc").c_str(), SDisk::FILES);
    EXPECT_EQ(made.GetCount(), 2) << "the second New File takes another free name";
    EXPECT_TRUE(brokenDisabled);
    EXPECT_EQ(ReadAll(folder + "broken.pc"), "not a piece") << "a damaged file is not rewritten";
    // Neither the refused name, the deletion nor the damaged file brings up a message box.
    EXPECT_TRUE(g_boxes.empty());
}

TEST_F(PreCodeDialogTest, ReadOnlyFileIsReportedOnce)
{
    // The file can still be read and shown, but each save fails. Without the attribute the rest of
    // the test would prove nothing, hence the ASSERT.
    ASSERT_TRUE(disk.SetAttribute((folder + "alpha.pc").c_str(), SDisk::ATTRIBUTE_READONLY));
    int result = Run({
        [&] {
            // Three edits follow, each trying to save. The first failure shows the box and later
            // ones are just counted, so typing is not interrupted at every key.
            Type(Control("EDIT_NAME"), "One");
            Type(Control("EDIT_NAME"), "Two");
            static_cast<SVersettaCtrl*>(Control("EDIT_CODE"))->InsertText("b = 2");
            dialog.SendMessage(WM_CLOSE, 0, 0);
        },
    });
    EXPECT_EQ(result, -1);
    EXPECT_EQ(g_boxes, (std::vector<std::string>{"Predefined Code: The predefined code could not be saved."}));
    EXPECT_GE(dialog.GetReportedFailures(), 2) << "every edit tried to save";
    // A failed save must leave the old bytes whole, neither emptied nor partly written.
    EXPECT_EQ(ReadAll(folder + "alpha.pc"), kHeader + "  Alpha\r\n1\r\nInteger i\r\na = 1");
}

}  // namespace
