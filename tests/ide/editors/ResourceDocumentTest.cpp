// The IDE's resource documents once the program has installed the maker of
// the resource editors: identifier tables, dialogs, pictures and waves open
// in their editors, load and save through the document, and a file that
// does not read or a save that fails leaves no damage behind.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "FakeIdeHost.h"
#include "PDialogEditor.h"
#include "PDoc.h"
#include "PIdEditor.h"
#include "PMenuEditor.h"
#include "PModuleControls.h"
#include "PPreference.h"
#include "PResourceEditors.h"
#include "PWaveEditor.h"
#include "RealInput.h"
#include "RecordingWnd.h"
#include "SDialogEditor.h"
#include "SFileMem.h"
#include "SImage.h"
#include "SImageEditor.h"
#include "SResource.h"
#include "SResourceEntries.h"
#include "SdkFixture.h"
#include "SdkMessages.h"
#include "ToolboxProbe.h"
#include "TestPaths.h"

namespace {

// Opens identifier, dialog, picture, wave, menu, tool-bar and image-list files through PDoc and
// checks both the editor windows and the bytes on disk. A test writes its file with Fixture, opens
// it with Open, which passes the three parent windows and the fake host, then edits, saves and
// reads the file back. The page window records change notices, which tells loading from editing.
// The editor maker is shared by all documents through PDoc, so it is set before each test and
// taken away after it. ReadFile gives an empty string for a file it cannot open.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    // An earlier run may have left the file read-only, as the failed-save test makes it, and then
    // the stream could not open it.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    // The unnamed stream is destroyed at the end of the statement, so the bytes are flushed and
    // the file is closed before a document opens it.
    std::ofstream(path.c_str(), std::ios::binary) << bytes;
}

// Appends the low byte first, as RIFF files need: 836 in 4 bytes is 0x0344 and becomes 44 03 00
// 00.
void PutLe(std::string* bytes, uint32_t value, int size)
{
    for (int i = 0; i < size; i++)
        bytes->push_back(char((value >> (8 * i)) & 0xFF));
}

// A mono 16-bit wave of frames samples, a rising ramp.
std::string WaveBytes(uint32_t frames)
{
    std::string bytes = "RIFF";
    // The RIFF size leaves out the first 8 bytes: 400 frames give 36 + 800 = 836 in a file of 844
    // bytes, with the samples starting at byte 44.
    PutLe(&bytes, 36 + frames * 2, 4);
    bytes += "WAVEfmt ";
    PutLe(&bytes, 16, 4);
    PutLe(&bytes, 1, 2);
    PutLe(&bytes, 1, 2);
    // These fields must agree: 8000 frames a second of 2 bytes each make 16000 bytes a second,
    // with a block size of 2 and 16 bits a sample.
    PutLe(&bytes, 8000, 4);
    PutLe(&bytes, 16000, 4);
    PutLe(&bytes, 2, 2);
    PutLe(&bytes, 16, 2);
    bytes += "data";
    PutLe(&bytes, frames * 2, 4);
    // Neighbouring samples differ by 7, so a cut at the wrong frame shows up in the bytes. The
    // ramp rises up to frame 4681 (32767) and would wrap after it.
    for (uint32_t i = 0; i < frames; i++)
        PutLe(&bytes, uint32_t(int16_t(i * 7)) & 0xFFFF, 2);
    return bytes;
}

// The designer writes the text itself, so it is already in the form a save gives and can be
// compared byte for byte after loading and saving.
std::string DialogBytes()
{
    SDialogEditor designer;
    designer.Reset(true);
    designer.NewDocument();
    SDialogEditor::_SCtrl button;
    button.Kind = KIND_BUTTON;
    button.Name = "OK";
    designer.AddControl(&button, true, true, false);
    SFileMem stream;
    designer.Save(&stream);
    stream.Begin();
    SString text = stream.Read(-1);
    return std::string(text.GetBuffer(), size_t(text.GetLength()));
}

// Encodes a small one-colour picture in memory. The string is built with an explicit length
// because PNG data holds zero bytes.
std::string PictureBytes()
{
    SImage picture;
    picture.Create(8, 6, PixelFormat32bppARGB);
    picture.Fill(RGB(0, 128, 255));
    SFileMem stream;
    picture.Save(&stream, IMAGE_PNG, 0);
    stream.Begin();
    SString text = stream.Read(-1);
    return std::string(text.GetBuffer(), size_t(text.GetLength()));
}

// The documents are locals of the test bodies, so they are gone before TearDown destroys the
// windows they were opened in.
class ResourceDocumentTest : public SdkTest {
protected:
    void SetUp() override
    {
        SdkTest::SetUp();
        // The module set is kept between reads, so a set read by an earlier test must not decide
        // which control kinds this one sees.
        PModuleControls::Refresh();
        host.preferences = &preferences;
        // The three windows stand side by side with 20 pixels between them, so none covers another
        // where a test sends real clicks.
        RECT frame = {20, 20, 620, 520};
        ASSERT_TRUE(page.Create(WS_POPUP | WS_VISIBLE, "page", 0, &frame, nullptr, nullptr, 0,
                                GetModuleHandleA(nullptr)));
        RECT left = {640, 20, 840, 520};
        ASSERT_TRUE(properties.Create(WS_POPUP | WS_VISIBLE, "properties", 0, &left, nullptr, nullptr, 0,
                                      GetModuleHandleA(nullptr)));
        RECT right = {860, 20, 1060, 520};
        ASSERT_TRUE(tools.Create(WS_POPUP | WS_VISIBLE, "tools", 0, &right, nullptr, nullptr, 0,
                                 GetModuleHandleA(nullptr)));
        PDoc::SetResourceEditorMaker(&makers);
        folder = testpaths::TempDir() + "resdocs\\";
        // The result is not checked, since the folder may exist from an earlier run.
        CreateDirectoryA(folder.c_str(), nullptr);
    }
    void TearDown() override
    {
        // PDoc holds a pointer to a member of this fixture, so it must be cleared before the
        // fixture is destroyed.
        PDoc::SetResourceEditorMaker(nullptr);
        tools.Destroy();
        properties.Destroy();
        page.Destroy();
        SdkTest::TearDown();
    }
    // Writes over a file of the same name left by an earlier run, so each test starts from the
    // bytes it gives.
    std::string Fixture(const char* name, const std::string& bytes)
    {
        std::string path = folder + name;
        WriteFile(path, bytes);
        return path;
    }
    bool Open(PDoc* document, int kind, const std::string& path)
    {
        return document->Open(kind, "title", path.c_str(), page.GetHandle(), properties.GetHandle(),
                              tools.GetHandle(), &host);
    }

    idefakes::FakeIdeHost host;
    PPreference preferences;
    PResourceEditors makers;
    RecordingWnd page;  // counts the change notices of its editor
    SWnd properties;
    SWnd tools;
    std::string folder;
};

TEST_F(ResourceDocumentTest, EachResourceKindOpensInItsEditor)
{
    std::string idText = PIdEditor::FormatRow({"ID_OK", "1", false}) + "\r\n";
    struct Row {
        int kind;
        const char* file;
        std::string bytes;
        // Decides which of the checks in the loop apply: with an editor, the document is no
        // placeholder and can be saved. All seven rows set it.
        bool editor;
    } rows[] = {
        {DOC_ID, "a.id", idText, true},
        {DOC_DIALOG, "d.dlg", DialogBytes(), true},
        {DOC_IMAGE, "p.png", PictureBytes(), true},
        {DOC_WAVE, "w.wav", WaveBytes(400), true},
        {DOC_MENU, "m.mnu", "MIVOKA MENU 1.0.0.0\r\n\r\n[]\r\ncount=0\r\n", true},
        {DOC_TOOLBAR, "t.tlb", "MIVOKA TOOLBAR 1.0.0.0\r\n\r\n[]\r\nheight=16\r\nwidth=16\r\ncount=0\r\n", true},
        {DOC_IMAGELIST, "l.img", "MIVOKA IMAGELIST 1.0.0.0\r\n\r\n[]\r\nalpha=0\r\nwidth=16\r\nheight=16\r\ncount=0\r\n\r\n",
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        std::string path = Fixture(row.file, row.bytes);
        PDoc document;
        ASSERT_TRUE(Open(&document, row.kind, path));
        EXPECT_EQ(document.IsPlaceholder(), !row.editor);
        EXPECT_EQ(document.CanSave(), row.editor);
        EXPECT_EQ(document.GetResourceEditor() != nullptr, row.editor);
        ASSERT_NE(document.GetWnd(), nullptr);
        EXPECT_TRUE(document.GetWnd()->IsVisible());
        // Loading is no change.
        EXPECT_EQ(page.Count(SWM_NOTIFY_PARENT), 0);
        // The notice count is not reset between rows, so a notice sent by an earlier row's save
        // would fail the check above in the next row.
        if (row.editor) {
            EXPECT_TRUE(document.Save());
            // Pictures and waves only have to save here; the bytes of a saved wave are compared in
            // the wave test below.
            if (row.kind != DOC_IMAGE && row.kind != DOC_WAVE) {
                EXPECT_EQ(ReadFile(path), row.bytes) << "load then save keeps every byte";
            }
        }
        document.Close();
    }
}

TEST_F(ResourceDocumentTest, AFileThatDoesNotReadOpensNoDocument)
{
    // The files fail in different ways: a dialog with an unknown version line, a menu that
    // announces three items and lists none, a tool-bar file with a dialog's first line, an empty
    // image list.
    struct Row {
        int kind;
        const char* file;
        std::string bytes;
    } rows[] = {
        {DOC_DIALOG, "bad.dlg", "MIVOKA DIALOG 9\r\nrubbish"},
        {DOC_IMAGE, "bad.png", "not a picture"},
        {DOC_WAVE, "bad.wav", "RIFF\x10\0\0\0WAVEfmt "},
        {DOC_MENU, "bad.mnu", "MIVOKA MENU 1.0.0.0\r\n\r\n[]\r\ncount=3\r\n"},
        {DOC_TOOLBAR, "bad.tlb", "MIVOKA DIALOG 1.0.0.0\r\n"},
        {DOC_IMAGELIST, "bad.img", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        std::string path = Fixture(row.file, row.bytes);
        PDoc document;
        EXPECT_FALSE(Open(&document, row.kind, path));
        // A failed Open must leave the document empty, with no window and no editor, so that Save
        // has nothing to write over the unreadable file.
        EXPECT_EQ(document.GetWnd(), nullptr);
        EXPECT_EQ(document.GetResourceEditor(), nullptr);
        EXPECT_FALSE(document.Save());
        EXPECT_EQ(ReadFile(path), row.bytes);
    }
    PDoc missing;
    EXPECT_FALSE(Open(&missing, DOC_ID, folder + "missing.id"));
}

TEST_F(ResourceDocumentTest, AFailedSaveReportsItAndLeavesTheFile)
{
    // The row is built by the editor's own formatter, so the expected file below needs no
    // knowledge of the row layout.
    std::string original = PIdEditor::FormatRow({"ID_OK", "1", false}) + "\r\n";
    std::string path = Fixture("locked.id", original);
    PDoc document;
    ASSERT_TRUE(Open(&document, DOC_ID, path));
    PIdEditor* editor = static_cast<PIdEditor*>(document.GetWnd());
    // Adds a second row, saved at the end as ID_ with the value 2 after the 1 of ID_OK, and sends
    // exactly one change notice.
    editor->InsertIdentifier();
    EXPECT_EQ(page.Count(SWM_NOTIFY_PARENT), 1);

    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(document.Save());
    // Lifted again at once, as the last save of this test has to write to the same file.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadFile(path), original);

    // Rename changes where the next save goes, here to a path that cannot be written.
    document.Rename(SString("Z:\\dev\\full"), SString("full"));
    EXPECT_FALSE(document.Save());
    document.Rename(SString(path.c_str()), SString("locked.id"));
    EXPECT_TRUE(document.Save());
    // The inserted row is still there after two failed saves, so a failure costs the user no
    // edits.
    EXPECT_EQ(ReadFile(path), original + PIdEditor::FormatRow({"ID_", "2", false}) + "\r\n");
}

TEST_F(ResourceDocumentTest, TheWaveDocumentEditsWithoutASoundDevice)
{
    std::string path = Fixture("edit.wav", WaveBytes(400));
    PDoc document;
    ASSERT_TRUE(Open(&document, DOC_WAVE, path));
    PWaveEditor* editor = static_cast<PWaveEditor*>(document.GetWnd());
    ASSERT_TRUE(editor->HasSound());
    EXPECT_EQ(editor->GetSound()->GetLength(), 400u);
    // The level meter stands along the right edge of the page.
    RECT pageRect, waveRect;
    page.GetClientRect(&pageRect);
    GetClientRect(editor->GetHandle(), &waveRect);
    // A page 600 pixels wide leaves 560 for the wave and 40 for the meter.
    EXPECT_EQ(waveRect.right, pageRect.right - 40);
    // The second number is a length: frames 100 to 199 are selected, and Delete leaves 300 of the
    // 400.
    editor->SetSelection(100, 100);
    document.Delete();
    EXPECT_EQ(page.Count(SWM_NOTIFY_PARENT), 1);
    ASSERT_TRUE(document.Save());
    // The samples are the first hundred and the last two hundred.
    std::string saved = ReadFile(path);
    // The samples begin 8 bytes after this tag, behind the tag itself and the 4-byte size.
    size_t data = saved.find("data");
    ASSERT_NE(data, std::string::npos);
    // At 2 bytes a frame, the first 100 frames are 200 bytes from byte 44, and frames 200 to 399
    // are 400 bytes from byte 44 + 400.
    EXPECT_EQ(saved.substr(data + 8), WaveBytes(400).substr(44, 200) + WaveBytes(400).substr(44 + 400, 400));
    document.Close();
    PDoc again;
    ASSERT_TRUE(Open(&again, DOC_WAVE, path));
    EXPECT_EQ(static_cast<PWaveEditor*>(again.GetWnd())->GetSound()->GetLength(), 300u);
    // What it wrote it reads and writes again unchanged.
    ASSERT_TRUE(again.Save());
    EXPECT_EQ(ReadFile(path), saved);
}

TEST_F(ResourceDocumentTest, TheDialogDocumentsPanelsFollowItsTab)
{
    std::string path = Fixture("panels.dlg", DialogBytes());
    PDoc document;
    ASSERT_TRUE(Open(&document, DOC_DIALOG, path));
    PDialogEditor* editor = static_cast<PDialogEditor*>(document.GetWnd());
    ASSERT_NE(editor->GetPropertySheet(), nullptr);
    ASSERT_NE(editor->GetToolbox(), nullptr);
    // The one control is the OK button that DialogBytes puts in.
    EXPECT_EQ(editor->GetControlCount(), 1);
    document.Activate(false);
    EXPECT_FALSE(editor->GetToolbox()->IsVisible());
    EXPECT_FALSE(editor->GetPropertySheet()->IsVisible());
    document.Activate(true);
    EXPECT_TRUE(editor->GetToolbox()->IsVisible());
    // The designer reads the project's pictures through the host's package.
    SResource package;
    package.SetFolder(folder.c_str());
    ASSERT_TRUE(package.AddEntry("panels.dlg"));
    SFileMem entry;
    // The file is on disk and in the package, but the host does not know the package yet. Once it
    // does, the same call succeeds without reopening the document, so the host is asked at each
    // read.
    EXPECT_FALSE(editor->GetResources()->ReadEntry("panels.dlg", &entry)) << "no project, no package";
    host.resources = &package;
    ASSERT_TRUE(editor->GetResources()->ReadEntry("panels.dlg", &entry));
    EXPECT_EQ(entry.GetSize(), int(DialogBytes().size()));
    // A name that was not added to the package is not found.
    EXPECT_FALSE(editor->GetResources()->ReadEntry("other.png", &entry));
    // The package is declared after the document and destroyed before it, so the host must not
    // keep pointing to it.
    host.resources = nullptr;
    // The document hands preference changes on.
    preferences.grid = false;
    document.ApplyPreferences(&preferences);
    // Button 0 of group 3 shows the grid setting, which was switched off above.
    EXPECT_FALSE(editor->GetToolbox()->IsButtonChecked(3, 0));
}

}  // namespace

// The menu, tool-bar and image-list documents put their property panel in
// the main window's properties page, shown only while their tab is current.
TEST_F(ResourceDocumentTest, APanelEditorsPropertiesFollowItsTab)
{
    std::string path = Fixture("panel.mnu", "MIVOKA MENU 1.0.0.0\r\n\r\n[]\r\ncount=0\r\n");
    PDoc document;
    ASSERT_TRUE(Open(&document, DOC_MENU, path));
    PMenuEditor* editor = static_cast<PMenuEditor*>(document.GetWnd());
    SPropertyCtrl* panel = editor->GetPropertyCtrl();
    ASSERT_NE(panel, nullptr);
    // The editor itself lies in the page, but its panel is a child of the properties window, so
    // hiding the one does not hide the other and Activate has to do it.
    EXPECT_EQ(panel->GetParent(), properties.GetHandle());
    document.Activate(false);
    EXPECT_FALSE(panel->IsVisible());
    document.Activate(true);
    EXPECT_TRUE(panel->IsVisible());
    document.Close();
}

// The sample's dialog in the dialog editor as a user sees it: every button
// of the toolbox shows its own tile of its group's strip (221 to 224, in
// group order), and a click on "Check" and then on the dialog places a
// check box there.
TEST_F(ResourceDocumentTest, TheToolboxShowsEveryTileAndPlacesTheClickedKind)
{
    std::string dialog = ReadFile(testpaths::DataDir() + "..\\..\\..\\samples\\sample\\res\\dialog\\main.dlg");
    // ReadFile gives an empty string for a missing file, so a wrong path stops the test here.
    ASSERT_FALSE(dialog.empty());
    PDoc document;
    // The document opens a copy in the temporary folder and leaves the sample's own file alone.
    ASSERT_TRUE(Open(&document, DOC_DIALOG, Fixture("main.dlg", dialog)));
    PDialogEditor* editor = static_cast<PDialogEditor*>(document.GetWnd());
    SPanelCtrl* toolbox = editor->GetToolbox();
    ASSERT_NE(toolbox, nullptr);
    // Every layout command enabled: two controls selected.
    editor->SelectAll();
    // The button states have to be brought in line with the new selection, and the pump lets the
    // toolbox repaint before its pixels are compared.
    editor->RefreshToolbox();
    realinput::Pump(100);

    const int shown = toolboxprobe::ExpectEveryButtonShowsItsTile(toolbox, "dialog-toolbox.png");
    EXPECT_GE(shown, 36 + 14 + 3) << "buttons enabled";

    // A user's clicks: the Check tool, then an empty place of the dialog.
    int checks = 0;
    // The sample may hold check boxes of its own, so the test compares the counts before and after
    // the click.
    for (int i = 0; i < editor->GetControlCount(); i++)
        checks += editor->GetControl(i)->Kind == KIND_CHECK;
    const RECT& checkButton = toolbox->FindButton(0, KIND_CHECK)->rect;
    // The middle of the button, in the toolbox's client coordinates; the real click needs it as a
    // screen position.
    POINT tool = {(checkButton.left + checkButton.right) / 2, (checkButton.top + checkButton.bottom) / 2};
    ClientToScreen(toolbox->GetHandle(), &tool);
    realinput::RealClick(tool);
    realinput::Pump(100);
    // The tool must still be chosen when the second click arrives, or that click would not place a
    // check box.
    EXPECT_TRUE(toolbox->IsButtonChecked(0, KIND_CHECK));
    // The dialog's top-left corner lies right of and below the rulers.
    POINT place = {22 + 40, 22 + 64};
    // The point (62, 86) of the editor lies 40 pixels right of and 64 below the corner of the
    // dialog, past the 22 pixels of the rulers.
    ClientToScreen(editor->GetHandle(), &place);
    realinput::RealClick(place);
    realinput::Pump(100);
    int checksAfter = 0;
    for (int i = 0; i < editor->GetControlCount(); i++)
        checksAfter += editor->GetControl(i)->Kind == KIND_CHECK;
    EXPECT_EQ(checksAfter, checks + 1) << "a check box was placed";
    // Taken before Close, while the editor's window still exists.
    pictureprobe::CaptureClient(editor->GetHandle(), testpaths::TempDir() + "dialog-check-placed.png");
    document.Close();
}
