// The project tree in a main window under Xvfb: the kind nodes, the files
// of each kind (hidden ones only in the resource list), New File of every
// kind written exactly, the name a second new file gets, renaming to good
// and bad names, deleting, importing over an open file, and opening.
#include <gtest/gtest.h>
#include <windows.h>

#include <deque>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "PDoc.h"
#include "PProject.h"
#include "PResourceCtrl.h"
#include "PWndApp.h"
#include "SDialogEditor.h"
#include "SDisk.h"
#include "SFileMem.h"
#include "SMessageBox.h"
#include "SVersettaCtrl.h"
#include "SdkStartup.h"
#include "TestPaths.h"
#include "TestFiles.h"
#include "TestText.h"

namespace {

using mainwindow::Pump;
using testfiles::ReadAll;
using testfiles::WriteAll;

using testtext::Text;

// Answers for the coming message boxes, taken from the front; a test queues them before the call
// that will ask.
std::deque<int> g_answers;
std::vector<std::string> g_boxes;
// Stands in for the message box, which would otherwise wait for a user. It records every text, so
// that tests can count the boxes, and gives the next queued answer.
int FakeBox(HWND owner, const char* text, const char* caption, UINT type)
{
    g_boxes.push_back(text ? text : "");
    // With nothing queued the answer is No, so a question a test did not expect never confirms an
    // action.
    if (g_answers.empty())
        return IDNO;
    int answer = g_answers.front();
    g_answers.pop_front();
    return answer;
}

std::vector<std::string> g_started;
// Records the path and reports success without starting anything.
bool FakeShellStart(const char* path, const char*)
{
    g_started.push_back(path ? path : "");
    return true;
}

// Makes an empty project on disk and returns the path of its file. The resource folder goes to res
// with a closing backslash, so that tests can append names such as "source\a.src" directly.
std::string MakeProject(const std::string& name, std::string* res)
{
    std::string folder = testpaths::TempDir() + name + "\\";
    SDisk disk;
    // Removes what an earlier run left behind; an old new.png, for instance, would change the name
    // the next new image gets.
    disk.DeleteFolder(folder.c_str(), true);
    disk.CreateFolder((folder + "res").c_str(), true);
    *res = folder + "res\\";
    WriteAll(folder + name + ".mvk",
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<xml><general><version value=\"1.0.0.0\"/>"
             "</general><application><name value=\"" + name + "\"/></application><versions>"
             "<version><name value=\"Version1\"/></version><default value=\"Version1\"/></versions></xml>\r\n");
    return folder + name + ".mvk";
}

// The labels of the direct children in the order shown; a null node gives the roots of the tree.
std::vector<std::string> Children(STreeCtrl* tree, HTREEITEM node)
{
    std::vector<std::string> names;
    for (HTREEITEM item = tree->GetChildItem(node); item; item = tree->GetNextSibling(item))
        names.push_back(Text(tree->GetItemText(item)));
    return names;
}

class ResourceTreeTest : public mainwindow::MainWindowFixture {
protected:
    // The fakes are installed and emptied before the window opens, so that a box raised during
    // opening is already answered by them. The tree exists only once the window does, which is why
    // a failed OpenWindow must end the set-up here.
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        SetSdkMessageBoxFunction(FakeBox);
        SetShellStartFunction(FakeShellStart);
        g_boxes.clear();
        g_answers.clear();
        g_started.clear();
        ASSERT_NO_FATAL_FAILURE(OpenWindow());
        tree = app->GetResourceCtrl();
        tree->SetDeleteConfirmation(false);
    }
    // Closing the window may ask about edited documents. Replacing the queue makes the answer No,
    // even if a test left an unused Yes behind.
    void TearDown() override
    {
        g_answers.assign(20, IDNO);
        MainWindowFixture::TearDown();
    }
    // Makes and opens a project of the given name and sets res to its resource folder. Each test
    // uses a name of its own, so their folders stay apart.
    void Open(const std::string& name)
    {
        ASSERT_TRUE(app->OpenProject(MakeProject(name, &res).c_str()));
    }

    PResourceCtrl* tree = nullptr;
    // Ends in a backslash; empty until Open has run.
    std::string res;
};

}  // namespace

TEST_F(ResourceTreeTest, TheTreeHasTheVisualCodeNodeAndThirteenKinds)
{
    STreeCtrl* view = tree->GetTree();
    std::vector<std::string> roots = Children(view, nullptr);
    const std::vector<std::string> expected = {"Visual Code", "ID", "Source", "Dialog", "Menu", "Tool Bar",
                                               "Image", "Image List", "Wave", "Sound", "Table", "Text",
                                               "Binary", "DLL"};
    EXPECT_EQ(roots, expected);
    EXPECT_TRUE(tree->IsVisualCodeNode(tree->FindVisualCodeNode()));
    EXPECT_TRUE(tree->IsKindItem(tree->GetKindItem(RESOURCE_DLL)));
    EXPECT_EQ(tree->GetKindItem(-1), nullptr);
    // A kind can be found by its name, "IMAGELIST", or by the label of its node, and the label is
    // matched without regard to case. Anything unknown gives -1.
    EXPECT_EQ(PResourceCtrl::FindKind("IMAGELIST"), RESOURCE_IMAGELIST);
    EXPECT_EQ(PResourceCtrl::FindKind("nokind"), -1);
    EXPECT_EQ(PResourceCtrl::FindKindByLabel("tool bar"), RESOURCE_TOOLBAR);
    EXPECT_EQ(PResourceCtrl::GetDocumentKind(RESOURCE_BINARY), DOC_BINARY);
    // A DLL has no editor, so there is no document kind for it.
    EXPECT_EQ(PResourceCtrl::GetDocumentKind(RESOURCE_DLL), -1);
    // No project: no folders, nothing listed.
    EXPECT_EQ(Text(tree->GetKindFolder(RESOURCE_SOURCE)), "");
    SStringArray files;
    EXPECT_EQ(tree->ListFiles(&files, -1), 0);
}

TEST_F(ResourceTreeTest, NewFileWritesEachKindsTemplate)
{
    Open("TreeNew");
    // The expected dialog text comes from the dialog editor itself: a new document saved to
    // memory. The test thus follows the editor if its empty dialog changes.
    SDialogEditor designer;
    designer.Reset(true);
    designer.NewDocument();
    SFileMem dialog;
    ASSERT_TRUE(designer.Save(&dialog));
    std::string dialogText(static_cast<const char*>(dialog.GetData()), size_t(dialog.GetSize()));
    struct Golden {
        int kind;
        const char* file;
        std::string content;  // empty with size -1: checked by prefix below
    };
    // Each row gives the kind, the file expected below the resource folder and its exact bytes. In
    // the ID row the name takes 10 characters and the blanks 39, so the value stands in column 50.
    const Golden golden[] = {
        {RESOURCE_ID, "id\\new.id", "ID_EXAMPLE" + std::string(39, ' ') + "1\r\n"},
        {RESOURCE_SOURCE, "source\\new.src", ""},
        {RESOURCE_DIALOG, "dialog\\new.dlg", dialogText},
        {RESOURCE_MENU, "menu\\new.mnu", "MIVOKA MENU 1.0.0.0\r\n[]\r\ncount=0\r\n"},
        {RESOURCE_TOOLBAR, "toolbar\\new.tlb", "MIVOKA TOOLBAR 1.0.0.0\r\n[]\r\nwidth=16\r\nheight=16\r\ncount=0\r\n"},
        {RESOURCE_IMAGELIST, "imagelist\\new.img", "MIVOKA IMAGELIST 1.0.0.0\r\n[]\r\nalpha=1\r\ncount=1\r\n"},
        {RESOURCE_TEXT, "text\\new.txt", ""},
        {RESOURCE_BINARY, "binary\\new.bin", ""},
    };
    for (const Golden& g : golden) {
        SCOPED_TRACE(g.file);
        HTREEITEM item = tree->NewFile(g.kind);
        ASSERT_NE(item, nullptr);
        // The item gives the full path, while the resource list keeps the name relative to the
        // resource folder, with the kind's folder in front.
        EXPECT_EQ(Text(tree->GetItemPath(item)), res + g.file);
        EXPECT_EQ(ReadAll(res + g.file), g.content);
        EXPECT_TRUE(tree->GetResources()->HasEntry(g.file));
    }
    // The comparison above only shows that the file equals the editor's output; this pins the
    // header line itself. Searching backwards from position 0 can match only at the very start, so
    // it is a test for a prefix.
    EXPECT_EQ(ReadAll(res + "dialog\\new.dlg").rfind("MIVOKA DIALOG 1.0.0.0", 0), 0u);

    // The picture: PNG, 300 x 300; the sound: 44-byte RIFF WAVE, PCM mono
    // 16-bit 44100 Hz without data; the table: the table writer's header.
    ASSERT_NE(tree->NewFile(RESOURCE_IMAGE), nullptr);
    std::string png = ReadAll(res + "image\\new.png");
    // Keeps the two substr calls below within the data.
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // Width and height follow the signature and the head of the first chunk, most significant byte
    // first: 01 2C is 256 + 44 = 300. The length is passed along because the text contains zero
    // bytes, at which a plain literal would end.
    EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x01\x2c\0\0\x01\x2c", 8));
    ASSERT_NE(tree->NewFile(RESOURCE_WAVE), nullptr);
    std::string wave = ReadAll(res + "wave\\new.wav");
    ASSERT_EQ(wave.size(), 44u);
    EXPECT_EQ(wave.substr(0, 4), "RIFF");
    EXPECT_EQ(wave.substr(8, 8), "WAVEfmt ");
    // WAVE numbers have the low byte first: format 1 is PCM, followed by one channel.
    EXPECT_EQ(wave.substr(20, 4), std::string("\x01\0\x01\0", 4));
    // 44 AC with the low byte first is 0xAC44, which is 44100.
    EXPECT_EQ(wave.substr(24, 4), std::string("\x44\xac\0\0", 4));
    EXPECT_EQ(wave.substr(34, 2), std::string("\x10\0", 2));
    // The data chunk is present with a length of 0, so the header's 44 bytes are the whole file.
    EXPECT_EQ(wave.substr(36, 8), std::string("data\0\0\0\0", 8));
    ASSERT_NE(tree->NewFile(RESOURCE_TABLE), nullptr);
    EXPECT_EQ(ReadAll(res + "table\\new.tbl").rfind("MIVOKA TABLE 1.0.0.0", 0), 0u);

    // Sound and DLL offer none; New File is grey on them and their files.
    EXPECT_EQ(tree->NewFile(RESOURCE_SOUND), nullptr);
    EXPECT_EQ(tree->NewFile(RESOURCE_DLL), nullptr);
    // The menu's state is worked out for the item passed in, so UpdateMenu has to come before each
    // group of checks.
    tree->UpdateMenu(tree->GetKindItem(RESOURCE_SOUND));
    EXPECT_TRUE(tree->GetMenu()->IsDisabled(100));
    EXPECT_TRUE(tree->GetMenu()->IsDisabled(104));
    // A text file can be made, so New File is offered; command 103, which edits a label, stays
    // grey because a kind node cannot be renamed.
    tree->UpdateMenu(tree->GetKindItem(RESOURCE_TEXT));
    EXPECT_FALSE(tree->GetMenu()->IsDisabled(100));
    EXPECT_TRUE(tree->GetMenu()->IsDisabled(103));
}

TEST_F(ResourceTreeTest, ASecondNewImageGetsANumberedName)
{
    Open("TreeTwice");
    HTREEITEM first = tree->NewFile(RESOURCE_IMAGE);
    HTREEITEM second = tree->NewFile(RESOURCE_IMAGE);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(Text(tree->GetTree()->GetItemText(first)), "new.png");
    std::string name = Text(tree->GetTree()->GetItemText(second));
    EXPECT_NE(name, "new.png");
    // Only the start "new" and the ending are checked, which leaves the form of the number open.
    EXPECT_EQ(name.rfind("new", 0), 0u);
    EXPECT_EQ(name.substr(name.size() - 4), ".png");
    // More than the 8 bytes of the PNG signature, so the second file really has a picture in it.
    EXPECT_GT(ReadAll(res + "image\\" + name).size(), 8u);
    EXPECT_EQ(tree->GetTree()->GetChildCount(tree->GetKindItem(RESOURCE_IMAGE), false), 2);
}

TEST_F(ResourceTreeTest, HiddenFilesAreListedButNotShown)
{
    Open("TreeHidden");
    WriteAll(res + "source\\shown.src", "");
    WriteAll(res + "source\\hidden.src", "");
    WriteAll(res + "source\\other.txt", "");
    SDisk disk;
    ASSERT_TRUE(disk.SetAttribute((res + "source\\hidden.src").c_str(), SDisk::ATTRIBUTE_HIDDEN));
    // The count takes in the hidden file but not other.txt, whose extension does not belong to the
    // source kind.
    EXPECT_EQ(tree->RefreshKind(RESOURCE_SOURCE), 2);
    EXPECT_EQ(Children(tree->GetTree(), tree->GetKindItem(RESOURCE_SOURCE)), std::vector<std::string>{"shown.src"});
    SStringArray names;
    tree->ListResourceNames(&names);
    EXPECT_EQ(names.GetCount(), 2);
    EXPECT_TRUE(tree->GetResources()->HasEntry("source\\hidden.src"));
    // The window and the tree share one list object, so a change made through the tree is seen by
    // the window at once.
    EXPECT_EQ(app->GetProjectResources(), tree->GetResources());
    SStringArray files;
    // ListFiles follows what the tree shows and gives full paths, so it leaves out the hidden file
    // that ListResourceNames includes.
    EXPECT_EQ(tree->ListFiles(&files, RESOURCE_SOURCE), 1);
    EXPECT_EQ(Text(files.Get(0)), res + "source\\shown.src");
    // Refreshing again adds no entry twice.
    tree->RefreshAll();
    EXPECT_EQ(tree->GetResources()->GetEntryCount(), 2);
}

TEST_F(ResourceTreeTest, RenameTakesOnlyAFreePlainName)
{
    Open("TreeRename");
    WriteAll(res + "source\\a.src", "a");
    WriteAll(res + "source\\taken.src", "t");
    tree->RefreshKind(RESOURCE_SOURCE);
    // The file is open during the renames, so that the end of the test can check that its document
    // moves along.
    ASSERT_TRUE(app->OpenDocument(DOC_SOURCE, (res + "source\\a.src").c_str()));
    struct Case {
        const char* name;
        bool renamed;
    };
    // The refused names are one already taken, those that would leave the kind's folder or name a
    // drive, and the empty one. The good name has to come last, because every row starts from
    // a.src and that file is gone after it.
    const Case cases[] = {{"taken.src", false}, {"..\\x.src", false}, {"a\\b.src", false}, {"", false},
                          {"..", false},        {"c:x.src", false},   {"b.src", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HTREEITEM item = tree->FindFileItem(RESOURCE_SOURCE, c.renamed ? "a.src" : "a.src");
        ASSERT_NE(item, nullptr);
        g_boxes.clear();
        EXPECT_EQ(tree->RenameFile(item, c.name, true), c.renamed);
        // A refusal tells the user in exactly one box; a successful rename says nothing.
        EXPECT_EQ(g_boxes.size(), c.renamed ? 0u : 1u);
    }
    SDisk disk;
    EXPECT_FALSE(disk.IsFile((res + "source\\a.src").c_str()));
    EXPECT_EQ(ReadAll(res + "source\\b.src"), "a");
    EXPECT_EQ(ReadAll(res + "source\\taken.src"), "t");
    // Where "..\x.src" would have landed, one folder above the sources.
    EXPECT_FALSE(disk.IsFile((res + "x.src").c_str()));
    EXPECT_TRUE(tree->GetResources()->HasEntry("source\\b.src"));
    EXPECT_FALSE(tree->GetResources()->HasEntry("source\\a.src"));
    EXPECT_NE(tree->FindFileItem(RESOURCE_SOURCE, "b.src"), nullptr);
    // The open document followed the file.
    EXPECT_EQ(app->FindDocument((res + "source\\b.src").c_str()), 0);
    EXPECT_EQ(Text(app->GetDocumentStrip()->GetTabText(0)), "b.src");
}

// Editing a file's label selects its name without the extension; kind nodes
// are not edited.
TEST_F(ResourceTreeTest, EditingALabelSelectsTheNameBeforeTheLastDot)
{
    Open("TreeEditLabel");
    WriteAll(res + "source\\two.parts.src", "a");
    tree->RefreshKind(RESOURCE_SOURCE);
    STreeCtrl* control = tree->GetTree();
    HTREEITEM item = tree->FindFileItem(RESOURCE_SOURCE, "two.parts.src");
    ASSERT_NE(item, nullptr);
    // Command 103 works on the selected item, so the selection has to come first.
    control->SelectItem(item);
    tree->OnCommand(103);
    Pump();
    HWND edit = (HWND)control->SendMessage(TVM_GETEDITCONTROL);
    ASSERT_NE(edit, nullptr);
    // The answer holds the selection; Wine maps the pointer form through the
    // ANSI conversion of the whole text.
    LRESULT selection = SendMessageA(edit, EM_GETSEL, 0, 0);
    // The low word is the start of the selection and the high word its end. In "two.parts.src" the
    // last dot is at position 9, so both parts before it are selected.
    EXPECT_EQ(LOWORD(selection), 0);
    EXPECT_EQ(HIWORD(selection), 9) << "two.parts";
    // TRUE cancels the edit, so the file keeps its name.
    control->SendMessage(TVM_ENDEDITLABELNOW, TRUE);
    Pump();

    // Sent straight to the control, past the menu in which the command is grey, so that the
    // refusal must come from the handling of the edit itself.
    control->SendMessage(TVM_EDITLABELA, 0, (LPARAM)tree->GetKindItem(RESOURCE_SOURCE));
    Pump();
    EXPECT_EQ((HWND)control->SendMessage(TVM_GETEDITCONTROL), nullptr) << "a kind node keeps its label";
}

TEST_F(ResourceTreeTest, DeleteRemovesTheFileItsEntryAndItsDocument)
{
    Open("TreeDelete");
    WriteAll(res + "text\\gone.txt", "text");
    tree->RefreshKind(RESOURCE_TEXT);
    ASSERT_TRUE(app->OpenDocument(DOC_TEXT, (res + "text\\gone.txt").c_str()));
    // Typing makes the document modified, the case in which closing it would normally raise a
    // question.
    static_cast<SVersettaCtrl*>(app->GetDoc(0)->GetWnd())->InsertText("more ");
    Pump();
    ASSERT_TRUE(app->IsDocumentModified(0));
    // A kind node is no file.
    EXPECT_FALSE(tree->DeleteFile(tree->GetKindItem(RESOURCE_TEXT), true));
    EXPECT_EQ(tree->GetTree()->GetChildCount(tree->GetKindItem(RESOURCE_TEXT), false), 1);
    g_boxes.clear();
    EXPECT_TRUE(tree->DeleteFile(tree->FindFileItem(RESOURCE_TEXT, "gone.txt"), true));
    // The file is to go anyway, so its edited document closes without asking whether to save.
    EXPECT_TRUE(g_boxes.empty());
    SDisk disk;
    EXPECT_FALSE(disk.IsFile((res + "text\\gone.txt").c_str()));
    EXPECT_FALSE(tree->GetResources()->HasEntry("text\\gone.txt"));
    EXPECT_EQ(tree->FindFileItem(RESOURCE_TEXT, "gone.txt"), nullptr);
    EXPECT_EQ(app->GetDocumentCount(), 0);
}

TEST_F(ResourceTreeTest, ImportAsksBeforeReplacingAndRefusesOverAnEditedDocument)
{
    Open("TreeImport");
    std::string source = testpaths::TempDir() + "import.txt";
    WriteAll(source, "imported");
    WriteAll(res + "text\\import.txt", "old");
    tree->RefreshKind(RESOURCE_TEXT);
    // The target exists, so the import has to ask; No leaves the old text in place.
    g_answers = {IDNO};
    EXPECT_FALSE(tree->ImportFile(RESOURCE_TEXT, source.c_str()));
    EXPECT_EQ(ReadAll(res + "text\\import.txt"), "old");
    ASSERT_TRUE(app->OpenDocument(DOC_TEXT, (res + "text\\import.txt").c_str()));
    static_cast<SVersettaCtrl*>(app->GetDoc(0)->GetWnd())->InsertText("x");
    Pump();
    g_boxes.clear();
    // A Yes is ready, yet the import must still fail: the open document has unsaved text that
    // replacing the file would put at odds with the disk. One box appears and no second one
    // follows.
    g_answers = {IDYES};
    EXPECT_FALSE(tree->ImportFile(RESOURCE_TEXT, source.c_str()));
    EXPECT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(ReadAll(res + "text\\import.txt"), "old");
    // With the edited document gone, the same import and the same answer go through.
    app->RemoveDocument(0);
    g_answers = {IDYES};
    EXPECT_TRUE(tree->ImportFile(RESOURCE_TEXT, source.c_str()));
    EXPECT_EQ(ReadAll(res + "text\\import.txt"), "imported");
    // Replacing a file keeps its one item and does not add a second.
    EXPECT_EQ(tree->GetTree()->GetChildCount(tree->GetKindItem(RESOURCE_TEXT), false), 1);
    // The kind asked for decides the folder, not the extension: a .txt file is taken as a binary
    // and listed under binary.
    EXPECT_TRUE(tree->ImportFile(RESOURCE_BINARY, source.c_str()));
    EXPECT_TRUE(tree->GetResources()->HasEntry("binary\\import.txt"));
}

TEST_F(ResourceTreeTest, OpenItemOpensOrSelectsTheDocument)
{
    Open("TreeOpen");
    WriteAll(res + "text\\one.txt", "1");
    WriteAll(res + "text\\two.txt", "2");
    WriteAll(res + "dll\\x.dll", "MZ");
    tree->RefreshAll();
    tree->OpenItem(tree->FindFileItem(RESOURCE_TEXT, "one.txt"));
    tree->OpenItem(tree->FindFileItem(RESOURCE_TEXT, "two.txt"));
    ASSERT_EQ(app->GetDocumentCount(), 2);
    // The file is already open, so the count stays at 2 and the strip goes back from the second
    // document to the first, at index 0.
    tree->OpenItem(tree->FindFileItem(RESOURCE_TEXT, "one.txt"));
    EXPECT_EQ(app->GetDocumentCount(), 2);
    EXPECT_EQ(app->GetDocumentStrip()->GetCurrentDocIndex(), 0);
    // Neither a DLL nor a kind node has a document to open, so both calls must leave the count as
    // it is.
    tree->OpenItem(tree->FindFileItem(RESOURCE_DLL, "x.dll"));
    tree->OpenItem(tree->GetKindItem(RESOURCE_TEXT));
    EXPECT_EQ(app->GetDocumentCount(), 2);
    // The folder command opens the kind folder in the shell.
    tree->GetTree()->SelectItem(tree->GetKindItem(RESOURCE_TEXT));
    // Command 106 acts on the selected node and passes on the folder with its closing backslash.
    tree->OnCommand(106);
    ASSERT_EQ(g_started.size(), 1u);
    EXPECT_EQ(g_started[0], res + "text\\");
}

namespace {

std::vector<std::string> g_propertiesAsked;
// Stands in for the properties dialog and notes each call as one text: "open " or "none " for the
// state of the project it was given, then the resource name.
void RecordProperties(PProject* project, HWND owner, const char* resourceName)
{
    g_propertiesAsked.push_back(std::string(project && project->IsOpen() ? "open " : "none ") +
                                (resourceName ? resourceName : ""));
}

TEST_F(ResourceTreeTest, PropertiesOfAFileGoToTheInstalledRunner)
{
    Open("TreeProperties");
    HTREEITEM image = tree->NewFile(RESOURCE_IMAGE);
    ASSERT_NE(image, nullptr);
    // First without a runner: even a file that could have properties leaves the command grey.
    tree->UpdateMenu(image);
    EXPECT_TRUE(tree->GetMenu()->IsDisabled(102)) << "no runner installed";

    g_propertiesAsked.clear();
    // The runner is set for the class and not for one tree, so it would outlast this test. It is
    // taken out again right after the command, before the last check.
    PResourceCtrl::SetPropertiesRunner(RecordProperties);
    tree->UpdateMenu(tree->GetKindItem(RESOURCE_IMAGE));
    EXPECT_TRUE(tree->GetMenu()->IsDisabled(102)) << "a kind node has no properties";
    // Installing a runner does not refresh the menu, and its last update was for the kind node, so
    // it is worked out again for the image.
    tree->UpdateMenu(image);
    EXPECT_FALSE(tree->GetMenu()->IsDisabled(102));
    tree->GetTree()->SelectItem(image);
    tree->OnCommand(102);
    PResourceCtrl::SetPropertiesRunner(nullptr);
    // One call, with the open project and the image named relative to the resource folder.
    EXPECT_EQ(g_propertiesAsked, (std::vector<std::string>{"open image\\new.png"}));
}

}  // namespace
