// Pictures whose headers the platform's decoders do not survive, made from
// small intact pictures by changing one field each, with the intact ones.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SFileMem.h"
#include "SImage.h"

namespace damagedpictures {

// 2 x 2, four colours; the screen size at 6, the image descriptor at 25.
const std::string kGif("GIF89a\x02\x00\x02\x00\xF1\x00\x00\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF\xFF\xFF\xFF"
                       "\x2C\x00\x00\x00\x00\x02\x00\x02\x00\x00\x02\x04\x04\x43\x71\x05\x00\x3B",
                       43);
// The screen's width is at 6 and its height at 8. The 13 bytes of signature and screen fields and
// the 12 of the four colours put the image descriptor at 25, so its width is at 30 and its height
// at 32.
const size_t kGifScreen = 6, kGifImage = 25;

// The 68-byte picture whose only image is 0 pixels high.
inline std::string ZeroHeightGif()
{
    // The parts add up to 19 + 8 + 11 + 1 + 27 + 2 = 68 bytes. Each literal holds zero bytes, so
    // it needs its explicit length or the string would end at the first one.
    std::string gif("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xFF\xFF\xFF", 19);
    gif += std::string("\x21\xF9\x04\x01\x00\x00\x00\x00", 8);
    gif += std::string("\x2C\x00\x00\x00\x00\x01\x00\x00\x00\x00\x02", 11);
    // The length byte of the data block must match the 27 filler bytes added next.
    gif += char(27);
    gif += std::string(27, '\x44');
    gif += std::string("\x00\x3B", 2);
    return gif;
}

// Works on its own copy, so the intact picture can be used again. Both at and at + 1 must lie
// inside the bytes. GIF words are stored low byte first, JPEG words high byte first: 1 becomes 01
// 00 or 00 01.
inline std::string WithWord(std::string bytes, size_t at, int value, bool bigEndian)
{
    bytes[at] = char(bigEndian ? value >> 8 : value & 0xFF);
    bytes[at + 1] = char(bigEndian ? value & 0xFF : value >> 8);
    return bytes;
}

// A 5 x 3 picture as the platform's encoder writes it.
inline std::string SavedJpeg()
{
    SImage picture;
    SFileMem memory;
    EXPECT_TRUE(picture.Create(5, 3, PixelFormat32bppARGB));
    picture.Erase(0xFF2080C0u);
    EXPECT_TRUE(picture.Save(&memory, IMAGE_JPEG, 0));
    return std::string(memory.GetData(), size_t(memory.GetSize()));
}

// The offset of the first marker of that kind; npos when there is none.
inline size_t MarkerAt(const std::string& jpeg, unsigned char marker)
{
    // Starts behind the two bytes of the start-of-image marker. Comparing i + 1 with the size, not
    // i with size - 1, keeps an empty string from wrapping around.
    for (size_t i = 2; i + 1 < jpeg.size(); ++i)
        if ((unsigned char)jpeg[i] == 0xFF && (unsigned char)jpeg[i + 1] == marker)
            return i;
    return std::string::npos;
}

struct Damaged {
    const char* what;
    std::string bytes;
};

// Builds the damage from two intact pictures, kGif and a freshly saved JPEG, so a case differs
// from a readable file just where its text says.
inline std::vector<Damaged> DamagedHeaders()
{
    std::string jpeg = SavedJpeg();
    size_t frame = MarkerAt(jpeg, 0xC0), scan = MarkerAt(jpeg, 0xDA);
    EXPECT_NE(frame, std::string::npos);
    EXPECT_NE(scan, std::string::npos);
    std::string noFrame = jpeg;
    // 0xE5 marks an application segment, which a decoder skips by its length, so it reaches the
    // scan with no frame read.
    noFrame[frame + 1] = char(0xE5);
    // Offset 4 is the length of the first segment. A length counts its own two bytes, so 1 is
    // below the smallest legal value.
    std::string badLength = WithWord(jpeg, 4, 1, true);
    std::string noPrefix = jpeg;
    noPrefix[frame] = 0x00;
    // Drops the trailer byte, then appends a second image, 2 wide and 0 high, with a trailer of
    // its own.
    std::string secondFrame = kGif.substr(0, kGif.size() - 1) +
                              std::string("\x2C\x00\x00\x00\x00\x02\x00\x00\x00\x00\x02\x02\x04\x00\x00\x3B", 16);
    // The 8 extension bytes move the image descriptor from 25 to 33, hence the extra 8 in the
    // offset of its height below.
    std::string afterExtension = kGif.substr(0, kGifImage) + std::string("\x21\xF9\x04\x01\x00\x00\x00\x00", 8) +
                                 kGif.substr(kGifImage);
    std::string gif87 = WithWord(kGif, kGifImage + 7, 0, false);
    gif87.replace(3, 3, "87a");
    // In a JPEG frame the marker, length and precision take 5 bytes, so the height is at +5 and
    // the width at +7. Cutting at frame + 4 keeps just the marker and length.
    return {
        {"68-byte gif, image 0 high", ZeroHeightGif()},
        {"gif screen 0 wide", WithWord(kGif, kGifScreen, 0, false)},
        {"gif screen 0 high", WithWord(kGif, kGifScreen + 2, 0, false)},
        {"gif image 0 wide", WithWord(kGif, kGifImage + 5, 0, false)},
        {"gif image 0 high", WithWord(kGif, kGifImage + 7, 0, false)},
        {"gif second image 0 high", secondFrame},
        {"gif image 0 high after an extension", WithWord(afterExtension, kGifImage + 8 + 7, 0, false)},
        {"gif87a image 0 high", gif87},
        {"jpeg frame 0 high", WithWord(jpeg, frame + 5, 0, true)},
        {"jpeg frame 0 wide", WithWord(jpeg, frame + 7, 0, true)},
        {"jpeg scan without a frame", noFrame},
        {"jpeg cut before its frame", jpeg.substr(0, frame + 4)},
        {"jpeg segment length 1", badLength},
        {"jpeg garbage between segments", noPrefix},
        {"jpeg start of image only", jpeg.substr(0, 2)},
        {"jpeg end of image first", std::string("\xFF\xD8\xFF\xD9", 4)},
        {"jpeg frame of 0 by 0 before the scan",
         jpeg.substr(0, frame) + std::string("\xFF\xC0\x00\x0B\x08\x00\x00\x00\x00\x01\x01\x11\x00", 13) +
             jpeg.substr(scan)},
    };
}

}  // namespace damagedpictures
