// The real Versetta.exe under Wine: started with the command lines the IDE
// and users give it, its title and status bar read from outside, a picture
// of its window kept with the test output, and a file edited and saved by
// keys the way a user does it.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "VersettaTestFiles.h"

using namespace versettatest;

namespace {

// Without the variable the bare name is left to CreateProcessA's own search, which includes the
// current folder.
std::string ProgramPath()
{
    const char* path = std::getenv("MIVOKA_VERSETTA");
    return path ? path : "Versetta.exe";
}

// Owns one run of the program: started by the constructor, ended by the destructor, also when a
// failed ASSERT leaves the test early. WaitForTitle has to succeed before StatusText, which reads
// from the window it found.
class Running {
public:
    explicit Running(const std::string& arguments)
    {
        std::string line = "\"" + ProgramPath() + "\" " + arguments;
        std::vector<char> buffer(line.begin(), line.end());
        buffer.push_back('\0');
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        started = CreateProcessA(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                 &process) != 0;
    }
    ~Running()
    {
        if (!started)
            return;
        // A wait of 0 ms just asks whether the process still runs. TerminateProcess returns before
        // the process is gone, so it is waited for; a window left over could be found by its title
        // in the next run.
        if (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT) {
            TerminateProcess(process.hProcess, 9);
            WaitForSingleObject(process.hProcess, 3000);
        }
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }

    // The main window once it carries the title.
    HWND WaitForTitle(const std::string& title)
    {
        // 300 tries 50 ms apart, about 15 seconds. The whole title has to match, so this also
        // waits for a change of state such as the star of an edited file.
        for (int i = 0; i < 300 && started; i++) {
            window = FindWindowA(nullptr, title.c_str());
            if (window) {
                Sleep(300);  // the first paints
                return window;
            }
            Sleep(50);
        }
        return nullptr;
    }

    bool WaitForExit(DWORD milliseconds)
    {
        return WaitForSingleObject(process.hProcess, milliseconds) == WAIT_OBJECT_0;
    }

    // The status bar's text, read through a buffer in the program's memory:
    // the bar's message carries a pointer, which is not carried across.
    std::string StatusText() const
    {
        HWND bar = FindWindowExA(window, nullptr, STATUSCLASSNAMEA, nullptr);
        if (!bar)
            return "(no status bar)";
        void* remote = VirtualAllocEx(process.hProcess, nullptr, 512, MEM_COMMIT, PAGE_READWRITE);
        if (!remote)
            return "(no memory)";
        // The array starts zeroed and at most 511 bytes are read into it, so the text ends in a
        // zero whatever the program wrote.
        char text[512] = "";
        SendMessageA(bar, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(remote));
        ReadProcessMemory(process.hProcess, remote, text, sizeof text - 1, nullptr);
        VirtualFreeEx(process.hProcess, remote, 0, MEM_RELEASE);
        return text;
    }

    bool started = false;
    PROCESS_INFORMATION process = {};
    HWND window = nullptr;
};

void SaveScreenshot(HWND window, const std::string& path)
{
    RECT rect;
    GetWindowRect(window, &rect);
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // Copied from the screen, so a window lying over this one shows in the picture.
    BitBlt(dc, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    // GetDIBits needs the bitmap selected into no device context.
    SelectObject(dc, old);
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    // Rows of a bitmap are padded to 4 bytes: a width of 101 takes 303 bytes, rounded up to 304.
    DWORD rowBytes = (width * 3 + 3) & ~3u;
    std::string pixels(size_t(rowBytes) * height, '\0');
    GetDIBits(dc, bitmap, 0, height, &pixels[0], reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS);
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof header;
    file.bfSize = DWORD(file.bfOffBits + pixels.size());
    std::string bytes(reinterpret_cast<char*>(&file), sizeof file);
    bytes.append(reinterpret_cast<char*>(&header), sizeof header);
    bytes += pixels;
    WriteAll(path, bytes);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
}

void SendKeys(const std::vector<WORD>& keys)
{
    PressKeys(keys, [](int milliseconds) { Sleep(DWORD(milliseconds)); });
}

TEST(VersettaProgramTest, OpensTheCommandLinesFileAtItsPlace)
{
    std::string file = BlankFolder() + "f.src";
    WriteAll(file, NumberedLines(20));
    // The line counts from 1 and the column from 0, so 12 5 is shown as Ln 12, Col 6. A line past
    // the end stops at the last, 20, and a missing file gives an untitled text.
    struct Row {
        std::string arguments;
        const char* title;
        const char* status;
    } rows[] = {
        {"\"" + file + "\" 12 5 17 3", "f.src - Versetta", "Ln 12, Col 6"},
        {"\"" + file + "\"", "f.src - Versetta", "Ln 1, Col 1"},
        {"\"" + file + "\" 7", "f.src - Versetta", "Ln 7, Col 1"},  // the IDE's external-editor form
        {"\"" + file + "\" 999", "f.src - Versetta", "Ln 20, Col 1"},
        {"\"" + BlankFolder() + "missing.src\" 3", "Untitled - Versetta", "Ln 1, Col 1"},
    };
    // Each run ends with its turn of the loop, which matters as several rows wait for the same
    // title.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.arguments);
        Running program(row.arguments);
        ASSERT_TRUE(program.started);
        ASSERT_NE(program.WaitForTitle(row.title), nullptr);
        EXPECT_EQ(program.StatusText(), row.status);
    }
}

TEST(VersettaProgramTest, TheWindowHasAStatusBarUnderTheEditor)
{
    std::string file = BlankFolder() + "shown.src";
    WriteAll(file, "// a comment\r\nvalue = 1\r\n");
    Running program("\"" + file + "\" 2");
    HWND window = program.WaitForTitle("shown.src - Versetta");
    ASSERT_NE(window, nullptr);
    // Taken before the checks, so the picture is there when one of them fails.
    SaveScreenshot(window, testpaths::TempDir() + "versetta.bmp");

    HWND bar = FindWindowExA(window, nullptr, STATUSCLASSNAMEA, nullptr);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(IsWindowVisible(bar));
    RECT client, barRect;
    GetClientRect(window, &client);
    GetWindowRect(bar, &barRect);
    // The client area starts at 0, so its bottom is its height; the bar's screen position is
    // converted to compare with it.
    POINT barBottom = {barRect.left, barRect.bottom};
    ScreenToClient(window, &barBottom);
    EXPECT_EQ(barBottom.y, client.bottom);
    EXPECT_GT(barRect.bottom - barRect.top, 10);

}

// Typed into, saved with Ctrl+S and quit with Ctrl+Q: the file holds the
// edit and every other line as it was.
TEST(VersettaProgramTest, EditsAndSavesByKeys)
{
    std::string file = BlankFolder() + "typed.src";
    WriteAll(file, NumberedLines(5));
    Running program("\"" + file + "\" 3");
    HWND window = program.WaitForTitle("typed.src - Versetta");
    ASSERT_NE(window, nullptr);
    // SendKeys names no window, so the editor is brought to the front first.
    SetForegroundWindow(window);
    Sleep(200);
    SendKeys({'X'});
    // The star shows that the key has arrived and changed the text; saving before that could write
    // the old text.
    ASSERT_NE(program.WaitForTitle("typed.src* - Versetta"), nullptr);
    SendKeys({VK_CONTROL, 'S'});
    // The star goes once the text is saved, so the file is read after this wait.
    ASSERT_NE(program.WaitForTitle("typed.src - Versetta"), nullptr);
    EXPECT_EQ(ReadAll(file), "line 1\r\nline 2\r\nxline 3\r\nline 4\r\nline 5");
    SendKeys({VK_CONTROL, 'Q'});
    EXPECT_TRUE(program.WaitForExit(5000));
}

}  // namespace
