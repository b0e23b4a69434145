/*
 * Keeps named groups of typed values, maps them to numbered rows and turns mouse and key input
 * into changes of those values. The grid holds pointers to its groups and each group holds
 * pointers to its items, while the open editors keep a raw item pointer, so editing has to end
 * before items are freed. A row number counts a header for each group plus the items of expanded
 * groups; it is worked out anew by walking the groups, so it shifts when a group opens or closes.
 * A press, double click or Return either opens an in-place editor through BeginEdit or changes the
 * item at once and hands it to Offer with a copy of the old state. Scrolling and resizing end an
 * open edit first.
 */
#include "SPropertyCtrl.h"

#include <cstdlib>
#include <cstring>

#include "ControlSupport.h"

namespace {

const int kButtonWidth = 14;
// Width of the strip at the right end of a header row in which a press opens or closes the group.
const int kMarkerWidth = 16;
const int kMinNameWidth = 25;

// The value part of a choice: the text before its first '|', or all of it.
SString ChoiceValue(const SString& choice)
{
    int bar = choice.FindChar('|');
    return bar < 0 ? choice : choice.Left(bar);
}

// Face, size and style flags of a font value text: fields separated by ','
// outside double quotes; the quotes themselves are dropped.
void SplitFontText(const char* text, SString* face, int* size, int* style)
{
    // Three fields in fixed order: face, size, style. The text "Arial, Narrow",12,3 gives the face
    // Arial, Narrow without its quotes, size 12 and style 3, which is bold plus italic. Missing
    // fields leave an empty face or zeros.
    SString fields[3];
    int field = 0;
    bool quoted = false;
    for (const char* p = text ? text : ""; *p; ++p) {
        if (*p == '"') {
            quoted = !quoted;
            continue;
        }
        if (*p == ',' && !quoted) {
            // The third comma outside quotes ends the scan, so later text is ignored and the index
            // stays within fields[3].
            if (++field > 2)
                break;
            continue;
        }
        fields[field] += *p;
    }
    *face = fields[0];
    *size = atoi(fields[1].GetBuffer() ? fields[1].GetBuffer() : "");
    *style = atoi(fields[2].GetBuffer() ? fields[2].GetBuffer() : "");
}

const char* TextOf(const char* text) { return text ? text : ""; }

bool SameValue(const SPropertyCtrl::_SItem& a, const SPropertyCtrl::_SItem& b)
{
    // Compares each field that ReadValueText can set, whatever the kind. Fields the kind does not
    // use are equal anyway when one side is a copy of the other. Name, choices and the mixed flag
    // do not count as value.
    return a.boolValue == b.boolValue && a.text == b.text && a.color == b.color && a.fontFace == b.fontFace &&
           a.fontSize == b.fontSize && a.fontStyle == b.fontStyle;
}

// Sets the value of an item from a value text as the kind reads it.
void ReadValueText(SPropertyCtrl::_SItem* item, int kind, const char* value)
{
    SString text(TextOf(value));
    switch (kind) {
    case EDITOR_BOOL:
        item->boolValue = atoi(text.GetBuffer()) != 0;
        break;
    case EDITOR_COLOR:
        // Read as 64 bits because a value such as 0xFF000000 is 4278190080 in decimal, beyond a
        // signed 32-bit int; the cast then keeps the low 32 bits.
        item->color = text.IsEmpty() ? 0xFF000000u : uint32_t(text.ToInt64());
        break;
    case EDITOR_EDIT_INT:
        // The round trip through a number normalises the text: "12abc" is stored as "12" and "abc"
        // as "0".
        item->text = IntToString(atoi(text.GetBuffer()));
        break;
    case EDITOR_EDIT_FLOAT:
        item->text = FloatToString(atof(text.GetBuffer()));
        break;
    case EDITOR_FONT:
        SplitFontText(text.GetBuffer(), &item->fontFace, &item->fontSize, &item->fontStyle);
        break;
    default:
        item->text = text;
        break;
    }
}

}  // namespace

// The brushes are built from m_face, m_window and m_highlight, which works because the header
// declares those colours before the brushes; members are initialised in declaration order, not in
// the order written here.
SPropertyCtrl::SPropertyCtrl()
    : m_highlight(GetSysColor(COLOR_HIGHLIGHT)), m_face(GetSysColor(COLOR_BTNFACE)),
      m_window(GetSysColor(COLOR_WINDOW)), m_shadow(GetSysColor(COLOR_BTNSHADOW)),
      m_highlightText(GetSysColor(COLOR_HIGHLIGHTTEXT)), m_buttonText(GetSysColor(COLOR_BTNTEXT)),
      m_shadowPen(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW))),
      m_faceBrush(CreateSolidBrush(m_face)), m_windowBrush(CreateSolidBrush(m_window)),
      m_highlightBrush(CreateSolidBrush(m_highlight)), m_font(nullptr), m_boldFont(nullptr), m_rowHeight(16),
      m_nameWidth(100), m_selRow(-1), m_selGroup(-1), m_selItem(-1), m_overDivider(false)
{
    m_controlType = SCT_PROPERTY;
    m_resizeCursor.SetStandard(CURSOR_SIZEWE);
    ResetLanguage();
}

SPropertyCtrl::~SPropertyCtrl()
{
    // The editors point into the items, so they close before the groups are deleted. The window
    // goes before the pen, brushes and bold font it is drawn with.
    EndEdit(false);
    Destroy();
    m_groups.DeleteAll();
    DeleteObject(m_shadowPen);
    for (HBRUSH brush : {m_faceBrush, m_windowBrush, m_highlightBrush})
        DeleteObject(brush);
    if (m_boldFont)
        DeleteObject(m_boldFont);
}

bool SPropertyCtrl::Create(const char* text, DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id)
{
    return CreateChild(ControlStyle(style) | WS_VSCROLL, exStyle, rect, parent, id);
}

void SPropertyCtrl::OnCreated()
{
    // Runs once the window exists, since measuring the font needs its device context. The name
    // column goes back to 100 and the selection is cleared, so a width chosen earlier has to be
    // set again after creation. Groups added earlier stay.
    m_font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    HDC dc = GetDC(m_hwnd);
    HGDIOBJ old = SelectObject(dc, m_font);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    // The previous font goes back into the device context before it is released.
    SelectObject(dc, old);
    ReleaseDC(m_hwnd, dc);
    // Two pixels of air around the text, but at least 16: a font height of 13 would give 15 and
    // becomes 16, while a height of 16 gives 18.
    m_rowHeight = metrics.tmHeight + 2 < 16 ? 16 : metrics.tmHeight + 2;
    LOGFONTA bold = {};
    GetObjectA(m_font, sizeof bold, &bold);
    bold.lfWeight = FW_BOLD;
    // A repeated creation would otherwise leak the bold font of the one before.
    if (m_boldFont)
        DeleteObject(m_boldFont);
    m_boldFont = CreateFontIndirectA(&bold);
    m_nameWidth = 100;
    SetBackColor(SDK_COLOR_NONE);
    SetScrollSteps(1, 4, 1, true);
    m_selRow = m_selGroup = m_selItem = -1;
    // UpdateScrollBar does nothing without a window, so groups added before creation are counted
    // here.
    UpdateScrollBar();
}

// ---------------------------------------------------------------- contents

int SPropertyCtrl::AddGroup(const char* name, const char* caption, int index, bool expanded)
{
    if (FindGroup(name) >= 0)
        return -1;
    _SGroup* group = new _SGroup;
    group->name = TextOf(name);
    group->caption = TextOf(caption);
    group->expanded = expanded;
    // Any index outside the list, -1 included, appends.
    if (index < 0 || index > m_groups.GetCount())
        index = m_groups.GetCount();
    m_groups.Insert(group, index);
    UpdateScrollBar();
    if (m_hwnd)
        Redraw();
    return index;
}

int SPropertyCtrl::SetProperty(int group, const char* name, const char* caption, int kind, const char* value,
                               const SStringArray* choices, int index)
{
    if (m_groups.GetCount() == 0)
        return -1;
    if (group == -1)
        group = m_groups.GetCount() - 1;
    if (group < 0 || group >= m_groups.GetCount())
        return -1;
    _SGroup* target = m_groups.Get(group);
    int existing = GetItemIndex(group, name);
    if (existing >= 0) {
        // An existing item takes just the new value; its caption, kind, choices and position stay.
        // The text is read by the kind passed in, so callers should pass the kind the item was
        // made with.
        _SItem* item = target->items.Get(existing);
        _SItem before = *item;
        ReadValueText(item, kind, value);
        // Feeding the same property once per selected object makes the flag work: values 12, 14,
        // 14 leave the item showing 14 with mixed set by the second call. The third call matches
        // the stored value and does not clear the flag.
        if (!SameValue(before, *item))
            item->mixed = true;
        if (m_hwnd)
            Redraw();
        return existing;
    }
    _SItem* item = new _SItem;
    item->name = TextOf(name);
    item->caption = TextOf(caption);
    item->kind = kind;
    ReadValueText(item, kind, value);
    if (kind == EDITOR_LIST && choices)
        item->choices = *choices;
    if (index < 0 || index > target->items.GetCount())
        index = target->items.GetCount();
    target->items.Insert(item, index);
    UpdateScrollBar();
    if (m_hwnd)
        Redraw();
    return index;
}

// Replaces the choices outright, so null choices leave an empty list, while a null value keeps the
// current text. Nothing is offered to OnEditingItem and nothing is redrawn; that is left to the
// caller.
void SPropertyCtrl::SetItemList(int group, const char* name, const char* value, const SStringArray* choices)
{
    _SItem* item = FindItem(group, name);
    if (!item)
        return;
    item->choices.Free();
    if (choices)
        item->choices = *choices;
    if (value)
        item->text = value;
}

// The match is exact and case-sensitive. The null test sits in the loop condition, so a null name
// finds nothing.
int SPropertyCtrl::FindGroup(const char* name) const
{
    for (int i = 0; name && i < m_groups.GetCount(); ++i) {
        if (strcmp(m_groups.Get(i)->name.GetBuffer(), name) == 0)
            return i;
    }
    return -1;
}

int SPropertyCtrl::GetItemIndex(int group, const char* name) const
{
    const _SGroup* g = GetGroup(group);
    for (int i = 0; g && name && i < g->items.GetCount(); ++i) {
        if (strcmp(g->items.Get(i)->name.GetBuffer(), name) == 0)
            return i;
    }
    return -1;
}

SPropertyCtrl::_SItem* SPropertyCtrl::FindItem(int group, const char* name) const
{
    // An unknown name gives index -1, which GetItem turns into null; an invalid group ends the
    // same way through GetGroup.
    return GetItem(group, GetItemIndex(group, name));
}

SPropertyCtrl::_SItem* SPropertyCtrl::GetItem(int group, int item) const
{
    const _SGroup* g = GetGroup(group);
    if (!g || item < 0 || item >= g->items.GetCount())
        return nullptr;
    return g->items.Get(item);
}

SPropertyCtrl::_SGroup* SPropertyCtrl::GetGroup(int index) const
{
    if (index < 0 || index >= m_groups.GetCount())
        return nullptr;
    return m_groups.Get(index);
}

// Finds the item by its address, not its name, and so turns a kept pointer back into indices. On
// false the two outputs are left untouched.
bool SPropertyCtrl::LocateItem(const _SItem* item, int* group, int* index) const
{
    for (int g = 0; item && g < m_groups.GetCount(); ++g) {
        int found = m_groups.Get(g)->items.Find(const_cast<_SItem*>(item));
        if (found >= 0) {
            *group = g;
            *index = found;
            return true;
        }
    }
    return false;
}

// Sets the flag alone; the scroll range and the picture do not follow until the caller updates
// them.
void SPropertyCtrl::ExpandGroup(int group, bool expanded)
{
    if (_SGroup* g = GetGroup(group))
        g->expanded = expanded;
}

void SPropertyCtrl::SetCellWidth(int width)
{
    // Taken as given; the minimum of kMinNameWidth is applied while dragging the divider, not
    // here.
    m_nameWidth = width;
    if (m_hwnd)
        Redraw();
}

void SPropertyCtrl::ResetItems(int group)
{
    if (_SGroup* g = GetGroup(group))
        g->items.DeleteAll();
}

void SPropertyCtrl::ResetGroups()
{
    // Must come before DeleteAll, because an open editor still points at one of the items.
    EndEdit(false);
    m_selRow = m_selGroup = m_selItem = -1;
    m_groups.DeleteAll();
    if (m_hwnd)
        Redraw();
}

void SPropertyCtrl::RemoveAll()
{
    // ResetGroups leaves the scroll range as it was, which suits a caller about to refill the
    // grid; here it is brought down to the empty grid.
    ResetGroups();
    UpdateScrollBar();
}

void SPropertyCtrl::RemoveUnusedGroups()
{
    // Runs backwards so that removing a group does not shift the ones still to be looked at.
    for (int i = m_groups.GetCount() - 1; i >= 0; --i) {
        if (m_groups.Get(i)->items.GetCount() == 0) {
            delete m_groups.Get(i);
            m_groups.Remove(i);
        }
    }
}

void SPropertyCtrl::ResetLanguage()
{
    // Emptied first, so that a repeated call leaves three entries rather than six.
    m_language.Free();
    m_language.Add("No");
    m_language.Add("Yes");
    m_language.Add("Default");
}

// ---------------------------------------------------------------- rows

int SPropertyCtrl::GetLineCount() const
{
    int count = 0;
    for (int i = 0; i < m_groups.GetCount(); ++i)
        count += 1 + m_groups.Get(i)->items.GetCount();
    return count;
}

int SPropertyCtrl::GetVisibleLineCount() const
{
    int count = 0;
    for (int i = 0; i < m_groups.GetCount(); ++i) {
        const _SGroup* g = m_groups.Get(i);
        count += 1 + (g->expanded ? g->items.GetCount() : 0);
    }
    return count;
}

void SPropertyCtrl::RowOf(int row, int* group, int* item) const
{
    *group = -1;
    *item = -1;
    // Subtracts whole groups until the row falls inside one. With two items in an open first group
    // and a closed second group, rows 0 to 2 belong to the first, row 3 is the second header and
    // row 4 the third. Row 2 gives group 0, item 1; a header gives item -1; a row past the end
    // gives -1 for both.
    if (row < 0)
        return;
    for (int i = 0; i < m_groups.GetCount(); ++i) {
        const _SGroup* g = m_groups.Get(i);
        int rows = 1 + (g->expanded ? g->items.GetCount() : 0);
        if (row < rows) {
            *group = i;
            *item = row - 1;
            return;
        }
        row -= rows;
    }
}

int SPropertyCtrl::GetGroupIndexOf(int row) const
{
    int group, item;
    RowOf(row, &group, &item);
    return group;
}

int SPropertyCtrl::GetItemIndexOf(int row) const
{
    int group, item;
    RowOf(row, &group, &item);
    return item;
}

int SPropertyCtrl::GetItemRow(int group, int item) const
{
    // The reverse of RowOf: it adds up the rows of the groups before, then one for the header.
    // Item 1 of an open first group is row 0 + 1 + 1 = 2. A negative item asks for the header row
    // itself.
    int row = 0;
    for (int i = 0; i < m_groups.GetCount() && i <= group; ++i) {
        const _SGroup* g = m_groups.Get(i);
        if (i == group) {
            if (item < 0)
                return row;
            if (!g->expanded || item >= g->items.GetCount())
                return -1;
            return row + 1 + item;
        }
        row += 1 + (g->expanded ? g->items.GetCount() : 0);
    }
    return -1;
}

void SPropertyCtrl::SetSel(int row, bool redraw)
{
    // Without groups last is -1, so whatever row is asked for, the selection is cleared.
    int last = GetLineCount() - 1;
    if (row > last)
        row = last;
    if (row < -1)
        row = -1;
    m_selRow = row;
    // A header row leaves a valid group with item -1, for which GetItem returns null, so code
    // acting on the selected item skips headers.
    RowOf(row, &m_selGroup, &m_selItem);
    if (m_selGroup < 0)
        m_selItem = -1;
    if (redraw && m_hwnd)
        Redraw();
}

// Scroll positions count rows, not pixels: at position 3 with rows of 16, row 5 starts at 32. Rows
// scrolled off the top get a negative value.
int SPropertyCtrl::RowTop(int row) const { return (row - GetVScrollPos()) * m_rowHeight; }

// Counts whole rows: a client height of 100 with rows of 16 gives 6, and the cut-off seventh is
// left out.
int SPropertyCtrl::FullRows() const { return m_rowHeight > 0 ? GetClientHeight() / m_rowHeight : 0; }

bool SPropertyCtrl::GetValueRect(int row, RECT* rect) const
{
    int position = GetVScrollPos();
    if (row < position || row >= position + FullRows())
        return false;
    rect->left = m_nameWidth;
    rect->top = RowTop(row);
    rect->right = GetClientWidth();
    rect->bottom = rect->top + m_rowHeight;
    return true;
}

void SPropertyCtrl::UpdateScrollBar()
{
    if (!m_hwnd || m_rowHeight <= 0)
        return;
    SetScrollRange(GetClientHeight() / m_rowHeight, true, 0, GetVisibleLineCount(), true);
}

// ---------------------------------------------------------------- messages

int SPropertyCtrl::ButtonAt(int row, int x) const
{
    // Buttons are numbered from the right edge, starting at 0. In a client width of 200, x from
    // 186 to 199 is button 0 and x = 185 is button 1. The number is not limited to the buttons a
    // kind has, so callers compare it with the ones they know.
    int right = GetClientWidth();
    if (x >= right || x < m_nameWidth)
        return -1;
    return (right - 1 - x) / kButtonWidth;
}

void SPropertyCtrl::NotifyMouse(UINT msg, LPARAM lParam)
{
    ForwardMouseMessage(this, SCM_PROPERTY, msg, lParam);
}

void SPropertyCtrl::DragDivider(int pressX)
{
    // Follows the mouse in a loop of its own until the button is up. The width is always taken
    // from the starting width and press point, so hitting the minimum causes no drift: from 100, a
    // pull to x = 10 gives 25, and moving back to the press point gives 100 again.
    int start = m_nameWidth;
    ::SetCursor(m_resizeCursor.GetHandle());
    SetCapture(m_hwnd);
    // The key state is polled because the loop below throws away mouse messages, the button
    // release among them.
    while (GetAsyncKeyState(VK_LBUTTON) & 0x8000) {
        POINT point;
        ::GetCursorPos(&point);
        ScreenToClient(&point);
        int width = start + point.x - pressX;
        if (width < kMinNameWidth)
            width = kMinNameWidth;
        if (width != m_nameWidth) {
            m_nameWidth = width;
            Redraw();
        }
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST)
                continue;
            // Other messages are still dispatched, so painting and timers go on during the drag.
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(10);
    }
    ReleaseCapture();
}

void SPropertyCtrl::LeftDown(LPARAM lParam)
{
    if (!HasFocus())
        SetFocus();
    int x = PointX(lParam), y = PointY(lParam);
    // The divider is tested before the rows, so it wins over a cell below it. The band is five
    // pixels wide: 98 to 102 for a name width of 100. WM_MOUSEMOVE uses the same band for the
    // cursor.
    if (x > m_nameWidth - 3 && x < m_nameWidth + 3 && GetVisibleLineCount() > 0) {
        DragDivider(x);
        return;
    }
    int row = GetVScrollPos() + (y >= 0 ? y / m_rowHeight : -1);
    int group, item;
    RowOf(row, &group, &item);
    if (group < 0) {
        SetSel(-1, true);
        return;
    }
    if (item < 0) {
        _SGroup* g = m_groups.Get(group);
        if (x >= GetClientWidth() - kMarkerWidth) {
            g->expanded = !g->expanded;
            // The selected row is about to vanish with its group, so the selection is dropped.
            if (!g->expanded && m_selGroup == group)
                SetSel(-1, false);
        } else {
            SetSel(-1, false);
        }
        Redraw();
        return;
    }
    // The first press on a row just selects it; the value buttons answer once the row is already
    // selected.
    if (row != m_selRow) {
        SetSel(row, true);
        return;
    }
    if (x >= m_nameWidth)
        ValueCellPress(x);
}

void SPropertyCtrl::ValueCellPress(int x)
{
    int group = m_selGroup;
    _SItem* item = GetItem(group, m_selItem);
    if (!item)
        return;
    int button = ButtonAt(m_selRow, x);
    switch (item->kind) {
    case EDITOR_BOOL:
        if (button == 0)
            BeginEdit(group, m_selRow, m_selItem, false);
        break;
    case EDITOR_COLOR:
        if (button == 0) {
            // Copied before the change, because Offer needs the old state to put back if the
            // change is refused.
            _SItem old = *item;
            item->color = 0xFF000000u;
            Offer(group, item, old);
        } else if (button == 1 || button == 2) {
            // Button 1 asks for the system colour choice, button 2 for the ordinary one.
            BeginEdit(group, m_selRow, m_selItem, button == 1);
        }
        break;
    case EDITOR_FONT:
        if (button == 0) {
            _SItem old = *item;
            // Clears the face alone; size and style keep their values.
            item->fontFace = "";
            Offer(group, item, old);
        } else if (button == 1) {
            BeginEdit(group, m_selRow, m_selItem, false);
        }
        break;
    case EDITOR_LIST:
        // The handle test keeps a press from opening a second list while one is open.
        if (button == 0 && !m_dropDown.GetHandle())
            BeginEdit(group, m_selRow, m_selItem, false);
        break;
    case EDITOR_EDIT:
    case EDITOR_EDIT_INT:
    case EDITOR_EDIT_FLOAT:
        if (button == 0 && !m_edit.GetHandle())
            BeginEdit(group, m_selRow, m_selItem, false);
        break;
    default:
        break;
    }
}

void SPropertyCtrl::DoubleClick(LPARAM lParam)
{
    int x = PointX(lParam), y = PointY(lParam);
    // Works on the row under the pointer, which need not be the selected one; the name column does
    // not react.
    if (x < m_nameWidth || y < 0)
        return;
    int row = GetVScrollPos() + y / m_rowHeight;
    int group, index;
    RowOf(row, &group, &index);
    _SItem* item = GetItem(group, index);
    if (!item || item->kind == EDITOR_NONE)
        return;
    if (item->kind == EDITOR_LIST)
        StepList(group, item, true);
    else
        BeginEdit(group, row, index, false);
}

void SPropertyCtrl::StepList(int group, _SItem* item, bool openWhenNoMatch)
{
    int count = item->choices.GetCount();
    int match = -1;
    for (int i = 0; i < count && match < 0; ++i) {
        // The stored text is compared with the part of a choice before its bar, not with the whole
        // choice.
        if (ChoiceValue(item->choices.Get(i)) == item->text)
            match = i;
    }
    // An empty list ends here too, so the modulo below does not see a count of zero. A double
    // click then opens the list, while Return does nothing.
    if (match < 0) {
        if (openWhenNoMatch && !m_dropDown.GetHandle()) {
            int index = m_groups.Get(group)->items.Find(item);
            BeginEdit(group, GetItemRow(group, index), index, false);
        }
        return;
    }
    _SItem old = *item;
    // Moves to the next choice and wraps round: with three choices and match 2, (2 + 1) % 3 is 0,
    // the first one.
    item->text = ChoiceValue(item->choices.Get((match + 1) % count));
    Offer(group, item, old);
}

void SPropertyCtrl::KeyDown(WPARAM key)
{
    if (key == VK_RETURN) {
        _SItem* item = GetItem(m_selGroup, m_selItem);
        if (!item || item->kind == EDITOR_NONE)
            return;
        if (item->kind == EDITOR_LIST)
            StepList(m_selGroup, item, false);
        else
            BeginEdit(m_selGroup, m_selRow, m_selItem, false);
        return;
    }
    if (key != VK_UP && key != VK_DOWN)
        return;
    int step = key == VK_UP ? -1 : 1;
    int rows = GetVisibleLineCount();
    // Walks over headers to the next item row. With nothing selected, Down starts at row 0 and Up
    // starts at -2, so it ends at once. If no item lies that way, the selection stays.
    for (int row = m_selRow + step; row >= 0 && row < rows; row += step) {
        if (GetItemIndexOf(row) < 0)
            continue;
        SetSel(row, false);
        int position = GetVScrollPos();
        // Scrolls no further than needed: a row above the view becomes the top row, a row below it
        // the last whole one. For row 10 with 6 full rows the position becomes 5, showing rows 5
        // to 10.
        if (row < position)
            SetVScrollPos(row, true);
        else if (row >= position + FullRows())
            SetVScrollPos(row - FullRows() + 1, true);
        Redraw();
        return;
    }
}

void SPropertyCtrl::Wheel(WPARAM wParam)
{
    // An open editor sits over its cell and would be left in the wrong place once the rows move.
    EndEdit(false);
    int delta = GET_WHEEL_DELTA_WPARAM(wParam);
    // Two rows per message, whatever the size of the delta; turning the wheel towards the user
    // moves down the list.
    SetVScrollPos(GetVScrollPos() + (delta < 0 ? 2 : -2), true);
    Redraw();
    OnScrolled();
    SendToParent(NOTIFY_SCROLLED, reinterpret_cast<WPARAM>(this), 0);
}

void SPropertyCtrl::Scrolled()
{
    EndEdit(false);
    Redraw();
    OnScrolled();
    SendToParent(NOTIFY_SCROLLED, reinterpret_cast<WPARAM>(this), 0);
}

LRESULT SPropertyCtrl::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case SWM_CREATED:
        OnCreated();
        break;
    case WM_ERASEBKGND:
    case WM_PRINTCLIENT:
        if (HDC dc = ContentPaintDc(this, msg, wParam, lParam))
            Paint(dc);
        break;
    case WM_SIZE:
        EndEdit(false);
        UpdateScrollBar();
        Redraw();
        break;
    case SWM_VSCROLLED:
    case SWM_HSCROLLED:
        Scrolled();
        break;
    case WM_MOUSEWHEEL:
        Wheel(wParam);
        // Returns at once, so neither the mouse notification nor the base class sees the wheel.
        return 0;
    case WM_LBUTTONDOWN:
        LeftDown(lParam);
        break;
    case WM_LBUTTONDBLCLK:
        DoubleClick(lParam);
        break;
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        if (!HasFocus())
            SetFocus();
        break;
    case WM_MOUSEMOVE: {
        int x = PointX(lParam);
        bool over = x > m_nameWidth - 3 && x < m_nameWidth + 3 && GetVisibleLineCount() > 0;
        if (over)
            ::SetCursor(m_resizeCursor.GetHandle());
        else if (m_overDivider)
            ::SetCursor(GetCursor() ? GetCursor() : LoadCursor(nullptr, IDC_ARROW));
        m_overDivider = over;
        break;
    }
    case WM_SETCURSOR:
        // Uses the flag from the last mouse move. The test for the client area leaves the scroll
        // bar its own cursor, and TRUE stops further cursor handling.
        if (m_overDivider && LOWORD(lParam) == HTCLIENT) {
            ::SetCursor(m_resizeCursor.GetHandle());
            return TRUE;
        }
        break;
    case WM_KEYDOWN:
        KeyDown(wParam);
        break;
    case WM_GETDLGCODE:
        // Inside a dialog, Return and the arrow keys would otherwise be taken for dialog
        // navigation and not reach KeyDown.
        return DLGC_WANTARROWS | DLGC_WANTALLKEYS;
    case CLOSE_EDITOR:
        // The flags combine: 5 is CLOSE_LIST plus CLOSE_COMMIT, which closes the drop-down and
        // keeps the choice without taking the focus back.
        if (wParam & CLOSE_LIST)
            CloseDropDown((wParam & CLOSE_COMMIT) != 0, (wParam & CLOSE_REFOCUS) != 0);
        else
            CloseEdit((wParam & CLOSE_COMMIT) != 0, (wParam & CLOSE_REFOCUS) != 0);
        return 0;
    default:
        break;
    }
    // The handlers above can run hooks and notify the parent, which may destroy the window;
    // without one there is nothing left to forward.
    if (!m_hwnd)
        return 0;
    NotifyMouse(msg, lParam);
    return SWnd::OnMessage(msg, wParam, lParam);
}
