// PWndApp: the IDE's main window and the owner of what the shell shows: the
// menus and tool bars, the version box, the status bar, the docking layout
// with its five bars (help, alerts, three tool windows holding the
// Resources, Tools and Properties tabs), the document strip, the open
// project and the preferences. Every user action ends in OnCommand.
#pragma once

#include "ClassTypeCode.h"
#include "IdeHost.h"
#include "PGuiCtrl.h"
#include "PPreference.h"
#include "PProject.h"
#include "PResourceCtrl.h"
#include "PShellDialogMaker.h"
#include "PTabDocCtrl.h"
#include "PWndAlerts.h"
#include "SBrowserCtrl.h"
#include "SComboCtrl.h"
#include "SControlBarCtrl.h"
#include "SExListCtrl.h"
#include "SImageList.h"
#include "SMenu.h"
#include "SStatusBarCtrl.h"
#include "SStringArray.h"
#include "STabDocCtrl.h"
#include "SToolBarCtrl.h"
#include "SWnd.h"

class PDoc;
class PRuntimeImages;
class PThreadProject;
class PWndDebug;
class SChildProcess;
class SFileMem;
class SSplash;

extern const char kIdeVersion[];  // "0.1.1.14"

// The menus of the main window, in the order of its menu members.
enum PMenuIndex {
    MENU_BAR, MENU_FILE, MENU_EDIT, MENU_PROJECT, MENU_BUILD, MENU_VISUAL, MENU_DEBUG,
    MENU_TOOLS, MENU_WINDOW, MENU_HELP, MENU_RECENT, MENU_COUNT
};

// The layout's bars by key.
enum PBarKey { BAR_HELP = 0, BAR_ALERTS = 1, BAR_TOOL1 = 2, BAR_TOOL2 = 3, BAR_TOOL3 = 4, BAR_COUNT = 5 };

// The side tabs by value.
enum PSideTab { TAB_RESOURCES = 0, TAB_TOOLS = 1, TAB_PROPERTIES = 2 };

// Shell starts (a built program, a folder, a web page) go through one
// replaceable function, so that tests see them instead of the desktop.
// arguments: the command line after the program, empty for a document or
// a folder.
typedef bool (*PShellStartFunction)(const char* path, const char* arguments);
void SetShellStartFunction(PShellStartFunction function);
bool StartInShell(const char* path, const char* arguments = "");

// Mail with an attached file goes through one replaceable function too: the
// default hands it to the system's mail program (Simple MAPI); false when
// there is none.
typedef bool (*PMailFunction)(const char* subject, const char* attachment);
void SetMailFunction(PMailFunction function);
bool SendMailWithFile(const char* subject, const char* attachment);

class PWndApp : public SWnd, public IdeHost {
public:
    PWndApp();
    ~PWndApp() override;

    // Creates the window (hidden until shown) and builds it.
    bool Create();
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // ---------------------------------------------------------------- commands
    void OnCommand(int id);
    void UpdateProjectCommands(bool testRunning);
    // The document given, else the current one.
    void UpdateDocumentCommands(PDoc* document = nullptr);
    void AddRecentProject(const char* path);
    LRESULT OnDocumentTabEvent(UINT msg, LPARAM lParam);
    bool HandleKey(WPARAM key, bool system);

    // ---------------------------------------------------------------- project
    // Checks that the file loads as a project first: a file that does not
    // leaves the open project as it was and answers false.
    bool OpenProject(const char* path);
    bool CloseProject();
    bool AskSaveProject();
    bool SaveProject();
    void ResetProject();
    void UpdateTitle(bool modified);
    void FillVersionBox();
    SString GetCurrentVersion() const { return m_currentVersion; }
    // Chooses a version as the version box does.
    bool SelectVersion(const char* name);
    int GetVersionCount() const { return m_project.GetVersionCount(); }
    SString GetVersionName(int index) const;
    int GetCurrentVersionIndex() const;
    int GetCurrentVersionType() const;
    SString GetCurrentVersionCommandLine() const;

    // ---------------------------------------------------------------- documents
    // False when a document of that path is open (it is not selected) or the
    // file cannot be opened (a message names it).
    bool OpenDocument(int kind, const char* path);
    // A save answered Yes that fails keeps the document open and answers false.
    bool QueryCloseDocument(int index, bool close);
    bool QueryCloseAllDocuments(bool close);
    // A failed save names the file in a message.
    bool SaveDocument(int index);
    bool SaveAllDocuments();
    // Save All: every modified document, then a modified project.
    void SaveAll();
    void RemoveDocument(int index);
    void RemoveAllDocuments();
    bool IsDocumentModified(int index) const;
    int GetDocumentCount() const { return m_documents.GetCount(); }
    int IndexOfDocument(const PDoc* document) const;
    int FindDocument(const char* path) const;
    int FindDocumentByWnd(const SWnd* window) const;
    PDoc* GetVisualDoc();
    SWnd* GetVisualWnd();
    void SelectDocument(int index);
    void SelectDocumentPtr(PDoc* document);
    void SetCurrentDocument(int index);
    // kind: a resource kind of the tree, -1 for a name in the res folder.
    PDoc* ShowSourceFile(const char* fileName, int kind);
    bool RenameDocument(const char* oldPath, const char* newPath, const char* newTitle);
    // Full paths in tab order.
    int ListOpenDocuments(SStringArray* list) const;
    void ApplyPreferences(bool all);
    PTabDocCtrl* GetDocumentStrip() { return &m_documentStrip; }

    // ---------------------------------------------------------------- re-parse
    // Parse again on the worker (after saves) or at once here (after the
    // project or its version changed).
    void WakeParser();
    void ReloadParser();
    PThreadProject* GetParser() { return m_parser; }

    // ---------------------------------------------------------------- build
    bool PrepareBuild() override;
    // index outside the versions: the current version.
    bool BuildVersion(int index, SString* builtPath, bool showProgress);
    void BuildAndRun();
    // Builds every version; "Built 2 of 3 versions; Version1 failed."
    void BuildAll();
    // The setup of version index (outside the list: the current version)
    // from its built release folder; the outcome goes to the status bar.
    bool MakeSetup(int index);
    void BuildAndMakeSetup();
    void BuildAndMakeAllSetups();

    // ---------------------------------------------------------------- alerts
    SString GetErrorText(int code, const char* name) const;
    void ClearAlerts();
    // The records are copied; deleteThem deletes the given ones.
    void ShowBugs(SArray<PBug*>* bugs, bool deleteThem);
    int GetAlertCount() const;
    SString GetAlertText(int row, int column) const;

    // ---------------------------------------------------------------- layout
    void ShowBar(int key, bool show, bool toggle);
    bool IsBarShown(int key) const;
    int FindResourcesStrip() const { return FindStripOfTab(TAB_RESOURCES); }
    int FindToolsStrip() const { return FindStripOfTab(TAB_TOOLS); }
    int FindPropertiesStrip() const { return FindStripOfTab(TAB_PROPERTIES); }
    HWND GetToolsPage() const { return GetPageOfTab(TAB_TOOLS); }
    HWND GetPropertiesPage() const { return GetPageOfTab(TAB_PROPERTIES); }
    STabDocCtrl* GetSideStrip(int index) { return index >= 0 && index < 3 ? &m_sideStrips[index] : nullptr; }
    PGuiCtrl* GetLayout() { return &m_layout; }
    SStatusBarCtrl* GetStatusBar() { return &m_statusBar; }
    SToolBarCtrl* GetMainToolBar() { return &m_toolBar; }
    SToolBarCtrl* GetHelpToolBar() { return &m_helpToolBar; }
    SComboCtrl* GetVersionBox() { return &m_versionBox; }
    SMenu* GetMenu(int index) { return index >= 0 && index < MENU_COUNT ? &m_menus[index] : nullptr; }
    bool IsRestartRequested() const { return m_restart; }
    // The module whose resources hold the runtime images (null: this program).
    void SetResourceModule(HINSTANCE module) { m_resourceModule = module; }
    HINSTANCE GetResourceModule() const { return m_resourceModule; }

    // ---------------------------------------------------------------- folders
    SString GetDocsFolder() const;
    SString GetTemplatesFolder(bool visual) const;
    SString GetProjectsFolder() const;
    SString GetExtensionsFolder() const;
    SString GetPokAppsFolder() const;
    SString GetVcgFolder() override;
    SString GetDefPreCodeFolder() const;

    // ---------------------------------------------------------------- IdeHost
    PApp* GetApp() override;
    PSource* GetSource() override;
    PLanguage* GetLanguage() override { return nullptr; }
    const SStringArray& GetModuleList() override { return m_modules; }
    PDoc* GetDoc(int index) override;
    int FindDocIndex(HWND window) override;
    PDoc* FindVisualDocument() override { return GetVisualDoc(); }
    void ActivateDocument(PDoc* document) override { SelectDocumentPtr(document); }
    HWND GetActiveDocumentWindow() override;
    PPreference* GetPreferences() override { return &m_preferences; }
    void ApplyPreferencesToDocs(bool all) override { ApplyPreferences(all); }
    void ClearRecentFiles() override;
    PProject* GetProject() override { return &m_project; }
    SString GetActiveVersion() override { return m_currentVersion; }
    PResourceCtrl* GetResourceCtrl() override { return &m_resourceCtrl; }
    SString GetProjectFolder() override;
    SString GetResourceFolder() override;
    SResource* GetProjectResources() override { return m_resourceCtrl.GetResources(); }
    SString GetDefaultProjectsFolder() override { return GetProjectsFolder(); }
    SString GetTemplateFolder(bool visual) override { return GetTemplatesFolder(visual); }
    SString GetPreCodeFolder(int which) override;
    SString GetUserPreCodeFolder() override { return GetPreCodeFolder(1); }
    void SetStatusText(const char* text) override;
    // A test run's stop text goes when the program goes on or the run ends.
    void ClearStopText();
    void ShowPropertiesTab() override;
    SImageList* GetImageList(int which) override;
    SString GetRegistryCompany() override { return SString(kIdeRegistryCompany); }
    SString GetRegistryApplication() override { return SString(kIdeRegistryApplication); }
    void ShowAlerts(const SArray<PBug*>& bugs, bool deleteThem) override;
    void ShowFindResults(const char* title, const SArray<PVisualCode*>& nodes,
                         const SArray<PVisualRou*>* routines, PVisualRou* routine) override;
    void ShowHtml(const char* body) override { ShowHtmlText(nullptr, body); }
    void ShowClassHelp(SBrowserCtrl* browser, PObjectDefinition* cls, const char* anchor,
                       bool force) override;
    void ShowMemberHelp(SBrowserCtrl* browser, PObjectDefinition* cls, const char* member,
                        bool force) override;
    void RunHelpKey(const std::function<void()>& showPage) override;
    void OpenInExternalEditor(const char* file, int line) override;
    SString RunNewProjectDialog() override { return AskNewProject(); }
    bool RunVersionsDialog() override { return EditVersions(); }
    bool RunPreCodeDialog() override { return EditPreCodes(); }
    bool RunPreferencesDialog() override { return EditPreferences(); }
    PWndDebug* GetDebugWindow() override { return m_debug; }
    SString GetDocFile(int index) override;
    void SendBreakpoint(const char* file, int line, bool on) override;
    bool GetWatchValue(const char* name, SString* value) override;

    // ---------------------------------------------------------------- help (PWndAppHelp.cpp)
    // A null browser is the help pane's: then, without force, nothing
    // happens while the pane is hidden and the window shown; with force the
    // Help bar is shown afterwards.
    void ShowHelpIndex(SBrowserCtrl* browser, bool force);
    void ShowClassHelpByName(SBrowserCtrl* browser, const char* className, const char* anchor, bool force);
    void ShowClassHelpByCode(SBrowserCtrl* browser, ClassTypeCode code, const char* anchor, bool force);
    void ShowMemberHelpByName(SBrowserCtrl* browser, const char* className, const char* member, bool force);
    // An empty text shows "about:blank".
    void ShowHtmlText(SBrowserCtrl* browser, const char* text);
    // The help pane's browser; it has no window where the system has no
    // browser control.
    SBrowserCtrl* GetHelpBrowser() { return &m_helpBrowser; }
    // Help (F1): the documentation's index in the system's web browser.
    void OpenHelp();
    // The help bar's commands 5451 to 5457.
    void RunHelpCommand(int id);
    // The local file of the page the help pane shows when it may be read:
    // a page of the documentation folder or one this IDE wrote; else empty.
    SString GetReadableHelpPage();

    // ---------------------------------------------------------------- dialogs (PWndAppDialogs.cpp)
    // The program installs the maker of the dialogs the editors' library
    // holds; without one their commands do nothing.
    static void SetDialogMaker(PShellDialogMaker* maker);
    // The path of the project the New Project dialog made; empty when none.
    SString AskNewProject();
    void NewProject();
    // True when the dialog ran: Versions whatever ended it (it has no
    // Cancel), the others only when it ended with OK.
    bool EditApplication();
    bool EditVersions();
    bool EditPreCodes();
    bool EditPreferences();
    void ShowVideoTutorials();
    void ShowAbout();
    void ShowGetStarted();
    void CloseVideoTutorials();

    // ---------------------------------------------------------------- test run (PWndAppDebug.cpp)
    // Runs the current version under the test-run program until it ends;
    // false only when the preparation failed.
    bool RunDebug();
    bool IsTestRunning() const { return m_debug != nullptr; }
    // The debugger commands of the Debug menu while a test runs.
    void SendDebugCommand(int command);
    // Stop: closes the debug window, which ends the test run.
    void StopTestRun();
    // The test-run program (default: Debug.exe in the IDE's folder).
    void SetTestRunProgram(const char* path) { m_testRunProgram = path ? path : ""; }
    // The balloon of a run-time error, and its text.
    bool ShowRunError(const PBug& bug);
    bool ShowVisualRunError(const PBug& bug);
    SString GetRunErrorText(const PBug& bug, bool visual) const;
    SSplash* GetErrorBalloon() { return m_balloon; }
    // The program stopped: the editor of that source file (a file name, or a
    // path outside the project) shows the line (from 0).
    void ShowStop(const char* file, int line);
    void ShowVisualStop(const char* className, const char* object, const char* routine, int position);
    void ClearDebugMarkers();
    void DeleteAllBreakpoints();
    int ListBreakpoints(SStringArray* list) const;
    // Toggle Breakpoint: the caret line of the current source document.
    void ToggleBreakpoint();
    // Marks the lines of the kept records in their open source documents.
    void MarkErrorLines();
    // The visual code's place of an alert (instruction from 0).
    void ShowVisualPlace(const char* className, const char* object, const char* routine, int instruction);
    PWndAlerts* GetAlerts() { return &m_alerts; }
    SExListCtrl* GetAlertsList() { return m_alerts.GetList(); }
    // A source document of a full path or of a name in the source folder.
    PDoc* ShowSourcePath(const char* path);

private:
    // The open document of the project's include of that file name.
    PDoc* SelectOpenInclude(const char* name);
    void BuildWindow();
    void CreateFolders();
    void LoadImageLists();
    void BuildMenus();
    void BuildTopBar();
    void BuildStatusBar();
    void BuildLayout();
    void BuildSideStrips();
    void BuildHelpBar();
    void BuildAlerts();
    void RestoreState();
    void SaveState();
    void RebuildRecentMenu();
    int FindStripOfTab(int value) const;
    HWND GetPageOfTab(int value) const;
    void OnClose();
    void OnFilesDropped(const SStringArray* files);
    void ResetLayoutAndRestart();
    void ChooseProjectToOpen();
    void ReopenDocuments();
    bool ReopenEntry(const SString& entry);
    void StopParser();
    bool SaveCurrentDocument();
    void RunEditCommand(int id);
    // The browser an operation of the help pages uses; null to do nothing.
    SBrowserCtrl* ChooseHelpBrowser(SBrowserCtrl* browser, bool force);
    void FinishHelp(SBrowserCtrl* browser, SBrowserCtrl* chosen, bool force);
    bool ShowHelpPage(SBrowserCtrl* browser, const SString& html);
    // A class or member page: in the chosen browser, or, where that browser
    // has no page engine (as under Wine), in the system's web browser.
    void OpenHelpPage(SBrowserCtrl* browser, bool force, const SString& path, const char* anchor);
    void OpenGeneratedHelpPage(SBrowserCtrl* browser, bool force, const SString& html);
    // A child's F1 (forwarded before the child handles it) runs Help only
    // when the child opened no page for it.
    void DeferHelpKey();
    void FinishHelpKey();
    bool LoadDialogFile(int id, SFileMem* file) const;

    class TopBar : public SControlBarCtrl {
    public:
        LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    };

    bool m_restart;
    bool m_keepLayoutOff;
    PPreference m_preferences;
    SMenu m_menus[MENU_COUNT];
    TopBar m_topBar;
    SImageList m_toolImages;
    SImageList m_menuImages;
    SImageList m_sharedIcons[2];
    SToolBarCtrl m_toolBar;
    SComboCtrl m_versionBox;
    SStatusBarCtrl m_statusBar;
    PGuiCtrl m_layout;
    STabDocCtrl m_sideStrips[3];
    PTabDocCtrl m_documentStrip;
    SArray<PDoc*> m_documents;
    PResourceCtrl m_resourceCtrl;
    PThreadProject* m_parser = nullptr;
    PWndAlerts m_alerts{this};
    SControlBarCtrl m_helpBar;
    SToolBarCtrl m_helpToolBar;
    SBrowserCtrl m_helpBrowser;
    // Class and member pages opened, and their count at the last child's F1.
    int m_helpPagesOpened = 0;
    int m_helpPagesAtKey = 0;
    // Stands where the browser cannot be made.
    SWnd m_helpPane;
    SArray<PBug*> m_bugs;
    SStringArray m_modules;
    PProject m_project;
    SString m_currentVersion;
    HINSTANCE m_resourceModule = nullptr;
    // A test run's "Stopped in" text is on the status bar.
    bool m_stopTextShown = false;
    PWndDebug* m_debug = nullptr;
    SString m_testRunProgram;
    SSplash* m_balloon = nullptr;
};
