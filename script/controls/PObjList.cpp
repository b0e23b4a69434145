/*
 * Connects script calls to an owner-drawn list box. A call reaches a handler with its argument
 * cells; the handler unpacks them, calls the control through Ctrl() and stores the answer in
 * result. The bool it returns is separate: false means that the call itself failed, while an
 * ordinary miss travels in the answer. The enum in the header, kRows and kHandlers must keep one
 * order, because a member is known by its index. Handlers hold no state, and Ctrl() uses the
 * window without a test, so Create has to come first.
 */
#include "PObjList.h"

#include "ControlClassMembers.h"
#include "ControlColors.h"
#include "ControlEventRows.h"
#include "ArrayArguments.h"
#include "WindowMembers.h"

namespace {

typedef PObjList P;

const ClassTypeCode TYPE_IMAGE_LIST = 0x02494C53;     // ILS

const ClassTypeCode TYPE_INTEGER_ARRAY = 0x02415249;  // ARI

const PMemberParam kIndex[] = {Param(TYPE_INTEGER, "index")};
// The default is given twice, as text and as a number, and the two must agree: "0" beside 0 here,
// "true" beside 1 for the flags below.
const PMemberParam kFind[] = {Param(TYPE_STRING, "text"), IntParam("iStart", "0", 0)};
const PMemberParam kIntList[] = {Param(TYPE_INTEGER_ARRAY, "list")};
const PMemberParam kColor[] = {Param(TYPE_COLOR, "color")};
const PMemberParam kPoint[] = {Param(TYPE_INTEGER, "x"), Param(TYPE_INTEGER, "y")};
const PMemberParam kItemRect[] = {Param(TYPE_INTEGER, "index"), Param(TYPE_RECTANGLE_ARG, "rect")};
const PMemberParam kInsert[] = {Param(TYPE_STRING, "text"), IntParam("index", "-1", -1), IntParam("iImg", "-1", -1),
                                IntParam("iImg2", "-1", -1), IntParam("data", "0", 0)};
const PMemberParam kInsertList[] = {Param(TYPE_STRINGARRAY, "list"), IntParam("index", "-1", -1),
                                    IntParam("iImg", "-1", -1), IntParam("iImg2", "-1", -1),
                                    IntParam("data", "0", 0)};
const PMemberParam kDown[] = {IntParam("down", "true", 1, "bool")};
const PMemberParam kColors[] = {NullParam(TYPE_COLOR, "selBackr"), NullParam(TYPE_COLOR, "selText")};
const PMemberParam kImageList[] = {Param(TYPE_IMAGE_LIST, "list")};
const PMemberParam kData[] = {Param(TYPE_INTEGER, "index"), Param(TYPE_INTEGER, "data")};
const PMemberParam kImage[] = {Param(TYPE_INTEGER, "index"), Param(TYPE_INTEGER, "iImg")};
const PMemberParam kImageAlt[] = {Param(TYPE_INTEGER, "index"), Param(TYPE_INTEGER, "iImgAlt")};
const PMemberParam kItemSel[] = {Param(TYPE_INTEGER, "index"), IntParam("selected", "true", 1, "bool")};
const PMemberParam kItemText[] = {Param(TYPE_INTEGER, "index"), Param(TYPE_STRING, "text")};
const PMemberParam kRangeSel[] = {Param(TYPE_INTEGER, "iFirst"), Param(TYPE_INTEGER, "iLast"),
                                  IntParam("selected", "true", 1, "bool")};
const PMemberParam kText[] = {Param(TYPE_STRING, "text")};
const PMemberParam kTextSel[] = {Param(TYPE_STRING, "text"), IntParam("isExact", "true", 1, "bool")};
const PMemberParam kKey[] = {Param(TYPE_INTEGER, "key", "Keyboard._*")};

// The row at index n describes the member whose enum value is n, so FindItem must stay fifth
// because FIND_ITEM is 4. Methods come first and events follow from ON_BUTTON on, which lets
// kHandlers stop there.
const PMemberRow kRows[] = {
    Method("Create", TYPE_INTEGER, "bool", kCreateParams),
    Method("DeleteItem", TYPE_INTEGER, "bool", kIndex),
    Method("DeleteSel", TYPE_INTEGER),
    Method("Destroy", TYPE_VOID),
    Method("FindItem", TYPE_INTEGER, nullptr, kFind),
    Method("FindItemExact", TYPE_INTEGER, nullptr, kFind),
    Method("GetAllSel", TYPE_INTEGER, nullptr, kIntList),
    Method("GetBackColor", TYPE_INTEGER, "bool", kColor),
    Method("GetItemCount", TYPE_INTEGER),
    Method("GetItemCountPerPage", TYPE_INTEGER),
    Method("GetItemData", TYPE_INTEGER, nullptr, kIndex),
    Method("GetItemFromPoint", TYPE_INTEGER, nullptr, kPoint),
    Method("GetItemHeight", TYPE_INTEGER),
    Method("GetItemImage", TYPE_INTEGER, nullptr, kIndex),
    Method("GetItemImageAlt", TYPE_INTEGER, nullptr, kIndex),
    Method("GetItemRect", TYPE_INTEGER, "bool", kItemRect),
    Method("GetItemText", TYPE_STRING, nullptr, kIndex),
    Method("GetItemWidth", TYPE_INTEGER),
    Method("GetSelCount", TYPE_INTEGER),
    Method("GetSel", TYPE_INTEGER),
    Method("GetSelText", TYPE_STRING),
    Method("GetTextColor", TYPE_INTEGER, "bool", kColor),
    Method("GetTopIndex", TYPE_INTEGER),
    Method("InsertItem", TYPE_INTEGER, nullptr, kInsert),
    Method("InsertItems", TYPE_INTEGER, nullptr, kInsertList),
    Method("IsItemSel", TYPE_INTEGER, "bool", kIndex),
    Method("ResetItems", TYPE_VOID),
    Method("ScrollPage", TYPE_VOID, nullptr, kDown),
    Method("SetBackColor", TYPE_VOID, nullptr, kColor),
    Method("SetColors", TYPE_VOID, nullptr, kColors),
    Method("SetImageList", TYPE_VOID, nullptr, kImageList),
    Method("SetImageListAlt", TYPE_VOID, nullptr, kImageList),
    Method("SetItemData", TYPE_INTEGER, "bool", kData),
    Method("SetItemImage", TYPE_VOID, nullptr, kImage),
    Method("SetItemImageAlt", TYPE_VOID, nullptr, kImageAlt),
    Method("SetItemSel", TYPE_VOID, nullptr, kItemSel),
    Method("SetItemText", TYPE_INTEGER, "bool", kItemText),
    Method("SetRangeSel", TYPE_VOID, nullptr, kRangeSel),
    Method("SetSel", TYPE_VOID, nullptr, kIndex),
    Method("SetSelText", TYPE_VOID, nullptr, kText),
    Method("SetTextColor", TYPE_VOID, nullptr, kColor),
    Method("SetTextSel", TYPE_INTEGER, nullptr, kTextSel),
    Method("SetTopIndex", TYPE_INTEGER, "bool", kIndex),
    kOnButtonRow,
    kOnFocusRow,
    Event("OnKey", TYPE_VOID, nullptr, kKey),
    kOnMouseEnterRow,
    kOnMouseExitRow,
    kOnMouseMoveRow,
    Event("OnSelectItem", TYPE_VOID),
    Event("OnDbSelectItem", TYPE_VOID),
};
// Catches a missing or extra row, but not two rows that have changed places.
static_assert(sizeof(kRows) / sizeof(kRows[0]) == P::MEMBER_COUNT, "one row per member");

bool DeleteItem(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().RemoveItem(ArgLow32(args, 0)));
}

bool DeleteSel(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().RemoveSelected());
}

bool FindItem(P& self, ArgCell* args, void** result)
{
    // The script passes the text and then the start, the control takes the start and then the
    // text, so cell 1 is read into the first place and cell 0 into the second.
    return PObject::ReturnInt(result, self.Ctrl().FindString(ArgLow32(args, 1), TextArg(args, 0)));
}

bool FindItemExact(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().FindStringExact(ArgLow32(args, 1), TextArg(args, 0)));
}

bool SetTextColor(P& self, ArgCell* args, void** result)
{
    // The third argument of ColorRefArg is the fallback colour. GetSysColor is read at the time of
    // the call and handed over as a plain value, so a later change of the system colours does not
    // alter it.
    self.Ctrl().SetTextColor(ColorRefArg(args, 0, GetSysColor(COLOR_WINDOWTEXT)));
    self.Ctrl().Redraw();
    return true;
}

// A missing colour keeps the current one.
bool SetColors(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SetSelectionColors(ColorRefArg(args, 0, SDK_COLOR_NONE), ColorRefArg(args, 1, SDK_COLOR_NONE));
    self.Ctrl().Redraw();
    return true;
}

bool GetItemCount(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetCount());
}

bool GetItemCountPerPage(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetVisibleCount());
}

// The value comes back sign-extended from its 32 bits.
bool GetItemData(P& self, ArgCell* args, void** result)
{
    // The cast matters for values with the top bit set: 0xFFFFFFFF comes back as -1, not as
    // 4294967295, and so matches a script that stored -1.
    return PObject::ReturnInt(result, (int32_t)self.Ctrl().GetItemData(ArgLow32(args, 0)));
}

bool GetItemFromPoint(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().ItemFromPoint(ArgLow32(args, 0), ArgLow32(args, 1)));
}

bool GetItemHeight(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetItemHeight());
}

bool GetItemImage(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetItemImage(ArgLow32(args, 0)));
}

bool GetItemImageAlt(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetItemSecondImage(ArgLow32(args, 0)));
}

bool GetItemRect(P& self, ArgCell* args, void** result)
{
    bool failed = false;
    // When RequiredArg returns false the work stops, and failed tells how: if set, the handler
    // returns false; if clear, it returns true without asking the control or writing the
    // rectangle.
    if (!RequiredArg(&self, args, 1, TYPE_RECTANGLE_ARG, &failed))
        return !failed;
    RECT rect = {0, 0, 0, 0};
    // The control fills a local first, so when it refuses the index the script's rectangle keeps
    // its old values and the answer is false.
    if (!self.Ctrl().GetItemRect(ArgLow32(args, 0), &rect))
        return PObject::ReturnBool(result, false);
    WriteRectArg(args, 1, rect);
    return PObject::ReturnBool(result, true);
}

bool GetItemText(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Ctrl().GetItemText(ArgLow32(args, 0)));
}

bool GetItemWidth(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetIdealWidth());
}

bool GetSelCount(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetSelectedCount());
}

bool GetSel(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetSelection());
}

bool GetSelText(P& self, ArgCell* args, void** result)
{
    // The selected index goes straight into GetItemText with no check between, so with nothing
    // selected the text is whatever the control gives for that index.
    return ReturnText(result, self.Ctrl().GetItemText(self.Ctrl().GetSelection()));
}

bool GetTopIndex(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetTopIndex());
}

bool InsertItem(P& self, ArgCell* args, void** result)
{
    // Cells 1 and 0 change places, since the control wants the index before the text; cells 2, 3
    // and 4 follow in script order. An omitted index or image arrives as -1, omitted data as 0.
    int index = self.Ctrl().InsertItem(ArgLow32(args, 1), TextArg(args, 0), ArgLow32(args, 2), ArgLow32(args, 3), ArgLow32(args, 4));
    return PObject::ReturnInt(result, index);
}

bool InsertItems(P& self, ArgCell* args, void** result)
{
    SStringArray* texts = StringArrayArg(args, 0);
    // Without an array nothing is inserted. MissingObject then decides: on false the call itself
    // fails, otherwise the script goes on and gets -1 in place of a count.
    if (!texts) {
        if (!MissingObject(&self, 0))
            return false;
        return PObject::ReturnInt(result, -1);
    }
    int count = self.Ctrl().InsertItems(texts, ArgLow32(args, 1), ArgLow32(args, 2), ArgLow32(args, 3), ArgLow32(args, 4));
    return PObject::ReturnInt(result, count);
}

bool IsItemSel(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().IsSelected(ArgLow32(args, 0)));
}

bool ResetItems(P& self, ArgCell* args, void** result)
{
    self.Ctrl().RemoveAll();
    return true;
}

bool ScrollPage(P& self, ArgCell* args, void** result)
{
    // The row's default is true, so a ScrollPage call without an argument goes down.
    self.Ctrl().ScrollPage(PObject::GetArgBool(args, 0));
    return true;
}

// The list shows the lists without owning them; no ImageList removes one.
bool SetImageList(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SetImageList(ImageListArg(args, 0));
    return true;
}

bool SetImageListAlt(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SetSecondImageList(ImageListArg(args, 0));
    return true;
}

bool SetItemData(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().SetItemData(ArgLow32(args, 0), ArgLow32(args, 1)));
}

bool SetItemImage(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SetItemImage(ArgLow32(args, 0), ArgLow32(args, 1));
    return true;
}

bool SetItemImageAlt(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SetItemSecondImage(ArgLow32(args, 0), ArgLow32(args, 1));
    return true;
}

bool SetItemSel(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SetItemSelected(ArgLow32(args, 0), PObject::GetArgBool(args, 1));
    return true;
}

bool SetItemText(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().SetItemText(ArgLow32(args, 0), TextArg(args, 1)));
}

bool SetRangeSel(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SelectRange(ArgLow32(args, 0), ArgLow32(args, 1), PObject::GetArgBool(args, 2));
    return true;
}

bool SetSel(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SetSelection(ArgLow32(args, 0));
    return true;
}

// Nothing is selected: nothing changes.
bool SetSelText(P& self, ArgCell* args, void** result)
{
    // No test for a selection stands here: it is the control's SetItemText that turns down the
    // index GetSelection gives when there is none, and its answer is dropped because the row is
    // void.
    self.Ctrl().SetItemText(self.Ctrl().GetSelection(), TextArg(args, 0));
    return true;
}

bool SetTextSel(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().SelectString(TextArg(args, 0), PObject::GetArgBool(args, 1)));
}

bool SetTopIndex(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().SetTopIndex(ArgLow32(args, 0)));
}

// Indexed by the enum, like kRows. Slots 0 and 3 are null because CREATE and DESTROY have no
// handler here; kTable names both indexes separately, next to the functions that make the window.
// The entries with <P> are shared templates from the included headers.
const PControlMember<P> kHandlers[] = {
    nullptr,      DeleteItem,   DeleteSel,        nullptr,         FindItem,        FindItemExact,
    GetAllSelMember<P>,    GetBackColorMember<P>, GetItemCount,     GetItemCountPerPage, GetItemData, GetItemFromPoint,
    GetItemHeight, GetItemImage, GetItemImageAlt, GetItemRect,     GetItemText,     GetItemWidth,
    GetSelCount,  GetSel,       GetSelText,       GetTextColorMember<P>,    GetTopIndex,     InsertItem,
    InsertItems,  IsItemSel,    ResetItems,       ScrollPage,      SetBackColorAndRedraw<P>,    SetColors,
    SetImageList, SetImageListAlt, SetItemData,   SetItemImage,    SetItemImageAlt, SetItemSel,
    SetItemText,  SetRangeSel,  SetSel,           SetSelText,      SetTextColor,    SetTextSel,
    SetTopIndex,
};
// ON_BUTTON is 43, the first event, and so also the number of methods. A new method needs an enum
// value, a row and a handler at the same position, before ON_BUTTON.
static_assert(sizeof(kHandlers) / sizeof(kHandlers[0]) == P::ON_BUTTON, "one handler per method");

// Four of the eight events are given to the window itself to fire. Button, key, selection and
// double click are left out because they come by way of the dialog.
const PWindowEvents kEvents = MoveEvents(P::ON_FOCUS, P::ON_MOUSE_ENTER, P::ON_MOUSE_EXIT, P::ON_MOUSE_MOVE);

}  // namespace

PObjList::_PListCtrl::_PListCtrl() : PControlWindow(kEvents) {}

// The row count covers methods and events, the handler count methods alone, so an index from
// ON_BUTTON up has no handler to look up. Making the window object and creating its window are two
// separate functions. The mask at the end picks ten rows by enum name and so follows them when the
// enum is reordered.
template <>
const PControlClass<P>::Table PControlClass<P>::kTable = {
    "List", 0x024C4953, CATEGORY_CONTROLS, 16, nullptr, kRows, P::MEMBER_COUNT, kHandlers, P::ON_BUTTON,
    MakeControlWindow<P::_PListCtrl>, CreateSdkControlNoCaption<SListCtrl>, P::CREATE, P::DESTROY,
    RowMask<P::FIND_ITEM, P::FIND_ITEM_EXACT, P::GET_ITEM_FROM_POINT, P::GET_ITEM_IMAGE, P::GET_ITEM_IMAGE_ALT,
             P::GET_SEL, P::GET_TOP_INDEX, P::INSERT_ITEM, P::INSERT_ITEMS, P::SET_TEXT_SEL>(),
};

// Emits the template's members for this class here. kTable keeps the specialised value above,
// which the header declares so that other sources do not instantiate a generic one.
template class PControlClass<PObjList>;
