/*
 * Gives a script one mouse cursor, taken from a numbered shape or built from a picture in a file,
 * path or resource. The three picture loaders just open their source and meet in
 * PObjCursor::LoadStream. A cursor is replaced by way of Drop, which first takes the old handle
 * back from windows that may show it and then destroys it.
 */
#include "PObjCursor.h"

#include "ArraySupport.h"
#include "GraphicsSources.h"
#include "SFileMem.h"
#include "SFilePath.h"
#include "SImage.h"
#include "SystemClassSupport.h"
#include "WindowHandOver.h"

namespace {

typedef PObjCursor P;

const PMemberParam kFile[] = {Param(TYPE_FILE, "file")};
const PMemberParam kPath[] = {Param(TYPE_STRING, "path")};
const PMemberParam kResource[] = {Param(TYPE_STRING, "resName", "@image")};
const PMemberParam kId[] = {Param(TYPE_INTEGER, "id", ":*")};

// Indexes are member numbers of compiled programs: rows are never moved.
const PMemberRow kMembers[] = {
    Method("Close", TYPE_VOID),                               // 0
    Method("LoadFile", TYPE_INTEGER, "bool", kFile),          // 1
    Method("LoadPath", TYPE_INTEGER, "bool", kPath),          // 2
    Method("LoadResource", TYPE_INTEGER, "bool", kResource),  // 3
    Method("New", TYPE_INTEGER, "bool", kId),                 // 4
};

const int kMemberCount = sizeof kMembers / sizeof kMembers[0];

// The constants in the order of the shapes' numbers.
const char* const kShapeNames[CURSOR_KIND_COUNT] = {
    "ARROW", "APPSTARTING", "CROSS", "HAND", "HELP", "IBEAM", "NO", "SIZEALL", "SIZENESW", "SIZENS",
    "SIZENWSE", "SIZEWE", "UPARROW", "WAIT", "ARROWADD", "ARROWMOVE", "DROPPER", "FILL", "HANDMOVE",
    "PEN", "ZOOM",
};

// Far beyond any cursor Windows shows, and small enough that the bit planes
// of an outside picture stay small.
const int kLargestCursor = 256;

bool Close(P& self, ArgCell* args, void** result)
{
    self.Drop();
    return true;
}

bool LoadFile(P& self, ArgCell* args, void** result)
{
    SFile* stream = PObject::GetOpenFileStream(PObject::GetArgObject(args, 0));
    if (!stream)
        return CheckFailed(&self, CHECK_FILE, RUN_ERROR_FILE_NOT_VALID, 0);
    return PObject::ReturnBool(result, self.LoadStream(stream));
}

bool LoadPath(P& self, ArgCell* args, void** result)
{
    SFilePath stream;
    // A path that cannot be opened answers false before LoadStream, so the current cursor stays.
    if (!OpenGraphicsPath(&stream, PObject::GetArgString(args, 0)))
        return PObject::ReturnBool(result, false);
    return PObject::ReturnBool(result, self.LoadStream(&stream));
}

bool LoadResource(P& self, ArgCell* args, void** result)
{
    SFileMem stream;
    bool answer;
    // On failure the guard has already decided what this handler has to return and left it in
    // answer.
    if (!LoadResourceGuarded(&self, PObject::GetArgString(args, 0), RESOURCE_IMAGE, &stream, &answer))
        return answer;
    return PObject::ReturnBool(result, self.LoadStream(&stream));
}

bool New(P& self, ArgCell* args, void** result)
{
    int64_t id = PObject::GetArgInt(args, 0);
    // The range is checked on the 64-bit value before narrowing: -1 and 4294967298 both give the
    // arrow, while a plain cast would turn the second into 2.
    return PObject::ReturnBool(result, self.New(id < 0 || id >= CURSOR_KIND_COUNT ? CURSOR_ARROW : int(id)));
}

const PMemberFunction<P> kHandlers[] = {Close, LoadFile, LoadPath, LoadResource, New};

static_assert(sizeof kHandlers / sizeof kHandlers[0] == kMemberCount, "one handler per row");

}  // namespace

PObjCursor::~PObjCursor()
{
    // Windows may still show the handle, so the full Drop is needed here too.
    Drop();
}

void PObjCursor::DefineConstants(PObjectDefinition* definition)
{
    for (int kind = 0; kind < CURSOR_KIND_COUNT; ++kind)
        definition->AddConstant(kShapeNames[kind], kind, false, nullptr, false);
}

void PObjCursor::Drop()
{
    // The handle has to be taken back while it is still valid, so this comes before Destroy.
    // Shared cursors skip the step.
    if (!m_cursor.IsShared())
        TakeBackCursor(m_cursor.GetHandle());
    m_cursor.Destroy();
}

bool PObjCursor::New(int kind)
{
    Drop();
    return m_cursor.SetStandard(kind);
}

bool PObjCursor::LoadStream(SFile* stream)
{
    SImage picture;
    // Loaded before Drop, so a stream without a picture leaves the old cursor in use.
    if (!picture.Load(stream, -1))
        return false;
    Drop();
    // Checked after Drop: a picture 257 pixels wide answers false and leaves the object without
    // its old cursor, while 256 by 256 goes through.
    if (picture.GetWidth() > kLargestCursor || picture.GetHeight() > kLargestCursor)
        return false;
    return m_cursor.CreateFromImage(&picture);
}

template <>
const PValueClass<P>::Table PValueClass<P>::kTable = {
    "Cursor", TYPE_CURSOR, PObjCursor::DefineConstants, kMembers, kMemberCount, kHandlers,
};

template class PValueClass<P>;
