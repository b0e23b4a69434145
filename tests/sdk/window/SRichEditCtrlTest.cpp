/*
 * Drives a rich edit control in a real parent window through loading, saving, selection editing,
 * character formats and notifications. Text passes in and out through memory streams, which have
 * to be rewound between being written and being read. Every test gets a new control from SetUp,
 * but the steps inside a test build on the text, selection and clipboard left by the step before,
 * so their order matters. Results are read back through the control's own getters, through raw
 * window messages, or from the messages the parent has recorded.
 */
#include <gtest/gtest.h>

#include <richedit.h>

#include <string>

#include "ClipboardText.h"
#include "ControlFixture.h"
#include "SFileMem.h"
#include "SRichEditCtrl.h"

namespace {

// A stream whose writes stop after a few bytes, as a full disk does.
class ShortStream : public SFileMem {
public:
    // Cuts each write to the room left of ten bytes: 49 bytes offered to an empty stream become
    // 10, and the next write becomes 0. The clamp keeps the count from going negative.
    int WriteBytes(const char* bytes, int n) override
    {
        int room = 10 - GetSize();
        return SFileMem::WriteBytes(bytes, n < room ? n : (room > 0 ? room : 0));
    }
};

class SRichEditCtrlTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        RECT rect = Box(10, 10, 300, 150);
        ASSERT_TRUE(edit.Create("", WS_VISIBLE, 0, &rect, Parent(), 8));
    }

    // A std::string must not be built from a null pointer, so a stream without data is read as ""
    // with length 0. Passing the size keeps zero bytes inside the data.
    static std::string Contents(SFileMem& stream)
    {
        return std::string(stream.GetData() ? stream.GetData() : "", size_t(stream.GetSize()));
    }

    // Leaves the position at the start, so that the Load that follows reads the whole text.
    static void Fill(SFileMem& stream, const std::string& text)
    {
        stream.SetData(text.data(), int(text.size()));
        stream.Seek(0);
    }

    SRichEditCtrl edit;
};

TEST_F(SRichEditCtrlTest, PlainTextRoundTrip)
{
    EXPECT_TRUE(edit.GetStyle() & ES_MULTILINE);
    // A rich edit sends change and mouse notifications only when its event mask asks for them; the
    // last test of this file depends on both.
    EXPECT_EQ(edit.SendMessage(EM_GETEVENTMASK), ENM_CHANGE | ENM_SCROLL | ENM_KEYEVENTS | ENM_MOUSEEVENTS);
    const char* texts[] = {"one line", "first\r\nsecond\r\nthird", "", "tabs\tand  spaces"};
    // The same control serves all the texts, so each load must also replace the one before; the
    // empty text comes right after three lines.
    for (const char* text : texts) {
        SFileMem in, out;
        Fill(in, text);
        ASSERT_TRUE(edit.Load(&in, false));
        ASSERT_TRUE(edit.Save(&out, false));
        EXPECT_EQ(Contents(out), text);
    }
}

TEST_F(SRichEditCtrlTest, RtfRoundTripKeepsTextAndFormat)
{
    edit.SetText("old text that loading replaces");
    SFileMem in;
    Fill(in, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 plain \\b bold\\b0  end\\par}");
    ASSERT_TRUE(edit.Load(&in, true));
    // In the source the first space after \b0 ends the control word and only the second is text.
    // The closing \par does not show up as a line break.
    EXPECT_EQ(edit.GetText(), SString("plain bold end"));

    SFileMem rtf;
    ASSERT_TRUE(edit.Save(&rtf, true));
    std::string saved = Contents(rtf);
    // Only the six characters of the opening are compared, as the control writes the rest of the
    // header in its own way.
    EXPECT_EQ(saved.compare(0, 6, "{\\rtf1"), 0) << saved;

    SRichEditCtrl copy;
    RECT rect = Box(10, 160, 300, 100);
    ASSERT_TRUE(copy.Create("", WS_VISIBLE, 0, &rect, Parent(), 9));
    rtf.Seek(0);
    ASSERT_TRUE(copy.Load(&rtf, true));
    EXPECT_EQ(copy.GetText(), SString("plain bold end"));
    struct Span {
        int start;
        bool bold;
    } spans[] = {{0, false}, {6, true}, {11, false}};
    // The starts fall on "plain", "bold" and "end". Four characters from 11 reach one past the
    // three letters of "end", up to the end of the text.
    for (const Span& span : spans) {
        copy.SetSel(span.start, 4);
        LOGFONTA font = {};
        copy.GetSelFormat(&font);
        EXPECT_EQ(font.lfWeight >= FW_BOLD, span.bold) << "at " << span.start;
        EXPECT_STREQ(font.lfFaceName, "Arial");
    }
}

TEST_F(SRichEditCtrlTest, FailedTransfersReportFalse)
{
    edit.SetText("kept");
    // A missing stream is refused before the old text is touched.
    EXPECT_FALSE(edit.Load(nullptr, false));
    EXPECT_EQ(edit.GetText(), SString("kept"));
    EXPECT_FALSE(edit.Save(nullptr, true));
    edit.SetText("a text longer than the ten bytes the stream takes");
    ShortStream full;
    EXPECT_FALSE(edit.Save(&full, false));
}

TEST_F(SRichEditCtrlTest, SelectionEditing)
{
    edit.SetText("hello world");
    struct Case {
        int start;
        int count;
        int selStart;
        int selLength;
    } cases[] = {{0, 5, 0, 5}, {-1, 5, 11, 0}, {3, 0, 3, 0}};
    // SetSel takes a start and a count, not two positions. A start of -1 means the end of the
    // text, so {-1, 5} gives an empty selection at 11.
    for (const Case& c : cases) {
        edit.SetSel(c.start, c.count);
        EXPECT_EQ(edit.GetSelStart(), c.selStart) << c.start << "," << c.count;
        EXPECT_EQ(edit.GetSelLength(), c.selLength) << c.start << "," << c.count;
    }
    // Up to the end: the control may count its closing paragraph mark.
    edit.SetSel(6, -1);
    EXPECT_EQ(edit.GetSelStart(), 6);
    EXPECT_EQ(edit.GetSelText().Left(5), SString("world"));
    edit.SetSel(6, 5);
    EXPECT_EQ(edit.GetSelText(), SString("world"));
    edit.ReplaceSel("there");
    EXPECT_EQ(edit.GetText(), SString("hello there"));
    edit.SelectAll();
    EXPECT_EQ(edit.GetSelStart(), 0);
    EXPECT_GE(edit.GetSelLength(), 11);
    edit.SetSel(2, 3);
    edit.CancelSel();
    EXPECT_EQ(edit.GetSelStart(), 2);
    EXPECT_EQ(edit.GetSelLength(), 0);

    // Six characters take the space along, and the clipboard then supplies the paste at the end,
    // giving "therehello ".
    edit.SetSel(0, 6);
    ASSERT_TRUE(edit.CutSel());
    EXPECT_EQ(edit.GetText(), SString("there"));
    EXPECT_EQ(GetClipboardText(), SString("hello "));
    edit.SetSel(-1, 0);
    edit.PasteSel();
    EXPECT_EQ(edit.GetText(), SString("therehello "));
    edit.SetSel(0, 5);
    ASSERT_TRUE(edit.CopySel());
    EXPECT_EQ(GetClipboardText(), SString("there"));
    // Copying leaves the selection in place, so this removes the "there" just copied.
    edit.DeleteSel();
    EXPECT_EQ(edit.GetText(), SString("hello "));
    EXPECT_TRUE(edit.Clear());
    EXPECT_EQ(edit.GetText(), SString(""));
}

TEST_F(SRichEditCtrlTest, CharacterFormatOfTheSelection)
{
    edit.SetText("format me");
    edit.SetSel(0, 6);
    // An empty face, -1 for effects and size, and SDK_COLOR_NONE each mean leave as it is.
    EXPECT_FALSE(edit.SetSelFormat("", -1, -1, SDK_COLOR_NONE)) << "nothing to change";
    ASSERT_TRUE(edit.SetSelFormat("Courier New", 1 | 2, 10.5, RGB(200, 0, 0)));
    CHARFORMATA format = {};
    format.cbSize = sizeof(format);
    format.dwMask = CFM_SIZE | CFM_COLOR | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_FACE;
    edit.SendMessage(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    // Heights are in twips, twenty to a point: 10.5 * 20 = 210.
    EXPECT_EQ(format.yHeight, 210);
    EXPECT_EQ(format.crTextColor, RGB(200, 0, 0));
    EXPECT_EQ(format.dwEffects & (CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE), DWORD(CFE_BOLD | CFE_ITALIC));
    EXPECT_STREQ(format.szFaceName, "Courier New");

    LOGFONTA font = {};
    edit.GetSelFormat(&font);
    EXPECT_EQ(font.lfWeight, FW_BOLD);
    EXPECT_TRUE(font.lfItalic);
    EXPECT_FALSE(font.lfUnderline);
    EXPECT_STREQ(font.lfFaceName, "Courier New");

    // The effects value replaces the whole set: 4 alone turns underline on and bold off, while the
    // face stays.
    ASSERT_TRUE(edit.SetSelFormat("", 4, -1, SDK_COLOR_NONE));
    edit.GetSelFormat(&font);
    EXPECT_LT(font.lfWeight, FW_BOLD) << "the effects are set together";
    EXPECT_TRUE(font.lfUnderline);
    EXPECT_STREQ(font.lfFaceName, "Courier New");
}

TEST_F(SRichEditCtrlTest, MouseRecordsSkipTheLeftButtonDown)
{
    // The release is queued before the press is sent, so it is already waiting if the control
    // fetches messages while handling the press. Otherwise Pump delivers it.
    PostMessageA(edit.GetHandle(), WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    edit.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    Pump();
    edit.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(3, 3));
    std::vector<int> codes = parent.MouseCodes(SCM_RICHEDIT);
    ASSERT_FALSE(codes.empty());
    // Other codes may lie in between, so the test counts single codes and looks at the last one,
    // which comes from the right button pressed at the end.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 9), 0);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 17), 1);
    EXPECT_EQ(codes.back(), 12);

    parent.Forget();
    edit.SetSel(-1, 0);
    edit.ReplaceSel("changed");
    EXPECT_EQ(parent.Count(SCM_RICHEDIT + 1), 1) << "reported without the focus too";
}

}  // namespace
