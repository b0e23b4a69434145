// Loading, converting and scaling a large picture through SImage beside the
// same steps made directly with GDI+, in one run; prints both times and their
// ratio (SImage / GDI+).
//
//   image_bench.exe [width height rounds]
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BenchClock.h"
#include "SFileMem.h"
#include "SImage.h"

using namespace Gdiplus;

namespace {


// A large PNG with some structure, so that decoding has work to do.
bool MakePng(int width, int height, SFileMem* out)
{
    // Returns false when the bitmap cannot be created or the PNG cannot be saved.
    SImage image;
    if (!image.Create(width, height, PixelFormat32bppARGB))
        return false;
    {
        // The inner block destroys the Graphics before Save, so the bitmap is no longer in use for
        // drawing when it is encoded.
        Graphics graphics(image.GetBitmap());
        LinearGradientBrush brush(Point(0, 0), Point(width, height), Color(255, 200, 30, 10),
                                  Color(255, 10, 90, 220));
        graphics.FillRectangle(&brush, 0, 0, width, height);
        SolidBrush dots(Color(160, 255, 255, 255));
        // The multipliers spread the dots without a random generator, so the same size gives the
        // same picture in every run. At 4000 x 3000, dot 1 lies at 7919 % 4000 = 3919, 104729 %
        // 3000 = 2729.
        for (int i = 0; i < 400; ++i)
            graphics.FillEllipse(&dots, (i * 7919) % width, (i * 104729) % height, 40, 40);
    }
    return image.Save(out, IMAGE_PNG, 0);
}

// Seconds per step, added up over the rounds rather than the best of them, so both sides must run
// equally often before they are compared.
struct Times {
    double load = 0, convert = 0, scale = 0;
    double Total() const { return load + convert + scale; }
};

// Adds one round to *times. The steps work in place on one SImage, which is destroyed after the
// last clock reading.
void ThroughSImage(SFileMem& png, int width, int height, Times* times)
{
    double t0 = Now();
    SImage image;
    // The same memory file serves all rounds, so it has to be rewound before it is read again.
    png.Begin();
    image.Load(&png, -1);
    // Decoding is lazy in some GDI+ versions: touch a pixel so that it happens here.
    ARGB pixel;
    image.GetPixel(0, 0, &pixel);
    double t1 = Now();
    // The counterpart of the Clone to PixelFormat24bppRGB in ThroughGdiplus.
    image.SetColorDepth(24);
    double t2 = Now();
    image.Resize(width / 2, height / 2);
    double t3 = Now();
    times->load += t1 - t0;
    times->convert += t2 - t1;
    times->scale += t3 - t2;
}

// Does the same three steps with a new bitmap for each, as plain GDI+ needs. Its steps must stay
// matched to those of ThroughSImage, or the ratio compares different work.
void ThroughGdiplus(SFileMem& png, int width, int height, Times* times)
{
    double t0 = Now();
    // Copying the PNG into global memory is part of the load time: GDI+ reads from an IStream, and
    // this is how it gets one.
    HGLOBAL global = GlobalAlloc(GMEM_MOVEABLE, SIZE_T(png.GetSize()));
    memcpy(GlobalLock(global), png.GetData(), size_t(png.GetSize()));
    GlobalUnlock(global);
    IStream* stream = nullptr;
    // TRUE hands the memory block to the stream, which frees it with its last reference; a
    // GlobalFree here would free it twice.
    CreateStreamOnHGlobal(global, TRUE, &stream);
    Bitmap* bitmap = Bitmap::FromStream(stream);
    // Gives up only this function's reference. The bitmap keeps its own, because GDI+ may read the
    // stream for as long as the bitmap lives.
    stream->Release();
    Color pixel;
    bitmap->GetPixel(0, 0, &pixel);
    double t1 = Now();
    Bitmap* converted = bitmap->Clone(0, 0, width, height, PixelFormat24bppRGB);
    // Deleted before the clock is read, so freeing the source bitmap counts as part of the
    // conversion.
    delete bitmap;
    double t2 = Now();
    Bitmap* scaled = new Bitmap(width / 2, height / 2, PixelFormat24bppRGB);
    {
        // The Graphics ends with this block, before t3, so drawing it may still hold back is
        // counted in the scaling.
        Graphics graphics(scaled);
        ImageAttributes attributes;
        graphics.DrawImage(converted, Rect(0, 0, width / 2, height / 2), 0, 0, width, height,
                           UnitPixel, &attributes);
    }
    double t3 = Now();
    delete converted;
    delete scaled;
    times->load += t1 - t0;
    times->convert += t2 - t1;
    times->scale += t3 - t2;
}

void PrintRow(const char* step, double sdk, double direct)
{
    // Seconds come in, milliseconds go out: 0.150 and 0.100 print as 150.0, 100.0 and 1.50. A
    // direct time of zero prints the ratio 0 instead of dividing by it.
    printf("%-10s %12.1f %12.1f %8.2f\n", step, sdk * 1000, direct * 1000, direct > 0 ? sdk / direct : 0);
}

}  // namespace

int main(int argc, char** argv)
{
    int width = argc > 1 ? atoi(argv[1]) : 4000;
    int height = argc > 2 ? atoi(argv[2]) : 3000;
    int rounds = argc > 3 ? atoi(argv[3]) : 5;
    GdiplusStartupInput input;
    ULONG_PTR token;
    GdiplusStartup(&token, &input, nullptr);
    {
        // The block ends the picture's life before GdiplusShutdown.
        SFileMem png;
        if (!MakePng(width, height, &png)) {
            fprintf(stderr, "cannot make the %d x %d test picture\n", width, height);
            return 1;
        }
        printf("picture %d x %d PNG, %d bytes, %d rounds (times in ms, summed)\n", width, height,
               png.GetSize(), rounds);
        Times sdk, direct;
        for (int i = 0; i < rounds; ++i) {
            // Alternate the order so that neither side always runs on a warm cache.
            if (i % 2 == 0) {
                ThroughSImage(png, width, height, &sdk);
                ThroughGdiplus(png, width, height, &direct);
            } else {
                ThroughGdiplus(png, width, height, &direct);
                ThroughSImage(png, width, height, &sdk);
            }
        }
        printf("%-10s %12s %12s %8s\n", "step", "SImage", "GDI+", "ratio");
        PrintRow("load", sdk.load, direct.load);
        PrintRow("convert", sdk.convert, direct.convert);
        PrintRow("scale", sdk.scale, direct.scale);
        PrintRow("total", sdk.Total(), direct.Total());
    }
    GdiplusShutdown(token);
    return 0;
}
