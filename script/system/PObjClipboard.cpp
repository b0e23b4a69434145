/*
 * Moves texts, file bytes, images and sounds between script objects and the Windows clipboard
 * through SClipboard. The handlers first check that the object argument is usable and report a
 * run-time error if not; a clipboard without fitting data is no error and just answers false for
 * images and sounds. Sounds pass through a memory file in both directions. The object has no
 * state, so calls need no order among themselves.
 */
#include "PObjClipboard.h"

#include <climits>

#include "ObjectArguments.h"
#include "PObjImage.h"
#include "PObjWave.h"
#include "SClipboard.h"
#include "SFile.h"
#include "SFileMem.h"
#include "SystemClassSupport.h"

namespace {

typedef PObjClipboard P;

const PMemberParam kFile[] = {Param(TYPE_FILE, "file")};
const PMemberParam kImage[] = {Param(TYPE_IMAGE, "image")};
const PMemberParam kWave[] = {Param(TYPE_WAVE, "wave")};
const PMemberParam kText[] = {Param(TYPE_STRING, "text")};

// Indexes are member numbers of compiled programs: rows are never moved.
const PMemberRow kMembers[] = {
    Method("GetFile", TYPE_INTEGER, nullptr, kFile),         // 0
    Method("GetImage", TYPE_INTEGER, "bool", kImage),        // 1
    Method("GetText", TYPE_STRING),                          // 2
    Method("GetWave", TYPE_INTEGER, "bool", kWave),          // 3
    Method("SetFile", TYPE_INTEGER, "bool", kFile),          // 4
    Method("SetImage", TYPE_INTEGER, "bool", kImage),        // 5
    Method("SetText", TYPE_INTEGER, "bool", kText),          // 6
    Method("SetWave", TYPE_INTEGER, "bool", kWave),          // 7
};

const int kMemberCount = sizeof kMembers / sizeof kMembers[0];

bool GetFile(P& self, ArgCell* args, void** result)
{
    SFile* file = PObject::GetOpenFileStream(PObject::GetArgObject(args, 0));
    if (!file)
        return CheckFailed(&self, CHECK_FILE, RUN_ERROR_FILE_NOT_VALID, 0);
    // The script receives SClipboard's number as it is, not a bool like the other transfers.
    return PObject::ReturnInt(result, SClipboard::GetData(file));
}

// The Image becomes a copy of the clipboard's bitmap; without a bitmap it
// stays as it is.
bool GetImage(P& self, ArgCell* args, void** result)
{
    PObjImage* image = ImageArg(args, 0);
    if (!image)
        return MissingObject(&self, 0);
    HBITMAP bitmap = SClipboard::GetBitmap();
    if (!bitmap)
        return PObject::ReturnBool(result, false);
    // Paints are detached before the bitmap they draw on is replaced, and not until a new bitmap
    // is at hand, so a clipboard without one leaves them attached.
    image->DetachPaints();
    return PObject::ReturnBool(result, image->GetImage().FromHBitmap(bitmap));
}

bool GetText(P& self, ArgCell* args, void** result)
{
    // The returned SString is a temporary that lives until the end of this statement, so its
    // buffer holds for the whole ReturnString call.
    return PObject::ReturnString(result, SClipboard::GetText().GetBuffer());
}

// The clipboard's RIFF block read as a WAVE file into the Wave: in the
// storage the Wave had when it held a sound, else in memory.
bool GetWave(P& self, ArgCell* args, void** result)
{
    PObjWave* wave = ArgAs<PObjWave>(args, 0, TYPE_WAVE);
    if (!wave)
        return MissingObject(&self, 0);
    int size = SClipboard::GetWaveSize();
    // The upper limit keeps size + 8 below from overflowing an int: the largest size let through
    // is 2147483639, which makes 2147483647.
    if (size <= 0 || size > INT_MAX - 8)
        return PObject::ReturnBool(result, false);
    SFileMem block;
    if (!block.SetSize(size + 8))
        return PObject::ReturnBool(result, false);
    if (!SClipboard::GetWave(block.GetData()))
        return PObject::ReturnBool(result, false);
    // Load reads from the current position, so the block is set back to its start.
    block.Seek(0);
    SWave& sound = wave->Sound();
    // Asked before Load replaces the sound. An empty Wave or one held in memory gives true; a
    // loaded sound kept elsewhere gives false and stays in that kind of storage.
    bool inMemory = !sound.IsLoaded() || sound.IsMemory();
    return PObject::ReturnBool(result, sound.Load(&block, inMemory));
}

// All the bytes of the File, wherever its position; the position stays.
bool SetFile(P& self, ArgCell* args, void** result)
{
    SFile* file = PObject::GetOpenFileStream(PObject::GetArgObject(args, 0));
    if (!file)
        return CheckFailed(&self, CHECK_FILE, RUN_ERROR_FILE_NOT_VALID, 0);
    // An empty file leaves the clipboard as it was, and no result is set.
    if (file->GetSize() <= 0)
        return true;
    int position = file->GetPosition();
    file->Begin();
    bool done = SClipboard::SetData(-1, file);
    // Put back whether or not SetData succeeded, since the script goes on using the same stream.
    file->Seek(position);
    return PObject::ReturnBool(result, done);
}

bool SetImage(P& self, ArgCell* args, void** result)
{
    PObjImage* image = ImageArg(args, 0);
    if (!image)
        return MissingObject(&self, 0);
    // An Image object can exist without a picture; that is reported as an error of the script, not
    // answered with false.
    if (!image->HasImage())
        return CheckFailed(&self, CHECK_MISSING_OBJECT, RUN_ERROR_NOT_INITIALIZED, 0);
    return PObject::ReturnBool(result, SClipboard::SetImage(&image->GetImage()));
}

bool SetText(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, SClipboard::SetText(PObject::GetArgString(args, 0)));
}

// The sound as a whole RIFF WAVE file, as other programs read CF_RIFF.
bool SetWave(P& self, ArgCell* args, void** result)
{
    PObjWave* wave = ArgAs<PObjWave>(args, 0, TYPE_WAVE);
    if (!wave)
        return MissingObject(&self, 0);
    if (!wave->Sound().IsLoaded())
        return CheckFailed(&self, CHECK_MISSING_OBJECT, RUN_ERROR_NOT_INITIALIZED, 0);
    SFileMem file;
    // The sound is written out completely before the clipboard is touched, so a failed save leaves
    // the clipboard's content alone.
    if (!wave->Sound().Save(&file, true, 0))
        return PObject::ReturnBool(result, false);
    return PObject::ReturnBool(result, SClipboard::SetWave(file.GetSize(), file.GetData()));
}

const PMemberFunction<P> kHandlers[] = {
    GetFile, GetImage, GetText, GetWave, SetFile, SetImage, SetText, SetWave,
};

static_assert(sizeof kHandlers / sizeof kHandlers[0] == kMemberCount, "one handler per row");

}  // namespace

template <>
const PValueClass<P>::Table PValueClass<P>::kTable = {
    "Clipboard", 0x02434C50, nullptr, kMembers, kMemberCount, kHandlers,
};

template class PValueClass<P>;
