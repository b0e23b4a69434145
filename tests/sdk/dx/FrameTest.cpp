// The frame step: clock and key state through the frame, the free camera,
// a frame whose BeginScene fails, a window that is gone, and the lifetime of
// layers and entities whose hooks change the scene while it is walked.
#include <functional>
#include <string>
#include <vector>

#include "DxFixture.h"

TEST_F(DxTest, FailedBeginSceneSkipsDrawingButStepsClockAndKeys)
{
    SDx* engine = MakeEngine();
    ASSERT_NE(engine, nullptr);
    Step(engine);
    ASSERT_EQ(frame.frames, 1);
    double time = engine->GetTime();
    engine->OnInputMessage(WM_KEYDOWN, 'A', 0);
    EXPECT_TRUE(engine->IsKeyHit('A'));
    IDirect3DDevice9* device = engine->GetDevice();
    // The test holds a scene open: the frame's own BeginScene fails.
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    Step(engine, 0.01);
    EXPECT_EQ(frame.frames, 1) << "nothing drawn, nothing presented";
    EXPECT_NEAR(engine->GetTime() - time, 0.01, 1e-9);
    EXPECT_FALSE(engine->IsKeyHit('A'));
    EXPECT_TRUE(engine->IsKeyDown('A'));
    device->EndScene();
    Step(engine);
    EXPECT_EQ(frame.frames, 2);
}

TEST_F(DxTest, PausedFramesDrawWithoutTime)
{
    SDx* engine = MakeEngine();
    ASSERT_NE(engine, nullptr);
    Step(engine);
    engine->Pause();
    double time = engine->GetTime();
    Step(engine, 0.5);
    EXPECT_EQ(engine->GetFrameTime(), 0.0);
    EXPECT_EQ(engine->GetTime(), time);
    EXPECT_EQ(frame.frames, 2);
}

TEST_F(DxTest, KeyMessages)
{
    SDx* engine = MakeEngine();
    ASSERT_NE(engine, nullptr);
    Step(engine);
    EXPECT_TRUE(engine->OnInputMessage(WM_LBUTTONDOWN, 0, 0));
    EXPECT_TRUE(engine->IsKeyDown(VK_LBUTTON));
    EXPECT_EQ(engine->GetKeyTime(VK_LBUTTON), engine->GetTime());
    engine->OnInputMessage(WM_LBUTTONUP, 0, 0);
    EXPECT_FALSE(engine->IsKeyDown(VK_LBUTTON));
    EXPECT_TRUE(engine->IsKeyHit(VK_LBUTTON));
    engine->OnInputMessage(WM_LBUTTONDBLCLK, 0, 0);
    EXPECT_FALSE(engine->IsKeyDown(VK_LBUTTON));
    // Codes beyond the key table change nothing.
    EXPECT_TRUE(engine->OnInputMessage(WM_KEYDOWN, 0x10000, 0));
    EXPECT_TRUE(engine->OnInputMessage(WM_KEYDOWN, 256, 0));
    for (int key = 0; key < 256; ++key)
        EXPECT_FALSE(engine->IsKeyDown(key)) << key;
}

TEST_F(DxTest, FreeCameraMovesAndTurnsByKeys)
{
    SDx* engine = MakeEngine();
    ASSERT_NE(engine, nullptr);
    Step(engine);
    SDxCamera* camera = engine->GetCamera(-1);
    engine->EnableFreeCamera(true);
    engine->OnInputMessage(WM_KEYDOWN, VK_UP, 0);
    const int n = 7;
    for (int i = 0; i < n; ++i)
        Step(engine, 0.02);
    EXPECT_NEAR(camera->GetZ(), n * 0.02 * 500, 1e-3);
    engine->OnInputMessage(WM_KEYUP, VK_UP, 0);

    // Ctrl with Left: neither moves nor turns.
    D3DXVECTOR3 position = camera->GetPosition();
    D3DXVECTOR3 forward = camera->GetForward();
    engine->OnInputMessage(WM_KEYDOWN, VK_CONTROL, 0);
    engine->OnInputMessage(WM_KEYDOWN, VK_LEFT, 0);
    Step(engine, 0.02);
    EXPECT_EQ(camera->GetPosition(), position);
    EXPECT_EQ(camera->GetForward(), forward);
    // Ctrl with Up raises it.
    engine->OnInputMessage(WM_KEYDOWN, VK_UP, 0);
    Step(engine, 0.02);
    EXPECT_NEAR(camera->GetY(), 0.02 * 500, 1e-3);
    engine->OnInputMessage(WM_KEYUP, VK_UP, 0);
    engine->OnInputMessage(WM_KEYUP, VK_CONTROL, 0);

    // Left alone turns at 2 radians a second from the default orientation.
    Step(engine, 0.02);
    EXPECT_NEAR(camera->GetForward().x, std::sin(-0.04f), 1e-4);
    engine->OnInputMessage(WM_KEYUP, VK_LEFT, 0);
    // With Shift, 2000 units a second.
    engine->EnableFreeCamera(true);
    float z = camera->GetZ();
    engine->OnInputMessage(WM_KEYDOWN, VK_SHIFT, 0);
    engine->OnInputMessage(WM_KEYDOWN, VK_DOWN, 0);
    Step(engine, 0.01);
    EXPECT_NEAR(camera->GetZ() - z, -0.01 * 2000 * std::cos(0.04f), 1e-2);
}

TEST_F(DxTest, WindowGoneOnlySkipsFrames)
{
    SWnd* window = nullptr;
    SDx* engine = MakeEngine(640, 480, &window);
    ASSERT_NE(engine, nullptr);
    Step(engine);
    ASSERT_EQ(frame.frames, 1);
    window->Destroy();
    double time = engine->GetTime();
    for (int i = 0; i < 3; ++i)
        Step(engine);
    EXPECT_EQ(frame.frames, 1);
    EXPECT_EQ(engine->GetTime(), time);
    EXPECT_TRUE(engine->IsInitialised());
}

namespace {

// What died, in order, and whether anything died while its own hook ran.
struct Log {
    std::vector<std::string> deaths;
    const void* running = nullptr;
    int diedInHook = 0;
};
Log* g_log = nullptr;

struct Actor : SDxEntity {
    Actor(SDxLayer* layer, const char* name) : SDxEntity(layer), name(name) {}
    ~Actor() override
    {
        // Entities left at the end of a test die in its tear-down.
        if (!g_log)
            return;
        if (g_log->running == this)
            g_log->diedInHook++;
        g_log->deaths.push_back(name);
    }
    void Execute() override
    {
        executed++;
        if (!action)
            return;
        const void* outer = g_log->running;
        g_log->running = this;
        action(this);
        g_log->running = outer;
    }
    std::string name;
    int executed = 0;
    std::function<void(Actor*)> action;
};

struct ResettingEngine : SDx {
    int refreshes = 0;
    bool resetOnRefresh = false;
    void OnRefresh() override
    {
        refreshes++;
        if (resetOnRefresh)
            Reset();
    }
};

}  // namespace

TEST_F(DxTest, HookClearingTheSceneOutlivesItsHook)
{
    Log log;
    g_log = &log;
    SDx* engine = MakeEngine();
    ASSERT_NE(engine, nullptr);
    SDxLayer* first = engine->GetFirstLayer();
    Actor* a = new Actor(first, "a");
    Actor* b = new Actor(first, "b");
    Actor* inDefault = new Actor(engine->GetDefaultLayer(), "default");
    a->action = [engine](Actor*) { engine->ClearScene(true); };
    Step(engine);
    EXPECT_EQ(log.diedInHook, 0);
    EXPECT_EQ(b->executed, 0) << "the walk stops on a detached layer";
    EXPECT_EQ(inDefault->executed, 1);
    // The old default layer (with its entity) and the old first layer (with
    // a and b, the last first) are freed after the walk.
    EXPECT_EQ(log.deaths, (std::vector<std::string>{"b", "a", "default"}));
    EXPECT_EQ(engine->GetLayerCount(), 1);
    EXPECT_NE(engine->GetFirstLayer(), nullptr);
    EXPECT_EQ(engine->GetFirstLayer()->GetManager()->GetCount(), 0);
    EXPECT_EQ(engine->GetDefaultLayer()->GetManager()->GetCount(), 0);
    EXPECT_EQ(frame.frames, 1) << "a cleared scene still draws";
    Step(engine);
    EXPECT_EQ(frame.frames, 2);
    g_log = nullptr;
}

TEST_F(DxTest, HooksRemovingAndAddingEntities)
{
    Log log;
    g_log = &log;
    SDx* engine = MakeEngine();
    ASSERT_NE(engine, nullptr);
    SDxLayer* layer = engine->GetFirstLayer();
    Actor* self = new Actor(layer, "self");
    Actor* remover = new Actor(layer, "remover");
    Actor* next = new Actor(layer, "next");
    Actor* adder = new Actor(layer, "adder");
    self->action = [](Actor* me) { me->GetLayer()->DeleteEntity(me); };
    remover->action = [next](Actor* me) { me->GetLayer()->DeleteEntity(next); };
    adder->action = [](Actor* me) {
        if (me->executed > 1)
            return;
        new Actor(me->GetLayer(), "new");
        new Actor(me->GetLayer(), "new");
    };
    Step(engine);
    EXPECT_EQ(log.diedInHook, 0);
    EXPECT_EQ(log.deaths, (std::vector<std::string>{"self", "next"}));
    SDxManager* manager = layer->GetManager();
    ASSERT_EQ(manager->GetCount(), 4);
    EXPECT_EQ(manager->Get(0), remover);
    EXPECT_EQ(manager->Get(1), adder);
    // Both new entities were visited in the walk that made them.
    EXPECT_EQ(static_cast<Actor*>(manager->Get(2))->executed, 1);
    EXPECT_EQ(static_cast<Actor*>(manager->Get(3))->executed, 1);
    EXPECT_EQ(manager->GetCursor(), -1);
    // Outside a walk a removal deletes at once.
    EXPECT_TRUE(layer->DeleteEntity(adder));
    EXPECT_EQ(log.deaths.back(), "adder");
    EXPECT_FALSE(layer->DeleteEntity(nullptr));
    EXPECT_FALSE(engine->GetDefaultLayer()->DeleteEntity(remover));
    g_log = nullptr;
}

TEST_F(DxTest, ResetDuringTheFrame)
{
    Log log;
    g_log = &log;
    ResettingEngine* engine = MakeEngine<ResettingEngine>();
    ASSERT_NE(engine, nullptr);
    Actor* a = new Actor(engine->GetFirstLayer(), "a");
    new Actor(engine->GetFirstLayer(), "b");
    a->action = [engine](Actor*) { engine->Reset(); };
    Step(engine);
    EXPECT_EQ(log.diedInHook, 0);
    EXPECT_EQ(log.deaths, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(frame.frames, 0) << "a reset engine draws nothing";
    EXPECT_FALSE(engine->IsInitialised());
    EXPECT_EQ(engine->GetDefaultLayer(), nullptr);
    Step(engine);
    EXPECT_EQ(engine->refreshes, 1);

    // OnRefresh resetting the engine: the frame is not drawn.
    ResettingEngine* other = MakeEngine<ResettingEngine>();
    ASSERT_NE(other, nullptr);
    new Actor(other->GetFirstLayer(), "c");
    other->resetOnRefresh = true;
    Step(other);
    EXPECT_EQ(other->refreshes, 1);
    EXPECT_EQ(frame.frames, 0);
    EXPECT_EQ(log.deaths.back(), "c");
    EXPECT_FALSE(other->IsInitialised());
    g_log = nullptr;
}
