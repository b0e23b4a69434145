// SToolBarCtrl: the common-controls tool bar as an SWnd. A hidden inner SDK
// window is the tool bar's notification parent, so button commands, menu
// notifications and timers reach the SDK first; a button command goes on to
// the tool bar's parent as SCM_TOOLBAR (the tool bar object, the command id).
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "SArray.h"
#include "SString.h"
#include "SWnd.h"

class SMenu;

class SToolBarCtrl : public SWnd {
public:
    class _SWnd : public SWnd {
    public:
        _SWnd() : toolBar(nullptr) {}
        LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
        SToolBarCtrl* toolBar;
    };

    SToolBarCtrl();
    ~SToolBarCtrl() override;
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    bool Create(DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id);
    bool AddButton(int image, int id, const char* text, BYTE style, BYTE state, INT_PTR data);
    // Many buttons in one call: the control lays itself out once, where a
    // call per button lays out every button again each time.
    bool AddButtons(const TBBUTTON* buttons, int count);
    bool AddSeparator(int id, int width);
    void RemoveAllButtons();
    // Buttons by index, separators counted.
    bool DeleteButton(int index);
    bool MoveButton(int index, int newIndex);
    int GetButtonCount() const;
    int GetButtonId(int index) const;
    SString GetButtonText(int id) const;
    bool IsButtonChecked(int id) const;
    void EnableButton(int id, bool enable);
    bool IsButtonEnabled(int id) const;
    bool SetImageList(HIMAGELIST list);
    HIMAGELIST GetImageList() const { return imageList; }
    void SetTransparent(bool on);
    SIZE GetMaxSize() const;
    int GetMaxWidth() const { return GetMaxSize().cx; }
    int GetMaxHeight() const { return GetMaxSize().cy; }
    void HotTrackMenu(int index);

    void SetAutoSize(bool on) { autoSize = on; }
    _SWnd* GetInnerWindow() { return &inner; }
    int GetTrackedButton() const { return trackedButton; }
    void SetTrackedButton(int index) { trackedButton = index; }
    bool IsMenuSwitched() const { return menuSwitched; }
    SArray<int>& GetCommandIds() { return commandIds; }
    SArray<SMenu*>& GetDropDownMenus() { return dropDownMenus; }

private:
    void OnCreated();

    _SWnd inner;
    HIMAGELIST imageList;
    bool autoSize;
    int trackedButton;
    bool menuSwitched;
    SArray<int> commandIds;
    SArray<SMenu*> dropDownMenus;

    friend class _SWnd;
};
