// SClipboard: the Windows clipboard: plain text, the SDK's private data
// block, bitmaps and images, and RIFF sound blocks. It keeps no state: every
// operation opens the clipboard (no owner window), does one transfer and
// closes it again. When another program holds the clipboard open, the
// operation fails at once.
#pragma once

#include <windows.h>

#include "SString.h"

class SFile;

class SClipboard {
public:
    // The SDK's private format: int32 count n, n data bytes, one 0 byte.
    static const UINT CF_DSPTEXT_BLOCK = 0x81;

    SClipboard() {}
    virtual ~SClipboard() {}

    static bool SetText(const char* text);
    static SString GetText();
    // count -1: from the stream's position to its end.
    static bool SetData(int count, SFile* stream);
    static int GetData(SFile* stream);
    // The clipboard owns the bitmap once it is put.
    static bool SetBitmap(HBITMAP bitmap);
    // Owned by the clipboard: copy what is needed before the next change.
    static HBITMAP GetBitmap();
    // Any picture holder with HasImage() and GetHBitmap() (a new bitmap the
    // caller owns): the SDK's SImage.
    template <class Image>
    static bool SetImage(Image* image)
    {
        if (!image || !image->HasImage()) return false;
        return PutNewBitmap(image->GetHBitmap());
    }
    static bool SetWave(int count, const char* data);
    static int GetWaveSize();
    // Copies the whole RIFF chunk from the start of the block: GetWaveSize()
    // bytes plus the 8 of the chunk's own header, never more than the block
    // holds. dest holds GetWaveSize() + 8 bytes.
    static bool GetWave(char* dest);

private:
    // Puts a bitmap made for the clipboard; deletes it when that fails.
    static bool PutNewBitmap(HBITMAP bitmap);
};
