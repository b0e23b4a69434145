/*
 * Shows one picture in a scrolling, zoomable child window and lets the mouse work on its pixels.
 * LoadImage checks the size, converts the picture to 32-bit ARGB and resets the view; GetImageRect
 * then places it from zoom and scroll position, and both painting and PointToPixel rely on that
 * rectangle. An optional tools panel reports its clicks to OnPanelButton, which sets the tool or
 * one of two colours, the left button using the main one and the right button the second. Presses
 * and drag steps both end in RunTool. The cached scroll position must be refreshed whenever the
 * bars, zoom or window size change.
 */
#include "SImageEditor.h"

#include <string.h>

#include "ColorConversion.h"
#include "ControlSupport.h"
#include "SFileMem.h"
#include "SWndApp.h"
#include "SdkStartup.h"

using namespace Gdiplus;

namespace {

const ARGB kOpaqueBlack = 0xFF000000;
const ARGB kOpaqueWhite = 0xFFFFFFFF;
const int kAnchorFollowParent = 68;

// Reads the byte order of PNG. The casts come before the shifts because a byte of 0x80 or more
// shifted by 24 would overflow a signed int.
uint32_t Big32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

uint32_t Little32(const uint8_t* p)
{
    return p[0] | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

int Little16(const uint8_t* p)
{
    return p[0] | (p[1] << 8);
}

// The bytes 0x02 0x80 give 640.
int Big16(const uint8_t* p)
{
    return (p[0] << 8) | p[1];
}

// The frame header of a JPEG: the first start-of-frame marker's size.
bool PeekJpegSize(const uint8_t* bytes, size_t size, int64_t* width, int64_t* height)
{
    // Starts behind the two-byte start marker, which PeekImageSize has already checked. The loop
    // condition guarantees that a marker and its length field can be read.
    size_t at = 2;
    while (at + 4 <= size) {
        if (bytes[at] != 0xFF)
            return false;
        int marker = bytes[at + 1];
        // A marker may be preceded by extra 0xFF bytes, so this moves on by one until the last
        // 0xFF stands next to the marker code.
        if (marker == 0xFF) {
            at++;
            continue;
        }
        // Start of image, the restart markers and TEM have no length field and are stepped over as
        // two bytes.
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            at += 2;
            continue;
        }
        size_t length = size_t(Big16(bytes + at + 2));
        // Codes 0xC0 to 0xCF are frame headers except 0xC4 (Huffman tables), 0xC8 (reserved) and
        // 0xCC (arithmetic coding conditions), whose contents are not a picture size.
        bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // The height lies five bytes in, after the marker, the length and the precision byte,
            // and the width follows it, so nine bytes are needed.
            if (at + 9 > size)
                return false;
            *height = Big16(bytes + at + 5);
            *width = Big16(bytes + at + 7);
            return true;
        }
        // The length counts its own two bytes, so a smaller value is malformed. A length of 16
        // moves on by 18, the marker included.
        if (length < 2)
            return false;
        at += 2 + length;
    }
    return false;
}

// The pen cursor: a red square outline of the pen's zoomed side, its centre
// pixel the hot spot, on a transparent field.
struct PenDrawing {
    int field;
    int side;
};

bool ReadPenPixel(void* context, int x, int y, COLORREF* color)
{
    const PenDrawing* pen = static_cast<const PenDrawing*>(context);
    // The same left and right serve both axes because field and outline are square. With a field
    // of 32 and a side of 8 the centre is 16 and the outline runs from 12 to 19.
    int centre = pen->field / 2;
    int left = centre - pen->side / 2;
    int right = left + pen->side - 1;
    // Tested before the outline, so the centre keeps its own colour even when a side of 1 puts the
    // outline on that very pixel.
    if (x == centre && y == centre) {
        *color = 0xFC0000;
        return true;
    }
    bool onX = (x == left || x == right) && y >= left && y <= right;
    bool onY = (y == left || y == right) && x >= left && x <= right;
    *color = onX || onY ? RGB(255, 0, 0) : RGB(255, 0, 255);
    return true;
}

}  // namespace

// ---------------------------------------------------------------- panel

void SImageEditor::_SPanelCtrl::OnButtonClick(int groupId, int buttonId, _SButton* button)
{
    m_editor->OnPanelButton(groupId, buttonId);
}

// ---------------------------------------------------------------- life

SImageEditor::SImageEditor()
    : m_toolsWindow(nullptr), m_hatch(nullptr), m_image(nullptr), m_panel(nullptr)
{
    m_controlType = SCT_IMAGEEDITOR;
    ResetState();
    ResetView();
}

SImageEditor::~SImageEditor()
{
    // The window goes first, since its messages still use the panel, the picture and the brush
    // deleted below.
    Destroy();
    delete m_panel;
    delete m_image;
    delete m_hatch;
}

bool SImageEditor::Create(DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id)
{
    // Both scroll bars are forced on, whatever the caller's style, because the view takes its
    // position from them.
    return CreateChild(style | WS_HSCROLL | WS_VSCROLL, exStyle, rect, parent, id);
}

void SImageEditor::ResetState()
{
    m_selectionActive = false;
    m_selection.RemoveAll();
    m_mainColor = kOpaqueBlack;
    m_secondColor = kOpaqueWhite;
    m_tool = TOOL_NONE;
    m_penShape = 0;
    m_shapeStyle = 0;
    m_selectionMode = 0;
    m_penSize = 1;
}

void SImageEditor::ResetView()
{
    // Only the cached position is cleared here; the bars keep theirs, which is why LoadImage also
    // sets them to 0.
    m_scrollX = 0;
    m_scrollY = 0;
    m_zoom = 1;
    m_lastX = -1;
    m_lastY = -1;
}

// ---------------------------------------------------------------- tools panel

bool SImageEditor::SetToolsWindow(HWND window)
{
    m_toolsWindow = window;
    delete m_panel;
    m_panel = nullptr;
    // A null window just removes the panel and counts as success.
    if (!window)
        return true;
    RECT area;
    ::GetClientRect(window, &area);
    m_panel = new _SPanelCtrl(this);
    // On failure the pointer is cleared again, so the other methods treat the editor as having no
    // panel.
    if (!m_panel->Create("", WS_CHILD, 0, &area, window, 0)) {
        delete m_panel;
        m_panel = nullptr;
        return false;
    }
    m_panel->SetAnchor(kAnchorFollowParent);
    m_panel->AddGroup(GROUP_TOOLS, "Tools");
    const char* tools[] = {"Default", "Select", "Zoom", "Dropper", "Square Pen"};
    // The button number is the row of kChoices in ChooseTool, so the order of these captions must
    // match that table.
    for (int i = 0; i < 5; i++)
        m_panel->AddButton(GROUP_TOOLS, i, tools[i]);
    m_panel->AddGroup(GROUP_COLORS, "Colors");
    m_panel->AddButton(GROUP_COLORS, 0, "Main Color", ColorToRgb(m_mainColor));
    m_panel->AddButton(GROUP_COLORS, 1, "Second Color", ColorToRgb(m_secondColor));
    m_panel->SelectButton(GROUP_TOOLS, 0);
    // The icons belong to the editor and outlive a panel, so a new panel gets those loaded
    // earlier.
    if (m_icons.GetHandle())
        m_panel->SetGroupImageList(GROUP_TOOLS, m_icons.GetHandle());
    OnToolsCreated(m_panel);
    m_panel->ShowWindow(SW_SHOWNOACTIVATE);
    return true;
}

bool SImageEditor::SetToolIcons(SFile* stream)
{
    // The tests run in this order so that the stream is not read when there is no panel to show
    // the icons.
    if (!m_panel || !stream || !m_icons.LoadStrip(stream, 16, 16))
        return false;
    return m_panel->SetGroupImageList(GROUP_TOOLS, m_icons.GetHandle());
}

void SImageEditor::ShowColor(bool main)
{
    // Without a panel the colours still change; there is just no button to update.
    if (m_panel)
        m_panel->SetButtonColor(GROUP_COLORS, main ? 0 : 1, ColorToRgb(main ? m_mainColor : m_secondColor));
}

void SImageEditor::OnPanelButton(int groupId, int buttonId)
{
    if (groupId == GROUP_COLORS && (buttonId == 0 || buttonId == 1)) {
        bool main = buttonId == 0;
        COLORREF initial = ColorToRgb(main ? m_mainColor : m_secondColor);
        if (m_colorDialogs.ChooseColor(initial, true, true, true)) {
            COLORREF chosen = m_colorDialogs.GetColor();
            // COLORREF keeps red in the low byte while ARGB keeps it above green and blue, so the
            // channels are put together one by one and alpha is set to opaque. RGB(255, 128, 0)
            // becomes 0xFFFF8000.
            ARGB color = 0xFF000000 | (ARGB(GetRValue(chosen)) << 16) | (ARGB(GetGValue(chosen)) << 8) |
                         GetBValue(chosen);
            (main ? m_mainColor : m_secondColor) = color;
            ShowColor(main);
        }
    } else if (groupId == GROUP_TOOLS) {
        ChooseTool(buttonId);
    }
    // Called after the built-in handling, also when the colour dialog was cancelled.
    OnToolsButton(m_panel, groupId, buttonId);
}

// Only a press that changes the checked button changes the tool.
void SImageEditor::ChooseTool(int buttonId)
{
    // A shape or style of -1 leaves the current m_penShape or m_shapeStyle as it is.
    struct Choice {
        int tool;
        int shape;
        int style;
    };
    static const Choice kChoices[] = {
        {TOOL_NONE, -1, -1},  {TOOL_SELECT, -1, -1}, {TOOL_ZOOM, -1, -1},  {TOOL_DROPPER, -1, -1},
        {TOOL_PEN, 1, -1},    {TOOL_PEN, 0, -1},     {TOOL_FILL, -1, -1},  {TOOL_SHAPE, -1, 0},
        {TOOL_SHAPE, -1, 1},  {TOOL_SHAPE, -1, 2},
    };
    if (buttonId < 0 || buttonId >= int(sizeof kChoices / sizeof kChoices[0]))
        return;
    if (!m_panel || !m_panel->SelectButton(GROUP_TOOLS, buttonId))
        return;
    const Choice& c = kChoices[buttonId];
    m_tool = c.tool;
    if (c.shape >= 0)
        m_penShape = c.shape;
    if (c.style >= 0)
        m_shapeStyle = c.style;
    // Comes last because the cursor depends on the tool just set.
    UpdateCursor();
}

// ---------------------------------------------------------------- picture

bool SImageEditor::PeekImageSize(const uint8_t* bytes, size_t size, int64_t* width, int64_t* height)
{
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // The first chunk of a PNG is IHDR: after 8 signature bytes, 4 of length and 4 of type, its
    // width starts at byte 16 and its height at 20.
    if (size >= 24 && memcmp(bytes, kPng, 8) == 0) {
        *width = Big32(bytes + 16);
        *height = Big32(bytes + 20);
        return true;
    }
    // Compares only "GIF8", which covers both GIF87a and GIF89a. The logical screen size follows
    // the six-byte signature.
    if (size >= 10 && memcmp(bytes, "GIF8", 4) == 0) {
        *width = Little16(bytes + 6);
        *height = Little16(bytes + 8);
        return true;
    }
    if (size >= 26 && bytes[0] == 'B' && bytes[1] == 'M') {
        // The info header starts after the 14-byte file header and opens with its own size. A size
        // of 12 is the old core header, with 16-bit sides.
        uint32_t header = Little32(bytes + 14);
        if (header == 12) {
            *width = Little16(bytes + 18);
            *height = Little16(bytes + 20);
            return true;
        }
        // A negative height marks a bitmap stored top-down, so the sign is dropped. Widening to 64
        // bits before negating keeps the smallest 32-bit value from overflowing.
        int32_t w = int32_t(Little32(bytes + 18));
        int32_t h = int32_t(Little32(bytes + 22));
        *width = w < 0 ? -int64_t(w) : w;
        *height = h < 0 ? -int64_t(h) : h;
        return true;
    }
    if (size >= 4 && bytes[0] == 0xFF && bytes[1] == 0xD8)
        return PeekJpegSize(bytes, size, width, height);
    // False means only that the size could not be read here. LoadImage then goes on to the decoder
    // and checks the size it reports.
    return false;
}

namespace {

bool WithinEditorLimits(int64_t width, int64_t height)
{
    // The sides are checked before the product, which is taken in 64 bits and so cannot overflow.
    return width > 0 && height > 0 && width <= SImageEditor::kMaxSide && height <= SImageEditor::kMaxSide &&
           width * height <= SImageEditor::kMaxPixels;
}

// The picture as a 32-bit ARGB bitmap: its pixels read as such where the
// decoder converts them, else the picture drawn once onto a new bitmap
// (palette pictures under some GDI+ versions).
SImage* ArgbCopy(SImage& decoded)
{
    int width = decoded.GetWidth(), height = decoded.GetHeight();
    SImage* copy = new SImage;
    // The buffer belongs to this function and is freed whether or not SetPixels succeeds; a
    // failure falls through to drawing.
    if (uint8_t* pixels = decoded.GetPixelBuffer()) {
        bool made = copy->SetPixels(width, height, reinterpret_cast<const ARGB*>(pixels));
        delete[] pixels;
        if (made)
            return copy;
    }
    if (copy->Create(width, height, PixelFormat32bppARGB)) {
        Graphics graphics(copy->GetBitmap());
        // Source copy writes the alpha values as they are instead of blending them with the empty
        // bitmap.
        graphics.SetCompositingMode(CompositingModeSourceCopy);
        if (graphics.DrawImage(decoded.GetBitmap(), 0, 0, width, height) == Ok)
            return copy;
    }
    delete copy;
    return nullptr;
}

}  // namespace

bool SImageEditor::LoadImage(SFile* stream)
{
    // The old picture and selection go before the stream is looked at, so a failed load leaves the
    // editor without a picture.
    m_selectionActive = false;
    m_selection.RemoveAll();
    delete m_image;
    m_image = nullptr;
    if (!stream)
        return false;
    int remaining = stream->GetRemainingSize();
    if (remaining <= 0)
        return false;
    // The rest of the stream is copied to memory, so the header can be inspected first and the
    // decoder can still start from the beginning. A short copy counts as failure.
    SFileMem bytes;
    if (bytes.WriteFile(stream, remaining) != remaining)
        return false;
    bytes.Begin();
    // The claimed size decides before any decoder allocates for it.
    int64_t claimedWidth = 0, claimedHeight = 0;
    if (PeekImageSize(reinterpret_cast<const uint8_t*>(bytes.GetData()), size_t(remaining), &claimedWidth,
                      &claimedHeight) &&
        !WithinEditorLimits(claimedWidth, claimedHeight))
        return false;
    SImage decoded;
    // The size is checked again after decoding, for formats PeekImageSize does not know and for
    // headers that differ from the decoded result.
    if (!decoded.Load(&bytes, -1) || !WithinEditorLimits(decoded.GetWidth(), decoded.GetHeight()))
        return false;
    SImage* copy = ArgbCopy(decoded);
    if (!copy)
        return false;
    m_image = copy;
    ResetView();
    // UpdateScrollRanges reads the position back from the bars, so without these two calls the new
    // picture would open at the old one's scroll position.
    SetScrollPos(0, false, false);
    SetScrollPos(0, true, false);
    UpdateScrollRanges();
    Redraw();
    return true;
}

bool SImageEditor::SaveImage(SFile* stream, int format)
{
    if (!m_image || !stream)
        return false;
    return m_image->Save(stream, format, 0);
}

// ---------------------------------------------------------------- geometry

void SImageEditor::SetZoom(int zoom)
{
    if (zoom < MIN_ZOOM)
        zoom = MIN_ZOOM;
    if (zoom > MAX_ZOOM)
        zoom = MAX_ZOOM;
    // Compared after clamping, so zooming further at either limit causes no redraw.
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    UpdateScrollRanges();
    Redraw();
    // The pen cursor shows the zoomed size of the pen, so it is the one cursor that must be
    // rebuilt here.
    if (m_tool == TOOL_PEN)
        BuildPenCursor();
}

RECT SImageEditor::GetImageRect() const
{
    RECT rect = {0, 0, 0, 0};
    if (!m_image)
        return rect;
    int width = m_image->GetWidth() * m_zoom;
    int height = m_image->GetHeight() * m_zoom;
    int clientWidth = GetClientWidth();
    int clientHeight = GetClientHeight();
    // A picture smaller than the window is centred, a larger one is shifted by the scroll
    // position. At 200 wide in a 300 wide window the left edge is 50; in a 150 wide window
    // scrolled by 30 it is -30.
    rect.left = clientWidth < width ? -m_scrollX : (clientWidth - width) / 2 - m_scrollX;
    rect.top = clientHeight < height ? -m_scrollY : (clientHeight - height) / 2 - m_scrollY;
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
    return rect;
}

bool SImageEditor::PointToPixel(int x, int y, int* pixelX, int* pixelY) const
{
    RECT rect = GetImageRect();
    // Right and bottom are exclusive. Points left of or above the picture must be refused before
    // the division, which would round small negative distances to pixel 0. With a left edge of 10
    // and zoom 4, x = 21 gives pixel 2.
    if (!m_image || x < rect.left || y < rect.top || x >= rect.right || y >= rect.bottom)
        return false;
    *pixelX = (x - rect.left) / m_zoom;
    *pixelY = (y - rect.top) / m_zoom;
    return true;
}

void SImageEditor::UpdateScrollRanges()
{
    m_scrollX = GetHScrollPos();
    m_scrollY = GetVScrollPos();
    int width = m_image ? m_image->GetWidth() * m_zoom : 0;
    int height = m_image ? m_image->GetHeight() * m_zoom : 0;
    SetScrollRange(GetClientWidth(), false, 0, width, true);
    SetScrollRange(GetClientHeight(), true, 0, height, true);
    // Read once more to pick up any position that the new ranges have changed.
    m_scrollX = GetHScrollPos();
    m_scrollY = GetVScrollPos();
}

// ---------------------------------------------------------------- cursor

void SImageEditor::BuildPenCursor()
{
    // The outline covers on screen just what the pen covers in the picture: zoom 8 with pen size 5
    // gives a side of 40 and a field of 64. The limits leave a margin, so a side of 31 already
    // moves to the 64 field.
    int side = m_zoom * m_penSize;
    PenDrawing pen = {side <= 30 ? 32 : side <= 62 ? 64 : side < 127 ? 128 : 256, side};
    m_cursor.CreateFromPixels(pen.field, pen.field, ReadPenPixel, &pen);
    SetCursor(m_cursor.GetHandle());
}

void SImageEditor::UpdateCursor()
{
    switch (m_tool) {
    case TOOL_PEN:
        // BuildPenCursor also sets the cursor, so the call at the end is skipped.
        BuildPenCursor();
        return;
    case TOOL_FILL:
        m_cursor.SetStandard(CURSOR_FILL);
        break;
    case TOOL_SHAPE:
        m_cursor.SetStandard(CURSOR_CROSS);
        break;
    case TOOL_DROPPER:
        m_cursor.SetStandard(CURSOR_DROPPER);
        break;
    case TOOL_ZOOM:
        m_cursor.SetStandard(CURSOR_ZOOM);
        break;
    case TOOL_SELECT: {
        POINT at;
        bool over = false;
        if (m_selectionActive && m_selection.GetCount() > 0 && GetCursorPos(&at)) {
            const RECT& first = m_selection.Get(0);
            int px, py;
            // The hand appears only over the first rectangle of the selection, compared in picture
            // pixels so that zoom and scrolling do not matter.
            over = PointToPixel(at.x, at.y, &px, &py) && px >= first.left && px < first.right &&
                   py >= first.top && py < first.bottom;
        }
        m_cursor.SetStandard(over ? CURSOR_HAND : CURSOR_CROSS);
        break;
    }
    default:
        m_cursor.Destroy();
        SetCursor(nullptr);
        return;
    }
    SetCursor(m_cursor.GetHandle());
}

// ---------------------------------------------------------------- tools

void SImageEditor::Pen(int pixelX, int pixelY, bool left)
{
    if (m_penShape != 1)
        return;
    ARGB color = left ? m_mainColor : m_secondColor;
    // The square starts half a pen up and left of the pixel: size 3 at 10 covers 9 to 11, size 2
    // covers 9 and 10. Parts beyond the picture's edge are skipped pixel by pixel. The picture
    // must exist, which RunTool ensures by calling this only for a point inside it.
    int half = m_penSize / 2;
    for (int y = pixelY - half; y < pixelY - half + m_penSize; y++)
        for (int x = pixelX - half; x < pixelX - half + m_penSize; x++)
            if (x >= 0 && y >= 0 && x < m_image->GetWidth() && y < m_image->GetHeight())
                m_image->SetPixel(x, y, color);
}

void SImageEditor::PickColor(int pixelX, int pixelY, bool left)
{
    ARGB color;
    // If the pixel cannot be read, both colours stay as they were and no hook is called.
    if (!m_image->GetPixel(pixelX, pixelY, &color))
        return;
    (left ? m_mainColor : m_secondColor) = color;
    ShowColor(left);
    OnColorPicked(left, color);
}

// pressed: a press rather than a step of a capture drag.
void SImageEditor::RunTool(int x, int y, bool left, bool pressed)
{
    int px = 0, py = 0;
    bool inside = PointToPixel(x, y, &px, &py);
    switch (m_tool) {
    case TOOL_PEN:
        if (!inside)
            return;
        Pen(px, py, left);
        Redraw();
        // Sent for each step of a drag, not once per stroke.
        NotifyParent(0);
        return;
    case TOOL_FILL:
        if (!inside)
            return;
        Redraw();
        NotifyParent(0);
        return;
    case TOOL_SHAPE:
        Redraw();
        NotifyParent(0);
        return;
    case TOOL_DROPPER:
        if (inside)
            PickColor(px, py, left);
        return;
    case TOOL_ZOOM:
        // Only a press changes the zoom, one step at a time: left zooms in, right zooms out.
        if (inside && pressed)
            SetZoom(m_zoom + (left ? 1 : -1));
        return;
    default:
        return;
    }
}

void SImageEditor::OnPress(int x, int y, bool left)
{
    // Focus is taken even when the press misses the picture, so that the keys handled in OnKeyDown
    // reach this window.
    SetFocus();
    m_lastX = x;
    m_lastY = y;
    int px, py;
    if (!PointToPixel(x, y, &px, &py))
        return;
    RunTool(x, y, left, true);
    // These tools go on working while the button is held. The later steps arrive as
    // SWM_CAPTURE_MOVE and run the tool with pressed false. A capture that is already running is
    // left alone.
    bool dragged = m_tool == TOOL_PEN || m_tool == TOOL_SHAPE || m_tool == TOOL_SELECT;
    SWndApp* app = GetAppWindow();
    if (dragged && app && app->GetCaptureTarget() == nullptr)
        BeginDragCapture(m_hwnd, true, true);
}

bool SImageEditor::OnKeyDown(WPARAM key)
{
    // False lets OnMessage pass the key on to the base class.
    if (m_tool != TOOL_SELECT)
        return false;
    int dx = key == VK_LEFT ? -1 : key == VK_RIGHT ? 1 : 0;
    int dy = key == VK_UP ? -1 : key == VK_DOWN ? 1 : 0;
    if ((dx || dy) && m_selectionActive) {
        // Every rectangle moves by one picture pixel, so the selection keeps its form.
        for (int i = 0; i < m_selection.GetCount(); i++)
            OffsetRect(&m_selection.Get(i), dx, dy);
        Redraw();
        return true;
    }
    if (key == VK_DELETE) {
        // Only the flag is cleared. The rectangles stay in the list, but the arrow keys and the
        // cursor test ignore them while it is off.
        m_selectionActive = false;
        Redraw();
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- painting

void SImageEditor::Paint(HDC dc)
{
    Graphics graphics(dc);
    RECT client;
    GetClientRect(&client);
    // The brush is made at the first paint, reused afterwards and freed by the destructor.
    if (!m_hatch)
        m_hatch = new HatchBrush(HatchStyleDiagonalCross, Color(255, 192, 192, 192), Color(255, 255, 255, 255));
    graphics.FillRectangle(m_hatch, 0, 0, client.right, client.bottom);
    if (!m_image)
        return;
    RECT rect = GetImageRect();
    // Nearest neighbour keeps enlarged pixels as sharp squares, and the half-pixel offset lines
    // those squares up with the grid that PointToPixel computes. Without it they would appear
    // shifted by half a picture pixel.
    graphics.SetInterpolationMode(InterpolationModeNearestNeighbor);
    graphics.SetPixelOffsetMode(PixelOffsetModeHalf);
    // Scaled whole, whatever draw mode the picture carries.
    Rect target(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    graphics.DrawImage(m_image->GetBitmap(), target, 0, 0, m_image->GetWidth(), m_image->GetHeight(), UnitPixel);
}

// ---------------------------------------------------------------- messages

LRESULT SImageEditor::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case SWM_CREATED:
        SetCommandMask(0);
        SetBackColor(0);
        SetScrollSteps(10, 30, 1, false);
        SetScrollSteps(10, 30, 1, true);
        m_colorDialogs.SetOwner(GetPopupParent(true));
        ResetState();
        ResetView();
        UpdateCursor();
        break;
    case WM_SIZE:
        // The window size decides both the scroll ranges and whether the picture is centred.
        UpdateScrollRanges();
        Redraw();
        break;
    case WM_ERASEBKGND:
    case WM_PRINTCLIENT:
        if (HDC dc = ContentPaintDc(this, msg, wParam, lParam))
            Paint(dc);
        break;
    case SWM_HSCROLLED:
    case SWM_VSCROLLED:
        // GetImageRect works from these copies, so they must be refreshed before the redraw.
        m_scrollX = GetHScrollPos();
        m_scrollY = GetVScrollPos();
        Redraw();
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        OnPress(PointX(lParam), PointY(lParam), msg == WM_LBUTTONDOWN);
        break;
    case SWM_CAPTURE_MOVE:
        // A wParam of 1 stands for the left button here and so selects the main colour; anything
        // else uses the second one.
        RunTool(PointX(lParam), PointY(lParam), wParam == 1, false);
        break;
    case WM_MOUSEWHEEL:
        // One message is one zoom step, however large the wheel delta. Returning 0 keeps the
        // message from the base class.
        SetZoom(m_zoom + (GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? 1 : -1));
        return 0;
    case WM_MOUSEMOVE:
        // The selection cursor depends on where the pointer is, so it is worked out on every move.
        // The other tools only put their cursor back when a different one is showing.
        if (m_tool == TOOL_SELECT)
            UpdateCursor();
        else if (m_tool != TOOL_NONE && GetCursor() != m_cursor.GetHandle())
            SetCursor(m_cursor.GetHandle());
        break;
    case WM_NCMOUSEMOVE:
        // The scroll bars show the system's cursor.
        SetCursor(nullptr);
        break;
    case WM_KEYDOWN:
        if (OnKeyDown(wParam))
            return 0;
        break;
    default:
        break;
    }
    // Messages that leave the switch with break still reach the base class after the editor's own
    // handling.
    return SWnd::OnMessage(msg, wParam, lParam);
}
