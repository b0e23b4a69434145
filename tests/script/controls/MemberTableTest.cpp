// The member tables of the dialog and control classes: the row of a member
// is its number in stored programs, so the order is part of the format.
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "PObjButton.h"
#include "PObjControl.h"
#include "PObjDialog.h"
#include "PObjWindow.h"
#include "PObjectDefinition.h"

namespace {

// Methods in alphabetical order (letter case ignored) before the events,
// which are alphabetical too; the exceptions are named.
void ExpectOrdered(const char* cls, const PMemberRow* rows, int count, int firstEvent,
                   const char* before = nullptr, const char* after = nullptr)
{
    for (int i = 1; i < count; i++) {
        EXPECT_EQ(i >= firstEvent ? ROW_EVENT : ROW_FUNCTION, rows[i].kind) << cls << " row " << i;
        if (i == firstEvent)
            continue;
        bool exception = before && strcmp(rows[i - 1].name, before) == 0 && strcmp(rows[i].name, after) == 0;
        if (!exception) {
            EXPECT_LT(_stricmp(rows[i - 1].name, rows[i].name), 0) << cls << ": " << rows[i - 1].name
                                                                   << " before " << rows[i].name;
        }
    }
}

TEST(ControlMemberTables, RowsAreInTheirStoredOrder)
{
    ExpectOrdered("Control", PObjControl::GetMembers(), PObjControl::GetMemberCount(), 54, "SetFont",
                  "SetFocus");
    ExpectOrdered("Dialog", PObjDialog::GetMembers(), PObjDialog::GetMemberCount(), 111);
    ExpectOrdered("Button", PObjButton::GetMembers(), PObjButton::GetMemberCount(), 2);
    ExpectOrdered("Window", PObjWindow::GetMembers(), PObjWindow::GetMemberCount(), 7);
}

TEST(ControlMemberTables, EventNumbersMatchTheirRows)
{
    struct Case {
        const PMemberRow* rows;
        int row;
        const char* name;
    };
    const Case cases[] = {
        {PObjDialog::GetMembers(), PObjDialog::ON_BEGIN_MOVE_WITH_MOUSE, "OnBeginMoveWithMouse"},
        {PObjDialog::GetMembers(), PObjDialog::ON_LOAD, "OnLoad"},
        {PObjDialog::GetMembers(), PObjDialog::ON_TIMER, "OnTimer"},
        {PObjButton::GetMembers(), PObjButton::ON_CLICK, "OnClick"},
        {PObjButton::GetMembers(), PObjButton::ON_MOUSE_MOVE, "OnMouseMove"},
        {PObjWindow::GetMembers(), PObjWindow::ON_DRAW, "OnDraw"},
        {PObjWindow::GetMembers(), PObjWindow::ON_MOUSE_MOVE, "OnMouseMove"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.name, c.rows[c.row].name) << "row " << c.row;
    EXPECT_EQ(138, PObjDialog::GetMemberCount());
    EXPECT_EQ(8, PObjButton::GetMemberCount());
    EXPECT_EQ(13, PObjWindow::GetMemberCount());
}

}  // namespace
