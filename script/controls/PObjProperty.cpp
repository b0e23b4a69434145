/*
 * Gives scripts a property grid: groups of named items, each with an editor kind that decides
 * which value getter applies. Value getters find an item by group index and name, and give a
 * neutral result when it is missing or of another kind. Lines are a second way of counting, by
 * what is displayed, and the IndexOf members lead from a line to its group or item. The window
 * asks its owner's script through OnEditingItem, which can answer no.
 */
#include "PObjProperty.h"

#include "ArrayArguments.h"
#include "ControlClassMembers.h"
#include "ControlClassSupport.h"
#include "ControlEventRows.h"
#include "SValue.h"

namespace {

typedef PObjProperty P;
typedef SPropertyCtrl::_SItem Item;

const char kKindHint[] = ":*";

const PMemberParam kExpand[] = {Param(TYPE_INTEGER, "iGroup"), IntParam("expanded", "true", 1, "bool")};
const PMemberParam kGroupName[] = {Param(TYPE_INTEGER, "iGroup"), Param(TYPE_STRING, "name")};
const PMemberParam kColorValue[] = {Param(TYPE_INTEGER, "iGroup"), Param(TYPE_STRING, "name"),
                                    Param(TYPE_COLOR, "color")};
const PMemberParam kName[] = {Param(TYPE_STRING, "name")};
const PMemberParam kLine[] = {Param(TYPE_INTEGER, "iLine")};
const PMemberParam kInsertGroup[] = {Param(TYPE_STRING, "name"), Param(TYPE_STRING, "caption"),
                                     IntParam("index", "-1", -1), IntParam("opened", "true", 1, "bool")};
// InsertItem reads these by position: type at 3, value at 4, list at 5, index at 6. The default
// text "Property.NONE" names the constant that DefineConstants registers for EDITOR_NONE.
const PMemberParam kInsertItem[] = {Param(TYPE_INTEGER, "iGroup"),
                                    Param(TYPE_STRING, "name"),
                                    Param(TYPE_STRING, "caption"),
                                    IntParam("type", "Property.NONE", EDITOR_NONE, kKindHint),
                                    TextParam(TYPE_STRING, "value", ""),
                                    NullParam(TYPE_STRINGARRAY, "list"),
                                    IntParam("index", "-1", -1)};
const PMemberParam kGroup[] = {Param(TYPE_INTEGER, "iGroup")};
const PMemberParam kWidth[] = {Param(TYPE_INTEGER, "width")};
const PMemberParam kItemList[] = {Param(TYPE_INTEGER, "iGroup"), Param(TYPE_STRING, "name"),
                                  Param(TYPE_STRINGARRAY, "list"), TextParam(TYPE_STRING, "value", "")};
const PMemberParam kIndex[] = {Param(TYPE_INTEGER, "index")};
const PMemberParam kEditing[] = {Param(TYPE_INTEGER, "iGroup"), Param(TYPE_STRING, "name")};

// Rows are not in strict alphabetical order: GetListValue stands before GetItemIndex and
// ResetLanguage before ResetItems, and kHandlers repeats that order. Sorting one table alone would
// send calls to the wrong handler.
const PMemberRow kRows[] = {
    Method("Create", TYPE_INTEGER, "bool", kCreateParams),
    Method("Destroy", TYPE_VOID),
    Method("ExpandGroup", TYPE_VOID, nullptr, kExpand),
    Method("GetBoolValue", TYPE_INTEGER, "bool", kGroupName),
    Method("GetColorValue", TYPE_INTEGER, "bool", kColorValue),
    Method("GetEditValue", TYPE_STRING, nullptr, kGroupName),
    Method("GetGroupCount", TYPE_INTEGER),
    Method("GetGroupIndex", TYPE_INTEGER, nullptr, kName),
    Method("GetGroupIndexOf", TYPE_INTEGER, nullptr, kLine),
    Method("GetLineCount", TYPE_INTEGER),
    Method("GetListValue", TYPE_STRING, nullptr, kGroupName),
    Method("GetItemIndex", TYPE_INTEGER, nullptr, kGroupName),
    Method("GetItemIndexOf", TYPE_INTEGER, nullptr, kLine),
    Method("GetSel", TYPE_INTEGER),
    Method("GetSelGroup", TYPE_INTEGER),
    Method("GetSelItem", TYPE_INTEGER),
    Method("InsertGroup", TYPE_INTEGER, nullptr, kInsertGroup),
    Method("InsertItem", TYPE_INTEGER, nullptr, kInsertItem),
    Method("RemoveUnusedGroups", TYPE_VOID),
    Method("ResetGroups", TYPE_VOID),
    Method("ResetLanguage", TYPE_VOID),
    Method("ResetItems", TYPE_VOID, nullptr, kGroup),
    Method("SetCellWidth", TYPE_VOID, nullptr, kWidth),
    Method("SetItemList", TYPE_VOID, nullptr, kItemList),
    Method("SetSel", TYPE_VOID, nullptr, kIndex),
    kOnButtonRow,
    Event("OnEditingItem", TYPE_INTEGER, "OK CANCEL", kEditing),
    kOnFocusRow,
    kOnMouseEnterRow,
    kOnMouseExitRow,
    kOnMouseMoveRow,
};
static_assert(sizeof(kRows) / sizeof(kRows[0]) == P::MEMBER_COUNT, "one row per member");

// The item of a name in a group when it is of the kind, else null.
Item* ItemOfKind(P& self, ArgCell* args, int kind)
{
    // Counts on the caller's first two arguments being group index and item name, as in kGroupName
    // and kColorValue. The pointer refers to the control's item, and callers use it within the
    // same call.
    Item* item = self.Ctrl().FindItem(ArgLow32(args, 0), TextArg(args, 1));
    return item && item->kind == kind ? item : nullptr;
}

bool ExpandGroup(P& self, ArgCell* args, void** result)
{
    int group = ArgLow32(args, 0);
    // An unknown group is passed over in silence: the call succeeds and nothing is redrawn.
    if (!self.Ctrl().GetGroup(group))
        return true;
    self.Ctrl().ExpandGroup(group, PObject::GetArgBool(args, 1));
    self.Ctrl().Redraw();
    return true;
}

bool GetBoolValue(P& self, ArgCell* args, void** result)
{
    Item* item = ItemOfKind(self, args, EDITOR_BOOL);
    // False covers three cases: a false value, no such item, and an item of another kind.
    return PObject::ReturnBool(result, item && item->boolValue);
}

bool GetColorValue(P& self, ArgCell* args, void** result)
{
    Item* item = ItemOfKind(self, args, EDITOR_COLOR);
    if (item)
        return ColorRefToArg(self, args, 2, COLORREF(item->color), result);
    // With no colour to give, the Color argument is still tested, so a call can fail over it even
    // when the item is missing. No colour is written on this path.
    bool failed = false;
    RequiredArg(&self, args, 2, TYPE_COLOR, &failed);
    return !failed;
}

bool GetEditValue(P& self, ArgCell* args, void** result)
{
    Item* item = self.Ctrl().FindItem(ArgLow32(args, 0), TextArg(args, 1));
    // The three edit kinds share the text field, so an EDIT_INT item whose text is 42 answers "42"
    // as a string. A list item has text too but is read by GetListValue, which checks it against
    // the choices.
    bool text = item && (item->kind == EDITOR_EDIT || item->kind == EDITOR_EDIT_INT ||
                         item->kind == EDITOR_EDIT_FLOAT);
    return ReturnText(result, text ? item->text : SString(""));
}

bool GetGroupCount(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetGroupCount());
}

bool GetGroupIndex(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().FindGroup(TextArg(args, 0)));
}

bool GetGroupIndexOf(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetGroupIndexOf(ArgLow32(args, 0)));
}

// Displayed lines: the line getters and SetSel count them too.
bool GetLineCount(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetVisibleLineCount());
}

// The text when the value part of one of the choices equals it.
bool GetListValue(P& self, ArgCell* args, void** result)
{
    Item* item = ItemOfKind(self, args, EDITOR_LIST);
    for (int i = 0; item && i < item->choices.GetCount(); ++i) {
        SString choice = item->choices.Get(i);
        // A choice may carry a bar, and the part before it is the value. For "1|One" the bar is at
        // 1 and Left(1) gives "1", so the text "1" matches and "One" does not. A choice without a
        // bar, such as "blue", is compared whole.
        int bar = choice.FindChar('|');
        if ((bar < 0 ? choice : choice.Left(bar)) == item->text)
            return ReturnText(result, item->text);
    }
    return ReturnText(result, SString(""));
}

bool GetItemIndex(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetItemIndex(ArgLow32(args, 0), TextArg(args, 1)));
}

bool GetItemIndexOf(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetItemIndexOf(ArgLow32(args, 0)));
}

bool GetSel(P& self, ArgCell* args, void** result) { return PObject::ReturnInt(result, self.Ctrl().GetSel()); }

bool GetSelGroup(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetSelGroup());
}

bool GetSelItem(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetSelItem());
}

bool InsertGroup(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().AddGroup(TextArg(args, 0), TextArg(args, 1), ArgLow32(args, 2),
                                                           PObject::GetArgBool(args, 3)));
}

bool InsertItem(P& self, ArgCell* args, void** result)
{
    int kind = ArgLow32(args, 3);
    // The script's InsertItem is carried out by SetProperty. A null list is passed on as null
    // here, whereas SetItemList puts an empty array in its place.
    int index = self.Ctrl().SetProperty(ArgLow32(args, 0), TextArg(args, 1), TextArg(args, 2), kind,
                                        TextArg(args, 4), StringArrayArg(args, 5), ArgLow32(args, 6));
    return PObject::ReturnInt(result, index);
}

bool RemoveUnusedGroups(P& self, ArgCell* args, void** result)
{
    self.Ctrl().RemoveUnusedGroups();
    return true;
}

bool ResetGroups(P& self, ArgCell* args, void** result)
{
    self.Ctrl().ResetGroups();
    return true;
}

bool ResetLanguage(P& self, ArgCell* args, void** result)
{
    self.Ctrl().ResetLanguage();
    return true;
}

bool ResetItems(P& self, ArgCell* args, void** result)
{
    self.Ctrl().ResetItems(ArgLow32(args, 0));
    return true;
}

bool SetCellWidth(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SetCellWidth(ArgLow32(args, 0));
    return true;
}

bool SetItemList(P& self, ArgCell* args, void** result)
{
    // Stands in when StringArrayArg gives null, so the control receives a valid pointer; it is
    // local and gone once the handler returns. The control takes the value before the list, the
    // reverse of kItemList.
    SStringArray none;
    const SStringArray* list = StringArrayArg(args, 2);
    self.Ctrl().SetItemList(ArgLow32(args, 0), TextArg(args, 1), TextArg(args, 3), list ? list : &none);
    return true;
}

bool SetSel(P& self, ArgCell* args, void** result)
{
    int line = ArgLow32(args, 0);
    int last = self.Ctrl().GetVisibleLineCount() - 1;
    self.Ctrl().SetSel(line > last ? last : line, true);
    return true;
}

const PControlMember<P> kHandlers[] = {
    nullptr,        nullptr,        ExpandGroup,  GetBoolValue,       GetColorValue, GetEditValue,
    GetGroupCount,  GetGroupIndex,  GetGroupIndexOf, GetLineCount,    GetListValue,  GetItemIndex,
    GetItemIndexOf, GetSel,         GetSelGroup,  GetSelItem,         InsertGroup,   InsertItem,
    RemoveUnusedGroups, ResetGroups, ResetLanguage, ResetItems,       SetCellWidth,  SetItemList,
    SetSel,
};
static_assert(sizeof(kHandlers) / sizeof(kHandlers[0]) == P::ON_BUTTON, "one handler per method");

const PWindowEvents kEvents = MoveEvents(P::ON_FOCUS, P::ON_MOUSE_ENTER, P::ON_MOUSE_EXIT, P::ON_MOUSE_MOVE);

// Pairs a name that scripts write after "Property." with its editor kind, the integer InsertItem
// takes as type.
struct KindConstant {
    const char* name;
    int kind;
};

const KindConstant kKinds[] = {
    {"NONE", EDITOR_NONE},         {"BOOL", EDITOR_BOOL},   {"COLOR", EDITOR_COLOR}, {"EDIT", EDITOR_EDIT},
    {"EDIT_INT", EDITOR_EDIT_INT}, {"EDIT_FLOAT", EDITOR_EDIT_FLOAT}, {"FONT", EDITOR_FONT},
    {"LIST", EDITOR_LIST},
};

}  // namespace

PObjProperty::_PPropertyCtrl::_PPropertyCtrl() : PControlWindow(kEvents) {}

bool PObjProperty::_PPropertyCtrl::OnEditingItem(int group, _SItem* item)
{
    PObject* owner = static_cast<PObject*>(GetOwner());
    // Without an owner there is no script to ask, and the answer is yes.
    if (!owner)
        return true;
    SValue answer;
    // Two arguments follow the count, in the order of kEditing: the group index, widened to 64
    // bits, and the item name, with "" in place of a null buffer.
    bool fired = PObject::FireEvent(owner, P::ON_EDITING_ITEM, &answer, 2, int64_t(group),
                                    item->name.GetBuffer() ? item->name.GetBuffer() : "");
    // An event that did not fire counts as consent. Otherwise 0 is OK and any other number
    // refuses, following the order of "OK CANCEL" in the event's row.
    return !fired || answer.GetInteger() == 0;
}

void PObjProperty::DefineConstants(PObjectDefinition* definition)
{
    for (const KindConstant& constant : kKinds)
        definition->AddConstant(constant.name, constant.kind, false, nullptr, false);
}

// The mask at the end names the members that answer an index or a selection; the two counts,
// GetGroupCount and GetLineCount, are not in it. DefineConstants is handed over here so that the
// kinds become constants of the class.
template <>
const PControlClass<P>::Table PControlClass<P>::kTable = {
    "Property", 0x02505254, CATEGORY_CONTROLS, 21, PObjProperty::DefineConstants, kRows, P::MEMBER_COUNT,
    kHandlers, P::ON_BUTTON, MakeControlWindow<P::_PPropertyCtrl>, CreateSdkControlNoCaption<SPropertyCtrl>,
    P::CREATE, P::DESTROY,
    RowMask<P::GET_GROUP_INDEX, P::GET_GROUP_INDEX_OF, P::GET_ITEM_INDEX, P::GET_ITEM_INDEX_OF, P::GET_SEL,
             P::GET_SEL_GROUP, P::GET_SEL_ITEM, P::INSERT_GROUP, P::INSERT_ITEM>(),
};

template class PControlClass<PObjProperty>;
