// The IDE's pictures as a user sees them: every button of the main window's
// two tool bars shows its own picture, and the programs' icons are the ones
// the picture generator made (the IDE's window reads them back, the other
// programs carry them).
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "PictureProbe.h"
#include "SFileMem.h"
#include "SToolBarCtrl.h"
#include "SdkStartup.h"
#include "TestPaths.h"

namespace {

using mainwindow::Pump;

// The tool-bar image list, by index: the pictures both tool bars share.
const int kToolPictures[] = {154, 155, 157, 158, 160, 164, 153, 152, 156, 161, 150, 151,
                             163, 165, 184, 183, 185, 186, 187, 189, 190, 191, 192, 196};

std::string PicturesDir()
{
    return testpaths::DataDir() + "..\\..\\..\\ide\\shell\\pictures\\";
}

// An icon's colour and opacity, rows top down.
std::vector<uint32_t> IconPixels(HICON icon, int* size)
{
    std::vector<uint32_t> pixels;
    ICONINFO info = {};
    if (!icon || !GetIconInfo(icon, &info))
        return pixels;
    BITMAP bitmap = {};
    GetObjectA(info.hbmColor, sizeof bitmap, &bitmap);
    *size = bitmap.bmWidth;
    BITMAPINFO header = {};
    header.bmiHeader.biSize = sizeof header.bmiHeader;
    header.bmiHeader.biWidth = bitmap.bmWidth;
    header.bmiHeader.biHeight = -bitmap.bmHeight;
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = 32;
    pixels.resize(size_t(bitmap.bmWidth) * size_t(bitmap.bmHeight));
    HDC dc = GetDC(nullptr);
    GetDIBits(dc, info.hbmColor, 0, UINT(bitmap.bmHeight), pixels.data(), &header, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return pixels;
}

// The image of the given size in a generated icon file, rows top down.
std::vector<uint32_t> GeneratedIcon(const std::string& file, int size)
{
    std::vector<uint32_t> pixels;
    SFileMem bytes;
    if (!bytes.LoadPath((PicturesDir() + file).c_str()))
        return pixels;
    const unsigned char* data = reinterpret_cast<const unsigned char*>(bytes.GetData());
    auto u32 = [&](size_t at) {
        return uint32_t(data[at]) | uint32_t(data[at + 1]) << 8 | uint32_t(data[at + 2]) << 16 |
               uint32_t(data[at + 3]) << 24;
    };
    const int count = data[4] | data[5] << 8;
    for (int i = 0; i < count; i++) {
        const size_t entry = 6 + 16 * size_t(i);
        if (data[entry] != size)
            continue;
        const size_t first = u32(entry + 12) + 40;
        for (int y = size - 1; y >= 0; y--) {
            for (int x = 0; x < size; x++)
                pixels.push_back(u32(first + 4 * (size_t(y) * size_t(size) + size_t(x))));
        }
    }
    return pixels;
}

// The most two pixels differ in a channel (colours of clear pixels aside).
int LargestDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    if (a.size() != b.size() || a.empty())
        return 256;
    int largest = 0;
    for (size_t i = 0; i < a.size(); i++) {
        const int shifts = (a[i] >> 24) == 0 && (b[i] >> 24) == 0 ? 1 : 4;
        for (int s = 0; s < shifts; s++) {
            const int shift = 24 - 8 * s;
            int d = std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF));
            largest = d > largest ? d : largest;
        }
    }
    return largest;
}

class PicturesOnScreen : public mainwindow::MainWindowFixture {};

}  // namespace

TEST_F(PicturesOnScreen, EveryToolBarButtonShowsItsOwnPicture)
{
    OpenWindow();
    std::vector<pictureprobe::Tile> pictures;
    for (int id : kToolPictures) {
        std::vector<pictureprobe::Tile> tiles = pictureprobe::ResourceTiles(id, GetModuleHandleA(nullptr));
        ASSERT_EQ(tiles.size(), 1u) << "picture " << id;
        pictures.push_back(tiles[0]);
    }
    SToolBarCtrl* bars[] = {app->GetMainToolBar(), app->GetHelpToolBar()};
    int buttons = 0;
    for (int b = 0; b < 2; b++) {
        HWND bar = bars[b]->GetHandle();
        ASSERT_NE(bar, nullptr);
        // Every button enabled, so that each shows its picture as it is.
        const int count = int(SendMessageA(bar, TB_BUTTONCOUNT, 0, 0));
        for (int i = 0; i < count; i++) {
            TBBUTTON button = {};
            SendMessageA(bar, TB_GETBUTTON, WPARAM(i), LPARAM(&button));
            if (!(button.fsStyle & BTNS_SEP))
                SendMessageA(bar, TB_ENABLEBUTTON, WPARAM(button.idCommand), MAKELPARAM(TRUE, 0));
        }
        const pictureprobe::Screen shot = pictureprobe::CaptureClient(
            bar, testpaths::TempDir() + "main-tool-bar-" + std::to_string(b) + ".png");
        for (int i = 0; i < count; i++) {
            TBBUTTON button = {};
            SendMessageA(bar, TB_GETBUTTON, WPARAM(i), LPARAM(&button));
            if ((button.fsStyle & BTNS_SEP) || button.iBitmap < 0)
                continue;
            ASSERT_LT(button.iBitmap, int(pictures.size())) << "bar " << b << " button " << i;
            RECT rect = {};
            SendMessageA(bar, TB_GETITEMRECT, WPARAM(i), LPARAM(&rect));
            int distance = 0;
            const int shown = pictureprobe::ClosestTile(shot, rect, pictures, &distance);
            EXPECT_EQ(shown, button.iBitmap) << "bar " << b << " button " << i << " (command "
                                             << button.idCommand << ") shows picture "
                                             << (shown >= 0 ? kToolPictures[shown] : -1) << " at distance "
                                             << distance << " instead of " << kToolPictures[button.iBitmap]
                                             << (button.fsState & TBSTATE_ENABLED ? "" : " (disabled)");
            EXPECT_LE(distance, 24) << "bar " << b << " button " << i;
            buttons++;
        }
    }
    EXPECT_GE(buttons, 20);
}

// The IDE's window shows the icons it loads at start-up, and the programs
// beside it and the setup stub carry the generated icons at 16 and 32
// pixels; an F5 run (Debug.exe) shows the default program icon, which a
// build without an icon of its own gets.
TEST_F(PicturesOnScreen, TheProgramsShowTheGeneratedIcons)
{
    LoadApplicationIcons(107, 108);
    OpenWindow();
    // The window's own icons, else (as the IDE gives them) its class's,
    // which its caption and the task bar show.
    auto shownIcon = [this](WPARAM which, int classIndex) {
        HICON icon = reinterpret_cast<HICON>(app->SendMessage(WM_GETICON, which, 0));
        return icon ? icon : reinterpret_cast<HICON>(GetClassLongPtrA(app->GetHandle(), classIndex));
    };
    int size = 0;
    std::vector<uint32_t> big = IconPixels(shownIcon(ICON_BIG, GCLP_HICON), &size);
    EXPECT_EQ(size, 32);
    EXPECT_EQ(LargestDifference(big, GeneratedIcon("107.ico", size)), 0) << "the large icon, " << size << " pixels";
    std::vector<uint32_t> small = IconPixels(shownIcon(ICON_SMALL, GCLP_HICONSM), &size);
    EXPECT_EQ(size, 16);
    EXPECT_EQ(LargestDifference(small, GeneratedIcon("108.ico", size)), 0) << "the small icon, " << size
                                                                           << " pixels";

    const std::string folder = testpaths::IdeProgram().substr(0, testpaths::IdeProgram().rfind('\\') + 1);
    const struct {
        const char* program;
        int group;
        const char* icon;
    } programs[] = {
        {"Versetta.exe", 107, "icons\\versetta.ico"}, {"Update.exe", 107, "icons\\update.ico"},
        {"Debug.exe", 107, "icons\\debug.ico"},       {"setupstub.exe", 101, "icons\\setupstub.ico"},
    };
    for (const auto& row : programs) {
        HMODULE module = LoadLibraryExA((folder + row.program).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module, nullptr) << row.program;
        for (int want : {16, 32, 48}) {
            HICON icon = static_cast<HICON>(LoadImageA(module, MAKEINTRESOURCEA(row.group), IMAGE_ICON, want, want, 0));
            int got = 0;
            EXPECT_EQ(LargestDifference(IconPixels(icon, &got), GeneratedIcon(row.icon, want)), 0)
                << row.program << " at " << want << " pixels";
            EXPECT_EQ(got, want) << row.program;
            if (icon)
                DestroyIcon(icon);
        }
        FreeLibrary(module);
    }
    // The default icon a build writes is the generated one, byte for byte.
    HMODULE ide = LoadLibraryExA(testpaths::IdeProgram().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(ide, nullptr);
    HRSRC found = FindResourceA(ide, MAKEINTRESOURCEA(117), "BINARY");
    ASSERT_NE(found, nullptr);
    SFileMem generated;
    ASSERT_TRUE(generated.LoadPath((PicturesDir() + "117.ico").c_str()));
    ASSERT_EQ(SizeofResource(ide, found), DWORD(generated.GetSize()));
    EXPECT_EQ(memcmp(LockResource(LoadResource(ide, found)), generated.GetData(), size_t(generated.GetSize())), 0);
    FreeLibrary(ide);
}
