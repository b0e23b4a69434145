#include "PVisualDocument.h"

#include "PVisual.h"
#include "SFileMem.h"

namespace {

// The command panel's pictures among the IDE's BINARY resources, in the
// order SetPanelImages takes them.
const int kPanelPictures[] = {228, 229, 230, 231, 228};

}  // namespace

PVisualDocument::PVisualDocument(IdeHost* ide)
    : m_host(ide, &PVisualDocument::Changed, this), m_visual(new PVisual(&m_host))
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
    if (!m_window.CreateChild(WS_CHILD | WS_VISIBLE, 0, &rect, page, id))
        return nullptr;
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
    return m_visual->Load(stream);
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
