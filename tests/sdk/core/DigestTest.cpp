// CRC-32, MD5 and SHA-1 against their standards' published test values, and
// the stream forms over memory and disk.
#include <gtest/gtest.h>

#include <string>

#include "SCrc32.h"
#include "SMd5.h"
#include "SSha1.h"
#include "StreamFixtures.h"

using namespace streamtest;

namespace {

// One input with its expected results. The hex digests are compared as text, so they have to be in
// upper case, the way DigestToHex writes them.
struct DigestCase {
    const char* input;
    uint32_t crc32;
    const char* md5;
    const char* sha1;
};

// MD5 values from RFC 1321's test suite, SHA-1 from FIPS 180-1 and RFC 3174,
// CRC-32 the check value of ITU-T V.42 / ISO 3309.
const DigestCase kCases[] = {
    {"", 0x00000000, "D41D8CD98F00B204E9800998ECF8427E",
     "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709"},
    {"a", 0xE8B7BE43, "0CC175B9C0F1B6A831C399E269772661",
     "86F7E437FAA5A7FCE15D1DDCB9EAEAEA377667B8"},
    {"abc", 0x352441C2, "900150983CD24FB0D6963F7D28E17F72",
     "A9993E364706816ABA3E25717850C26C9CD0D89D"},
    {"123456789", 0xCBF43926, "25F9E794323B453885F5181F1B624D0B",
     "F7C3BC1D808E04732ADF679965CCC34CA7AE3441"},
    {"message digest", 0x20159D7F, "F96B697D7CB7938D525A2F31AAF161D0",
     "C12252CEDA8BE8994D5FA0290A47231C1D16AAE3"},
    {"abcdefghijklmnopqrstuvwxyz", 0x4C2750BD, "C3FCD3D76192E4007DFB496CCA67E13B",
     "32D10C7B8CF96570CA04CE37F2A19D84240D3A89"},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", 0x171A3F5F,
     "8215EF0796A20BCAAAE116D3876C664A", "84983E441C3BD26EBAAE4AA1F95129E5E54670F1"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     0x7CA94A72, "57EDF4A22BE3C955AC49DA2E2107B67A",
     "50ABF5706A150990A08B2C5EA40FA0E585554732"},
};

}  // namespace

// Runs each text form over the whole table. The CRC variable starts with a value that is in none
// of the rows, so a call that returns true without storing a result fails, even for the empty
// input, whose CRC is 0.
TEST(Digest, TextFormsGivePublishedValues)
{
    for (const DigestCase& c : kCases) {
        uint32_t crc = 0x12345678;
        EXPECT_TRUE(TextCRC32(c.input, crc)) << "input: " << c.input;
        EXPECT_EQ(crc, c.crc32) << "input: " << c.input;
        EXPECT_EQ(Str(TextMD5(c.input)), c.md5) << "input: " << c.input;
        EXPECT_EQ(Str(TextSHA1(c.input)), c.sha1) << "input: " << c.input;
    }
}

// Feeds the three incremental classes the same pieces, so state carried between Update calls is
// tested as well as the final result.
TEST(Digest, MillionAsInPieces)
{
    // FIPS 180-1's third test: one million 'a', fed in uneven pieces so that
    // the block buffer is crossed at every offset.
    std::string a(1000, 'a');
    SSha1 sha1;
    SMd5 md5;
    SCrc32 crc;
    size_t fed = 0;
    // The piece length runs from 1 to 97 and starts again, which stays within the 1000 bytes of
    // the buffer. One cycle feeds 4753 bytes, and 210 cycles feed 998,130.
    for (size_t piece = 1; fed < 1000000; piece = piece % 97 + 1) {
        // Clips the last piece so that the total is exact: after the 210 cycles and pieces 1 to
        // 60, 40 bytes are left where the next piece would be 61.
        size_t n = std::min(piece, 1000000 - fed);
        sha1.Update(a.data(), n);
        md5.Update(a.data(), n);
        crc.Update(a.data(), n);
        fed += n;
    }
    // Sized for SHA-1 and used again for MD5, which fills only the first 16 bytes; the length
    // passed to DigestToHex has to match.
    unsigned char digest[20];
    sha1.Final(digest);
    EXPECT_EQ(Str(DigestToHex(digest, 20)), "34AA973CD4C4DAA4F61EEB2BDBAD27316534016F");
    md5.Final(digest);
    EXPECT_EQ(Str(DigestToHex(digest, 16)), "7707D6AE4E027C70EEA2A935C2296F21");
    EXPECT_EQ(crc.GetValue(), 0xDC25BFBCu);
}

// Null text counts as a failure and not as empty text: the hex forms return an empty string
// instead of the digest of zero bytes.
TEST(Digest, NullTextAndTextWithNul)
{
    uint32_t crc = 7;
    EXPECT_FALSE(TextCRC32(nullptr, crc));
    EXPECT_EQ(crc, 7u) << "a failed CRC leaves its output alone";
    EXPECT_EQ(Str(TextMD5(nullptr)), "");
    EXPECT_EQ(Str(TextSHA1(nullptr)), "");
    // The text forms stop at the first NUL.
    const char withNul[] = "abc\0def";
    EXPECT_EQ(Str(TextMD5(withNul)), "900150983CD24FB0D6963F7D28E17F72");
}

// Spot checks three entries. The last comparison is between pointers: a stream hands out the same
// table as SCrc32, not a copy of it.
TEST(Digest, CrcTableIsTheStandardOne)
{
    const uint32_t* table = SCrc32::GetTable();
    EXPECT_EQ(table[0], 0u);
    EXPECT_EQ(table[1], 0x77073096u);
    EXPECT_EQ(table[255], 0x2D02EF8Du);
    SFileMem mem;
    EXPECT_EQ(mem.GetCrcTable(), table);
}

// The digests cover the whole stream wherever the position is. The 300 bytes take on every value
// from 0 to 255, because 7 is odd, so NUL bytes must not end a stream digest.
TEST(Digest, MemoryAndDiskStreamsAgree)
{
    std::string bytes;
    for (int i = 0; i < 300; ++i)
        bytes += static_cast<char>(i * 7 + 3);
    // Different start values, so two calls that stored nothing could not pass as equal.
    uint32_t crcs[2] = {1, 2};
    std::string md5s[2], sha1s[2];
    for (int kind = 0; kind < 2; ++kind) {
        std::unique_ptr<SFile> stream = MakeStream(kind == 0, bytes, "digest.bin");
        // A position inside the data shows two things: the digest does not start here, and each
        // calculation puts the position back, as the next one and the final check rely on.
        stream->Seek(57);
        EXPECT_TRUE(stream->CalculateCRC32(crcs[kind])) << KindName(kind == 0);
        md5s[kind] = Str(stream->CalculateMD5());
        sha1s[kind] = Str(stream->CalculateSHA1());
        EXPECT_EQ(stream->GetPosition(), 57) << KindName(kind == 0) << ": position restored";
    }
    // The MD5 over all the bytes is the outside reference for the memory stream. The CRC and SHA-1
    // values are only compared between the two kinds.
    SMd5 md5;
    md5.Update(bytes.data(), bytes.size());
    unsigned char digest[16];
    md5.Final(digest);
    EXPECT_EQ(md5s[0], Str(DigestToHex(digest, 16)));
    EXPECT_EQ(crcs[0], crcs[1]);
    EXPECT_EQ(md5s[0], md5s[1]);
    EXPECT_EQ(sha1s[0], sha1s[1]);
}

// Goes through base class pointers, so memory and disk streams have to report a missing file or
// buffer in the same way: false for the CRC, an empty string for the others.
TEST(Digest, ClosedStreamsGiveFailure)
{
    SFileMem mem;
    SFilePath disk;
    SFile* streams[] = {&mem, &disk};
    for (SFile* stream : streams) {
        uint32_t crc = 5;
        EXPECT_FALSE(stream->CalculateCRC32(crc)) << KindName(stream->IsMemory());
        EXPECT_EQ(Str(stream->CalculateMD5()), "") << KindName(stream->IsMemory());
        EXPECT_EQ(Str(stream->CalculateSHA1()), "") << KindName(stream->IsMemory());
    }
    // An empty but open stream digests zero bytes.
    mem.New(0);
    // After New(0) the same object counts as open, so zero bytes are now a valid input: the CRC
    // call succeeds and replaces the 5 with 0.
    uint32_t crc = 5;
    EXPECT_TRUE(mem.CalculateCRC32(crc));
    EXPECT_EQ(crc, 0u);
    EXPECT_EQ(Str(mem.CalculateMD5()), "D41D8CD98F00B204E9800998ECF8427E");
}

TEST(Digest, StringForms)
{
    SString text("abc");
    uint32_t crc = 0;
    EXPECT_TRUE(text.CalculateCRC32(crc));
    EXPECT_EQ(crc, 0x352441C2u);
    EXPECT_EQ(Str(text.CalculateMD5()), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(Str(text.CalculateSHA1()), "A9993E364706816ABA3E25717850C26C9CD0D89D");

    // A string without a buffer fails like null text, while the string made from "" below has a
    // buffer and gives the digests of zero bytes.
    SString none;  // no buffer
    crc = 9;
    EXPECT_FALSE(none.CalculateCRC32(crc));
    EXPECT_EQ(crc, 9u);
    EXPECT_EQ(Str(none.CalculateMD5()), "");
    EXPECT_EQ(Str(none.CalculateSHA1()), "");

    SString empty("");
    EXPECT_TRUE(empty.CalculateCRC32(crc));
    EXPECT_EQ(crc, 0u);
    EXPECT_EQ(Str(empty.CalculateSHA1()), "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709");

    // Seven bytes are assigned, yet the digest is that of "abc": the string form stops at the
    // first NUL, unlike the stream form.
    SString withNul;
    withNul.Assign("abc\0def", 7);
    EXPECT_EQ(Str(withNul.CalculateMD5()), "900150983CD24FB0D6963F7D28E17F72");
}
