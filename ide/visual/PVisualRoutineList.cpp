// The overview list: every routine that holds something, shown while
// neither a routine nor a class's dialog page is current.
#include "PVisual.h"

#include "PVisualDlg.h"
#include "PVisualObj.h"
#include "PVisualRou.h"
#include "SExListCtrl.h"
#include "STreeCtrl.h"

namespace {

const int kAnchorAll = 68;
// Only a starting width; SizeRoutineList replaces it once the rows are known.
const int kColumnWidth = 100;
// What the list and its header draw beside a text: the margins on both
// sides, and a small image with its gap in the first column.
const int kCellMargin = 14;
const int kTitleMargin = 20;
const int kImageRoom = 20;

// These values are passed to InsertItem as the row's image index, so their order matters.
enum
{
    IMAGE_FUNCTION,
    IMAGE_EVENT,
    IMAGE_HANDLER
};

}  // namespace

// Replaces an existing list. If creation fails the pointer goes back to null, which the methods
// that refresh, sort or show the list test before using it.
bool PVisual::CreateRoutineList(HWND parent, const RECT& rect)
{
    delete m_routineList;
    m_routineList = new SExListCtrl();
    const DWORD style = WS_CHILD | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_VSCROLL;
    if (!m_routineList->Create("", style, 0, &rect, parent, 0)) {
        delete m_routineList;
        m_routineList = nullptr;
        return false;
    }
    m_routineList->SetExtendedStyle(LVS_EX_FULLROWSELECT);
    m_routineList->SetAnchor(kAnchorAll);
    const char* const titles[] = {"Routine", "Class", "Member", "Objects", "Lines", ""};
    for (int i = 0; i < 6; ++i)
        m_routineList->InsertColumn(i, titles[i], kColumnWidth,
                                    i == 3 || i == 4 ? LVCFMT_CENTER : LVCFMT_LEFT);
    return true;
}

// Hidden routines and those with neither locals nor code get no row; one with locals alone is
// still listed. A null object marks a function or event of the class itself and leaves the
// "Member" cell blank.
void PVisual::AddRoutineRow(PVisualDlg* dlg, PVisualObj* object, PVisualRou* routine, int image)
{
    if (routine->IsHidden() || (routine->GetLocalCount() == 0 && routine->GetCodeCount() == 0))
        return;
    // The later cells use the index InsertItem returns, as that is where the row really went.
    const int row = m_routineList->InsertItem(m_routineList->GetItemCount(), image,
                                              TextOf(routine->GetName()));
    m_routineList->SetItemText(row, 1, TextOf(dlg->GetName()));
    m_routineList->SetItemText(row, 2, object ? TextOf(object->GetName()) : "");
    SString number;
    number.Format("%d", routine->GetLocalCount());
    m_routineList->SetItemText(row, 3, TextOf(number));
    number.Format("%d", routine->GetCodeCount());
    m_routineList->SetItemText(row, 4, TextOf(number));
}

// Rebuilds all rows from the classes, so the chosen sort order and the column widths have to be
// applied again afterwards.
void PVisual::FillRoutineList()
{
    if (!m_routineList)
        return;
    m_routineList->DeleteAllItems();
    for (int c = 0; c < m_classes.GetCount(); ++c) {
        PVisualDlg* dlg = m_classes.Get(c);
        for (int i = 0; i < dlg->GetFunctionCount(); ++i)
            AddRoutineRow(dlg, nullptr, dlg->GetFunction(i), IMAGE_FUNCTION);
        for (int i = 0; i < dlg->GetEventCount(); ++i)
            AddRoutineRow(dlg, nullptr, dlg->GetEvent(i), IMAGE_EVENT);
        for (int o = 0; o < dlg->GetObjectCount(); ++o) {
            PVisualObj* object = dlg->GetObjectAt(o);
            for (int h = 0; h < object->GetHandlerCount(); ++h)
                AddRoutineRow(dlg, object, object->GetHandler(h), IMAGE_HANDLER);
        }
    }
    SortRoutineList();
    SizeRoutineList();
}

void PVisual::SortRoutineList()
{
    if (!m_routineList)
        return;
    // "Objects" and "Lines" hold numbers as text; compared as text, "10" would come before "9".
    const bool numeric = m_sortColumn == 3 || m_sortColumn == 4;
    m_routineList->SortItems(m_sortColumn, m_sortAscending, false, numeric);
}

// Each column as wide as its title and its widest cell with the margins the
// list draws them with (the view's own fitting sizes to the cells alone and
// cut the titles); the last, untitled column takes what is left.
void PVisual::SizeRoutineList()
{
    if (!m_routineList)
        return;
    const int columns = m_routineList->GetColumnCount();
    const int rows = m_routineList->GetItemCount();
    for (int c = 0; c + 1 < columns; ++c) {
        // Starts from the title and grows to the widest cell. A title of 40 gives 60; a cell of 70
        // in the first column with images needs 70 + 14 + 20 = 104, so the column becomes 104.
        int width = m_routineList->GetStringWidth(TextOf(m_routineList->GetColumnText(c))) +
                    kTitleMargin;
        const int image = c == 0 && m_routineList->GetImageList(true) ? kImageRoom : 0;
        for (int r = 0; r < rows; ++r) {
            const int cell = m_routineList->GetStringWidth(TextOf(m_routineList->GetItemText(r, c)));
            if (cell + kCellMargin + image > width)
                width = cell + kCellMargin + image;
        }
        m_routineList->SetColumnWidth(c, width);
    }
    if (columns > 0)
        m_routineList->SetColumnWidth(columns - 1, -1);
}

// A click on the column already sorted by reverses the order, while another column starts
// ascending. The untitled column 5 is ignored.
void PVisual::OnRoutineListColumn(int column)
{
    if (column < 0 || column > 4)
        return;
    m_sortAscending = column == m_sortColumn ? !m_sortAscending : true;
    m_sortColumn = column;
    SortRoutineList();
}

void PVisual::ShowRoutineList(bool shown)
{
    if (!m_routineList)
        return;
    // Filling happens on each showing and before the window appears, so routines changed while the
    // list was hidden are up to date.
    if (shown)
        FillRoutineList();
    m_routineList->ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

void PVisual::OnRoutineListActivate(int row)
{
    if (!m_routineList || row < 0 || row >= m_routineList->GetItemCount())
        return;
    // Sorting breaks any link between row number and routine order, so the routine is found again
    // by the texts in the row: class, member and name. These cells must therefore hold the plain
    // names written by AddRoutineRow.
    GoToRoutine(TextOf(m_routineList->GetItemText(row, 1)), TextOf(m_routineList->GetItemText(row, 2)),
                TextOf(m_routineList->GetItemText(row, 0)));
}

// Returns false only when no routine matches the three names; otherwise it goes there through the
// tree if the routine has an item, or shows it directly.
bool PVisual::GoToRoutine(const char* className, const char* objectName, const char* routineName)
{
    PVisualRou* routine = FindRoutine(className, objectName, routineName);
    if (!routine)
        return false;
    STreeCtrl* tree = GetTree();
    if (tree && routine->GetItem()) {
        // The counter is raised just for SelectItem and lowered again before OnTreeSelect, which
        // is called directly so that the move does not hang on the tree's own notification.
        ++m_treeRefreshing;
        tree->SelectItem(routine->GetItem());
        --m_treeRefreshing;
        OnTreeSelect(routine->GetItem(), GetItemKind(routine->GetItem()));
        return true;
    }
    // Without a tree or an item there is nothing to select, so the owner is looked up to give Show
    // the class and object it takes.
    PVisualDlg* dlg = nullptr;
    PVisualObj* object = nullptr;
    FindRoutineOwner(routine, &dlg, &object);
    Show(dlg, object, routine, false);
    return true;
}
