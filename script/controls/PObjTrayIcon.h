// The script class "TrayIcon": an icon with a tool tip in the notification
// area of the task bar, reporting mouse buttons on it through OnButton. The
// icon window reports to a hidden message-only window of the object's own.
#pragma once

#include "PValueClass.h"
#include "STrayIcon.h"

class SFile;

class PObjTrayIcon : public PValueClass<PObjTrayIcon> {
public:
    enum { ON_BUTTON = 8 };

    class _PTrayIcon : public STrayIcon {
    };

    class _PWnd : public SWnd {
    public:
        LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    };

    explicit PObjTrayIcon(PObjectDefinition* definition);
    ~PObjTrayIcon() override;
    bool Release() override;

    _PTrayIcon& GetIcon() { return m_icon; }
    bool New();
    // Destroys the icon window: the icon leaves the notification area.
    void Free();
    bool LoadIconStream(SFile* stream);

private:
    _PTrayIcon m_icon;
    _PWnd m_window;
};

template <>
const PValueClass<PObjTrayIcon>::Table PValueClass<PObjTrayIcon>::kTable;
