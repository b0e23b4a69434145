/*
 * Implements a strip of document tabs, each owning a page window that fills the area below the
 * strip. One list of items holds the tabs, and the current index decides which page is visible and
 * which label is bold. Changes to the list end in a new tab layout and a refresh of the pages;
 * painting and hit testing then read only the stored rectangles. Mouse actions ask the parent
 * first, and a nonzero answer cancels selecting, moving or closing. An item belongs to exactly one
 * strip's list, or to the code that is handing it to another strip.
 */
#include "STabDocCtrl.h"

#include <objidl.h>
#include <gdiplus.h>

#include "ControlSupport.h"
#include "FontFunctions.h"
#include "SCursor.h"
#include "SdkStartup.h"

using namespace Gdiplus;

namespace {

Color Opaque(COLORREF color)
{
    return Color(255, GetRValue(color), GetGValue(color), GetBValue(color));
}

bool IsEmptyRect(const RECT& rect)
{
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

RECT Shrunk(const RECT& rect, int by)
{
    return {rect.left + by, rect.top + by, rect.right - by, rect.bottom - by};
}

RECT Slot(int width, int margin, int size, int slot)
{
    // Slots count from the right edge. With width 300, margin 2 and size 22, slot 0 spans 276 to
    // 298 and slot 1 spans 254 to 276.
    int right = width - margin - slot * size;
    return {right - size, margin, right, margin + size};
}

POINT PointOf(LPARAM lParam)
{
    return {PointX(lParam), PointY(lParam)};
}

LPARAM PackIndexes(int high, int low)
{
    // The low index is masked because it may be -1: high 2 with low -1 gives 0x0002FFFF, so the
    // receiver sees 0xFFFF for no current tab.
    return LPARAM((DWORD(high) << 16) | (DWORD(low) & 0xFFFF));
}

// The strip a listed handle stands for, null when it is gone or no strip.
STabDocCtrl* StripOf(HWND handle)
{
    SWnd* window = SWnd::FromHandle(handle);
    return window && window->GetControlType() == SCT_TABDOC ? static_cast<STabDocCtrl*>(window) : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- items and pages

STabDocCtrl::_SItem::~_SItem()
{
    // Destroying the page would destroy its child windows too, so the caller's content is taken
    // out first. Each child is hidden before it loses its parent, since a visible one would appear
    // on the desktop.
    HWND handle = page.GetHandle();
    if (!handle)
        return;
    SArray<HWND> children;
    SWnd::GetChildHandles(handle, &children, nullptr, false);
    for (int i = 0; i < children.GetCount(); ++i) {
        ::ShowWindow(children.Get(i), SW_HIDE);
        ::SetParent(children.Get(i), nullptr);
    }
    page.Destroy();
}

STabDocCtrl::_SWnd::~_SWnd()
{
    Destroy();
}

LRESULT STabDocCtrl::_SWnd::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The strip's current index is reported here, whichever page received the message. The message
    // then still goes through OnChildMessage, which can end it by returning false with a result.
    if (msg == SWM_NOTIFY_PARENT && m_strip)
        NotifyParent(m_strip->GetCurrent(), reinterpret_cast<SWnd*>(wParam));
    LRESULT result = 0;
    if (m_strip && !m_strip->OnChildMessage(m_item, msg, wParam, lParam, &result))
        return result;
    return SWnd::OnMessage(msg, wParam, lParam);
}

// ---------------------------------------------------------------- the strip

STabDocCtrl::STabDocCtrl()
    : m_tabBackColor(0),
      m_tabBackSelColor(0),
      m_textColor(0),
      m_textSelColor(0),
      m_windowBackColor(0),
      m_font(nullptr),
      m_boldFont(nullptr),
      m_closeButtonEnabled(true),
      m_movingItemsEnabled(true),
      m_menuTracking(false),
      m_closeRect(),
      m_nextRect(),
      m_prevRect(),
      m_current(-1),
      m_stripHeight(0),
      m_margin(2),
      m_spacing(1),
      m_bandHeight(2),
      m_buttonSize(22),
      m_firstVisible(0),
      m_visibleCount(0)
{
    m_controlType = SCT_TABDOC;
}

STabDocCtrl::~STabDocCtrl()
{
    // Destroying the window first lets WM_DESTROY reach this class's OnMessage while the members
    // still exist. The calls that follow cover items and fonts of a strip that has no window.
    Destroy();
    m_tabRects.RemoveAll();
    DeleteAllItems();
    DeleteFonts();
    m_dropControls.RemoveAll();
    m_menu.Destroy();
}

bool STabDocCtrl::Create(const char* text, DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id)
{
    return CreateChildWithText(text, ControlStyle(style), exStyle, rect, parent, id);
}

void STabDocCtrl::DeleteFonts()
{
    delete m_font;
    delete m_boldFont;
    // Null pointers make a repeated call harmless to the heap, and MeasureLabel tests for them.
    m_font = m_boldFont = nullptr;
}

void STabDocCtrl::OnCreated()
{
    // Runs for each new window and sets colours, flags and sizes back to their defaults, so values
    // set before creation do not last.
    m_menu.CreatePopup(m_hwnd);
    SetBackColor(GetSysColor(COLOR_APPWORKSPACE));
    m_tabBackColor = GetSysColor(COLOR_INACTIVECAPTION);
    m_tabBackSelColor = GetSysColor(COLOR_ACTIVECAPTION);
    m_windowBackColor = GetSysColor(COLOR_WINDOW);
    m_textColor = GetSysColor(COLOR_INACTIVECAPTIONTEXT);
    m_textSelColor = GetSysColor(COLOR_CAPTIONTEXT);
    m_closeButtonEnabled = m_movingItemsEnabled = true;
    m_current = -1;
    m_margin = 2;
    m_spacing = 1;
    m_bandHeight = 2;
    m_buttonSize = 22;
    m_firstVisible = 0;
    m_visibleCount = 0;

    DeleteFonts();
    HDC dc = GetDC(m_hwnd);
    HFONT source = GetFont();
    // Without a font of its own the control takes the one selected in the device context.
    if (!source)
        source = static_cast<HFONT>(GetCurrentObject(dc, OBJ_FONT));
    m_font = new Font(dc, source);
    // GDI+ accepts only TrueType and OpenType fonts. When the font is refused, both pointers
    // become null and the button size stays 22.
    if (m_font->GetLastStatus() == Ok) {
        Graphics graphics(dc);
        m_buttonSize = int(m_font->GetHeight(&graphics));
        LOGFONTA bold = {};
        m_font->GetLogFontA(&graphics, &bold);
        bold.lfWeight = 700;
        m_boldFont = new Font(dc, &bold);
    } else {
        DeleteFonts();
    }
    ReleaseDC(m_hwnd, dc);
    // The button size follows the font height: a height of 16 gives 16 + 2 * 2 + 2 = 22 pixels for
    // the strip, band included.
    m_stripHeight = m_buttonSize + 2 * m_margin + m_bandHeight;
    FullLayout();
}

// ---------------------------------------------------------------- layout

void STabDocCtrl::FullLayout()
{
    if (!m_hwnd)
        return;
    // Pages get all the space below the strip. The button rectangles must be set before
    // LayoutTabs, which ends the tabs at the left edge of the previous button.
    int width = GetClientWidth(), height = GetClientHeight();
    for (int i = 0; i < m_items.GetCount(); ++i)
        m_items.Get(i)->page.Move(0, m_stripHeight, width, height - m_stripHeight, true);
    int slot = 0;
    if (m_closeButtonEnabled)
        m_closeRect = Slot(width, m_margin, m_buttonSize, slot++);
    else
        m_closeRect = {0, 0, 0, 0};
    // Without a close button the two arrows move one slot to the right. Their places are reserved
    // even while they are not shown.
    m_nextRect = Slot(width, m_margin, m_buttonSize, slot++);
    m_prevRect = Slot(width, m_margin, m_buttonSize, slot);
    LayoutTabs();
}

SString STabDocCtrl::LabelOf(int index) const
{
    const _SItem* item = m_items.Get(index);
    SString label = item->text;
    if (item->modified)
        label += "*";
    return label;
}

int STabDocCtrl::MeasureLabel(Graphics* graphics, int index) const
{
    // The current tab is measured in bold, so a change of selection changes widths and needs a new
    // layout. Without fonts the width is 0 and the tab consists of its margins alone.
    const Font* font = index == m_current ? m_boldFont : m_font;
    if (!font)
        return 0;
    wchar_t* wide = LabelOf(index).ToWide();
    RectF bounds;
    graphics->MeasureString(wide, -1, font, PointF(0, 0), &bounds);
    delete[] wide;
    return int(bounds.Width);
}

void STabDocCtrl::LayoutTabs()
{
    int count = m_items.GetCount();
    if (m_tabRects.GetCount() != count)
        m_tabRects.Resize(count, false);
    // An empty rectangle marks a tab that is not shown: Paint skips it and PtInRect never matches
    // it. Tabs before the first visible one and those that do not fit stay this way.
    for (int i = 0; i < count; ++i)
        m_tabRects.Set(i, {0, 0, 0, 0});
    m_visibleCount = 0;
    if (!m_hwnd)
        return;
    int available = m_prevRect.left > 0 ? m_prevRect.left : 0;
    int tabHeight = m_stripHeight - m_bandHeight;
    HDC dc = GetDC(m_hwnd);
    {
        // The inner block ends the Graphics object before its device context is released.
        Graphics graphics(dc);
        int x = 0;
        for (int i = m_firstVisible; i < count; ++i) {
            int right = x + MeasureLabel(&graphics, i) + 2 * m_margin;
            // With 232 pixels available and a spacing of 1, a tab may end at 230 but not at 231.
            // The first tab that does not fit ends the loop, so no later, narrower one takes its
            // place.
            if (right >= available - m_spacing)
                break;
            m_tabRects.Set(i, {x, 0, right, tabHeight});
            m_visibleCount++;
            // A label 50 pixels wide with margins of 2 ends at 54, and the next tab starts at 55.
            x = right + m_spacing;
        }
    }
    ReleaseDC(m_hwnd, dc);
}

void STabDocCtrl::RefreshPages()
{
    if (!m_hwnd)
        return;
    bool visible = IsVisible();
    // Drawing is held back while pages are switched, then done once for the strip and all
    // children, because whatever changed in between was not painted.
    if (visible)
        SetRedraw(false, false);
    for (int i = 0; i < m_items.GetCount(); ++i)
        m_items.Get(i)->page.ShowWindow(i == m_current ? SW_SHOW : SW_HIDE);
    if (visible) {
        SetRedraw(true, false);
        Redraw(RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
}

void STabDocCtrl::RedrawStrip()
{
    if (!m_hwnd)
        return;
    // Limited to the strip's height, so hover and scroll changes do not repaint the page.
    RECT strip = {0, 0, GetClientWidth(), m_stripHeight};
    Redraw(RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW, &strip);
}

// ---------------------------------------------------------------- tabs

int STabDocCtrl::AddTab(const char* text, int position, int value)
{
    _SItem* item = new _SItem(this);
    item->value = value;
    item->text = text ? text : "";
    // Without a window the item is still listed, but its page has no window and later calls must
    // allow for that.
    if (m_hwnd) {
        RECT rect = {0, m_stripHeight, GetClientWidth(), GetClientHeight()};
        if (item->page.CreateChild(WS_CHILD, 0, &rect, m_hwnd, 0))
            item->page.SetBackColor(m_windowBackColor);
    }
    int count = m_items.GetCount();
    // Any position outside the list appends: with 3 tabs, both -1 and 7 become 3. The new tab
    // becomes current.
    if (position < 0 || position > count)
        position = count;
    m_items.Insert(item, position);
    m_current = position;
    LayoutTabs();
    RefreshPages();
    return m_current;
}

STabDocCtrl::_SItem* STabDocCtrl::TakeItem(int index)
{
    // The index must be valid; callers check it. The item leaves the list but is not deleted, so
    // the caller must delete it or give it to a strip.
    _SItem* item = m_items.Get(index);
    m_items.Remove(index);
    int count = m_items.GetCount();
    // The tab that slides into the gap becomes current. Of 3 tabs, removing index 1 selects the
    // former tab 2, removing index 2 selects tab 1, and removing the only tab gives -1.
    m_current = index < count ? index : count - 1;
    if (count > 0 && m_firstVisible >= count)
        m_firstVisible = count - 1;
    return item;
}

void STabDocCtrl::DeleteTab(int index)
{
    if (index < 0 || index >= m_items.GetCount())
        return;
    // The item is out of the list before it is deleted, so messages sent while its page is
    // destroyed find only the remaining tabs.
    delete TakeItem(index);
    LayoutTabs();
    RefreshPages();
}

// The list is emptied before the items go, so that nothing their pages'
// messages reach sees a half-deleted list.
void STabDocCtrl::DeleteAllItems()
{
    SArray<_SItem*> items = m_items;
    m_items.RemoveAll();
    m_current = -1;
    items.DeleteAll();
}

void STabDocCtrl::ResetTabs()
{
    DeleteAllItems();
    m_current = -1;
    m_firstVisible = 0;
    LayoutTabs();
    RefreshPages();
}

STabDocCtrl::_SItem* STabDocCtrl::GetItem(int index) const
{
    // Other methods rely on this range check, so they can pass -1 or a stale index and test for
    // null.
    return index >= 0 && index < m_items.GetCount() ? m_items.Get(index) : nullptr;
}

SWnd* STabDocCtrl::GetItemWindow(int index) const
{
    _SItem* item = GetItem(index);
    // The window is part of the item: the pointer survives moving the tab but not deleting it.
    return item ? &item->page : nullptr;
}

void STabDocCtrl::SetTabText(int index, const char* text)
{
    _SItem* item = GetItem(index);
    if (!item)
        return;
    item->text = text ? text : "";
    LayoutTabs();
    RefreshPages();
}

SString STabDocCtrl::GetTabText(int index) const
{
    _SItem* item = GetItem(index);
    return item ? item->text : SString("");
}

int STabDocCtrl::FindTab(int value) const
{
    for (int i = 0; i < m_items.GetCount(); ++i) {
        // With duplicate values the leftmost tab is found.
        if (m_items.Get(i)->value == value)
            return i;
    }
    return -1;
}

bool STabDocCtrl::MoveTab(int from, int to)
{
    // The current item is remembered by pointer and looked up again after the move, so the
    // selection follows the tab and not the position.
    _SItem* current = GetItem(m_current);
    if (!m_items.Move(from, to))
        return false;
    m_current = current ? m_items.Find(current) : -1;
    LayoutTabs();
    RefreshPages();
    return true;
}

bool STabDocCtrl::SwapTabs(int a, int b)
{
    if (!GetItem(a) || !GetItem(b) || a == b)
        return false;
    _SItem* current = GetItem(m_current);
    m_items.Swap(a, b);
    // With tabs A, B, C and A current, swapping 0 and 2 gives C, B, A, and the current index
    // becomes 2.
    m_current = current ? m_items.Find(current) : -1;
    LayoutTabs();
    RefreshPages();
    return true;
}

void STabDocCtrl::SetCurrent(int index)
{
    // An index outside the list clears the selection, which hides every page.
    m_current = GetItem(index) ? index : -1;
    LayoutTabs();
    RefreshPages();
}

void STabDocCtrl::SetTabModified(int index, bool modified)
{
    _SItem* item = GetItem(index);
    if (!item || item->modified == modified)
        return;
    item->modified = modified;
    // The asterisk widens the label, so the tabs after it shift as well.
    LayoutTabs();
    Redraw();
}

bool STabDocCtrl::IsTabModified(int index) const
{
    _SItem* item = GetItem(index);
    return item && item->modified;
}

void STabDocCtrl::EnableCloseButton(bool enabled)
{
    m_closeButtonEnabled = enabled;
    FullLayout();
    Redraw();
}

// ---------------------------------------------------------------- menu, drop targets, colours

void STabDocCtrl::AddMenuItem(int id, const char* text)
{
    m_menu.InsertItem(id, text, -1, -1, 0, false, false);
}

void STabDocCtrl::EnableMenuItem(int id, bool enabled)
{
    if (m_menu.GetHandle() && m_menu.FindItem(id) >= 0)
        m_menu.Enable(id, enabled);
}

bool STabDocCtrl::AddDropControl(HWND window)
{
    // Any window with an SWnd object is accepted except this one and duplicates. Handles are
    // stored instead of pointers, and StripOf checks at each use that the window still exists and
    // is a strip.
    if (!SWnd::FromHandle(window) || window == m_hwnd || m_dropControls.Find(window) >= 0)
        return false;
    m_dropControls.Add(window);
    return true;
}

bool STabDocCtrl::MoveTabTo(int index, STabDocCtrl* target)
{
    // The target is checked before the item is taken out; afterwards the item is in no list until
    // AttachTab adds it.
    if (!GetItem(index) || !target)
        return false;
    _SItem* item = TakeItem(index);
    LayoutTabs();
    RefreshPages();
    return target->AttachTab(item);
}

bool STabDocCtrl::AttachTab(_SItem* item)
{
    if (!item)
        return false;
    // The strip is switched before the window's parent, so messages caused by SetParent already
    // reach the new owner.
    item->page.SetStrip(this);
    if (item->page.GetHandle())
        ::SetParent(item->page.GetHandle(), m_hwnd);
    m_items.Add(item);
    m_current = m_items.GetCount() - 1;
    // The page still has the size it had in its former strip, so a full layout is needed and not
    // just new tabs.
    FullLayout();
    RefreshPages();
    return true;
}

void STabDocCtrl::SetColors(COLORREF back, COLORREF backSel, COLORREF windowBack)
{
    if (back != SDK_COLOR_NONE)
        m_tabBackColor = back;
    if (backSel != SDK_COLOR_NONE)
        m_tabBackSelColor = backSel;
    // Used when AddTab creates a page; existing pages keep their colour.
    if (windowBack != SDK_COLOR_NONE)
        m_windowBackColor = windowBack;
}

void STabDocCtrl::SetTextColors(COLORREF text, COLORREF textSel)
{
    if (text != SDK_COLOR_NONE)
        m_textColor = text;
    if (textSel != SDK_COLOR_NONE)
        m_textSelColor = textSel;
}

// ---------------------------------------------------------------- painting

void STabDocCtrl::Paint(HDC dc)
{
    Graphics graphics(dc);
    SolidBrush back(Opaque(m_tabBackColor)), backSel(Opaque(m_tabBackSelColor));
    SolidBrush text(Opaque(m_textColor)), textSel(Opaque(m_textSelColor));
    Pen pen(Opaque(m_textColor), 1);
    StringFormat format;
    format.SetFormatFlags(StringFormatFlagsNoWrap);
    format.SetAlignment(StringAlignmentCenter);
    format.SetLineAlignment(StringAlignmentCenter);

    int width = GetClientWidth();
    int tabHeight = m_stripHeight - m_bandHeight;
    // The background comes first, then the band under the tabs, then each tab over it.
    graphics.FillRectangle(&back, 0, 0, width, tabHeight);
    graphics.FillRectangle(&text, 0, tabHeight, width, m_bandHeight);
    for (int i = m_firstVisible; i < m_tabRects.GetCount(); ++i) {
        const RECT& r = m_tabRects.Get(i);
        if (IsEmptyRect(r))
            continue;
        bool current = i == m_current;
        if (current)
            graphics.FillRectangle(&backSel, int(r.left), int(r.top), int(r.right - r.left), int(r.bottom - r.top));
        Rect layout(r.left, r.top, r.right - r.left, r.bottom - r.top);
        SString label = LabelOf(i);
        DrawTextPlus(nullptr, layout, &graphics, label.GetBuffer(), current ? m_boldFont : m_font, &format,
                     current ? &textSel : &text);
        // The separator fills the gap that LayoutTabs left: a tab ending at 54 has its line at 54,
        // and the next starts at 55.
        graphics.FillRectangle(&text, int(r.right), int(r.top + m_margin), m_spacing,
                               int(r.bottom - r.top - 2 * m_margin));
    }
    PaintButtons(&graphics, &pen);
}

void STabDocCtrl::PaintButtons(Graphics* graphics, const Pen* pen)
{
    if (CloseShown()) {
        RECT r = Shrunk(m_closeRect, 4);
        graphics->DrawLine(pen, int(r.left), int(r.top), int(r.right), int(r.bottom));
        graphics->DrawLine(pen, int(r.left), int(r.bottom), int(r.right), int(r.top));
    }
    if (NextShown()) {
        RECT r = Shrunk(m_nextRect, 4);
        int middle = r.top + (r.bottom - r.top) / 2;
        graphics->DrawLine(pen, int(r.left), int(r.top), int(r.left), int(r.bottom));
        graphics->DrawLine(pen, int(r.left), int(r.top), int(r.right), middle);
        graphics->DrawLine(pen, int(r.left), int(r.bottom), int(r.right), middle);
    }
    if (PrevShown()) {
        RECT r = Shrunk(m_prevRect, 4);
        int middle = r.top + (r.bottom - r.top) / 2;
        graphics->DrawLine(pen, int(r.right), int(r.top), int(r.right), int(r.bottom));
        graphics->DrawLine(pen, int(r.right), int(r.top), int(r.left), middle);
        graphics->DrawLine(pen, int(r.right), int(r.bottom), int(r.left), middle);
    }
    POINT cursor;
    if (!GetCursorPos(&cursor))
        return;
    const RECT* hovered = nullptr;
    if (CloseShown() && PtInRect(&m_closeRect, cursor))
        hovered = &m_closeRect;
    else if (NextShown() && PtInRect(&m_nextRect, cursor))
        hovered = &m_nextRect;
    else if (PrevShown() && PtInRect(&m_prevRect, cursor))
        hovered = &m_prevRect;
    // DrawRectangle draws one pixel beyond the given size, so 1 is subtracted: a button 22 wide
    // passes 21 and the frame stays inside it.
    if (hovered)
        graphics->DrawRectangle(pen, int(hovered->left), int(hovered->top), int(hovered->right - hovered->left - 1),
                                int(hovered->bottom - hovered->top - 1));
}

// ---------------------------------------------------------------- the mouse

int STabDocCtrl::HitTab(POINT point) const
{
    for (int i = m_firstVisible; i < m_tabRects.GetCount(); ++i) {
        if (PtInRect(&m_tabRects.Get(i), point))
            return i;
    }
    return -1;
}

LRESULT STabDocCtrl::Notify(UINT code, LPARAM lParam)
{
    return SendToParent(code, reinterpret_cast<WPARAM>(this), lParam);
}

bool STabDocCtrl::SelectByClick(int hit)
{
    // The parent gets the clicked index in the high word and the old one in the low word; a
    // nonzero answer leaves the selection as it was.
    if (Notify(NOTIFY_SELECT, PackIndexes(hit, m_current)) != 0)
        return false;
    SetCurrent(hit);
    return true;
}

void STabDocCtrl::ButtonDown(UINT msg, LPARAM lParam)
{
    RECT stripScreen = {};
    GetScreenRect(&stripScreen);
    // Copied before SelectByClick, because a new selection lays the tabs out again. DragTab works
    // on this copy, which stays fixed while its own moves rewrite m_tabRects.
    SArray<RECT> rects = m_tabRects;
    POINT point = PointOf(lParam);
    int hit = HitTab(point);
    if (hit < 0)
        return;
    if (hit != m_current && !SelectByClick(hit))
        return;
    if (msg == WM_RBUTTONDOWN)
        PopMenu(point);
    else if (m_movingItemsEnabled)
        DragTab(stripScreen, rects);
}

void STabDocCtrl::PopMenu(POINT client)
{
    if (!m_menu.GetHandle() || m_menu.GetItemCount() == 0 || m_menuTracking)
        return;
    ClientToScreen(&client);
    // The popup runs its own message loop, in which another right click can arrive; the flag keeps
    // a second menu from opening.
    m_menuTracking = true;
    m_menu.TrackPopup(client.x, client.y, TPM_RIGHTBUTTON, m_hwnd);
    m_menuTracking = false;
}

STabDocCtrl* STabDocCtrl::DropControlAt(POINT screen) const
{
    for (int i = 0; i < m_dropControls.GetCount(); ++i) {
        STabDocCtrl* strip = StripOf(m_dropControls.Get(i));
        RECT rect;
        if (strip && strip->GetScreenRect(&rect) && PtInRect(&rect, screen))
            return strip;
    }
    return nullptr;
}

// The drag follows the held button by polling: no capture is taken and no
// message is handled until the button is released.
void STabDocCtrl::DragTab(const RECT& stripScreen, const SArray<RECT>& rects)
{
    int dragged = m_current;
    if (dragged < 0)
        return;
    int tabBottom = m_stripHeight - m_bandHeight;
    POINT screen = {};
    // If the button is already up, the loop never runs and the position stays at zero; this flag
    // keeps that from counting as a drop.
    bool held = false;
    while (GetAsyncKeyState(VK_LBUTTON) & 0x8000) {
        held = true;
        ::GetCursorPos(&screen);
        if (!PtInRect(&stripScreen, screen)) {
            ::SetCursor(GetSystemCursorHandle(DropControlAt(screen) ? CURSOR_ARROWADD : CURSOR_NO));
            Sleep(10);
            continue;
        }
        POINT client = screen;
        ScreenToClient(&client);
        ::SetCursor(GetSystemCursorHandle(client.y < tabBottom ? CURSOR_ARROW : CURSOR_NO));
        int over = -1;
        for (int i = 0; i < rects.GetCount() && over < 0; ++i) {
            if (PtInRect(&rects.Get(i), client))
                over = i;
        }
        // Dragging tab 0 over place 2 asks the parent with high word 2 and low word 0, then moves
        // the tab. Since dragged becomes 2, resting there sends nothing more.
        if (over >= 0 && over != dragged) {
            if (Notify(NOTIFY_MOVE, PackIndexes(over, dragged)) != 0)
                return;
            MoveTab(dragged, over);
            dragged = over;
        }
        Sleep(10);
    }
    // Releasing inside the control ends the drag, as any reordering is already done. Only a
    // release outside can hand the tab to another strip.
    if (!held || PtInRect(&stripScreen, screen))
        return;
    STabDocCtrl* target = DropControlAt(screen);
    if (target)
        MoveTabTo(dragged, target);
}

void STabDocCtrl::CloseCurrent()
{
    // The pointer serves only as a key for finding the tab again and is not followed, because the
    // parent may delete the item while handling the notification.
    _SItem* item = GetItem(m_current);
    if (Notify(NOTIFY_CLOSE, m_current) != 0)
        return;
    // The parent may have changed the tabs meanwhile: the tab is found again.
    int now = m_items.Find(item);
    if (now >= 0)
        DeleteTab(now);
}

void STabDocCtrl::Click(LPARAM lParam)
{
    POINT point = PointOf(lParam);
    if (CloseShown() && PtInRect(&m_closeRect, point)) {
        CloseCurrent();
    } else if (PrevShown() && PtInRect(&m_prevRect, point)) {
        // The arrows scroll by one whole tab, and the layout starts again from the new first tab.
        m_firstVisible--;
        LayoutTabs();
    } else if (NextShown() && PtInRect(&m_nextRect, point)) {
        m_firstVisible++;
        LayoutTabs();
    } else {
        return;
    }
    RedrawStrip();
}

void STabDocCtrl::MiddleDown(LPARAM lParam)
{
    int hit = HitTab(PointOf(lParam));
    if (hit < 0 || (hit != m_current && !SelectByClick(hit)))
        return;
    RedrawStrip();
}

void STabDocCtrl::MiddleUp(LPARAM lParam)
{
    int hit = HitTab(PointOf(lParam));
    if (hit < 0)
        return;
    // MiddleDown has made the pressed tab current, so releasing over another tab closes nothing;
    // neither does a selection the parent refused.
    if (hit == m_current)
        CloseCurrent();
    RedrawStrip();
}

LRESULT STabDocCtrl::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case SWM_CREATED:
        OnCreated();
        break;
    case WM_DESTROY:
        // A window gets WM_DESTROY before its children are destroyed, so the items can still take
        // the callers' content out of their pages here.
        DeleteAllItems();
        m_firstVisible = 0;
        m_visibleCount = 0;
        m_tabRects.RemoveAll();
        DeleteFonts();
        break;
    case WM_SIZE:
        FullLayout();
        break;
    case WM_ERASEBKGND:
    case WM_PRINTCLIENT:
        if (HDC dc = ContentPaintDc(this, msg, wParam, lParam))
            Paint(dc);
        break;
    case WM_MOUSEMOVE:
    case SWM_MOUSE_ENTER:
    case SWM_MOUSE_LEAVE:
        // The frame around a hovered button is chosen while painting, so each mouse move or leave
        // repaints the strip.
        RedrawStrip();
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        ButtonDown(msg, lParam);
        break;
    case SWM_LCLICK:
    // The second press of a fast pair arrives as a double-click and is treated as a click too.
    case WM_LBUTTONDBLCLK:
        Click(lParam);
        break;
    case WM_MBUTTONDOWN:
        MiddleDown(lParam);
        break;
    case WM_MBUTTONUP:
        MiddleUp(lParam);
        break;
    case SCM_MENU:
        if (m_current >= 0)
            Notify(NOTIFY_MENU, lParam);
        break;
    default:
        break;
    }
    // Whatever the switch has handled still goes on to the mouse forwarding and to the base class.
    ForwardMouseMessage(this, SCM_TABDOC, msg, lParam);
    return SWnd::OnMessage(msg, wParam, lParam);
}
