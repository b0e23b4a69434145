// PDlgVideoTutorials: the modeless window that lists the video tutorials of
// the vendor's web service, by family, and shows the chosen one in its
// browser. Without the service's addresses it lists nothing and reaches no
// network.
#pragma once

#include "SDialog.h"
#include "SNetwork.h"
#include "SStringArray.h"

class IdeHost;
class SBrowserCtrl;
class SComboCtrl;
class SFile;
class SRadioCtrl;

class PDlgVideoTutorials : public SDialog {
public:
    enum { FAMILY_EXPERT = 0, FAMILY_VISUAL = 1 };
    // An index promising more is read up to this many tutorials.
    static constexpr int kMaxTutorials = 1000;

    explicit PDlgVideoTutorials(IdeHost* host);
    ~PDlgVideoTutorials() override;

    // The service's addresses: the index (read as INI text) and the player
    // page, followed by a video's identifier. The player address must be an
    // https address; both are empty by default. Set before Create.
    static void SetServiceAddresses(const char* indexUrl, const char* playerUrl);

    // Builds the window without an owner (a top-level window).
    bool Create(SFile* dialogFile);

    // The one tutorials window: shown again while it is open, else built
    // anew from the dialog file in the module's resources (null: this
    // program). Null when it cannot be built.
    static PDlgVideoTutorials* ShowSingle(IdeHost* host, HINSTANCE resourceModule);
    static PDlgVideoTutorials* GetSingle();
    static void DeleteSingle();

    void LoadIndex();
    // Replaces the two families' lists with those of an index text.
    void ReadIndex(const char* text);
    void FillList();
    void ShowTutorial();

    const SStringArray& GetTitles(int family) const { return m_titles[family == FAMILY_VISUAL ? 1 : 0]; }
    const SStringArray& GetVideos(int family) const { return m_videos[family == FAMILY_VISUAL ? 1 : 0]; }
    // The page of the tutorial at position (0 = "...") of the list shown;
    // empty for none.
    SString GetTutorialAddress(int position) const;
    const SString& GetShownAddress() const { return m_shownAddress; }

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    int ShownFamily() const;

    SNetwork m_network;
    SStringArray m_titles[2];
    SStringArray m_videos[2];
    IdeHost* m_host;
    SComboCtrl* m_list;
    SBrowserCtrl* m_browser;
    SRadioCtrl* m_expert;
    SRadioCtrl* m_visual;
    SString m_shownAddress;
};
