// The built file's layout as the writer lays it out, and the loader on
// damaged files: each must fail or load, never crash, hang or allocate
// what the file only claims.
#include <gtest/gtest.h>

#include <string>

#include "BuiltFile.h"
#include "ByteMutation.h"
#include "LoadBuiltProject.h"
#include "PApp.h"
#include "RoundTrip.h"
#include "SDisk.h"
#include "SFileMem.h"
#include "SResource.h"
#include "TestPaths.h"

using namespace roundtrip;

namespace {

std::string U32(uint32_t value)
{
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[size_t(i)] = char(value >> (8 * i));
    return s;
}

void Set(SFileMem& mem, const std::string& bytes)
{
    mem.SetData(bytes.data(), int(bytes.size()));
}

std::string Key()
{
    std::string key;
    for (int i = 0; i < 32; i++)
        key += char(i * 7);
    return key;
}

TEST(BuiltFileTest, TheWriterLaysOutEveryBlockAndTheTrailer)
{
    std::string dir = testpaths::TempDir();
    std::string modulePath = dir + "plugin.ext";
    ASSERT_TRUE(WriteFileText(modulePath, "EXT"));
    SStringArray modules;
    modules.Add(modulePath.c_str());
    builtfile::ModuleHeader header;
    header.pokName = "Clock";
    header.version = "1.2";
    header.control = true;
    for (const char* s : {"2", "MAX", "10"})
        header.constants.Add(s);
    for (const char* s : {"Tick@0", "1", "0"})
        header.functions.Add(s);

    SFileMem image, key, package, program;
    Set(image, "IMAGE");
    Set(key, Key());
    Set(package, "SRES-bytes");
    Set(program, U32(2) + "pb");
    builtfile::Parts parts;
    parts.runtimeImage = &image;
    parts.keyBlock = &key;
    parts.moduleFiles = &modules;
    parts.resourcePackage = &package;
    parts.programBlock = &program;

    struct Case {
        const char* what;
        const builtfile::ModuleHeader* header;
        std::string tail;   // the module header
    } cases[] = {
        {"executable", nullptr, ""},
        {"module", &header,
         std::string("Pok_Clock\0" "1.2\0", 14) + '\1' + U32(3) + U32(3) + U32(0) + U32(0) +
             std::string("2\0MAX\0" "10\0Tick@0\0" "1\0" "0\0", 20)},
    };
    for (const Case& c : cases) {
        parts.moduleHeader = c.header;
        std::string path = dir + c.what + ".bin";
        ASSERT_TRUE(builtfile::WriteBuiltFile(path.c_str(), parts)) << c.what;
        uint32_t a = 5, b = a + 32, cc = b + 2 + 4 + 3, d = cc + 10, e = d + 6;
        std::string want = "IMAGE" + Key() + std::string("\1\0", 2) + U32(3) + "EXT" + "SRES-bytes" +
                           U32(2) + "pb" + c.tail + U32(a) + U32(b) + U32(cc) + U32(d) + U32(e);
        EXPECT_EQ(want, ReadFileText(path)) << c.what;
    }
    parts.keyBlock = &image;
    EXPECT_FALSE(builtfile::WriteBuiltFile((dir + "bad.bin").c_str(), parts)) << "a key of 5 bytes";
    EXPECT_EQ("", ReadFileText(dir + "bad.bin")) << "nothing is left behind";
}

TEST(BuiltFileTest, KeyBlocksAreNewForEveryBuild)
{
    SFileMem first, second;
    ASSERT_TRUE(builtfile::MakeKeyBlock(&first));
    ASSERT_TRUE(builtfile::MakeKeyBlock(&second));
    ASSERT_EQ(32, first.GetSize());
    EXPECT_NE(std::string(first.GetData(), 32), std::string(second.GetData(), 32));
}

// A built file made of hand-made blocks around an empty program.
std::string HandMade(const std::string& program, const std::string& package, uint16_t modules)
{
    std::string key = Key();
    std::string file = "IMG";
    uint32_t a = uint32_t(file.size());
    file += key;
    uint32_t b = uint32_t(file.size());
    file += std::string(1, char(modules & 0xFF)) + char(modules >> 8);
    for (int i = 0; i < modules; i++)
        file += U32(2) + "MZ";
    uint32_t c = uint32_t(file.size());
    file += package;
    uint32_t d = uint32_t(file.size());
    std::string scrambled = program;
    for (size_t i = 0; i < scrambled.size(); i++)
        scrambled[i] = char((unsigned char)scrambled[i] + (unsigned char)key[i % 32]);
    file += U32(uint32_t(program.size())) + scrambled;
    uint32_t e = uint32_t(file.size());
    return file + U32(a) + U32(b) + U32(c) + U32(d) + U32(e);
}

// The hand-made file with bytes of its module list (at B, right after the
// three image bytes and the key) replaced.
std::string PatchedList(std::string file, size_t at, const std::string& with)
{
    return file.replace(3 + 32 + at, with.size(), with);
}

struct Loaded {
    ~Loaded()
    {
        for (int i = 0; i < temps.GetCount(); i++)
            disk.DeleteFile(temps.Get(i).GetBuffer());
    }
    bool Load(const std::string& bytes, bool module = false)
    {
        std::string path = testpaths::TempDir() + "loaded.bin";
        EXPECT_TRUE(WriteFileText(path, bytes));
        return LoadBuiltFile(path.c_str(), &disk, &app, &resources, &temps, module);
    }
    SDisk disk;
    PApp app;
    SResource resources;
    SStringArray temps;
};

const std::string kEmptyPackage = "SRES" + U32(0) + U32(0xFFFFFFFFu);
const char kApplicationBytes[] = "0\0" "1\0" "Application\0\0" "0\0" "0\0";
const std::string kApplication = std::string(kApplicationBytes, sizeof kApplicationBytes - 1);

// A stored program: the Application class, then classes more classes
// (each a name, a base, no member lines, no functions) and a last one, named
// last and based on lastBase, whose function calls what no class holds:
// compiling that call walks up the last class's bases.
std::string RingProgram(int classes, const std::string& more, const std::string& last,
                        const std::string& lastBase)
{
    std::string program = std::string("0\0", 2) + std::to_string(classes + 2) + '\0';
    program += std::string("Application\0\0" "0\0" "0\0", 17) + more;
    program += last + '\0' + lastBase + '\0';
    return program + std::string("0\0" "1\0" "1\0" "f\0" "Void\0" "0\0" "0\0" "1\0" "g()\0", 23);
}

TEST(BuiltFileTest, TheLoaderRefusesWhatDoesNotHold)
{
    struct Case {
        const char* what;
        std::string bytes;
        bool loads;
        int modules;   // temporary files named in the list either way
    } cases[] = {
        {"a sound file", HandMade(kApplication, kEmptyPackage, 0), true, 0},
        // Extracted either way; files that are no modules are passed over by the
        // diagnostic build and fail the release build's load.
        {"modules are extracted", HandMade(kApplication, kEmptyPackage, 2), MIVOKA_DIAGNOSTIC != 0, 2},
        {"no package at C", HandMade(kApplication, "SREZ" + U32(0) + U32(0xFFFFFFFFu), 1), false, 1},
        // The whole module list is checked before any module is extracted.
        {"20,000 modules claimed", PatchedList(HandMade(kApplication, kEmptyPackage, 2), 0, "\x20\x4E"), false, 0},
        {"65,535 modules claimed", PatchedList(HandMade(kApplication, kEmptyPackage, 2), 0, "\xFF\xFF"), false, 0},
        {"a module that runs into the package", PatchedList(HandMade(kApplication, kEmptyPackage, 2), 8, U32(3)),
         false, 0},
        {"a module list that stops short of the package",
         PatchedList(HandMade(kApplication, kEmptyPackage, 2), 0, std::string("\x01\x00", 2)), false, 0},
        {"no main class", HandMade(std::string("0\0" "0\0", 4), kEmptyPackage, 0), false, 0},
        {"a huge class count", HandMade(std::string("0\0" "99999999\0", 11), kEmptyPackage, 0), false, 0},
        {"too short", "SRES", false, 0},
        {"trailer outside the file", HandMade(kApplication, kEmptyPackage, 0).substr(0, 40) +
                                         U32(0) + U32(32) + U32(34) + U32(900) + U32(950), false, 0},
    };
    for (const Case& c : cases) {
        Loaded loaded;
        EXPECT_EQ(c.loads, loaded.Load(c.bytes)) << c.what;
        EXPECT_EQ(c.modules, loaded.temps.GetCount()) << c.what;
        for (int i = 0; i < loaded.temps.GetCount(); i++)
            EXPECT_EQ("MZ", ReadFileText(loaded.temps.Get(i).GetBuffer())) << c.what;
    }
}

// Bases that lead back to the class are refused: the call's lookup ends.
// The release build stops at the refusal; the diagnostic build records it
// and goes on.
TEST(BuiltFileTest, ARingOfBasesEnds)
{
    const std::string rings[] = {
        RingProgram(0, "", "A", "A"),
        RingProgram(1, std::string("B\0A\0" "0\0" "0\0", 8), "A", "B"),
    };
    for (const std::string& ring : rings) {
        Loaded loaded;
        bool loads = loaded.Load(HandMade(ring, kEmptyPackage, 0));
        EXPECT_EQ(MIVOKA_DIAGNOSTIC != 0, loads);
    }
}

// Damaged copies of a built file of the round trip go through the whole
// loader, in both builds.
TEST(BuiltFileTest, DamagedBuiltFilesFailCleanly)
{
    std::string seed = ReadFileText(SharedFolder() + "members.exe");
    if (seed.empty())
        seed = HandMade(kApplication, kEmptyPackage, 1);
    MutationRandom random(1412);
    for (int i = 0; i < 600; i++) {
        Loaded loaded;
        if (loaded.Load(MutateBytes(seed, random)))
            loaded.app.Reset();
    }
}

}  // namespace
