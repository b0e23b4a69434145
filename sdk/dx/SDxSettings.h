// SDxSettings: the small modal dialog in which the user chooses how a
// Direct3D scene is shown (full screen in one of the adapter's modes, or a
// window of one of eight 16:9 sizes, lights and shaders on or off). The
// choice is remembered under the program's registry key.
#pragma once

#include "SArray.h"
#include "SButtonCtrl.h"
#include "SDx.h"
#include "SListCtrl.h"
#include "SString.h"
#include "SWnd.h"

class SDxSettings {
public:
    enum {
        FULL_SCREEN_BUTTON_ID = 1000,
        WINDOW_BUTTON_ID = 1001,
        LIGHTS_CHECK_ID = 1002,
        SHADERS_CHECK_ID = 1003,
        FULL_SCREEN_LIST_ID = 1004,
        WINDOW_LIST_ID = 1005
    };

    // The dialog window: its controls and the choice it makes.
    class _SWndSettings : public SWnd {
    public:
        _SWndSettings(const char* registryKey, bool sameAspectOnly);
        ~_SWndSettings() override;

        LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
        // The choice into result (waitForRetrace untouched).
        void CopyChoice(DxDisplaySettings& result) const;

    private:
        void OnCreated();
        void FillLists(int storedFull, int storedWindow);
        void Store(bool fullScreen);
        bool OnButton(int id);
        void WriteValue(const char* name, int value);
        int ReadValue(const char* name) const;

        SCheckCtrl lightsCheck, shadersCheck;
        SListCtrl fullScreenList, windowList;
        SButtonCtrl fullScreenButton, windowButton;
        SArray<int> modes;
        SString registryKey;
        uint8_t sameAspectOnly;
        int width = 0, height = 0;
        uint8_t full = 0, lights = 1, shaders = 1;
    };

    virtual ~SDxSettings() {}

    // Shows the dialog, modal over the thread's windows; false (result
    // untouched) when the user cancels. An empty key remembers nothing.
    bool Ask(const char* title, DxDisplaySettings& result, const char* registryKey, bool sameAspectOnly);

private:
    SString registryKey;
    SString title;
};
