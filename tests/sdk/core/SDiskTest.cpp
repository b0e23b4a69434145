/*
 * Runs SDisk against the real file system, on Windows or under Wine. Tests that write ask Scratch
 * for a folder, which is emptied and made anew through SDisk's own DeleteFolder and CreateFolder,
 * so a fault in those two shows far beyond their own tests. What happened on disk is then mostly
 * read back with plain C and Win32 calls, so that SDisk is not its own witness. Links go through
 * helpers that poll, since the end of a host program cannot be waited for. A scratch name has to
 * stay unique to its test.
 */
#include "SDisk.h"

#include <gtest/gtest.h>
#include <objidl.h>
#include <share.h>
#include <shlobj.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "SFilePath.h"
#include "SPath.h"
#include "STimer.h"
#include "SmallDisk.h"
#include "TestPaths.h"

namespace {

// A null buffer becomes an empty string, because building a std::string from null is undefined;
// the tests therefore see no text and empty text as equal.
std::string Str(const SString& s)
{
    return s.GetBuffer() ? s.GetBuffer() : "";
}

// A fresh scratch folder of its own for each test.
std::string Scratch(const char* name)
{
    std::string folder = testpaths::TempDir() + name + "\\";
    SDisk disk;
    // Clears what an earlier run left behind. The result is not looked at, since on a first run
    // there is nothing to delete; the CreateFolder after it decides.
    disk.DeleteFolder(folder.c_str(), true);
    EXPECT_TRUE(disk.CreateFolder(folder.c_str(), true)) << folder;
    // Ends with a backslash, so the tests append file names directly.
    return folder;
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    FILE* f = fopen(path.c_str(), "wb");
    // An ASSERT in a helper leaves only the helper, so a test goes on after a failed write and may
    // fail later at what it reads.
    ASSERT_NE(f, nullptr) << path;
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

// A file that cannot be opened reads as empty, the same as a file of 0 bytes; where the difference
// matters, Exists has to be asked too. Binary mode keeps line ends as they are.
std::string ReadFile(const std::string& path)
{
    std::string bytes;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return bytes;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.append(buffer, n);
    fclose(f);
    return bytes;
}

bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Files and folders in a folder, hidden ones too.
int EntriesIn(const std::string& folder)
{
    int count = 0;
    WIN32_FIND_DATAA data;
    // The folder must end with a separator, since the pattern is just the folder and a star.
    HANDLE find = FindFirstFileA((folder + "*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    do {
        if (strcmp(data.cFileName, ".") != 0 && strcmp(data.cFileName, "..") != 0)
            ++count;
    } while (FindNextFileA(find, &data));
    FindClose(find);
    return count;
}

// The list's texts as a set: the system gives no order.
std::set<std::string> AsSet(const SStringArray& list)
{
    std::set<std::string> out;
    for (int i = 0; i < list.GetCount(); ++i)
        out.insert(Str(list.Get(i)));
    return out;
}

// Reads four bytes with the lowest first: 50 4B 05 06 gives 0x06054B50. The uint8_t casts keep a
// byte of 0x80 or more from becoming negative, and the top byte is widened before its shift
// because 0x80 << 24 does not fit an int. The caller has to make sure that at + 3 lies inside the
// string.
uint32_t U32(const std::string& b, size_t at)
{
    return uint8_t(b[at]) | uint8_t(b[at + 1]) << 8 | uint8_t(b[at + 2]) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}

uint32_t U16(const std::string& b, size_t at)
{
    return uint8_t(b[at]) | uint8_t(b[at + 1]) << 8;
}

bool IsLink(const std::string& path)
{
    DWORD attributes = GetFileAttributesA(path.c_str());
    // The failure value has all bits set, so without the first test a missing path would pass for
    // a link.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// Wine's own name of a path on the host, empty when not under Wine.
std::string HostPath(const std::string& path)
{
    typedef char*(CDECL * UnixName)(LPCWSTR);
    auto unixName = reinterpret_cast<UnixName>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32"), "wine_get_unix_file_name")));
    // Only Wine's kernel32 exports this function, so the empty result doubles as the sign of a
    // real Windows.
    if (!unixName)
        return "";
    // Widens char by char, which is right for plain ASCII paths only.
    std::wstring wide(path.begin(), path.end());
    char* name = unixName(wide.c_str());
    if (!name)
        return "";
    std::string out = name;
    // The name comes from the process heap and belongs to the caller.
    HeapFree(GetProcessHeap(), 0, name);
    return out;
}

// Starts a program of the host under Wine (its end cannot be waited for).
void RunHost(std::string command)
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process;
    // CreateProcess wants a command line it may write to, which is why the function takes its own
    // copy of the string. A failed start is silent here; callers notice it because the expected
    // change on disk does not come.
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return;
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
}

// A symbolic link; Wine's CreateSymbolicLink does nothing, so there the
// host's own ln makes it.
bool MakeLink(const std::string& link, const std::string& target, bool folder)
{
    const DWORD unprivileged = 2;
    DWORD flags = (folder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) | unprivileged;
    // Success alone is not enough: IsLink confirms that the path is really there and marked as a
    // link.
    if (CreateSymbolicLinkA(link.c_str(), target.c_str(), flags) && IsLink(link))
        return true;
    std::string hostLink = HostPath(link), hostTarget = HostPath(target);
    if (hostLink.empty() || hostTarget.empty())
        return false;
    // The options make ln replace an existing name and not step into an old link to a folder. The
    // paths go in unquoted, so they must contain no spaces.
    RunHost("Z:\\bin\\ln -sfn " + hostTarget + " " + hostLink);
    // ln runs on its own, so wait for the link up to 100 * 50 ms = 5 seconds.
    for (int i = 0; i < 100 && !Exists(link); ++i)
        Sleep(50);
    // Under Wine a link to a file does not carry the mark, so false can also mean that the link
    // exists; the caller then has to remove it.
    return IsLink(link);
}

// Removes a link and never what it points to (Wine's DeleteFile and
// RemoveDirectory act on the target).
void RemoveLink(const std::string& link)
{
    std::string hostLink = HostPath(link);
    if (hostLink.empty()) {
        // On Windows RemoveDirectory takes away a link to a folder without touching the folder,
        // and fails for a link to a file, which DeleteFile then removes.
        if (!RemoveDirectoryA(link.c_str()))
            DeleteFileA(link.c_str());
        return;
    }
    // Without a recursive option rm removes the link itself and refuses a real folder; a missing
    // name is no error.
    RunHost("Z:\\bin\\rm -f " + hostLink);
    for (int i = 0; i < 100 && Exists(link); ++i)
        Sleep(50);
}

// Keeps COM open on the test's thread for one scope, so that an ASSERT leaving the test early
// still closes it. Interface pointers must be released before the scope ends.
class ComScope {
public:
    ComScope() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    ~ComScope() { CoUninitialize(); }
};

}  // namespace

TEST(SDisk, FoldersAreCreatedAndDeleted)
{
    std::string base = Scratch("folders");
    SDisk disk;
    std::string deep = base + "a\\b\\c\\";
    // The second argument allows making missing parents; without it a path whose parent is absent
    // fails.
    EXPECT_FALSE(disk.CreateFolder(deep.c_str(), false));
    EXPECT_FALSE(Exists(deep));
    EXPECT_TRUE(disk.CreateFolder(deep.c_str(), true));
    EXPECT_TRUE(disk.IsFolder(deep.c_str()));
    EXPECT_TRUE(disk.CreateFolder(deep.c_str(), false)) << "an existing folder is fine";
    EXPECT_FALSE(disk.CreateFolder("C:\\", true)) << "a bare root";
    EXPECT_FALSE(disk.CreateFolder("", true));

    WriteFile(deep + "f.txt", "x");
    std::string a = base + "a\\";
    EXPECT_FALSE(disk.DeleteFolder(a.c_str(), false));
    EXPECT_TRUE(Exists(deep + "f.txt"));

    WriteFile(base + "a\\one.txt", "1");
    WriteFile(base + "a\\b\\locked.txt", "2");
    // A read-only file cannot be deleted, so the recursive delete has to report failure and keep
    // each folder on the way down to it.
    SetFileAttributesA((base + "a\\b\\locked.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(disk.DeleteFolder(a.c_str(), true));
    EXPECT_TRUE(Exists(base + "a\\b\\locked.txt")) << "the read-only file stays";
    EXPECT_TRUE(Exists(a));

    SetFileAttributesA((base + "a\\b\\locked.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_TRUE(disk.DeleteFolder(a.c_str(), true));
    EXPECT_FALSE(Exists(a));
}

TEST(SDisk, DeleteFolderTakesHiddenAndNestedEntries)
{
    std::string base = Scratch("delete_all");
    SDisk disk;
    std::string victim = base + "victim\\";
    disk.CreateFolder((victim + "a\\b\\").c_str(), true);
    disk.CreateFolder((victim + "hidden\\").c_str(), true);
    WriteFile(victim + "a\\b\\deep.txt", "d");
    WriteFile(victim + "hidden\\h.txt", "h");
    SetFileAttributesA((victim + "hidden\\h.txt").c_str(), FILE_ATTRIBUTE_HIDDEN);
    SetFileAttributesA((victim + "hidden").c_str(), FILE_ATTRIBUTE_HIDDEN);
    WriteFile(base + "neighbour.txt", "n");
    EXPECT_TRUE(disk.DeleteFolder(victim.c_str(), true));
    EXPECT_FALSE(Exists(victim));
    EXPECT_TRUE(Exists(base + "neighbour.txt"));
    // With an empty path a recursive delete that only appended a wildcard would start in the
    // current folder, so empty and null must be refused up front.
    EXPECT_FALSE(disk.DeleteFolder("", true));
    EXPECT_FALSE(disk.DeleteFolder(nullptr, true));
}

TEST(SDisk, DeleteFolderLeavesWhatLinksPointTo)
{
    std::string before = testpaths::TempDir() + "links\\victim\\";
    // Scratch deletes through SDisk, which leaves links in place, so links of an interrupted run
    // have to go first or the folder could not be made fresh. The names must match those used
    // below.
    RemoveLink(before + "sub\\folder_link");
    RemoveLink(before + "file_link");
    std::string base = Scratch("links");
    SDisk disk;
    std::string outside = base + "outside\\";
    disk.CreateFolder((outside + "inner\\").c_str(), true);
    WriteFile(outside + "keep.txt", "k");
    WriteFile(outside + "inner\\deep.txt", "d");
    WriteFile(base + "outside.txt", "o");
    std::string victim = base + "victim\\";
    disk.CreateFolder((victim + "sub\\").c_str(), true);
    WriteFile(victim + "own.txt", "1");
    WriteFile(victim + "sub\\own.txt", "2");
    std::string folderLink = victim + "sub\\folder_link";
    if (!MakeLink(folderLink, base + "outside", true))
        GTEST_SKIP() << "no symbolic links here";
    // Wine shows a link to a file as a plain file (and deletes its target):
    // such a link is only tried where the system marks it.
    std::string fileLink = victim + "file_link";
    bool withFileLink = MakeLink(fileLink, base + "outside.txt", false);
    // A link that exists without being marked would have its target deleted along with the folder,
    // so it is taken away before the delete.
    if (!withFileLink)
        RemoveLink(fileLink);

    EXPECT_FALSE(disk.DeleteFolder(victim.c_str(), true)) << "the links stay, so the folder does";
    EXPECT_EQ(ReadFile(outside + "keep.txt"), "k");
    EXPECT_EQ(ReadFile(outside + "inner\\deep.txt"), "d");
    EXPECT_EQ(ReadFile(base + "outside.txt"), "o");
    EXPECT_FALSE(Exists(victim + "own.txt")) << "the folder's own files go";
    EXPECT_FALSE(Exists(victim + "sub\\own.txt"));
    EXPECT_TRUE(IsLink(folderLink));
    EXPECT_EQ(IsLink(fileLink), withFileLink);

    SStringArray found;
    // Only entries behind the folder link are left to match: the folder's own text files are gone,
    // and file_link has no .txt ending.
    disk.Find(&found, (victim + "*.txt").c_str(), SDisk::FILES | SDisk::SUBDIRS);
    EXPECT_EQ(AsSet(found), (std::set<std::string>{folderLink + "\\keep.txt",
                                                   folderLink + "\\inner\\deep.txt"}))
        << "a search still goes through links";

    // With the links gone nothing keeps the folder, so the same delete now succeeds, and the
    // linked folder outside still has its file.
    RemoveLink(folderLink);
    RemoveLink(fileLink);
    EXPECT_TRUE(disk.DeleteFolder(victim.c_str(), true));
    EXPECT_EQ(ReadFile(outside + "keep.txt"), "k");
}

TEST(SDisk, ExistenceTests)
{
    std::string base = Scratch("exist");
    WriteFile(base + "a.txt", "x");
    SDisk disk;
    std::string noSlash = base.substr(0, base.size() - 1);
    struct Case {
        std::string path;
        // A folder counts with or without its closing separator, but a file path with a separator
        // behind it names nothing.
        bool folder, file, exist;
    } cases[] = {
        {base, true, false, true},
        {noSlash, true, false, true},
        {base + "a.txt", false, true, true},
        {base + "a.txt\\", false, false, false},
        {base + "missing.txt", false, false, false},
        {"", false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(disk.IsFolder(c.path.c_str()), c.folder) << c.path;
        EXPECT_EQ(disk.IsFile(c.path.c_str()), c.file) << c.path;
        EXPECT_EQ(disk.IsExist(c.path.c_str()), c.exist) << c.path;
    }
    EXPECT_EQ(disk.GetFileSize((base + "a.txt").c_str()), 1);
    // -1 means no file, which keeps it apart from the 0 of an empty file.
    EXPECT_EQ(disk.GetFileSize((base + "missing.txt").c_str()), -1);
    EXPECT_EQ(disk.GetFileSize(""), -1);
}

TEST(SDisk, FindListsEntries)
{
    std::string base = Scratch("find");
    SDisk disk;
    disk.CreateFolder((base + "sub\\deeper\\").c_str(), true);
    disk.CreateFolder((base + "empty\\").c_str(), true);
    WriteFile(base + "a1.txt", "");
    WriteFile(base + "b.txt", "");
    WriteFile(base + "c.doc", "");
    WriteFile(base + "sub\\d.txt", "");
    WriteFile(base + "sub\\deeper\\e.txt", "");
    WriteFile(base + ".hidden.txt", "");
    SetFileAttributesA((base + ".hidden.txt").c_str(), FILE_ATTRIBUTE_HIDDEN);

    struct Case {
        std::string pattern;
        int flags;
        // Patterns with a star give entries with their folder in front, patterns without one, such
        // as a?.txt or sub, just the name. Folders end with a backslash. The NODIR flags leave
        // folders out by content: with NODIR_FILES and NODIR_SUBDIRS only the empty one stays,
        // NODIR_NOSUBDIRS leaves out those without subfolders, so sub stays, and NODIR_FILES with
        // NODIR_NOFILES rules out each folder.
        std::set<std::string> want;
    } cases[] = {
        {base + "*.txt", SDisk::FILES,
         {base + "a1.txt", base + "b.txt", base + ".hidden.txt"}},
        {base + "*.txt", SDisk::FILES | SDisk::NOHIDDEN, {base + "a1.txt", base + "b.txt"}},
        {base + "a?.txt", SDisk::FILES, {"a1.txt"}},
        {base + "a?.txt", SDisk::FILES | SDisk::SUBDIRS, {"a1.txt"}},
        {base + "*.txt", SDisk::FILES | SDisk::SUBDIRS | SDisk::NOHIDDEN,
         {base + "a1.txt", base + "b.txt", base + "sub\\d.txt", base + "sub\\deeper\\e.txt"}},
        {base + "*.*", SDisk::DIRS | SDisk::SUBDIRS,
         {base + "sub\\", base + "empty\\", base + "sub\\deeper\\"}},
        {base + "*", SDisk::DIRS | SDisk::NODIR_FILES | SDisk::NODIR_SUBDIRS, {base + "empty\\"}},
        {base + "*", SDisk::DIRS | SDisk::NODIR_NOSUBDIRS, {base + "sub\\"}},
        {base + "sub", SDisk::DIRS, {"sub\\"}},
        {base + "*", SDisk::DIRS | SDisk::NODIR_FILES | SDisk::NODIR_NOFILES, {}},
        {base + "*", 0, {}},
    };
    for (const Case& c : cases) {
        SStringArray list;
        int n = disk.Find(&list, c.pattern.c_str(), c.flags);
        EXPECT_EQ(AsSet(list), c.want) << c.pattern << " flags " << c.flags;
        EXPECT_EQ(n, list.GetCount()) << c.pattern << " flags " << c.flags;
    }

    // Depth first: what lies below a folder follows right after the folder.
    SStringArray ordered;
    int n = disk.Find(&ordered, (base + "*").c_str(), SDisk::FILES | SDisk::DIRS | SDisk::SUBDIRS);
    // Six files, the hidden one included, and the three folders sub, deeper and empty.
    ASSERT_EQ(n, 9);
    for (int i = 0; i < n; ++i) {
        std::string folder = Str(ordered.Get(i));
        if (folder.back() != '\\')
            continue;
        // Entries from i up to end share the folder's text as prefix, the folder itself included.
        // The loop below then demands that no entry elsewhere in the list has that prefix, so a
        // folder's content is one unbroken run.
        int end = i + 1;
        while (end < n && Str(ordered.Get(end)).compare(0, folder.size(), folder) == 0)
            ++end;
        for (int j = 0; j < n; ++j) {
            bool below = Str(ordered.Get(j)).compare(0, folder.size(), folder) == 0;
            EXPECT_EQ(below, j >= i && j < end) << Str(ordered.Get(j)) << " and " << folder;
        }
    }

    int files = 0, folders = 0;
    // Without a list Find only counts, and without SUBDIRS it stays on the top level: four files
    // plus two folders.
    EXPECT_EQ(disk.Find(nullptr, (base + "*").c_str(), SDisk::FILES | SDisk::DIRS, &files,
                        &folders),
              6);
    EXPECT_EQ(files, 4);
    EXPECT_EQ(folders, 2);

    SStringArray list;
    EXPECT_EQ(disk.FindEx(&list, (base + "*").c_str(), true, true, false, true, true), 1);
    EXPECT_EQ(AsSet(list), (std::set<std::string>{base + "empty\\"}));
}

// A copy over an existing file replaces it only once the copy is complete,
// and only where Windows' own copy would: never over a read-only, hidden or
// system file, nor over a folder.
TEST(SDisk, CopyOverAFileReplacesItWholeOrNotAtAll)
{
    const struct {
        const char* what;
        DWORD marks;      // of the existing target; 0: a plain file
        bool folder;      // the target is a folder
        bool noSource;
        bool copied;
    } cases[] = {
        {"a plain target", 0, false, false, true},
        {"a missing source", 0, false, true, false},
        {"a read-only target", FILE_ATTRIBUTE_READONLY, false, false, false},
        {"a hidden target", FILE_ATTRIBUTE_HIDDEN, false, false, false},
        {"a system target", FILE_ATTRIBUTE_SYSTEM, false, false, false},
        {"a folder as target", 0, true, false, false},
    };
    for (const auto& c : cases) {
        std::string base = Scratch("copy-over");
        SDisk disk;
        std::string source = base + "source.bin";
        std::string target = base + "target.bin";
        if (!c.noSource)
            WriteFile(source, std::string(100000, 's'));
        if (c.folder) {
            ASSERT_TRUE(CreateDirectoryA(target.c_str(), nullptr)) << c.what;
        } else {
            WriteFile(target, "old");
        }
        if (c.marks) {
            // Set after the file is written, because a read-only or hidden file cannot simply be
            // opened for writing again.
            ASSERT_TRUE(SetFileAttributesA(target.c_str(), c.marks)) << c.what;
        }
        EXPECT_EQ(disk.CopyFile(source.c_str(), target.c_str(), true, false), c.copied) << c.what;
        if (!c.folder) {
            std::string now = ReadFile(target);
            EXPECT_TRUE(now == (c.copied ? std::string(100000, 's') : "old"))
                << c.what << ": the target holds " << now.size() << " bytes";
        }
        // Source and target, or the target alone when there is no source; a leftover copy would
        // raise the number.
        EXPECT_EQ(EntriesIn(base), c.noSource ? 1 : 2) << c.what << ": a temporary file stayed";
        // Each case uses the same scratch folder, and a read-only target would keep the next
        // Scratch from clearing it.
        SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

// A disk that fills up during the copy: the old file stays byte for byte.
TEST(SDisk, CopyOntoAFullDiskKeepsTheOldFile)
{
    std::string small = smalldisk::Folder();
    if (small.empty())
        GTEST_SKIP() << "no small disk (test.sh mounts one when run as root)";
    std::string folder = small + "sdk-copy\\";
    SDisk disk;
    disk.DeleteFolder(folder.c_str(), true);
    ASSERT_TRUE(disk.CreateFolder(folder.c_str(), true));
    // The source lies in the usual scratch folder, so only the copy needs room on the small disk:
    // 2 MiB against the 64 KiB left free below.
    std::string source = Scratch("copy-full") + "big.bin";
    std::string big(2 << 20, 'b');
    WriteFile(source, big);
    std::string old(20000, 'o');
    // A distinct tail makes a cut or partly overwritten file differ from the old 20003 bytes.
    old += "end";
    std::string target = folder + "target.bin";
    WriteFile(target, old);
    ASSERT_TRUE(smalldisk::FillLeaving(folder + "filler.bin", 64 * 1024));

    EXPECT_FALSE(disk.CopyFile(source.c_str(), target.c_str(), true, false));
    std::string now = ReadFile(target);
    EXPECT_TRUE(now == old) << "the old file changed: " << now.size() << " bytes now";
    EXPECT_EQ(EntriesIn(folder), 2) << "a partial copy stayed beside the target";
    disk.DeleteFolder(folder.c_str(), true);
}

TEST(SDisk, FilesAreCopiedMovedAndRenamed)
{
    std::string base = Scratch("files");
    SDisk disk;
    std::string a = base + "a.txt";
    WriteFile(a, "alpha");
    std::string copy = base + "new\\copy.txt";
    EXPECT_FALSE(disk.CopyFile(a.c_str(), copy.c_str(), true, false));
    // The fourth argument lets the copy make the missing folder; the third allows replacing an
    // existing target.
    EXPECT_TRUE(disk.CopyFile(a.c_str(), copy.c_str(), true, true));
    EXPECT_EQ(ReadFile(copy), "alpha");
    WriteFile(a, "beta");
    EXPECT_FALSE(disk.CopyFile(a.c_str(), copy.c_str(), false, false));
    EXPECT_TRUE(disk.CopyFile(a.c_str(), copy.c_str(), true, false));
    EXPECT_EQ(ReadFile(copy), "beta");

    std::string moved = base + "moved\\m.txt";
    EXPECT_TRUE(disk.MoveFile(copy.c_str(), moved.c_str(), true, true));
    EXPECT_FALSE(Exists(copy));
    WriteFile(copy, "gamma");
    EXPECT_TRUE(disk.MoveFile(copy.c_str(), moved.c_str(), true, false)) << "overwrites";
    EXPECT_EQ(ReadFile(moved), "gamma");
    EXPECT_FALSE(disk.MoveFile((base + "none.txt").c_str(), moved.c_str(), true, false));

    std::string renamed = base + "r.txt";
    EXPECT_TRUE(disk.RenameFile(moved.c_str(), renamed.c_str()));
    EXPECT_FALSE(disk.RenameFile(moved.c_str(), renamed.c_str()));
    EXPECT_TRUE(disk.RenameFolder((base + "new").c_str(), (base + "old").c_str()));
    EXPECT_TRUE(disk.IsFolder((base + "old").c_str()));
    EXPECT_FALSE(disk.RenameFolder((base + "new").c_str(), (base + "x").c_str()));
    EXPECT_TRUE(disk.RenameFolder((base + "old\\").c_str(), (base + "older\\").c_str()))
        << "folder texts end with a separator";
    EXPECT_TRUE(disk.IsFolder((base + "older\\").c_str()));

    std::string created = base + "made\\c.bin";
    EXPECT_FALSE(disk.CreateFile(created.c_str(), false, false, 0));
    EXPECT_TRUE(disk.CreateFile(created.c_str(), false, true, 0));
    EXPECT_TRUE(Exists(created));
    EXPECT_FALSE(disk.CreateFile(created.c_str(), false, false, 0)) << "exists";
    WriteFile(created, "data");
    EXPECT_TRUE(disk.CreateFile(created.c_str(), true, false, 0));
    EXPECT_EQ(ReadFile(created), "") << "overwrite empties";
    // No resource has the number 999, yet the call succeeds and leaves an empty file.
    EXPECT_TRUE(disk.CreateFile((base + "res.bin").c_str(), true, false, 999));
    EXPECT_EQ(disk.GetFileSize((base + "res.bin").c_str()), 0) << "a missing resource";
    EXPECT_TRUE(disk.DeleteFile(created.c_str()));
    EXPECT_FALSE(disk.DeleteFile(created.c_str()));

    // Doubled separators, as a script's texts give them: the folder is one,
    // and a file is created in it.
    EXPECT_TRUE(disk.IsFolder((base + "made\\\\").c_str()));
    std::string doubled = base + "made\\\\d.bin";
    EXPECT_TRUE(disk.CreateFile(doubled.c_str(), false, false, 0));
    EXPECT_TRUE(Exists(base + "made\\d.bin"));
}

TEST(SDisk, CopyFolderRecreatesEmptyFolders)
{
    std::string base = Scratch("copyfolder");
    SDisk disk;
    disk.CreateFolder((base + "src\\x\\empty\\").c_str(), true);
    disk.CreateFolder((base + "src\\top\\").c_str(), true);
    WriteFile(base + "src\\x\\f.txt", "f");
    WriteFile(base + "src\\g.txt", "g");
    EXPECT_TRUE(disk.CopyFolder((base + "src").c_str(), (base + "dst\\").c_str()));
    EXPECT_EQ(ReadFile(base + "dst\\x\\f.txt"), "f");
    EXPECT_EQ(ReadFile(base + "dst\\g.txt"), "g");
    EXPECT_TRUE(disk.IsFolder((base + "dst\\x\\empty\\").c_str()));
    EXPECT_TRUE(disk.IsFolder((base + "dst\\top\\").c_str()));
    // A source with a wildcard is refused, since CopyFolder takes one folder and not a pattern.
    EXPECT_FALSE(disk.CopyFolder("a*", (base + "dst").c_str()));

    // A source file that another program holds without sharing fails the copy.
    FILE* held = _fsopen((base + "src\\g.txt").c_str(), "rb", _SH_DENYRW);
    ASSERT_NE(nullptr, held);
    EXPECT_FALSE(disk.CopyFolder((base + "src").c_str(), (base + "held\\").c_str()));
    EXPECT_EQ(ReadFile(base + "held\\x\\f.txt"), "f") << "the other files are still copied";
    fclose(held);
    // After the file is released the copy works over the partly filled target, so files already
    // there are no obstacle.
    EXPECT_TRUE(disk.CopyFolder((base + "src").c_str(), (base + "held\\").c_str()));
}

TEST(SDisk, AttributesDatesAndDigests)
{
    std::string base = Scratch("attributes");
    SDisk disk;
    std::string f = base + "abc.txt";
    WriteFile(f, "abc");
    // Masks to read-only, hidden and system, because the system may set other bits, such as
    // archive, on a new file.
    EXPECT_EQ(disk.GetAttribute(f.c_str()) & 7, 0);
    EXPECT_TRUE(disk.SetAttribute(f.c_str(), SDisk::ATTRIBUTE_HIDDEN | SDisk::ATTRIBUTE_READONLY |
                                                 0x100));
    // Read-only is 1 and hidden 2, which makes 3; the extra bit 0x100 must not come back.
    EXPECT_EQ(disk.GetAttribute(f.c_str()), 3);
    EXPECT_TRUE(disk.HasReadOnlyAttribute(f.c_str()));
    EXPECT_TRUE(disk.HasHiddenAttribute(f.c_str()));
    EXPECT_FALSE(disk.HasSystemAttribute(f.c_str()));
    EXPECT_TRUE(disk.SetAttribute(f.c_str(), 0));
    EXPECT_EQ(disk.GetAttribute(f.c_str()), 0);
    EXPECT_EQ(disk.GetAttribute((base + "missing").c_str()), -1);
    // The -1 for a missing file has all bits set, so the Has methods must rule it out before they
    // test a bit.
    EXPECT_FALSE(disk.HasReadOnlyAttribute((base + "missing").c_str()));

    // Fixed digests of the three bytes abc, so the expected values do not depend on SDisk's own
    // code.
    EXPECT_EQ(disk.CalculateCRC32(f.c_str()), 0x352441C2u);
    EXPECT_EQ(Str(disk.CalculateMD5(f.c_str())), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(Str(disk.CalculateSHA1(f.c_str())), "A9993E364706816ABA3E25717850C26C9CD0D89D");
    EXPECT_EQ(disk.CalculateCRC32((base + "missing").c_str()), 0u);
    EXPECT_EQ(Str(disk.CalculateMD5((base + "missing").c_str())), "");

    STimer write, create, access;
    write.SetDateTime(2, 3, 1999, 4, 5, 6, 7);
    EXPECT_FALSE(disk.GetFileDates((base + "missing").c_str(), &write, nullptr, nullptr, true));
    EXPECT_EQ(Str(write.Format("#Y-#M-#D")), "1999-3-2") << "left unchanged";
    EXPECT_TRUE(disk.GetFileDates(f.c_str(), &write, &create, nullptr, false));
    SYSTEMTIME now;
    GetSystemTime(&now);
    // The file was just written, so its year is the current one; GetSystemTime gives UTC, which
    // goes with the false passed above.
    EXPECT_EQ(write.GetYear(), now.wYear);
    EXPECT_EQ(create.GetYear(), now.wYear);
}

TEST(SDisk, TemporaryNamesAreUniqueAndCreated)
{
    std::string base = Scratch("temp");
    SDisk disk;
    EXPECT_EQ(Str(disk.GetTempFile(base.c_str(), "tmp", "tmp")), base + "tmp.tmp");
    EXPECT_TRUE(Exists(base + "tmp.tmp")) << "the name is taken by creating the file";
    std::set<std::string> names;
    for (int i = 0; i < 20; ++i) {
        // With tmp.tmp taken, a number goes between name and extension, as in tmp123.tmp; atoi
        // reads it and stops at the dot.
        std::string name = Str(disk.GetTempFile(base.c_str(), "tmp", "tmp"));
        ASSERT_EQ(name.compare(0, base.size() + 3, base + "tmp"), 0) << name;
        ASSERT_EQ(name.substr(name.size() - 4), ".tmp") << name;
        int number = atoi(name.substr(base.size() + 3).c_str());
        EXPECT_GE(number, 0);
        EXPECT_LE(number, 999969);
        EXPECT_TRUE(names.insert(name).second) << "given twice: " << name;
        EXPECT_TRUE(Exists(name));
    }
    EXPECT_EQ(Str(disk.GetTempFile(base.c_str(), "x", "")), base + "x");
    std::string noSlash = base.substr(0, base.size() - 1);
    EXPECT_EQ(Str(disk.GetTempFile(noSlash.c_str(), "y", "")), base + "y")
        << "inside the folder, not beside it";
    EXPECT_EQ(Str(disk.GetTempFile((base + "missing\\").c_str(), "tmp", "tmp")), "");

    SString sys = disk.GetSysTempFile();
    ASSERT_GT(sys.GetLength(), 0);
    EXPECT_TRUE(Exists(Str(sys)));
    EXPECT_TRUE(disk.DeleteFile(sys.GetBuffer()));

    SFilePath stream;
    ASSERT_TRUE(stream.OpenTemp());
    std::string path = Str(stream.GetPath());
    EXPECT_TRUE(stream.IsTemp());
    EXPECT_TRUE(Exists(path)) << path;
    EXPECT_EQ(stream.Write("data", -1), 4);
    stream.Close();
    EXPECT_FALSE(Exists(path)) << "closing deletes the temporary file";
}

TEST(SDisk, TemporaryNamesDifferAcrossThreads)
{
    // Each thread's random numbers start from the same seed, so the threads
    // try the same names: only the exclusive create keeps them apart.
    std::string base = Scratch("temp_threads");
    // Takes the plain name in advance, so that each thread has to draw numbers from its first call
    // on.
    WriteFile(base + "tmp.tmp", "");
    std::vector<std::string> names[4];
    std::vector<std::thread> threads;
    for (auto& list : names) {
        // Each thread writes only to its own list, so no lock is needed; the checks wait until the
        // threads are joined.
        threads.emplace_back([&list, &base] {
            SDisk disk;
            for (int i = 0; i < 25; ++i)
                list.push_back(Str(disk.GetTempFile(base.c_str(), "tmp", "tmp")));
        });
    }
    for (auto& t : threads)
        t.join();
    std::set<std::string> all;
    for (const auto& list : names) {
        for (const std::string& name : list) {
            EXPECT_FALSE(name.empty());
            EXPECT_TRUE(all.insert(name).second) << "given twice: " << name;
        }
    }
}

TEST(SDisk, SpecialFoldersAndDrives)
{
    SDisk disk;
    SString folders[] = {disk.GetDesktopFolder(),      disk.GetDocumentFolder(),
                         disk.GetFontFolder(),         disk.GetStartMenuFolder(),
                         disk.GetSystemFolder(),       disk.GetWindowsFolder(),
                         disk.GetTempFolder(),         disk.GetCurFolder(),
                         disk.GetProgramFilesFolder(), disk.GetCookiesFolder(),
                         disk.GetFavoritesFolder(),    disk.GetRecentFolder()};
    for (const SString& folder : folders) {
        std::string text = Str(folder);
        ASSERT_FALSE(text.empty()) << "special folder number " << (&folder - folders);
        EXPECT_EQ(text.back(), '\\') << text;
    }
    std::string quick = Str(disk.GetQuickLaunchFolder());
    EXPECT_NE(quick.find("\\Microsoft\\Internet Explorer\\Quick Launch\\"), std::string::npos)
        << quick;
    EXPECT_EQ(quick.find(Str(disk.GetWindowsFolder())), std::string::npos) << quick;

    std::string drive = Str(disk.GetCurDrive());
    ASSERT_EQ(drive.size(), 3u);
    EXPECT_TRUE(drive[0] >= 'a' && drive[0] <= 'z') << drive;
    SStringArray drives;
    int n = disk.GetDriveList(&drives);
    EXPECT_EQ(n, drives.GetCount());
    EXPECT_EQ(AsSet(drives).count("c:\\"), 1u);
    EXPECT_GT(disk.GetDriveSpace("C:\\"), 0);
    EXPECT_EQ(disk.GetDriveSpace("Q:\\no\\such\\"), 0);
    EXPECT_FALSE(disk.IsCDRomDrive('c'));
    EXPECT_GT(disk.GetFreeDriveSpace("C:\\"), 0);
    EXPECT_EQ(Str(disk.GetDriveName('!')), "");
    EXPECT_EQ(disk.GetDriveSerial('!'), 0u);

    std::string windows = Str(disk.GetWindowsFolder());
    EXPECT_FALSE(Str(disk.GetShortPath(windows.c_str())).empty()) << windows;
    EXPECT_EQ(Str(disk.GetShortPath((windows + "no such file.txt").c_str())), "");
}

TEST(SDisk, ZipArchiveOfStoredEntries)
{
    std::string base = Scratch("zip");
    SDisk disk;
    disk.CreateFolder((base + "src\\sub\\").c_str(), true);
    WriteFile(base + "src\\a.txt", "abc");
    WriteFile(base + "src\\sub\\empty.bin", "");
    std::string big(70000, '\0');
    // The term i / 256 shifts the pattern by one from each block of 256 bytes to the next, so
    // neighbouring blocks differ and swapping them changes the CRC; 70000 bytes also exceed what
    // 16 bits can count.
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = char(i * 7 + i / 256);
    WriteFile(base + "src\\sub\\big.bin", big);

    SStringArray files;
    files.Add((base + "src\\a.txt").c_str());
    files.Add((base + "src\\sub\\empty.bin").c_str());
    files.Add((base + "src\\sub\\big.bin").c_str());
    // Chosen so that entry names begin behind the src folder: a.txt and sub\big.bin, without the
    // folders in front.
    int iPart = SPath((base + "src\\").c_str()).GetPartCount() - 1;
    // Kept in the scratch folder: ctest hands it to the system's unzip.
    std::string zip = testpaths::TempDir() + "sdk_core_created.zip";
    DeleteFileA(zip.c_str());  // a stale archive must not reach unzip
    ASSERT_TRUE(disk.CreateZip(zip.c_str(), &files, iPart));

    std::string bytes = ReadFile(zip);
    ASSERT_GE(bytes.size(), 22u);
    // The end record is 22 bytes long when no archive comment follows, so it starts exactly there;
    // the ASSERT above keeps the subtraction from wrapping below zero.
    size_t end = bytes.size() - 22;
    EXPECT_EQ(U32(bytes, end), 0x06054B50u);
    EXPECT_EQ(U16(bytes, end + 8), 3u);
    uint32_t directory = U32(bytes, end + 16);
    // The directory has to reach right up to the end record, with nothing between them.
    EXPECT_EQ(U32(bytes, end + 12), end - directory);

    const char* names[] = {"a.txt", "sub\\empty.bin", "sub\\big.bin"};
    // The first CRC is a fixed value and the one of no bytes is 0, while the big file's comes from
    // SDisk itself, so there the archive and CalculateCRC32 have to agree.
    uint32_t crcs[] = {0x352441C2u, 0u, disk.CalculateCRC32((base + "src\\sub\\big.bin").c_str())};
    uint32_t sizes[] = {3, 0, 70000};
    size_t at = directory;
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(U32(bytes, at), 0x02014B50u) << names[i];
        EXPECT_EQ(U32(bytes, at + 16), crcs[i]) << names[i];
        EXPECT_EQ(U32(bytes, at + 20), sizes[i]) << names[i];
        EXPECT_EQ(U32(bytes, at + 24), sizes[i]) << names[i];
        EXPECT_EQ(U16(bytes, at + 36), 1u);
        EXPECT_EQ(U32(bytes, at + 38), 0x20u);
        uint32_t nameLength = U16(bytes, at + 28);
        EXPECT_EQ(bytes.substr(at + 46, nameLength), names[i]);
        // Each directory entry points to a local header, which must carry its own signature and
        // the same CRC and name.
        uint32_t local = U32(bytes, at + 42);
        EXPECT_EQ(U32(bytes, local), 0x04034B50u) << names[i];
        EXPECT_EQ(U32(bytes, local + 14), crcs[i]) << names[i];
        EXPECT_EQ(bytes.substr(local + 30, nameLength), names[i]);
        // A directory entry is 46 bytes plus its name; the step works only as long as no extra
        // field or comment is written.
        at += 46 + nameLength;
    }

    // A drive root never reaches an entry name.
    std::string rooted = base + "rooted.zip";
    ASSERT_TRUE(disk.CreateZip(rooted.c_str(), &files, 0));
    std::string rootedBytes = ReadFile(rooted);
    // The first local header stands at offset 0, with the name length at 26 and the name at 30.
    std::string firstName = rootedBytes.substr(30, U16(rootedBytes, 26));
    EXPECT_EQ(firstName.find(':'), std::string::npos) << firstName;
    EXPECT_NE(firstName[0], '\\') << firstName;
    EXPECT_EQ(firstName.substr(firstName.size() - 9), "src\\a.txt") << firstName;

    SStringArray withFolder;
    withFolder.Add((base + "src\\a.txt").c_str());
    withFolder.Add((base + "src\\sub\\").c_str());
    std::string failed = base + "failed.zip";
    // A folder in the list cannot be stored as a file, so the whole archive fails, not just that
    // entry.
    EXPECT_FALSE(disk.CreateZip(failed.c_str(), &withFolder, iPart));
    EXPECT_FALSE(Exists(failed)) << "an unfinished archive is deleted";
    SStringArray none;
    EXPECT_FALSE(disk.CreateZip(failed.c_str(), &none, 0));
    EXPECT_FALSE(disk.CreateZip("", &files, 0));
}

TEST(SDisk, ShortcutReadsBackThroughTheShell)
{
    ComScope com;
    std::string base = Scratch("shortcut");
    std::string target = base + "target.txt";
    WriteFile(target, "t");
    std::string link = base + "links\\t.lnk";
    SDisk disk;
    ASSERT_TRUE(disk.CreateShortcut(link.c_str(), target.c_str(), "the description", true));

    IShellLinkA* shell = nullptr;
    ASSERT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                           IID_IShellLinkA, reinterpret_cast<void**>(&shell))));
    IPersistFile* file = nullptr;
    ASSERT_TRUE(SUCCEEDED(shell->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))));
    std::wstring wide(link.begin(), link.end());
    ASSERT_TRUE(SUCCEEDED(file->Load(wide.c_str(), STGM_READ)));
    char path[MAX_PATH] = "";
    shell->GetPath(path, MAX_PATH, nullptr, 0);
    char folder[MAX_PATH] = "";
    shell->GetWorkingDirectory(folder, MAX_PATH);
    char description[MAX_PATH] = "";
    shell->GetDescription(description, MAX_PATH);
    file->Release();
    shell->Release();
    EXPECT_EQ(_stricmp(path, target.c_str()), 0) << path;
    // The working folder may come back with or without its closing backslash.
    EXPECT_EQ(_stricmp(folder, base.c_str()) == 0 ||
                  _stricmp(folder, base.substr(0, base.size() - 1).c_str()) == 0,
              true)
        << folder;
    EXPECT_STREQ(description, "the description");
}

TEST(SDisk, ExecuteStartsProgramsThroughTheShell)
{
    std::string base = Scratch("execute");
    SDisk disk;
    // A copy of the command interpreter in the scratch folder writes the
    // folder it runs in.
    char system[MAX_PATH];
    GetSystemDirectoryA(system, MAX_PATH);
    std::string shell = base + "cmd.exe";
    ASSERT_TRUE(CopyFileA((std::string(system) + "\\cmd.exe").c_str(), shell.c_str(), FALSE));
    // This is where the file appears when the program runs in the caller's folder, which takes the
    // tests to be started with TempDir as current folder.
    std::string callers = testpaths::TempDir() + "where.txt";
    DeleteFileA(callers.c_str());
    EXPECT_TRUE(disk.Execute(shell.c_str(), "/c cd > where.txt", true, true, SW_HIDE));
    // Can be read at once because Execute was told to wait. The cd command prints no closing
    // backslash here, hence one character less in the comparison.
    std::string where = ReadFile(base + "where.txt");
    EXPECT_EQ(_strnicmp(where.c_str(), base.c_str(), base.size() - 1), 0)
        << "chgCurdir runs it in its own folder: " << where;
    EXPECT_FALSE(Exists(callers));
    EXPECT_TRUE(disk.Execute(shell.c_str(), "/c cd > where.txt", true, false, SW_HIDE));
    EXPECT_TRUE(Exists(callers)) << "without chgCurdir it runs in the caller's folder";
    DeleteFileA(callers.c_str());

    std::string marker = base + "nowait.txt";
    std::string args = "/c echo x> \"" + marker + "\"";
    EXPECT_TRUE(disk.Execute("cmd.exe", args.c_str(), false, false, SW_HIDE));
    // Waits up to 200 * 50 ms = 10 seconds for content, not just for the file, which the shell
    // creates before echo writes to it.
    for (int i = 0; i < 200 && ReadFile(marker).empty(); ++i)
        Sleep(50);
    EXPECT_TRUE(Exists(marker)) << "without wait the program runs on its own";

    std::string missing = base + "missing.exe";
    EXPECT_FALSE(disk.Execute(missing.c_str(), "", false, false, SW_HIDE));
    EXPECT_FALSE(disk.Execute(missing.c_str(), "", true, false, SW_HIDE));
    EXPECT_FALSE(disk.Execute(nullptr, "", false, false, SW_HIDE));
}

TEST(SDisk, ShellOperationsAsFarAsWineAllows)
{
    std::string base = Scratch("shell");
    SDisk disk;
    std::string victim = base + "victim.txt";
    WriteFile(victim, "v");
    EXPECT_TRUE(disk.ShellDelete(victim.c_str(), nullptr, false, false));
    EXPECT_FALSE(Exists(victim));
    std::string folder = base + "gone\\";
    disk.CreateFolder(folder.c_str(), true);
    WriteFile(folder + "inside.txt", "i");
    EXPECT_TRUE(disk.ShellDelete(folder.c_str(), nullptr, false, false)) << "a folder too";
    EXPECT_FALSE(Exists(folder));
    EXPECT_FALSE(disk.ShellDelete("a*b", nullptr, false, false));

    // Emptying the recycle bin only where ctest gave Wine a private trash.
    const char* trash = getenv("XDG_DATA_HOME");
    // Emptying acts on the whole bin, so it runs only when the variable points into the tests' own
    // folder; elsewhere it would delete the user's trash.
    if (trash && std::string(trash).find("sdk_core_tests.tmp") != std::string::npos) {
        std::string trashed = testpaths::TempDir() + "xdg\\Trash\\files\\victim.txt";
        EXPECT_TRUE(Exists(trashed)) << trashed;
        EXPECT_TRUE(disk.ShellEmptyRecycle(nullptr, false, false));
        EXPECT_FALSE(Exists(trashed)) << trashed;
    }
    EXPECT_FALSE(disk.ShellOpenFolder((base + "missing\\").c_str(), SW_HIDE));

    std::string marker = base + "ran.txt";
    std::string args = "/c echo ran> \"" + marker + "\"";
    EXPECT_TRUE(disk.Execute("cmd.exe", args.c_str(), true, false, SW_HIDE));
    EXPECT_TRUE(Exists(marker)) << "Execute with wait returns after the program ended";
}
