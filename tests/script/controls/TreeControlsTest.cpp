// Tree through the engine: the fixture program makes a check-box tree
// A(B(C)), D(E) and a second tree on a dialog; the tests compare its
// members with the native control and drive its events with the messages
// the control and its dialog exchange.
#include <string>

#include "ClassProgramFixture.h"
#include "PObjTree.h"
#include "PObjVersetta.h"
#include "PObjectDefinition.h"
#include "STreeCtrl.h"

using scripthost::Int;
using scripthost::Text;

namespace {

// Fixture for the program "trees". The script names items by their letters, and Item turns a
// letter into the native handle, so the same item can be used in script calls, in messages to the
// control and on the SDK object. Notify sends the dialog what the tree would send it, while tests
// of native behaviour send messages to treeWindow and let the tree notify by itself.
class TreeControlsTest : public classprogram::ClassProgramTest {
protected:
    TreeControlsTest() : ClassProgramTest("trees") {}

    // Stops after a fatal failure in the base. The tree's pointer is tested for null before its
    // control type is read, and that type confirms the unchecked cast.
    void SetUp() override
    {
        ClassProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        dialog = Handle(0);
        treeWindow = Handle(1);
        ASSERT_TRUE(IsWindow(dialog) && IsWindow(treeWindow));
        tree = static_cast<STreeCtrl*>(SWnd::FromHandle(treeWindow));
        ASSERT_NE(nullptr, tree);
        ASSERT_EQ(SCT_TREE, tree->GetControlType());
    }

    // Asks the script on each call, so a handle is never kept across a "Fill" that builds the
    // items anew.
    HTREEITEM Item(const char* name) { return (HTREEITEM)(intptr_t)Number("Item", {Text(name)}); }

    // What the events wrote while the dialog heard one of the tree's
    // notifications, and what the dialog answered.
    std::string Notify(int code, LPARAM lParam, LRESULT* answer = nullptr)
    {
        Answer("ClearLog");
        // Each notification is a message number of its own, SCM_TREE plus the code, with the SDK
        // object in wParam and the item or record in lParam.
        LRESULT got = SendMessageA(dialog, SCM_TREE + code, (WPARAM)tree, lParam);
        if (answer)
            *answer = got;
        return Answer("Log");
    }

    HWND dialog = nullptr, treeWindow = nullptr;
    STreeCtrl* tree = nullptr;
};

TEST_F(TreeControlsTest, WalksAndSearches)
{
    // Walks depth first, each parent before its children.
    EXPECT_EQ("ABCDE", Answer("Walk"));
    EXPECT_EQ("2-1 DAABA0 D001 4210 215 0110", Answer("Navigation"));
    EXPECT_EQ("252 ADABCDE", Answer("Lists")) << "the array is appended to";
    EXPECT_EQ("A0B0E D0DB010", Answer("Searches"));
    EXPECT_EQ("A\\B\\C |1CA\\B\\C 0C 1B 0B 10", Answer("Paths"));
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

TEST_F(TreeControlsTest, ContentIsTheNativeItems)
{
    EXPECT_EQ("Bee-7310 Dee0-1 X1 1020", Answer("Content"));
    char text[32] = "";
    TVITEMA entry = {};
    // Only the fields named in the mask are filled, and the text goes into the caller's buffer,
    // whose size must be given.
    entry.mask = TVIF_TEXT | TVIF_PARAM;
    entry.hItem = Item("D");
    entry.pszText = text;
    entry.cchTextMax = sizeof(text);
    ASSERT_TRUE(SendMessageA(treeWindow, TVM_GETITEMA, 0, (LPARAM)&entry));
    EXPECT_STREQ("Dee", text);
    // The items A to E carry the numbers 1 to 5, so D keeps its 4 although its text has changed.
    EXPECT_EQ(4, entry.lParam);
    // Relies on "Content" having run before: the item X it added shifts the positions.
    EXPECT_EQ("1240", Answer("Checked")) << "X came in between";
    EXPECT_EQ("1101 EX 110 E", Answer("Expanding"));
    EXPECT_EQ("1 1123 13 13", Answer("Colors"));
    EXPECT_EQ(RGB(1, 2, 3), (COLORREF)SendMessageA(treeWindow, TVM_GETBKCOLOR, 0, 0));
    EXPECT_EQ("1001", Answer("Settings"));
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

TEST_F(TreeControlsTest, CopiesMovesAndDeletions)
{
    // The answer is the new item, or 0 for a refusal, followed by the whole tree. With inside 1
    // the branch becomes a child of the target; with inside 0 it becomes a sibling, after or
    // before it. A target that is the source or lies in its branch is refused with no event and no
    // change, even for a sibling: next to B is still inside A. One event is logged per item,
    // parents first.
    struct Case {
        const char* function;
        const char* source;
        const char* target;
        int inside, after;
        const char* want;
        const char* log;
    } cases[] = {
        {"Copy", "A", "D", 1, 1, "A A(B(C))D(EA(B(C)))", "copyA1;copyB1;copyC1;"},
        {"Copy", "A", "D", 0, 1, "A A(B(C))D(E)A(B(C))", "copyA1;copyB1;copyC1;"},
        {"Copy", "A", "D", 0, 0, "A A(B(C))A(B(C))D(E)", "copyA1;copyB1;copyC1;"},
        {"Copy", "A", "C", 1, 1, "0 A(B(C))D(E)", ""},
        {"Copy", "A", "B", 0, 1, "0 A(B(C))D(E)", ""},
        {"Copy", "A", "A", 1, 1, "0 A(B(C))D(E)", ""},
        {"Move", "B", "", 0, 1, "B AD(E)B(C)", "moveB1;moveC1;"},
        {"Move", "A", "A", 1, 1, "0 A(B(C))D(E)", ""},
        {"Move", "A", "C", 1, 1, "0 A(B(C))D(E)", ""},
    };
    for (const Case& c : cases) {
        // Every row changes the tree, so each starts from A(B(C))D(E). The log is cleared after
        // the refill, so that events of the refill itself are not counted.
        Number("Fill");
        Answer("ClearLog");
        EXPECT_EQ(c.want, Answer(c.function, {Text(c.source), Text(c.target), Int(c.inside), Int(c.after)}))
            << c.function << " " << c.source << " to " << c.target;
        EXPECT_EQ(c.log, Answer("Log")) << c.function << " " << c.source << " to " << c.target;
    }
    Number("Fill");
    Answer("ClearLog");
    EXPECT_EQ("1 A(B(C)) A(B(C))D(E)", Answer("CopyToOther"));
    // Copies into the second tree log 0 where copies within the same tree log 1.
    EXPECT_EQ("copyA0;copyB0;copyC0;", Answer("Log"));

    Number("Fill");
    Answer("ClearLog");
    EXPECT_EQ("1 D(E)", Answer("Delete", {Text("A")}));
    // Children go before their parent, and the log holds the items' numbers: C, B, A.
    EXPECT_EQ("delete3;delete2;delete1;", Answer("Log"));
    Number("Fill");
    Answer("ClearLog");
    EXPECT_EQ("", Answer("DeleteChildren", {Text("")}));
    // The top-level branches go one after the other, each from its deepest item up: 3, 2, 1 for A,
    // then 5, 4 for D.
    EXPECT_EQ("delete3;delete2;delete1;delete5;delete4;", Answer("Log"));
    Number("Fill");
    Answer("ClearLog");
    EXPECT_EQ("0", Answer("Reset"));
    EXPECT_EQ(std::string::npos, Answer("Log").find("delete")) << "ResetItems tells no deletion";
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

TEST_F(TreeControlsTest, TheTreeFileAndXml)
{
    // The items come back with either argument; it only decides whether the four values after the
    // tree are kept or read as 0.
    EXPECT_EQ("11 A(B(C))D(E) 1,1,77,1", Answer("FileRoundTrip", {Int(1)}));
    Number("Fill");
    EXPECT_EQ("11 A(B(C))D(E) 0,0,0,0", Answer("FileRoundTrip", {Int(0)}));
    Number("Fill");
    const std::string body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<xml>\r\n<item text=\"X\"/>\r\n</xml>\r\n";
    // Only the first row loads. The heading must match in case and be followed at once by CR LF,
    // so lower case, a trailing blank and a bare LF are refused, and so is XML with an unclosed
    // item. The tree is not refilled between rows: the X of the first row must survive each
    // refusal, so that row has to stay first.
    struct Case {
        std::string text;
        const char* want;
    } cases[] = {
        {"MIVOKA TREE 1.0.0.0\r\n" + body, "1 X"},
        {"mivoka tree 1.0.0.0\r\n" + body, "0 X"},
        {"MIVOKA TREE 1.0.0.0 \r\n" + body, "0 X"},
        {"MIVOKA TREE 1.0.0.0\n<xml><item text=\"Y\"/></xml>\n", "0 X"},
        {"MIVOKA TREE 1.0.0.0\r\n<xml><item text=\"Y\">", "0 X"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.want, Answer("LoadText", {Text(c.text.c_str())})) << c.text;

    Number("Fill");
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    // GetTempPathA ends its answer with a backslash, so the name can follow directly.
    std::string path = std::string(temp) + "tree-round-trip.tree";
    EXPECT_EQ("11 A(B(C))D(E) 0A(B(C))D(E)", Answer("PathRoundTrip", {Text(path.c_str())}));
    // The check above is an EXPECT, so the file is removed even when the round trip fails.
    DeleteFileA(path.c_str());
    EXPECT_EQ("111 A(B(C))D(E)A(B(C))D(E)", Answer("XmlTwice"));
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

TEST_F(TreeControlsTest, ChecksOfTheDiagnosticBuild)
{
#if MIVOKA_DIAGNOSTIC
    struct Case {
        const char* function;
        int code;
    } cases[] = {
        {"LoadFileWithoutFile", 3022},
        {"SaveXmlWithoutXml", 3002},
        {"ColorWithoutColor", 3002},
        {"MembersBeforeCreate", 3013},
        {"CreateTwice", 3014},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.code, ErrorOfCall(c.function)) << c.function;
#endif
    // Comes after the error cases, because it switches off the checks they need. This part runs in
    // both builds.
    host.SetOptions(0);
    EXPECT_EQ("-1-10[]0", Answer("BeforeCreate"));
}

// The classes with more than 64 methods: a method past the 64 rows of the
// mask of members that answer -1 without window stores nothing there.
TEST_F(TreeControlsTest, MethodsPastRow63StoreNothingWithoutWindow)
{
    host.SetOptions(0);
    // The methods value is the row of the class's first event and the loop's exclusive end, so
    // rows 64 up to the one before it are called.
    struct Case {
        const char* cls;
        int methods;
    } cases[] = {
        {"Tree", PObjTree::ON_BEGIN_DRAG_ITEM},
        {"Versetta", PObjVersetta::ON_BEGIN_CHAR},
    };
    for (const Case& c : cases) {
        PObjectDefinition* cls = host.App().FindDefinitionByName(c.cls);
        ASSERT_NE(nullptr, cls) << c.cls;
        // Otherwise the loop would have no row to run and the test would pass without calling
        // anything.
        ASSERT_GT(c.methods, 64) << c.cls;
        PObject* object = cls->Instantiate();
        ASSERT_NE(nullptr, object) << c.cls;
        for (int row = 64; row < c.methods; row++) {
            ArgCell args[8] = {};
            ResultCell cell;
            // A mark that neither 0 nor -1 could leave behind: if a method stored a default
            // answer, the value would differ afterwards.
            cell.asInt = 0x5A5A;
            // Call gets the address of this pointer and could redirect it, so the test checks both
            // that it still points to the cell and that the cell is untouched.
            void* result = &cell;
            EXPECT_TRUE(object->Call((uint16_t)row, args, &result, nullptr)) << c.cls << " row " << row;
            EXPECT_EQ(&cell, result) << c.cls << " row " << row;
            EXPECT_EQ(0x5A5A, cell.asInt) << c.cls << " row " << row;
        }
        // The object was made here and belongs to no script variable, so the test has to delete
        // it.
        PObject::DeleteObject(object, true);
    }
}

// ---------------------------------------------------------------- events

TEST_F(TreeControlsTest, NativeSelectionExpansionAndChecks)
{
    Answer("ClearLog");
    // A selection made by message must reach the script just like one made by the user.
    SendMessageA(treeWindow, TVM_SELECTITEM, TVGN_CARET, (LPARAM)Item("D"));
    EXPECT_EQ("selectD;", Answer("Log"));
    Answer("ClearLog");
    // The control tells only the first expansion that a message asks for.
    SendMessageA(treeWindow, TVM_EXPAND, TVE_EXPAND, (LPARAM)Item("A"));
    SendMessageA(treeWindow, TVM_EXPAND, TVE_COLLAPSE, (LPARAM)Item("A"));
    EXPECT_EQ("expandA1;", Answer("Log"));

    // A press on A's box: A and its branch are checked, one event.
    SendMessageA(treeWindow, TVM_EXPAND, TVE_EXPAND, (LPARAM)Item("A"));
    RECT text;
    ASSERT_TRUE(tree->GetItemRect(Item("A"), &text, true));
    // The box has no rectangle to ask for, so the loop tries each pixel from the left edge to the
    // text, at the text's middle height, until the hit test names A's state icon. A box.x still at
    // -1 means none was found.
    POINT box = {-1, -1};
    for (int x = 0; x < text.left && box.x < 0; x++) {
        UINT flags = 0;
        POINT at = {x, (text.top + text.bottom) / 2};
        if (tree->GetItemFromPoint(at, &flags) == Item("A") && (flags & TVHT_ONITEMSTATEICON))
            box = at;
    }
    ASSERT_GE(box.x, 0);
    Answer("ClearLog");
    // The release is queued before the press is sent, because the native tree can wait inside its
    // press handler for the button to come up, and SendMessageA would not return until then.
    PostMessageA(treeWindow, WM_LBUTTONUP, 0, MAKELPARAM(box.x, box.y));
    SendMessageA(treeWindow, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(box.x, box.y));
    MSG msg;
    // Delivers whatever is still queued, so that the log is complete before it is read.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
    std::string log = Answer("Log");
    EXPECT_NE(std::string::npos, log.find("checkA1;")) << log;
    // A press on the box counts as a check and must not be reported as an ordinary button press
    // too.
    EXPECT_EQ(std::string::npos, log.find("button9")) << log;
    EXPECT_TRUE(tree->IsChecked(Item("B")) && tree->IsChecked(Item("C")));
    EXPECT_FALSE(tree->IsChecked(Item("D")));
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

TEST_F(TreeControlsTest, LabelEditingAsksTheScript)
{
    HTREEITEM a = Item("A");
    Number("SetRefuse", {Int(1)});
    Answer("ClearLog");
    EXPECT_EQ(0, SendMessageA(treeWindow, TVM_EDITLABELA, 0, (LPARAM)a)) << "a refusing handler keeps it closed";
    EXPECT_EQ("begineditA;", Answer("Log"));

    // The rows build on each other: the first renames A to New, the second has its "Other" refused
    // and the third cancels, so both later rows find New and leave it.
    struct Case {
        const char* typed;
        int refuseEnd;
        bool cancel;
        const char* log;
        const char* text;
    } cases[] = {
        {"New", 0, false, "endeditA,A,New;", "New"},
        {"Other", 1, false, "endeditNew,New,Other;", "New"},
        // The native control, closing the editor, may end the edit once
        // more with the editor's text: the cancel types nothing new.
        {"New", 0, true, "canceleditNew;", "New"},
    };
    for (const Case& c : cases) {
        // Refusing must be off while the editor opens, since the begin event asks the same flag;
        // the row's own value is set only once the editor exists.
        Number("SetRefuse", {Int(0)});
        Answer("ClearLog");
        HWND edit = (HWND)SendMessageA(treeWindow, TVM_EDITLABELA, 0, (LPARAM)a);
        ASSERT_NE(nullptr, edit) << c.typed;
        SetWindowTextA(edit, c.typed);
        Number("SetRefuse", {Int(c.refuseEnd)});
        // A wParam of TRUE cancels the edit, FALSE accepts the text.
        SendMessageA(treeWindow, TVM_ENDEDITLABELNOW, c.cancel, 0);
        std::string log = Answer("Log");
        EXPECT_NE(std::string::npos, log.find(c.log)) << log;
        EXPECT_EQ(std::string(c.text), tree->GetItemText(a).GetBuffer()) << c.typed << c.cancel << log;
    }
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

// Each of the tree's notifications as the dialog hears it: the event, its
// arguments and the dialog's answer.
TEST_F(TreeControlsTest, TheDialogTurnsEachNotificationIntoItsEvent)
{
    HTREEITEM a = Item("A"), d = Item("D");
    // The negative coordinate checks that the sign survives on the way to the script. The records
    // can live on the stack because SendMessageA returns only after the dialog is done with them.
    MouseEventRecord mouse = {65, 3, -4, 100, 200};
    STreeCopyRecord copy = {a, d, tree};
    // The number -3 differs from A's own 1, so the log proves that the event takes it from the
    // record.
    STreeDeleteRecord deleted = {a, -3};
    char newText[] = "Typed";
    TVITEMA edit = {};
    edit.hItem = a;
    edit.pszText = newText;
    // The checked and expanded notifications carry only the item, so the 1 in "checkD1;" and
    // "expandD1;" depends on D really being checked and expanded.
    tree->SetCheck(d, true);
    SendMessageA(treeWindow, TVM_EXPAND, TVE_EXPAND, (LPARAM)d);
    // A refusing handler turns the dialog's answer into -1 for the begin-edit, end-edit and
    // begin-drag rows; the others answer 0.
    struct Case {
        int code;
        LPARAM lParam;
        int refuse;
        const char* log;
        LRESULT answer;
    } cases[] = {
        {STN_MOUSE, (LPARAM)&mouse, 0, "button65,3,-4;", 0},
        {STN_SELECTED, (LPARAM)d, 0, "selectD;", 0},
        {STN_SELECTED, 0, 0, "select0;", 0},
        {STN_CHECKED, (LPARAM)d, 0, "checkD1;", 0},
        {STN_EXPANDED, (LPARAM)d, 0, "expandD1;", 0},
        {STN_BEGIN_EDIT, (LPARAM)&edit, 1, "begineditA;", -1},
        {STN_END_EDIT, (LPARAM)&edit, 0, "endeditA,A,Typed;", 0},
        {STN_END_EDIT, (LPARAM)&edit, 1, "endeditA,A,Typed;", -1},
        {STN_CANCEL_EDIT, (LPARAM)&edit, 0, "canceleditA;", 0},
        {STN_BEGIN_DRAG, (LPARAM)a, 0, "begindragA;", 0},
        {STN_BEGIN_DRAG, (LPARAM)a, 1, "begindragA;", -1},
        {STN_CANCEL_DRAG, (LPARAM)a, 0, "canceldragA;", 0},
        {STN_COPIED, (LPARAM)&copy, 0, "copyA1;", 0},
        {STN_MOVED, (LPARAM)&copy, 0, "moveA1;", 0},
        {STN_DELETED, (LPARAM)&deleted, 0, "delete-3;", 0},
    };
    for (const Case& c : cases) {
        Number("SetRefuse", {Int(c.refuse)});
        // Neither of the expected answers, so a value left over cannot pass for one.
        LRESULT answer = 99;
        EXPECT_EQ(c.log, Notify(c.code, c.lParam, &answer)) << "notification " << c.code;
        EXPECT_EQ(c.answer, answer) << "notification " << c.code;
    }

    // A drop: the handler's flags go back into the record, unless it refuses.
    struct Drop {
        // An accepted drop replaces the whole options value: bit 0 is move, bit 16 is inside, and
        // 0x01000000 is set in each accepted row. Move and inside together give 0x01010001. A
        // refused drop answers -1 and leaves 0x12345678 as it was.
        int move, inside, refuse;
        DWORD options;
        LRESULT answer;
    } drops[] = {
        {1, 1, 0, 0x01010001, 0},
        {1, 0, 0, 0x01000001, 0},
        {0, 0, 0, 0x01000000, 0},
        {0, 0, 1, 0x12345678, -1},
    };
    for (const Drop& drop : drops) {
        Number("SetDropFlags", {Int(drop.move), Int(drop.inside)});
        Number("SetRefuse", {Int(drop.refuse)});
        STreeDropRecord record = {a, d, nullptr, 0x12345678};
        LRESULT answer = 99;
        EXPECT_EQ("enddragAD1;", Notify(STN_END_DRAG, (LPARAM)&record, &answer));
        EXPECT_EQ(drop.options, record.options) << drop.move << drop.inside << drop.refuse;
        EXPECT_EQ(drop.answer, answer);
    }
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

TEST_F(TreeControlsTest, WindowEventsComeFromTheTreeItself)
{
    // These messages go to the tree's own window, not to the dialog. The log is searched and not
    // compared whole, as the control may cause further events.
    struct Case {
        UINT msg;
        LPARAM lParam;
        const char* want;
    } cases[] = {
        {WM_SETFOCUS, 0, "focus0;"},
        {WM_KILLFOCUS, 0, "focus1;"},
        {WM_MOUSEMOVE, MAKELPARAM(3, 4), "mmove3,4;"},
        {WM_MBUTTONUP, MAKELPARAM(5, 6), "button18,5,6;"},
    };
    for (const Case& c : cases) {
        std::string log = LogAfter(treeWindow, c.msg, 0, c.lParam);
        EXPECT_NE(std::string::npos, log.find(c.want)) << "message 0x" << std::hex << c.msg << ": " << log;
    }
}

}  // namespace
