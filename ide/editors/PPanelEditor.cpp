#include "PPanelEditor.h"

#include "SFilePath.h"
#include "SFileSave.h"
#include "SImageList.h"

namespace {

// The panel follows its host's size on every side.
const int kAnchorAll = 68;
const int kNameColumnWidth = 100;

}  // namespace

PPanelEditor::PPanelEditor(IdeHost* host)
    : m_host(host), m_properties(nullptr), m_modified(false), m_savable(true)
{
}

PPanelEditor::~PPanelEditor()
{
    DeletePropertyCtrl();
}

bool PPanelEditor::Create(const RECT* rect, HWND parent, int id)
{
    return CreateChild(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, rect, parent, id);
}

bool PPanelEditor::LoadPath(const char* path)
{
    SFilePath file;
    if (!path || !*path || !file.Open(path, false, false, true, true)) {
        Clear();
        SetLoaded(false);
        return false;
    }
    return LoadFile(&file);
}

bool PPanelEditor::SavePath(const char* path)
{
    if (!m_savable || !path || !*path)
        return false;
    SFileSave out(path);
    if (!out.IsOpen())
        return false;
    if (!SaveFile(&out)) {
        out.Discard();
        return false;
    }
    if (!out.Commit())
        return false;
    m_modified = false;
    return true;
}

bool PPanelEditor::SetPropertyHost(HWND host)
{
    DeletePropertyCtrl();
    if (!host)
        return true;
    SWnd* hostWindow = SWnd::FromHandle(host);
    RECT client = {};
    if (hostWindow)
        hostWindow->GetClientRect(&client);
    m_properties = NewPropertyCtrl();
    if (!m_properties->Create("", WS_CHILD, 0, &client, host, 0)) {
        DeletePropertyCtrl();
        return false;
    }
    m_properties->SetAnchor(kAnchorAll);
    m_properties->SetCellWidth(kNameColumnWidth);
    m_properties->ShowWindow(SW_SHOWNA);
    return true;
}

void PPanelEditor::DeletePropertyCtrl()
{
    delete m_properties;
    m_properties = nullptr;
}

void PPanelEditor::Changed()
{
    m_modified = true;
    NotifyParent(0);
}

void PPanelEditor::AddIcons(SImageList* list, const int* ids, int count)
{
    for (int i = 0; i < count; i++) {
        if (!list->AddResourceImage(ids[i], "BINARY", false))
            list->AddBlank();
    }
}

SString PropertyText(const SPropertyCtrl::_SItem* item)
{
    if (!item)
        return SString("");
    if (item->kind == EDITOR_BOOL)
        return SString(item->boolValue ? "1" : "0");
    return item->text;
}
