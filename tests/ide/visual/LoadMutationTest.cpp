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

namespace {

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// oneclass.src with depth nested blocks in a user routine, closed or left
// open to the routine's end.
std::string NestedSource(int depth, bool closed)
{
    std::string source = Fixture("oneclass.src");
    const std::string mark = "\t// User\r\n";
    const size_t at = source.find(mark);
    if (at == std::string::npos)
        return "";
    std::string blocks;
    for (int i = 0; i < depth; ++i)
        blocks += i % 2 ? "\twhile param\r\n" : "\tif param\r\n";
    blocks += "\t__ControlConstructor()\r\n";
    for (int i = 0; closed && i < depth; ++i)
        blocks += "\tend\r\n";
    return source.insert(at + mark.size(), blocks);
}

}  // namespace

// Generating the source of deeply nested blocks takes time in proportion to
// the text it writes, each block's line written once: no level copies the
// text of the levels inside it again.
TEST(VisualLoadMutation, GenerationGrowsLinearlyWithTheNestingDepth)
{
    const int depths[] = {250, 500, 1000, 2000, 4000};
    for (int closed = 0; closed < 2; ++closed) {
        double first = 0;
        for (int depth : depths) {
            const std::string res = MakeResFolder("nesting");
            WriteFile(res + "vcg\\source.dat", NestedSource(depth, closed != 0));
            WriteFile(res + "vcg\\dialog.dat", "");
            RecordingVisualHost host(res.c_str());
            PVisual visual(&host);
            ASSERT_TRUE(LoadModel(visual, res)) << depth;
            const auto started = std::chrono::steady_clock::now();
            const std::string generated = Generate(visual);
            const double seconds = Seconds(started);
            // Every block line once, at its own depth.
            size_t lines = 0;
            for (size_t at = generated.find("if param"); at != std::string::npos;
                 at = generated.find("if param", at + 1))
                ++lines;
            EXPECT_EQ(lines, size_t(depth + 1) / 2) << depth;
            EXPECT_NE(generated.find("\r\n" + std::string(depth + 1, '\t') +
                                     "__ControlConstructor()"),
                      std::string::npos) << depth;
            // The text itself grows with the square of the depth (each line
            // carries its indent); the time may grow only as the text does.
            const double perByte = seconds / double(generated.size());
            if (depth == depths[0])
                first = perByte > 0.01 / double(generated.size()) ? perByte
                                                                   : 0.01 / double(generated.size());
            EXPECT_LT(perByte, first * 4) << depth << " closed " << closed;
            EXPECT_LT(seconds, 2.0) << depth;
        }
    }
}

// Seeded damage to every fixture store, nesting lines among the bytes
// mutated in: each load and generation ends within 2 s.
TEST(VisualLoadMutation, EveryDamagedStoreLoadsAndGeneratesWithinTwoSeconds)
{
    const char* const fixtures[] = {"basic.src", "disabled.src", "events.src", "operators.src",
                                    "twoclasses.src"};
    const char special[] = "\tif x\r\nwhile\r\nend\r\n//-//+{}()\"";
    const std::string res = MakeResFolder("bounded");
    for (const char* fixture : fixtures) {
        const std::string source = Fixture(fixture);
        for (uint32_t seed = 1; seed <= 24; ++seed) {
            MutationRandom random(seed * 131 + uint32_t(source.size()));
            const std::string damaged = Mutate(source, random, special, sizeof special - 1);
            WriteFile(res + "vcg\\source.dat", damaged);
            WriteFile(res + "vcg\\dialog.dat", "");
            const auto started = std::chrono::steady_clock::now();
            Outcome outcome = LoadOnce(res);
            EXPECT_LT(Seconds(started), 2.0) << fixture << " seed " << seed;
            if (!outcome.loaded) {
                EXPECT_GT(outcome.messages, 0) << fixture << " seed " << seed;
            }
        }
    }
}
