// The source editor's pop-ups with the fake host: the member list's pictures
// and item data, tips of source text that holds markup signs, the hover tips
// of the resting mouse, and the routine list of a Ctrl+right-click.
#include "EditorFixture.h"

#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "DialogDriver.h"
#include "RealInput.h"
#include "SdkInstance.h"
#include "TestText.h"

using namespace editortest;
using realinput::Key;
using realinput::TypeKeys;

namespace {

using testtext::Text;

// The pixels (ARGB) of a picture in an image list.
std::vector<DWORD> Pixels(HIMAGELIST list, int index)
{
    // An empty result means failure: a bad index or an incomplete read returns before any pixel is
    // added. Two failed reads compare equal, so an EXPECT_NE between two pictures fails then
    // instead of passing unnoticed.
    std::vector<DWORD> picture;
    IMAGEINFO info = {};
    BITMAP bitmap = {};
    // The image list keeps many pictures in one bitmap. The info gives that shared bitmap and the
    // rectangle of the wanted picture in it; GetObject gives the size of the whole bitmap. The
    // bitmap belongs to the image list, so it is not deleted here.
    if (!ImageList_GetImageInfo(list, index, &info) || !GetObject(info.hbmImage, sizeof bitmap, &bitmap))
        return picture;
    BITMAPINFO header = {};
    header.bmiHeader.biSize = sizeof header.bmiHeader;
    header.bmiHeader.biWidth = bitmap.bmWidth;
    // The negative height asks for rows from top to bottom, so rcImage can index the buffer
    // directly. With a positive height the rows would come bottom first and the wrong pixels would
    // be cut out.
    header.bmiHeader.biHeight = -bitmap.bmHeight;
    header.bmiHeader.biPlanes = 1;
    // With 32 bits a pixel fills exactly one DWORD and rows need no padding, which the index y *
    // bmWidth + x relies on.
    header.bmiHeader.biBitCount = 32;
    header.bmiHeader.biCompression = BI_RGB;
    std::vector<DWORD> pixels(size_t(bitmap.bmWidth) * bitmap.bmHeight);
    HDC dc = GetDC(nullptr);
    int rows = GetDIBits(dc, info.hbmImage, 0, UINT(bitmap.bmHeight), pixels.data(), &header, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    if (rows != bitmap.bmHeight)
        return picture;
    // Right and bottom are exclusive: a picture of 16 by 16 gives 256 entries, row by row.
    for (int y = info.rcImage.top; y < info.rcImage.bottom; y++) {
        for (int x = info.rcImage.left; x < info.rcImage.right; x++)
            picture.push_back(pixels[size_t(y) * bitmap.bmWidth + x]);
    }
    return picture;
}

// The alpha in the top byte is ignored: 0x80404040 is grey, 0xFF404041 is not, and a wholly
// transparent black pixel counts as grey too.
bool IsGrey(DWORD pixel)
{
    BYTE r = BYTE(pixel >> 16), g = BYTE(pixel >> 8), b = BYTE(pixel);
    return r == g && g == b;
}

}  // namespace

// ---------------------------------------------------------------- member list

TEST_F(EditorTest, MemberListShowsEachMembersPictureAndDeclaringClass)
{
    // The pictures are resources of the IDE program.
    HINSTANCE ide = dialogtest::IdeModule();
    ASSERT_NE(nullptr, ide);
    ASSERT_TRUE(MakeEditor(ide));

    Load(*editor, {"function Counter.Run()", "{", "Counter c", "c", "}"});
    editor->SetSelection(3, 1, -1, -1);
    ASSERT_TRUE(editor->OpenMemberList(true));
    SListCtrl* list = editor->GetMemberList();
    ASSERT_NE(nullptr, list);

    PObjectDefinition* integer = app.FindDefinitionByName("Integer");
    ASSERT_NE(nullptr, integer);
    // The category picks the picture of a variable's class: own variables start at 5 and inherited
    // ones at 19, so a category of 2 would give 7 for step and 21 for count.
    int category = integer->GetCategory();
    struct Case {
        const char* name;
        int image;
        const char* code;  // the class whose type code the item carries
    } cases[] = {
        {"MARK", 0, "Counter"},        {"LIMIT", 1, "Ticker"},          {"Greet", 2, "Counter"},
        {"Add", 3, "Ticker"},          {"step", 5 + category, "Integer"}, {"count", 19 + category, "Integer"},
    };
    for (const Case& c : cases) {
        int index = list->FindStringExact(-1, c.name);
        ASSERT_GE(index, 0) << c.name;
        EXPECT_EQ(c.image, list->GetItemImage(index)) << c.name;
        PObjectDefinition* holder = app.FindDefinitionByName(c.code);
        ASSERT_NE(nullptr, holder) << c.code;
        // Constants and methods carry the type code of the class that declares them, variables
        // that of their own type: Add, reached through a Counter, expects Ticker, while step
        // expects Integer.
        EXPECT_EQ(INT_PTR(holder->GetTypeCode()), list->GetItemData(index)) << c.name;
    }
    EXPECT_LT(list->FindStringExact(-1, "Constructor"), 0);
    EXPECT_LT(list->FindStringExact(-1, "OnTick"), 0) << "inherited events are not listed";

    // Five member pictures, fourteen class pictures and the same fourteen
    // again in grey.
    HIMAGELIST images = list->GetImageList();
    ASSERT_NE(nullptr, images);
    // 5 + 14 + 14 = 33: indexes 0 to 4 are the member pictures, 5 to 18 the class pictures and 19
    // to 32 their grey twins, so a class and its twin lie 14 apart.
    EXPECT_EQ(33, ImageList_GetImageCount(images));
    for (int c = 0; c < 14; c++) {
        std::vector<DWORD> own = Pixels(images, 5 + c), inherited = Pixels(images, 19 + c);
        // The size checks must come first: for an empty vector the search below would find no
        // coloured pixel and the grey check would pass without a picture.
        ASSERT_EQ(256u, own.size()) << c;
        ASSERT_EQ(256u, inherited.size()) << c;
        // One coloured pixel is enough here, while the grey twin may not hold a single one.
        EXPECT_NE(own.end(), std::find_if(own.begin(), own.end(), [](DWORD p) { return !IsGrey(p); }))
            << "class picture " << c << " in colour";
        EXPECT_EQ(inherited.end(), std::find_if(inherited.begin(), inherited.end(), [](DWORD p) { return !IsGrey(p); }))
            << "inherited class picture " << c << " in grey";
        EXPECT_NE(own, inherited) << c;
        if (c == 0) {
            // Half transparent: no pixel more opaque than 128.
            DWORD most = 0;
            for (DWORD p : inherited)
                most = std::max(most, p >> 24);
            EXPECT_LE(most, 128u);
            // The lower bound rules out a picture whose alpha is zero throughout, which would meet
            // the upper bound as well.
            EXPECT_GT(most, 0u);
        }
    }
    std::vector<DWORD> constant = Pixels(images, 0), method = Pixels(images, 2), event = Pixels(images, 4);
    EXPECT_NE(constant, method) << "constants and methods look apart";
    EXPECT_NE(method, event) << "methods and events look apart";
    EXPECT_NE(Pixels(images, 1), constant) << "inherited constants look apart";
}

// With the caret on an empty line the list describes the object whose function surrounds it.
// Ticker declares OnTick and shows it; Counter merely inherits it and must not.
TEST_F(EditorTest, ListsOfTheCurrentObjectShowOnlyItsOwnEvents)
{
    struct Case {
        Lines lines;
        bool onTick;
    } cases[] = {
        {{"function Ticker.Run()", "{", "", "}"}, true},
        {{"function Counter.Run()", "{", "", "}"}, false},
    };
    for (const Case& c : cases) {
        Load(*editor, c.lines);
        editor->SetSelection(2, 0, -1, -1);
        ASSERT_TRUE(editor->OpenMemberList(false)) << c.lines[0];
        SListCtrl* list = editor->GetMemberList();
        int tick = list->FindStringExact(-1, "OnTick");
        EXPECT_EQ(c.onTick, tick >= 0) << c.lines[0];
        // Picture 4 marks an event. It is asked for when the entry was found, because a negative
        // index names no item.
        if (tick >= 0) {
            EXPECT_EQ(4, list->GetItemImage(tick));
        }
        editor->CloseTips(true, true);
        // SendMessage returns after the click has been handled, so the result can be checked at
        // once. The pointer in list must not be used from here on.
        editor->SendMessage(WM_LBUTTONDOWN, 0, 0);
        EXPECT_EQ(nullptr, editor->GetMemberList()) << "a click closes the list";
    }
}

TEST_F(EditorTest, ListsAfterThisCallerAndChainsNameTheirClasses)
{
    // The cases refer to these lines by index: 6 is the blank line in Main's handler of a Ticker
    // event, 10 the one in Ticker's own function. A line added above them shifts the numbers in
    // the table.
    Lines lines = {"object Ticker", "{", "}", "message Main.Ticker.OnTick(Integer n, String s)", "{", "Application a",
                   "", "}", "function Ticker.Run()", "{", "", "}"};
    struct Case {
        int line;
        const char* typed;
        // Where this is false, has and hasNot are not looked at and stand as empty strings.
        bool opens;
        const char* has;  // null: no entry to look for
        const char* hasNot;
    } cases[] = {
        {10, "this", true, "SECRET", "Constructor"},
        {10, "t", false, "", ""},
        {6, "caller", true, "count", "SECRET"},
        {6, "a.t", true, "LIMIT", "SECRET"},
        {6, "a.t.count", true, nullptr, "LIMIT"},
        {6, "n", true, nullptr, "count"},
        {6, "a.zz", false, "", ""},
        {6, "zz", false, "", ""},
        {6, "\"a", false, "", ""},
        {6, "x = a // a", false, "", ""},
    };
    for (const Case& c : cases) {
        // A fresh copy per case keeps the text typed for one case out of the next.
        Lines text = lines;
        text[size_t(c.line)] = c.typed;
        Load(*editor, text);
        // The caret stands behind the last typed character, for "a.t.count" in column 9, as it
        // would after real typing.
        editor->SetSelection(c.line, int(strlen(c.typed)), -1, -1);
        EXPECT_EQ(c.opens, editor->OpenMemberList(true)) << c.typed;
        SListCtrl* list = editor->GetMemberList();
        // A list that failed to open has already been reported above; the null test lets the
        // remaining cases run instead of crashing.
        if (c.opens && list) {
            if (c.has) {
                EXPECT_GE(list->FindStringExact(-1, c.has), 0) << c.typed;
            }
            EXPECT_LT(list->FindStringExact(-1, c.hasNot), 0) << c.typed;
        }
        editor->SendMessage(WM_LBUTTONDOWN, 0, 0);
    }
}

TEST_F(EditorTest, LongListsShowTenRowsAndOpenAboveTheLineNearTheScreensBottom)
{
    Load(*editor, {"function Ticker.Run()", "{", "", "}"});
    editor->SetSelection(2, 0, -1, -1);
    RECT work = {};
    // The work area leaves out the taskbar, so its bottom is the lowest edge the list may reach.
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    struct Case {
        // At 40 there is room below the line. At 120 pixels above the work area's bottom, for
        // example 920 of 1040, ten rows no longer fit under the caret and the list has to open
        // upwards.
        int top;  // of the editor's parent
        bool above;
    } cases[] = {{40, false}, {int(work.bottom) - 120, true}};
    for (const Case& c : cases) {
        // The flags make this a pure move: the zero width and height are ignored and the window is
        // neither raised nor activated.
        parent.SetWindowPos(nullptr, 40, c.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ASSERT_TRUE(editor->OpenMemberList(false, app.GetGlobalDefinition())) << c.top;
        SListCtrl* list = editor->GetMemberList();
        // More than ten entries are a precondition for the row and scroll bar checks below.
        ASSERT_GT(list->GetCount(), 10);
        RECT client = {}, placed = {};
        list->GetClientRect(&client);
        list->GetScreenRect(&placed);
        EXPECT_EQ(10 * list->GetItemHeight(), client.bottom - client.top);
        EXPECT_NE(0, GetWindowLongA(list->GetHandle(), GWL_STYLE) & WS_VSCROLL);
        // The point is taken after the move, since its screen position depends on where the parent
        // stands now.
        POINT caret = editor->PositionToPoint(2, 0);
        editor->ClientToScreen(&caret);
        // The point is the top of the caret's line. A list above must end there at the latest, a
        // list below may begin one character height further down, so the line being typed stays
        // visible in both cases.
        if (c.above) {
            EXPECT_LE(placed.bottom, caret.y) << "above the caret's line";
        } else {
            EXPECT_GE(placed.top, caret.y + editor->GetCharHeight()) << "below the caret's line";
        }
        EXPECT_LE(placed.bottom, work.bottom);
        EXPECT_EQ(editor->GetHandle(), GetFocus()) << "the focus stays in the editor";
        editor->SendMessage(WM_LBUTTONDOWN, 0, 0);
    }
}

// ---------------------------------------------------------------- tips of text with markup signs

TEST_F(EditorTest, CallTipOfADefaultWithMarkupSignsShowsItLiterally)
{
    Load(*editor, {"function Counter.Run()", "{", "Counter c", "", "}"});
    editor->SetSelection(3, 0, -1, -1);
    editor->InsertText("x = c.Greet");
    // The text before the parenthesis is inserted in one step, but the parenthesis itself must be
    // typed, as that is what opens the tip. The focus is set first so that the keys reach the
    // editor.
    editor->SetFocus();
    const char* plain = "String Counter.Greet(String s = \"<b>\", Integer n = 1)";
    TypeKeys({{0, false, false, L'('}});
    EXPECT_EQ(plain, Text(editor->GetCallTipShown())) << "no tag of its own where the text holds markup signs";
    // The comma moves the current argument from s to n. The expected text stays the same, because
    // a text with markup signs gets no highlighting for either argument.
    TypeKeys({{'1', false, false}, {0, false, false, L','}});
    EXPECT_EQ(plain, Text(editor->GetCallTipShown()));
    EXPECT_EQ("x = c.Greet(1,", LinesOf(*editor)[3]);

    SArray<uint32_t> ranges;
    // An entry packs two positions: the low word is the start, here 0, and the high word the end,
    // here 5. In "a - b c" that covers "a - b", the part the first case expects in bold.
    ranges.Add(uint32_t(5) << 16);
    struct Case {
        const char* text;
        const char* want;
    } cases[] = {
        {"a - b c", "<b>a - b</b> c"},
        {"a > b c", "a > b c"},
        {"a < b c", "a < b c"},
        {"a b <i>", "a b <i>"},
    };
    // The same range serves all four texts. The one without < or > gets the bold tags; the others
    // come back unchanged, or the shown text could be taken for markup.
    for (const Case& c : cases)
        EXPECT_EQ(c.want, Text(PVersettaCtrl::GetCallTipMarkup(c.text, ranges, 0))) << c.text;
}

TEST_F(EditorTest, CallTipClosesOnEscapeBackspaceOverItsParenthesisAndEnter)
{
    Load(*editor, {"function Ticker.Run(Ticker other)", "{", "Ticker t", "", "}"});
    editor->SetSelection(3, 0, -1, -1);
    editor->InsertText("x = t.Add");
    editor->SetFocus();
    // The steps share one text and one tip, so their order matters. Escape closes the tip but
    // leaves the parenthesis, which is why the third step deletes it before typing it again; the
    // fourth leaves "x = t.Add" for the fifth.
    struct Step {
        std::vector<Key> keys;
        bool open;
        const char* why;
    } steps[] = {
        {{{0, false, false, L'('}}, true, "( opens the tip"},
        {{{VK_ESCAPE, false, false}}, false, "Escape closes it"},
        {{{VK_BACK, false, false}, {0, false, false, L'('}}, true, "( opens it again"},
        {{{VK_BACK, false, false}}, false, "Backspace over the ( closes it"},
        {{{0, false, false, L'('}, {'1', false, false}}, true, "an argument keeps it"},
        {{{VK_RETURN, false, false}}, false, "Enter closes it"},
    };
    for (const Step& step : steps) {
        TypeKeys(step.keys);
        // An empty text stands for a closed tip. The message adds the editor's lines, because a
        // wrong state often comes from keys that changed the text differently.
        EXPECT_EQ(step.open, !editor->GetCallTipShown().IsEmpty()) << step.why << ": " << Joined(LinesOf(*editor));
    }
}

// ---------------------------------------------------------------- hover tips

namespace {

const Lines kHoverLines = {
    "object Counter from Ticker",
    "{",
    "Integer step",
    "constant LOCAL 5 // five",
    "}",
    "function String Counter.Greet(String s = \"<b>\", Integer n = 1)",
    "{",
    "Counter inner",
    "x = Counter + LOCAL + inner.LIMIT + inner.MARK",
    "y = Greet(1) + inner.step + inner.count + n + s + zz",
    "// Counter in a comment",
    "}",
};

}  // namespace

TEST_F(EditorTest, HoverTipsDescribeClassesConstantsCallsAndVariables)
{
    Load(*editor, kHoverLines);
    struct Case {
        int line;
        const char* at;  // the hovered character is the first of this text
        // An empty text means that no tip may open: an unknown name, an operator and a word inside
        // a comment.
        const char* want;
    } cases[] = {
        {8, "Counter +", "object Counter from Ticker"},
        {8, "LOCAL", "Counter.LOCAL = 5"},
        {8, "LIMIT", "Ticker.LIMIT = 10"},
        {8, "MARK", "Counter.MARK = \"<b>x</b>\""},
        {9, "Greet", "String Counter.Greet(String s = \"<b>\", Integer n = 1)"},
        {9, "inner.step", "Counter inner"},
        {9, "step", "Integer Counter.step"},
        {9, "count", "Integer Ticker.count"},
        {9, "n +", "Integer n"},
        {9, "s +", "String s"},
        {9, "zz", ""},
        {8, "+ inner", ""},
        {10, "Counter", ""},
    };
    for (const Case& c : cases) {
        size_t col = kHoverLines[size_t(c.line)].find(c.at);
        ASSERT_NE(std::string::npos, col) << c.at;
        POINT at = editor->PositionToPoint(c.line, int(col));
        // The tip of the case before is closed first, so that its text cannot be mistaken for the
        // result of this one.
        editor->CloseTips(true, true);
        // One pixel right and down puts the point inside the character instead of on its edge. The
        // return value has to agree with the shown text: true for a tip, false for none.
        EXPECT_EQ(*c.want != 0, editor->ShowHoverTip(at.x + 1, at.y + 1)) << c.at;
        EXPECT_EQ(c.want, Text(editor->GetHoverTipShown())) << c.at;
    }

    // No hover tip while the call tip or the member list is open.
    POINT word = editor->PositionToPoint(8, int(kHoverLines[8].find("Counter")));
    // Greet starts in column 4, so the caret goes to column 9, between the name and its
    // parenthesis.
    editor->SetSelection(9, int(kHoverLines[9].find("Greet(")) + 5, -1, -1);
    ASSERT_TRUE(editor->ShowCallTip());
    EXPECT_FALSE(editor->ShowHoverTip(word.x + 1, word.y + 1));
    editor->CloseTips(true, true);
    // The caret goes to column 20, right behind the first "inner" and before its dot, where a
    // member list can open.
    editor->SetSelection(9, int(kHoverLines[9].find("inner")) + 5, -1, -1);
    ASSERT_TRUE(editor->OpenMemberList(true));
    EXPECT_FALSE(editor->ShowHoverTip(word.x + 1, word.y + 1));
}

TEST_F(EditorTest, HoverTipsDuringATestRunShowReportedValuesOnly)
{
    Load(*editor, kHoverLines);
    // A debug window that is not null marks a test run. The host's address merely serves as such a
    // value; no PWndDebug stands behind it, so nothing may be called through this pointer.
    host.debugWindow = reinterpret_cast<PWndDebug*>(&host);
    host.watches.push_back({"inner", "<i>v</i>"});
    host.watches.push_back({"step", std::string(1500, 'y')});
    // Values are reported for zz and Greet as well, yet neither gets a tip: zz is not declared in
    // the text and Greet is a function. The opposite case is n, which is declared but has no
    // reported value.
    host.watches.push_back({"zz", "1"});
    host.watches.push_back({"Greet", "1"});
    struct Case {
        const char* at;
        std::string want;
    } cases[] = {
        {"inner.step", "inner = <i>v</i>"},
        {"step", "step = " + std::string(1000, 'y')},
        {"zz", ""},
        {"Greet", ""},
        {"n +", ""},
    };
    for (const Case& c : cases) {
        POINT at = editor->PositionToPoint(9, int(kHoverLines[9].find(c.at)));
        editor->CloseTips(true, true);
        EXPECT_EQ(!c.want.empty(), editor->ShowHoverTip(at.x + 1, at.y + 1)) << c.at;
        EXPECT_EQ(c.want, Text(editor->GetHoverTipShown())) << c.at;
    }
}

TEST_F(EditorTest, TheRestingMouseBringsTheHoverTip)
{
    Load(*editor, kHoverLines);
    // The point lies inside the word, one character in and two pixels down, so that rounding
    // cannot put it on a neighbour.
    POINT word = editor->PositionToPoint(8, int(kHoverLines[8].find("Counter")) + 1);
    editor->ClientToScreen(&word);
    word.y += 2;
    realinput::Pump(100);

    SetCursorPos(word.x, word.y);
    // The waits add up: 200 ms lie before the half second, 200 + 700 = 900 ms well behind it. They
    // pump messages instead of sleeping, because the mouse and timer messages must be handled on
    // this thread.
    realinput::Pump(200);
    EXPECT_TRUE(editor->GetHoverTipShown().IsEmpty()) << "not before half a second";
    realinput::Pump(700);
    EXPECT_EQ("object Counter from Ticker", Text(editor->GetHoverTipShown()));
    SetCursorPos(word.x + 40, word.y);
    realinput::Pump(100);
    EXPECT_TRUE(editor->GetHoverTipShown().IsEmpty()) << "a move closes it";

    // Nothing with the option off, nor while another window is in front.
    editor->SetAutoList(false);
    // The mouse returns to the word that has just brought a tip and rests as long as before, so
    // the option is what keeps the tip away.
    SetCursorPos(word.x, word.y);
    realinput::Pump(900);
    EXPECT_TRUE(editor->GetHoverTipShown().IsEmpty());
    // The option goes back on, or the last check would pass for the wrong reason.
    editor->SetAutoList(true);

    Parent other;
    RECT box = {700, 600, 800, 700};
    ASSERT_TRUE(other.Create(WS_POPUP | WS_VISIBLE, "other", 0, &box, nullptr, nullptr, 0, GetModuleHandleA(nullptr)));
    SetForegroundWindow(other.GetHandle());
    realinput::Pump(100);
    // The mouse already rests on the word. Going 40 pixels away and coming back gives the editor a
    // real move from which a new wait could start.
    SetCursorPos(word.x + 40, word.y);
    realinput::Pump(50);
    SetCursorPos(word.x, word.y);
    realinput::Pump(900);
    EXPECT_TRUE(editor->GetHoverTipShown().IsEmpty());
    other.Destroy();
}

// ---------------------------------------------------------------- the routine list of a right click

namespace {

// Right-clicks at a screen point, Ctrl held or not, and reads which menu
// opened; then picks its first item (Ctrl) or closes it.
HMENU RightClickMenu(POINT at, bool ctrl)
{
    // The two threads share these values: opened carries the menu's handle back, done ends the
    // pumping below. They are atomic because both sides use them without a lock.
    std::atomic<bool> done(false);
    std::atomic<HMENU> opened(nullptr);
    // The clicks come from a second thread, since an open menu runs its own message loop on the
    // window's thread and this function could not go on there until the menu closed.
    std::thread clicker([&] {
        std::vector<INPUT> inputs;
        if (ctrl) {
            realinput::PushKey(&inputs, VK_CONTROL, false);
            SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT));
            Sleep(100);
        }
        SetCursorPos(at.x, at.y);
        Sleep(50);
        realinput::Mouse(MOUSEEVENTF_RIGHTDOWN);
        Sleep(50);
        realinput::Mouse(MOUSEEVENTF_RIGHTUP);
        HWND menu = nullptr;
        // 0x8000 is the class atom of the system's menu windows. The search runs up to 200 times
        // with 10 ms between, about two seconds; if no menu appears, the function returns null.
        for (int wait = 0; wait < 200 && !(menu = FindWindowA(MAKEINTATOM(0x8000), nullptr)); wait++)
            Sleep(10);
        // The menu window itself answers with its handle, so this must happen while the menu is
        // still open.
        if (menu)
            opened = reinterpret_cast<HMENU>(SendMessageA(menu, MN_GETHMENU, 0, 0));
        inputs.clear();
        // Ctrl is released before the next keys, so that they arrive without it, and also when no
        // menu opened, so that it does not stay down for later tests.
        if (ctrl)
            realinput::PushKey(&inputs, VK_CONTROL, true);
        SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT));
        Sleep(100);
        inputs.clear();
        // Down selects the first item and Enter picks it; Escape leaves the menu without choosing.
        if (ctrl) {
            realinput::PushKey(&inputs, VK_DOWN, false);
            realinput::PushKey(&inputs, VK_DOWN, true);
            realinput::PushKey(&inputs, VK_RETURN, false);
            realinput::PushKey(&inputs, VK_RETURN, true);
        } else {
            realinput::PushKey(&inputs, VK_ESCAPE, false);
            realinput::PushKey(&inputs, VK_ESCAPE, true);
        }
        // Without a menu these keys would go to the editor and move its caret or change its text.
        if (menu)
            SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT));
        // The pause leaves the window's thread time to carry out the choice before done ends its
        // pumping.
        Sleep(200);
        done = true;
    });
    while (!done)
        realinput::Pump(10);
    clicker.join();
    realinput::Pump(100);
    return opened;
}

}  // namespace

TEST_F(EditorTest, CtrlRightClickListsTheRoutinesAloneAndJumps)
{
    Lines lines = {"object Ticker", "{", "}", "function Ticker.Beta()", "{", "}", "function Ticker.Alpha()", "{", "}"};
    for (int i = 0; i < 40; i++)
        lines.push_back("");
    Load(*editor, lines);
    editor->SetSelection(40, 0, -1, -1);
    POINT at = editor->PositionToPoint(1, 2);
    editor->ClientToScreen(&at);
    at.y += 2;

    HMENU plain = RightClickMenu(at, false);
    ASSERT_NE(nullptr, plain);
    EXPECT_NE(editor->GetGotoMenu().GetHandle(), plain) << "a plain right click shows the whole menu";
    bool underGoTo = false;
    // GetSubMenu gives null for an item without a submenu, so such items cannot match the handle.
    for (int i = 0; i < GetMenuItemCount(plain); i++)
        underGoTo = underGoTo || GetSubMenu(plain, i) == editor->GetGotoMenu().GetHandle();
    EXPECT_TRUE(underGoTo) << "the routine list under Go to...";

    HMENU routines = RightClickMenu(at, true);
    EXPECT_EQ(editor->GetGotoMenu().GetHandle(), routines);
    EXPECT_EQ(6, editor->GetCaretLine()) << "the first routine by name is Alpha";
    EXPECT_EQ(0, editor->GetCaretColumn());
}
