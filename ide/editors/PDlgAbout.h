// PDlgAbout: the about box: the product name and version in its caption and
// the credits text with the logo, scrolling upwards by itself.
#pragma once

#include "SMediaCtrl.h"
#include "SMillisecondClock.h"
#include "SResource.h"
#include "SResourceEntries.h"
#include "SWnd.h"

extern const char kIdeVersionText[];  // "0.1.1.14"

class PDlgAbout : public SWnd {
public:
    // The credits text and the logo come from the module's resources 113
    // and 114 (null: this program).
    explicit PDlgAbout(HINSTANCE resourceModule = nullptr);
    ~PDlgAbout() override;

    // The view scrolls by this clock (null: the system's); set before Run.
    void SetClock(SMillisecondClock clock) { m_clock = clock; }
    // Creates the window owned by owner and runs it modally.
    int Run(HWND owner);

    SMediaCtrl& GetView() { return m_view; }
    bool HasLogo() const { return m_package.HasEntry("image\\logo.png"); }

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    // The package as the view reads its pictures.
    class Pictures : public SResourceEntries {
    public:
        explicit Pictures(SResource* package) : m_package(package) {}
        bool ReadEntry(const char* name, SFile* target) override { return m_package->ReadEntry(target, name, false); }

    private:
        SResource* m_package;
    };

    void OnCreated();

    SMediaCtrl m_view;
    SResource m_package;
    Pictures m_pictures;
    HINSTANCE m_module;
    SMillisecondClock m_clock;
};
