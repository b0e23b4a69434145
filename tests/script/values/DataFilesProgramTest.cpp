// The data classes' File and resource members through the whole engine: a
// fixture program saves every class into an open memory File after three
// bytes that must stay, loads it back from there, and reads resources of
// the program's own package and of a package found by name.
#include <gtest/gtest.h>

#include <string>

#include "ProgramTestSupport.h"
#include "SDisk.h"
#include "SResource.h"

using namespace scripthost;

namespace {

const char kDataFilesFolder[] = "datafiles";

class DataFilesProgramTest : public programtest::ProgramTest<kDataFilesFolder> {
protected:
    // Two package folders written by the program itself: the program's own
    // (first values from 1) and the one named "extra" (from 7).
    void MakePackages()
    {
        std::string scratch = testpaths::TempDir() + "datafiles\\";
        SDisk disk;
        disk.DeleteFolder(scratch.c_str(), true);
        for (const char* name : {"own", "extra"}) {
            std::string folder = scratch + name + "\\";
            ASSERT_TRUE(disk.CreateFolder((folder + "text").c_str()));
            ASSERT_TRUE(disk.CreateFolder((folder + "table").c_str()));
            SValue written;
            int seed = std::string(name) == "own" ? 1 : 7;
            ASSERT_TRUE(host.Call("MakeResources", {Text(folder.c_str()), Int(seed)}, &written)) << host.Errors();
            ASSERT_EQ(6, written.GetInteger()) << name;
            SResource& package = std::string(name) == "own" ? own : extra;
            package.SetFolder(folder.c_str());
            for (const char* entry : {"text\\nums.txt", "text\\floats.txt", "text\\strs.txt", "text\\objs.txt",
                                      "text\\doc.xml", "table\\t.tbl"})
                ASSERT_TRUE(package.AddEntry(entry)) << entry;
        }
    }

    SResource own;
    SResource extra;
};

// Each class writes at the File's position, leaves it after its bytes, and
// reads back from the position it is given: the three bytes before stay.
TEST_F(DataFilesProgramTest, SaveFileAndLoadFileWorkAtTheFilePosition)
{
    programtest::ExpectResults(host, {
        {"ThroughFile", {Int(0)}, Text("1 10/10 1 10 abc 2:4,-5")},
        {"ThroughFile", {Int(1)}, Text("1 11/11 1 11 abc 2:2.5,3")},
        {"ThroughFile", {Int(2)}, Text("1 19/19 1 19 abc 2:one,1")},
        {"ThroughFile", {Int(3)}, Text("1 12/12 1 12 abc 3:31q")},
    });
    // The table and document formats have their own lengths: the positions
    // only need to agree with the size.
    for (int which : {4, 5}) {
        SValue got;
        ASSERT_TRUE(host.Call("ThroughFile", {Int(which)}, &got)) << host.Errors();
        std::string text = got.GetString().GetBuffer();
        size_t slash = text.find('/');
        ASSERT_NE(std::string::npos, slash) << text;
        std::string position = text.substr(2, slash - 2);
        std::string size = text.substr(slash + 1, text.find(' ', slash) - slash - 1);
        EXPECT_EQ(position, size) << text;
        std::string loaded = " 1 " + size + " abc ";
        EXPECT_NE(std::string::npos, text.find(loaded)) << text;
        EXPECT_EQ(which == 4 ? "21:xy" : "1", text.substr(text.rfind(' ') + 1)) << text;
        EXPECT_EQ("1 ", text.substr(0, 2)) << text;
    }
}

// Own package, a package named before a colon, a name with its own folder:
// every class reads the same entries; a missing one answers false.
TEST_F(DataFilesProgramTest, LoadResourceFromTheOwnAndANamedPackage)
{
    MakePackages();
    ASSERT_TRUE(host.Stop());
    ASSERT_TRUE(host.Start(&own)) << host.Errors();
    host.App().SetNamedPackage("extra", &extra);
    programtest::ExpectResults(host, {
        {"ReadResources", {Text(""), Text(""), Text("")}, Text("11 11.5 1t1 1o1 1x1 1r1")},
        {"ReadResources", {Text("EXTRA:"), Text(""), Text("")}, Text("17 17.5 1t7 1o7 1x7 1r7")},
        {"ReadResources", {Text(""), Text("text\\"), Text("table\\")}, Text("11 11.5 1t1 1o1 1x1 1r1")},
        {"ReadResources", {Text("extra:"), Text("text\\"), Text("table\\")}, Text("17 17.5 1t7 1o7 1x7 1r7")},
        {"ReadMissing", {}, Text("0000000")},
        {"ClosedFiles", {}, Text("000000000000")},
    });
    // Without the package nothing loads: the empty classes' first values
    // (an empty document's root is "xml").
    host.App().SetNamedPackage("extra", nullptr);
    programtest::ExpectResults(host, {{"ReadResources", {Text("extra:"), Text(""), Text("")}, Text("00 00 0 0 0 0xml")}});
}

#if MIVOKA_DIAGNOSTIC
// With their checks on, a closed File (bit 4) and a missing resource (bit 8)
// stop the program with their records naming argument 0.
TEST(DataFilesChecksTest, ClosedFileAndMissingResourceStopTheProgram)
{
    for (int which = 0; which < 12; which++) {
        scripthost::ScriptHost fresh;
        ASSERT_TRUE(fresh.Load(testpaths::DataDir() + "programs\\datafiles")) << fresh.Errors();
        ASSERT_TRUE(fresh.Start()) << fresh.Errors();
        bool file = which < 6;
        fresh.App().SetOptions(file ? 8 : 4);
        EXPECT_TRUE(fresh.Call("Refused", {Int(which)})) << which << " without its own check bit";
        fresh.App().SetOptions(file ? 4 : 8);
        EXPECT_FALSE(fresh.Call("Refused", {Int(which)})) << which;
        ASSERT_EQ(1, fresh.ErrorCount()) << which << ": " << fresh.Errors();
        EXPECT_EQ(file ? 3022 : 3021, fresh.ErrorCode(0)) << which;
    }
}
#endif

}  // namespace
