/*
 * Owns one common-controls image list and fills it from pictures, streams, module resources,
 * strips and image-list files. Create has to succeed first, since the adding methods return false
 * without a handle. Streams and tiles are decoded into an SImage and pass through AddImage, which
 * scales them to the list's size; AddBitmaps then does the insertion. The list copies what it is
 * given, so the GDI bitmaps made for a call are deleted right after it. Screen depth is asked both
 * when the list is made and at each addition, and decides the pixel format.
 */
#include "SImageList.h"

#include <cstdlib>
#include <cstring>

#include "ResourceIni.h"
#include "SFile.h"
#include "SFileMem.h"
#include "SImage.h"
#include "SResourceEntries.h"
#include "SdkStartup.h"
#include "SdkInstance.h"

namespace {

const char kImageListMagic[] = "MIVOKA IMAGELIST 1.0.0.0";

bool IsDeepScreen()
{
    return GetScreenDepth() >= 32;
}

}  // namespace

// Alpha works on 32-bit pictures only, so a 24-bit picture turns grey but stays opaque.
void MakeDisabledLook(SImage* picture)
{
    picture->Gray(nullptr);
    picture->Alpha(nullptr, 128, true);
}

SImageList::SImageList() : handle(nullptr) {}

SImageList::~SImageList()
{
    Destroy();
}

// No list is destroyed here: each object ends up owning the other's handle and frees it later.
void SImageList::Swap(SImageList& other)
{
    HIMAGELIST mine = handle;
    handle = other.handle;
    other.handle = mine;
}

void SImageList::Destroy()
{
    if (handle)
        ImageList_Destroy(handle);
    // Cleared so that a second call, such as the destructor's after an explicit one, does not free
    // the list twice.
    handle = nullptr;
}

// The old list is gone even when creation fails. A size outside 1..256 becomes 16 instead of an
// error. Below 32 bits colorFlags is ignored.
bool SImageList::Create(int cx, int cy, UINT colorFlags)
{
    Destroy();
    cx = (cx < 1 || cx > 256) ? 16 : cx;
    cy = (cy < 1 || cy > 256) ? 16 : cy;
    bool deep = IsDeepScreen();
    handle = ImageList_Create(cx, cy, deep ? colorFlags : (ILC_COLOR16 | ILC_MASK), 0, 0);
    if (!handle)
        return false;
    if (!deep)
        ImageList_SetBkColor(handle, CLR_NONE);
    return true;
}

void SImageList::GetIconSize(int* cx, int* cy) const
{
    *cx = *cy = 0;
    if (handle && !ImageList_GetIconSize(handle, cx, cy))
        *cx = *cy = 0;
}

int SImageList::GetImageCount() const
{
    return handle ? ImageList_GetImageCount(handle) : 0;
}

bool SImageList::SetBkColor(COLORREF color)
{
    if (!handle)
        return false;
    ImageList_SetBkColor(handle, color);
    return true;
}

COLORREF SImageList::GetBkColor() const
{
    return handle ? ImageList_GetBkColor(handle) : CLR_NONE;
}

bool SImageList::RemoveAll()
{
    return handle && ImageList_RemoveAll(handle);
}

// Takes ownership of neither bitmap, and the mask may be null. ImageList_Add returns the new
// index, or -1 on failure, hence the test for >= 0.
bool SImageList::AddBitmaps(HBITMAP color, HBITMAP mask)
{
    return handle && color && ImageList_Add(handle, color, mask) >= 0;
}

bool SImageList::AddImage(SImage* picture)
{
    if (!handle || !picture || !picture->HasImage())
        return false;
    int cx, cy;
    GetIconSize(&cx, &cy);
    // Declared outside the branch because source may point to it until the bitmaps are made.
    // Scaling a copy leaves the caller's picture unchanged.
    SImage scaled;
    SImage* source = picture;
    if (picture->GetWidth() != cx || picture->GetHeight() != cy) {
        scaled.Assign(picture);
        if (!scaled.HasImage())
            return false;
        scaled.Resize(cx, cy);
        source = &scaled;
    }
    HBITMAP color = nullptr, mask = nullptr;
    if (IsDeepScreen()) {
        color = source->GetHBitmap32();
    } else {
        color = source->GetHBitmap16();
        // 16-bit colours carry no alpha, so a 32-bit picture needs a separate mask.
        if (picture->GetColorDepth() >= 32)
            mask = source->CreateMaskBitmap();
    }
    bool added = AddBitmaps(color, mask);
    if (color)
        DeleteObject(color);
    if (mask)
        DeleteObject(mask);
    return added;
}

bool SImageList::AddImageFile(SFile* stream, bool disabled)
{
    if (!handle || !stream)
        return false;
    SImage picture;
    if (!picture.Load(stream, -1))
        return false;
    if (disabled)
        MakeDisabledLook(&picture);
    return AddImage(&picture);
}

// With a type name the resource is read as an image file; without one it is loaded as a standard
// bitmap resource and added without a mask.
bool SImageList::AddResourceImage(int id, const char* typeName, bool disabled)
{
    if (!handle)
        return false;
    HINSTANCE instance = GetInstanceHandle();
    if (typeName) {
        SFileMem memory;
        if (!LoadResourceToFile(typeName, instance, WORD(id), &memory))
            return false;
        memory.Begin();
        return AddImageFile(&memory, disabled);
    }
    HBITMAP loaded = static_cast<HBITMAP>(
        LoadImageA(instance, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!loaded)
        return false;
    SImage picture;
    bool made = picture.FromHBitmap(loaded);
    DeleteObject(loaded);
    if (!made)
        return false;
    if (disabled)
        MakeDisabledLook(&picture);
    int cx, cy;
    GetIconSize(&cx, &cy);
    // Resize also returns false when the size already fits, so its result says nothing about
    // failure here.
    picture.Resize(cx, cy);
    HBITMAP color = IsDeepScreen() ? picture.GetHBitmap32() : picture.GetHBitmap16();
    bool added = AddBitmaps(color, nullptr);
    if (color)
        DeleteObject(color);
    return added;
}

bool SImageList::AddBlank()
{
    if (!handle)
        return false;
    int cx, cy;
    GetIconSize(&cx, &cy);
    HBITMAP blank = CreateBitmap(cx, cy, 1, IsDeepScreen() ? 24 : 16, nullptr);
    bool added = AddBitmaps(blank, nullptr);
    if (blank)
        DeleteObject(blank);
    return added;
}

bool SImageList::CreateFromImage(SImage* picture, int cx, int cy)
{
    if (!picture || !picture->HasImage())
        return false;
    cx = cx < 1 ? 16 : cx;
    cy = cy < 1 ? 16 : cy;
    // Incomplete tiles at the right and bottom are dropped: 100 pixels at 32 per tile give 3
    // columns and leave 4 pixels over.
    int columns = picture->GetWidth() / cx;
    int rows = picture->GetHeight() / cy;
    if (columns == 0 || !Create(cx, cy, ILC_COLOR32))
        return false;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            SImage tile;
            if (tile.LoadBitmap(picture->GetBitmap(), column * cx, row * cy, cx, cy))
                AddImage(&tile);
        }
    }
    return true;
}

// The old list is destroyed before decoding, so a stream that does not load leaves no list.
bool SImageList::LoadStrip(SFile* stream, int cx, int cy)
{
    Destroy();
    SImage picture;
    if (!picture.Load(stream, -1))
        return false;
    return CreateFromImage(&picture, cx, cy);
}

bool SImageList::ReadImageListFile(int setIndex, SFile* stream, SResourceEntries* package)
{
    if (!stream || !package)
        return false;
    if (stream->ReadLine(true, int(sizeof kImageListMagic) + 1) != kImageListMagic)
        return false;
    ResourceIni ini(stream->Read(-1));
    long long sets = ini.GetInt("", "count");
    if (sets <= 0)
        return false;
    bool alpha = ini.GetFlag("", "alpha");
    long long cx = ini.GetInt("", "width"), cy = ini.GetInt("", "height");
    // Sizes are checked as 64-bit values before the cast, which would turn 4294967328 into 32.
    // Those out of range are passed as 0, and Create makes that 16.
    if (!Create(int(cx < 0 || cx > 256 ? 0 : cx), int(cy < 0 || cy > 256 ? 0 : cy),
                alpha ? ILC_COLOR32 : ILC_COLOR24))
        return false;
    // An unknown set number falls back to set 0.
    if (setIndex < 0 || setIndex >= sets)
        setIndex = 0;
    SString section;
    section.Format("%d", setIndex);
    long long count = ini.GetInt(section.GetBuffer(), "count");
    if (count <= 0)
        return true;
    int width, height;
    GetIconSize(&width, &height);
    // A count whose pixels could never be held is a damaged file, not a request.
    if (!IsSaneImageSize(int64_t(width) * height, count))
        return false;
    for (long long i = 0; i < count; ++i) {
        SString key;
        key.Format("%I64d_name", i);
        SFileMem entry;
        const char* name = ini.Get(section.GetBuffer(), key.GetBuffer());
        bool added = false;
        if (*name && package->ReadEntry(name, &entry)) {
            entry.Begin();
            added = AddImageFile(&entry, false);
        }
        // A blank takes the place of a picture that could not be added, so the following ones keep
        // their index: if 1_name fails, 2_name still lands at 2.
        if (!added)
            AddBlank();
    }
    return true;
}
