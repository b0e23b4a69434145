/*
 * Puts editors with differing interfaces behind the one interface that the IDE's document tabs
 * use. Make picks a wrapper by document kind; the wrapper holds its editor as a member, and the
 * window appears only with Create. Some editors also have panels on the main window's shared
 * properties and tools pages, and Activate shows or hides these as the tab changes. Loading and
 * saving pass a stream straight to the editor, except that pictures are first checked for a
 * writable format.
 */
#include "PResourceEditors.h"

#include "IdeHost.h"
#include "PDialogEditor.h"
#include "PIdEditor.h"
#include "PImageListEditor.h"
#include "PMenuEditor.h"
#include "PToolBarEditor.h"
#include "PWaveEditor.h"
#include "SFile.h"
#include "SFileMem.h"
#include "SImageEditor.h"
#include "SLevelCtrl.h"
#include "SPath.h"
#include "SResource.h"
#include "SResourceEntries.h"

namespace {

// The editor follows the page on every side; the level meter keeps to the
// right edge and follows its height.
const int kAnchorAll = 68;
const int kAnchorRightEdge = 66;
const int kLevelWidth = 40;
// The toolbox strips of the dialog editor among the IDE's pictures.
const int kToolboxPictures[4] = {221, 222, 223, 224};
// The image editor's tool buttons.
const int kImageToolPicture = 227;

// Shows without activation, so the focus stays where it is. A panel that was not made, or has no
// window, is skipped, which lets Activate run in any state.
void ShowPanel(SWnd* panel, bool shown)
{
    if (panel && panel->GetHandle())
        panel->ShowWindow(shown ? SW_SHOWNA : SW_HIDE);
}

class IdDocument : public PResourceEditor {
public:
    SWnd* Create(const RECT& rect, HWND page, int id, HWND, HWND) override
    {
        // The window returned is a member of the document: the caller must not delete it, and it
        // is gone once the document is.
        return m_editor.Create(WS_CHILD | WS_VISIBLE, 0, &rect, page, id) ? &m_editor : nullptr;
    }
    bool Load(SFile* stream, const char*) override { return m_editor.LoadFile(stream); }
    bool Save(SFile* stream, const char*) override { return m_editor.SaveFile(stream); }
    void Activate(bool) override {}
    void ApplyPreferences(PPreference*) override {}

private:
    PIdEditor m_editor;
};

// The project's resource package as the designer reads pictures from it,
// asked for anew each time: the project can be closed or opened meanwhile.
class ProjectEntries : public SResourceEntries {
public:
    explicit ProjectEntries(IdeHost* host) : m_host(host) {}
    bool ReadEntry(const char* name, SFile* target) override
    {
        // With no project open there is no package, and the read simply fails.
        SResource* package = m_host && name && target ? m_host->GetProjectResources() : nullptr;
        return package && package->ReadEntry(target, name, false);
    }

private:
    IdeHost* m_host;
};

class DialogDocument : public PResourceEditor {
public:
    explicit DialogDocument(IdeHost* host) : m_editor(host), m_host(host), m_entries(host) {}
    // The editor holds a pointer to m_entries, which is declared after it and so destroyed first.
    // Closing the window here ends its work while the entries still exist.
    ~DialogDocument() override { m_editor.Destroy(); }

    SWnd* Create(const RECT& rect, HWND page, int id, HWND propertiesPage, HWND toolsPage) override
    {
        if (!m_editor.CreateChild(WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL, 0, &rect, page, id))
            return nullptr;
        m_editor.SetResources(&m_entries);
        m_editor.SetPanels(propertiesPage, toolsPage);
        // Without a host the editor is given null preferences.
        m_editor.ApplyPreferences(m_host ? m_host->GetPreferences() : nullptr);
        LoadToolboxPictures();
        return &m_editor;
    }
    bool Load(SFile* stream, const char*) override { return m_editor.Load(stream); }
    bool Save(SFile* stream, const char*) override { return m_editor.Save(stream); }
    void Activate(bool shown) override
    {
        ShowPanel(m_editor.GetPropertySheet(), shown);
        ShowPanel(m_editor.GetToolbox(), shown);
    }
    void ApplyPreferences(PPreference* preferences) override { m_editor.ApplyPreferences(preferences); }

private:
    void LoadToolboxPictures()
    {
        SFileMem strips[4];
        // A strip that cannot be loaded stays null in its own place: if picture 222 is missing,
        // loaded[1] is null and the other three keep their positions. The strips are local and end
        // with this method.
        SFile* loaded[4] = {};
        for (int i = 0; i < 4; i++) {
            if (strips[i].LoadResource("BINARY", kToolboxPictures[i], GetModuleHandleA(nullptr)))
                loaded[i] = &strips[i];
        }
        m_editor.SetToolboxImages(loaded[0], loaded[1], loaded[2], loaded[3]);
    }

    PDialogEditor m_editor;
    IdeHost* m_host;
    ProjectEntries m_entries;
};

class ImageDocument : public PResourceEditor {
public:
    SWnd* Create(const RECT& rect, HWND page, int id, HWND, HWND toolsPage) override
    {
        if (!m_editor.Create(WS_CHILD | WS_VISIBLE, 0, &rect, page, id))
            return nullptr;
        if (toolsPage)
            m_editor.SetToolsWindow(toolsPage);
        return &m_editor;
    }
    bool Load(SFile* stream, const char*) override { return m_editor.LoadImage(stream); }
    // Only the formats the picture can be written in; any other file would
    // be replaced by a picture of another format under its old name.
    bool Save(SFile* stream, const char* path) override
    {
        // The format comes from the path's extension alone and is settled before anything is
        // written: for a name ending in .ico the result is -1, and Save fails with the stream
        // untouched.
        int format = FormatOf(path);
        return format >= 0 && m_editor.SaveImage(stream, format);
    }
    void Activate(bool shown) override { ShowPanel(m_editor.GetToolsPanel(), shown); }
    void ApplyPreferences(PPreference*) override {}
    void LoadPictures(HINSTANCE module) override
    {
        SFileMem strip;
        // When the module lacks the picture, the tool icons are left as they are.
        if (strip.LoadResource("BINARY", kImageToolPicture, module))
            m_editor.SetToolIcons(&strip);
    }

    static int FormatOf(const char* path)
    {
        // The extension is compared without its dot and in lower case. A null path is treated as
        // an empty one.
        SString extension = SPath(path ? path : "").GetFileExtension(false, true);
        if (extension == "png")
            return IMAGE_PNG;
        if (extension == "jpg" || extension == "jpeg")
            return IMAGE_JPEG;
        if (extension == "gif")
            return IMAGE_GIF;
        if (extension == "bmp")
            return IMAGE_BMP;
        return -1;
    }

private:
    SImageEditor m_editor;
};

class WaveDocument : public PResourceEditor {
public:
    ~WaveDocument() override
    {
        // The editor points to the level meter, so the link is cut before either window is
        // destroyed.
        m_editor.SetLevelControl(nullptr);
        m_editor.Destroy();
        m_level.Destroy();
    }
    SWnd* Create(const RECT& rect, HWND page, int id, HWND, HWND) override
    {
        RECT waveRect = rect;
        // The meter gets the right 40 pixels: a page from 0 to 300 gives the wave 0 to 260 and the
        // meter 260 to 300. On a page 30 wide, 30 - 40 is not above 0, so the wave has no width
        // and the meter takes all 30.
        waveRect.right = rect.right - kLevelWidth > rect.left ? rect.right - kLevelWidth : rect.left;
        RECT levelRect = {waveRect.right, rect.top, rect.right, rect.bottom};
        // The meter uses the next child id, so the caller must keep id + 1 free on the page.
        if (!m_level.Create("", WS_CHILD | WS_VISIBLE, 0, &levelRect, page, id + 1))
            return nullptr;
        m_level.SetAnchor(kAnchorRightEdge);
        // If this fails, the meter's window already exists and stays until the destructor destroys
        // it.
        if (!m_editor.Create(WS_CHILD | WS_VISIBLE, 0, &waveRect, page, id))
            return nullptr;
        m_editor.SetAnchor(kAnchorAll);
        m_editor.SetLevelControl(&m_level);
        return &m_editor;
    }
    bool Load(SFile* stream, const char*) override { return m_editor.LoadFile(stream); }
    bool Save(SFile* stream, const char*) override { return m_editor.SaveFile(stream); }
    void Activate(bool) override {}
    void ApplyPreferences(PPreference*) override {}

private:
    SLevelCtrl m_level;
    PWaveEditor m_editor;
};

// The menu, tool-bar and image-list editors: their property panel lives in
// the main window's properties page while their tab is current.
template <class Editor>
class PanelDocument : public PResourceEditor {
public:
    explicit PanelDocument(IdeHost* host) : m_editor(host) {}
    ~PanelDocument() override
    {
        // The panel lies in the main window's page, not in the editor's window, so destroying the
        // editor's window would not remove it. It also calls back into the editor and therefore
        // has to go first.
        m_editor.SetPropertyHost(nullptr);
        // Destroying the window leads to the virtual Clear. Here the editor is still whole, so the
        // call reaches the derived class.
        m_editor.Destroy();
    }
    SWnd* Create(const RECT& rect, HWND page, int id, HWND propertiesPage, HWND) override
    {
        if (!m_editor.Create(&rect, page, id))
            return nullptr;
        // A panel that cannot be made does not fail the tab: GetPropertyCtrl then gives null and
        // ShowPanel skips it.
        if (propertiesPage)
            m_editor.SetPropertyHost(propertiesPage);
        return &m_editor;
    }
    bool Load(SFile* stream, const char*) override { return m_editor.LoadFile(stream); }
    bool Save(SFile* stream, const char*) override { return m_editor.SaveFile(stream); }
    // SetPropertyHost shows a new panel at once, so it must be hidden here when another tab
    // becomes current, as the page is shared.
    void Activate(bool shown) override { ShowPanel(m_editor.GetPropertyCtrl(), shown); }
    void ApplyPreferences(PPreference*) override {}

private:
    Editor m_editor;
};

}  // namespace

// The caller owns the result and must delete it. An unknown kind gives null, so the result has to
// be checked before Create.
PResourceEditor* PResourceEditors::Make(int kind, IdeHost* host)
{
    switch (kind) {
    case DOC_ID: return new IdDocument();
    case DOC_DIALOG: return new DialogDocument(host);
    case DOC_IMAGE: return new ImageDocument();
    case DOC_WAVE: return new WaveDocument();
    case DOC_MENU: return new PanelDocument<PMenuEditor>(host);
    case DOC_TOOLBAR: return new PanelDocument<PToolBarEditor>(host);
    case DOC_IMAGELIST: return new PanelDocument<PImageListEditor>(host);
    default: return nullptr;
    }
}
