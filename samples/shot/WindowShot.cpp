// run.sh's helper: waits for a top-level window with the given title, saves
// what the screen shows of it as a 24-bit BMP file, then clicks the child
// button with the given caption (so the program can end itself), or presses
// the listed keys in it ("keys:F10,Down,Up,Return": F10 Down Up Return).
//   window_shot <title> <picture.bmp> <button caption | keys:...>
// Exit code 0 when all three steps worked.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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

bool WriteAll(FILE* file, const void* data, size_t size)
{
    return fwrite(data, 1, size, file) == size;
}

bool SaveScreenRect(const RECT& rect, const char* path)
{
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0)
        return false;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS,
                                      &bits, nullptr, 0);
    bool ok = bitmap != nullptr;
    if (ok) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        ok = BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY) != FALSE;
        GdiFlush();
        SelectObject(memory, old);
    }
    const DWORD rowBytes = (DWORD(width) * 3 + 3) & ~3u;
    const DWORD imageBytes = rowBytes * DWORD(height);
    BITMAPFILEHEADER fileHeader = {};
    fileHeader.bfType = 0x4D42;
    fileHeader.bfOffBits = sizeof fileHeader + sizeof header;
    fileHeader.bfSize = fileHeader.bfOffBits + imageBytes;
    header.biSizeImage = imageBytes;
    FILE* file = ok ? fopen(path, "wb") : nullptr;
    if (file) {
        ok = WriteAll(file, &fileHeader, sizeof fileHeader) && WriteAll(file, &header, sizeof header) &&
             WriteAll(file, bits, imageBytes);
        ok = fclose(file) == 0 && ok;
    } else {
        ok = false;
    }
    if (bitmap)
        DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return ok;
}

struct KeyName {
    const char* name;
    WORD key;
};
const KeyName kKeys[] = {{"F10", VK_F10}, {"Down", VK_DOWN}, {"Up", VK_UP}, {"Left", VK_LEFT},
                         {"Right", VK_RIGHT}, {"Return", VK_RETURN}, {"Escape", VK_ESCAPE}};

// Presses the named keys one after the other in the focused window. Menus
// are walked by keys: another process's menu handles mean nothing here.
bool PressKeys(HWND window, const std::string& list)
{
    SetForegroundWindow(window);
    SetFocus(window);
    Sleep(300);
    size_t start = 0;
    while (start <= list.size()) {
        size_t comma = list.find(',', start);
        std::string name = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        WORD key = 0;
        for (const KeyName& entry : kKeys) {
            if (name == entry.name)
                key = entry.key;
        }
        if (!key)
            return false;
        INPUT input[2] = {};
        input[0].type = input[1].type = INPUT_KEYBOARD;
        input[0].ki.wVk = input[1].ki.wVk = key;
        input[1].ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(2, input, sizeof(INPUT));
        Sleep(300);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: window_shot <title> <picture.bmp> <button caption>\n");
        return 2;
    }
    HWND window = WaitForWindow(argv[1], 60000);
    if (!window) {
        fprintf(stderr, "no window titled \"%s\" appeared\n", argv[1]);
        return 1;
    }
    // Give the window time to paint before the screen is read.
    Sleep(1000);
    RECT rect;
    GetWindowRect(window, &rect);
    const bool saved = SaveScreenRect(rect, argv[2]);
    if (!saved)
        fprintf(stderr, "the picture could not be saved to %s\n", argv[2]);
    if (strncmp(argv[3], "keys:", 5) == 0) {
        if (!PressKeys(window, argv[3] + 5)) {
            fprintf(stderr, "unknown key in \"%s\"\n", argv[3]);
            return 1;
        }
        return saved ? 0 : 1;
    }
    HWND button = FindWindowExA(window, nullptr, nullptr, argv[3]);
    if (!button) {
        fprintf(stderr, "the window has no button \"%s\"\n", argv[3]);
        return 1;
    }
    SendMessageA(button, BM_CLICK, 0, 0);
    return saved ? 0 : 1;
}
