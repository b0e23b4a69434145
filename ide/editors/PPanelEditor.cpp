/*
 * Runs the window side that the panel editors share and leaves the document itself to virtual
 * methods. Creation goes through Start, which builds icons, menu, the editor's own windows and the
 * tree in that order; afterwards OnMessage turns the tree's notices into calls on the derived
 * editor. Edits in the property panel come back through OnPropertyChanged. The savable flag links
 * loading to saving: a failed open in LoadPath makes SavePath refuse.
 */
#include "PPanelEditor.h"

#include "SFilePath.h"
#include "SFileSave.h"
#include "SImageList.h"
#include "SdkMessages.h"

namespace {

// The panel follows its host's size on every side.
const int kAnchorAll = 68;
const int kNameColumnWidth = 100;
// The editor's own Delete command, which the main window's Delete calls.
const DWORD kDeleteCommand = 0x10;
// The tree's mouse record code of a right button press.
const int kMouseRightDown = 12;

}  // namespace

// The panel hands every edited value to its editor.
class PPanelEditor::_PPropertyCtrl : public SPropertyCtrl {
public:
    explicit _PPropertyCtrl(PPanelEditor* editor) : m_editor(editor) {}
    bool OnEditingItem(int, _SItem* item) override { return m_editor->OnPropertyChanged(item); }

private:
    PPanelEditor* m_editor;
};

// The tree is a member of the derived editor and not yet constructed here, so its pointer may only
// be stored. The icon ids are not copied either and must last until Start reads them. A new
// document is savable without a load.
PPanelEditor::PPanelEditor(IdeHost* host, STreeCtrl* tree, int treeId, const int* iconIds,
                           int iconCount)
    : m_host(host), m_properties(nullptr), m_tree(tree), m_treeId(treeId), m_iconIds(iconIds),
      m_iconCount(iconCount), m_modified(false), m_savable(true)
{
}

PPanelEditor::~PPanelEditor()
{
    // The derived editor's members, its tree among them, are already destroyed at this point; the
    // panel is a separate heap object and still has to go.
    DeletePropertyCtrl();
}

// What the editor's tree reports, handed to the editor.
LRESULT PPanelEditor::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case SWM_CREATED:
        if (!Start())
            return 1;
        break;
    case WM_DESTROY:
        // Windows sends WM_DESTROY to a parent before its children are destroyed, so the tree's
        // window still exists while the model is cleared.
        Clear();
        break;
    case SCM_MENU:
        OnCommand(int(lParam));
        return 0;
    case SCM_TREE + STN_SELECTED:
        OnTreeSelected(reinterpret_cast<HTREEITEM>(lParam));
        return 0;
    case SCM_TREE + STN_KEY:
        if (lParam == VK_DELETE)
            OnDelete();
        return 0;
    case SCM_TREE + STN_MOUSE: {
        const MouseEventRecord* mouse = reinterpret_cast<const MouseEventRecord*>(lParam);
        if (mouse && mouse->code == kMouseRightDown) {
            // Built afresh at each right press, so the commands fit the selection of that moment.
            BuildContextMenu();
            GetContextMenu()->TrackPopup(mouse->screenX, mouse->screenY, TPM_RIGHTBUTTON, m_hwnd);
        }
        return 0;
    }
    case SCM_TREE + STN_END_DRAG:
        OnTreeDrop(reinterpret_cast<STreeDropRecord*>(lParam));
        return 1;
    case SCM_TREE + STN_MOVED: {
        const STreeCopyRecord* moved = reinterpret_cast<const STreeCopyRecord*>(lParam);
        // A moved tree item gets a new handle, so whatever the editor keeps under the old one has
        // to be switched to the copy.
        ReplaceTreeItem(moved->source, moved->copy);
        return 0;
    }
    case SCM_TREE + STN_DELETED:
        OnTreeDeleted(reinterpret_cast<const STreeDeleteRecord*>(lParam));
        return 0;
    default:
        break;
    }
    return SWnd::OnMessage(msg, wParam, lParam);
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
    // A failed write is discarded before the commit, and the modified flag is cleared only after
    // it, so the document still counts as changed after any failure.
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
    m_properties = new _PPropertyCtrl(this);
    // Created without WS_VISIBLE and shown at the end, once the anchor and column width are set.
    // It must already have the host's client size when anchored, because the anchor keeps the
    // distances it finds.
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
    // The reset makes a second call harmless, as deleting null does nothing, and lets
    // GetPropertyCtrl report that there is no panel.
    m_properties = nullptr;
}

void PPanelEditor::Changed()
{
    m_modified = true;
    NotifyParent(0);
}

bool PPanelEditor::Start()
{
    SetCommandMask(kDeleteCommand);
    m_icons.Create(16, 16, ILC_COLOR32);
    for (int i = 0; i < m_iconCount; i++) {
        if (!m_icons.AddResourceImage(m_iconIds[i], "BINARY", false))
            m_icons.AddBlank();
    }
    if (!m_menu.CreatePopup(m_hwnd) || !OnCreated())
        return false;
    RECT free;
    // Measured only after OnCreated; taken earlier, the rectangle would include the space of the
    // windows made there.
    GetFreeClientRect(&free);
    DWORD style = WS_CHILD | WS_VISIBLE | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS;
    if (!m_tree->Create("", style, 0, &free, m_hwnd, m_treeId))
        return false;
    m_tree->EnableDrag(true);
    AnchorToEditor(m_tree);
    m_tree->SetImageList(m_icons.GetHandle());
    return true;
}

void PPanelEditor::AnchorToEditor(SWnd* window)
{
    // The anchor keeps the distances it finds when set.
    window->SetAnchor(kAnchorAll);
}

SString PropertyText(const SPropertyCtrl::_SItem* item)
{
    if (!item)
        return SString("");
    // A yes/no item keeps its value in boolValue, not in text, so it is turned into "1" or "0"
    // here.
    if (item->kind == EDITOR_BOOL)
        return SString(item->boolValue ? "1" : "0");
    return item->text;
}
