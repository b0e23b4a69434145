/*
 * Lets a script load a Flash movie and step, play, loop and zoom it. The handlers are thin: they
 * convert the arguments and pass them to the player window behind Ctrl(), which Create must have
 * made. The class has no events, so every row is a method and kRows and kHandlers have the same
 * length.
 */
#include "PObjFlash.h"

#include "ControlClassMembers.h"
#include "ValueClassSupport.h"

namespace {

typedef PObjFlash P;

const PMemberParam kPath[] = {Param(TYPE_STRING, "path")};
const PMemberParam kIndex[] = {Param(TYPE_INTEGER, "index")};
const PMemberParam kLoop[] = {IntParam("isLoop", "true", 1, "bool")};
const PMemberParam kFactor[] = {IntParam("factor", "1", 1)};

const PMemberRow kRows[] = {
    Method("Back", TYPE_VOID),
    Method("Create", TYPE_INTEGER, "bool", kCreateParams),
    Method("Destroy", TYPE_VOID),
    Method("Forward", TYPE_VOID),
    Method("GetFrame", TYPE_INTEGER),
    Method("GetFrameCount", TYPE_INTEGER),
    Method("OpenPath", TYPE_INTEGER, "bool", kPath),
    Method("Play", TYPE_VOID),
    Method("Rewind", TYPE_VOID),
    Method("SetFrame", TYPE_VOID, nullptr, kIndex),
    Method("SetLoop", TYPE_VOID, nullptr, kLoop),
    Method("SetZoom", TYPE_VOID, nullptr, kFactor),
    Method("Stop", TYPE_VOID),
};
static_assert(sizeof(kRows) / sizeof(kRows[0]) == P::MEMBER_COUNT, "one row per member");

// The Void members ignore whether the player did what was asked.
bool Back(P& self, ArgCell* args, void** result)
{
    self.Ctrl().Back();
    return true;
}

bool Forward(P& self, ArgCell* args, void** result)
{
    self.Ctrl().Forward();
    return true;
}

bool GetFrame(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetCurrentFrame());
}

bool GetFrameCount(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetTotalFrames());
}

// Unlike the playing members, this one tells the script whether the movie was loaded.
bool OpenPath(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().LoadMovie(TextArg(args, 0)));
}

bool Play(P& self, ArgCell* args, void** result)
{
    self.Ctrl().Play();
    return true;
}

bool Rewind(P& self, ArgCell* args, void** result)
{
    self.Ctrl().Rewind();
    return true;
}

// The index goes to the player as given, with no range check against GetFrameCount.
bool SetFrame(P& self, ArgCell* args, void** result)
{
    self.Ctrl().GotoFrame(ArgInt32(args, 0));
    return true;
}

bool SetLoop(P& self, ArgCell* args, void** result)
{
    // Any number other than 0 turns looping on, so 2 counts as true.
    self.Ctrl().SetLoop(PObject::GetArgInt(args, 0) != 0);
    return true;
}

bool SetZoom(P& self, ArgCell* args, void** result)
{
    self.Ctrl().Zoom(ArgInt32(args, 0));
    return true;
}

bool Stop(P& self, ArgCell* args, void** result)
{
    self.Ctrl().Stop();
    return true;
}

// The nulls at positions 1 and 2 hold the places of Create and Destroy, which kTable names to
// PControlClass.
const PControlMember<P> kHandlers[] = {
    Back, nullptr, nullptr, Forward, GetFrame, GetFrameCount, OpenPath, Play, Rewind, SetFrame, SetLoop, SetZoom,
    Stop,
};
static_assert(sizeof(kHandlers) / sizeof(kHandlers[0]) == P::MEMBER_COUNT, "one handler per method");

}  // namespace

// MEMBER_COUNT stands twice, as the number of rows and as the number of handlers; a first event
// would need its own enumerator in the second place.
template <>
const PControlClass<P>::Table PControlClass<P>::kTable = {
    "Flash", 0x02535746, CATEGORY_CONTROLS, 9, nullptr, kRows, P::MEMBER_COUNT, kHandlers, P::MEMBER_COUNT,
    MakeControlWindow<P::_PFlashCtrl>, CreateSdkControlNoCaption<SFlashCtrl>, P::CREATE, P::DESTROY,
};

template class PControlClass<PObjFlash>;
