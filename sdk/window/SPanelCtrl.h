// SPanelCtrl: a tool palette. Groups stand one below the other, each a
// header bar with its title over a flowing grid of small square buttons (an
// image of the group's list or a colour swatch each) and separators.
// Buttons can be enabled, checked alone or radio-style within their run
// (the stretch between two separators) and hot-tracked; the hot button's
// name replaces its group's title. A click on an enabled button is
// reported to the parent (SCM_PANEL + 1) and to OnButtonClick.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "SArray.h"
#include "SImageList.h"
#include "SString.h"
#include "SWnd.h"

class SPanelCtrl : public SWnd {
public:
    struct _SGroup;

    struct _SButton {
        _SGroup* group = nullptr;
        bool separator = false;
        int id = 0;
        SString name;
        RECT rect = {};
        int imageIndex = 0;
        bool enabled = true;
        bool checked = false;
        COLORREF color = SDK_COLOR_NONE;
    };

    struct _SGroup {
        ~_SGroup();
        int id = 0;
        SString title;
        HIMAGELIST source = nullptr;  // the caller's
        SImageList greyed;
        RECT header = {};
        RECT rect = {};
        bool enabled = true;
        SArray<_SButton*> buttons;
    };

    // A click on an enabled button, sent to the parent with the panel in
    // wParam and the group and button ids in lParam (PackSelection).
    static constexpr UINT NOTIFY_SELECT = SCM_PANEL + 1;
    static LPARAM PackSelection(int groupId, int buttonId);
    static void UnpackSelection(LPARAM lParam, int* groupId, int* buttonId);

    SPanelCtrl();
    ~SPanelCtrl() override;

    bool Create(const char* text, DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id);

    // Null when the id is -1 or taken. The image list stays the caller's.
    _SGroup* AddGroup(int id, const char* title, HIMAGELIST images = nullptr);
    bool SetGroupImageList(int groupId, HIMAGELIST images);
    // Group id -1 is the last group.
    bool AddButton(int groupId, int buttonId, const char* name, COLORREF color = SDK_COLOR_NONE);
    bool AddSeparator(int groupId);
    _SGroup* FindGroup(int id) const;
    _SButton* FindButton(int groupId, int buttonId) const;
    int GetGroupCount() const { return m_groups.GetCount(); }
    int GetButtonCount(int groupId) const;

    bool EnableAllGroups(bool enabled);
    bool EnableGroup(int groupId, bool enabled, bool redraw);
    bool EnableAllButtons(int groupId, bool enabled, bool redraw);
    bool EnableButton(int groupId, int buttonId, bool enabled, bool withNeighbours, bool redraw);
    bool SelectButton(int groupId, int buttonId);
    bool SetButtonChecked(int groupId, int buttonId, bool checked);
    bool IsButtonChecked(int groupId, int buttonId) const;
    bool SetButtonColor(int groupId, int buttonId, COLORREF color);
    COLORREF GetButtonColor(int groupId, int buttonId) const;

    int GetHeaderHeight() const { return m_headerHeight; }
    int GetHotGroup() const { return m_hotGroup; }
    int GetHotButton() const { return m_hotButton; }

    // A click on an enabled button, after the parent heard of it.
    virtual void OnButtonClick(int groupId, int buttonId, _SButton* button) {}

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    _SGroup* TargetGroup(int groupId) const;
    _SButton* ButtonAt(POINT point, bool enabledOnly) const;
    void Layout();
    void RedrawGroup(const _SGroup* group);
    void RedrawPanel();
    void Run(const _SGroup* group, int index, int* first, int* last) const;
    void OnCreated();
    void MouseMove(LPARAM lParam);
    void LeftDown(LPARAM lParam);
    void LeftUp();
    void LeftClick(LPARAM lParam);
    void MouseLeave();
    void Paint(HDC dc);
    void PaintButton(HDC dc, const _SGroup* group, const _SButton* button, SString* headerText);
    void PaintSwatchOrImage(HDC dc, const _SGroup* group, const _SButton* button, HIMAGELIST list, int offset);

    COLORREF m_hotTextColor;
    COLORREF m_hotColor;
    COLORREF m_faceColor;
    COLORREF m_windowColor;
    COLORREF m_shadowColor;
    HFONT m_headerFont;
    int m_headerHeight;
    SArray<_SGroup*> m_groups;
    int m_hotGroup, m_hotButton;
    int m_pressedGroup, m_pressedButton;
};
