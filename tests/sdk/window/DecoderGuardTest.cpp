// Picture headers that the platform's decoders do not survive are refused
// before decoding: each damaged form is a failed Load with the process alive,
// and the intact pictures beside them still load.
#include <gtest/gtest.h>

#include <string>

#include "DamagedPictures.h"
#include "DecoderGuard.h"
#include "ImageFixtures.h"
#include "TestPaths.h"

namespace {

using namespace damagedpictures;

TEST(DecoderGuard, DamagedHeadersFailTheirLoad)
{
    for (const Damaged& d : DamagedHeaders()) {
        EXPECT_FALSE(PassesDecoderGuard(reinterpret_cast<const uint8_t*>(d.bytes.data()), d.bytes.size()))
            << d.what;
        SFileMem file;
        file.SetData(d.bytes.data(), int(d.bytes.size()));
        file.Begin();
        SImage image;
        MakeSolid(image, 2, 2, 0xFFFFFFFFu);
        EXPECT_FALSE(image.Load(&file, -1)) << d.what;
        EXPECT_FALSE(image.HasImage()) << d.what;
    }
}

TEST(DecoderGuard, IntactPicturesStillLoad)
{
    ASSERT_EQ(kGif.back(), '\x3B') << "the trailer ends the fixture";
    SImage source;
    MakeSolid(source, 5, 3, 0xFF2080C0u);
    SFileMem bmp, png;
    ASSERT_TRUE(source.Save(&bmp, IMAGE_BMP, 0));
    ASSERT_TRUE(source.Save(&png, IMAGE_PNG, 0));
    struct Case {
        const char* what;
        std::string bytes;
        int width;
    } cases[] = {{"gif", kGif, 2}, {"jpeg", SavedJpeg(), 5}, {"bmp", BytesOf(bmp), 5}, {"png", BytesOf(png), 5}};
    for (const Case& c : cases) {
        EXPECT_TRUE(PassesDecoderGuard(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()))
            << c.what;
        SFileMem file;
        file.SetData(c.bytes.data(), int(c.bytes.size()));
        file.Begin();
        SImage image;
        ASSERT_TRUE(image.Load(&file, -1)) << c.what;
        EXPECT_EQ(image.GetWidth(), c.width) << c.what;
    }
    // The pictures that ship with the test programs, read from disk.
    for (const char* name : {"..\\..\\script\\system\\programs\\graphics\\res\\image\\red.png",
                             "..\\..\\script\\controls\\programs\\natives\\res\\image\\red.bmp"}) {
        std::string path = testpaths::DataDir() + name;
        SFileMem file;
        ASSERT_TRUE(file.LoadPath(path.c_str())) << path;
        file.Begin();
        SImage image;
        EXPECT_TRUE(image.Load(&file, -1)) << path;
        EXPECT_GT(image.GetWidth(), 0) << path;
    }
}

}  // namespace
