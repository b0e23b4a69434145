// A main window for editors under test: every call of IdeHost is recorded
// as one line ("SetStatusText(Ready.)"), and the answers are what the test
// put into the public fields. Nothing here opens a window.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "IdeHost.h"
#include "PBug.h"
#include "PProject.h"
#include "SStringArray.h"

namespace idefakes {

// Most answers are plain fields, read at the moment of the call, so a test can change them between
// two calls. The class has no destructor and deletes no pointer field: whatever a test points them
// at must outlive its use by the editor.
class FakeIdeHost : public IdeHost {
public:
    // What the host answers.
    PApp* app = nullptr;
    PSource* source = nullptr;
    PLanguage* language = nullptr;
    SStringArray modules;
    // documents, documentWindows and documentFiles belong together by index, but each is checked
    // against its own length, so a test may fill just the ones it needs.
    SArray<PDoc*> documents;
    SArray<HWND> documentWindows;  // the editor window of each document
    // An index into the document lists, -1 for none. ActivateDocument changes it as well as the
    // test.
    int activeDocument = -1;
    PPreference* preferences = nullptr;
    PProject project;
    std::string activeVersion;
    PResourceCtrl* resourceCtrl = nullptr;
    SResource* resources = nullptr;
    // The folder answers are made by plain joining, so this must end in a backslash.
    std::string programFolder = "C:\\Mivoka\\";
    std::string projectsFolder = "C:\\users\\me\\Documents\\Mivoka\\";
    SImageList* imageLists[2] = {nullptr, nullptr};
    std::string newProjectPath;
    // One answer shared by the versions, pre-code and preferences dialogs. PrepareBuild has its
    // own, so a refused build can be tested apart from a cancelled dialog.
    bool dialogAnswer = true;
    bool prepareAnswer = true;
    PWndDebug* debugWindow = nullptr;
    std::vector<std::string> documentFiles;  // the file of each document
    std::vector<std::pair<std::string, std::string>> watches;  // the test run's values

    // What the host was asked, in order.
    std::vector<std::string> calls;
    // The records ShowAlerts was given, as "code:line" texts.
    std::vector<std::string> alerts;

    // The comma operator records the call first and then yields the field. The other one-line
    // getters use the same form.
    PApp* GetApp() override { return Record("GetApp"), app; }
    PSource* GetSource() override { return Record("GetSource"), source; }
    PLanguage* GetLanguage() override { return Record("GetLanguage"), language; }
    const SStringArray& GetModuleList() override { return Record("GetModuleList"), modules; }

    PDoc* GetDoc(int index) override
    {
        // Recorded before the range check, so a call with a bad index shows up too, as
        // "GetDoc(-1)", and is answered with null.
        Record("GetDoc(" + std::to_string(index) + ")");
        return index >= 0 && index < documents.GetCount() ? documents.Get(index) : nullptr;
    }
    int FindDocIndex(HWND window) override
    {
        Record("FindDocIndex");
        for (int i = 0; i < documentWindows.GetCount(); i++) {
            // A null window is never found, even when the list holds a null entry for a document
            // without a window.
            if (window && documentWindows.Get(i) == window)
                return i;
        }
        return -1;
    }
    // No field stands behind this one: the answer is null whatever documents the test has put in.
    PDoc* FindVisualDocument() override { return Record("FindVisualDocument"), nullptr; }
    void ActivateDocument(PDoc* document) override
    {
        Record("ActivateDocument");
        // A document that is not in the list leaves activeDocument as it was. If it is listed
        // twice, the later index wins, as the loop does not stop at a match.
        for (int i = 0; i < documents.GetCount(); i++) {
            if (documents.Get(i) == document)
                activeDocument = i;
        }
    }
    HWND GetActiveDocumentWindow() override
    {
        Record("GetActiveDocumentWindow");
        // The check is against the windows, not the documents: with two documents and one window,
        // an active index of 1 answers null.
        bool inRange = activeDocument >= 0 && activeDocument < documentWindows.GetCount();
        return inRange ? documentWindows.Get(activeDocument) : nullptr;
    }

    PPreference* GetPreferences() override { return Record("GetPreferences"), preferences; }
    void ApplyPreferencesToDocs(bool all) override
    {
        // The flag is written as a word, so the line reads "ApplyPreferencesToDocs(all)" or
        // "ApplyPreferencesToDocs(kind)".
        Record(std::string("ApplyPreferencesToDocs(") + (all ? "all" : "kind") + ")");
    }
    void ClearRecentFiles() override { Record("ClearRecentFiles"); }

    // The project is a member, so this pointer is not null and lasts as long as the host, whether
    // or not a project is open.
    PProject* GetProject() override { return Record("GetProject"), &project; }
    SString GetActiveVersion() override
    {
        return Record("GetActiveVersion"), SString(activeVersion.c_str());
    }
    PResourceCtrl* GetResourceCtrl() override { return Record("GetResourceCtrl"), resourceCtrl; }
    SString GetProjectFolder() override { return Record("GetProjectFolder"), project.GetFolder(); }
    SString GetResourceFolder() override
    {
        Record("GetResourceFolder");
        // Unlike GetProjectFolder, this asks first whether the project is open.
        return project.IsOpen() ? project.GetResFolder() : SString("");
    }
    SResource* GetProjectResources() override { return Record("GetProjectResources"), resources; }

    SString GetDefaultProjectsFolder() override
    {
        return Record("GetDefaultProjectsFolder"), SString(projectsFolder.c_str());
    }
    SString GetTemplateFolder(bool visual) override
    {
        Record(std::string("GetTemplateFolder(") + (visual ? "visual" : "expert") + ")");
        return SString((programFolder + (visual ? "Templates\\Visual\\" : "Templates\\Expert\\")).c_str());
    }
    SString GetVcgFolder() override
    {
        return Record("GetVcgFolder"), SString((programFolder + "VCG\\").c_str());
    }
    SString GetPreCodeFolder(int which) override
    {
        Record("GetPreCodeFolder(" + std::to_string(which) + ")");
        // 1 selects the user's folder, and any other number the default one.
        return SString((programFolder + (which == 1 ? "VCG\\UserPreCode\\" : "VCG\\DefPreCode\\")).c_str());
    }
    SString GetUserPreCodeFolder() override
    {
        // The same folder as GetPreCodeFolder(1), but recorded under its own name, so a test can
        // tell which of the two was called.
        return Record("GetUserPreCodeFolder"), SString((programFolder + "VCG\\UserPreCode\\").c_str());
    }

    void SetStatusText(const char* text) override
    {
        // A null text is recorded as an empty one, since a std::string must not be built from a
        // null pointer. The other text arguments below are treated alike.
        Record(std::string("SetStatusText(") + (text ? text : "") + ")");
    }
    void ShowPropertiesTab() override { Record("ShowPropertiesTab"); }
    SImageList* GetImageList(int which) override
    {
        Record("GetImageList(" + std::to_string(which) + ")");
        // Guards the two-element array; any other number is recorded and answered with null.
        return which == 0 || which == 1 ? imageLists[which] : nullptr;
    }
    SString GetRegistryCompany() override { return Record("GetRegistryCompany"), SString("Tavrin Mivoka"); }
    SString GetRegistryApplication() override
    {
        return Record("GetRegistryApplication"), SString("Mivoka\\0.1");
    }

    // With deleteThem set, the records pass to the host, which deletes them and empties the
    // caller's list. Otherwise both stay with the caller.
    void ShowAlerts(const SArray<PBug*>& bugs, bool deleteThem) override
    {
        Record("ShowAlerts(" + std::to_string(bugs.GetCount()) + ")");
        for (int i = 0; i < bugs.GetCount(); i++) {
            alerts.push_back(std::to_string(bugs.Get(i)->Code) + ":" + std::to_string(bugs.Get(i)->Line));
            if (deleteThem)
                delete bugs.Get(i);
        }
        // Empties the list so that the caller keeps no pointers to deleted records. The cast is
        // valid only if the caller's array was not itself declared const.
        if (deleteThem)
            const_cast<SArray<PBug*>&>(bugs).RemoveAll();
    }
    void ShowFindResults(const char* title, const SArray<PVisualCode*>& nodes,
                         const SArray<PVisualRou*>* routines, PVisualRou* routine) override
    {
        // Only the title and the number of nodes are kept, as in "ShowFindResults(Find,2)"; the
        // routines are ignored.
        Record(std::string("ShowFindResults(") + (title ? title : "") + "," +
               std::to_string(nodes.GetCount()) + ")");
    }
    void ShowHtml(const char* body) override { Record(std::string("ShowHtml(") + (body ? body : "") + ")"); }
    void ShowClassHelp(SBrowserCtrl* browser, PObjectDefinition* cls, const char* anchor, bool show) override
    {
        // The browser, class and show flag do not appear in the line, so a test cannot check them
        // through calls.
        Record(std::string("ShowClassHelp(") + (anchor ? anchor : "") + ")");
    }
    void ShowMemberHelp(SBrowserCtrl* browser, PObjectDefinition* cls, const char* member,
                        bool show) override
    {
        Record(std::string("ShowMemberHelp(") + (member ? member : "") + ")");
    }
    void OpenInExternalEditor(const char* file, int line) override
    {
        Record(std::string("OpenInExternalEditor(") + (file ? file : "") + "," + std::to_string(line) + ")");
    }

    SString RunNewProjectDialog() override
    {
        return Record("RunNewProjectDialog"), SString(newProjectPath.c_str());
    }
    bool RunVersionsDialog() override { return Record("RunVersionsDialog"), dialogAnswer; }
    bool RunPreCodeDialog() override { return Record("RunPreCodeDialog"), dialogAnswer; }
    bool RunPreferencesDialog() override { return Record("RunPreferencesDialog"), dialogAnswer; }
    bool PrepareBuild() override { return Record("PrepareBuild"), prepareAnswer; }
    PWndDebug* GetDebugWindow() override { return Record("GetDebugWindow"), debugWindow; }
    SString GetDocFile(int index) override
    {
        Record("GetDocFile(" + std::to_string(index) + ")");
        // An index outside documentFiles gives an empty name rather than an error.
        bool inRange = index >= 0 && index < int(documentFiles.size());
        return SString(inRange ? documentFiles[size_t(index)].c_str() : "");
    }
    void SendBreakpoint(const char* file, int line, bool on) override
    {
        Record(std::string("SendBreakpoint(") + (file ? file : "") + "," + std::to_string(line) + "," +
               (on ? "on" : "off") + ")");
    }
    bool GetWatchValue(const char* name, SString* value) override
    {
        Record(std::string("GetWatchValue(") + (name ? name : "") + ")");
        // Looks the name up by exact, case-sensitive comparison. The first match wins, and value
        // is written only then: on false it keeps what the caller had in it.
        for (const auto& watch : watches) {
            if (watch.first == (name ? name : "")) {
                *value = watch.second.c_str();
                return true;
            }
        }
        return false;
    }

    // The recorded calls joined by "; ", for a readable expectation.
    std::string Calls() const
    {
        std::string text;
        for (const std::string& call : calls)
            text += (text.empty() ? "" : "; ") + call;
        return text;
    }

private:
    // The lines are kept in order of arrival and nothing here clears them; a test that wants only
    // later calls empties the list itself.
    void Record(const std::string& call) { calls.push_back(call); }
};

}  // namespace idefakes
