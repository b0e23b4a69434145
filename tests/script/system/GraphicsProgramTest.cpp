// Pictures, drawing, fonts, cursors and image lists through the engine, with
// the SDK started as a program's GUI thread has it: the fixture program runs
// the members and answers what it read back; the cursor's hot spot and the
// ink of drawn text are read from the native objects.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "ByteMutation.h"
#include "DamagedPictures.h"
#include "PObjCursor.h"
#include "PObjImage.h"
#include "ProgramTestSupport.h"
#include "SDisk.h"
#include "SFileMem.h"
#include "SResource.h"
#include "SdkStartup.h"

using namespace scripthost;

namespace {

class GraphicsProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
        ASSERT_TRUE(host.Load(testpaths::DataDir() + "programs\\graphics")) << host.Errors();
        ASSERT_TRUE(host.Start()) << host.Errors();
    }

    void TearDown() override
    {
        host.Stop();
        UninitSdk();
    }

    std::string Run(const char* function, std::initializer_list<SValue> args = {})
    {
        SValue got;
        EXPECT_TRUE(host.Call(function, args, &got)) << function << ": " << host.Errors();
        return got.GetString().GetBuffer() ? got.GetString().GetBuffer() : "";
    }

    template <class T>
    T* Object(const char* member)
    {
        return reinterpret_cast<T*>((intptr_t)host.Member(member).GetInteger());
    }

    ScriptHost host;
};

TEST_F(GraphicsProgramTest, PixelsGeometryAndKeyColour)
{
    programtest::ExpectResults(host, {
        {"Fresh", {}, Text("00||0010")},
        // Bright(0) of white, Bright(40) of black, Gray of white, Alpha
        // keeping 100 then forcing 128, an area erase, a pixel outside.
        {"PixelValues", {},
         Text("132 1254,255,255,255 39,40,40,255 254,254,254,255 0100,128 255,0,0,255 "
              "255,255,255,128 0255,255,255,128")},
        {"Geometry", {}, Text("1241255 1120 0202132 00120x5 016 09 01240 255255")},
        {"KeyColour", {}, Text("1255132 0 255,255 10")},
    });
}

// Each type's signature; Wine's GIF encoder writes files that its own
// decoder refuses, so only the GIF picture does not read back here.
TEST_F(GraphicsProgramTest, SavedTypesReadBack)
{
    programtest::ExpectResults(host, {
        {"Formats", {}, Text("1:66,77:173 1:255,216:173 1:137,80:173 1:71,73:000 1:66,77:173 ")},
    });
    std::string path = testpaths::TempDir() + "saved.png";
    DeleteFileA(path.c_str());
    EXPECT_EQ(Run("Paths", {Text(path.c_str()), Text("Z:\\dev\\full")}), "115 116 0016 06");
}

TEST_F(GraphicsProgramTest, HiddenBytesAndForgedCarriers)
{
    programtest::ExpectResults(host, {
        {"Hidden", {Text("secret bytes")}, Text("111 12 secret bytes 12210")},
        {"Hidden", {Text("")}, Text("111 0  12210")},
        {"ForgedCounts", {}, Text("0000")},
    });
}

TEST_F(GraphicsProgramTest, PaintDrawsAndLetsGoOfFreedPictures)
{
    programtest::ExpectResults(host, {
        {"Drawing", {},
         Text("010010,0,0,255 11 0255,0,0,255 0,0,255,255 255,0,0,255 255,255,255,255 10,0,255,2550")},
        {"PaintLosesImage", {}, Text("0000,0,0")},
        {"PaintLosesDeletedImage", {}, Text("111 00 110,0,255,255")},
        {"Text", {Text("Centred")}, Text("170 0,200 10,5 1111")},
    });
    // The ink of the centred line sits in the middle of the picture.
    SImage& picture = Object<PObjImage>("pic")->GetImage();
    int left = picture.GetWidth(), right = -1, top = picture.GetHeight(), bottom = -1;
    for (int y = 0; y < picture.GetHeight(); ++y) {
        for (int x = 0; x < picture.GetWidth(); ++x) {
            Gdiplus::ARGB pixel = 0;
            ASSERT_TRUE(picture.GetPixel(x, y, &pixel));
            if ((pixel & 0xFFFFFF) == 0xFFFFFF)
                continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    ASSERT_GE(right, left) << "no text drawn";
    EXPECT_NEAR((left + right) / 2.0, 100.0, 3.0) << left << ".." << right;
    EXPECT_NEAR((top + bottom) / 2.0, 30.0, 4.0) << top << ".." << bottom;
    EXPECT_GT(right - left, 20) << "one unwrapped line";
}

TEST_F(GraphicsProgramTest, PaintOnADeviceContext)
{
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 10, 10);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    EXPECT_EQ(Run("OnDeviceContext", {Int((int64_t)(intptr_t)dc)}), "11 1255 0");
    EXPECT_EQ(GetPixel(dc, 2, 2), RGB(255, 0, 0)) << "SetPixel";
    EXPECT_EQ(GetPixel(dc, 5, 6), RGB(0, 0, 255)) << "Line";
    EXPECT_EQ(GetPixel(dc, 5, 9), RGB(0, 0, 255)) << "Erase";
    EXPECT_EQ(GetPixel(dc, 5, 4), RGB(0, 0, 0)) << "untouched";
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

TEST_F(GraphicsProgramTest, FontsCursorsListsAndClipboard)
{
    programtest::ExpectResults(host, {
        {"Fonts", {}, Text("|1-13 10 0112 -9 0110 Courier New3 -19 14 |0")},
        {"Cursors", {}, Text("11111 010")},
        {"Lists", {}, Text("116160 1332 00 12010 166051 00")},
        {"ClipboardImage", {}, Text("1|132 255,0,0,255 03")},
    });
    // The blue pixel of the magenta picture is the hot spot, and a stream
    // that holds no picture left that cursor in place.
    HCURSOR cursor = Object<PObjCursor>("cur")->GetCursor().GetHandle();
    ICONINFO info = {};
    ASSERT_TRUE(cursor && GetIconInfo(cursor, &info));
    EXPECT_EQ(info.xHotspot, 5u);
    EXPECT_EQ(info.yHotspot, 6u);
    if (info.hbmMask)
        DeleteObject(info.hbmMask);
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
}

// A refused area copy, a pixel read or a pixel write outside: later copies,
// a depth change and a file read still work.
TEST_F(GraphicsProgramTest, RefusedCallsLeaveLaterCopiesWorking)
{
    std::string red = testpaths::DataDir() + "programs\\graphics\\res\\image\\red.png";
    for (int kind = 0; kind < 3; ++kind) {
        const char* refused = kind == 2 ? "-" : "0";
        EXPECT_EQ(Run("AfterRefusal", {Int(kind), Text(red.c_str())}), std::string(refused) + " 16 124 10124")
            << "kind " << kind;
    }
}

// Damaged picture headers that the platform's decoders do not survive: each
// Load fails and empties the picture, the program goes on.
TEST_F(GraphicsProgramTest, DamagedHeadersFailTheirLoad)
{
    std::string path = testpaths::TempDir() + "damaged.pic";
    for (const damagedpictures::Damaged& d : damagedpictures::DamagedHeaders()) {
        SFileMem file;
        file.SetData(d.bytes.data(), int(d.bytes.size()));
        ASSERT_TRUE(file.SavePath(path.c_str())) << d.what;
        EXPECT_EQ(Run("LoadOver", {Text(path.c_str())}), "00") << d.what;
    }
    std::string red = testpaths::DataDir() + "programs\\graphics\\res\\image\\red.png";
    EXPECT_EQ(Run("LoadOver", {Text(red.c_str())}), "11");
}

// The list file names one picture that is not there: a blank item stands
// for it.
TEST_F(GraphicsProgramTest, ResourcesOfTheProgram)
{
    SResource package;
    package.SetFolder((testpaths::DataDir() + "programs\\graphics\\res\\").c_str());
    for (const char* entry : {"image\\red.png", "image\\blue.png", "imagelist\\tools.ils"})
        ASSERT_TRUE(package.AddEntry(entry)) << entry;
    ScriptHost fresh;
    ASSERT_TRUE(fresh.Load(testpaths::DataDir() + "programs\\graphics")) << fresh.Errors();
    ASSERT_TRUE(fresh.Start(&package)) << fresh.Errors();
    programtest::ExpectResults(fresh, {
        {"Resources", {}, Text("1812550 08 13814 1101 0 0,0,255,255 255,0,0,255 255,255,255,255")},
    });
}

// Carriers whose pixels were damaged at random: DecodeFile either refuses
// or writes no more than the pixels after the count can carry.
TEST(GraphicsCarrierMutation, DamagedCarriersNeverOverreach)
{
    InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
    MutationRandom random(3407);
    for (int round = 0; round < 300 && !testing::Test::HasFailure(); ++round) {
        SImage carrier;
        ASSERT_TRUE(carrier.Create(1 + random.Below(12), 1 + random.Below(12), BitsToPixelFormat(32)));
        std::string payload(size_t(random.Below(40)), 'x');
        SFileMem source;
        source.SetData(payload.data(), int(payload.size()));
        source.Begin();
        ASSERT_TRUE(carrier.EncodeFile(&source)) << "round " << round;
        int width = carrier.GetWidth(), height = carrier.GetHeight();
        for (int damage = 1 + random.Below(4); damage > 0; --damage)
            carrier.SetPixel(random.Below(width), random.Below(height), Gdiplus::ARGB(random.Next() | 0xFF000000u));
        SFileMem out;
        bool decoded = carrier.DecodeFile(&out);
        int capacity = width * height * 2 - 4;
        if (decoded)
            EXPECT_LE(out.GetSize(), capacity) << "round " << round;
        else
            EXPECT_EQ(out.GetSize(), 0) << "a refused carrier writes nothing, round " << round;
    }
    UninitSdk();
}

#if MIVOKA_DIAGNOSTIC
TEST_F(GraphicsProgramTest, ChecksStopTheProgram)
{
    struct Case {
        int options;
        const char* function;
        int code;
    } cases[] = {
        {1, "CheckEmptyImage", 3013},   {2, "CheckLoadNone", 3002},   {2, "CheckLoadEmpty", 3013},
        {4, "CheckSaveNoFile", 3022},   {8, "CheckResource", 3021},   {2, "CheckPixelNoColor", 3002},
        {1, "CheckFontEmpty", 3013},    {1, "CheckPaintDetached", 3013}, {4, "CheckCursorFile", 3022},
        {1, "CheckListEmpty", 3013},    {2, "CheckClipboardEmpty", 3013},
    };
    for (const Case& c : cases) {
        ScriptHost fresh;
        ASSERT_TRUE(fresh.Load(testpaths::DataDir() + "programs\\graphics")) << fresh.Errors();
        ASSERT_TRUE(fresh.Start()) << fresh.Errors();
        EXPECT_TRUE(fresh.Call(c.function)) << c.function << " without the check";
        EXPECT_EQ(0, fresh.ErrorCount()) << c.function;
        fresh.App().SetOptions(c.options);
        EXPECT_FALSE(fresh.Call(c.function)) << c.function;
        ASSERT_EQ(1, fresh.ErrorCount()) << c.function << ": " << fresh.Errors();
        EXPECT_EQ(c.code, fresh.ErrorCode(0)) << c.function;
    }
}
#endif

}  // namespace
