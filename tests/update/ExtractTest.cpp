// The all-or-nothing extraction of a package over an installation.
#include <gtest/gtest.h>

#include "SResource.h"
#include "UpdateTestFiles.h"

using namespace updatetest;

namespace {

// An installation of three files, two of them in a subfolder.
std::string Installation(const std::string& name)
{
    std::string folder = FreshFolder(name);
    WriteAll(folder + "a.txt", "old a");
    WriteAll(folder + "sub\\b.txt", "old b");
    WriteAll(folder + "keep.txt", "kept");
    return folder;
}

// Writes the package to one file that every call reuses, then extracts it over the folder. The
// answer is false both when the package does not open and when the extraction fails, so a test
// that expects false accepts a refusal at either step.
bool Extract(const std::string& package, const std::string& folder, SStringArray* failed)
{
    std::string path = testpaths::TempDir() + "extract.bin";
    WriteAll(path, package);
    SResource resource;
    if (!resource.OpenPackage(path.c_str(), 0))
        return false;
    return resource.ExtractAll(folder.c_str(), failed);
}

}  // namespace

TEST(Extract, ReplacesAddsAndKeepsTheRest)
{
    std::string folder = Installation("extract_ok");
    std::string big(300000, 'z');
    // Covers a replaced file, one that becomes empty and one in two new folders. The last name
    // mixes both kinds of slash and must still end up as new\deep\c.bin.
    std::string package = RawPackage({{"a.txt", "new a"}, {"sub\\b.txt", ""}, {"new\\deep/c.bin", big}});
    SStringArray failed;
    ASSERT_TRUE(Extract(package, folder, &failed));
    EXPECT_EQ(failed.GetCount(), 0);
    // The whole tree is compared, so a leftover staging folder or a lost keep.txt would show as a
    // difference. Folders appear as names with a final backslash.
    std::map<std::string, std::string> expected = {
        {"a.txt", "new a"},  {"keep.txt", "kept"},    {"sub\\", "<folder>"}, {"sub\\b.txt", ""},
        {"new\\", "<folder>"}, {"new\\deep\\", "<folder>"}, {"new\\deep\\c.bin", big}};
    EXPECT_EQ(Tree(folder), expected);
}

TEST(Extract, NamesThatLeaveTheFolderChangeNothing)
{
    std::string folder = Installation("extract_names");
    std::map<std::string, std::string> before = Tree(folder);
    // Besides paths that lead out of the folder, these are names Windows reads differently than
    // written (devices, final dots and spaces), empty or dot parts, forbidden characters, the
    // staging folder itself and "sub", which is already a folder.
    const char* names[] = {"..\\x",   "a\\..\\..\\x", "C:\\x",   "\\x",      "\\\\srv\\s\\x", "a:b",
                           "CON",     "x. ",          "x.",      "",         "a\\\\b",        "a\\.\\b",
                           "nul.txt", "com1",         "a/../x",  "/x",       "a\\b ",         "x\x01y",
                           "q?.txt",  "~update.staging\\x",     "sub"};
    for (const char* name : names) {
        // A good entry first: it must not stay behind either.
        std::string package = RawPackage({{"a.txt", "new a"}, {name, "evil"}});
        SStringArray failed;
        EXPECT_FALSE(Extract(package, folder, &failed)) << name;
        EXPECT_EQ(Tree(folder), before) << name;
        // A name such as ..\x would land outside the folder, where the tree comparison does not
        // look.
        EXPECT_FALSE(Exists(testpaths::TempDir() + "x")) << name;
    }
    SStringArray failed;
    // The two names differ only in case and mean the same file on Windows, so the package is
    // refused as a whole.
    EXPECT_FALSE(Extract(RawPackage({{"a.txt", "1"}, {"A.TXT", "2"}}), folder, &failed));
    EXPECT_EQ(Tree(folder), before);
}

TEST(Extract, LockedTargetPutsEverythingBack)
{
    std::string folder = Installation("extract_locked");
    std::map<std::string, std::string> before = Tree(folder);
    // Opened without FILE_SHARE_DELETE, so Windows lets nobody rename or delete the file while the
    // handle is open.
    HANDLE held = CreateFileA((folder + "sub\\b.txt").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // The locked file comes last, so a replaced file and a new folder stand before it that must
    // not remain.
    std::string package = RawPackage({{"a.txt", "new a"}, {"added\\n.txt", "n"}, {"sub\\b.txt", "new b"}});
    SStringArray failed;
    bool ok = Extract(package, folder, &failed);
    // Closed before the checks, so an ASSERT that stops the test does not leave the file locked.
    CloseHandle(held);
    EXPECT_FALSE(ok);
    ASSERT_EQ(failed.GetCount(), 1);
    EXPECT_STRCASEEQ(failed.Get(0).GetBuffer(), (folder + "sub\\b.txt").c_str());
    EXPECT_EQ(Tree(folder), before);
}

TEST(Extract, LeftoverStagingGoesAndMissingFolderFails)
{
    std::string folder = Installation("extract_leftover");
    // Imitates an interrupted run: the old staging folder holds a file of the same name, whose
    // text must not reach a.txt.
    WriteAll(folder + "~update.staging\\new\\a.txt", "from a crash");
    SStringArray failed;
    ASSERT_TRUE(Extract(RawPackage({{"a.txt", "new a"}}), folder, &failed));
    EXPECT_FALSE(Exists(folder + "~update.staging"));
    EXPECT_EQ(ReadAll(folder + "a.txt"), "new a");

    // The installation folder must already exist; the extraction fails and does not create it.
    EXPECT_FALSE(Extract(RawPackage({{"a.txt", "x"}}), folder + "missing\\", &failed));
    EXPECT_FALSE(Exists(folder + "missing"));
    EXPECT_FALSE(Extract(RawPackage({{"a.txt", "x"}}), "relative", &failed));
}

TEST(Extract, ReadOnlyTargetIsReplacedAndSharedReadersDoNotBlock)
{
    std::string folder = Installation("extract_shared");
    SetFileAttributesA((folder + "a.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    // This reader also shares deletion, so the file may be renamed or deleted under it and must
    // not stop the extraction.
    HANDLE reader = CreateFileA((folder + "keep.txt").c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0,
                                nullptr);
    SStringArray failed;
    bool ok = Extract(RawPackage({{"a.txt", "new a"}, {"keep.txt", "new keep"}}), folder, &failed);
    // Read while the old handle is still open, so the new contents must be there under the name
    // without waiting for the reader.
    EXPECT_EQ(ReadAll(folder + "keep.txt"), "new keep");
    CloseHandle(reader);
    EXPECT_TRUE(ok);
    EXPECT_EQ(ReadAll(folder + "a.txt"), "new a");
    // The backup still open for reading may keep the staging folder until
    // the next extraction, which removes it.
    ASSERT_TRUE(Extract(RawPackage({{"a.txt", "newer a"}}), folder, &failed));
    EXPECT_EQ(ReadAll(folder + "a.txt"), "newer a");
    EXPECT_FALSE(Exists(folder + "~update.staging"));
}
