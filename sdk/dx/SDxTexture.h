// SDxTexture: one image on the graphics card with the sizes the engine lays
// things out by: the Direct3D texture's own size (D3DX may round it up) and
// the source image's size and aspect ratio.
#pragma once

#include <d3d9.h>

#include <cstdint>

#include "SString.h"

class SDx;
class SFile;
class SImage;

class SDxTexture {
public:
    explicit SDxTexture(SDx* engine);
    ~SDxTexture();
    SDxTexture(const SDxTexture&) = delete;
    SDxTexture& operator=(const SDxTexture&) = delete;

    // size bytes from the file's position (negative: all that remain); a
    // size beyond the bytes left is refused before anything changes.
    bool Load(SFile& file, int size, const char* name);
    // Through PNG when the image has more than 24 bits a pixel (its alpha
    // survives), else through JPEG.
    bool LoadImage(SImage& image);

    IDirect3DTexture9* GetTexture() const { return texture; }
    const SString& GetName() const { return name; }
    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    int GetImageWidth() const { return imageWidth; }
    int GetImageHeight() const { return imageHeight; }
    float GetImageRatio() const { return imageRatio; }
    // The script object made for this texture (pointer-sized on 64-bit).
    intptr_t GetLinkWord() const { return linkWord; }
    void SetLinkWord(intptr_t value) { linkWord = value; }

private:
    void ReleaseTexture();
    void ReadImageSize(SFile& bytes, int size);

    intptr_t linkWord = 0;
    SDx* engine;
    IDirect3DTexture9* texture = nullptr;
    SString name;
    int width = 0, height = 0;
    int imageWidth = 0, imageHeight = 0;
    float imageRatio = 0.0f;
};
