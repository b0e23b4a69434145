/*
 * Binds the system check box to scripts. Besides the member rows and event indexes it holds
 * handlers that read and set the state, and named constants for the state's values. kHandlers
 * pairs the methods with their code by member index, while making the window is left to the shared
 * templates named in kTable.
 */
#include "PObjCheck.h"

#include "ControlClassMembers.h"
#include "ControlEventRows.h"

namespace {

typedef PObjCheck P;

const char kStateHint[] = ":UNCHECKED :CHECKED :INDETERMINATE";
const PMemberParam kSetCheck[] = {IntParam("state", "Check.CHECKED", 1, kStateHint)};
const PMemberParam kState[] = {Param(TYPE_INTEGER, "state", kStateHint)};

const PMemberRow kRows[] = {
    Method("Create", TYPE_INTEGER, "bool", kCreateParams),
    Method("Destroy", TYPE_VOID),
    Method("GetCheck", TYPE_INTEGER, kStateHint),
    Method("SetCheck", TYPE_VOID, nullptr, kSetCheck),
    kOnButtonRow,
    kOnFocusRow,
    kOnMouseEnterRow,
    kOnMouseExitRow,
    kOnMouseMoveRow,
    Event("OnSelect", TYPE_VOID, nullptr, kState),
};
static_assert(sizeof(kRows) / sizeof(kRows[0]) == P::MEMBER_COUNT, "one row per member");

bool GetCheck(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetCheck());
}

// Setting the state is no user action: the dialog hears nothing of it.
bool SetCheck(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SetCheck(ArgLow32(args, 0));
    return true;
}

// Entries 0 and 1, Create and Destroy, are null. The length must match the 4 given in kTable;
// indexes from 4 on are events.
const PControlMember<P> kHandlers[] = {nullptr, nullptr, GetCheck, SetCheck};

const PWindowEvents kEvents = MoveEvents(P::ON_FOCUS, P::ON_MOUSE_ENTER, P::ON_MOUSE_EXIT, P::ON_MOUSE_MOVE);

}  // namespace

PObjCheck::_PCheckCtrl::_PCheckCtrl() : PControlWindow(kEvents) {}

// The numbers equal Win32's BST_UNCHECKED, BST_CHECKED and BST_INDETERMINATE, so GetCheck and
// SetCheck pass states on without mapping.
void PObjCheck::DefineConstants(PObjectDefinition* definition)
{
    definition->AddConstant("UNCHECKED", 0, false, nullptr, false);
    definition->AddConstant("CHECKED", 1, false, nullptr, false);
    definition->AddConstant("INDETERMINATE", 2, false, nullptr, false);
}

template <>
const PControlClass<P>::Table PControlClass<P>::kTable = {
    "Check", 0x0243484B, CATEGORY_CONTROLS, 4, PObjCheck::DefineConstants, kRows, P::MEMBER_COUNT,
    kHandlers, 4, MakeControlWindow<P::_PCheckCtrl>, CreateSdkControl<SCheckCtrl>,
};

template class PControlClass<PObjCheck>;
