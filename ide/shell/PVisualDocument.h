// The "Visual Code" tab's editor: the visual code document inside the IDE.
// It owns the model (PVisual, also the tab's window) over an
// IdeVisualHost, puts the document's property pane and command panel into
// the main window's side pages, gives it its dialog designer, reads and
// writes the model through the tab's vcg.gen, and shows or hides the panes
// with the tab. Every change of the model marks the tab modified.
#pragma once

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
    void ApplyPreferences(PPreference* preferences) override {}

    PVisual* GetVisual() const { return m_visual; }

private:
    // The debug window of a test run as the routine view sees it.
    class _PDebugLink : public PVisualDebugLink {
    public:
        explicit _PDebugLink(IdeHost* ide) : m_ide(ide) {}
        bool IsLinked() const override;
        void SendBreakpoint(const char* file, const char* className, const char* objectName,
                            const char* routineName, int line, bool on) override;
        bool GetWatchValue(SString* value, const char* name) const override;

    private:
        IdeHost* m_ide;
    };

    static void Changed(void* context);
    void LoadPanelImages();

    IdeHost* m_ide;
    IdeVisualHost m_host;
    _PDebugLink m_debug;
    PVisual* m_visual;
};
