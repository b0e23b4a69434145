// Seeded mutations of valid project sources: whatever the bytes, loading ends
// with well-formed blocks and records of the loader's own codes, never a
// crash or a hang.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "PSource.h"
#include "SourceTestHelpers.h"
#include "TestPaths.h"

#if MIVOKA_DIAGNOSTIC

#include "ErrorMessageTable.h"
#include "SFileMem.h"
#include "SFilePath.h"
#include "SPath.h"

using namespace sourcetest;

namespace {

// A small generator of our own, so that a failing seed replays everywhere.
class Random
{
public:
    // Unsigned arithmetic wraps modulo 2^32, so the multiplication throws neighbouring seeds far
    // apart: seed 1 starts at 2654435762, seed 2 at 1013904227.
    explicit Random(uint32_t seed) : m_state(seed * 2654435761u + 1) {}
    // A linear congruential step. The low bits of such a state repeat after short periods, so they
    // are shifted out and a caller gets the upper 24 bits.
    uint32_t Next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        return m_state >> 8;
    }
    // Gives 0 to n - 1. An n of zero or less gives 0 instead of dividing by zero, yet still takes
    // no step of the generator.
    int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<uint32_t>(n)); }

private:
    uint32_t m_state;
};

// Mostly pieces that leave something open or unmatched when dropped in at random: a brace, a
// quote, a conditional without its end.
const char* const kFragments[] = {
    "{\r\n", "}\r\n", "_ifdef A\r\n", "_ifndef B\r\n", "_else\r\n", "_end\r\n", "//", "\"",
    "object X\r\n", "function X.Y(Integer a = \"\r\n", "message X.X.Z()\r\n", "// User\r\n",
    "//- step\r\n", "event X.E() hidden\r\n", "\r\n", "\0", "\t", " ", "(", ")", ".", ",", "=",
};

const char kInterestingBytes[] = "{}\"/_\r\n\0() \t.,=*;&|x0";

// Makes one random edit in place. The text may be empty, before or after: each case below stays
// within the string's bounds at size 0.
void Mutate(std::string& text, Random& random)
{
    const int size = static_cast<int>(text.size());
    // One past the last byte is allowed too, so that an insertion can also append.
    const int at = random.Below(size + 1);
    switch (random.Below(6))
    {
    case 0:
        // An empty text has no byte to overwrite. The table holds a NUL of its own, so its length
        // comes from sizeof, less the terminator.
        if (size > 0)
            text[random.Below(size)] = random.Below(2) ? static_cast<char>(random.Below(256))
                                                       : kInterestingBytes[random.Below(sizeof(kInterestingBytes) - 1)];
        break;
    case 1:
    {
        const int fragment = random.Below(sizeof(kFragments) / sizeof(kFragments[0]));
        const char* piece = kFragments[fragment];
        // The "\0" fragment would become an empty string if converted from a C string, so its
        // single byte is built by count.
        text.insert(at, piece[0] == 0 ? std::string(1, '\0') : std::string(piece));
        break;
    }
    case 2:
        // Erasing at the very end is valid, and a count that runs past the end is cut to what is
        // left.
        text.erase(at, random.Below(40));
        break;
    case 3:
        // Copies up to 79 bytes from elsewhere in the text, which can duplicate declarations or
        // parts of them.
        text.insert(at, text.substr(random.Below(size + 1), random.Below(80)));
        break;
    case 4:
        // Cuts the text off at a random byte, possibly in the middle of a line or down to nothing.
        text.resize(at);
        break;
    default:
        // A run of one letter, up to 2999 long, makes an overlong word or line.
        text.insert(at, std::string(random.Below(3000), static_cast<char>('a' + random.Below(26))));
        break;
    }
}

// Only the pair CR LF ends a line: "a\r\nb" has 2 lines, "a\nb" has 1, and an empty text still
// counts as 1.
int CountLines(const std::string& text)
{
    int lines = 1;
    // Written as i + 1 < size because size() - 1 would wrap round on an empty text.
    for (size_t i = 0; i + 1 < text.size(); ++i)
    {
        if (text[i] == '\r' && text[i + 1] == '\n')
            ++lines;
    }
    return lines;
}

// A code missing here fails the test even if it has a message, so a new loader code that mutations
// can provoke must be added.
bool IsLoaderCode(int code)
{
    const int codes[] = {2000, 2005, 2006, 2007, 2008, 2009, 2010, 2040, 2080, 2081, 2100};
    for (int c : codes)
    {
        if (c == code)
            return true;
    }
    return false;
}

// Checks with EXPECT only, so one seed reports everything wrong with it. lineCount is the highest
// line a record may name, counting from 1.
void ExpectWellFormed(const PSource& source, const SArray<PBug*>& errors, int lineCount,
                      const std::string& fileName, const std::string& context)
{
    for (int i = 0; i < errors.GetCount(); ++i)
    {
        const PBug* bug = errors.Get(i);
        EXPECT_TRUE(IsLoaderCode(bug->Code)) << context << " code " << bug->Code;
        EXPECT_NE(FindErrorMessage(bug->Code), nullptr) << context << " code " << bug->Code;
        EXPECT_EQ(bug->Kind, PBug::KIND_COMPILE) << context;
        EXPECT_GE(bug->Line, 1) << context << " code " << bug->Code;
        EXPECT_LE(bug->Line, lineCount) << context << " code " << bug->Code;
        EXPECT_STREQ(bug->File.Get().GetBuffer(), fileName.c_str()) << context;
    }
    for (int i = 0; i < source.GetItemCount(); ++i)
    {
        const PSource::_PItem* item = source.GetItem(i);
        const int lines = item->Lines.GetCount();
        EXPECT_GE(item->Kind, 1) << context;
        EXPECT_LE(item->Kind, 4) << context;
        // The four arrays run parallel to Lines, one entry for each line, and must keep the same
        // length.
        EXPECT_EQ(item->LineNumbers.GetCount(), lines) << context;
        EXPECT_EQ(item->RelativeLines.GetCount(), lines) << context;
        EXPECT_EQ(item->Instructions.GetCount(), lines) << context;
        EXPECT_EQ(item->Breakpoints.GetCount(), lines) << context;
    }
    for (int i = 0; i < source.GetObjectCount(); ++i)
    {
        const PSource::_PObject* object = source.GetObject(i);
        EXPECT_TRUE(object->GetName().IsVariableName()) << context;
        for (int f = 0; f < object->GetFunctionCount(); ++f)
        {
            const PSource::_PFunction* function = object->GetFunction(f);
            for (int p = 0; p < function->GetParamCount(); ++p)
                EXPECT_GT(function->GetParamName(p).GetLength(), 0) << context;
        }
    }
}

std::string ReadFixture(const char* relative)
{
    SFileMem file;
    const std::string path = testpaths::DataDir() + "fixtures\\" + relative;
    // ASSERT would not compile in a function that returns a value, so a missing fixture is only
    // recorded here.
    EXPECT_TRUE(file.LoadPath(path.c_str())) << path;
    // The size is passed along so that a NUL byte in the file does not end the string early.
    return std::string(file.GetData() ? file.GetData() : "", file.GetSize());
}

}  // namespace

TEST(SourceMutation, MutatedSourcesLoadIntoWellFormedResults)
{
    const std::string originals[] = {
        ReadFixture("project\\res\\source\\main.src"),
        ReadFixture("project\\res\\source\\window.src"),
        ReadFixture("include\\common.src"),
    };
    const std::string memoryName = "C:\\fuzz\\mutated.src";
    const std::string diskPath = testpaths::TempDir() + "mutated.src";
    // Records are compared with the path as SPath gives it, not as it is spelled here.
    const std::string diskName = SPath(diskPath.c_str()).Get().GetBuffer();

    int seedsWithErrors = 0;
    int seedsWithObjects = 0;
    for (uint32_t seed = 1; seed <= 600; ++seed)
    {
        // Each seed has its own generator, text and source, so a failing one can be run alone by
        // narrowing the loop to it.
        Random random(seed);
        std::string text = originals[seed % 3];
        const int mutations = 1 + random.Below(4);
        for (int m = 0; m < mutations; ++m)
            Mutate(text, random);
        const std::string context = "seed " + std::to_string(seed);

        PSource source;
        // A is defined and B is not added here, matching the names in the conditional fragments.
        source.AddSymbol("A");
        // The path is that of memoryName, the name the in-memory seeds load under.
        source.AddBreakpoint("0*5*C:\\fuzz\\mutated.src");
        ErrorList errors;
        if (seed % 25 == 0)
        {
            // Now and then through a disk file, whose reader drops lone CR and LF.
            SFileMem out;
            out.SetData(text.data(), static_cast<int>(text.size()));
            ASSERT_TRUE(out.SavePath(diskPath.c_str()));
            source.LoadSourceFile(diskPath.c_str(), &errors);
            source.BuildDeclarations(&errors, seed % 2 == 0);
            ExpectWellFormed(source, errors, CountLines(text) + 1, diskName, context);
            // Disk seeds skip the failure check and the counters below.
            continue;
        }
        SFileMem stream;
        stream.SetData(text.data(), static_cast<int>(text.size()));
        source.LoadSourceStream(&stream, nullptr, &errors, memoryName.c_str(), seed % 2 == 0);
        ExpectWellFormed(source, errors, CountLines(text), SPath(memoryName.c_str()).Get().GetBuffer(),
                         context);
        // HasFailure covers the whole test so far, so a failed fixture stops it at seed 1, and a
        // failure in a disk seed stops it at the next in-memory one. The failed expectation's own
        // context names the right seed.
        if (HasFailure())
            FAIL() << "stopping at " << context;
        // Of the 600 seeds, the 24 multiples of 25 went through the disk, so 576 can count here.
        seedsWithErrors += errors.GetCount() > 0 ? 1 : 0;
        seedsWithObjects += source.GetObjectCount() > 0 ? 1 : 0;
    }
    // The mutations must reach both the error paths and the declarations.
    EXPECT_GT(seedsWithErrors, 100);
    EXPECT_GT(seedsWithObjects, 100);
}

#endif
