// The SDK's Base64 in lines and its 7-bit packing of streams.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "SFile.h"
#include "StreamFixtures.h"

using namespace streamtest;

namespace {

// The standard fixes what mt19937 gives for a seed, so a failing case repeats with the same bytes
// on the next run. Equal seeds also share a prefix: Bytes(7, 3) is the first half of Bytes(14, 3).
std::string Bytes(int n, unsigned seed)
{
    std::mt19937 random(seed);
    std::string bytes(n, '\0');
    for (char& b : bytes)
        b = static_cast<char>(random());
    return bytes;
}

std::string ToBase64(const std::string& raw, int lineLength)
{
    SFileMem source, text;
    source.SetData(raw.data(), static_cast<int>(raw.size()));
    source.ToBase64(lineLength, &text);
    return Content(text);
}

// The content is returned after a failed decode too, so a caller can check what a refused text
// left in the target. A caller that expects a refusal must pass false, or the check of the return
// value fails.
std::string FromBase64(const std::string& text, bool expected = true)
{
    SFileMem source, raw;
    source.SetData(text.data(), static_cast<int>(text.size()));
    EXPECT_EQ(source.FromBase64(&raw, 0), expected) << "text: " << text;
    return Content(raw);
}

std::string ToBase128(const std::string& raw)
{
    SFileMem source, text;
    source.SetData(raw.data(), static_cast<int>(raw.size()));
    EXPECT_TRUE(source.ToBase128(&text, 0));
    EXPECT_EQ(text.GetSize(), text.GetPosition()) << "no estimate left behind";
    return Content(text);
}

std::string FromBase128(const std::string& text, bool expected = true)
{
    SFileMem source, raw;
    source.SetData(text.data(), static_cast<int>(text.size()));
    EXPECT_EQ(source.FromBase128(&raw, 0), expected);
    // A failed decode has to meet this as well: the target may not be larger than the position
    // where writing ended.
    EXPECT_EQ(raw.GetSize(), raw.GetPosition());
    return Content(raw);
}

}  // namespace

TEST(Base64Stream, KnownTexts)
{
    struct Case {
        std::string raw;
        std::string text;
    };
    // The bytes FB FF show the scheme: their bits split into 111110, 111111 and 1111, the last
    // group is filled up with two zero bits, and the values 62, 63 and 60 give "+/8". A short
    // group is not padded to four characters. One '=' after the line break closes the text, and an
    // empty source gets neither.
    const Case cases[] = {
        {"abc", "YWJj\r\n="},
        {"Man", "TWFu\r\n="},
        {"Ma", "TWE\r\n="},
        {"M", "TQ\r\n="},
        {std::string("\xFB\xFF", 2), "+/8\r\n="},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToBase64(c.raw, 1024), c.text) << "raw: " << c.raw;
        if (!c.raw.empty()) {
            EXPECT_EQ(FromBase64(c.text), c.raw) << "text: " << c.text;
        }
    }
    // The four characters would decode to "abc", yet the missing end mark fails the call and the
    // target must stay empty.
    EXPECT_EQ(FromBase64("YWJj\r\n", false), "") << "without the final '=': cut short";
    EXPECT_EQ(FromBase64("", true), "") << "nothing encodes as nothing";
    EXPECT_EQ(FromBase64("YW Jj=rest"), "abc") << "decoding stops at '='";
}

TEST(Base64Stream, LineLengths)
{
    std::string raw = Bytes(1000, 1);
    std::string text = ToBase64(raw, 1024);
    // A full line of 1024 characters carries 768 bytes. The other 232 are 77 groups of three and
    // one byte, so 77 * 4 + 2 = 310 characters.
    ASSERT_EQ(text.size(), 1024u + 2 + 310 + 2 + 1);
    EXPECT_EQ(text.substr(1024, 2), "\r\n");
    EXPECT_EQ(text.substr(1336), "\r\n=");
    EXPECT_EQ(FromBase64(text), raw);

    std::string narrow = ToBase64(raw, 256);
    EXPECT_EQ(narrow.substr(256, 2), "\r\n") << "192 bytes make a full line of 256";
    // The second line starts at 258, after the first break, so its own break comes at 258 + 256 =
    // 514.
    EXPECT_EQ(narrow.find("\r\n", 258), 256u * 2 + 2);
    EXPECT_EQ(FromBase64(narrow), raw);

    // A length that is no multiple of 4 is rounded up to one.
    EXPECT_EQ(ToBase64(raw, 255), narrow);
    SFileMem source, target;
    source.SetData("abc", 3);
    // Rounding up does not rescue a length of 3: it is refused, not raised to 4.
    EXPECT_FALSE(source.ToBase64(3, &target));
    EXPECT_FALSE(source.ToBase64(1024, nullptr));
}

TEST(Base64Stream, StringFormAndRoundTrips)
{
    SFileMem source;
    // 768 bytes fill one line of 1024 exactly, so the text must end in a single line break and the
    // '=', with no empty line between.
    std::string raw = Bytes(768, 2);
    source.SetData(raw.data(), 768);
    std::string text = Str(source.ToBase64String());
    ASSERT_EQ(text.size(), 1024u + 3);
    EXPECT_EQ(text.substr(1024), "\r\n=");
    EXPECT_TRUE(source.IsEnd());
    // Encoding starts at the current position, which the first call left at the end; with no bytes
    // left, not even the '=' is written.
    EXPECT_EQ(Str(source.ToBase64String()), "") << "at the end";

    for (int n : {1, 2, 3, 383, 384, 385, 511, 512, 513, 5000}) {
        std::string bytes = Bytes(n, n);
        EXPECT_EQ(FromBase64(ToBase64(bytes, 64)), bytes) << "n " << n;
        for (bool memory : {true, false}) {
            // Both disk streams are open at once, so each needs a file name of its own: opening
            // with "w+b" empties the file, and a shared name would wipe the source.
            std::unique_ptr<SFile> from = MakeStream(memory, ToBase64(bytes, 1024), "b64.txt");
            std::unique_ptr<SFile> to = MakeStream(memory, "", "b64.bin");
            EXPECT_TRUE(from->FromBase64(to.get(), 0));
            EXPECT_EQ(Content(*to), bytes) << KindName(memory) << " n " << n;
        }
    }
}

TEST(Base128Stream, KnownBytes)
{
    // 0x41 is 01000001. Its first seven bits are 32, and the last bit, moved to the top of the
    // next group, is 64. Adding 32 to each gives 0x40 and 0x60, and 0xFF closes the text.
    EXPECT_EQ(ToBase128("\x41"), "\x40\x60\xFF");
    EXPECT_EQ(FromBase128("\x40\x60\xFF"), "\x41");
    EXPECT_EQ(ToBase128(""), "\xFF");
    // Seven bytes are 56 bits, exactly eight characters. The closing byte is added once per
    // stream, not per group, so 14 bytes take 16 + 1.
    EXPECT_EQ(ToBase128(Bytes(7, 3)).size(), 9u);
    EXPECT_EQ(ToBase128(Bytes(14, 3)).size(), 17u);
    // The text form fills its last group up to 9 bytes with 0xFF; the stream
    // decoder reads it as well.
    EXPECT_EQ(FromBase128(std::string("\x40\x60") + std::string(7, '\xFF')), "\x41");
    std::string text = ToBase128(Bytes(7, 4));
    // The ninth byte, the closing 0xFF, is left out of the range check. The loop variable must be
    // unsigned: in a signed char, 128 to 159 would be negative and fail.
    for (unsigned char c : text.substr(0, 8))
        EXPECT_TRUE(c >= 32 && c <= 159) << int(c);
}

TEST(Base128Stream, DamagedTextFails)
{
    std::string text = ToBase128(Bytes(20, 5));
    FromBase128(text.substr(0, text.size() - 1), false);  // no closing 0xFF
    std::string bad = text;
    // Valid characters run from 32 to 159, so 10 lies below the range and 200 above it without
    // being the closing 0xFF.
    bad[3] = 10;
    FromBase128(bad, false);
    bad[3] = static_cast<char>(200);
    FromBase128(bad, false);
    // Unlike in Base64, an empty text is an error here, since even an empty source encodes as one
    // 0xFF.
    FromBase128("", false);
}

TEST(Base128Stream, RoundTrips)
{
    // The sizes sit around whole groups of seven: 448 is 64 * 7 and packs into 512 characters,
    // while 4096 leaves one byte over.
    for (int n : {1, 6, 7, 8, 447, 448, 449, 1000, 4096}) {
        std::string bytes = Bytes(n, n + 100);
        EXPECT_EQ(FromBase128(ToBase128(bytes)), bytes) << "n " << n;
        for (bool memory : {true, false}) {
            std::unique_ptr<SFile> raw = MakeStream(memory, bytes, "b128.bin");
            std::unique_ptr<SFile> text = MakeStream(memory, "", "b128.txt");
            EXPECT_TRUE(raw->ToBase128(text.get(), 0));
            EXPECT_EQ(Content(*text), ToBase128(bytes)) << KindName(memory) << " n " << n;
        }
    }
}

namespace {

bool Refuse(int, int)
{
    return false;
}

}  // namespace

TEST(Base128Stream, CancelAndNullTarget)
{
    SFileMem source, target;
    source.SetData("abcdef", 6);
    // The refusal must take effect before the first write, even for six bytes, so the callback has
    // to be asked before the target is touched.
    source.toBase128Progress = Refuse;
    EXPECT_FALSE(source.ToBase128(&target, 0));
    EXPECT_EQ(target.GetSize(), 0) << "nothing written";
    EXPECT_FALSE(source.ToBase128(nullptr, 0));
    EXPECT_FALSE(source.FromBase128(nullptr, 0));
    source.toBase64Progress = Refuse;
    EXPECT_FALSE(source.ToBase64(1024, &target));
}
