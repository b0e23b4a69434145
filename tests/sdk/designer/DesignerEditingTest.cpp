// The designer edited by real input: toolbox clicks, placing, dragging with
// and without the grid, the rubber band, the keyboard, and the saved result.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <string>

#include "DesignerFiles.h"
#include "DesignerWindow.h"
#include "TestPaths.h"

using namespace designerinput;

namespace {

std::string Str(const SString& text) { return text.GetBuffer() ? text.GetBuffer() : ""; }

POINT Middle(const POINT& a, int dx, int dy)
{
    POINT p = {a.x + dx, a.y + dy};
    return p;
}

}  // namespace

// Wine here leaves Ctrl out of the key state that the button messages of
// SendInput clicks see, so a Ctrl+click comes as messages that say so.
void DesignerWindowTest::CtrlClick(int x, int y)
{
    POINT p = designer.DialogToWindow(x, y);
    PostMessageA(designer.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, MAKELPARAM(p.x, p.y));
    PostMessageA(designer.GetHandle(), WM_LBUTTONUP, MK_CONTROL, MAKELPARAM(p.x, p.y));
    PumpFor(100);
}

TEST_F(DesignerWindowTest, RealInputBuildsEditsUndoesAndSavesTheGoldenDialog)
{
    // Snapping off, a button placed at (12, 7) stays there and is not selected.
    RunSteps(Click(ToolButton(3, 1)));
    ASSERT_EQ(designer.GetStepX(false), 1) << "the snap button turns snapping off";
    RunSteps(Click(ToolButton(0, KIND_BUTTON)));
    ASSERT_EQ(designer.GetTool(), KIND_BUTTON);
    RunSteps(Click(Screen(12, 7)));
    ASSERT_EQ(designer.GetControlCount(), 1);
    Record* button = designer.GetControl(0);
    EXPECT_EQ(Str(button->Name), "BUTTON1");
    EXPECT_EQ(button->X, 12);
    EXPECT_EQ(button->Y, 7);
    EXPECT_EQ(designer.GetTool(), -1) << "placing returns to the selection tool";
    ASSERT_EQ(designer.GetSelectedCount(), 1);
    EXPECT_EQ(designer.GetSelected(0), designer.GetDialogRecord()) << "the new control is not selected";

    // With the grid a drag by (9, 4) lands on (20, 10); Ctrl at the release
    // gives single pixels: (21, 11).
    RunSteps(Click(ToolButton(3, 1)));
    ASSERT_EQ(designer.GetStepX(false), 5);
    POINT inside = Screen(button->X + 10, button->Y + 8);
    RunSteps(Drag(inside, Middle(inside, 9, 4), false));
    EXPECT_EQ(button->X, 20);
    EXPECT_EQ(button->Y, 10);
    EXPECT_EQ(designer.GetSelected(0), button) << "a press on a control selects it";
    RunSteps(Chord(VK_CONTROL, 'Z'));
    button = designer.GetControl(0);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->X, 12) << "Ctrl+Z takes the move back";
    EXPECT_EQ(button->Y, 7);
    inside = Screen(button->X + 10, button->Y + 8);
    RunSteps(Drag(inside, Middle(inside, 9, 4), true));
    EXPECT_EQ(button->X, 21);
    EXPECT_EQ(button->Y, 11);

    // A band over part of the button selects nothing: the dialog stays.
    RunSteps(Drag(Screen(300, 200), Screen(50, 20), false));
    ASSERT_EQ(designer.GetSelectedCount(), 1);
    EXPECT_EQ(designer.GetSelected(0), designer.GetDialogRecord());
    EXPECT_EQ(button->X, 21) << "a band moves nothing";

    // A check box placed on the grid, then Tab goes round the controls.
    RunSteps(Click(ToolButton(0, KIND_CHECK)));
    RunSteps(Click(Screen(102, 103)));
    ASSERT_EQ(designer.GetControlCount(), 2);
    Record* check = designer.GetControl(1);
    EXPECT_EQ(check->X, 100);
    EXPECT_EQ(check->Y, 100);
    RunSteps({Press(VK_TAB)});
    EXPECT_EQ(designer.GetSelected(0), button) << "Tab from the dialog selects the first control";
    RunSteps({Press(VK_TAB)});
    EXPECT_EQ(designer.GetSelected(0), check);
    RunSteps({Press(VK_TAB)});
    EXPECT_EQ(designer.GetSelected(0), button) << "Tab wraps round";

    // Shift+arrows size by one grid step; plain arrows move.
    short width = button->Width, height = button->Height;
    RunSteps(Join({Chord(VK_SHIFT, VK_RIGHT), Chord(VK_SHIFT, VK_DOWN)}));
    EXPECT_EQ(button->Width, width + 5);
    EXPECT_EQ(button->Height, height + 5);
    RunSteps({Press(VK_LEFT)});
    EXPECT_EQ(button->X, 16);

    std::string saved = SaveText(designer);
    std::string golden = ReadFixture("designed.dlg");
    if (saved != golden) {
        std::ofstream out(testpaths::TempDir() + "designed.dlg", std::ios::binary);
        out << saved;
    }
    EXPECT_EQ(saved, golden) << "the designed dialog differs from the golden file (written to the temp folder)";
}

TEST_F(DesignerWindowTest, CtrlClicksHandlesAndLockedControls)
{
    Record* a = Add(KIND_BUTTON, 20, 20, 80, 24);
    Record* b = Add(KIND_BUTTON, 20, 80, 80, 24);
    Record* c = Add(KIND_BUTTON, 20, 140, 80, 24);
    ASSERT_TRUE(a && b && c);
    // Ctrl+click on a control while the dialog is selected replaces the
    // dialog and makes the control the reference.
    CtrlClick(30, 30);
    ASSERT_EQ(designer.GetSelectedCount(), 1);
    EXPECT_EQ(designer.GetSelected(0), a);
    CtrlClick(30, 90);
    CtrlClick(30, 150);
    ASSERT_EQ(designer.GetSelectedCount(), 3);
    EXPECT_EQ(designer.GetSelected(0), c) << "the last Ctrl+click is the reference";
    // Ctrl+click on a selected control deselects it without dragging.
    CtrlClick(30, 90);
    EXPECT_EQ(designer.GetSelectedCount(), 2);
    EXPECT_EQ(b->X, 20);
    // A drag on the bottom-right handle of the reference leaves it alone
    // selected and sizes it.
    RECT handle = c->GetHandleRect(7);
    POINT grip = Screen(handle.left + 3, handle.top + 3);
    RunSteps(Drag(grip, Middle(grip, 20, 10), false));
    ASSERT_EQ(designer.GetSelectedCount(), 1);
    EXPECT_EQ(designer.GetSelected(0), c);
    EXPECT_EQ(c->Width, 100);
    EXPECT_EQ(c->Height, 30) << "the bottom edge rounds down to the grid";
    // Locked controls do not move with the mouse or the keys.
    c->IsLocked = 1;
    POINT inside = Screen(30, 150);
    RunSteps(Drag(inside, Middle(inside, 25, 25), false));
    RunSteps({Press(VK_RIGHT)});
    EXPECT_EQ(c->X, 20);
    EXPECT_EQ(c->Y, 140);
    // Shift+Up on a control 12 high with a step of 5 gives 7, then stays.
    b->Height = 12;
    designer.SelectOnly(b);
    RunSteps(Join({Chord(VK_SHIFT, VK_UP), Chord(VK_SHIFT, VK_UP)}));
    EXPECT_EQ(b->Height, 7);
    // Delete removes what is selected.
    designer.SelectOnly(a);
    RunSteps({Press(VK_DELETE)});
    EXPECT_EQ(designer.GetControlCount(), 2);
    EXPECT_EQ(designer.FindControlByName(Str(a->Name).c_str()), nullptr);
}

TEST_F(DesignerWindowTest, HitTestSkipsGroupInsidesAndHiddenPages)
{
    Record* under = Add(KIND_BUTTON, 40, 60, 40, 20);
    Record* group = Add(KIND_GROUP, 20, 20, 200, 150);
    Record* combo = Add(KIND_COMBO, 300, 20, 100, 200);
    ASSERT_TRUE(under && group && combo);
    combo->Style |= 0x2;
    designer.ComputeLayout();
    auto at = [&](int x, int y) { return designer.HitTest(designer.DialogToWindow(x, y)); };
    EXPECT_EQ(at(22, 100), group) << "on the frame";
    EXPECT_EQ(at(50, 65), under) << "inside the frame, the control below";
    EXPECT_EQ(at(150, 100), designer.GetDialogRecord()) << "inside the frame, nothing below";
    EXPECT_EQ(at(310, 30), combo);
    EXPECT_EQ(at(310, 60), designer.GetDialogRecord()) << "a drop-down combo is 24 high to the mouse";
    EXPECT_EQ(at(1000, 1000), nullptr);
    Record* tab = Add(KIND_TAB, 450, 20, 100, 100);
    ASSERT_TRUE(tab);
    tab->SetProperty("TAB_CONTENT", "A|B");
    SString pairs;
    pairs.Format("1 %d ", under->Id);
    tab->SetProperty("TAB_CHILDREN_PRIVATE", pairs.GetBuffer());
    EXPECT_EQ(at(50, 65), designer.GetDialogRecord()) << "a control on an unselected page is not hit";
    designer.SelectAll();
    for (int i = 0; i < designer.GetSelectedCount(); i++)
        EXPECT_NE(designer.GetSelected(i), under) << "Select All skips hidden controls";
}

namespace {

// An owner that keeps every edit control.
class KeepingEdits : public SDialogEditor {
public:
    bool CanRemoveControl(_SCtrl* record) override { return record->Kind != KIND_EDIT; }
};

Record* AddKind(SDialogEditor& designer, int kind)
{
    Record source;
    source.Kind = short(kind);
    return designer.AddControl(&source, true, false, false);
}

}  // namespace

TEST(DesignerRemoving, OwnerRefusalsKeepControlsDeselected)
{
    KeepingEdits designer;
    designer.Reset(true);
    designer.NewDocument();
    Record* edit = AddKind(designer, KIND_EDIT);
    Record* button = AddKind(designer, KIND_BUTTON);
    Record* other = AddKind(designer, KIND_BUTTON);
    designer.Select(edit, false);
    EXPECT_FALSE(designer.RemoveControl(edit, true));
    EXPECT_EQ(designer.GetControlCount(), 3);
    EXPECT_EQ(designer.GetSelectedCount(), 0) << "a refused control stays, deselected";

    designer.Select(edit, false);
    designer.Select(button, true);
    EXPECT_FALSE(designer.DeleteSelection()) << "the first control refused cancels the delete";
    EXPECT_EQ(designer.GetControlCount(), 3);
    EXPECT_EQ(designer.GetUndoCount(), 0);

    designer.Select(button, false);
    designer.Select(edit, true);
    designer.Select(other, true);
    EXPECT_TRUE(designer.DeleteSelection());
    ASSERT_EQ(designer.GetControlCount(), 1) << "a later refusal keeps only that control";
    EXPECT_EQ(designer.GetControl(0), edit);
    EXPECT_EQ(designer.GetSelectedCount(), 0);
    EXPECT_EQ(designer.GetUndoCount(), 1);

    designer.SelectOnly(designer.GetDialogRecord());
    designer.RemoveAllControls();
    EXPECT_EQ(designer.GetControlCount(), 0);
    EXPECT_EQ(designer.GetSelected(0), designer.GetDialogRecord());
    designer.CloseDocument();
    EXPECT_FALSE(designer.IsDocumentOpen());
    EXPECT_EQ(designer.GetDialogRecord(), nullptr);
    EXPECT_EQ(designer.GetUndoCount(), 0) << "emptying the document drops the steps";
}
