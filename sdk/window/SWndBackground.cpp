// SWnd background pictures: the picture with its draw mode, the frame cut
// from it (corners kept, edges tiled, centre drawn with the draw mode) and
// the four skins that follow the mouse.
#include "SWnd.h"

#include "SFileMem.h"
#include "SImage.h"
#include "SResourceEntries.h"

using namespace Gdiplus;

namespace {

// These values index m_skins and follow the parameter order of SetSkinImages and LoadSkinImages,
// which fill their arrays by position. Reordering them means changing those arrays too.
enum { SKIN_HOVER = 0, SKIN_PRESSED = 1, SKIN_SELECTED = 2, SKIN_DISABLED = 3, SKIN_COUNT = 4 };

// A skin is drawn with its own draw mode and colours, so a copy takes them too.
void CopyPicture(SImage* target, const SImage* source)
{
    target->Assign(source);
    if (!source)
        return;
    target->SetDrawMode(source->GetDrawMode());
    target->SetBackColor(source->GetBackColor());
    target->SetTransparentColor(source->GetTransparentColor());
}

}  // namespace

// Replaces the picture together with its slice and key colour; a null image removes the picture
// and empties the slice. The slice is given in picture pixels. The result comes from Redraw when
// redraw is set, otherwise from UpdateShape.
bool SWnd::SetBackgroundImage(const SImage* image, int drawMode, const RECT* nineSlice, COLORREF keyColor,
                              bool redraw)
{
    m_backImage->Free();
    if (image) {
        m_backImage->Assign(image);
        // -1 means that no mode was given, so the picture's mode is left alone.
        if (drawMode != -1)
            m_backImage->SetDrawMode(drawMode);
        if (nineSlice)
            m_nineSlice = *nineSlice;
        else
            SetRectEmpty(&m_nineSlice);
        // The reserved colour values are no key.
        m_keyColor = keyColor >= SDK_COLOR_NONE ? SDK_COLOR_NONE : keyColor;
        m_backImage->SetTransparentColor(m_keyColor);
    } else {
        SetRectEmpty(&m_nineSlice);
    }
    // Runs with or without a picture, and only after the picture and slice have been settled.
    bool shaped = UpdateShape();
    if (redraw)
        return Redraw();
    return shaped;
}

int SWnd::SetBackImageDraw(int mode)
{
    return m_backImage->SetDrawMode(mode);
}

int SWnd::GetBackImageDraw() const
{
    return m_backImage->GetDrawMode();
}

void SWnd::DrawBackgroundImage(HDC dc, int width, int height)
{
    if (!dc || !m_backImage->HasImage())
        return;
    Graphics graphics(dc);
    DrawBackgroundImage(&graphics, width, height);
}

void SWnd::DrawBackgroundImage(Graphics* graphics, int width, int height)
{
    if (!graphics || !m_backImage->HasImage())
        return;
    SImage* picture = ChosenBackgroundPicture();
    // Without a slice there is no frame, and the chosen picture covers the whole window area.
    if (IsRectEmpty(&m_nineSlice)) {
        Rect whole(0, 0, width, height);
        picture->Draw(nullptr, &whole, nullptr, graphics);
        return;
    }
    // The frame is cut from m_backImage even while a skin is showing; a skin changes only the
    // centre.
    DrawNineSliceFrame(graphics, width, height);
    const RECT& slice = m_nineSlice;
    int pictureWidth = m_backImage->GetWidth(), pictureHeight = m_backImage->GetHeight();
    Rect centre(slice.left, slice.top, slice.right - slice.left, slice.bottom - slice.top);
    // The window area left inside the frame. For a 30 x 30 picture with slice 10, 10, 20, 20 in a
    // 100 x 50 window, it starts at 10, 10 and measures 80 x 30.
    Rect area(slice.left, slice.top, width - slice.left - (pictureWidth - slice.right),
              height - slice.top - (pictureHeight - slice.bottom));
    // A window no larger than its frame has no centre, and a skin slot without a picture leaves
    // the centre undrawn.
    if (area.Width <= 0 || area.Height <= 0 || !picture->HasImage())
        return;
    // A scaled drawing samples around its source: cut out, the centre cannot
    // pull the frame's colours into its edges.
    Bitmap* whole = picture->GetBitmap();
    // The slice measured on m_backImage is applied to the chosen skin, so skins need the same
    // layout as the background. The clone belongs to this method and is deleted below.
    Bitmap* cut = CloneBitmapArea(whole, centre.X, centre.Y, centre.Width, centre.Height, whole->GetPixelFormat());
    if (cut)
        picture->Draw(nullptr, &area, cut, graphics);
    delete cut;
}

// The corners at their own size in the window's corners, the edges between
// them repeated along the window's edges.
void SWnd::DrawNineSliceFrame(Graphics* graphics, int width, int height)
{
    Bitmap* image = m_backImage->GetBitmap();
    int w = m_backImage->GetWidth(), h = m_backImage->GetHeight();
    int left = m_nineSlice.left, top = m_nineSlice.top, right = m_nineSlice.right, bottom = m_nineSlice.bottom;
    // The slice's right and bottom are positions in the picture, so the far border sizes are what
    // remains beyond them. With a 30 x 30 picture, slice 10, 10, 20, 20 and a 100 x 50 window,
    // both are 10, the middle is 80 x 30, and the right corners start at x = 90.
    int rightWidth = w - right, bottomHeight = h - bottom;
    int middleWidth = width - left - rightWidth, middleHeight = height - top - bottomHeight;
    uint32_t key = m_keyColor;

    DrawImageUnscaled(graphics, image, Rect(0, 0, left, top), 0, 0, key);
    DrawImageUnscaled(graphics, image, Rect(right, 0, rightWidth, top), width - rightWidth, 0, key);
    DrawImageUnscaled(graphics, image, Rect(0, bottom, left, bottomHeight), 0, height - bottomHeight, key);
    DrawImageUnscaled(graphics, image, Rect(right, bottom, rightWidth, bottomHeight), width - rightWidth,
                      height - bottomHeight, key);

    // The first rectangle is the source strip, the second the stretch of window to fill: in that
    // example a strip 10 wide repeats 8 times across 80.
    DrawImageTiled(graphics, image, Rect(left, 0, right - left, top), Rect(left, 0, middleWidth, top), key);
    DrawImageTiled(graphics, image, Rect(left, bottom, right - left, bottomHeight),
                   Rect(left, height - bottomHeight, middleWidth, bottomHeight), key);
    DrawImageTiled(graphics, image, Rect(0, top, left, bottom - top), Rect(0, top, left, middleHeight), key);
    DrawImageTiled(graphics, image, Rect(right, top, rightWidth, bottom - top),
                   Rect(width - rightWidth, top, rightWidth, middleHeight), key);
}

// Picks the picture by priority: disabled, selected, hovered, then the plain background. Pressed
// counts only while the mouse is over the window. The returned picture stays owned by the window,
// and a skin slot is returned even if it holds no image.
SImage* SWnd::ChosenBackgroundPicture() const
{
    if (!m_hoverTracking || !m_skins)
        return m_backImage;
    if (m_hwnd && !IsWindowEnabled(m_hwnd))
        return &m_skins[SKIN_DISABLED];
    if (m_selected)
        return &m_skins[SKIN_SELECTED];
    if (m_hovered)
        return &m_skins[m_pressed ? SKIN_PRESSED : SKIN_HOVER];
    return m_backImage;
}

// ---------------------------------------------------------------- skins

void SWnd::SetSkinImages(const SImage* hover, const SImage* pressed, const SImage* selected,
                         const SImage* disabled)
{
    // The old skins go first, so a call without any usable picture simply removes them. The
    // arguments must therefore not be pointers obtained from GetSkinImage, which would be deleted
    // here.
    DeleteSkins();
    const SImage* given[SKIN_COUNT] = {hover, pressed, selected, disabled};
    bool any = false;
    for (const SImage* image : given)
        any = any || (image && image->HasImage());
    if (!any)
        return;
    // All four slots are created together, including those for which no picture was given.
    m_skins = new SImage[SKIN_COUNT];
    for (int i = 0; i < SKIN_COUNT; i++)
        CopyPicture(&m_skins[i], given[i]);
}

void SWnd::LoadSkinImages(SResourceEntries* package, const char* hover, const char* pressed, const char* selected,
                          const char* disabled)
{
    const char* names[SKIN_COUNT] = {hover, pressed, selected, disabled};
    bool any = false;
    for (const char* name : names)
        any = any || (name && *name);
    // Without a package or any name the present skins stay. Once a name is given they are
    // replaced, even if no entry can be read.
    if (!package || !any)
        return;
    SImage pictures[SKIN_COUNT];
    for (int i = 0; i < SKIN_COUNT; i++) {
        SFileMem entry;
        // A missing or unreadable entry leaves just its own slot empty; the others still load.
        if (!names[i] || !*names[i] || !package->ReadEntry(names[i], &entry))
            continue;
        entry.Begin();
        pictures[i].Load(&entry);
    }
    SetSkinImages(&pictures[0], &pictures[1], &pictures[2], &pictures[3]);
}

// Returns null when there are no skins or the index is out of range. The pointer is valid only
// until the skins are replaced or deleted.
const SImage* SWnd::GetSkinImage(int index) const
{
    if (!m_skins || index < 0 || index >= SKIN_COUNT)
        return nullptr;
    return &m_skins[index];
}

void SWnd::SetSkinSelected(bool on)
{
    // Skins are not shown without hover tracking, so the selection is not recorded either.
    if (!m_hoverTracking)
        return;
    m_selected = on;
    Redraw();
}

void SWnd::DeleteSkins()
{
    delete[] m_skins;
    // Null sends ChosenBackgroundPicture back to the plain background and turns a repeated delete
    // into a no-op.
    m_skins = nullptr;
}
