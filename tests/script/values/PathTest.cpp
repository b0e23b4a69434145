// The Path class through its dispatcher: kinds, parts and part edits of
// local, network and internet paths.
#include "ValueTestSupport.h"

namespace valuetest {
namespace {

// Drives one path object by member name and compares what its getters answer after a Set or an
// edit. SetUp makes that object once the base fixture is ready, and Text shortens the reading of a
// string result. The getters answer for the path held at that moment, so the order of calls inside
// a test matters. The tables reuse objects from row to row, and a fresh Set at the start of a row
// replaces what the row before left.
class PathTest : public ValueClassTest {
protected:
    void SetUp() override
    {
        ValueClassTest::SetUp();
        path = Make("Path");
    }

    std::string Text(const char* getter, std::initializer_list<Arg> args = {})
    {
        return Call(path, getter, args).s;
    }

    PObject* path = nullptr;
};

TEST_F(PathTest, KindsAndParts)
{
    struct Case {
        const char* text;
        int64_t kind;
        const char* root;
        const char* file;
        int64_t parts;
    } cases[] = {
        {"ftp://srv/dir/file.htm", 3, "ftp://srv/", "file.htm", 3},
        {"\\\\srv\\share\\x.txt", 2, "\\\\srv\\", "x.txt", 3},
        {"C:\\", 1, "C:\\", "", 2},
        {"C:\\a\\b.txt", 1, "C:\\", "b.txt", 3},
        {"C:\\a?b", 0, "", "", 0},
        {"C:\\a\"b", 0, "", "", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Call(path, "Set", {c.text}).i, c.kind) << c.text;
        EXPECT_EQ(Call(path, "GetType").i, c.kind) << c.text;
        EXPECT_EQ(Text("GetRoot"), c.root) << c.text;
        EXPECT_EQ(Text("GetFile"), c.file) << c.text;
        EXPECT_EQ(Call(path, "GetPartCount").i, c.parts) << c.text;
    }
    // These two lines rely on the last row of the table being an invalid path; a valid row added
    // at the end would break them.
    EXPECT_EQ(Text("Get"), "") << "an invalid path reads empty";
    EXPECT_EQ(Call(path, "IsValid").i, 0);

    Call(path, "Set", {"ftp://srv/dir/file.htm"});
    EXPECT_EQ(Text("GetProtocol"), "ftp");
    Call(path, "Set", {"http://host/a/b/page.html"});
    EXPECT_EQ(Text("GetProtocol"), "http");
    EXPECT_EQ(Text("GetFileName"), "page");
    EXPECT_EQ(Text("GetFileExtension"), "html");
    EXPECT_EQ(Call(path, "GetSubFolderCount").i, 2);
    // Subfolders count from 0 after the root, so 1 is the second one. The extra argument 1 in the
    // next call drops the separator.
    EXPECT_EQ(Text("GetSubFolder", {1}), "b/");
    EXPECT_EQ(Text("GetSubFolder", {1, 1}), "b");
    EXPECT_EQ(Text("GetLastSubFolder"), "b/");
    EXPECT_EQ(Text("JoinParts", {1, 2, 0, "|"}), "a|b|") << "folder names keep their separator";
    // Without a separator argument the slashes come out as backslashes, and page.html is left out
    // here.
    EXPECT_EQ(Text("JoinParts", {0, -1, 1}), "http:\\\\host\\a\\b\\");
    EXPECT_EQ(Call(path, "IsInternet").i, 1);
    EXPECT_EQ(Call(path, "IsLocalOrNetwork").i, 0);
}

TEST_F(PathTest, SlashFlagShapesFolders)
{
    Call(path, "Set", {"C:\\a\\b\\"});
    EXPECT_EQ(Call(path, "IsFolder").i, 1);
    EXPECT_EQ(Text("Get"), "C:\\a\\b\\");
    EXPECT_EQ(Call(path, "HasSlash").i, 1);
    Call(path, "DisableSlash");
    EXPECT_EQ(Call(path, "HasSlash").i, 0);
    EXPECT_EQ(Text("Get"), "C:\\a\\b");
    // The 0 takes the flag back, and the final slash returns without a new Set.
    Call(path, "DisableSlash", {0});
    EXPECT_EQ(Text("Get"), "C:\\a\\b\\");
    EXPECT_EQ(Call(path, "SetAsFolder", {"C:\\x"}).i, 1);
    EXPECT_EQ(Call(path, "IsFolder").i, 1);
    EXPECT_EQ(Text("GetParent"), "C:\\");
}

TEST_F(PathTest, PartEditsTable)
{
    struct Case {
        const char* member;
        const char* argument;
        int64_t changed;
        const char* want;
    } cases[] = {
        {"SetFileExtension", "bak", 1, "C:\\a\\b.bak"},
        {"SetFileExtension", ".bak", 1, "C:\\a\\b.bak"},
        {"SetFileExtension", ".", 1, "C:\\a\\b"},
        {"SetFileExtension", "", 1, "C:\\a\\b"},
        {"SetFileName", "c", 1, "C:\\a\\c.txt"},
        {"SetFile", "d.doc", 1, "C:\\a\\d.doc"},
        {"SetFile", "x*y", 0, "C:\\a\\b.txt"},
        {"SetFolder", "f\\g\\", 1, "C:\\f\\g\\b.txt"},
        {"SetRoot", "D:\\", 1, "D:\\a\\b.txt"},
        {"SetFileName", "a<b", 0, "C:\\a\\b.txt"},
    };
    for (const Case& c : cases) {
        // Each row starts from the same path again, so edits don't add up and a refused edit
        // (changed 0) can be seen to leave it whole.
        Call(path, "Set", {"C:\\a\\b.txt"});
        EXPECT_EQ(Call(path, c.member, {c.argument}).i, c.changed) << c.member << " " << c.argument;
        EXPECT_EQ(Text("Get"), c.want) << c.member << " " << c.argument;
    }
    Call(path, "Set", {"C:\\a\\b.txt"});
    EXPECT_EQ(Call(path, "RemoveFileExtension").i, 1);
    EXPECT_EQ(Text("Get"), "C:\\a\\b");

    Call(path, "Set", {"bad|?"});
    EXPECT_EQ(Call(path, "SetFile", {"ok.txt"}).i, 0) << "an invalid path is not edited";
}

TEST_F(PathTest, SameAndSubPaths)
{
    PObject* other = Make("Path");
    Call(path, "Set", {"C:\\a\\"});
    struct Case {
        const char* text;
        int64_t onlyFolder;
        int64_t want;
    } cases[] = {
        {"C:\\a\\b.txt", 0, 1}, {"C:\\a\\b.txt", 1, 0}, {"C:\\A\\b\\", 1, 1},
        {"C:\\b\\a.txt", 0, 0}, {"D:\\a\\b.txt", 0, 0}, {"\\\\srv\\a\\b.txt", 0, 0},
    };
    for (const Case& c : cases) {
        Call(other, "Set", {c.text});
        EXPECT_EQ(Call(path, "IsSub", {other, c.onlyFolder}).i, c.want) << c.text;
    }
    Call(other, "Set", {"c:\\A\\"});
    EXPECT_EQ(Call(path, "IsSame", {other}).i, 1);
    Call(other, "Set", {"c:\\A\\b"});
    EXPECT_EQ(Call(path, "IsSame", {other}).i, 0);

    // With the checks off a null path is tolerated; with 2 set, the same null is reported as error
    // 3002.
    SetChecks(0);
    EXPECT_TRUE(Call(path, "IsSame", {(PObject*)nullptr}).ok);
    SetChecks(2);
    for (const char* member : {"IsSame", "IsSub", "GetParts"}) {
        Result r = Call(path, member, {(PObject*)nullptr});
        EXPECT_CHECK_ERROR(r, 3002);
    }
}

}  // namespace
}  // namespace valuetest
