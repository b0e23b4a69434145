/*
 * Ties the tabs of the strip to the main window's documents. Each tab keeps its PDoc pointer in
 * userData, and the handlers turn a tab into a document index through that pointer, so the strip
 * and the document list may be ordered differently. Saving, closing and selecting are then left to
 * PWndApp.
 */
#include "PTabDocCtrl.h"

#include "PDoc.h"
#include "PWndApp.h"

PTabDocCtrl::~PTabDocCtrl()
{
    Destroy();
}

int PTabDocCtrl::AddDocTab(PDoc* document, const char* text, int image)
{
    int index = AddTab(text);
    _SItem* item = GetItem(index);
    if (!item)
        return -1;
    // Stored before the tab is made current, so a lookup during the selection already finds the
    // document.
    item->userData = document;
    SetCurrent(index);
    return index;
}

int PTabDocCtrl::FindDocTab(const PDoc* document) const
{
    // A null document ends the loop at once instead of matching a tab that has none.
    for (int i = 0; document && i < GetItemCount(); i++) {
        if (GetItem(i)->userData == document)
            return i;
    }
    return -1;
}

PDoc* PTabDocCtrl::GetTabDoc(int tab) const
{
    _SItem* item = GetItem(tab);
    return item ? static_cast<PDoc*>(item->userData) : nullptr;
}

int PTabDocCtrl::GetTabDocIndex(int tab) const
{
    PDoc* document = GetTabDoc(tab);
    return document ? m_app->IndexOfDocument(document) : -1;
}

int PTabDocCtrl::GetCurrentDocIndex() const
{
    return GetTabDocIndex(GetCurrent());
}

PDoc* PTabDocCtrl::GetCurrentDoc() const
{
    return m_app->GetDoc(GetCurrentDocIndex());
}

int PTabDocCtrl::OnTabChanged(LPARAM indexes)
{
    // The newly selected tab is in the high word: 0x00020001 gives tab 2.
    int tab = int((indexes >> 16) & 0xFFFF);
    int index = GetTabDocIndex(tab);
    if (index < 0)
        return -1;
    PDoc* document = m_app->GetDoc(index);
    if (document->GetWnd())
        document->GetWnd()->SetFocus();
    m_app->SetCurrentDocument(index);
    return 0;
}

int PTabDocCtrl::OnTabClose(int tab)
{
    int index = GetTabDocIndex(tab);
    if (index < 0)
        return 0;
    return m_app->QueryCloseDocument(index, true) ? 0 : -1;
}

void PTabDocCtrl::OnMenuCommand(int id)
{
    int index = GetCurrentDocIndex();
    if (index < 0)
        return;
    if (id == 1001)
        m_app->SaveDocument(index);
    else if (id == 1002)
        m_app->QueryCloseDocument(index, true);
}

// A page passes its editor's change notice up: the mark goes to that page's
// tab, which need not be the current one.
bool PTabDocCtrl::OnChildMessage(_SItem* item, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (msg != SWM_NOTIFY_PARENT || !item)
        return true;
    for (int i = 0; i < GetItemCount(); i++) {
        // A tab already marked is passed over, so further typing does not update the commands
        // again.
        if (GetItem(i) == item && !IsTabModified(i)) {
            SetTabModified(i, true);
            m_app->UpdateDocumentCommands();
        }
    }
    return true;
}

LRESULT PTabDocCtrl::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Stopped before the base class sees it; the marking is done in OnChildMessage.
    if (msg == SWM_NOTIFY_PARENT)
        return 0;
    LRESULT result = STabDocCtrl::OnMessage(msg, wParam, lParam);
    if (msg == SWM_CREATED) {
        AddMenuItem(1001, "Save File");
        AddMenuItem(1002, "Close File");
    }
    return result;
}
