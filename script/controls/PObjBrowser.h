// The script class "Browser": web pages in a control. It opens URLs, shows
// held HTML from a File, a path or a text resource, reads the current URL
// and title, and fires OnBeginOpen (which may cancel), OnOpening and
// OnEndOpen. Where the browser control cannot be made Create answers false
// and the rest of the dialog works on.
#pragma once

#include "PControlClass.h"
#include "PControlWindow.h"
#include "SBrowserCtrl.h"

class PObjBrowser : public PControlClass<PObjBrowser> {
public:
    enum { BACK, CREATE, DESTROY, ENABLE_DIALOG, FORWARD, GET_TITLE, GET_URL, IS_BUSY, IS_DIALOG_ENABLED,
           IS_OFFLINE, LOAD_FILE, LOAD_PATH, LOAD_RESOURCE, ONLINE, OPEN_URL, REFRESH, STOP, ON_BEGIN_OPEN,
           ON_OPENING, ON_END_OPEN, MEMBER_COUNT };

    class _PBrowserCtrl : public PScriptWindow<SBrowserCtrl> {
    };

    explicit PObjBrowser(PObjectDefinition* definition) : PControlClass(definition) {}

    SBrowserCtrl& Ctrl() const { return *static_cast<SBrowserCtrl*>(GetWindow()); }
};

template <>
const PControlClass<PObjBrowser>::Table PControlClass<PObjBrowser>::kTable;
