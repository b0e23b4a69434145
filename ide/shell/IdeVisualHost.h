// The visual code document's host inside the IDE: alerts, find results
// and messages go to the main window, the resource folder and the plug-in
// modules come from the open project, the routine properties window runs
// over the active document, and a change marks the document modified.
#pragma once

#include "VisualHost.h"

class IdeHost;

class IdeVisualHost : public VisualHost
{
public:
    // changed (may be null) is called with context after every change.
    IdeVisualHost(IdeHost* ide, void (*changed)(void* context), void* context);

    void ShowAlerts(const SArray<PBug*>& bugs) override;
    void Alert(const char* message) override;
    void Message(const char* title, const char* text) override;
    void Warning(const char* title, const char* text) override;
    SString GetResourceFolder() override;
    const SStringArray* GetModuleList() override;
    void ShowFindResults(const char* title, const SArray<PVisualCode*>& nodes,
                         const SArray<PVisualRou*>& routines) override;
    void ModelChanged() override;
    bool HasProjectClass(const char* name) override;
    bool AskRoutineProperties(PVisualDlg* dlg, PVisualRou* routine, bool isEvent,
                              VisualSignature* signature) override;
    bool AskObjectClass(PVisualDlg* dlg, VisualObjectChoice* choice) override;
    void ShowMemberHelp(SBrowserCtrl* browser, PObjectDefinition* cls, const char* member) override;
    void ShowClassHelp(SBrowserCtrl* browser, PObjectDefinition* cls, const char* anchor) override;
    void RunHelpKey(const std::function<void()>& showPage) override;
    void OpenDocument(const char* path) override;
    SString GetProjectFolder() override;
    STreeCtrl* GetProjectTree() override;
    HTREEITEM GetVisualCodeItem() override;
    bool IsDocumentActive() override;
    void ActivateDocument() override;
    bool Confirm(const char* title, const char* text) override;
    void ShowHtml(const char* html) override;
    bool GetPlacementKey(SString* company, SString* application) override;
    int ListResourceFiles(int kind, SStringArray* files) override;
    // How many message boxes Message and Warning have shown.
    int GetMessageCount() const { return m_messages; }
    PApp* GetProjectApp() override;

private:
    IdeHost* m_ide;
    void (*m_changed)(void* context);
    void* m_context;
    int m_messages = 0;
};
