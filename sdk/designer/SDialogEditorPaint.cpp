// The designer's picture of the document: the dialog's background, grid and
// picture drawn here, each control printed by its hidden preview window into
// an off-screen bitmap, the selection marks, and the two rulers.
#include <cstring>
#include <vector>

#include "ColorValue.h"
#include "ControlFactory.h"
#include "SDialogEditor.h"
#include "SFileMem.h"
#include "SResourceEntries.h"

namespace {

// Height of the top ruler and width of the left one. It must stay above 20, the length of the
// longest tick.
const int kRulerThickness = 22;
// PRF_CHECKVISIBLE is left out on purpose: the preview windows are hidden, and with that flag they
// would print nothing.
const DWORD kPrintFlags = PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN;

// Each component of the dot is the far end from the background's.
COLORREF GridDotColor(COLORREF back)
{
    // A background of RGB(200, 0, 0) gives a dot of RGB(0, 255, 255), so the dot stands out even
    // on mid tones.
    BYTE r = GetRValue(back) >= 128 ? 0 : 255;
    BYTE g = GetGValue(back) >= 128 ? 0 : 255;
    BYTE b = GetBValue(back) >= 128 ? 0 : 255;
    return RGB(r, g, b);
}

// A grid-sized tile of the background with its dot in the last pixel.
HBRUSH MakeGridBrush(HDC dc, int width, int height, COLORREF back)
{
    HDC tileDc = CreateCompatibleDC(dc);
    // Made from dc, not tileDc: a new memory DC holds a monochrome bitmap, and a tile compatible
    // with it would lose its colours.
    HBITMAP tile = CreateCompatibleBitmap(dc, width, height);
    HGDIOBJ old = SelectObject(tileDc, tile);
    HBRUSH fill = CreateSolidBrush(back);
    RECT whole = {0, 0, width, height};
    FillRect(tileDc, &whole, fill);
    DeleteObject(fill);
    SetPixelV(tileDc, width - 1, height - 1, GridDotColor(back));
    // The tile has to leave the memory DC before it can be used freely and deleted.
    SelectObject(tileDc, old);
    DeleteDC(tileDc);
    // The brush keeps its own copy of the pattern, so the tile can go at once. The caller must
    // delete the brush.
    HBRUSH brush = CreatePatternBrush(tile);
    DeleteObject(tile);
    return brush;
}

// The % operator keeps the sign of the value: -3 % 8 is -3, which becomes 5 here. The modulus must
// be greater than 0.
int PositiveModulo(int value, int modulus)
{
    int rest = value % modulus;
    return rest < 0 ? rest + modulus : rest;
}

void FillLine(HDC dc, int left, int top, int right, int bottom, HBRUSH brush)
{
    // Right and bottom are exclusive, so a one pixel line spans from x to x + 1.
    RECT r = {left, top, right, bottom};
    FillRect(dc, &r, brush);
}

}  // namespace

// Splits the client area into the two rulers and the design area. The coordinate conversions and
// the painting use these rectangles, so this must run after a change of size or of the ruler
// setting. Without a window the last known client rectangle is used.
void SDialogEditor::ComputeLayout()
{
    if (m_hwnd)
        ::GetClientRect(m_hwnd, &clientRect);
    designArea = clientRect;
    SetRectEmpty(&hRuler);
    SetRectEmpty(&vRuler);
    if (!rulersShown)
        return;
    // The rulers start past the square where they would meet; PaintRulers fills that corner
    // itself.
    designArea.left += kRulerThickness;
    designArea.top += kRulerThickness;
    ::SetRect(&hRuler, clientRect.left + kRulerThickness, clientRect.top, clientRect.right,
            clientRect.top + kRulerThickness);
    ::SetRect(&vRuler, clientRect.left, clientRect.top + kRulerThickness, clientRect.left + kRulerThickness,
            clientRect.bottom);
}

// Adds the design area's origin and takes off the scroll position. With rulers shown, x 10 and a
// scroll of 30 give 10 + 22 - 30 = 2. Without a window the scroll counts as 0.
POINT SDialogEditor::DialogToWindow(int x, int y) const
{
    int hscroll = m_hwnd ? GetHScrollPos() : 0, vscroll = m_hwnd ? GetVScrollPos() : 0;
    POINT p = {x + designArea.left - hscroll, y + designArea.top - vscroll};
    return p;
}

// Exact inverse of DialogToWindow: with the same rulers and scroll, 2 gives 10 again. A change to
// one must be made in the other.
POINT SDialogEditor::WindowToDialog(int x, int y) const
{
    int hscroll = m_hwnd ? GetHScrollPos() : 0, vscroll = m_hwnd ? GetVScrollPos() : 0;
    POINT p = {x - designArea.left + hscroll, y - designArea.top + vscroll};
    return p;
}

RECT SDialogEditor::ShownRect(const _SCtrl* record) const
{
    POINT origin = DialogToWindow(record->X, record->Y);
    RECT r = {origin.x, origin.y, origin.x + record->Width, origin.y + record->Height};
    return r;
}

// Paints from back to front: dialog, controls in list order, then the selection marks. The order
// matters beyond overlap, because PaintRecord copies what is already in dc as the ground for each
// control.
void SDialogEditor::PaintSurface(HDC dc)
{
    if (!dc || !dialog)
        return;
    SArray<_SCtrl*> hidden;
    GetHiddenControls(&hidden);
    FillRect(dc, &designArea, workspaceBrush);
    int saved = SaveDC(dc);
    // Keeps controls that are scrolled or placed outside the design area from painting over the
    // rulers. RestoreDC lifts the clip again.
    IntersectClipRect(dc, designArea.left, designArea.top, designArea.right, designArea.bottom);
    PaintRecord(dialog, dc);
    for (int i = 0; i < controls.GetCount(); ++i) {
        if (hidden.Find(controls.Get(i)) < 0)
            PaintRecord(controls.Get(i), dc);
    }
    PaintSelection(dc);
    RestoreDC(dc, saved);
}

void SDialogEditor::PaintSelection(HDC dc)
{
    HBRUSH brush = HasFocus() ? selectionBrush : unfocusedBrush;
    for (int i = 0; i < selection.GetCount(); ++i) {
        RECT r = ShownRect(selection.Get(i));
        // Two one pixel frames are drawn outside the control, at a distance of 1 and 2, so its own
        // outer pixels stay visible.
        InflateRect(&r, 1, 1);
        FrameRect(dc, &r, brush);
        InflateRect(&r, 1, 1);
        FrameRect(dc, &r, brush);
    }
    _SCtrl* first = FirstSelected();
    if (!first)
        return;
    POINT offset = DialogToWindow(0, 0);
    // Only the first selected record gets handles, which also shows which one Align uses as
    // reference. The handle rectangles are in document coordinates, hence the offset.
    for (int h = 0; h < 8; ++h) {
        RECT r = first->GetHandleRect(h);
        OffsetRect(&r, offset.x, offset.y);
        FillRect(dc, &r, brush);
    }
}

void SDialogEditor::PaintRecord(_SCtrl* record, HDC dc)
{
    if (!record || !dc)
        return;
    if (record->Kind == KIND_DIALOG) {
        PaintDialogRecord(record, dc);
        return;
    }
    RECT shown = ShownRect(record);
    int width = shown.right - shown.left, height = shown.bottom - shown.top;
    // No bitmap can be made for an empty or negative size.
    if (width <= 0 || height <= 0)
        return;
    // Kinds whose control cannot be made here still need to be seen and
    // picked, so they get a box with their kind's name.
    const ControlKindEntry* entry = FindControlKind(record->Kind);
    const char* kindName = entry ? entry->caption : "";
    if (!record->Window) {
        PaintPlaceholder(record, dc, shown, kindName);
        return;
    }
    // The bitmap starts as what lies under the control in the designer's own
    // off-screen picture, never the screen, which shows whatever overlaps.
    HDC memoryDc = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
    HGDIOBJ old = SelectObject(memoryDc, bitmap);
    // Needed for controls that leave parts of their area unpainted: what lies below shows through
    // there.
    BitBlt(memoryDc, 0, 0, width, height, dc, shown.left, shown.top, SRCCOPY);
    if (!IsLayerDialog()) {
        // A hosted control may print nothing (a page not loaded yet, a
        // component that draws only on screen): its name stays under it.
        // The host window itself has nothing to show, so its erase, which
        // would cover the name, is left out.
        DWORD flags = kPrintFlags;
        if (IsActiveXKind(record->Kind)) {
            RECT local = {0, 0, width, height};
            PaintPlaceholder(record, memoryDc, local, kindName);
            flags &= ~DWORD(PRF_ERASEBKGND);
        }
        record->Window->Print(memoryDc, flags);
        // Called after the print, so the callback draws on top of what the window printed.
        if (record->Kind == KIND_EXTERN)
            CallExternDraw(record, memoryDc);
    } else if (record->Kind == KIND_MEDIA) {
        // In a layer dialog only media controls draw themselves; the other kinds get a
        // placeholder.
        record->Window->DrawBackgroundImage(memoryDc, width, height);
        Gdiplus::Graphics graphics(memoryDc);
        record->Window->OnDrawLayered(&graphics);
    } else {
        RECT local = {0, 0, width, height};
        PaintPlaceholder(record, memoryDc, local, GetText("?INVISIBLE").GetBuffer());
    }
    BitBlt(dc, shown.left, shown.top, width, height, memoryDc, 0, 0, SRCCOPY);
    // The bitmap must be selected out first, as GDI does not delete one that is still in a DC.
    SelectObject(memoryDc, old);
    DeleteObject(bitmap);
    DeleteDC(memoryDc);
}

// Hatched box with a text, used where a control cannot show itself. The record may have no window,
// and its font is then replaced by the stock GUI font, which needs no deleting.
void SDialogEditor::PaintPlaceholder(_SCtrl* record, HDC dc, const RECT& shown, const char* text)
{
    FillRect(dc, &shown, hatchBrush);
    RECT inner = shown;
    InflateRect(&inner, -1, -1);
    HFONT font = record->Window ? record->Window->GetFont() : nullptr;
    if (!font)
        font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    int saved = SaveDC(dc);
    SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    // DT_NOPREFIX keeps an ampersand in the text as a character instead of underlining the next
    // one.
    DrawTextA(dc, text ? text : "", -1, &inner, DT_WORDBREAK | DT_NOPREFIX);
    RestoreDC(dc, saved);
}

void SDialogEditor::CallExternDraw(_SCtrl* record, HDC dc)
{
    if (!externDraw)
        return;
    // The block is the record's own lines as name, NUL, value, NUL, ended by
    // one more NUL: bounded by the properties text and freed right after.
    std::vector<char> block;
    // Without properties the loop does not run and the callback gets a block of one NUL.
    const char* text = record->Properties.GetBuffer() ? record->Properties.GetBuffer() : "";
    const char* line = text;
    while (*line) {
        const char* end = line + strcspn(line, "\r\n");
        // Only the first equals sign splits, so a value may contain more of them, and a line
        // without one is left out. The lines A=1 and B=2 become A, NUL, 1, NUL, B, NUL, 2, NUL,
        // NUL.
        const char* equals = static_cast<const char*>(memchr(line, '=', size_t(end - line)));
        if (equals) {
            block.insert(block.end(), line, equals);
            block.push_back('\0');
            block.insert(block.end(), equals + 1, end);
            block.push_back('\0');
        }
        line = end;
        // Takes a whole run of line ends at once, so CR LF pairs and blank lines add nothing.
        while (*line == '\r' || *line == '\n')
            ++line;
    }
    block.push_back('\0');
    // The context is the address of a pointer, read anew at each call. It must stay valid as long
    // as the callback is set.
    void* value = externContext ? *static_cast<void**>(externContext) : nullptr;
    externDraw(dc, record, value, block.data());
}

// Brings the cached picture in line with the dialog record before it is drawn. The picture is read
// only when its name differs from the cached one, which spares a read at each paint. Mode and
// background colour are checked every time.
void SDialogEditor::UpdateBackgroundCache(_SCtrl* record, COLORREF back)
{
    SString name = record->GetProperty("DIALOG_IMAGE");
    if (resources && !(backgroundCache.GetName() == name)) {
        SFileMem entry;
        SImage picture;
        // An emptied name counts as not read, so the branch below drops the old picture.
        bool read = !name.IsEmpty() && resources->ReadEntry(name.GetBuffer(), &entry);
        if (read) {
            entry.Begin();
            read = picture.Load(&entry);
        }
        if (read) {
            backgroundCache.Assign(&picture);
            backgroundCache.SetName(name.GetBuffer());
        } else {
            // A missing picture leaves the name empty, so the next paint
            // tries to read it again.
            backgroundCache.Free();
            backgroundCache.SetName("");
        }
    }
    int mode = record->GetDrawModeProperty("DIALOG_IMAGEDRAWMODE");
    // Values outside 0 to 12 fall back to mode 0.
    if (mode < 0 || mode > 12)
        mode = 0;
    if (backgroundCache.GetDrawMode() != mode)
        backgroundCache.SetDrawMode(mode);
    backgroundCache.SetBackColor(back);
}

void SDialogEditor::PaintDialogRecord(_SCtrl* record, HDC dc)
{
    // The default colour means the system's button face. A transparent dialog takes the workspace
    // colour instead, whatever its own colour is.
    COLORREF back = record->BackColor == kColorDefault ? GetSysColor(COLOR_BTNFACE)
                                                        : ResolveColorValue(record->BackColor);
    if (record->Transparent)
        back = ResolveColorValue(workspaceColor);
    UpdateBackgroundCache(record, back);
    RECT shown = ShownRect(record);
    // Cells of 4 pixels or less in either direction get a plain fill, since the dots would crowd
    // the surface.
    if (gridShown && gridWidth > 4 && gridHeight > 4) {
        HBRUSH grid = MakeGridBrush(dc, gridWidth, gridHeight, back);
        // Dots fall on design pixels one less than a multiple of the grid.
        POINT origin = DialogToWindow(0, 0);
        // Ties the pattern to the document so it scrolls along. With the origin at 22 and a grid
        // of 8, the tiles start at 6 and a dot falls on window pixel 29, design pixel 7. Scrolling
        // can make the origin negative, hence PositiveModulo.
        SetBrushOrgEx(dc, PositiveModulo(origin.x, gridWidth), PositiveModulo(origin.y, gridHeight), nullptr);
        FillRect(dc, &shown, grid);
        DeleteObject(grid);
    } else {
        HBRUSH fill = CreateSolidBrush(back);
        FillRect(dc, &shown, fill);
        DeleteObject(fill);
    }
    if (backgroundCache.HasImage()) {
        Gdiplus::Graphics graphics(dc);
        Gdiplus::Rect whole(shown.left, shown.top, shown.right - shown.left, shown.bottom - shown.top);
        backgroundCache.Draw(nullptr, &whole, nullptr, &graphics);
    }
    // The two lines lie just outside the dialog's right and bottom edges, so they cover none of
    // its own pixels.
    FillLine(dc, shown.right, shown.top + 1, shown.right + 1, shown.bottom + 1, textBrush);
    FillLine(dc, shown.left + 1, shown.bottom, shown.right + 1, shown.bottom + 1, textBrush);
}

void SDialogEditor::PaintRulers(HDC dc)
{
    if (!dc)
        return;
    int saved = SaveDC(dc);
    SelectObject(dc, rulerFont);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ResolveColorValue(textColor));
    RECT corner = {clientRect.left, clientRect.top, clientRect.left + kRulerThickness,
                   clientRect.top + kRulerThickness};
    FillRect(dc, &hRuler, faceBrush);
    FillRect(dc, &vRuler, faceBrush);
    FillRect(dc, &corner, faceBrush);
    int hscroll = m_hwnd ? GetHScrollPos() : 0, vscroll = m_hwnd ? GetVScrollPos() : 0;
    char figure[16];
    for (int x = hRuler.left; x < hRuler.right; x += 5) {
        int p = hscroll + (x - hRuler.left);
        // Position 200 gets a tick of 20 and a figure, 30 one of 8, and 35 one of 4.
        int length = p % 100 == 0 ? 20 : p % 10 == 0 ? 8 : p % 5 == 0 ? 4 : 0;
        if (length)
            FillLine(dc, x, hRuler.bottom - length, x + 1, hRuler.bottom, textBrush);
        if (p % 100 == 0) {
            // The longest int, with sign and final NUL, takes 12 characters, so it fits into
            // figure.
            int n = wsprintfA(figure, "%d", p);
            TextOutA(dc, x + 2, hRuler.top, figure, n);
        }
    }
    FillLine(dc, hRuler.left, hRuler.bottom - 1, hRuler.right, hRuler.bottom, textBrush);
    for (int y = vRuler.top; y < vRuler.bottom; y += 5) {
        int p = vscroll + (y - vRuler.top);
        int length = p % 100 == 0 ? 20 : p % 10 == 0 ? 8 : p % 5 == 0 ? 4 : 0;
        if (length)
            FillLine(dc, vRuler.right - length, y, vRuler.right, y + 1, textBrush);
        if (p % 100 == 0) {
            int n = wsprintfA(figure, "%d", p);
            TextOutA(dc, vRuler.left, y + 1, figure, n);
        }
    }
    FillLine(dc, vRuler.right - 1, vRuler.top, vRuler.right, vRuler.bottom, textBrush);
    RestoreDC(dc, saved);
    // The fills have wiped out any guide lines. If the old marks were kept, DrawRulerGuides would
    // try to erase lines that are gone and so draw them.
    rulerMarkX = rulerMarkY = -1;
}

// Moves the pointer's guide lines on the rulers. Drawing a line twice in this mode restores the
// pixels, so the old lines are erased by repeating them, without repainting the ruler. That works
// only if the same pen is used each time.
void SDialogEditor::DrawRulerGuides(const POINT* point, HDC dc, HPEN pen)
{
    if (!dc || !rulersShown)
        return;
    POINT p = {-1, -1};
    if (point)
        p = *point;
    else if (m_hwnd)
        GetCursorPos(&p);
    int oldMode = SetROP2(dc, R2_NOTXORPEN);
    HGDIOBJ oldPen = pen ? SelectObject(dc, pen) : nullptr;
    if (rulerMarkX != -1) {
        MoveToEx(dc, rulerMarkX, hRuler.top, nullptr);
        LineTo(dc, rulerMarkX, hRuler.bottom);
    }
    if (rulerMarkY != -1) {
        MoveToEx(dc, vRuler.left, rulerMarkY, nullptr);
        LineTo(dc, vRuler.right, rulerMarkY);
    }
    // Forgotten before the new lines are drawn, so a pointer outside the design area leaves no
    // guide. X and Y are judged apart: one ruler may have a guide while the other has none.
    rulerMarkX = rulerMarkY = -1;
    if (p.x >= designArea.left && p.x < designArea.right) {
        MoveToEx(dc, p.x, hRuler.top, nullptr);
        LineTo(dc, p.x, hRuler.bottom);
        rulerMarkX = p.x;
    }
    if (p.y >= designArea.top && p.y < designArea.bottom) {
        MoveToEx(dc, vRuler.left, p.y, nullptr);
        LineTo(dc, vRuler.right, p.y);
        rulerMarkY = p.y;
    }
    if (oldPen)
        SelectObject(dc, oldPen);
    SetROP2(dc, oldMode);
}

// Answers a print request by painting the background into the DC given in wParam, which serves as
// both arguments. Other messages go on to the base class.
LRESULT SDialogEditor::_SWnd::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_PRINTCLIENT) {
        HDC dc = reinterpret_cast<HDC>(wParam);
        PaintBackground(dc, dc);
        return 0;
    }
    return SWnd::OnMessage(msg, wParam, lParam);
}
