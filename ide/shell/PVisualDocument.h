// The "Visual Code" tab's editor: the visual code document inside the IDE.
// It owns the model (PVisual, also the tab's window) over an
// IdeVisualHost, puts the document's property pane and command panel into
// the main window's side pages, gives it its dialog designer, reads and
// writes the model through the tab's vcg.gen, and shows or hides the panes
// with the tab. Every change of the model marks the tab modified.
#pragma once

#include "IdeVisualDebugLink.h"
#include "IdeVisualHost.h"
#include "PDoc.h"
#include "PVisualView.h"
#include "SWnd.h"

class PVisual;
class PVisualDesigner;

class PVisualDocument : public PResourceEditor {
public:
    // Makes the dialog designer of a document; the IDE's editors give it.
    typedef PVisualDesigner* (*DesignerMaker)(IdeHost* ide, PVisual* document);
    static void SetDesignerMaker(DesignerMaker maker);

    explicit PVisualDocument(IdeHost* ide);
    ~PVisualDocument() override;

    SWnd* Create(const RECT& rect, HWND page, int id, HWND propertiesPage, HWND toolsPage) override;
    bool Load(SFile* stream, const char* path) override;
    bool Save(SFile* stream, const char* path) override;
    void Activate(bool shown) override;
    void ApplyPreferences(PPreference* preferences) override;

    PVisual* GetVisual() const { return m_visual; }
    // Whether the document has shown the user a message box (a failed load
    // tells its cause itself).
    bool HasShownMessage() const { return m_host.GetMessageCount() > 0; }
    // For the document's routine view: the test run's breakpoints and
    // value tips.
    PVisualDebugLink* GetDebugLink() { return &m_debugLink; }

private:
    static void Changed(void* context);
    void LoadPanelImages();

    IdeHost* m_ide;
    IdeVisualHost m_host;
    IdeVisualDebugLink m_debugLink;
    PVisual* m_visual;
};
