/*
 * Gives the script a grid of panes divided by bars, in which each cell can hold a dialog.
 * CreateGrid sets the columns and rows; the other methods then address a pane by column and row,
 * or a whole column or row by its index. Dialogs are docked into and taken out of the window that
 * GetPane returns. The class has no events, so its tables contain methods only.
 */
#include "PObjSplitter.h"

#include "ControlClassMembers.h"
#include "ControlEventRows.h"
#include "DockedDialog.h"

namespace {

typedef PObjSplitter P;

// Cells are named column first, then row, here and in the other lists that take both. Both are
// plain integers, so a swapped pair goes unnoticed by the compiler.
const PMemberParam kAttach[] = {Param(TYPE_INTEGER, "iCol"), Param(TYPE_INTEGER, "iRow"), Param(TYPE_DIALOG, "dlg")};
const PMemberParam kCounts[] = {Param(TYPE_INTEGER, "colCount"), Param(TYPE_INTEGER, "rowCount")};
const PMemberParam kCell[] = {Param(TYPE_INTEGER, "iCol"), Param(TYPE_INTEGER, "iRow")};
// Shared by both color methods: GetColors writes into the object, SetColors reads it.
const PMemberParam kBack[] = {Param(TYPE_COLOR, "back")};
const PMemberParam kIndex[] = {Param(TYPE_INTEGER, "index")};
// The rectangle comes first because it is the output; the cell follows in cells 1 and 2.
const PMemberParam kRect[] = {Param(TYPE_RECTANGLE_ARG, "rect"), Param(TYPE_INTEGER, "iCol"),
                              Param(TYPE_INTEGER, "iRow")};
const PMemberParam kBorder[] = {Param(TYPE_INTEGER, "width"), Param(TYPE_INTEGER, "height")};
const PMemberParam kColumnWidth[] = {Param(TYPE_INTEGER, "iCol"), Param(TYPE_INTEGER, "width")};
const PMemberParam kRowHeight[] = {Param(TYPE_INTEGER, "iRow"), Param(TYPE_INTEGER, "height")};

const PMemberRow kRows[] = {
    Method("AttachItemDialog", TYPE_INTEGER, "bool", kAttach),
    Method("Create", TYPE_INTEGER, "bool", kCreateParams),
    Method("CreateGrid", TYPE_INTEGER, "bool", kCounts),
    Method("Destroy", TYPE_VOID),
    Method("DestroyGrid", TYPE_VOID),
    Method("DetachItemDialog", TYPE_INTEGER, "bool", kCell),
    Method("GetBorderHeight", TYPE_INTEGER),
    Method("GetBorderWidth", TYPE_INTEGER),
    Method("GetColors", TYPE_INTEGER, "bool", kBack),
    Method("GetColumnCount", TYPE_INTEGER),
    Method("GetColumnWidth", TYPE_INTEGER, nullptr, kIndex),
    Method("GetItemClientRect", TYPE_INTEGER, "bool", kRect),
    Method("GetItemCount", TYPE_INTEGER),
    Method("GetItemRect", TYPE_INTEGER, "bool", kRect),
    Method("GetRowCount", TYPE_INTEGER),
    Method("GetRowHeight", TYPE_INTEGER, nullptr, kIndex),
    Method("SetBorderSize", TYPE_VOID, nullptr, kBorder),
    Method("SetColors", TYPE_VOID, nullptr, kBack),
    Method("SetColumnWidth", TYPE_VOID, nullptr, kColumnWidth),
    Method("SetRowHeight", TYPE_VOID, nullptr, kRowHeight),
};
static_assert(sizeof(kRows) / sizeof(kRows[0]) == P::MEMBER_COUNT, "one row per member");

bool AttachItemDialog(P& self, ArgCell* args, void** result)
{
    // Without a dialog window the handler stops before it looks up a pane and writes no result.
    // What it returns is then up to DialogWindowArg, which can turn ok to false to make the call
    // itself fail.
    bool ok = true;
    SWnd* dialog = DialogWindowArg(self, args, 2, &ok);
    if (!dialog)
        return ok;
    SWnd* pane = self.Ctrl().GetPane(ArgLow32(args, 0), ArgLow32(args, 1));
    return PObject::ReturnBool(result, DockDialog(dialog, pane));
}

bool CreateGrid(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().CreateGrid(ArgLow32(args, 0), ArgLow32(args, 1)));
}

bool DestroyGrid(P& self, ArgCell* args, void** result)
{
    self.Ctrl().DestroyGrid();
    return true;
}

// The cell alone is enough: whatever is docked in its pane is taken out, so the script need not
// name the dialog again.
bool DetachItemDialog(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, UndockWindow(self.Ctrl().GetPane(ArgLow32(args, 0), ArgLow32(args, 1))));
}

// What the script calls the border is the bar between panes in the window's terms; SetBorderSize
// sets both of its measures at once, width first.
bool GetBorderHeight(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetBarHeight());
}

bool GetBorderWidth(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetBarWidth());
}

// The pane color is written into the Color object the script passed; the helper also sets the
// answer.
bool GetColors(P& self, ArgCell* args, void** result)
{
    return ColorRefToArg(self, args, 0, self.Ctrl().GetPaneColor(), result);
}

bool GetColumnCount(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetColumnCount());
}

bool GetColumnWidth(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetColumnWidth(ArgLow32(args, 0)));
}

// The pane's rectangle, or (client) the same moved to 0, 0.
template <bool Client>
bool GetItemRect(P& self, ArgCell* args, void** result)
{
    bool failed = false;
    // The rectangle is checked before the grid is asked. A missing one ends the call here, and
    // failed decides whether that counts as an error.
    if (!RequiredArg(&self, args, 0, TYPE_RECTANGLE_ARG, &failed))
        return !failed;
    RECT rect;
    int column = ArgLow32(args, 1), row = ArgLow32(args, 2);
    bool found = Client ? self.Ctrl().GetPaneClientRect(column, row, &rect)
                        : self.Ctrl().GetPaneRect(column, row, &rect);
    // For a cell that is not found rect was never filled, so the script's rectangle keeps its old
    // values and the answer is false.
    if (found)
        WriteRectArg(args, 0, rect);
    return PObject::ReturnBool(result, found);
}

bool GetItemCount(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetPaneCount());
}

bool GetRowCount(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetRowCount());
}

bool GetRowHeight(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetRowHeight(ArgLow32(args, 0)));
}

bool SetBorderSize(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SetBarSize(ArgLow32(args, 0), ArgLow32(args, 1));
    return true;
}

bool SetColors(P& self, ArgCell* args, void** result)
{
    COLORREF color;
    bool ok = true;
    // color has no value until RequiredColorRef returns true, so the pane color is set only inside
    // this branch. Otherwise the old color stays and ok tells the frame whether the call failed.
    if (RequiredColorRef(self, args, 0, &color, &ok))
        self.Ctrl().SetPaneColor(color);
    return ok;
}

bool SetColumnWidth(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SetColumnWidth(ArgLow32(args, 0), ArgLow32(args, 1));
    return true;
}

bool SetRowHeight(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SetRowHeight(ArgLow32(args, 0), ArgLow32(args, 1));
    return true;
}

// Create and Destroy are the nulls at 1 and 3. The two GetItemRect instances must not change
// places: the client one stands at GetItemClientRect, before GetItemCount.
const PControlMember<P> kHandlers[] = {
    AttachItemDialog, nullptr,         CreateGrid,         nullptr,        DestroyGrid,
    DetachItemDialog, GetBorderHeight, GetBorderWidth,     GetColors,      GetColumnCount,
    GetColumnWidth,   GetItemRect<true>, GetItemCount,     GetItemRect<false>, GetRowCount,
    GetRowHeight,     SetBorderSize,   SetColors,          SetColumnWidth, SetRowHeight,
};
// Compared with MEMBER_COUNT, not with a first event, since no event rows follow the methods.
// Adding an event would mean ending the handlers at its number, here and in kTable.
static_assert(sizeof(kHandlers) / sizeof(kHandlers[0]) == P::MEMBER_COUNT, "one handler per method");

}  // namespace

// MEMBER_COUNT stands twice, once as the number of rows and once as the number of handlers. Create
// and Destroy are named because they are not the first two members here.
template <>
const PControlClass<P>::Table PControlClass<P>::kTable = {
    "Splitter", 0x02535054, CATEGORY_CONTROLS, 26, nullptr, kRows, P::MEMBER_COUNT, kHandlers, P::MEMBER_COUNT,
    MakeControlWindow<P::_PSplitterCtrl>, CreateSdkControlNoCaption<SSplitterCtrl>, P::CREATE, P::DESTROY,
};

template class PControlClass<PObjSplitter>;
