// Plug-in modules end to end. The diagnostic program builds "Pok_Counter"
// from the fixture program counter (the module runtime with the program
// and a module header appended by the built-file writer) and a few damaged
// modules; both builds then load it with the external module "Ext_Sample"
// (extmodule/) into the host program modulehost and use their classes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModuleFixtures.h"
#include "PApp.h"
#include "PBug.h"
#include "PObjectDefinition.h"
#include "PObjectInfo.h"
#include "RoundTrip.h"
#include "SDisk.h"
#include "ScriptCall.h"
#include "ScriptHost.h"
#include "TestPaths.h"

using namespace roundtrip;
using scripthost::Float;
using scripthost::Int;
using scripthost::Text;
using scripthost::Wide;

namespace {

using modulefixtures::ProgramFolder;

std::string PokPath() { return SharedFolder() + "Pok_Counter.pok"; }
std::string ExtPath(const char* name) { return modulefixtures::ModulePath(name); }

#if MIVOKA_DIAGNOSTIC

void BuildModule(const std::string& path, const char* pokName)
{
    ASSERT_EQ("", modulefixtures::BuildModule(path, "counter", pokName, false));
}

void WriteDamagedModule(const std::string& path, const std::string& tail)
{
    ASSERT_EQ("", modulefixtures::WriteDamagedModule(path, tail));
}

TEST(ModuleBuildTest, TheDiagnosticBuildWritesTheModules)
{
    SDisk disk;
    ASSERT_TRUE(disk.CreateFolder(SharedFolder().c_str(), true));
    BuildModule(PokPath(), "Counter");
    BuildModule(SharedFolder() + "Pok_.pok", "");
    BuildModule(SharedFolder() + "Pok_Bad_.pok", "Bad_");
    // The last four bytes point far past the end of the file.
    WriteDamagedModule(SharedFolder() + "Pok_Damaged.pok", std::string(16, 'x') + "\xff\xff\xff\x7f");
    WriteDamagedModule(SharedFolder() + "Pok_Short.pok", "ab");
    ASSERT_TRUE(WriteFileText(SharedFolder() + "Pok_Text.pok", "not a library"));
}

// Every module that fails a check is reported by its path, and the ones
// that pass still become classes.
TEST(ModuleBuildTest, RefusedModulesAreReportedAndTheOthersStay)
{
    const std::vector<std::string> refused = {
        SharedFolder() + "Pok_.pok",          // a name of four characters
        SharedFolder() + "Pok_Bad_.pok",      // a name that ends with "_"
        SharedFolder() + "Pok_Damaged.pok",   // a header beyond the file
        SharedFolder() + "Pok_Short.pok",     // no trailer at all
        SharedFolder() + "Pok_Text.pok",      // no library
        SharedFolder() + "Missing.pok",
        ExtPath("Ext_BadVersion"),            // "1.0 "
        ExtPath("Ext_NoIsControl"),           // a required export missing
        ExtPath("Ext_Sample"),                // the same class a second time
    };
    PApp app;
    PSource source;
    SStringArray paths;
    paths.Add(SString(ExtPath("Ext_Sample").c_str()));
    for (const std::string& path : refused)
        paths.Add(SString(path.c_str()));
    SArray<PBug*> errors;
    app.LoadProgram("", &source, &paths, false, false, false, &errors);
    std::string listed;
    for (int i = 0; i < errors.GetCount(); i++)
        listed += std::to_string(errors.Get(i)->Code) + " " + errors.Get(i)->Name.GetBuffer() + "\n";
    ASSERT_EQ((int)refused.size(), errors.GetCount()) << listed;
    for (int i = 0; i < errors.GetCount(); i++) {
        EXPECT_EQ(2320, errors.Get(i)->Code);
        EXPECT_EQ(refused[i], errors.Get(i)->Name.GetBuffer());
        delete errors.Get(i);
    }
    PObjectDefinition* sample = app.FindDefinitionByName("Ext_Sample");
    ASSERT_NE(nullptr, sample);
    EXPECT_EQ(0x04000000u, sample->GetTypeCode());
    EXPECT_EQ(CATEGORY_EXTERNAL, sample->GetCategory());
    // Rows without "@" count on across functions and events.
    const char* rows[] = {"Scale", "Join", "Shout", "Count", "Empty", "OnHeard"};
    const int members[] = {0, 7, 1, 2, 3, 4};
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(members[i], sample->GetMemberIndex(sample->FindFunction(rows[i]))) << rows[i];
    EXPECT_EQ(nullptr, sample->FindConstant("SKIPPED"));
}

#endif

std::string LoadHost(scripthost::ScriptHost& host)
{
    std::string folder = testpaths::TempDir() + "modulehost\\";
    if (!CopyProject(ProgramFolder("modulehost"), folder))
        return "cannot copy the host program";
    host.AddModuleFile(PokPath());
    host.AddModuleFile(ExtPath("Ext_Sample"));
    if (!host.Load(folder) || !host.Start())
        return "the host program does not start: " + host.Errors();
    return "";
}

TEST(ModuleHostTest, AHostUsesTheClassesAndEventsOfBothModules)
{
    scripthost::ScriptHost host;
    ASSERT_EQ("", LoadHost(host));
    SValue result;

    // The built module: numbers, texts and wide texts both ways, events
    // with and without a result.
    ASSERT_TRUE(host.Call("Add", {Int(5)}, &result)) << host.Errors();
    EXPECT_EQ(5, result.GetInteger());
    ASSERT_TRUE(host.Call("Add", {Int(4000000000LL)}, &result));
    EXPECT_EQ(4000000005LL, result.GetInteger());
    ASSERT_TRUE(host.Call("Steps", {}, &result));
    EXPECT_EQ(4000000005LL, result.GetInteger());
    ASSERT_TRUE(host.Call("Half", {Float(5.0)}, &result));
    EXPECT_DOUBLE_EQ(2.5, result.GetFloat());
    ASSERT_TRUE(host.Call("Greet", {Text("host")}, &result));
    EXPECT_STREQ("Hello host", result.GetString().GetBuffer());
    const wchar_t wide[] = L"\x4e2d\x00e9 wide";
    ASSERT_TRUE(host.Call("Wide", {Wide(wide)}, &result));
    EXPECT_STREQ(wide, result.GetUniString().GetBuffer());
    ASSERT_TRUE(host.Call("AskName", {}, &result));
    EXPECT_STREQ("module via host", result.GetString().GetBuffer());

    // The external module: a default argument, an index given with "@",
    // an event by its row with C arguments, a String left null.
    ASSERT_TRUE(host.Call("Scale", {Float(1.5)}, &result)) << host.Errors();
    EXPECT_DOUBLE_EQ(4.5, result.GetFloat());
    ASSERT_TRUE(host.Call("Join", {Text("ab"), Wide(L"\x4e2d")}, &result));
    EXPECT_STREQ(L"ab+\x4e2d", result.GetUniString().GetBuffer());
    ASSERT_TRUE(host.Call("Shout", {Text("hey")}, &result));
    EXPECT_STREQ("hey:42", result.GetString().GetBuffer());
    ASSERT_TRUE(host.Call("Heard", {}, &result));
    EXPECT_STREQ("hey", result.GetString().GetBuffer());
    ASSERT_TRUE(host.Call("HeardLevel", {}, &result));
    EXPECT_DOUBLE_EQ(1.5, result.GetFloat());
    ASSERT_TRUE(host.Call("Empty", {}, &result));
    EXPECT_STREQ("", result.GetString().GetBuffer());
    ASSERT_TRUE(host.Call("Count", {}, &result));
    EXPECT_EQ(5, result.GetInteger());
    ASSERT_TRUE(host.Call("Limit", {}, &result));
    EXPECT_EQ(-12, result.GetInteger());
    ASSERT_TRUE(host.Call("Ratio", {}, &result));
    EXPECT_DOUBLE_EQ(0.5, result.GetFloat());
    ASSERT_TRUE(host.Call("Label", {}, &result));
    EXPECT_STREQ("sample", result.GetString().GetBuffer());
    EXPECT_TRUE(host.Stop());
}

TEST(ModuleHostTest, AModuleProgramThatCannotLoadFailsTheStart)
{
    // Pok_Damaged passes no check at compile time; a host that takes the
    // class from a sound module and finds a damaged file at the start
    // fails to start instead.
    std::string swapped = testpaths::TempDir() + "Pok_Counter.pok";
    SDisk disk;
    ASSERT_TRUE(disk.CopyFile(PokPath().c_str(), swapped.c_str(), true));
    std::string folder = testpaths::TempDir() + "modulehost2\\";
    ASSERT_TRUE(CopyProject(ProgramFolder("modulehost"), folder));
    scripthost::ScriptHost host;
    host.AddModuleFile(swapped);
    host.AddModuleFile(ExtPath("Ext_Sample"));
    ASSERT_TRUE(host.Load(folder)) << host.Errors();
    // Compiling freed the library: the file can be replaced now.
    ASSERT_TRUE(WriteFileText(swapped, "damaged since the compile"));
    EXPECT_FALSE(host.Start());
    EXPECT_FALSE(host.App().IsRunning());
}

}  // namespace
