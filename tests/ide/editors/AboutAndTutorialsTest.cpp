// The about box scrolling its credits by a stepped clock, the get-started
// dialog's answers, the one tutorials window, and the tutorial index read
// into families with the player address of a chosen entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "DialogDriver.h"
#include "FakeIdeHost.h"
#include "PDlgAbout.h"
#include "PDlgGetStarted.h"
#include "PDlgVideoTutorials.h"
#include "SButtonCtrl.h"
#include "SComboCtrl.h"
#include "SFileMem.h"
#include "SImage.h"
#include "ScreenCopy.h"
#include "SdkFixture.h"

using namespace dialogtest;

namespace {

// Runs dialogs with scripted steps and checks what they show and return. RunScripted gets the
// modal run and the steps, and the last step closes the dialog, whose result comes back to the
// test. The about box reads its time from g_now through SteppedClock, so a step scrolls the
// credits by adding milliseconds. The tutorials window is a single instance with static service
// addresses, so the fixture clears the addresses before each test and deletes the window after it.
DWORD g_now = 1000;
DWORD SteppedClock()
{
    return g_now;
}

// The window's client area as the screen shows it, kept as a PNG; the
// pixels are answered (0xAARRGGBB, rows top down).
std::vector<Gdiplus::ARGB> KeepScreenshot(SWnd& window, const std::string& name)
{
    screencopy::ScreenCopy copy;
    screencopy::CopyClient(window.GetHandle(), name, &copy);
    return copy.pixels;
}

// The logo's pixels on the box's grey-blue background: the clearly blue
// ones (the text is black on it). Answers their distinct colours and the
// rectangle round them.
size_t LogoColours(const std::vector<Gdiplus::ARGB>& pixels, int width, RECT* box)
{
    std::set<Gdiplus::ARGB> colours;
    *box = {width, int(pixels.size()) / width, -1, -1};
    // The rectangle starts inside out, with left and top at their largest and right and bottom at
    // -1, so the first blue pixel sets all four sides. Without one it stays that way.
    for (size_t i = 0; i < pixels.size(); i++) {
        const int r = int((pixels[i] >> 16) & 0xFF), b = int(pixels[i] & 0xFF);
        // Blue must lead red by at least 40: with red 100, blue 139 is passed over and 140 counts.
        // Black and pure grey have equal parts and drop out.
        if (b < r + 40)
            continue;
        colours.insert(pixels[i]);
        // Rows follow each other without gaps: at width 200, pixel 450 is column 50 of row 2.
        const int x = int(i) % width, y = int(i) / width;
        box->left = std::min<int>(box->left, x);
        box->top = std::min<int>(box->top, y);
        // Right and bottom lie one past the last blue pixel, as Win32 rectangles have it.
        box->right = std::max<int>(box->right, x + 1);
        box->bottom = std::max<int>(box->bottom, y + 1);
    }
    return colours.size();
}

// The counter's address comes in through the LPARAM; answering TRUE keeps EnumChildWindows going
// to the last child.
BOOL CALLBACK CountButton(HWND child, LPARAM count)
{
    char name[32] = "";
    GetClassNameA(child, name, sizeof name);
    if (lstrcmpiA(name, "Button") == 0)
        ++*reinterpret_cast<int*>(count);
    return TRUE;
}

class AboutTest : public SdkTest {};

TEST_F(AboutTest, CreditsScrollUpWithTheClock)
{
    ASSERT_NE(IdeModule(), nullptr);
    PDlgAbout about(IdeModule());
    about.SetClock(SteppedClock);
    std::string caption;
    // Filled by the steps while the box is open and checked after it closed, when its window can
    // no longer be asked.
    int startY = 0, laterY = 0, textHeight = 0, buttons = 0;
    size_t logoColours = 0;
    RECT logo = {}, clientArea = {};
    std::vector<Step> steps = {
        [&] {
            caption = Text(about.GetText());
            startY = about.GetView().GetScrollY();
            textHeight = about.GetView().GetTextHeight();
            about.GetView().Redraw();
            RECT client = {};
            GetClientRect(about.GetHandle(), &client);
            logoColours = LogoColours(KeepScreenshot(about, "about-box-start.png"), client.right, &logo);
            clientArea = client;
            g_now += 2000;  // two seconds: 50 pixels up
        },
        [&] {},
        [&] {
            // An empty step lies between moving the clock and this reading, which leaves the box a
            // turn to scroll.
            laterY = about.GetView().GetScrollY();
            // The box has the scrolling credits alone: no button.
            EnumChildWindows(about.GetHandle(), CountButton, reinterpret_cast<LPARAM>(&buttons));
            about.GetView().Redraw();
            KeepScreenshot(about, "about-box.png");
            about.SendMessage(WM_CLOSE, 0, 0);
        },
    };
    // Run answers -1 for a box that was closed with WM_CLOSE.
    EXPECT_EQ(RunScripted(&about, [&about] { return about.Run(nullptr); }, steps), -1);
    EXPECT_EQ(caption, std::string("Mivoka ") + kIdeVersionText);
    EXPECT_TRUE(about.HasLogo()) << "the logo comes from the IDE's resource 114";
    // Under the blank first line, the logo's picture shows whole, well
    // inside the box.
    EXPECT_GE(logoColours, 16u) << "colours of the logo";
    // Without a blue pixel the inside-out rectangle would pass these four checks, so only the
    // colour count above proves that a picture is there.
    EXPECT_GE(logo.left, clientArea.left + 4);
    EXPECT_GE(logo.top, clientArea.top + 4);
    EXPECT_LE(logo.right, clientArea.right - 4);
    EXPECT_LE(logo.bottom, clientArea.bottom - 4);
    EXPECT_GT(textHeight, 100) << "the credits text comes from the IDE's resource 113";
    EXPECT_NE(startY, laterY);
    // 2000 ms at 25 pixels a second are 50 pixels, negative because the position falls as the text
    // moves up; values from -53 to -47 pass.
    EXPECT_NEAR(laterY - startY, -50, 3) << "25 pixels a second upwards";
    EXPECT_EQ(buttons, 0);
}

class GetStartedTest : public SdkTest {
protected:
    void SetUp() override
    {
        SdkTest::SetUp();
        InstallDialogBuilder();
        // Without addresses the window fetches nothing. They are static, so those set by an
        // earlier test would otherwise still hold.
        PDlgVideoTutorials::SetServiceAddresses("", "");
    }
    void TearDown() override
    {
        // The window is not tied to a dialog and would outlive the test, so it is deleted while
        // the SDK is still up.
        PDlgVideoTutorials::DeleteSingle();
        SdkTest::TearDown();
    }

    idefakes::FakeIdeHost host;
};

TEST_F(GetStartedTest, AnswersAndOneTutorialsWindow)
{
    ASSERT_NE(IdeModule(), nullptr) << "the tutorials window's dialog file is a resource of the IDE";
    const struct {
        const char* button;
        bool hide;
        int result;
    } cases[] = {{"BTN_OPEN", false, 1}, {"BTN_NEW", true, 2}, {"BTN_NOTHING", false, -1}};
    for (const auto& c : cases) {
        // A new dialog for each case, because the button ends the run and the hide mark must start
        // unticked.
        PDlgGetStarted dialog(&host, IdeModule());
        SFilePath file;
        ASSERT_TRUE(OpenDialogFile(148, &file));
        ASSERT_TRUE(dialog.Create(&file, nullptr));
        std::vector<Step> steps = {[&] {
            if (c.hide)
                Click(dialog.GetControlByName("CHECK_HIDE"));
            Click(dialog.GetControlByName(c.button));
        }};
        EXPECT_EQ(RunScripted(&dialog, [&dialog] { return dialog.Run(); }, steps), c.result) << c.button;
        // Asked after Run has returned, so the mark must outlast the modal run.
        EXPECT_EQ(dialog.IsHideChecked(), c.hide) << c.button;
    }

    PDlgGetStarted dialog(&host, IdeModule());
    SFilePath file;
    ASSERT_TRUE(OpenDialogFile(148, &file));
    ASSERT_TRUE(dialog.Create(&file, nullptr));
    PDlgVideoTutorials* first = nullptr;
    PDlgVideoTutorials* second = nullptr;
    std::vector<std::string> items;
    std::vector<Step> steps = {
        [&] {
            Click(dialog.GetControlByName("BTN_TUTORIALS"));
            first = PDlgVideoTutorials::GetSingle();
            Click(dialog.GetControlByName("BTN_TUTORIALS"));
            second = PDlgVideoTutorials::GetSingle();
            // If the window did not come up the list is null and the loop reads nothing; the
            // assert after the run then reports it.
            SComboCtrl* list = first ? static_cast<SComboCtrl*>(first->GetControlByName("CB_TUTORIALS")) : nullptr;
            for (int i = 0; list && i < list->GetCount(); i++)
                items.push_back(Text(list->GetItemText(i)));
        },
        [&] {
            EXPECT_TRUE(dialog.IsModal()) << "the tutorials leave the dialog open";
            Click(dialog.GetControlByName("BTN_NOTHING"));
        },
    };
    EXPECT_EQ(RunScripted(&dialog, [&dialog] { return dialog.Run(); }, steps), -1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second) << "asked twice, one window";
    EXPECT_TRUE(first->IsVisible());
    // Windows destroys an owned window together with its owner; without an owner the tutorials
    // stay when the dialog goes.
    EXPECT_EQ(GetWindow(first->GetHandle(), GW_OWNER), nullptr);
    EXPECT_EQ(items, (std::vector<std::string>{"..."})) << "no service configured: nothing fetched";
}

// Modes 0 and 7 both end up in the expert family, mode 1 in the visual one. The order is mixed and
// Zoo stands twice with different names, so sorting the titles must carry each name along.
const char kIndex[] =
    "[main]\r\ncount=5\r\n"
    "[0]\r\nMode=1\r\nTitle=Zoo\r\nName=vz\r\n"
    "[1]\r\nMode=0\r\nTitle=Script basics\r\nName=e1\r\n"
    "[2]\r\nMode=1\r\nTitle=Animals\r\nName=va&b c\r\n"
    "[3]\r\nMode=1\r\nTitle=Zoo\r\nName=vz2\r\n"
    "[4]\r\nMode=7\r\nTitle=Another\r\nName=e2\r\n";

TEST_F(GetStartedTest, IndexFamiliesAndPageAddresses)
{
    PDlgVideoTutorials::SetServiceAddresses("", "https://video.example/embed/");
    PDlgVideoTutorials* window = PDlgVideoTutorials::ShowSingle(&host, IdeModule());
    ASSERT_NE(window, nullptr);
    // The index text is handed in directly, since no index address is set.
    window->ReadIndex(kIndex);
    auto texts = [](const SStringArray& list) {
        std::vector<std::string> out;
        for (int i = 0; i < list.GetCount(); i++)
            out.push_back(Text(list.Get(i)));
        return out;
    };
    EXPECT_EQ(texts(window->GetTitles(PDlgVideoTutorials::FAMILY_VISUAL)),
              (std::vector<std::string>{"Animals", "Zoo", "Zoo"}));
    // A video stands at the same position as its title, so both lists must be sorted as pairs.
    EXPECT_EQ(texts(window->GetVideos(PDlgVideoTutorials::FAMILY_VISUAL)),
              (std::vector<std::string>{"va&b c", "vz", "vz2"}));
    EXPECT_EQ(texts(window->GetTitles(PDlgVideoTutorials::FAMILY_EXPERT)),
              (std::vector<std::string>{"Another", "Script basics"}));
    window->FillList();
    SComboCtrl* list = static_cast<SComboCtrl*>(window->GetControlByName("CB_TUTORIALS"));
    // Three visual titles after the "..." entry, which moves them up by one: item 1 is Animals,
    // item 3 the second Zoo.
    ASSERT_EQ(list->GetCount(), 4);
    EXPECT_EQ(list->GetCurSel(), 0);
    EXPECT_EQ(Text(window->GetTutorialAddress(0)), "") << "\"...\" shows nothing";
    // The name is percent-encoded before it joins the address: & becomes %26 and the blank %20.
    EXPECT_EQ(Text(window->GetTutorialAddress(1)), "https://video.example/embed/va%26b%20c");
    EXPECT_EQ(Text(window->GetTutorialAddress(3)), "https://video.example/embed/vz2") << "each Zoo its own video";
    // Item 2 is the first Zoo, whose video is vz.
    list->SetCurSel(2);
    window->ShowTutorial();
    EXPECT_EQ(Text(window->GetShownAddress()), "https://video.example/embed/vz");
    // Switching the family refills the list and keeps the page shown.
    Click(window->GetControlByName("RADIO_EXPERT"));
    // The "..." entry and the two expert titles.
    ASSERT_EQ(list->GetCount(), 3);
    EXPECT_EQ(Text(list->GetItemText(1)), "Another");
    EXPECT_EQ(list->GetCurSel(), 0);
    EXPECT_EQ(Text(window->GetShownAddress()), "https://video.example/embed/vz");

    // A count beyond the bound reads no more than the bound; a player
    // address that is not https is not taken.
    std::string big = "[main]\r\ncount=2000000000\r\n";
    window->ReadIndex(big.c_str());
    EXPECT_LE(window->GetTitles(PDlgVideoTutorials::FAMILY_EXPERT).GetCount(), PDlgVideoTutorials::kMaxTutorials);
    PDlgVideoTutorials::SetServiceAddresses("", "http://video.example/embed/");
    EXPECT_EQ(Text(window->GetTutorialAddress(1)), "");
}

}  // namespace
