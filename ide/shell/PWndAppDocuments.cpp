// The main window's open documents: opening, finding, selecting, saving,
// closing with the save question, renaming, and the document commands.
#include "PWndApp.h"

#include "PDoc.h"
#include "PResourceCtrl.h"
#include "SDisk.h"
#include "SMessageBox.h"
#include "SPath.h"

namespace {

// Ties an edit command's id, as RunEditCommand switches on it, to the bit that the editor is asked
// about through IsCommandKeyEnabled. UpdateDocumentCommands walks the table.
struct EditCommand {
    int id;
    DWORD bit;
};
// Each step of one in the id doubles the bit: 5051 asks for 0x1, 5054 for 0x8 and 5059 for 0x100.
// Print, 5007 with bit 0x200, is not in the table because it sits in the File menu.
const EditCommand kEditCommands[] = {{5051, 0x1},  {5052, 0x2},  {5053, 0x4},  {5054, 0x8},  {5055, 0x10},
                                     {5056, 0x20}, {5057, 0x40}, {5058, 0x80}, {5059, 0x100}};

}  // namespace

// ---------------------------------------------------------------- lookup

PDoc* PWndApp::GetDoc(int index)
{
    // The range check lets callers pass the -1 of a failed search straight in and get null back,
    // as RenameDocument and ShowSourceFile do.
    return index >= 0 && index < m_documents.GetCount() ? m_documents.Get(index) : nullptr;
}

SString PWndApp::GetDocFile(int index)
{
    PDoc* document = GetDoc(index);
    return document ? document->GetPath() : SString();
}

int PWndApp::IndexOfDocument(const PDoc* document) const
{
    // A null document ends the loop before its first turn, so the answer is -1.
    for (int i = 0; document && i < m_documents.GetCount(); i++) {
        if (m_documents.Get(i) == document)
            return i;
    }
    return -1;
}

// Compares whole paths without regard to case, so the path must be in the form the documents hold.
// OpenDocument and ShowSourceFile run theirs through SPath first.
int PWndApp::FindDocument(const char* path) const
{
    if (!path || !*path)
        return -1;
    for (int i = 0; i < m_documents.GetCount(); i++) {
        if (m_documents.Get(i)->GetPath().CompareNoCase(path) == 0)
            return i;
    }
    return -1;
}

int PWndApp::FindDocumentByWnd(const SWnd* window) const
{
    for (int i = 0; window && i < m_documents.GetCount(); i++) {
        if (m_documents.Get(i)->GetWnd() == window)
            return i;
    }
    return -1;
}

int PWndApp::FindDocIndex(HWND window)
{
    for (int i = 0; window && i < m_documents.GetCount(); i++) {
        // A document may have no editor window, so the pointer is checked before its handle is
        // read.
        SWnd* editor = m_documents.Get(i)->GetWnd();
        if (editor && editor->GetHandle() == window)
            return i;
    }
    return -1;
}

HWND PWndApp::GetActiveDocumentWindow()
{
    PDoc* document = m_documentStrip.GetCurrentDoc();
    return document && document->GetWnd() ? document->GetWnd()->GetHandle() : nullptr;
}

PDoc* PWndApp::GetVisualDoc()
{
    for (int i = 0; i < m_documents.GetCount(); i++) {
        if (m_documents.Get(i)->GetKind() == DOC_VISUAL)
            return m_documents.Get(i);
    }
    return nullptr;
}

SWnd* PWndApp::GetVisualWnd()
{
    PDoc* document = GetVisualDoc();
    return document ? document->GetWnd() : nullptr;
}

bool PWndApp::IsDocumentModified(int index) const
{
    if (index < 0 || index >= m_documents.GetCount())
        return false;
    // The modified mark is kept on the tab, not in the list. List index and tab number are
    // separate orders, so the tab is looked up through the document's pointer.
    return m_documentStrip.IsTabModified(m_documentStrip.FindDocTab(m_documents.Get(index)));
}

int PWndApp::ListOpenDocuments(SStringArray* list) const
{
    if (!list)
        return 0;
    // Goes by the tabs and so gives the paths in tab order, which can differ from the list's.
    // Paths are appended to what the caller's list already holds, and the result counts just the
    // added ones.
    int added = 0;
    for (int tab = 0; tab < m_documentStrip.GetItemCount(); tab++) {
        PDoc* document = m_documentStrip.GetTabDoc(tab);
        if (!document)
            continue;
        list->Add(document->GetPath());
        added++;
    }
    return added;
}

// ---------------------------------------------------------------- opening

bool PWndApp::OpenDocument(int kind, const char* path)
{
    if (!path || !*path)
        return false;
    SString fullPath = SPath(path).Get();
    SString fileName = SPath(TextOf(fullPath)).GetFile();
    // A file that is already open gives false with no message and is not brought to the front. A
    // caller that wants it shown must look it up and select it, as ShowSourceFile does.
    if (FindDocument(TextOf(fullPath)) >= 0)
        return false;
    // Every project tree has the Visual Code node; a project without visual
    // code has no vcg.gen behind it, and nothing makes one here.
    if (kind == DOC_VISUAL && !SDisk().IsFile(TextOf(fullPath))) {
        ShowSdkMessageBox(GetHandle(), "This project has no visual code.", "Mivoka",
                          MB_OK | MB_ICONWARNING);
        return false;
    }
    PDoc* document = new PDoc();
    int previous = m_documentStrip.GetCurrent();
    // Drawing stays off while the tab is made and filled. Each way out below has to turn it on
    // again, or the strip would stay frozen.
    m_documentStrip.SetRedraw(false, false);
    // The tab comes before the document is opened, since Open needs the tab's page as the parent
    // for its editor.
    int tab = m_documentStrip.AddDocTab(document, TextOf(fileName), -1);
    if (tab < 0) {
        m_documentStrip.SetRedraw(true, false);
        delete document;
        return false;
    }
    SWnd* page = m_documentStrip.GetItemWindow(tab);
    document->SetPictureModule(m_resourceModule);
    bool opened = document->Open(kind, TextOf(fileName), TextOf(fullPath), page ? page->GetHandle() : nullptr,
                                 GetPropertiesPage(), GetToolsPage(), this);
    if (!opened) {
        // Takes the half-made tab away and goes back to the tab that was current before. The
        // document is not in m_documents yet, so the list needs no repair.
        m_documentStrip.DeleteTab(tab);
        m_documentStrip.SetRedraw(true, false);
        if (previous >= 0 && previous < m_documentStrip.GetItemCount())
            m_documentStrip.SetCurrent(previous);
        // Read before the delete, because the flag lives in the document. It keeps the user from
        // getting a second message for a failure that was already reported.
        const bool reported = document->IsFailureReported();
        delete document;
        if (!reported)
            ShowSdkMessageBox(GetHandle(), TextOf(SString("Cannot open ") + TextOf(fullPath) + "."),
                              "Mivoka", MB_OK | MB_ICONWARNING);
        return false;
    }
    m_documentStrip.SetTabText(tab, TextOf(document->GetTitle()));
    // A source document starts with the newest parse; later ones arrive.
    document->SetParseData(GetSource(), GetApp());
    // The list takes the document only after it has opened, and owns it until RemoveDocument. With
    // two documents open the new one gets index 2, which is the index made current on the next
    // line.
    m_documents.Add(document);
    SetCurrentDocument(m_documents.GetCount() - 1);
    m_documentStrip.SetRedraw(true, false);
    m_documentStrip.Redraw();
    UpdateDocumentCommands();
    UpdateTitle(true);
    return true;
}

// ---------------------------------------------------------------- current document

void PWndApp::SelectDocument(int index)
{
    PDoc* document = GetDoc(index);
    if (!document)
        return;
    int tab = m_documentStrip.FindDocTab(document);
    // A tab that is already current is left alone: neither the focus nor the activation changes.
    if (tab < 0 || tab == m_documentStrip.GetCurrent())
        return;
    m_documentStrip.SetCurrent(tab);
    if (document->GetWnd())
        document->GetWnd()->SetFocus();
    SetCurrentDocument(index);
}

void PWndApp::SelectDocumentPtr(PDoc* document)
{
    SelectDocument(IndexOfDocument(document));
}

void PWndApp::SetCurrentDocument(int index)
{
    m_statusBar.SetText("", 1);
    // The others are deactivated before the chosen one is activated. An index outside the list,
    // such as the -1 that RemoveDocument passes when no tab is left, deactivates every document
    // and stops there.
    for (int i = 0; i < m_documents.GetCount(); i++) {
        if (i != index)
            m_documents.Get(i)->Activate(false);
    }
    PDoc* document = GetDoc(index);
    if (!document)
        return;
    document->Activate(true);
    UpdateDocumentCommands(document);
}

// ---------------------------------------------------------------- saving and closing

bool PWndApp::SaveDocument(int index)
{
    PDoc* document = GetDoc(index);
    if (!document)
        return false;
    // The tab's mark is cleared only after a save that worked. After a failure IsDocumentModified
    // still says true, so the save question will come again.
    if (!document->Save()) {
        ShowSdkMessageBox(GetHandle(), TextOf(SString("Cannot save ") + TextOf(document->GetPath()) + "."),
                          TextOf(document->GetTitle()), MB_OK | MB_ICONWARNING);
        return false;
    }
    m_documentStrip.SetTabModified(m_documentStrip.FindDocTab(document), false);
    return true;
}

bool PWndApp::SaveAllDocuments()
{
    // Stops at the first file that cannot be saved. Files saved before it stay saved, and
    // documents without changes are not written.
    for (int i = 0; i < m_documents.GetCount(); i++) {
        if (IsDocumentModified(i) && !SaveDocument(i))
            return false;
    }
    return true;
}

// True means that closing may go on, false that the user cancelled or a save failed. With close
// false it only asks and saves, and the document stays open. An index with no document counts as
// closed.
bool PWndApp::QueryCloseDocument(int index, bool close)
{
    PDoc* document = GetDoc(index);
    if (!document)
        return true;
    if (IsDocumentModified(index)) {
        int answer = ShowSdkMessageBox(GetHandle(), "Do you want to save the file?", TextOf(document->GetTitle()),
                                       MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL)
            return false;
        // No lost edits: a save that fails keeps the document open.
        if (answer == IDYES && !SaveDocument(index))
            return false;
    }
    if (close)
        RemoveDocument(index);
    return true;
}

bool PWndApp::QueryCloseAllDocuments(bool close)
{
    int index = 0;
    // Removing a document moves the rest down, so when closing the index stays at 0: three
    // documents are handled as 0, 0, 0. When only asking it runs 0, 1, 2. A cancel on the second
    // leaves the first one closed if close was set.
    while (index < m_documents.GetCount()) {
        if (!QueryCloseDocument(index, close))
            return false;
        if (!close)
            index++;
    }
    return true;
}

void PWndApp::RemoveDocument(int index)
{
    PDoc* document = GetDoc(index);
    if (!document)
        return;
    // Both are read before anything is removed, because deleting the tab can change the strip's
    // selection and the document's tab number.
    PDoc* current = m_documentStrip.GetCurrentDoc();
    int tab = m_documentStrip.FindDocTab(document);
    // The editor goes before its page: the page would only hide it.
    document->Close();
    if (tab >= 0)
        m_documentStrip.DeleteTab(tab);
    m_documents.Remove(index);
    delete document;
    PDoc* now = m_documentStrip.GetCurrentDoc();
    // Activation moves on when the strip has another current document or when the closed one was
    // current. Closing a document in the background leaves the active one as it is. With no tab
    // left, now is null and the index becomes -1.
    if (now != current || current == document)
        SetCurrentDocument(IndexOfDocument(now));
    UpdateDocumentCommands();
    UpdateTitle(true);
}

// Asks nothing, so unsaved changes are lost. Callers that want the question must run
// QueryCloseAllDocuments first. Index 0 is enough, since each removal moves the rest down.
void PWndApp::RemoveAllDocuments()
{
    while (m_documents.GetCount() > 0)
        RemoveDocument(0);
}

bool PWndApp::RenameDocument(const char* oldPath, const char* newPath, const char* newTitle)
{
    PDoc* document = GetDoc(FindDocument(oldPath));
    if (!document || !newPath)
        return false;
    // Without a new title the file name of the new path is used.
    SString title = newTitle ? SString(newTitle) : SPath(newPath).GetFile();
    document->Rename(SPath(newPath).Get(), title);
    m_documentStrip.SetTabText(m_documentStrip.FindDocTab(document), TextOf(document->GetTitle()));
    return true;
}

// Brings a project file to the front, opening it if needed, and returns its document or null. Kind
// -1 looks in the resource folder and opens the file as visual code; another kind takes its folder
// from m_resourceCtrl.
PDoc* PWndApp::ShowSourceFile(const char* fileName, int kind)
{
    if (!fileName || !*fileName || !m_project.IsOpen())
        return nullptr;
    SString folder = kind == -1 ? m_project.GetResFolder() : m_resourceCtrl.GetKindFolder(kind);
    if (folder.IsEmpty())
        return nullptr;
    SString path = SPath(TextOf(folder + fileName)).Get();
    int index = FindDocument(TextOf(path));
    if (index < 0 && kind == -1) {
        // The result is not looked at. The search that follows tells whether the document is
        // there, whatever the reason for a failure was.
        OpenDocument(DOC_VISUAL, TextOf(path));
        index = FindDocument(TextOf(path));
    }
    if (index < 0) {
        SStringArray sources;
        m_resourceCtrl.ListFiles(&sources, RESOURCE_SOURCE);
        // Only a path that the project lists among its sources is opened as a source document. A
        // file that merely lies in the folder is not.
        for (int i = 0; i < sources.GetCount(); i++) {
            if (sources.Get(i).CompareNoCase(TextOf(path)) != 0)
                continue;
            OpenDocument(DOC_SOURCE, TextOf(path));
            index = FindDocument(TextOf(path));
            break;
        }
    }
    PDoc* document = GetDoc(index);
    // The path may already be open as another kind of document; that one is not selected, and the
    // caller gets null.
    if (!document || (document->GetKind() != DOC_VISUAL && document->GetKind() != DOC_SOURCE))
        return nullptr;
    SelectDocument(index);
    return document;
}

void PWndApp::ApplyPreferences(bool all)
{
    PDoc* current = m_documentStrip.GetCurrentDoc();
    if (!current)
        return;
    for (int i = 0; i < m_documents.GetCount(); i++) {
        PDoc* document = m_documents.Get(i);
        // With all set every document takes the preferences. Otherwise only the others of the
        // current document's kind do: with a source document current, two more sources and one
        // visual document open, the two other sources are updated.
        if (all || (document != current && document->GetKind() == current->GetKind()))
            document->ApplyPreferences(&m_preferences);
    }
    if (all && current->GetWnd())
        current->GetWnd()->Redraw();
}

// ---------------------------------------------------------------- commands

void PWndApp::UpdateDocumentCommands(PDoc* document)
{
    // A null argument stands for the strip's current document. With no document at all, editor is
    // null and the commands that need one are switched off.
    if (!document)
        document = m_documentStrip.GetCurrentDoc();
    SWnd* editor = document ? document->GetWnd() : nullptr;
    bool anyTab = m_documentStrip.GetItemCount() > 0;
    m_menus[MENU_FILE].Enable(5006, anyTab);
    m_toolBar.EnableButton(5006, anyTab);
    bool savable = document && document->CanSave();
    m_menus[MENU_FILE].Enable(5005, savable);
    m_toolBar.EnableButton(5005, savable);
    m_documentStrip.EnableMenuItem(1001, savable);
    m_menus[MENU_FILE].Enable(5007, editor && editor->IsCommandKeyEnabled(0x200));
    for (const EditCommand& command : kEditCommands) {
        bool enabled = editor && editor->IsCommandKeyEnabled(command.bit);
        m_menus[MENU_EDIT].Enable(command.id, enabled);
        // Only ids 5051 to 5054 have a toolbar button; the later ones are in the menu alone.
        if (command.id <= 5054)
            m_toolBar.EnableButton(command.id, enabled);
    }
}

bool PWndApp::SaveCurrentDocument()
{
    int index = m_documentStrip.GetCurrentDocIndex();
    if (index < 0 || !GetDoc(index)->CanSave())
        return false;
    bool saved = SaveDocument(index);
    // The parser is woken whether or not the save worked, and the save's result is what the caller
    // gets.
    WakeParser();
    return saved;
}

void PWndApp::RunEditCommand(int id)
{
    PDoc* document = m_documentStrip.GetCurrentDoc();
    if (!document)
        return;
    // Does not check again whether the command is enabled; that is kept up to date by
    // UpdateDocumentCommands. Print is served here too, although its menu item is in the File
    // menu.
    switch (id) {
    case 5007: document->Print(); break;
    case 5051: document->Undo(); break;
    case 5052: document->Cut(); break;
    case 5053: document->Copy(); break;
    case 5054: document->Paste(); break;
    case 5055: document->Delete(); break;
    case 5056: document->SelectAll(); break;
    case 5057: document->Find(); break;
    case 5058: document->Replace(); break;
    case 5059: document->GoTo(); break;
    default: break;
    }
}

LRESULT PWndApp::OnDocumentTabEvent(UINT msg, LPARAM lParam)
{
    switch (msg) {
    case STabDocCtrl::NOTIFY_SELECT: return m_documentStrip.OnTabChanged(lParam);
    case STabDocCtrl::NOTIFY_CLOSE: return m_documentStrip.OnTabClose(int(lParam));
    case STabDocCtrl::NOTIFY_MENU: m_documentStrip.OnMenuCommand(int(lParam)); return 0;
    default: return 0;
    }
}
