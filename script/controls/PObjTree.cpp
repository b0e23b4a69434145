/*
 * Runs the script members of Tree on an STreeCtrl. A script knows an item by its handle, carried
 * as an Integer: Item turns an argument into a handle, ReturnItem turns a handle into a result,
 * and 0 stands for no item both ways. Most handlers are one call on Ctrl(), which needs the
 * object's window to exist; more happens in searching, collecting items, colours and storage.
 * Loading goes through helpers that take the work to do as a function, while saving to a path
 * writes a new file and commits it at the end. kRows and kHandlers are both indexed by member
 * number, with the events after the methods.
 */
#include "PObjTree.h"

#include "ArrayArguments.h"
#include "ArraySupport.h"
#include "ControlClassMembers.h"
#include "ControlColors.h"
#include "ControlEventRows.h"
#include "PObjXml.h"
#include "SFileSave.h"
#include "StreamSourceMembers.h"

namespace {

typedef PObjTree P;

const ClassTypeCode TYPE_TREE = 0x02545245;  // TRE
const ClassTypeCode TYPE_XML_ARG = 0x02584D4C;  // XML

// Shared by many rows, among them the events OnBeginEditItem, OnCancelEditItem and OnSelectItem,
// so a change here changes the signature of all of them.
const PMemberParam kId[] = {Param(TYPE_INTEGER, "id")};
const PMemberParam kIdDefault[] = {IntParam("id", "0", 0)};
// Serves CopyItem and MoveItem alike. Both handlers read the entries by position: 0 the item, 1
// the target item, 2 inside, 3 after, 4 the target tree.
const PMemberParam kCopy[] = {Param(TYPE_INTEGER, "id"), IntParam("idTrg", "0", 0),
                              IntParam("inside", "false", 0, "bool"), IntParam("after", "true", 1, "bool"),
                              NullParam(TYPE_TREE, "treeTrg")};
const PMemberParam kEnabled[] = {IntParam("enabled", "true", 1, "bool")};
const PMemberParam kExpand[] = {Param(TYPE_INTEGER, "id"), IntParam("expanded", "true", 1, "bool"),
                                IntParam("childrenToo", "false", 0, "bool")};
const PMemberParam kExplore[] = {Param(TYPE_STRING, "folder"), IntParam("hasRoot", "false", 0, "bool"),
                                 IntParam("showFiles", "true", 1, "bool"), TextParam(TYPE_STRING, "search", "*.*")};
const PMemberParam kFind[] = {Param(TYPE_INTEGER, "id"), Param(TYPE_STRING, "text"),
                              IntParam("sensitive", "false", 0, "bool")};
const PMemberParam kIdData[] = {Param(TYPE_INTEGER, "id"), Param(TYPE_INTEGER, "data")};
const PMemberParam kIdText[] = {Param(TYPE_INTEGER, "id"), Param(TYPE_STRING, "text")};
const PMemberParam kColor[] = {Param(TYPE_COLOR, "color")};
// The array stands first here and in kChildItems, because AppendItems reads it from argument 0;
// the parent and the flag follow at 1 and 2.
const PMemberParam kChecked[] = {Param(TYPE_INTEGERARRAY, "items"), IntParam("idParent", "0", 0),
                                 IntParam("checked", "true", 1, "bool")};
const PMemberParam kChildItems[] = {Param(TYPE_INTEGERARRAY, "items"), IntParam("idParent", "0", 0),
                                    IntParam("subs", "false", 0, "bool")};
const PMemberParam kGetItem[] = {Param(TYPE_INTEGER, "idParent"), Param(TYPE_INTEGER, "index")};
const PMemberParam kPoint[] = {Param(TYPE_INTEGER, "x"), Param(TYPE_INTEGER, "y")};
const PMemberParam kItemRect[] = {Param(TYPE_INTEGER, "id"), Param(TYPE_RECTANGLE_ARG, "rect"),
                                  IntParam("onlyText", "false", 0, "bool")};
const PMemberParam kInsert[] = {Param(TYPE_STRING, "text"),      IntParam("iImg", "-1", -1),
                                IntParam("iImgSel", "-1", -1),   IntParam("idParent", "0", 0),
                                IntParam("idAfter", "-1", -1),   IntParam("data", "0", 0)};
const PMemberParam kIsChild[] = {Param(TYPE_INTEGER, "id"), IntParam("idParent", "0", 0),
                                 IntParam("subs", "false", 0, "bool")};
// extraInfo has to stay the second parameter here and in kPath, kResource and kXml: LoadUse and
// the save members read it as argument 1 whatever the source is.
const PMemberParam kFile[] = {Param(TYPE_FILE, "file"), IntParam("extraInfo", "true", 1, "bool")};
const PMemberParam kPath[] = {Param(TYPE_STRING, "path"), IntParam("extraInfo", "true", 1, "bool")};
const PMemberParam kResource[] = {Param(TYPE_STRING, "name", "@text"), IntParam("extraInfo", "true", 1, "bool")};
const PMemberParam kXml[] = {Param(TYPE_XML_ARG, "xml"), IntParam("extraInfo", "true", 1, "bool")};
const PMemberParam kChildCheck[] = {Param(TYPE_INTEGER, "idParent"), IntParam("checked", "true", 1, "bool"),
                                    IntParam("subs", "true", 1, "bool")};
const PMemberParam kImageList[] = {Param(TYPE_IMAGELIST, "list")};
const PMemberParam kSize[] = {Param(TYPE_INTEGER, "size")};
const PMemberParam kBold[] = {Param(TYPE_INTEGER, "id"), IntParam("bold", "true", 1, "bool")};
const PMemberParam kCheck[] = {Param(TYPE_INTEGER, "id"), IntParam("checked", "true", 1, "bool")};
const PMemberParam kData[] = {Param(TYPE_INTEGER, "id"), IntParam("data", "0", 0)};
const PMemberParam kImage[] = {Param(TYPE_INTEGER, "id"), Param(TYPE_INTEGER, "iImg"), IntParam("state", "-1", -1)};
const PMemberParam kPathSel[] = {TextParam(TYPE_STRING, "path", "")};
const PMemberParam kText[] = {Param(TYPE_STRING, "text")};

const PMemberParam kDragParams[] = {Param(TYPE_INTEGER, "idDrag")};
const PMemberParam kCheckParams[] = {Param(TYPE_INTEGER, "id"), Param(TYPE_INTEGER, "checked", "bool")};
const PMemberParam kCopyParams[] = {Param(TYPE_INTEGER, "idSrc"), Param(TYPE_INTEGER, "idNew"),
                                    Param(TYPE_TREE, "trgTree")};
const PMemberParam kDeleteParams[] = {Param(TYPE_INTEGER, "id"), Param(TYPE_INTEGER, "data")};
const PMemberParam kDropParams[] = {Param(TYPE_INTEGER, "idDrag"),   Param(TYPE_INTEGER, "idDrop"),
                                    Param(TYPE_TREE, "dropTree"),    Param(TYPE_VALUE, "flagMove"),
                                    Param(TYPE_VALUE, "flagInside"), Param(TYPE_VALUE, "flagAfter")};
const PMemberParam kEditParams[] = {Param(TYPE_INTEGER, "id"), Param(TYPE_STRING, "oldtext"),
                                    Param(TYPE_STRING, "newtext")};
const PMemberParam kExpandParams[] = {Param(TYPE_INTEGER, "id"), Param(TYPE_INTEGER, "expanded", "bool")};
const PMemberParam kMoveParams[] = {Param(TYPE_INTEGER, "idOld"), Param(TYPE_INTEGER, "idNew"),
                                    Param(TYPE_TREE, "trgTree")};

// The position of a row is its member number, so the rows keep the order of the member enum and of
// kHandlers. Rows 0 to 76 are methods and rows 77 to 93 are events.
const PMemberRow kRows[] = {
    Method("CopyItem", TYPE_INTEGER, nullptr, kCopy),
    Method("Create", TYPE_INTEGER, "bool", kCreateParams),
    Method("DeleteChildItems", TYPE_VOID, nullptr, kIdDefault),
    Method("DeleteItem", TYPE_INTEGER, "bool", kId),
    Method("Destroy", TYPE_VOID),
    Method("DisableExplorer", TYPE_VOID),
    Method("EnableAutoCheckBox", TYPE_VOID, nullptr, kEnabled),
    Method("EnableCaseSensitive", TYPE_VOID, nullptr, kEnabled),
    Method("EnsureVisibleItem", TYPE_INTEGER, nullptr, kId),
    Method("ExpandItem", TYPE_VOID, nullptr, kExpand),
    Method("Explore", TYPE_INTEGER, "bool", kExplore),
    Method("FindItem", TYPE_INTEGER, nullptr, kFind),
    Method("FindItemData", TYPE_INTEGER, nullptr, kIdData),
    Method("FindParentItem", TYPE_INTEGER, nullptr, kIdText),
    Method("FindParentItemData", TYPE_INTEGER, nullptr, kIdData),
    Method("GetBackColor", TYPE_INTEGER, "bool", kColor),
    Method("GetBranchCount", TYPE_INTEGER, nullptr, kId),
    Method("GetCheckedItems", TYPE_INTEGER, nullptr, kChecked),
    Method("GetChildItem", TYPE_INTEGER, nullptr, kId),
    Method("GetChildItemCount", TYPE_INTEGER, nullptr, kId),
    Method("GetChildItems", TYPE_INTEGER, nullptr, kChildItems),
    Method("GetFirstItem", TYPE_INTEGER, nullptr, kId),
    Method("GetFollowingItem", TYPE_INTEGER, nullptr, kId),
    Method("GetIndent", TYPE_INTEGER),
    Method("GetItem", TYPE_INTEGER, nullptr, kGetItem),
    Method("GetItemBold", TYPE_INTEGER, "bool", kId),
    Method("GetItemCheck", TYPE_INTEGER, "bool", kId),
    Method("GetItemCount", TYPE_INTEGER),
    Method("GetItemData", TYPE_INTEGER, nullptr, kId),
    Method("GetItemFromPoint", TYPE_INTEGER, nullptr, kPoint),
    Method("GetItemImage", TYPE_INTEGER, nullptr, kId),
    Method("GetItemIndex", TYPE_INTEGER, nullptr, kId),
    Method("GetItemPath", TYPE_STRING, nullptr, kId),
    Method("GetItemRect", TYPE_INTEGER, "bool", kItemRect),
    Method("GetItemText", TYPE_STRING, nullptr, kId),
    Method("GetLastItem", TYPE_INTEGER, nullptr, kId),
    Method("GetLevelItemIndex", TYPE_INTEGER, nullptr, kId),
    Method("GetLineColor", TYPE_INTEGER, "bool", kColor),
    Method("GetNextItem", TYPE_INTEGER, nullptr, kId),
    Method("GetNextVisibleItem", TYPE_INTEGER, nullptr, kId),
    Method("GetParentItem", TYPE_INTEGER, nullptr, kId),
    Method("GetPrevItem", TYPE_INTEGER, nullptr, kId),
    Method("GetPrevVisibleItem", TYPE_INTEGER, nullptr, kId),
    Method("GetSel", TYPE_INTEGER),
    Method("GetSelPath", TYPE_STRING),
    Method("GetSelText", TYPE_STRING),
    Method("GetTextColor", TYPE_INTEGER, "bool", kColor),
    Method("GetVisibleItemCount", TYPE_INTEGER),
    Method("InsertItem", TYPE_INTEGER, nullptr, kInsert),
    Method("IsAutoCheckBox", TYPE_INTEGER, "bool"),
    Method("IsCaseSensitive", TYPE_INTEGER),
    Method("IsChildItem", TYPE_INTEGER, "bool", kIsChild),
    Method("IsExplorer", TYPE_INTEGER, "bool"),
    Method("IsItemExpanded", TYPE_INTEGER, "bool", kId),
    Method("LoadFile", TYPE_INTEGER, "bool", kFile),
    Method("LoadPath", TYPE_INTEGER, "bool", kPath),
    Method("LoadResource", TYPE_INTEGER, "bool", kResource),
    Method("LoadXml", TYPE_INTEGER, "bool", kXml),
    Method("MoveItem", TYPE_INTEGER, nullptr, kCopy),
    Method("ResetItems", TYPE_VOID),
    Method("SaveFile", TYPE_INTEGER, "bool", kFile),
    Method("SavePath", TYPE_INTEGER, "bool", kPath),
    Method("SaveXml", TYPE_INTEGER, "bool", kXml),
    Method("SetBackColor", TYPE_VOID, nullptr, kColor),
    Method("SetChildItemCheck", TYPE_VOID, nullptr, kChildCheck),
    Method("SetImageList", TYPE_VOID, nullptr, kImageList),
    Method("SetIndent", TYPE_VOID, nullptr, kSize),
    Method("SetItemBold", TYPE_VOID, nullptr, kBold),
    Method("SetItemCheck", TYPE_VOID, nullptr, kCheck),
    Method("SetItemData", TYPE_VOID, nullptr, kData),
    Method("SetItemImage", TYPE_VOID, nullptr, kImage),
    Method("SetItemText", TYPE_VOID, nullptr, kIdText),
    Method("SetLineColor", TYPE_VOID, nullptr, kColor),
    Method("SetPathSel", TYPE_INTEGER, nullptr, kPathSel),
    Method("SetSel", TYPE_INTEGER, nullptr, kIdDefault),
    Method("SetSelText", TYPE_VOID, nullptr, kText),
    Method("SetTextColor", TYPE_VOID, nullptr, kColor),
    Event("OnBeginDragItem", TYPE_INTEGER, "OK CANCEL", kDragParams),
    Event("OnBeginEditItem", TYPE_INTEGER, "OK CANCEL", kId),
    kOnButtonRow,
    Event("OnCancelDragItem", TYPE_VOID, nullptr, kDragParams),
    Event("OnCancelEditItem", TYPE_VOID, nullptr, kId),
    Event("OnCheckItem", TYPE_VOID, nullptr, kCheckParams),
    Event("OnCopyItem", TYPE_VOID, nullptr, kCopyParams),
    Event("OnDeleteItem", TYPE_VOID, nullptr, kDeleteParams),
    Event("OnEndDragItem", TYPE_INTEGER, "OK CANCEL", kDropParams),
    Event("OnEndEditItem", TYPE_INTEGER, "OK CANCEL", kEditParams),
    Event("OnExpandItem", TYPE_VOID, nullptr, kExpandParams),
    kOnFocusRow,
    kOnMouseEnterRow,
    kOnMouseExitRow,
    kOnMouseMoveRow,
    Event("OnMoveItem", TYPE_VOID, nullptr, kMoveParams),
    Event("OnSelectItem", TYPE_VOID, nullptr, kId),
};
static_assert(sizeof(kRows) / sizeof(kRows[0]) == P::MEMBER_COUNT, "one row per member");
// The two numbers mark where the events begin and end. A method added among the first 77 moves
// every event up by one and stops the build here, before programs that use the old numbers can go
// wrong.
static_assert(P::ON_BEGIN_DRAG_ITEM == 77 && P::ON_SELECT_ITEM == 93, "the class's member numbers");

// ---------------------------------------------------------------- arguments

// Item handles travel whole in the 64-bit Integer.
HTREEITEM Item(const ArgCell* args, int i)
{
    // The cast through intptr_t gives the integer the width of a pointer before it becomes a
    // handle. The value is not compared with the tree's items, so a script must pass an id that
    // still belongs to an item.
    return reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(PObject::GetArgInt(args, i)));
}

// The counterpart of Item: a null handle reaches the script as 0, which is how a search reports
// that it found nothing.
bool ReturnItem(void** result, HTREEITEM item)
{
    return PObject::ReturnInt(result, static_cast<int64_t>(reinterpret_cast<intptr_t>(item)));
}

bool Flag(const ArgCell* args, int i)
{
    return PObject::GetArgBool(args, i);
}

// The tree of the Tree argument i; null (this tree) when it is missing or
// has no window.
STreeCtrl* TreeArg(const ArgCell* args, int i)
{
    // Class, window, handle and control type are all tested before the cast, since static_cast
    // itself would accept any window. An argument that fails a test is treated like one left out.
    PObject* object = ArgOfClass(args, i, TYPE_TREE);
    SWnd* window = object ? ControlWindowOf(object) : nullptr;
    return window && window->GetHandle() && window->GetControlType() == SCT_TREE ? static_cast<STreeCtrl*>(window)
                                                                                 : nullptr;
}

// ---------------------------------------------------------------- members

bool CopyItem(P& self, ArgCell* args, void** result)
{
    // The control takes the target before the source, so arguments 1 and 0 change places:
    // CopyItem(5, 9) in a script copies item 5 with item 9 as the target.
    HTREEITEM copy = self.Ctrl().CopyItem(TreeArg(args, 4), Item(args, 1), Item(args, 0), Flag(args, 2), Flag(args, 3));
    return ReturnItem(result, copy);
}

bool MoveItem(P& self, ArgCell* args, void** result)
{
    // Takes its arguments just as CopyItem does. The answer is the handle of the item at its new
    // place, and a script should carry on with that one and not with the id it passed in.
    HTREEITEM copy = self.Ctrl().MoveItem(TreeArg(args, 4), Item(args, 1), Item(args, 0), Flag(args, 2), Flag(args, 3));
    return ReturnItem(result, copy);
}

// With the id left out the default 0 arrives as a null handle, and the control is asked for the
// children of no particular item.
bool DeleteChildItems(P& self, ArgCell* args, void** result)
{
    self.Ctrl().DeleteChildren(Item(args, 0));
    return true;
}

bool DeleteItem(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().DeleteItem(Item(args, 0), true));
}

bool DisableExplorer(P& self, ArgCell* args, void** result)
{
    self.Ctrl().DisableExplorer();
    return true;
}

bool EnableAutoCheckBox(P& self, ArgCell* args, void** result)
{
    self.Ctrl().EnableAutoCheck(Flag(args, 0));
    return true;
}

bool EnableCaseSensitive(P& self, ArgCell* args, void** result)
{
    self.Ctrl().EnableCaseSensitive(Flag(args, 0));
    return true;
}

bool EnsureVisibleItem(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().EnsureVisible(Item(args, 0)));
}

bool ExpandItem(P& self, ArgCell* args, void** result)
{
    self.Ctrl().Expand(Item(args, 0), Flag(args, 1), Flag(args, 2));
    return true;
}

bool Explore(P& self, ArgCell* args, void** result)
{
    // The arguments are the folder, hasRoot, showFiles and the search pattern, which is "*.*" when
    // left out.
    bool done = self.Ctrl().Explore(TextArg(args, 0), Flag(args, 1), Flag(args, 2), TextArg(args, 3));
    return PObject::ReturnBool(result, done);
}

// A direct child by text; sensitive asks for an exact comparison in this
// one search, else the tree's own rule holds.
bool FindItem(P& self, ArgCell* args, void** result)
{
    STreeCtrl& tree = self.Ctrl();
    // The case rule belongs to the whole tree, so it is remembered here and put back after the
    // search; otherwise one exact search would change every later one.
    bool rule = tree.IsCaseSensitive();
    // The flag can only make the search stricter. If the tree already compares case-sensitively,
    // passing false does not loosen it for this search.
    if (Flag(args, 2))
        tree.EnableCaseSensitive(true);
    HTREEITEM found = tree.FindChildItem(Item(args, 0), TextArg(args, 1));
    tree.EnableCaseSensitive(rule);
    return ReturnItem(result, found);
}

bool FindItemData(P& self, ArgCell* args, void** result)
{
    // Item data is 32 bits wide, so the value searched for is cut down the same way: 4294967301 is
    // looked up as 5.
    return ReturnItem(result, self.Ctrl().FindItemData(Item(args, 0), ArgLow32(args, 1), false));
}

bool FindParentItem(P& self, ArgCell* args, void** result)
{
    return ReturnItem(result, self.Ctrl().FindParentItem(Item(args, 0), TextArg(args, 1)));
}

bool FindParentItemData(P& self, ArgCell* args, void** result)
{
    return ReturnItem(result, self.Ctrl().FindParentItemData(Item(args, 0), ArgLow32(args, 1)));
}

bool GetBranchCount(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetBranchCount(Item(args, 0)));
}

// The items are appended (the array is never cleared); without an array
// they are only counted.
bool AppendItems(void** result, const ArgCell* args, const SArray<HTREEITEM>& items)
{
    // A null list ends the loop at once, but the count is still returned. An array that holds 2
    // entries when 3 items are found ends up with 5, and the answer is 3, the number found and not
    // the length of the array.
    SArray<int64_t>* list = IntegerArrayArg(args, 0);
    for (int i = 0; list && i < items.GetCount(); i++)
        list->Add(static_cast<int64_t>(reinterpret_cast<intptr_t>(items.Get(i))));
    return PObject::ReturnInt(result, items.GetCount());
}

bool GetCheckedItems(P& self, ArgCell* args, void** result)
{
    // The control fills a local list of handles first, and AppendItems then converts them to
    // integers, so the script's array is not touched while the tree is being walked.
    SArray<HTREEITEM> items;
    self.Ctrl().GetCheckedItems(Item(args, 1), Flag(args, 2), &items);
    return AppendItems(result, args, items);
}

bool GetChildItems(P& self, ArgCell* args, void** result)
{
    STreeCtrl& tree = self.Ctrl();
    HTREEITEM parent = Item(args, 1);
    SArray<HTREEITEM> items;
    // With subs the control collects the descendants itself. Without it the loop follows the
    // sibling chain from the first child, which gives the direct children in tree order; a parent
    // without children gives an empty list and the answer 0.
    if (Flag(args, 2)) {
        tree.GetDescendants(parent, &items);
    } else {
        for (HTREEITEM child = tree.GetChildItem(parent); child; child = tree.GetNextSibling(child))
            items.Add(child);
    }
    return AppendItems(result, args, items);
}

bool GetChildItem(P& self, ArgCell* args, void** result)
{
    return ReturnItem(result, self.Ctrl().GetChildItem(Item(args, 0)));
}

bool GetChildItemCount(P& self, ArgCell* args, void** result)
{
    // The false is fixed here and not taken from the script, whose only argument is the id.
    // Members that can look below the direct children have a subs parameter of their own.
    return PObject::ReturnInt(result, self.Ctrl().GetChildCount(Item(args, 0), false));
}

bool GetFirstItem(P& self, ArgCell* args, void** result)
{
    return ReturnItem(result, self.Ctrl().GetFirstSibling(Item(args, 0)));
}

bool GetFollowingItem(P& self, ArgCell* args, void** result)
{
    return ReturnItem(result, self.Ctrl().GetFollowingItem(Item(args, 0)));
}

bool GetIndent(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetIndent());
}

// Argument 0 is the parent and argument 1 the position of the wanted child under it; the answer is
// an item id again, not a position.
bool GetItem(P& self, ArgCell* args, void** result)
{
    return ReturnItem(result, self.Ctrl().GetChildAt(Item(args, 0), ArgLow32(args, 1)));
}

bool GetItemBold(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().GetItemBold(Item(args, 0)));
}

bool GetItemCheck(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().IsChecked(Item(args, 0)));
}

bool GetItemCount(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetCount());
}

// The value comes back sign-extended from its 32 bits.
bool GetItemData(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetItemData(Item(args, 0)));
}

bool GetItemFromPoint(P& self, ArgCell* args, void** result)
{
    // Both coordinates are reduced to 32 bits, the width of the fields in POINT.
    POINT point = {ArgLow32(args, 0), ArgLow32(args, 1)};
    return ReturnItem(result, self.Ctrl().GetItemFromPoint(point, nullptr));
}

bool GetItemImage(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetItemImage(Item(args, 0), false));
}

bool GetItemIndex(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetItemIndex(Item(args, 0)));
}

bool GetItemPath(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Ctrl().GetItemPath(Item(args, 0)));
}

bool GetItemRect(P& self, ArgCell* args, void** result)
{
    // Two ways of lacking a rectangle are kept apart: if RequiredArg reports a failure the call
    // itself fails, otherwise the script just gets false.
    bool failed = false;
    if (!RequiredArg(&self, args, 1, TYPE_RECTANGLE_ARG, &failed))
        return failed ? false : PObject::ReturnBool(result, false);
    RECT rect = {0, 0, 0, 0};
    // The rectangle is asked for in a local first. If the control has none for the item, the
    // script's Rectangle keeps its old values.
    if (!self.Ctrl().GetItemRect(Item(args, 0), &rect, Flag(args, 2)))
        return PObject::ReturnBool(result, false);
    // WriteRectArg runs last, once the argument is known to be there and the control has filled
    // rect.
    WriteRectArg(args, 1, rect);
    return PObject::ReturnBool(result, true);
}

bool GetItemText(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Ctrl().GetItemText(Item(args, 0)));
}

bool GetLastItem(P& self, ArgCell* args, void** result)
{
    return ReturnItem(result, self.Ctrl().GetLastSibling(Item(args, 0)));
}

bool GetLevelItemIndex(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetItemLevel(Item(args, 0)));
}

// The high byte is dropped: the control's "default colour" (-1) reads white.
template <COLORREF (STreeCtrl::*Read)() const>
bool GetColor(P& self, ArgCell* args, void** result)
{
    // The getter is a template argument, so one body serves the back, line and text colours, each
    // with its own entry in kHandlers. Masking 0xFFFFFFFF leaves 0x00FFFFFF, which has the three
    // colour bytes at 255.
    return ColorRefToArg(self, args, 0, (self.Ctrl().*Read)() & 0x00FFFFFF, result);
}

// Accepts setters of exactly the form bool(COLORREF) and ignores the bool they return. kHandlers
// uses it for the line and the text colour.
template <bool (STreeCtrl::*Write)(COLORREF)>
bool SetColor(P& self, ArgCell* args, void** result)
{
    COLORREF color;
    bool ok = true;
    // color has no value until RequiredColorRef returns true, so the setter must stay inside this
    // condition. Otherwise ok holds how the call is to end.
    if (RequiredColorRef(self, args, 0, &color, &ok))
        (self.Ctrl().*Write)(color);
    return ok;
}

// Follows the same steps as SetColor but names the control's method directly; kHandlers lists this
// function and not an instance of the template.
bool SetBackColor(P& self, ArgCell* args, void** result)
{
    COLORREF color;
    bool ok = true;
    if (RequiredColorRef(self, args, 0, &color, &ok))
        self.Ctrl().SetBackColor(color);
    return ok;
}

bool GetNextItem(P& self, ArgCell* args, void** result)
{
    return ReturnItem(result, self.Ctrl().GetNextSibling(Item(args, 0)));
}

bool GetNextVisibleItem(P& self, ArgCell* args, void** result)
{
    return ReturnItem(result, self.Ctrl().GetNextVisibleItem(Item(args, 0)));
}

bool GetParentItem(P& self, ArgCell* args, void** result)
{
    return ReturnItem(result, self.Ctrl().GetParentItem(Item(args, 0)));
}

bool GetPrevItem(P& self, ArgCell* args, void** result)
{
    return ReturnItem(result, self.Ctrl().GetPrevSibling(Item(args, 0)));
}

bool GetPrevVisibleItem(P& self, ArgCell* args, void** result)
{
    return ReturnItem(result, self.Ctrl().GetPrevVisibleItem(Item(args, 0)));
}

// When no item is selected and the control gives null, the script reads 0.
bool GetSel(P& self, ArgCell* args, void** result)
{
    return ReturnItem(result, self.Ctrl().GetSelectedItem());
}

bool GetSelPath(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Ctrl().GetSelectedPath());
}

bool GetSelText(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Ctrl().GetSelectedText());
}

bool GetVisibleItemCount(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetVisibleCount());
}

// idAfter -1 (or 0) places the item after the parent's last child.
bool InsertItem(P& self, ArgCell* args, void** result)
{
    // Read as the full 64-bit value, so that -1 and 0 are recognised before anything is turned
    // into a handle; neither of them is an item to insert after.
    int64_t after = PObject::GetArgInt(args, 4);
    HTREEITEM place = after == -1 || after == 0 ? TVI_LAST : Item(args, 4);
    // Argument 3 is the parent, and its default 0 arrives as a null handle. The two image numbers
    // are passed as given, -1 when left out, and the data is cut to 32 bits.
    HTREEITEM item = self.Ctrl().InsertItem(TextArg(args, 0), ArgLow32(args, 1), ArgLow32(args, 2), Item(args, 3),
                                            place, ArgLow32(args, 5));
    return ReturnItem(result, item);
}

bool IsAutoCheckBox(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().IsAutoCheck());
}

bool IsCaseSensitive(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().IsCaseSensitive());
}

bool IsChildItem(P& self, ArgCell* args, void** result)
{
    // The control wants the parent first, while the script names the item first, so arguments 1
    // and 0 are exchanged. Keeping the script's order would ask whether the parent lies under the
    // item.
    return PObject::ReturnBool(result, self.Ctrl().IsChildItem(Item(args, 1), Item(args, 0), Flag(args, 2)));
}

bool IsExplorer(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().IsExplorer());
}

bool IsItemExpanded(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().IsExpanded(Item(args, 0)));
}

// ---------------------------------------------------------------- storage

bool LoadWithExtra(SWnd& window, SFile* stream)
{
    // LoadWithExtra and LoadTextOnly have the form of a PStreamUse, which receives a window and a
    // stream and nothing else, so the extraInfo flag is expressed by which of the two is chosen.
    // The cast holds because the load members pass self.Ctrl() as the window.
    return static_cast<STreeCtrl&>(window).LoadFile(stream, true);
}

bool LoadTextOnly(SWnd& window, SFile* stream)
{
    return static_cast<STreeCtrl&>(window).LoadFile(stream, false);
}

// Turns argument 1, extraInfo, into one of the two functions above; its default true picks
// LoadWithExtra.
PStreamUse LoadUse(const ArgCell* args)
{
    return Flag(args, 1) ? LoadWithExtra : LoadTextOnly;
}

// This member and the two after it differ in where the stream comes from: a File object, a path or
// a resource. The shared helper gets the stream, and the function from LoadUse reads the tree from
// it.
bool LoadFile(P& self, ArgCell* args, void** result)
{
    return LoadFileMember(self, self.Ctrl(), args, result, LoadUse(args));
}

bool LoadPath(P& self, ArgCell* args, void** result)
{
    return LoadPathMember(self, self.Ctrl(), args, result, LoadUse(args));
}

bool LoadResource(P& self, ArgCell* args, void** result)
{
    return LoadResourceMember(self, self.Ctrl(), args, result, LoadUse(args));
}

// Returns null in three cases: the argument was refused, which sets *failed, it was missing
// without an error, or the document has no root item. Callers tell the first from the others by
// *failed alone.
SXmlItem* XmlRootArg(P& self, ArgCell* args, bool* failed)
{
    PObjXml* xml = static_cast<PObjXml*>(RequiredArg(&self, args, 0, TYPE_XML_ARG, failed));
    return xml ? xml->Document().GetRoot() : nullptr;
}

bool LoadXml(P& self, ArgCell* args, void** result)
{
    bool failed = false;
    SXmlItem* root = XmlRootArg(self, args, &failed);
    // Without a root there is nothing to read. The call fails if the argument was refused;
    // otherwise it ends normally with the tree unchanged and no result written.
    if (!root)
        return !failed;
    return PObject::ReturnBool(result, self.Ctrl().LoadXml(root, Flag(args, 1)));
}

// Writes the tree to the root item of a document that must already have one. An Xml object without
// a root ends the call as in LoadXml, with nothing saved.
bool SaveXml(P& self, ArgCell* args, void** result)
{
    bool failed = false;
    SXmlItem* root = XmlRootArg(self, args, &failed);
    if (!root)
        return !failed;
    return PObject::ReturnBool(result, self.Ctrl().SaveXml(root, Flag(args, 1)));
}

bool SaveFile(P& self, ArgCell* args, void** result)
{
    // Writes straight into a file the script has already opened, so unlike SavePath it has no
    // older version to fall back on if writing breaks off.
    SFile* stream = PObject::GetOpenFileStream(PObject::GetArgObject(args, 0));
    if (!stream)
        return CheckFailed(&self, CHECK_FILE, RUN_ERROR_FILE_NOT_VALID, 0);
    return PObject::ReturnBool(result, self.Ctrl().SaveFile(stream, Flag(args, 1)));
}

// The old file stays whole until the new one is complete.
bool SavePath(P& self, ArgCell* args, void** result)
{
    SFileSave out(TextArg(args, 0));
    // When the output cannot be opened the answer is false, and the tree is not written at all.
    if (!out.IsOpen())
        return PObject::ReturnBool(result, false);
    bool saved = self.Ctrl().SaveFile(&out, Flag(args, 1));
    if (!saved) {
        // A tree written in part must not replace the file, so the output is dropped before false
        // is returned.
        out.Discard();
        return PObject::ReturnBool(result, false);
    }
    // Commit makes the written file take effect, and its own outcome is the answer: a tree that
    // was written in full but could not be committed still reports false.
    return PObject::ReturnBool(result, out.Commit());
}

// ---------------------------------------------------------------- content and appearance

bool ResetItems(P& self, ArgCell* args, void** result)
{
    self.Ctrl().DeleteAllItems();
    return true;
}

bool SetChildItemCheck(P& self, ArgCell* args, void** result)
{
    STreeCtrl& tree = self.Ctrl();
    HTREEITEM parent = Item(args, 0);
    bool checked = Flag(args, 1);
    // subs is true by default and hands the whole branch to the control. With false the loop below
    // sets the direct children one by one and does not itself go into their branches.
    if (Flag(args, 2)) {
        tree.SetChildItemCheck(parent, checked);
        return true;
    }
    for (HTREEITEM child = tree.GetChildItem(parent); child; child = tree.GetNextSibling(child))
        tree.SetCheck(child, checked);
    return true;
}

// The tree shows the list without owning it; no ImageList removes it.
bool SetImageList(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SetImageList(ImageListArg(args, 0));
    return true;
}

bool SetIndent(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SetIndent(ArgLow32(args, 0));
    return true;
}

bool SetItemBold(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SetItemBold(Item(args, 0), Flag(args, 1));
    return true;
}

bool SetItemCheck(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SetCheck(Item(args, 0), Flag(args, 1));
    return true;
}

bool SetItemData(P& self, ArgCell* args, void** result)
{
    // The value is cut to 32 bits here and read back with its sign: 4294967295 is stored with all
    // 32 bits set, and GetItemData returns it as -1. Values from -2147483648 to 2147483647 come
    // back unchanged.
    self.Ctrl().SetItemData(Item(args, 0), ArgLow32(args, 1));
    return true;
}

bool SetItemImage(P& self, ArgCell* args, void** result)
{
    // Argument 2 is the state, and -1 is passed on when the script leaves it out.
    self.Ctrl().SetItemImage(Item(args, 0), ArgLow32(args, 1), ArgLow32(args, 2));
    return true;
}

bool SetItemText(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SetItemText(Item(args, 0), TextArg(args, 1));
    return true;
}

bool SetPathSel(P& self, ArgCell* args, void** result)
{
    // The row declares a plain Integer result, but the handler writes a bool, so a script reads
    // success or failure here and not the id of the selected item. SetSel below does the same.
    return PObject::ReturnBool(result, self.Ctrl().SetPathSel(TextArg(args, 0)));
}

bool SetSel(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().SelectItem(Item(args, 0)));
}

bool SetSelText(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SetSelectedText(TextArg(args, 0));
    return true;
}

// The index is the member number, so each entry stands at the place of its row: MoveItem is at 58,
// although its function is written next to CopyItem. Slots 1 and 4 are null because Create and
// Destroy are named in the table below. The handlers share one signature, so the compiler does not
// notice two swapped entries.
const PControlMember<P> kHandlers[] = {
    CopyItem,
    nullptr,
    DeleteChildItems,
    DeleteItem,
    nullptr,
    DisableExplorer,
    EnableAutoCheckBox,
    EnableCaseSensitive,
    EnsureVisibleItem,
    ExpandItem,
    Explore,
    FindItem,
    FindItemData,
    FindParentItem,
    FindParentItemData,
    GetColor<&STreeCtrl::GetBackColor>,
    GetBranchCount,
    GetCheckedItems,
    GetChildItem,
    GetChildItemCount,
    GetChildItems,
    GetFirstItem,
    GetFollowingItem,
    GetIndent,
    GetItem,
    GetItemBold,
    GetItemCheck,
    GetItemCount,
    GetItemData,
    GetItemFromPoint,
    GetItemImage,
    GetItemIndex,
    GetItemPath,
    GetItemRect,
    GetItemText,
    GetLastItem,
    GetLevelItemIndex,
    GetColor<&STreeCtrl::GetLineColor>,
    GetNextItem,
    GetNextVisibleItem,
    GetParentItem,
    GetPrevItem,
    GetPrevVisibleItem,
    GetSel,
    GetSelPath,
    GetSelText,
    GetColor<&STreeCtrl::GetTextColor>,
    GetVisibleItemCount,
    InsertItem,
    IsAutoCheckBox,
    IsCaseSensitive,
    IsChildItem,
    IsExplorer,
    IsItemExpanded,
    LoadFile,
    LoadPath,
    LoadResource,
    LoadXml,
    MoveItem,
    ResetItems,
    SaveFile,
    SavePath,
    SaveXml,
    SetBackColor,
    SetChildItemCheck,
    SetImageList,
    SetIndent,
    SetItemBold,
    SetItemCheck,
    SetItemData,
    SetItemImage,
    SetItemText,
    SetColor<&STreeCtrl::SetLineColor>,
    SetPathSel,
    SetSel,
    SetSelText,
    SetColor<&STreeCtrl::SetTextColor>,
};
static_assert(sizeof(kHandlers) / sizeof(kHandlers[0]) == P::ON_BEGIN_DRAG_ITEM, "one handler per method");

// Holds the member numbers of the focus event and the three mouse events, the ones the tree's
// window is given to fire. The other events of the class are not part of this set.
const PWindowEvents kEvents = MoveEvents(P::ON_FOCUS, P::ON_MOUSE_ENTER, P::ON_MOUSE_EXIT, P::ON_MOUSE_MOVE);

}  // namespace

// Gives every tree window the same event numbers; kEvents is constant, so the trees can share it.
PObjTree::_PTreeCtrl::_PTreeCtrl() : PControlWindow(kEvents) {}

// ON_BEGIN_DRAG_ITEM, 77, is passed as the number of handlers, because the first event's number
// equals the count of methods before it. MakeControlWindow makes a _PTreeCtrl, the window type
// that carries kEvents.
template <>
const PControlClass<P>::Table PControlClass<P>::kTable = {
    "Tree", TYPE_TREE, CATEGORY_CONTROLS, 32, nullptr, kRows, P::MEMBER_COUNT, kHandlers, P::ON_BEGIN_DRAG_ITEM,
    MakeControlWindow<P::_PTreeCtrl>, CreateSdkControlNoCaption<STreeCtrl>, P::CREATE, P::DESTROY,
    RowMask<P::GET_ITEM_INDEX, P::GET_LEVEL_ITEM_INDEX>(),
};

// Creates the template's members for Tree here, after the specialization of kTable they use.
template class PControlClass<PObjTree>;
