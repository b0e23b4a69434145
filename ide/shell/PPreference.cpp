/*
 * Moves the preferences between the public fields and single values under one registry key of the
 * current user, one group at a time. The editor options are stored inverted, under names with No
 * in them, so a stored 0 means on, while GetStartedBox is stored as it is. The recent projects are
 * a count and numbered values, and loading passes them through AddRecentProject again.
 */
#include "PPreference.h"

#include <windows.h>

#include "PWndApp.h"
#include "SRegistry.h"

const char kIdeRegistryKey[] = "Software\\Tavrin Mivoka\\Mivoka\\0.1";
const char kIdeRegistryCompany[] = "Tavrin Mivoka";
const char kIdeRegistryApplication[] = "Mivoka\\0.1";

namespace {

// A longer stored path reads as empty.
const int kMaxRecentLength = 255;

bool ReadFlag(const char* name)
{
    return SRegistry::ReadInt(HKEY_CURRENT_USER, kIdeRegistryKey, name) != 0;
}

void WriteFlag(const char* name, bool on)
{
    SRegistry::WriteInt(HKEY_CURRENT_USER, kIdeRegistryKey, name, on ? 1 : 0);
}

SString RecentName(int index)
{
    return SString("Recents_") + IntToString(index).GetBuffer();
}

}  // namespace

// The fields are usable before Load. Until SetOwner is called, LoadGeneral fills this object's own
// list directly.
PPreference::PPreference() : m_owner(nullptr)
{
    SetDefaults();
}

PPreference::~PPreference() = default;

void PPreference::SetDefaults()
{
    getStartedBox = true;
    recentProjects.Free();
    autoColor = autoIndent = autoSyntax = autoList = true;
    grid = snap = true;
}

void PPreference::Load()
{
    LoadGeneral();
    LoadCode();
    LoadDialog();
}

void PPreference::Save()
{
    SaveGeneral();
    SaveCode();
    SaveDialog();
}

void PPreference::LoadGeneral()
{
    getStartedBox = ReadFlag("GetStartedBox");
    recentProjects.Free();
    int count = SRegistry::ReadInt(HKEY_CURRENT_USER, kIdeRegistryKey, "Recents");
    // A count outside 1 to 16 is not trusted at all: the list, already emptied, stays empty.
    if (count <= 0 || count > MAX_RECENT_PROJECTS)
        return;
    // Inserted at the top one by one from the last: the stored order stays.
    for (int i = count - 1; i >= 0; i--) {
        SString path = SRegistry::ReadString(HKEY_CURRENT_USER, kIdeRegistryKey, RecentName(i).GetBuffer());
        // AddRecentProject skips the empty text, so one overlong entry drops out and the others
        // keep their order.
        if (path.GetLength() > kMaxRecentLength)
            path = "";
        if (m_owner)
            m_owner->AddRecentProject(path.GetBuffer() ? path.GetBuffer() : "");
        else
            AddRecentProject(path.GetBuffer());
    }
}

void PPreference::SaveGeneral()
{
    WriteFlag("GetStartedBox", getStartedBox);
    SRegistry::WriteInt(HKEY_CURRENT_USER, kIdeRegistryKey, "Recents", recentProjects.GetCount());
    // Values left from a longer list are not deleted; the smaller stored count keeps LoadGeneral
    // from reading them.
    for (int i = 0; i < recentProjects.GetCount(); i++)
        SRegistry::WriteString(HKEY_CURRENT_USER, kIdeRegistryKey, RecentName(i).GetBuffer(),
                               recentProjects.Get(i).GetBuffer() ? recentProjects.Get(i).GetBuffer() : "");
}

void PPreference::LoadCode()
{
    autoColor = !ReadFlag("Code_NoAutoColor");
    autoIndent = !ReadFlag("Code_NoAutoIndent");
    autoSyntax = !ReadFlag("Code_NoAutoSyntax");
    autoList = !ReadFlag("Code_NoAutoList");
}

void PPreference::SaveCode()
{
    WriteFlag("Code_NoAutoColor", !autoColor);
    WriteFlag("Code_NoAutoIndent", !autoIndent);
    WriteFlag("Code_NoAutoSyntax", !autoSyntax);
    WriteFlag("Code_NoAutoList", !autoList);
}

void PPreference::LoadDialog()
{
    grid = !ReadFlag("Dialog_NoGrid");
    snap = !ReadFlag("Dialog_NoSnap");
}

void PPreference::SaveDialog()
{
    WriteFlag("Dialog_NoGrid", !grid);
    WriteFlag("Dialog_NoSnap", !snap);
}

void PPreference::AddRecentProject(const char* path)
{
    if (!path || !*path)
        return;
    // Runs from the end so that a deletion does not shift entries still to be compared.
    for (int i = recentProjects.GetCount() - 1; i >= 0; i--) {
        if (recentProjects.Get(i).CompareNoCase(path) == 0)
            recentProjects.DeleteAt(i);
    }
    recentProjects.Insert(path, 0);
    // Trimmed after the insertion, so a new path added to 16 entries pushes out the oldest.
    while (recentProjects.GetCount() > MAX_RECENT_PROJECTS)
        recentProjects.DeleteAt(recentProjects.GetCount() - 1);
}
