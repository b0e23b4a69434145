/*
 * Turns encoded image bytes into a Direct3D texture and records both the texture's and the source
 * image's size. Load copies the bytes into memory, passes them through the decoder guard, creates
 * the texture and then decodes the same bytes once more for the image size. LoadImage encodes a
 * picture into a memory stream and hands that to Load.
 */
#include "SDxTexture.h"

#include <d3dx9tex.h>

#include "DecoderGuard.h"
#include "SDx.h"
#include "SFileMem.h"
#include "SImage.h"

SDxTexture::SDxTexture(SDx* owner) : engine(owner) {}

SDxTexture::~SDxTexture()
{
    ReleaseTexture();
}

void SDxTexture::ReleaseTexture()
{
    if (texture)
        texture->Release();
    texture = nullptr;
}

void SDxTexture::ReadImageSize(SFile& bytes, int size)
{
    imageWidth = imageHeight = 0;
    imageRatio = 0.0f;
    bytes.Begin();
    Gdiplus::Bitmap* bitmap = LoadGdipBitmap(&bytes, size);
    // An image that GDI+ cannot read leaves the sizes and the ratio at 0, and Load still succeeds.
    // The bitmap belongs to this function and is deleted below.
    if (!bitmap)
        return;
    imageWidth = int(bitmap->GetWidth());
    imageHeight = int(bitmap->GetHeight());
    if (imageHeight > 0)
        imageRatio = float(imageWidth) / float(imageHeight);
    delete bitmap;
}

bool SDxTexture::Load(SFile& file, int size, const char* newName)
{
    if (!engine || !engine->GetDevice())
        return false;
    int remaining = file.GetRemainingSize();
    if (size < 0)
        size = remaining;
    if (size > remaining || size <= 0)
        return false;
    // The checks above leave the current texture in place; from here on it is gone, and a false
    // return leaves the object without one.
    ReleaseTexture();
    SFileMem bytes;
    bytes.Resize(size, false);
    if (file.ReadBytes(bytes.GetData(), size) != size)
        return false;
    // The texture loader decodes through the same platform decoders as the
    // pictures do.
    if (!PassesDecoderGuard(reinterpret_cast<const uint8_t*>(bytes.GetData()), size_t(size)))
        return false;
    IDirect3DTexture9* created = nullptr;
    if (FAILED(D3DXCreateTextureFromFileInMemory(engine->GetDevice(), bytes.GetData(), UINT(size), &created)))
        return false;
    texture = created;
    width = height = 0;
    D3DSURFACE_DESC desc;
    if (SUCCEEDED(texture->GetLevelDesc(0, &desc))) {
        width = int(desc.Width);
        height = int(desc.Height);
    }
    ReadImageSize(bytes, size);
    name = newName ? newName : "";
    return true;
}

bool SDxTexture::LoadImage(SImage& image)
{
    if (!engine || !image.GetBitmap())
        return false;
    SFileMem stream;
    bool alpha = PixelFormatToBits(image.GetBitmap()->GetPixelFormat()) > 24;
    if (!image.Save(&stream, alpha ? IMAGE_PNG : IMAGE_JPEG, 0))
        return false;
    // Load reads from the current position, which stands at the end after saving, so the stream is
    // rewound first.
    stream.Begin();
    return Load(stream, -1, "");
}
