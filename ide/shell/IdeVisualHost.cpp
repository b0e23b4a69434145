/*
 * Carries requests from the visual code document to the IDE. Most methods pass straight through to
 * the main window object m_ide, while the routine and class dialogs open over the active document
 * window and the tree queries go through the resource control. Model changes travel the other way,
 * through the callback given at construction. The object keeps no project state of its own, just
 * that callback, its context and a count of message boxes shown, so each query reflects the IDE at
 * the time of the call.
 */
#include "IdeVisualHost.h"

#include "IdeHost.h"
#include "PApp.h"
#include "PBug.h"
#include "PDoc.h"
#include "PObjectDefinition.h"
#include "PResourceCtrl.h"
#include "PVisualDlg.h"
#include "PVisualObjects.h"
#include "PVisualRouProperty.h"
#include "SDisk.h"
#include "SImageList.h"
#include "SMessageBox.h"

IdeVisualHost::IdeVisualHost(IdeHost* ide, void (*changed)(void* context), void* context)
    : m_ide(ide), m_changed(changed), m_context(context)
{
}

void IdeVisualHost::ShowAlerts(const SArray<PBug*>& bugs)
{
    m_ide->ShowAlerts(bugs, false);
}

// A line the rebuild could not read: an alerts row whose name carries
// the text.
void IdeVisualHost::Alert(const char* message)
{
    // The record belongs to this method: it is made here, shown, and deleted by DeleteAll as soon
    // as ShowAlerts returns. ShowAlerts above differs in that it hands on the caller's records and
    // deletes none. A null message becomes an empty name.
    SArray<PBug*> bugs;
    PBug* bug = new PBug();
    bug->Name = message ? message : "";
    bugs.Add(bug);
    m_ide->ShowAlerts(bugs, true);
    bugs.DeleteAll();
}

PApp* IdeVisualHost::GetProjectApp()
{
    return m_ide->GetApp();
}

void IdeVisualHost::Message(const char* title, const char* text)
{
    ++m_messages;
    ShowSdkMessageBox(m_ide->GetActiveDocumentWindow(), text, title, MB_OK | MB_ICONINFORMATION);
}

void IdeVisualHost::Warning(const char* title, const char* text)
{
    ++m_messages;
    ShowSdkMessageBox(m_ide->GetActiveDocumentWindow(), text, title, MB_OK | MB_ICONWARNING);
}

SString IdeVisualHost::GetResourceFolder()
{
    return m_ide->GetResourceFolder();
}

const SStringArray* IdeVisualHost::GetModuleList()
{
    return &m_ide->GetModuleList();
}

void IdeVisualHost::ShowFindResults(const char* title, const SArray<PVisualCode*>& nodes,
                                    const SArray<PVisualRou*>& routines)
{
    m_ide->ShowFindResults(title, nodes, &routines, nullptr);
}

void IdeVisualHost::ModelChanged()
{
    if (m_changed)
        m_changed(m_context);
}

// The background program of the project's own sources: a class there
// would meet a visual class of the same name in every build.
bool IdeVisualHost::HasProjectClass(const char* name)
{
    // False also when there is no application or the name is null, so a caller gets "no clash"
    // instead of a failure.
    PApp* app = m_ide->GetApp();
    PObjectDefinition* cls = app && name ? app->FindDefinitionByName(name) : nullptr;
    return cls && cls->GetOrigin() == 3;
}

bool IdeVisualHost::AskRoutineProperties(PVisualDlg* dlg, PVisualRou* routine, bool isEvent,
                                         VisualSignature* signature)
{
    if (!dlg)
        return false;
    return PVisualRouProperty::Run(dlg->GetOwner(), dlg, routine, isEvent, signature,
                                   m_ide->GetActiveDocumentWindow());
}

bool IdeVisualHost::AskObjectClass(PVisualDlg* dlg, VisualObjectChoice* choice)
{
    // Without a dialog, its owner document or a choice the answer is false and no window opens. In
    // the choice, reference and excluded are read, while category, cls and name are handed over as
    // the places for the result.
    PVisual* document = dlg ? dlg->GetOwner() : nullptr;
    if (!document || !choice)
        return false;
    SImageList* images = m_ide->GetImageList(0);
    return PVisualObjects::Run(document, choice->reference, choice->excluded,
                               images ? images->GetHandle() : nullptr,
                               m_ide->GetActiveDocumentWindow(), &choice->category, &choice->cls,
                               &choice->name);
}

void IdeVisualHost::ShowMemberHelp(SBrowserCtrl* browser, PObjectDefinition* cls,
                                   const char* member)
{
    m_ide->ShowMemberHelp(browser, cls, member, false);
}

void IdeVisualHost::ShowClassHelp(SBrowserCtrl* browser, PObjectDefinition* cls, const char* anchor)
{
    m_ide->ShowClassHelp(browser, cls, anchor, false);
}

void IdeVisualHost::RunHelpKey(const std::function<void()>& showPage)
{
    m_ide->RunHelpKey(showPage);
}

void IdeVisualHost::OpenDocument(const char* path)
{
    SDisk disk;
    disk.Execute(path);
}

SString IdeVisualHost::GetProjectFolder()
{
    return m_ide->GetProjectFolder();
}

STreeCtrl* IdeVisualHost::GetProjectTree()
{
    PResourceCtrl* resources = m_ide->GetResourceCtrl();
    return resources ? resources->GetTree() : nullptr;
}

HTREEITEM IdeVisualHost::GetVisualCodeItem()
{
    PResourceCtrl* resources = m_ide->GetResourceCtrl();
    return resources ? resources->FindVisualCodeNode() : nullptr;
}

bool IdeVisualHost::IsDocumentActive()
{
    // The document, its window and an active window must all exist before the handles are
    // compared; otherwise two missing windows could pass as equal.
    PDoc* document = m_ide->FindVisualDocument();
    HWND active = m_ide->GetActiveDocumentWindow();
    return document && document->GetWnd() && active && document->GetWnd()->GetHandle() == active;
}

void IdeVisualHost::ActivateDocument()
{
    if (PDoc* document = m_ide->FindVisualDocument())
        m_ide->ActivateDocument(document);
}

bool IdeVisualHost::Confirm(const char* title, const char* text)
{
    // Anything but Yes counts as no, including a box that could not be shown.
    return ShowSdkMessageBox(m_ide->GetActiveDocumentWindow(), text, title,
                             MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void IdeVisualHost::ShowHtml(const char* html)
{
    m_ide->ShowHtml(html ? html : "");
}

// Both pointers are written without a check, so callers must pass valid strings.
bool IdeVisualHost::GetPlacementKey(SString* company, SString* application)
{
    *company = m_ide->GetRegistryCompany();
    *application = m_ide->GetRegistryApplication();
    return true;
}

// The project tree lists full paths; the visual code names a file by its
// kind's folder word and the file name alone.
int IdeVisualHost::ListResourceFiles(int kind, SStringArray* files)
{
    PResourceCtrl* resources = m_ide->GetResourceCtrl();
    if (!resources || !files || kind < 0 || kind >= RESOURCE_KINDS)
        return 0;
    // Names are added after whatever the caller's list already holds, and the return value counts
    // just those added now. With "C:\p\image\a.bmp" the last backslash is at index 10, so Mid(11)
    // gives "a.bmp".
    SStringArray paths;
    resources->ListFiles(&paths, kind);
    for (int i = 0; i < paths.GetCount(); ++i) {
        const SString path = paths.Get(i);
        files->Add(path.Mid(path.ReverseFind('\\') + 1));
    }
    return paths.GetCount();
}
