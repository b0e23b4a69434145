/*
 * Binds the script class ExList to the list view window through tables that PControlClass takes
 * over in kTable. kRows describes the members to scripts, and kHandlers holds a function for the
 * methods; both follow the order of the enum in PObjExList, so position alone ties a name to its
 * code. A handler reads its argument cells, calls the window through Ctrl(), and stores any answer
 * through result. Its own bool is separate from that answer: it turns false when a required
 * argument fails its check. The handlers expect a window to be there, so a script calls Create
 * first.
 */
#include "PObjExList.h"

#include "ArrayArguments.h"
#include "ControlClassMembers.h"
#include "ControlColors.h"
#include "ControlEventRows.h"
#include "WindowMembers.h"

namespace {

typedef PObjExList P;

const ClassTypeCode TYPE_INTEGER_ARRAY = 0x02415249;  // ARI

// The native list view's "no colour".
const COLORREF kNoListColor = 0xFFFFFFFF;

// IntParam takes the default twice, as the text "-1" and as the value -1, so both must change
// together. The three range members share this row, and a left-out count reaches the control as
// -1.
const PMemberParam kRange[] = {Param(TYPE_INTEGER, "index"), IntParam("count", "-1", -1)};
const PMemberParam kArrange[] = {IntParam("style", "ExList.ARRANGE_DEFAULT", 0, ":ARRANGE_*")};
const PMemberParam kIndex[] = {Param(TYPE_INTEGER, "index")};
const PMemberParam kAutoSel[] = {IntParam("autoSelAfter", "false", 0, "bool")};
const PMemberParam kEnsure[] = {Param(TYPE_INTEGER, "index"), IntParam("isPartial", "false", 0, "bool")};
const PMemberParam kFind[] = {Param(TYPE_STRING, "text"), IntParam("iCol", "0", 0)};
const PMemberParam kItemList[] = {Param(TYPE_INTEGER_ARRAY, "itemList")};
const PMemberParam kColor[] = {Param(TYPE_COLOR, "color")};
// NullParam lets a script leave the colour out, which SetBackColor turns into kNoListColor.
// SetTextColor uses kColor instead, where the colour is a plain parameter.
const PMemberParam kOptionalColor[] = {NullParam(TYPE_COLOR, "color")};
const PMemberParam kXY[] = {Param(TYPE_INTEGER, "x"), Param(TYPE_INTEGER, "y")};
const PMemberParam kItemPoint[] = {Param(TYPE_INTEGER, "index"), Param(TYPE_POINT_ARG, "point")};
const PMemberParam kItemRect[] = {Param(TYPE_INTEGER, "index"), Param(TYPE_RECTANGLE_ARG, "rect")};
const PMemberParam kSpacingSmall[] = {IntParam("isSmall", "true", 1, "bool")};
const PMemberParam kItemText[] = {Param(TYPE_INTEGER, "index"), IntParam("iSub", "0", 0)};
const PMemberParam kNext[] = {IntParam("index", "0", 0)};
const PMemberParam kSubItemRect[] = {Param(TYPE_INTEGER, "index"), Param(TYPE_INTEGER, "indexSub"),
                                     Param(TYPE_RECTANGLE_ARG, "rect")};
const PMemberParam kText[] = {Param(TYPE_STRING, "text")};
// The parameters stand in the script's order, with the ones most often left out at the end.
// InsertColumn below picks them by these positions, so a moved entry needs new argument numbers
// there.
const PMemberParam kInsertColumn[] = {Param(TYPE_STRING, "name"), IntParam("width", "100", 100),
                                      IntParam("index", "-1", -1),
                                      IntParam("align", "ExList.ALIGN_LEFT", 0, ":ALIGN_*")};
// Each of the three has a default, so a script may call InsertItem with no arguments; index and
// iImage then both arrive as -1.
const PMemberParam kInsertItem[] = {TextParam(TYPE_STRING, "name", ""), IntParam("index", "-1", -1),
                                    IntParam("iImage", "-1", -1)};
const PMemberParam kColumnText[] = {Param(TYPE_INTEGER, "index"), Param(TYPE_STRING, "text")};
// The default width of -1 equals LVSCW_AUTOSIZE, the list view's code for fitting a column to its
// texts.
const PMemberParam kColumnWidth[] = {Param(TYPE_INTEGER, "index"), IntParam("width", "-1", -1)};
const PMemberParam kImageList[] = {Param(TYPE_IMAGELIST, "list"), IntParam("isSmall", "false", 0, "bool")};
const PMemberParam kItemImage[] = {Param(TYPE_INTEGER, "index"), IntParam("iImage", "-1", -1)};
const PMemberParam kSpacing[] = {Param(TYPE_INTEGER, "width"), Param(TYPE_INTEGER, "height")};
// The column comes last because it is optional, although the control takes it before the text.
const PMemberParam kSetItemText[] = {Param(TYPE_INTEGER, "index"), Param(TYPE_STRING, "text"),
                                     IntParam("iCol", "0", 0)};
const PMemberParam kSort[] = {IntParam("iCol", "0", 0), IntParam("ascending", "true", 1, "bool"),
                              IntParam("sensitive", "false", 0, "bool"), IntParam("number", "false", 0, "bool")};
const PMemberParam kKey[] = {Param(TYPE_INTEGER, "key", "Keyboard._*")};
const PMemberParam kColumn[] = {Param(TYPE_INTEGER, "iCol")};
const PMemberParam kEndEdit[] = {Param(TYPE_INTEGER, "index"), Param(TYPE_STRING, "oldtext"),
                                 Param(TYPE_STRING, "newtext")};

// The row number is the member's number in the enum, so rows may not be sorted or moved alone:
// GetSelCount stands before GetSel here because the enum has it so. All methods come before the
// first event, which lets kHandlers stop where the events begin.
const PMemberRow kRows[] = {
    Method("AddSel", TYPE_VOID, nullptr, kRange),
    Method("AdjustColumnWidth", TYPE_VOID),
    Method("ArrangeItems", TYPE_INTEGER, "bool", kArrange),
    Method("Create", TYPE_INTEGER, "bool", kCreateParams),
    Method("DeleteColumn", TYPE_INTEGER, "bool", kIndex),
    Method("DeleteItem", TYPE_INTEGER, "bool", kIndex),
    Method("DeleteSel", TYPE_INTEGER, nullptr, kAutoSel),
    Method("Destroy", TYPE_VOID),
    Method("EditItem", TYPE_INTEGER, "bool", kIndex),
    Method("EnsureVisibleItem", TYPE_INTEGER, "bool", kEnsure),
    Method("FindItem", TYPE_INTEGER, nullptr, kFind),
    Method("GetAllSel", TYPE_INTEGER, nullptr, kItemList),
    Method("GetBackColor", TYPE_INTEGER, "bool", kColor),
    Method("GetColumnCount", TYPE_INTEGER),
    Method("GetColumnText", TYPE_STRING, nullptr, kIndex),
    Method("GetColumnWidth", TYPE_INTEGER, nullptr, kIndex),
    Method("GetItemCount", TYPE_INTEGER),
    Method("GetItemCountPerPage", TYPE_INTEGER),
    Method("GetItemFromPoint", TYPE_INTEGER, nullptr, kXY),
    Method("GetItemImage", TYPE_INTEGER, nullptr, kIndex),
    Method("GetItemPoint", TYPE_INTEGER, "bool", kItemPoint),
    Method("GetItemRect", TYPE_INTEGER, "bool", kItemRect),
    Method("GetItemSpacing", TYPE_INTEGER, nullptr, kSpacingSmall),
    Method("GetItemText", TYPE_STRING, nullptr, kItemText),
    Method("GetNextItem", TYPE_INTEGER, nullptr, kNext),
    Method("GetSelCount", TYPE_INTEGER),
    Method("GetSel", TYPE_INTEGER),
    Method("GetSubItemRect", TYPE_INTEGER, "bool", kSubItemRect),
    Method("GetSubItemFromPoint", TYPE_INTEGER, nullptr, kXY),
    Method("GetTextColor", TYPE_INTEGER, "bool", kColor),
    Method("GetTextWidth", TYPE_INTEGER, nullptr, kText),
    Method("GetTopIndex", TYPE_INTEGER),
    Method("InsertColumn", TYPE_INTEGER, nullptr, kInsertColumn),
    Method("InsertItem", TYPE_INTEGER, nullptr, kInsertItem),
    Method("ResetItems", TYPE_VOID),
    Method("SetBackColor", TYPE_VOID, nullptr, kOptionalColor),
    Method("SetColumnText", TYPE_INTEGER, "bool", kColumnText),
    Method("SetColumnWidth", TYPE_INTEGER, "bool", kColumnWidth),
    Method("SetImageList", TYPE_VOID, nullptr, kImageList),
    Method("SetItemImage", TYPE_VOID, nullptr, kItemImage),
    Method("SetItemSpacing", TYPE_VOID, nullptr, kSpacing),
    Method("SetItemText", TYPE_INTEGER, "bool", kSetItemText),
    Method("SetSel", TYPE_VOID, nullptr, kIndex),
    Method("SetTextColor", TYPE_VOID, nullptr, kColor),
    Method("SortItems", TYPE_INTEGER, "bool", kSort),
    Method("SubSel", TYPE_VOID, nullptr, kRange),
    Method("ToggleItemSel", TYPE_VOID, nullptr, kRange),
    Event("OnBeginEditItem", TYPE_INTEGER, "OK CANCEL", kIndex),
    kOnButtonRow,
    Event("OnCancelEditItem", TYPE_VOID, nullptr, kIndex),
    Event("OnEndEditItem", TYPE_INTEGER, "OK CANCEL", kEndEdit),
    kOnFocusRow,
    Event("OnKey", TYPE_VOID, nullptr, kKey),
    kOnMouseEnterRow,
    kOnMouseExitRow,
    kOnMouseMoveRow,
    Event("OnSelectColumn", TYPE_VOID, nullptr, kColumn),
    Event("OnSelectItem", TYPE_VOID, nullptr, kIndex),
};
// This compares counts and nothing else. Two swapped rows still compile, and a script would then
// reach the wrong handler under each name.
static_assert(sizeof(kRows) / sizeof(kRows[0]) == P::MEMBER_COUNT, "one row per member");

bool Bool(const ArgCell* args, int i)
{
    return PObject::GetArgBool(args, i);
}

// The second value is a count, not a last index. Nothing is checked here, so an index out of range
// or the default count of -1 goes to the control as it is.
bool AddSel(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SelectRange(ArgLow32(args, 0), ArgLow32(args, 1));
    return true;
}

// A void member leaves result untouched; the true says that the call went through, not that the
// columns changed.
bool AdjustColumnWidth(P& self, ArgCell* args, void** result)
{
    self.Ctrl().AutoSizeColumns();
    return true;
}

// The ARRANGE_* constants carry the native codes, so the style needs no translation:
// ExList.ARRANGE_SNAP arrives as 5.
bool ArrangeItems(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().Arrange(ArgLow32(args, 0)));
}

bool DeleteColumn(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().DeleteColumn(ArgLow32(args, 0)));
}

bool DeleteItem(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().DeleteItem(ArgLow32(args, 0)));
}

bool DeleteSel(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().DeleteSelected(Bool(args, 0)));
}

bool EditItem(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().EditLabel(ArgLow32(args, 0)));
}

bool EnsureVisibleItem(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().EnsureVisible(ArgLow32(args, 0), Bool(args, 1)));
}

bool FindItem(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().FindItem(TextArg(args, 0), ArgLow32(args, 1)));
}

bool GetColumnCount(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetColumnCount());
}

bool GetColumnText(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Ctrl().GetColumnText(ArgLow32(args, 0)));
}

bool GetColumnWidth(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetColumnWidth(ArgLow32(args, 0)));
}

bool GetItemCount(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetItemCount());
}

bool GetItemCountPerPage(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetCountPerPage());
}

// The script gets just the item index, so null is passed in place of the extra output.
bool GetItemFromPoint(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().HitTest(ArgLow32(args, 0), ArgLow32(args, 1), nullptr));
}

bool GetItemImage(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetItemImage(ArgLow32(args, 0)));
}

bool GetItemPoint(P& self, ArgCell* args, void** result)
{
    bool failed = false;
    // The Point is checked before the control is asked. When RequiredArg gives nothing, failed
    // decides between a failed call and one that ends normally but leaves no result.
    if (!RequiredArg(&self, args, 1, TYPE_POINT_ARG, &failed))
        return !failed;
    // GetItemPosition hands back a point with no sign of success, so the member answers true for
    // an unknown index too.
    WritePointArg(args, 1, self.Ctrl().GetItemPosition(ArgLow32(args, 0)));
    return PObject::ReturnBool(result, true);
}

// A rectangle the view cannot give reads all 0; the member answers true.
bool WriteItemRect(P& self, ArgCell* args, void** result, int rectArg, int column)
{
    bool failed = false;
    if (!RequiredArg(&self, args, rectArg, TYPE_RECTANGLE_ARG, &failed))
        return !failed;
    RECT rect = {0, 0, 0, 0};
    // A negative column selects the whole item, which is how GetItemRect asks for it.
    // GetSubItemRect passes on the script's indexSub, so a script that gives -1 there gets the
    // item's rectangle as well.
    bool got = column < 0 ? self.Ctrl().GetItemRect(ArgLow32(args, 0), LVIR_BOUNDS, &rect)
                          : self.Ctrl().GetSubItemRect(ArgLow32(args, 0), column, LVIR_BOUNDS, &rect);
    // A failed call may have left something in rect; clearing it again keeps the script from
    // reading half a rectangle.
    if (!got)
        rect = {0, 0, 0, 0};
    WriteRectArg(args, rectArg, rect);
    return PObject::ReturnBool(result, true);
}

// The Rectangle is argument 1 here and argument 2 in GetSubItemRect, where indexSub stands
// between; the shared code needs the right position to check and fill it.
bool GetItemRect(P& self, ArgCell* args, void** result)
{
    return WriteItemRect(self, args, result, 1, -1);
}

bool GetItemSpacing(P& self, ArgCell* args, void** result)
{
    SIZE spacing = self.Ctrl().GetItemSpacing(Bool(args, 0));
    // Both sizes travel in one integer, the width in the low 16 bits and the height in the high
    // 16. A spacing of 75 by 80 gives 80 * 65536 + 75 = 5242955. The cast to uint32_t comes before
    // the widening because MAKELONG yields a signed LONG: a height of 32768 or more would
    // otherwise reach the script as a negative number.
    return PObject::ReturnInt(result, (int64_t)(uint32_t)MAKELONG(spacing.cx, spacing.cy));
}

bool GetItemText(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Ctrl().GetItemText(ArgLow32(args, 0), ArgLow32(args, 1)));
}

bool GetNextItem(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetNextItem(ArgLow32(args, 0)));
}

// With null in place of a list, GetSelectedItems has nothing to fill and is used for its count
// alone.
bool GetSelCount(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetSelectedItems(nullptr));
}

// Answers one item even when several are selected; GetAllSel is the member that takes a list.
bool GetSel(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetFocusedSelection());
}

bool GetSubItemRect(P& self, ArgCell* args, void** result)
{
    return WriteItemRect(self, args, result, 2, ArgLow32(args, 1));
}

// The column under the point, -1 when no item is there: what a script asks
// a sub-item hit test for (the item comes from GetItemFromPoint).
bool GetSubItemFromPoint(P& self, ArgCell* args, void** result)
{
    // Starts at -1 so that a miss which leaves column alone still answers -1. The return value of
    // the hit test is dropped, as the script wants the column.
    int column = -1;
    self.Ctrl().SubItemHitTest(ArgLow32(args, 0), ArgLow32(args, 1), nullptr, &column);
    return PObject::ReturnInt(result, column);
}

bool GetTextWidth(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetStringWidth(TextArg(args, 0)));
}

bool GetTopIndex(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetTopIndex());
}

// Maps the ALIGN_* values to list view formats: 1 is right, 2 is centre and everything else is
// left. The numbers match the native ones, but going through this choice keeps other format bits
// out, so an align of 4096 simply becomes LVCFMT_LEFT.
int ColumnFormat(int align)
{
    if (align == 1)
        return LVCFMT_RIGHT;
    return align == 2 ? LVCFMT_CENTER : LVCFMT_LEFT;
}

bool InsertColumn(P& self, ArgCell* args, void** result)
{
    // The control wants index, text, width and format, while the script gives name, width, index
    // and align. InsertColumn("Size", 80) therefore becomes InsertColumn(-1, "Size", 80,
    // LVCFMT_LEFT).
    int index = self.Ctrl().InsertColumn(ArgLow32(args, 2), TextArg(args, 0), ArgLow32(args, 1), ColumnFormat(ArgLow32(args, 3)));
    return PObject::ReturnInt(result, index);
}

bool InsertItem(P& self, ArgCell* args, void** result)
{
    // Reordered as well: the script's name is argument 0 but goes last, so InsertItem("a", 3)
    // becomes InsertItem(3, -1, "a").
    return PObject::ReturnInt(result, self.Ctrl().InsertItem(ArgLow32(args, 1), ArgLow32(args, 2), TextArg(args, 0)));
}

bool ResetItems(P& self, ArgCell* args, void** result)
{
    self.Ctrl().DeleteAllItems();
    return true;
}

bool SetBackColor(P& self, ArgCell* args, void** result)
{
    // Without a colour the list view gets its "no colour" value, and a script can so take back a
    // colour set earlier. The redraw after it makes the change show on the items already on
    // screen.
    self.Ctrl().SetBackColor(ColorRefArg(args, 0, kNoListColor));
    self.Ctrl().Redraw();
    return true;
}

bool SetColumnText(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().SetColumnText(ArgLow32(args, 0), TextArg(args, 1)));
}

bool SetColumnWidth(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().SetColumnWidth(ArgLow32(args, 0), ArgLow32(args, 1)));
}

// The view shows the list without owning it; no ImageList removes it.
bool SetImageList(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SetImageList(ImageListArg(args, 0), Bool(args, 1));
    return true;
}

bool SetItemImage(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SetItemImage(ArgLow32(args, 0), ArgLow32(args, 1));
    return true;
}

bool SetItemSpacing(P& self, ArgCell* args, void** result)
{
    // Each size is cut to its low 16 bits, the room one half of a packed LONG has. A width of
    // 70000 arrives as 4464, and -1 arrives as 65535.
    self.Ctrl().SetIconSpacing(ArgLow32(args, 0) & 0xFFFF, ArgLow32(args, 1) & 0xFFFF);
    return true;
}

bool SetItemText(P& self, ArgCell* args, void** result)
{
    // Item, column, text is the control's order, so argument 2 goes before argument 1.
    return PObject::ReturnBool(result, self.Ctrl().SetItemText(ArgLow32(args, 0), ArgLow32(args, 2), TextArg(args, 1)));
}

bool SetSel(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SetSelection(ArgLow32(args, 0));
    return true;
}

bool SetTextColor(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SetTextColor(ColorRefArg(args, 0, kNoListColor));
    self.Ctrl().Redraw();
    return true;
}

bool SortItems(P& self, ArgCell* args, void** result)
{
    // The three flags are ascending, sensitive and number, in that order. All are bool, so a swap
    // would compile unnoticed. A call without arguments is SortItems(0, true, false, false).
    bool sorted = self.Ctrl().SortItems(ArgLow32(args, 0), Bool(args, 1), Bool(args, 2), Bool(args, 3));
    return PObject::ReturnBool(result, sorted);
}

bool SubSel(P& self, ArgCell* args, void** result)
{
    self.Ctrl().DeselectRange(ArgLow32(args, 0), ArgLow32(args, 1));
    return true;
}

bool ToggleItemSel(P& self, ArgCell* args, void** result)
{
    self.Ctrl().ToggleRange(ArgLow32(args, 0), ArgLow32(args, 1));
    return true;
}

// The two null entries stand at CREATE and DESTROY, which have no handler here; kTable names these
// rows to PControlClass. They must stay, or each later handler would slip to the name before it.
const PControlMember<P> kHandlers[] = {
    AddSel,         AdjustColumnWidth,     ArrangeItems,     nullptr,         DeleteColumn,
    DeleteItem,     DeleteSel,             nullptr,          EditItem,        EnsureVisibleItem,
    FindItem,       GetAllSelMember<P>,             GetBackColorMember<P>, GetColumnCount, GetColumnText,
    GetColumnWidth, GetItemCount,          GetItemCountPerPage, GetItemFromPoint, GetItemImage,
    GetItemPoint,   GetItemRect,           GetItemSpacing,   GetItemText,     GetNextItem,
    GetSelCount,    GetSel,                GetSubItemRect,   GetSubItemFromPoint, GetTextColorMember<P>,
    GetTextWidth,   GetTopIndex,           InsertColumn,     InsertItem,      ResetItems,
    SetBackColor,   SetColumnText,         SetColumnWidth,   SetImageList,    SetItemImage,
    SetItemSpacing, SetItemText,           SetSel,           SetTextColor,    SortItems,
    SubSel,         ToggleItemSel,
};
// The first event's number equals the number of methods, 47, because the enum counts from 0 and
// lists the methods first. An event placed among the methods would break this.
static_assert(sizeof(kHandlers) / sizeof(kHandlers[0]) == P::ON_BEGIN_EDIT_ITEM, "one handler per method");

// Ties the window's own focus and mouse events to their member numbers. The other events, such as
// OnKey and OnSelectItem, are not part of this set.
const PWindowEvents kEvents = MoveEvents(P::ON_FOCUS, P::ON_MOUSE_ENTER, P::ON_MOUSE_EXIT, P::ON_MOUSE_MOVE);

struct NamedValue {
    const char* name;
    int value;
};

// The native list view's column formats and arrange codes.
const NamedValue kConstants[] = {
    {"ALIGN_LEFT", 0},      {"ALIGN_CENTER", 2}, {"ALIGN_RIGHT", 1}, {"ARRANGE_DEFAULT", 0},
    {"ARRANGE_LEFT", 1},    {"ARRANGE_TOP", 2},  {"ARRANGE_SNAP", 5},
};

}  // namespace

// Reaches PControlClass as a function pointer in kTable. Parameter hints such as ":ARRANGE_*" and
// defaults such as "ExList.ALIGN_LEFT" refer to these constants by name, so a rename has to be
// made in both places.
void PObjExList::DefineConstants(PObjectDefinition* definition)
{
    for (const NamedValue& constant : kConstants)
        definition->AddConstant(constant.name, constant.value, false, nullptr, false);
}

// Defined here rather than in the header because kEvents is local to this source file.
PObjExList::_PExListCtrl::_PExListCtrl() : PControlWindow(kEvents) {}

// The entries go by position, so one left out would shift those after it. ON_BEGIN_EDIT_ITEM
// follows kHandlers as its length, while MEMBER_COUNT is the length of kRows, events included.
template <>
const PControlClass<P>::Table PControlClass<P>::kTable = {
    "ExList", 0x02454C49, CATEGORY_CONTROLS, 8, PObjExList::DefineConstants, kRows, P::MEMBER_COUNT, kHandlers,
    P::ON_BEGIN_EDIT_ITEM, MakeControlWindow<P::_PExListCtrl>, CreateSdkControlNoCaption<SExListCtrl>, P::CREATE,
    P::DESTROY,
    RowMask<P::DELETE_SEL, P::FIND_ITEM, P::GET_ITEM_FROM_POINT, P::GET_NEXT_ITEM, P::GET_SEL,
             P::GET_SUB_ITEM_FROM_POINT, P::GET_TOP_INDEX, P::INSERT_COLUMN, P::INSERT_ITEM>(),
};

// Generates the members of PControlClass for this class here, where the tables they use are
// defined.
template class PControlClass<PObjExList>;
