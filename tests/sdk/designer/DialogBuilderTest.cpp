// The builder and the factory make real windows under the test display:
// every fixture dialog is built and its windows checked against the records
// (kind, style, position, font, tab order, items), and the designer's
// previews are made the way a designer with a window makes them.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "ControlFactory.h"
#include "DesignerFiles.h"
#include "DialogBuilder.h"
#include "SBuiltDialog.h"
#include "MemoryPackage.h"
#include "SdkStartup.h"

namespace {

// Records every message its handler sees.
class RecordingDialog : public SBuiltDialog {
public:
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == SWM_DIALOGLOADED) {
            ++loaded;
            loadedParam = lParam;
            controlsWhenLoaded = GetControlCount();
        }
        return SBuiltDialog::OnMessage(msg, wParam, lParam);
    }
    int loaded = 0;
    LPARAM loadedParam = 0;
    int controlsWhenLoaded = 0;
};

class RefusingWnd : public SWnd {
public:
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == SWM_CREATED)
            return 1;
        return SWnd::OnMessage(msg, wParam, lParam);
    }
};

// Hands the factory a window object that refuses to be created for one kind.
class RefusingDialog : public SBuiltDialog {
public:
    explicit RefusingDialog(int kind) : refused(kind) {}
    SWnd* CreateControlWindow(int kind, const SDialogEditor::_SCtrl*) override
    {
        return kind == refused ? new RefusingWnd : nullptr;
    }
    int refused;
};

class BuilderTest : public testing::Test {
protected:
    void SetUp() override { InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false); }
    void TearDown() override { UninitSdk(); }

    bool Build(SBuiltDialog& dialog, const std::string& text, bool deferShow = false, LPARAM param = 0)
    {
        SFileMem memory;
        memory.SetData(text.data(), int(text.size()));
        return BuildDialog(&dialog, &memory, nullptr, &package, true, param, deferShow);
    }

    MemoryPackage package;
};

RECT PlaceInParent(HWND child)
{
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

std::string ClassOf(HWND window)
{
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

std::string ShortText() { return Lines({"MIVOKA DIALOG 1.0.0.0", "", "[DIALOG]", "POSITION=0 0 300 200", "STYLE=WS_VISIBLE ", ""}); }

}  // namespace

TEST_F(BuilderTest, EveryKindOfTheFixtureBecomesAWindow)
{
    package.Put("notes.txt", "rich text");
    RecordingDialog dialog;
    std::string text = ReadFixture("every-kind.dlg");
    ASSERT_TRUE(Build(dialog, text, false, 1234));
    EXPECT_EQ(dialog.loaded, 1);
    EXPECT_EQ(dialog.loadedParam, 1234);
    EXPECT_EQ(dialog.controlsWhenLoaded, dialog.GetControlCount());
    EXPECT_EQ(dialog.GetClientWidth(), 640);
    EXPECT_TRUE(dialog.IsVisible());
    EXPECT_TRUE(dialog.GetStyle() & WS_CAPTION);

    SDialogEditor document;
    ASSERT_TRUE(LoadText(document, text));
    EXPECT_EQ(dialog.GetControlCount(), document.GetControlCount() - 3) << "the three ActiveX kinds are left out";
    for (int i = 0; i < document.GetControlCount(); ++i) {
        const SDialogEditor::_SCtrl* r = document.GetControl(i);
        SWnd* window = dialog.FindControl(r->Id);
        if (IsActiveXKind(r->Kind)) {
            EXPECT_EQ(window, nullptr) << r->Name.GetBuffer();
            continue;
        }
        ASSERT_NE(window, nullptr) << r->Name.GetBuffer();
        HWND handle = window->GetHandle();
        const char* className = GetControlClassName(r->Kind);
        EXPECT_STRCASEEQ(ClassOf(handle).c_str(), className ? className : kSdkWindowClass) << r->Name.GetBuffer();
        RECT place = PlaceInParent(handle);
        EXPECT_EQ(place.left, r->X) << r->Name.GetBuffer();
        EXPECT_EQ(place.top, r->Y) << r->Name.GetBuffer();
        EXPECT_EQ(place.right - place.left, r->Width) << r->Name.GetBuffer();
        EXPECT_EQ(GetDlgCtrlID(handle), r->Id) << r->Name.GetBuffer();
        EXPECT_STREQ(window->GetName().GetBuffer(), r->Name.GetBuffer());
        // Scroll-bar bits are the controls' own business once made.
        DWORD wanted = r->Style & (WS_DISABLED | WS_BORDER);
        EXPECT_EQ(window->GetStyle() & wanted, wanted) << r->Name.GetBuffer();
        EXPECT_EQ((window->GetExStyle() & WS_EX_CLIENTEDGE) != 0, (r->ExStyle & WS_EX_CLIENTEDGE) != 0)
            << r->Name.GetBuffer();
    }
}

TEST_F(BuilderTest, PropertiesFontsTabOrderAndPages)
{
    RecordingDialog dialog;
    ASSERT_TRUE(Build(dialog, ReadFixture("every-kind.dlg")));
    SWnd* button = dialog.FindControl(KIND_BUTTON);
    ASSERT_NE(button, nullptr);
    LOGFONTA font = {};
    ASSERT_TRUE(GetObjectA(button->GetFont(), sizeof font, &font));
    EXPECT_STREQ(font.lfFaceName, "Arial");
    EXPECT_EQ(font.lfWeight, 700);
    EXPECT_EQ(font.lfHeight, FontHeightForPoints(10));
    EXPECT_EQ(button->GetTabGroup(), 1);
    EXPECT_EQ(button->GetCreationIndex(), 3);
    EXPECT_EQ(button->GetStyle() & (BS_FLAT | BS_DEFPUSHBUTTON), DWORD(BS_FLAT | BS_DEFPUSHBUTTON));
    EXPECT_EQ(button->GetAnchor(), 2 | 32);
    EXPECT_STREQ(button->GetText().GetBuffer(), "&OK = yes");

    EXPECT_EQ(dialog.FindControl(KIND_COMBO)->SendMessage(CB_GETCOUNT), 3);
    EXPECT_EQ(dialog.FindControl(KIND_LIST)->SendMessage(LB_GETCOUNT), 2);
    EXPECT_EQ(dialog.FindControl(KIND_CHECK)->SendMessage(BM_GETCHECK), BST_CHECKED);
    EXPECT_EQ(dialog.FindControl(KIND_RADIO)->SendMessage(BM_GETCHECK), BST_CHECKED);
    EXPECT_EQ(dialog.FindControl(KIND_PROGRESS)->SendMessage(PBM_GETPOS), 40);
    EXPECT_EQ(dialog.FindControl(KIND_SLIDER)->SendMessage(TBM_GETPOS), 7);
    EXPECT_EQ(dialog.FindControl(KIND_SLIDER)->SendMessage(TBM_GETRANGEMIN), -10);
    EXPECT_EQ(dialog.FindControl(KIND_SCROLL)->SendMessage(SBM_GETPOS), 5);
    EXPECT_EQ(dialog.FindControl(KIND_EDIT)->SendMessage(EM_GETLIMITTEXT), 12);
    EXPECT_TRUE(dialog.FindControl(KIND_EDIT)->GetStyle() & ES_PASSWORD);
    DWORD listView = DWORD(dialog.FindControl(KIND_EXTENDEDLIST)->SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE));
    EXPECT_EQ(listView & (LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT), DWORD(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT));
    // Open, one separator, Save; the trailing empty item adds nothing
    EXPECT_EQ(dialog.FindControl(KIND_TOOLBAR)->SendMessage(TB_BUTTONCOUNT), 3);
    SWnd* tab = dialog.FindControl(KIND_TAB);
    EXPECT_EQ(tab->SendMessage(TCM_GETITEMCOUNT), 2);
    EXPECT_EQ(tab->SendMessage(TCM_GETCURSEL), 1);
    // page 0 holds the button, page 1 the edit; page 5 and control 777 are skipped
    EXPECT_FALSE(button->IsVisible());
    EXPECT_TRUE(dialog.FindControl(KIND_EDIT)->IsVisible());
    EXPECT_TRUE(dialog.FindControl(KIND_LEVEL)->IsVisible());

    HWND bar = dialog.GetStatusBar();
    ASSERT_NE(bar, nullptr);
    int edges[4] = {};
    ASSERT_EQ(SendMessageA(bar, SB_GETPARTS, 4, LPARAM(edges)), 3);
    EXPECT_EQ(edges[0], 213);
    EXPECT_EQ(edges[1], 426);
    char part[32] = "";
    SendMessageA(bar, SB_GETTEXTA, 1, LPARAM(part));
    EXPECT_STREQ(part, "Line 1");
}

TEST_F(BuilderTest, TabsAreMadeInReverseOrderInTheirOwnPlaces)
{
    std::string text = ShortText();
    const char* kinds[8] = {"PANEL", "PANEL", "TAB", "PANEL", "PANEL", "TAB", "PANEL", "TAB"};
    for (int i = 0; i < 8; ++i) {
        text += Lines({(std::string("[") + kinds[i] + "]").c_str(), ("ID=" + std::to_string(i + 1)).c_str(),
                       ("NAME=C" + std::to_string(i + 1)).c_str(), ""});
    }
    SBuiltDialog dialog;
    ASSERT_TRUE(Build(dialog, text));
    const int order[8] = {1, 2, 8, 4, 5, 6, 7, 3};
    ASSERT_EQ(dialog.GetControlCount(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(dialog.GetControl(i)->GetIdentifier(), order[i]) << "creation " << i;
}

TEST_F(BuilderTest, LayeredHiddenAndDeferredDialogs)
{
    std::string layered = Lines({"MIVOKA DIALOG 1.0.0.0", "", "[DIALOG]", "POSITION=0 0 300 200",
                                 "STYLE=WS_VISIBLE WS_CAPTION WS_SYSMENU ", "EXSTYLE=WS_EX_CLIENTEDGE ",
                                 "DIALOG_LAYER=1", "DIALOG_STATUSBARTEXT=a|b", ""});
    SBuiltDialog a;
    ASSERT_TRUE(Build(a, layered));
    EXPECT_EQ(a.GetStyle() & 0x00CF0000, 0u);
    EXPECT_EQ(a.GetExStyle() & WS_EX_CLIENTEDGE, 0u);
    EXPECT_EQ(a.GetStatusBar(), nullptr);

    std::string hidden = Lines({"MIVOKA DIALOG 1.0.0.0", "", "[DIALOG]", "STYLE=WS_CAPTION ", ""});
    SBuiltDialog b;
    ASSERT_TRUE(Build(b, hidden));
    EXPECT_FALSE(b.IsVisible());
    SBuiltDialog c;
    ASSERT_TRUE(Build(c, ShortText(), true));
    EXPECT_FALSE(c.IsVisible()) << "deferred show";
    EXPECT_EQ(c.GetClientWidth(), 300);
    EXPECT_EQ(c.GetClientHeight(), 200);
}

TEST_F(BuilderTest, FailuresLeaveNothingOrWhatWasMade)
{
    SBuiltDialog dialog;
    EXPECT_FALSE(BuildDialog(&dialog, nullptr, nullptr, nullptr, true, 0, false));
    EXPECT_FALSE(Build(dialog, "not a dialog"));
    EXPECT_FALSE(Build(dialog, Lines({"MIVOKA DIALOG 1.0.0.0", ""})) ) << "no dialog record";
    EXPECT_EQ(dialog.GetHandle(), nullptr);

    ASSERT_TRUE(Build(dialog, ShortText()));
    EXPECT_FALSE(Build(dialog, ShortText())) << "the window exists already";

    RefusingDialog refusing(KIND_EDIT);
    std::string text = ShortText() + Lines({"[BUTTON]", "ID=1", "", "[EDIT]", "ID=2", "", "[LIST]", "ID=3", ""});
    EXPECT_FALSE(Build(refusing, text));
    ASSERT_NE(refusing.GetHandle(), nullptr);
    EXPECT_EQ(refusing.GetControlCount(), 1) << "the button made before the edit stays";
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
        if (IsActiveXKind(r->Kind)) {
            EXPECT_EQ(r->Window, nullptr);
            continue;
        }
        ASSERT_NE(r->Window, nullptr) << r->Name.GetBuffer();
        EXPECT_FALSE(r->Window->GetStyle() & WS_VISIBLE) << r->Name.GetBuffer();
        RECT place = PlaceInParent(r->Window->GetHandle());
        EXPECT_EQ(place.left, 0);
        EXPECT_EQ(place.right, r->Width);
    }
    EXPECT_TRUE(designer.FindControl(KIND_EDIT)->Window->GetStyle() & ES_MULTILINE);
    EXPECT_NE(designer.FindControl(KIND_BUTTON)->PreviewFont, nullptr);
    EXPECT_EQ(designer.FindControl(KIND_EDIT)->PreviewFont, nullptr);
    designer.EmptyDocument();
    designer.Destroy();
}
