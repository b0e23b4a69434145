// Damaged picture bytes given to the texture loader: each load fails or
// gives a texture with sane sizes, and never crashes or hangs.
#include <cmath>
#include <string>

#include "ByteMutation.h"
#include "DxFixture.h"

TEST_F(DxTest, DamagedPicturesLoadOrFailCleanly)
{
    SDx* engine = MakeEngine();
    ASSERT_NE(engine, nullptr);
    std::vector<char> bmp = MakeBmp(16, 8, 0x123456);
    const std::string valid(bmp.data(), bmp.size());
    int loaded = 0;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        MutationRandom random(seed);
        std::string damaged = MutateBytes(valid, random);
        SFileMem file;
        file.WriteBytes(damaged.data(), int(damaged.size()));
        file.Begin();
        SDxTexture* texture = engine->LoadTexture(&file, -1, "damaged");
        if (!texture)
            continue;
        loaded++;
        EXPECT_GT(texture->GetWidth(), 0) << "seed " << seed;
        EXPECT_GT(texture->GetHeight(), 0) << "seed " << seed;
        EXPECT_TRUE(std::isfinite(texture->GetImageRatio())) << "seed " << seed;
        EXPECT_TRUE(engine->RemoveTexture(texture));
    }
    EXPECT_EQ(engine->GetTextureCount(), 0);
    // Most single damages leave a readable picture.
    EXPECT_GT(loaded, 0);
}
