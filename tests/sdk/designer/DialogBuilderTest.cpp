// The builder and the factory make real windows under the test display:
// every fixture dialog is built into an SDialog through the installed
// builder, and each control is checked as the SDK control object of its
// kind against its record (place, style, font, tab order, items, the
// settings only the SDK classes take); the menu and tool-bar files of a
// dialog come from its resources; the designer's previews are made the way
// a designer with a window makes them.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ColorValue.h"
#include "ControlFactory.h"
#include "STreeCtrl.h"
#include "DesignerFiles.h"
#include "DialogBuilder.h"
#include "FakeMediaPlayer.h"
#include "SMediaPlayerCtrl.h"
#include "FontFunctions.h"
#include "MemoryPackage.h"
#include "SButtonCtrl.h"
#include "SComboCtrl.h"
#include "SEditCtrl.h"
#include "SExternCtrl.h"
#include "SFileMem.h"
#include "SImage.h"
#include "SLabelCtrl.h"
#include "SListCtrl.h"
#include "SOcxHost.h"
#include "SGuiCtrl.h"
#include "SLcdCtrl.h"
#include "SLevelCtrl.h"
#include "SMediaCtrl.h"
#include "SBinaryCtrl.h"
#include "SSplitterCtrl.h"
#include "SSpreadCtrl.h"
#include "SStaticCtrl.h"
#include "STabCtrl.h"
#include "STabDocCtrl.h"
#include "SToolBarCtrl.h"
#include "SdkStartup.h"

namespace {

// Records every message its handler sees.
class RecordingDialog : public SDialog {
public:
    // Notes the loaded message and how many controls exist at that moment, which lets a test prove
    // that the message comes after the last control is made. The message still goes on to SDialog,
    // so the dialog behaves as it would without the recording.
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == SWM_DIALOGLOADED) {
            ++loaded;
            loadedParam = lParam;
            controlsWhenLoaded = GetControlCount();
        }
        return SDialog::OnMessage(msg, wParam, lParam);
    }
    int loaded = 0;
    LPARAM loadedParam = 0;
    int controlsWhenLoaded = 0;
};

// Answers SWM_CREATED with a nonzero value, which makes the creation of the control fail. It
// stands for a supplied object that turns its own window down.
class RefusingEdit : public SEditCtrl {
public:
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == SWM_CREATED)
            return 1;
        return SEditCtrl::OnMessage(msg, wParam, lParam);
    }
};

// Counts its destruction in an int that belongs to the test, so that int must outlive each button
// made with it.
class OwnButton : public SButtonCtrl {
public:
    explicit OwnButton(int* count) : deleted(count) {}
    ~OwnButton() override { ++*deleted; }
    int* deleted;
};

// Supplies the window objects of some kinds, as a script dialog does.
class SupplyingDialog : public SDialog {
public:
    explicit SupplyingDialog(int* deleted) : buttonsDeleted(deleted) {}
    // The builder asks here before it makes a control. A null answer leaves the making to the
    // builder, while a returned object becomes the control's window and then belongs to the
    // dialog. The names are kept in the order of asking.
    SWnd* CreateControlWindow(int kind, const SDialogControlRecord* record) override
    {
        asked.push_back(record->name.GetBuffer());
        if (kind == KIND_BUTTON)
            return new OwnButton(buttonsDeleted);
        if (kind == KIND_EDIT && refuseEdit)
            return new RefusingEdit;
        // An edit record gets a button object here, so that a test can see the builder turn down
        // an object of the wrong class.
        if (kind == KIND_EDIT && wrongEdit)
            return new SButtonCtrl;
        return nullptr;
    }
    std::vector<std::string> asked;
    int* buttonsDeleted;
    // A test sets at most one of these two flags; if both were set, the refusing edit would win
    // because it is checked first.
    bool refuseEdit = false;
    bool wrongEdit = false;
};

// The fixture's browser would go to its URL: here no hosted control is
// made (the hosts have tests of their own), so those kinds are left out.
HRESULT NoHostedControls(REFCLSID, REFIID, HWND, void**)
{
    // This is the error COM gives for a class that is not registered, so the builder meets the
    // same answer as on a machine without the control.
    return REGDB_E_CLASSNOTREG;
}

// Each test starts the SDK anew, installs the real builder and puts the stub in place of the
// function that makes hosted controls. TearDown undoes this in the opposite order, with UninitSdk
// last, so nothing set here reaches the next test.
class BuilderTest : public testing::Test {
protected:
    void SetUp() override
    {
        InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
        InstallDialogBuilder();
        SetOcxCreateFunction(NoHostedControls);
    }
    void TearDown() override
    {
        SetOcxCreateFunction(nullptr);
        SetDialogBuilder(nullptr);
        UninitSdk();
    }

    // Builds from a text with the fixture's package as resources and without menu, tool-bar or
    // lookup callbacks. The memory file ends with this call, so the builder must have finished
    // reading by the time it returns. With deferShow the window is made but stays hidden.
    bool Build(SDialog& dialog, const std::string& text, bool deferShow = false, LPARAM param = 0)
    {
        SFileMem memory;
        memory.SetData(text.data(), int(text.size()));
        return BuildDialog(&package, param, &memory, &dialog, nullptr, true, nullptr, nullptr, nullptr, nullptr,
                           deferShow);
    }

    // Entries must be put in before Build is called, since the builder looks up the files a record
    // names while it makes the controls.
    MemoryPackage package;
};

// GetWindowRect answers in screen coordinates, while a record's place is relative to the parent.
// Mapping the rectangle as two points from the screen converts both corners: with the parent's
// client area at 100, 100, a control at 110, 120 on the screen gives 10, 20.
RECT PlaceInParent(HWND child)
{
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The smallest visible dialog, 300 by 200. It ends with an empty line, so that control sections
// can be appended to it directly.
std::string ShortText() { return Lines({"MIVOKA DIALOG 1.0.0.0", "", "[DIALOG]", "POSITION=0 0 300 200", "STYLE=WS_VISIBLE ", ""}); }

}  // namespace

TEST_F(BuilderTest, EveryKindOfTheFixtureBecomesItsSdkControl)
{
    package.Put("notes.txt", "rich text");
    RecordingDialog dialog;
    std::string text = ReadFixture("every-kind.dlg");
    SFileMem file;
    file.SetData(text.data(), int(text.size()));
    // This way in reaches the builder through SetDialogBuilder's registration, unlike Build, which
    // calls BuildDialog itself. The 1234 must come back as the lParam of the loaded message.
    ASSERT_TRUE(dialog.CreateFromFile(&file, nullptr, nullptr, &package, true, 1234, nullptr, nullptr, nullptr, false));
    EXPECT_EQ(dialog.loaded, 1);
    EXPECT_EQ(dialog.loadedParam, 1234);
    EXPECT_EQ(dialog.controlsWhenLoaded, dialog.GetControlCount());
    EXPECT_EQ(dialog.GetClientWidth(), 640);
    EXPECT_TRUE(dialog.IsVisible());
    EXPECT_TRUE(dialog.GetStyle() & WS_CAPTION);

    // The same text is also loaded into a designer document without a window. Its records are the
    // reference each built control is compared with, so the expected values need not be repeated
    // here.
    SDialogEditor document;
    ASSERT_TRUE(LoadText(document, text));
    EXPECT_EQ(dialog.GetControlCount(), document.GetControlCount() - 3) << "the three ActiveX kinds are left out";
    for (int i = 0; i < document.GetControlCount(); ++i) {
        const SDialogEditor::_SCtrl* r = document.GetControl(i);
        // Controls are looked up by id and not by index, because three kinds are missing from the
        // dialog and tabs can be created in another order than their records.
        SWnd* window = dialog.GetControlById(r->Id);
        if (IsActiveXKind(r->Kind)) {
            EXPECT_EQ(window, nullptr) << r->Name.GetBuffer();
            continue;
        }
        ASSERT_NE(window, nullptr) << r->Name.GetBuffer();
        HWND handle = window->GetHandle();
        EXPECT_EQ(SWnd::FromHandle(handle), window) << r->Name.GetBuffer();
        // A kind that maps to SCT_PLAIN has no control type of its own to compare.
        if (GetKindControlType(r->Kind) != SCT_PLAIN) {
            EXPECT_EQ(window->GetControlType(), GetKindControlType(r->Kind)) << r->Name.GetBuffer();
        }
        EXPECT_STREQ(dialog.GetControlName(window).GetBuffer(), r->Name.GetBuffer());
        RECT place = PlaceInParent(handle);
        EXPECT_EQ(place.left, r->X) << r->Name.GetBuffer();
        EXPECT_EQ(place.top, r->Y) << r->Name.GetBuffer();
        EXPECT_EQ(place.right - place.left, r->Width) << r->Name.GetBuffer();
        EXPECT_EQ(GetDlgCtrlID(handle), r->Id) << r->Name.GetBuffer();
        EXPECT_STREQ(window->GetName().GetBuffer(), r->Name.GetBuffer());
        // Scroll-bar bits are the controls' own business once made.
        DWORD wanted = r->Style & (WS_DISABLED | WS_BORDER);
        // Only bits the record sets are demanded. A control may carry further ones: a record
        // without WS_BORDER passes whether or not the window has a border.
        EXPECT_EQ(window->GetStyle() & wanted, wanted) << r->Name.GetBuffer();
        // The client edge is compared in both directions, so an edge that was added without being
        // asked for fails as well as one that is missing.
        EXPECT_EQ((window->GetExStyle() & WS_EX_CLIENTEDGE) != 0, (r->ExStyle & WS_EX_CLIENTEDGE) != 0)
            << r->Name.GetBuffer();
    }
}

TEST_F(BuilderTest, PropertiesFontsTabOrderAndPages)
{
    RecordingDialog dialog;
    ASSERT_TRUE(Build(dialog, ReadFixture("every-kind.dlg")));
    // The fixture gives its controls the number of their kind as id, which is why the KIND
    // constants serve as ids throughout this test.
    SWnd* button = dialog.GetControlById(KIND_BUTTON);
    ASSERT_NE(button, nullptr);
    LOGFONTA font = {};
    ASSERT_TRUE(GetObjectA(button->GetFont(), sizeof font, &font));
    EXPECT_STREQ(font.lfFaceName, "Arial");
    EXPECT_EQ(font.lfWeight, 700);
    // The height is compared with the SDK's own conversion of 10 points and not with a fixed
    // number, because the pixel height of a point size depends on the display's resolution.
    EXPECT_EQ(font.lfHeight, PointsToHeight(nullptr, 10));
    // The tip shows above the dialog (a pop-up made for a child belongs to
    // the child's top-level window) and answers for the whole button; a
    // record without a tip text gets no tip window.
    HWND tip = button->GetTooltip();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(GetWindowLongPtrA(tip, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(GetWindow(tip, GW_OWNER), dialog.GetHandle());
    EXPECT_STREQ(button->GetTooltipText().GetBuffer(), "Press me");
    TTTOOLINFOA tool = {};
    // The tool-tip control reads the size first to know which layout of the structure it was
    // given, so it must be set before the message is sent.
    tool.cbSize = sizeof tool;
    // Exactly one tool is expected, which makes index 0 in the next message the button's own tool.
    ASSERT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
    ASSERT_TRUE(SendMessageA(tip, TTM_ENUMTOOLSA, 0, LPARAM(&tool)));
    EXPECT_EQ(tool.hwnd, button->GetHandle());
    EXPECT_EQ(tool.rect.right, button->GetClientWidth());
    EXPECT_EQ(tool.rect.bottom, button->GetClientHeight());
    EXPECT_EQ(dialog.GetControlById(KIND_CHECK)->GetTooltip(), nullptr);
    EXPECT_EQ(button->GetTabGroup(), 1);
    EXPECT_EQ(button->GetCreationIndex(), 3);
    EXPECT_EQ(button->GetStyle() & (BS_FLAT | BS_DEFPUSHBUTTON), DWORD(BS_FLAT | BS_DEFPUSHBUTTON));
    EXPECT_EQ(button->GetAnchor(), 2 | 32);
    // The text keeps both its ampersand and its own equals sign.
    EXPECT_STREQ(button->GetText().GetBuffer(), "&OK = yes");

    EXPECT_EQ(dialog.GetControlById(KIND_COMBO)->SendMessage(CB_GETCOUNT), 3);
    EXPECT_EQ(static_cast<SListCtrl*>(dialog.GetControlById(KIND_LIST))->GetCount(), 2);
    EXPECT_EQ(dialog.GetControlById(KIND_CHECK)->SendMessage(BM_GETCHECK), BST_CHECKED);
    EXPECT_EQ(dialog.GetControlById(KIND_RADIO)->SendMessage(BM_GETCHECK), BST_CHECKED);
    EXPECT_EQ(dialog.GetControlById(KIND_PROGRESS)->SendMessage(PBM_GETPOS), 40);
    EXPECT_EQ(dialog.GetControlById(KIND_SLIDER)->SendMessage(TBM_GETPOS), 7);
    EXPECT_EQ(dialog.GetControlById(KIND_SLIDER)->SendMessage(TBM_GETRANGEMIN), -10);
    EXPECT_EQ(dialog.GetControlById(KIND_SCROLL)->SendMessage(SBM_GETPOS), 5);
    EXPECT_EQ(dialog.GetControlById(KIND_EDIT)->SendMessage(EM_GETLIMITTEXT), 12);
    EXPECT_TRUE(dialog.GetControlById(KIND_EDIT)->GetStyle() & ES_PASSWORD);
    DWORD listView = DWORD(dialog.GetControlById(KIND_EXTENDEDLIST)->SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE));
    EXPECT_EQ(listView & (LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT), DWORD(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT));
    // Open, one separator, Save; the trailing empty item adds nothing
    SToolBarCtrl* tools = static_cast<SToolBarCtrl*>(dialog.GetControlById(KIND_TOOLBAR));
    ASSERT_EQ(tools->GetButtonCount(), 3);
    EXPECT_EQ(tools->GetButtonId(0), 0);
    // The separator takes position 1 but uses up no number, so Save stands at position 2 and has
    // the id 1.
    EXPECT_EQ(tools->GetButtonId(2), 1);
    STabCtrl* tab = static_cast<STabCtrl*>(dialog.GetControlById(KIND_TAB));
    EXPECT_EQ(tab->GetItemCount(), 2);
    EXPECT_EQ(tab->GetCurSel(), 1);
    // page 0 holds the button, page 1 the edit; page 5 and control 777 are skipped
    EXPECT_FALSE(button->IsVisible());
    EXPECT_TRUE(dialog.GetControlById(KIND_EDIT)->IsVisible());
    EXPECT_TRUE(dialog.GetControlById(KIND_LEVEL)->IsVisible());
    // Page 1 was selected when the dialog was built, so the edit was visible and the button
    // hidden. Changing the page now must swap the two, which shows that the pages still work after
    // the build.
    tab->SetCurSel(0);
    EXPECT_TRUE(button->IsVisible()) << "the pages stay attached to the live tab";
    EXPECT_FALSE(dialog.GetControlById(KIND_EDIT)->IsVisible());

    ASSERT_NE(dialog.GetStatusBar(), nullptr);
    EXPECT_EQ(dialog.GetStatusBar()->GetPartCount(), 3);
    // Three parts share the client width of 640: 640 / 3 is 213 in whole pixels, and the second
    // part ends at 426.
    EXPECT_EQ(dialog.GetStatusBarPos(0), 213);
    EXPECT_EQ(dialog.GetStatusBarPos(1), 426);
    EXPECT_STREQ(dialog.GetStatusBarText(1).GetBuffer(), "Line 1");
    EXPECT_EQ(dialog.GetClientHeight(), 480 + dialog.GetStatusBar()->GetHeight()) << "the bar adds to the client";
}

// Where a media player can be made, a MEDIAPLAYER record becomes the SDK's
// player control with its loop setting.
TEST_F(BuilderTest, MediaPlayerKindWithAPlayer)
{
    // The fake players must be in place before the build, because the control asks for its player
    // while it is made.
    mediatest::FakePlayers players;
    std::string text = ShortText() + Lines({"[MEDIAPLAYER]", "ID=18", "POSITION=10 10 160 90", "STYLE=WS_VISIBLE ",
                                            "MEDIAPLAYER_LOOP=1", "", "[MEDIAPLAYER]", "ID=19", ""});
    SDialog dialog;
    ASSERT_TRUE(Build(dialog, text));
    SWnd* looping = dialog.GetControlById(18);
    // The second record gives neither a place nor a loop setting, so it shows the default: no
    // loop.
    SWnd* plain = dialog.GetControlById(19);
    ASSERT_NE(looping, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(looping->GetControlType(), SCT_MEDIAPLAYER);
    EXPECT_TRUE(static_cast<SMediaPlayerCtrl*>(looping)->IsLoop());
    EXPECT_FALSE(static_cast<SMediaPlayerCtrl*>(plain)->IsLoop());
    EXPECT_TRUE(static_cast<SMediaPlayerCtrl*>(looping)->HasPlayer());
    // Each of the two controls makes a player of its own, whether it loops or not.
    EXPECT_EQ(players->made, 2);
}

// One dialog carries a record for each setting, with the ids numbered by hand; the checks below
// read the values back through the SDK classes. The casts rely on the kind in the record, so a
// changed section needs its cast changed too.
TEST_F(BuilderTest, SettingsThatOnlyTheSdkClassesTake)
{
    std::string text = ShortText() +
                       Lines({"[LABEL]", "ID=1", "TEXTCOLOR=#112233", "LABEL_HALIGN=_CENTER", "LABEL_VALIGN=_BOTTOM", "",
                              "[LABEL]", "ID=2", "TRANSPARENT=1", "LABEL_HALIGN=_center", "",
                              "[STATIC]", "ID=3", "STATIC_EDGE=_EDGEBUMP", "STATIC_LEFTBORDER=1",
                              "STATIC_BOTTOMBORDER=1", "",
                              "[RADIO]", "ID=4", "RADIO_GROUP=4", "RADIO_CHECKED=1", "",
                              "[EDIT]", "ID=5", "TEXTCOLOR=#112233", "EDIT_NOPOPUPMENU=1", "",
                              "[LIST]", "ID=6", "LIST_CONTENT=a | b|c", "",
                              "[MEDIA]", "ID=8", "MEDIA_BUTTON=1", "",
                              "[EXTERN]", "ID=9", "EXTERN_NAME=Gauge", "EXTERN_FILENAME=gauges.dll",
                              "EXTERN_EXTRA_needle=a=b", "GAUGE_LABEL=x", "",
                              "[TABDOC]", "ID=10", "TABDOC_CLOSE=0", "TABDOC_MOVE=0", "TABDOC_CONTENT=One | Two|Three",
                              "TABDOC_SELECTION=1", "TABDOC_BACKCOLOR=3351057", "TABDOC_TEXTSELCOLOR=3351057", ""});
    SDialog dialog;
    ASSERT_TRUE(Build(dialog, text));
    // The expected colour goes through the same two conversions the SDK offers for colour texts.
    // In a COLORREF red is the lowest byte, so #112233 becomes 0x332211, which is 3351057 in
    // decimal, the number the TABDOC colours below use.
    COLORREF blue = ResolveColorValue(TextToColorValue(SString("#112233")));

    SLabelCtrl* label = static_cast<SLabelCtrl*>(dialog.GetControlById(1));
    EXPECT_EQ(label->GetAlign(), 0x21);
    EXPECT_EQ(label->GetTextColor(), blue);
    SLabelCtrl* lower = static_cast<SLabelCtrl*>(dialog.GetControlById(2));
    EXPECT_EQ(lower->GetAlign(), 0) << "alignment words compare case-sensitively";
    EXPECT_EQ(lower->GetBackColor(), SDK_COLOR_TRANSPARENT);

    SStaticCtrl* frame = static_cast<SStaticCtrl*>(dialog.GetControlById(3));
    EXPECT_EQ(frame->GetEdge(), 9);
    // The record names only the left and the bottom border, so the other two sides must not appear
    // in the flags.
    EXPECT_EQ(frame->GetEdgeFlags(), BF_LEFT | BF_BOTTOM);

    SRadioCtrl* radio = static_cast<SRadioCtrl*>(dialog.GetControlById(4));
    EXPECT_EQ(radio->GetGroup(), 4);
    EXPECT_TRUE(radio->IsChecked());

    SEditCtrl* edit = static_cast<SEditCtrl*>(dialog.GetControlById(5));
    EXPECT_FALSE(edit->IsRightClickMenuAllowed());
    EXPECT_EQ(edit->GetTextColor(), blue);

    SListCtrl* list = static_cast<SListCtrl*>(dialog.GetControlById(6));
    ASSERT_EQ(list->GetCount(), 3);
    // The content "a | b|c" has blanks around its first bar only; the items come out trimmed, so
    // the second is "b" and not " b".
    EXPECT_STREQ(list->GetItemText(1).GetBuffer(), "b");

    EXPECT_TRUE(dialog.GetControlById(8)->IsHoverTracking()) << "a media button tracks the mouse";

    SExternCtrl* plugIn = static_cast<SExternCtrl*>(dialog.GetControlById(9));
    EXPECT_STREQ(plugIn->GetModuleClass().GetBuffer(), "Gauge");
    EXPECT_STREQ(plugIn->GetModuleFile().GetBuffer(), "gauges.dll");
    // Only the values stored for the module's own properties go to it.
    std::vector<char> block = plugIn->GetPropertiesBlock();
    // The length is given because the literal contains null characters and would otherwise end at
    // the first. The name takes 19 characters and a null, the value "a=b" three and a null, and
    // one more null closes the block: 20 + 4 + 1 = 25. GAUGE_LABEL and the module's name and file
    // are not part of it.
    EXPECT_EQ(std::string(block.begin(), block.end()), std::string("EXTERN_EXTRA_needle\0a=b\0\0", 25));

    STabDocCtrl* tabs = static_cast<STabDocCtrl*>(dialog.GetControlById(10));
    ASSERT_EQ(tabs->GetItemCount(), 3);
    EXPECT_STREQ(tabs->GetTabText(2).GetBuffer(), "Three");
    EXPECT_EQ(tabs->GetItem(0)->value, -1);
    EXPECT_EQ(tabs->GetCurrent(), 1);
    EXPECT_FALSE(tabs->IsCloseButtonEnabled());
    EXPECT_FALSE(tabs->IsMovingItems());
    EXPECT_EQ(tabs->GetTabBackColor(), RGB(0x11, 0x22, 0x33)) << "colours are stored as decimal numbers";
    // 3351057 is 0x332211, and with red in the lowest byte that is 0x11 red, 0x22 green and 0x33
    // blue.
    EXPECT_EQ(tabs->GetTextSelColor(), RGB(0x11, 0x22, 0x33));
    EXPECT_EQ(tabs->GetTextColor(), GetSysColor(COLOR_INACTIVECAPTIONTEXT)) << "unset colours stay";
}

// Covers the kinds the SDK draws itself. Texts and numbers in the records are read back from the
// finished controls, and values a record leaves out must keep the control's own defaults.
TEST_F(BuilderTest, DrawnKindsTakeTheirSettings)
{
    package.Put("lcd.txt", "from the file");
    std::string text = Lines({"MIVOKA DIALOG 1.0.0.0", "", "[DIALOG]", "POSITION=0 0 400 300", "STYLE=WS_VISIBLE ", "",
                              "[LCD]", "ID=1", "POSITION=0 0 120 40", "STYLE=WS_VISIBLE ", "TEXTCOLOR=#112233",
                              "LCD_CELLCOLOR=6706500", "LCD_HALIGN=_CENTER", "LCD_PIXELWIDTH=3", "LCD_PIXELHEIGHT=2",
                              "LCD_CHARCOUNT=8", "LCD_LINECOUNT=2", "LCD_TEXT=lcd.txt", "LCD_SCROLLSPEED=2.5",
                              "LCD_SCROLL=1", "",
                              "[LEVEL]", "ID=2", "POSITION=0 50 100 60", "STYLE=WS_VISIBLE ", "LEVEL_TICK=1",
                              "LEVEL_CHANNELCOUNT=2", "LEVEL_MINVALUE=-5", "LEVEL_MAXVALUE=50", "LEVEL_VALUE=30",
                              "LEVEL_HIGHCOLOR=3351057", "",
                              "[SPLITTER]", "ID=3", "POSITION=0 120 200 100", "STYLE=WS_VISIBLE ",
                              "SPLITTER_COLCOUNT=3", "SPLITTER_ROWCOUNT=2", "SPLITTER_WINDOWBACKCOLOR=6706500", "",
                              "[GUI]", "ID=4", "POSITION=200 0 200 200", "STYLE=WS_VISIBLE ", "",
                              "[PANEL]", "ID=5", "POSITION=200 200 100 80", "STYLE=WS_VISIBLE ", ""});
    SDialog dialog;
    ASSERT_TRUE(Build(dialog, text));
    COLORREF first = ResolveColorValue(TextToColorValue(SString("#112233")));
    // The records store this colour as 6706500, which is 0x665544: blue 0x66, green 0x55 and red
    // 0x44, the same as #445566.
    COLORREF second = ResolveColorValue(TextToColorValue(SString("#445566")));

    SLcdCtrl* lcd = static_cast<SLcdCtrl*>(dialog.GetControlById(1));
    ASSERT_EQ(lcd->GetControlType(), SCT_LCD);
    EXPECT_EQ(lcd->GetTextColor(), first);
    EXPECT_EQ(lcd->GetCellColor(), second);
    EXPECT_EQ(lcd->GetAlign(), 1);
    int width = 0, height = 0;
    lcd->GetPixelSize(&width, &height);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(lcd->GetCharCount(), 8);
    EXPECT_EQ(lcd->GetLineCount(), 2);
    // LCD_TEXT names an entry of the package, and what the control shows is the content of that
    // entry, not its name.
    EXPECT_STREQ(lcd->GetText().GetBuffer(), "from the file");
    EXPECT_DOUBLE_EQ(lcd->GetScrollSpeed(1), 2.5);
    EXPECT_TRUE(lcd->IsScrolling());

    SLevelCtrl* level = static_cast<SLevelCtrl*>(dialog.GetControlById(2));
    ASSERT_EQ(level->GetControlType(), SCT_LEVEL);
    EXPECT_TRUE(level->IsVertical()) << "upright unless LEVEL_HORIZONTAL";
    EXPECT_TRUE(level->IsTickEnabled());
    EXPECT_EQ(level->GetChannelCount(), 2);
    EXPECT_EQ(level->GetMinValue(), -5);
    EXPECT_EQ(level->GetMaxValue(), 50);
    EXPECT_EQ(level->GetValue(1), 30);
    COLORREF back, low, high;
    level->GetColors(&back, &low, &high);
    EXPECT_EQ(high, first);
    EXPECT_EQ(back, 0x205C20u) << "unset colours stay";

    SSplitterCtrl* splitter = static_cast<SSplitterCtrl*>(dialog.GetControlById(3));
    ASSERT_EQ(splitter->GetControlType(), SCT_SPLITTER);
    EXPECT_EQ(splitter->GetColumnCount(), 3);
    EXPECT_EQ(splitter->GetRowCount(), 2);
    // With three columns and two rows, pane 2, 1 is the last one, so the colour is shown to reach
    // the end of the grid.
    EXPECT_EQ(splitter->GetPane(2, 1)->GetBackColor(), second);

    SGuiCtrl* gui = static_cast<SGuiCtrl*>(dialog.GetControlById(4));
    ASSERT_EQ(gui->GetControlType(), SCT_GUI);
    EXPECT_EQ(gui->GetBarCount(), 0) << "sample bars only in the designer";
    EXPECT_EQ(dialog.GetControlById(5)->GetControlType(), SCT_PANEL);
}

TEST_F(BuilderTest, SpreadsheetsTakeTheirTableFile)
{
    // The table file is made by the SDK's own STable and not stored as a literal, so it follows
    // the file format if that changes. It has two fields and a single row with "apple" and "12".
    STable table;
    table.InsertField("name", -1);
    table.InsertField("size", -1);
    table.InsertItem(-1);
    table.Set("0", 0, "apple");
    table.Set("1", 0, "12");
    SFileMem bytes;
    ASSERT_TRUE(table.SaveFile(&bytes, true, true, 0));
    package.Put("fruit.table", std::string(bytes.GetData(), size_t(bytes.GetSize())));
    package.Put("damaged.table", "MIVOKA TABLE 1.0.0.0\r\nnot a table");
    // The three sheets cover a good file, no file at all, and a file with the right header line
    // but no table behind it.
    std::string text = Lines({"MIVOKA DIALOG 1.0.0.0", "", "[DIALOG]", "POSITION=0 0 400 300", "STYLE=WS_VISIBLE ", "",
                              "[SPREAD]", "ID=1", "POSITION=0 0 200 100", "STYLE=WS_VISIBLE ",
                              "SPREAD_FILE=fruit.table", "",
                              "[SPREAD]", "ID=2", "POSITION=0 100 200 100", "STYLE=WS_VISIBLE ", "",
                              "[SPREAD]", "ID=3", "POSITION=200 0 200 100", "STYLE=WS_VISIBLE ",
                              "SPREAD_FILE=damaged.table", ""});
    SDialog dialog;
    ASSERT_TRUE(Build(dialog, text));
    SSpreadCtrl* loaded = static_cast<SSpreadCtrl*>(dialog.GetControlById(1));
    ASSERT_EQ(loaded->GetControlType(), SCT_SPREAD);
    EXPECT_EQ(loaded->GetColumnCount(), 2);
    EXPECT_EQ(loaded->GetRowCount(), 1);
    EXPECT_STREQ(loaded->GetCellValue(0, 0).GetBuffer(), "apple");
    EXPECT_STREQ(loaded->GetCellValue(1, 0).GetBuffer(), "12");
    EXPECT_EQ(loaded->GetSelCount(), 1);
    // A missing file and a damaged one must end alike: the control exists and has no cells, and
    // the build as a whole still succeeds.
    for (int id : {2, 3}) {
        SSpreadCtrl* empty = static_cast<SSpreadCtrl*>(dialog.GetControlById(id));
        ASSERT_EQ(empty->GetControlType(), SCT_SPREAD) << id;
        EXPECT_EQ(empty->GetCellCount(), 0) << "no sample cells in a live dialog, nor from a damaged file: " << id;
    }

    // The designer's preview shows three empty columns and rows.
    SDialogEditor designer;
    RECT area = {0, 0, 800, 600};
    // The designer needs a real window here, since previews are made only by a designer that has
    // one.
    ASSERT_TRUE(designer.Create(WS_POPUP, "designer", 0, &area, nullptr, nullptr, 0, GetModuleHandleA(nullptr)));
    designer.Reset(false);
    SFileMem memory;
    memory.SetData(text.data(), int(text.size()));
    // Load reads from the current position, so the file is set to its start first.
    memory.Begin();
    ASSERT_TRUE(designer.Load(&memory));
    SDialogEditor::_SCtrl* record = designer.FindControlById(2);
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->Window, nullptr);
    SSpreadCtrl* preview = static_cast<SSpreadCtrl*>(record->Window);
    EXPECT_EQ(preview->GetColumnCount(), 3);
    EXPECT_EQ(preview->GetRowCount(), 3);
    for (int row = 0; row < 3; row++) {
        for (int column = 0; column < 3; column++)
            EXPECT_TRUE(preview->GetCellValue(column, row).IsEmpty()) << column << "," << row;
    }
    // The document goes first, while the designer's window that the previews were made for still
    // exists.
    designer.ClearDocument();
    designer.Destroy();
}

TEST_F(BuilderTest, TreesTakeTheirItemsFileAndDragSetting)
{
    package.Put("items.tree", "MIVOKA TREE 1.0.0.0\r\n<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                              "<xml><item text=\"Top\" data=\"7\"><item text=\"Inner\"/></item></xml>\r\n");
    package.Put("damaged.tree", "MIVOKA TREE 1.0.0.0\r\n<xml><item text=\"Top\">");
    // The first tree gets a complete file and keeps the usual drag setting. The second has a file
    // whose elements are never closed and a style word that turns dragging off.
    std::string text = ShortText() + Lines({"[TREE]", "ID=1", "STYLE=WS_VISIBLE TVS_HASBUTTONS", "TREE_FILE=items.tree",
                                            "", "[TREE]", "ID=2", "STYLE=WS_VISIBLE TVS_DISABLEDRAGDROP",
                                            "TREE_FILE=damaged.tree", ""});
    SDialog dialog;
    ASSERT_TRUE(Build(dialog, text));
    STreeCtrl* loaded = static_cast<STreeCtrl*>(dialog.GetControlById(1));
    ASSERT_EQ(SCT_TREE, loaded->GetControlType());
    EXPECT_TRUE(loaded->IsDragEnabled());
    // A null parent asks for the first item of the top level.
    HTREEITEM top = loaded->GetChildItem(nullptr);
    EXPECT_STREQ("Top", loaded->GetItemText(top).GetBuffer());
    EXPECT_EQ(7, loaded->GetItemData(top));
    EXPECT_STREQ("Inner", loaded->GetItemText(loaded->GetChildItem(top)).GetBuffer());
    STreeCtrl* damaged = static_cast<STreeCtrl*>(dialog.GetControlById(2));
    EXPECT_FALSE(damaged->IsDragEnabled());
    // The damaged file does contain the item "Top" before it breaks off; a count of 0 shows that
    // nothing read up to that point is kept.
    EXPECT_EQ(0, damaged->GetCount()) << "a damaged file gives an empty tree";
}

namespace {

// Gives the bytes of an 8 by 8 PNG in one colour, ready to be put into the package. The string is
// built with an explicit size because PNG data contains null bytes.
std::string SolidPicture(COLORREF color)
{
    SImage image;
    image.Create(8, 8, PixelFormat32bppARGB);
    image.Fill(color);
    SFileMem memory;
    image.Save(&memory, IMAGE_PNG, 32);
    return std::string(memory.GetData(), size_t(memory.GetSize()));
}

// The colour the window paints its background with at a client point.
COLORREF BackgroundAt(SWnd* window, int x, int y)
{
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    // The bitmap is made to match the screen and not the new memory context: that one starts with
    // a monochrome bitmap, and a bitmap compatible with it would lose the colours.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, window->GetClientWidth(), window->GetClientHeight());
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // The window paints straight into the bitmap, so the result does not depend on whether it is
    // visible or covered on the screen.
    window->PaintBackground(memory, memory);
    COLORREF color = GetPixel(memory, x, y);
    // A bitmap cannot be deleted while it is selected into a context, so the old one goes back
    // first.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return color;
}

}  // namespace

// Four records cover the outcomes: a stretched picture, a tiled one, one that does not decode and
// one that is not in the package. The build must succeed with all of them present.
TEST_F(BuilderTest, BackgroundPicturesOfTheDialogAndItsControls)
{
    package.Put("red.png", SolidPicture(RGB(255, 0, 0)));
    package.Put("broken.png", "not a picture");
    std::string text = Lines({"MIVOKA DIALOG 1.0.0.0", "", "[DIALOG]", "POSITION=0 0 300 200", "STYLE=WS_VISIBLE ",
                              "BACKCOLOR=#0000FF", "DIALOG_IMAGE=red.png", "DIALOG_IMAGEDRAWMODE=_DRAWSTRETCH", "",
                              "[LABEL]", "ID=1", "POSITION=0 0 40 20", "LABEL_IMAGE=red.png",
                              "LABEL_IMAGEDRAWMODE=_DRAWTILE", "",
                              "[STATIC]", "ID=2", "POSITION=50 0 40 20", "STATIC_IMAGE=broken.png",
                              "STATIC_IMAGEDRAWMODE=_DRAWCENTER", "",
                              "[MEDIA]", "ID=3", "POSITION=100 0 40 20", "MEDIA_IMAGE=missing.png", ""});
    SDialog dialog;
    ASSERT_TRUE(Build(dialog, text));
    EXPECT_TRUE(dialog.GetBackgroundImage()->HasImage());
    EXPECT_EQ(dialog.GetBackImageDraw(), 9);
    // The point 150, 150 lies far outside the 8 by 8 picture at its own size, so red there shows
    // that the picture was really stretched over the blue.
    EXPECT_EQ(BackgroundAt(&dialog, 150, 150), RGB(255, 0, 0)) << "the stretched picture covers the colour";
    EXPECT_TRUE(dialog.GetControlById(1)->GetBackgroundImage()->HasImage());
    EXPECT_EQ(dialog.GetControlById(1)->GetBackImageDraw(), 10);
    EXPECT_FALSE(dialog.GetControlById(2)->GetBackgroundImage()->HasImage()) << "a picture that does not decode is skipped";
    // The draw mode is taken over even though the picture itself was skipped.
    EXPECT_EQ(dialog.GetControlById(2)->GetBackImageDraw(), 8);
    EXPECT_FALSE(dialog.GetControlById(3)->GetBackgroundImage()->HasImage()) << "a missing entry is skipped";

    SDialog plain;
    SFileMem memory;
    memory.SetData(text.data(), int(text.size()));
    // The same text is built without a package, so there is nowhere to find red.png and the
    // dialog's blue BACKCOLOR shows instead.
    ASSERT_TRUE(BuildDialog(nullptr, 0, &memory, &plain, nullptr, true, nullptr, nullptr, nullptr, nullptr, false));
    EXPECT_FALSE(plain.GetBackgroundImage()->HasImage()) << "no resources, no picture";
    EXPECT_EQ(BackgroundAt(&plain, 150, 150), RGB(0, 0, 255));
}

// A binary file in the package fills the viewer; a checked media button
// shows its checked skin, not its picture or the other skins.
TEST_F(BuilderTest, BinaryFileAndMediaSkinsComeFromThePackage)
{
    package.Put("data.bin", std::string(100, 'x'));
    package.Put("back.png", SolidPicture(RGB(0, 0, 255)));
    package.Put("over.png", SolidPicture(RGB(255, 0, 0)));
    package.Put("push.png", SolidPicture(RGB(255, 255, 0)));
    package.Put("check.png", SolidPicture(RGB(0, 255, 0)));
    package.Put("off.png", SolidPicture(RGB(128, 128, 128)));
    // Each picture has a colour of its own, so a single pixel tells which one was used. Control 3
    // is checked and has all four skins and a picture; control 4 is not checked and has only the
    // checked skin and the picture.
    std::string text = Lines({"MIVOKA DIALOG 1.0.0.0", "", "[DIALOG]", "POSITION=0 0 300 200", "STYLE=WS_VISIBLE ", "",
                              "[BINARY]", "ID=1", "POSITION=0 0 200 100", "STYLE=WS_VISIBLE ",
                              "BINARY_FILE=data.bin", "",
                              "[BINARY]", "ID=2", "POSITION=0 100 200 50", "STYLE=WS_VISIBLE ",
                              "BINARY_FILE=missing.bin", "",
                              "[MEDIA]", "ID=3", "POSITION=200 0 40 20", "STYLE=WS_VISIBLE ", "MEDIA_BUTTON=1",
                              "MEDIA_CHECKED=1", "MEDIA_IMAGE=back.png", "MEDIA_IMAGEDRAWMODE=_DRAWSTRETCH",
                              "MEDIA_BUTTONOVER=over.png", "MEDIA_BUTTONPUSH=push.png",
                              "MEDIA_BUTTONCHECK=check.png", "MEDIA_BUTTONDISABLED=off.png", "",
                              "[MEDIA]", "ID=4", "POSITION=200 40 40 20", "STYLE=WS_VISIBLE ", "MEDIA_BUTTON=1",
                              "MEDIA_IMAGE=back.png", "MEDIA_IMAGEDRAWMODE=_DRAWSTRETCH",
                              "MEDIA_BUTTONCHECK=check.png", ""});
    SDialog dialog;
    ASSERT_TRUE(Build(dialog, text));
    SWnd* binary = dialog.GetControlById(1);
    ASSERT_EQ(binary->GetControlType(), SCT_BINARY);
    // 100 / 16 is 6 in whole numbers: six full rows of 16 bytes, with the four bytes left over not
    // counted.
    EXPECT_EQ(static_cast<SBinaryCtrl*>(binary)->GetLineCount(), 100 / 16);
    SWnd* empty = dialog.GetControlById(2);
    ASSERT_EQ(empty->GetControlType(), SCT_BINARY);
    EXPECT_EQ(static_cast<SBinaryCtrl*>(empty)->GetLineCount(), 0) << "a missing entry leaves the viewer empty";

    SWnd* checked = dialog.GetControlById(3);
    ASSERT_EQ(checked->GetControlType(), SCT_MEDIA);
    EXPECT_TRUE(checked->HasSkinImages());
    EXPECT_TRUE(checked->IsSkinSelected());
    // The order follows the skin indexes: over, push, check, disabled. Swapping two of the skins
    // in the builder would fail here even if all four were loaded.
    const COLORREF skins[4] = {RGB(255, 0, 0), RGB(255, 255, 0), RGB(0, 255, 0), RGB(128, 128, 128)};
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(checked->GetSkinImage(i), nullptr) << "skin " << i;
        Gdiplus::ARGB pixel = 0;
        ASSERT_TRUE(checked->GetSkinImage(i)->GetPixel(1, 1, &pixel)) << "skin " << i;
        // GDI+ keeps red in bits 16 to 23, while a COLORREF has it in the lowest byte, so the
        // channels are taken apart and put together again before the comparison.
        EXPECT_EQ(RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF), skins[i]) << "skin " << i;
    }
    EXPECT_EQ(BackgroundAt(checked, 2, 2), RGB(0, 255, 0)) << "the checked skin shows";
    SWnd* unchecked = dialog.GetControlById(4);
    EXPECT_FALSE(unchecked->IsSkinSelected());
    EXPECT_EQ(BackgroundAt(unchecked, 2, 2), RGB(0, 0, 255)) << "not checked: the picture shows";
}

// Tabs are created last to first, yet only in the positions that tab records hold; the other
// controls keep their places in the sequence.
TEST_F(BuilderTest, TabsAreMadeInReverseOrderInTheirOwnPlaces)
{
    std::string text = ShortText();
    const char* kinds[8] = {"PANEL", "PANEL", "TAB", "PANEL", "PANEL", "TAB", "PANEL", "TAB"};
    for (int i = 0; i < 8; ++i) {
        // The temporary strings live until the whole call to Lines has ended, so the pointers from
        // c_str() stay valid while it reads them.
        text += Lines({(std::string("[") + kinds[i] + "]").c_str(), ("ID=" + std::to_string(i + 1)).c_str(),
                       ("NAME=C" + std::to_string(i + 1)).c_str(), ""});
    }
    SDialog dialog;
    ASSERT_TRUE(Build(dialog, text));
    // The tabs are records 3, 6 and 8. Their three places are filled with 8, 6 and 3, so 8 is made
    // third, 6 stays where it is and 3 comes last, while the panels 1, 2, 4, 5 and 7 do not move.
    const int order[8] = {1, 2, 8, 4, 5, 6, 7, 3};
    ASSERT_EQ(dialog.GetControlCount(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(dialog.GetControl(i)->GetIdentifier(), order[i]) << "creation " << i;
}

namespace {

// Each section gets the same place, 120 by 90 at 10, 10, and the same three combo items;
// CreateReference and the test that uses it repeat these values and must be changed along with
// them.
std::string ControlSection(const char* kind, int id, const char* style, const char* font)
{
    return Lines({(std::string("[") + kind + "]").c_str(), ("ID=" + std::to_string(id)).c_str(),
                  ("NAME=C" + std::to_string(id)).c_str(), "POSITION=10 10 120 90",
                  (std::string("STYLE=") + style).c_str(), (std::string("FONT=") + font).c_str(),
                  "COMBO_CONTENT=one | two | three", ""});
}

// Gives an empty name when the handle is not a font, so a comparison fails instead of reading an
// unfilled structure.
std::string FaceOf(HFONT font)
{
    LOGFONTA info = {};
    return GetObjectA(font, sizeof info, &info) ? info.lfFaceName : "";
}

}  // namespace

// Some kinds take the record's font when made, the others once made; either
// way each control ends with the font its record names, the SDK's default
// when it names none, and the one the dialog keeps for it.
TEST_F(BuilderTest, ControlsEndWithTheirRecordFontOrTheDefault)
{
    const char* kinds[] = {"COMBO", "EDIT", "LIST", "BUTTON", "LABEL", "TABDOC", "PANEL"};
    std::string text = ShortText();
    // Each kind takes two ids in a row: the odd one names Arial, the even one has an empty font
    // name. The loop further down relies on this pairing.
    int id = 1;
    for (const char* kind : kinds) {
        text += ControlSection(kind, id++, "WS_VISIBLE ", "Arial, 12, 1");
        text += ControlSection(kind, id++, "WS_VISIBLE ", ", 0, 0");
    }
    SDialog dialog;
    ASSERT_TRUE(Build(dialog, text));
    // After the loop id is one past the last one used: seven kinds with two controls each give 14
    // controls and leave id at 15.
    ASSERT_EQ(dialog.GetControlCount(), id - 1);
    for (int i = 1; i < id; ++i) {
        int index = dialog.FindControlId(i);
        ASSERT_GE(index, 0) << i;
        SWnd* window = dialog.GetControl(index);
        // Turns an id back into its kind: 1 and 2 give 0, COMBO, while 13 and 14 give 6, PANEL.
        const char* kind = kinds[(i - 1) / 2];
        if (i % 2 == 1) {
            ASSERT_NE(dialog.GetControlFont(index), nullptr) << kind;
            // The window uses the very handle the dialog keeps, not an equal copy, so that font
            // must not be deleted while the control still uses it.
            EXPECT_EQ(window->GetFont(), dialog.GetControlFont(index)) << kind;
            EXPECT_EQ(FaceOf(window->GetFont()), "Arial") << kind;
        } else {
            // Without a font name the dialog keeps no font for the control; the window has the
            // SDK's shared default, which is not the dialog's own.
            EXPECT_EQ(dialog.GetControlFont(index), nullptr) << kind;
            EXPECT_EQ(window->GetFont(), GetDefaultControlFont()) << kind;
        }
    }
}

namespace {

// What a native control's look is laid out from.
struct LayoutProbe {
    // A message that reads one measure back from the control. Both controls get it with the same
    // wParam and a zero lParam, and the answers must be equal.
    UINT msg;
    WPARAM wParam;
};

// One kind and style to compare, with the function that makes the reference object and the
// messages whose answers must agree. The class that make creates has to match kind, because
// CreateReference casts by the kind's name.
struct NativeCase {
    const char* kind;
    const char* style;
    SWnd* (*make)();
    std::vector<LayoutProbe> probes;
};

template <class T>
SWnd* NewControl()
{
    // The caller owns the object and deletes it.
    return new T;
}

// Each class has its own Create, so the object is cast to the class its kind stands for. Whatever
// is neither COMBO nor EDIT is treated as a list.
bool CreateReference(SWnd* window, const char* kind, DWORD style, HWND parent)
{
    // The corners 10, 10 and 130, 100 give 120 by 90 at 10, 10, the same place ControlSection
    // writes into the record.
    RECT rect = {10, 10, 130, 100};
    if (std::string(kind) == "COMBO")
        return static_cast<SComboCtrl*>(window)->Create("", style, 0, &rect, parent, 100);
    if (std::string(kind) == "EDIT")
        return static_cast<SEditCtrl*>(window)->Create("", style, 0, &rect, parent, 100);
    return static_cast<SListCtrl*>(window)->Create("", style, 0, &rect, parent, 100);
}

}  // namespace

// A native control made with its record's font lays itself out as one made
// with the SDK's default font and given the record's font afterwards: the
// same size, dropped list, item heights and margins.
TEST_F(BuilderTest, NativeControlsMadeWithTheirFontLookAsGivenItAfterwards)
{
    const NativeCase cases[] = {
        {"COMBO", "CBS_DROPDOWN WS_VSCROLL", NewControl<SComboCtrl>, {{CB_GETITEMHEIGHT, WPARAM(-1)}, {CB_GETITEMHEIGHT, 0}}},
        {"COMBO", "CBS_DROPDOWNLIST", NewControl<SComboCtrl>, {{CB_GETITEMHEIGHT, WPARAM(-1)}, {CB_GETITEMHEIGHT, 0}}},
        {"EDIT", "ES_AUTOHSCROLL", NewControl<SEditCtrl>, {{EM_GETMARGINS, 0}}},
        {"EDIT", "ES_MULTILINE", NewControl<SEditCtrl>, {{EM_GETMARGINS, 0}}},
        {"LIST", "WS_VSCROLL", NewControl<SListCtrl>, {{LB_GETITEMHEIGHT, 0}}},
    };
    for (const NativeCase& c : cases) {
        // Adds the kind and the style to each failure message, as the checks below are the same
        // for all five cases.
        SCOPED_TRACE(std::string(c.kind) + " " + c.style);
        SDialog dialog;
        ASSERT_TRUE(Build(dialog, ShortText() + ControlSection(c.kind, 1, c.style, "Arial, 12, 1")));
        SWnd* built = dialog.GetControlById(1);
        ASSERT_NE(built, nullptr);

        SDialogControlRecord record;
        // These three values repeat the "Arial, 12, 1" of the section above, so both controls end
        // with an equal font.
        record.fontName = "Arial";
        record.fontSize = 12;
        record.fontStyle = 1;
        HFONT font = CreateControlFont(&record);
        SWnd* reference = c.make();
        // The style is read from the built control, so bits the builder adds are in the reference
        // as well. WS_VISIBLE is taken out to keep the reference hidden.
        ASSERT_TRUE(CreateReference(reference, c.kind, built->GetStyle() & ~WS_VISIBLE, dialog.GetHandle()));
        // The combo box needs the same three items as the built one, because the height of its
        // dropped list can depend on how many there are.
        for (const char* item : {"one", "two", "three"}) {
            if (std::string(c.kind) == "COMBO")
                reference->SendMessage(CB_ADDSTRING, 0, LPARAM(item));
        }
        // The comparison means something only if the reference started with the default font and
        // gets the record's font as a later change.
        ASSERT_EQ(reference->GetFont(), GetDefaultControlFont());
        reference->SendMessage(WM_SETFONT, WPARAM(font), FALSE);

        EXPECT_EQ(built->GetWidth(), reference->GetWidth());
        EXPECT_EQ(built->GetHeight(), reference->GetHeight());
        EXPECT_EQ(built->GetClientHeight(), reference->GetClientHeight());
        for (const LayoutProbe& probe : c.probes) {
            EXPECT_EQ(built->SendMessage(probe.msg, probe.wParam), reference->SendMessage(probe.msg, probe.wParam))
                << "message " << probe.msg << " " << probe.wParam;
        }
        if (std::string(c.kind) == "COMBO") {
            RECT a = {}, b = {};
            built->SendMessage(CB_GETDROPPEDCONTROLRECT, 0, LPARAM(&a));
            reference->SendMessage(CB_GETDROPPEDCONTROLRECT, 0, LPARAM(&b));
            // Only the sizes are compared, not the positions of the two dropped lists.
            EXPECT_EQ(a.right - a.left, b.right - b.left);
            EXPECT_EQ(a.bottom - a.top, b.bottom - b.top) << "the dropped list";
        }
        // The reference goes before the font it uses: WM_SETFONT does not hand the font over, so
        // it is this test that deletes it. The dialog, the reference's parent, lives until the end
        // of the loop body.
        delete reference;
        DeleteObject(font);
    }
}

namespace {

// The file holds two menus. Menu 0 is the bar with the single item File, whose menu=1 refers to
// the second menu; that one has the item Quit with the name "quit", which is what the lookup is
// asked for.
const char kMenuFile[] =
    "MIVOKA MENU 1.0.0.0\r\n[]\r\ncount=2\r\n"
    "[0]\r\ncount=1\r\n[0:0]\r\ntext=&File\r\nmenu=1\r\n"
    "[1]\r\ncount=1\r\n[1:0]\r\nname=quit\r\ntext=Quit\r\n";
// Only the first button has a name, so the test can tell a button resolved through the lookup from
// one without a name.
const char kToolBarFile[] =
    "MIVOKA TOOLBAR 1.0.0.0\r\n[]\r\ncount=2\r\n[0]\r\nname=open\r\ntext=Open\r\n[1]\r\ntext=Save\r\n";

// The builder gets this as a plain pointer and hands it to both callbacks, which note their calls
// in it.
struct Context {
    std::vector<std::string> looked;
    int toolBars = 0;
};

// Knows the single name "open" and answers 77 for it; each other name, and null, gives 0. Each
// question is recorded first, so names it does not know show up too.
int LookUp(void* context, const char* name)
{
    static_cast<Context*>(context)->looked.push_back(name ? name : "");
    return name && std::string(name) == "open" ? 77 : 0;
}

// Hands a new tool bar to the builder and counts the call, so the test can see that it was asked
// exactly once.
SToolBarCtrl* MakeToolBar(void* context)
{
    ++static_cast<Context*>(context)->toolBars;
    return new SToolBarCtrl;
}

}  // namespace

TEST_F(BuilderTest, MenuAndToolBarFilesComeFromTheResources)
{
    package.Put("main.mnu", kMenuFile);
    package.Put("tools.tbr", kToolBarFile);
    std::string menuOnly = Lines({"MIVOKA DIALOG 1.0.0.0", "", "[DIALOG]", "POSITION=0 0 300 200",
                                  "STYLE=WS_VISIBLE WS_CAPTION ", "DIALOG_MENU=main.mnu", ""});
    SDialog a;
    ASSERT_TRUE(Build(a, menuOnly));
    ASSERT_EQ(a.GetMenus().GetCount(), 2);
    // The first menu of the file is the one attached to the window as its bar.
    EXPECT_EQ(GetMenu(a.GetHandle()), a.GetMenus().Get(0)->GetHandle());
    EXPECT_EQ(a.GetClientHeight(), 200) << "the menu bar keeps the client height";

    Context context;
    std::string both = Lines({"MIVOKA DIALOG 1.0.0.0", "", "[DIALOG]", "POSITION=0 0 300 200",
                              "STYLE=WS_VISIBLE WS_CAPTION ", "DIALOG_MENU=main.mnu", "DIALOG_TOOLBAR=tools.tbr", ""});
    SDialog b;
    SFileMem memory;
    memory.SetData(both.data(), int(both.size()));
    // One context serves both MakeToolBar and LookUp, which is how the tool bar's count and the
    // names end up in the same object.
    ASSERT_TRUE(BuildDialog(&package, 0, &memory, &b, nullptr, true, &context, nullptr, MakeToolBar, LookUp, false));
    EXPECT_EQ(context.toolBars, 1);
    ASSERT_NE(b.GetToolBar(), nullptr);
    EXPECT_EQ(b.GetToolBar()->GetButtonId(0), 77) << "names resolved through the context";
    EXPECT_EQ(b.GetToolBar()->GetButtonId(1), -3);
    EXPECT_NE(std::find(context.looked.begin(), context.looked.end(), "quit"), context.looked.end())
        << "the menu file asks the same lookup";
    EXPECT_EQ(b.GetControlBar()->GetBandCount(), 1);

    // Without resources nothing is read; a missing file is skipped.
    SDialog c;
    // The first build has read the file, so it is set back to its start before the same text is
    // used again.
    memory.Begin();
    ASSERT_TRUE(BuildDialog(nullptr, 0, &memory, &c, nullptr, true, nullptr, nullptr, nullptr, nullptr, false));
    EXPECT_EQ(c.GetControlBar(), nullptr);
    EXPECT_EQ(GetMenu(c.GetHandle()), nullptr);
    MemoryPackage empty;
    SDialog d;
    memory.Begin();
    // Here a package is given but holds neither of the two files; the dialog must still be built,
    // just without a menu and a tool bar.
    ASSERT_TRUE(BuildDialog(&empty, 0, &memory, &d, nullptr, true, nullptr, nullptr, nullptr, nullptr, false));
    EXPECT_EQ(d.GetToolBar(), nullptr);
    EXPECT_EQ(d.GetMenus().GetCount(), 0);
}

TEST_F(BuilderTest, LayeredHiddenAndDeferredDialogs)
{
    package.Put("main.mnu", kMenuFile);
    package.Put("tools.tbr", kToolBarFile);
    // The record asks for a caption, a system menu, a client edge, a status bar, a menu and a tool
    // bar, but DIALOG_LAYER=1 overrides them all. The two files are in the package, so their
    // absence comes from the layer setting and not from a failed lookup.
    std::string layered = Lines({"MIVOKA DIALOG 1.0.0.0", "", "[DIALOG]", "POSITION=0 0 300 200",
                                 "STYLE=WS_VISIBLE WS_CAPTION WS_SYSMENU ", "EXSTYLE=WS_EX_CLIENTEDGE ",
                                 "DIALOG_LAYER=1", "DIALOG_STATUSBARTEXT=a|b", "DIALOG_MENU=main.mnu",
                                 "DIALOG_TOOLBAR=tools.tbr", ""});
    SDialog a;
    ASSERT_TRUE(Build(a, layered));
    EXPECT_EQ(a.GetStyle() & 0x00CF0000, 0u);
    EXPECT_EQ(a.GetExStyle() & WS_EX_CLIENTEDGE, 0u);
    EXPECT_EQ(a.GetStatusBar(), nullptr);
    EXPECT_EQ(a.GetControlBar(), nullptr);
    EXPECT_EQ(GetMenu(a.GetHandle()), nullptr);

    // Without WS_VISIBLE in the record the dialog is built but not shown.
    std::string hidden = Lines({"MIVOKA DIALOG 1.0.0.0", "", "[DIALOG]", "STYLE=WS_CAPTION ", ""});
    SDialog b;
    ASSERT_TRUE(Build(b, hidden));
    EXPECT_FALSE(b.IsVisible());
    SDialog c;
    ASSERT_TRUE(Build(c, ShortText(), true));
    EXPECT_FALSE(c.IsVisible()) << "deferred show";
    // The size is final although the window has not been shown yet, so a caller can rely on it
    // before showing the dialog.
    EXPECT_EQ(c.GetClientWidth(), 300);
    EXPECT_EQ(c.GetClientHeight(), 200);
}

TEST_F(BuilderTest, WindowObjectsTheDialogSupplies)
{
    std::string text = ShortText() + Lines({"[BUTTON]", "ID=1", "NAME=go", "", "[EDIT]", "ID=2", "NAME=field", "",
                                            "[LIST]", "ID=3", "NAME=items", ""});
    // The buttons write into this count when they are destroyed, so it is declared before all the
    // dialogs that own them.
    int deleted = 0;
    SupplyingDialog* dialog = new SupplyingDialog(&deleted);
    ASSERT_TRUE(Build(*dialog, text));
    // Each record is asked about once and in the order of the text, also the list, for which the
    // dialog answers null.
    EXPECT_EQ(dialog->asked, (std::vector<std::string>{"go", "field", "items"}));
    SWnd* button = dialog->GetControlById(1);
    // The handle must lead back to the supplied object itself and not to a second one made by the
    // builder.
    EXPECT_EQ(SWnd::FromHandle(button->GetHandle()), button);
    EXPECT_EQ(dialog->GetControlByName("go"), button);
    dialog->Destroy();
    // Destroy alone deletes the supplied button, before the dialog object is deleted, and it does
    // so exactly once.
    EXPECT_EQ(deleted, 1) << "the dialog owns the objects it supplied";
    EXPECT_EQ(dialog->GetControlCount(), 0);
    delete dialog;

    // The first round has the edit refuse its creation, the second supplies a button for the edit
    // record. Both must fail the build in the same way.
    for (bool refuse : {true, false}) {
        SupplyingDialog failing(&deleted);
        failing.refuseEdit = refuse;
        failing.wrongEdit = !refuse;
        EXPECT_FALSE(Build(failing, text)) << (refuse ? "refused creation" : "an object of another class");
        ASSERT_NE(failing.GetHandle(), nullptr);
        // The build stops at the edit: the window and the button stay, and the list after the edit
        // is not made. The caller is left with a partly built dialog to destroy.
        EXPECT_EQ(failing.GetControlCount(), 1) << "the button made before the edit stays";
    }
}

TEST_F(BuilderTest, FailuresLeaveNothingOrWhatWasMade)
{
    SDialog dialog;
    EXPECT_FALSE(BuildDialog(nullptr, 0, nullptr, &dialog, nullptr, true, nullptr, nullptr, nullptr, nullptr, false));
    EXPECT_FALSE(Build(dialog, "not a dialog"));
    EXPECT_FALSE(Build(dialog, Lines({"MIVOKA DIALOG 1.0.0.0", ""})) ) << "no dialog record";
    // The three failures above happen before a window is made, so the same object can still be
    // used for the build that follows.
    EXPECT_EQ(dialog.GetHandle(), nullptr);

    ASSERT_TRUE(Build(dialog, ShortText()));
    // A dialog object holds one window at a time; it has to be destroyed before the object can be
    // built again.
    EXPECT_FALSE(Build(dialog, ShortText())) << "the window exists already";
    dialog.Destroy();
    EXPECT_TRUE(Build(dialog, ShortText())) << "the same object builds again";
}

TEST_F(BuilderTest, DesignerPreviewsAreHiddenAndMultiline)
{
    SDialogEditor designer;
    RECT area = {0, 0, 800, 600};
    ASSERT_TRUE(designer.Create(WS_POPUP, "designer", 0, &area, nullptr, nullptr, 0, GetModuleHandleA(nullptr)));
    designer.Reset(false);
    SFileMem memory;
    std::string text = ReadFixture("every-kind.dlg");
    memory.SetData(text.data(), int(text.size()));
    memory.Begin();
    ASSERT_TRUE(designer.Load(&memory));
    for (int i = 0; i < designer.GetControlCount(); ++i) {
        SDialogEditor::_SCtrl* r = designer.GetControl(i);
        // Hosted controls get no preview in the designer, just as the live dialog leaves them out.
        if (IsActiveXKind(r->Kind)) {
            EXPECT_EQ(r->Window, nullptr);
            continue;
        }
        ASSERT_NE(r->Window, nullptr) << r->Name.GetBuffer();
        // A preview is a real window but not a visible one, so it cannot cover the design surface.
        EXPECT_FALSE(r->Window->GetStyle() & WS_VISIBLE) << r->Name.GetBuffer();
        RECT place = PlaceInParent(r->Window->GetHandle());
        // The preview sits at the left edge of its parent and not at the record's X, while its
        // width still follows the record.
        EXPECT_EQ(place.left, 0);
        EXPECT_EQ(place.right, r->Width);
    }
    EXPECT_TRUE(designer.FindControlById(KIND_EDIT)->Window->GetStyle() & ES_MULTILINE);
    // The sample bars appear only here; in a live dialog the same kind starts with none.
    EXPECT_EQ(static_cast<SGuiCtrl*>(designer.FindControlById(KIND_GUI)->Window)->GetBarCount(), 4) << "sample bars";
    EXPECT_FALSE(static_cast<SLcdCtrl*>(designer.FindControlById(KIND_LCD)->Window)->IsScrolling());
    EXPECT_NE(designer.FindControlById(KIND_BUTTON)->PreviewFont, nullptr);
    EXPECT_EQ(designer.FindControlById(KIND_EDIT)->PreviewFont, nullptr);
    designer.ClearDocument();
    designer.Destroy();
}
