// Objects of a plug-in module's class: each forwards its member calls to the
// module's Mivoka_Call and receives the module's events through the two
// callbacks it hands to Mivoka_New.
#pragma once

#include <windows.h>

#include "ModuleInterface.h"
#include "PObject.h"

class PObjModule : public PObject {
public:
    explicit PObjModule(PObjectDefinition* definition);
    ~PObjModule() override;

    bool Call(uint16_t memberIndex, ArgCell* args, void** result, PObject* caller) override;

    static PObject* NewInstance(PObjectDefinition* definition);
    // The descriptor of a module class: category, control index, ID.
    static void DefineClass(PObjectDefinition* definition);
    static void DefineFunctions(PObjectDefinition* definition);

    void Free();
    void* GetInstance() const { return m_instance; }
    HWND GetWindowHandle() const { return m_window; }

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

    HWND m_window;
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
