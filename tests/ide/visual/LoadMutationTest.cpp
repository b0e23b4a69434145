// Damaged stored files: every load ends, opening the model or refusing it
// with a message, and a refused load writes nothing.
#include <gtest/gtest.h>

#include <chrono>

#include "ByteMutation.h"
#include "SDisk.h"
#include "TestPaths.h"
#include "VisualTestSupport.h"

using namespace visualtest;

namespace {

const char kSpecial[] = "@/#{}()\".,=_\r\n\t-+0x ";

struct Outcome
{
    bool loaded;
    int messages;
    std::string generated;
};

Outcome LoadOnce(const std::string& res)
{
    RecordingVisualHost host(res.c_str());
    PVisual visual(&host);
    Outcome outcome;
    outcome.loaded = LoadModel(visual, res);
    outcome.messages = host.messages.GetCount();
    if (outcome.loaded)
        outcome.generated = Generate(visual);
    return outcome;
}

}  // namespace

TEST(VisualLoadMutation, DamagedSourceAndDialogFilesNeverCrash)
{
    const std::string basic = ReadFile(testpaths::DataDir() + "fixtures\\basic.src");
    ASSERT_FALSE(basic.empty());
    const std::string dialogs = "Main\r\nMIVOKA DIALOG 1.0.0.0\r\nline\r\n.\r\n";
    const std::string res = MakeResFolder("mutation");
    const auto started = std::chrono::steady_clock::now();
    for (uint32_t seed = 1; seed <= 240; ++seed) {
        MutationRandom random(seed);
        const bool damageSource = seed % 3 != 0;
        const std::string source = damageSource ? Mutate(basic, random, kSpecial, sizeof kSpecial - 1)
                                                : basic;
        const std::string dialog = damageSource ? dialogs
                                                : Mutate(dialogs, random, kSpecial, sizeof kSpecial - 1);
        WriteFile(res + "vcg\\source.dat", source);
        WriteFile(res + "vcg\\dialog.dat", dialog);
        Outcome outcome = LoadOnce(res);
        if (!outcome.loaded) {
            EXPECT_GT(outcome.messages, 0) << "seed " << seed;
        }
        // Neither file changed by the load, whatever it answered.
        EXPECT_TRUE(ReadFile(res + "vcg\\source.dat") == source) << "seed " << seed;
        EXPECT_TRUE(ReadFile(res + "vcg\\dialog.dat") == dialog) << "seed " << seed;
        EXPECT_FALSE(FileExists(res + "vcg\\source.bak")) << "seed " << seed;
    }
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::steady_clock::now() - started).count();
    EXPECT_LT(seconds, 120);
}

TEST(VisualLoadMutation, EveryScriptFixtureLoadsAsStoredSource)
{
    // The script programs of the other tests are no generated source: each
    // opens as whatever model it describes or is refused with a message.
    SDisk disk;
    SStringArray files;
    const std::string tests = testpaths::DataDir() + "..\\..\\";
    disk.Find(&files, (tests + "script\\*.src").c_str(), SDisk::FILES | SDisk::SUBDIRS);
    disk.Find(&files, (tests + "runtime\\*.src").c_str(), SDisk::FILES | SDisk::SUBDIRS);
    ASSERT_GT(files.GetCount(), 20);
    const std::string res = MakeResFolder("scripts");
    for (int i = 0; i < files.GetCount(); ++i) {
        const std::string path = files.Get(i).GetBuffer();
        WriteFile(res + "vcg\\source.dat", ReadFile(path));
        WriteFile(res + "vcg\\dialog.dat", "");
        Outcome outcome = LoadOnce(res);
        if (!outcome.loaded) {
            EXPECT_GT(outcome.messages, 0) << path;
        }
    }
}
