/*
 * Binds the SDK's media player control to script. One table describes the members, a second holds
 * their handlers, and both are indexed by the member numbers of the class enum. A script call
 * enters through Call, which deals with CreateAudio itself and leaves the rest to the base class.
 * Handlers read their arguments by position, reach the control through Ctrl() and put the answer
 * into result; Ctrl() dereferences GetWindow(), so a window must exist by then. Notifications run
 * the other way: the window class turns them into events on its owner.
 */
#include "PObjMediaPlayer.h"

#include "ControlClassMembers.h"
#include "ControlEventRows.h"
#include "ValueClassSupport.h"

namespace {

typedef PObjMediaPlayer P;

const PMemberParam kRect[] = {Param(TYPE_RECTANGLE_ARG, "rectangle")};
const PMemberParam kSize[] = {Param(TYPE_SIZE_ARG, "size")};
const PMemberParam kLetter[] = {TextParam(TYPE_STRING, "letter", "")};
// A default is given twice, as text and as a number ("false" and 0 here), so both must change
// together. The place in the array is the index the handler reads: OpenPath takes path from 0 and
// autoStart from 1.
const PMemberParam kOpen[] = {Param(TYPE_STRING, "path"), IntParam("autoStart", "false", 0, "bool")};
const PMemberParam kFull[] = {IntParam("isFull", "true", 1, "bool")};
const PMemberParam kLoop[] = {IntParam("isLoop", "true", 1, "bool")};
const PMemberParam kPosition[] = {Param(TYPE_INTEGER, "position")};
const PMemberParam kValue[] = {Param(TYPE_INTEGER, "value")};
const PMemberParam kRate[] = {Param(TYPE_FLOAT, "rate")};
const PMemberParam kVolume[] = {Param(TYPE_INTEGER, "volume")};
const PMemberParam kFinished[] = {Param(TYPE_INTEGER, "finished", "bool")};

// A row's place is its member number: methods come first and events after them, so Close is 0 and
// OnBuffer is 35. A new member needs its enum entry, its row and, for a method, its handler at the
// same place.
const PMemberRow kRows[] = {
    Method("Close", TYPE_VOID),
    Method("Create", TYPE_INTEGER, "bool", kCreateParams),
    Method("CreateAudio", TYPE_INTEGER, "bool"),
    Method("Destroy", TYPE_VOID),
    Method("GetLength", TYPE_INTEGER),
    Method("GetPath", TYPE_STRING),
    Method("GetPosition", TYPE_INTEGER),
    Method("GetProgressValue", TYPE_INTEGER),
    Method("GetRate", TYPE_FLOAT),
    Method("GetVideoRect", TYPE_VOID, nullptr, kRect),
    Method("GetVideoSize", TYPE_VOID, nullptr, kSize),
    Method("GetVolume", TYPE_INTEGER),
    Method("GoTitleMenu", TYPE_INTEGER, "bool"),
    Method("GoTopMenu", TYPE_INTEGER, "bool"),
    Method("IsButtonEnabled", TYPE_INTEGER, "bool"),
    Method("IsDVD", TYPE_INTEGER, "bool"),
    Method("IsFullScreen", TYPE_INTEGER, "bool"),
    Method("IsLoop", TYPE_INTEGER, "bool"),
    Method("IsMenuEnabled", TYPE_INTEGER, "bool"),
    Method("IsOpened", TYPE_INTEGER, "bool"),
    Method("IsPause", TYPE_INTEGER, "bool"),
    Method("IsPlaying", TYPE_INTEGER, "bool"),
    Method("IsVideo", TYPE_INTEGER, "bool"),
    Method("OpenDrive", TYPE_INTEGER, "bool", kLetter),
    Method("OpenPath", TYPE_INTEGER, "bool", kOpen),
    Method("Pause", TYPE_INTEGER, "bool"),
    Method("Play", TYPE_INTEGER, "bool"),
    Method("Resume", TYPE_INTEGER, "bool"),
    Method("SetFullScreen", TYPE_INTEGER, "bool", kFull),
    Method("SetLoop", TYPE_VOID, nullptr, kLoop),
    Method("SetPosition", TYPE_INTEGER, "bool", kPosition),
    Method("SetProgressValue", TYPE_INTEGER, "bool", kValue),
    Method("SetRate", TYPE_INTEGER, "bool", kRate),
    Method("SetVolume", TYPE_INTEGER, "bool", kVolume),
    Method("Stop", TYPE_INTEGER, "bool"),
    Event("OnBuffer", TYPE_VOID, nullptr, kFinished),
    kOnButtonRow,
    Event("OnEnd", TYPE_VOID),
    Event("OnLoop", TYPE_VOID),
    Event("OnPlaying", TYPE_VOID),
};
// Compares counts, not order: two swapped rows would still compile and describe each other's
// member.
static_assert(sizeof(kRows) / sizeof(kRows[0]) == P::MEMBER_COUNT, "one row per member");

// The returned bool is not the script's answer, which travels through result. A TYPE_VOID method
// such as this one leaves result alone and returns true.
bool Close(P& self, ArgCell* args, void** result)
{
    self.Ctrl().Close();
    return true;
}

bool GetLength(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetLength());
}

bool GetPath(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Ctrl().GetPath());
}

bool GetPosition(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetPosition());
}

bool GetProgressValue(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetProgressValue());
}

bool GetRate(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnFloat(result, self.Ctrl().GetRate());
}

// The answer goes into the Rectangle the script passes in, so that argument is checked before the
// control is asked. When RequiredArg refuses it, failed decides the outcome: if set, the handler
// returns false; if clear, it returns true with nothing written.
bool GetVideoRect(P& self, ArgCell* args, void** result)
{
    bool failed = false;
    if (!RequiredArg(&self, args, 0, TYPE_RECTANGLE_ARG, &failed))
        return !failed;
    WriteRectArg(args, 0, self.Ctrl().GetVideoRect());
    return true;
}

bool GetVideoSize(P& self, ArgCell* args, void** result)
{
    bool failed = false;
    if (!RequiredArg(&self, args, 0, TYPE_SIZE_ARG, &failed))
        return !failed;
    SIZE size = self.Ctrl().GetVideoSize();
    WriteSizeArg(args, 0, size.cx, size.cy);
    return true;
}

bool GetVolume(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetVolume());
}

bool GoTitleMenu(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().GoTitleMenu());
}

bool GoTopMenu(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().GoTopMenu());
}

// The script name speaks of a button, but the answer is whether the player's controls are shown.
bool IsButtonEnabled(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().AreControlsShown());
}

bool IsDVD(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().IsDVD());
}

bool IsFullScreen(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().IsFullScreen());
}

bool IsLoop(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().IsLoop());
}

bool IsMenuEnabled(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().IsMenuEnabled());
}

bool IsOpened(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().IsOpened());
}

bool IsPause(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().IsPause());
}

bool IsPlaying(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().IsPlaying());
}

bool IsVideo(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().IsVideo());
}

// Hands on the first character of the text and drops the rest, so "D" and "D:" ask for the same
// drive.
bool OpenDrive(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().OpenDrive(TextArg(args, 0)[0]));
}

bool OpenPath(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().Open(TextArg(args, 0), PObject::GetArgInt(args, 1) != 0));
}

bool Pause(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().Pause());
}

bool Play(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().Play());
}

bool Resume(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().Resume());
}

bool SetFullScreen(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().SetFullScreen(PObject::GetArgInt(args, 0) != 0));
}

bool SetLoop(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SetLoop(PObject::GetArgInt(args, 0) != 0);
    return true;
}

bool SetPosition(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().SetPosition(ArgLow32(args, 0)));
}

bool SetProgressValue(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().SetProgressValue(ArgLow32(args, 0)));
}

bool SetRate(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().SetRate(PObject::GetArgFloat(args, 0)));
}

// Volumes beyond 0..100 are clamped, whatever their size.
bool SetVolume(P& self, ArgCell* args, void** result)
{
    // Read as 64 bits and clamped before the cast to int. Cast first, 4294967346 (2^32 + 50) would
    // shrink to 50; this way it becomes 100. Likewise -5 gives 0 and 70 stays 70.
    int64_t volume = PObject::GetArgInt(args, 0);
    int clamped = volume < 0 ? 0 : volume > 100 ? 100 : (int)volume;
    return PObject::ReturnBool(result, self.Ctrl().SetVolume(clamped));
}

bool Stop(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().Stop());
}

// Second step of CreateAudio, run on the window from MakeControlWindow<P::_PMedia>. The
// static_cast relies on that pairing: the window must be an SMediaPlayerCtrl.
bool CreateAudioWindow(SWnd* window)
{
    return static_cast<SMediaPlayerCtrl*>(window)->CreateAudio();
}

// Indexed by member number like kRows. The three nulls stand at Create, CreateAudio and Destroy:
// CreateAudio is caught in Call, and the other two are named to the base class by the last fields
// of kTable.
const PControlMember<P> kHandlers[] = {
    Close, nullptr, nullptr, nullptr, GetLength, GetPath, GetPosition, GetProgressValue, GetRate,
    GetVideoRect, GetVideoSize, GetVolume, GoTitleMenu, GoTopMenu, IsButtonEnabled, IsDVD, IsFullScreen,
    IsLoop, IsMenuEnabled, IsOpened, IsPause, IsPlaying, IsVideo, OpenDrive, OpenPath, Pause, Play, Resume,
    SetFullScreen, SetLoop, SetPosition, SetProgressValue, SetRate, SetVolume, Stop,
};
static_assert(sizeof(kHandlers) / sizeof(kHandlers[0]) == P::ON_BUFFER, "one handler per method");

}  // namespace

// Shared way out for the notifications. Without an owner there is no script object to receive the
// event, and it is dropped. count has to agree with the event's row; with count 0, value is still
// passed along as its default 0.
void PObjMediaPlayer::_PMedia::Fire(int row, int count, int64_t value)
{
    PObject* owner = static_cast<PObject*>(GetOwner());
    if (owner)
        PObject::FireEvent(owner, row, nullptr, count, value);
}

// The flag becomes the finished argument of kFinished, as the integer 1 or 0.
void PObjMediaPlayer::_PMedia::OnMediaEvent(bool bufferingEnded)
{
    Fire(P::ON_BUFFER, 1, bufferingEnded ? 1 : 0);
}

void PObjMediaPlayer::_PMedia::OnMediaEnded()
{
    Fire(P::ON_END, 0);
}

void PObjMediaPlayer::_PMedia::OnMediaLooped()
{
    Fire(P::ON_LOOP, 0);
}

void PObjMediaPlayer::_PMedia::OnMediaTimer()
{
    Fire(P::ON_PLAYING, 0);
}

// CreateAudio makes its window without a dialog, so the window rule of the
// other members does not apply to it.
bool PObjMediaPlayer::Call(uint16_t memberIndex, ArgCell* args, void** result, PObject* caller)
{
    // Has to come before the base call, because this member's entry in kHandlers is null.
    if (memberIndex == CREATE_AUDIO)
        return CreateOwnWindowMember(result, MakeControlWindow<P::_PMedia>, CreateAudioWindow);
    return PControlClass::Call(memberIndex, args, result, caller);
}

// ON_BUFFER serves as the handler count, since the first event's number equals the number of
// methods. The header declares this specialisation so that other files use it and do not
// instantiate a general one.
template <>
const PControlClass<P>::Table PControlClass<P>::kTable = {
    "MediaPlayer", 0x02574D50, CATEGORY_CONTROLS, 18, nullptr, kRows, P::MEMBER_COUNT, kHandlers, P::ON_BUFFER,
    MakeControlWindow<P::_PMedia>, CreateSdkControlNoCaption<SMediaPlayerCtrl>, P::CREATE, P::DESTROY,
};

template class PControlClass<PObjMediaPlayer>;
