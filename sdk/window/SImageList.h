// SImageList: one common-controls image list of equally sized pictures,
// filled from SImage pictures, image files, module resources, cut-up strips
// or an image-list file. Pictures are scaled to the list's image size; on
// screens below 32 bits they go in as 16-bit pictures with a mask.
#pragma once

#include <windows.h>
#include <commctrl.h>

class SFile;
class SImage;
class SResourceEntries;

class SImageList {
public:
    SImageList();
    virtual ~SImageList();

    void Destroy();
    HIMAGELIST GetHandle() const { return handle; }
    // Trades lists with another, so that a list built aside can replace
    // this one only once it is complete.
    void Swap(SImageList& other);
    bool Create(int cx, int cy, UINT colorFlags);
    void GetIconSize(int* cx, int* cy) const;
    int GetImageCount() const;
    bool SetBkColor(COLORREF color);
    COLORREF GetBkColor() const;
    bool RemoveAll();

    bool AddImage(SImage* picture);
    bool AddImageFile(SFile* stream, bool disabled);
    bool AddResourceImage(int id, const char* typeName, bool disabled);
    bool AddBitmaps(HBITMAP color, HBITMAP mask);
    bool AddBlank();
    bool CreateFromImage(SImage* picture, int cx, int cy);
    bool LoadStrip(SFile* stream, int cx, int cy);
    bool ReadImageListFile(int setIndex, SFile* stream, SResourceEntries* package);

private:
    SImageList(const SImageList&) = delete;
    SImageList& operator=(const SImageList&) = delete;

    HIMAGELIST handle;
};

// The disabled look of a picture: grey, and no more opaque than half.
void MakeDisabledLook(SImage* picture);
