// A built module's header against its own program: a header whose type
// digits were changed after the build is refused with the module's path
// (reported in the diagnostic build, a failed load in the release build),
// and seeded damage to the header never crashes the host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ByteMutation.h"
#include "ModuleFixtures.h"
#include "PApp.h"
#include "PBug.h"
#include "PObjectDefinition.h"
#include "PSource.h"
#include "RoundTrip.h"
#include "TestPaths.h"

using namespace roundtrip;

namespace {

const size_t kTrailerSize = 20;

// The diagnostic program builds a counter module of its own (its tests may
// run before the module tests build theirs); the release program takes the
// one the diagnostic program built for the module tests.
std::string PokPath()
{
#if MIVOKA_DIAGNOSTIC
    static std::string path;
    if (path.empty()) {
        std::string built = testpaths::TempDir() + "Pok_CounterTypes.pok";
        if (modulefixtures::BuildModule(built, "counter", "Counter", false).empty())
            path = built;
    }
    return path;
#else
    return SharedFolder() + "Pok_Counter.pok";
#endif
}

// The module file cut into the part before its header, the header and the
// trailer after it.
struct ModuleParts {
    std::string before, header, trailer;
};

bool SplitModule(const std::string& file, ModuleParts* parts)
{
    if (file.size() < kTrailerSize)
        return false;
    uint32_t start = 0;
    memcpy(&start, file.data() + file.size() - 4, 4);
    size_t end = file.size() - kTrailerSize;
    if (start > end)
        return false;
    parts->before = file.substr(0, start);
    parts->header = file.substr(start, end - start);
    parts->trailer = file.substr(end);
    return true;
}

// The header's texts from the four counts on, with where each starts.
struct HeaderTexts {
    uint32_t counts[4];
    std::vector<size_t> starts;  // offsets in the header
    std::vector<std::string> texts;
};

bool ReadHeaderTexts(const std::string& header, HeaderTexts* out)
{
    size_t at = header.find('\0');
    if (at == std::string::npos)
        return false;
    at = header.find('\0', at + 1);  // the version
    if (at == std::string::npos)
        return false;
    at += 2;  // the control byte
    if (at + 16 > header.size())
        return false;
    memcpy(out->counts, header.data() + at, 16);
    at += 16;
    while (at < header.size()) {
        size_t end = header.find('\0', at);
        if (end == std::string::npos)
            return false;
        out->starts.push_back(at);
        out->texts.push_back(header.substr(at, end - at));
        at = end + 1;
    }
    return true;
}

// The offsets of every type digit of the function and event lists.
std::vector<size_t> TypeDigitOffsets(const HeaderTexts& header, std::vector<std::string>* what)
{
    std::vector<size_t> offsets;
    size_t index = header.counts[0];  // the constants come first
    for (int list = 1; list <= 2; list++) {
        size_t end = index + header.counts[list];
        int slotsPerParam = list == 1 ? 4 : 2;
        while (index + 3 <= end) {
            std::string row = header.texts[index];
            offsets.push_back(header.starts[index + 1]);
            what->push_back(row + " result");
            int params = std::stoi(header.texts[index + 2]);
            index += 3;
            for (int p = 0; p < params; p++) {
                offsets.push_back(header.starts[index]);
                what->push_back(row + " parameter " + std::to_string(p + 1));
                index += size_t(slotsPerParam);
            }
        }
        index = end;
    }
    return offsets;
}

// A digit of another type for each one the build writes.
char OtherDigit(char digit)
{
    switch (digit) {
    case '1': return '4';
    case '2': return '4';
    case '3': return '2';
    case '4': return '2';
    case '5': return '4';
    default: return '2';
    }
}

// Loads the module into a program of its own: true when its class is
// there, false when the load refused it; a refusal in the diagnostic build
// must name the path.
bool LoadsModule(const std::string& path, std::string* report)
{
    PApp app;
    PSource source;
    SStringArray paths;
    paths.Add(SString(path.c_str()));
    SArray<PBug*> errors;
    [[maybe_unused]] bool loaded = app.LoadProgram("", &source, &paths, false, false, false, &errors);
#if MIVOKA_DIAGNOSTIC
    for (int i = 0; i < errors.GetCount(); i++) {
        *report += std::to_string(errors.Get(i)->Code) + " " + errors.Get(i)->Name.GetBuffer() + "; ";
        delete errors.Get(i);
    }
#else
    // The release build raises no records: a refusal is the failed load.
    if (errors.GetCount() != 0)
        *report += "records raised; ";
#endif
    // A damaged name may still be a valid one: any module class counts.
    bool present = false;
    for (int i = 0; i < app.GetDefinitionCount(); i++)
        present = present || app.GetDefinition(i)->GetOrigin() == ORIGIN_MODULE;
#if MIVOKA_DIAGNOSTIC
    if (!present && *report != "2320 " + path + "; ")
        *report += "refused without its path; ";
    return present;
#else
    if (present != loaded)
        *report += "the load answers " + std::to_string(loaded) + "; ";
    return present && loaded;
#endif
}

std::string ModuleFile()
{
    return ReadFileText(PokPath());
}

}  // namespace

TEST(ModuleTypesTest, EveryChangedTypeDigitIsRefused)
{
    std::string file = ModuleFile();
    ModuleParts parts;
    ASSERT_TRUE(SplitModule(file, &parts)) << "the diagnostic program builds " << PokPath();
    HeaderTexts header;
    ASSERT_TRUE(ReadHeaderTexts(parts.header, &header));
    std::vector<std::string> what;
    std::vector<size_t> offsets = TypeDigitOffsets(header, &what);
    ASSERT_EQ(offsets.size(), 13u) << "every result and parameter of the counter's members";

    std::string report;
    ASSERT_TRUE(LoadsModule(PokPath(), &report)) << report;
    EXPECT_EQ(report, "") << "the intact module";
    for (size_t i = 0; i < offsets.size(); i++) {
        std::string changed = parts.header;
        changed[offsets[i]] = OtherDigit(changed[offsets[i]]);
        std::string path = testpaths::TempDir() + "Pok_Changed" + std::to_string(i) + ".pok";
        ASSERT_TRUE(WriteFileText(path, parts.before + changed + parts.trailer));
        report.clear();
        EXPECT_FALSE(LoadsModule(path, &report)) << what[i] << " changed to " << OtherDigit(parts.header[offsets[i]]);
        EXPECT_EQ(report.find("without its path"), std::string::npos) << what[i] << ": " << report;
        EXPECT_EQ(report.find("the load answers"), std::string::npos) << what[i] << ": " << report;
        DeleteFileA(path.c_str());
    }
}

// Whatever a damaged header says, the host either refuses the module with
// its path or takes a class whose lists agree with the program.
TEST(ModuleTypesTest, DamagedHeadersNeverCrashTheHost)
{
    std::string file = ModuleFile();
    ModuleParts parts;
    ASSERT_TRUE(SplitModule(file, &parts));
    const char special[] = "\0" "12345@0-9";
    MutationRandom random(6202);
    int accepted = 0, refused = 0;
    for (int round = 0; round < 120 && !HasFailure(); round++) {
        std::string header = Mutate(parts.header, random, special, int(sizeof special - 1));
        std::string path = testpaths::TempDir() + "Pok_Damaged" + std::to_string(round) + ".pok";
        ASSERT_TRUE(WriteFileText(path, parts.before + header + parts.trailer));
        std::string report;
        if (LoadsModule(path, &report))
            accepted++;
        else
            refused++;
        EXPECT_EQ(report.find("without its path"), std::string::npos) << "round " << round << ": " << report;
        EXPECT_EQ(report.find("the load answers"), std::string::npos) << "round " << round << ": " << report;
        DeleteFileA(path.c_str());
    }
    EXPECT_GT(accepted, 0);
    EXPECT_GT(refused, 0);
}
