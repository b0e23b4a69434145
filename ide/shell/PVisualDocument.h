// The "Visual Code" tab's editor: the visual code document inside the IDE.
// It owns the model (PVisual) over an IdeVisualHost, puts the document's
// property pane and command panel into the main window's side pages, reads
// and writes the model through the tab's vcg.gen, and shows or hides the
// panes with the tab. Every change of the model marks the tab modified.
#pragma once

#include "IdeVisualDebugLink.h"
#include "IdeVisualHost.h"
#include "PDoc.h"
#include "SWnd.h"

class PVisual;

class PVisualDocument : public PResourceEditor {
public:
    explicit PVisualDocument(IdeHost* ide);
    ~PVisualDocument() override;

    SWnd* Create(const RECT& rect, HWND page, int id, HWND propertiesPage, HWND toolsPage) override;
    bool Load(SFile* stream, const char* path) override;
    bool Save(SFile* stream, const char* path) override;
    void Activate(bool shown) override;
    void ApplyPreferences(PPreference* preferences) override {}

    PVisual* GetVisual() const { return m_visual; }
    // For the document's routine view: the test run's breakpoints and
    // value tips.
    PVisualDebugLink* GetDebugLink() { return &m_debugLink; }

private:
    // The document's page: it hands the overview list's header clicks and
    // its own size changes to the model's view.
    class _PWnd : public SWnd {
    public:
        PVisual* visual = nullptr;
        LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    };

    static void Changed(void* context);
    void LoadPanelImages();

    IdeVisualHost m_host;
    IdeVisualDebugLink m_debugLink;
    PVisual* m_visual;
    _PWnd m_window;
};
