// The dialog text format: byte-exact round trips of fixture dialogs, the
// reader's failure rules and its tolerance of odd but valid lines, and saving
// through a temporary file.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "ColorValue.h"
#include "DesignerFiles.h"
#include "SDialogEditor.h"
#include "SFileMem.h"

namespace {

// The first empty string is the line after the version header, the last one the line that ends the
// record. The space after the last style name belongs to the format, so trimming it would break
// the exact comparisons.
const char* const kNewDocument[] = {
    "MIVOKA DIALOG 1.0.0.0",
    "",
    "[DIALOG]",
    "ID=0",
    "NAME=DIALOG",
    "CAPTION=Dialog",
    "FONT=, 0, 0",
    "POSITION=0 0 520 340",
    "STYLE=WS_VISIBLE WS_BORDER WS_CAPTION WS_SYSMENU WS_MAXIMIZEBOX WS_MINIMIZEBOX WS_SIZEBOX ",
    "EXSTYLE=",
    "BACKCOLOR=#FF000000",
    "TEXTCOLOR=#FF000000",
    "TRANSPARENT=0",
    "ISLOCKED=0",
    "",
};

std::string NewDocumentText()
{
    std::string text;
    for (const char* line : kNewDocument)
        text += std::string(line) + "\r\n";
    return text;
}

// A dialog record followed by the given lines.
std::string WithControl(std::initializer_list<const char*> lines)
{
    // An empty string at the end of the list gives the empty line that closes a record; the text
    // before it already ends with the dialog's own.
    return NewDocumentText() + Lines(lines);
}

}  // namespace

TEST(DialogTextFormat, NewDocumentIsWrittenExactly)
{
    SDialogEditor designer;
    designer.Reset(true);
    designer.NewDocument();
    EXPECT_EQ(SaveText(designer), NewDocumentText());
}

TEST(DialogTextFormat, FixturesRoundTripByteForByte)
{
    for (const char* name : {"every-kind.dlg", "edge-values.dlg"}) {
        std::string original = ReadFixture(name);
        // An unreadable fixture would otherwise show up only as a failed load, so it is caught
        // here by name.
        ASSERT_FALSE(original.empty()) << name;
        SDialogEditor designer;
        ASSERT_TRUE(LoadText(designer, original)) << name;
        // Starts as false, so the check below passes only if saving reports success itself.
        bool ok = false;
        EXPECT_EQ(SaveText(designer, &ok), original) << name;
        EXPECT_TRUE(ok) << name;
    }
}

TEST(DialogTextFormat, FixtureCoversEveryKindAndKeepsForeignKeys)
{
    SDialogEditor designer;
    ASSERT_TRUE(LoadText(designer, ReadFixture("every-kind.dlg")));
    // The dialog's kind is the one not found among the controls. The fixture holds the others in
    // order, so the control at index 0 has kind 1 and so on. It also uses the kind as identifier
    // for the controls looked up below.
    ASSERT_EQ(designer.GetControlCount(), KIND_COUNT - 1);
    for (int i = 0; i < designer.GetControlCount(); ++i)
        EXPECT_EQ(designer.GetControl(i)->Kind, i + 1);
    SDialogEditor::_SCtrl* ext = designer.FindControlById(KIND_EXTERN);
    ASSERT_NE(ext, nullptr);
    // Keys the format does not know are kept as properties, with their case, their inner spaces
    // and any later "=" in the value.
    EXPECT_STREQ(ext->GetProperty("GAUGE_LABEL").GetBuffer(), "a = b");
    EXPECT_STREQ(ext->GetProperty("Gauge Mixed Key").GetBuffer(), "ok");
    SDialogEditor::_SCtrl* label = designer.FindControlById(KIND_LABEL);
    ASSERT_NE(label, nullptr);
    EXPECT_STREQ(label->FontName.GetBuffer(), "Courier New");
    EXPECT_EQ(label->FontStyle, 14u);
    EXPECT_EQ(label->BackColor, 0x000080FFu);  // #FF8000, orange
    // Values are not trimmed, so a leading space belongs to the caption.
    EXPECT_STREQ(label->Caption.GetBuffer(), " Leading space");
    EXPECT_STREQ(designer.FindControlById(KIND_BUTTON)->Caption.GetBuffer(), "&OK = yes");
}

TEST(DialogTextFormat, ColourTexts)
{
    struct Case {
        // With a top byte of 0 the text is red, green, blue, while the value holds red in its
        // lowest byte: 0x000080FF becomes "#FF8000". With any other top byte all eight digits are
        // written in the value's own order, as in "#FE00000F".
        uint32_t value;
        const char* text;
    } written[] = {
        {0x000080FF, "#FF8000"}, {0xFF000000, "#FF000000"}, {0xFE00000F, "#FE00000F"}, {0, "#000000"},
        {0x00FFFFFF, "#FFFFFF"}, {0x01000000, "#01000000"},
    };
    for (const Case& c : written)
        EXPECT_STREQ(ColorValueToText(c.value).GetBuffer(), c.text);
    // Seven characters are read as red, green, blue and nine as the plain value; other lengths
    // give 0. The first character is not looked at, so "x0080ff" works. Each pair is read up to
    // its first bad digit: "Fz" gives 0x0F for blue, hence 0x000F0000, and "zz" gives 0.
    Case read[] = {
        {0x00FF0000, "#0000FF"}, {0x00FF00FF, "#00FF00FF"}, {0x00FF8000, "x0080ff"}, {0, "#FFF"},
        {0, ""},                 {0, "#FF0000000"},         {0x000F0000, "#0000Fz"}, {0, "#zz0000"},
    };
    for (const Case& c : read)
        EXPECT_EQ(TextToColorValue(SString(c.text)), c.value) << "text '" << c.text << "'";
}

// Several cases fail only after the dialog record has been read without trouble, so the reader has
// to drop what it already holds. An extra empty line fails because a record header is expected in
// its place.
TEST(DialogTextFormat, LoadFailuresLeaveAnEmptyDocument)
{
    const std::string good = NewDocumentText();
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty stream", ""},
        {"header in lower case", "mivoka dialog 1.0.0.0\r\n\r\n"},
        {"header with a trailing space", "MIVOKA DIALOG 1.0.0.0 \r\n\r\n"},
        {"lines ended by LF alone", "MIVOKA DIALOG 1.0.0.0\n\n[DIALOG]\nID=0\n\n"},
        {"unknown kind", WithControl({"[KNOB]", "ID=1", ""})},
        {"space after the bracket", WithControl({"[ BUTTON]", "ID=1", ""})},
        {"key line without =", WithControl({"[BUTTON]", "ID 1", ""})},
        {"extra empty line between records", good + Lines({"", "[BUTTON]", "ID=1", ""})},
        {"extra empty line at the end", good + "\r\n"},
    };
    for (const Case& c : cases) {
        // A new designer for each case keeps a document left by one failure from hiding in the
        // next.
        SDialogEditor designer;
        EXPECT_FALSE(LoadText(designer, c.text)) << c.what;
        EXPECT_EQ(designer.GetDialogRecord(), nullptr) << c.what;
        EXPECT_EQ(designer.GetControlCount(), 0) << c.what;
        EXPECT_FALSE(designer.IsDocumentOpen()) << c.what;
    }
    SDialogEditor designer;
    designer.Reset(true);
    EXPECT_FALSE(designer.Load(nullptr));
}

TEST(DialogTextFormat, LenientLines)
{
    SDialogEditor designer;
    // header lines lose their first and last characters unseen; case ignored
    ASSERT_TRUE(LoadText(designer, WithControl({"(button)", "NAME= OK", "ID =4", "=ignored", "POSITION=1 2 3",
                                                 "FONT=Arial, 9", "ID=3", "ID=12abc", "TRANSPARENT=-5", ""})));
    ASSERT_EQ(designer.GetControlCount(), 1);
    SDialogEditor::_SCtrl* r = designer.GetControl(0);
    EXPECT_EQ(r->Kind, KIND_BUTTON);
    EXPECT_STREQ(r->Name.GetBuffer(), " OK");
    EXPECT_EQ(r->Id, 12) << "the last ID line counts, read up to its first non-digit";
    EXPECT_STREQ(r->GetProperty("ID ").GetBuffer(), "4") << "a key with a space is a property";
    EXPECT_EQ(r->X, 10) << "three numbers leave the position alone";
    EXPECT_EQ(r->Width, 150);
    EXPECT_TRUE(r->FontName.IsEmpty()) << "two font parts leave the font alone";
    // The switch is stored as 1 for any number other than 0, here -5.
    EXPECT_EQ(r->Transparent, 1);

    // the first record is the dialog whatever its header says
    ASSERT_TRUE(LoadText(designer, Lines({"MIVOKA DIALOG 1.0.0.0", "anything", "[EDIT]", "ID=5", ""})));
    EXPECT_EQ(designer.GetDialogRecord()->Kind, KIND_DIALOG);
    EXPECT_EQ(designer.GetDialogRecord()->IsDialog, 1);

    // the two header lines alone make an open document without a dialog
    ASSERT_TRUE(LoadText(designer, Lines({"MIVOKA DIALOG 1.0.0.0", ""})));
    EXPECT_TRUE(designer.IsDocumentOpen());
    EXPECT_EQ(designer.GetDialogRecord(), nullptr);
    // Starts as true, so saving has to clear it to report the failure.
    bool ok = true;
    SaveText(designer, &ok);
    EXPECT_FALSE(ok) << "a designer without a dialog record cannot be saved";

    // a record may end at the end of the data without its empty line
    ASSERT_TRUE(LoadText(designer, NewDocumentText() + "[LIST]\r\nID=9"));
    EXPECT_EQ(designer.GetControl(0)->Id, 9);
}

TEST(DialogTextFormat, DuplicateIdentifiersAndNames)
{
    SDialogEditor designer;
    // Records are settled in file order without looking ahead. The second button finds 3 and "Go"
    // taken and gets the lowest free identifier, 1, and the name BUTTON1. Both were meant for the
    // edit, which in turn becomes 2 and EDIT1.
    ASSERT_TRUE(LoadText(designer, WithControl({"[BUTTON]", "ID=3", "NAME=Go", "", "[BUTTON]", "ID=3", "NAME=Go",
                                                 "", "[EDIT]", "ID=1", "NAME=BUTTON1", ""})));
    ASSERT_EQ(designer.GetControlCount(), 3);
    EXPECT_EQ(designer.GetControl(0)->Id, 3);
    EXPECT_EQ(designer.GetControl(1)->Id, 1);
    EXPECT_STREQ(designer.GetControl(1)->Name.GetBuffer(), "BUTTON1");
    EXPECT_EQ(designer.GetControl(2)->Id, 2) << "1 was taken by the renumbered button";
    EXPECT_STREQ(designer.GetControl(2)->Name.GetBuffer(), "EDIT1");
}

TEST(DialogTextFormat, SavedFilesReplaceTheOldOneOnlyWhenComplete)
{
    std::string path = testpaths::TempDir() + "saved.dlg";
    {
        std::ofstream old(path, std::ios::binary);
        old << "old content";
    }
    SDialogEditor designer;
    designer.Reset(true);
    ASSERT_FALSE(designer.SaveFile(path.c_str())) << "no document";
    std::ifstream kept(path, std::ios::binary);
    std::string keptText((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    EXPECT_EQ(keptText, "old content");
    // Windows can refuse to replace or delete a file that is still open, so each reader is closed
    // before the next step.
    kept.close();

    designer.NewDocument();
    ASSERT_TRUE(designer.SaveFile(path.c_str()));
    std::ifstream saved(path, std::ios::binary);
    std::string savedText((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_EQ(savedText, NewDocumentText());
    saved.close();
    // A missing folder is not created; saving reports failure.
    EXPECT_FALSE(designer.SaveFile((testpaths::TempDir() + "no such folder\\x.dlg").c_str()));
    std::remove(path.c_str());
}

TEST(DialogTextFormat, WriterStopsAtARecordOfNoKind)
{
    SDialogEditor designer;
    ASSERT_TRUE(LoadText(designer, WithControl({"[BUTTON]", "ID=1", "", "[EDIT]", "ID=2", ""})));
    // A number that belongs to no kind has no header text to write. It is set after loading
    // because the reader would reject such a record.
    designer.GetControl(0)->Kind = 36;
    EXPECT_EQ(SDialogEditor::WriteRecord(&designer, designer.GetControl(0), nullptr), 0);
    bool ok = true;
    std::string text = SaveText(designer, &ok);
    EXPECT_FALSE(ok);
    // The valid edit behind the bad record is missing too: the writer ends there and does not skip
    // to the next record. Callers must therefore check the result, as the text alone looks like a
    // complete document.
    EXPECT_EQ(text, NewDocumentText()) << "the records before it are written";
}
