/*
 * Turns script calls on a combo box into messages to the system control. Methods that are one
 * plain message are rows in kCalls, sent through the Send template; the others have a handler that
 * reorders arguments, converts the answer or uses a method of SComboCtrl. kTable joins rows,
 * handlers and window creation. The enum, kRows and kHandlers share one order, methods first and
 * events after them, and must be changed together.
 */
#include "PObjCombo.h"

#include "ControlClassMembers.h"
#include "ControlEventRows.h"
#include "NativeMessageMembers.h"

namespace {

typedef PObjCombo P;

const PMemberParam kIndex[] = {Param(TYPE_INTEGER, "index")};
const PMemberParam kFolder[] = {Param(TYPE_STRING, "folder")};
// Scripts give the text first and the start second, the reverse of the message's wParam and
// lParam; Find swaps them. A start of -1 searches the list from its beginning.
const PMemberParam kFind[] = {Param(TYPE_STRING, "text"), IntParam("iStart", "-1", -1)};
const PMemberParam kInsert[] = {Param(TYPE_STRING, "text"), IntParam("index", "-1", -1)};
const PMemberParam kText[] = {Param(TYPE_STRING, "text")};
const PMemberParam kData[] = {Param(TYPE_INTEGER, "index"), Param(TYPE_INTEGER, "data")};
const PMemberParam kHeight[] = {Param(TYPE_INTEGER, "index"), Param(TYPE_INTEGER, "height")};
const PMemberParam kItemText[] = {Param(TYPE_INTEGER, "index"), Param(TYPE_STRING, "text")};
const PMemberParam kTextSel[] = {Param(TYPE_STRING, "text"), IntParam("isExact", "true", 1, "bool"),
                                 IntParam("iStart", "-1", -1)};

// The row position is the member index: DeleteItem is 1, Destroy is 2, and OnButton, the first
// event, is 25. The assert after the table checks the number of rows, not their order.
const PMemberRow kRows[] = {
    Method("Create", TYPE_INTEGER, "bool", kCreateParams),
    Method("DeleteItem", TYPE_INTEGER, nullptr, kIndex),
    Method("Destroy", TYPE_VOID),
    Method("ExploreFolder", TYPE_INTEGER, nullptr, kFolder),
    Method("FindItem", TYPE_INTEGER, nullptr, kFind),
    Method("FindItemExact", TYPE_INTEGER, nullptr, kFind),
    Method("GetEditText", TYPE_STRING),
    Method("GetItemCount", TYPE_INTEGER),
    Method("GetItemData", TYPE_INTEGER, nullptr, kIndex),
    Method("GetItemHeight", TYPE_INTEGER, nullptr, kIndex),
    Method("GetItemText", TYPE_STRING, nullptr, kIndex),
    Method("GetItemTextLength", TYPE_INTEGER, nullptr, kIndex),
    Method("GetSel", TYPE_INTEGER),
    Method("GetSelText", TYPE_STRING),
    Method("GetTopIndex", TYPE_INTEGER),
    Method("InsertItem", TYPE_INTEGER, nullptr, kInsert),
    Method("ResetItems", TYPE_VOID),
    Method("SetEditText", TYPE_VOID, nullptr, kText),
    Method("SetItemData", TYPE_VOID, nullptr, kData),
    Method("SetItemHeight", TYPE_VOID, nullptr, kHeight),
    Method("SetItemText", TYPE_VOID, nullptr, kItemText),
    Method("SetSel", TYPE_INTEGER, "bool", kIndex),
    Method("SetSelText", TYPE_INTEGER, nullptr, kText),
    Method("SetTextSel", TYPE_INTEGER, nullptr, kTextSel),
    Method("SetTopIndex", TYPE_INTEGER, "bool", kIndex),
    kOnButtonRow,
    Event("OnChange", TYPE_VOID),
    kOnFocusRow,
    kOnMouseEnterRow,
    kOnMouseExitRow,
    kOnMouseMoveRow,
    Event("OnSelectItem", TYPE_VOID),
};
static_assert(sizeof(kRows) / sizeof(kRows[0]) == P::MEMBER_COUNT, "one row per member");

// Each row gives the member, the message, the sources of wParam and lParam, and how the answer
// goes back. GetItemData is not here because its answer must be made unsigned first. For the two
// height messages an index of -1 means the selection field instead of a list item.
const NativeCall kCalls[] = {
    {P::DELETE_ITEM, CB_DELETESTRING, IntArg(0), Fixed(0), ANSWER_INT},
    {P::GET_ITEM_COUNT, CB_GETCOUNT, Fixed(0), Fixed(0), ANSWER_INT},
    {P::GET_ITEM_HEIGHT, CB_GETITEMHEIGHT, IntArg(0), Fixed(0), ANSWER_INT},
    {P::GET_ITEM_TEXT_LENGTH, CB_GETLBTEXTLEN, IntArg(0), Fixed(0), ANSWER_INT},
    {P::GET_SEL, CB_GETCURSEL, Fixed(0), Fixed(0), ANSWER_INT},
    {P::GET_TOP_INDEX, CB_GETTOPINDEX, Fixed(0), Fixed(0), ANSWER_INT},
    {P::SET_ITEM_DATA, CB_SETITEMDATA, IntArg(0), IntArg(1), ANSWER_NONE},
    {P::SET_ITEM_HEIGHT, CB_SETITEMHEIGHT, IntArg(0), IntArg(1), ANSWER_NONE},
};

// A handler is not told its own member index, so the template builds it in, one function per
// member. A member used with Send in kHandlers needs its row in kCalls.
template <int Member>
bool Send(P& self, ArgCell* args, void** result)
{
    return SendNativeCall(self.Ctrl(), kCalls, Member, args, result);
}

// Ordinary files and read-only, system and archive ones.
const WPARAM kListedFiles = DDL_READONLY | DDL_SYSTEM | DDL_ARCHIVE;

// CB_DIR adds the matching names to the items already there and answers the index of the last one
// added, or a negative error code, which the script gets unchanged. Subfolders are left out
// because the flags lack DDL_DIRECTORY.
bool ExploreFolder(P& self, ArgCell* args, void** result)
{
    LRESULT answer = self.Ctrl().SendMessage(CB_DIR, kListedFiles, (LPARAM)TextArg(args, 0));
    return PObject::ReturnInt(result, (int32_t)answer);
}

// Shared by both searches, which differ only in the message: CB_FINDSTRING matches the start of an
// item, CB_FINDSTRINGEXACT the whole item. No match gives -1.
bool Find(P& self, ArgCell* args, void** result, UINT msg)
{
    LRESULT answer = self.Ctrl().SendMessage(msg, (WPARAM)ArgLow32(args, 1), (LPARAM)TextArg(args, 0));
    return PObject::ReturnInt(result, answer == CB_ERR ? -1 : (int32_t)answer);
}

bool FindItem(P& self, ArgCell* args, void** result)
{
    return Find(self, args, result, CB_FINDSTRING);
}

bool FindItemExact(P& self, ArgCell* args, void** result)
{
    return Find(self, args, result, CB_FINDSTRINGEXACT);
}

// A drop-down list answers its selected item, a combo with an edit field
// its edit text.
bool GetEditText(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Ctrl().GetText());
}

bool SetEditText(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SetText(TextArg(args, 0));
    return true;
}

// The item data is 32 bits, which the script sees unsigned (a missing item's
// error answer as 4294967295).
bool GetItemData(P& self, ArgCell* args, void** result)
{
    // Data stored as -1 also comes back as 4294967295, so that answer alone does not prove that
    // the item is missing.
    LRESULT data = self.Ctrl().SendMessage(CB_GETITEMDATA, (WPARAM)ArgLow32(args, 0));
    return PObject::ReturnInt(result, Unsigned32((int64_t)data));
}

bool GetItemText(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Ctrl().GetItemText(ArgLow32(args, 0)));
}

bool GetSelText(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Ctrl().GetSelectedText());
}

bool InsertItem(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().InsertItem(ArgLow32(args, 1), TextArg(args, 0)));
}

bool ResetItems(P& self, ArgCell* args, void** result)
{
    self.Ctrl().ResetContent();
    return true;
}

bool SetItemText(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SetItemText(ArgLow32(args, 0), TextArg(args, 1));
    return true;
}

bool SetSel(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().SetCurSel(ArgLow32(args, 0)));
}

// Writes no result: the script sees its default.
bool SetSelText(P& self, ArgCell* args, void** result)
{
    // Rewrites the text of the item that is selected now; choosing an item by its text is the work
    // of SetTextSel.
    self.Ctrl().SetItemText(self.Ctrl().GetCurSel(), TextArg(args, 0));
    return true;
}

bool SetTextSel(P& self, ArgCell* args, void** result)
{
    // The script's order is text, isExact, iStart, so the start index is argument 2 here, not 1 as
    // in Find.
    int index = self.Ctrl().SelectString(ArgLow32(args, 2), TextArg(args, 0), PObject::GetArgBool(args, 1));
    return PObject::ReturnInt(result, index);
}

bool SetTopIndex(P& self, ArgCell* args, void** result)
{
    // CB_SETTOPINDEX answers 0 when it succeeds and CB_ERR when it fails, hence the comparison
    // that turns 0 into true.
    return PObject::ReturnBool(result, self.Ctrl().SendMessage(CB_SETTOPINDEX, (WPARAM)ArgLow32(args, 0)) == 0);
}

// Indexed by member. Create (0) and Destroy (2) stay null, and the array stops before ON_BUTTON
// because events have no handler.
const PControlMember<P> kHandlers[] = {
    nullptr,
    Send<P::DELETE_ITEM>,
    nullptr,
    ExploreFolder,
    FindItem,
    FindItemExact,
    GetEditText,
    Send<P::GET_ITEM_COUNT>,
    GetItemData,
    Send<P::GET_ITEM_HEIGHT>,
    GetItemText,
    Send<P::GET_ITEM_TEXT_LENGTH>,
    Send<P::GET_SEL>,
    GetSelText,
    Send<P::GET_TOP_INDEX>,
    InsertItem,
    ResetItems,
    SetEditText,
    Send<P::SET_ITEM_DATA>,
    Send<P::SET_ITEM_HEIGHT>,
    SetItemText,
    SetSel,
    SetSelText,
    SetTextSel,
    SetTopIndex,
};
static_assert(sizeof(kHandlers) / sizeof(kHandlers[0]) == P::ON_BUTTON, "one handler per method");

const PWindowEvents kEvents = MoveEvents(P::ON_FOCUS, P::ON_MOUSE_ENTER, P::ON_MOUSE_EXIT, P::ON_MOUSE_MOVE);

}  // namespace

PObjCombo::_PComboCtrl::_PComboCtrl() : PControlWindow(kEvents) {}

// Destroy is member 2 here, as DeleteItem sorts before it, so the table names both the Create and
// the Destroy index; the Check table, where they are 0 and 1, leaves them off.
template <>
const PControlClass<P>::Table PControlClass<P>::kTable = {
    "Combo", 0x02434258, CATEGORY_CONTROLS, 6, nullptr, kRows, P::MEMBER_COUNT, kHandlers, P::ON_BUTTON,
    MakeControlWindow<P::_PComboCtrl>, CreateSdkControl<SComboCtrl>, P::CREATE, P::DESTROY,
    RowMask<P::FIND_ITEM, P::FIND_ITEM_EXACT, P::GET_SEL, P::GET_TOP_INDEX, P::INSERT_ITEM, P::SET_TEXT_SEL>(),
};

template class PControlClass<PObjCombo>;
