// Objects of a plug-in module's class: each forwards its member calls to the
// module's Mivoka_Call and receives the module's events through the two
// callbacks it hands to Mivoka_New. When the module's class is a control,
// the object borrows the window a dialog built for it and tells the module
// when that window is made, resized and about to go.
#pragma once

#include <windows.h>

#include "ModuleInterface.h"
#include "PControlFrame.h"
#include "PScriptWindow.h"
#include "SExternCtrl.h"

class PObjModule : public PControlFrame {
public:
    // The window of a module control on a dialog: the module hears of its
    // size changes before the SDK's handling.
    class _PExternCtrl : public PScriptWindow<SExternCtrl> {
    protected:
        LRESULT OnScriptMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    };

    explicit PObjModule(PObjectDefinition* definition);
    ~PObjModule() override;

    bool Call(uint16_t memberIndex, ArgCell* args, void** result, PObject* caller) override;

    static PObject* NewInstance(PObjectDefinition* definition);
    // The descriptor of a module class: category, control index, ID.
    static void DefineClass(PObjectDefinition* definition);
    static void DefineFunctions(PObjectDefinition* definition);
    // A new module control window for the dialog builder, not yet created.
    static SWnd* NewControlWindow();

    void Free();
    void* GetInstance() const { return m_instance; }
    HWND GetWindowHandle() const;

    // The module hears that its control window exists (with the control's
    // properties) or is about to go; nothing without a window or export.
    void NotifyCreated();
    void NotifyDestroyed();

    // The host's side of the module interface.
    static bool FireEventArgs(void* hostObject, int slot, ModuleEventResult* result, int count,
                              ...);
    static bool FireEventValues(void* hostObject, int memberIndex, void** result,
                                SArray<SValue*>* args, bool* noHandler);
    static char* AllocString(int length);
    static wchar_t* AllocUniString(int length);

private:
    // The handler bound to the event row runs with the values as its
    // arguments; resultPlace is the receiver's result place.
    bool DeliverEvent(int row, SArray<SValue*>& values, void** resultPlace);
    char* CopyToModule(const char* text) const;
    wchar_t* CopyToModule(const wchar_t* text) const;
    void NotifyResized();

    ModuleNewFn m_new;
    ModuleDeleteFn m_delete;
    ModuleWindowFn m_create;
    ModuleWindowFn m_destroy;
    ModuleWindowFn m_resize;
    ModuleCallFn m_call;
    ModuleMakeStringFn m_makeString;
    ModuleMakeUniStringFn m_makeUniString;
    void* m_instance;
};
