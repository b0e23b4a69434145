// The selector's dialogs, driven without a person: the system dialogs through
// the replaceable dialog functions, the SDK's own picker and calendar by
// finding their windows from a timer and answering them.
#include <gtest/gtest.h>

#include <string>

#include "SSelector.h"
#include "SWndColor.h"
#include "SWndDate.h"
#include "SdkFixture.h"
#include "SelectorFakes.h"

namespace {

using namespace selectorfakes;

// The fake dialogs go in after the base fixture is up and come out before it is torn down. Several
// tests end with g_fake.confirm false and do not reset it, so each one counts on starting with a
// dialog that confirms.
class SSelectorTest : public SdkTest {
protected:
    void SetUp() override
    {
        SdkTest::SetUp();
        Install();
    }
    void TearDown() override
    {
        Remove();
        SdkTest::TearDown();
    }
};

const char kImagesAndAllText[] = "Images\0*.png;*.jpg\0All files\0*.*\0\0";
// The filter has zero bytes between its parts, so the length is given explicitly; built from the
// pointer alone, the string would end after "Images". The 1 taken off is the terminator the
// compiler adds to the literal.
const std::string kImagesAndAll(kImagesAndAllText, sizeof kImagesAndAllText - 1);

TEST_F(SSelectorTest, FilterListsAndIndexes)
{
    SStringArray filters;
    filters.Add("Images|*.png;*.jpg");
    filters.Add("All files|*.*");
    // The caller counts filters from 0 and the dialog from 1, so 1 becomes 2. With two filters, 5
    // and -1 are out of range and fall back to the first.
    const struct {
        int index;
        DWORD dialogIndex;
    } cases[] = {{1, 2}, {0, 1}, {5, 1}, {-1, 1}};
    SSelector selector;
    // The fake notes what it was given even when it cancels, so the structure can be checked
    // although OpenFile returns false.
    g_fake.confirm = false;
    for (const auto& c : cases) {
        EXPECT_FALSE(selector.OpenFile(0, &filters, "C:\\", "Pick", c.index));
        EXPECT_EQ(g_fake.seenFile.nFilterIndex, c.dialogIndex) << "index " << c.index;
        EXPECT_EQ(g_fake.seenFilter, kImagesAndAll);
    }
    SStringArray bare;
    bare.Add("Nothing");
    // The ten characters are the seven of the name, its terminator, the terminator of an empty
    // pattern, and the zero that closes the list.
    EXPECT_EQ(SSelector::MakeFilterText(&bare), std::string("Nothing\0\0\0", 10)) << "a description without pattern";
    selector.OpenFile(0, nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(g_fake.seenFile.lpstrFilter, nullptr);
}

TEST_F(SSelectorTest, OpenFileReadsOneOrManyFiles)
{
    SSelector selector(HWND(nullptr));
    const DWORD always = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_EXPLORER | OFN_ENABLESIZING;
    // With multiple selection the dialog returns the folder, then each name, every part ended by a
    // zero, and one more zero at the end. A single choice comes back as one full path and must not
    // be split. The folder "C:\" already ends in a backslash, so none is added when joining.
    const struct {
        const char* what;
        DWORD flags;
        std::string buffer;
        std::vector<std::string> files;
    } cases[] = {
        {"single", 0, std::string("C:\\Data\\a.txt\0", 14), {"C:\\Data\\a.txt"}},
        {"multiple, three chosen", OFN_ALLOWMULTISELECT, std::string("C:\\Data\0a.txt\0b.txt\0c.txt\0\0", 27),
         {"C:\\Data\\a.txt", "C:\\Data\\b.txt", "C:\\Data\\c.txt"}},
        {"multiple, one chosen", OFN_ALLOWMULTISELECT, std::string("C:\\Data\\a.txt\0\0", 15), {"C:\\Data\\a.txt"}},
        {"multiple, folder with its separator", OFN_ALLOWMULTISELECT, std::string("C:\\\0x.txt\0y.txt\0\0", 17),
         {"C:\\x.txt", "C:\\y.txt"}},
        {"nothing chosen", OFN_ALLOWMULTISELECT, std::string("\0", 1), {}},
    };
    for (const auto& c : cases) {
        g_fake.fileBuffer = c.buffer;
        // The result follows the number of files, not the button pressed: the last case is
        // confirmed but yields none, so it is false. One selector runs through all the cases, so
        // each call must also drop the files of the one before.
        EXPECT_EQ(selector.OpenFile(c.flags, nullptr, nullptr, "Open", 0), !c.files.empty()) << c.what;
        EXPECT_EQ(g_fake.seenFile.Flags, c.flags | always) << c.what;
        EXPECT_EQ(g_fake.seenFile.nMaxFile, 32768u);
        ASSERT_EQ(selector.GetFileCount(), int(c.files.size())) << c.what;
        for (size_t i = 0; i < c.files.size(); ++i)
            EXPECT_STREQ(selector.GetFile(int(i)).GetBuffer(), c.files[i].c_str()) << c.what;
    }
    // An index outside the list gives an empty string; the list is empty here after the last case.
    EXPECT_STREQ(selector.GetFile(7).GetBuffer(), "");
    g_fake.confirm = false;
    g_fake.fileBuffer = std::string("C:\\b.txt\0", 9);
    selector.OpenFile(0, nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(selector.GetFileCount(), 0) << "cancelling empties the list";
}

TEST_F(SSelectorTest, SaveFileKeepsTheChosenName)
{
    SSelector selector;
    g_fake.fileBuffer = std::string("C:\\out\\report.txt\0", 18);
    EXPECT_TRUE(selector.SaveFile(0, nullptr, "C:\\out", "Save", 0, "txt"));
    EXPECT_STREQ(selector.GetSaveFile().GetBuffer(), "C:\\out\\report.txt");
    EXPECT_STREQ(g_fake.seenFile.lpstrDefExt, "txt");
    EXPECT_EQ(g_fake.seenFile.nMaxFile, 40000u);
    // The caller passed no flags, so the overwrite prompt is added by SaveFile itself.
    EXPECT_TRUE(g_fake.seenFile.Flags & OFN_OVERWRITEPROMPT);
    g_fake.confirm = false;
    EXPECT_FALSE(selector.SaveFile(0, nullptr, nullptr, nullptr, 0, nullptr));
    // Cancelling clears the name saved before, unlike ChooseColor, which keeps its old colour.
    EXPECT_STREQ(selector.GetSaveFile().GetBuffer(), "");
}

TEST_F(SSelectorTest, BrowseFolderAppendsABackslash)
{
    char windows[MAX_PATH] = {};
    ASSERT_GT(GetWindowsDirectoryA(windows, MAX_PATH), 0u);
    g_fake.folder = windows;
    SSelector selector;
    // The Windows folder comes without a trailing backslash, so one is expected to be added. After
    // SetAddBackslash(false) the path is returned as the dialog gave it.
    EXPECT_STREQ(selector.BrowseFolder("Where", windows, false).GetBuffer(), (g_fake.folder + "\\").c_str());
    selector.SetAddBackslash(false);
    EXPECT_STREQ(selector.BrowseFolder("Where", nullptr, true).GetBuffer(), windows);
    g_fake.confirm = false;
    EXPECT_STREQ(selector.BrowseFolder("Where", nullptr, false).GetBuffer(), "");
}

TEST_F(SSelectorTest, ChooseFontReportsFaceSizeAndStyle)
{
    // The style is a sum of bits: 1 bold, 2 italic, 4 underline. Weight 700 counts as bold and 600
    // does not; italic with underline gives 2 + 4 = 6.
    const struct {
        LONG weight;
        BYTE italic, underline;
        int style;
    } cases[] = {{700, 0, 0, 1}, {600, 0, 0, 0}, {400, 1, 1, 6}};
    for (const auto& c : cases) {
        SSelector selector;
        g_fake.answerFont = {};
        strcpy(g_fake.answerFont.lfFaceName, "Courier New");
        g_fake.answerFont.lfWeight = c.weight;
        g_fake.answerFont.lfItalic = c.italic;
        g_fake.answerFont.lfUnderline = c.underline;
        g_fake.answerPoints = 125;
        SString face("Arial");
        // These are both input and output: style 1 has to reach the dialog as weight 700, and the
        // 125 tenths it answers come back as 12 points.
        int points = 10, style = 1;
        ASSERT_TRUE(selector.ChooseFont(&face, &points, &style));
        EXPECT_STREQ(g_fake.seenFont.lfFaceName, "Arial");
        EXPECT_EQ(g_fake.seenFont.lfWeight, 700) << "the starting font comes from the in-values";
        EXPECT_STREQ(face.GetBuffer(), "Courier New");
        EXPECT_EQ(points, 12) << "tenths of points, truncated";
        EXPECT_EQ(style, c.style) << "weight " << c.weight;
        EXPECT_EQ(selector.GetFontStyle(), c.style);
    }
    g_fake.confirm = false;
    SString face("Keep");
    int points = 9;
    SSelector selector;
    // The style pointer may be null here, and a cancelled dialog leaves the caller's face and size
    // alone.
    EXPECT_FALSE(selector.ChooseFont(&face, &points, nullptr));
    EXPECT_STREQ(face.GetBuffer(), "Keep");
    EXPECT_EQ(points, 9);
}

TEST_F(SSelectorTest, ChooseColorFlags)
{
    // CC_RGBINIT is set only when the initial value is a plain RGB; 0xFF000000 has its top byte in
    // use, so the dialog gets no starting colour. The last bool swaps CC_SOLIDCOLOR for
    // CC_ANYCOLOR, and the other two each add a flag.
    const struct {
        COLORREF initial;
        bool full, prevent, any;
        DWORD flags;
    } cases[] = {
        {0x123456, false, false, false, CC_RGBINIT | CC_SOLIDCOLOR},
        {0xFF000000, false, false, false, CC_SOLIDCOLOR},
        {0xFFFFFF, true, false, true, CC_RGBINIT | CC_ANYCOLOR | CC_FULLOPEN},
        {0, false, true, false, CC_RGBINIT | CC_SOLIDCOLOR | CC_PREVENTFULLOPEN},
    };
    SSelector selector;
    for (const auto& c : cases) {
        // Flipping bits makes the answer differ from the initial colour in every case, 0x123456
        // becoming 0x1D3B59, so GetColor cannot pass by returning its input.
        g_fake.answerColor = c.initial ^ 0x0F0F0F;
        ASSERT_TRUE(selector.ChooseColor(c.initial, c.full, c.prevent, c.any));
        EXPECT_EQ(g_fake.seenColor.Flags, c.flags) << std::hex << c.initial;
        EXPECT_NE(g_fake.seenColor.lpCustColors, nullptr);
        EXPECT_EQ(selector.GetColor(), g_fake.answerColor);
    }
    g_fake.confirm = false;
    EXPECT_FALSE(selector.ChooseColor(0x10, false, false, false));
    EXPECT_EQ(selector.GetColor(), g_fake.answerColor) << "a cancelled dialog keeps the colour";
}

// ---------------------------------------------------------------- the SDK's own windows

TEST_F(SSelectorTest, SystemColorFromThePicker)
{
    SSelector orphan;
    // No answer has been arranged at this point, so the call has to return by itself.
    EXPECT_FALSE(orphan.ChooseSystemColor("no owner")) << "nothing is shown without an owner";

    SWnd owner;
    RECT rect = {0, 0, 300, 300};
    ASSERT_TRUE(owner.Create(WS_POPUP | WS_VISIBLE, "owner", 0, &rect, nullptr, nullptr, 0, nullptr));
    SSelector selector(owner.GetHandle());
    // Static, because a lambda without captures can still reach them.
    static char caption[64];
    static int chosen = -1;
    // Arranged before the picker opens, since ChooseSystemColor does not return until the picker
    // is closed.
    Answer([](HWND window) {
        GetWindowTextA(window, caption, sizeof caption);
        SWndColor* picker = static_cast<SWndColor*>(SWnd::FromHandle(window));
        picker->GetList()->SendMessage(CB_SETCURSEL, 4);
        // Read before OK is sent, while the picker still exists.
        chosen = picker->GetSelectedIndex();
        picker->SendMessage(WM_COMMAND, MAKEWPARAM(SWndColor::ID_OK, BN_CLICKED), 0);
    });
    ASSERT_TRUE(selector.ChooseSystemColor("Colours"));
    EXPECT_STREQ(caption, "Colours");
    EXPECT_GE(chosen, 0);
    // A system colour is returned as its index under a top byte of 0xFE, not as RGB: index 5 would
    // give 0xFE000005.
    EXPECT_EQ(selector.GetColor(), 0xFE000000u + COLORREF(chosen));

    Answer([](HWND window) { SendMessageA(window, SWM_MODAL_ESCAPE, 0, 0); });
    EXPECT_FALSE(selector.ChooseSystemColor("Colours"));
    EXPECT_EQ(selector.GetColor(), 0xFE000000u + COLORREF(chosen));
}

TEST_F(SSelectorTest, DateFromTheCalendar)
{
    SSelector selector;
    STimer start;
    start.SetDateTime(15, 6, 2025, 0, 0, 0, 0);
    Answer([](HWND window) {
        SWndDate* calendar = static_cast<SWndDate*>(SWnd::FromHandle(window));
        // The record can live on the stack because SendMessage returns only after the calendar has
        // handled it. The message stands in for one from the cell that shows day 20.
        MouseEventRecord record = {65, 3, 3, 0, 0};
        calendar->SendMessage(SCM_MEDIA, reinterpret_cast<WPARAM>(calendar->GetCell(calendar->FindDayCell(20))),
                              reinterpret_cast<LPARAM>(&record));
    });
    ASSERT_TRUE(selector.ChooseDate(&start));
    // Only the day was picked; month and year come from the start date, 15 June 2025.
    EXPECT_EQ(selector.GetDate().GetDay(), 20);
    EXPECT_EQ(selector.GetDate().GetMonth(), 6);
    EXPECT_EQ(selector.GetDate().GetYear(), 2025);

    // Escape ends without a date: the answer is today, never the cancel value.
    Answer([](HWND window) { SendMessageA(window, SWM_MODAL_ESCAPE, 0, 0); });
    EXPECT_FALSE(selector.ChooseDate(&start));
    STimer now;
    now.SetNow(true);
    // The selector still held 20 June 2025 from the first call, so cancelling has to overwrite it.
    EXPECT_EQ(selector.GetDate().GetYear(), now.GetYear());
    EXPECT_EQ(selector.GetDate().GetDay(), now.GetDay());
}

}  // namespace
