// Print jobs on a device that records each page as a metafile: where the
// text and pictures landed is read back from the page records.
#include "SPrinter.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <richedit.h>

#include <string>

#include "MetafilePrintDevice.h"
#include "SFileMem.h"
#include "SImage.h"
#include "SPrinterPage.h"
#include "SRichEditCtrl.h"
#include "SdkStartup.h"

using printtest::DeviceCaps;
using printtest::MetafilePrintDevice;
using printtest::PageRecords;
using printtest::PrintedText;

namespace {

class SPrinterTest : public ::testing::Test {
protected:
    void SetUp() override { InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false); }
    void TearDown() override { UninitSdk(); }

    static void Fill(SFileMem& stream, const std::string& text)
    {
        stream.SetData(text.data(), int(text.size()));
        stream.Seek(0);
    }

    // The width of text in the job's font as the page's reference device
    // (the screen) measures it.
    static int Width(const std::string& text, int logPixelsY = 600, int size = 11)
    {
        HDC dc = CreateCompatibleDC(nullptr);
        HFONT font = CreateFontA(-MulDiv(logPixelsY, size, 72), 0, 0, 0, FW_DONTCARE, 0, 0, 0, ANSI_CHARSET,
                                 OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "arial");
        HGDIOBJ old = SelectObject(dc, font);
        SIZE size2 = {0, 0};
        GetTextExtentPoint32A(dc, text.c_str(), int(text.size()), &size2);
        SelectObject(dc, old);
        DeleteObject(font);
        DeleteDC(dc);
        return size2.cx;
    }

    static std::vector<PrintedText> AllTexts(const MetafilePrintDevice& device)
    {
        std::vector<PrintedText> all;
        for (HENHMETAFILE page : device.pages) {
            PageRecords records = printtest::ReadPage(page);
            all.insert(all.end(), records.texts.begin(), records.texts.end());
        }
        return all;
    }
};

// Margins of 25 mm measured from the paper's edge; where an unprintable band
// is wider than the margin, the text starts at the printable area's edge.
TEST_F(SPrinterTest, TextAreaFromMarginsAndBands)
{
    struct Case {
        const char* name;
        DeviceCaps caps;
        RECT area;
    } cases[] = {
        {"A4 600 dpi, 100-pixel bands", {4760, 6816, 201, 288, 4960, 7016, 100, 100, 600, 600}, {492, 491, 4267, 6324}},
        {"bands wider than the margins", {3160, 5216, 133, 220, 4960, 7016, 900, 900, 600, 600}, {0, 0, 3159, 5216}},
        {"no bands", {4960, 7016, 210, 297, 4960, 7016, 0, 0, 600, 600}, {590, 590, 4369, 6425}},
    };
    for (const Case& c : cases) {
        MetafilePrintDevice device(c.caps);
        SPrinter printer;
        SFileMem text;
        Fill(text, "First\r\nSecond");
        ASSERT_TRUE(printer.PrintTextFile(&text)) << c.name;
        RECT area = printer.GetTextArea();
        EXPECT_EQ(area.left, c.area.left) << c.name;
        EXPECT_EQ(area.top, c.area.top) << c.name;
        EXPECT_EQ(area.right, c.area.right) << c.name;
        EXPECT_EQ(area.bottom, c.area.bottom) << c.name;
        ASSERT_TRUE(printer.EndJob()) << c.name;
        ASSERT_EQ(device.pages.size(), 1u) << c.name;
        std::vector<PrintedText> texts = AllTexts(device);
        ASSERT_EQ(texts.size(), 2u) << c.name;
        EXPECT_EQ(texts[0].text, "First");
        EXPECT_EQ(texts[0].x, c.area.left) << c.name;
        EXPECT_EQ(texts[0].y, c.area.top) << c.name;
        EXPECT_EQ(texts[1].x, c.area.left) << c.name;
        EXPECT_GT(texts[1].y, texts[0].y) << c.name;
        EXPECT_EQ(device.documentName, "MIVOKA");
    }
}

// A long line breaks only between words, each printed line fits the area,
// the next word would not, and the blank at a break is not printed.
TEST_F(SPrinterTest, LongLineWrapsAtWordsDroppingTheBlank)
{
    std::string words;
    for (int i = 0; i < 60; ++i)
        words += (i ? " " : "") + std::string("word") + std::to_string(i);
    MetafilePrintDevice device;
    SPrinter printer;
    SFileMem text;
    Fill(text, words + "\r\n");
    ASSERT_TRUE(printer.PrintTextFile(&text));
    RECT area = printer.GetTextArea();
    ASSERT_TRUE(printer.EndJob());
    std::vector<PrintedText> lines = AllTexts(device);
    ASSERT_GT(lines.size(), 2u);
    std::string joined;
    for (size_t i = 0; i < lines.size(); ++i) {
        // A blank before the word that did not fit stays at the line's end.
        std::string line = lines[i].text;
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        EXPECT_NE(line[0], ' ') << "line " << i << ": " << line;
        EXPECT_LE(area.left + Width(line), area.right) << line;
        if (i + 1 < lines.size()) {
            std::string nextWord = lines[i + 1].text.substr(0, lines[i + 1].text.find(' '));
            EXPECT_GT(area.left + Width(line + " " + nextWord), area.right) << line;
        }
        joined += (i ? " " : "") + line;
    }
    EXPECT_EQ(joined, words);
}

// A line that does not fit on the rest of a page goes on at the top of the
// next from its first unprinted word; empty lines at the page's end move on
// too instead of being swallowed.
TEST_F(SPrinterTest, LinesContinueOnTheNextPage)
{
    struct Case {
        const char* name;
        std::string tail;
    } cases[] = {
        {"a wrapped line", "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron pi "
                           "rho sigma tau upsilon phi chi psi omega alpha beta gamma delta epsilon zeta eta"},
        {"a run of empty lines", "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nlast"},
    };
    for (const Case& c : cases) {
        MetafilePrintDevice device;
        SPrinter printer;
        // Fill the first page but for one line.
        std::string body;
        int perPage = 0;
        {
            MetafilePrintDevice probe;
            SPrinter measure;
            SFileMem one;
            Fill(one, "x\r\nx");
            ASSERT_TRUE(measure.PrintTextFile(&one));
            RECT area = measure.GetTextArea();
            measure.EndJob();
            std::vector<PrintedText> two = AllTexts(probe);
            int lineHeight = two[1].y - two[0].y;
            perPage = (area.bottom - area.top) / lineHeight;
        }
        for (int i = 0; i < perPage - 1; ++i)
            body += "line" + std::to_string(i) + "\r\n";
        SFileMem text;
        Fill(text, body + c.tail);
        ASSERT_TRUE(printer.PrintTextFile(&text)) << c.name;
        RECT area = printer.GetTextArea();
        ASSERT_TRUE(printer.EndJob());
        ASSERT_EQ(device.pages.size(), 2u) << c.name;
        std::vector<PrintedText> second = printtest::ReadPage(device.pages[1]).texts;
        ASSERT_FALSE(second.empty());
        EXPECT_EQ(second[0].y, area.top) << c.name;
        std::vector<PrintedText> all = AllTexts(device);
        std::string printed;
        for (size_t i = perPage - 1; i < all.size(); ++i)
            printed += (i > size_t(perPage - 1) ? "|" : "") + all[i].text;
        if (c.tail[0] == 'a') {
            std::string rebuilt;
            for (size_t i = perPage - 1; i < all.size(); ++i) {
                std::string line = all[i].text;
                while (!line.empty() && line.back() == ' ')
                    line.pop_back();
                rebuilt += (i > size_t(perPage - 1) ? " " : "") + line;
            }
            EXPECT_EQ(rebuilt, c.tail) << c.name;
        } else {
            // Each empty line is printed as a blank; none is lost.
            EXPECT_EQ(printed, " | | | | | | | | | | | |last") << c.name;
        }
    }
}

// A page too small for one line ends the job with false at once instead of
// starting blank pages for ever; every failure aborts the document.
TEST_F(SPrinterTest, FailuresAbortTheJob)
{
    DeviceCaps tiny = {4760, 1200, 201, 50, 4960, 1200, 100, 0, 600, 600};
    {
        MetafilePrintDevice device(tiny);
        SPrinter printer;
        SFileMem text;
        Fill(text, "one\r\ntwo\r\n");
        DWORD start = GetTickCount();
        EXPECT_FALSE(printer.PrintTextFile(&text));
        EXPECT_LT(GetTickCount() - start, 1000u);
        EXPECT_FALSE(printer.IsJobOpen());
        EXPECT_EQ(device.aborted, 1);
        EXPECT_EQ(device.ended, 0);
    }
    DeviceCaps noSize = {4760, 6816, 0, 288, 4960, 7016, 100, 100, 600, 600};
    {
        MetafilePrintDevice device(noSize);
        SPrinter printer;
        SFileMem text;
        Fill(text, "one");
        EXPECT_FALSE(printer.PrintTextFile(&text));
        EXPECT_EQ(device.aborted, 1);
        EXPECT_FALSE(printer.IsJobOpen());
    }
    {
        MetafilePrintDevice device;
        device.cancel = true;
        SPrinter printer;
        SFileMem text;
        Fill(text, "one");
        EXPECT_FALSE(printer.PrintTextFile(&text));
        EXPECT_EQ(device.dialogs, 1);
        EXPECT_EQ(device.documents, 0);
        EXPECT_FALSE(printer.IsJobOpen());
        EXPECT_FALSE(printer.EndJob());
    }
    {
        MetafilePrintDevice device;
        device.failStartDoc = true;
        SPrinter printer;
        SImage image;
        ASSERT_TRUE(image.Create(4, 4, PixelFormat32bppARGB));
        EXPECT_FALSE(printer.PrintImage(&image, 0, 0, -1, -1, 0, 0, -1, -1));
        EXPECT_FALSE(printer.IsJobOpen());
        EXPECT_TRUE(device.pages.empty());
    }
    {
        // A finished stream or no stream asks for no printer at all.
        MetafilePrintDevice device;
        SPrinter printer;
        SFileMem text;
        Fill(text, "one");
        text.SeekEnd();
        EXPECT_FALSE(printer.PrintTextFile(&text));
        EXPECT_FALSE(printer.PrintTextFile(nullptr));
        SImage empty;
        EXPECT_FALSE(printer.PrintImage(&empty, 0, 0, -1, -1, 0, 0, -1, -1));
        EXPECT_FALSE(printer.PrintRichEdit(nullptr));
        EXPECT_EQ(device.dialogs, 0);
    }
}

// A job left open is aborted when the next starts; the owner window is
// disabled while a job is open.
TEST_F(SPrinterTest, JobLeftOpenIsAbortedByTheNext)
{
    MetafilePrintDevice device;
    HWND owner = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    SPrinter printer;
    printer.SetOwner(owner);
    SFileMem text;
    Fill(text, "one");
    ASSERT_TRUE(printer.PrintTextFile(&text));
    EXPECT_EQ(device.dialogOwner, owner);
    EXPECT_FALSE(IsWindowEnabled(owner));
    Fill(text, "two");
    ASSERT_TRUE(printer.PrintTextFile(&text));
    EXPECT_EQ(device.aborted, 1);
    EXPECT_TRUE(printer.EndJob());
    EXPECT_EQ(device.ended, 1);
    EXPECT_TRUE(IsWindowEnabled(owner));
    DestroyWindow(owner);
}

// Tabs count as one character of the line given; a line is cut where the
// page ends and the count says where to go on.
TEST_F(SPrinterTest, TabsAndEmptyLines)
{
    MetafilePrintDevice device;
    SPrinter printer;
    SFileMem text;
    Fill(text, "a\tb\r\n\r\nc");
    ASSERT_TRUE(printer.PrintTextFile(&text));
    EXPECT_TRUE(printer.EndJob());
    ASSERT_EQ(device.pages.size(), 1u);
    std::vector<PrintedText> texts = printtest::ReadPage(device.pages[0]).texts;
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, "a    b");
    EXPECT_EQ(texts[1].text, " ");
    EXPECT_EQ(texts[2].text, "c");
}

// w and h of -1 at (0, 0) fill the whole text area; a rectangle reaching
// beyond it is cut back; two pictures are two jobs of one page.
TEST_F(SPrinterTest, ImagePlacement)
{
    SImage image;
    ASSERT_TRUE(image.Create(40, 30, PixelFormat32bppARGB));
    image.Erase(0xFF0000FF);
    // A4 at 80 dpi: the text area is (68, 68) - (572, 846).
    struct Case {
        const char* name;
        double x, y, w, h;
        RECT want;  // left, top, width, height
    } cases[] = {
        {"whole area", 0, 0, -1, -1, {68, 68, 503, 777}},
        {"10 mm in, 50 x 20 mm", 10, 10, 50, 20, {99, 99, 157, 63}},
        {"reaching past the corner", 150, 239, 100, 100, {541, 822, 31, 24}},
    };
    for (const Case& c : cases) {
        MetafilePrintDevice device(printtest::A4At80());
        SPrinter printer;
        ASSERT_TRUE(printer.PrintImage(&image, c.x, c.y, c.w, c.h, 0, 0, -1, -1)) << c.name;
        ASSERT_TRUE(printer.EndJob());
        ASSERT_EQ(device.pages.size(), 1u);
        PageRecords records = printtest::ReadPage(device.pages[0]);
        ASSERT_FALSE(records.pictures.empty()) << c.name;
        const printtest::PrintedPicture& got = records.pictures[0];
        EXPECT_EQ(got.x, c.want.left) << c.name;
        EXPECT_EQ(got.y, c.want.top) << c.name;
        EXPECT_EQ(got.width, c.want.right) << c.name;
        EXPECT_EQ(got.height, c.want.bottom) << c.name;
    }
    MetafilePrintDevice device(printtest::A4At80());
    SPrinter printer;
    EXPECT_TRUE(printer.PrintImage(&image, 0, 0, -1, -1, 0, 0, -1, -1));
    EXPECT_TRUE(printer.PrintImage(&image, 0, 0, -1, -1, 0, 0, -1, -1));
    EXPECT_TRUE(printer.EndJob());
    EXPECT_EQ(device.documents, 2);
    EXPECT_EQ(device.aborted, 1) << "the first job was left open";
    EXPECT_EQ(device.pages.size(), 2u);
}

// A rich edit control that formats a fixed number of characters per page
// (Wine's own control cannot format for a printer: its EM_FORMATRANGE is a
// stub that answers 0).
class FakeRichEdit : public SWnd {
public:
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == EM_GETTEXTLENGTHEX)
            return length;
        if (msg == EM_FORMATRANGE && lParam) {
            const FORMATRANGE* range = reinterpret_cast<const FORMATRANGE*>(lParam);
            pages.push_back(range->rc);
            drawn += wParam != 0;
            int next = range->chrg.cpMin + perPage;
            return next < length ? next : length;
        }
        if (msg == EM_FORMATRANGE)
            ++released;
        return SWnd::OnMessage(msg, wParam, lParam);
    }

    int length = 0;
    int perPage = 0;
    int drawn = 0;
    int released = 0;
    std::vector<RECT> pages;
};

// Each page formats and draws the next part into the page less the
// margins (twips); the job stops after the text, after 1000 pages, or with
// false on a page that takes nothing.
TEST_F(SPrinterTest, RichEditPages)
{
    struct Case {
        const char* name;
        int length, perPage;
        bool printed;
        size_t pages;
    } cases[] = {
        {"three pages", 250, 100, true, 3},
        {"longer than 1000 pages", 5000, 1, true, 1000},
        {"nothing fits", 10, 0, false, 1},
        {"empty", 0, 10, true, 0},
    };
    for (const Case& c : cases) {
        FakeRichEdit edit;
        RECT rect = {0, 0, 50, 50};
        ASSERT_TRUE(edit.Create(WS_POPUP, "", 0, &rect, nullptr, nullptr, 0, GetModuleHandleA(nullptr)));
        edit.length = c.length;
        edit.perPage = c.perPage;
        MetafilePrintDevice device;
        SPrinter printer;
        DWORD start = GetTickCount();
        EXPECT_EQ(printer.PrintRichEdit(&edit), c.printed) << c.name;
        EXPECT_LT(GetTickCount() - start, 60000u);
        printer.EndJob();
        EXPECT_EQ(device.pages.size(), c.pages) << c.name;
        EXPECT_EQ(edit.pages.size(), c.pages) << c.name;
        EXPECT_EQ(edit.drawn, int(c.pages)) << c.name;
        EXPECT_EQ(edit.released, 1) << c.name;
        if (!edit.pages.empty()) {
            // A4 at 600 dpi: 4960 x 7016 pixels are 11904 x 16838 twips; 25 mm
            // margins of 592 and 591 pixels are 1421 and 1418 twips.
            RECT page = edit.pages[0];
            EXPECT_EQ(page.left, 1421) << c.name;
            EXPECT_EQ(page.top, 1418) << c.name;
            EXPECT_EQ(page.right, 11904 - 1421) << c.name;
            EXPECT_EQ(page.bottom, 16838 - 1418) << c.name;
        }
        edit.Destroy();
    }
    SPrinter printer;
    MetafilePrintDevice device;
    SRichEditCtrl unmade;
    EXPECT_FALSE(printer.PrintRichEdit(&unmade));
    EXPECT_EQ(device.dialogs, 0);
}

// Wine's own rich edit control cannot format for a printer: it answers
// EM_FORMATRANGE with 0 characters formatted, so its first page takes
// nothing and the job ends with false and is aborted, never reported as
// printed.
TEST_F(SPrinterTest, WineRichEditPrintsNothingAndSaysSo)
{
    SRichEditCtrl edit;
    RECT rect = {0, 0, 200, 100};
    ASSERT_TRUE(edit.Create("Rich text to print", WS_POPUP, 0, &rect, nullptr, 0));
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    FORMATRANGE range = {};
    range.hdc = range.hdcTarget = memory;
    range.rc = range.rcPage = {0, 0, 11904, 16838};
    range.chrg.cpMin = 0;
    range.chrg.cpMax = -1;
    LRESULT formatted = edit.SendMessage(EM_FORMATRANGE, TRUE, reinterpret_cast<LPARAM>(&range));
    edit.SendMessage(EM_FORMATRANGE, 0, 0);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(formatted, 0) << "the platform's control formatted text: PrintRichEdit should print now";

    MetafilePrintDevice device;
    SPrinter printer;
    EXPECT_FALSE(printer.PrintRichEdit(&edit));
    EXPECT_FALSE(printer.IsJobOpen());
    EXPECT_EQ(device.dialogs, 1);
    EXPECT_EQ(device.aborted, 1);
    EXPECT_EQ(device.ended, 0);
    EXPECT_EQ(device.pages.size(), 1u) << "one page tried, then given up";
    edit.Destroy();
}

}  // namespace
