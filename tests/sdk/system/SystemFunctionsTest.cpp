/*
 * Checks the system helpers mostly against the machine the test runs on, comparing their answers
 * with direct Windows calls or with rules that hold on any machine. The version mapping is the
 * exception, since it takes its numbers as arguments and is tested from a table. The font and file
 * association tests change real state, namely the font folder and the registry's classes. They use
 * names of their own and delete them at the start, in case an earlier run was cut short, and again
 * when done.
 */
#include "SystemFunctions.h"

#include "SDisk.h"
#include "SFileMem.h"
#include "SRegistry.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

// Turns a null buffer into an empty text, so that results can be compared by value and printed on
// failure.
std::string Str(const SString& s)
{
    return s.GetBuffer() ? std::string(s.GetBuffer(), s.GetLength()) : "";
}

}  // namespace

TEST(SystemFunctions, VersionCodes)
{
    const DWORD nt = VER_PLATFORM_WIN32_NT, nine = VER_PLATFORM_WIN32_WINDOWS;
    struct Case {
        DWORD platform, major, minor;
        int code;
    };
    // Platform and version count together: 4.0 is OS_95 on one platform and OS_NT4 on the other.
    // NT 5.2 shares the code of 5.1, and 6.3 and 10.0 share that of 6.1. Versions outside the
    // known ranges, such as NT 3.51, give OS_UNKNOWN.
    const Case cases[] = {
        {nine, 4, 0, OS_95},    {nt, 4, 0, OS_NT4},      {nine, 4, 10, OS_98},
        {nine, 4, 90, OS_ME},   {nt, 5, 0, OS_2K},       {nt, 5, 1, OS_XP},
        {nt, 5, 2, OS_XP},      {nt, 6, 0, OS_VISTA},    {nt, 6, 1, OS_SEVEN},
        {nt, 6, 3, OS_SEVEN},   {nt, 10, 0, OS_SEVEN},   {nt, 3, 51, OS_UNKNOWN},
        {nine, 5, 0, OS_UNKNOWN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetWindowsVersionCode(c.platform, c.major, c.minor), c.code)
            << c.platform << " " << c.major << "." << c.minor;
    }
    // This machine is NT of version 7 or later.
    EXPECT_EQ(GetWindowsVersion(), OS_SEVEN);
    EXPECT_TRUE(IsWindowsNT());
}

TEST(SystemFunctions, ScreenAndMonitors)
{
    int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    ASSERT_GT(width, 0);
    // The origin of the desktop always belongs to the primary monitor, which is also the one
    // SM_CXSCREEN and SM_CYSCREEN measure. A null handle must give the same sizes.
    HMONITOR primary = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    EXPECT_EQ(GetMonitorWidth(nullptr), width);
    EXPECT_EQ(GetMonitorHeight(nullptr), height);
    EXPECT_EQ(GetMonitorWidth(primary), width);
    EXPECT_EQ(GetMonitorHeight(primary), height);
    RECT area = GetMonitorWorkArea(primary);
    EXPECT_GT(area.right - area.left, 0);
    // The work area leaves out the taskbar, so it may be narrower than the screen but not wider.
    EXPECT_LE(area.right - area.left, width);
    RECT whole = GetMonitorWorkArea(nullptr);
    EXPECT_EQ(whole.right, area.right);
    EXPECT_GE(GetScreenBits(), 16);

    // A value that is no monitor handle must give zeros instead of falling back to the primary
    // monitor as null does.
    HMONITOR bogus = reinterpret_cast<HMONITOR>(INT_PTR(0x7777));
    EXPECT_EQ(GetMonitorWidth(bogus), 0);
    EXPECT_EQ(GetMonitorHeight(bogus), 0);
    RECT none = GetMonitorWorkArea(bogus);
    // The combined bits are 0 only when all four edges are 0.
    EXPECT_EQ(none.left | none.top | none.right | none.bottom, 0);
}

TEST(SystemFunctions, Names)
{
    EXPECT_FALSE(Str(GetComputerName()).empty());
    EXPECT_FALSE(Str(GetUserName()).empty());
    EXPECT_FALSE(Str(GetCountryName()).empty());
    // Only that it reads the registry without failing: a machine may have no owner.
    EXPECT_EQ(Str(GetRegisteredOwner()),
              Str(SRegistry::ReadString(HKEY_LOCAL_MACHINE,
                                        "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion",
                                        "RegisteredOwner")));

    SArray<unsigned char> bytes;
    SStringArray texts;
    // The count may be 0 on a machine without adapters. Otherwise each address adds six bytes and
    // one text of 17 characters, which is twelve hex digits and five separators.
    int count = GetMacAddresses(&bytes, &texts);
    EXPECT_EQ(texts.GetCount(), count);
    EXPECT_EQ(bytes.GetCount(), count * 6);
    EXPECT_EQ(Str(GetMacAddress()), count > 0 ? Str(texts.Get(0)) : "");
    for (int i = 0; i < count; ++i) EXPECT_EQ(texts.Get(i).GetLength(), 17) << Str(texts.Get(i));
}

TEST(SystemFunctions, FontNamesAreSortedAndUnique)
{
    SStringArray list;
    // The list starts with a duplicate to show that the caller's own entries are sorted and merged
    // too. The growth is measured against the two entries before the call, so ten new names would
    // leave 11 entries and a growth of 9.
    list.Add("~last");
    list.Add("~last");
    int growth = GetFontNames(&list);
    EXPECT_EQ(growth, list.GetCount() - 2);
    ASSERT_GT(list.GetCount(), 1);
    for (int i = 1; i < list.GetCount(); ++i)
        EXPECT_LT(strcmp(list.Get(i - 1).GetBuffer(), list.Get(i).GetBuffer()), 0) << i;
    // '~' comes after letters and digits in byte order, so this entry belongs at the end.
    EXPECT_EQ(Str(list.Get(list.GetCount() - 1)), "~last");
}

TEST(SystemFunctions, FontFiles)
{
    SStringArray added;
    EXPECT_FALSE(AddFontFile(&added, "Z:\\no\\such\\font.ttf"));
    EXPECT_FALSE(AddFontFile(&added, ""));
    EXPECT_EQ(added.GetCount(), 0);

    // Installing copies the bytes once; a file already there is kept.
    SDisk disk;
    std::string folder = Str(disk.GetFontFolder());
    // With an empty folder the target would lie in the root of the current drive, and the delete
    // below would act there.
    ASSERT_FALSE(folder.empty());
    if (folder.back() != '\\') folder += '\\';
    std::string target = folder + "mivoka-test.ttf";
    // A file left by an earlier run would make the install refuse.
    DeleteFileA(target.c_str());
    SFileMem bytes;
    bytes.SetData("font bytes", 10);
    // Installing copies from the current position, so of the ten bytes "font bytes" only the five
    // from offset 5 on, "bytes", reach the file.
    bytes.Seek(5);
    // The name must be a bare file name; one with a backslash is refused.
    EXPECT_FALSE(InstallFontFile("bad\\name.ttf", &bytes));
    EXPECT_FALSE(InstallFontFile("mivoka-test.ttf", nullptr));
    ASSERT_TRUE(InstallFontFile("mivoka-test.ttf", &bytes));
    SFileMem written;
    ASSERT_TRUE(written.LoadPath(target.c_str()));
    EXPECT_EQ(std::string(written.GetData(), written.GetSize()), "bytes");
    // From position 0 a second copy would write ten bytes, so a size of 5 afterwards proves the
    // first file was kept.
    bytes.Seek(0);
    EXPECT_FALSE(InstallFontFile("mivoka-test.ttf", &bytes));
    ASSERT_TRUE(written.LoadPath(target.c_str()));
    EXPECT_EQ(written.GetSize(), 5);
    DeleteFileA(target.c_str());

    // A real font file registers and unregisters through the caller's list.
    const char* font = "Z:\\usr\\share\\fonts\\truetype\\dejavu\\DejaVuSans.ttf";
    // The skip leaves the test here, so the registration part runs only where this font exists.
    // The checks above have already run by then.
    if (GetFileAttributesA(font) == INVALID_FILE_ATTRIBUTES) GTEST_SKIP() << "no font file at " << font;
    ASSERT_TRUE(AddFontFile(&added, font));
    ASSERT_EQ(added.GetCount(), 1);
    // The list holds the path in lower case, whatever case the caller used.
    EXPECT_EQ(Str(added.Get(0)), "z:\\usr\\share\\fonts\\truetype\\dejavu\\dejavusans.ttf");
    // The list follows the system's answer (Wine does not unload fonts).
    bool removed = RemoveFontFile(&added, font);
    EXPECT_EQ(added.GetCount(), removed ? 0 : 1);
}

TEST(SystemFunctions, FileAssociation)
{
    RegDeleteTreeA(HKEY_CLASSES_ROOT, ".mvktest");
    const char* commandKey = ".mvktest\\shell\\open\\command";
    // An extension that is empty, contains a hyphen or is only a dot is refused.
    EXPECT_FALSE(SetFileAssociation("", "C:\\prog.exe", "/open"));
    EXPECT_FALSE(SetFileAssociation(".mvk-test", "C:\\prog.exe", "/open"));
    EXPECT_FALSE(SetFileAssociation(".", "C:\\prog.exe", "/open"));

    ASSERT_TRUE(SetFileAssociation(".MVKTEST", "C:\\prog.exe", "/open"));
    EXPECT_EQ(Str(SRegistry::ReadString(HKEY_CLASSES_ROOT, commandKey, nullptr)),
              "\"C:\\prog.exe\"/open \"%1\"");

    // The same command again, in another case, writes nothing.
    ASSERT_TRUE(SRegistry::WriteString(HKEY_CLASSES_ROOT, commandKey, nullptr,
                                       "\"C:\\PROG.EXE\"/OPEN \"%1\""));
    // The extension works without its dot and in another case, and leads to the same key. The
    // upper case command written above serves as a marker: if it is still there, the call saw an
    // equal command and left it alone.
    ASSERT_TRUE(SetFileAssociation("mvktest", "C:\\prog.exe", "/open"));
    EXPECT_EQ(Str(SRegistry::ReadString(HKEY_CLASSES_ROOT, commandKey, nullptr)),
              "\"C:\\PROG.EXE\"/OPEN \"%1\"");

    // A different program does replace the command, and null options leave just the quoted program
    // and the quoted file argument.
    ASSERT_TRUE(SetFileAssociation("mvktest", "C:\\other.exe", nullptr));
    EXPECT_EQ(Str(SRegistry::ReadString(HKEY_CLASSES_ROOT, commandKey, nullptr)),
              "\"C:\\other.exe\" \"%1\"");
    RegDeleteTreeA(HKEY_CLASSES_ROOT, ".mvktest");
}
