// Probes for the pictures a window shows: the window's client area copied
// from the screen (kept as a PNG), the 16 x 16 tiles of a picture resource,
// and how closely a rectangle of the copy shows a tile.
//
// Header only, as the other helpers here. The SDK must be started (GDI+).
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "SFileMem.h"
#include "SImage.h"

namespace pictureprobe {

struct Screen {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0xFFRRGGBB, rows top down
    uint32_t At(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

// The window's client area as the screen shows it; the window must lie
// unobscured on the screen (Wine's PrintWindow leaves child windows out).
inline Screen CaptureClient(HWND window, const std::string& pngPath)
{
    Screen shot;
    RECT client = {};
    GetClientRect(window, &client);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    shot.width = client.right;
    shot.height = client.bottom;
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // What was drawn reaches the X server's screen a moment later.
    for (int round = 0; round < 10; round++) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(10);
    }
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = shot.width;
    info.bmiHeader.biHeight = -shot.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, shot.width, shot.height, screen, origin.x, origin.y, SRCCOPY);
    SelectObject(memory, old);
    shot.pixels.resize(size_t(shot.width) * shot.height);
    for (size_t i = 0; i < shot.pixels.size(); i++)
        shot.pixels[i] = static_cast<const uint32_t*>(bits)[i] | 0xFF000000u;
    SImage image;
    SFileMem png;
    if (image.SetPixels(shot.width, shot.height, reinterpret_cast<const Gdiplus::ARGB*>(shot.pixels.data())) &&
        image.Save(&png, IMAGE_PNG, 0))
        png.SavePath(pngPath.c_str());
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return shot;
}

using Tile = std::vector<uint32_t>;  // a square of ARGB pixels, rows top down

inline int TileSize(const Tile& tile)
{
    int size = 0;
    while (size * size < int(tile.size()))
        size++;
    return size;
}

// The square tiles of a picture resource of type "BINARY", left to right.
inline std::vector<Tile> ResourceTiles(int id, HINSTANCE module, int size = 16)
{
    std::vector<Tile> tiles;
    SImage image;
    if (!image.LoadResource("BINARY", id, module))
        return tiles;
    for (int left = 0; left + size <= image.GetWidth(); left += size) {
        Tile tile;
        for (int y = 0; y < size; y++) {
            for (int x = 0; x < size; x++) {
                Gdiplus::ARGB color = 0;
                image.GetPixel(left + x, y, &color);
                tile.push_back(color);
            }
        }
        tiles.push_back(tile);
    }
    return tiles;
}

// How far the rectangle of the copy is from showing the tile: the smallest,
// over every place of the tile inside the rectangle, mean of the largest
// channel difference (0 to 255) over the tile's opaque pixels, which look
// the same on any background (a checked or hot button has its own).
inline int TileDistance(const Screen& shot, RECT area, const Tile& tile)
{
    const int size = TileSize(tile);
    if (area.left < 0 || area.top < 0 || area.right > shot.width || area.bottom > shot.height ||
        area.right - area.left < size || area.bottom - area.top < size)
        return 255;
    std::vector<int> opaque;
    for (size_t i = 0; i < tile.size(); i++) {
        if ((tile[i] >> 24) >= 240)
            opaque.push_back(int(i));
    }
    if (opaque.empty())
        return 255;
    int best = 255;
    for (int top = area.top; top + size <= area.bottom; top++) {
        for (int left = area.left; left + size <= area.right; left++) {
            long sum = 0;
            for (int i : opaque) {
                uint32_t seen = shot.At(left + i % size, top + i / size), want = tile[size_t(i)];
                int worst = 0;
                for (int shift = 0; shift < 24; shift += 8) {
                    int d = std::abs(int((seen >> shift) & 0xFF) - int((want >> shift) & 0xFF));
                    worst = d > worst ? d : worst;
                }
                sum += worst;
            }
            const int mean = int(sum / long(opaque.size()));
            best = mean < best ? mean : best;
        }
    }
    return best;
}

// The index of the tile the rectangle shows most closely.
inline int ClosestTile(const Screen& shot, RECT area, const std::vector<Tile>& tiles, int* distance)
{
    int closest = -1;
    *distance = 256;
    for (size_t i = 0; i < tiles.size(); i++) {
        int d = TileDistance(shot, area, tiles[i]);
        if (d < *distance) {
            *distance = d;
            closest = int(i);
        }
    }
    return closest;
}

}  // namespace pictureprobe
