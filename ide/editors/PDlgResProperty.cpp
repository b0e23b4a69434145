/*
 * Edits the two keyword lists of one project resource in a small window built by code. RunFor
 * shows the whole order: create the window, load the lists into the two text boxes, run it, and
 * store only after OK. The lists pass through PDlgVersion's conversions on the way in and out, so
 * the boxes show lines while the resource holds the stored form. The resource is looked up by name
 * again when storing, and added if the project has none yet.
 */
#include "PDlgResProperty.h"

#include "PDlgVersion.h"
#include "PProject.h"
#include "SdkMessages.h"

namespace {

const int kClientWidth = 410, kClientHeight = 170;

// Gives the first resource of that name, or null when there is none or when project or name is
// null. The result is the project's own object, so writing through it changes the project.
PProjectResource* FindResource(PProject* project, const char* name)
{
    for (int i = 0; project && name && i < project->GetResourceCount(); i++) {
        if (project->GetResource(i)->name == name)
            return project->GetResource(i);
    }
    return nullptr;
}

void ShowKeywords(SVersettaCtrl& box, const SString& keywords)
{
    box.NewDocument();
    box.InsertText(TextOf(PDlgVersion::LinesFromKeywords(keywords)));
    // Puts the selection back to the start, so the box does not open with the caret behind the
    // inserted text.
    box.SetSelection(0, 0, 0, 0);
}

}  // namespace

PDlgResProperty::PDlgResProperty(PProject* project) : m_project(project) {}

PDlgResProperty::~PDlgResProperty()
{
    // The two text boxes go before the window that holds them.
    m_keys.Destroy();
    m_notKeys.Destroy();
    Destroy();
}

bool PDlgResProperty::CreateWindowFor(HWND owner)
{
    RECT box = {0, 0, kClientWidth, kClientHeight};
    return Create(WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU, "", 0, &box, owner, nullptr, 0, nullptr);
}

void PDlgResProperty::OnCreated()
{
    SetText("Resource Properties");
    SetClientSize(kClientWidth, kClientHeight);
    Center(true);
    DWORD style = WS_CHILD | WS_VISIBLE;
    RECT keysLabel = {10, 10, 200, 35}, notKeysLabel = {210, 10, 400, 35};
    m_keysLabel.Create("Version keywords:", style, 0, &keysLabel, GetHandle(), 0);
    m_notKeysLabel.Create("Version keywords: (excluded)", style, 0, &notKeysLabel, GetHandle(), 0);
    RECT keys = {10, 35, 200, 115}, notKeys = {210, 35, 400, 115};
    m_keys.CreateChild(style | WS_TABSTOP, WS_EX_STATICEDGE, &keys, GetHandle(), ID_KEYS);
    m_notKeys.CreateChild(style | WS_TABSTOP, WS_EX_STATICEDGE, &notKeys, GetHandle(), ID_NOTKEYS);
    m_keys.NewDocument();
    m_notKeys.NewDocument();
    RECT ok = {215, 135, 305, 160}, cancel = {310, 135, 400, 160};
    m_ok.Create("OK", style | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, &ok, GetHandle(), ID_OK);
    m_cancel.Create("Cancel", style | WS_TABSTOP, 0, &cancel, GetHandle(), ID_CANCEL);
}

void PDlgResProperty::RunFor(PProject* project, HWND owner, const char* name)
{
    PDlgResProperty window(project);
    if (!window.CreateWindowFor(owner))
        return;
    // Loading needs the window, because the keywords go straight into its text boxes.
    window.LoadResource(name);
    if (window.Run() == 0)
        window.StoreResource(name);
}

void PDlgResProperty::LoadResource(const char* name)
{
    PProjectResource* resource = FindResource(m_project, name);
    // A name the project does not know yet shows two empty lists; an OK then adds the resource in
    // StoreResource.
    ShowKeywords(m_keys, resource ? resource->keys : SString(""));
    ShowKeywords(m_notKeys, resource ? resource->notKeys : SString(""));
}

// Both lists follow the one keyword rule of the versions: what a build
// compares them with are identifiers.
void PDlgResProperty::StoreResource(const char* name)
{
    if (!m_project || !name)
        return;
    PProjectResource* resource = FindResource(m_project, name);
    if (!resource) {
        int index = m_project->AddResource(name);
        // A negative index means that the resource could not be added, and nothing is stored.
        resource = index >= 0 ? m_project->GetResource(index) : nullptr;
    }
    if (!resource)
        return;
    resource->keys = PDlgVersion::KeywordsFromLines(m_keys.GetAllText());
    resource->notKeys = PDlgVersion::KeywordsFromLines(m_notKeys.GetAllText());
    // Set on each store, also when the keywords are the same as before.
    m_project->SetModified(true);
}

LRESULT PDlgResProperty::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case SWM_CREATED:
        OnCreated();
        break;
    case SWM_MODAL_ENTER:
        // Keywords stand one per line, so Enter inside a box has to stay with the box. Answering
        // here keeps the message from the base class; with the focus elsewhere it goes on to it.
        if (m_keys.HasFocus() || m_notKeys.HasFocus())
            return -1;
        break;
    case SCM_BUTTON + 1: {
        SWnd* button = reinterpret_cast<SWnd*>(wParam);
        if (button == &m_ok)
            EndModalOk();
        else if (button == &m_cancel)
            EndModalCancel();
        break;
    }
    default:
        break;
    }
    return SWnd::OnMessage(msg, wParam, lParam);
}
