/*
 * Joins a PVisual model to the IDE's tab. The model reports changes to m_host, which calls
 * Changed, and that passes the notice on through the model's NotifyParent. Create must run before
 * the panels and window exist; Load and Save then move the model through the given stream.
 */
#include "PVisualDocument.h"

#include "IdeHost.h"
#include "PVisual.h"
#include "PVisualDesigner.h"
#include "SFileMem.h"

namespace {

// The command panel's pictures among the IDE's BINARY resources, in the
// order SetPanelImages takes them.
const int kPanelPictures[] = {228, 229, 230, 231, 228};

// Shared by all documents and read in Create, so it must be set before then; while null, documents
// get no designer.
PVisualDocument::DesignerMaker g_designerMaker = nullptr;

}  // namespace

void PVisualDocument::SetDesignerMaker(DesignerMaker maker)
{
    g_designerMaker = maker;
}

// The model receives pointers to m_host and m_debugLink. Both are declared before m_visual, so
// they exist first, and they outlive the delete in the destructor.
PVisualDocument::PVisualDocument(IdeHost* ide)
    : m_ide(ide), m_host(ide, &PVisualDocument::Changed, this), m_debugLink(ide),
      m_visual(new PVisual(&m_host))
{
    m_visual->GetView()->SetDebugLink(&m_debugLink);
}

PVisualDocument::~PVisualDocument()
{
    // The model's items leave the project tree with the model.
    delete m_visual;
}

void PVisualDocument::Changed(void* context)
{
    static_cast<PVisualDocument*>(context)->m_visual->NotifyParent(0);
}

SWnd* PVisualDocument::Create(const RECT& rect, HWND page, int id, HWND propertiesPage, HWND toolsPage)
{
    if (m_ide)
        m_visual->SetPreCodeFolders(m_ide->GetPreCodeFolder(0).GetBuffer(),
                                    m_ide->GetPreCodeFolder(1).GetBuffer());
    if (g_designerMaker)
        m_visual->SetDesigner(g_designerMaker(m_ide, m_visual));
    m_visual->CreatePanels(propertiesPage, toolsPage);
    if (!m_visual->CreateChild(WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL, 0, &rect, page, id))
        return nullptr;
    LoadPanelImages();
    return m_visual;
}

void PVisualDocument::LoadPanelImages()
{
    SFileMem strips[5];
    SFile* loaded[5] = {};
    for (int i = 0; i < 5; i++) {
        if (strips[i].LoadResource("BINARY", kPanelPictures[i], GetModuleHandleA(nullptr)))
            loaded[i] = &strips[i];
    }
    // A picture that failed to load is passed as null. The strips end with this function, so
    // SetPanelImages must take what it needs before returning.
    m_visual->SetPanelImages(loaded[0], loaded[1], loaded[2], loaded[3], loaded[4]);
}

bool PVisualDocument::Load(SFile* stream, const char* path)
{
    if (!m_visual->Load(stream)) {
        // The general warning appears only if the host has counted no message so far, which avoids
        // a second box for one failure.
        if (!HasShownMessage())
            m_host.Warning("Error", (SString("The visual code in ") + (path ? path : "") +
                                     " cannot be read.").GetBuffer());
        return false;
    }
    m_visual->Show(nullptr, nullptr, nullptr, false);
    return true;
}

bool PVisualDocument::Save(SFile* stream, const char* path)
{
    return m_visual->Store(stream);
}

// The dialog page's designer keeps the grid and snap switches of the
// preferences, as every dialog editor does.
void PVisualDocument::ApplyPreferences(PPreference* preferences)
{
    if (PVisualDesigner* designer = m_visual->GetDesigner())
        designer->ApplyPreferences(preferences);
}

void PVisualDocument::Activate(bool shown)
{
    m_visual->ShowPropertyPane(shown);
    m_visual->ShowCommandPanel(shown);
}
