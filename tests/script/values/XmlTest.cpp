// The Xml class through its dispatcher: element ids, edits, texts, and
// loading and saving disk files.
#include <stdio.h>

#include <string>

#include "TestPaths.h"
#include "ValueTestSupport.h"

namespace valuetest {
namespace {

// The root's id. Inserted elements count up from 2, and 0 stands for no element.
const int ROOT = 1;

class XmlTest : public ValueClassTest {
protected:
    void SetUp() override
    {
        // The base must run first: Make needs the program context it creates.
        ValueClassTest::SetUp();
        xml = Make("Xml");
    }

    int64_t Int(const char* member, std::initializer_list<Arg> args)
    {
        // Drops the ok flag, so a call that failed without writing a result looks like the answer
        // 0.
        return Call(xml, member, args).i;
    }

    // A scratch file of this build's test program.
    static std::string Scratch(const char* name)
    {
        // The prefix keeps the two builds apart when their tests run at the same time in one
        // temporary folder.
        return testpaths::TempDir() + (MIVOKA_DIAGNOSTIC ? "diag_" : "release_") + name;
    }

    static std::string ReadFile(const std::string& path)
    {
        std::string text;
        FILE* f = fopen(path.c_str(), "rb");
        // The marker differs from an empty file's text, so a comparison can tell a lost file from
        // an emptied one.
        if (!f)
            return "<missing>";
        char buffer[256];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, f)) > 0)
            text.append(buffer, n);
        fclose(f);
        return text;
    }

    PObject* xml = nullptr;
};

TEST_F(XmlTest, NewDocumentHasAnEmptyRoot)
{
    EXPECT_EQ(Call(xml, "GetRootName").s, "xml");
    EXPECT_EQ(Int("GetCount", {ROOT}), 0);
    EXPECT_EQ(Int("GetParent", {ROOT}), 0);
    EXPECT_EQ(Call(xml, "GetName", {ROOT}).s, "xml");
    // Id 0 names no element, and the answer is an empty text, not an error.
    EXPECT_EQ(Call(xml, "GetName", {0}).s, "");
}

TEST_F(XmlTest, IdsCountUpUntilTheTreeIsRenewed)
{
    EXPECT_EQ(Int("Insert", {ROOT, "a"}), 2);
    EXPECT_EQ(Int("Insert", {ROOT, "b"}), 3);
    EXPECT_EQ(Int("Remove", {2}), 1);
    EXPECT_EQ(Int("Insert", {ROOT, "c"}), 4) << "a removed id is not given again";
    EXPECT_EQ(Int("GetParent", {4}), ROOT);
    EXPECT_EQ(Int("Insert", {ROOT, "1a"}), 0) << "not an identifier";
    EXPECT_EQ(Int("Insert", {99, "d"}), 0) << "no such parent";
    EXPECT_EQ(Int("Remove", {ROOT}), 0);
    EXPECT_EQ(Int("GetCount", {ROOT}), 2) << "the tree stays";
    // New drops the tree and restarts the numbering, so the next element gets 2 again although 4
    // had been reached.
    Call(xml, "New", {"doc"});
    EXPECT_EQ(Call(xml, "GetRootName").s, "doc");
    EXPECT_EQ(Int("GetCount", {ROOT}), 0);
    EXPECT_EQ(Int("Insert", {ROOT, "a"}), 2);
    Call(xml, "New", {"9"});
    EXPECT_EQ(Call(xml, "GetRootName").s, "xml") << "not an identifier";
}

TEST_F(XmlTest, ChildrenSiblingsAndAttributes)
{
    // The ids here are 2, 3 and 4; the "odd" element below becomes 5, which its attribute check
    // relies on.
    int64_t first = Int("Insert", {ROOT, "item", "name", "x"});
    int64_t other = Int("Insert", {ROOT, "other"});
    int64_t second = Int("Insert", {ROOT, "item"});
    EXPECT_EQ(Int("GetAttributeCount", {first}), 1);
    EXPECT_EQ(Int("GetAttributeIndex", {first, "name"}), 0);
    EXPECT_EQ(Call(xml, "GetAttributeValue", {first, "name"}).s, "x");
    EXPECT_EQ(Int("GetAttributeCount", {second}), 0);
    // The bad attribute name does not stop the insert: the element is made without it.
    EXPECT_EQ(Int("Insert", {ROOT, "odd", "2x", "v"}) > 0, true);
    EXPECT_EQ(Int("GetAttributeCount", {5}), 0) << "a non-identifier attribute is left out";

    // Names are matched without regard to case, and the first match wins.
    EXPECT_EQ(Int("GetChild", {ROOT, "ITEM"}), first);
    EXPECT_EQ(Int("GetNext", {first}), second) << "skips the other name";
    EXPECT_EQ(Int("GetNext", {second}), 0);
    EXPECT_EQ(Int("GetPrevious", {second}), first);
    // An "item" follows, but GetNext looks for a sibling of the same name.
    EXPECT_EQ(Int("GetNext", {other}), 0);

    // The answer is the new attribute's index. Since 0 is a valid index, failure has to be -1,
    // unlike the element members, which fail with 0.
    EXPECT_EQ(Int("InsertAttribute", {second, "k", "1"}), 0);
    EXPECT_EQ(Int("InsertAttribute", {second, "k", "2"}), -1) << "already there";
    EXPECT_EQ(Int("InsertAttribute", {second, "1k"}), -1);
    EXPECT_EQ(Int("InsertAttribute", {77, "k"}), -1);
    EXPECT_EQ(Int("SetAttributeValue", {second, "k", "3"}), 1);
    EXPECT_EQ(Int("SetAttributeName", {second, "k", "key"}), 1);
    // The refused name leaves the old one in place, as the next reading shows.
    EXPECT_EQ(Int("SetAttributeName", {second, "key", "a b"}), 0);
    EXPECT_EQ(Call(xml, "GetAttributeName", {second, 0}).s, "key");
    EXPECT_EQ(Call(xml, "GetAttributeName", {second, 1}).s, "");
    EXPECT_EQ(Int("RemoveAttribute", {second, "key"}), 1);
    EXPECT_EQ(Int("GetAttributeIndex", {second, "key"}), -1);

    EXPECT_EQ(Int("SetContent", {other, "a<b"}), 1);
    EXPECT_EQ(Call(xml, "GetContent", {other}).s, "a<b");
    EXPECT_EQ(Int("SetContent", {42, "x"}), 0);
    EXPECT_EQ(Int("SetName", {other, "renamed"}), 1);
    EXPECT_EQ(Int("SetName", {other, "not valid"}), 0);
    EXPECT_EQ(Call(xml, "GetName", {other}).s, "renamed");
    Call(xml, "SetRootName", {"-"});
    EXPECT_EQ(Call(xml, "GetRootName").s, "xml");
    EXPECT_EQ(Int("RemoveAll", {ROOT}), 1);
    EXPECT_EQ(Int("GetCount", {ROOT}), 0);
    EXPECT_EQ(Int("RemoveAll", {first}), 0) << "removed with its parent's children";
}

TEST_F(XmlTest, TextRoundTrip)
{
    // The quote and the ampersand have a meaning in XML, so they survive the round trip only if
    // writing escapes them and reading undoes it.
    int64_t item = Int("Insert", {ROOT, "item", "name", "q\"uote"});
    Call(xml, "SetContent", {item, "1 & 2"});
    std::string text = Call(xml, "GetText").s;
    PObject* copy = Make("Xml");
    EXPECT_EQ(Call(copy, "SetText", {text.c_str()}).i, 1) << text;
    // Reading a text numbers the elements afresh, so the first child is 2 in the copy whatever it
    // was before.
    EXPECT_EQ(Call(copy, "GetAttributeValue", {2, "name"}).s, "q\"uote");
    EXPECT_EQ(Call(copy, "GetContent", {2}).s, "1 & 2");
    EXPECT_EQ(Call(copy, "GetText").s, text);
    // Closing tags that do not match their opening ones are refused with 0.
    EXPECT_EQ(Call(copy, "SetText", {"<a><b></a>"}).i, 0);
}

// 1000 levels, the root's included, are the deepest tree: the insert for
// level 1001 gives 0, and the deepest tree's text reads back the same.
TEST_F(XmlTest, DeepestTreeKeepsItsWholeText)
{
    for (int levels : {999, 1000, 1001}) {
        PObject* doc = Make("Xml");
        int64_t id = ROOT, last = ROOT;
        // Counting starts at 2 because the root is level 1. id follows the deepest element that
        // exists and last the newest answer. With 1001 levels the final insert gives 0, which sets
        // last to 0 while id stays at level 1000, so the content still lands at the bottom.
        for (int level = 2; level <= levels && last != 0; ++level) {
            last = Call(doc, "Insert", {id, "a"}).i;
            id = last ? last : id;
        }
        EXPECT_EQ(last != 0, levels <= 1000) << levels;
        Call(doc, "SetContent", {id, "bottom"});
        std::string text = Call(doc, "GetText").s;
        EXPECT_NE(text.find("bottom"), std::string::npos) << levels;
        PObject* copy = Make("Xml");
        ASSERT_EQ(Call(copy, "SetText", {text.c_str()}).i, 1) << levels;
        EXPECT_EQ(Call(copy, "GetText").s, text) << levels;
        // The id carries over to the copy because in a single chain both trees number the elements
        // from the root down.
        EXPECT_EQ(Call(copy, "GetContent", {id}).s, "bottom") << levels;
    }
}

TEST_F(XmlTest, SaveAndLoadDiskFiles)
{
    std::string path = Scratch("doc.xml");
    // Clears a file left by a run that was cut short, so the first save creates a new one.
    remove(path.c_str());
    Call(xml, "Insert", {ROOT, "entry", "id", "7"});
    EXPECT_EQ(Int("SavePath", {path.c_str()}), 1);
    PObject* loaded = Make("Xml");
    EXPECT_EQ(Call(loaded, "LoadPath", {path.c_str()}).i, 1);
    EXPECT_EQ(Call(loaded, "GetAttributeValue", {2, "id"}).s, "7");

    // A save that cannot complete leaves the old file as it was.
    std::string before = ReadFile(path);
    // Two ways to fail: a folder that does not exist, and a question mark, which Windows does not
    // allow in a file name. The second path differs from the good one by that character alone.
    std::string folderPath = testpaths::TempDir() + "no such folder\\doc.xml";
    EXPECT_EQ(Int("SavePath", {folderPath.c_str()}), 0);
    EXPECT_EQ(Int("SavePath", {(path + "?").c_str()}), 0);
    EXPECT_EQ(ReadFile(path), before);

    // The added element makes the new text differ from the old, so the comparison below proves
    // that the file was replaced.
    Call(xml, "Insert", {ROOT, "more"});
    EXPECT_EQ(Int("SavePath", {path.c_str()}), 1) << "replaces the old file";
    EXPECT_NE(ReadFile(path), before);
    EXPECT_EQ(Int("LoadPath", {Scratch("missing.xml").c_str()}), 0);
    remove(path.c_str());
}

TEST_F(XmlTest, FileAndResourceArgumentsAreCheckedOnRequest)
{
    // One child marks the document, so a load that cleared or replaced it would show in the count
    // at the end.
    Call(xml, "Insert", {ROOT, "kept"});
    SetChecks(0);
    struct Case {
        const char* member;
        Arg arg;
        int bit;
        int code;
    } cases[] = {
        {"LoadFile", Arg((PObject*)nullptr), 4, 3022},
        {"SaveFile", Arg((PObject*)nullptr), 4, 3022},
        {"LoadResource", Arg("text1"), 8, 3021},
    };
    for (const Case& c : cases) {
        SetChecks(0);
        // Without its bit a null file or the named resource is no error: the call succeeds and
        // answers 0.
        Result r = Call(xml, c.member, {c.arg});
        EXPECT_TRUE(r.ok) << c.member;
        EXPECT_EQ(r.i, 0) << c.member;
        // The same call again with the bit for its argument, 4 for a file and 8 for a resource. It
        // now fails with the row's code in the diagnostic build and still succeeds in the release
        // build.
        SetChecks(c.bit);
        r = Call(xml, c.member, {c.arg});
        EXPECT_CHECK_ERROR(r, c.code);
    }
    EXPECT_EQ(Int("GetCount", {ROOT}), 1) << "the document is untouched";
}

}  // namespace
}  // namespace valuetest
