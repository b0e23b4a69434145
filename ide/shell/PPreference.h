// PPreference: the IDE user's preferences, kept under the IDE's registry key
// of the current user: the Get Started box, the recent projects (most recent
// first, at most 16, compared without regard to case) and the options of the
// source and dialog editors. Read once when the main window is made, written
// when it goes.
#pragma once

#include "SStringArray.h"

class PWndApp;

extern const char kIdeRegistryKey[];        // "Software\Tavrin Mivoka\Mivoka\0.1"
extern const char kIdeRegistryCompany[];    // as SWnd placements take it
extern const char kIdeRegistryApplication[];

const int MAX_RECENT_PROJECTS = 16;

class PPreference {
public:
    PPreference();
    virtual ~PPreference();

    void SetOwner(PWndApp* owner) { m_owner = owner; }
    void SetDefaults();

    void Load();
    void Save();
    void LoadGeneral();
    void SaveGeneral();
    void LoadCode();
    void SaveCode();
    void LoadDialog();
    void SaveDialog();

    // Puts path on top: an entry of the same path in any letter case moves
    // up, empty paths are skipped, entries beyond 16 drop off the end.
    void AddRecentProject(const char* path);
    void ClearRecentProjects() { recentProjects.Free(); }

    bool getStartedBox;
    SStringArray recentProjects;
    bool autoColor;
    bool autoIndent;
    bool autoSyntax;
    bool autoList;
    bool grid;
    bool snap;

private:
    PWndApp* m_owner;
};
