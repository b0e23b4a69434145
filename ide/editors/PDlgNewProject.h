// PDlgNewProject: the modal "New Project" dialog. The user picks a template
// of the Visual Code or the Expert family, names the project and creates it
// in the default projects folder or in a folder he chooses; the template's
// folder is copied and its project file renamed after the project.
#pragma once

#include "SButtonCtrl.h"
#include "SDisk.h"
#include "SEditCtrl.h"
#include "SExListCtrl.h"
#include "SImageList.h"
#include "SString.h"
#include "SToolBarCtrl.h"
#include "SWnd.h"

class IdeHost;

class PDlgNewProject : public SWnd {
public:
    enum {
        ID_CREATE = 1000, ID_CREATE_IN = 1001, ID_CANCEL = 1002, ID_VISUAL = 1003, ID_EXPERT = 1004,
        ID_TOOLBAR = 1005, ID_LIST = 1006, ID_NAME = 1007
    };

    explicit PDlgNewProject(IdeHost* host);
    ~PDlgNewProject() override;

    // Creates the window owned by owner and runs it: 0 when a project was
    // created (GetPath names its file), -1 otherwise.
    int Run(HWND owner);

    void FillTemplates();
    bool CreateProject(bool inDefaultFolder);
    SString GetSelectedTemplate() const;
    SString GetPath() const { return m_path; }
    // The text of the last warning shown, empty when none was.
    const SString& GetLastWarning() const { return m_lastWarning; }

    // A name Windows keeps as typed and that names no device.
    static bool IsProjectName(const char* name);

    SToolBarCtrl& GetFamilyBar() { return m_families; }
    SExListCtrl& GetTemplateList() { return m_templates; }
    SEditCtrl& GetNameBox() { return m_name; }
    SButtonCtrl& GetCreateButton() { return m_create; }
    SButtonCtrl& GetCreateInButton() { return m_createIn; }
    SButtonCtrl& GetCancelButton() { return m_cancel; }

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void OnCreated();
    bool IsVisualChecked() const;
    void Warn(const char* text, const char* caption);
    bool CopyTemplate(const SString& templateFolder, const SString& projectFolder, const SString& target);
    bool NameApplication(const SString& projectFile);

    IdeHost* m_host;
    SDisk m_disk;
    SImageList m_listImages;
    SImageList m_familyImages;
    SToolBarCtrl m_families;
    SExListCtrl m_templates;
    SEditCtrl m_name;
    SButtonCtrl m_create;
    SButtonCtrl m_createIn;
    SButtonCtrl m_cancel;
    SString m_path;
    SString m_lastWarning;
};
