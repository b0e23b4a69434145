// The designer's layout commands as one table: positions after each
// alignment, spacing and size command, and the list order after the order
// commands.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "SDialogEditor.h"

namespace {

using Record = SDialogEditor::_SCtrl;

// Position and size in dialog units as stored in a record, so the right edge is x + w and the
// bottom edge is y + h.
struct Box {
    int x, y, w, h;
};

// One Align call with its outcome. The first entry of selected is the reference control that edges
// and sizes are taken from.
struct AlignCase {
    const char* name;
    int command;
    std::vector<Box> boxes;     // the controls, in list order
    std::vector<int> selected;  // list indexes in selection order
    bool result;
    // This covers unselected controls too. The comparison runs over this list, so a control left
    // out of it would go unchecked.
    std::vector<Box> expected;
};

// Right edges: the reference ends at 0 + 50, so a width of 20 starts at 30. Centring moves the
// selection as one block: 10 to 110 becomes 210 to 310, keeping the offset of 50. Even gaps sort
// by position and repeat the first gap: 0 to 20 and 30 to 40 leave 10, so the third control goes
// to 50. Saturation: a bottom edge of -31990 less a height of 30000 is -61990, which is held at
// -32768.
const AlignCase kAlignCases[] = {
    {"left to the reference", 0, {{30, 0, 10, 10}, {10, 20, 10, 10}, {50, 40, 10, 10}}, {0, 1, 2}, true,
     {{30, 0, 10, 10}, {30, 20, 10, 10}, {30, 40, 10, 10}}},
    {"left with one control", 0, {{30, 0, 10, 10}, {10, 20, 10, 10}}, {1}, true,
     {{30, 0, 10, 10}, {10, 20, 10, 10}}},
    {"right edges", 1, {{0, 0, 50, 10}, {0, 20, 20, 10}}, {0, 1}, true, {{0, 0, 50, 10}, {30, 20, 20, 10}}},
    {"top edges", 2, {{0, 15, 10, 10}, {20, 40, 10, 10}}, {0, 1}, true, {{0, 15, 10, 10}, {20, 15, 10, 10}}},
    {"bottom edges", 3, {{0, 10, 10, 30}, {20, 0, 10, 10}}, {0, 1}, true, {{0, 10, 10, 30}, {20, 30, 10, 10}}},
    {"centre across", 4, {{10, 0, 50, 10}, {60, 30, 50, 10}}, {0, 1}, true,
     {{210, 0, 50, 10}, {260, 30, 50, 10}}},
    {"centre down", 5, {{0, 0, 10, 40}}, {0}, true, {{0, 150, 10, 40}}},
    {"even gaps across, any order", 6, {{100, 0, 10, 10}, {0, 0, 20, 10}, {30, 0, 10, 10}}, {0, 2, 1}, true,
     {{50, 0, 10, 10}, {0, 0, 20, 10}, {30, 0, 10, 10}}},
    {"even gaps need three", 6, {{0, 0, 20, 10}, {30, 0, 10, 10}}, {0, 1}, false,
     {{0, 0, 20, 10}, {30, 0, 10, 10}}},
    {"even gaps down", 7, {{0, 0, 10, 10}, {0, 15, 10, 10}, {0, 90, 10, 10}}, {2, 1, 0}, true,
     {{0, 0, 10, 10}, {0, 15, 10, 10}, {0, 30, 10, 10}}},
    {"no gaps across", 8, {{0, 0, 20, 10}, {30, 0, 10, 10}, {100, 0, 10, 10}}, {1, 0, 2}, true,
     {{0, 0, 20, 10}, {20, 0, 10, 10}, {30, 0, 10, 10}}},
    {"no gaps down need two", 9, {{0, 0, 10, 10}}, {0}, false, {{0, 0, 10, 10}}},
    {"no gaps down", 9, {{0, 50, 10, 10}, {0, 0, 10, 20}}, {0, 1}, true, {{0, 20, 10, 10}, {0, 0, 10, 20}}},
    {"reference width", 10, {{0, 0, 100, 10}, {0, 20, 30, 40}}, {0, 1}, true, {{0, 0, 100, 10}, {0, 20, 100, 40}}},
    {"reference height", 11, {{0, 0, 100, 10}, {0, 20, 30, 40}}, {0, 1}, true, {{0, 0, 100, 10}, {0, 20, 30, 10}}},
    {"reference size", 12, {{0, 0, 100, 10}, {0, 20, 30, 40}}, {1, 0}, true, {{0, 0, 30, 40}, {0, 20, 30, 40}}},
    {"bottom edge below the 16-bit start saturates", 3, {{0, -32000, 10, 10}, {0, 0, 10, 30000}}, {0, 1}, true,
     {{0, -32000, 10, 10}, {0, -32768, 10, 30000}}},
    {"right edge beyond 16 bits saturates", 1, {{32000, 0, 30000, 10}, {0, 0, 10, 10}}, {0, 1}, true,
     {{32000, 0, 30000, 10}, {32767, 0, 10, 10}}},
    {"unknown command", 99, {{5, 5, 10, 10}, {0, 0, 10, 10}}, {0, 1}, true, {{5, 5, 10, 10}, {0, 0, 10, 10}}},
};

class LayoutTest : public testing::Test {
protected:
    void SetUp() override
    {
        designer.Reset(true);
        designer.NewDocument();
    }
    // Controls are added in box order, so list indexes match the table and names run from BUTTON1
    // in a new document. Geometry is written after the add, replacing what AddControl set. No undo
    // step may result, since OrderCommands counts steps from zero.
    void Build(const std::vector<Box>& boxes)
    {
        for (const Box& b : boxes) {
            Record source;
            source.Kind = KIND_BUTTON;
            Record* r = designer.AddControl(&source, false, false, false);
            r->X = short(b.x);
            r->Y = short(b.y);
            r->Width = short(b.w);
            r->Height = short(b.h);
        }
    }
    // The selection is emptied first, then each control is added to it, so the first index becomes
    // the reference. An empty list leaves nothing selected.
    void SelectIndexes(const std::vector<int>& indexes)
    {
        designer.Select(nullptr, false);
        for (int i : indexes)
            designer.Select(designer.GetControl(i), true);
    }
    // Every name is followed by a space, including the last, which is why the expected strings end
    // in one.
    std::string Order()
    {
        std::string names;
        for (int i = 0; i < designer.GetControlCount(); i++)
            names += std::string(designer.GetControl(i)->Name.GetBuffer()) + " ";
        return names;
    }
    SDialogEditor designer;
};

}  // namespace

TEST_F(LayoutTest, AlignmentSpacingAndSizeCommands)
{
    for (const AlignCase& c : kAlignCases) {
        designer.NewDocument();
        Build(c.boxes);
        SelectIndexes(c.selected);
        // Counted after building and selecting, so the difference below belongs to Align alone.
        int stepsBefore = designer.GetUndoCount();
        // EXPECT lets the remaining cases run after a failure, and the case name in the message
        // tells which one it was.
        EXPECT_EQ(designer.Align(c.command), c.result) << c.name;
        // This holds even for cases that return false for too few controls, and for the unknown
        // command, which returns true and moves nothing.
        EXPECT_EQ(designer.GetUndoCount(), stepsBefore + 1) << c.name << ": every command records a step";
        for (size_t i = 0; i < c.expected.size(); i++) {
            Record* r = designer.GetControl(int(i));
            const Box& want = c.expected[i];
            EXPECT_EQ(r->X, want.x) << c.name << ", control " << i;
            EXPECT_EQ(r->Y, want.y) << c.name << ", control " << i;
            EXPECT_EQ(r->Width, want.w) << c.name << ", control " << i;
            EXPECT_EQ(r->Height, want.h) << c.name << ", control " << i;
        }
    }
}

TEST_F(LayoutTest, AlignWithoutSelectionRefusesAndUndoRestoresPositions)
{
    designer.Select(nullptr, false);
    // An empty selection is refused before a step is recorded, unlike a selection that is merely
    // too small for the command.
    EXPECT_FALSE(designer.Align(0));
    EXPECT_EQ(designer.GetUndoCount(), 0);
    Build({{30, 0, 10, 10}, {10, 20, 10, 10}});
    SelectIndexes({0, 1});
    ASSERT_TRUE(designer.Align(0));
    // The second control moves from 10 to the reference's 30, and Undo must bring back both the 10
    // and the selection with its order.
    EXPECT_EQ(designer.GetControl(1)->X, 30);
    ASSERT_TRUE(designer.Undo());
    EXPECT_EQ(designer.GetControl(1)->X, 10);
    ASSERT_EQ(designer.GetSelectedCount(), 2);
    EXPECT_EQ(designer.GetSelected(0), designer.GetControl(0)) << "the reference is reselected first";
}

TEST_F(LayoutTest, OrderCommands)
{
    // The end of the list is the front. With indexes 1 and 3, front moves BUTTON2 and BUTTON4 to
    // the end. Back is given 3 before 1 and still yields BUTTON2 BUTTON4, so the moved controls
    // keep their list order, not the selection order. Forward and backward swap one control with
    // its neighbour and do nothing when two are selected.
    struct OrderCase {
        const char* name;
        // These numbers are local to this table and unrelated to the command numbers of Align.
        int command;  // 0 front, 1 back, 2 forward, 3 backward
        std::vector<int> selected;
        const char* order;
        int steps;
    } cases[] = {
        {"front", 0, {1, 3}, "BUTTON1 BUTTON3 BUTTON5 BUTTON2 BUTTON4 ", 1},
        {"back", 1, {3, 1}, "BUTTON2 BUTTON4 BUTTON1 BUTTON3 BUTTON5 ", 1},
        {"forward", 2, {1}, "BUTTON1 BUTTON3 BUTTON2 BUTTON4 BUTTON5 ", 1},
        {"forward from the end", 2, {4}, "BUTTON1 BUTTON2 BUTTON3 BUTTON4 BUTTON5 ", 0},
        {"forward with two", 2, {1, 2}, "BUTTON1 BUTTON2 BUTTON3 BUTTON4 BUTTON5 ", 0},
        {"backward", 3, {2}, "BUTTON1 BUTTON3 BUTTON2 BUTTON4 BUTTON5 ", 1},
        {"backward from the start", 3, {0}, "BUTTON1 BUTTON2 BUTTON3 BUTTON4 BUTTON5 ", 0},
        {"front with the dialog", 0, {}, "BUTTON1 BUTTON2 BUTTON3 BUTTON4 BUTTON5 ", 0},
    };
    for (const OrderCase& c : cases) {
        // A new document restarts both the names and the undo count, so each case can compare with
        // fixed names and an absolute number of steps.
        designer.NewDocument();
        Build({{0, 0, 10, 10}, {0, 0, 10, 10}, {0, 0, 10, 10}, {0, 0, 10, 10}, {0, 0, 10, 10}});
        SelectIndexes(c.selected);
        // An empty list stands for the dialog itself being selected, which has no place in the
        // control order.
        if (c.selected.empty())
            designer.Select(designer.GetDialogRecord(), false);
        if (c.command == 0)
            designer.BringToFront();
        else if (c.command == 1)
            designer.SendToBack();
        else if (c.command == 2)
            designer.MoveForward();
        else
            designer.MoveBackward();
        EXPECT_EQ(Order(), c.order) << c.name;
        // Unlike Align, an order command that changes nothing must record no step, so the cases at
        // either end of the list expect 0.
        EXPECT_EQ(designer.GetUndoCount(), c.steps) << c.name;
    }
}
