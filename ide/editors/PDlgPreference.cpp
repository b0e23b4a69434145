/*
 * Copies seven preference flags into check boxes when the dialog starts and back again when it is
 * confirmed. FlagOf and kBoxNames tie box and flag together by index, so the loops in both
 * directions need no code per option. Without a host there are no preferences, and the boxes are
 * neither set nor read.
 */
#include "PDlgPreference.h"

#include "IdeHost.h"
#include "PModuleControls.h"
#include "PPreference.h"
#include "SButtonCtrl.h"
#include "SdkMessages.h"

namespace {

// The order is shared with FlagOf: index i must mean the same option in both. A new box needs an
// entry in each and a larger BOX_COUNT.
const char* const kBoxNames[] = {"GEN_GETSTARTEDBOX", "CODE_AUTOCOLOR", "CODE_AUTOINDENT", "CODE_AUTOSYNTAX",
                                 "CODE_AUTOLIST",     "DLG_GRID",       "DLG_SNAP"};
const int kClearRecentsId = 4;

}  // namespace

PDlgPreference::PDlgPreference(IdeHost* host)
    : m_host(host), m_preferences(host ? host->GetPreferences() : nullptr), m_boxes{}, m_clearRecents(nullptr)
{
}

PDlgPreference::~PDlgPreference()
{
    Destroy();
}

bool PDlgPreference::Create(SFile* dialogFile, HWND owner)
{
    return CreateFromFile(dialogFile, nullptr, owner, nullptr, true, 0, this, nullptr, nullptr, false);
}

bool* PDlgPreference::FlagOf(int box) const
{
    if (!m_preferences)
        return nullptr;
    bool* flags[BOX_COUNT] = {&m_preferences->getStartedBox, &m_preferences->autoColor,
                              &m_preferences->autoIndent,    &m_preferences->autoSyntax,
                              &m_preferences->autoList,      &m_preferences->grid,
                              &m_preferences->snap};
    // Null for an index out of range or without preferences; both loops skip such a box.
    return box >= 0 && box < BOX_COUNT ? flags[box] : nullptr;
}

void PDlgPreference::FindControls()
{
    for (int i = 0; i < BOX_COUNT; i++)
        m_boxes[i] = static_cast<SCheckCtrl*>(GetControlByName(kBoxNames[i]));
    m_clearRecents = GetControlById(kClearRecentsId);
}

void PDlgPreference::ShowPreferences()
{
    for (int i = 0; i < BOX_COUNT; i++) {
        bool* flag = FlagOf(i);
        // A box that the dialog file lacks is skipped, and its preference keeps its value.
        if (m_boxes[i] && flag)
            m_boxes[i]->SetCheck(*flag ? 1 : 0);
    }
}

void PDlgPreference::StorePreferences()
{
    for (int i = 0; i < BOX_COUNT; i++) {
        bool* flag = FlagOf(i);
        if (m_boxes[i] && flag)
            *flag = m_boxes[i]->IsChecked();
    }
    // Module files may have come or changed since they were read: the
    // dialog editors take them anew once none of them draws with the old.
    PModuleControls::Refresh();
    // Comes after the flags are written, so that the open documents are given the new values.
    if (m_host)
        m_host->ApplyPreferencesToDocs(true);
}

LRESULT PDlgPreference::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case SWM_MODAL_START:
        SetText("Preferences");
        // The lookup must come first, since ShowPreferences writes through the pointers it finds.
        FindControls();
        ShowPreferences();
        break;
    case SWM_MODAL_ENTER:
        StorePreferences();
        break;
    case SCM_BUTTON + 1:
        if (m_host && wParam && reinterpret_cast<SWnd*>(wParam) == m_clearRecents)
            m_host->ClearRecentFiles();
        break;
    default:
        break;
    }
    return SDialog::OnMessage(msg, wParam, lParam);
}
