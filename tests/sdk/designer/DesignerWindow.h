// The designer as a window for tests: a host window with the design surface
// and the toolbox, real input sent from a helper thread while this thread
// handles it (the tracking loops run inside the button messages), and the
// design surface painted into an off-screen bitmap for pixel probes.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "RecordingWnd.h"
#include "SDialogEditor.h"
#include "SdkFixture.h"

using Record = SDialogEditor::_SCtrl;

// A designer that keeps what its owner hooks were told.
class WatchedDesigner : public SDialogEditor {
public:
    void OnSelectionChanged(_SCtrl* previous, _SCtrl* current) override
    {
        selectionChanges++;
        SDialogEditor::OnSelectionChanged(previous, current);
    }
    void OnContextMenu(SMenu* menu, _SCtrl* first) override
    {
        menusOpened++;
        if (onMenu)
            onMenu(menu);
    }
    int GetIdValue(const char* name) override
    {
        askedIds.push_back(name ? name : "");
        return 4711;
    }
    int selectionChanges = 0;
    int menusOpened = 0;
    std::function<void(SMenu*)> onMenu;
    std::vector<std::string> askedIds;
};

namespace designerinput {

inline void PumpFor(int milliseconds)
{
    DWORD end = GetTickCount() + DWORD(milliseconds);
    do {
        SdkTest::Pump();
        Sleep(2);
    } while (int(end - GetTickCount()) > 0);
}

typedef std::function<void()> Step;

// Each step runs on a helper thread, 60 ms apart, while this thread handles
// the messages they cause (and any tracking loop they start).
inline void RunSteps(const std::vector<Step>& steps)
{
    std::atomic<bool> done(false);
    std::thread helper([&steps, &done] {
        for (const Step& step : steps) {
            step();
            Sleep(60);
        }
        done = true;
    });
    while (!done) {
        SdkTest::Pump();
        Sleep(2);
    }
    helper.join();
    PumpFor(100);
}

inline void SendMouse(DWORD flags)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof input);
}

inline void SendKey(WORD vk, bool up)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &input, sizeof input);
}

inline Step MoveTo(POINT at)
{
    return [at] { SetCursorPos(at.x, at.y); };
}
inline Step Mouse(DWORD flags)
{
    return [flags] { SendMouse(flags); };
}
inline Step Key(WORD vk, bool up)
{
    return [vk, up] { SendKey(vk, up); };
}
inline Step Press(WORD vk)
{
    return [vk] {
        SendKey(vk, false);
        SendKey(vk, true);
    };
}

// Holds a modifier down and waits until the system reports it so: the
// first modifier a process sends can reach the key state late.
inline Step Hold(WORD vk)
{
    return [vk] {
        SendKey(vk, false);
        for (int wait = 0; wait < 200 && !(GetAsyncKeyState(vk) & 0x8000); wait++)
            Sleep(5);
    };
}

inline std::vector<Step> Click(POINT at)
{
    return {MoveTo(at), Mouse(MOUSEEVENTF_LEFTDOWN), Mouse(MOUSEEVENTF_LEFTUP), [] { Sleep(GetDoubleClickTime()); }};
}

// Press at from, move in steps to to, and release (with Ctrl held around
// the release when asked).
inline std::vector<Step> Drag(POINT from, POINT to, bool ctrlAtRelease)
{
    std::vector<Step> steps = {MoveTo(from), Mouse(MOUSEEVENTF_LEFTDOWN)};
    for (int i = 1; i <= 4; i++) {
        POINT p = {from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4};
        steps.push_back(MoveTo(p));
    }
    if (ctrlAtRelease)
        steps.push_back(Key(VK_CONTROL, false));
    steps.push_back(Mouse(MOUSEEVENTF_LEFTUP));
    steps.push_back([] { Sleep(100); });
    if (ctrlAtRelease)
        steps.push_back(Key(VK_CONTROL, true));
    steps.push_back([] { Sleep(GetDoubleClickTime()); });
    return steps;
}

// A key with Shift or Ctrl held around it; the designer reads the modifiers
// when it handles the key, so they stay down a while.
inline std::vector<Step> Chord(WORD modifier, WORD vk)
{
    return {Hold(modifier), Press(vk), [] { Sleep(120); }, Key(modifier, true)};
}

inline std::vector<Step> Join(std::initializer_list<std::vector<Step>> parts)
{
    std::vector<Step> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

}  // namespace designerinput

class DesignerWindowTest : public SdkTest {
protected:
    void SetUp() override
    {
        SdkTest::SetUp();
        ASSERT_TRUE(host.CreatePopup(0, 0, 900, 640, nullptr, WS_POPUP | WS_VISIBLE));
        ASSERT_TRUE(toolboxHost.CreateChildAt(host.GetHandle(), 700, 0, 200, 640));
        RECT area = {0, 0, 700, 640};
        ASSERT_TRUE(designer.CreateChild(WS_VISIBLE | WS_CHILD, 0, &area, host.GetHandle(), 1));
        designer.SetPanels(nullptr, toolboxHost.GetHandle());
        designer.NewDocument();
        SetForegroundWindow(host.GetHandle());
        designer.SetFocus();
        designer.Redraw();
        designerinput::PumpFor(50);
    }
    void TearDown() override
    {
        designer.Destroy();
        toolboxHost.Destroy();
        host.Destroy();
        SdkTest::TearDown();
    }

    // The screen point of a dialog point.
    POINT Screen(int x, int y) const
    {
        POINT p = designer.DialogToWindow(x, y);
        ClientToScreen(designer.GetHandle(), &p);
        return p;
    }

    POINT ToolButton(int group, int button) const
    {
        SPanelCtrl::_SButton* b = designer.GetToolbox()->FindButton(group, button);
        POINT p = {(b->rect.left + b->rect.right) / 2, (b->rect.top + b->rect.bottom) / 2};
        ClientToScreen(designer.GetToolbox()->GetHandle(), &p);
        return p;
    }

    void CtrlClick(int x, int y);

    Record* Add(int kind, int x, int y, int width = 0, int height = 0)
    {
        Record source;
        source.Kind = short(kind);
        Record* r = designer.AddControl(&source, true, false, false);
        if (!r)
            return nullptr;
        r->X = short(x);
        r->Y = short(y);
        if (width > 0)
            r->Width = short(width);
        if (height > 0)
            r->Height = short(height);
        r->CreatePreviewWindow(&designer);
        return r;
    }

    RecordingWnd host;
    RecordingWnd toolboxHost;
    WatchedDesigner designer;
};

// The design surface as the designer paints it, read back as pixels.
class SurfaceShot {
public:
    explicit SurfaceShot(SDialogEditor& designer)
    {
        RECT client;
        GetClientRect(designer.GetHandle(), &client);
        width = client.right;
        height = client.bottom;
        HDC screen = GetDC(designer.GetHandle());
        dc = CreateCompatibleDC(screen);
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
        old = SelectObject(dc, bitmap);
        ReleaseDC(designer.GetHandle(), screen);
        designer.ComputeLayout();
        designer.PaintSurface(dc);
        designer.PaintRulers(dc);
        GdiFlush();
    }
    ~SurfaceShot()
    {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    HDC Dc() const
    {
        GdiFlush();
        return dc;
    }
    COLORREF At(int x, int y) const
    {
        GdiFlush();
        if (x < 0 || y < 0 || x >= width || y >= height)
            return CLR_INVALID;
        DWORD p = bits[y * width + x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    int Count(const RECT& r, COLORREF color) const
    {
        int n = 0;
        for (int y = r.top; y < r.bottom; y++)
            for (int x = r.left; x < r.right; x++)
                n += At(x, y) == color;
        return n;
    }
    // A 32-bit BMP of the picture.
    bool Save(const std::string& path) const
    {
        BITMAPFILEHEADER file = {};
        BITMAPINFOHEADER info = {};
        info.biSize = sizeof info;
        info.biWidth = width;
        info.biHeight = -height;
        info.biPlanes = 1;
        info.biBitCount = 32;
        DWORD size = DWORD(width) * DWORD(height) * 4;
        file.bfType = 0x4D42;
        file.bfOffBits = sizeof file + sizeof info;
        file.bfSize = file.bfOffBits + size;
        FILE* out = fopen(path.c_str(), "wb");
        if (!out)
            return false;
        bool ok = fwrite(&file, sizeof file, 1, out) == 1 && fwrite(&info, sizeof info, 1, out) == 1 &&
                  fwrite(bits, size, 1, out) == 1;
        return fclose(out) == 0 && ok;
    }
    int width = 0, height = 0;

private:
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    DWORD* bits = nullptr;
};
