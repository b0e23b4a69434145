// The visual code document's dialog designer: controls drawn, renamed and
// deleted go through the model, whose rules may refuse them or rename
// them; the context menu offers the object's events; the designer's undo
// is empty after each such step.
#include <gtest/gtest.h>

#include <string>

#include "ControlKinds.h"
#include "PApp.h"
#include "PObjectDefinition.h"
#include "PVisual.h"
#include "PVisualCode.h"
#include "PVisualDialogEditor.h"
#include "PVisualDlg.h"
#include "PVisualObj.h"
#include "PVisualRou.h"
#include "RecordingWnd.h"
#include "SDisk.h"
#include "SFileMem.h"
#include "SdkStartup.h"
#include "TestPaths.h"
#include "ToolboxProbe.h"
#include "VisualHost.h"
#include "TestText.h"

namespace {

using Record = SDialogEditor::_SCtrl;

using testtext::Text;

struct Fixture
{
    RecordingVisualHost host;
    PVisual visual;
    PVisualDlg* dlg;
    PVisualDialogEditor designer;
    Fixture() : host(""), visual(&host), dlg(nullptr), designer(nullptr, &visual)
    {
        dlg = visual.CreateClass();
        designer.Reset(true);
        designer.NewDocument();
        designer.SetClass(dlg);
    }

    Record* Draw(int kind)
    {
        Record source;
        source.Kind = short(kind);
        designer.PushUndo();
        return designer.AddControl(&source, true, false, false);
    }

    bool Rename(Record* record, const char* typed)
    {
        designer.SelectOnly(record);
        SPropertyCtrl::_SItem item;
        item.name = "NAME";
        item.text = typed;
        return designer.ApplySheetChange(&item);
    }
};

}  // namespace

TEST(VisualDialogEditor, DrawnControlsBecomeBoundObjects)
{
    Fixture f;
    PObjectDefinition* button = f.visual.FindClassDefinition("Button");
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->GetControlIndex(), KIND_BUTTON);
    Record* first = f.Draw(KIND_BUTTON);
    Record* second = f.Draw(KIND_BUTTON);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(Text(first->Name), "m_button");
    EXPECT_EQ(Text(second->Name), "m_button1");
    PVisualObj* one = f.dlg->FindBoundObject(first->Id);
    PVisualObj* two = f.dlg->FindBoundObject(second->Id);
    ASSERT_TRUE(one && two);
    EXPECT_EQ(Text(one->GetName()), "m_button");
    EXPECT_EQ(one->GetNumber(), 2u);
    EXPECT_EQ(two->GetNumber(), 3u);
    EXPECT_EQ(f.designer.GetUndoCount(), 0);
    EXPECT_EQ(f.designer.FindObject(f.designer.GetDialogRecord()), f.dlg->GetDialogObject());

    // A kind no class stands for gets no object and is not placed.
    const int count = f.designer.GetControlCount();
    Record source;
    source.Kind = short(KIND_COUNT + 5);
    EXPECT_EQ(f.designer.AddControl(&source, true, false, false), nullptr);
    EXPECT_EQ(f.designer.GetControlCount(), count);
}

TEST(VisualDialogEditor, RenamesFollowTheObjectRules)
{
    Fixture f;
    Record* first = f.Draw(KIND_BUTTON);
    Record* second = f.Draw(KIND_BUTTON);
    ASSERT_TRUE(first && second);
    PVisualObj* one = f.dlg->FindBoundObject(first->Id);
    struct Case
    {
        const char* typed;
        const char* name;
    };
    const Case cases[] = {
        {"Start", "m_Start"},
        {"ok", "m_ok"},
        // Taken (by the other control, or the own name in other case) or
        // malformed: a fresh name from the class.
        {"m_button1", "m_button"},
        {"m_BUTTON", "m_button2"},
        {"a b", "m_button"},
    };
    for (const Case& c : cases) {
        f.designer.PushUndo();
        EXPECT_TRUE(f.Rename(first, c.typed)) << c.typed;
        EXPECT_EQ(Text(first->Name), c.name) << c.typed;
        EXPECT_EQ(Text(one->GetName()), c.name) << c.typed;
        EXPECT_EQ(f.designer.GetUndoCount(), 0) << c.typed;
    }
}

TEST(VisualDialogEditor, ControlsInUseStay)
{
    Fixture f;
    Record* used = f.Draw(KIND_BUTTON);
    Record* idle = f.Draw(KIND_BUTTON);
    ASSERT_TRUE(used && idle);
    PVisualObj* object = f.dlg->FindBoundObject(used->Id);
    f.host.acceptRoutine = true;
    f.host.routineAnswer.returnClass = "Void";
    PVisualRou* routine = f.visual.CreateFunction(f.dlg);
    ASSERT_TRUE(routine);
    SStringArray lines;
    lines.Add("@ User");
    lines.Add("m_button.SetCaption(\"x\")");
    ASSERT_TRUE(f.visual.RebuildCode(f.dlg, nullptr, routine, lines));

    f.designer.PushUndo();
    EXPECT_FALSE(f.designer.RemoveControl(used, true));
    EXPECT_EQ(f.dlg->FindBoundObject(used->Id), object);
    EXPECT_EQ(f.designer.GetControlCount(), 2);
    EXPECT_NE(f.host.messages.GetCount(), 0);
    const int idleId = idle->Id;
    EXPECT_TRUE(f.designer.RemoveControl(idle, true));
    EXPECT_EQ(f.dlg->FindBoundObject(idleId), nullptr);
    EXPECT_EQ(f.designer.GetControlCount(), 1);
    EXPECT_EQ(f.designer.GetUndoCount(), 0);
}

TEST(VisualDialogEditor, ContextMenuListsTheObjectsEvents)
{
    Fixture f;
    Record* button = f.Draw(KIND_BUTTON);
    ASSERT_TRUE(button);
    f.designer.GetEventsMenu().CreatePopup(nullptr);
    SMenu menu;
    menu.CreatePopup(nullptr);
    f.designer.OnContextMenu(&menu, button);
    PObjectDefinition* cls = f.visual.FindClassDefinition("Button");
    int events = 0;
    for (int row = 0; row < cls->GetFunctionCount(); ++row)
        events += cls->GetFunctionKind(row) == 2 ? 1 : 0;
    ASSERT_GT(events, 0);
    EXPECT_EQ(f.designer.GetEventsMenu().GetItemCount(), events);
    EXPECT_EQ(menu.GetItemCount(), 2);  // the separator and "Events"
    EXPECT_EQ(f.designer.GetEventsObject(), f.dlg->FindBoundObject(button->Id));

    // The dialog frame lists the Dialog class's events.
    SMenu frameMenu;
    frameMenu.CreatePopup(nullptr);
    f.designer.OnContextMenu(&frameMenu, f.designer.GetDialogRecord());
    EXPECT_EQ(f.designer.GetEventsObject(), f.dlg->GetDialogObject());
    EXPECT_GT(f.designer.GetEventsMenu().GetItemCount(), 0);
    // No control under the mouse: nothing added.
    SMenu empty;
    empty.CreatePopup(nullptr);
    f.designer.OnContextMenu(&empty, nullptr);
    EXPECT_EQ(empty.GetItemCount(), 0);
}

namespace {

std::string DialogText(PVisualDlg* dlg)
{
    SFileMem& text = dlg->GetDialogText();
    return std::string(text.GetData() ? text.GetData() : "", size_t(text.GetSize()));
}

}  // namespace

// The designer as the document shows it on a class's dialog page: the
// class's dialog read in, drawn controls bound, the edit commands the
// designer's, an event opening its handler, and the dialog written back
// into the class when the page is left, read back after a reopen.
TEST(VisualDialogEditor, DialogPageOfTheDocumentWindow)
{
    InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
    {
        const std::string res = testpaths::TempDir() + "\\visualpage\\";
        SDisk disk;
        disk.DeleteFolder((res + "vcg").c_str(), true);
        ASSERT_TRUE(disk.CreateFolder((res + "vcg").c_str(), true));
        RecordingVisualHost host(res.c_str());
        PVisual visual(&host);
        visual.SetClockYear(2026);
        PVisualDlg* dlg = visual.CreateClass();
        ASSERT_NE(dlg, nullptr);
        visual.SetDesigner(PVisualDialogEditor::Make(nullptr, &visual));
        RecordingWnd parent;
        RECT box = {0, 0, 640, 480};
        ASSERT_TRUE(parent.Create(WS_POPUP | WS_VISIBLE, "page", 0, &box, nullptr, nullptr, 0, nullptr));
        ASSERT_TRUE(visual.CreateChild(WS_CHILD | WS_VISIBLE, 0, &box, parent.GetHandle(), 1));
        auto* designer = static_cast<PVisualDialogEditor*>(visual.GetDesigner());
        ASSERT_NE(designer->GetHandle(), nullptr);
        EXPECT_EQ(GetParent(designer->GetHandle()), visual.GetHandle());

        visual.Show(dlg, nullptr, nullptr, true);
        ASSERT_TRUE(visual.IsDialogPageShown());
        EXPECT_EQ(designer->GetClass(), dlg);
        EXPECT_TRUE(designer->IsVisible());
        EXPECT_FALSE(designer->IsDialogModified()) << "a dialog just read";

        // Two buttons drawn: m_button and m_button1, members 2 and 3.
        Record* first = nullptr;
        Record* second = nullptr;
        for (Record** made : {&first, &second}) {
            Record source;
            source.Kind = short(KIND_BUTTON);
            designer->PushUndo();
            *made = designer->AddControl(&source, true, false, false);
            ASSERT_NE(*made, nullptr);
            EXPECT_EQ(designer->GetUndoCount(), 0);
        }
        EXPECT_EQ(Text(first->Name), "m_button");
        EXPECT_EQ(Text(second->Name), "m_button1");
        EXPECT_EQ(dlg->FindBoundObject(first->Id)->GetNumber(), 2u);
        EXPECT_EQ(dlg->FindBoundObject(second->Id)->GetNumber(), 3u);
        // A rename.
        designer->SelectOnly(first);
        SPropertyCtrl::_SItem item;
        item.name = "NAME";
        item.text = "Start";
        designer->PushUndo();
        EXPECT_TRUE(designer->ApplySheetChange(&item));
        EXPECT_EQ(Text(first->Name), "m_Start");
        EXPECT_EQ(designer->GetUndoCount(), 0);
        // Deletion refused while a line uses the object.
        host.acceptRoutine = true;
        host.routineAnswer.returnClass = "Void";
        PVisualRou* routine = visual.CreateFunction(dlg);
        ASSERT_NE(routine, nullptr);
        SStringArray lines;
        lines.Add("@ User");
        lines.Add("m_button1.SetCaption(\"x\")");
        ASSERT_TRUE(visual.RebuildCode(dlg, nullptr, routine, lines));
        EXPECT_FALSE(designer->RemoveControl(second, true));
        EXPECT_EQ(designer->GetControlCount(), 2);
        EXPECT_NE(dlg->FindBoundObject(second->Id), nullptr);

        // Ctrl+Z on the page is the designer's: its step goes, the
        // routine's list stays.
        const int secondId = second->Id;
        routine->PushUndo();
        designer->PushUndo();
        visual.OnUndo();
        EXPECT_EQ(designer->GetUndoCount(), 0);
        EXPECT_EQ(routine->GetUndoCount(), 1);
        // The undo made the controls again from its snapshot: the old
        // records are gone, the button is found anew.
        second = designer->FindControlById(secondId);
        ASSERT_NE(second, nullptr);

        // The Events menu opens the button's handler in the routine view.
        SMenu menu;
        menu.CreatePopup(nullptr);
        designer->OnContextMenu(&menu, second);
        PObjectDefinition* button = visual.FindClassDefinition("Button");
        int row = -1;
        for (int r = 0; r < button->GetFunctionCount() && row < 0; ++r) {
            if (button->GetFunctionKind(r) == ROW_EVENT)
                row = r;
        }
        ASSERT_GE(row, 0);
        const std::string event = Text(button->GetFunctionName(row));
        SendMessageA(designer->GetHandle(), SCM_MENU, 0, PVisualDialogEditor::kFirstEventCommand + row);
        ASSERT_NE(visual.GetCurrentRoutine(), nullptr);
        EXPECT_EQ(Text(visual.GetCurrentRoutine()->GetName()), event);
        EXPECT_EQ(visual.GetCurrentObject(), dlg->FindBoundObject(second->Id));
        EXPECT_FALSE(visual.IsDialogPageShown());
        EXPECT_FALSE(designer->IsVisible());
        // Leaving the page wrote the dialog back into the class.
        const std::string written = DialogText(dlg);
        EXPECT_NE(written.find("m_Start"), std::string::npos);
        EXPECT_NE(written.find("m_button1"), std::string::npos);
        EXPECT_GT(host.changes, 0);

        // Stored and reopened: the page reads the same controls.
        SFileMem document;
        ASSERT_TRUE(visual.Store(&document));
        RecordingVisualHost host2(res.c_str());
        PVisual reopened(&host2);
        document.Seek(0);
        ASSERT_TRUE(reopened.Load(&document));
        PVisualDlg* again = reopened.FindClass(Text(dlg->GetName()).c_str());
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(DialogText(again), written);
        reopened.SetDesigner(PVisualDialogEditor::Make(nullptr, &reopened));
        ASSERT_TRUE(reopened.CreateChild(WS_CHILD | WS_VISIBLE, 0, &box, parent.GetHandle(), 2));
        reopened.Show(again, nullptr, nullptr, true);
        auto* designer2 = static_cast<PVisualDialogEditor*>(reopened.GetDesigner());
        ASSERT_NE(designer2->FindControlByName("m_Start"), nullptr);
        ASSERT_NE(designer2->FindControlByName("m_button1"), nullptr);
        EXPECT_EQ(designer2->GetControlCount(), 2);
        EXPECT_FALSE(designer2->IsDialogModified());
        reopened.Destroy();
        visual.Destroy();
        parent.Destroy();
    }
    UninitSdk();
}

// The visual designer's toolbox takes the strips in group order as the
// dialog editor's does: each button shows its own tile (the controls'
// strip on the controls, not the dialog commands').
TEST(VisualDialogEditor, TheToolboxShowsEachGroupsStrip)
{
    InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
    {
        Fixture f;
        RECT box = {40, 40, 640, 540};
        RECT side = {660, 40, 860, 540};
        SWnd page, sheet, tools;
        ASSERT_TRUE(page.Create(WS_POPUP | WS_VISIBLE, "page", 0, &box, nullptr, nullptr, 0, nullptr));
        ASSERT_TRUE(tools.Create(WS_POPUP | WS_VISIBLE, "tools", 0, &side, nullptr, nullptr, 0, nullptr));
        ASSERT_TRUE(f.designer.CreateChild(WS_CHILD | WS_VISIBLE, 0, &box, page.GetHandle(), 1));
        f.designer.SetPaneHosts(nullptr, tools.GetHandle());
        f.designer.ShowPanes(true);
        ASSERT_NE(f.designer.GetToolbox(), nullptr);
        EXPECT_GE(toolboxprobe::ExpectEveryButtonShowsItsTile(f.designer.GetToolbox(), "visual-toolbox.png"), 36)
            << "the controls group at least";
        f.designer.Destroy();
        tools.Destroy();
        page.Destroy();
    }
    UninitSdk();
}
