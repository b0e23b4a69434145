#include "PVisualDocument.h"

#include "PVisual.h"
#include "SFileMem.h"

namespace {

// The command panel's pictures among the IDE's BINARY resources, in the
// order SetPanelImages takes them.
const int kPanelPictures[] = {228, 229, 230, 231, 228};

}  // namespace

PVisualDocument::PVisualDocument(IdeHost* ide)
    : m_host(ide, &PVisualDocument::Changed, this), m_debugLink(ide), m_visual(new PVisual(&m_host))
{
}

PVisualDocument::~PVisualDocument()
{
    // The model's items leave the project tree with the model.
    delete m_visual;
}

void PVisualDocument::Changed(void* context)
{
    static_cast<PVisualDocument*>(context)->m_window.NotifyParent(0);
}

SWnd* PVisualDocument::Create(const RECT& rect, HWND page, int id, HWND propertiesPage, HWND toolsPage)
{
    m_window.visual = m_visual;
    if (!m_window.CreateChild(WS_CHILD | WS_VISIBLE, 0, &rect, page, id))
        return nullptr;
    RECT client = {};
    m_window.GetClientRect(&client);
    m_visual->CreateRoutineList(m_window.GetHandle(), client);
    m_visual->CreatePanels(propertiesPage, toolsPage);
    LoadPanelImages();
    return &m_window;
}

void PVisualDocument::LoadPanelImages()
{
    SFileMem strips[5];
    SFile* loaded[5] = {};
    for (int i = 0; i < 5; i++) {
        if (strips[i].LoadResource("BINARY", kPanelPictures[i], GetModuleHandleA(nullptr)))
            loaded[i] = &strips[i];
    }
    m_visual->SetPanelImages(loaded[0], loaded[1], loaded[2], loaded[3], loaded[4]);
}

bool PVisualDocument::Load(SFile* stream, const char* path)
{
    if (!m_visual->Load(stream))
        return false;
    m_visual->Show(nullptr, nullptr, nullptr, false);
    return true;
}

LRESULT PVisualDocument::_PWnd::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case SCM_EXLIST + 4:
        if (visual)
            visual->OnRoutineListColumn(int(lParam));
        return 0;
    case SCM_EXLIST + 3:
        if (visual)
            visual->OnRoutineListActivate(int(lParam));
        return 0;
    case WM_SIZE:
        if (visual)
            visual->SizeRoutineList();
        break;
    default: break;
    }
    return SWnd::OnMessage(msg, wParam, lParam);
}

bool PVisualDocument::Save(SFile* stream, const char* path)
{
    return m_visual->Store(stream);
}

void PVisualDocument::Activate(bool shown)
{
    m_visual->ShowPropertyPane(shown);
    m_visual->ShowCommandPanel(shown);
}
