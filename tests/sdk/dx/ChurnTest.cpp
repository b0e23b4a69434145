// Many sprites, texts and particle systems made and removed in a seeded
// order while frames are drawn: the lists and the removal notifications
// agree at every frame, and the memory comes back after Reset.
#include "OverlayFixture.h"

#include <psapi.h>

#include <cstdlib>

#include "SDxParticle.h"
#include "SDxSprite.h"
#include "SDxText.h"

namespace {

// Runs one random make-and-remove routine on two engines, a short round to warm up and a long one
// to measure. Churn keeps its own vectors of live objects beside the engine's lists, and
// CountingEngine counts the removal callbacks, so every frame can compare the separate tallies.
// Churn needs a fresh engine, because the callback counts are compared with what that one call
// made. The choices come from rand(), seeded once, so changing the first round also changes the
// order of the second.
class CountingEngine : public SDx {
public:
    void OnParticleRemoved(SDxParticle*) override { particles++; }
    void OnSpriteRemoved(SDxSprite*) override { sprites++; }
    void OnTextRemoved(SDxText*) override { texts++; }
    int particles = 0, sprites = 0, texts = 0;
};

// The committed private memory (Wine reports it as the page-file usage).
size_t PrivateBytes()
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof(counters);
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters)))
        return 0;
    return counters.PagefileUsage;
}

// Moves the last item into the freed slot, so the order of live is not kept: taking index 1 of A,
// B, C, D answers B and leaves A, D, C. live must not be empty, or the modulo divides by zero.
template <typename T>
T* TakeRandom(std::vector<T*>& live)
{
    size_t at = size_t(rand()) % live.size();
    T* item = live[at];
    live[at] = live.back();
    live.pop_back();
    return item;
}

struct Totals {
    int sprites = 0, texts = 0, particles = 0;
};

// One churn: 2,000 sprites, 200 texts and 50 particle systems made and
// removed over the frames; answers what was made.
Totals Churn(DxTest* test, CountingEngine* engine, int frames, void (*step)(DxTest*, SDx*))
{
    SDxLayer* layer = engine->GetFirstLayer();
    SDxTexture* red = LoadColorTexture(*engine, 0xFF0000);
    std::vector<SDxSprite*> sprites;
    std::vector<SDxText*> texts;
    std::vector<SDxParticlePoint*> particles;
    Totals made;
    for (int f = 0; f < frames; ++f) {
        // Four a frame reach the cap in exactly 500 frames; two texts in every five frames and one
        // particle system in every ten reach 200 and 50 there too.
        for (int i = 0; i < 4 && made.sprites < 2000; ++i) {
            SDxSprite* sprite = layer->NewSprite(red, 1, 1, -1, 0, nullptr);
            sprite->SetSize(float(rand() % 20 + 1), -1);
            sprite->SetPosition(float(rand() % 100), float(rand() % 100));
            sprites.push_back(sprite);
            made.sprites++;
        }
        if ((f % 5 == 0 || f % 5 == 2) && made.texts < 200) {
            SDxText* text = layer->NewText("Arial", 4, 0, true, SDxText::kCentredLine);
            EXPECT_NE(text, nullptr);
            if (text) {
                text->SetText("churn");
                texts.push_back(text);
                made.texts++;
            }
        }
        if (f % 10 == 0 && made.particles < 50) {
            SDxParticlePoint* system = layer->NewParticle(red, 2, 20);
            system->size = 0.02f;
            system->Start(nullptr, -1);
            particles.push_back(system);
            made.particles++;
        }
        // Draws 0 to 8 removals, on average the four made per frame, so the live set wanders
        // instead of growing steadily.
        for (int n = rand() % 9; n > 0 && !sprites.empty(); --n)
            EXPECT_TRUE(layer->RemoveSprite(TakeRandom(sprites)));
        if (rand() % 5 < 2 && !texts.empty()) {
            EXPECT_TRUE(engine->RemoveText(TakeRandom(texts)));
        }
        if (rand() % 10 == 0 && !particles.empty()) {
            EXPECT_TRUE(engine->RemoveParticle(TakeRandom(particles)));
        }
        step(test, engine);
        EXPECT_EQ(layer->GetSprites().GetCount(), int(sprites.size()));
        EXPECT_EQ(layer->GetTexts().GetCount(), int(texts.size()));
        EXPECT_EQ(engine->GetParticleCount(), int(particles.size()));
        // Removed plus still live must equal made, so a lost or doubled callback shows in the
        // frame where it happens.
        EXPECT_EQ(engine->sprites + int(sprites.size()), made.sprites);
        EXPECT_EQ(engine->texts + int(texts.size()), made.texts);
        EXPECT_EQ(engine->particles + int(particles.size()), made.particles);
        if (testing::Test::HasFailure())
            break;
    }
    // Empties what is left, also after an early break. Texts and particle systems go through the
    // layer here but through the engine in the loop, so both routes are used.
    while (!sprites.empty())
        layer->RemoveSprite(TakeRandom(sprites));
    while (!texts.empty())
        layer->RemoveText(TakeRandom(texts));
    while (!particles.empty())
        layer->RemoveParticle(TakeRandom(particles));
    return made;
}

class ChurnTest : public DxTest {
public:
    // Static so that it fits Churn's plain function pointer; the downcast holds because the test
    // passes itself, and its class derives from ChurnTest.
    static void StepFrame(DxTest* test, SDx* engine) { static_cast<ChurnTest*>(test)->Step(engine, 0.02); }
};

}  // namespace

TEST_F(ChurnTest, SpritesTextsAndParticlesComeAndGo)
{
    srand(2026);
    // A first round lets every cache and pool reach its working size.
    CountingEngine* warm = MakeEngine<CountingEngine>(320, 240);
    ASSERT_NE(warm, nullptr);
    Churn(this, warm, 60, StepFrame);
    warm->Reset();
    size_t before = PrivateBytes();
    ASSERT_GT(before, 0u);

    CountingEngine* engine = MakeEngine<CountingEngine>(320, 240);
    ASSERT_NE(engine, nullptr);
    // Fewer than 500 frames would miss the totals expected below.
    Totals made = Churn(this, engine, 500, StepFrame);
    EXPECT_EQ(made.sprites, 2000);
    EXPECT_EQ(made.texts, 200);
    EXPECT_EQ(made.particles, 50);
    EXPECT_EQ(engine->sprites, 2000);
    EXPECT_EQ(engine->texts, 200);
    EXPECT_EQ(engine->particles, 50);
    EXPECT_GT(frame.frames, 500);
    engine->Reset();
    size_t after = PrivateBytes();
    EXPECT_LT(double(after), double(before) * 1.1) << before << " -> " << after;
}
