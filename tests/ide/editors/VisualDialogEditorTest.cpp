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
#include "VisualHost.h"

namespace {

using Record = SDialogEditor::_SCtrl;

std::string Text(const SString& text)
{
    return text.GetBuffer() ? text.GetBuffer() : "";
}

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
