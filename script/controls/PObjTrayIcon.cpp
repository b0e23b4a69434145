/*
 * Puts an icon into the notification area for a script object and reports the mouse buttons used
 * on it. Two windows are at work: m_icon is the icon's own, made by New and removed by Free, and
 * m_window is a message window that exists as long as the object. The icon sends its mouse records
 * to m_window, whose OnMessage finds the object through the icon's owner and fires OnButton.
 * Whether m_icon has a handle is the object's whole state: the members that read or change the
 * icon need one, while New needs there to be none. The three load members differ in where the
 * stream comes from and meet in LoadIconStream.
 */
#include "PObjTrayIcon.h"

#include "GraphicsSources.h"
#include "SFileMem.h"
#include "SFilePath.h"
#include "SImage.h"
#include "SystemClassSupport.h"

namespace {

typedef PObjTrayIcon P;

const PMemberParam kFile[] = {Param(TYPE_FILE, "file")};
const PMemberParam kPath[] = {Param(TYPE_STRING, "path")};
const PMemberParam kResource[] = {Param(TYPE_STRING, "resName", "@image")};
const PMemberParam kDialog[] = {Param(TYPE_DIALOG, "dialog")};
const PMemberParam kText[] = {Param(TYPE_STRING, "text")};
const PMemberParam kVisible[] = {IntParam("visible", "true", 1, "bool")};
// These five entries match the five values OnMessage passes to FireEvent, in the same order.
const PMemberParam kButton[] = {
    Param(TYPE_INTEGER, "btn", "BTN_*"), Param(TYPE_INTEGER, "x"),       Param(TYPE_INTEGER, "y"),
    Param(TYPE_INTEGER, "xscreen"),      Param(TYPE_INTEGER, "yscreen"),
};

// Indexes are member numbers of compiled programs: rows are never moved.
const PMemberRow kMembers[] = {
    Method("Close", TYPE_VOID),                                   // 0
    Method("GetText", TYPE_STRING),                               // 1
    Method("LoadIconFile", TYPE_INTEGER, "bool", kFile),          // 2
    Method("LoadIconPath", TYPE_INTEGER, "bool", kPath),          // 3
    Method("LoadIconResource", TYPE_INTEGER, "bool", kResource),  // 4
    Method("New", TYPE_INTEGER, "bool", kDialog),                 // 5
    Method("SetText", TYPE_VOID, nullptr, kText),                 // 6
    Method("Show", TYPE_VOID, nullptr, kVisible),                 // 7
    Event("OnButton", TYPE_VOID, nullptr, kButton),               // 8
};

const int kMemberCount = sizeof kMembers / sizeof kMembers[0];

// ON_BUTTON is written as a plain 8 in the header and is used when the event is fired, so it has
// to stay equal to the row's position above.
static_assert(P::ON_BUTTON == 8, "the event's row");

bool HasWindow(P& self)
{
    return self.GetIcon().GetHandle() != nullptr;
}

// Goes to Free without asking for an icon first, so a script can call it before New or twice. The
// message window stays, and New can be called again afterwards.
bool Close(P& self, ArgCell* args, void** result)
{
    self.Free();
    return true;
}

bool GetText(P& self, ArgCell* args, void** result)
{
    if (!HasWindow(self))
        return NotInitialized(&self);
    return PObject::ReturnString(result, self.GetIcon().GetText().GetBuffer());
}

bool LoadIconFile(P& self, ArgCell* args, void** result)
{
    if (!HasWindow(self))
        return NotInitialized(&self);
    // The script passes a File object; if it yields no open stream, the call goes to CheckFailed
    // as a file error on argument 0. LoadIconPath differs here: a path that does not open simply
    // answers false.
    SFile* stream = PObject::GetOpenFileStream(PObject::GetArgObject(args, 0));
    if (!stream)
        return CheckFailed(&self, CHECK_FILE, RUN_ERROR_FILE_NOT_VALID, 0);
    return PObject::ReturnBool(result, self.LoadIconStream(stream));
}

bool LoadIconPath(P& self, ArgCell* args, void** result)
{
    if (!HasWindow(self))
        return NotInitialized(&self);
    SFilePath stream;
    if (!OpenGraphicsPath(&stream, PObject::GetArgString(args, 0)))
        return PObject::ReturnBool(result, false);
    return PObject::ReturnBool(result, self.LoadIconStream(&stream));
}

bool LoadIconResource(P& self, ArgCell* args, void** result)
{
    if (!HasWindow(self))
        return NotInitialized(&self);
    SFileMem stream;
    bool answer;
    // On failure LoadResourceGuarded has already settled in answer how the call ends, so that
    // value is returned as it is and no picture is read.
    if (!LoadResourceGuarded(&self, PObject::GetArgString(args, 0), RESOURCE_IMAGE, &stream, &answer))
        return answer;
    return PObject::ReturnBool(result, self.LoadIconStream(&stream));
}

// A second New leaves the present icon untouched. With object checks on it raises the
// already-initialized error; with them off it answers false. The script has to call Close before
// it can make a new icon.
bool New(P& self, ArgCell* args, void** result)
{
    if (HasWindow(self)) {
        if (IsCheckOn(&self, CHECK_OBJECT))
            return RaiseCallError(&self, RUN_ERROR_ALREADY_INITIALIZED, -1);
        return PObject::ReturnBool(result, false);
    }
    return PObject::ReturnBool(result, self.New());
}

bool SetText(P& self, ArgCell* args, void** result)
{
    if (!HasWindow(self))
        return NotInitialized(&self);
    self.GetIcon().SetText(PObject::GetArgString(args, 0));
    return true;
}

bool Show(P& self, ArgCell* args, void** result)
{
    if (!HasWindow(self))
        return NotInitialized(&self);
    self.GetIcon().Show(PObject::GetArgInt(args, 0) != 0);
    return true;
}

// The event row is fired by the message window, never called.
bool OnButton(P& self, ArgCell* args, void** result)
{
    return true;
}

// Unlike the tables of the control classes, this one has a function for the event row too, so its
// length equals the full row count.
const PMemberFunction<P> kHandlers[] = {
    Close, GetText, LoadIconFile, LoadIconPath, LoadIconResource, New, SetText, Show, OnButton,
};

static_assert(sizeof kHandlers / sizeof kHandlers[0] == kMemberCount, "one handler per row");

}  // namespace

// The message window is made with the object, since New needs its handle as the place the icon
// reports to.
PObjTrayIcon::PObjTrayIcon(PObjectDefinition* definition) : PValueClass(definition)
{
    m_window.CreateMessageWindow();
}

// The icon goes first because it reports to m_window; in the other order it would for a moment
// hold the handle of a destroyed window.
PObjTrayIcon::~PObjTrayIcon()
{
    Free();
    m_window.Destroy();
}

// Removes the icon before the base class releases the object, so the icon does not wait for the
// destructor.
bool PObjTrayIcon::Release()
{
    Free();
    return PObject::Release();
}

bool PObjTrayIcon::New()
{
    if (!m_icon.Create(m_window.GetHandle(), nullptr, nullptr, false))
        return false;
    // OnMessage finds this object through the owner. An icon without one has its button records
    // dropped there.
    m_icon.SetOwner(this);
    return true;
}

void PObjTrayIcon::Free()
{
    m_icon.Destroy();
}

// The icon is replaced once the picture has loaded and been turned into an icon handle; a failure
// in either step returns false earlier and leaves the current icon in place. The handle is made
// here and destroyed here, so repeated loads do not pile up icon handles.
bool PObjTrayIcon::LoadIconStream(SFile* stream)
{
    SImage picture;
    if (!picture.Load(stream, -1))
        return false;
    HICON icon = picture.CreateIcon();
    if (!icon)
        return false;
    m_icon.SetIcon(icon);
    DestroyIcon(icon);
    return true;
}

LRESULT PObjTrayIcon::_PWnd::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // wParam carries the icon window and lParam its mouse record, both as pointers, so a message
    // with either one null goes on to the base class.
    if (msg == STRAY_BUTTON && wParam && lParam) {
        SWnd* icon = reinterpret_cast<SWnd*>(wParam);
        const MouseEventRecord* record = reinterpret_cast<const MouseEventRecord*>(lParam);
        PObject* owner = static_cast<PObject*>(icon->GetOwner());
        if (!owner)
            return 0;
        // A handler that deletes the object has it deleted once the event ends;
        // nothing of this window is touched after that.
        PObject::Hold(owner);
        // The 5 is the number of values that follow. Each is widened to int64_t, because the
        // record's fields are narrower than the script's 64-bit Integer.
        PObject::FireEvent(owner, ON_BUTTON, nullptr, 5, (int64_t)record->code, (int64_t)record->clientX,
                           (int64_t)record->clientY, (int64_t)record->screenX, (int64_t)record->screenY);
        PObject::Unhold(owner);
        return 0;
    }
    return SWnd::OnMessage(msg, wParam, lParam);
}

template <>
const PValueClass<P>::Table PValueClass<P>::kTable = {
    "TrayIcon", 0x02545241, nullptr, kMembers, kMemberCount, kHandlers,
};

template class PValueClass<P>;
