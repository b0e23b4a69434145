/*
 * Checks how a path text is split into root, folders and file, how those parts are read, replaced
 * and joined again, and which texts are refused. Most tests run tables: a path is built from a
 * literal, and the getters' results are turned into plain strings and compared. One piece of state
 * outlasts a call, the slash flag, which changes what several getters return until it is set back.
 * A refused Set leaves the path invalid and empty, while a refused setter for one component leaves
 * it as it was. Relative texts depend on the process's current folder.
 */
#include "SPath.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "TestPaths.h"

namespace {

// A std::string must not be built from a null pointer, so a null buffer becomes "". The tests
// therefore cannot tell null from empty.
std::string Str(const SString& s)
{
    return s.GetBuffer() ? s.GetBuffer() : "";
}

// Flattens the parts to one text, such as "2:[C:\][]". The number is GetParts' own return value
// and the brackets come from the list, so a disagreement between the two shows up.
std::string Parts(const SPath& path)
{
    SStringArray list;
    int n = path.GetParts(&list);
    std::string joined = std::to_string(n) + ":";
    for (int i = 0; i < list.GetCount(); ++i)
        joined += "[" + Str(list.Get(i)) + "]";
    return joined;
}

}  // namespace

TEST(SPath, ClassifiesAndSplits)
{
    struct Case {
        const char* text;
        int kind;
        // Separators come out in the style of the kind whichever way they were typed: backslashes
        // for local and network paths, slashes for internet ones. Dot parts are resolved, so
        // C:\a\..\b\.\c becomes C:\b\c.
        const char* get;
        const char* root;
        // Excludes the root and keeps its closing separator.
        const char* folder;
        const char* file;
        // Only the last dot splits the file: x|y.tar.gz gives x|y.tar and gz.
        const char* name;
        const char* extension;
        const char* parts;
        const char* parent;
    } cases[] = {
        {"C:\\dir\\file.txt", SPath::LOCAL, "C:\\dir\\file.txt", "C:\\", "dir\\", "file.txt",
         "file", "txt", "3:[C:\\][dir\\][file.txt]", "C:\\dir\\"},
        {"C:/dir/doc/a.TXT", SPath::LOCAL, "C:\\dir\\doc\\a.TXT", "C:\\", "dir\\doc\\", "a.TXT",
         "a", "txt", "4:[C:\\][dir\\][doc\\][a.TXT]", "C:\\dir\\doc\\"},
        {"C:\\", SPath::LOCAL, "C:\\", "C:\\", "", "", "", "", "2:[C:\\][]", ""},
        {"C:\\a\\b\\", SPath::LOCAL, "C:\\a\\b\\", "C:\\", "a\\b\\", "", "", "",
         "4:[C:\\][a\\][b\\][]", "C:\\a\\"},
        {"C:\\a\\..\\b\\.\\c", SPath::LOCAL, "C:\\b\\c", "C:\\", "b\\", "c", "c", "",
         "3:[C:\\][b\\][c]", "C:\\b\\"},
        {"C:\\x|y.tar.gz", SPath::LOCAL, "C:\\x|y.tar.gz", "C:\\", "", "x|y.tar.gz", "x|y.tar",
         "gz", "2:[C:\\][x|y.tar.gz]", "C:\\"},
        {"proto://server/a/b.htm", SPath::INTERNET, "proto://server/a/b.htm", "proto://server/",
         "a/", "b.htm", "b", "htm", "3:[proto://server/][a/][b.htm]", "proto://server/a/"},
        {"proto://server\\a\\b.htm", SPath::INTERNET, "proto://server/a/b.htm",
         "proto://server/", "a/", "b.htm", "b", "htm", "3:[proto://server/][a/][b.htm]",
         "proto://server/a/"},
        {"\\\\server\\share\\f.txt", SPath::NETWORK, "\\\\server\\share\\f.txt", "\\\\server\\",
         "share\\", "f.txt", "f", "txt", "3:[\\\\server\\][share\\][f.txt]",
         "\\\\server\\share\\"},
        {"\\\\a\\b.txt", SPath::NETWORK, "\\\\a\\b.txt", "\\\\a\\", "", "b.txt", "b", "txt",
         "2:[\\\\a\\][b.txt]", "\\\\a\\"},
        {"\\\\server/share/", SPath::NETWORK, "\\\\server\\share\\", "\\\\server\\", "share\\",
         "", "", "", "3:[\\\\server\\][share\\][]", "\\\\server\\"},
    };
    for (const Case& c : cases) {
        SPath p(c.text);
        EXPECT_EQ(p.GetType(), c.kind) << c.text;
        EXPECT_EQ(Str(p.Get()), c.get) << c.text;
        EXPECT_EQ(Str(p.GetRoot()), c.root) << c.text;
        EXPECT_EQ(Str(p.GetFolder()), c.folder) << c.text;
        EXPECT_EQ(Str(p.GetFile()), c.file) << c.text;
        EXPECT_EQ(Str(p.GetFileName()), c.name) << c.text;
        // With these flags the extension comes without its dot and in lower case: a.TXT gives txt,
        // while the file part keeps TXT.
        EXPECT_EQ(Str(p.GetFileExtension(false, true)), c.extension) << c.text;
        EXPECT_EQ(Parts(p), c.parts) << c.text;
        EXPECT_EQ(Str(p.GetParent()), c.parent) << c.text;
    }
}

TEST(SPath, ShapesOfRootsFoldersAndFiles)
{
    // The three shapes exclude each other: a bare root is not also a folder.
    SPath root("C:\\");
    EXPECT_TRUE(root.IsRoot());
    EXPECT_FALSE(root.IsFolder());
    EXPECT_FALSE(root.IsFile());
    SPath folder("C:\\a\\");
    EXPECT_FALSE(folder.IsRoot());
    EXPECT_TRUE(folder.IsFolder());
    // Without a closing separator the last part counts as a file, even with no extension.
    SPath file("C:\\a\\b");
    EXPECT_TRUE(file.IsFile());
    EXPECT_FALSE(file.IsFolder());
    EXPECT_EQ(Str(SPath("proto://server/").GetProtocol()), "proto://");
    EXPECT_EQ(Str(file.GetProtocol()), "");
    EXPECT_TRUE(SPath("proto://server/").IsRoot());
}

TEST(SPath, RefusedTextsLeaveAnInvalidPath)
{
    const char* refused[] = {"C:\\a*.txt", "C:\\a?.txt", "C:\\a\"b", "C:\\<a>", "C:\\a\tb",
                             "http:/x://y"};
    for (const char* text : refused) {
        // Starting from a valid path shows that a refused Set also drops the old contents.
        SPath p("C:\\before.txt");
        EXPECT_EQ(p.Set(text), SPath::INVALID) << text;
        EXPECT_FALSE(p.IsValid()) << text;
        EXPECT_EQ(Str(p.Get()), "") << text;
        EXPECT_EQ(Str(p.GetFile()), "") << text;
        // GetParts takes a null list when only the count is wanted.
        EXPECT_EQ(p.GetParts(nullptr), 0) << text;
    }
    SPath empty;
    EXPECT_EQ(empty.Set(""), SPath::INVALID);
    EXPECT_EQ(empty.Set(nullptr), SPath::INVALID);
}

TEST(SPath, DotsResolveToTheCurrentFolder)
{
    char current[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, current);
    std::string want = current;
    // Windows ends the current folder with a backslash only when it is a drive root, so it is
    // added just where it is missing.
    if (want.back() != '\\')
        want += '\\';
    SPath dot(".");
    EXPECT_EQ(Str(dot.Get()), want);
    // The second half covers a run started from a drive root.
    EXPECT_TRUE(dot.IsFolder() || dot.IsRoot());
    SPath relative("sub\\x.txt");
    EXPECT_EQ(Str(relative.Get()), want + "sub\\x.txt");
}

TEST(SPath, SlashFlag)
{
    SPath p("C:\\a\\b\\");
    // Returns the setting now in force, hence true here and false when it is switched back.
    EXPECT_TRUE(p.DisableSlash(true));
    EXPECT_FALSE(p.HasSlash());
    EXPECT_EQ(Str(p.Get()), "C:\\a\\b");
    EXPECT_EQ(Str(p.GetFolder()), "a\\b");
    // The flag only affects how results are put together; the parts themselves keep their
    // separators.
    EXPECT_EQ(Parts(p), "4:[C:\\][a\\][b\\][]");
    EXPECT_EQ(Str(p.GetParent()), "C:\\a");
    EXPECT_EQ(Str(p.GetLastSubFolder(false)), "b");
    EXPECT_EQ(Str(p.GetSubFolder(0, true)), "a\\") << "keeps its separator while cleared";
    EXPECT_FALSE(p.DisableSlash(false));
    EXPECT_EQ(Str(p.GetLastSubFolder(false)), "b\\");
    // With the flag back to normal, the argument alone drops the separator, for this one call.
    EXPECT_EQ(Str(p.GetLastSubFolder(true)), "b");
    EXPECT_EQ(Str(p.GetSubFolder(1, false)), "b\\");
    EXPECT_EQ(Str(p.GetSubFolder(1, true)), "b");
    // There are two subfolders, so 0 and 1 are the valid indexes; others give an empty text and no
    // failure.
    EXPECT_EQ(Str(p.GetSubFolder(2, true)), "");
    EXPECT_EQ(Str(p.GetSubFolder(-1, true)), "");
    EXPECT_EQ(p.GetSubFolderCount(), 2);
}

TEST(SPath, JoinParts)
{
    SPath p("C:\\dir\\doc\\a.txt");
    struct Case {
        // Parts count from 0: C:\, dir\, doc\, a.txt. A count of -1 takes the rest and one that is
        // too large is cut to it; a start of -1 or 4 lies outside and gives an empty text.
        int count, from;
        // Drops the file even when it is the only part asked for, so one part from 3 gives
        // nothing.
        bool excludeFile;
        char separator;
        const char* want;
    } cases[] = {
        {-1, 0, false, '\\', "C:\\dir\\doc\\a.txt"},
        {-1, 1, false, '\\', "dir\\doc\\a.txt"},
        {-1, 1, false, '/', "dir/doc/a.txt"},
        {2, 1, false, '\\', "dir\\doc\\"},
        {-1, 1, true, '\\', "dir\\doc\\"},
        {1, 3, true, '\\', ""},
        {1, 3, false, '\\', "a.txt"},
        {10, 2, false, '\\', "doc\\a.txt"},
        {0, 0, false, '\\', ""},
        {-1, -1, false, '\\', ""},
        {-1, 4, false, '\\', ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Str(p.JoinParts(c.count, c.from, c.excludeFile, c.separator)), c.want)
            << "count " << c.count << " from " << c.from;
}

TEST(SPath, ComponentSetters)
{
    SPath p("C:\\A.TXT");
    // Only the name is replaced. The old extension is kept but comes back in lower case, TXT as
    // txt.
    EXPECT_TRUE(p.SetFileName("new"));
    EXPECT_EQ(Str(p.Get()), "C:\\new.txt");

    SPath a("C:\\dir\\f.doc"), b("C:\\dir\\f.doc");
    // The leading dot is optional, and the case given here is kept.
    EXPECT_TRUE(a.SetFileExtension(".TXT"));
    EXPECT_TRUE(b.SetFileExtension("TXT"));
    EXPECT_EQ(Str(a.Get()), "C:\\dir\\f.TXT");
    EXPECT_EQ(Str(a.Get()), Str(b.Get()));
    EXPECT_TRUE(a.RemoveFileExtension());
    EXPECT_EQ(Str(a.Get()), "C:\\dir\\f");

    SPath f("C:\\dir\\f.txt");
    // The missing closing separator is added, and the file stays.
    EXPECT_TRUE(f.SetFolder("x\\y"));
    EXPECT_EQ(Str(f.Get()), "C:\\x\\y\\f.txt");
    EXPECT_TRUE(f.SetFile("g.bin"));
    EXPECT_EQ(Str(f.Get()), "C:\\x\\y\\g.bin");
    EXPECT_TRUE(f.SetRoot("D:\\"));
    EXPECT_EQ(Str(f.Get()), "D:\\x\\y\\g.bin");

    // Setters check their text for refused characters as Set does, but fail without touching the
    // path.
    EXPECT_FALSE(f.SetFile("a*b"));
    EXPECT_FALSE(f.SetFileName(nullptr));
    EXPECT_EQ(Str(f.Get()), "D:\\x\\y\\g.bin") << "a refused setter changes nothing";

    SPath invalid;
    EXPECT_FALSE(invalid.SetFile("x"));
}

TEST(SPath, SameAndSub)
{
    // Letter case does not matter, but the kind does: a local root and a network root never match.
    EXPECT_TRUE(SPath("C:\\Dir\\File.txt").IsSame(SPath("c:\\dir\\file.TXT")));
    EXPECT_FALSE(SPath("C:\\Dir\\File.txt").IsSame(SPath("c:\\dir\\file2.TXT")));
    EXPECT_FALSE(SPath("C:\\Dir\\").IsSame(SPath("\\\\Dir\\")));

    struct Case {
        const char* base;
        const char* other;
        bool onlyFolder, want;
    } cases[] = {
        {"C:\\a\\", "C:\\a\\b\\c.txt", false, true},
        {"C:\\a\\", "C:\\A\\b\\c.txt", true, true},
        {"C:\\a\\", "C:\\a\\x.txt", false, true},
        {"C:\\a\\", "C:\\a\\x.txt", true, false},
        {"C:\\a\\", "C:\\b\\x.txt", false, false},
        {"C:\\a\\b\\", "C:\\a\\", false, false},
        {"C:\\a\\", "proto://a/b", false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SPath(c.base).IsSub(SPath(c.other), c.onlyFolder), c.want)
            << c.base << " / " << c.other;
}

TEST(SPath, SetAsFolderAndCopy)
{
    SPath p;
    // The last part, b, would otherwise be the file. A separator of the path's own kind is added,
    // so it becomes a folder.
    EXPECT_EQ(p.SetAsFolder("C:\\a\\b"), SPath::LOCAL);
    EXPECT_EQ(Str(p.Get()), "C:\\a\\b\\");
    EXPECT_EQ(p.SetAsFolder("proto://s/a"), SPath::INTERNET);
    EXPECT_EQ(Str(p.Get()), "proto://s/a/");
    EXPECT_EQ(p.SetAsFolder("C:\\a?"), SPath::INVALID);

    SPath source("C:\\a\\b.txt"), target;
    // Set before the copy to show that CopyTo carries over the path and its type but leaves the
    // target's own slash flag alone.
    target.DisableSlash(true);
    source.CopyTo(target);
    EXPECT_EQ(Str(target.Get()), "C:\\a\\b.txt");
    EXPECT_FALSE(target.HasSlash());
    EXPECT_EQ(target.GetType(), SPath::LOCAL);
}
