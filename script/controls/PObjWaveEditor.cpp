/*
 * Binds the waveform editor control to the script language. A static table pairs method rows with
 * handlers; a handler unpacks its argument cells, forwards to the control through Ctrl() and puts
 * any answer in the result cell. Sound comes in and goes out through streams: ones the script has
 * already opened, ones opened here from a path, or a resource loaded into memory. Rows, handlers
 * and the enum in the class declaration share one numbering, so a new method needs the same
 * position in all three.
 */
#include "PObjWaveEditor.h"

#include "ArraySupport.h"
#include "ControlClassMembers.h"
#include "ControlEventRows.h"
#include "PApp.h"
#include "SFileMem.h"
#include "SFilePath.h"
#include "SFileSave.h"
#include "SLevelCtrl.h"

namespace {

typedef PObjWaveEditor P;

const ClassTypeCode kLevelClass = 0x024C564C;

const PMemberParam kFile[] = {Param(TYPE_FILE, "file")};
const PMemberParam kPath[] = {Param(TYPE_STRING, "path")};
const PMemberParam kResource[] = {Param(TYPE_STRING, "resName", "@wave")};
const PMemberParam kNew[] = {IntParam("channelCount", "1", 1)};
const PMemberParam kLevel[] = {Param(kLevelClass, "level")};
const PMemberParam kSetSel[] = {IntParam("pos", "0", 0), IntParam("length", "0", 0)};

// Row positions are the enum values: DeleteSel is row 2 because DELETE_SEL is 2. The sixteen
// methods come first, then the events from ON_BUTTON on. The assert below compares counts only, so
// two swapped rows still compile.
const PMemberRow kRows[] = {
    Method("Close", TYPE_VOID),
    Method("Create", TYPE_INTEGER, "bool", kCreateParams),
    Method("DeleteSel", TYPE_INTEGER, "bool"),
    Method("Destroy", TYPE_VOID),
    Method("GetSel", TYPE_INTEGER),
    Method("GetSelLength", TYPE_INTEGER),
    Method("LoadFile", TYPE_INTEGER, "bool", kFile),
    Method("LoadPath", TYPE_INTEGER, "bool", kPath),
    Method("LoadResource", TYPE_INTEGER, "bool", kResource),
    Method("MuteSel", TYPE_INTEGER),
    Method("New", TYPE_INTEGER, nullptr, kNew),
    Method("SaveFile", TYPE_INTEGER, "bool", kFile),
    Method("SavePath", TYPE_INTEGER, "bool", kPath),
    Method("SetAllSel", TYPE_VOID),
    Method("SetLevelControl", TYPE_VOID, nullptr, kLevel),
    Method("SetSel", TYPE_VOID, nullptr, kSetSel),
    kOnButtonRow,
    kOnFocusRow,
    kOnMouseEnterRow,
    kOnMouseExitRow,
    kOnMouseMoveRow,
};
static_assert(sizeof(kRows) / sizeof(kRows[0]) == P::MEMBER_COUNT, "one row per member");

bool Close(P& self, ArgCell* args, void** result)
{
    self.Ctrl().Close();
    return true;
}

// A change the script made tells the parent, as one the user made does.
bool DeleteSel(P& self, ArgCell* args, void** result)
{
    bool done = self.Ctrl().DeleteSelection();
    if (done)
        self.Ctrl().Refresh(true);
    return PObject::ReturnBool(result, done);
}

// Keeps the order of DeleteSel: edit first, refresh only if the edit went through, then report the
// outcome.
bool MuteSel(P& self, ArgCell* args, void** result)
{
    bool done = self.Ctrl().MuteSelection();
    if (done)
        self.Ctrl().Refresh(true);
    return PObject::ReturnBool(result, done);
}

bool GetSel(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, int64_t(self.Ctrl().GetSelStart()));
}

bool GetSelLength(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, int64_t(self.Ctrl().GetSelCount()));
}

bool LoadFile(P& self, ArgCell* args, void** result)
{
    SFile* stream = PObject::GetOpenFileStream(PObject::GetArgObject(args, 0));
    bool answer;
    // Without an open stream the guard sets answer, which becomes the handler's own return value;
    // nothing is written to the result cell here.
    if (!FileGuard(&self, stream != nullptr, &answer))
        return answer;
    return PObject::ReturnBool(result, self.Ctrl().LoadFile(stream));
}

bool LoadPath(P& self, ArgCell* args, void** result)
{
    // The stream is a local, so the control has to finish reading before its LoadFile returns. A
    // path that does not open gives the script a plain false.
    SFilePath stream;
    if (!stream.Open(TextArg(args, 0), false, false, true, false))
        return PObject::ReturnBool(result, false);
    return PObject::ReturnBool(result, self.Ctrl().LoadFile(&stream));
}

bool LoadResource(P& self, ArgCell* args, void** result)
{
    SFileMem bytes;
    bool answer;
    if (!LoadResourceGuarded(&self, TextArg(args, 0), RESOURCE_WAVE, &bytes, &answer))
        return answer;
    return PObject::ReturnBool(result, self.Ctrl().LoadFile(&bytes));
}

bool New(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().New(ArgLow32(args, 0)));
}

bool SaveFile(P& self, ArgCell* args, void** result)
{
    SFile* stream = PObject::GetOpenFileStream(PObject::GetArgObject(args, 0));
    bool answer;
    if (!FileGuard(&self, stream != nullptr, &answer))
        return answer;
    return PObject::ReturnBool(result, self.Ctrl().SaveFile(stream));
}

// The old file is replaced only by a complete new one.
bool SavePath(P& self, ArgCell* args, void** result)
{
    // Tested before Begin, so an editor without sound never starts replacing the target.
    if (!self.Ctrl().HasSound())
        return PObject::ReturnBool(result, false);
    SFileSave save;
    if (!save.Begin(TextArg(args, 0)))
        return PObject::ReturnBool(result, false);
    // A failed write drops the partial output. After a full one the script's answer is the outcome
    // of Commit, so true covers the replacement as well as the write.
    if (!self.Ctrl().SaveFile(&save)) {
        save.Discard();
        return PObject::ReturnBool(result, false);
    }
    return PObject::ReturnBool(result, save.Commit());
}

bool SetAllSel(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SelectAll();
    return true;
}

// A Level without window, or none, unlinks the meter.
bool SetLevelControl(P& self, ArgCell* args, void** result)
{
    // A null argument, or an object that is no PControlFrame, becomes null here; the control type
    // is tested before the cast to SLevelCtrl.
    PControlFrame* level = dynamic_cast<PControlFrame*>(PObject::GetArgObject(args, 0));
    SWnd* window = level ? level->GetWindow() : nullptr;
    self.Ctrl().SetLevelControl(window && window->GetControlType() == SCT_LEVEL ? static_cast<SLevelCtrl*>(window)
                                                                                 : nullptr);
    return true;
}

bool SetSel(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SetSelection(uint32_t(ArgLow32(args, 0)), uint32_t(ArgLow32(args, 1)));
    return true;
}

// Indexed by the same enum. The nulls at 1 and 3 stand for Create and Destroy, which the table
// names through CREATE and DESTROY instead.
const PControlMember<P> kHandlers[] = {
    Close,    nullptr, DeleteSel, nullptr,  GetSel,   GetSelLength,    LoadFile, LoadPath,
    LoadResource, MuteSel, New,   SaveFile, SavePath, SetAllSel, SetLevelControl, SetSel,
};
static_assert(sizeof(kHandlers) / sizeof(kHandlers[0]) == P::ON_BUTTON, "one handler per method");

// ON_BUTTON is absent because button records take the dialog's route, not this window's own
// events.
const PWindowEvents kEvents = MoveEvents(P::ON_FOCUS, P::ON_MOUSE_ENTER, P::ON_MOUSE_EXIT, P::ON_MOUSE_MOVE);

// The caption is accepted and not shown.
bool CreateWaveEditor(SWnd* window, const PCreateRequest& request)
{
    return static_cast<SWaveEditor*>(window)->Create(request.style, request.exStyle, request.rect, request.parent, 0);
}

}  // namespace

PObjWaveEditor::_PWaveEditor::_PWaveEditor() : PControlWindow(kEvents) {}

// ON_BUTTON doubles as the handler count: as the first event its value is 16, the number of
// methods before it.
template <>
const PControlClass<P>::Table PControlClass<P>::kTable = {
    "WaveEditor", 0x02454432, CATEGORY_EDITORS, 33, nullptr, kRows, P::MEMBER_COUNT, kHandlers, P::ON_BUTTON,
    MakeControlWindow<P::_PWaveEditor>, CreateWaveEditor, P::CREATE, P::DESTROY,
};

template class PControlClass<PObjWaveEditor>;
