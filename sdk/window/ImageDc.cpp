/*
 * Lends a painter a GDI context over an image's bitmap and releases it again before reporting
 * success.
 */
#include "ImageDc.h"

#include "SImage.h"

bool DrawOnImage(SImage* image, void (*draw)(HDC dc, void* context), void* context)
{
    if (!image || !image->HasImage() || !draw)
        return false;
    Gdiplus::Graphics graphics(image->GetBitmap());
    HDC dc = graphics.GetHDC();
    if (!dc)
        return false;
    draw(dc, context);
    graphics.ReleaseHDC(dc);
    return true;
}
