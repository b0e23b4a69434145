// The designer's picture: grid dots against the background, the rulers at a
// scroll position, controls on hidden tab pages, layered dialogs' hatched
// boxes, placeholders for controls without a preview, and a picture of
// every kind kept with the test output.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "DesignerFiles.h"
#include "FakeWebBrowser.h"
#include "MemoryPackage.h"
#include "SBrowserCtrl.h"
#include "SImage.h"
#include "SOcxHost.h"
#include "DesignerWindow.h"
#include "TestPaths.h"

namespace {

const COLORREF kHatch = RGB(0x80, 0x80, 0x80);

std::string Str(const SString& text) { return text.GetBuffer() ? text.GetBuffer() : ""; }

FakeWebBrowser* g_browser = nullptr;

// Only the web browser exists here, as the fake.
HRESULT FakeHostedControls(REFCLSID, REFIID iid, HWND, void** control)
{
    if (!g_browser || !IsEqualIID(iid, IID_IWebBrowser2))
        return REGDB_E_CLASSNOTREG;
    return g_browser->QueryInterface(iid, control);
}

// The pixels of a screen copy inside box (screen coordinates of the copy's
// origin at origin) that have the colour.
int CountOnScreen(SImage& copy, POINT origin, RECT box, COLORREF color)
{
    int n = 0;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) {
            Gdiplus::ARGB pixel = 0;
            if (copy.GetPixel(x - origin.x, y - origin.y, &pixel) &&
                RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF) == color)
                ++n;
        }
    return n;
}

class PaintTest : public DesignerWindowTest {
protected:
    // Window point of a dialog point.
    POINT At(int x, int y)
    {
        designer.ComputeLayout();
        return designer.DialogToWindow(x, y);
    }
    RECT Shown(const Record* r)
    {
        POINT a = At(r->X, r->Y);
        RECT box = {a.x, a.y, a.x + r->Width, a.y + r->Height};
        return box;
    }
};

}  // namespace

TEST_F(PaintTest, GridDotsTakeTheFarColourOfTheBackground)
{
    struct {
        COLORREF back;
        COLORREF dot;
    } cases[] = {
        {RGB(255, 255, 255), RGB(0, 0, 0)},
        {RGB(0, 0, 0), RGB(255, 255, 255)},
        {RGB(0x80, 0x20, 0xFF), RGB(0, 255, 0)},
    };
    designer.Select(nullptr, false);
    for (const auto& c : cases) {
        designer.GetDialogRecord()->BackColor = c.back;
        SurfaceShot shot(designer);
        POINT dot = At(4, 9), plain = At(5, 9);
        EXPECT_EQ(shot.At(dot.x, dot.y), c.dot) << "background " << std::hex << c.back;
        EXPECT_EQ(shot.At(plain.x, plain.y), c.back) << "background " << std::hex << c.back;
        POINT next = At(54, 104);
        EXPECT_EQ(shot.At(next.x, next.y), c.dot);
    }
    designer.SetGrid(4, 5);
    SurfaceShot shot(designer);
    POINT dot = At(3, 4);
    EXPECT_EQ(shot.At(dot.x, dot.y), RGB(0x80, 0x20, 0xFF)) << "a grid of 4 has no dots";
}

TEST_F(PaintTest, RulerTicksFollowTheScrollPosition)
{
    designer.SetScrollRange(100, false, 0, 2000, false);
    designer.SetScrollPos(100, false, false);
    ASSERT_EQ(designer.GetHScrollPos(), 100);
    SurfaceShot shot(designer);
    COLORREF ink = GetSysColor(COLOR_BTNTEXT), face = GetSysColor(COLOR_BTNFACE);
    int left = 22, bottom = 22;
    EXPECT_EQ(shot.At(left, bottom - 19), ink) << "a 20-pixel tick at 100";
    EXPECT_EQ(shot.At(left + 5, bottom - 4), ink) << "a 4-pixel tick at 105";
    EXPECT_EQ(shot.At(left + 5, bottom - 6), face);
    EXPECT_EQ(shot.At(left + 10, bottom - 8), ink) << "an 8-pixel tick at 110";
    EXPECT_EQ(shot.At(left + 10, bottom - 10), face);
    RECT figure = {left + 2, 0, left + 20, 12};
    int area = (figure.right - figure.left) * (figure.bottom - figure.top);
    EXPECT_LT(shot.Count(figure, face), area - 3) << "the figure 100 beside its tick";
    POINT inDialog = At(150, 20);
    EXPECT_EQ(designer.WindowToDialog(inDialog.x, inDialog.y).x, 150);
    EXPECT_EQ(inDialog.x, 22 + 50) << "the design area scrolls with the ruler";
}

TEST_F(PaintTest, HiddenPagesLayersAndPlaceholders)
{
    designer.SetShowGrid(false);
    designer.GetDialogRecord()->BackColor = RGB(255, 0, 0);
    Record* shown = Add(KIND_BUTTON, 20, 200, 80, 30);
    Record* hidden = Add(KIND_BUTTON, 120, 200, 80, 30);
    Record* tab = Add(KIND_TAB, 20, 20, 200, 150);
    ASSERT_TRUE(shown && hidden && tab);
    tab->SetProperty("TAB_CONTENT", "A|B");
    SString pairs;
    pairs.Format("0 %d 1 %d ", shown->Id, hidden->Id);
    tab->SetProperty("TAB_CHILDREN_PRIVATE", pairs.GetBuffer());
    designer.SelectOnly(hidden);
    {
        SurfaceShot shot(designer);
        RECT a = Shown(shown), b = Shown(hidden);
        COLORREF red = RGB(255, 0, 0);
        EXPECT_EQ(shot.At(a.left + 40, a.top + 15) == red, false) << "the control of the current page is painted";
        EXPECT_EQ(shot.At(b.left + 40, b.top + 15), red) << "the control of the hidden page is not";
        COLORREF frame = shot.At(b.left - 1, b.top + 15);
        EXPECT_NE(frame, red) << "its selection frame still is";
    }
    // A layered dialog shows its controls as hatched boxes.
    designer.Select(nullptr, false);
    RECT box = Shown(shown);
    InflateRect(&box, -2, -2);
    int area = (box.right - box.left) * (box.bottom - box.top);
    {
        SurfaceShot plain(designer);
        EXPECT_LT(plain.Count(box, kHatch), area / 8);
    }
    designer.GetDialogRecord()->SetProperty("DIALOG_LAYER", "1");
    {
        SurfaceShot layered(designer);
        EXPECT_GT(layered.Count(box, kHatch), area / 8);
    }
    designer.GetDialogRecord()->SetProperty("DIALOG_LAYER", "0");
    // A control whose window cannot be made here is a hatched placeholder.
    Record* flash = Add(KIND_FLASH, 300, 200, 100, 60);
    ASSERT_TRUE(flash);
    if (flash->Window)
        GTEST_SKIP() << "a Flash control exists here";
    RECT f = Shown(flash);
    InflateRect(&f, -2, -2);
    SurfaceShot shot(designer);
    EXPECT_GT(shot.Count(f, kHatch), (f.right - f.left) * (f.bottom - f.top) / 8);
}

// The hosted kinds get previews where their control exists: made hidden,
// with a readable BROWSER_FILE shown instead of the BROWSER_URL, and printed
// over a box with their kind's name, so that one printing nothing (the
// fake browser, a missing Flash or media player) still shows its name. The
// screen copy is kept with the test output.
TEST_F(PaintTest, HostedPreviewsShowTheirNamedBox)
{
    FakeWebBrowser browser;
    g_browser = &browser;
    SetOcxCreateFunction(FakeHostedControls);
    MemoryPackage package;
    package.Put("page.htm", "<html><title>page</title></html>");
    designer.SetResources(&package);
    struct Restore {
        SDialogEditor* designer;
        ~Restore()
        {
            designer->SetResources(nullptr);
            SetOcxCreateFunction(nullptr);
            g_browser = nullptr;
        }
    } restore = {&designer};
    designer.SetShowGrid(false);
    designer.GetDialogRecord()->BackColor = RGB(255, 255, 255);
    Record* web = Add(KIND_BROWSER, 20, 20, 180, 100);
    Record* flash = Add(KIND_FLASH, 220, 20, 180, 100);
    Record* player = Add(KIND_MEDIAPLAYER, 20, 140, 180, 100);
    ASSERT_TRUE(web && flash && player);
    // The preview holds the fake: it goes before the fake does. The fake
    // takes one host at a time, so the first preview goes before the next.
    struct DropPreview {
        Record* record;
        ~DropPreview()
        {
            delete record->Window;
            record->Window = nullptr;
        }
    } drop = {web};
    delete web->Window;
    web->Window = nullptr;
    web->SetProperty("BROWSER_FILE", "page.htm");
    web->SetProperty("BROWSER_URL", "http://example.test/away.htm");
    browser.navigations.clear();
    ASSERT_TRUE(web->CreatePreviewWindow(&designer));
    ASSERT_NE(web->Window, nullptr) << "the fake browser is made in the designer";
    EXPECT_FALSE(IsWindowVisible(web->Window->GetHandle())) << "the preview is hidden";
    ASSERT_EQ(browser.navigations.size(), 1u);
    EXPECT_EQ(browser.navigations[0].find(L"example.test"), std::wstring::npos) << "the file beats the URL";
    EXPECT_NE(browser.navigations[0].find(L".htm"), std::wstring::npos);

    designer.Select(nullptr, false);
    designer.Redraw();
    designerinput::PumpFor(300);
    RECT client;
    GetClientRect(designer.GetHandle(), &client);
    POINT origin = {0, 0};
    ClientToScreen(designer.GetHandle(), &origin);
    RECT area = {origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
    SImage copy;
    ASSERT_TRUE(copy.LoadScreen(&area));
    SFileMem png;
    ASSERT_TRUE(copy.Save(&png, IMAGE_PNG, 0));
    EXPECT_TRUE(png.SavePath((testpaths::TempDir() + "designer-hosted-previews.png").c_str()));
    for (Record* r : {web, flash, player}) {
        RECT box = Shown(r);
        OffsetRect(&box, origin.x, origin.y);
        InflateRect(&box, -2, -2);
        int all = (box.right - box.left) * (box.bottom - box.top);
        EXPECT_GT(CountOnScreen(copy, origin, box, kHatch), all / 8) << "the hatch of kind " << r->Kind;
        // The name is written in black from the box's top left corner.
        RECT name = {box.left, box.top, box.left + 60, box.top + 16};
        EXPECT_GT(CountOnScreen(copy, origin, name, RGB(0, 0, 0)), 15) << "the name of kind " << r->Kind;
    }

    // The browser's end-of-page notice repaints the designer over whatever
    // covered its picture.
    RECT box = Shown(web);
    HDC windowDc = GetDC(designer.GetHandle());
    FillRect(windowDc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(designer.GetHandle(), windowDc);
    GdiFlush();
    designerinput::PumpFor(50);
    OffsetRect(&box, origin.x, origin.y);
    InflateRect(&box, -2, -2);
    int all = (box.right - box.left) * (box.bottom - box.top);
    ASSERT_TRUE(copy.LoadScreen(&area));
    ASSERT_EQ(CountOnScreen(copy, origin, box, kHatch), 0) << "covered";
    SendMessageA(designer.GetHandle(), SBR_END, reinterpret_cast<WPARAM>(web->Window), 0);
    designerinput::PumpFor(100);
    ASSERT_TRUE(copy.LoadScreen(&area));
    EXPECT_GT(CountOnScreen(copy, origin, box, kHatch), all / 8) << "repainted";
}

TEST_F(PaintTest, EveryKindIsPaintedAndKeptAsAPicture)
{
    SFileMem file;
    std::string text = ReadFixture("every-kind.dlg");
    file.SetData(text.data(), int(text.size()));
    file.Begin();
    ASSERT_TRUE(designer.Load(&file));
    ASSERT_GE(designer.GetControlCount(), 35);
    designer.Select(nullptr, false);
    SurfaceShot shot(designer);
    EXPECT_TRUE(shot.Save(testpaths::TempDir() + "designer-every-kind.bmp"));
    // Each visible control leaves its mark: its box is not the plain dialog.
    SArray<Record*> hidden;
    designer.GetHiddenControls(&hidden);
    for (int i = 0; i < designer.GetControlCount(); i++) {
        Record* r = designer.GetControl(i);
        if (hidden.Find(r) >= 0 || r->Width < 4 || r->Height < 4)
            continue;
        RECT box = Shown(r);
        IntersectRect(&box, &box, &designer.GetDesignArea());
        if (IsRectEmpty(&box))
            continue;
        COLORREF first = shot.At(box.left + 1, box.top + 1);
        int same = shot.Count(box, first);
        int all = (box.right - box.left) * (box.bottom - box.top);
        EXPECT_TRUE(r->Window || same < all) << Str(r->Name) << " shows nothing";
    }
}

TEST_F(PaintTest, RulerGuidesMarkThePointAndEraseThemselves)
{
    SurfaceShot shot(designer);
    POINT p = At(123, 77);
    COLORREF top = shot.At(p.x, 3), left = shot.At(3, p.y);
    designer.DrawRulerGuides(&p, shot.Dc(), nullptr);
    EXPECT_EQ(shot.At(p.x, 3), top ^ 0xFFFFFF) << "a mark across the top ruler";
    EXPECT_EQ(shot.At(3, p.y), left ^ 0xFFFFFF) << "a mark across the left ruler";
    POINT outside = {-1, -1};
    designer.DrawRulerGuides(&outside, shot.Dc(), nullptr);
    EXPECT_EQ(shot.At(p.x, 3), top) << "the next call erases the old marks";
    EXPECT_EQ(shot.At(3, p.y), left);
}
