/*
 * Lets the script load a picture and show it as a splash window. The SSplash is part of the script
 * object itself, so there is no control window to create first, and the methods go straight to it.
 * A script loads with Create or CreateLayer, then calls Start, and may ask IsRunning or call Stop.
 */
#include "PObjSplash.h"

#include "PObjColor.h"
#include "PObjPoint.h"
#include "SystemClassSupport.h"

namespace {

typedef PObjSplash P;

const PMemberParam kCreate[] = {
    Param(TYPE_FILE, "file"),
    NullParam(TYPE_COLOR, "transpColor"),
    IntParam("hasAlpha", "false", 0, "bool"),
};
const PMemberParam kFile[] = {Param(TYPE_FILE, "file")};
// The default mode is kept as script text and as value; the text relies on the name that
// DefineConstants registers.
const PMemberParam kStart[] = {
    NullParam(TYPE_POINT, "pos"),
    IntParam("mode", "Splash.MODE_NORMAL", SSplash::MODE_NORMAL, ":MODE_*"),
    IntParam("delay", "0", 0),
};

// Indexes are member numbers of compiled programs: rows are never moved.
const PMemberRow kMembers[] = {
    Method("Create", TYPE_INTEGER, "bool", kCreate),     // 0
    Method("CreateLayer", TYPE_INTEGER, "bool", kFile),  // 1
    Method("IsRunning", TYPE_INTEGER, "bool"),           // 2
    Method("Start", TYPE_INTEGER, "bool", kStart),       // 3
    Method("Stop", TYPE_VOID),                           // 4
};

const int kMemberCount = sizeof kMembers / sizeof kMembers[0];

bool Create(P& self, ArgCell* args, void** result)
{
    SFile* stream = PObject::GetOpenFileStream(PObject::GetArgObject(args, 0));
    if (!stream)
        return CheckFailed(&self, CHECK_FILE, RUN_ERROR_FILE_NOT_VALID, 0);
    PObjColor* color = ArgAs<PObjColor>(args, 1, TYPE_COLOR);
    // Without a Color object no color is keyed out. A marker is needed for this, since black, 0 as
    // a COLORREF, is a color a script may well choose.
    uint32_t key = color ? color->ToColorRef() : IMAGE_COLOR_NONE;
    bool compose = PObject::GetArgInt(args, 2) != 0;
    return PObject::ReturnBool(result, self.GetSplash().LoadFile(stream, key, compose));
}

// Takes no key color or alpha flag, unlike Create: the picture goes to the loader meant for alpha
// files.
bool CreateLayer(P& self, ArgCell* args, void** result)
{
    SFile* stream = PObject::GetOpenFileStream(PObject::GetArgObject(args, 0));
    if (!stream)
        return CheckFailed(&self, CHECK_FILE, RUN_ERROR_FILE_NOT_VALID, 0);
    return PObject::ReturnBool(result, self.GetSplash().LoadAlphaFile(stream));
}

bool IsRunning(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.GetSplash().IsRunning());
}

bool Start(P& self, ArgCell* args, void** result)
{
    // A missing point is passed on as null, not as 0, 0, so that the splash can tell "no position
    // given" from the top left corner of the screen.
    PointPair* pair = PointPairOf(PObject::GetArgObject(args, 0));
    POINT pos = {};
    if (pair)
        pos = {pair->x, pair->y};
    int mode = ArgInt32(args, 1);
    int delay = ArgInt32(args, 2);
    return PObject::ReturnBool(result, self.GetSplash().Start(pair ? &pos : nullptr, nullptr, mode, delay));
}

bool Stop(P& self, ArgCell* args, void** result)
{
    self.GetSplash().Stop();
    return true;
}

// The position is the member number, so a new method goes at the end of both arrays.
const PMemberFunction<P> kHandlers[] = {Create, CreateLayer, IsRunning, Start, Stop};

static_assert(sizeof kHandlers / sizeof kHandlers[0] == kMemberCount, "one handler per row");

}  // namespace

// The values come from SSplash, so Start can hand the script's mode on without translating it.
void PObjSplash::DefineConstants(PObjectDefinition* definition)
{
    definition->AddConstant("MODE_NORMAL", SSplash::MODE_NORMAL, false, nullptr, false);
    definition->AddConstant("MODE_AUTO", SSplash::MODE_AUTO, false, nullptr, false);
    definition->AddConstant("MODE_STATIC", SSplash::MODE_STATIC, false, nullptr, false);
}

template <>
const PValueClass<P>::Table PValueClass<P>::kTable = {
    "Splash", 0x0253504C, PObjSplash::DefineConstants, kMembers, kMemberCount, kHandlers,
};

template class PValueClass<P>;
