/*
 * Lets scripts arrange a window of bars around a central view, dock dialogs into either, and load
 * or save the layout. Scripts name a bar by its id in nearly every member; GetItemID turns a
 * position into an id. Layouts come from a file, path or resource through one shared callback,
 * while the registry members go to the control directly. Rows and handlers follow the class's
 * enum, so their order must match it.
 */
#include "PObjGui.h"

#include "ControlClassMembers.h"
#include "ControlEventRows.h"
#include "DockedDialog.h"
#include "SFileSave.h"
#include "StreamSourceMembers.h"

namespace {

typedef PObjGui P;

const PMemberParam kItemDialog[] = {Param(TYPE_INTEGER, "id"), Param(TYPE_DIALOG, "dlg")};
const PMemberParam kDialog[] = {Param(TYPE_DIALOG, "dlg")};
const PMemberParam kId[] = {Param(TYPE_INTEGER, "id")};
const PMemberParam kIndex[] = {Param(TYPE_INTEGER, "index")};
const PMemberParam kItemRect[] = {Param(TYPE_INTEGER, "id"), Param(TYPE_RECTANGLE_ARG, "rect")};
const PMemberParam kRect[] = {Param(TYPE_RECTANGLE_ARG, "rect")};
const PMemberParam kInsert[] = {Param(TYPE_INTEGER, "id"), Param(TYPE_INTEGER, "width"), Param(TYPE_INTEGER, "height"),
                                IntParam("style", "0", 0, ":*")};
const PMemberParam kFile[] = {Param(TYPE_FILE, "file")};
const PMemberParam kPath[] = {Param(TYPE_STRING, "path")};
// Loading, saving and resetting share this row, so a script that leaves ctrlName out reaches the
// same "GUI" entry in all three.
const PMemberParam kRegistry[] = {Param(TYPE_STRING, "company"), Param(TYPE_STRING, "subKey"),
                                  TextParam(TYPE_STRING, "ctrlName", "GUI")};
const PMemberParam kResource[] = {Param(TYPE_STRING, "resName", "@text")};
const PMemberParam kMove[] = {Param(TYPE_INTEGER, "id"), Param(TYPE_INTEGER, "idTrg"),
                              IntParam("after", "false", 0, "bool")};
const PMemberParam kSize[] = {Param(TYPE_INTEGER, "id"), Param(TYPE_INTEGER, "width"), Param(TYPE_INTEGER, "height")};
const PMemberParam kStyle[] = {Param(TYPE_INTEGER, "id"), Param(TYPE_INTEGER, "style", ":*")};

// Each row's position is its member number. The one event stands last so that the methods form an
// unbroken run from 0.
const PMemberRow kRows[] = {
    Method("AttachItemDialog", TYPE_INTEGER, "bool", kItemDialog),
    Method("AttachViewDialog", TYPE_INTEGER, "bool", kDialog),
    Method("Create", TYPE_INTEGER, "bool", kCreateParams),
    Method("Destroy", TYPE_VOID),
    Method("DetachItemDialog", TYPE_INTEGER, "bool", kId),
    Method("DetachViewDialog", TYPE_INTEGER, "bool"),
    Method("GetItemClientRect", TYPE_INTEGER, "bool", kItemRect),
    Method("GetItemCount", TYPE_INTEGER),
    Method("GetItemHeight", TYPE_INTEGER, nullptr, kId),
    Method("GetItemID", TYPE_INTEGER, nullptr, kIndex),
    Method("GetItemIndex", TYPE_INTEGER, nullptr, kId),
    Method("GetItemRect", TYPE_INTEGER, "bool", kItemRect),
    Method("GetItemStyle", TYPE_INTEGER, ":*", kId),
    Method("GetItemWidth", TYPE_INTEGER, nullptr, kId),
    Method("GetViewClientRect", TYPE_INTEGER, "bool", kRect),
    Method("GetViewRect", TYPE_INTEGER, "bool", kRect),
    Method("InsertItem", TYPE_INTEGER, "bool", kInsert),
    Method("LoadFile", TYPE_INTEGER, "bool", kFile),
    Method("LoadPath", TYPE_INTEGER, "bool", kPath),
    Method("LoadRegistry", TYPE_INTEGER, "bool", kRegistry),
    Method("LoadResource", TYPE_INTEGER, "bool", kResource),
    Method("MoveItem", TYPE_INTEGER, "bool", kMove),
    Method("ResetItems", TYPE_VOID),
    Method("ResetRegistry", TYPE_INTEGER, "bool", kRegistry),
    Method("SaveFile", TYPE_INTEGER, "bool", kFile),
    Method("SavePath", TYPE_INTEGER, "bool", kPath),
    Method("SaveRegistry", TYPE_INTEGER, "bool", kRegistry),
    Method("SetItemSize", TYPE_VOID, nullptr, kSize),
    Method("SetItemStyle", TYPE_VOID, nullptr, kStyle),
    Event("OnCloseItem", TYPE_INTEGER, "OK CANCEL", kId),
};
static_assert(sizeof(kRows) / sizeof(kRows[0]) == P::MEMBER_COUNT, "one row per member");

// The script can see three outcomes: true or false from DockDialog, or no result when the dialog,
// the bar or a free place is lacking. A failed dialog argument fails the call itself through ok.
bool AttachItemDialog(P& self, ArgCell* args, void** result)
{
    bool ok = true;
    SWnd* dialog = DialogWindowArg(self, args, 1, &ok);
    if (!dialog)
        return ok;
    SWnd* bar = self.Ctrl().GetBarWindow(ArgLow32(args, 0));
    if (!bar)
        return true;
    // A bar that holds a window already gives no result.
    if (bar->GetTopChild())
        return true;
    return PObject::ReturnBool(result, DockDialog(dialog, bar));
}

bool AttachViewDialog(P& self, ArgCell* args, void** result)
{
    bool ok = true;
    SWnd* dialog = DialogWindowArg(self, args, 0, &ok);
    if (!dialog)
        return ok;
    SWnd* view = self.Ctrl().GetView();
    // The view takes one dialog at a time. While it holds a child the call ends without a result,
    // and the script has to detach that one first.
    if (view->GetTopChild())
        return true;
    return PObject::ReturnBool(result, DockDialog(dialog, view));
}

// Answers true or gives no result; it does not answer false when nothing was undocked.
bool DetachItemDialog(P& self, ArgCell* args, void** result)
{
    if (!UndockWindow(self.Ctrl().GetBarWindow(ArgLow32(args, 0))))
        return true;
    return PObject::ReturnBool(result, true);
}

bool DetachViewDialog(P& self, ArgCell* args, void** result)
{
    if (!UndockWindow(self.Ctrl().GetView()))
        return true;
    return PObject::ReturnBool(result, true);
}

// A bar's rectangle, or its client rectangle; no result without a Rectangle.
template <bool Client>
bool GetItemRect(P& self, ArgCell* args, void** result)
{
    bool failed = false;
    if (!RequiredArg(&self, args, 1, TYPE_RECTANGLE_ARG, &failed))
        return !failed;
    RECT rect;
    int key = ArgLow32(args, 0);
    bool found = Client ? self.Ctrl().GetBarClientRect(key, &rect) : self.Ctrl().GetBarRect(key, &rect);
    // The rectangle has no starting value, so it may be copied only after a successful lookup. For
    // an unknown id the script's Rectangle keeps its old numbers and the answer is false.
    if (found)
        WriteRectArg(args, 1, rect);
    return PObject::ReturnBool(result, found);
}

// One body serves GetViewClientRect and GetViewRect; the flag picks the call when the template is
// compiled.
template <bool Client>
bool GetViewRect(P& self, ArgCell* args, void** result)
{
    bool failed = false;
    if (!RequiredArg(&self, args, 0, TYPE_RECTANGLE_ARG, &failed))
        return !failed;
    // Neither view call reports success, so the rectangle starts at 0 and the member answers true
    // once the Rectangle argument has passed its check.
    RECT rect = {0, 0, 0, 0};
    if (Client)
        self.Ctrl().GetViewClientRect(&rect);
    else
        self.Ctrl().GetViewRect(&rect);
    WriteRectArg(args, 0, rect);
    return PObject::ReturnBool(result, true);
}

bool GetItemCount(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetBarCount());
}

bool GetItemHeight(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetBarHeight(ArgLow32(args, 0)));
}

// Takes a position, unlike its neighbours, which take an id. Together with GetItemCount it lets a
// script walk over the bars, and GetItemIndex goes the other way.
bool GetItemID(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetBarKey(ArgLow32(args, 0)));
}

bool GetItemIndex(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().IndexOfBar(ArgLow32(args, 0)));
}

bool GetItemStyle(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetBarFlags(ArgLow32(args, 0)));
}

bool GetItemWidth(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetBarWidth(ArgLow32(args, 0)));
}

bool InsertItem(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().AddBar(ArgLow32(args, 0), ArgLow32(args, 1), ArgLow32(args, 2),
                                                           ArgLow32(args, 3)));
}

// Adapts the control's method to the callback that the shared stream members call with a plain
// SWnd. The cast holds because the three callers pass self.Ctrl(), an SGuiCtrl; another kind of
// window must not be handed in.
bool LoadLayout(SWnd& window, SFile* stream)
{
    return static_cast<SGuiCtrl&>(window).LoadLayout(stream);
}

bool LoadFile(P& self, ArgCell* args, void** result)
{
    return LoadFileMember(self, self.Ctrl(), args, result, LoadLayout);
}

bool LoadPath(P& self, ArgCell* args, void** result)
{
    return LoadPathMember(self, self.Ctrl(), args, result, LoadLayout);
}

// Needs no stream, so it skips LoadLayout and gives the three strings to the control.
bool LoadRegistry(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().LoadRegistry(TextArg(args, 0), TextArg(args, 1), TextArg(args, 2)));
}

bool LoadResource(P& self, ArgCell* args, void** result)
{
    return LoadResourceMember(self, self.Ctrl(), args, result, LoadLayout);
}

// Both bars are named by id, not by position, so the script need not work out how positions shift
// during the move.
bool MoveItem(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().MoveBar(ArgLow32(args, 0), ArgLow32(args, 1),
                                                            PObject::GetArgBool(args, 2)));
}

bool ResetItems(P& self, ArgCell* args, void** result)
{
    self.Ctrl().RemoveAllBars();
    return true;
}

bool ResetRegistry(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result,
                               self.Ctrl().ResetRegistry(TextArg(args, 0), TextArg(args, 1), TextArg(args, 2)));
}

bool SaveFile(P& self, ArgCell* args, void** result)
{
    SFile* stream = PObject::GetOpenFileStream(PObject::GetArgObject(args, 0));
    // A File without an open stream is reported as a run error rather than as false. A false
    // answer therefore means that writing the layout failed.
    if (!stream)
        return CheckFailed(&self, CHECK_FILE, RUN_ERROR_FILE_NOT_VALID, 0);
    return PObject::ReturnBool(result, self.Ctrl().SaveLayout(stream));
}

// The old file stays whole until the new one is complete.
bool SavePath(P& self, ArgCell* args, void** result)
{
    // The three ways to fail, opening, writing and committing, all answer false, so the script
    // cannot tell them apart.
    SFileSave out(TextArg(args, 0));
    if (!out.IsOpen())
        return PObject::ReturnBool(result, false);
    if (!self.Ctrl().SaveLayout(&out)) {
        // Drops the incomplete output so that it does not replace the old file.
        out.Discard();
        return PObject::ReturnBool(result, false);
    }
    // The layout counts as saved only when the commit succeeds, hence its outcome is the answer.
    return PObject::ReturnBool(result, out.Commit());
}

bool SaveRegistry(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().SaveRegistry(TextArg(args, 0), TextArg(args, 1), TextArg(args, 2)));
}

bool SetItemSize(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SetBarSize(ArgLow32(args, 0), ArgLow32(args, 1), ArgLow32(args, 2));
    return true;
}

bool SetItemStyle(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SetBarFlags(ArgLow32(args, 0), ArgLow32(args, 1));
    return true;
}

// Client rectangles use the <true> form and outer ones <false>; a mix-up would compile, as both
// have the same type. The nulls at 2 and 3 are Create and Destroy.
const PControlMember<P> kHandlers[] = {
    AttachItemDialog, AttachViewDialog, nullptr,           nullptr,          DetachItemDialog,
    DetachViewDialog, GetItemRect<true>, GetItemCount,     GetItemHeight,    GetItemID,
    GetItemIndex,     GetItemRect<false>, GetItemStyle,    GetItemWidth,     GetViewRect<true>,
    GetViewRect<false>, InsertItem,     LoadFile,          LoadPath,         LoadRegistry,
    LoadResource,     MoveItem,         ResetItems,        ResetRegistry,    SaveFile,
    SavePath,         SaveRegistry,     SetItemSize,       SetItemStyle,
};
// The only event has number 29, which is also the number of methods before it. A new method needs
// its enumerator, row and handler ahead of OnCloseItem.
static_assert(sizeof(kHandlers) / sizeof(kHandlers[0]) == P::ON_CLOSE_ITEM, "one handler per method");

struct NamedFlag {
    const char* name;
    int value;
};

// The values are the control's own flags, so InsertItem, GetItemStyle and SetItemStyle pass styles
// through untranslated. FAR maps to FAR_SIDE because the Windows headers define FAR as a macro,
// which would spoil an enumerator of that name.
const NamedFlag kFlags[] = {
    {"VERTICAL", SGuiCtrl::VERTICAL}, {"FAR", SGuiCtrl::FAR_SIDE},   {"BREAK", SGuiCtrl::BREAK},
    {"HIDDEN", SGuiCtrl::HIDDEN},     {"NOCLOSE", SGuiCtrl::NOCLOSE}, {"SMALL", SGuiCtrl::SMALL},
    {"NOVSIZE", SGuiCtrl::NOVSIZE},   {"NOHSIZE", SGuiCtrl::NOHSIZE}, {"NOVMOVE", SGuiCtrl::NOVMOVE},
    {"NOHMOVE", SGuiCtrl::NOHMOVE},   {"LEFT", SGuiCtrl::LEFT},       {"RIGHT", SGuiCtrl::RIGHT},
    {"TOP", SGuiCtrl::TOP},           {"BOTTOM", SGuiCtrl::BOTTOM},   {"NOSIZE", SGuiCtrl::NOSIZE},
    {"NOMOVE", SGuiCtrl::NOMOVE},     {"TOOLBAR", SGuiCtrl::TOOLBAR},
};

}  // namespace

// Adds the flags to the definition under their bare names, which the ":*" hints of the style
// parameters refer to.
void PObjGui::DefineConstants(PObjectDefinition* definition)
{
    for (const NamedFlag& flag : kFlags)
        definition->AddConstant(flag.name, flag.value, false, nullptr, false);
}

// ON_CLOSE_ITEM gives the number of handlers and MEMBER_COUNT the number of rows; they differ by
// the one event.
template <>
const PControlClass<P>::Table PControlClass<P>::kTable = {
    "Gui", 0x02475549, CATEGORY_CONTROLS, 11, PObjGui::DefineConstants, kRows, P::MEMBER_COUNT, kHandlers,
    P::ON_CLOSE_ITEM, MakeControlWindow<P::_PGuiCtrl>, CreateSdkControlNoCaption<SGuiCtrl>, P::CREATE, P::DESTROY,
    RowMask<P::GET_ITEM_INDEX>(),
};

template class PControlClass<PObjGui>;
