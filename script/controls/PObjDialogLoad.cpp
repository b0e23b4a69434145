// Dialog loading and control binding: the window from a dialog file, the
// script object of each control, and the release of everything a load made.
#include "PObjDialog.h"

#include "ControlClassSupport.h"
#include "ControlWindowTable.h"
#include "PApp.h"
#include "PObjMenu.h"
#include "PObjModule.h"
#include "PObjToolBar.h"
#include "PObjectDefinition.h"
#include "SResource.h"
#include "SdkInstance.h"
#include "SResourceEntries.h"
#include "SValue.h"
#include "SystemClassSupport.h"

namespace {

// The program's resource package as the dialog builder reads it.
class ProgramResources : public SResourceEntries {
public:
    explicit ProgramResources(SResource* package) : m_package(package) {}
    bool ReadEntry(const char* name, SFile* target) override
    {
        return m_package && m_package->ReadEntry(target, name, false);
    }

private:
    SResource* m_package;
};

// A constant's text "0x" and 1 to 16 hex digits reads as hex, anything else
// as the value's integer; the low 32 bits are the identifier.
int ConstantIdentifier(const SValue& value)
{
    SString text = value.GetString();
    text.Trim();
    if (text.IsHexNumber("0x", false))
        return (int)(uint32_t)text.GetHexValue();
    return (int)(uint32_t)value.GetInteger();
}

// The builder's identifier lookup: the program's constant of the name
// (case-sensitive, first match), 0 when none has it. The program's
// constants are those of its main class that its identifier files and its
// sources declare; the class's own ID is none of them.
int LookupConstantValue(void* owner, const char* name)
{
    PObjDialog* dialog = static_cast<PObjDialog*>(owner);
    PApp* app = dialog ? dialog->GetApp() : nullptr;
    PObjectDefinition* main = app ? app->GetMainDefinition() : nullptr;
    if (!main || !name)
        return 0;
    for (int i = main->GetSystemConstantCount(); i < main->GetConstantCount(); i++) {
        if (main->GetConstantName(i) == name)
            return ConstantIdentifier(*main->GetConstant(i));
    }
    return 0;
}

// The class of a control's object: by the window's control type, and for a
// module control by the module class it was designed with, which must be a
// loaded control module.
PObjectDefinition* ClassOfControl(PApp* app, SWnd* control)
{
    if (!app || !control)
        return nullptr;
    if (control->GetControlType() != SCT_EXTERN)
        return app->FindDefinitionByTypeCode(ClassOfControlType(control->GetControlType()));
    SExternCtrl* module = dynamic_cast<SExternCtrl*>(control);
    PObjectDefinition* cls = module ? app->FindDefinitionByName(module->GetModuleClass().GetBuffer()) : nullptr;
    return cls && cls->IsModuleControl() ? cls : nullptr;
}

// The loaders' menu factory: each menu read is one a Menu object can adopt.
SMenu* NewMenu(void* owner)
{
    return new PObjMenu::_PMenu(nullptr);
}

// The builder's factory of the dialog's own tool bar.
SToolBarCtrl* NewToolBarCtrl(void* owner)
{
    return new PObjToolBar::_PToolBarCtrl();
}

}  // namespace

SWnd* PObjDialog::_PDialog::CreateControlWindow(int kind, const SDialogControlRecord* record)
{
    SWnd* window = NewControlWindow(kind);
    if (window)
        window->SetTypeIndex(kind);
    return window;
}

bool PObjDialog::LoadDialogFile(SFile* file, SWnd* parent, PObject* handler, bool popup, const char* param)
{
    if (!file)
        return false;
    m_loaded = false;
    HWND parentHandle = parent ? parent->GetHandle() : nullptr;
    m_window = new _PDialog(this);
    m_window->SetTypeIndex(0);
    PApp* app = GetApp();
    ProgramResources resources(app ? app->GetDefaultPackage() : nullptr);
    bool keepHidden = popup && IsStepping(app);
    if (!m_window->CreateFromFile(file, LookupConstantValue, parentHandle, &resources, popup, 0, this,
                                  NewMenu, NewToolBarCtrl, keepHidden)) {
        DeleteScriptWindow(m_window);
        m_window = nullptr;
        return false;
    }
    m_window->SetOwner(this);
    for (int i = 0; i < m_window->GetControlCount(); i++) {
        SWnd* control = m_window->GetControl(i);
        PObjectDefinition* cls = ClassOfControl(app, control);
        PObject* object = cls ? cls->Instantiate() : nullptr;
        m_controls.Add(object);
        if (!object)
            continue;
        object->AttachWindow(control);
        // The script cannot delete it, but may take its events.
        object->SetInterceptable();
        control->SetOwner(object);
        if (handler)
            BindEvents(handler, object);
        if (cls->IsModuleControl())
            static_cast<PObjModule*>(object)->NotifyCreated();
    }
    // The Menu objects own the file's menus from here on.
    CreateMenuObjects(&m_window->GetMenus());
    m_window->GetMenus().RemoveAll();
    CreateToolBarObject();
    PObject::FireEvent(this, ON_LOAD, nullptr, 1, param ? param : "");
    m_loaded = true;
    if (m_window)
        m_window->Redraw(RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW, nullptr, nullptr);
    return true;
}

PObjMenu* PObjDialog::LoadMenuFile(SFile* file)
{
    HWND handle = GetHandle();
    if (!handle || !file)
        return nullptr;
    FreeMenus();
    PApp* app = GetApp();
    ProgramResources resources(app ? app->GetDefaultPackage() : nullptr);
    SArray<SMenu*> menus;
    if (!ReadMenuFile(&menus, &resources, true, handle, file, &m_menuImages, this, NewMenu, LookupConstantValue))
        return nullptr;
    PObjMenu* bar = CreateMenuObjects(&menus);
    if (bar)
        m_window->SetMenu(bar->GetMenuHandle(), true);
    return bar;
}

PObjMenu* PObjDialog::CreateMenuObjects(SArray<SMenu*>* menus)
{
    if (!menus || menus->GetCount() == 0)
        return nullptr;
    PApp* app = GetApp();
    PObjectDefinition* cls = app ? app->FindDefinitionByTypeCode(TYPE_MENU) : nullptr;
    for (int i = 0; i < menus->GetCount(); i++) {
        PObjMenu::_PMenu* menu = static_cast<PObjMenu::_PMenu*>(menus->Get(i));
        PObjMenu* object = cls ? static_cast<PObjMenu*>(cls->Instantiate()) : nullptr;
        if (!object) {
            // Without a Menu class nobody would own the menu.
            delete menu;
            continue;
        }
        object->Adopt(menu);
        // Chosen items reach the Dialog's OnSelectMenuItem.
        menu->SetDialogBound(true);
        m_menus.Add(object);
    }
    return m_menus.GetCount() ? m_menus.Get(0) : nullptr;
}

void PObjDialog::FreeMenus()
{
    if (m_window && m_window->GetHandle() && ::GetMenu(m_window->GetHandle()))
        m_window->SetMenu(nullptr, true);
    for (int i = m_menus.GetCount() - 1; i >= 0; i--) {
        PObjMenu* object = m_menus.Get(i);
        m_menus.Remove(i);
        PObject::DeleteObject(object, true);
    }
    m_menuImages.Destroy();
}

// The dialog's own tool bar gets an object with no events bound: a script
// that wants its clicks takes it with GetToolBar and intercepts it.
void PObjDialog::CreateToolBarObject()
{
    SToolBarCtrl* bar = m_window->GetToolBar();
    PApp* app = GetApp();
    PObjectDefinition* cls = bar && app ? app->FindDefinitionByTypeCode(TYPE_TOOLBAR) : nullptr;
    m_toolBar = cls ? cls->Instantiate() : nullptr;
    if (!m_toolBar)
        return;
    m_toolBar->AttachWindow(bar);
    m_toolBar->SetInterceptable();
    bar->SetOwner(m_toolBar);
}

// A handler of the tool bar's own click may close the dialog: the object is
// then held and deleted only after the click, when the bar is long gone, so
// it lets go of the bar first.
void PObjDialog::FreeToolBar()
{
    PObject* object = m_toolBar;
    m_toolBar = nullptr;
    if (object)
        object->AttachWindow(nullptr);
    if (m_window) {
        if (SToolBarCtrl* bar = m_window->GetToolBar())
            bar->SetOwner(nullptr);
        m_window->DeleteControlBar();
    }
    if (object)
        PObject::DeleteObject(object, true);
}

void PObjDialog::DetachControls()
{
    for (int i = 0; i < m_controls.GetCount(); i++) {
        PObject* object = m_controls.Get(i);
        if (!object)
            continue;
        // A module hears that its window goes while it can still reach it.
        if (object->GetDefinition()->IsModuleControl())
            static_cast<PObjModule*>(object)->NotifyDestroyed();
        object->AttachWindow(nullptr);
    }
}

void PObjDialog::DeleteControlObjects()
{
    for (int i = 0; i < m_controls.GetCount(); i++) {
        PObject* object = m_controls.Get(i);
        m_controls.Set(i, nullptr);
        if (object)
            PObject::DeleteObject(object, true);
    }
    m_controls.RemoveAll();
}

void PObjDialog::Close()
{
    FreeToolBar();
    m_loaded = false;
    DetachControls();
}

void PObjDialog::Free()
{
    FreeMenus();
    Close();
    DeleteControlObjects();
    if (!m_window)
        return;
    _PDialog* window = m_window;
    m_window = nullptr;
    window->SetOwner(nullptr);
    DeleteScriptWindow(window);
}

bool PObjDialog::DropWindow()
{
    if (m_window && m_window->GetHandle() && !m_window->Close())
        return false;
    DeleteControlObjects();
    if (m_window) {
        _PDialog* window = m_window;
        m_window = nullptr;
        window->SetOwner(nullptr);
        DeleteScriptWindow(window);
    }
    return true;
}

bool PObjDialog::CreateEmptyWindow(const RECT& rect, const char* caption, DWORD style, DWORD exStyle, HWND parent)
{
    m_loaded = false;
    m_window = new _PDialog(this);
    m_window->SetTypeIndex(0);
    if (!m_window->Create(style, caption, exStyle, &rect, parent, nullptr, 0, GetInstanceHandle())) {
        DeleteScriptWindow(m_window);
        m_window = nullptr;
        return false;
    }
    m_loaded = true;
    return true;
}
