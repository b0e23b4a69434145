// Damaged built files run in this process: one "Corrupted File" box titled
// "Fatal Error" through the SDK's message box function, exit code 1, and
// no extracted module file left behind.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "BuiltFile.h"
#include "BuiltPrograms.h"
#include "SDisk.h"
#include "SFileMem.h"
#include "SFilePath.h"
#include "SMessageBox.h"
#include "SStringArray.h"
#include "SdkStartup.h"
#include "StandaloneRuntime.h"
#include "TestPaths.h"

namespace {

struct Box {
    std::string text, caption;
    UINT type;
};
// Filled by RecordBox and cleared before each damaged file, so its size is the number of boxes of
// one run.
std::vector<Box> g_boxes;

// Stands in for the real box, so nothing waits for a click. A null text or caption is recorded as
// empty, since a std::string must not be built from null.
int RecordBox(HWND, const char* text, const char* caption, UINT type)
{
    g_boxes.push_back({text ? text : "", caption ? caption : "", type});
    return IDOK;
}

class CorruptTest : public testing::Test {
protected:
    void SetUp() override
    {
        InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
        SetSdkMessageBoxFunction(RecordBox);
        g_boxes.clear();
    }
    // The recorder is taken out before the SDK shuts down, the reverse of the order in SetUp.
    void TearDown() override
    {
        SetSdkMessageBoxFunction(nullptr);
        UninitSdk();
    }
};

// Overwrites as many bytes as the new text has, so the length and the offsets from the trailer
// stay valid. The position must lie within the bytes, or replace throws.
std::string ReplaceAt(std::string bytes, size_t at, const std::string& with)
{
    bytes.replace(at, with.size(), with);
    return bytes;
}

// A file that cannot be opened gives a trailer of zeros. The test's check that end is greater than
// program then fails, instead of cases being cut from nonsense offsets.
builtfile::Trailer TrailerOf(const std::string& path)
{
    builtfile::Trailer t = {};
    SFilePath file;
    if (file.Open(path.c_str(), false, false, true, true))
        builtfile::ReadTrailer(&file, t);
    return t;
}

// The sample's blocks again, with one module file embedded and the
// resource package's magic changed: the load fails after the module file
// was extracted.
std::string WithModuleAndBadPackage(const std::string& bytes, const builtfile::Trailer& t)
{
    std::string module = testpaths::TempDir() + "module.pok";
    builtprograms::WriteAll(module, "not really a module");
    // The trailer's offsets cut the file into its parts: the image up to keyBlock, 32 bytes of
    // key, the package from resources to program, and the program block up to end.
    SFileMem image, key, package, program;
    image.WriteData(bytes.substr(0, t.keyBlock).data(), int(t.keyBlock));
    key.WriteData(bytes.substr(t.keyBlock, 32).data(), 32);
    std::string packed = bytes.substr(t.resources, t.program - t.resources);
    packed[3] = 'X';
    package.WriteData(packed.data(), int(packed.size()));
    program.WriteData(bytes.substr(t.program, t.end - t.program).data(), int(t.end - t.program));
    SStringArray modules;
    modules.Add(module.c_str());
    builtfile::Parts parts;
    // Parts holds pointers to these locals, so the file has to be written before the function
    // returns.
    parts.runtimeImage = &image;
    parts.keyBlock = &key;
    parts.moduleFiles = &modules;
    parts.resourcePackage = &package;
    parts.programBlock = &program;
    std::string path = testpaths::TempDir() + "withmodule.exe";
    if (!builtfile::WriteBuiltFile(path.c_str(), parts))
        return "";
    return builtprograms::ReadAll(path);
}

int FilesIn(const std::string& folder)
{
    SDisk disk;
    SStringArray files;
    disk.Find(&files, (folder + "*.*").c_str(), SDisk::FILES);
    return files.GetCount();
}

}  // namespace

TEST_F(CorruptTest, DamagedBuiltFilesEndWithOneBoxAndExitCodeOne)
{
    std::string sample = builtprograms::Executable("sample");
    std::string bytes = builtprograms::ReadAll(sample);
    builtfile::Trailer t = TrailerOf(sample);
    ASSERT_GT(t.end, t.program) << "the sample was not built";

    // Extracted module files go to a private temporary folder, which must
    // be empty afterwards.
    std::string temp = testpaths::TempDir() + "tmp\\";
    SDisk disk;
    // Files left by an earlier run would be counted by FilesIn, so the folder is emptied first.
    disk.DeleteFolder(temp.c_str(), true);
    ASSERT_TRUE(disk.CreateFolder(temp.c_str(), true));
    // Windows looks at TMP before TEMP when asked for the temporary folder; both are set, before
    // the first run, so extraction lands where FilesIn looks.
    SetEnvironmentVariableA("TMP", temp.c_str());
    SetEnvironmentVariableA("TEMP", temp.c_str());

    struct Case {
        const char* what;
        std::string bytes;
    };
    // The module list starts with its u16 count; the sample embeds none, so
    // what a damaged count makes the loader read as sizes is the package.
    std::string withModule = WithModuleAndBadPackage(bytes, t);
    // Offsets within the rebuilt file. They differ from those in t because its module list is not
    // empty.
    builtfile::Trailer m = {};
    if (!withModule.empty()) {
        std::string path = testpaths::TempDir() + "withmodule.exe";
        m = TrailerOf(path);
    }
    // Numbers are little-endian: bytes 20 4E are 0x4E20, 20,000. Strings holding zero bytes pass
    // their length, or they would end at the first NUL. Adding 2 to moduleFiles skips the u16
    // count and reaches the first module's four-byte size. That module has 19 bytes, so a size of
    // 32 runs into the package, 2 ends before it, and 0x7FFFFFF0 is close to the largest signed
    // 32-bit value.
    const Case cases[] = {
        {"cut inside the program block", bytes.substr(0, t.program + (t.end - t.program) / 2)},
        {"cut inside the trailer", bytes.substr(0, bytes.size() - 7)},
        {"the package's magic changed", ReplaceAt(bytes, t.resources, "SREX")},
        {"another key block", ReplaceAt(bytes, t.keyBlock, std::string(32, '\x5A'))},
        {"a plain runtime image with nothing appended", bytes.substr(0, t.keyBlock)},
        {"an embedded module and a changed package magic", withModule},
        {"a module list that claims 20,000 modules", ReplaceAt(bytes, t.moduleFiles, std::string("\x20\x4E", 2))},
        {"a module list that claims 65,535 modules", ReplaceAt(bytes, t.moduleFiles, std::string("\xFF\xFF", 2))},
        {"a module list that claims two of its one module",
         ReplaceAt(withModule, m.moduleFiles, std::string("\x02\x00", 2))},
        {"a module whose size runs into the package",
         ReplaceAt(withModule, m.moduleFiles + 2, std::string("\x20\x00\x00\x00", 4))},
        {"a module whose size runs past the file",
         ReplaceAt(withModule, m.moduleFiles + 2, std::string("\xF0\xFF\xFF\x7F", 4))},
        {"a module list that ends before the package",
         ReplaceAt(withModule, m.moduleFiles + 2, std::string("\x02\x00\x00\x00", 4))},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.bytes.empty()) << c.what;
        std::string path = testpaths::TempDir() + "damaged.exe";
        builtprograms::WriteAll(path, c.bytes);
        g_boxes.clear();
        DWORD start = GetTickCount();
        EXPECT_EQ(RunBuiltProgram(path.c_str(), nullptr), RUNTIME_EXIT_CORRUPTED) << c.what;
        DWORD took = GetTickCount() - start;
        // A damaged count or size must be refused by checking it, not by working through thousands
        // of claimed modules; the time limit catches a loader that does.
        EXPECT_LT(took, 2000u) << c.what << ": the refusal took " << took << " ms";
        ASSERT_EQ(g_boxes.size(), 1u) << c.what;
        EXPECT_EQ(g_boxes[0].text, "Corrupted File") << c.what;
        EXPECT_EQ(g_boxes[0].caption, "Fatal Error") << c.what;
        EXPECT_EQ(g_boxes[0].type, UINT(MB_OK | MB_ICONERROR)) << c.what;
        // Matters most for the cases with an embedded module, where extraction can already have
        // happened when the load fails.
        EXPECT_EQ(FilesIn(temp), 0) << c.what << ": an extracted module file stayed";
    }
}
