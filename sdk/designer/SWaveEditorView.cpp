// SWaveEditor: colours, the rendered waveform, painting, the progress bar,
// mouse, keys and the context menu.
#include "SWaveEditor.h"

#include <math.h>

#include "ControlSupport.h"

namespace {

// Reads the key as it is now, without any message being handled. The drag loop in OnLeftDown needs
// this, because it handles no messages while it runs.
bool KeyDown(int key)
{
    return (GetAsyncKeyState(key) & 0x8000) != 0;
}

// A modifier as it stood when the key message was made.
bool ModifierDown(int key)
{
    return (GetKeyState(key) & 0x8000) != 0;
}

// Blends each colour part in integers, at steps out of span. A part going from 255 to 128 at 50 of
// 100 gives 255 - 63 = 192. An empty span returns the first colour and avoids a division by zero.
COLORREF Mix(COLORREF from, COLORREF to, int at, int span)
{
    if (span <= 0)
        return from;
    auto part = [&](int a, int b) { return a + (b - a) * at / span; };
    return RGB(part(GetRValue(from), GetRValue(to)), part(GetGValue(from), GetGValue(to)),
               part(GetBValue(from), GetBValue(to)));
}

}  // namespace

// ---------------------------------------------------------------- colours

void SWaveEditor::DefaultColors()
{
    // The index is one of the editor's own slots, while the argument of GetSysColor is a Windows
    // system colour; the two numberings have nothing to do with each other.
    m_colors[COLOR_BACK] = GetSysColor(COLOR_WINDOW);
    m_colors[COLOR_INACTIVE] = GetSysColor(COLOR_BTNFACE);
    m_colors[COLOR_CENTRE] = GetSysColor(COLOR_BTNTEXT);
    m_colors[COLOR_CARET] = GetSysColor(COLOR_BTNTEXT);
    m_colors[COLOR_PLAY] = RGB(255, 0, 0);
    m_colors[COLOR_WAVE] = GetSysColor(COLOR_HIGHLIGHT);
    m_colors[COLOR_MUTED] = GetSysColor(COLOR_WINDOWTEXT);
    m_colors[COLOR_REMAINDER] = RGB(32, 92, 32);
    m_colors[COLOR_GRADIENT_RIGHT] = RGB(128, 255, 128);
    m_colors[COLOR_GRADIENT_LEFT] = RGB(255, 0, 0);
    RenewGdiObjects();
}

void SWaveEditor::SetColor(int slot, COLORREF color)
{
    // Only stores the value. The callers set all their slots first and then renew the pens and
    // brushes once.
    if (color != SDK_COLOR_NONE)
        m_colors[slot] = color;
}

void SWaveEditor::SetLineColors(COLORREF centre, COLORREF caret, COLORREF play)
{
    SetColor(COLOR_CENTRE, centre);
    SetColor(COLOR_CARET, caret);
    SetColor(COLOR_PLAY, play);
    RenewGdiObjects();
}

void SWaveEditor::SetBackColors(COLORREF back, COLORREF inactive)
{
    SetColor(COLOR_BACK, back);
    SetColor(COLOR_INACTIVE, inactive);
    RenewGdiObjects();
}

void SWaveEditor::SetWaveColors(COLORREF wave, COLORREF muted)
{
    SetColor(COLOR_WAVE, wave);
    SetColor(COLOR_MUTED, muted);
    RenewGdiObjects();
}

void SWaveEditor::SetProgressColors(COLORREF remainder, COLORREF right, COLORREF left)
{
    SetColor(COLOR_REMAINDER, remainder);
    SetColor(COLOR_GRADIENT_RIGHT, right);
    SetColor(COLOR_GRADIENT_LEFT, left);
    RenewGdiObjects();
}

void SWaveEditor::DeleteGdiObjects()
{
    HGDIOBJ objects[] = {m_backBrush, m_inactiveBrush, m_remainderBrush, m_centrePen,
                         m_wavePen,   m_mutedPen,      m_caretPen,       m_playPen};
    for (HGDIOBJ object : objects)
        if (object)
            DeleteObject(object);
    // The handles are cleared so that a second call, or the next renewal, does not delete them
    // again.
    m_backBrush = m_inactiveBrush = m_remainderBrush = nullptr;
    m_centrePen = m_wavePen = m_mutedPen = m_caretPen = m_playPen = nullptr;
}

void SWaveEditor::RenewGdiObjects()
{
    // All pens and brushes are made anew, whichever colour changed, so the handles always match
    // m_colors.
    DeleteGdiObjects();
    m_backBrush = CreateSolidBrush(m_colors[COLOR_BACK]);
    m_inactiveBrush = CreateSolidBrush(m_colors[COLOR_INACTIVE]);
    m_remainderBrush = CreateSolidBrush(m_colors[COLOR_REMAINDER]);
    m_centrePen = CreatePen(PS_SOLID, 1, m_colors[COLOR_CENTRE]);
    m_wavePen = CreatePen(PS_SOLID, 1, m_colors[COLOR_WAVE]);
    m_mutedPen = CreatePen(PS_SOLID, 1, m_colors[COLOR_MUTED]);
    m_caretPen = CreatePen(PS_SOLID, 1, m_colors[COLOR_CARET]);
    m_playPen = CreatePen(PS_SOLID, 1, m_colors[COLOR_PLAY]);
    // The colours are drawn into the stored picture, so it has to be rendered again. The
    // constructor also gets here, before there is a window to draw for.
    if (m_hwnd) {
        RebuildPicture();
        Redraw();
    }
}

// ---------------------------------------------------------------- picture

void SWaveEditor::RebuildPicture()
{
    if (m_picture)
        DeleteObject(m_picture);
    m_picture = nullptr;
    RECT client;
    // Without a window or client area the picture stays null, and Paint then fills the background
    // only.
    if (!m_hwnd || !GetClientRect(&client) || client.right <= 0 || client.bottom <= 0)
        return;
    HDC screen = GetDC(m_hwnd);
    m_picture = CreateCompatibleBitmap(screen, client.right, client.bottom);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(m_hwnd, screen);
    HGDIOBJ old = SelectObject(dc, m_picture);
    FillRect(dc, &client, m_backBrush);
    int channels = m_sound.IsLoaded() ? m_sound.GetChannelCount() : 0;
    if (channels == 1) {
        DrawChannel(dc, 0, client);
    } else if (channels > 1) {
        // Lanes have whole pixel heights, so a few rows can be left over: 400 pixels for 6
        // channels give lanes of 66, and the last 4 rows keep the background. BandRect must divide
        // in the same way for the marked band to fit its lane.
        int height = client.bottom / channels;
        for (int i = 0; i < channels; i++) {
            RECT lane = {0, i * height, client.right, (i + 1) * height};
            if (m_channel >= 0 && m_channel != i)
                FillRect(dc, &lane, m_inactiveBrush);
            DrawChannel(dc, i, lane);
        }
    }
    // The bitmap has to leave the device context before that is deleted, since a bitmap can be
    // selected into only one at a time and Paint selects it into its own.
    SelectObject(dc, old);
    DeleteDC(dc);
}

// About ten points per pixel over the whole sound, read in chunks of a
// little over 100,000 frames.
void SWaveEditor::DrawChannel(HDC dc, int channel, const RECT& lane)
{
    int width = lane.right - lane.left;
    int height = lane.bottom - lane.top;
    int middle = lane.top + height / 2;
    HGDIOBJ oldPen = SelectObject(dc, m_centrePen);
    MoveToEx(dc, lane.left, middle, nullptr);
    LineTo(dc, lane.right, middle);
    uint32_t length = m_sound.GetLength();
    int frameSize = m_sound.GetFormatFrameSize();
    uint32_t rate = m_sound.GetFormatHertz();
    // An empty sound shows just the centre line, and the divisions below never see a zero length.
    if (length == 0 || frameSize <= 0 || width <= 0) {
        SelectObject(dc, oldPen);
        return;
    }
    // d is the number of points per second of sound and r the frames from one point to the next.
    // At 800 pixels, 10 seconds and 44100 Hz, d is 800 and r is 55. Sounds shorter than a second
    // count as one second, and both values are kept at 1 or more so that the divisions work and
    // the loop moves on.
    int64_t seconds = m_sound.FrameToTime(length) / 1000;
    int64_t d = seconds > 0 ? int64_t(width) * 10 / seconds : int64_t(width) * 10;
    if (d < 1)
        d = 1;
    uint32_t r = uint32_t(rate / d);
    if (r < 1)
        r = 1;
    // A chunk is a whole multiple of r, so the spacing of the points carries on evenly from one
    // chunk to the next. For r = 55 it is 1819 * 55 = 100045 frames.
    uint32_t m = (100000 / r + 1) * r;
    uint64_t dataSize = uint64_t(length) * frameSize;
    // The span of all sample values, 65536 for 16 bits. Dividing by it and adding 0.5 puts a value
    // of zero at half the lane's height; larger values lie further down.
    double full = pow(2.0, m_sound.GetFormatBits());
    SelectObject(dc, m_mutedChannels.Find(channel) >= 0 ? m_mutedPen : m_wavePen);
    MoveToEx(dc, lane.left, middle, nullptr);
    char* chunk = new char[size_t(m) * frameSize];
    for (uint32_t first = 0; first < length; first += m) {
        // The last chunk is usually shorter. Comparing what remains, instead of adding to first,
        // avoids an overflow near the end.
        uint32_t frames = length - first < m ? length - first : m;
        if (!m_sound.ReadData(chunk, uint32_t(uint64_t(first) * frameSize), int(frames * frameSize)))
            break;
        for (uint32_t k = 0; k < frames; k += r) {
            // Position and total are both in bytes, so the frame size cancels out and x follows
            // the share of the sound already passed.
            uint64_t p = uint64_t(first + k) * frameSize;
            int x = lane.left + int(uint64_t(width) * p / dataSize);
            double v = double(m_sound.GetFrameValue(channel, chunk, k));
            int y = int(height * (v / full + 0.5)) + lane.top;
            LineTo(dc, x, y);
        }
    }
    delete[] chunk;
    SelectObject(dc, oldPen);
}

// The marked band: the whole height, or the selected channel's lane.
bool SWaveEditor::BandRect(RECT* band) const
{
    // Paint marks the selection in this band and DrawProgress puts its bar at the bottom of it, so
    // both follow the selected channel.
    if (!GetClientRect(band))
        return false;
    int channels = m_sound.GetChannelCount();
    if (m_channel >= 0 && channels > 0) {
        int height = band->bottom / channels;
        band->top = height * m_channel;
        band->bottom = height * (m_channel + 1);
    }
    return true;
}

// Copies the stored picture and then draws what changes often: the caret or the selection, and the
// play line. It also serves BeginEdit, which passes a memory device context, so it must draw
// through dc and not straight to the window.
void SWaveEditor::Paint(HDC dc)
{
    RECT client;
    GetClientRect(&client);
    if (!m_sound.IsLoaded() || !m_picture) {
        FillRect(dc, &client, m_backBrush);
        return;
    }
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, m_picture);
    BitBlt(dc, 0, 0, client.right, client.bottom, source, 0, 0, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
    RECT band;
    int x = FrameToX(m_selStart);
    if (x != -1 && BandRect(&band)) {
        // A selection without frames is shown as a caret line; otherwise the band from its first
        // to its end frame is inverted.
        if (m_selCount == 0) {
            HGDIOBJ oldPen = SelectObject(dc, m_caretPen);
            MoveToEx(dc, x, band.top, nullptr);
            LineTo(dc, x, band.bottom);
            SelectObject(dc, oldPen);
        }
        int x2 = FrameToX(m_selStart + m_selCount);
        if (x2 != -1 && x2 > x) {
            RECT marked = {x, band.top, x2, band.bottom};
            InvertRect(dc, &marked);
        }
    }
    // The play line crosses all lanes, whichever channel is selected, and stays visible while the
    // sound is paused.
    if (m_sound.IsPlaying() || m_sound.IsPause()) {
        int at = FrameToX(m_sound.GetPosition());
        HGDIOBJ oldPen = SelectObject(dc, m_playPen);
        MoveToEx(dc, at, 0, nullptr);
        LineTo(dc, at, client.bottom);
        SelectObject(dc, oldPen);
    }
}

// ---------------------------------------------------------------- progress

void SWaveEditor::BeginEdit()
{
    // Takes a picture of the editor as it looks now, selection included. DrawProgress starts from
    // it on every step, so an earlier state of the bar never shows through. Each call needs a
    // matching EndEdit, on failure too.
    if (m_snapshot)
        DeleteObject(m_snapshot);
    m_snapshot = nullptr;
    // The bar is placed by the length the sound had at the start, so it keeps its place for the
    // whole edit.
    m_editLength = Length();
    RECT client;
    if (m_hwnd && GetClientRect(&client) && client.right > 0 && client.bottom > 0) {
        HDC screen = GetDC(m_hwnd);
        m_snapshot = CreateCompatibleBitmap(screen, client.right, client.bottom);
        HDC dc = CreateCompatibleDC(screen);
        ReleaseDC(m_hwnd, screen);
        HGDIOBJ old = SelectObject(dc, m_snapshot);
        Paint(dc);
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    // Shows the empty bar at once, before the edit makes its first progress call.
    DrawProgress(0);
    SetCursor(LoadCursor(nullptr, IDC_WAIT));
}

void SWaveEditor::EndEdit()
{
    if (m_snapshot)
        DeleteObject(m_snapshot);
    m_snapshot = nullptr;
    // Removing the window's cursor puts the pointer where it is, so that the
    // system shows the cursor under it again.
    SetCursor(nullptr);
}

void SWaveEditor::DrawProgress(int percent)
{
    // Without a snapshot nothing is drawn, so progress reported outside BeginEdit and EndEdit has
    // no effect on the screen.
    if (!m_snapshot || !m_picture || !m_hwnd)
        return;
    RECT band;
    if (!BandRect(&band))
        return;
    HDC screen = GetDC(m_hwnd);
    HDC picture = CreateCompatibleDC(screen);
    HDC snapshot = CreateCompatibleDC(screen);
    HGDIOBJ oldPicture = SelectObject(picture, m_picture);
    HGDIOBJ oldSnapshot = SelectObject(snapshot, m_snapshot);
    RECT client;
    GetClientRect(&client);
    // m_picture serves as the off-screen buffer, which avoids flicker but overwrites the waveform.
    // It holds the bar until the next RebuildPicture.
    BitBlt(picture, 0, 0, client.right, client.bottom, snapshot, 0, 0, SRCCOPY);
    // b is the left edge of the selection and c its width in pixels. At 800 pixels and 8000
    // frames, start 2000 and count 1000 give b = 200 and c = 100. With no selection, or one
    // narrower than 40 pixels, the bar takes the full width so that it can be read.
    int b = FrameToX(m_selStart, m_editLength);
    int c = FrameToX(m_selCount, m_editLength);
    if (m_selCount == 0 || c < 40 || b < 0) {
        b = 0;
        c = client.right;
    }
    RECT bar = {b, band.bottom - kProgressHeight, b + c, band.bottom};
    // The gradient is drawn over the whole bar, one pen per column, and the part not yet done is
    // then covered. The colour of a column therefore does not change as the edit advances.
    for (int x = bar.left; x < bar.right; x++) {
        HPEN pen = CreatePen(PS_SOLID, 1, Mix(m_colors[COLOR_GRADIENT_LEFT], m_colors[COLOR_GRADIENT_RIGHT],
                                              x - bar.left, c));
        HGDIOBJ old = SelectObject(picture, pen);
        MoveToEx(picture, x, bar.top, nullptr);
        LineTo(picture, x, bar.bottom);
        SelectObject(picture, old);
        DeleteObject(pen);
    }
    // Covers what is still to do. With b = 200 and c = 100, 25 percent leaves the columns from 225
    // to 300 in the remainder colour; at 100 percent the rectangle is empty.
    RECT rest = {b + percent * c / 100, bar.top, bar.right, bar.bottom};
    FillRect(picture, &rest, m_remainderBrush);
    DrawEdge(picture, &bar, EDGE_SUNKEN, BF_RECT);
    BitBlt(screen, 0, 0, client.right, client.bottom, picture, 0, 0, SRCCOPY);
    SelectObject(snapshot, oldSnapshot);
    SelectObject(picture, oldPicture);
    DeleteDC(snapshot);
    DeleteDC(picture);
    ReleaseDC(m_hwnd, screen);
}

// ---------------------------------------------------------------- mouse

// The selection follows the pointer while the button stays down; the
// messages wait until the button is released.
void SWaveEditor::OnLeftDown(int x)
{
    SetFocus();
    // The anchor is the frame under the first click and stays fixed; reached is the frame last
    // shown under the pointer.
    uint32_t anchor = XToFrame(x);
    uint32_t reached = anchor;
    SetSelection(anchor, 0);
    Redraw();
    int width = GetClientWidth();
    while (KeyDown(VK_LBUTTON)) {
        POINT at;
        if (::GetCursorPos(&at))
            ScreenToClient(&at);
        // Beyond the left or right edge the pointer counts as being on it, so a drag out of the
        // window selects right up to the start or the end of the sound.
        int clamped = at.x < 0 ? 0 : at.x > width ? width : at.x;
        uint32_t f = XToFrame(clamped);
        // Redraws only when the pointer reaches another frame, not on every turn of the loop.
        if (f != reached) {
            reached = f;
            // A selection is stored as start and count, so a drag to the left swaps the ends:
            // anchor 1000 and pointer at 400 give start 400 and count 600.
            SetSelection(f < anchor ? f : anchor, f < anchor ? anchor - f : f - anchor);
            Redraw();
        }
        Sleep(10);
    }
    uint32_t low = reached < anchor ? reached : anchor;
    uint32_t high = reached < anchor ? anchor : reached;
    SetSelection(low, high - low);
    Redraw();
}

void SWaveEditor::OnRightDown(int x, int y)
{
    SetFocus();
    m_menu.Enable(MENU_REPEAT, m_repeat);
    // The click is in client coordinates, but the popup is placed in screen coordinates. The
    // command chosen comes back to OnMessage as SCM_MENU.
    POINT at = {x, y};
    ClientToScreen(&at);
    m_menu.TrackPopup(at.x, at.y, TPM_RIGHTBUTTON, m_hwnd);
}

// The wheel changes only the playing speed: the sound itself stays as it is.
void SWaveEditor::OnWheel(int delta)
{
    if (!m_sound.HasBuffer())
        return;
    // Signed 64-bit arithmetic lets the value fall below zero before it is limited: 300 Hz less
    // 500 is -200, which becomes 100. In unsigned numbers it would wrap to a huge rate.
    int64_t hz = int64_t(m_sound.GetFrequency()) + (delta > 0 ? int64_t(kWheelStep) : -int64_t(kWheelStep));
    if (hz < kMinFrequency)
        hz = kMinFrequency;
    if (hz > kMaxFrequency)
        hz = kMaxFrequency;
    m_sound.SetFrequency(uint32_t(hz));
    Redraw();
}

// ---------------------------------------------------------------- keys

// The caret's step: a pixel's worth of frames, at least one.
uint32_t SWaveEditor::KeyStep() const
{
    int width = GetClientWidth();
    // 44100 frames over 800 pixels give a step of 55. A sound with fewer frames than pixels would
    // give 0, and the caret could not move, hence the minimum of 1.
    uint32_t step = width > 0 ? Length() / uint32_t(width) : Length();
    return step > 0 ? step : 1;
}

void SWaveEditor::OnKeyDown(int key)
{
    bool shift = ModifierDown(VK_SHIFT);
    bool ctrl = ModifierDown(VK_CONTROL);
    uint32_t step = KeyStep();
    uint32_t length = Length();
    int channels = m_sound.GetChannelCount();
    switch (key) {
    case VK_ESCAPE:
        if (m_selCount)
            SetSelection(m_selStart, 0);
        break;
    case VK_SPACE:
        if (m_sound.IsPlaying())
            Stop();
        else
            Play();
        break;
    case VK_END:
        SetSelection(length, 0);
        break;
    case VK_HOME:
        SetSelection(0, 0);
        break;
    case VK_LEFT:
        // Shift moves the start back and lengthens the count by the same amount, so the end stays
        // put. Start 100, count 50 and step 55 give start 45 and count 105, still ending at 150.
        // Near the beginning the step is cut to the frames that are left.
        if (shift && !ctrl) {
            uint32_t back = step < m_selStart ? step : m_selStart;
            SetSelection(m_selStart - back, m_selCount + back);
        } else if (m_selCount) {
            // With a selection, a plain arrow first collapses it, to its start for left and to its
            // end for right, and only the next press moves the caret.
            SetSelection(m_selStart, 0);
        } else {
            SetSelection(m_selStart > step ? m_selStart - step : 0, 0);
        }
        break;
    case VK_RIGHT:
        // Only the end moves; SetSelection trims it to the length of the sound.
        if (shift && !ctrl)
            SetSelection(m_selStart, m_selCount + step);
        else if (m_selCount)
            SetSelection(m_selStart + m_selCount, 0);
        else
            SetSelection(uint64_t(m_selStart) + step > length ? length : m_selStart + step, 0);
        break;
    case VK_UP:
        // Up and down go round in a circle that includes all channels (-1). In a stereo sound, up
        // gives -1, 1, 0, -1 and down gives -1, 0, 1, -1.
        SetChannel(m_channel == -1 ? channels - 1 : m_channel == 0 ? -1 : m_channel - 1);
        break;
    case VK_DOWN:
        SetChannel(m_channel + 1 >= channels ? -1 : m_channel + 1);
        break;
    case VK_DELETE:
        // Only Shift+Delete is handled here, and it mutes the selection. Deleting frames goes
        // through OnDelete.
        if (shift && !ctrl && MuteSelection())
            Refresh(true);
        break;
    case 'N':
        // Replaces the present sound with an empty one of one channel, or of six with Shift.
        if (ctrl && New(shift ? 6 : 1))
            NotifyParent(0);
        break;
    case 'R':
        // ReverseSelection and AmplifySelection redraw by themselves, so on success only the
        // parent has to be told.
        if (ctrl && !shift && ReverseSelection())
            NotifyParent(0);
        break;
    case VK_ADD:
        // The two factors do not undo each other: a plus followed by a minus leaves 1.5 * 0.75 =
        // 1.125 times the volume.
        if (AmplifySelection(1.5))
            NotifyParent(0);
        break;
    case VK_SUBTRACT:
        if (AmplifySelection(0.75))
            NotifyParent(0);
        break;
    default:
        if (key >= VK_NUMPAD0 && key <= VK_NUMPAD6) {
            // Numpad 1 to 6 stand for channels 0 to 5 and numpad 0 gives -1. Plain, that selects
            // all channels; with Ctrl it clears every mute. Pressing the key of the selected
            // channel again goes back to all channels.
            int c = key - VK_NUMPAD1;
            if (!shift && !ctrl)
                SetChannel(c == m_channel ? -1 : c);
            else if (ctrl && !shift)
                ToggleMute(c);
        }
        break;
    }
    // SetSelection changes only the fields, so this one redraw shows the result for all the keys
    // above.
    Redraw();
}

// ---------------------------------------------------------------- menu

void SWaveEditor::BuildMenu()
{
    // Any earlier menu is dropped first, so creating the window again does not add the items
    // twice.
    m_menu.Destroy();
    if (!m_menu.CreatePopup(m_hwnd))
        return;
    m_menu.InsertItem(MENU_PLAY, "Play", -1, -1, 0, false, false);
    m_menu.InsertItem(MENU_STOP, "Stop", -1, -1, 0, false, false);
    m_menu.InsertItem(MENU_PAUSE, "Pause", -1, -1, 0, false, false);
    m_menu.InsertSeparator(0, -1);
    m_menu.InsertItem(MENU_CUT, "Cut", -1, -1, 0, false, false);
    m_menu.InsertItem(MENU_COPY, "Copy", -1, -1, 0, false, false);
    m_menu.InsertItem(MENU_PASTE, "Paste", -1, -1, 0, false, false);
    m_menu.InsertItem(MENU_DELETE, "Delete", -1, -1, 0, false, false);
    m_menu.InsertSeparator(0, -1);
    m_menu.InsertItem(MENU_REPEAT, "Repeat", -1, -1, 0, false, false);
}

void SWaveEditor::OnMenuCommand(int id)
{
    switch (id) {
    case MENU_CUT:
        // The edit commands use the same handlers as the command keys, so the parent is notified
        // and the picture rebuilt in the same way.
        OnCut();
        break;
    case MENU_COPY:
        OnCopy();
        break;
    case MENU_PASTE:
        OnPaste();
        break;
    case MENU_DELETE:
        OnDelete();
        break;
    case MENU_PLAY:
        Play();
        Redraw();
        break;
    case MENU_PAUSE:
        m_sound.Pause();
        Redraw();
        break;
    case MENU_STOP:
        Stop();
        Redraw();
        break;
    case MENU_REPEAT:
        SetRepeat(!m_repeat);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- messages

LRESULT SWaveEditor::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Without a sound, mouse buttons, wheel and keys do nothing in the editor itself, but they
    // still go on to the parent and the base class below.
    bool sound = m_sound.IsLoaded();
    switch (msg) {
    case SWM_CREATED:
        SetCommandMask(kCommandKeys);
        BuildMenu();
        Clear();
        break;
    case WM_SIZE:
        RebuildPicture();
        Redraw();
        break;
    case WM_DESTROY:
        Clear();
        break;
    case WM_ERASEBKGND:
    // Both messages draw the complete content through Paint; nothing is drawn when ContentPaintDc
    // gives no device context.
    case WM_PRINTCLIENT:
        if (HDC dc = ContentPaintDc(this, msg, wParam, lParam))
            Paint(dc);
        break;
    case WM_LBUTTONDOWN:
        if (sound)
            OnLeftDown(PointX(lParam));
        break;
    case WM_LBUTTONDBLCLK:
        if (sound) {
            SetFocus();
            OnSelectAll();
        }
        break;
    case WM_RBUTTONDOWN:
        if (sound && m_menuEnabled)
            OnRightDown(PointX(lParam), PointY(lParam));
        break;
    case WM_MOUSEWHEEL:
        if (sound) {
            OnWheel(GET_WHEEL_DELTA_WPARAM(wParam));
            // A wheel turn used here goes no further: neither the parent nor the base class sees
            // it.
            return 0;
        }
        break;
    case WM_MOUSEMOVE:
        SetCursor(LoadCursor(nullptr, IDC_IBEAM));
        break;
    case WM_NCMOUSEMOVE:
        SetCursor(nullptr);
        break;
    case WM_KEYDOWN:
        if (sound)
            OnKeyDown(int(wParam));
        break;
    case SCM_MENU:
        // The message names the menu it comes from, so commands of any other menu are ignored.
        if (reinterpret_cast<SMenu*>(wParam) == &m_menu)
            OnMenuCommand(int(lParam));
        break;
    default:
        break;
    }
    if (GetParent())
        ForwardMouseMessage(this, NOTIFY_BUTTON, msg, lParam);
    return SWnd::OnMessage(msg, wParam, lParam);
}
