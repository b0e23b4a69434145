/*
 * Runs the dialog that edits a project's build versions one at a time. FillVersions fills the list
 * and calls ShowVersion, which copies the chosen version into the controls; StoreVersion copies
 * the controls back into the project. They share m_shown, an index into the project's versions and
 * not a list position, with -1 for none, and m_shownName, the last accepted name. StoreVersion
 * must run before another version is shown or the window closes, since typed text lives only in
 * the controls until then.
 */
#include "PDlgVersion.h"

#include "NameRules.h"
#include "PProject.h"
#include "SButtonCtrl.h"
#include "SComboCtrl.h"
#include "SStringParser.h"
#include "SVersettaCtrl.h"
#include "SdkMessages.h"

namespace {

// The five test boxes in the order of their bits 1, 2, 4, 8 and 16.
const char* const kVerifyNames[5] = {"CHECK_VERIFYTHIS", "CHECK_VERIFYOBJ", "CHECK_VERIFYFILE",
                                     "CHECK_VERIFYRES", "CHECK_VERIFYINDEX"};

// This helper and those down to SetTextOf take a null control, so callers need not check: a null
// one is skipped when written and reads as unchecked or empty.
void SetChecked(SCheckCtrl* box, bool on)
{
    if (box)
        box->SetCheck(on ? 1 : 0);
}

bool IsChecked(const SCheckCtrl* box)
{
    return box && box->IsChecked();
}

void SetRadio(SRadioCtrl* radio, bool on)
{
    if (radio)
        radio->SendMessage(BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

void EnableOne(SWnd* window, bool enable)
{
    if (window)
        window->Enable(enable);
}

SString TextOfWindow(const SWnd* window)
{
    return window ? window->GetText() : SString("");
}

void SetTextOf(SWnd* window, const SString& text)
{
    if (window)
        window->SetText(TextOf(text));
}

// Compares field by field. A field that the dialog learns to edit must be added here too, or a
// change to it alone would not mark the project as modified.
bool SameVersion(const PProjectVersion& a, const PProjectVersion& b)
{
    return a.name == b.name && a.type == b.type && a.compress == b.compress && a.keywords == b.keywords &&
           a.commandLine == b.commandLine && a.verify == b.verify && a.setupFolder == b.setupFolder &&
           a.setupStartMenu == b.setupStartMenu && a.setupDesktop == b.setupDesktop && a.pokName == b.pokName &&
           a.pokControl == b.pokControl;
}

}  // namespace

PDlgVersion::PDlgVersion(PProject* project)
    : m_project(project), m_version(nullptr), m_default(nullptr), m_name(nullptr), m_exe(nullptr), m_pok(nullptr),
      m_compress(nullptr), m_keywords(nullptr), m_commandLine(nullptr), m_verify{}, m_setupFolder(nullptr),
      m_setupStartMenu(nullptr), m_setupDesktop(nullptr), m_pokName(nullptr), m_pokControl(nullptr), m_shown(-1)
{
}

PDlgVersion::~PDlgVersion()
{
    // Destroyed here, while the object is still a PDlgVersion, so that a virtual call made
    // meanwhile still lands in this class.
    Destroy();
}

bool PDlgVersion::Create(SFile* dialogFile, HWND owner)
{
    return CreateFromFile(dialogFile, nullptr, owner, nullptr, true, 0, this, nullptr, nullptr, false);
}

// The lines "A", "", "B C" and " D " give "A|D": the empty line and the one with an inner blank
// are no identifiers, and trimming comes before that test.
SString PDlgVersion::KeywordsFromLines(const SString& text)
{
    SString joined;
    SString rest = text;
    // CR LF must be replaced first; the other way round each pair would become two line feeds.
    rest.Replace("\r\n", "\n");
    rest.ReplaceChar('\r', '\n');
    SStringParser lines;
    lines.SetAndParse(TextOf(rest), "\n", 0, 0);
    for (int i = 0; i < lines.GetCount(); i++) {
        SString line = lines.Get(i);
        line.Trim();
        if (!IsIdentifier(TextOf(line)))
            continue;
        if (!joined.IsEmpty())
            joined += "|";
        joined += line;
    }
    return joined;
}

// KeywordsFromLines turns the result back into the list, because the empty line that may follow
// the last CR LF is dropped there.
SString PDlgVersion::LinesFromKeywords(const SString& keywords)
{
    SString lines;
    SStringParser parser;
    parser.SetAndParse(TextOf(keywords), "|", 0, '"');
    for (int i = 0; i < parser.GetCount(); i++)
        lines += parser.Get(i) + "\r\n";
    return lines;
}

// Null is refused but the empty text is accepted, so a version may have no setup folder.
bool PDlgVersion::IsSetupFolder(const char* folder)
{
    if (!folder)
        return false;
    if (!*folder)
        return true;
    if (folder[0] == '\\' || folder[0] == '/')
        return false;
    SStringParser parts;
    parts.SetAndParse(folder, "\\", 0, 0);
    for (int i = 0; i < parts.GetCount(); i++) {
        SString part = parts.Get(i);
        // One trailing separator is allowed: if "Tools\Bin\" yields an empty last part, that part
        // is skipped. "Tools\..\Bin" fails at its second part.
        bool lastEmpty = i == parts.GetCount() - 1 && part.IsEmpty();
        if (lastEmpty)
            continue;
        if (part == "." || part == ".." || !IsValidFileName(TextOf(part)))
            return false;
    }
    return true;
}

// Must run before FillVersions, which does nothing while m_version is null. The casts are
// unchecked, so a control of the dialog file must have the class expected for its name here.
void PDlgVersion::FindControls()
{
    m_version = static_cast<SComboCtrl*>(GetControlByName("CB_VERSION"));
    m_default = static_cast<SCheckCtrl*>(GetControlByName("CHECK_DEFAULT"));
    m_name = GetControlByName("EDIT_NAME");
    m_exe = static_cast<SRadioCtrl*>(GetControlByName("RADIO_EXE"));
    m_pok = static_cast<SRadioCtrl*>(GetControlByName("RADIO_POK"));
    m_compress = static_cast<SCheckCtrl*>(GetControlByName("CHECK_COMPRESS"));
    m_keywords = static_cast<SVersettaCtrl*>(GetControlByName("KEYWORDS"));
    m_commandLine = GetControlByName("EDIT_CMDLINE");
    for (int i = 0; i < 5; i++)
        m_verify[i] = static_cast<SCheckCtrl*>(GetControlByName(kVerifyNames[i]));
    m_setupFolder = GetControlByName("EDIT_SETUPDIR");
    m_setupStartMenu = static_cast<SCheckCtrl*>(GetControlByName("CHECK_SETUPSM"));
    m_setupDesktop = static_cast<SCheckCtrl*>(GetControlByName("CHECK_SETUPDESKTOP"));
    m_pokName = GetControlByName("EDIT_POKNAME");
    m_pokControl = static_cast<SCheckCtrl*>(GetControlByName("CHECK_POKCTRL"));
}

void PDlgVersion::FillVersions()
{
    // Cleared first, since the old index may mean another version after one was added or removed;
    // with -1 StoreVersion writes nothing.
    m_shown = -1;
    m_shownName = "";
    if (!m_version || !m_project)
        return;
    m_version->ResetContent();
    for (int i = 0; i < m_project->GetVersionCount(); i++)
        m_version->InsertItem(-1, TextOf(m_project->GetVersion(i)->name));
    for (int i = 0; i < m_version->GetCount(); i++) {
        if (m_version->GetItemText(i) == m_project->defaultVersion)
            m_version->SetCurSel(i);
    }
    ShowVersion();
}

void PDlgVersion::EnableVersionControls(bool enable)
{
    SWnd* controls[] = {m_default, m_name, m_exe, m_pok, m_compress, m_keywords, m_commandLine,
                        m_verify[0], m_verify[1], m_verify[2], m_verify[3], m_verify[4],
                        m_setupFolder, m_setupStartMenu, m_setupDesktop, m_pokName, m_pokControl};
    for (SWnd* control : controls)
        EnableOne(control, enable);
}

// Setup options belong to executables, the two others to modules. EnableVersionControls(true)
// switches both groups on, so this has to come after it.
void PDlgVersion::EnableTypeControls()
{
    bool exe = m_exe && m_exe->IsChecked();
    EnableOne(m_setupFolder, exe);
    EnableOne(m_setupStartMenu, exe);
    EnableOne(m_setupDesktop, exe);
    EnableOne(m_pokName, !exe);
    EnableOne(m_pokControl, !exe);
}

void PDlgVersion::ShowVersion()
{
    if (!m_version || !m_project)
        return;
    // Looked up by the name in the list, which gives the project's index; the list position is not
    // used as one.
    m_shown = m_version->GetCurSel() < 0 ? -1 : m_project->FindVersion(TextOf(m_version->GetSelectedText()));
    // Without a version the controls are disabled and m_shown stays negative, which keeps
    // StoreVersion from writing the emptied boxes anywhere.
    if (m_shown < 0) {
        SetChecked(m_default, false);
        SetTextOf(m_name, "");
        if (m_keywords)
            m_keywords->NewDocument();
        EnableVersionControls(false);
        return;
    }
    EnableVersionControls(true);
    const PProjectVersion* v = m_project->GetVersion(m_shown);
    m_shownName = v->name;
    SetTextOf(m_name, v->name);
    SetChecked(m_default, v->name == m_project->defaultVersion);
    // Each radio button is given its own state explicitly. Any type other than VERSION_MODULE is
    // shown as an executable.
    SetRadio(m_pok, v->type == VERSION_MODULE);
    SetRadio(m_exe, v->type != VERSION_MODULE);
    SetChecked(m_compress, v->compress);
    if (m_keywords) {
        m_keywords->NewDocument();
        SString lines = LinesFromKeywords(v->keywords);
        m_keywords->InsertText(TextOf(lines));
        m_keywords->SetSelection(0, 0, 0, 0);
        m_keywords->Redraw();
    }
    SetTextOf(m_commandLine, v->commandLine);
    // Box i stands for bit 1 << i: a verify of 5 checks boxes 0 and 2, as 5 = 1 + 4. StoreVersion
    // builds the number the same way.
    for (int i = 0; i < 5; i++)
        SetChecked(m_verify[i], (v->verify & (1u << i)) != 0);
    SetTextOf(m_setupFolder, v->setupFolder);
    SetChecked(m_setupStartMenu, v->setupStartMenu);
    SetChecked(m_setupDesktop, v->setupDesktop);
    SetTextOf(m_pokName, v->pokName);
    SetChecked(m_pokControl, v->pokControl);
    EnableTypeControls();
}

// Writes the controls into the version at m_shown, not into the one now selected in the list. Each
// refused value leaves the stored one in place while the other fields are still taken.
void PDlgVersion::StoreVersion()
{
    if (!m_project || m_shown < 0 || m_shown >= m_project->GetVersionCount())
        return;
    PProjectVersion* v = m_project->GetVersion(m_shown);
    // Copies, not references: the version and the default name are changed in place below and
    // compared with these at the end.
    const PProjectVersion before = *v;
    const SString defaultBefore = m_project->defaultVersion;
    SString typed = TextOfWindow(m_name);
    int other = m_project->FindVersion(TextOf(typed));
    // Finding the shown version itself is no clash, so an unchanged name passes.
    bool taken = other >= 0 && other != m_shown;
    if (IsIdentifier(TextOf(typed)) && !taken)
        m_shownName = typed;
    if (typed != m_shownName) {
        // The name stays as it was: the box and the list show it again.
        SetTextOf(m_name, m_shownName);
        if (m_version && m_version->GetCurSel() >= 0)
            m_version->SetItemText(m_version->GetCurSel(), TextOf(m_shownName));
    }
    // The default is kept by name and has to follow a rename. This must come before v->name is
    // overwritten, as the old name is what is compared.
    if (v->name == m_project->defaultVersion)
        m_project->defaultVersion = m_shownName;
    v->name = m_shownName;
    // A checked box makes this version the default; an unchecked one takes nothing away here.
    if (IsChecked(m_default))
        m_project->defaultVersion = m_shownName;
    v->type = m_exe && m_exe->IsChecked() ? VERSION_EXECUTABLE : VERSION_MODULE;
    v->compress = IsChecked(m_compress);
    // Without the keyword control the stored list is kept, not emptied.
    if (m_keywords)
        v->keywords = KeywordsFromLines(m_keywords->GetAllText());
    v->commandLine = TextOfWindow(m_commandLine);
    v->verify = 0;
    for (int i = 0; i < 5; i++)
        v->verify |= IsChecked(m_verify[i]) ? (1u << i) : 0u;
    SString folder = TextOfWindow(m_setupFolder);
    // A refused folder is remembered for GetRefusedSetupFolder, and the box goes back to the
    // stored one. A later accepted folder does not clear that memory.
    if (IsSetupFolder(TextOf(folder))) {
        v->setupFolder = folder;
    } else {
        m_refusedSetupFolder = folder;
        SetTextOf(m_setupFolder, v->setupFolder);
    }
    v->setupStartMenu = IsChecked(m_setupStartMenu);
    v->setupDesktop = IsChecked(m_setupDesktop);
    SString pokName = TextOfWindow(m_pokName);
    // Empty is allowed here, unlike for the version's own name.
    if (pokName.IsEmpty() || IsIdentifier(TextOf(pokName)))
        v->pokName = pokName;
    else
        SetTextOf(m_pokName, v->pokName);
    v->pokControl = IsChecked(m_pokControl);
    // Only a change marks the project: looking at a version is no edit.
    if (!SameVersion(before, *v) || defaultBefore != m_project->defaultVersion)
        m_project->SetModified(true);
}

void PDlgVersion::OnButton(SWnd* button)
{
    SString name = GetControlName(button);
    if (name == "BTN_CLOSE") {
        StoreVersion();
        EndModalOk();
    } else if (name == "BTN_NEW" && m_project) {
        // The shown version is stored before FillVersions refills the controls. The new version is
        // made the default, and that is how FillVersions comes to select it.
        StoreVersion();
        m_project->defaultVersion = m_project->AddVersion("");
        m_project->SetModified(true);
        FillVersions();
    } else if (name == "BTN_DELETE" && m_project && m_shown >= 0) {
        // No StoreVersion first: the edits in the controls belong to the version being removed.
        m_project->RemoveVersion(TextOf(m_project->GetVersion(m_shown)->name));
        m_project->SetModified(true);
        FillVersions();
    }
}

void PDlgVersion::OnDefaultChecked()
{
    if (m_shown < 0 || !m_project || !m_default)
        return;
    // The mark cannot be taken off, only moved by checking the box in another version, so the user
    // cannot leave the project without a default.
    if (m_default->IsChecked())
        m_project->defaultVersion = m_project->GetVersion(m_shown)->name;
    else
        m_default->SetCheck(1);
}

// Keeps the list's label in step while the user types. Text that is no identifier, such as a
// half-typed or emptied name, leaves the label alone; the project's name changes only in
// StoreVersion.
void PDlgVersion::OnNameChanged()
{
    SString typed = TextOfWindow(m_name);
    if (!m_version || m_version->GetCurSel() < 0 || !IsIdentifier(TextOf(typed)))
        return;
    m_version->SetItemText(m_version->GetCurSel(), TextOf(typed));
}

LRESULT PDlgVersion::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    SWnd* sender = reinterpret_cast<SWnd*>(wParam);
    switch (msg) {
    case SWM_MODAL_START:
        FindControls();
        FillVersions();
        break;
    case SWM_MODAL_ENTER:
        // With the focus in the keyword box, where a line end separates keywords, Enter neither
        // stores nor reaches SDialog.
        if (m_keywords && m_keywords->HasFocus())
            return -1;
        StoreVersion();
        break;
    case SWM_MODAL_ESCAPE:
        // Escape stores as well, then goes on to SDialog below.
        StoreVersion();
        break;
    case SCM_BUTTON + 1:
        OnButton(sender);
        break;
    case SCM_CHECK + 1:
        if (sender && sender == m_default)
            OnDefaultChecked();
        break;
    case SCM_COMBO + 1:
        if (sender && sender == m_version) {
            // The list has already moved on, but m_shown still means the version being left.
            // Storing must come first, as ShowVersion replaces both m_shown and the controls'
            // contents.
            StoreVersion();
            ShowVersion();
        }
        break;
    case SCM_EDIT + 1:
        if (sender && sender == m_name)
            OnNameChanged();
        break;
    case SCM_RADIO + 1:
        EnableTypeControls();
        break;
    default:
        break;
    }
    return SDialog::OnMessage(msg, wParam, lParam);
}
