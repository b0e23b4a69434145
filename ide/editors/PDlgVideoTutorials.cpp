/*
 * Shows a list of video tutorials in two families and opens the chosen one in a browser control.
 * When the dialog is loaded, LoadIndex fetches an INI text and ReadIndex sorts it into m_titles
 * and m_videos, which run in parallel: one index means one tutorial in both. FillList shows the
 * titles of the family picked by the radio buttons, and ShowTutorial turns the list position into
 * an address. The service addresses and the single window are kept in globals, so the addresses
 * have to be set before the window is created.
 */
#include "PDlgVideoTutorials.h"

#include <cstdlib>
#include <cstring>

#include "DialogBuilder.h"
#include "SBrowserCtrl.h"
#include "SButtonCtrl.h"
#include "SComboCtrl.h"
#include "SFileMem.h"
#include "SIni.h"
#include "SdkMessages.h"

namespace {

// The index is small text; anything longer is refused unread.
const size_t kMaxIndexBytes = 1024 * 1024;

SString g_indexUrl;
SString g_playerUrl;
PDlgVideoTutorials* g_single = nullptr;

bool IsHttps(const char* url)
{
    return url && _strnicmp(url, "https://", 8) == 0 && url[8] != 0;
}

// Every byte other than a letter, a digit, "-", "_" and "." as %XX.
SString UrlEncoded(const SString& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    SString out;
    for (int i = 0; i < text.GetLength(); i++) {
        // Unsigned, because a plain char may be negative above 127 and would then give a wrong
        // index into kHex. A blank, 0x20, becomes "%20": 0x20 >> 4 is 2 and 0x20 & 15 is 0.
        unsigned char c = static_cast<unsigned char>(text.GetAt(i));
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '_' || c == '.';
        if (plain) {
            out += char(c);
            continue;
        }
        out += '%';
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
    return out;
}

}  // namespace

PDlgVideoTutorials::PDlgVideoTutorials(IdeHost* host)
    : m_host(host), m_list(nullptr), m_browser(nullptr), m_expert(nullptr), m_visual(nullptr)
{
}

PDlgVideoTutorials::~PDlgVideoTutorials()
{
    // Cleared before the window goes, so GetSingle does not hand out an object being destroyed. A
    // window that was never the single one leaves the pointer alone.
    if (g_single == this)
        g_single = nullptr;
    Destroy();
}

void PDlgVideoTutorials::SetServiceAddresses(const char* indexUrl, const char* playerUrl)
{
    g_indexUrl = indexUrl ? indexUrl : "";
    // A player address that is not https is stored as empty, and GetTutorialAddress then has no
    // page for any position.
    g_playerUrl = IsHttps(playerUrl) ? playerUrl : "";
}

bool PDlgVideoTutorials::Create(SFile* dialogFile)
{
    return CreateFromFile(dialogFile, nullptr, nullptr, nullptr, false, 0, this, nullptr, nullptr, false);
}

PDlgVideoTutorials* PDlgVideoTutorials::GetSingle()
{
    return g_single;
}

void PDlgVideoTutorials::DeleteSingle()
{
    delete g_single;
    g_single = nullptr;
}

// A window that is open is returned as it is, and both arguments are ignored. One that was closed
// or hidden is deleted and built anew.
PDlgVideoTutorials* PDlgVideoTutorials::ShowSingle(IdeHost* host, HINSTANCE resourceModule)
{
    if (g_single && g_single->GetHandle() && g_single->IsVisible())
        return g_single;
    DeleteSingle();
    SFileMem dialogFile;
    HINSTANCE module = resourceModule ? resourceModule : GetModuleHandleA(nullptr);
    if (!dialogFile.LoadResource("BINARY", 147, module))
        return nullptr;
    dialogFile.Begin();
    PDlgVideoTutorials* window = new PDlgVideoTutorials(host);
    if (!window->Create(&dialogFile)) {
        delete window;
        return nullptr;
    }
    // Set only after Create succeeded, so a window that failed to build is never the single one;
    // during Create GetSingle still returns null.
    g_single = window;
    return window;
}

void PDlgVideoTutorials::LoadIndex()
{
    // Empties the lists first, so a missing address or a failed read leaves no titles of an
    // earlier index.
    ReadIndex("");
    if (g_indexUrl.IsEmpty())
        return;
    SString text = m_network.ReadUrlText(TextOf(g_indexUrl), kMaxIndexBytes);
    if (!text.IsEmpty())
        ReadIndex(TextOf(text));
}

// The lists are emptied even when the text is null, empty or unreadable. Sections are named "0" to
// count - 1, and a Mode other than "1" puts the tutorial in the expert family.
void PDlgVideoTutorials::ReadIndex(const char* text)
{
    for (int family = 0; family < 2; family++) {
        m_titles[family].Free();
        m_videos[family].Free();
    }
    SIni ini;
    if (!text || !*text || !ini.SetText(text))
        return;
    // A missing or non-numeric count reads as 0, and with 0 or a negative number the loop does not
    // run.
    long count = atol(TextOf(ini.GetString("main", "count")));
    if (count > kMaxTutorials)
        count = kMaxTutorials;
    for (long i = 0; i < count; i++) {
        SString section;
        section.Format("%ld", i);
        int family = ini.GetString(TextOf(section), "Mode") == "1" ? 1 : 0;
        SString title = ini.GetString(TextOf(section), "Title");
        SString video = ini.GetString(TextOf(section), "Name");
        if (video.IsEmpty())
            continue;  // no video to show
        // After its equals: two tutorials of one title keep their order.
        int at = 0;
        // Finds the place by byte order, so capitals sort before small letters. With "A" and "B"
        // present, another "A" passes the first and stops at "B", so it goes in at 1.
        while (at < m_titles[family].GetCount() && strcmp(TextOf(m_titles[family].Get(at)), TextOf(title)) <= 0)
            at++;
        // Both inserts need the same index, or titles would open other tutorials' videos.
        m_titles[family].Insert(TextOf(title), at);
        m_videos[family].Insert(TextOf(video), at);
    }
}

int PDlgVideoTutorials::ShownFamily() const
{
    return m_visual && m_visual->IsChecked() ? FAMILY_VISUAL : FAMILY_EXPERT;
}

void PDlgVideoTutorials::FillList()
{
    if (!m_list)
        return;
    m_list->ResetContent();
    // This entry shifts the list by one against the arrays: position 1 is index 0 of m_videos.
    // GetTutorialAddress relies on it.
    m_list->InsertItem(-1, "...");
    const SStringArray& titles = GetTitles(ShownFamily());
    for (int i = 0; i < titles.GetCount(); i++)
        m_list->InsertItem(-1, TextOf(titles.Get(i)));
    m_list->SetCurSel(0);
}

SString PDlgVideoTutorials::GetTutorialAddress(int position) const
{
    const SStringArray& videos = GetVideos(ShownFamily());
    if (position < 1 || position > videos.GetCount() || g_playerUrl.IsEmpty())
        return SString("");
    return g_playerUrl + UrlEncoded(videos.Get(position - 1));
}

// The page is the service's own player, opened by its https address: no
// local page embedding a plug-in with script access is written.
void PDlgVideoTutorials::ShowTutorial()
{
    // Without a list the position is -1, which gives no address. That and choosing "..." leave the
    // browser's page as it was.
    SString address = GetTutorialAddress(m_list ? m_list->GetCurSel() : -1);
    if (address.IsEmpty())
        return;
    m_shownAddress = address;
    if (m_browser)
        m_browser->Navigate(TextOf(address), nullptr);
}

LRESULT PDlgVideoTutorials::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case SWM_DIALOGLOADED:
        m_list = static_cast<SComboCtrl*>(GetControlByName("CB_TUTORIALS"));
        m_browser = static_cast<SBrowserCtrl*>(GetControlByName("BROWSER"));
        m_expert = static_cast<SRadioCtrl*>(GetControlByName("RADIO_EXPERT"));
        m_visual = static_cast<SRadioCtrl*>(GetControlByName("RADIO_VCG"));
        // The controls are looked up first, since FillList returns at once without m_list, and the
        // index is read before the list is filled from it.
        LoadIndex();
        FillList();
        break;
    case SCM_COMBO + 1:
        if (wParam && reinterpret_cast<SWnd*>(wParam) == m_list)
            ShowTutorial();
        break;
    case SCM_RADIO + 1:
        FillList();
        break;
    default:
        break;
    }
    return SDialog::OnMessage(msg, wParam, lParam);
}
