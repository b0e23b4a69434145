// The instruction editor's code line as a window: keys through the
// modifier seam, typed characters, clicks on tokens and its painting.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "PVisualCode.h"
#include "PVisualCodeLine.h"
#include "PVisualDlg.h"
#include "PVisualInstruction.h"
#include "PVisualRou.h"
#include "PVisualView.h"
#include "SCanvas.h"
#include "SKeyboard.h"
#include "SdkStartup.h"
#include "VisualTestSupport.h"

using namespace visualtest;

namespace {

// The value the code line sees as the held modifiers. SendMessageA delivers WM_KEYDOWN without
// changing the system's key state, so Ctrl and Shift have to come from here, through Modifiers.
int g_modifiers = 0;

int Modifiers()
{
    return g_modifiers;
}

// Joins the token texts with "|" so that token borders show as well as the text: the tokens "pA",
// " and " and "true" read "pA| and |true", where the blanks belong to the middle token.
std::string Texts(PVisualCode* node)
{
    std::string all;
    for (int i = 0; i < node->GetTokenCount(); ++i)
        all += (i ? "|" : "") + std::string(node->GetToken(i)->text.GetBuffer());
    return all;
}

}  // namespace

TEST(VisualCodeLine, KeysCharactersClicksAndPainting)
{
    // The inner block ends before UninitSdk, so the model, view, editor, line and bitmap are
    // destroyed while the SDK is still up.
    InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
    {
        LoadedModel model("codeline", Fixture("basic.src"));
        ASSERT_TRUE(model.loaded);
        PVisualRou* routine = model.Routine("Total");
        PVisualView view(&model.Visual());
        ASSERT_TRUE(view.CreateFont());
        PVisualCode* node = new PVisualCode();
        node->SetKind(VCK_IF);
        routine->GetCode().Add(node);
        PVisualInstruction editor(&model.Visual(), model.Dlg(), nullptr, routine, node);
        ASSERT_TRUE(editor.InsertValue("pA"));
        HWND parent = CreateWindowExA(0, "STATIC", "parent", WS_POPUP, 0, 0, 400, 60, nullptr,
                                      nullptr, nullptr, nullptr);
        PVisualCodeLine line(&view, &editor);
        RECT box = {0, 0, 400, 40};
        ASSERT_TRUE(line.CreateChild(WS_CHILD | WS_VISIBLE, 0, &box, parent, 100));
        PVisualCodeLine::SetModifierReader(Modifiers);
        HWND hwnd = line.GetHandle();
        // Ctrl+A and Ctrl+T through the seam; the letters alone insert
        // nothing.
        g_modifiers = SKeyboard::SC_CTRL;
        SendMessageA(hwnd, WM_KEYDOWN, 'A', 0);
        SendMessageA(hwnd, WM_KEYDOWN, 'T', 0);
        g_modifiers = SKeyboard::SC_CTRLSHIFT;
        SendMessageA(hwnd, WM_KEYDOWN, 'A', 0);
        // Cleared before the typed characters, which are to be read without Ctrl or Shift.
        // Ctrl+Shift+A just before must leave the three tokens as they are.
        g_modifiers = 0;
        EXPECT_EQ(Texts(node), "pA| and |true");
        SendMessageA(hwnd, WM_CHAR, '&', 0);
        SendMessageA(hwnd, WM_CHAR, '(', 0);
        EXPECT_EQ(Texts(node), "pA| and |true| and |(");
        // Backspace takes away a whole token, not a character: two of them undo "(" and the second
        // " and ", although the latter is five characters long.
        SendMessageA(hwnd, WM_KEYDOWN, VK_BACK, 0);
        SendMessageA(hwnd, WM_KEYDOWN, VK_BACK, 0);
        EXPECT_EQ(Texts(node), "pA| and |true");
        EXPECT_TRUE(editor.IsValid());
        // A click on the first token puts the cursor there; beside every
        // token, on the last.
        const int cw = view.GetCellWidth();
        // Four pixels of margin and the three cells of "if ". Token 0, "pA", starts here.
        const int x0 = 4 + 3 * cw;  // after "if "
        SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x0 + 1, 10));
        EXPECT_EQ(editor.GetCursor(), 0);
        EXPECT_EQ(line.HitTest(5, 10), -1) << "the keyword area";
        SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(390, 10));
        EXPECT_EQ(editor.GetCursor(), 2);
        // Only the hover moves to token 0; the cursor stays on token 2 from the click before. The
        // painting can then be checked for both marks on different tokens.
        SendMessageA(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(x0 + 1, 10));
        EXPECT_EQ(line.GetHover(), 0);
        // Painting: the cursor token on the selection colour, the hovered
        // token framed.
        SCanvasBitmap picture;
        ASSERT_TRUE(picture.Create(400, 40, 0));
        SendMessageA(hwnd, WM_ERASEBKGND, WPARAM(picture.GetDC()), 0);
        // "pA" takes two cells and " and " five, so "true" starts seven cells after the first
        // token.
        const int trueLeft = x0 + 7 * cw;
        int selection = 0;
        // Counts the pixels of one row across the four cells of "true". One match is enough, since
        // glyphs and edges may cover part of the row.
        for (int x = trueLeft; x < trueLeft + 4 * cw; ++x)
            selection += picture.GetPixel(x, 6) == view.GetColour(VC_SELECTION);
        EXPECT_GT(selection, 0);
        EXPECT_EQ(picture.GetPixel(x0, 10), view.GetColour(VC_HOVER_FRAME));
        EXPECT_EQ(picture.GetPixel(1, 1), view.GetBackground());
        // The reader is set on the class, not on this line, so it would stay in place for later
        // tests in the same process.
        PVisualCodeLine::SetModifierReader(nullptr);
        line.Destroy();
        DestroyWindow(parent);
    }
    UninitSdk();
}
