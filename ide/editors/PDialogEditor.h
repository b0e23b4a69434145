// PDialogEditor: the IDE's editor of a project's dialog resources, the SDK's
// dialog designer with what the IDE knows added: the plug-in modules that
// are controls, the project's files offered for resource properties, the
// project's identifier values, and the main window following the selection
// (status bar, class help, Properties tab, grid and snap preferences).
#pragma once

#include "ControlKinds.h"
#include "SDialogEditor.h"
#include "SImage.h"
#include "SString.h"

class IdeHost;
class PModuleControls;
class PPreference;

class PDialogEditor : public SDialogEditor {
public:
    // The toolbox's name of the module control kind.
    static const char kModuleKindName[];

    explicit PDialogEditor(IdeHost* host);
    ~PDialogEditor() override;

    // The grid and snap switches, and the module controls.
    void ApplyPreferences(PPreference* preferences);
    // Paints a module control: the module's own drawing, else the
    // placeholder picture. The context is the editor.
    static void DrawModuleControl(HDC dc, void* record, void* context, const char* properties);
    // The choices of one resource row: an empty entry shown as two dashes,
    // then each project file of the kind as "folder\file".
    void FillResourceList(SPropertyCtrl* grid, int group, const char* key, int kind);
    void SetTypeDisplayName(int kind, const char* text);
    SString GetTypeDisplayName(int kind) const;
    const PModuleControls* GetModuleControls() const { return m_modules; }

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnSelectionChanged(_SCtrl* previous, _SCtrl* current) override;
    void OnControlDoubleClick(_SCtrl* record) override;
    void OnFillProperties(SPropertyCtrl* sheet, _SCtrl* record) override;
    void OnToolboxClick(SPanelCtrl* panel, int group, int button, SPanelCtrl::_SButton* record) override;
    void FillToolbox(SPanelCtrl* panel) override;
    // The value of an identifier of the project's identifier tables: "0x"
    // hexadecimal or decimal text, limited to the int range; 0 when unknown.
    int GetIdValue(const char* name) override;

private:
    void DrawModule(HDC dc, _SCtrl* record);

    IdeHost* m_host;
    SImage m_placeholder;
    PModuleControls* m_modules;
    // What the designer hands back to the draw callback.
    PDialogEditor* m_self;
    SString m_displayNames[KIND_COUNT];
};
