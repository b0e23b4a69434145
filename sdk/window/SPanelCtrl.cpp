/*
 * Lays out, paints and tracks a palette of buttons in titled groups. Adding entries or resizing
 * runs Layout, which stores a rectangle in each entry; painting and hit testing both read those
 * rectangles, so they agree only while Layout has run after the last change. Mouse messages turn
 * into a hot and a pressed pair of group and button ids, with -1 for none, and the painting code
 * compares each button with them. Ids are kept instead of pointers, so a button that has gone
 * simply matches nothing. A click goes to the parent first and then to the panel's own hook.
 */
#include "SPanelCtrl.h"

#include <stdint.h>

#include "ControlSupport.h"
#include "FontFunctions.h"
#include "SImage.h"
#include "SdkStartup.h"

namespace {

const int kItemLeft = 12;
const int kButtonWidth = 24;
const int kSeparatorWidth = 7;
const int kItemHeight = 24;
// The inset centres a 16 pixel image in a 24 pixel button: (24 - 16) / 2 = 4.
const int kImageInset = 4;
const int kImageSize = 16;

void FillColor(HDC dc, const RECT& rect, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void FrameColor(HDC dc, const RECT& rect, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    FrameRect(dc, &rect, brush);
    DeleteObject(brush);
}

// An empty list counts as readable; for any other, the first image must also give its data.
bool SourceReadable(HIMAGELIST list)
{
    int count = ImageList_GetImageCount(list);
    int cx = 0, cy = 0;
    IMAGEINFO info;
    if (count < 0 || !ImageList_GetIconSize(list, &cx, &cy))
        return false;
    return count == 0 || ImageList_GetImageInfo(list, 0, &info);
}

// Every image of the source, greyed and half transparent on a screen that
// shows alpha, else as it is; 16 x 16 each.
bool BuildGreyed(HIMAGELIST source, SImageList* greyed)
{
    greyed->Destroy();
    if (!greyed->Create(kImageSize, kImageSize, ILC_COLOR32 | ILC_MASK))
        return false;
    bool alpha = GetScreenDepth() >= 32;
    int count = ImageList_GetImageCount(source);
    for (int i = 0; i < count; ++i) {
        SImage picture;
        if (!picture.FromImageList(i, source)) {
            // A blank holds the place of an image that cannot be read, because a button uses the
            // same index in the source and in the greyed list.
            greyed->AddBlank();
            continue;
        }
        if (alpha)
            MakeDisabledLook(&picture);
        greyed->AddImage(&picture);
    }
    return true;
}

}  // namespace

// The source image list is left alone here, since it belongs to the caller.
SPanelCtrl::_SGroup::~_SGroup()
{
    buttons.DeleteItems();
}

LPARAM SPanelCtrl::PackSelection(int groupId, int buttonId)
{
#ifdef _WIN64
    // Group 5 and button 7 give 0x0000000700000005. The inner casts to uint32_t keep a negative
    // group id from spreading its sign into the button's half.
    return (LPARAM)(((uint64_t)(uint32_t)buttonId << 32) | (uint32_t)groupId);
#else
    // A 32-bit parameter has room for the low halves only.
    return (LPARAM)(((uint32_t)buttonId << 16) | ((uint32_t)groupId & 0xFFFF));
#endif
}

// Reverses PackSelection. In a 32-bit build ids come back as 0 to 65535, so a group id of -2
// returns as 65534; in a 64-bit build it returns unchanged.
void SPanelCtrl::UnpackSelection(LPARAM lParam, int* groupId, int* buttonId)
{
#ifdef _WIN64
    *groupId = (int)(uint32_t)((uint64_t)lParam & 0xFFFFFFFFu);
    *buttonId = (int)(uint32_t)((uint64_t)lParam >> 32);
#else
    *groupId = (int)((uint32_t)lParam & 0xFFFF);
    *buttonId = (int)((uint32_t)lParam >> 16);
#endif
}

SPanelCtrl::SPanelCtrl()
    : m_hotTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT)), m_hotColor(GetSysColor(COLOR_HIGHLIGHT)),
      m_faceColor(GetSysColor(COLOR_BTNFACE)), m_windowColor(GetSysColor(COLOR_WINDOW)),
      m_shadowColor(GetSysColor(COLOR_BTNSHADOW)), m_headerFont(nullptr), m_headerHeight(16), m_hotGroup(-1),
      m_hotButton(-1), m_pressedGroup(-1), m_pressedButton(-1)
{
    m_controlType = SCT_PANEL;
}

SPanelCtrl::~SPanelCtrl()
{
    // The window goes before the groups, so that a message sent during its destruction still finds
    // them whole.
    Destroy();
    m_groups.DeleteItems();
    if (m_headerFont)
        DeleteObject(m_headerFont);
}

bool SPanelCtrl::Create(const char* text, DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id)
{
    return CreateChild(ControlStyle(style), exStyle, rect, parent, id);
}

SPanelCtrl::_SGroup* SPanelCtrl::AddGroup(int id, const char* title, HIMAGELIST images)
{
    // The id -1 is reserved: TargetGroup reads it as the last group, and the hot and pressed
    // fields as none.
    if (id == -1 || FindGroup(id))
        return nullptr;
    _SGroup* group = new _SGroup;
    group->id = id;
    group->title = title ? title : "";
    // The group must be in the array before its images are set, because SetGroupImageList looks it
    // up by id. If the list is refused, the group stays, without images.
    m_groups.Add(group);
    if (images)
        SetGroupImageList(id, images);
    Layout();
    return group;
}

// A null list removes the images and succeeds. The greyed copies are made here once, so images
// added to the source later are missing from them until this is called again. On failure both
// lists are cleared, so that enabled and disabled buttons do not differ in what they show.
bool SPanelCtrl::SetGroupImageList(int groupId, HIMAGELIST images)
{
    _SGroup* group = FindGroup(groupId);
    if (!group)
        return false;
    group->source = images;
    group->greyed.Destroy();
    if (!images)
        return true;
    if (!SourceReadable(images) || !BuildGreyed(images, &group->greyed)) {
        group->source = nullptr;
        group->greyed.Destroy();
        return false;
    }
    return true;
}

SPanelCtrl::_SGroup* SPanelCtrl::TargetGroup(int groupId) const
{
    if (m_groups.GetCount() == 0)
        return nullptr;
    return groupId == -1 ? m_groups.GetLast() : FindGroup(groupId);
}

bool SPanelCtrl::AddButton(int groupId, int buttonId, const char* name, COLORREF color)
{
    _SGroup* group = TargetGroup(groupId);
    if (!group)
        return false;
    _SButton* button = new _SButton;
    button->group = group;
    // An id of -1 is stored as 0, since -1 marks the absence of a button in the mouse state.
    // Duplicate ids are accepted, and FindButton then answers with the first.
    button->id = buttonId == -1 ? 0 : buttonId;
    button->name = name ? name : "";
    button->color = color;
    group->buttons.Add(button);
    Layout();
    return true;
}

bool SPanelCtrl::AddSeparator(int groupId)
{
    _SGroup* group = TargetGroup(groupId);
    if (!group)
        return false;
    _SButton* separator = new _SButton;
    separator->group = group;
    separator->separator = true;
    group->buttons.Add(separator);
    Layout();
    return true;
}

SPanelCtrl::_SGroup* SPanelCtrl::FindGroup(int id) const
{
    for (int i = 0; i < m_groups.GetCount(); ++i) {
        if (m_groups.Get(i)->id == id)
            return m_groups.Get(i);
    }
    return nullptr;
}

SPanelCtrl::_SButton* SPanelCtrl::FindButton(int groupId, int buttonId) const
{
    _SGroup* group = FindGroup(groupId);
    if (!group)
        return nullptr;
    for (int i = 0; i < group->buttons.GetCount(); ++i) {
        _SButton* button = group->buttons.Get(i);
        // Separators keep the default id 0, which a real button may also have, so the id alone
        // does not tell them apart.
        if (!button->separator && button->id == buttonId)
            return button;
    }
    return nullptr;
}

// Separators are counted too; an unknown group gives 0.
int SPanelCtrl::GetButtonCount(int groupId) const
{
    _SGroup* group = FindGroup(groupId);
    return group ? group->buttons.GetCount() : 0;
}

bool SPanelCtrl::EnableAllGroups(bool enabled)
{
    for (int i = 0; i < m_groups.GetCount(); ++i) {
        _SGroup* group = m_groups.Get(i);
        // A group already in the wanted state is skipped, so buttons switched singly inside it
        // keep their own state.
        if (group->enabled == enabled)
            continue;
        group->enabled = enabled;
        for (int b = 0; b < group->buttons.GetCount(); ++b)
            group->buttons.Get(b)->enabled = enabled;
    }
    RedrawPanel();
    return true;
}

// Overwrites the state of each button in the group: one that was disabled singly is enabled after
// the group goes off and on again. False also means that nothing changed.
bool SPanelCtrl::EnableGroup(int groupId, bool enabled, bool redraw)
{
    _SGroup* group = FindGroup(groupId);
    if (!group || group->enabled == enabled)
        return false;
    group->enabled = enabled;
    for (int b = 0; b < group->buttons.GetCount(); ++b)
        group->buttons.Get(b)->enabled = enabled;
    if (redraw)
        RedrawGroup(group);
    return true;
}

bool SPanelCtrl::EnableAllButtons(int groupId, bool enabled, bool redraw)
{
    _SGroup* group = FindGroup(groupId);
    // Buttons of a disabled group cannot be switched here; the group has to be enabled first.
    if (!group || !group->enabled)
        return false;
    for (int b = 0; b < group->buttons.GetCount(); ++b)
        group->buttons.Get(b)->enabled = enabled;
    if (redraw)
        RedrawGroup(group);
    return true;
}

// The run around an entry: the entries between the nearest separators.
void SPanelCtrl::Run(const _SGroup* group, int index, int* first, int* last) const
{
    *first = index;
    // Both loops look one entry ahead and stop before a separator or at the end of the array. With
    // buttons at 0 and 1, a separator at 2 and buttons at 3 to 5, index 4 gives first 3 and last
    // 5.
    while (*first > 0 && !group->buttons.Get(*first - 1)->separator)
        --*first;
    *last = index;
    while (*last + 1 < group->buttons.GetCount() && !group->buttons.Get(*last + 1)->separator)
        ++*last;
}

bool SPanelCtrl::EnableButton(int groupId, int buttonId, bool enabled, bool withNeighbours, bool redraw)
{
    _SGroup* group = FindGroup(groupId);
    if (!group || !group->enabled)
        return false;
    _SButton* button = FindButton(groupId, buttonId);
    if (!button)
        return false;
    // With neighbours the whole run is set and the answer is true even if nothing changed; a
    // single button answers false when it already has the state.
    if (withNeighbours) {
        int first, last;
        Run(group, group->buttons.Find(button), &first, &last);
        for (int i = first; i <= last; ++i)
            group->buttons.Get(i)->enabled = enabled;
    } else {
        if (button->enabled == enabled)
            return false;
        button->enabled = enabled;
    }
    if (redraw)
        RedrawGroup(group);
    return true;
}

// Radio-style choice: checks the button and unchecks the rest of its run, leaving other runs
// alone. A button already checked ends the call early, so neighbours checked through
// SetButtonChecked then stay checked.
bool SPanelCtrl::SelectButton(int groupId, int buttonId)
{
    _SButton* button = FindButton(groupId, buttonId);
    if (!button || button->checked)
        return false;
    _SGroup* group = button->group;
    int first, last;
    Run(group, group->buttons.Find(button), &first, &last);
    for (int i = first; i <= last; ++i) {
        _SButton* entry = group->buttons.Get(i);
        entry->checked = !entry->separator && entry->id == buttonId;
    }
    RedrawGroup(group);
    return true;
}

// Changes this button only; unlike SelectButton it lets several buttons of a run be checked
// together.
bool SPanelCtrl::SetButtonChecked(int groupId, int buttonId, bool checked)
{
    _SButton* button = FindButton(groupId, buttonId);
    if (!button || button->checked == checked)
        return false;
    button->checked = checked;
    RedrawGroup(button->group);
    return true;
}

bool SPanelCtrl::IsButtonChecked(int groupId, int buttonId) const
{
    _SButton* button = FindButton(groupId, buttonId);
    return button && button->checked;
}

// Does not redraw, so the new colour shows at the next paint. SDK_COLOR_NONE brings the button
// back to its image.
bool SPanelCtrl::SetButtonColor(int groupId, int buttonId, COLORREF color)
{
    _SButton* button = FindButton(groupId, buttonId);
    if (!button)
        return false;
    button->color = color;
    return true;
}

COLORREF SPanelCtrl::GetButtonColor(int groupId, int buttonId) const
{
    _SButton* button = FindButton(groupId, buttonId);
    return button ? button->color : SDK_COLOR_NONE;
}

// Places the groups from top to bottom and wraps entries at the client width. With width 100,
// header height 16 and four buttons, the header takes y 0 to 16, three buttons stand at x 12, 36
// and 60 from y 17, and the fourth would end at 108, so it wraps to x 12, y 41. The group ends at
// 65 and the next starts at 66.
void SPanelCtrl::Layout()
{
    int width = GetClientWidth();
    int y = 0;
    for (int g = 0; g < m_groups.GetCount(); ++g) {
        _SGroup* group = m_groups.Get(g);
        group->header = {0, y, width, y + m_headerHeight};
        int top = y;
        y += m_headerHeight + 1;
        int x = kItemLeft, image = 0;
        bool rowUsed = false;
        for (int b = 0; b < group->buttons.GetCount(); ++b) {
            _SButton* item = group->buttons.Get(b);
            int itemWidth = item->separator ? kSeparatorWidth : kButtonWidth;
            if (x + itemWidth > width) {
                x = kItemLeft;
                y += kItemHeight;
            }
            item->rect = {x, y, x + itemWidth, y + kItemHeight};
            x += itemWidth;
            rowUsed = true;
            // Images are numbered over buttons only: a button, a separator and a button get images
            // 0 and 1. A button with a colour still uses up a number.
            if (!item->separator)
                item->imageIndex = image++;
        }
        // The last row counts once something stands in it.
        if (rowUsed && x > kItemLeft)
            y += kItemHeight;
        group->rect = {0, top, width, y};
        y += 1;
    }
}

// RDW_UPDATENOW paints before the call returns, so state has to be changed first. Null is accepted
// because callers pass on the result of FindGroup, which is null for -1.
void SPanelCtrl::RedrawGroup(const _SGroup* group)
{
    if (group)
        Redraw(RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW, &group->rect);
}

void SPanelCtrl::RedrawPanel()
{
    Redraw(RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// PtInRect leaves out the right and bottom edges, so a point on the border of two touching buttons
// belongs to one of them. With enabledOnly, a disabled button under the point gives null.
SPanelCtrl::_SButton* SPanelCtrl::ButtonAt(POINT point, bool enabledOnly) const
{
    for (int g = 0; g < m_groups.GetCount(); ++g) {
        const _SGroup* group = m_groups.Get(g);
        for (int b = 0; b < group->buttons.GetCount(); ++b) {
            _SButton* button = group->buttons.Get(b);
            if (button->separator || !PtInRect(&button->rect, point))
                continue;
            return !enabledOnly || button->enabled ? button : nullptr;
        }
    }
    return nullptr;
}

void SPanelCtrl::OnCreated()
{
    SetBackColor(m_faceColor);
    HDC dc = GetDC(m_hwnd);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    ReleaseDC(m_hwnd, dc);
    // The height comes from the font in the window's context, not from the bold font made below: a
    // text height of 13 gives 16, one of 16 gives 18. Layout needs the result, so it runs last.
    m_headerHeight = metrics.tmHeight < 14 ? 16 : metrics.tmHeight + 2;
    LOGFONTA font = {};
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
    font.lfWeight = FW_BOLD;
    // A font left from an earlier creation of the window is freed before it is replaced.
    if (m_headerFont)
        DeleteObject(m_headerFont);
    m_headerFont = CreateFontIndirectA(&font);
    Layout();
}

void SPanelCtrl::MouseMove(LPARAM lParam)
{
    POINT point = {PointX(lParam), PointY(lParam)};
    // Disabled buttons become hot too, so that their names can be read in the header.
    _SButton* button = ButtonAt(point, false);
    int group = button ? button->group->id : -1;
    int id = button ? button->id : -1;
    if (group == m_hotGroup && id == m_hotButton)
        return;
    int oldGroup = m_hotGroup;
    // The new ids are stored before any redraw, because painting happens at once and reads them.
    // The old group is repainted to clear its highlight, the new one only when it is a different
    // group.
    m_hotGroup = group;
    m_hotButton = id;
    RedrawGroup(FindGroup(oldGroup));
    if (group != oldGroup)
        RedrawGroup(FindGroup(group));
}

void SPanelCtrl::LeftDown(LPARAM lParam)
{
    POINT point = {PointX(lParam), PointY(lParam)};
    _SButton* button = ButtonAt(point, true);
    m_pressedGroup = button ? button->group->id : -1;
    m_pressedButton = button ? button->id : -1;
    RedrawPanel();
}

void SPanelCtrl::LeftUp()
{
    if (m_pressedGroup == -1 && m_pressedButton == -1)
        return;
    m_pressedGroup = m_pressedButton = -1;
    RedrawPanel();
}

void SPanelCtrl::LeftClick(LPARAM lParam)
{
    POINT point = {PointX(lParam), PointY(lParam)};
    _SButton* button = ButtonAt(point, true);
    if (!button)
        return;
    // The ids are copied now because the button may be gone once the parent has handled the
    // notice.
    int groupId = button->group->id, buttonId = button->id;
    HWND parent = GetParent();
    if (parent)
        SdkWindowProc(parent, NOTIFY_SELECT, reinterpret_cast<WPARAM>(this), PackSelection(groupId, buttonId));
    // The parent's handler may have changed the panel: the button is found again.
    button = FindButton(groupId, buttonId);
    // No hook call when the parent's handler removed the button or destroyed the window.
    if (button && m_hwnd)
        OnButtonClick(groupId, buttonId, button);
}

void SPanelCtrl::MouseLeave()
{
    bool wasSet = m_hotGroup != -1 || m_hotButton != -1 || m_pressedGroup != -1 || m_pressedButton != -1;
    // The pressed button is forgotten as well, so it does not look pressed when the mouse comes
    // back.
    m_hotGroup = m_hotButton = m_pressedGroup = m_pressedButton = -1;
    if (wasSet)
        RedrawPanel();
}

void SPanelCtrl::PaintSwatchOrImage(HDC dc, const _SGroup* group, const _SButton* button, HIMAGELIST list,
                                    int offset)
{
    int x = button->rect.left + kImageInset, y = button->rect.top + kImageInset;
    // A colour takes precedence over the image, and the offset does not move it.
    if (button->color != SDK_COLOR_NONE) {
        FillColor(dc, RECT{x, y, x + kImageSize, y + kImageSize}, button->color);
        return;
    }
    // A button numbered beyond the end of the list is left without a picture.
    if (list && button->imageIndex < ImageList_GetImageCount(list))
        ImageList_Draw(list, button->imageIndex, dc, x - offset, y - offset, ILD_TRANSPARENT);
}

void SPanelCtrl::PaintButton(HDC dc, const _SGroup* group, const _SButton* button, SString* headerText)
{
    if (button->separator) {
        HPEN pen = CreatePen(PS_SOLID, 1, m_hotColor);
        HGDIOBJ old = SelectObject(dc, pen);
        // A separator from x 36 to 43 gets its line at 39, from 4 to 20 pixels below its top.
        int x = (button->rect.left + button->rect.right) / 2;
        MoveToEx(dc, x, button->rect.top + 4, nullptr);
        LineTo(dc, x, button->rect.top + 20);
        SelectObject(dc, old);
        DeleteObject(pen);
        return;
    }
    bool hot = group->id == m_hotGroup && button->id == m_hotButton;
    // The name is handed over before the disabled case returns, so a disabled hot button still
    // names itself. After that disabled goes before checked, and checked before hot.
    if (hot)
        *headerText = button->name;
    if (!button->enabled) {
        PaintSwatchOrImage(dc, group, button, group->source ? group->greyed.GetHandle() : nullptr, 0);
        return;
    }
    if (button->checked) {
        RECT inset = {button->rect.left + 1, button->rect.top + 1, button->rect.right - 2, button->rect.bottom - 2};
        FillColor(dc, inset, m_windowColor);
        PaintSwatchOrImage(dc, group, button, group->source, 0);
        FrameColor(dc, inset, m_hotColor);
        return;
    }
    if (hot) {
        bool pressed = group->id == m_pressedGroup && button->id == m_pressedButton;
        FillColor(dc, button->rect, m_windowColor);
        // A hot image is lifted one pixel up and left; pressing puts it back in place, which looks
        // like a push.
        PaintSwatchOrImage(dc, group, button, group->source, pressed ? 0 : 1);
        FrameColor(dc, button->rect, m_hotColor);
        return;
    }
    PaintSwatchOrImage(dc, group, button, group->source, 0);
}

void SPanelCtrl::Paint(HDC dc)
{
    if (m_groups.GetCount() == 0)
        return;
    COLORREF oldColor = ::SetTextColor(dc, m_hotTextColor);
    int oldMode = SetBkMode(dc, TRANSPARENT);
    HGDIOBJ oldFont = m_headerFont ? SelectObject(dc, m_headerFont) : nullptr;
    for (int g = 0; g < m_groups.GetCount(); ++g) {
        const _SGroup* group = m_groups.Get(g);
        const RECT& header = group->header;
        if (group->enabled) {
            // The left half is solid and the right half fades to the face colour; at an odd width
            // such as 101 the spare pixel goes to the fade (50 and 51).
            int half = (header.right - header.left) / 2;
            FillColor(dc, RECT{header.left, header.top, header.left + half, header.bottom}, m_hotColor);
            GradientFillRect(m_hotColor, RECT{header.left + half, header.top, header.right, header.bottom}, dc,
                             m_faceColor, false);
        } else {
            FillColor(dc, header, m_shadowColor);
        }
        // The buttons are painted before the header text, because PaintButton finds out the hot
        // button's name.
        SString headerText;
        bool named = false;
        for (int b = 0; b < group->buttons.GetCount(); ++b) {
            const _SButton* button = group->buttons.Get(b);
            PaintButton(dc, group, button, &headerText);
            // Kept apart from the text itself, so a hot button with an empty name shows an empty
            // header and not the group's title.
            named = named || (!button->separator && group->id == m_hotGroup && button->id == m_hotButton);
        }
        RECT textBox = named ? RECT{header.left + 13, header.top, header.right, header.bottom}
                             : RECT{header.left + 1, header.top, header.right - 1, header.bottom};
        const SString& text = named ? headerText : group->title;
        DrawTextA(dc, text.GetBuffer() ? text.GetBuffer() : "", -1, &textBox,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    // The old font goes back in, since m_headerFont must not stay selected in a context when it is
    // deleted.
    if (oldFont)
        SelectObject(dc, oldFont);
    SetBkMode(dc, oldMode);
    ::SetTextColor(dc, oldColor);
}

LRESULT SPanelCtrl::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case SWM_CREATED:
        OnCreated();
        break;
    case WM_SIZE:
    case WM_SHOWWINDOW:
        // The width decides where rows wrap, so positions are worked out again.
        Layout();
        break;
    case WM_ERASEBKGND:
    case WM_PRINTCLIENT:
        if (HDC dc = ContentPaintDc(this, msg, wParam, lParam))
            Paint(dc);
        break;
    case WM_MOUSEMOVE:
        MouseMove(lParam);
        break;
    case WM_LBUTTONDOWN:
        LeftDown(lParam);
        break;
    case WM_LBUTTONUP:
        LeftUp();
        break;
    case SWM_LCLICK:
        LeftClick(lParam);
        // The parent or the click hook may have destroyed the window; nothing more is forwarded
        // then.
        if (!m_hwnd)
            return 0;
        break;
    case SWM_MOUSE_LEAVE:
        MouseLeave();
        break;
    default:
        break;
    }
    // Other messages, handled above or not, still go on to the forwarding function and the base
    // class.
    ForwardMouseMessage(this, SCM_PANEL, msg, lParam);
    return SWnd::OnMessage(msg, wParam, lParam);
}
