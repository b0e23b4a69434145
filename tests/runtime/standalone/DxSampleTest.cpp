// The Direct3D sample built into an executable (tests/ide/shell) runs in
// runtimedx: its window is photographed once frames show (the picture stays
// in the build folder), the up arrow moves the free camera, and the program reports and quits with 0
// once the test asks it to.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BuiltPrograms.h"

using builtprograms::Executable;

namespace {

HWND WaitForWindow(const char* title, DWORD limitMs)
{
    for (DWORD waited = 0; waited < limitMs; waited += 100) {
        HWND window = FindWindowA(nullptr, title);
        if (window && IsWindowVisible(window))
            return window;
        Sleep(100);
    }
    return nullptr;
}

// The client area as the screen shows it (GetFrontBufferData reads black
// here): 32-bit pixels, top row first.
struct Shot {
    int width = 0;
    int height = 0;
    std::vector<DWORD> pixels;

    DWORD At(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

bool TakeShot(HWND window, Shot* shot)
{
    RECT client;
    GetClientRect(window, &client);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    shot->width = client.right;
    shot->height = client.bottom;
    if (shot->width <= 0 || shot->height <= 0)
        return false;
    shot->pixels.assign(size_t(shot->width) * shot->height, 0);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = shot->width;
    info.bmiHeader.biHeight = -shot->height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool ok = bitmap != nullptr;
    if (ok) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        ok = BitBlt(memory, 0, 0, shot->width, shot->height, screen, origin.x, origin.y, SRCCOPY) != FALSE;
        GdiFlush();
        memcpy(shot->pixels.data(), bits, shot->pixels.size() * 4);
        SelectObject(memory, old);
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return ok;
}

bool IsUniform(const Shot& shot)
{
    for (DWORD pixel : shot.pixels) {
        if ((pixel & 0xFFFFFF) != (shot.pixels[0] & 0xFFFFFF))
            return false;
    }
    return true;
}

bool SaveShot(const Shot& shot, const std::string& path)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    BITMAPFILEHEADER header = {};
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof info;
    info.biWidth = shot.width;
    info.biHeight = -shot.height;
    info.biPlanes = 1;
    info.biBitCount = 32;
    header.bfType = 0x4D42;
    header.bfOffBits = sizeof header + sizeof info;
    header.bfSize = header.bfOffBits + DWORD(shot.pixels.size() * 4);
    bool ok = fwrite(&header, sizeof header, 1, file) == 1 && fwrite(&info, sizeof info, 1, file) == 1 &&
              fwrite(shot.pixels.data(), 4, shot.pixels.size(), file) == shot.pixels.size();
    return fclose(file) == 0 && ok;
}

void Key(WORD key, bool down)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    SendInput(1, &input, sizeof input);
}

}  // namespace

TEST(DxSampleTest, RunsFramesAndReports)
{
    std::string exe = Executable("dx");
    std::string folder = exe.substr(0, exe.rfind('\\') + 1);
    DeleteFileA((folder + "quit.flag").c_str());
    DeleteFileA((folder + "dx-output.txt").c_str());
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    std::string command = "\"" + exe + "\"";
    ASSERT_TRUE(CreateProcessA(exe.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &info)) << exe;
    CloseHandle(info.hThread);

    HWND window = WaitForWindow("Dx Sample", 20000);
    ASSERT_NE(nullptr, window);
    // A loaded machine may show the window well before its first frame:
    // the picture is taken once the client area is no longer one colour.
    Shot shot;
    for (int tries = 0; tries < 50; tries++) {
        Sleep(200);
        ASSERT_TRUE(TakeShot(window, &shot));
        if (!IsUniform(shot))
            break;
    }
    EXPECT_TRUE(SaveShot(shot, folder + "dx-window.bmp"));
    SetForegroundWindow(window);
    Sleep(200);
    Key(VK_UP, true);
    Sleep(700);
    Key(VK_UP, false);
    Sleep(200);
    builtprograms::WriteAll(folder + "quit.flag", "quit");
    DWORD code = DWORD(-2);
    if (WaitForSingleObject(info.hProcess, 20000) == WAIT_OBJECT_0)
        GetExitCodeProcess(info.hProcess, &code);
    else
        TerminateProcess(info.hProcess, 99);
    CloseHandle(info.hProcess);
    DeleteFileA((folder + "quit.flag").c_str());
    EXPECT_EQ(0u, code);

    std::vector<std::string> lines = builtprograms::ReportLines(builtprograms::Result("dx", "dx-output.txt"));
    std::string report;
    for (const std::string& line : lines)
        report += line + "; ";
    ASSERT_GE(lines.size(), 10u) << report;
    EXPECT_EQ("textures 2", lines[0]) << report;
    int frames = 0;
    ASSERT_EQ(1, sscanf(lines[1].c_str(), "frames %d", &frames)) << report;
    EXPECT_GT(frames, 20) << report;
    EXPECT_EQ("time within 11", lines[3]) << report;
    EXPECT_EQ("entities 0", lines[5]) << report;
    EXPECT_EQ("cameras 1", lines[6]) << report;
    EXPECT_EQ("particle systems 11", lines[7]) << report;
    EXPECT_EQ("camera moved 1", lines[8]) << report;
    EXPECT_EQ("quitting", lines.back()) << report;
}
