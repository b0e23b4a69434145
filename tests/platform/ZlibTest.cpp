// zlib is linked statically and round-trips a block in one call each way.
#include <gtest/gtest.h>
#include <zlib.h>

#include <vector>

// Packs a pattern that repeats every 251 bytes, which lets it shrink, then unpacks it; each size
// variable goes in as the buffer's capacity and comes back as the length actually written.
TEST(Zlib, OneCallRoundTrip)
{
    std::vector<unsigned char> raw(100000);
    for (size_t i = 0; i < raw.size(); ++i)
        raw[i] = static_cast<unsigned char>((i * 7) % 251);

    uLongf packedSize = compressBound(raw.size());
    std::vector<unsigned char> packed(packedSize);
    ASSERT_EQ(compress(packed.data(), &packedSize, raw.data(), raw.size()), Z_OK);
    EXPECT_LT(packedSize, raw.size());

    std::vector<unsigned char> back(raw.size());
    uLongf backSize = back.size();
    ASSERT_EQ(uncompress(back.data(), &backSize, packed.data(), packedSize), Z_OK);
    EXPECT_EQ(backSize, raw.size());
    EXPECT_EQ(back, raw);
}
