// What a new user meets in the IDE's first minutes, with the IDE's own
// editors and pictures in this process under Xvfb: the source editor's side
// panel in the Tools page, the keys after the IDE comes back to the front,
// status texts that stay readable, Save All and the re-parse that knows the
// visual classes before any build.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <gdiplus.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "DialogDriver.h"
#include "MainWindowFixture.h"
#include "PBug.h"
#include "PDoc.h"
#include "PPreference.h"
#include "PResourceEditors.h"
#include "PSource.h"
#include "PSourceEditors.h"
#include "PThreadProject.h"
#include "PVersettaCtrl.h"
#include "PWndAlerts.h"
#include "PWndApp.h"
#include "RealInput.h"
#include "SDisk.h"
#include "SFileMem.h"
#include "SImage.h"
#include "SImageList.h"
#include "SMenu.h"
#include "SMessageBox.h"
#include "SPanelCtrl.h"
#include "ScreenCopy.h"
#include "SdkMessages.h"
#include "SdkStartup.h"
#include "TestFiles.h"
#include "TestPaths.h"
#include "VisualTemplate.h"
#include "TestText.h"

namespace {

using mainwindow::Pump;
using testfiles::ReadAll;
using testfiles::WriteAll;

using testtext::Text;

std::vector<std::string> g_boxes;
int RecordingBox(HWND, const char* text, const char* caption, UINT)
{
    g_boxes.push_back(std::string(caption ? caption : "") + "|" + (text ? text : ""));
    return IDNO;
}

using screencopy::CopyWindow;
using screencopy::ScreenCopy;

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
    // The document of the file, opened unless the project opened it.
    PDoc* Open(int kind, const std::string& relative)
    {
        std::string path = folder + relative;
        if (app->FindDocument(path.c_str()) < 0 && !app->OpenDocument(kind, path.c_str()))
            return nullptr;
        Pump();
        int index = app->FindDocument(path.c_str());
        app->SelectDocument(index);
        Pump();
        return app->GetDoc(index);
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
    ASSERT_TRUE(CopyWindow(panel->GetHandle(), "code-panel.png", &copy));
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
    ASSERT_TRUE(CopyWindow(tools->GetHandle(), "image-tools-panel.png", &toolsCopy));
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
    // Two versions that build, one whose keyword breaks the source and one
    // whose name the build refuses.
    std::string project = MakeProject("status-texts");
    WriteAll(folder + "res\\source\\main.src", "object Application\r\n{\r\nInteger n\r\n}\r\n\r\n"
                                              "_ifdef BROKEN\r\nfunction Application.Broken(\r\n{\r\n}\r\n_end\r\n");
    auto version = [](const char* name, const char* keywords) {
        return std::string("<version><name value=\"") + name + "\"/><type value=\"0\"/><keywords value=\"" +
               keywords + "\"/></version>";
    };
    WriteAll(project, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<xml><general><version value=\"1.0.0.0\"/>"
                      "</general><application><name value=\"status\"/></application><versions>"
                      "<default value=\"Good\"/>" + version("Good", "") + version("Broken", "BROKEN") +
                      version("Last", "") + version("Bad Name", "") + "</versions></xml>\r\n");
    ASSERT_TRUE(app->OpenProject(project.c_str()));
    PDoc* source = Open(DOC_SOURCE, "res\\source\\main.src");
    ASSERT_NE(source, nullptr);
    SVersettaCtrl* editor = source->GetTextEditor();
    editor->SetFocus();
    Pump();
    EXPECT_EQ(Status(), "Ln 1, Col 1") << "the current document shows its caret";
    std::string release = folder + "release\\";
    struct Case {
        const char* name;
        std::function<void()> act;
        std::string want;  // how the text a second later starts
    } cases[] = {
        {"F7 built", [] { realinput::TypeKeys({{VK_F7, false, false}}); }, "Built " + release + "Good\\"},
        {"Build All", [&] { app->OnCommand(5155); }, "Built 2 of 4 versions; "},
        {"Make Setup", [&] { app->OnCommand(5156); }, "Setup written: " + release},
        {"F7 failed",
         [&] {
             app->GetVersionBox()->SelectString(-1, "Bad Name", true);
             app->SendMessage(SCM_COMBO + 1, 0, 0);
             editor->SetFocus();
             realinput::TypeKeys({{VK_F7, false, false}});
         },
         "\"Bad Name\" is not a valid version name."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        Pump();
        editor->Redraw();
        realinput::Pump(1000);
        std::string shown = Status();
        EXPECT_EQ(shown.substr(0, c.want.size()), c.want) << shown;
        // An arrow key, and the caret's place is back.
        realinput::TypeKeys({{VK_DOWN, false, false}});
        Pump();
        EXPECT_EQ(Status().rfind("Ln ", 0), 0u) << Status();
        realinput::TypeKeys({{VK_UP, false, false}});
        Pump();
    }
    // A source stop's text stays until the program goes on.
    app->ShowStop("main.src", 2);
    Pump();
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
    SDisk().CreateFolder((folder + "res\\text").c_str(), true);
    WriteAll(folder + "res\\text\\notes.txt", "notes\r\n");
    // Another program's window in front, then the IDE back by the system's
    // call and by a click on its caption (no window manager here switches
    // with Alt+Tab: that way is not tried).
    HWND other = CreateWindowExA(0, "STATIC", "other", WS_POPUP | WS_VISIBLE | WS_CAPTION, 0, 0, 300, 200, nullptr,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    struct Case {
        int kind;
        const char* file;
        bool typed;  // a text editor: the keys land at its caret
    } cases[] = {
        {DOC_SOURCE, "res\\source\\main.src", true},
        {DOC_TEXT, "res\\text\\notes.txt", true},
        {DOC_DIALOG, "res\\dialog\\main.dlg", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        PDoc* document = Open(c.kind, c.file);
        ASSERT_NE(document, nullptr);
        SVersettaCtrl* editor = document->GetTextEditor();
        if (editor)
            editor->SetSelection(0, 0, 0, 0);
        for (int way = 0; way < 2; way++) {
            SetForegroundWindow(other);
            SetFocus(other);
            Pump();
            ASSERT_NE(GetFocus(), document->GetWnd()->GetHandle());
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
            HWND focus = GetFocus();
            HWND wanted = document->GetWnd()->GetHandle();
            EXPECT_TRUE(focus == wanted || IsChild(wanted, focus)) << "way " << way;
            if (!c.typed)
                continue;
            realinput::TypeKeys({{'Z'}, {'Q'}});
            Pump();
            EXPECT_EQ(Text(*editor->GetLine(0)).substr(0, 2 * (way + 1)), way == 0 ? "zq" : "zqzq") << "way " << way;
        }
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

namespace {

using screencopy::TextWidth;

struct MenuProbe {
    HMENU menu = nullptr;
    std::string name;
    std::vector<std::string> failures;
};
MenuProbe* g_probe = nullptr;

// While the pop-up is shown: each item's label is drawn whole, its ink
// spanning the label's extent in the menu font. The rows of ink on the
// screen copy are the items' texts, top to bottom (the menus have no
// pictures of their own yet: a picture would only widen its row's ink).
void CALLBACK ProbeShownMenu(HWND, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(nullptr, timer);
    MenuProbe* probe = g_probe;
    HWND shown = FindWindowA("#32768", nullptr);
    ScreenCopy copy;
    if (!shown || !CopyWindow(shown, "menu-" + probe->name + ".png", &copy)) {
        probe->failures.push_back(probe->name + ": not shown");
        EndMenu();
        return;
    }
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    HFONT font = CreateFontIndirectA(&metrics.lfMenuFont);
    std::vector<std::string> labels;
    std::vector<bool> greyed;
    bool pictures = false;
    for (int i = 0; i < GetMenuItemCount(probe->menu); i++) {
        char text[256] = "";
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_STRING | MIIM_FTYPE | MIIM_STATE | MIIM_BITMAP;
        info.dwTypeData = text;
        info.cch = sizeof text - 1;
        if (GetMenuItemInfoA(probe->menu, UINT(i), TRUE, &info) && !(info.fType & MFT_SEPARATOR) && text[0]) {
            labels.push_back(text);
            greyed.push_back((info.fState & MFS_DISABLED) != 0);
        }
        pictures = pictures || info.hbmpItem != nullptr;
    }
    int width = copy.box.right - copy.box.left, height = copy.box.bottom - copy.box.top;
    // Text ink, greyed text too; not the separators' light lines.
    auto isInk = [&](int x, int y) {
        Gdiplus::ARGB p = copy.At(x, y);
        return int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF) < 420;
    };
    // Where the menu has pictures, the texts start right of their column:
    // 16 pixels from the first column with ink, the pictures' left edge.
    int textColumn = 2;
    if (pictures) {
        auto blankColumn = [&](int x) {
            for (int y = 0; y < height; y++)
                if (isInk(x, y))
                    return false;
            return true;
        };
        int x = 2;
        while (x < width && blankColumn(x))
            x++;
        textColumn = x + 17;
    }
    // Bands of rows with ink; a gap of a row or two inside a text joins.
    std::vector<std::pair<int, int>> bands;
    for (int y = 0; y < height; y++) {
        bool ink = false;
        for (int x = textColumn; x < width - 2 && !ink; x++)
            ink = isInk(x, y);
        if (!ink)
            continue;
        if (!bands.empty() && y - bands.back().second <= 3)
            bands.back().second = y;
        else
            bands.push_back({y, y});
    }
    if (bands.size() != labels.size()) {
        std::string rows;
        for (const auto& band : bands)
            rows += " " + std::to_string(band.first) + "-" + std::to_string(band.second);
        probe->failures.push_back(probe->name + ": " + std::to_string(bands.size()) + " rows of text for " +
                                  std::to_string(labels.size()) + " items (rows" + rows + ", text from x " +
                                  std::to_string(textColumn) + ")");
    }
    // A text's ink is measured from the menu's left edge: a picture beside it
    // only widens the span, a clipped text still ends short.
    for (size_t i = 0; i < bands.size() && i < labels.size(); i++) {
        int first = -1, last = -1;
        for (int x = 2; x < width - 2; x++) {
            for (int y = bands[i].first; y <= bands[i].second; y++) {
                if (isInk(x, y)) {
                    if (first < 0)
                        first = x;
                    last = x;
                    break;
                }
            }
        }
        std::string label = labels[i].substr(0, labels[i].find('\t'));
        for (size_t at = label.find("&&"); at != std::string::npos; at = label.find("&&", at + 1))
            label.erase(at, 1);
        int extent = TextWidth(shown, font, label);
        // Greyed text is drawn too light to measure; the glyphs' side
        // bearings leave a few pixels.
        if (!greyed[i] && (first < 0 || last - first + 1 < extent - 5))
            probe->failures.push_back(probe->name + " \"" + label + "\": ink " + std::to_string(last - first + 1) +
                                      " of " + std::to_string(extent));
    }
    DeleteObject(font);
    EndMenu();
}

// Shows the pop-up for the window and reports what its probe found.
void ShowAndProbe(HMENU menu, HWND owner, const char* name)
{
    MenuProbe probe;
    probe.menu = menu;
    probe.name = name;
    g_probe = &probe;
    SetForegroundWindow(owner);
    SetTimer(nullptr, 0, 300, ProbeShownMenu);
    TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY, 100, 100, 0, owner, nullptr);
    g_probe = nullptr;
    for (const std::string& failure : probe.failures)
        ADD_FAILURE() << failure;
    Pump();
}

}  // namespace

TEST_F(FirstMinutesTest, MenuItemsAndAlertColumnsHoldTheirTexts)
{
    ASSERT_TRUE(app->OpenProject(MakeProject("texts-whole").c_str()));
    static const char* const kNames[] = {"", "File", "Edit", "Project", "Build", "Visual", "Debug",
                                         "Tools", "Window", "Help", "Recent"};
    int popups = 0;
    for (int index = MENU_FILE; index <= MENU_RECENT; index++) {
        ShowAndProbe(app->GetMenu(index)->GetHandle(), app->GetHandle(), kNames[index]);
        popups++;
    }
    EXPECT_EQ(popups, 10);

    // A pop-up where one item has a picture and a longer one has none, as
    // the Tools menu is once its pictures are there: the plain item's text
    // stands right of the picture column and is still drawn whole.
    SImageList pictures;
    ASSERT_TRUE(pictures.Create(16, 16, ILC_COLOR32));
    // Light, so that the probe does not take it for text.
    SImage light;
    std::vector<Gdiplus::ARGB> pixels(16 * 16, 0xFFC0D0E0u);
    ASSERT_TRUE(light.SetPixels(16, 16, pixels.data()));
    ASSERT_TRUE(pictures.AddImage(&light));
    SMenu mixed;
    ASSERT_TRUE(mixed.CreatePopup(app->GetHandle()));
    mixed.SetImageList(pictures.GetHandle());
    ASSERT_TRUE(mixed.InsertItem(1, "Preferences", 0, -1, 0, false, false));
    ASSERT_TRUE(mixed.InsertItem(2, "Pok-Application Folder", -1, -1, 0, false, false));
    ShowAndProbe(mixed.GetHandle(), app->GetHandle(), "Mixed");

    // The alerts' headings whole, with and without rows.
    SExListCtrl* list = app->GetAlertsList();
    HWND header = reinterpret_cast<HWND>(SendMessageA(list->GetHandle(), LVM_GETHEADER, 0, 0));
    HFONT headerFont = reinterpret_cast<HFONT>(SendMessageA(header, WM_GETFONT, 0, 0));
    int margins = 2 * 3 * GetSystemMetrics(SM_CXEDGE);
    for (int filled = 0; filled < 2; filled++) {
        if (filled) {
            SArray<PBug*> bugs;
            PBug* bug = new PBug(PBug::KIND_COMPILE, 2001);
            bug->File.Set((folder + "res\\source\\main.src").c_str());
            bug->Line = 3;
            bugs.Add(bug);
            app->ShowBugs(&bugs, true);
            Pump();
        }
        app->GetAlerts()->FitColumns();
        for (int column = 0; column < 3; column++) {
            std::string heading = Text(list->GetColumnText(column));
            EXPECT_GE(list->GetColumnWidth(column), TextWidth(header, headerFont, heading) + margins)
                << heading << (filled ? " with a row" : " empty");
        }
    }
}

TEST_F(FirstMinutesTest, TheVisualTemplatesSourceHasNoFalseMark)
{
    ASSERT_NO_FATAL_FAILURE(visualtemplate::Copy("visual-clean", &folder));
    ASSERT_TRUE(app->OpenProject((folder + "Default.mvk").c_str()));
    ParseNow();
    PDoc* document = Open(DOC_SOURCE, "res\\source\\Application.src");
    ASSERT_NE(document, nullptr);
    PVersettaCtrl* editor = static_cast<PVersettaCtrl*>(document->GetTextEditor());
    auto markedLines = [&] {
        editor->CheckVisibleLines();
        std::string marked;
        for (int i = 0; i < editor->GetLineCount(); i++) {
            if (editor->IsLineChecked(i))
                marked += Text(*editor->GetLine(i)) + "|";
        }
        return marked;
    };
    EXPECT_EQ(markedLines(), "");
    int keyword = editor->FindKeyword("Main");
    ASSERT_GE(keyword, 0) << "Main is coloured";
    EXPECT_EQ(editor->GetKeywordData(keyword), int(PVersettaCtrl::KEYWORD_CLASS)) << "as a class";

    // One "new" too many, typed: the line is marked; taken back: clean.
    int line = -1;
    for (int i = 0; i < editor->GetLineCount() && line < 0; i++) {
        if (Text(*editor->GetLine(i)).find("Main m_first new") != std::string::npos)
            line = i;
    }
    ASSERT_GE(line, 0);
    int end = int(Text(*editor->GetLine(line)).size());
    editor->SetSelection(line, end, line, end);
    editor->SetFocus();
    realinput::TypeKeys({{0, false, false, L' '}, {'N'}, {'E'}, {'W'}});
    Pump();
    EXPECT_EQ(markedLines(), "\tMain m_first new new|");
    realinput::TypeKeys({{VK_BACK}, {VK_BACK}, {VK_BACK}, {VK_BACK}});
    Pump();
    EXPECT_EQ(markedLines(), "");

    // After a build the copy of the visual code lies in the source folder:
    // still no mark, and one class Main.
    app->OnCommand(5153);
    Pump();
    ASSERT_TRUE(SDisk().IsFile((folder + "res\\source\\VisualCodeGenerator.src").c_str()));
    ParseNow();
    EXPECT_EQ(markedLines(), "");
    PSource* source = app->GetParser()->GetSource();
    int mains = 0;
    for (int i = 0; source && i < source->GetObjectCount(); i++)
        mains += Text(source->GetObject(i)->GetName()) == "Main";
    EXPECT_EQ(mains, 1);
}
