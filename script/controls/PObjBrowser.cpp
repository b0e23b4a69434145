/*
 * Defines the script class Browser: its member rows, the handlers behind its methods, and the
 * table that joins them to PControlClass. Most handlers pass straight through to the hosted
 * SBrowserCtrl. The three loads differ only in where the stream comes from and all end in
 * ShowFile. A handler runs only once the object has a window, so Ctrl() is used without a test.
 */
#include "PObjBrowser.h"

#include "ControlClassMembers.h"
#include "PApp.h"
#include "SFileMem.h"
#include "SFilePath.h"
#include "SystemClassSupport.h"

namespace {

typedef PObjBrowser P;

const PMemberParam kEnabled[] = {IntParam("enabled", "true", 1, "bool")};
const PMemberParam kFile[] = {Param(TYPE_FILE, "file")};
const PMemberParam kPath[] = {Param(TYPE_STRING, "path")};
const PMemberParam kResource[] = {Param(TYPE_STRING, "resName", "@text")};
const PMemberParam kOnline[] = {IntParam("online", "true", 1, "bool")};
const PMemberParam kUrl[] = {Param(TYPE_STRING, "url")};
const PMemberParam kProgress[] = {Param(TYPE_INTEGER, "pos"), Param(TYPE_INTEGER, "max")};
const PMemberParam kHasError[] = {Param(TYPE_INTEGER, "hasError", "bool")};

// A row's position is its member number, so rows, the class's enum and kHandlers must keep the
// same order. Methods fill rows 0 to 16 and the events follow, because Call takes each number
// below the method count as a method.
const PMemberRow kRows[] = {
    Method("Back", TYPE_VOID),
    Method("Create", TYPE_INTEGER, "bool", kCreateParams),
    Method("Destroy", TYPE_VOID),
    Method("EnableDialog", TYPE_VOID, nullptr, kEnabled),
    Method("Forward", TYPE_VOID),
    Method("GetTitle", TYPE_STRING),
    Method("GetUrl", TYPE_STRING),
    Method("IsBusy", TYPE_INTEGER, "bool"),
    Method("IsDialogEnabled", TYPE_INTEGER, "bool"),
    Method("IsOffline", TYPE_INTEGER, "bool"),
    Method("LoadFile", TYPE_INTEGER, "bool", kFile),
    Method("LoadPath", TYPE_INTEGER, "bool", kPath),
    Method("LoadResource", TYPE_INTEGER, "bool", kResource),
    Method("Online", TYPE_VOID, nullptr, kOnline),
    Method("OpenUrl", TYPE_INTEGER, "bool", kUrl),
    Method("Refresh", TYPE_VOID),
    Method("Stop", TYPE_VOID),
    Event("OnBeginOpen", TYPE_INTEGER, "OK CANCEL", kUrl),
    Event("OnOpening", TYPE_VOID, nullptr, kProgress),
    Event("OnEndOpen", TYPE_VOID, nullptr, kHasError),
};
// Catches a row added without its enum entry, or the reverse, but not two entries that are
// swapped.
static_assert(sizeof(kRows) / sizeof(kRows[0]) == P::MEMBER_COUNT, "one row per member");

bool Back(P& self, ArgCell* args, void** result)
{
    self.Ctrl().GoBack();
    return true;
}

// The hosted control's Silent property keeps it from showing its own
// dialog boxes: "enabling" here sets it, as programs written for this class
// have always expected.
bool EnableDialog(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SetSilent(PObject::GetArgInt(args, 0) != 0);
    return true;
}

bool Forward(P& self, ArgCell* args, void** result)
{
    self.Ctrl().GoForward();
    return true;
}

bool GetTitle(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Ctrl().GetTitle());
}

bool GetUrl(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Ctrl().GetUrl());
}

bool IsBusy(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().IsBusy());
}

bool IsDialogEnabled(P& self, ArgCell* args, void** result)
{
    // Reads back the Silent property that EnableDialog sets, so the pair agrees: after
    // EnableDialog(true) this asks for the same flag and not its opposite.
    return PObject::ReturnBool(result, self.Ctrl().IsSilent());
}

bool IsOffline(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().IsOffline());
}

bool LoadFile(P& self, ArgCell* args, void** result)
{
    // The stream belongs to the File object, so it is used here but not closed. A missing or
    // unopened File fails the call with an error, unlike an unreadable path, which gives a plain
    // false.
    SFile* stream = PObject::GetOpenFileStream(PObject::GetArgObject(args, 0));
    if (!stream)
        return CheckFailed(&self, CHECK_FILE, RUN_ERROR_FILE_NOT_VALID, 0);
    return PObject::ReturnBool(result, self.Ctrl().ShowFile(stream, "", nullptr));
}

// A path that cannot be read shows nothing and answers false.
bool LoadPath(P& self, ArgCell* args, void** result)
{
    // A local stream: it lasts only until this member returns, after ShowFile has been called.
    SFilePath stream;
    if (!stream.Open(TextArg(args, 0), false, false, true, true) || !stream.IsOpen())
        return PObject::ReturnBool(result, false);
    return PObject::ReturnBool(result, self.Ctrl().ShowFile(&stream, "", nullptr));
}

bool LoadResource(P& self, ArgCell* args, void** result)
{
    SFileMem stream;
    bool answer;
    // When the resource cannot be loaded, the helper has already settled what the call answers,
    // and that is passed on unchanged.
    if (!LoadResourceGuarded(&self, TextArg(args, 0), RESOURCE_TEXT, &stream, &answer))
        return answer;
    // Puts the memory stream back to its start, so that ShowFile reads the resource from the first
    // byte.
    stream.Begin();
    return PObject::ReturnBool(result, self.Ctrl().ShowFile(&stream, "", nullptr));
}

bool Online(P& self, ArgCell* args, void** result)
{
    self.Ctrl().Online(PObject::GetArgInt(args, 0) != 0);
    return true;
}

bool OpenUrl(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().Navigate(TextArg(args, 0), ""));
}

bool Refresh(P& self, ArgCell* args, void** result)
{
    self.Ctrl().Refresh();
    return true;
}

bool Stop(P& self, ArgCell* args, void** result)
{
    self.Ctrl().Stop();
    return true;
}

// Call indexes this by member number: member 3 is EnableDialog, after Back at 0 and the nulls for
// Create at 1 and Destroy at 2. A missing null would shift each later method onto its neighbour's
// handler.
const PControlMember<P> kHandlers[] = {
    Back,   nullptr,  nullptr,      EnableDialog, Forward, GetTitle, GetUrl,  IsBusy, IsDialogEnabled,
    IsOffline, LoadFile, LoadPath, LoadResource, Online, OpenUrl, Refresh, Stop,
};
// The first event's number equals the number of methods, 17, so the table has to end exactly
// there.
static_assert(sizeof(kHandlers) / sizeof(kHandlers[0]) == P::ON_BEGIN_OPEN, "one handler per method");

}  // namespace

// Back sorts before Create, which puts Create and Destroy at rows 1 and 2. The table's defaults
// are 0 and 1, so both rows are given here; without them a script's Back would be taken for
// Create. The method count stops at the first event, and Call hands event numbers on to PObject.
template <>
const PControlClass<P>::Table PControlClass<P>::kTable = {
    "Browser", 0x02425257, CATEGORY_CONTROLS, 2, nullptr, kRows, P::MEMBER_COUNT, kHandlers, P::ON_BEGIN_OPEN,
    MakeControlWindow<P::_PBrowserCtrl>, CreateSdkControlNoCaption<SBrowserCtrl>, P::CREATE, P::DESTROY,
};

// Comes after the definition of kTable, because a specialization has to be declared before
// anything instantiates it.
template class PControlClass<PObjBrowser>;
