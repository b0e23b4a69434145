// The script class "Dialog": the top-level window of a script program. A
// Dialog object holds at most one dialog window, made empty (New) or from a
// dialog file (LoadFile, LoadPath, LoadResource), and the script objects of
// that window's controls, which it binds to a handler object. The window's
// messages become the Dialog's events, and the notifications its controls
// send become the events of their objects.
#pragma once

#include <windows.h>

#include "PObject.h"
#include "PScriptWindow.h"
#include "SArray.h"
#include "SDialog.h"
#include "SImageList.h"
#include "SString.h"

class PApp;
class PObjMenu;
class PObjectDefinition;
class SFile;
struct PMemberRow;

class PObjDialog : public PObject {
public:
    enum { METHOD_COUNT = 111, MEMBER_COUNT = 138 };
    enum {
        ON_BEGIN_MOVE_WITH_MOUSE = 111, ON_BUTTON, ON_CANCEL, ON_CREATE, ON_DESTROY, ON_DRAW,
        ON_DROP_FILES, ON_END_MOVE_WITH_MOUSE, ON_FOCUS, ON_KEY, ON_KEY_FROM_CHILD, ON_LOAD,
        ON_MAXIMIZE, ON_MINIMIZE, ON_MODAL, ON_MOUSE_ENTER, ON_MOUSE_EXIT, ON_MOUSE_MOVE, ON_MOVE,
        ON_OK, ON_PARENT_SIZE, ON_RESTORE, ON_SELECT_MENU_ITEM, ON_SHUTDOWN, ON_SIZE, ON_TASK, ON_TIMER
    };

    // The dialog window: an SDK dialog whose controls are the script
    // classes' inner windows and whose messages fire the script's events.
    class _PDialog : public PScriptWindow<SDialog> {
    public:
        explicit _PDialog(PObjDialog* dialog) : m_dialog(dialog) {}
        ~_PDialog() override;
        SWnd* CreateControlWindow(int kind, const SDialogControlRecord* record) override;
        // The Dialog object this window fires its events on, null once it
        // has let go of the window.
        PObjDialog* GetDialog() const { return static_cast<PObjDialog*>(GetOwner()); }
        // The control window that wParam names, when it is a live child of
        // this window; else null.
        SWnd* FindLiveChild(WPARAM wParam) const;

    protected:
        LRESULT OnScriptMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    private:
        // The program's count of top-level dialog windows (PApp) while this
        // window is one of them.
        void CountWindow(bool created);

        PObjDialog* m_dialog;
        PApp* m_countedIn = nullptr;
    };

    explicit PObjDialog(PObjectDefinition* definition);
    ~PObjDialog() override;

    // The member table, one row per member in member-index order.
    static const PMemberRow kRows[];

    static PObject* NewInstance(PObjectDefinition* definition);
    static const PMemberRow* GetMembers() { return kRows; }
    static int GetMemberCount() { return MEMBER_COUNT; }
    // The Dialog object of a script dialog window, null for any other.
    static PObjDialog* FromHandle(HWND handle);

    bool Release() override;
    bool Call(uint16_t memberIndex, ArgCell* args, void** result, PObject* caller) override;

    HWND GetHandle() const;
    _PDialog* GetWindow() const { return m_window; }
    bool IsLoaded() const { return m_loaded; }
    int GetControlObjectCount() const { return m_controls.GetCount(); }
    PObject* GetControlObject(int index) const { return m_controls.Get(index); }

    // The loader: the window from a dialog file, one script object per
    // control, bound to the handler object.
    bool LoadDialogFile(SFile* file, SWnd* parent, PObject* handler, bool popup, const char* param);
    // The menus of a menu file become Menu objects; the first, the menu
    // bar, is set on the window and returned. Null on failure.
    PObjMenu* LoadMenuFile(SFile* file);
    PObjMenu* CreateMenuObjects(SArray<SMenu*>* menus);
    void FreeMenus();
    int GetMenuObjectCount() const { return m_menus.GetCount(); }
    PObjMenu* GetMenuObject(int index) const { return m_menus.Get(index); }
    // The ToolBar object of the tool bar the dialog file declares, null
    // when it declares none.
    PObject* GetToolBarObject() const { return m_toolBar; }
    void FreeToolBar();
    // Releases everything a load or New made.
    void Free();
    void DeleteControlObjects();
    // The closing steps of the window: the tool bar goes, nothing fires any
    // more and the control objects let go of their windows, which go with
    // the dialog.
    void Close();

    // The dialog's own messages and its controls' notifications; true when
    // an event refused the message (*result is then the window's answer).
    bool HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);

    SString& Name() { return m_name; }
    // New's window: an empty dialog window with the style bits given.
    bool CreateEmptyWindow(const RECT& rect, const char* caption, DWORD style, DWORD exStyle, HWND parent);
    // Closes and deletes the window that a New or a load replaces; false
    // when the window refused to close.
    bool DropWindow();

private:
    void DetachControls();
    void CreateToolBarObject();
    bool HandleOwnMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
    bool HandleNotification(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
    bool HandleClose(LRESULT* result);
    void FireDroppedFiles(WPARAM paths);

    _PDialog* m_window;
    SArray<PObject*> m_controls;
    bool m_loaded;
    SString m_name;
    SArray<PObjMenu*> m_menus;
    SImageList m_menuImages;
    PObject* m_toolBar;
};
