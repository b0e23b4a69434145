// PDlgVersion: the modal dialog that creates, deletes, renames and edits
// the build versions of the project. It has no Cancel: whichever way it is
// closed, the version shown is stored first.
#pragma once

#include "SDialog.h"
#include "SString.h"

class IdeHost;
class PProject;
class SCheckCtrl;
class SComboCtrl;
class SFile;
class SRadioCtrl;
class SVersettaCtrl;

class PDlgVersion : public SDialog {
public:
    explicit PDlgVersion(PProject* project);
    ~PDlgVersion() override;

    // Builds the window from the dialog file, owned by owner.
    bool Create(SFile* dialogFile, HWND owner);
    int Run() { return DoModal(0, 0, false, nullptr, true); }

    void FillVersions();
    void ShowVersion();
    void StoreVersion();

    int GetShownIndex() const { return m_shown; }
    // The last setup folder refused, empty when none was.
    const SString& GetRefusedSetupFolder() const { return m_refusedSetupFolder; }

    // The one rule for keyword lists typed one per line: each line trimmed,
    // empty lines dropped, identifiers only, joined by "|".
    static SString KeywordsFromLines(const SString& text);
    // "|" list to one keyword per line, each ended by CR LF.
    static SString LinesFromKeywords(const SString& keywords);
    // A setup folder is relative to Program Files: no drive, no leading
    // separator, no "..", only valid file names between the separators.
    static bool IsSetupFolder(const char* folder);

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void FindControls();
    void EnableVersionControls(bool enable);
    void EnableTypeControls();
    void OnButton(SWnd* button);
    void OnDefaultChecked();
    void OnNameChanged();

    PProject* m_project;
    SComboCtrl* m_version;
    SCheckCtrl* m_default;
    SWnd* m_name;
    SRadioCtrl* m_exe;
    SRadioCtrl* m_pok;
    SCheckCtrl* m_compress;
    SVersettaCtrl* m_keywords;
    SWnd* m_commandLine;
    SCheckCtrl* m_verify[5];
    SWnd* m_setupFolder;
    SCheckCtrl* m_setupStartMenu;
    SCheckCtrl* m_setupDesktop;
    SWnd* m_pokName;
    SCheckCtrl* m_pokControl;
    int m_shown;
    SString m_shownName;
    SString m_refusedSetupFolder;
};
