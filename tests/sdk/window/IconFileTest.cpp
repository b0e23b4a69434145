/*
 * Builds small icon files in memory and checks how ReadIconFile splits them into a directory and
 * one block of bytes per image. The fixture writes the header, the directory entries and then the
 * image bytes, which are plain text because they are never decoded. Damaged variants are cut from
 * intact files. Whatever was read successfully goes back through FreeIconFile with its directory.
 */
#include <gtest/gtest.h>

#include <string>

#include "IconFile.h"
#include "SFileMem.h"

namespace {

// Icon files store the low byte first, so 32 becomes the bytes 20 00 in hex.
void PutWord(std::string& s, unsigned v)
{
    s += char(v & 0xFF);
    s += char((v >> 8) & 0xFF);
}

void PutLong(std::string& s, unsigned v)
{
    PutWord(s, v & 0xFFFF);
    PutWord(s, v >> 16);
}

// An icon file of the given images (their bytes), laid out after the directory.
std::string IconFileOf(const std::vector<std::string>& images, unsigned type = 1)
{
    std::string s;
    PutWord(s, 0);
    PutWord(s, type);
    PutWord(s, unsigned(images.size()));
    // The header takes 6 bytes and each entry 16. With two images the first starts at 6 + 32 = 38,
    // and the second follows its 11 bytes at 49.
    unsigned offset = 6 + 16 * unsigned(images.size());
    for (const std::string& image : images) {
        s += char(16);
        s += char(16);
        s += char(0);
        s += char(0);
        PutWord(s, 1);
        PutWord(s, 32);
        PutLong(s, unsigned(image.size()));
        PutLong(s, offset);
        offset += unsigned(image.size());
    }
    for (const std::string& image : images)
        s += image;
    return s;
}

TEST(IconFile, ReadsEveryImageFromTheIconStart)
{
    std::string icon = IconFileOf({"first image", "second"});
    SFileMem file;
    std::string bytes = "prefix" + icon;
    file.SetData(bytes.data(), int(bytes.size()));
    // Offsets count from the icon's own start, not from the start of the stream: the first image,
    // at offset 38, is at byte 44 here.
    file.Seek(6);
    SIconDirectory directory;
    uint8_t** images = ReadIconFile(&file, &directory);
    ASSERT_NE(images, nullptr);
    ASSERT_EQ(directory.count, 2);
    EXPECT_EQ(directory.entries[1].bytesInRes, 6u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(images[0]), 11), "first image");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(images[1]), 6), "second");
    FreeIconFile(&directory, images);
}

TEST(IconFile, RejectsWhatIsNoIconFile)
{
    std::string tooMany = IconFileOf(std::vector<std::string>(17, "x"));
    std::string cursor = IconFileOf({"x"}, 2);
    std::string outside = IconFileOf({"abcdef"});
    // The entry still claims 6 bytes, but only 5 are left.
    outside.resize(outside.size() - 1);
    // Keeps the 6-byte header and 4 of the 16 bytes of the only entry.
    std::string noEntries = IconFileOf({"abc"}).substr(0, 10);
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {{"cursor type", cursor}, {"17 images", tooMany}, {"image past the end", outside},
                 {"directory cut", noEntries}, {"two bytes", "\0\0"}};
    for (const Case& c : cases) {
        SFileMem file;
        file.SetData(c.bytes.data(), int(c.bytes.size()));
        file.Begin();
        SIconDirectory directory;
        EXPECT_EQ(ReadIconFile(&file, &directory), nullptr) << c.name;
        EXPECT_EQ(directory.entries, nullptr) << c.name;
    }
    SIconDirectory directory;
    EXPECT_EQ(ReadIconFile(nullptr, &directory), nullptr);
}

TEST(IconFile, EmptyDirectoryGivesEmptyArray)
{
    std::string bytes = IconFileOf({});
    SFileMem file;
    file.SetData(bytes.data(), int(bytes.size()));
    file.Begin();
    SIconDirectory directory;
    uint8_t** images = ReadIconFile(&file, &directory);
    // No images is a valid file: the array is empty but not null, since null means refused.
    ASSERT_NE(images, nullptr);
    EXPECT_EQ(directory.count, 0);
    FreeIconFile(&directory, images);
}

}  // namespace
