// What the visual code document needs of the IDE: its alerts list, the
// project's resource folder, the plug-in module files and a place for
// messages. The IDE implements it (the editing issue puts it on the IDE's
// host); the null host serves programs without an IDE, the recording host
// the tests.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <functional>

#include "PBug.h"
#include "SArray.h"
#include "SString.h"
#include "SStringArray.h"

class PApp;
class PObjectDefinition;
class PVisualCode;
class PVisualDlg;
class PVisualRou;
class SBrowserCtrl;
class STreeCtrl;

// What the routine properties window hands back: the return class name
// and, per parameter, its class name and its name.
struct VisualSignature
{
    SString returnClass;
    SStringArray paramClasses;
    SStringArray paramNames;
    // Set by the caller: how many leading parameters the window may no
    // longer change (an event's handlers fix them).
    int fixedParams = 0;
};

// What the object browser hands back.
struct VisualObjectChoice
{
    PObjectDefinition* cls = nullptr;
    SString name;
    bool reference = false;
    int category = 1;
    // The class the browser never offers for an object, or null.
    PObjectDefinition* excluded = nullptr;
};

class VisualHost
{
public:
    virtual ~VisualHost() = default;
    // Shows the records in the alerts list; the caller keeps and frees them.
    virtual void ShowAlerts(const SArray<PBug*>& bugs) = 0;
    // One line for the alerts list (a statement that could not be rebuilt).
    virtual void Alert(const char* message) = 0;
    // A message the user must read (a refused load), with its title.
    virtual void Message(const char* title, const char* text) = 0;
    // The project's resource folder with its trailing backslash; empty
    // when no project is open.
    virtual SString GetResourceFolder() = 0;
    // The plug-in module files of the project, or null.
    virtual const SStringArray* GetModuleList() = 0;

    // Editing. A warning the user must read (a refused command).
    virtual void Warning(const char* title, const char* text) { Message(title, text); }
    // The places that use an element, listed in the alerts window; routines
    // holds the routine of each node.
    virtual void ShowFindResults(const char* title, const SArray<PVisualCode*>& nodes,
                                 const SArray<PVisualRou*>& routines)
    {
    }
    // The document changed: the tab marks it modified.
    virtual void ModelChanged() {}
    // The lines of routine changed: the code view recomputes its scroll
    // ranges and redraws, and brings shown (when not null) to its middle.
    virtual void CodeEdited(PVisualRou* routine, PVisualCode* shown) {}
    // True when the project's compiled sources outside the visual code
    // declare a class of that name.
    virtual bool HasProjectClass(const char* name) { return false; }
    // The routine properties window, modal; routine is null for a new one.
    // False when the user cancels.
    virtual bool AskRoutineProperties(PVisualDlg* dlg, PVisualRou* routine, bool isEvent,
                                      VisualSignature* signature)
    {
        return false;
    }
    // The help page of a member of a class, in browser (null: the IDE's
    // help pane).
    virtual void ShowMemberHelp(SBrowserCtrl* browser, PObjectDefinition* cls, const char* member)
    {
    }
    // The page of a class, at anchor when it is not empty, in browser (null:
    // the IDE's help pane).
    virtual void ShowClassHelp(SBrowserCtrl* browser, PObjectDefinition* cls, const char* anchor) {}
    // F1: showPage opens the page of what the key was pressed on; the IDE
    // runs Help when it opened none.
    virtual void RunHelpKey(const std::function<void()>& showPage) { showPage(); }
    // Opens a written page with the shell.
    virtual void OpenDocument(const char* path) {}
    // The project folder with its trailing backslash; empty when no
    // project is open.
    virtual SString GetProjectFolder() { return ""; }
    // The object browser, modal, for a member or local of dlg; false when
    // the user cancels.
    virtual bool AskObjectClass(PVisualDlg* dlg, VisualObjectChoice* choice) { return false; }

    // The project tree and its "Visual Code" item, under which the model's
    // items stand; null when there is no tree.
    virtual STreeCtrl* GetProjectTree() { return nullptr; }
    virtual HTREEITEM GetVisualCodeItem() { return nullptr; }
    // Whether the visual code document is the IDE's current document, and
    // bringing it to the front.
    virtual bool IsDocumentActive() { return false; }
    virtual void ActivateDocument() {}
    // A Yes/No question; true for Yes.
    virtual bool Confirm(const char* title, const char* text) { return false; }
    // An HTML text in the IDE's browser pane.
    virtual void ShowHtml(const char* html) {}
    // Where the document's windows keep their places between sessions;
    // false: they keep none.
    virtual bool GetPlacementKey(SString* company, SString* application) { return false; }
    // Appends the file names (with extension, no folder) of the project's
    // resources of one kind (the engine's resource kinds) in the project
    // tree's order; answers how many. None without a project.
    virtual int ListResourceFiles(int kind, SStringArray* files) { return 0; }
    // The newest parse of the whole project (its identifiers among it);
    // null without a project.
    virtual PApp* GetProjectApp() { return nullptr; }
};

class NullVisualHost : public VisualHost
{
public:
    explicit NullVisualHost(const char* resourceFolder = "") : m_folder(resourceFolder) {}
    void ShowAlerts(const SArray<PBug*>& bugs) override {}
    void Alert(const char* message) override {}
    void Message(const char* title, const char* text) override {}
    SString GetResourceFolder() override { return m_folder; }
    const SStringArray* GetModuleList() override { return nullptr; }
    void SetResourceFolder(const char* folder) { m_folder = folder; }

private:
    SString m_folder;
};

// Keeps every alert and message as a line of text: alerts as
// "code: message (line n)" for records and the plain text for lines, messages as
// "title: text".
class RecordingVisualHost : public NullVisualHost
{
public:
    explicit RecordingVisualHost(const char* resourceFolder = "")
        : NullVisualHost(resourceFolder)
    {
    }
    void ShowAlerts(const SArray<PBug*>& bugs) override;
    void Alert(const char* message) override { alerts.Add(SString(message)); }
    void Message(const char* title, const char* text) override;
    // Rows as "title: routine: line text".
    void ShowFindResults(const char* title, const SArray<PVisualCode*>& nodes,
                         const SArray<PVisualRou*>& routines) override;
    void ModelChanged() override { ++changes; }
    bool HasProjectClass(const char* name) override { return projectClasses.Find(name) >= 0; }
    bool AskRoutineProperties(PVisualDlg* dlg, PVisualRou* routine, bool isEvent,
                              VisualSignature* signature) override;
    bool AskObjectClass(PVisualDlg* dlg, VisualObjectChoice* choice) override;
    void ShowMemberHelp(SBrowserCtrl* browser, PObjectDefinition* cls, const char* member) override;
    void ShowClassHelp(SBrowserCtrl* browser, PObjectDefinition* cls, const char* anchor) override;
    void OpenDocument(const char* path) override { opened.Add(SString(path)); }
    SString GetProjectFolder() override { return projectFolder; }
    STreeCtrl* GetProjectTree() override { return tree; }
    HTREEITEM GetVisualCodeItem() override { return visualCodeItem; }
    bool IsDocumentActive() override { return documentActive; }
    void ActivateDocument() override { ++activations; }
    // Recorded among the messages as "title: text".
    bool Confirm(const char* title, const char* text) override;
    void ShowHtml(const char* html) override { htmlShown.Add(SString(html)); }
    // The entries of resourceFiles under the kind's folder word.
    int ListResourceFiles(int kind, SStringArray* files) override;
    PApp* GetProjectApp() override { return projectApp; }

    SStringArray alerts;
    SStringArray htmlShown;
    SStringArray messages;
    SArray<int> codes;
    SStringArray findResults;
    int changes = 0;
    SStringArray projectClasses;
    // The answers of the modal windows: a cancel when the flag is clear.
    bool acceptRoutine = false;
    VisualSignature routineAnswer;
    VisualSignature routineAsked;
    bool acceptObject = false;
    VisualObjectChoice objectAnswer;
    // Every help page shown: "class.member" for a member, "class" or
    // "class#anchor" for a class; and the browser the last one went to.
    SStringArray helpPages;
    SBrowserCtrl* helpBrowser = nullptr;
    SStringArray opened;
    SString projectFolder;
    STreeCtrl* tree = nullptr;
    HTREEITEM visualCodeItem = nullptr;
    bool documentActive = false;
    int activations = 0;
    bool confirmAnswer = false;
    // The project's resources as "folder\\file" ("dialog\\main.dlg").
    SStringArray resourceFiles;
    // The project's parse, not owned; null: none.
    PApp* projectApp = nullptr;
};
