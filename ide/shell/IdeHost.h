// IdeHost: what the IDE's editors and dialogs ask of the main window. The
// editors hold an IdeHost, never the main window's class, so that each of
// them can be built and tested beside a recording fake. The main window
// (PWndApp) is the one real host; its own names for the same services stay
// its own (GetProjectsFolder, GetTemplatesFolder, GetCurrentVersion ...),
// and these forward to them.
#pragma once

#include <windows.h>

#include <functional>

#include "SArray.h"
#include "SString.h"

class PApp;
class PBug;
class PDoc;
class PLanguage;
class PObjectDefinition;
class PPreference;
class PProject;
class PResourceCtrl;
class PSource;
class PVisualCode;
class PVisualRou;
class PWndDebug;
class SBrowserCtrl;
class SImageList;
class SResource;
class SStringArray;

class IdeHost {
public:
    virtual ~IdeHost() = default;

    // ---------------------------------------------------------------- compiler
    // The program of the newest background compilation; null before one.
    virtual PApp* GetApp() = 0;
    // The source model of that compilation; null before one.
    virtual PSource* GetSource() = 0;
    virtual PLanguage* GetLanguage() = 0;
    // Installed plug-in module files: Extensions\*.ext, then PokApps\*.pok.
    virtual const SStringArray& GetModuleList() = 0;

    // ---------------------------------------------------------------- documents
    // The open document at index, null outside the range.
    virtual PDoc* GetDoc(int index) = 0;
    // The index of the document whose editor is window, -1 when none.
    virtual int FindDocIndex(HWND window) = 0;
    // The first document of the visual code, null when none is open.
    virtual PDoc* FindVisualDocument() = 0;
    virtual void ActivateDocument(PDoc* document) = 0;
    // The editor window of the current document tab, null when none.
    virtual HWND GetActiveDocumentWindow() = 0;

    // ---------------------------------------------------------------- preferences
    virtual PPreference* GetPreferences() = 0;
    // all: every document; else the other documents of the current one's kind.
    virtual void ApplyPreferencesToDocs(bool all) = 0;
    virtual void ClearRecentFiles() = 0;

    // ---------------------------------------------------------------- project
    virtual PProject* GetProject() = 0;
    // The version chosen in the version box: the target of test and build.
    virtual SString GetActiveVersion() = 0;
    virtual PResourceCtrl* GetResourceCtrl() = 0;
    // The project's folder and "res\" in it, with final backslashes; empty
    // without a project.
    virtual SString GetProjectFolder() = 0;
    virtual SString GetResourceFolder() = 0;
    // The package over the project's res folder, read by resource name.
    virtual SResource* GetProjectResources() = 0;

    // ---------------------------------------------------------------- folders
    virtual SString GetDefaultProjectsFolder() = 0;
    // Templates\Visual\ or Templates\Expert\ beside the IDE.
    virtual SString GetTemplateFolder(bool visual) = 0;
    virtual SString GetVcgFolder() = 0;
    // 0: VCG\DefPreCode\ beside the IDE (the shipped pieces, read-only);
    // 1: the user's own pieces, a folder of his that he can write.
    virtual SString GetPreCodeFolder(int which) = 0;
    virtual SString GetUserPreCodeFolder() = 0;

    // ---------------------------------------------------------------- window
    virtual void SetStatusText(const char* text) = 0;
    virtual void ShowPropertiesTab() = 0;
    // 0: the 32 x 32 class pictures, 1: the same at 16 x 16.
    virtual SImageList* GetImageList(int which) = 0;
    // The registry key (below HKEY_CURRENT_USER\Software) where windows keep
    // their placements: the company and the application as SWnd takes them.
    virtual SString GetRegistryCompany() = 0;
    virtual SString GetRegistryApplication() = 0;

    // ---------------------------------------------------------------- alerts and help
    // Shows the records in the alerts list when there are any.
    virtual void ShowAlerts(const SArray<PBug*>& bugs, bool deleteThem) = 0;
    // One alerts row per node; routines has one entry per node, or is null
    // and routine stands for every node.
    virtual void ShowFindResults(const char* title, const SArray<PVisualCode*>& nodes,
                                 const SArray<PVisualRou*>* routines, PVisualRou* routine) = 0;
    virtual void ShowHtml(const char* body) = 0;
    // Null browser: the help pane's own.
    virtual void ShowClassHelp(SBrowserCtrl* browser, PObjectDefinition* cls, const char* anchor,
                               bool show) = 0;
    virtual void ShowMemberHelp(SBrowserCtrl* browser, PObjectDefinition* cls, const char* member,
                                bool show) = 0;
    // F1: showPage opens the page of what the key was pressed on; Help runs
    // when it opened none.
    virtual void RunHelpKey(const std::function<void()>& showPage) { showPage(); }
    virtual void OpenInExternalEditor(const char* file, int line) = 0;

    // ---------------------------------------------------------------- dialogs, build, test run
    // The path of the project the new-project dialog made, empty when cancelled.
    virtual SString RunNewProjectDialog() = 0;
    virtual bool RunVersionsDialog() = 0;
    virtual bool RunPreCodeDialog() = 0;
    virtual bool RunPreferencesDialog() = 0;
    // Saves the open documents and turns the visual code into resources.
    virtual bool PrepareBuild() = 0;
    // The test run's debug window, null when no test runs.
    virtual PWndDebug* GetDebugWindow() = 0;
    // The file path of the open document at index, empty outside the range.
    virtual SString GetDocFile(int index) = 0;
    // Hands a breakpoint change of a source line (0-based) to the running
    // test; nothing without a test run.
    virtual void SendBreakpoint(const char* file, int line, bool on) = 0;
    // The value the running test reported for a variable; false when none.
    virtual bool GetWatchValue(const char* name, SString* value) = 0;
};
