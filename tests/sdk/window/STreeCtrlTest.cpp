// The SDK tree control on a recording parent: the walks and searches over a
// small tree A(B(C)), D(E), deletion, copy and move with their records, the
// tree file, check boxes clicked natively, and the file-system mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlFixture.h"
#include "SDisk.h"
#include "SFileMem.h"
#include "STreeCtrl.h"
#include "SXml.h"

namespace {

// Copies the records the tree sends, which live only during the send.
class TreeParent : public ControlParent {
public:
    // Each notice arrives as SCM_TREE plus its code, with the address of a record in lParam. The
    // message then goes on to ControlParent, which supplies the result, so keeping the records
    // does not change the answer the tree gets.
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == SCM_TREE + STN_DELETED)
            deleted.push_back(*reinterpret_cast<const STreeDeleteRecord*>(lParam));
        // Copies and moves share one list in the order of arrival, and the stored message tells
        // them apart.
        if (msg == SCM_TREE + STN_COPIED || msg == SCM_TREE + STN_MOVED)
            copied.push_back({msg, *reinterpret_cast<const STreeCopyRecord*>(lParam)});
        return ControlParent::OnMessage(msg, wParam, lParam);
    }

    struct Copied {
        UINT msg;
        STreeCopyRecord record;
    };
    // The tests clear these lists themselves where they start counting anew.
    std::vector<STreeDeleteRecord> deleted;
    std::vector<Copied> copied;
};

// Both trees are members but have no window until a test calls Make, and no items until it calls
// Fill. The second tree serves the tests that copy or load into another control.
class STreeCtrlTest : public SdkTest {
protected:
    void SetUp() override
    {
        SdkTest::SetUp();
        ASSERT_TRUE(parent.CreatePopup(40, 40, 400, 300, nullptr, WS_POPUP));
        parent.ShowWindow(SW_SHOW);
    }
    // The trees go before the parent that holds their windows. This runs after each test, so
    // Destroy is also called on a tree that was never made.
    void TearDown() override
    {
        tree.Destroy();
        other.Destroy();
        parent.Destroy();
        SdkTest::TearDown();
    }

    void Make(STreeCtrl& control, DWORD style = 0, int x = 10)
    {
        // Each tree is 180 pixels wide. With x = 10 and x = 200 the two cover 10 to 190 and 200 to
        // 380, so they lie side by side in the parent without overlapping.
        RECT rect = {x, 10, x + 180, 270};
        ASSERT_TRUE(control.Create("", WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT | style, 0, &rect,
                                   parent.GetHandle(), 5));
    }

    // A(B(C)), D(E) with the data 1 to 5.
    void Fill()
    {
        // A parent has to be inserted before its children, as its handle is their third neighbour
        // in the call. Another Fill overwrites the five handles, so copies of them taken earlier
        // no longer name the current items.
        a = tree.InsertItem("A", -1, -1, nullptr, TVI_LAST, 1);
        b = tree.InsertItem("B", -1, -1, a, TVI_LAST, 2);
        c = tree.InsertItem("C", -1, -1, b, TVI_LAST, 3);
        d = tree.InsertItem("D", -1, -1, nullptr, TVI_LAST, 4);
        e = tree.InsertItem("E", -1, -1, d, TVI_LAST, 5);
        ASSERT_TRUE(a && b && c && d && e);
    }

    // The texts of the whole tree in depth-first order, children in
    // parentheses: "A(B(C))D(E)".
    static std::string Shape(const STreeCtrl& control, HTREEITEM first = nullptr)
    {
        std::string shape;
        // A null start means the first top item. Siblings are followed by the loop, children by
        // the recursion.
        for (HTREEITEM item = first ? first : control.GetChildItem(nullptr); item;
             item = control.GetNextSibling(item)) {
            shape += control.GetItemText(item).GetBuffer();
            // The check is more than a matter of empty parentheses: a leaf would pass a null start
            // to the recursion, which would begin again at the top of the tree and never end.
            if (control.GetChildItem(item))
                shape += "(" + Shape(control, control.GetChildItem(item)) + ")";
        }
        return shape;
    }

    std::string Name(HTREEITEM item) const
    {
        // A missing item becomes "0", so that the tables can compare found and missing items as
        // plain strings.
        return item ? tree.GetItemText(item).GetBuffer() : "0";
    }

    TreeParent parent;
    STreeCtrl tree;
    STreeCtrl other;
    HTREEITEM a = nullptr, b = nullptr, c = nullptr, d = nullptr, e = nullptr;
};

TEST_F(STreeCtrlTest, CreationAddsTheOwnDragStyle)
{
    Make(tree);
    EXPECT_EQ(SCT_TREE, tree.GetControlType());
    // Make passes neither this style nor WS_CHILD, so both must come from Create.
    EXPECT_TRUE(tree.GetStyle() & TVS_DISABLEDRAGDROP);
    EXPECT_TRUE(tree.GetStyle() & WS_CHILD);
    tree.SetBackColor(RGB(1, 2, 3));
    EXPECT_EQ(RGB(1, 2, 3), tree.GetBackColor());
}

TEST_F(STreeCtrlTest, WalksFollowTheTree)
{
    Make(tree);
    Fill();
    std::string walk;
    int level = 0;
    std::string levels;
    // A null item starts the walk at the first top item. The level is passed in and out through
    // the same variable: it rises by one on the way to a child and can fall by several, as from C
    // on level 2 to D on level 0.
    for (HTREEITEM item = tree.GetFollowingItem(nullptr, &level); item; item = tree.GetFollowingItem(item, &level)) {
        walk += Name(item);
        levels += std::to_string(level);
    }
    EXPECT_EQ("ABCDE", walk);
    EXPECT_EQ("01201", levels);

    // Numbers and items are all turned into strings to fit one table. The branch counts take in
    // the asked node and those below it that have children: the root, A, B and D make 4, A and B
    // make 2, and a leaf gives 0. A null parent in IsChildItem accepts only top items even for a
    // deep question, while a deep FindItemData from null searches the whole tree. Texts are
    // compared without regard to case here.
    struct Case {
        const char* what;
        std::string got, want;
    } cases[] = {
        {"level C", std::to_string(tree.GetItemLevel(c)), "2"},
        {"level null", std::to_string(tree.GetItemLevel(nullptr)), "-1"},
        {"index D", std::to_string(tree.GetItemIndex(d)), "1"},
        {"branches of the root", std::to_string(tree.GetBranchCount(nullptr)), "4"},
        {"branches A", std::to_string(tree.GetBranchCount(a)), "2"},
        {"branches B", std::to_string(tree.GetBranchCount(b)), "1"},
        {"branches C", std::to_string(tree.GetBranchCount(c)), "0"},
        {"descendants A", std::to_string(tree.GetChildCount(a, true)), "2"},
        {"all items", std::to_string(tree.GetChildCount(nullptr, true)), "5"},
        {"top items", std::to_string(tree.GetChildCount(nullptr, false)), "2"},
        {"child 1 of root", Name(tree.GetChildAt(nullptr, 1)), "D"},
        {"child 2 of root", Name(tree.GetChildAt(nullptr, 2)), "0"},
        {"child -1 of root", Name(tree.GetChildAt(nullptr, -1)), "0"},
        {"last sibling of A", Name(tree.GetLastSibling(a)), "D"},
        {"first sibling of D", Name(tree.GetFirstSibling(d)), "A"},
        {"C under A", std::to_string(tree.IsChildItem(a, c, false)), "0"},
        {"C below A", std::to_string(tree.IsChildItem(a, c, true)), "1"},
        {"A at the top", std::to_string(tree.IsChildItem(nullptr, a, false)), "1"},
        {"C below the top", std::to_string(tree.IsChildItem(nullptr, c, true)), "0"},
        {"parent A of C", Name(tree.FindParentItem(c, "a")), "A"},
        {"A is no own parent", Name(tree.FindParentItem(a, "A")), "0"},
        {"parent data 1 of C", Name(tree.FindParentItemData(c, 1)), "A"},
        {"data 5 at the top", Name(tree.FindItemData(nullptr, 5, false)), "0"},
        {"data 5 anywhere", Name(tree.FindItemData(nullptr, 5, true)), "E"},
        {"text and data", Name(tree.FindItem(nullptr, "c", 3, true)), "C"},
        {"text, wrong data", Name(tree.FindItem(nullptr, "c", 4, true)), "0"},
        {"path of C", tree.GetItemPath(c).GetBuffer(), "A\\B\\C"},
    };
    // The rows use EXPECT, so one wrong answer does not hide the others.
    for (const Case& test : cases)
        EXPECT_EQ(test.want, test.got) << test.what;
}

TEST_F(STreeCtrlTest, PathSelectionFollowsTheCaseRule)
{
    Make(tree);
    Fill();
    // Each part of the path names an item one level deeper, and the last one is selected.
    EXPECT_TRUE(tree.SetPathSel("A\\B\\C"));
    EXPECT_EQ(c, tree.GetSelectedItem());
    EXPECT_FALSE(tree.SetPathSel("A\\X"));
    EXPECT_EQ(c, tree.GetSelectedItem()) << "a missing part keeps the selection";
    // Quotes around a part do not belong to its text, and the small b still finds B while case
    // does not matter.
    EXPECT_TRUE(tree.SetPathSel("\"A\"\\b"));
    EXPECT_EQ(b, tree.GetSelectedItem());
    // An empty path is valid and clears the selection, unlike a path with a missing part.
    EXPECT_TRUE(tree.SetPathSel(""));
    EXPECT_EQ(nullptr, tree.GetSelectedItem());
    tree.EnableCaseSensitive(true);
    EXPECT_FALSE(tree.SetPathSel("a\\b\\c"));
    EXPECT_TRUE(tree.SetPathSel("A\\B\\C"));
}

TEST_F(STreeCtrlTest, DeletingWithNoticeGoesChildrenFirst)
{
    Make(tree);
    Fill();
    ASSERT_TRUE(tree.DeleteItem(a, true));
    // This has to be an ASSERT, because the loop below reads three records by index.
    ASSERT_EQ(3u, parent.deleted.size());
    // Children come before their parent, so C, B, A with the data 3, 2, 1. The handles are only
    // compared as values, as the items themselves are gone by now.
    const HTREEITEM order[] = {c, b, a};
    const int data[] = {3, 2, 1};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(order[i], parent.deleted[i].item) << "notice " << i;
        EXPECT_EQ(data[i], parent.deleted[i].data) << "notice " << i;
    }
    EXPECT_EQ("D(E)", Shape(tree));
    // A null item is refused and does not stand for the whole tree, which has its own call below.
    EXPECT_FALSE(tree.DeleteItem(nullptr, true));
    parent.deleted.clear();
    EXPECT_TRUE(tree.DeleteAllItems());
    EXPECT_TRUE(parent.deleted.empty()) << "deleting everything tells nothing";
    EXPECT_EQ(0, tree.GetCount());
}

TEST_F(STreeCtrlTest, CopiesLandWhereAskedAndNeverInsideThemselves)
{
    Make(tree);
    // With inside, after chooses between last and first child of the target. Without it, the copy
    // becomes a sibling after or before the target, and without a target it goes to the end or
    // start of the top level. A copy is refused if it would land within the branch of A: into A,
    // into C, or after B, whose parent is A.
    struct Case {
        const char* what;
        char target;  // 0: none
        bool inside, after;
        const char* shape;  // null: refused, nothing changes
    } cases[] = {
        {"into D, last", 'D', true, true, "A(B(C))D(EA(B(C)))"},
        {"into D, first", 'D', true, false, "A(B(C))D(A(B(C))E)"},
        {"after D", 'D', false, true, "A(B(C))D(E)A(B(C))"},
        {"before D", 'D', false, false, "A(B(C))A(B(C))D(E)"},
        {"before E", 'E', false, false, "A(B(C))D(A(B(C))E)"},
        {"top, last", 0, false, true, "A(B(C))D(E)A(B(C))"},
        {"top, first", 0, false, false, "A(B(C))A(B(C))D(E)"},
        {"into C", 'C', true, true, nullptr},
        {"after B", 'B', false, true, nullptr},
        {"into itself", 'A', true, true, nullptr},
    };
    for (const Case& test : cases) {
        // Every row starts from the same tree. Fill makes new handles, so the array of items below
        // can only be built after it.
        tree.DeleteAllItems();
        Fill();
        parent.copied.clear();
        HTREEITEM items[] = {a, b, c, d, e};
        // The letter gives the index: 'D' - 'A' is 3, which is d.
        HTREEITEM target = test.target ? items[test.target - 'A'] : nullptr;
        // A null target tree means the tree itself.
        HTREEITEM copy = tree.CopyItem(nullptr, target, a, test.inside, test.after);
        EXPECT_EQ(test.shape ? test.shape : "A(B(C))D(E)", Shape(tree)) << test.what;
        // Two truth values are compared: the copy must be null exactly where the row expects a
        // refusal.
        EXPECT_EQ(test.shape == nullptr, copy == nullptr) << test.what;
        // There is one notice for each copied item, A, B and C, and none for a refused copy.
        EXPECT_EQ(test.shape ? 3u : 0u, parent.copied.size()) << test.what;
    }
}

TEST_F(STreeCtrlTest, CopyNoticesNameSourceCopyAndTargetTree)
{
    Make(tree);
    Make(other, 0, 200);
    Fill();
    // The last argument chooses the picture: 0 sets the normal one, 1 the selected one. Different
    // numbers show below that each reaches its own place in the copy.
    tree.SetItemImage(b, 3, 0);
    tree.SetItemImage(b, 4, 1);
    tree.SetCheck(b, true);
    HTREEITEM copy = tree.CopyItem(&other, nullptr, a, false, true);
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ("A(B(C))", Shape(other));
    ASSERT_EQ(3u, parent.copied.size());
    // The notices run from the parent down, the reverse of deletion, because the copy of a parent
    // must exist before its children can be put under it.
    const HTREEITEM sources[] = {a, b, c};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(UINT(SCM_TREE + STN_COPIED), parent.copied[i].msg);
        EXPECT_EQ(sources[i], parent.copied[i].record.source);
        // Both trees have the same parent window, so the record has to say in which tree the copy
        // lies.
        EXPECT_EQ(&other, parent.copied[i].record.targetTree);
        EXPECT_EQ(other.GetItemText(parent.copied[i].record.copy), tree.GetItemText(sources[i]));
    }
    // The second notice is that of B, the item given pictures and a check mark above.
    HTREEITEM copiedB = parent.copied[1].record.copy;
    EXPECT_EQ(2, other.GetItemData(copiedB));
    EXPECT_EQ(3, other.GetItemImage(copiedB, false));
    EXPECT_EQ(4, other.GetItemImage(copiedB, true));
    EXPECT_FALSE(other.IsChecked(copiedB)) << "states are not copied";
}

TEST_F(STreeCtrlTest, MoveCopiesThenDropsTheSource)
{
    Make(tree);
    Fill();
    // With neither a target nor inside, after puts B at the end of the top level, and its child C
    // goes along. That makes two notices, sent as moves and not as copies.
    HTREEITEM moved = tree.MoveItem(nullptr, nullptr, b, false, true);
    ASSERT_NE(nullptr, moved);
    EXPECT_EQ("AD(E)B(C)", Shape(tree));
    ASSERT_EQ(2u, parent.copied.size());
    EXPECT_EQ(UINT(SCM_TREE + STN_MOVED), parent.copied[0].msg);
    EXPECT_TRUE(parent.deleted.empty()) << "the source goes without notice";
    // The two refused moves aim at the source itself and at its own child. Were the source dropped
    // after a refused copy, the branch would be lost, so the shape is compared again.
    EXPECT_EQ(nullptr, tree.MoveItem(nullptr, a, a, true, true));
    EXPECT_EQ(nullptr, tree.MoveItem(nullptr, e, d, true, true)) << "into its own branch";
    EXPECT_EQ("AD(E)B(C)", Shape(tree));
}

TEST_F(STreeCtrlTest, DropFollowsTheRecordsOptions)
{
    Make(tree);
    Fill();
    // The record holds the source, the target, the target tree (null for this one) and the
    // options. Move, inside and after together make A the last child of D and remove the source.
    STreeDropRecord record = {a, d, nullptr, kTreeDropMove | kTreeDropInside | kTreeDropAfter};
    HTREEITEM moved = tree.Drop(record);
    EXPECT_EQ("D(EA(B(C)))", Shape(tree));
    EXPECT_EQ(moved, tree.GetSelectedItem());

    tree.DeleteAllItems();
    // The move left other handles in the tree, so it is filled anew and the record is built again
    // from the new ones.
    Fill();
    record = {a, d, nullptr, kTreeDropAfter};  // the parent cleared move and inside
    tree.Drop(record);
    EXPECT_EQ("A(B(C))D(E)A(B(C))", Shape(tree)) << "a copy right after D; the source stays";
}

TEST_F(STreeCtrlTest, TheTreeFileKeepsTheTree)
{
    Make(tree, TVS_CHECKBOXES);
    Fill();
    // The 2 sets the normal and the selected picture together, and both are expected as 7 after
    // loading.
    tree.SetItemImage(c, 7, 2);
    tree.SetItemData(c, -9);
    tree.SetCheck(c, true);
    tree.SetItemBold(d, true);
    // The characters that XML must escape show that texts come back unchanged.
    tree.SetItemText(e, "E & <\"quoted\">");
    // The last argument opens the branch below as well, so A and B are expanded while D stays
    // closed.
    tree.Expand(a, true, true);

    // The tree is saved once with the extra item data and once without. Without it, texts and
    // structure survive, and data, pictures, checks, bold and expansion fall back to 0 or false.
    for (bool extra : {true, false}) {
        SFileMem file;
        file.SetData("", 0);
        ASSERT_TRUE(tree.SaveFile(&file, extra));
        SString text = file.GetText();
        EXPECT_EQ(0, text.Find("MIVOKA TREE 1.0.0.0\r\n<?xml version=\"1.0\"")) << text.GetBuffer();
        Make(other, TVS_CHECKBOXES, 200);
        // Saving and loading use the same file object, so it is set back to its start before it is
        // read.
        file.Begin();
        ASSERT_TRUE(other.LoadFile(&file, true)) << "extra " << extra;
        EXPECT_EQ("A(B(C))D(E & <\"quoted\">)", Shape(other));
        // Handles belong to one tree, so the items of the second tree are found by walking and not
        // through a to e.
        HTREEITEM oa = other.GetChildItem(nullptr);
        HTREEITEM ob = other.GetChildItem(oa);
        HTREEITEM oc = other.GetChildItem(ob);
        HTREEITEM od = other.GetNextSibling(oa);
        struct Case {
            const char* what;
            // The truth values are stored as 0 and 1 so that they fit in the table beside the
            // numbers.
            int got, want;
        } cases[] = {
            {"data C", other.GetItemData(oc), extra ? -9 : 0},
            {"image C", other.GetItemImage(oc, false), extra ? 7 : 0},
            {"selected image C", other.GetItemImage(oc, true), extra ? 7 : 0},
            {"checked C", other.IsChecked(oc), extra},
            {"checked B", other.IsChecked(ob), false},
            {"bold D", other.GetItemBold(od), extra},
            {"expanded A", other.IsExpanded(oa), extra},
            {"expanded B", other.IsExpanded(ob), extra},
            {"expanded D", other.IsExpanded(od), false},
        };
        for (const Case& test : cases)
            EXPECT_EQ(test.want, test.got) << test.what << ", extra " << extra;
        // The window goes at the end of each pass, because the next pass makes this tree again.
        other.Destroy();
    }
}

TEST_F(STreeCtrlTest, DamagedTreeFilesAreRefusedAndTheItemsKept)
{
    Make(tree);
    Fill();
    // With the right first line this body loads, as the end of the test shows, so the rows that
    // use it whole are refused for their first line alone.
    const std::string body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<xml>\r\n<item text=\"X\"/>\r\n</xml>\r\n";
    // The first cut stops before the item, so the opened xml element is never closed. The second
    // keeps one character from X on, so the text ends without its closing quote.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"lower-case magic", "mivoka tree 1.0.0.0\r\n" + body},
        {"trailing blank", "MIVOKA TREE 1.0.0.0 \r\n" + body},
        {"LF line ends", "MIVOKA TREE 1.0.0.0\n<?xml version=\"1.0\"?>\n<xml>\n<item text=\"X\"/>\n</xml>\n"},
        {"other version", "MIVOKA TREE 1.0.0.1\r\n" + body},
        {"magic only, no break", "MIVOKA TREE 1.0.0.0"},
        {"empty", ""},
        {"cut inside an element", "MIVOKA TREE 1.0.0.0\r\n" + body.substr(0, body.find("<item"))},
        {"cut inside a tag", "MIVOKA TREE 1.0.0.0\r\n" + body.substr(0, body.find("X\"") + 1)},
        {"unquoted attribute", "MIVOKA TREE 1.0.0.0\r\n<xml><item text=X/></xml>"},
        {"wrong end tag", "MIVOKA TREE 1.0.0.0\r\n<xml><item text=\"X\"></xml></item>"},
    };
    for (const Case& test : cases) {
        SFileMem file;
        file.SetData(test.bytes.data(), int(test.bytes.size()));
        file.Begin();
        EXPECT_FALSE(tree.LoadFile(&file, true)) << test.what;
        // The old items must still be there after every refusal, so they cannot be dropped before
        // the file has proved readable. The same tree therefore serves all rows without a new
        // Fill.
        EXPECT_EQ("A(B(C))D(E)", Shape(tree)) << test.what;
    }
    SFileMem good;
    std::string bytes = "MIVOKA TREE 1.0.0.0\r\n" + body;
    good.SetData(bytes.data(), int(bytes.size()));
    good.Begin();
    EXPECT_TRUE(tree.LoadFile(&good, false));
    // A good file replaces the five old items.
    EXPECT_EQ("X", Shape(tree));
}

TEST_F(STreeCtrlTest, XmlElementsAppendAndLoadWhateverTheirNames)
{
    Make(tree);
    Fill();
    SXml document;
    // SaveXml adds to what the element already holds. Two saves of the two top items give four
    // children.
    ASSERT_TRUE(tree.SaveXml(document.GetRoot(), false));
    ASSERT_TRUE(tree.SaveXml(document.GetRoot(), false));
    EXPECT_EQ(4, document.GetRoot()->GetChildCount());
    // Loading goes by structure and not by element names, so the renamed element still comes back
    // as A.
    document.GetRoot()->GetChildAt(0)->SetName("node");
    ASSERT_TRUE(tree.LoadXml(document.GetRoot(), true));
    // The four top items are those of the document alone. Had the old ones stayed, there would be
    // six.
    EXPECT_EQ("A(B(C))D(E)A(B(C))D(E)", Shape(tree));
}

// The box of an item: hit-tested along its row left of the text.
bool FindCheckBox(const STreeCtrl& control, HTREEITEM item, POINT* at)
{
    RECT text;
    // The last argument asks for the rectangle of the text only, whose left edge bounds the
    // search. It fails for an item that is not visible, such as one in a closed branch.
    if (!control.GetItemRect(item, &text, true))
        return false;

    // The row is probed pixel by pixel at half its height. Lines and expand buttons lie on the
    // same row, so the hit must name this item and also carry the state icon flag.
    for (int x = 0; x < text.left; x++) {
        UINT flags = 0;
        POINT point = {x, (text.top + text.bottom) / 2};
        if (control.GetItemFromPoint(point, &flags) == item && (flags & TVHT_ONITEMSTATEICON)) {
            *at = point;
            return true;
        }
    }
    return false;
}

TEST_F(STreeCtrlTest, ClickedCheckBoxesSpreadAndAreTold)
{
    Make(tree, TVS_CHECKBOXES);
    Fill();
    // Everything is opened first, because a box inside a closed branch has no place to click.
    tree.Expand(nullptr, true, true);
    for (HTREEITEM item : {a, b, c, d, e})
        tree.SetCheck(item, false);
    auto clickBox = [&](HTREEITEM item) {
        POINT at;
        ASSERT_TRUE(FindCheckBox(tree, item, &at));
        // The release is posted before the press is sent. The native tree waits in a loop of its
        // own while it handles a press, and the release already in the queue ends that loop at
        // once. In the other order the send would not return in time.
        PostMessageA(tree.GetHandle(), WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        tree.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        SdkTest::Pump();
    };
    // The digits stand for A to E in that order, so "11100" means A, B and C are checked.
    auto states = [&] {
        std::string s;
        for (HTREEITEM item : {a, b, c, d, e})
            s += tree.IsChecked(item) ? '1' : '0';
        return s;
    };
    parent.mouseMessages.insert(SCM_TREE + STN_MOUSE);
    // The messages from filling and opening the tree are dropped, so the counts below come from
    // the clicks alone.
    parent.Forget();
    clickBox(a);
    // A failed assertion inside the lambda leaves only the lambda, so the test has to ask for it
    // here.
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ("11100", states());
    // Three boxes changed but only one notice came, and it names the clicked item.
    ASSERT_EQ(1, parent.Count(SCM_TREE + STN_CHECKED));
    EXPECT_EQ(LPARAM(a), parent.Last(SCM_TREE + STN_CHECKED)->lParam);
    std::vector<int> codes = parent.MouseCodes(SCM_TREE + STN_MOUSE);
    EXPECT_EQ(codes.end(), std::find(codes.begin(), codes.end(), 9)) << "a box press is no button-down event";
    clickBox(c);
    EXPECT_EQ("00000", states()) << "no checked sibling keeps B or A";
    // The parent has not forgotten the first click, so this is one notice for each of the two.
    EXPECT_EQ(2, parent.Count(SCM_TREE + STN_CHECKED));

    // Without the automatic spreading, a click changes only its own box: neither the child C nor
    // the parent A follows B.
    tree.EnableAutoCheck(false);
    clickBox(b);
    EXPECT_EQ("01000", states());
}

TEST_F(STreeCtrlTest, ButtonsReachTheParentAsRecords)
{
    Make(tree);
    Fill();
    parent.mouseMessages.insert(SCM_TREE + STN_MOUSE);
    RECT row;
    ASSERT_TRUE(tree.GetItemRect(d, &row, true));
    int x = (row.left + row.right) / 2, y = (row.top + row.bottom) / 2;
    // The release waits in the queue for the same reason as with the check boxes: the native right
    // press also runs a loop until the button goes up.
    PostMessageA(tree.GetHandle(), WM_RBUTTONUP, 0, MAKELPARAM(x, y));
    tree.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(x, y));
    SdkTest::Pump();
    EXPECT_EQ(d, tree.GetSelectedItem()) << "a right press selects first";
    std::vector<int> codes = parent.MouseCodes(SCM_TREE + STN_MOUSE);
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(12, codes[0]);
    // The record carries client coordinates, the same ones the press was sent with.
    EXPECT_EQ(x, parent.mouse[0].record.clientX);

    parent.Forget();
    // The key is sent straight to the tree, so the test does not depend on the keyboard focus.
    tree.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    ASSERT_NE(nullptr, parent.Last(SCM_TREE + STN_KEY));
    EXPECT_EQ(LPARAM(VK_DOWN), parent.Last(SCM_TREE + STN_KEY)->lParam);
}

// The mouse as the user moves it: a helper thread moves the pointer and
// lets the button go while the tree's drag loop holds this thread.
struct DragPath {
    // Both points are in screen coordinates, as SetCursorPos expects.
    POINT via;
    POINT to;
};

DWORD WINAPI MoveAndRelease(void* param)
{
    const DragPath* path = static_cast<const DragPath*>(param);
    // The pauses give the tree time to see each position before the next one comes. Together they
    // take half a second, well within the three seconds the test allows.
    Sleep(150);
    SetCursorPos(path->via.x, path->via.y);
    Sleep(150);
    SetCursorPos(path->to.x, path->to.y);
    Sleep(200);
    // The event holds no movement, so the button goes up wherever the pointer was last put, which
    // is the target.
    INPUT up = {};
    up.type = INPUT_MOUSE;
    up.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(1, &up, sizeof(up));
    return 0;
}

TEST_F(STreeCtrlTest, ADraggedLabelMovesItsBranchOntoTheTarget)
{
    Make(tree);
    Fill();
    tree.EnableDrag(true);
    RECT from, onto;
    ASSERT_TRUE(tree.GetItemRect(a, &from, true) && tree.GetItemRect(d, &onto, true));
    // Item rectangles are in client coordinates, while the pointer and the simulated input work on
    // the screen.
    tree.ClientToScreenRect(&from);
    tree.ClientToScreenRect(&onto);
    POINT start = {(from.left + from.right) / 2, (from.top + from.bottom) / 2};
    // The pointer first goes 30 pixels down from the start, which is far enough to count as a drag
    // and not a click, and then to the middle of D.
    DragPath path = {{start.x, start.y + 30}, {(onto.left + onto.right) / 2, (onto.top + onto.bottom) / 2}};
    SetCursorPos(start.x, start.y);
    INPUT down = {};
    down.type = INPUT_MOUSE;
    down.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    // The press enters the input queue before the helper starts, so the release cannot overtake
    // it.
    SendInput(1, &down, sizeof(down));
    // The helper reads path through a pointer to this local variable, so the test must not return
    // while the helper is still running.
    HANDLE helper = CreateThread(nullptr, 0, MoveAndRelease, &path, 0, nullptr);
    ASSERT_NE(nullptr, helper);
    DWORD end = GetTickCount() + 3000;
    // The wait with a timeout of 0 only asks whether the helper is done. The messages have to be
    // pumped meanwhile, because the press is handled, and the drag begins, inside Pump.
    while (WaitForSingleObject(helper, 0) == WAIT_TIMEOUT && GetTickCount() < end) {
        SdkTest::Pump();
        Sleep(5);
    }
    WaitForSingleObject(helper, 3000);
    CloseHandle(helper);
    // The release may still be in the queue when the helper ends, so one more round is needed
    // before counting.
    SdkTest::Pump();
    EXPECT_EQ(1, parent.Count(SCM_TREE + STN_BEGIN_DRAG));
    ASSERT_EQ(1, parent.Count(SCM_TREE + STN_END_DRAG));
    EXPECT_EQ(0, parent.Count(SCM_TREE + STN_CANCEL_DRAG));
    EXPECT_EQ("D(EA(B(C)))", Shape(tree)) << "moved with the offered options";
    EXPECT_STREQ("A", tree.GetSelectedText().GetBuffer());
}

TEST_F(STreeCtrlTest, ExpansionIsReadBackAndTold)
{
    Make(tree);
    Fill();
    parent.Forget();
    // The second argument opens or closes, the third includes the branches below. Here only A
    // opens, B stays closed, and one notice is sent.
    tree.Expand(a, true, false);
    EXPECT_TRUE(tree.IsExpanded(a));
    EXPECT_FALSE(tree.IsExpanded(b));
    EXPECT_EQ(1, parent.Count(SCM_TREE + STN_EXPANDED));
    // A null item stands for the whole tree.
    tree.Expand(nullptr, true, true);
    EXPECT_TRUE(tree.IsExpanded(b) && tree.IsExpanded(d));
    tree.Expand(nullptr, false, true);
    for (HTREEITEM item : {a, b, d})
        EXPECT_FALSE(tree.IsExpanded(item)) << Name(item);
}

// ---------------------------------------------------------------- file system

class STreeExplorerTest : public STreeCtrlTest {
protected:
    void SetUp() override
    {
        STreeCtrlTest::SetUp();
        // An assertion that fails in the base SetUp returns only from there, so it is checked
        // before any folder is made.
        if (HasFatalFailure())
            return;
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        // The process id keeps test runs at the same time out of each other's folders.
        // GetTempPathA already ends its result with a backslash.
        folder = std::string(temp) + "treeexplore" + std::to_string(GetCurrentProcessId()) + "\\";
        SDisk disk;
        // The last argument also creates the missing folders on the way, here the test folder and
        // sub.
        ASSERT_TRUE(disk.CreateFolder((folder + "sub\\deep").c_str(), true));
        ASSERT_TRUE(disk.CreateFolder((folder + "only files").c_str(), true));
        for (const char* name : {"b.txt", "a.txt", "c.dat", "sub\\x.txt", "only files\\y.txt"})
            ASSERT_TRUE(disk.CreateFile((folder + name).c_str(), true, false, 0));
    }
    void TearDown() override
    {
        SDisk().DeleteFolder(folder.c_str(), true);
        STreeCtrlTest::TearDown();
    }

    std::string folder;
};

TEST_F(STreeExplorerTest, AFolderFillsLazilyOnce)
{
    Make(tree);
    ASSERT_TRUE(tree.Explore(folder.c_str(), false, true, "*.txt"));
    EXPECT_TRUE(tree.IsExplorer());
    // Folders come before files, each group in alphabetical order, and c.dat does not match the
    // pattern. The "*" below a folder is a placeholder child: it gives the folder its expand
    // button before its contents are read.
    EXPECT_EQ("only files(*)sub(*)a.txtb.txt", Shape(tree));
    HTREEITEM sub = tree.FindChildItem(nullptr, "sub");
    ASSERT_NE(nullptr, sub);
    // The path of a folder ends with a backslash, that of a file does not.
    EXPECT_EQ(folder + "sub\\", tree.GetItemPath(sub).GetBuffer());
    EXPECT_EQ(folder + "a.txt", tree.GetItemPath(tree.FindChildItem(nullptr, "a.txt")).GetBuffer());
    EXPECT_EQ(tree.GetItemImage(sub, false), tree.GetItemImage(tree.GetChildItem(nullptr), false))
        << "folders share one icon";

    parent.deleted.clear();
    tree.Expand(sub, true, false);
    // Opening the folder swaps the placeholder for the real entries. The folder deep is empty, so
    // it gets no placeholder and cannot be opened.
    EXPECT_EQ("deepx.txt", Shape(tree, tree.GetChildItem(sub)));
    ASSERT_EQ(1u, parent.deleted.size()) << "the placeholder goes with a notice";
    EXPECT_EQ(0, parent.deleted[0].data);
    tree.Expand(sub, false, false);
    tree.Expand(sub, true, false);
    EXPECT_EQ("deepx.txt", Shape(tree, tree.GetChildItem(sub))) << "filled once";
    // Closing and opening again removes nothing and reads nothing anew: the count stays at the one
    // placeholder.
    EXPECT_EQ(1u, parent.deleted.size());

    // Now the folder itself is the single top item and files are left out.
    ASSERT_TRUE(tree.Explore(folder.c_str(), true, false, "*.*"));
    EXPECT_EQ(folder, tree.GetItemPath(tree.GetChildItem(nullptr)).GetBuffer());
    HTREEITEM top = tree.GetChildItem(nullptr);
    HTREEITEM onlyFiles = tree.FindChildItem(top, "only files");
    ASSERT_NE(nullptr, onlyFiles);
    EXPECT_EQ(nullptr, tree.GetChildItem(onlyFiles)) << "without files it cannot open";

    tree.DisableExplorer();
    EXPECT_FALSE(tree.IsExplorer());
    // The items stay when the mode ends, but the path is again just the joined item texts. It
    // starts at the text of the top item, without the folders above it and without a backslash at
    // the end.
    EXPECT_EQ("treeexplore" + std::to_string(GetCurrentProcessId()) + "\\sub",
              tree.GetItemPath(tree.FindChildItem(top, "sub")).GetBuffer());
}

TEST_F(STreeExplorerTest, LabelEditingTreesAreNotExplored)
{
    Make(tree, TVS_EDITLABELS);
    Fill();
    // Explore refuses a tree whose labels can be edited, and it does so before it touches the
    // items already there.
    EXPECT_FALSE(tree.Explore(folder.c_str(), false, true, "*.*"));
    EXPECT_EQ("A(B(C))D(E)", Shape(tree));
    EXPECT_FALSE(tree.IsExplorer());
}

TEST_F(STreeExplorerTest, NoFolderListsTheDrives)
{
    Make(tree, TVS_CHECKBOXES);
    ASSERT_TRUE(tree.Explore("", false, true, "*.*"));
    HTREEITEM drive = tree.GetChildItem(nullptr);
    ASSERT_NE(nullptr, drive);
    SString text = tree.GetItemText(drive);
    // A drive is shown as a letter, a colon and a backslash, and this text is also its whole path.
    EXPECT_EQ(':', text.GetAt(1));
    EXPECT_EQ('\\', text.GetAt(2));
    EXPECT_EQ(text, tree.GetItemPath(drive));
    SArray<HTREEITEM> unchecked;
    // The false asks for the items that are not checked. The placeholders below the drives have no
    // check either, so they must be left out on purpose.
    tree.GetCheckedItems(nullptr, false, &unchecked);
    for (int i = 0; i < unchecked.GetCount(); i++)
        EXPECT_NE(SString("*"), tree.GetItemText(unchecked.Get(i))) << "placeholders are never listed";
}

}  // namespace
