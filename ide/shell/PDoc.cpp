/*
 * Keeps one file open in an editor window that suits its kind, from loading through saving to
 * teardown. Open picks the editor, and the helper for that kind checks the file, makes the window
 * and loads it. m_kind stays -1 until all of that has worked, and most other calls test it or the
 * typed editor pointers to decide whether they apply. Source and resource editors come from two
 * makers shared by all documents, so these must be installed before such a document is opened.
 * Close undoes a complete or a half-finished Open alike.
 */
#include "PDoc.h"

#include "IdeHost.h"
#include "PPreference.h"
#include "PVisualDocument.h"
#include "SBinaryCtrl.h"
#include "SFilePath.h"
#include "SFileSave.h"
#include "SMediaPlayerCtrl.h"
#include "SSpreadCtrl.h"
#include "SVersettaCtrl.h"

namespace {

// One id serves every kind because a document keeps one editor window; OpenSound destroys a failed
// player before the notice takes the same id.
const int kEditorId = 1;
// The editor follows the page's size on every side.
const int kAnchorAll = 68;

// An empty path fails here without touching the disk, so a document without a file never opens.
bool OpenForReading(const SString& path, SFilePath* file)
{
    return !path.IsEmpty() && file->Open(path.GetBuffer(), false, false, true, true);
}

}  // namespace

PDoc::PDoc()
    : m_kind(-1),
      m_editor(nullptr),
      m_tableEditor(nullptr),
      m_textEditor(nullptr),
      m_binaryViewer(nullptr),
      m_soundNotice(nullptr),
      m_player(nullptr),
      m_resourceEditor(nullptr),
      m_placeholder(false),
      m_parseSource(nullptr),
      m_parseApp(nullptr),
      m_parseDeliveries(0),
      m_pictureModule(nullptr)
{
}

namespace {
// Raw pointers that are never deleted here: whoever installs a maker keeps it alive while
// documents may use it. Calls go to the maker installed now, not to the one that made the editor.
PSourceEditorMaker* g_sourceEditorMaker = nullptr;
PResourceEditorMaker* g_resourceEditorMaker = nullptr;
}

void PDoc::SetResourceEditorMaker(PResourceEditorMaker* maker)
{
    g_resourceEditorMaker = maker;
}

void PDoc::SetSourceEditorMaker(PSourceEditorMaker* maker)
{
    g_sourceEditorMaker = maker;
}

PDoc::~PDoc()
{
    Close();
}

bool PDoc::Open(int kind, const char* title, const char* path, HWND page, HWND propertiesPage, HWND toolsPage,
                IdeHost* host)
{
    // A document must be closed before it can be opened again, since the helpers overwrite the
    // editor pointers without freeing them.
    if (m_kind != -1 || kind < 0 || kind >= DOC_KIND_COUNT || !page)
        return false;
    m_path = path ? path : "";
    // The rectangle stays empty if the page handle belongs to no known SWnd; the editor is then
    // made with no size.
    RECT rect = {};
    if (SWnd* pageWnd = SWnd::FromHandle(page))
        pageWnd->GetClientRect(&rect);
    bool opened = false;
    switch (kind) {
    case DOC_SOUND: opened = OpenSound(rect, page); break;
    case DOC_TABLE: opened = OpenTable(rect, page); break;
    case DOC_TEXT: opened = OpenText(rect, page, new SVersettaCtrl()); break;
    case DOC_SOURCE:
        // Without a maker the kind is still DOC_SOURCE, but the placeholder flag passed as true
        // makes CanSave refuse it.
        opened = g_sourceEditorMaker ? OpenText(rect, page, g_sourceEditorMaker->Make(host))
                                     : OpenBinary(rect, page, true);
        break;
    case DOC_BINARY: opened = OpenBinary(rect, page, false); break;
    case DOC_VISUAL:
        m_resourceEditor = host ? new PVisualDocument(host) : nullptr;
        opened = m_resourceEditor && OpenResource(rect, page, propertiesPage, toolsPage);
        // This must be read before the Close below deletes the editor. The cast holds because this
        // case has just made a PVisualDocument.
        m_failureReported =
            !opened && m_resourceEditor &&
            static_cast<PVisualDocument*>(m_resourceEditor)->HasShownMessage();
        break;
    default:
        // Reached by the identifier, dialog, menu, toolbar, image, image list and wave kinds. A
        // null from the maker means the kind is not made, and the hex viewer takes over.
        m_resourceEditor = g_resourceEditorMaker ? g_resourceEditorMaker->Make(kind, host) : nullptr;
        opened = m_resourceEditor ? OpenResource(rect, page, propertiesPage, toolsPage)
                                  : OpenBinary(rect, page, true);
        break;
    }
    if (!opened) {
        // A helper may fail after storing its editor, for example when the load fails, so the
        // cleanup runs although m_kind is still -1.
        Close();
        return false;
    }
    // Set before the block below, because IsSourceEditor tests m_kind.
    m_kind = kind;
    m_title = kind == DOC_VISUAL ? SString("Visual Code") : SString(title ? title : "");
    m_editor->SetAnchor(kAnchorAll);
    m_editor->SetFocus();
    // A source editor starts with the options and the newest parse there is.
    if (IsSourceEditor() && host) {
        m_textEditor->EnableComment(true);
        g_sourceEditorMaker->CreatePanel(m_textEditor, toolsPage, PictureModule());
        g_sourceEditorMaker->ApplyPreferences(m_textEditor, host->GetPreferences());
        g_sourceEditorMaker->SetParseData(m_textEditor, host->GetSource(), host->GetApp());
    }
    return true;
}

// Takes ownership of editor at once. If the file cannot be read it is deleted here; once stored in
// m_textEditor, it is left to Close, even on failure.
bool PDoc::OpenText(const RECT& rect, HWND page, SVersettaCtrl* editor)
{
    SFilePath file;
    if (!OpenForReading(m_path, &file)) {
        delete editor;
        return false;
    }
    m_textEditor = editor;
    m_editor = m_textEditor;
    if (!m_textEditor->CreateChild(WS_CHILD | WS_VISIBLE, 0, &rect, page, kEditorId))
        return false;
    m_textEditor->EnableFindReplaceLocal(false);
    m_textEditor->EnableIndent(true);
    m_textEditor->ShowNumbers(true);
    return m_textEditor->LoadFile(&file, m_path.GetBuffer());
}

bool PDoc::OpenTable(const RECT& rect, HWND page)
{
    SFilePath file;
    if (!OpenForReading(m_path, &file))
        return false;
    m_tableEditor = new SSpreadCtrl();
    m_editor = m_tableEditor;
    if (!m_tableEditor->Create(WS_CHILD | WS_VISIBLE, 0, &rect, page, kEditorId))
        return false;
    return m_tableEditor->LoadFile(&file, true, true, 0);
}

bool PDoc::OpenBinary(const RECT& rect, HWND page, bool placeholder)
{
    SFilePath file;
    if (!OpenForReading(m_path, &file))
        return false;
    m_binaryViewer = new SBinaryCtrl();
    m_editor = m_binaryViewer;
    m_placeholder = placeholder;
    if (!m_binaryViewer->CreateChild(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 0, &rect, page, kEditorId))
        return false;
    return m_binaryViewer->LoadFile(&file);
}

// No media player can be made here: the page says so, and the file must
// still exist so that a missing sound is not shown as an open document.
bool PDoc::OpenSound(const RECT& rect, HWND page)
{
    SFilePath file;
    if (!OpenForReading(m_path, &file))
        return false;
    // The open only proved that the file can be read. The player gets the path and opens it for
    // itself.
    file.Close();
    // Where the system has a media player the sound opens in it and plays at
    // once; elsewhere the page says there is none.
    SMediaPlayerCtrl* player = new SMediaPlayerCtrl();
    if (player->Create(WS_CHILD | WS_VISIBLE, 0, &rect, page, kEditorId) && player->Open(m_path.GetBuffer(), true)) {
        m_player = player;
        m_editor = player;
        return true;
    }
    // Create may have worked and only Open failed, so a window can exist that has to go before its
    // object.
    player->Destroy();
    delete player;
    m_soundNotice = new SWnd();
    m_editor = m_soundNotice;
    return m_soundNotice->CreateNative("STATIC", "Media player not available", WS_CHILD | WS_VISIBLE | SS_CENTER,
                                       0, &rect, page, kEditorId, 0, nullptr);
}

// Needs m_resourceEditor set by Open. The window in m_editor comes from that editor, which is why
// Close never deletes m_editor itself.
bool PDoc::OpenResource(const RECT& rect, HWND page, HWND propertiesPage, HWND toolsPage)
{
    SFilePath file;
    if (!OpenForReading(m_path, &file))
        return false;
    m_editor = m_resourceEditor->Create(rect, page, kEditorId, propertiesPage, toolsPage);
    if (!m_editor)
        return false;
    m_resourceEditor->LoadPictures(PictureModule());
    // The read comes before the window reports changes: loading is no edit.
    m_editor->SetNotifyParent(false);
    // The result is kept rather than returned at once, so that notification is switched on again
    // after a failed load too.
    bool loaded = m_resourceEditor->Load(&file, m_path.GetBuffer());
    m_editor->SetNotifyParent(true);
    return loaded;
}

bool PDoc::CanSave() const
{
    if (m_kind == -1 || m_placeholder)
        return false;
    return m_kind != DOC_SOUND && m_kind != DOC_BINARY;
}

bool PDoc::Save()
{
    if (m_path.IsEmpty() || !CanSave())
        return false;
    return SaveTo(m_path.GetBuffer());
}

// At most one of the three editor pointers is set, so their order does not matter. With none set,
// written stays false and the output is discarded.
bool PDoc::SaveTo(const char* path)
{
    SFileSave out(path);
    if (!out.IsOpen())
        return false;
    bool written = false;
    if (m_textEditor)
        written = m_textEditor->SaveFile(&out, path);
    else if (m_tableEditor)
        written = m_tableEditor->SaveFile(&out, true, true, 0);
    else if (m_resourceEditor)
        written = m_resourceEditor->Save(&out, path);
    if (!written) {
        out.Discard();
        return false;
    }
    // The save counts as done only if the commit works as well, not merely the writing.
    return out.Commit();
}

// Safe to call repeatedly: the pointers are nulled, so a second call finds nothing and answers
// false. A half-opened document with an editor answers true.
bool PDoc::Close()
{
    bool wasOpen = m_kind != -1 || m_editor;
    // The window is destroyed while its C++ object still exists. m_editor only aliases an object
    // that one of the deletes below frees.
    if (m_editor)
        m_editor->Destroy();
    delete m_tableEditor;
    delete m_textEditor;
    delete m_binaryViewer;
    delete m_soundNotice;
    delete m_player;
    delete m_resourceEditor;
    m_resourceEditor = nullptr;
    m_tableEditor = nullptr;
    m_textEditor = nullptr;
    m_binaryViewer = nullptr;
    m_soundNotice = nullptr;
    m_player = nullptr;
    m_editor = nullptr;
    m_placeholder = false;
    m_kind = -1;
    m_path = "";
    m_title = "";
    // The parse pointers are dropped, not deleted, as the document does not own them. The delivery
    // count and the picture module survive for the next Open.
    m_parseSource = nullptr;
    m_parseApp = nullptr;
    return wasOpen;
}

void PDoc::Rename(const SString& path, const SString& title)
{
    if (m_kind == -1)
        return;
    m_path = path;
    // The visual document keeps the fixed title that Open gave it, and only its path changes.
    if (m_kind != DOC_VISUAL)
        m_title = title;
}

HINSTANCE PDoc::PictureModule() const
{
    return m_pictureModule ? m_pictureModule : GetModuleHandleA(nullptr);
}

void PDoc::Activate(bool shown)
{
    if (m_resourceEditor)
        m_resourceEditor->Activate(shown);
    SPanelCtrl* panel = m_textEditor ? m_textEditor->GetPanel() : nullptr;
    // SW_SHOWNA shows the panel without activating it, so the focus stays where it is.
    if (panel && panel->GetHandle())
        panel->ShowWindow(shown ? SW_SHOWNA : SW_HIDE);
    if (shown)
        SetCaretTextDue(true);
}

PVisual* PDoc::GetVisual() const
{
    // The kind test makes the cast valid, since other resource kinds share m_resourceEditor. While
    // Open is still running m_kind is -1 and the answer is null.
    if (m_kind != DOC_VISUAL || !m_resourceEditor)
        return nullptr;
    return static_cast<PVisualDocument*>(m_resourceEditor)->GetVisual();
}

// Guards each call into the source maker. A plain text document also has m_textEditor but was not
// made by the maker, and a source in the hex viewer has none; both give false.
bool PDoc::IsSourceEditor() const
{
    return m_kind == DOC_SOURCE && m_textEditor && g_sourceEditorMaker;
}

void PDoc::ApplyPreferences(PPreference* preferences)
{
    if (IsSourceEditor() && preferences)
        g_sourceEditorMaker->ApplyPreferences(m_textEditor, preferences);
    if (m_resourceEditor && preferences)
        m_resourceEditor->ApplyPreferences(preferences);
}

void PDoc::SetCaretTextDue(bool due)
{
    if (IsSourceEditor())
        g_sourceEditorMaker->SetCaretTextDue(m_textEditor, due);
}

bool PDoc::ClosePopups()
{
    if (IsSourceEditor())
        g_sourceEditorMaker->ClosePopups(m_textEditor);
    return m_kind != -1;
}

void PDoc::ToggleBreakpoint()
{
    if (IsSourceEditor())
        g_sourceEditorMaker->ToggleBreakpoint(m_textEditor);
}

void PDoc::SetParseData(PSource* source, PApp* app)
{
    if (m_kind != DOC_SOURCE)
        return;
    // Recorded and counted even if the source is shown in the hex viewer. The parse that Open
    // hands to a new editor bypasses these fields.
    m_parseSource = source;
    m_parseApp = app;
    m_parseDeliveries++;
    if (IsSourceEditor())
        g_sourceEditorMaker->SetParseData(m_textEditor, source, app);
}

// Runs an Edit command only if the editor's mask allows it: Paste passes 0x8 with OnPaste, and
// nothing happens while that bit is off or no editor exists.
void PDoc::Command(DWORD bit, void (SWnd::*operation)())
{
    if (!m_editor || !m_editor->IsCommandKeyEnabled(bit))
        return;
    (m_editor->*operation)();
}
