/*
 * Turns script calls on an image list into operations on the native list inside the object. The
 * load members and New drop the old list and build another, and the file, path and resource
 * variants meet in ReadListFile. Members that read or change a list stop with NotInitialized when
 * there is no handle. Every way of dropping the list goes through Destroy, which first hands the
 * handle to TakeBackImageList and then frees it.
 */
#include "PObjImageList.h"

#include "GraphicsArguments.h"
#include "ArraySupport.h"
#include "GraphicsSources.h"
#include "PObjImage.h"
#include "SFileMem.h"
#include "SFilePath.h"
#include "SResourceEntries.h"
#include "SystemClassSupport.h"
#include "WindowHandOver.h"

namespace {

typedef PObjImageList P;

const PMemberParam kImage[] = {Param(TYPE_IMAGE, "image")};
const PMemberParam kResourceItem[] = {Param(TYPE_STRING, "resName", "@image")};
const PMemberParam kColor[] = {Param(TYPE_COLOR, "color")};
const PMemberParam kLoadFile[] = {Param(TYPE_FILE, "file"), IntParam("index", "0", 0)};
const PMemberParam kLoadImage[] = {
    Param(TYPE_IMAGE, "image"), IntParam("width", "0", 0), IntParam("height", "0", 0),
};
const PMemberParam kLoadPath[] = {Param(TYPE_STRING, "path"), IntParam("index", "0", 0)};
const PMemberParam kLoadResource[] = {Param(TYPE_STRING, "resName", "@imagelist"), IntParam("index", "0", 0)};
const PMemberParam kNew[] = {IntParam("width", "16", 16), IntParam("height", "16", 16)};

// Indexes are member numbers of compiled programs: rows are never moved.
const PMemberRow kMembers[] = {
    Method("AddItem", TYPE_INTEGER, "bool", kImage),                  // 0
    Method("AddResourceItem", TYPE_INTEGER, "bool", kResourceItem),   // 1
    Method("Close", TYPE_VOID),                                       // 2
    Method("GetBackColor", TYPE_INTEGER, "bool", kColor),             // 3
    Method("GetItemCount", TYPE_INTEGER),                             // 4
    Method("GetItemHeight", TYPE_INTEGER),                            // 5
    Method("GetItemWidth", TYPE_INTEGER),                             // 6
    Method("LoadFile", TYPE_INTEGER, "bool", kLoadFile),              // 7
    Method("LoadImage", TYPE_INTEGER, "bool", kLoadImage),            // 8
    Method("LoadPath", TYPE_INTEGER, "bool", kLoadPath),              // 9
    Method("LoadResource", TYPE_INTEGER, "bool", kLoadResource),      // 10
    Method("New", TYPE_INTEGER, "bool", kNew),                        // 11
    Method("ResetItems", TYPE_INTEGER, "bool"),                       // 12
    Method("SetBackColor", TYPE_VOID, nullptr, kColor),               // 13
};

const int kMemberCount = sizeof kMembers / sizeof kMembers[0];

// The item pictures an image-list file names, read from the program's
// resources.
class ItemPictures : public SResourceEntries {
public:
    explicit ItemPictures(const PObject* owner) : m_owner(owner) {}
    // Fetches one named picture into target. Loading a resource needs a memory stream, so the cast
    // turns down any other kind of stream; without an application object the entry fails too.
    bool ReadEntry(const char* name, SFile* target) override
    {
        SFileMem* memory = dynamic_cast<SFileMem*>(target);
        const PApp* app = m_owner->GetApp();
        return memory && app && app->LoadResource(memory, name, RESOURCE_IMAGE);
    }

private:
    // Not owned. ReadListFile makes the reader on its stack, so the list object outlives it.
    const PObject* m_owner;
};

bool NoList(P& self)
{
    return self.GetList().GetHandle() == nullptr;
}

// The checks of a missing or empty Image name argument 0.
bool ImageMissing(P& self, ArgCell* args)
{
    // Callers come here after PictureArg gave null, which has two causes. Asking for the Image
    // object again tells them apart: no object at all, or an Image that holds no picture.
    if (!ImageArg(args, 0))
        return MissingObject(&self, 0);
    return CheckFailed(&self, CHECK_MISSING_OBJECT, RUN_ERROR_NOT_INITIALIZED, 0);
}

// Windows splits a bitmap wider than one item into several items, so the
// picture goes in whole, unscaled and without mask.
bool AddItem(P& self, ArgCell* args, void** result)
{
    if (NoList(self))
        return NotInitialized(&self);
    SImage* picture = PictureArg(args, 0);
    if (!picture)
        return ImageMissing(self, args);
    HBITMAP bitmap = picture->GetHBitmap32();
    // In a list with items 16 wide, a picture 48 wide adds three items in one call.
    bool added = self.GetList().AddBitmaps(bitmap, nullptr);
    // The bitmap was made for this call alone, so it is deleted whether or not the list took it.
    if (bitmap)
        ::DeleteObject(bitmap);
    return PObject::ReturnBool(result, added);
}

bool AddResourceItem(P& self, ArgCell* args, void** result)
{
    if (NoList(self))
        return NotInitialized(&self);
    SFileMem stream;
    bool answer;
    // On false the call is settled and answer is the value to return; the list has not been
    // touched.
    if (!LoadResourceGuarded(&self, PObject::GetArgString(args, 0), RESOURCE_IMAGE, &stream, &answer))
        return answer;
    return PObject::ReturnBool(result, self.GetList().AddImageFile(&stream, false));
}

bool Close(P& self, ArgCell* args, void** result)
{
    self.Destroy();
    return true;
}

bool GetBackColor(P& self, ArgCell* args, void** result)
{
    if (NoList(self))
        return NotInitialized(&self);
    PObjColor* color = ColorArg(args, 0);
    if (!color)
        return MissingObject(&self, 0);
    // The colour is written into the script's own Color object; the return value only reports that
    // this happened.
    color->SetColorRef(self.GetList().GetBkColor());
    return PObject::ReturnBool(result, true);
}

bool GetItemCount(P& self, ArgCell* args, void** result)
{
    if (NoList(self))
        return NotInitialized(&self);
    return PObject::ReturnInt(result, self.GetList().GetImageCount());
}

bool GetItemHeight(P& self, ArgCell* args, void** result)
{
    if (NoList(self))
        return NotInitialized(&self);
    int width, height;
    // Width and height come from one call, so both variables are needed although one is returned.
    self.GetList().GetIconSize(&width, &height);
    return PObject::ReturnInt(result, height);
}

bool GetItemWidth(P& self, ArgCell* args, void** result)
{
    if (NoList(self))
        return NotInitialized(&self);
    int width, height;
    self.GetList().GetIconSize(&width, &height);
    return PObject::ReturnInt(result, width);
}

bool ReadListFile(P& self, SFile* stream, ArgCell* args, void** result)
{
    // The old list goes before the stream is read, so a file that fails to load leaves the object
    // without its former list.
    self.Destroy();
    ItemPictures pictures(&self);
    // Argument 1 is the index in all three callers; a new caller needs the same place for it.
    return PObject::ReturnBool(result, self.GetList().ReadImageListFile(ArgInt32(args, 1), stream, &pictures));
}

bool LoadFile(P& self, ArgCell* args, void** result)
{
    SFile* stream = PObject::GetOpenFileStream(PObject::GetArgObject(args, 0));
    if (!stream)
        return CheckFailed(&self, CHECK_FILE, RUN_ERROR_FILE_NOT_VALID, 0);
    return ReadListFile(self, stream, args, result);
}

bool LoadImage(P& self, ArgCell* args, void** result)
{
    SImage* picture = PictureArg(args, 0);
    if (!picture)
        return ImageMissing(self, args);
    // The picture was checked before this, so a missing or empty Image keeps the old list; a
    // failure in CreateFromImage does not.
    self.Destroy();
    return PObject::ReturnBool(result, self.GetList().CreateFromImage(picture, ArgInt32(args, 1), ArgInt32(args, 2)));
}

bool LoadPath(P& self, ArgCell* args, void** result)
{
    SFilePath stream;
    // An unopened path gives false and keeps the old list, because Destroy runs only in
    // ReadListFile.
    if (!OpenGraphicsPath(&stream, PObject::GetArgString(args, 0)))
        return PObject::ReturnBool(result, false);
    return ReadListFile(self, &stream, args, result);
}

bool LoadResource(P& self, ArgCell* args, void** result)
{
    SFileMem stream;
    bool answer;
    if (!LoadResourceGuarded(&self, PObject::GetArgString(args, 0), RESOURCE_IMAGELIST, &stream, &answer))
        return answer;
    return ReadListFile(self, &stream, args, result);
}

bool New(P& self, ArgCell* args, void** result)
{
    // An existing list is given up first, even if Create then refuses the size. The new one has
    // 32-bit colour and no mask.
    self.Destroy();
    return PObject::ReturnBool(result, self.GetList().Create(ArgInt32(args, 0), ArgInt32(args, 1), ILC_COLOR32));
}

bool ResetItems(P& self, ArgCell* args, void** result)
{
    if (NoList(self))
        return NotInitialized(&self);
    // Only the items go. The handle stays, so AddItem can fill the same list again without another
    // New.
    return PObject::ReturnBool(result, self.GetList().RemoveAll());
}

bool SetBackColor(P& self, ArgCell* args, void** result)
{
    if (NoList(self))
        return NotInitialized(&self);
    // A colour is required here, unlike in the Image class, where leaving it out clears the
    // setting.
    PObjColor* color = ColorArg(args, 0);
    if (!color)
        return MissingObject(&self, 0);
    self.GetList().SetBkColor(color->ToColorRef());
    return true;
}

// Same order as kMembers; the assertion below checks the number of entries, not their order.
const PMemberFunction<P> kHandlers[] = {
    AddItem, AddResourceItem, Close, GetBackColor, GetItemCount, GetItemHeight, GetItemWidth,
    LoadFile, LoadImage, LoadPath, LoadResource, New, ResetItems, SetBackColor,
};

static_assert(sizeof kHandlers / sizeof kHandlers[0] == kMemberCount, "one handler per row");

}  // namespace

PObjImageList::~PObjImageList()
{
    Destroy();
}

void PObjImageList::Destroy()
{
    // Has to come first, while the handle is still valid. It also runs with a null handle, as when
    // New is called on a fresh object.
    TakeBackImageList(m_list.GetHandle());
    m_list.Destroy();
}

template <>
const PValueClass<P>::Table PValueClass<P>::kTable = {
    "ImageList", TYPE_IMAGELIST, nullptr, kMembers, kMemberCount, kHandlers,
};

template class PValueClass<P>;
