// The model's items under "Visual Code" in a real tree control, the mapping
// back to the elements, the Delete key, the selection and the two panes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

#include "PObjectDefinition.h"
#include "PVisualDlg.h"
#include "PVisualObj.h"
#include "PVisualPanelCtrl.h"
#include "PVisualPropertyCtrl.h"
#include "PVisualRou.h"
#include "SdkStartup.h"
#include "SCanvas.h"
#include "SExListCtrl.h"
#include "STreeCtrl.h"
#include "TestPaths.h"
#include "VisualProperties.h"
#include "VisualTestSupport.h"
#include "TestText.h"

using namespace visualtest;

namespace {

using testtext::Text;

// The item data of the "Visual Code" node. Its low byte is 0xFF, not the 0xFE that marks the items
// of the model, so the node is not taken for one of them.
const int kVisualCodeData = 255;

// Builds real windows for each test: a popup parent holding the tree and two hosts for the panes,
// and a document bound to the tree through the recording host. A test calls BuildModel for the
// sample model and then drives the document directly. It reports selections with OnTreeSelect and
// keys with OnTreeKey, and compares the tree, the model and what the host recorded.
class VisualTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The SDK is started before the first window is made, and TearDown stops it after the last
        // one is destroyed.
        InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
        RECT frame = {40, 40, 640, 540};
        ASSERT_TRUE(parent.CreateNative("STATIC", "", WS_POPUP | WS_VISIBLE, 0, &frame, nullptr, 0, 0,
                                        nullptr));
        RECT box = {0, 0, 300, 500};
        ASSERT_TRUE(tree.Create("", WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, 0, &box,
                                parent.GetHandle(), 5));
        // The rectangles are edges, not sizes: 300 to 600 by 0 to 250 gives a host of 300 by 250,
        // the client size that the test of the panes expects.
        RECT pane = {300, 0, 600, 250};
        ASSERT_TRUE(propertyHost.CreateNative("STATIC", "", WS_CHILD | WS_VISIBLE, 0, &pane,
                                              parent.GetHandle(), 6, 0, nullptr));
        pane = {300, 250, 600, 500};
        ASSERT_TRUE(panelHost.CreateNative("STATIC", "", WS_CHILD | WS_VISIBLE, 0, &pane,
                                           parent.GetHandle(), 7, 0, nullptr));
        other = tree.InsertItem("Sources", 2, 2, nullptr, TVI_LAST, 3);
        // TVI_FIRST puts this node before "Sources" although it is inserted second. A walk down
        // the tree therefore meets the whole model first and then other, where
        // ItemsMapBackToTheirElements stops.
        root = tree.InsertItem("Visual Code", 1, 1, nullptr, TVI_FIRST, kVisualCodeData);
        // The host gets the tree and the node before the document is constructed with it, so the
        // document finds them from its first call on.
        host.tree = &tree;
        host.visualCodeItem = root;
        visual = new PVisual(&host);
        // A fixed year keeps the generated banner the same whatever day the tests run.
        visual->SetClockYear(kTestYear);
    }

    void TearDown() override
    {
        // The document goes first, while the tree still exists, because deleting it also takes its
        // items out of the tree. After a test that deleted the document itself the pointer is null
        // and this does nothing.
        delete visual;
        tree.Destroy();
        propertyHost.Destroy();
        panelHost.Destroy();
        parent.Destroy();
        UninitSdk();
    }

    // Main with a button, a constant, a function with a local, an event.
    void BuildModel()
    {
        // The paths in the tests rely on this class being named "Main".
        main = visual->CreateClass();
        ASSERT_NE(main, nullptr);
        // Without a routine the object becomes a member of the class, and its name gets a prefix:
        // "ok" shows in the tree as "m_ok".
        button = visual->CreateObject(main, nullptr, false, visual->FindClassDefinition("Button"), "ok",
                                      false);
        ASSERT_NE(button, nullptr);
        // The value comes before the name: this is LIMIT with the value 7.
        constant = visual->CreateConstant(main, "7", "LIMIT", false);
        ASSERT_NE(constant, nullptr);
        // While this is set the host accepts a new routine with the signature in routineAnswer.
        // The signature is left blank here, so the document picks the names, and the tests read
        // them with GetName instead of spelling them out.
        host.acceptRoutine = true;
        host.routineAnswer = VisualSignature();
        function = visual->CreateFunction(main);
        ASSERT_NE(function, nullptr);
        event = visual->CreateClassEvent(main);
        ASSERT_NE(event, nullptr);
        // Switched off again, so that a test which wants more routines has to ask for them itself.
        host.acceptRoutine = false;
        // Passing the function makes this a local of it. A local keeps its name as given, "tick",
        // without the prefix of a member.
        local = visual->CreateObject(main, function, false, visual->FindClassDefinition("Timer"), "tick",
                                     false);
        ASSERT_NE(local, nullptr);
    }

    // "text image kind" per item below item, depth first, indented.
    std::string Items(HTREEITEM item, int depth = 0)
    {
        std::string text;
        for (HTREEITEM child = tree.GetChildItem(item); child; child = tree.GetNextSibling(child)) {
            // The data packs two values: 0xFE in the low byte marks an item of the model and the
            // next byte is its kind. The object m_ok, for example, has 0x5FE, which prints as kind
            // 5. An item without the mark is printed with "unmarked", so a comparison of the text
            // catches it.
            int data = tree.GetItemData(child);
            text += std::string(depth * 2, ' ') + Text(tree.GetItemText(child)) + " " +
                    std::to_string(tree.GetItemImage(child, false)) + " " +
                    std::to_string((data >> 8) & 0xFF) + ((data & 0xFF) == 0xFE ? "" : " unmarked") +
                    "\n";
            // The children follow their parent's line two spaces deeper. The item passed in at the
            // start is not printed itself.
            text += Items(child, depth + 1);
        }
        return text;
    }

    // Walks from the "Visual Code" node down a path of item texts, so "Main/Objects/m_ok" takes
    // three steps. The result is null as soon as one part is missing, which the tests also use to
    // show that an item is gone.
    HTREEITEM Find(const char* path)
    {
        HTREEITEM item = root;
        std::string rest = path;
        while (item && !rest.empty()) {
            size_t slash = rest.find('/');
            // For the last part there is no slash: substr with npos takes all that remains, and
            // the emptied rest ends the loop.
            std::string part = rest.substr(0, slash);
            rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
            item = tree.FindChildItem(item, part.c_str());
        }
        return item;
    }

    // Answers the count that GetChildHandles returns; the handles themselves are not used. It
    // shows whether a pane was made twice or left behind in its host.
    int ChildWindows(SWnd& window)
    {
        SArray<HWND> children;
        return SWnd::GetChildHandles(window.GetHandle(), &children, nullptr, false);
    }

    SWnd parent, propertyHost, panelHost;
    STreeCtrl tree;
    // The "Visual Code" node and a neighbour outside the model, used to check that foreign items
    // are left alone.
    HTREEITEM root = nullptr, other = nullptr;
    // A member of the fixture, so it outlives the document, which TearDown deletes before the
    // fixture itself goes.
    RecordingVisualHost host;
    // Held by pointer so that it can be deleted while the tree window is still there, by TearDown
    // or in the middle of a test.
    PVisual* visual = nullptr;
    // This and the pointers below are null until BuildModel fills them. They belong to the model,
    // and a test that deletes an element through the document must not use its pointer afterwards.
    PVisualDlg* main = nullptr;
    PVisualObj* button = nullptr;
    PVisualObj* constant = nullptr;
    PVisualObj* local = nullptr;
    PVisualRou* function = nullptr;
    PVisualRou* event = nullptr;
};

}  // namespace

// Checks the printed tree in pieces, since the handler items of the button stand between the
// folders and the routines and depend on its class.
TEST_F(VisualTree, ItemsCarryKindImageAndOrder)
{
    BuildModel();
    // The picture of an object follows from the category of its class, counted from image 24, so
    // the expected text is put together from the definitions.
    const int category = 24 + visual->FindClassDefinition("Button")->GetCategory();
    const int timer = 24 + visual->FindClassDefinition("Timer")->GetCategory();
    // Each line is text, image and kind: Main has image 15 and kind 1. The class and its dialog
    // object must come first, hence the comparison at position 0.
    std::string expected = "Main 15 1\n"
                           "  m_dlg 16 4\n";
    std::string items = Items(root);
    ASSERT_EQ(items.compare(0, expected.size(), expected), 0) << items;
    // "Constants" follows "Dialog Objects" at the same depth, which also shows that the folder of
    // dialog objects is empty here.
    std::string folders = "  Dialog Objects 0 2\n"
                          "  Constants 0 2\n"
                          "    LIMIT 17 3\n"
                          "  Objects 0 2\n"
                          "    m_ok " + std::to_string(category) + " 5\n";
    EXPECT_NE(items.find(folders), std::string::npos) << items;
    // The local stands below its function with kind 9. The next line is already the "Events"
    // folder, so a local has no handler items of its own.
    std::string routines = "  Functions 0 2\n"
                           "    " + Text(function->GetName()) + " 19 7\n"
                           "      tick " + std::to_string(timer) + " 9\n"
                           "  Events 0 2\n"
                           "    " + Text(event->GetName()) + " 21 8\n";
    EXPECT_NE(items.find(routines), std::string::npos) << items;
    EXPECT_EQ(items.find("unmarked"), std::string::npos) << items;
    // The button's handlers, one per event of its class, sorted by name,
    // each with the empty handler picture.
    HTREEITEM okItem = Find("Main/Objects/m_ok");
    ASSERT_NE(okItem, nullptr);
    ASSERT_EQ(tree.GetChildCount(okItem, false), button->GetHandlerCount());
    std::string previous;
    for (HTREEITEM h = tree.GetChildItem(okItem); h; h = tree.GetNextSibling(h)) {
        std::string name = Text(tree.GetItemText(h));
        // The order ignores case. The first name is compared with an empty text, which sorts
        // before any other, so the first round passes.
        EXPECT_LE(_stricmp(previous.c_str(), name.c_str()), 0) << previous << " " << name;
        previous = name;
        EXPECT_EQ(tree.GetItemImage(h, false), 23);
        EXPECT_EQ(tree.GetItemData(h), 0xFE | (PVisual::ITEM_HANDLER << 8));
    }
    // The "Visual Code" node keeps its own data.
    EXPECT_EQ(tree.GetItemData(root), kVisualCodeData);
}

// Goes from the tree to the model: each lookup must give the very pointer that BuildModel kept,
// and the class, object or routine that owns the element through the out parameters.
TEST_F(VisualTree, ItemsMapBackToTheirElements)
{
    BuildModel();
    EXPECT_FALSE(visual->IsVisualItem(root));
    EXPECT_FALSE(visual->IsVisualItem(other));
    EXPECT_FALSE(visual->IsVisualItem(nullptr));
    // A marked item without an unmarked ancestor is none of the document's.
    HTREEITEM stray = tree.InsertItem("stray", 0, 0, nullptr, TVI_LAST, 0xFE | (1 << 8));
    // The mark alone does not make an item the document's. This one has the mark and the kind of a
    // class, but it stands at the top level beside the "Visual Code" node instead of below it.
    EXPECT_FALSE(visual->IsVisualItem(stray));
    EXPECT_EQ(visual->FindClassByItem(stray), nullptr);

    EXPECT_EQ(visual->FindClassByItem(Find("Main")), main);
    SString folder;
    EXPECT_EQ(visual->GetFolderClass(Find("Main/Constants"), &folder), main);
    EXPECT_EQ(Text(folder), "Constants");
    PVisualDlg* dlg = nullptr;
    EXPECT_EQ(visual->GetItemObject(Find("Main/Constants/LIMIT"), &dlg), constant);
    EXPECT_EQ(dlg, main);
    // Constants, the dialog object and member objects all go through GetItemObject, although their
    // items have the different kinds 3, 4 and 5.
    EXPECT_EQ(visual->GetItemObject(Find("Main/m_dlg"), &dlg), main->GetDialogObject());
    EXPECT_EQ(visual->GetItemObject(Find("Main/Objects/m_ok"), &dlg), button);
    PVisualObj* object = nullptr;
    EXPECT_EQ(visual->GetItemRoutine(Find(("Main/Functions/" + Text(function->GetName())).c_str()), &dlg,
                                     &object),
              function);
    // A function of the class belongs to no object, while the handler below names its button.
    EXPECT_EQ(object, nullptr);
    HTREEITEM handler = tree.GetChildItem(Find("Main/Objects/m_ok"));
    // The text of a handler item is the handler's name, so looking that name up in the button must
    // give the same routine.
    EXPECT_EQ(visual->GetItemRoutine(handler, &dlg, &object), button->FindHandler(Text(tree.GetItemText(handler)).c_str()));
    EXPECT_EQ(object, button);
    PVisualRou* routine = nullptr;
    HTREEITEM tick = Find(("Main/Functions/" + Text(function->GetName()) + "/tick").c_str());
    EXPECT_EQ(visual->GetItemLocal(tick, &routine, &object, &dlg), local);
    EXPECT_EQ(routine, function);
    EXPECT_EQ(dlg, main);
    // Mappings of the wrong kind give nothing; every item knows its class.
    EXPECT_EQ(visual->GetItemObject(tick, nullptr), nullptr);
    EXPECT_EQ(visual->GetItemRoutine(Find("Main/Objects/m_ok"), nullptr, nullptr), nullptr);
    // GetFollowingItem does not stop at the end of the model's branch, so the loop has to end
    // itself at the first item that stands behind it.
    for (HTREEITEM item = tree.GetChildItem(root); item; item = tree.GetFollowingItem(item)) {
        if (item == other || item == stray)
            break;
        EXPECT_EQ(visual->GetItemClass(item), main) << Text(tree.GetItemText(item));
    }
}

// Takes the key through three outcomes: kinds that cannot be deleted, a refused question and an
// accepted one. The printed tree taken at the start is the proof that nothing changed in the first
// two.
TEST_F(VisualTree, DeleteKeyAsksThenDeletesOnlyDeletableKinds)
{
    BuildModel();
    const std::string before = Items(root);
    // Folders, dialog objects and handlers: nothing asked, nothing gone.
    HTREEITEM quiet[] = {Find("Main/Objects"), Find("Main/m_dlg"),
                         tree.GetChildItem(Find("Main/Objects/m_ok"))};
    // The host would answer Yes, so if one of these kinds were wrongly treated as deletable, the
    // deletion would show in the tree as well as in the messages.
    host.confirmAnswer = true;
    for (HTREEITEM item : quiet)
        visual->OnTreeKey(item, visual->GetItemKind(item), VK_DELETE);
    EXPECT_EQ(host.messages.GetCount(), 0);
    EXPECT_EQ(Items(root), before);
    // Another key does nothing; No keeps the element.
    HTREEITEM limit = Find("Main/Constants/LIMIT");
    visual->OnTreeKey(limit, PVisual::ITEM_CONSTANT, VK_BACK);
    EXPECT_EQ(host.messages.GetCount(), 0);
    host.confirmAnswer = false;
    visual->OnTreeKey(limit, PVisual::ITEM_CONSTANT, VK_DELETE);
    // Exactly one question so far: neither the quiet items nor the other key has added a message.
    ASSERT_EQ(host.messages.GetCount(), 1);
    EXPECT_EQ(Text(host.messages.Get(0)), "Confirmation: Are you sure to want to do that?");
    EXPECT_EQ(Items(root), before);
    // Yes: the constant, the local, the function and the class go, each
    // from the model and the tree.
    host.confirmAnswer = true;
    visual->OnTreeKey(limit, PVisual::ITEM_CONSTANT, VK_DELETE);
    EXPECT_EQ(main->FindConstant("LIMIT", true), nullptr);
    EXPECT_EQ(Find("Main/Constants/LIMIT"), nullptr);
    // The path is taken while the function still exists, because its name is needed after the
    // deletion to show that the item is gone.
    const std::string functionPath = "Main/Functions/" + Text(function->GetName());
    // The local goes before its function, so that its own deletion can be seen in the function's
    // count.
    visual->OnTreeKey(Find((functionPath + "/tick").c_str()), PVisual::ITEM_LOCAL, VK_DELETE);
    EXPECT_EQ(function->GetLocalCount(), 0);
    EXPECT_EQ(Find((functionPath + "/tick").c_str()), nullptr);
    visual->OnTreeKey(Find(functionPath.c_str()), PVisual::ITEM_FUNCTION, VK_DELETE);
    EXPECT_EQ(Find(functionPath.c_str()), nullptr);
    // What is left of the model must still generate, store and load to the same model. This runs
    // before the class is deleted, while there is still something to compare.
    EXPECT_EQ(EditTripFaults(CheckEditedModel(*visual, "tree-delete")), "");
    // Deleting the class takes the rest with it, the button, the event and the folders, so nothing
    // remains below the node.
    visual->OnTreeKey(Find("Main"), PVisual::ITEM_CLASS, VK_DELETE);
    EXPECT_EQ(visual->GetClassCount(), 0);
    EXPECT_EQ(tree.GetChildItem(root), nullptr);
}

// An edit makes the items anew, so the expanded state and the selection have to be carried over to
// new handles. After the edits the test therefore asks the elements for their items and does not
// use the handles found before.
TEST_F(VisualTree, ExpandedItemsAndTheSelectionSurviveAnEdit)
{
    BuildModel();
    HTREEITEM ok = Find("Main/Objects/m_ok");
    tree.Expand(ok, true, false);
    // This handle hides the fixture's member of the same name, which is why the routine is written
    // this->function below.
    HTREEITEM function = Find(("Main/Functions/" + Text(this->function->GetName())).c_str());
    tree.Expand(function, true, false);
    tree.SelectItem(function);
    // Selecting in the tree and telling the document are two steps here: OnTreeSelect is what
    // makes the routine the current one.
    visual->OnTreeSelect(function, PVisual::ITEM_FUNCTION);
    EXPECT_EQ(visual->GetCurrentRoutine(), this->function);
    ASSERT_NE(visual->CreateConstant(main, "1", "ONE", true), nullptr);
    ASSERT_NE(visual->CreateObject(main, nullptr, false, visual->FindClassDefinition("Button"), "cancel",
                                   false),
              nullptr);
    EXPECT_TRUE(tree.IsExpanded(this->button->GetItem()));
    EXPECT_TRUE(tree.IsExpanded(this->function->GetItem()));
    EXPECT_EQ(tree.GetSelectedItem(), this->function->GetItem());
    EXPECT_EQ(visual->GetCurrentRoutine(), this->function);
    // The order stays sorted by name: "m_cancel" before "m_ok".
    EXPECT_EQ(Text(tree.GetItemText(tree.GetChildItem(Find("Main/Objects")))), "m_cancel");
    // Deleting the selected routine empties the selection.
    host.confirmAnswer = true;
    visual->OnTreeKey(this->function->GetItem(), PVisual::ITEM_FUNCTION, VK_DELETE);
    EXPECT_EQ(visual->GetCurrentRoutine(), nullptr);
}

TEST_F(VisualTree, ReloadedModelFillsTheSameTree)
{
    BuildModel();
    const std::string before = Items(root);
    const std::string res = MakeResFolder("tree-reload");
    // Store this model into res and load it into a second document on the
    // same tree: the items come back the same.
    std::string generated = Generate(*visual);
    ASSERT_TRUE(WriteFile(res + "vcg\\source.dat", generated));
    // The dialogs are stored apart from the source, in a file of their own. An empty memory file
    // may have no buffer, so an empty text stands in for the null pointer, which std::string must
    // not be given.
    SFileMem dialogs;
    ASSERT_TRUE(visual->WriteDialogData(&dialogs));
    ASSERT_TRUE(WriteFile(res + "vcg\\dialog.dat",
                          std::string(dialogs.GetData() ? dialogs.GetData() : "", (size_t)dialogs.GetSize())));
    // The first document has to leave the tree before the second one fills it, or both sets of
    // items would stand below the same node. Setting the pointer to null keeps TearDown from
    // deleting it again.
    delete visual;
    visual = nullptr;
    EXPECT_EQ(tree.GetChildItem(root), nullptr);
    // The second host reads from the folder just written. It is declared before the document that
    // uses it and so is destroyed after it, and both are gone before TearDown destroys the tree.
    RecordingVisualHost reloadHost(res.c_str());
    reloadHost.tree = &tree;
    reloadHost.visualCodeItem = root;
    PVisual reloaded(&reloadHost);
    ASSERT_TRUE(LoadModel(reloaded, res));
    // Texts, images, kinds and order are compared, not handles, since the items are new ones.
    EXPECT_EQ(Items(root), before);
}

TEST_F(VisualTree, PanelsAreMadeOnceInTheirHosts)
{
    // Before CreatePanels there is no panel to update, and both calls answer that with false.
    EXPECT_FALSE(visual->UpdatePanelButtons());
    EXPECT_FALSE(visual->SetPanelImages(nullptr, nullptr, nullptr, nullptr, nullptr));
    ASSERT_TRUE(visual->CreatePanels(propertyHost.GetHandle(), panelHost.GetHandle()));
    // The second call must not add a second pane; the child counts below stay at one per host.
    ASSERT_TRUE(visual->CreatePanels(propertyHost.GetHandle(), panelHost.GetHandle()));
    EXPECT_EQ(ChildWindows(propertyHost), 1);
    EXPECT_EQ(ChildWindows(panelHost), 1);
    PVisual::_PPanelCtrl* panel = visual->GetPanelCtrl();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetOwner(), visual);
    EXPECT_EQ(visual->GetPropertyCtrl()->GetOwner(), visual);
    EXPECT_EQ(visual->GetPropertyCtrl()->GetCellWidth(), 100);
    RECT client = {};
    visual->GetPropertyCtrl()->GetClientRect(&client);
    EXPECT_EQ(client.right, 300);
    EXPECT_EQ(client.bottom, 250);
    // The expected groups in order. The id of a button is its group's id plus its place, as 31 to
    // 35 in group 30, and an id of 0 stands for a separator, which has no name to check.
    const struct
    {
        int group;
        const char* title;
        std::vector<std::pair<int, const char*>> buttons;
    } table[] = {
        {10, "General", {{11, "Export HTML references"}, {12, "Export HTML code"}, {0, nullptr},
                         {13, "Purge the local objects"}}},
        {20, "Classes", {{21, "Create class"}}},
        {30, "Member Items", {{31, "Create object"}, {32, "Create connection"}, {33, "Create constant"},
                              {34, "Create function"}, {35, "Create event"}}},
        {40, "Local Items", {{41, "Create local object"}, {42, "Create local connection"}}},
    };
    ASSERT_EQ(panel->GetGroupCount(), 4);
    for (const auto& row : table) {
        SPanelCtrl::_SGroup* group = panel->FindGroup(row.group);
        ASSERT_NE(group, nullptr) << row.group;
        EXPECT_EQ(Text(group->title), row.title);
        // Separators count as buttons: "General" has four entries, three commands and one
        // separator.
        ASSERT_EQ(group->buttons.GetCount(), (int)row.buttons.size()) << row.title;
        for (int i = 0; i < group->buttons.GetCount(); ++i) {
            SPanelCtrl::_SButton* button = group->buttons.Get(i);
            EXPECT_EQ(button->separator, row.buttons[i].first == 0);
            if (button->separator)
                continue;
            EXPECT_EQ(button->id, row.buttons[i].first);
            EXPECT_EQ(Text(button->name), row.buttons[i].second);
            EXPECT_EQ(button->color, (COLORREF)0xFF000000);
        }
    }
    // A null host makes no pane and deletes the old one.
    ASSERT_TRUE(visual->CreatePanels(nullptr, panelHost.GetHandle()));
    EXPECT_EQ(visual->GetPropertyCtrl(), nullptr);
    EXPECT_EQ(ChildWindows(propertyHost), 0);
}

// Each kind of item enables as much as it can hold: nothing but a new class outside a class,
// members from the class downwards, and locals where a routine is at hand.
TEST_F(VisualTree, PanelGroupsFollowTheSelectedItem)
{
    BuildModel();
    ASSERT_TRUE(visual->CreatePanels(propertyHost.GetHandle(), panelHost.GetHandle()));
    PVisual::_PPanelCtrl* panel = visual->GetPanelCtrl();
    const std::string functionPath = "Main/Functions/" + Text(function->GetName());
    // The handles are looked up once for all cases. That holds because nothing in the loop edits
    // the model, which would replace the items.
    const struct
    {
        HTREEITEM item;
        bool classes, members, locals;
    } cases[] = {
        {other, true, false, false},
        {root, true, false, false},
        {Find("Main"), true, true, false},
        {Find("Main/Constants"), true, true, false},
        {Find("Main/Objects/m_ok"), true, true, false},
        {Find(functionPath.c_str()), true, true, true},
        {Find((functionPath + "/tick").c_str()), true, true, true},
        {tree.GetChildItem(Find("Main/Objects/m_ok")), true, true, true},
    };
    for (const auto& c : cases) {
        // OnTreeSelect is not called here: UpdatePanelButtons goes by the item selected in the
        // tree.
        tree.SelectItem(c.item);
        ASSERT_TRUE(visual->UpdatePanelButtons());
        const std::string name = Text(tree.GetItemText(c.item));
        EXPECT_TRUE(panel->FindGroup(10)->enabled) << name;
        EXPECT_EQ(panel->FindGroup(20)->enabled, c.classes) << name;
        EXPECT_EQ(panel->FindGroup(30)->enabled, c.members) << name;
        EXPECT_EQ(panel->FindGroup(40)->enabled, c.locals) << name;
    }
}

// What the grid control holds after a selection in the tree: one group
// "ID" and "key|caption|kind|shown value" per row, in order; the rows of the
// element selected before are gone.
TEST_F(VisualTree, TheGridShowsTheRowsOfTheSelectedItem)
{
    BuildModel();
    host.acceptRoutine = true;
    host.routineAnswer = VisualSignature();
    host.routineAnswer.returnClass = "Integer";
    host.routineAnswer.paramClasses.Add(SString("String"));
    // The name is changed on the way in: the parameter given as "text" appears in the rows as
    // "pText".
    host.routineAnswer.paramNames.Add(SString("text"));
    PVisualRou* withParam = visual->CreateFunction(main);
    host.acceptRoutine = false;
    ASSERT_NE(withParam, nullptr);
    ASSERT_TRUE(visual->CreatePanels(propertyHost.GetHandle(), panelHost.GetHandle()));
    PVisual::_PPropertyCtrl* grid = visual->GetPropertyCtrl();
    const std::string functions = "Main/Functions/";
    const std::string withParamPath = functions + Text(withParam->GetName());
    const std::string tickPath = functions + Text(function->GetName()) + "/tick";
    // Keys of parameters count from 0 and their captions from 1, so "FUN_PARAMTYPE#0" is shown as
    // "Param Object 1". The two cases without rows come last, after one that filled the grid, so
    // they also show that old rows are removed.
    const struct
    {
        std::string path;
        int kind;
        std::string rows;
    } cases[] = {
        {"Main", PVisual::ITEM_CLASS, "DLG_NAME|Name|3|Main\n"},
        {"Main/Constants/LIMIT", PVisual::ITEM_CONSTANT, "CST_NAME|Name|3|LIMIT\nCST_VALUE|Value|3|7\n"},
        {"Main/Objects/m_ok", PVisual::ITEM_OBJECT, "OBJ_TYPE|Object|0|Button\nOBJ_NAME|Name|3|m_ok\n"},
        {withParamPath, PVisual::ITEM_FUNCTION,
         "FUN_NAME|Name|3|" + Text(withParam->GetName()) + "\nFUN_RETURNOBJ|Return|7|Integer\n"
         "FUN_PARAMTYPE#0|Param Object 1|7|String\nFUN_PARAMNAME#0|Param Name 1|3|pText\n"
         "FUN_PARAMVALUE#0|Param Value 1|3|\n"},
        {"Main/Events/" + Text(event->GetName()), PVisual::ITEM_EVENT,
         "EVT_NAME|Name|3|" + Text(event->GetName()) + "\nEVT_RETURNOBJ|Return|7|Void\n"},
        {tickPath, PVisual::ITEM_LOCAL, "LOC_TYPE|Object|0|Timer\nLOC_NAME|Name|3|tick\n"},
        {"Main/Constants", PVisual::ITEM_FOLDER, ""},
        {"Main/m_dlg", PVisual::ITEM_DIALOG_OBJECT, ""},
    };
    for (const auto& c : cases) {
        HTREEITEM item = Find(c.path.c_str());
        ASSERT_NE(item, nullptr) << c.path;
        tree.SelectItem(item);
        visual->OnTreeSelect(item, c.kind);
        std::string rows;
        int lines = 0;
        for (int g = 0; g < grid->GetGroupCount(); ++g) {
            SPropertyCtrl::_SGroup* group = grid->GetGroup(g);
            EXPECT_EQ(Text(group->caption), "ID") << c.path;
            EXPECT_TRUE(group->expanded) << c.path;
            // A group takes one line for its caption and one for each row: the constant with its
            // two rows makes three lines, the folder none.
            lines += 1 + group->items.GetCount();
            for (int i = 0; i < group->items.GetCount(); ++i) {
                const SPropertyCtrl::_SItem* row = grid->GetItem(g, i);
                rows += Text(row->name) + "|" + Text(row->caption) + "|" + std::to_string(row->kind) + "|" +
                        Text(grid->GetValueText(row)) + "\n";
            }
        }
        EXPECT_EQ(rows, c.rows) << c.path;
        EXPECT_EQ(grid->GetGroupCount(), c.rows.empty() ? 0 : 1) << c.path;
        EXPECT_EQ(grid->GetLineCount(), lines) << c.path;
    }
    // The choices the grid offers: the return list holds Void, a
    // parameter's class list does not, and both hold the model's class.
    HTREEITEM item = Find(withParamPath.c_str());
    tree.SelectItem(item);
    visual->OnTreeSelect(item, PVisual::ITEM_FUNCTION);
    // The group is found by its name, which is empty; "ID" is just the caption it shows.
    const int group = grid->FindGroup("");
    ASSERT_GE(group, 0);
    const SPropertyCtrl::_SItem* returns = grid->FindItem(group, "FUN_RETURNOBJ");
    const SPropertyCtrl::_SItem* param = grid->FindItem(group, "FUN_PARAMTYPE#0");
    ASSERT_TRUE(returns && param);
    // Find gives an index, or a negative number when the text is missing.
    EXPECT_GE(returns->choices.Find("Void"), 0);
    EXPECT_LT(param->choices.Find("Void"), 0);
    EXPECT_GE(param->choices.Find("Main"), 0);
    EXPECT_GE(param->choices.Find("String"), 0);
    // A handler of the button empties the grid.
    HTREEITEM handler = tree.GetChildItem(Find("Main/Objects/m_ok"));
    tree.SelectItem(handler);
    visual->OnTreeSelect(handler, PVisual::ITEM_HANDLER);
    EXPECT_EQ(grid->GetGroupCount(), 0);
}

// The dialog page takes the place of both panes, and leaving it brings them back. The order of the
// steps matters, since each one starts from the state the last one left.
TEST_F(VisualTree, TheDialogPageHidesThePanes)
{
    BuildModel();
    ASSERT_TRUE(visual->CreatePanels(propertyHost.GetHandle(), panelHost.GetHandle()));
    host.documentActive = true;
    HTREEITEM dialog = Find("Main/m_dlg");
    tree.SelectItem(dialog);
    visual->OnTreeSelect(dialog, PVisual::ITEM_DIALOG_OBJECT);
    EXPECT_TRUE(visual->IsDialogPageShown());
    EXPECT_EQ(visual->GetCurrentClass(), main);
    // The dialog page has a current class but no current object, even though its item maps to the
    // dialog object.
    EXPECT_EQ(visual->GetCurrentObject(), nullptr);
    EXPECT_FALSE(visual->GetPropertyCtrl()->IsVisible());
    EXPECT_FALSE(visual->GetPanelCtrl()->IsVisible());
    EXPECT_GE(host.activations, 1);
    // Showing the tab again keeps the designer's page: the panes stay hidden.
    visual->ShowPropertyPane(true);
    visual->ShowCommandPanel(true);
    EXPECT_FALSE(visual->GetPanelCtrl()->IsVisible());
    HTREEITEM ok = Find("Main/Objects/m_ok");
    tree.SelectItem(ok);
    visual->OnTreeSelect(ok, PVisual::ITEM_OBJECT);
    EXPECT_FALSE(visual->IsDialogPageShown());
    EXPECT_EQ(visual->GetCurrentObject(), button);
    EXPECT_TRUE(visual->GetPropertyCtrl()->IsVisible());
    EXPECT_TRUE(visual->GetPanelCtrl()->IsVisible());
    // Hiding the tab hides both; the selection leaving the visual code
    // empties the view.
    visual->ShowPropertyPane(false);
    visual->ShowCommandPanel(false);
    EXPECT_FALSE(visual->GetPropertyCtrl()->IsVisible());
    EXPECT_FALSE(visual->GetPanelCtrl()->IsVisible());
    visual->OnTreeSelect(nullptr, 0);
    EXPECT_EQ(visual->GetCurrentClass(), nullptr);
}

// Fills three functions with different numbers of lines, then follows the list through sorting,
// hiding and activating a row.
TEST_F(VisualTree, OverviewListsRoutinesThatHoldSomethingSortedByColumn)
{
    BuildModel();
    RECT box = {300, 0, 600, 500};
    ASSERT_TRUE(visual->CreateRoutineList(parent.GetHandle(), box));
    SExListCtrl* list = visual->GetRoutineList();
    // Two more functions with 9 and 10 lines, and a local-only routine.
    host.acceptRoutine = true;
    host.routineAnswer = VisualSignature();
    host.routineAnswer.returnClass = "Integer";
    PVisualRou* nine = visual->CreateFunction(main);
    PVisualRou* ten = visual->CreateFunction(main);
    host.acceptRoutine = false;
    ASSERT_TRUE(nine && ten);
    // The code of this function counts with n, so the local has to exist before the code is set.
    // It also gives the function the 1 in its column of locals.
    PVisualObj* n = visual->CreateObject(main, nine, false, visual->FindClassDefinition("Integer"), "n",
                                         false);
    ASSERT_NE(n, nullptr);
    SStringArray lines;
    // The first line is a heading and does not count as code: with it there are eleven lines here,
    // which make ten lines of code, and ten lines below, which make nine.
    lines.Add(SString("@ User"));
    for (int i = 0; i < 9; ++i)
        lines.Add(SString("return 1"));
    lines.Add(SString("return 2"));
    ASSERT_TRUE(visual->RebuildCode(main, nullptr, ten, lines));
    SStringArray nineLines;
    nineLines.Add(SString("@ User"));
    for (int i = 0; i < 9; ++i)
        nineLines.Add(SString("n=n+1"));
    ASSERT_TRUE(visual->RebuildCode(main, nullptr, nine, nineLines));
    ASSERT_EQ(nine->GetCodeCount(), 9);
    ASSERT_EQ(ten->GetCodeCount(), 10);

    visual->Show(nullptr, nullptr, nullptr, false);
    EXPECT_TRUE(list->IsVisible());
    // The event and every handler are empty: only the three functions.
    ASSERT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(Text(list->GetColumnText(4)), "Lines");
    // The column has to be sorted as numbers: 0, 9, 10. Sorted as text, 10 would come before 9.
    visual->OnRoutineListColumn(4);
    std::vector<std::string> rows;
    for (int i = 0; i < 3; ++i)
        rows.push_back(Text(list->GetItemText(i, 0)) + " " + Text(list->GetItemText(i, 1)) + " [" +
                       Text(list->GetItemText(i, 2)) + "] " + Text(list->GetItemText(i, 3)) + " " +
                       Text(list->GetItemText(i, 4)));
    // The columns are routine, class, object, locals and lines. The object is empty because these
    // routines belong to the class itself.
    EXPECT_EQ(rows[0], Text(function->GetName()) + " Main [] 1 0");
    EXPECT_EQ(rows[1], Text(nine->GetName()) + " Main [] 1 9");
    EXPECT_EQ(rows[2], Text(ten->GetName()) + " Main [] 0 10");
    // The same column again reverses.
    visual->OnRoutineListColumn(4);
    EXPECT_EQ(Text(list->GetItemText(0, 0)), Text(ten->GetName()));
    // A routine or the dialog page hides the list.
    visual->Show(main, nullptr, ten, false);
    EXPECT_FALSE(list->IsVisible());
    visual->Show(main, nullptr, nullptr, true);
    EXPECT_FALSE(list->IsVisible());
    visual->Show(main, nullptr, nullptr, false);
    EXPECT_TRUE(list->IsVisible());
    // Activating a row goes to its routine: its item selected, its code up.
    visual->OnRoutineListActivate(0);
    EXPECT_EQ(visual->GetCurrentRoutine(), ten);
    EXPECT_EQ(tree.GetSelectedItem(), ten->GetItem());
    EXPECT_FALSE(list->IsVisible());
    // An unknown routine is refused and the current one stays as it was.
    EXPECT_FALSE(visual->GoToRoutine("Main", "", "Missing"));
    EXPECT_EQ(visual->GetCurrentRoutine(), ten);
}

// A selection points the help at the page of what it shows; classes,
// folders and constants have none.
TEST_F(VisualTree, TheHelpFollowsTheSelection)
{
    BuildModel();
    const std::string functionPath = "Main/Functions/" + Text(function->GetName());
    const struct
    {
        std::string path;
        int kind;
        std::string page;  // empty: no page
    } cases[] = {
        {"Main", PVisual::ITEM_CLASS, ""},
        {"Main/Constants", PVisual::ITEM_FOLDER, ""},
        {"Main/Constants/LIMIT", PVisual::ITEM_CONSTANT, ""},
        {"Main/Objects/m_ok", PVisual::ITEM_OBJECT, "Button"},
        {"Main/Objects/m_ok/OnClick", PVisual::ITEM_HANDLER, "Button.OnClick"},
        {functionPath, PVisual::ITEM_FUNCTION, "Main." + Text(function->GetName())},
        {"Main/Events/" + Text(event->GetName()), PVisual::ITEM_EVENT,
         "Main." + Text(event->GetName())},
        {functionPath + "/tick", PVisual::ITEM_LOCAL, "Timer"},
    };
    for (const auto& c : cases) {
        HTREEITEM item = Find(c.path.c_str());
        ASSERT_NE(item, nullptr) << c.path;
        // The count before the selection is also the index of the page that the selection adds.
        const int before = host.helpPages.GetCount();
        tree.SelectItem(item);
        visual->OnTreeSelect(item, c.kind);
        // Exactly one page is added, or none, so a page asked for twice would fail as well.
        ASSERT_EQ(host.helpPages.GetCount(), before + (c.page.empty() ? 0 : 1)) << c.path;
        if (!c.page.empty()) {
            EXPECT_EQ(Text(host.helpPages.Get(before)), c.page) << c.path;
        }
    }
}

// The command panel's create buttons: the new element's item is selected,
// the tree has the focus and the grid shows the element's rows; a typed name
// renames it. A routine's properties refill the rows at once.
TEST_F(VisualTree, CreatedElementsAreSelectedWithTheirRows)
{
    BuildModel();
    ASSERT_TRUE(visual->CreatePanels(propertyHost.GetHandle(), panelHost.GetHandle()));
    PVisual::_PPropertyCtrl* grid = visual->GetPropertyCtrl();
    host.acceptRoutine = true;
    host.routineAnswer = VisualSignature();
    host.acceptObject = true;
    host.objectAnswer.cls = visual->FindClassDefinition("Timer");
    // The answer gives no name, so it is made from the class: "m_timer" as a member and "timer" as
    // a local.
    host.objectAnswer.name = "";
    const std::string functionPath = "Main/Functions/" + Text(function->GetName());
    // The cases build on one another. The sample model already has a function and an event, so the
    // new ones are numbered 2, and the local comes last because the renaming below works on it.
    const struct
    {
        const char* what;
        std::string select;  // the item selected before the click
        int button;
        int kind;  // of the item selected afterwards
        const char* nameRow;
        const char* name;
    } cases[] = {
        {"class", "Main", 21, PVisual::ITEM_CLASS, "DLG_NAME", "Class1"},
        {"member object", "Main", 31, PVisual::ITEM_OBJECT, "OBJ_NAME", "m_timer"},
        {"constant", "Main", 33, PVisual::ITEM_CONSTANT, "CST_NAME", "CONSTANT"},
        {"function", "Main", 34, PVisual::ITEM_FUNCTION, "FUN_NAME", "Function2"},
        {"event", "Main", 35, PVisual::ITEM_EVENT, "EVT_NAME", "OnEvent2"},
        {"local", functionPath, 41, PVisual::ITEM_LOCAL, "LOC_NAME", "timer"},
    };
    for (const auto& c : cases) {
        HTREEITEM start = Find(c.select.c_str());
        ASSERT_NE(start, nullptr) << c.what;
        tree.SelectItem(start);
        visual->OnTreeSelect(start, visual->GetItemKind(start));
        // The focus is moved away first; otherwise the check below could pass without the command
        // having set it.
        SetFocus(parent.GetHandle());
        // The group's id is worked out from the button's: 31 / 10 * 10 is 30 in whole numbers.
        visual->RunPanelCommand(c.button / 10 * 10, c.button);
        // Items are made anew by every edit: the new one is known by its
        // kind and text.
        HTREEITEM selected = tree.GetSelectedItem();
        EXPECT_EQ(visual->GetItemKind(selected), c.kind) << c.what;
        EXPECT_EQ(Text(tree.GetItemText(selected)), c.name) << c.what;
        EXPECT_EQ(GetFocus(), tree.GetHandle()) << c.what;
        const int group = grid->FindGroup("");
        ASSERT_GE(group, 0) << c.what;
        const SPropertyCtrl::_SItem* row = grid->FindItem(group, c.nameRow);
        ASSERT_NE(row, nullptr) << c.what;
        EXPECT_EQ(Text(grid->GetValueText(row)), Text(tree.GetItemText(selected))) << c.what;
    }
    // A typed name renames the selected (last created) local.
    VisualPropertyEdit edit;
    // The change goes to the element that is selected, so this also shows that the created local
    // is the document's selection and not just the tree's.
    ASSERT_TRUE(visual->ApplyPropertyChange(visual->GetSelectedElement(), "LOC_NAME", "alarm", &edit));
    EXPECT_EQ(Text(tree.GetItemText(tree.GetSelectedItem())), "alarm");

    // Properties from no parameter to two: two rows of the routine and
    // three per parameter.
    HTREEITEM item = Find(functionPath.c_str());
    tree.SelectItem(item);
    visual->OnTreeSelect(item, PVisual::ITEM_FUNCTION);
    // The answer still has the blank signature used for the creations, so these two parameters are
    // all it holds.
    host.routineAnswer.paramClasses.Add(SString("Integer"));
    host.routineAnswer.paramNames.Add(SString("a"));
    host.routineAnswer.paramClasses.Add(SString("String"));
    host.routineAnswer.paramNames.Add(SString("b"));
    const int pages = host.helpPages.GetCount();
    ASSERT_TRUE(visual->EditRoutineProperties(main, function, false));
    const int group = grid->FindGroup("");
    ASSERT_GE(group, 0);
    // Name and return make two rows, and type, name and value of two parameters make six: 8 in
    // all.
    EXPECT_EQ(grid->GetGroup(group)->items.GetCount(), 8);
    // The refill counts as showing the routine again, so its help page is asked for once more.
    ASSERT_EQ(host.helpPages.GetCount(), pages + 1);
    EXPECT_EQ(Text(host.helpPages.Get(pages)), "Main." + Text(function->GetName()));
}

// The overview list's columns are as wide as their titles and their widest
// cells with the margins the list draws, so that no title is cut.
TEST_F(VisualTree, OverviewColumnsFitTitlesAndCells)
{
    BuildModel();
    RECT box = {300, 0, 600, 500};
    ASSERT_TRUE(visual->CreateRoutineList(parent.GetHandle(), box));
    SExListCtrl* list = visual->GetRoutineList();
    visual->Show(nullptr, nullptr, nullptr, false);
    ASSERT_TRUE(list->IsVisible());
    // BuildModel's function is listed for its local, so there is at least one row of cells to
    // measure.
    ASSERT_GT(list->GetItemCount(), 0);
    // Drawn at once, so that the picture shows the finished list.
    list->Redraw();
    SCanvasBitmap picture;
    ASSERT_TRUE(picture.CaptureWindow(list->GetHandle()));
    EXPECT_TRUE(picture.SavePng((testpaths::TempDir() + "visual-routine-list.png").c_str()));
    // The titles are drawn by the list's header, a window of its own.
    SCanvasBitmap titles;
    const HWND header = HWND(SendMessageA(list->GetHandle(), LVM_GETHEADER, 0, 0));
    ASSERT_TRUE(header && titles.CaptureWindow(header));
    EXPECT_TRUE(titles.SavePng((testpaths::TempDir() + "visual-routine-titles.png").c_str()));
    // Columns 0 to 4, the five the list has for a routine.
    for (int c = 0; c < 5; ++c) {
        const std::string title = Text(list->GetColumnText(c));
        const int width = int(SendMessageA(list->GetHandle(), LVM_GETCOLUMNWIDTH, c, 0));
        const int titleWidth =
            int(SendMessageA(list->GetHandle(), LVM_GETSTRINGWIDTHA, 0, LPARAM(title.c_str())));
        // LVM_GETSTRINGWIDTH measures the bare text in the list's font, without margins, so 12
        // pixels are added: a title of 50 pixels needs a column of at least 62.
        EXPECT_GE(width, titleWidth + 12) << title;
        for (int r = 0; r < list->GetItemCount(); ++r) {
            const std::string cell = Text(list->GetItemText(r, c));
            const int cellWidth =
                int(SendMessageA(list->GetHandle(), LVM_GETSTRINGWIDTHA, 0, LPARAM(cell.c_str())));
            // The same margin holds for the cells, so the widest one in a column decides when it
            // is wider than the title.
            EXPECT_GE(width, cellWidth + 12) << title << " row " << r << " " << cell;
        }
    }
}
