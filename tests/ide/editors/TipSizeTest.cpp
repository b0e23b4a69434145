// The source editor's tips as the screen shows them: each tip is as wide as
// its text on one row (wrapped by whole rows only past 500 pixels), and the
// text is drawn across that width, not one letter per row.
#include "EditorFixture.h"

#include <gdiplus.h>

#include "RealInput.h"
#include "SFileMem.h"
#include "SImage.h"
#include "SMediaCtrl.h"
#include "ScreenCopy.h"
#include "TestPaths.h"
#include "TestText.h"

using namespace editortest;
using realinput::TypeKeys;

namespace {

using testtext::Text;

// A class whose functions give a short, an empty and a very long signature.
const char kTipProgram[] =
    "object Application\r\n"
    "{\r\n"
    "Ledger ledger new\r\n"
    "}\r\n"
    "object Ledger\r\n"
    "{\r\n"
    "constant PAGE 42\r\n"
    "}\r\n"
    "function Integer Ledger.Insert(Integer index, String text)\r\n"
    "{\r\n"
    "return 0\r\n"
    "}\r\n"
    "function Ledger.Clear()\r\n"
    "{\r\n"
    "}\r\n"
    "function Ledger.Layout(Integer leftMargin, Integer topMargin, Integer rightMargin, Integer bottomMargin, "
    "String headerText, String footerText, Integer columnCount)\r\n"
    "{\r\n"
    "}\r\n";

// The tip's text without its bold tags.
std::string Plain(std::string text)
{
    for (const char* tag : {"<b>", "</b>"}) {
        for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag))
            text.erase(at, strlen(tag));
    }
    return text;
}

// The columns of the window's client area, as the screen shows them, that
// hold the tip text's colour: the first and the last one.
bool TextColumns(HWND window, const std::string& file, int* first, int* last)
{
    screencopy::ScreenCopy copy;
    if (!screencopy::CopyClient(window, file, &copy))
        return false;
    COLORREF ink = GetSysColor(COLOR_INFOTEXT);
    *first = -1;
    *last = -1;
    for (int x = 0; x < copy.Width(); x++) {
        for (int y = 0; y < copy.Height(); y++) {
            Gdiplus::ARGB p = copy.At(x, y);
            int r = int((p >> 16) & 0xFF), g = int((p >> 8) & 0xFF), b = int(p & 0xFF);
            if (abs(r - GetRValue(ink)) + abs(g - GetGValue(ink)) + abs(b - GetBValue(ink)) < 120) {
                if (*first < 0)
                    *first = x;
                *last = x;
                break;
            }
        }
    }
    return *first >= 0;
}

}  // namespace

TEST_F(EditorTest, TipsAreAsWideAsTheirTextAndWrapOnlyPastTheLimit)
{
    PSource tipSource;
    PApp tipApp;
    SFileMem stream;
    stream.WriteBytes(kTipProgram, int(strlen(kTipProgram)));
    stream.Begin();
    tipSource.LoadSourceStream(&stream, "", &errors, "main.src", false);
    ASSERT_TRUE(tipApp.LoadProgram("", &tipSource, nullptr, false, false, false, &errors));
    ASSERT_EQ(errors.GetCount(), 0);
    editor->SetCompletionData(&tipSource, &tipApp);
    editor->RefreshKeywords();

    struct Case {
        const char* name;
        const char* typed;   // the call after "ledger." on the function's empty line; null: hover
        const char* hover;   // the hovered word of the line below, for a hover tip
        bool rightEdge;      // the editor stands at the screen's right edge
        bool wraps;
    } cases[] = {
        {"a call", "Insert(", nullptr, false, false},
        {"no parameters", "Clear(", nullptr, false, false},
        {"a signature over 500 pixels", "Layout(", nullptr, false, true},
        {"at the right screen edge", "Insert(", nullptr, true, false},
        {"a comma moves the bold", "Insert(1,", nullptr, false, false},
        {"hover on a variable", nullptr, "ledger", false, false},
        {"hover on a constant", nullptr, "PAGE", false, false},
    };
    int singleRow = 0;  // the first tip's: one row of the tips' font
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int screenWidth = GetSystemMetrics(SM_CXSCREEN);
        parent.SetWindowPos(nullptr, c.rightEdge ? screenWidth - 360 : 40, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        editor->CloseTips(true, true);
        Load(*editor, {"function Application.Run()", "{", "Ledger ledger", "", "x = ledger.PAGE + ledger.Insert(1, \"\")",
                       "}"});
        bool hover = c.typed == nullptr;
        if (hover) {
            const std::string line = "x = ledger.PAGE + ledger.Insert(1, \"\")";
            POINT at = editor->PositionToPoint(4, int(line.find(c.hover)));
            ASSERT_TRUE(editor->ShowHoverTip(at.x + 1, at.y + 1));
        } else {
            // The call's name is there; the user types from its "(" on.
            std::string typed = c.typed;
            size_t paren = typed.find('(');
            editor->SetSelection(3, 0, -1, -1);
            editor->InsertText(("x = ledger." + typed.substr(0, paren)).c_str());
            editor->SetFocus();
            std::vector<realinput::Key> keys;
            for (size_t i = paren; i < typed.size(); i++)
                keys.push_back({0, false, false, wchar_t(typed[i])});
            TypeKeys(keys);
            std::string line = LinesOf(*editor)[3];
            ASSERT_EQ("x = ledger." + typed, line.substr(line.find('x')));
        }
        SMediaCtrl* tip = editor->GetTipWindow(!hover);
        ASSERT_NE(tip, nullptr);
        Pump();
        const std::string shown = Plain(Text(hover ? editor->GetHoverTipShown() : editor->GetCallTipShown()));
        ASSERT_FALSE(shown.empty());
        SIZE extent = {screencopy::TextWidth(tip->GetHandle(), tip->GetFont(), shown), 0};
        RECT client;
        GetClientRect(tip->GetHandle(), &client);
        RECT window;
        GetWindowRect(tip->GetHandle(), &window);
        const int margins = 2, extra = hover ? 2 : 0;
        int textWidth = client.right - margins, textHeight = client.bottom - margins - extra;
        EXPECT_LE(window.right - window.left, 500);
        EXPECT_LE(window.right, screenWidth) << "inside the screen";
        EXPECT_EQ(textHeight, tip->GetTextHeight()) << "whole rows, every one shown";
        if (singleRow == 0)
            singleRow = textHeight;
        int first = 0, last = 0;
        std::string file = std::string("tip-") + std::to_string(&c - cases) + ".png";
        ASSERT_TRUE(TextColumns(tip->GetHandle(), file, &first, &last)) << "no text drawn";
        if (c.wraps) {
            EXPECT_GT(extent.cx + 1, textWidth);
            EXPECT_GE(textHeight, 2 * singleRow - 2) << "wrapped into rows";
            EXPECT_LE(textHeight, 3 * singleRow) << "no letter per row";
            EXPECT_GE(last - first + 1, textWidth * 8 / 10) << "the rows fill the tip: " << first << ".." << last;
            EXPECT_LT(last, client.right - 2) << "no row cut at the tip's edge";
            continue;
        }
        EXPECT_GE(textWidth, extent.cx + 1) << shown;
        EXPECT_LE(textHeight, singleRow + 2) << "one row: " << shown;
        EXPECT_GE(last - first + 1, extent.cx * 9 / 10) << "the text spans the tip: " << first << ".." << last;
    }
    editor->CloseTips(true, true);
    editor->SetCompletionData(nullptr, nullptr);
}
