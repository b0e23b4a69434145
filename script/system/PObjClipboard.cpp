#include "PObjClipboard.h"

#include "PObjImage.h"
#include "SClipboard.h"
#include "SFile.h"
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
    image->DetachPaints();
    return PObject::ReturnBool(result, image->GetImage().FromHBitmap(bitmap));
}

bool GetText(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnString(result, SClipboard::GetText().GetBuffer());
}

// Sounds do not travel through the clipboard yet (the SDK copies a RIFF
// block 8 bytes short of a whole file): the member finds no Wave.
bool GetWave(P& self, ArgCell* args, void** result)
{
    return MissingObject(&self, 0);
}

// All the bytes of the File, wherever its position; the position stays.
bool SetFile(P& self, ArgCell* args, void** result)
{
    SFile* file = PObject::GetOpenFileStream(PObject::GetArgObject(args, 0));
    if (!file)
        return CheckFailed(&self, CHECK_FILE, RUN_ERROR_FILE_NOT_VALID, 0);
    if (file->GetSize() <= 0)
        return true;
    int position = file->GetPosition();
    file->Begin();
    bool done = SClipboard::SetData(-1, file);
    file->Seek(position);
    return PObject::ReturnBool(result, done);
}

bool SetImage(P& self, ArgCell* args, void** result)
{
    PObjImage* image = ImageArg(args, 0);
    if (!image)
        return MissingObject(&self, 0);
    if (!image->HasImage())
        return CheckFailed(&self, CHECK_MISSING_OBJECT, RUN_ERROR_NOT_INITIALIZED, 0);
    return PObject::ReturnBool(result, SClipboard::SetImage(&image->GetImage()));
}

bool SetText(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, SClipboard::SetText(PObject::GetArgString(args, 0)));
}

bool SetWave(P& self, ArgCell* args, void** result)
{
    return MissingObject(&self, 0);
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
