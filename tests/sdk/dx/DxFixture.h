// Engine tests run with the SDK started and a 640 x 480 window; frames are
// read back from the back buffer between EndScene and Present, where it
// still holds the frame.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "SDx.h"
#include "SDxCamera.h"
#include "SDxLayer.h"
#include "SDxShape.h"
#include "SDxTexture.h"
#include "SFileMem.h"
#include "SWnd.h"
#include "SdkStartup.h"

// A clock the test steps by hand.
struct FakeClock {
    inline static double now = 0.0;
    static double Read() { return now; }
};

// The frame as it was before Present: 0x00RRGGBB pixels.
struct Frame {
    int width = 0;
    int height = 0;
    int frames = 0;
    std::vector<uint32_t> pixels;

    uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)] & 0xFFFFFF; }

    static void Hook(SDx* engine, void* context)
    {
        Frame* frame = static_cast<Frame*>(context);
        frame->frames++;
        frame->Read(engine->GetDevice());
    }
    void Read(IDirect3DDevice9* device)
    {
        IDirect3DSurface9* target = nullptr;
        if (FAILED(device->GetRenderTarget(0, &target)))
            return;
        D3DSURFACE_DESC desc;
        target->GetDesc(&desc);
        IDirect3DSurface9* copy = nullptr;
        if (SUCCEEDED(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM,
                                                          &copy, nullptr))) {
            D3DLOCKED_RECT locked;
            if (SUCCEEDED(device->GetRenderTargetData(target, copy)) &&
                SUCCEEDED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
                width = int(desc.Width);
                height = int(desc.Height);
                pixels.resize(size_t(width) * size_t(height));
                for (int y = 0; y < height; ++y) {
                    const uint32_t* row =
                        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch);
                    for (int x = 0; x < width; ++x)
                        pixels[size_t(y) * size_t(width) + size_t(x)] = row[x];
                }
                copy->UnlockRect();
            }
            copy->Release();
        }
        target->Release();
    }
};

inline bool NearColor(uint32_t got, uint32_t want, int tolerance = 2)
{
    for (int shift = 0; shift < 24; shift += 8) {
        int a = int((got >> shift) & 0xFF), b = int((want >> shift) & 0xFF);
        if (a - b > tolerance || b - a > tolerance)
            return false;
    }
    return true;
}

// A w x h 24-bit BMP of one colour (0xRRGGBB).
inline std::vector<char> MakeBmp(int w, int h, uint32_t color)
{
    int row = (w * 3 + 3) & ~3;
    int size = 54 + row * h;
    std::vector<char> bytes(size_t(size), 0);
    auto put32 = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes[size_t(at + i)] = char((v >> (8 * i)) & 0xFF);
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, uint32_t(size));
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(w));
    put32(22, uint32_t(h));
    bytes[26] = 1;
    bytes[28] = 24;
    put32(34, uint32_t(row * h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            size_t at = size_t(54 + y * row + x * 3);
            bytes[at] = char(color & 0xFF);
            bytes[at + 1] = char((color >> 8) & 0xFF);
            bytes[at + 2] = char((color >> 16) & 0xFF);
        }
    }
    return bytes;
}

inline SDxTexture* LoadColorTexture(SDx& engine, uint32_t color, int w = 4, int h = 4, const char* name = "")
{
    std::vector<char> bmp = MakeBmp(w, h, color);
    SFileMem file;
    file.WriteBytes(bmp.data(), int(bmp.size()));
    file.Begin();
    return engine.LoadTexture(&file, -1, name);
}

// A square of half size s around the local origin in the z = 0 plane,
// facing -z (towards a camera at the origin looking along +z).
inline void AddSquare(SDxShape* shape, float s, SDxTexture* texture)
{
    D3DXTRI3 a = {{D3DXVECTOR3(-s, -s, 0), D3DXVECTOR3(s, -s, 0), D3DXVECTOR3(-s, s, 0)}};
    D3DXTRI3 b = {{D3DXVECTOR3(s, s, 0), D3DXVECTOR3(-s, s, 0), D3DXVECTOR3(s, -s, 0)}};
    shape->AddPolygon(a, nullptr, texture, 0);
    shape->AddPolygon(b, nullptr, texture, 0);
}

class DxTest : public testing::Test {
protected:
    void SetUp() override
    {
        InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
        FakeClock::now = 1000.0;
    }
    void TearDown() override
    {
        // Device before window: this stack has crashed at exit when the
        // window went first.
        for (auto& engine : engines)
            engine->Reset();
        engines.clear();
        for (auto& window : windows)
            window->Destroy();
        windows.clear();
        UninitSdk();
    }

    SWnd* MakeWindow(DWORD style = WS_POPUP | WS_VISIBLE, int w = 640, int h = 480)
    {
        auto window = std::make_unique<SWnd>();
        RECT rect = {10, 20, 10 + w, 20 + h};
        if (!window->Create(style, "dx", 0, &rect, nullptr, nullptr, 0, GetModuleHandleA(nullptr)))
            return nullptr;
        windows.push_back(std::move(window));
        return windows.back().get();
    }

    // An engine on a new window, the test's clock and read-back in place.
    template <typename T = SDx>
    T* MakeEngine(int w = 640, int h = 480, SWnd** windowOut = nullptr)
    {
        SWnd* window = MakeWindow();
        if (!window)
            return nullptr;
        auto engine = std::make_unique<T>();
        engine->SetClock(FakeClock::Read);
        engine->SetReadBackHook(Frame::Hook, &frame);
        DxDisplaySettings settings;
        settings.width = w;
        settings.height = h;
        if (!engine->Create(&settings, window, 0))
            return nullptr;
        if (windowOut)
            *windowOut = window;
        T* raw = engine.get();
        engines.push_back(std::move(engine));
        return raw;
    }

    // One frame after the clock moved by step seconds.
    void Step(SDx* engine, double step = 0.02)
    {
        FakeClock::now += step;
        engine->SceneUpdate();
    }

    Frame frame;
    std::vector<std::unique_ptr<SDx>> engines;
    std::vector<std::unique_ptr<SWnd>> windows;
};
