// What a new user meets in the IDE's first minutes, with the IDE's own
// editors and pictures in this process under Xvfb: the source editor's side
// panel in the Tools page, the keys after the IDE comes back to the front,
// status texts that stay readable, Save All and the re-parse that knows the
// visual classes before any build.
#include <gtest/gtest.h>
#include <windows.h>
#include <gdiplus.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DialogDriver.h"
#include "MainWindowFixture.h"
#include "PDoc.h"
#include "PPreference.h"
#include "PResourceEditors.h"
#include "PSource.h"
#include "PSourceEditors.h"
#include "PThreadProject.h"
#include "PVersettaCtrl.h"
#include "PWndApp.h"
#include "RealInput.h"
#include "SDisk.h"
#include "SFileMem.h"
#include "SImage.h"
#include "SImageList.h"
#include "SMessageBox.h"
#include "SPanelCtrl.h"
#include "SdkStartup.h"
#include "TestFiles.h"
#include "TestPaths.h"

namespace {

using mainwindow::Pump;
using testfiles::ReadAll;
using testfiles::WriteAll;

std::string Text(const SString& text)
{
    return text.GetBuffer() ? text.GetBuffer() : "";
}

std::vector<std::string> g_boxes;
int RecordingBox(HWND, const char* text, const char* caption, UINT)
{
    g_boxes.push_back(std::string(caption ? caption : "") + "|" + (text ? text : ""));
    return IDNO;
}

// A window's rectangle as the screen shows it, kept as a PNG in the build
// folder.
struct ScreenCopy {
    RECT box = {};
    std::vector<Gdiplus::ARGB> pixels;
    Gdiplus::ARGB At(int x, int y) const
    {
        int width = box.right - box.left, height = box.bottom - box.top;
        if (x < 0 || y < 0 || x >= width || y >= height)
            return 0;
        return pixels[size_t(y) * width + x];
    }
};

bool CopyScreen(HWND window, const std::string& name, ScreenCopy* copy)
{
    if (!GetWindowRect(window, &copy->box))
        return false;
    int width = copy->box.right - copy->box.left, height = copy->box.bottom - copy->box.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, copy->box.left, copy->box.top, SRCCOPY);
    SelectObject(memory, old);
    copy->pixels.resize(size_t(width) * height);
    for (size_t i = 0; i < copy->pixels.size(); i++)
        copy->pixels[i] = static_cast<const Gdiplus::ARGB*>(bits)[i] | 0xFF000000u;
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    SImage image;
    SFileMem png;
    return image.SetPixels(width, height, copy->pixels.data()) && image.Save(&png, IMAGE_PNG, 0) &&
           png.SavePath((testpaths::TempDir() + name).c_str());
}

class FirstMinutesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
        MSG quit;
        while (PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        g_boxes.clear();
        SetSdkMessageBoxFunction(RecordingBox);
        PDoc::SetSourceEditorMaker(&sourceEditors);
        PDoc::SetResourceEditorMaker(&resourceEditors);
        app = new PWndApp();
        app->SetResourceModule(dialogtest::IdeModule());
        ASSERT_TRUE(app->Create());
        app->ShowWindow(SW_SHOW);
        Pump();
    }
    void TearDown() override
    {
        delete app;
        PDoc::SetSourceEditorMaker(nullptr);
        PDoc::SetResourceEditorMaker(nullptr);
        SetSdkMessageBoxFunction(nullptr);
        UninitSdk();
    }
    // A project with a source, a dialog and a picture; its file's path.
    std::string MakeProject(const std::string& name)
    {
        folder = testpaths::TempDir() + name + "\\";
        SDisk disk;
        disk.DeleteFolder(folder.c_str(), true);
        for (const char* sub : {"res\\source", "res\\dialog", "res\\image"})
            disk.CreateFolder((folder + sub).c_str(), true);
        WriteAll(folder + "res\\source\\main.src", "object Application\r\n{\r\nInteger n\r\n}\r\n");
        WriteAll(folder + "res\\dialog\\main.dlg",
                 "MIVOKA DIALOG 1.0.0.0\r\n\r\n[DIALOG]\r\nID=0\r\nNAME=MAIN\r\nCAPTION=Main\r\nFONT=, 0, 0\r\n"
                 "POSITION=0 0 320 160\r\nSTYLE=WS_VISIBLE WS_BORDER WS_CAPTION WS_SYSMENU \r\nEXSTYLE=\r\n"
                 "BACKCOLOR=#FF000000\r\nTEXTCOLOR=#FF000000\r\nTRANSPARENT=0\r\nISLOCKED=0\r\n\r\n");
        SImage picture;
        std::vector<Gdiplus::ARGB> white(64, 0xFFFFFFFFu);
        SFileMem png;
        picture.SetPixels(8, 8, white.data());
        picture.Save(&png, IMAGE_PNG, 0);
        png.SavePath((folder + "res\\image\\p.png").c_str());
        std::string project = folder + name + ".mvk";
        WriteAll(project, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<xml><general><version value=\"1.0.0.0\"/>"
                          "</general><application><name value=\"" + name + "\"/></application><versions>"
                          "<default value=\"Exe\"/><version><name value=\"Exe\"/><type value=\"0\"/>"
                          "</version></versions></xml>\r\n");
        return project;
    }
    PDoc* Open(int kind, const std::string& relative)
    {
        std::string path = folder + relative;
        if (!app->OpenDocument(kind, path.c_str()))
            return nullptr;
        Pump();
        return app->GetDoc(app->FindDocument(path.c_str()));
    }
    // The panel of the Tools page that is shown, null when none is.
    SPanelCtrl* ShownToolsPanel()
    {
        for (HWND child = GetWindow(app->GetToolsPage(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            if (IsWindowVisible(child))
                return dynamic_cast<SPanelCtrl*>(SWnd::FromHandle(child));
        }
        return nullptr;
    }
    void ShowToolsTab()
    {
        int strip = app->FindToolsStrip();
        STabDocCtrl* side = app->GetSideStrip(strip);
        ASSERT_NE(side, nullptr);
        side->SetCurrent(side->FindTab(TAB_TOOLS));
        Pump();
    }
    std::string Status() { return Text(app->GetStatusBar()->GetText(1)); }
    // The background parse, here and now; its result reaches the documents.
    void ParseNow()
    {
        PThreadProject* parser = app->GetParser();
        parser->TakeSnapshot(*app->GetProject(), "Exe", SStringArray());
        parser->Parse();
    }

    PSourceEditors sourceEditors;
    PResourceEditors resourceEditors;
    PWndApp* app = nullptr;
    std::string folder;
};

// How many distinct pictures a row of panel buttons shows: the buttons'
// icon squares compared pixel by pixel.
int DistinctIcons(const ScreenCopy& copy, SPanelCtrl* panel, int group, int buttons)
{
    std::vector<std::vector<uint32_t>> icons;
    for (int i = 0; i < buttons; i++) {
        SPanelCtrl::_SButton* button = panel->FindButton(group, i);
        if (!button)
            continue;
        RECT r = button->rect;
        POINT at = {r.left, r.top};
        ClientToScreen(panel->GetHandle(), &at);
        int x0 = at.x - copy.box.left, y0 = at.y - copy.box.top + (r.bottom - r.top - 16) / 2;
        std::vector<uint32_t> pixels;
        for (int y = 0; y < 16; y++) {
            for (int x = 2; x < 20; x++)
                pixels.push_back(copy.At(x0 + x, y0 + y));
        }
        // A square of one colour shows no picture.
        bool uniform = std::all_of(pixels.begin(), pixels.end(), [&](uint32_t p) { return p == pixels[0]; });
        bool seen = uniform;
        for (const auto& other : icons)
            seen = seen || other == pixels;
        if (!seen)
            icons.push_back(pixels);
    }
    return int(icons.size());
}

// How many 16 x 16 tiles a picture strip of the IDE's resources holds.
int StripTiles(int id)
{
    SFileMem strip;
    SImageList tiles;
    if (!strip.LoadResource("BINARY", id, dialogtest::IdeModule()) || !tiles.LoadStrip(&strip, 16, 16))
        return 0;
    return tiles.GetImageCount();
}

}  // namespace

TEST_F(FirstMinutesTest, TheCodePanelComesWithTheSourceAndGoesWithTheDialog)
{
    ASSERT_TRUE(app->OpenProject(MakeProject("code-panel").c_str()));
    ASSERT_NO_FATAL_FAILURE(ShowToolsTab());
    PDoc* source = Open(DOC_SOURCE, "res\\source\\main.src");
    ASSERT_NE(source, nullptr);
    PVersettaCtrl* editor = static_cast<PVersettaCtrl*>(source->GetTextEditor());
    SPanelCtrl* panel = ShownToolsPanel();
    ASSERT_NE(panel, nullptr) << "the source's panel is in the Tools page";
    ASSERT_EQ(panel, editor->GetPanel());
    ASSERT_EQ(panel->GetGroupCount(), 2);
    EXPECT_EQ(Text(panel->FindGroup(0)->title), "General");
    EXPECT_EQ(panel->GetButtonCount(0), 4);
    EXPECT_EQ(Text(panel->FindGroup(PVersettaCtrl::CODE_GROUP)->title), "Code");
    EXPECT_EQ(panel->GetButtonCount(PVersettaCtrl::CODE_GROUP), 7);
    panel->Redraw();
    Pump();
    ScreenCopy copy;
    ASSERT_TRUE(CopyScreen(panel->GetHandle(), "code-panel.png", &copy));
    // Each button that its strip has a picture for shows its own (seven
    // once the strips are complete).
    int general = std::min(StripTiles(225), 4), code = std::min(StripTiles(226), 7);
    EXPECT_GT(code, 0);
    EXPECT_EQ(DistinctIcons(copy, panel, PVersettaCtrl::CODE_GROUP, code), code);
    EXPECT_EQ(DistinctIcons(copy, panel, 0, general), general);

    // Comment, clicked: the caret line becomes a comment.
    editor->SetSelection(1, 0, 1, 0);
    RECT comment = panel->FindButton(PVersettaCtrl::CODE_GROUP, 0)->rect;
    POINT at = {(comment.left + comment.right) / 2, (comment.top + comment.bottom) / 2};
    ClientToScreen(panel->GetHandle(), &at);
    realinput::RealClick(at);
    realinput::Pump(200);
    EXPECT_EQ(Text(*editor->GetLine(1)).substr(0, 2), "//") << Text(*editor->GetLine(1));
    // Auto Color, clicked off: the preferences follow.
    ASSERT_TRUE(app->GetPreferences()->autoColor);
    RECT color = panel->FindButton(PVersettaCtrl::CODE_GROUP, 3)->rect;
    at = {(color.left + color.right) / 2, (color.top + color.bottom) / 2};
    ClientToScreen(panel->GetHandle(), &at);
    realinput::RealClick(at);
    realinput::Pump(200);
    EXPECT_FALSE(app->GetPreferences()->autoColor);
    app->GetPreferences()->autoColor = true;

    // The dialog's own panels take the page; the Code panel is hidden.
    PDoc* dialog = Open(DOC_DIALOG, "res\\dialog\\main.dlg");
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(IsWindowVisible(editor->GetPanel()->GetHandle()));
    app->SelectDocument(app->IndexOfDocument(source));
    Pump();
    EXPECT_TRUE(IsWindowVisible(editor->GetPanel()->GetHandle()));

    // The picture editor's tools have their five pictures.
    PDoc* image = Open(DOC_IMAGE, "res\\image\\p.png");
    ASSERT_NE(image, nullptr);
    SPanelCtrl* tools = ShownToolsPanel();
    ASSERT_NE(tools, nullptr);
    EXPECT_FALSE(IsWindowVisible(editor->GetPanel()->GetHandle()));
    tools->Redraw();
    Pump();
    ScreenCopy toolsCopy;
    ASSERT_TRUE(CopyScreen(tools->GetHandle(), "image-tools-panel.png", &toolsCopy));
    int toolTiles = std::min(StripTiles(227), 5);
    EXPECT_GT(toolTiles, 0);
    EXPECT_EQ(DistinctIcons(toolsCopy, tools, 0, toolTiles), toolTiles);
}

TEST_F(FirstMinutesTest, ClosePopupsClosesTheListAndTheTip)
{
    ASSERT_TRUE(app->OpenProject(MakeProject("close-popups").c_str()));
    WriteAll(folder + "res\\source\\main.src",
             "object Application\r\n{\r\nInteger n\r\n}\r\nfunction Application.f()\r\n{\r\nf\r\n}\r\n");
    PDoc* source = Open(DOC_SOURCE, "res\\source\\main.src");
    ASSERT_NE(source, nullptr);
    ParseNow();
    PVersettaCtrl* editor = static_cast<PVersettaCtrl*>(source->GetTextEditor());
    ASSERT_NE(editor->GetProgram(), nullptr);
    editor->SetSelection(6, 1, 6, 1);
    ASSERT_TRUE(editor->OpenMemberList(false));
    ASSERT_TRUE(editor->ShowCallTip());
    HWND list = editor->GetMemberList()->GetHandle();
    ASSERT_TRUE(IsWindow(list));
    EXPECT_TRUE(source->ClosePopups());
    EXPECT_EQ(editor->GetMemberList(), nullptr);
    EXPECT_FALSE(IsWindow(list));
    EXPECT_TRUE(editor->GetCallTipShown().IsEmpty());
}

TEST_F(FirstMinutesTest, StatusTextsStayUntilTheCaretMoves)
{
    ASSERT_TRUE(app->OpenProject(MakeProject("status-texts").c_str()));
    PDoc* source = Open(DOC_SOURCE, "res\\source\\main.src");
    ASSERT_NE(source, nullptr);
    SVersettaCtrl* editor = source->GetTextEditor();
    editor->SetFocus();
    Pump();
    EXPECT_EQ(Status(), "Ln 1, Col 1") << "the current document shows its caret";
    for (const char* text : {"Built Z:\\p\\p.exe", "Setup written: Z:\\p\\setup.exe", "Nothing to build."}) {
        app->SetStatusText(text);
        editor->Redraw();
        realinput::Pump(1000);
        EXPECT_EQ(Status(), text) << "a second later";
    }
    realinput::TypeKeys({{VK_DOWN}});
    Pump();
    EXPECT_EQ(Status(), "Ln 2, Col 1");
    // A source stop's text, then the program goes on: the caret again.
    app->ShowStop("main.src", 2);
    Pump();
    EXPECT_EQ(Status(), "Stopped in main.src at line 3");
    realinput::Pump(1000);
    EXPECT_EQ(Status(), "Stopped in main.src at line 3");
    app->ClearStopText();
    Pump();
    EXPECT_EQ(Status(), "Ln 3, Col 1");
}

TEST_F(FirstMinutesTest, SaveAllSavesTheProjectToo)
{
    std::string project = MakeProject("save-all");
    ASSERT_TRUE(app->OpenProject(project.c_str()));
    PDoc* source = Open(DOC_SOURCE, "res\\source\\main.src");
    ASSERT_NE(source, nullptr);
    std::string before = ReadAll(project);
    source->GetTextEditor()->SetSelection(0, 0, 0, 0);
    source->GetTextEditor()->SetFocus();
    realinput::TypeKeys({{'Z'}});
    Pump();
    ASSERT_TRUE(app->IsDocumentModified(0));
    app->UpdateTitle(true);
    app->SaveAll();
    EXPECT_EQ(Text(app->GetText()).find('*'), std::string::npos) << Text(app->GetText());
    EXPECT_FALSE(app->IsDocumentModified(0));
    EXPECT_EQ(ReadAll(folder + "res\\source\\main.src").substr(0, 7), "zobject");
    EXPECT_NE(ReadAll(project), before) << "the project file records the open tab";

    // A project file that cannot be written: said, and the mark stays.
    app->UpdateTitle(true);
    SetFileAttributesA(project.c_str(), FILE_ATTRIBUTE_READONLY);
    g_boxes.clear();
    app->SaveAll();
    SetFileAttributesA(project.c_str(), FILE_ATTRIBUTE_NORMAL);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_NE(g_boxes[0].find("cannot be saved"), std::string::npos) << g_boxes[0];
    EXPECT_NE(Text(app->GetText()).find('*'), std::string::npos);
}

TEST_F(FirstMinutesTest, KeysGoToTheEditorWhenTheIdeComesBack)
{
    ASSERT_TRUE(app->OpenProject(MakeProject("focus-back").c_str()));
    PDoc* source = Open(DOC_SOURCE, "res\\source\\main.src");
    ASSERT_NE(source, nullptr);
    SVersettaCtrl* editor = source->GetTextEditor();
    editor->SetSelection(0, 0, 0, 0);
    // Another program's window in front, then the IDE back by the system's
    // call and by a click on its caption (no window manager here switches
    // with Alt+Tab: that way is not tried).
    HWND other = CreateWindowExA(0, "STATIC", "other", WS_POPUP | WS_VISIBLE | WS_CAPTION, 0, 0, 300, 200, nullptr,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    for (int way = 0; way < 2; way++) {
        SetForegroundWindow(other);
        SetFocus(other);
        Pump();
        ASSERT_NE(GetFocus(), editor->GetHandle());
        if (way == 0) {
            SetForegroundWindow(app->GetHandle());
        } else {
            // Press and release reach the caption together: the frame's
            // move loop, which a press on the caption starts, ends at once.
            RECT frame;
            GetWindowRect(app->GetHandle(), &frame);
            realinput::Pump(GetDoubleClickTime() + 50);
            SetCursorPos((frame.left + frame.right) / 2, frame.top + GetSystemMetrics(SM_CYCAPTION) / 2 + 2);
            realinput::Pump(50);
            realinput::Mouse(MOUSEEVENTF_LEFTDOWN);
            realinput::Mouse(MOUSEEVENTF_LEFTUP);
            realinput::Pump(200);
        }
        Pump();
        EXPECT_EQ(GetFocus(), editor->GetHandle()) << "way " << way;
        realinput::TypeKeys({{'Z'}, {'Q'}});
        Pump();
        EXPECT_EQ(Text(*editor->GetLine(0)).substr(0, 2 * (way + 1)), way == 0 ? "zq" : "zqzq") << "way " << way;
    }
    DestroyWindow(other);
}

TEST_F(FirstMinutesTest, TheParseKnowsTheVisualClassesBeforeABuild)
{
    std::string project = MakeProject("visual-parse");
    SDisk disk;
    disk.CreateFolder((folder + "res\\vcg").c_str(), true);
    WriteAll(folder + "res\\vcg\\source.dat", "object Main\r\n{\r\nInteger m_count\r\n}\r\n");
    // A stale copy of an older build names another class.
    WriteAll(folder + "res\\source\\VisualCodeGenerator.src", "object OldMain\r\n{\r\n}\r\n");
    WriteAll(folder + "res\\source\\main.src", "object Application\r\n{\r\nMain m_first new\r\n}\r\n");
    ASSERT_TRUE(app->OpenProject(project.c_str()));
    ParseNow();
    PThreadProject* parser = app->GetParser();
    PSource* source = parser->GetSource();
    ASSERT_NE(source, nullptr);
    EXPECT_NE(source->FindObject("Main"), nullptr);
    EXPECT_EQ(source->FindObject("OldMain"), nullptr) << "the stored code stands in for the stale copy";
    EXPECT_EQ(ReadAll(folder + "res\\source\\VisualCodeGenerator.src"), "object OldMain\r\n{\r\n}\r\n")
        << "nothing is written";
    PDoc* main = Open(DOC_SOURCE, "res\\source\\main.src");
    ASSERT_NE(main, nullptr);
    main->SetParseData(parser->GetSource(), parser->GetApp());
    PVersettaCtrl* editor = static_cast<PVersettaCtrl*>(main->GetTextEditor());
    EXPECT_FALSE(editor->IsSyntaxError(SString("Main m_first new")));
    EXPECT_TRUE(editor->IsSyntaxError(SString("Main m_first new new")));
}
