// The real setup stub with payloads appended, run as its own process under
// Wine and driven by messages: a full installation with its shortcuts, the
// refused destinations, Cancel, a failing destination, and every kind of
// damage answered by "This setup is damaged." with nothing written.
#include <gtest/gtest.h>
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <gdiplus.h>

#include <string>
#include <vector>

#include "SDisk.h"
#include "SFilePath.h"
#include "SImage.h"
#include "SetupRun.h"
#include "SetupTestFiles.h"
#include "TestPaths.h"

using namespace setuptest;

namespace {

// The control ids the tests use both to look controls up with GetDlgItem and as the WM_COMMAND
// value that stands for a click.
enum { ID_INSTALL = 100, ID_CANCEL = 101, ID_CLOSE = 102, ID_START_MENU = 104, ID_DESKTOP = 105 };

// Gives the folder with a final backslash, so callers can append names directly, or an empty
// string when Windows does not name it.
std::string ShellFolder(int csidl)
{
    char path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path)))
        return "";
    std::string folder = path;
    return folder.empty() || folder.back() == '\\' ? folder : folder + "\\";
}

std::string StartMenuLink()
{
    return ShellFolder(CSIDL_PROGRAMS) + "Tester\\Demo\\Demo.lnk";
}

std::string DesktopLink()
{
    return ShellFolder(CSIDL_DESKTOPDIRECTORY) + "Demo.lnk";
}

// Files go first and then the inner folder before the outer one, because RemoveDirectoryA removes
// empty folders only. A Tester folder that holds anything else therefore stays. The results are
// ignored, since in many runs there is nothing to remove.
void RemoveLinks()
{
    DeleteFileA(StartMenuLink().c_str());
    DeleteFileA(DesktopLink().c_str());
    RemoveDirectoryA((ShellFolder(CSIDL_PROGRAMS) + "Tester\\Demo").c_str());
    RemoveDirectoryA((ShellFolder(CSIDL_PROGRAMS) + "Tester").c_str());
}

bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

struct LinkRead {
    bool loaded = false;
    std::string target;
    std::string folder;
};

// Loads the .lnk through the shell's own link object, so COM must be initialised on this thread,
// which the fixture's SetUp does. When the file cannot be loaded, loaded stays false and both
// texts stay empty.
LinkRead ReadLink(const std::string& path)
{
    LinkRead read;
    IShellLinkA* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&link))))
        return read;
    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
        SUCCEEDED(file->Load(Wide(path).c_str(), STGM_READ))) {
        char text[MAX_PATH] = {};
        read.loaded = true;
        if (SUCCEEDED(link->GetPath(text, MAX_PATH, nullptr, 0)))
            read.target = text;
        // Both calls share the buffer, so the target is cleared before the working folder is read
        // into it.
        text[0] = 0;
        if (SUCCEEDED(link->GetWorkingDirectory(text, MAX_PATH)))
            read.folder = text;
    }
    if (file)
        file->Release();
    link->Release();
    return read;
}

std::string WithoutSlash(std::string path)
{
    while (!path.empty() && path.back() == '\\')
        path.pop_back();
    return path;
}

// The folders a setup could touch: a damaged one must leave them as they were.
std::string HashUserFolders(const std::string& temporaryRoot)
{
    const int folders[] = {CSIDL_PROGRAMS, CSIDL_DESKTOPDIRECTORY, CSIDL_PERSONAL,
                           CSIDL_PROGRAM_FILES};
    // The result joins one "count:hash" per folder, so equal strings mean equal names and contents
    // in all of them. Another program writing there between two calls would change the result too.
    std::string hashes;
    for (int csidl : folders)
        hashes += HashTree(ShellFolder(csidl)) + ";";
    return hashes + HashTree(temporaryRoot);
}

// Gives each test COM, an emptied root folder and no Demo shortcuts. The links are removed before
// the test as well as after it, so one left by an interrupted run cannot pass for a new one or
// spoil a check that none was made.
class StubRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        RemoveLinks();
        root = FreshFolder(testpaths::TempDir() + "stubruns");
    }
    void TearDown() override
    {
        RemoveLinks();
        CoUninitialize();
    }
    std::string root;
};

// The window as the screen shows it, saved as PNG; answers how many pixels
// of the client rectangle (x, y, w, h) are darker than mid-grey: text.
int ShotDarkPixels(HWND window, const std::string& path, RECT area)
{
    // The area is not a usual RECT: its right and bottom fields hold a width and a height, so {10,
    // 60, 480, 18} covers x 10 to 489 and y 60 to 77.
    RECT rect;
    GetWindowRect(window, &rect);
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // Copies from the screen and not from the window, so the window must be on the screen and
    // uncovered for the count to mean anything.
    BitBlt(dc, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    // The bitmap starts at the outer corner of the window, frame included, while the area counts
    // from the client corner. The difference between the two is added to each pixel position
    // below.
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    int dark = 0;
    for (int y = area.top; y < area.top + area.bottom; y++) {
        for (int x = area.left; x < area.left + area.right; x++) {
            COLORREF c = GetPixel(dc, origin.x - rect.left + x, origin.y - rect.top + y);
            // The three channels are summed against 384: a grey of 127 gives 381 and counts, one
            // of 128 gives 384 and does not. A position outside the bitmap reads as CLR_INVALID,
            // whose channels are all 255, so it is not counted.
            if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 128)
                dark++;
        }
    }
    // The bitmap has to leave the device context before GDI+ may take it over in FromHBITMAP.
    SelectObject(dc, old);
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    {
        // The inner block makes sure that the picture and the image object are gone before
        // GdiplusShutdown, after which GDI+ objects must not be used or deleted.
        Gdiplus::Bitmap* picture = Gdiplus::Bitmap::FromHBITMAP(bitmap, nullptr);
        SImage image;
        SFilePath file;
        if (picture && image.LoadBitmap(picture, 0, 0, width, height) &&
            file.Open(path.c_str(), true, true, false, false))
            image.Save(&file, IMAGE_PNG, 24);
        delete picture;
    }
    Gdiplus::GdiplusShutdown(token);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return dark;
}

// The same once the window's process has drawn the area: the window can be
// found, and its texts read, before its first paint reaches the screen.
int ShotDrawnPixels(HWND window, const std::string& path, RECT area)
{
    int dark = 0;
    // Stops at the first shot with a dark pixel and gives up after 50 tries with 100 ms between
    // them, about five seconds. It then answers 0, which fails the caller's check for text.
    for (int tries = 0; tries < 50; tries++) {
        dark = ShotDarkPixels(window, path, area);
        if (dark > 0)
            break;
        Sleep(100);
    }
    return dark;
}

}  // namespace

// Takes the whole way through a setup: first page, installation, finished page and exit code, then
// compares the result on disk with the expected files and reads both shortcuts back.
TEST_F(StubRunTest, InstallsFilesAndBothShortcuts)
{
    SetupRun setup(CaseFile("install"));
    HWND window = setup.WaitForWindow("MIVOKA_SETUP", "Setup");
    ASSERT_NE(window, nullptr);
    EXPECT_NE(FindChild(window, "Static", "  Welcome to the Demo Setup"), nullptr);
    EXPECT_NE(FindChild(window, "Static", "This will install Demo 1.0 on your computer."), nullptr);
    EXPECT_NE(FindChild(window, "Static", "(c) Tester & co"), nullptr);
    for (int id : {ID_START_MENU, ID_DESKTOP}) {
        HWND box = GetDlgItem(window, id);
        EXPECT_TRUE(IsWindowEnabled(box)) << id;
        EXPECT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0), BST_CHECKED) << id;
    }
    // Typed without the final backslash: the files still land inside.
    std::string destination = root + "Installed";
    SetText(FindChild(window, "Edit", nullptr), destination);
    // Posted and not sent, so the test goes on at once and polls for the end of the installation.
    // The first page has no Close button, so an enabled one means that the next page is there.
    PostMessageA(window, WM_COMMAND, ID_INSTALL, 0);
    ASSERT_TRUE(WaitForEnabled(window, ID_CLOSE));
    HWND finished = FindChild(window, "Static", "Setup has finished installing Demo on your computer.");
    ASSERT_NE(finished, nullptr);
    // FindChild also finds hidden controls, so finding the text does not yet prove that the user
    // sees it.
    EXPECT_TRUE(IsWindowVisible(finished)) << VisibleTexts(window);
    EXPECT_NE(FindChild(window, "Static", "Done."), nullptr);
    SendCommand(window, ID_CLOSE);
    EXPECT_EQ(setup.WaitForEnd(), 0);

    std::string expected = CasesFolder() + "install.files\\";
    // Both lists hold names relative to their own folder, so a missing file and an extra one both
    // show up here.
    EXPECT_EQ(ListTree(destination), ListTree(expected));
    for (const std::string& entry : ListTree(expected)) {
        if (entry.back() == '/')
            continue;
        // Compared inside EXPECT_TRUE, so a difference reports the file name and not the contents,
        // which can be megabytes long.
        EXPECT_TRUE(ReadAll(destination + "\\" + entry) == ReadAll(expected + entry)) << entry;
    }
    // ReadAll gives an empty string for a file it cannot open, so two unreadable files would
    // compare equal above. The size of 5,242,880 bytes rules that out for this one.
    EXPECT_EQ(ReadAll(destination + "\\big.bin").size(), 5u * 1024 * 1024);
    for (const std::string& path : {StartMenuLink(), DesktopLink()}) {
        LinkRead link = ReadLink(path);
        ASSERT_TRUE(link.loaded) << path;
        // Windows paths ignore case, so the link may spell the path differently and still be
        // right.
        EXPECT_EQ(lstrcmpiA(link.target.c_str(), (destination + "\\demo.exe").c_str()), 0)
            << path << ": " << link.target;
        EXPECT_EQ(lstrcmpiA(WithoutSlash(link.folder).c_str(), destination.c_str()), 0)
            << path << ": " << link.folder;
    }
}

// The setup offers no shortcuts here, so both boxes must be disabled and also unchecked, and
// neither link may exist after a full installation.
TEST_F(StubRunTest, WithoutOfferedShortcutsTheBoxesAreOffAndNoLinkIsMade)
{
    SetupRun setup(CaseFile("install_no_shortcuts"));
    HWND window = setup.WaitForWindow("MIVOKA_SETUP", "Setup");
    ASSERT_NE(window, nullptr);
    for (int id : {ID_START_MENU, ID_DESKTOP}) {
        HWND box = GetDlgItem(window, id);
        EXPECT_FALSE(IsWindowEnabled(box)) << id;
        EXPECT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0), BST_UNCHECKED) << id;
    }
    std::string destination = root + "NoLinks\\";
    SetText(FindChild(window, "Edit", nullptr), destination);
    SendCommand(window, ID_INSTALL);
    ASSERT_TRUE(WaitForEnabled(window, ID_CLOSE));
    SendCommand(window, ID_CLOSE);
    EXPECT_EQ(setup.WaitForEnd(), 0);
    EXPECT_EQ(ReadAll(destination + "demo.exe"), "MZ demo program");
    EXPECT_FALSE(Exists(StartMenuLink()));
    EXPECT_FALSE(Exists(DesktopLink()));
}

TEST_F(StubRunTest, UncheckingOneBoxLeavesOutOnlyThatShortcut)
{
    SetupRun setup(CaseFile("install"));
    HWND window = setup.WaitForWindow("MIVOKA_SETUP", "Setup");
    ASSERT_NE(window, nullptr);
    // The click notice goes to the parent window and not to the box, so the box does not change by
    // itself. Reading it as unchecked afterwards shows that the setup handled the notice.
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(ID_DESKTOP, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(window, ID_DESKTOP)));
    EXPECT_EQ(SendMessageA(GetDlgItem(window, ID_DESKTOP), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    SetText(FindChild(window, "Edit", nullptr), root + "OneLink\\");
    SendCommand(window, ID_INSTALL);
    ASSERT_TRUE(WaitForEnabled(window, ID_CLOSE));
    SendCommand(window, ID_CLOSE);
    EXPECT_EQ(setup.WaitForEnd(), 0);
    EXPECT_TRUE(Exists(StartMenuLink()));
    EXPECT_FALSE(Exists(DesktopLink()));
}

// An author that reads as a path becomes one folder name: the Start Menu
// shortcut stays in its own folder, the Startup folder is not touched.
TEST_F(StubRunTest, AnAuthorWithSeparatorsStaysOneStartMenuFolder)
{
    std::string startup = HashTree(ShellFolder(CSIDL_STARTUP));
    // The dots stay but underscores stand where a path would have separators, so the name is a
    // single folder below Programs and cannot lead out of it.
    std::string menuFolder = ShellFolder(CSIDL_PROGRAMS) + ".._.._Startup\\";
    SetupRun setup(CaseFile("author_escapes"));
    HWND window = setup.WaitForWindow("MIVOKA_SETUP", "Setup");
    ASSERT_NE(window, nullptr);
    SetText(FindChild(window, "Edit", nullptr), root + "Escapes\\");
    SendCommand(window, ID_INSTALL);
    ASSERT_TRUE(WaitForEnabled(window, ID_CLOSE));
    SendCommand(window, ID_CLOSE);
    EXPECT_EQ(setup.WaitForEnd(), 0);
    EXPECT_TRUE(Exists(menuFolder + "Demo\\Demo.lnk"));
    EXPECT_EQ(HashTree(ShellFolder(CSIDL_STARTUP)), startup);
    // RemoveLinks knows only the Tester folder, so this test has to clear away its own.
    DeleteFileA((menuFolder + "Demo\\Demo.lnk").c_str());
    RemoveDirectoryA((menuFolder + "Demo").c_str());
    RemoveDirectoryA(menuFolder.c_str());
}

// Install must refuse a destination that is not a full path: the hint appears, the first page
// stays and nothing is written under root.
TEST_F(StubRunTest, AnEmptyOrRelativeDestinationKeepsTheFirstPage)
{
    SetupRun setup(CaseFile("install_no_shortcuts"));
    HWND window = setup.WaitForWindow("MIVOKA_SETUP", "Setup");
    ASSERT_NE(window, nullptr);
    HWND hint = FindChild(window, "Static", "Please enter a full folder path.");
    ASSERT_NE(hint, nullptr);
    // The hint exists from the start but is hidden, so its visibility and not its presence tells
    // whether a destination was refused.
    EXPECT_FALSE(IsWindowVisible(hint));
    std::string before = HashTree(root);
    // The last two look absolute but are not: "\rooted" names no drive, and "C:drive-relative"
    // depends on the current folder of drive C.
    for (const char* typed : {"", "relative\\folder", "\\rooted", "C:drive-relative"}) {
        SetText(FindChild(window, "Edit", nullptr), typed);
        SendCommand(window, ID_INSTALL);
        EXPECT_TRUE(IsWindowVisible(hint)) << typed;
        EXPECT_NE(GetDlgItem(window, ID_INSTALL), nullptr) << typed;
        EXPECT_EQ(GetDlgItem(window, ID_CLOSE), nullptr) << typed;
    }
    SendCommand(window, ID_CANCEL);
    // The exit code tells how a run ended: 0 after an installation, 1 after a failed write, 2 for
    // a damaged setup and 3 after Cancel.
    EXPECT_EQ(setup.WaitForEnd(), 3);
    EXPECT_EQ(HashTree(root), before);
}

TEST_F(StubRunTest, CancelWritesNothing)
{
    // Taken before the setup starts, so anything it writes while it opens its window counts as a
    // change too.
    std::string before = HashUserFolders(root);
    SetupRun setup(CaseFile("install"));
    HWND window = setup.WaitForWindow("MIVOKA_SETUP", "Setup");
    ASSERT_NE(window, nullptr);
    SetText(FindChild(window, "Edit", nullptr), root + "Cancelled\\");
    SendCommand(window, ID_CANCEL);
    EXPECT_EQ(setup.WaitForEnd(), 3);
    EXPECT_EQ(HashUserFolders(root), before);
}

TEST_F(StubRunTest, AFileThatCannotBeWrittenFailsVisiblyWithExitOne)
{
    SetupRun setup(CaseFile("install_no_shortcuts"));
    HWND window = setup.WaitForWindow("MIVOKA_SETUP", "Setup");
    ASSERT_NE(window, nullptr);
    // The test needs a machine without a drive Q:, since the write has to fail there.
    SetText(FindChild(window, "Edit", nullptr), "Q:\\nowhere");
    SendCommand(window, ID_INSTALL);
    // Close becomes enabled after a failure as well, so this wait says nothing about success; the
    // texts and the exit code below do.
    ASSERT_TRUE(WaitForEnabled(window, ID_CLOSE));
    std::string texts = VisibleTexts(window);
    EXPECT_NE(texts.find("Setup failed: cannot write Q:\\nowhere\\demo.exe"), std::string::npos)
        << texts;
    EXPECT_EQ(texts.find("Setup has finished"), std::string::npos) << texts;
    SendCommand(window, ID_CLOSE);
    EXPECT_EQ(setup.WaitForEnd(), 1);
}

// The damaged page names what failed in one plain line.
TEST_F(StubRunTest, ADamagedSetupSaysSoAndWhyAndWritesNothing)
{
    const std::string cut = "The file is cut short.";
    const std::string sum = "A check sum differs: the file was changed after it was made.";
    const std::string name = "A name in it is refused.";
    const std::string place = "The place of its contents is wrong.";
    struct Case {
        std::string file;
        std::string line;
    };
    // Each setup is paired with the one line its page must show, so a setup refused for a
    // different reason than expected fails the test too.
    std::vector<Case> cases = {
        {"bare_stub", place},
        {"offset_past_end", place},
        {"offset_in_image", place},
        {"text_without_nul", "A text in it does not end within its limit."},
        {"name_over_limit", "A text in it does not end within its limit."},
        {"count_huge", "Its number of files does not fit the file."},
        {"size_past_end", "A file in it runs past its end."},
        {"cut_last_file", "A file in it runs past its end."},
        {"trailing_bytes", "Its files do not end where its contents end."},
        {"program_missing", "Its main program is not among its files."},
        {"folder_escapes", name},
        {"name_dots", name},
        {"path_01", name},
        {"path_05", name},
        {"path_07", name},
        {"path_08", name},
        {"path_15", name},
        {"path_26", name},
        {"checked_program_flipped", sum},
        {"checked_name_flipped", sum},
        {"checked_sum_flipped", sum},
        {"checked_tag_flipped", place},
        {"checked_offset_moved", sum},
        {"checked_cut", cut},
    };
    // Done before the bare stub is added, because that entry already holds a full path and
    // CaseFile would put the folder and ".exe" around it again.
    for (Case& c : cases)
        c.file = CaseFile(c.file.c_str());
    // The stub as it is built carries no payload at all.
    cases.push_back({testpaths::FromEnv("MIVOKA_SETUP_STUB_DIR") + "setupstub.exe", place});
    for (const Case& c : cases) {
        std::string before = HashUserFolders(root);
        SetupRun setup(c.file);
        HWND window = setup.WaitForWindow("MIVOKA_SETUP", "Setup");
        ASSERT_NE(window, nullptr) << c.file;
        // The whole string is compared, so one more visible child would fail the check. For
        // checked_cut it is "This setup is damaged.|The file is cut short.|Close|".
        EXPECT_EQ(VisibleTexts(window), "This setup is damaged.|" + c.line + "|Close|") << c.file;
        if (c.line == cut || c.file.find("checked_program_flipped") != std::string::npos) {
            // As the user sees it: the reason drawn on its own line below.
            std::string shot = testpaths::TempDir() + (c.line == cut ? "setup-cut.png" : "setup-flipped.png");
            EXPECT_GT(ShotDrawnPixels(window, shot, {10, 60, 480, 18}), 20) << c.file;
            EXPECT_GT(ShotDrawnPixels(window, shot, {10, 80, 480, 18}), 20) << c.file;
            // This strip, y 102 to 201, must be blank. It is checked with a single shot, since
            // ShotDrawnPixels would wait for dark pixels that are not meant to come; the two
            // checks above have already shown that the page is drawn.
            EXPECT_EQ(ShotDarkPixels(window, shot, {10, 102, 480, 100}), 0) << c.file;
        }
        EXPECT_TRUE(WaitForEnabled(window, ID_CLOSE)) << c.file;
        SendCommand(window, ID_INSTALL);   // no Install on this page
        SendCommand(window, ID_CLOSE);
        EXPECT_EQ(setup.WaitForEnd(), 2) << c.file;
        // The hash from the start of this round must still hold, after the Install command as
        // well.
        EXPECT_EQ(HashUserFolders(root), before) << c.file;
    }
}

TEST(StubImageTest, CarriesItsIconGroupAndAnAsInvokerManifest)
{
    std::string stub = testpaths::FromEnv("MIVOKA_SETUP_STUB_DIR") + "setupstub.exe";
    // Loaded as data only, so none of the stub's code runs and just its resources can be read.
    HMODULE image = LoadLibraryExA(stub.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(image, nullptr) << stub;
    HRSRC group = FindResourceA(image, MAKEINTRESOURCEA(101), MAKEINTRESOURCEA(14));  // RT_GROUP_ICON
    ASSERT_NE(group, nullptr);
    // The next lines read the image count from bytes 4 and 5, so the header of 6 bytes must be
    // there.
    ASSERT_GE(SizeofResource(image, group), 6u);
    const BYTE* bytes = static_cast<const BYTE*>(LockResource(LoadResource(image, group)));
    int images = bytes[4] | bytes[5] << 8;
    EXPECT_EQ(images, 4);
    for (int i = 0; i < images; i++) {
        // Entries of 14 bytes follow the header, each with its icon id in the last two bytes, low
        // byte first. For the second entry (i = 1) these are bytes 32 and 33.
        int id = bytes[6 + 14 * i + 12] | bytes[6 + 14 * i + 13] << 8;
        EXPECT_NE(FindResourceA(image, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(3)), nullptr) << id;
    }
    HRSRC manifest = FindResourceA(image, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
    ASSERT_NE(manifest, nullptr);
    // A resource has no closing zero, so the length is given explicitly. The string is a copy of
    // its own and does not depend on the loaded image.
    std::string text(static_cast<const char*>(LockResource(LoadResource(image, manifest))),
                     SizeofResource(image, manifest));
    EXPECT_NE(text.find("level=\"asInvoker\""), std::string::npos) << text;
    EXPECT_NE(text.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""),
              std::string::npos) << text;
    FreeLibrary(image);
}
