// The Direct3D sample built into an executable (tests/ide/shell) runs in
// runtimedx: its window is photographed once frames show (the picture stays
// in the build folder) and probed where the sprite and the text lie, the up
// arrow moves the free camera, and the program reports and quits with 0
// once the test asks it to.
#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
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

bool IsYellow(DWORD pixel)
{
    return ((pixel >> 16) & 0xFF) > 200 && ((pixel >> 8) & 0xFF) > 200 && (pixel & 0xFF) < 80;
}

bool IsRed(DWORD pixel)
{
    return ((pixel >> 16) & 0xFF) > 150 && ((pixel >> 8) & 0xFF) < 100 && (pixel & 0xFF) < 100;
}

// What the sample draws, in client pixels: its board is 100 x 100 over the
// whole client area. The sprite's centre lies at (20, 20), its size is
// 20 x 20 and it turns; the text's zone runs from (50, 60) to (100, 100).
void CheckSpriteAndText(const Shot& shot)
{
    int w = shot.width, h = shot.height;
    int cx = w / 5, cy = h / 5;
    // Whatever the angle, the disc inside the turning sprite is covered and
    // nothing beyond the disc around its corners is.
    double inner = 0.09 * (w < h ? w : h);
    double outer = 0.1 * sqrt(double(w) * w + double(h) * h);
    for (int dy = -1; dy <= 1; dy++) {
        for (int dx = -1; dx <= 1; dx++) {
            int x = cx + int(dx * inner * 0.7), y = cy + int(dy * inner * 0.7);
            EXPECT_TRUE(IsYellow(shot.At(x, y))) << "sprite at " << x << "," << y << ": " << std::hex << shot.At(x, y);
        }
    }
    int beside = cx - int(outer * 1.2);
    ASSERT_GE(beside, 0);
    EXPECT_FALSE(IsYellow(shot.At(beside, cy))) << "left of the sprite: " << std::hex << shot.At(beside, cy);

    RECT zone = {w / 2, h * 6 / 10, w, h};
    int inside = 0, outside = 0;
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            if (!IsRed(shot.At(x, y)))
                continue;
            POINT at = {x, y};
            (PtInRect(&zone, at) ? inside : outside)++;
        }
    }
    EXPECT_GE(inside, 20) << "red text pixels in the text's zone";
    EXPECT_EQ(0, outside) << "red pixels outside the text's zone";
}

// The report line that starts with the words given; empty when none does.
std::string Line(const std::vector<std::string>& lines, const std::string& start)
{
    for (const std::string& line : lines) {
        if (line.compare(0, start.size(), start) == 0)
            return line;
    }
    return std::string();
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
    ASSERT_FALSE(IsUniform(shot)) << "no frame within 10 s";
    CheckSpriteAndText(shot);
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
    ASSERT_GE(lines.size(), 14u) << report;
    EXPECT_EQ("textures 2", lines[0]) << report;
    int frames = 0;
    ASSERT_EQ(1, sscanf(Line(lines, "frames ").c_str(), "frames %d", &frames)) << report;
    EXPECT_GT(frames, 20) << report;
    double time = 0;
    ASSERT_EQ(1, sscanf(Line(lines, "time ").c_str(), "time %lf", &time)) << report;
    // No frame counts for more than 35 ms, however slow the machine.
    EXPECT_GT(time, 0.0) << report;
    EXPECT_LE(time, frames * 0.035 + 1e-3) << report;
    EXPECT_EQ("time within 11", Line(lines, "time within")) << report;
    // The count covers 61 frames at a time from the constructor's first call.
    int fps = -1;
    ASSERT_EQ(1, sscanf(Line(lines, "fps ").c_str(), "fps %d", &fps)) << report;
    if (frames > 61) {
        EXPECT_GT(fps, 0) << report;
    }
    EXPECT_LT(fps, 100000) << report;
    EXPECT_EQ("entities 1", Line(lines, "entities ")) << report;
    EXPECT_EQ("cameras 1", Line(lines, "cameras ")) << report;
    EXPECT_EQ("particle systems 11", Line(lines, "particle systems ")) << report;
    EXPECT_EQ("camera moved 1", Line(lines, "camera moved ")) << report;
    // Five frames walking, five resting, walking again until the end, when
    // the state is dropped: every event in order, each with the box, and
    // one OnExecute per frame.
    EXPECT_EQ("states enter walk exit walk enter rest exit rest enter walk exit walk", Line(lines, "states")) << report;
    int walked = 0, rested = 0, last = 0;
    ASSERT_EQ(3, sscanf(Line(lines, "visits").c_str(), "visits %d %d %d", &walked, &rested, &last)) << report;
    EXPECT_EQ(5, walked) << report;
    EXPECT_EQ(5, rested) << report;
    EXPECT_EQ(frames, walked + rested + last) << report;
    EXPECT_EQ("no state 1", Line(lines, "no state ")) << report;
    EXPECT_EQ("entities after removal 0", Line(lines, "entities after removal")) << report;
    EXPECT_EQ("quitting", lines.back()) << report;
}
