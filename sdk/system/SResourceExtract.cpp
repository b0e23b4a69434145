// The all-or-nothing extraction of a package over an installation.
#include <cstring>
#include <vector>

#include "SFilePath.h"
#include "SPathRules.h"
#include "SResource.h"

namespace {

// "C:\app\a.txt" gives "C:\app", and that gives "C:" without a backslash. Text with no backslash,
// or with its only one in front, gives an empty string, which is where MakeFolders stops climbing.
SString ParentOf(const SString& path)
{
    int slash = path.ReverseFindOneOf("\\");
    return slash > 0 ? path.Left(slash) : SString("");
}

// The name with slashes turned into backslashes.
SString WithBackslashes(const SString& name)
{
    SString result(name);
    for (int i = 0; i < result.GetLength(); ++i) {
        if (result.GetAt(i) == '/')
            result.SetAt(i, '\\');
    }
    return result;
}

// Compares a whole path part, ignoring case as Windows file names do: "~UPDATE.STAGING\x" matches
// the staging name, "~update.staging2" does not. The name must already have backslashes, since a
// slash would not count as the end of the part.
bool FirstPartIs(const SString& name, const char* part)
{
    size_t length = strlen(part);
    const char* text = TextOf(name);
    return _strnicmp(text, part, length) == 0 && (text[length] == '\0' || text[length] == '\\');
}

// One entry's way through the replacement, for the way back.
struct Step {
    // Each flag is set only after its move has succeeded, so Undo reverses just what really
    // happened.
    bool setAside = false;
    bool movedIn = false;
};

// Swaps the staged files in and can swap them back. names, targets and steps share one index per
// entry. The disk and both lists are held by reference, so they must outlive the object and stay
// unchanged while it is in use.
class Replacement {
public:
    Replacement(SDisk& disk, const SString& staging, const SStringArray& names, const SStringArray& targets)
        : disk(disk), staging(staging), names(names), targets(targets)
    {
        // Every target gets a step with both flags false, so Undo can walk the whole list even
        // when Run stopped early.
        steps.resize(size_t(targets.GetCount()));
    }

    // Sets each target aside and moves its new file in; false (with the
    // target that stopped it) at the first that cannot.
    bool Run(SString* stopped)
    {
        for (int i = 0; i < targets.GetCount(); ++i) {
            SString target = targets.Get(i);
            if (!Replace(i, target)) {
                *stopped = target;
                return false;
            }
        }
        return true;
    }

    // Puts every set-aside file back and removes the folders made for new
    // files, last first; false when a set-aside file could not go back (it
    // is then still in the staging folder).
    bool Undo()
    {
        bool restored = true;
        for (int i = targets.GetCount() - 1; i >= 0; --i) {
            SString target = targets.Get(i);
            // The new file has to leave the target's path before the old one can return to it. If
            // it cannot be deleted, it is moved back to its place in the staging folder, which its
            // own move left free.
            if (steps[size_t(i)].movedIn && !disk.DeleteFile(TextOf(target)))
                disk.MoveFile(TextOf(target), TextOf(NewPath(i)), true, false);
            // A failure is remembered but does not end the loop, so the remaining entries are
            // still put back.
            if (steps[size_t(i)].setAside && !disk.MoveFile(TextOf(OldPath(i)), TextOf(target), true, false))
                restored = false;
        }
        // MakeFolders notes parents before children, so going backwards removes "a\b" before "a".
        for (int i = madeFolders.GetCount() - 1; i >= 0; --i)
            disk.DeleteFolder(TextOf(madeFolders.Get(i)), false);
        return restored;
    }

    // Read-only backups would keep the staging folder from going.
    void ClearBackupMarks()
    {
        // ExtractAll calls this only after Run has succeeded; a backup that may still have to go
        // back must keep its attributes.
        for (int i = 0; i < targets.GetCount(); ++i) {
            if (steps[size_t(i)].setAside)
                disk.SetAttribute(TextOf(OldPath(i)), 0);
        }
    }

private:
    // Entry "data\a.txt" waits in new\data\a.txt while the file it replaces goes to
    // old\data\a.txt. Keeping the relative path stops files of the same name from different
    // folders from colliding.
    SString NewPath(int i) const { return staging + "\\new\\" + TextOf(names.Get(i)); }
    SString OldPath(int i) const { return staging + "\\old\\" + TextOf(names.Get(i)); }

    bool Replace(int i, const SString& target)
    {
        // A target that does not exist yet skips this block; setAside stays false, and Undo then
        // has only the new file to remove.
        if (disk.IsExist(TextOf(target))) {
            SString old = OldPath(i);
            // These folders are not noted, because they lie inside the staging folder and go with
            // it.
            if (!MakeFolders(ParentOf(old), nullptr) || !disk.MoveFile(TextOf(target), TextOf(old), false, false))
                return false;
            steps[size_t(i)].setAside = true;
        }
        if (!MakeFolders(ParentOf(target), &madeFolders))
            return false;
        if (!disk.MoveFile(TextOf(NewPath(i)), TextOf(target), false, false))
            return false;
        steps[size_t(i)].movedIn = true;
        return true;
    }

    // Makes folder and its missing parents, noting each one made.
    bool MakeFolders(const SString& folder, SStringArray* made)
    {
        if (folder.IsEmpty())
            return false;
        // The climb ends at the first folder that exists. With only "C:\app" present, a call for
        // "C:\app\a\b" makes "a" and then "a\b". A file standing where a folder is needed makes
        // the call fail.
        if (disk.IsFolder(TextOf(folder)))
            return true;
        if (disk.IsExist(TextOf(folder)) || !MakeFolders(ParentOf(folder), made))
            return false;
        if (!disk.CreateFolder(TextOf(folder), false))
            return false;
        if (made)
            made->Add(TextOf(folder));
        return true;
    }

    SDisk& disk;
    SString staging;
    const SStringArray& names;
    const SStringArray& targets;
    std::vector<Step> steps;
    SStringArray madeFolders;
};

}  // namespace

// Works out every target path before anything is written and stops at the first refusal. On
// success targets.Get(i) belongs to m_names.Get(i), which the later steps depend on. The prefix
// must end in a backslash, as names are appended directly.
bool SResource::PlanTargets(const SString& prefix, SStringArray* targets, SStringArray* failed)
{
    for (int i = 0; i < m_names.GetCount(); ++i) {
        SString name = WithBackslashes(m_names.Get(i));
        SString target = GetFullPathText(TextOf(prefix + TextOf(name)));
        // The Find call refuses two entries that lead to one file, such as "Data/a.txt" and
        // "data\A.txt"; the second would otherwise set aside the first one's new file. An existing
        // folder is refused too, since a file cannot take its place.
        bool ok = IsSafeEntryName(TextOf(name)) && !FirstPartIs(name, StagingName()) &&
                  IsPathInsideFolder(TextOf(target), TextOf(prefix)) && targets->Find(TextOf(target)) < 0 &&
                  !m_disk.IsFolder(TextOf(target));
        if (!ok) {
            failed->Add(target.IsEmpty() ? TextOf(m_names.Get(i)) : TextOf(target));
            return false;
        }
        targets->Add(TextOf(target));
    }
    return true;
}

// Reads every entry out in full before any target is touched, so an unreadable entry or a full
// disk ends the extraction while the installed files are still in place.
bool SResource::StageEntries(const SString& staging, const SStringArray& targets, SStringArray* failed)
{
    for (int i = 0; i < m_names.GetCount(); ++i) {
        SString name = WithBackslashes(m_names.Get(i));
        SString path = staging + "\\new\\" + TextOf(name);
        SString folder = ParentOf(path);
        if (!m_disk.IsFolder(TextOf(folder)))
            m_disk.CreateFolder(TextOf(folder), true);
        SFilePath out;
        // The path uses the backslash form, but ReadEntry gets the name exactly as the package
        // lists it.
        bool ok = out.Open(TextOf(path), true, true, false, false) &&
                  ReadEntry(&out, TextOf(m_names.Get(i)), false);
        // Close stands first so that it also runs after a failed read, and a failed close counts
        // as a failed entry.
        ok = out.Close() && ok;
        if (!ok) {
            failed->Add(TextOf(targets.Get(i)));
            return false;
        }
    }
    return true;
}

bool SResource::ExtractAll(const char* folder, SStringArray* failed)
{
    SStringArray ignored;
    if (!failed)
        failed = &ignored;
    if (m_form != FORM_FILE && m_form != FORM_MEMORY)
        return false;
    SString root = GetFullPathText(folder);
    if (!IsFullPath(TextOf(root)) || !m_disk.IsFolder(TextOf(root)))
        return false;
    SString prefix = root;
    if (prefix.GetAt(prefix.GetLength() - 1) != '\\')
        prefix += "\\";

    SStringArray targets;
    // Must be set before PlanTargets, whose duplicate check relies on Find ignoring case.
    targets.SetCompareMode(CMP_INSENSITIVE);
    if (!PlanTargets(prefix, &targets, failed))
        return false;

    SString staging = prefix + StagingName();
    if (m_disk.IsExist(TextOf(staging)))
        m_disk.DeleteFolder(TextOf(staging), true);
    if (m_disk.IsExist(TextOf(staging)) || !m_disk.CreateFolder(TextOf(staging + "\\new"), true)) {
        failed->Add(TextOf(staging));
        return false;
    }
    if (!StageEntries(staging, targets, failed)) {
        m_disk.DeleteFolder(TextOf(staging), true);
        return false;
    }

    // Built in the order of m_names, so that index i means the same entry here, in targets and in
    // the staging folder.
    SStringArray names;
    for (int i = 0; i < m_names.GetCount(); ++i)
        names.Add(TextOf(WithBackslashes(m_names.Get(i))));
    Replacement replacement(m_disk, staging, names, targets);
    SString stopped;
    // The old files are deleted only after every new one is in place; until then Undo still needs
    // them.
    if (replacement.Run(&stopped)) {
        replacement.ClearBackupMarks();
        m_disk.DeleteFolder(TextOf(staging), true);
        return true;
    }
    failed->Add(TextOf(stopped));
    // A set-aside file that could not go back is kept where it is rather
    // than deleted with the staging folder.
    if (replacement.Undo())
        m_disk.DeleteFolder(TextOf(staging), true);
    return false;
}
