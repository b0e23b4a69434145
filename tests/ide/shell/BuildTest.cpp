// The build of executables: the sample project and the runtime fixture
// programs become executables (the runtime tests start them), the layout
// of what is appended, the icon and version strings as Windows reads them
// back, the version's own keywords, and the refusals that leave the
// previous output untouched; plug-in modules with the header a host reads
// and the module names that are refused.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "BuiltFile.h"
#include "IdeFolders.h"
#include "IdeRun.h"
#include "PBug.h"
#include "PBuild.h"
#include "PProject.h"
#include "SDisk.h"
#include "SFileMem.h"
#include "SFilePath.h"
#include "SResource.h"
#include "ScratchProject.h"
#include "TestPaths.h"
#include "TestFiles.h"
#include "TestText.h"

namespace {

using testfiles::ReadAll;
using testfiles::WriteAll;
using scratchproject::MakeProject;
using testpaths::IdeProgram;

using testtext::Text;

// The runtime images as the IDE carries them: its program file read as data.
const PRuntimeImages& IdeImages()
{
    // Loaded as data, the program file is only mapped and none of its code runs. Both statics are
    // made on the first call and stay for the whole test run; the module is not freed, so its
    // resources remain readable.
    static HMODULE module = LoadLibraryExA(IdeProgram().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    static PRuntimeImages images(module);
    return images;
}

// Callers append a name straight to this value, so it has to end with a path separator.
std::string BuiltPrograms()
{
    return testpaths::FromEnv("MIVOKA_BUILT_PROGRAMS");
}

// Replaces the target folder by a copy of the project. The source path holds ".." parts and is
// made absolute first; deleting the target removes the output of an earlier run, so a test cannot
// pass on an old executable.
bool CopyProject(const std::string& from, const std::string& to)
{
    char full[MAX_PATH];
    if (!GetFullPathNameA(from.c_str(), MAX_PATH, full, nullptr))
        return false;
    SDisk disk;
    disk.DeleteFolder(to.c_str(), true);
    return disk.CopyFolder(full, to.c_str());
}

// Puts every bug as "code text; " in front of the outcome's own message, so a test finds a compile
// error and a refusal in the same string. One bug might give "2321 [Pok_] is not a valid Module
// name; ".
std::string Bugs(const PBuildOutcome& outcome)
{
    std::string text;
    for (int i = 0; i < outcome.bugs.GetCount(); i++)
        text += std::to_string(outcome.bugs.Get(i)->Code) + " " +
                Text(outcome.bugs.Get(i)->GetMessageText()) + "; ";
    return text + Text(outcome.message);
}

// The outcome's list holds plain pointers that the caller of the build has to delete. Emptying the
// list afterwards keeps it from holding pointers to deleted bugs.
void DeleteBugs(PBuildOutcome& outcome)
{
    for (int i = 0; i < outcome.bugs.GetCount(); i++)
        delete outcome.bugs.Get(i);
    outcome.bugs.RemoveAll();
}

// Builds the project file's default version; the path of the output or
// the failure's text.
bool Build(const std::string& projectFile, std::string* result, const PRuntimeImages& images = IdeImages())
{
    PProject project;
    if (!project.Load(projectFile.c_str())) {
        *result = "project does not load";
        return false;
    }
    PBuildOutcome outcome;
    // Version -1 stands for the project's default version, and the null pointer for no installed
    // modules.
    bool ok = BuildProjectVersion(project, -1, images, nullptr, &outcome);
    *result = ok ? Text(outcome.builtPath) : Bugs(outcome);
    // The failure text was copied out of the bugs above, so they can be deleted only from here on.
    DeleteBugs(outcome);
    return ok;
}

// The smallest program these tests need: one class and a constructor that sets its field. Tests
// that are about something else use it so that the compile itself succeeds.
const char* const kSmallProgram =
    "object Application\r\n{\r\nInteger n\r\n}\r\n\r\n"
    "function Application.Constructor()\r\n{\r\nn = 1\r\n}\r\n";

// Project text with a single version that is also the default. It sets no type, and such a version
// is built as an executable.
std::string OneVersion(const std::string& name)
{
    return "<default value=\"" + name + "\"/><version><name value=\"" + name + "\"/></version>";
}

std::wstring VersionString(const std::string& exe, const char* key)
{
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeA(exe.c_str(), &ignored);
    if (size == 0)
        return L"<no version resource>";
    std::vector<char> block(size);
    if (!GetFileVersionInfoA(exe.c_str(), 0, size, block.data()))
        return L"<unreadable>";
    // The block for US English (0409) in Unicode (04b0). The key is plain ASCII, so it can be
    // widened character by character.
    std::wstring path = L"\\StringFileInfo\\040904b0\\";
    for (const char* p = key; *p; ++p)
        path += wchar_t(*p);
    wchar_t* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), path.c_str(), reinterpret_cast<void**>(&value), &length) || !value)
        return L"<missing>";
    // The pointer leads into the local block; the returned string copies the text before the block
    // is freed.
    return value;
}

// The number of images of the executable's icon group 107; -1 without one.
int IconImages(const std::string& exe)
{
    // Mapped as data, so the executable does not run. The other negative results tell failures
    // apart: -2 for a file that cannot be loaded, -3 for a group that lists an image the file does
    // not have.
    HMODULE image = LoadLibraryExA(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!image)
        return -2;
    int count = -1;
    HRSRC group = FindResourceA(image, MAKEINTRESOURCEA(107), RT_GROUP_ICON);
    // An icon group starts with three 16-bit fields, six bytes in all. The third is the number of
    // images, with its low byte at 4 and its high byte at 5.
    if (group && SizeofResource(image, group) >= 6) {
        const BYTE* bytes = static_cast<const BYTE*>(LockResource(LoadResource(image, group)));
        count = bytes[4] | bytes[5] << 8;
        // The images are expected under the ids 1 to count. Setting count to -3 also ends the
        // loop, since i <= count no longer holds.
        for (int i = 1; i <= count; i++) {
            if (!FindResourceA(image, MAKEINTRESOURCEA(i), RT_ICON))
                count = -3;
        }
    }
    FreeLibrary(image);
    return count;
}

// The bytes of icon resource id in the executable.
std::string IconImage(const std::string& exe, int id)
{
    HMODULE image = LoadLibraryExA(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!image)
        return "";
    // The bytes are copied before FreeLibrary(), because the resource pointer leads into the
    // mapped file. A missing icon leaves the string empty.
    std::string bytes;
    HRSRC icon = FindResourceA(image, MAKEINTRESOURCEA(id), RT_ICON);
    if (icon)
        bytes.assign(static_cast<const char*>(LockResource(LoadResource(image, icon))),
                     SizeofResource(image, icon));
    FreeLibrary(image);
    return bytes;
}

}  // namespace

// The runtime tests start these executables; a failure here names them.
TEST(BuildTest, BuildsTheSampleAndTheRuntimeFixtures)
{
    struct Case {
        const char* name;
        const char* folder;   // from the tests' source root (tests\)
        const char* project;
    };
    const Case cases[] = {
        {"sample", "..\\samples\\sample", "sample.mvk"},
        {"dx", "..\\samples\\dx", "dx.mvk"},
        {"loopcount", "runtime\\standalone\\programs\\loopcount", "loopcount.mvk"},
        {"loopfail", "runtime\\standalone\\programs\\loopfail", "loopfail.mvk"},
        {"constructorquit", "runtime\\standalone\\programs\\constructorquit", "constructorquit.mvk"},
        {"constructorfail", "runtime\\standalone\\programs\\constructorfail", "constructorfail.mvk"},
        {"appcomtalk", "runtime\\standalone\\programs\\appcomtalk", "appcomtalk.mvk"},
        {"lastwindow", "runtime\\standalone\\programs\\lastwindow", "lastwindow.mvk"},
        {"dxidle", "runtime\\standalone\\programs\\dxidle", "dxidle.mvk"},
    };
    SDisk disk;
    // These folders are left in place after the test, since the runtime tests start the
    // executables from there.
    ASSERT_TRUE(disk.CreateFolder(BuiltPrograms().c_str(), true));
    for (const Case& c : cases) {
        std::string folder = BuiltPrograms() + c.name + "\\";
        // From the data folder "..\\..\\" leads to the tests' root; the sample entries go up once
        // more from there.
        ASSERT_TRUE(CopyProject(testpaths::DataDir() + "..\\..\\" + c.folder, folder)) << c.name;
        std::string built;
        ASSERT_TRUE(Build(folder + c.project, &built)) << c.name << ": " << built;
        // The part before the first dot: "loopcount.mvk" gives "loopcount". The output is expected
        // in release, below a folder with the version's name, here Release.
        std::string title = std::string(c.project).substr(0, std::string(c.project).find('.'));
        EXPECT_EQ(built, folder + "release\\Release\\" + title + ".exe") << c.name;
    }
}

TEST(BuildTest, AppendsKeyModulesResourcesAndProgramBehindTheRuntimeImage)
{
    std::string folder = testpaths::TempDir() + "layout\\";
    ASSERT_TRUE(CopyProject(testpaths::DataDir() + "..\\..\\..\\samples\\sample", folder));
    std::string built;
    ASSERT_TRUE(Build(folder + "sample.mvk", &built)) << built;
    // Read before the second build writes to the same path. Two outputs of one project are needed
    // to compare their keys further down.
    std::string earlier = ReadAll(built);
    ASSERT_TRUE(Build(folder + "sample.mvk", &built)) << built;
    std::string bytes = ReadAll(built);

    SFilePath file;
    ASSERT_TRUE(file.Open(built.c_str(), false, false, true, true));
    builtfile::Trailer t;
    ASSERT_TRUE(builtfile::ReadTrailer(&file, t));
    file.Close();
    // The checks follow the order in the file: runtime image, 32-byte key, module files, resource
    // package, program, and a trailer of 20 bytes that starts at t.end.
    EXPECT_GT(t.keyBlock, 0u);
    EXPECT_EQ(t.moduleFiles, t.keyBlock + 32);
    EXPECT_EQ(t.resources, t.moduleFiles + 2) << "no module files: the count alone";
    // The length is given because a plain "\0\0" would end at its first zero and make an empty
    // string. The two bytes are the module count, here 0.
    EXPECT_EQ(bytes.substr(t.moduleFiles, 2), std::string("\0\0", 2));
    EXPECT_EQ(bytes.substr(t.resources, 4), "SRES");
    EXPECT_LT(t.resources, t.program);
    EXPECT_LT(t.program, t.end);
    EXPECT_EQ(bytes.size(), size_t(t.end) + 20);
    EXPECT_EQ(bytes.compare(0, 2, "MZ"), 0);
    // Both files start with the same runtime image, so the key stands at the same offset in each.
    EXPECT_NE(bytes.substr(t.keyBlock, 32), earlier.substr(t.keyBlock, 32)) << "a new key per build";

    // The package is opened with the key read from the executable itself, then Begin() goes back
    // to the start of the key before it is handed over.
    SFileMem key;
    key.New(0);
    key.WriteData(bytes.substr(t.keyBlock, 32).data(), 32);
    key.Begin();
    SResource package;
    ASSERT_TRUE(package.SetKey(&key));
    // The package is read where it lies, inside the executable, from the offset that the trailer
    // gives.
    ASSERT_TRUE(package.OpenPackage(built.c_str(), int(t.resources)));
    EXPECT_TRUE(package.HasEntry("dialog\\main.dlg"));
    EXPECT_TRUE(package.HasEntry("text\\about.txt"));
    EXPECT_FALSE(package.HasEntry("source\\main.src")) << "sources travel compiled only";
    SFileMem about;
    about.New(0);
    ASSERT_TRUE(package.ReadEntry(&about, "text\\about.txt", true));
    EXPECT_EQ(Text(about.Read(-1)).substr(0, 10), "The sample");
}

TEST(BuildTest, IconAndVersionStringsReadBackFromTheExecutable)
{
    std::string folder = testpaths::TempDir() + "texts\\";
    ASSERT_TRUE(CopyProject(testpaths::DataDir() + "..\\..\\..\\samples\\sample", folder));
    std::string built;
    ASSERT_TRUE(Build(folder + "sample.mvk", &built)) << built;
    // The sample brings its own icon file, which holds one image.
    EXPECT_EQ(IconImages(built), 1);
    EXPECT_EQ(VersionString(built, "CompanyName"), L"The Mivoka developers");
    EXPECT_EQ(VersionString(built, "FileDescription"), L"Sample");
    EXPECT_EQ(VersionString(built, "FileVersion"), L"1.0.0.0");
    EXPECT_EQ(VersionString(built, "LegalCopyright"), L"(c) 2026 The Mivoka developers");
    EXPECT_EQ(VersionString(built, "ProductName"), L"Sample");

    // Long names are cut to their room; texts above ASCII keep their
    // letters (code page 1252 here); an empty text leaves the value empty.
    std::string name(40, 'N');
    // In code page 1252 the byte E9 is U+00E9 and the byte 80 is the euro sign U+20AC. The second
    // one shows that the text is really converted: taken over as a number it would become U+0080.
    std::string project = MakeProject(
        "cut", kSmallProgram,
        "<name value=\"" + name + "\"/><version value=\"2.0\"/><author value=\"Caf\xE9 \x80\"/>"
        "<copyright value=\"\"/>",
        OneVersion("Release"));
    ASSERT_TRUE(Build(project, &built)) << built;
    // Of the 40 letters 32 remain, in both strings that are made from the name.
    EXPECT_EQ(VersionString(built, "FileDescription"), std::wstring(32, L'N'));
    EXPECT_EQ(VersionString(built, "ProductName"), std::wstring(32, L'N'));
    EXPECT_EQ(VersionString(built, "CompanyName"), L"Caf\u00E9 \u20AC");
    EXPECT_EQ(VersionString(built, "LegalCopyright"), L"");
    EXPECT_EQ(VersionString(built, "ProductVersion"), L"2.0");
    // No icon file in the project: the IDE's default icon, each of its
    // images under its number.
    SFileMem fallback;
    ASSERT_TRUE(IdeImages().LoadDefaultIcon(&fallback));
    // An icon file has a 6-byte header and 16 bytes for each image, so 22 bytes are the header and
    // one entry with no picture yet.
    ASSERT_GT(fallback.GetSize(), 22);
    const std::string icon(fallback.GetData(), size_t(fallback.GetSize()));
    // Reads a 32-bit number with its lowest byte first. Each byte goes through uint8_t, because a
    // plain char of 0x80 or more would be negative and spoil the upper bits.
    auto u32 = [&icon](size_t at) {
        return size_t(uint8_t(icon[at])) | size_t(uint8_t(icon[at + 1])) << 8 | size_t(uint8_t(icon[at + 2])) << 16 |
               size_t(uint8_t(icon[at + 3])) << 24;
    };
    const int images = uint8_t(icon[4]) | uint8_t(icon[5]) << 8;
    EXPECT_EQ(IconImages(built), images);
    for (int i = 0; i < images; i++) {
        // Entry i starts at 6 + 16 * i, with the image's size at +8 and its offset in the file at
        // +12. For the second image that is entry 22, size at 30 and offset at 34.
        const size_t entry = 6 + 16 * size_t(i);
        // Resource ids start at 1, so image 0 of the file is icon 1 of the executable.
        EXPECT_EQ(IconImage(built, i + 1), icon.substr(u32(entry + 12), u32(entry + 8))) << "image " << i + 1;
    }
}

TEST(BuildTest, AnIconWhoseEntryLiesOutsideItsFileIsLeftOut)
{
    std::string project = MakeProject("badicon", kSmallProgram, "<name value=\"B\"/>", OneVersion("Release"));
    // The sample's icon is valid, so the two bytes changed below are the one reason to leave it
    // out.
    std::string icon = ReadAll(testpaths::DataDir() + "..\\..\\..\\samples\\sample\\sample.ico");
    ASSERT_GT(icon.size(), 22u);
    icon[6 + 8] = char(0xFF);   // the image's size now reaches past the end
    icon[6 + 9] = char(0xFF);
    // The build finds the icon by the project's name, beside the project file.
    WriteAll(testpaths::TempDir() + "badicon\\badicon.ico", icon);
    std::string built;
    ASSERT_TRUE(Build(project, &built)) << built;
    // The build goes through, but without an icon group. The IDE's default icon does not take its
    // place either, as that would give a count of images here.
    EXPECT_EQ(IconImages(built), -1);
}

TEST(BuildTest, CompilesWithTheVersionsOwnKeywordsOnly)
{
    // The block under BROKEN has a parameter list that is never closed, so it compiles only as
    // long as the keyword is not set.
    std::string source = std::string(kSmallProgram) +
                         "_ifdef BROKEN\r\nfunction Application.Broken(\r\n{\r\n}\r\n_end\r\n";
    std::string project = MakeProject(
        "keywords", source, "<name value=\"K\"/>",
        "<default value=\"Good\"/><version><name value=\"Good\"/><keywords value=\"FAST\"/></version>"
        "<version><name value=\"Bad\"/><keywords value=\"FAST|BROKEN\"/></version>");
    PProject loaded;
    ASSERT_TRUE(loaded.Load(project.c_str()));
    PBuildOutcome good, bad;
    // The versions are chosen by index, 0 for Good and 1 for Bad, instead of by the default. Both
    // come from one loaded project, so keywords carried over from one build to the next would
    // show.
    EXPECT_TRUE(BuildProjectVersion(loaded, 0, IdeImages(), nullptr, &good)) << Bugs(good);
    EXPECT_FALSE(BuildProjectVersion(loaded, 1, IdeImages(), nullptr, &bad));
    // The refusal has to come with compile errors and not just as a false result.
    EXPECT_GT(bad.bugs.GetCount(), 0);
    DeleteBugs(good);
    DeleteBugs(bad);
}

// A constant that looks like a generated name is reported, and the build
// from the command line goes on without waiting for anybody.
TEST(BuildTest, ACommandLineBuildWritesTheBadConstantBoxAndGoesOn)
{
    // The constant's name is an underscore and eight lower-case letters. The program itself is
    // sound, so the build can still succeed after the report.
    std::string source = "object Application\r\n{\r\nconstant _abcdefgh 5\r\nInteger n\r\n}\r\n\r\n"
                         "function Application.Constructor()\r\n{\r\nn = _abcdefgh\r\n}\r\n";
    std::string project = MakeProject("badconstant", source, "<name value=\"B\"/>", OneVersion("Release"));
    // The tick count wraps, but the unsigned difference taken below stays right across one wrap.
    DWORD start = GetTickCount();
    iderun::BuildRun run = iderun::RunIde("/build " + iderun::Quoted(project) + " /silent");
    // Joined because the report and the output path may come on either stream.
    std::string output = run.out + run.err;
    EXPECT_EQ(0u, run.code) << output;
    // A box that waited for a click would hold the run up; thirty seconds leave room for a slow
    // build.
    EXPECT_LT(GetTickCount() - start, 30000u);
    EXPECT_NE(std::string::npos, output.find("Bad Constant Name: _abcdefgh")) << output;
    EXPECT_NE(std::string::npos, output.find(".exe")) << output;
}

TEST(BuildTest, RefusalsLeaveThePreviousOutputAsItWas)
{
    std::string project = MakeProject("refusals", kSmallProgram, "<name value=\"R\"/>", OneVersion("Release"));
    std::string built;
    ASSERT_TRUE(Build(project, &built)) << built;
    // The bytes of a good build, against which the file is compared after each refusal.
    std::string before = ReadAll(built);
    std::string folder = testpaths::TempDir() + "refusals\\";

    // The field's class does not exist, so the program cannot compile.
    WriteAll(folder + "res\\source\\main.src", "object Application\r\n{\r\nNoSuchClass x\r\n}\r\n");
    std::string result;
    EXPECT_FALSE(Build(project, &result));
    EXPECT_EQ(ReadAll(built), before) << "a failed compile leaves the previous executable";
    // The source is made good again; otherwise the next build would fail on it and never show the
    // missing runtime.
    WriteAll(folder + "res\\source\\main.src", kSmallProgram);

    PRuntimeImages none(GetModuleHandleA(nullptr));  // this test program carries no runtime
    EXPECT_FALSE(Build(project, &result, none));
    // The message names the image that is missing, which tells this refusal from a compile error.
    EXPECT_NE(result.find("runtime.exe"), std::string::npos) << result;
    EXPECT_EQ(ReadAll(built), before);

    SDisk disk;
    SStringArray leftovers;
    // Searched after both refusals, in the folder where the executable stands.
    disk.Find(&leftovers, (folder + "release\\Release\\*.tmp").c_str(), SDisk::FILES);
    EXPECT_EQ(leftovers.GetCount(), 0) << "no temporary file stays behind";
}

TEST(BuildTest, RefusesVersionsThatCannotBeBuilt)
{
    // The source is the last field and has a default, so a case gives one only when its program
    // matters.
    struct Case {
        const char* what;
        std::string versions;
        const char* message;
        const char* source = kSmallProgram;
    };
    const Case cases[] = {
        {"a name that climbs out of the release folder",
         OneVersion("..\\..\\outside"), "not a valid version name"},
        {"an empty name", OneVersion(""), "not a valid version name"},
    };
    for (const Case& c : cases) {
        std::string project = MakeProject("refused", c.source, "<name value=\"X\"/>", c.versions);
        std::string result;
        EXPECT_FALSE(Build(project, &result)) << c.what;
        EXPECT_NE(result.find(c.message), std::string::npos) << c.what << ": " << result;
        SDisk disk;
        // From the release folder, "..\\..\\outside" leads out of the project to a folder directly
        // in the temporary one. It must not have been made.
        EXPECT_FALSE(disk.IsExist((testpaths::TempDir() + "outside").c_str())) << c.what;
    }
}

// The module header as a host reads it: the strings from E on.
struct ReadHeader {
    std::string name, version;
    // Stays -1 until the byte is read, so a header that was cut short is not taken for a module
    // that is no control.
    int control = -1;
    // The lengths of the lists in strings, not in members: three constants of three strings each
    // count as 9. The fourth is expected to be 0 and has no list.
    uint32_t counts[4] = {};
    // Constants, functions and events, in the order of the counts.
    std::vector<std::string> lists[3];
};

// Walks the header from its start to the trailer, moving one position along. False means that a
// part is missing or that the parts do not fill the space exactly.
bool ReadModuleHeader(const std::string& path, ReadHeader* header)
{
    std::string file = ReadAll(path);
    if (file.size() < 20)
        return false;
    uint32_t at = 0;
    // The file's last four bytes hold the offset at which the header starts.
    memcpy(&at, file.data() + file.size() - 4, 4);
    // The header has to end where the 20-byte trailer begins.
    size_t end = file.size() - 20;
    // Takes one zero-ended string and steps behind its zero. A string whose zero lies in the
    // trailer or is missing is refused.
    auto text = [&](std::string* out) {
        size_t zero = file.find('\0', at);
        if (zero == std::string::npos || zero >= end)
            return false;
        *out = file.substr(at, zero - at);
        at = uint32_t(zero + 1);
        return true;
    };
    // After the two strings 17 more bytes are needed: one for the control flag and four counts of
    // four bytes.
    if (at >= end || !text(&header->name) || !text(&header->version) || at + 17 > end)
        return false;
    header->control = file[at++];
    memcpy(header->counts, file.data() + at, 16);
    at += 16;
    for (int list = 0; list < 3; list++) {
        for (uint32_t i = 0; i < header->counts[list]; i++) {
            std::string item;
            if (!text(&item))
                return false;
            header->lists[list].push_back(item);
        }
    }
    // Bytes left over between the last string and the trailer mean that the counts do not describe
    // the header.
    return at == end;
}

// Type 1 makes the version a module, and pokName is the part of its name behind "Pok_". The
// version itself is called Mod, which gives the output folder.
std::string ModuleVersion(const std::string& pokName, bool control = false)
{
    return "<default value=\"Mod\"/><version><name value=\"Mod\"/><type value=\"1\"/>"
           "<pokName value=\"" + pokName + "\"/><pokControl value=\"" + (control ? "1" : "0") +
           "\"/></version>";
}

// Members a host can call with plain values go into the header; a
// constructor and a member taking an object do not.
const char* const kModuleProgram =
    "object PokApplication\r\n{\r\nconstant LIMIT 10\r\nconstant RATE 1.5\r\n"
    "constant LABEL \"top\"\r\nInteger total\r\n}\r\n\r\n"
    "object Helper\r\n{\r\nInteger x\r\n}\r\n\r\n"
    "function PokApplication.Constructor()\r\n{\r\ntotal = 0\r\n}\r\n\r\n"
    "function Integer PokApplication.Add(Integer n, Integer by = 2)\r\n{\r\n"
    "total += n * by\r\nreturn total\r\n}\r\n\r\n"
    "function PokApplication.Keep(Helper h)\r\n{\r\n}\r\n\r\n"
    "event PokApplication.OnStep(Integer total)\r\n{\r\n}\r\n";

// "Add@7" as "Add@"; the member index is the compiler's to choose.
std::string WithoutRow(std::string name)
{
    // A name without "@" is returned unchanged, so a missing index shows as a difference in the
    // comparison.
    size_t at = name.find('@');
    return at == std::string::npos ? name : name.substr(0, at + 1);
}

TEST(BuildTest, AModuleCarriesItsHeaderBehindTheProgram)
{
    std::string project = MakeProject("module", kModuleProgram,
                                      "<name value=\"M\"/><version value=\"2.5 beta\"/>",
                                      ModuleVersion("Counter", true));
    std::string built;
    ASSERT_TRUE(Build(project, &built)) << built;
    // The folder comes from the version's name and the file from the module's, with "Pok_" in
    // front.
    EXPECT_EQ(built, testpaths::TempDir() + "module\\release\\Mod\\Pok_Counter.pok");
    ReadHeader header;
    ASSERT_TRUE(ReadModuleHeader(built, &header));
    EXPECT_EQ(header.name, "Pok_Counter");
    EXPECT_EQ(header.version, "2.5 beta") << "the application's version, not its name";
    EXPECT_EQ(header.control, 1);
    EXPECT_EQ(header.counts[3], 0u);
    // Three strings for each constant: its type, name and value. The types are 2 for the integer,
    // 3 for the float and 4 for the string, whose value comes without quotes.
    EXPECT_EQ(header.lists[0], (std::vector<std::string>{"2", "LIMIT", "10", "3", "RATE", "1.5",
                                                         "4", "LABEL", "top"}));
    std::vector<std::string> functions = header.lists[1];
    // Asserted because the first element is changed next.
    ASSERT_FALSE(functions.empty());
    functions[0] = WithoutRow(functions[0]);
    // After the name and two numbers come four strings for each parameter: type, name, whether it
    // has a default, and the default. So "n" ends with "0" and an empty text, "by" with "1" and
    // "2". Keep and the constructor must not appear.
    EXPECT_EQ(functions, (std::vector<std::string>{"Add@", "2", "2", "2", "n", "0", "", "2", "by",
                                                   "1", "2"}));
    std::vector<std::string> events = header.lists[2];
    ASSERT_FALSE(events.empty());
    events[0] = WithoutRow(events[0]);
    // An event's parameter has just a type and a name, as there are no defaults to tell.
    EXPECT_EQ(events, (std::vector<std::string>{"OnStep@", "1", "1", "2", "total"}));

    builtfile::Trailer trailer;
    SFilePath file;
    ASSERT_TRUE(file.Open(built.c_str(), false, false, true, true));
    ASSERT_TRUE(builtfile::ReadTrailer(&file, trailer));
    SFileMem carried;
    ASSERT_TRUE(IdeImages().Load(POKLET_DLL, &carried));
    std::string image(carried.GetData(), size_t(carried.GetSize()));
    // Everything in front of the key block is compared with the image that the IDE carries.
    EXPECT_EQ(ReadAll(built).substr(0, trailer.keyBlock), image) << "the module runtime, unchanged";
}

// A module that compiles, so that a refusal comes from its name or from the missing runtime and
// not from the program.
const char* const kPlainModule = "object PokApplication\r\n{\r\nInteger n\r\n}\r\n";

// Each bad name must give a single bug with its code and text, and must be refused before anything
// is written. The last part uses a good name and takes the runtime image away instead.
TEST(BuildTest, RefusesModulesThatCannotBeBuilt)
{
    struct Case {
        const char* what;
        std::string pokName;
        int code;
        const char* text;
    };
    const Case cases[] = {
        {"an empty name", "", 2321, "[Pok_] is not a valid Module name"},
        {"a name that ends with \"_\"", "Bad_", 2321, "[Pok_Bad_] is not a valid Module name"},
        {"a name that climbs out of its folder", "..\\x", 2321, "[Pok_..\\x] is not a valid Module name"},
    };
    for (const Case& c : cases) {
        std::string project = MakeProject("badmodule", kPlainModule, "<name value=\"X\"/>",
                                          ModuleVersion(c.pokName));
        PProject loaded;
        ASSERT_TRUE(loaded.Load(project.c_str()));
        PBuildOutcome outcome;
        EXPECT_FALSE(BuildProjectVersion(loaded, 0, IdeImages(), nullptr, &outcome)) << c.what;
        // Exactly one bug, asserted since the next lines read it.
        ASSERT_EQ(outcome.bugs.GetCount(), 1) << c.what << ": " << Bugs(outcome);
        EXPECT_EQ(outcome.bugs.Get(0)->Code, c.code) << c.what;
        EXPECT_EQ(Text(outcome.bugs.Get(0)->GetMessageText()), c.text) << c.what;
        DeleteBugs(outcome);
        SDisk disk;
        // Not even the output folder may exist, so the name has to be checked before any folder is
        // made.
        EXPECT_FALSE(disk.IsExist((testpaths::TempDir() + "badmodule\\release").c_str())) << c.what;
    }

    std::string project = MakeProject("noruntime", kPlainModule, "<name value=\"X\"/>",
                                      ModuleVersion("Mod"));
    std::string result;
    PRuntimeImages none(GetModuleHandleA(nullptr));  // this test program carries no runtime
    EXPECT_FALSE(Build(project, &result, none));
    // A module needs another image than an executable, and the message names that one.
    EXPECT_NE(result.find("poklet.dll"), std::string::npos) << result;
}

TEST(BuildTest, VisualCodeOutputBecomesProjectResources)
{
    std::string project = MakeProject("visual", kSmallProgram, "<name value=\"V\"/>", OneVersion("Release"));
    std::string res = testpaths::TempDir() + "visual\\res\\";
    SDisk disk;
    disk.CreateFolder((res + "vcg").c_str(), true);
    disk.CreateFolder((res + "dialog").c_str(), true);
    // The visual tool's source, which PrepareBuildSources() is to copy to res\source under its
    // generated name.
    WriteAll(res + "vcg\\source.dat", "// generated\r\n");
    // A dialog that the visual tool no longer lists; it has to go when the dialogs are written
    // anew.
    WriteAll(res + "dialog\\VisualCodeGenerator_Old.dlg", "stale");
    // Each dialog is a name line, its text and a line with a single dot. Three are given: First,
    // one whose name climbs out of the folder, and Second, which has no closing dot.
    WriteAll(res + "vcg\\dialog.dat",
             "First\r\nline 1\r\nline 2\r\n.\r\n..\\..\\outside\r\nbad\r\n.\r\nSecond\r\nonly\r\n");
    PProject loaded;
    ASSERT_TRUE(loaded.Load(project.c_str()));
    // Called directly, without a build, so that just the preparation of the files is seen.
    ASSERT_TRUE(PrepareBuildSources(loaded));

    std::string source = res + "source\\VisualCodeGenerator.src";
    EXPECT_EQ(ReadAll(source), "// generated\r\n");
    EXPECT_TRUE(GetFileAttributesA(source.c_str()) & FILE_ATTRIBUTE_HIDDEN);
    // The name line and the dot are not part of the dialog's text, and the file name gets the
    // generated prefix.
    EXPECT_EQ(ReadAll(res + "dialog\\VisualCodeGenerator_First.dlg"), "line 1\r\nline 2\r\n");
    EXPECT_EQ(ReadAll(res + "dialog\\VisualCodeGenerator_Second.dlg"), "only\r\n")
        << "the last dialog ends with the file";
    EXPECT_FALSE(disk.IsExist((res + "dialog\\VisualCodeGenerator_Old.dlg").c_str()));
    SStringArray dialogs;
    disk.Find(&dialogs, (res + "dialog\\*.*").c_str(), SDisk::FILES);
    // First and Second remain; the old file is gone and the climbing name added nothing.
    EXPECT_EQ(dialogs.GetCount(), 2) << "a name that is no file name makes no file";
    EXPECT_FALSE(disk.IsExist((res + "outside.dlg").c_str()));

    // Without the visual tool's files the generated ones go away.
    disk.DeleteFolder((res + "vcg").c_str(), true);
    // The second call finds the files that the first one made and has to remove them.
    ASSERT_TRUE(PrepareBuildSources(loaded));
    EXPECT_FALSE(disk.IsExist(source.c_str()));
    std::string built;
    // The project must still build once the generated source is gone.
    EXPECT_TRUE(Build(project, &built)) << built;
}

namespace {

// The module's one function returns a string made from its argument, so the host's report shows
// that the text travelled both ways.
const char* const kGreeterModule =
    "object PokApplication\r\n{\r\nInteger n\r\n}\r\n\r\n"
    "function String PokApplication.Greet(String who)\r\n{\r\nreturn \"Hello \" + who\r\n}\r\n";

// Calls one function in each module and writes the answers beside the executable, then quits. The
// handler returns 42 to the outside module, and the expected "hey:42" shows that its answer came
// back from the host.
const char* const kModuleHost =
    "object Application\r\n{\r\nExt_Sample sample new\r\nPok_Greeter greeter new\r\n"
    "StringArray report new\r\n}\r\n\r\n"
    "message Integer Application.Ext_Sample.OnHeard(String text, Float level)\r\n{\r\nreturn 42\r\n}\r\n\r\n"
    "function Application.Constructor()\r\n{\r\nreport.Insert(greeter.Greet(\"host\"))\r\n"
    "report.Insert(sample.Shout(\"hey\"))\r\n"
    "report.SavePath(GetApplicationFolder() + \"modules-output.txt\")\r\nQuitApplication()\r\n}\r\n";

// The module files the trailer lists, in their order.
std::vector<std::string> EmbeddedModules(const std::string& built)
{
    // An empty list is returned when the file or its trailer cannot be read, just as when there
    // are no modules.
    std::vector<std::string> modules;
    std::string bytes = ReadAll(built);
    SFilePath file;
    builtfile::Trailer t;
    if (!file.Open(built.c_str(), false, false, true, true) || !builtfile::ReadTrailer(&file, t))
        return modules;
    size_t at = t.moduleFiles;
    // A 16-bit count with its low byte first, followed by the modules, each as a 32-bit size and
    // that many bytes.
    int count = (unsigned char)bytes[at] | (unsigned char)bytes[at + 1] << 8;
    at += 2;
    // The walk also ends at the start of the resources, so a count that is too high cannot lead
    // past the module part.
    for (int i = 0; i < count && at + 4 <= t.resources; i++) {
        uint32_t size = 0;
        memcpy(&size, bytes.data() + at, 4);
        modules.push_back(bytes.substr(at + 4, size));
        at += 4 + size;
    }
    return modules;
}

// Returns the program's exit code, -2 if it could not be started and -1 if it did not end within
// thirty seconds.
int RunAndWait(const std::string& exe)
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    // The command line parameter is a writable char pointer, so the path goes into a buffer of its
    // own with a closing zero.
    std::vector<char> line(exe.begin(), exe.end());
    line.push_back('\0');
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return -2;
    CloseHandle(process.hThread);
    // Stays -1 after a timeout: the 99 given to TerminateProcess() is not read back.
    DWORD code = DWORD(-1);
    if (WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0)
        GetExitCodeProcess(process.hProcess, &code);
    else
        TerminateProcess(process.hProcess, 99);
    CloseHandle(process.hProcess);
    return int(code);
}

}  // namespace

// A module this system built and an outside one, both installed: the
// executable carries both in class order and calls both from a folder
// that has neither.
TEST(BuildTest, InstalledModulesTravelInsideTheExecutable)
{
    std::string extension = testpaths::FromEnv("MIVOKA_EXT_SAMPLE");
    extension.pop_back();  // a file, not a folder
    // Checked at the start, so that a missing module file is named here and does not show later as
    // a failed comparison.
    ASSERT_FALSE(ReadAll(extension).empty()) << extension;
    std::string greeter;
    std::string module = MakeProject("greeter", kGreeterModule, "<name value=\"G\"/>", ModuleVersion("Greeter"));
    ASSERT_TRUE(Build(module, &greeter)) << greeter;

    // Installed as the IDE finds them beside itself.
    std::string ide = testpaths::TempDir() + "module-ide\\";
    SDisk installer;
    installer.DeleteFolder(ide.c_str(), true);
    // The two kinds of module have folders of their own, and each copied file is named after the
    // class that the host program uses.
    ASSERT_TRUE(installer.CreateFolder((ide + "Extensions").c_str(), true));
    ASSERT_TRUE(installer.CreateFolder((ide + "PokApps").c_str(), true));
    ASSERT_TRUE(installer.CopyFile(extension.c_str(), (ide + "Extensions\\Ext_Sample.ext").c_str(), true));
    ASSERT_TRUE(installer.CopyFile(greeter.c_str(), (ide + "PokApps\\Pok_Greeter.pok").c_str(), true));
    SStringArray installed;
    // Both files have to be found, since this list is what the build below gets as the installed
    // modules.
    ASSERT_EQ(ListInstalledModules(&installed, ide.c_str()), 2);

    std::string host = MakeProject("modulehost", kModuleHost, "<name value=\"H\"/>", OneVersion("Release"));
    PProject project;
    ASSERT_TRUE(project.Load(host.c_str()));
    PBuildOutcome outcome;
    bool built = BuildProjectVersion(project, -1, IdeImages(), &installed, &outcome);
    // The path is taken before the check of the result; on failure the message comes from the bugs
    // instead.
    std::string exe = Text(outcome.builtPath);
    ASSERT_TRUE(built) << Bugs(outcome);
    DeleteBugs(outcome);
    std::vector<std::string> embedded = EmbeddedModules(exe);
    ASSERT_EQ(embedded.size(), 2u);
    // Compared with == inside EXPECT_TRUE, because EXPECT_EQ would print both binary files on a
    // failure.
    EXPECT_TRUE(embedded[0] == ReadAll(extension)) << "the outside module first, as the classes stand";
    EXPECT_TRUE(embedded[1] == ReadAll(greeter));

    // The new folder gets the executable and nothing else, so the modules it calls can come only
    // from inside it.
    std::string alone = testpaths::TempDir() + "modules-alone\\";
    SDisk disk;
    disk.DeleteFolder(alone.c_str(), true);
    ASSERT_TRUE(disk.CreateFolder(alone.c_str(), true));
    ASSERT_TRUE(disk.CopyFile(exe.c_str(), (alone + "modulehost.exe").c_str(), true));
    // The host quits in its constructor, so the run ends by itself with code 0.
    EXPECT_EQ(RunAndWait(alone + "modulehost.exe"), 0);
    // The list keeps each line in base 64.
    std::vector<std::string> report;
    std::ifstream lines((alone + "modules-output.txt").c_str());
    for (std::string line; std::getline(lines, line);) {
        // Drops a closing CR. For an empty line find_last_not_of() gives npos, and npos + 1 is 0,
        // so the text is simply empty.
        SString text(line.substr(0, line.find_last_not_of("\r") + 1).c_str());
        report.push_back(Text(text.FromBase64()));
    }
    // In the order of the host's calls: the module built here first, then the outside one with the
    // handler's 42.
    EXPECT_EQ(report, (std::vector<std::string>{"Hello host", "hey:42"}));

    // Installed but unused: nothing is carried.
    std::string plain = MakeProject("nomodules", kSmallProgram, "<name value=\"P\"/>", OneVersion("Release"));
    PProject plainProject;
    ASSERT_TRUE(plainProject.Load(plain.c_str()));
    PBuildOutcome plainOutcome;
    // Gets the same list of installed modules as the host, with a program that names neither
    // class.
    ASSERT_TRUE(BuildProjectVersion(plainProject, -1, IdeImages(), &installed, &plainOutcome)) << Bugs(plainOutcome);
    EXPECT_TRUE(EmbeddedModules(Text(plainOutcome.builtPath)).empty());
    DeleteBugs(plainOutcome);
}
