// The Direct3D classes as a script uses them, in both engine builds: the
// fixture program makes a device on a dialog of its own and drives cameras,
// textures, sprites and texts; the test steps frames through runtimedx's
// frame step and reads the engine objects behind the script objects.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "BuiltinClasses.h"
#if MIVOKA_DIAGNOSTIC
#include "PBug.h"
#endif
#include "DxClasses.h"
#include "DxSceneStep.h"
#include "DxTypeCodes.h"
#include "MeshFixtures.h"
#include "PObjDx.h"
#include "PObjDxEntity.h"
#include "PObjDxParticle.h"
#include "PObjDxState.h"
#include "PObjDxSprite.h"
#include "PObjDxText.h"
#include "PObjDxTrigger.h"
#include "PLiveObjects.h"
#include "ProgramTestSupport.h"
#include "RuntimeClasses.h"
#include "PObjectDefinition.h"
#include "SDxLayer.h"
#include "SDxParticle.h"
#include "SDxShape.h"
#include "SDxSprite.h"
#include "SDxText.h"
#include "SDxTexture.h"
#include "SDxTrigger.h"
#include "SResource.h"
#include "SdkStartup.h"

using namespace scripthost;

namespace {

class DxClassSet : public ::testing::Environment {
public:
    void SetUp() override
    {
        RegisterRuntimeClasses();
        RegisterDirect3DClasses();
    }
};

::testing::Environment* const kDxClassSet = ::testing::AddGlobalTestEnvironment(new DxClassSet);

// A 24-bit picture of width by height pixels.
std::string WriteBitmap(const std::string& path, int width, int height)
{
    int stride = (width * 3 + 3) & ~3;
    int pixels = stride * height;
    std::vector<unsigned char> file(54 + pixels, 0);
    auto put32 = [&](int at, uint32_t value) {
        for (int i = 0; i < 4; i++)
            file[at + i] = (unsigned char)(value >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, (uint32_t)file.size());
    put32(10, 54);
    put32(14, 40);
    put32(18, (uint32_t)width);
    put32(22, (uint32_t)height);
    file[26] = 1;
    file[28] = 24;
    put32(34, (uint32_t)pixels);
    for (int i = 0; i < pixels; i++)
        file[54 + i] = (unsigned char)(i * 7);
    FILE* out = fopen(path.c_str(), "wb");
    if (!out)
        return "";
    fwrite(file.data(), 1, file.size(), out);
    fclose(out);
    return path;
}

int PackSize(int width, int height)
{
    return (width << 16) | height;
}

int RegistryInt(const char* key, const char* name)
{
    DWORD value = 0, size = sizeof value;
    if (RegGetValueA(HKEY_CURRENT_USER, key, name, RRF_RT_REG_DWORD, nullptr, &value, &size) != ERROR_SUCCESS)
        return -1;
    return (int)value;
}

class DxProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
        ASSERT_TRUE(host.Load(testpaths::DataDir() + "programs\\scene")) << host.Errors();
        ASSERT_TRUE(host.Start()) << host.Errors();
        SValue opened;
        ASSERT_TRUE(host.Call("Open", {}, &opened)) << host.Errors();
        ASSERT_EQ(1, opened.GetInteger());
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

    int64_t RunInt(const char* function, std::initializer_list<SValue> args = {})
    {
        SValue got;
        EXPECT_TRUE(host.Call(function, args, &got)) << function << ": " << host.Errors();
        return got.GetInteger();
    }

    template <class T>
    T* Object(const char* member)
    {
        return reinterpret_cast<T*>((intptr_t)host.Member(member).GetInteger());
    }

    void StepFrames(int count)
    {
        for (int i = 0; i < count; i++)
            AdvanceDxScenes(&host.App());
    }

    std::string Picture()
    {
        return WriteBitmap(testpaths::TempDir() + "picture.bmp", 100, 50);
    }

    ScriptHost host;
};

TEST_F(DxProgramTest, RegistersTheDirect3DClassesAfterTheRuntimeSet)
{
    const char* names[] = {"Dx", "DxCamera", "DxEntity", "DxBlob", "DxTexture",
                           "DxSprite", "DxText", "DxParticle", "DxTrigger", "DxState"};
    // The built-in classes, then the program's own.
    ASSERT_EQ(105, host.App().GetDefinitionCount());
    EXPECT_STREQ("Application", host.App().GetDefinition(104)->GetName().GetBuffer());
    for (int i = 0; i < 10; i++) {
        PObjectDefinition* cls = host.App().GetDefinition(94 + i);
        EXPECT_STREQ(names[i], cls->GetName().GetBuffer());
        EXPECT_EQ(CATEGORY_DIRECT3D, cls->GetCategory());
        EXPECT_EQ(i == 0 || i == 9, cls->IsCreatable()) << names[i];
    }
    EXPECT_EQ(94, host.App().IndexOfName("Dx"));
    PObjectDefinition* dx = host.App().GetDefinition(94);
    EXPECT_EQ(0x02334458, dx->FindConstant("ID")->GetInteger());
    EXPECT_EQ(2, dx->FindConstant("COLLISION_PLATFORM")->GetInteger());
}

TEST_F(DxProgramTest, InitialisesOnTheDialogWindow)
{
    std::string init = Run("Init");
#if MIVOKA_DIAGNOSTIC
    // Without check options a second Initialize answers false as well.
#endif
    EXPECT_EQ("0110 1000", init);
    PObjDx* dx = Object<PObjDx>("dx");
    ASSERT_NE(nullptr, dx);
    ASSERT_TRUE(dx->IsInitialised());
    // Width and height 0: the client size of the dialog's window.
    RECT client;
    GetClientRect(dx->GetEngine()->GetWindow(), &client);
    EXPECT_EQ(client.right, dx->GetEngine()->GetBufferWidth());
    EXPECT_EQ(client.bottom, dx->GetEngine()->GetBufferHeight());
    EXPECT_EQ(1, dx->GetMadeCount());
    EXPECT_EQ(1, host.App().GetDxObjectCount());
    EXPECT_EQ("0,0,0,0,0,0", Run("BadInitialize"));
    EXPECT_EQ("00000", Run("Uninitialised"));
    EXPECT_EQ(1, host.App().GetDxObjectCount());
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

TEST_F(DxProgramTest, FramesFireOnRefreshAndAdvanceTheClock)
{
    Run("Init");
    StepFrames(5);
    EXPECT_EQ(5, RunInt("Refreshes"));
    PObjDx* dx = Object<PObjDx>("dx");
    double time = dx->GetEngine()->GetTime();
    EXPECT_GT(time, 0.0);
    EXPECT_LE(time, 5 * 0.035 + 1e-9);
    EXPECT_EQ("10 0 1000 250 10", Run("Settings"));
}

TEST_F(DxProgramTest, CamerasKeepTheirLinks)
{
    Run("Init");
    EXPECT_EQ("7 1.25 2 3 900 1,2,3 523 2007 01 17", Run("Cameras"));
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

TEST_F(DxProgramTest, TexturesSpritesAndTexts)
{
    Run("Init");
    std::string picture = Picture();
    ASSERT_FALSE(picture.empty());
    std::string missing = testpaths::TempDir() + "no-such-picture.bmp";
    EXPECT_EQ("100 50 2 1 0100 1100 0128 1 2", Run("Textures", {Text(picture.c_str()), Text(missing.c_str())}));
    EXPECT_EQ("50 50 100 255 0 001 50,25 10,50 10,25 1001 01", Run("Sprites"));
    PObjDxSprite* sprite = Object<PObjDxSprite>("spr");
    ASSERT_NE(nullptr, sprite);
    EXPECT_EQ(host.Member("tex").GetInteger(), (int64_t)sprite->GetSprite()->GetTexture()->GetLinkWord());
    EXPECT_EQ("1 255,255,255,255 1 255,0,0,0 11 Arial 5 0 Hello [] 2550 0 0", Run("Texts"));
    PObjDxText* text = Object<PObjDxText>("txt");
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(1u, text->GetAlignBits());
    EXPECT_EQ(1, text->GetText()->GetAlign());
    StepFrames(2);
    PObjDx* dx = Object<PObjDx>("dx");
    int made = dx->GetMadeCount();
    EXPECT_EQ("000 1", Run("Removals"));
    EXPECT_EQ(made - 3, dx->GetMadeCount());
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

TEST_F(DxProgramTest, ParticleSystems)
{
    Run("Init");
    Run("Textures", {Text(Picture().c_str()), Text("Z:\\none.bmp")});
    EXPECT_EQ("2.5 12.5 0.25 1 1 255,255,0,0 128,0,0,255 0 011230 9 0 0", Run("Particles"));
    PObjDx* dx = Object<PObjDx>("dx");
    PObjDxParticle* particle = Object<PObjDxParticle>("part");
    ASSERT_NE(nullptr, particle);
    EXPECT_EQ(nullptr, particle->GetParticle()->GetTexture());
    StepFrames(2);
    int made = dx->GetMadeCount();
    EXPECT_EQ("00", Run("RemoveParticles"));
    EXPECT_EQ(made - 1, dx->GetMadeCount());
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

TEST_F(DxProgramTest, BlobsStandInTheScene)
{
    Run("Init");
    Run("Textures", {Text(Picture().c_str()), Text("Z:\\none.bmp")});
    EXPECT_EQ("101 80 1 01100 0,2 3 123 0", Run("Blobs"));
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

// The settings dialog answered by a user thread: a button, or Escape.
void AnswerSettings(int buttonId)
{
    HWND window = nullptr;
    for (int i = 0; i < 200 && !window; i++) {
        window = FindWindowA(nullptr, "Scene Settings");
        if (!window || !IsWindowVisible(window)) {
            window = nullptr;
            Sleep(25);
        }
    }
    if (!window)
        return;
    if (buttonId)
        PostMessageA(window, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED), (LPARAM)GetDlgItem(window, buttonId));
    else
        PostMessageA(GetDlgItem(window, 1004), WM_KEYDOWN, VK_ESCAPE, 0);
}

TEST_F(DxProgramTest, InitializeByUserTakesTheDialogsChoice)
{
    const char* key = "MivokaTests\\DxInitialize";
    std::thread windowed(AnswerSettings, 1001);
    EXPECT_EQ("11", Run("AskUser", {Text(key)}));
    windowed.join();
    EXPECT_EQ(PackSize(1024, 576), RegistryInt("Software\\MivokaTests\\DxInitialize", "DxResWindow"));
    std::thread cancelled(AnswerSettings, 0);
    EXPECT_EQ("00", Run("AskUser", {Text("")}));
    cancelled.join();
    RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\MivokaTests\\DxInitialize");
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

TEST_F(DxProgramTest, ResolutionsAreAppended)
{
    Run("Init");
    // Xvfb's adapter offers one mode.
    EXPECT_EQ("1 2 7 1280x1024", Run("Resolutions"));
}

TEST_F(DxProgramTest, ResetLeavesTheNewDefaultCamera)
{
    Run("Init");
    Run("Textures", {Text(Picture().c_str()), Text("Z:\\none.bmp")});
    Run("Sprites");
    PObjDx* dx = Object<PObjDx>("dx");
    EXPECT_GT(dx->GetMadeCount(), 3);
    EXPECT_EQ(1, RunInt("ResetScene"));
    EXPECT_EQ(1, dx->GetMadeCount());
    StepFrames(2);
    EXPECT_EQ(0, RunInt("Uninit"));
    EXPECT_EQ(0, dx->GetMadeCount());
    EXPECT_EQ(0, host.App().GetDxObjectCount());
    StepFrames(1);
}

// Each hazard lets go of the engine (or clears the scene) inside OnRefresh.
TEST_F(DxProgramTest, OnRefreshMayDropTheEngine)
{
    for (int hazard = 1; hazard <= 3; hazard++) {
        SCOPED_TRACE(hazard);
        Run("Init");
        Run("Textures", {Text(Picture().c_str()), Text("Z:\\none.bmp")});
        Run("Sprites");
        RunInt("SetHazard", {Int(hazard)});
        StepFrames(3);
        RunInt("SetHazard", {Int(0)});
        if (hazard == 3) {
            PObjDx* dx = Object<PObjDx>("dx");
            ASSERT_NE(nullptr, dx);
            EXPECT_TRUE(dx->IsInitialised());
            EXPECT_EQ(1, dx->GetMadeCount());
            RunInt("Uninit");
        }
        EXPECT_EQ(0, host.App().GetDxObjectCount());
        StepFrames(1);
    }
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

TEST_F(DxProgramTest, CyclesLeaveNoWindowObjects)
{
    Run("Init");
    RunInt("Uninit");
    HANDLE process = GetCurrentProcess();
    DWORD gdi = GetGuiResources(process, GR_GDIOBJECTS);
    DWORD user = GetGuiResources(process, GR_USEROBJECTS);
    for (int i = 0; i < 200; i++) {
        Run("Init");
        RunInt("Uninit");
    }
    EXPECT_EQ(gdi, GetGuiResources(process, GR_GDIOBJECTS));
    EXPECT_EQ(user, GetGuiResources(process, GR_USEROBJECTS));
}

TEST_F(DxProgramTest, EntitiesCarryAShapeOrAMesh)
{
    Run("Init");
    Run("Textures", {Text(Picture().c_str()), Text("Z:\\none.bmp")});
    EXPECT_EQ("20100 0000 1 12 -1,-1,1,1 9,-1,11,1 10,15 7 011", Run("Entities"));
    PObjDxEntity* entity = Object<PObjDxEntity>("ent");
    ASSERT_NE(nullptr, entity);
    ASSERT_NE(nullptr, entity->GetShape());
    EXPECT_EQ((intptr_t)entity, entity->GetReference()->GetLinkWord());
    EXPECT_EQ((intptr_t)entity, entity->GetEntity()->GetUserData());
    EXPECT_EQ("13 12-1 100 1-1 100 12 12 000 1111 0", Run("Polygons"));
    // SetPolygonUV wrote the polygon made last, index 11 once the first
    // one was removed.
    SDxPoly* changed = entity->GetShape()->GetPolygon(11);
    ASSERT_NE(nullptr, changed);
    EXPECT_EQ(0.5f, changed->uv.uv[1].x);
    StepFrames(2);
    PObjDx* dx = Object<PObjDx>("dx");
    int made = dx->GetMadeCount();
    EXPECT_EQ("010", Run("RemoveEntities"));
    EXPECT_EQ(made - 2, dx->GetMadeCount());
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

TEST_F(DxProgramTest, PolygonWithoutCoordinatesHasZeroUV)
{
    Run("Init");
    Run("Textures", {Text(Picture().c_str()), Text("Z:\\none.bmp")});
    Run("Entities");
    EXPECT_EQ(13, RunInt("BarePolygon"));
    PObjDxEntity* entity = Object<PObjDxEntity>("ent");
    ASSERT_NE(nullptr, entity);
    SDxShape* shape = entity->GetShape();
    ASSERT_NE(nullptr, shape);
    SDxPoly* poly = shape->GetPolygon(12);
    ASSERT_NE(nullptr, poly);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(0.0f, poly->uv.uv[i].x) << i;
        EXPECT_EQ(0.0f, poly->uv.uv[i].y) << i;
    }
    EXPECT_EQ(1.0f, poly->triangle.p[1].x);
}

TEST_F(DxProgramTest, StatesFireEnterExitAndExecute)
{
    Run("Init");
    EXPECT_EQ("N1 N1O1N1 N1O1N1O1 none N1O1N1O1", Run("StateChanges"));
    Run("ShareState");
    StepFrames(1);
    // One state current on two entities: each runs once a frame, in
    // creation order.
    EXPECT_EQ("X1X2", Run("Events"));
    StepFrames(2);
    EXPECT_EQ("X1X2X1X2X1X2", Run("Events"));
    // A deleted state leaves its entities without a state.
    EXPECT_EQ(4, RunInt("DeleteState"));
    PObjDxEntity* entity = Object<PObjDxEntity>("ent");
    ASSERT_NE(nullptr, entity);
    EXPECT_EQ(nullptr, entity->GetState());
    StepFrames(2);
    EXPECT_EQ("X1X2X1X2X1X2", Run("Events"));
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

// Scripts cannot delete a DxEntity (the engine made it); its deletion by
// other means before the engine entity's leaves the entity firing nothing.
TEST_F(DxProgramTest, DeletedEntityObjectFiresNothing)
{
    Run("Init");
    Run("ShareState");
    PObjDxEntity* entity = Object<PObjDxEntity>("ent");
    ASSERT_NE(nullptr, entity);
    PObjDxEntity::_PEntity* engineEntity = entity->GetEntity();
    SDxObject* reference = entity->GetReference();
    PObject::DeleteObject(entity, true);
    EXPECT_EQ(0, engineEntity->GetUserData());
    EXPECT_EQ(0, reference->GetLinkWord());
    StepFrames(2);
    EXPECT_EQ("X2X2", Run("Events"));
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

// Each hazard changes the scene from inside OnExecute.
TEST_F(DxProgramTest, OnExecuteMayChangeTheScene)
{
    const char* logs[] = {"", "X1", "X1", "X1X2", "X1O1N1X2O2N2X1O1N1X2O2N2", "X1"};
    for (int hazard = 1; hazard <= 5; hazard++) {
        SCOPED_TRACE(hazard);
        Run("Init");
        Run("ShareState");
        RunInt("SetEntityHazard", {Int(hazard)});
        StepFrames(2);
        RunInt("SetEntityHazard", {Int(0)});
        EXPECT_EQ(logs[hazard], Run("Events"));
        StepFrames(1);
        RunInt("Uninit");
        EXPECT_EQ(0, host.App().GetDxObjectCount());
    }
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

// A delete of the Dx from inside the walk acts at once: the walk stops
// before the second entity, and the object goes when the frame ends.
TEST_F(DxProgramTest, DeletingTheDxInOnExecuteStopsTheFrame)
{
    Run("Init");
    Run("ShareState");
    RunInt("SetEntityHazard", {Int(10)});
    StepFrames(2);
    RunInt("SetEntityHazard", {Int(0)});
    EXPECT_EQ("X1", Run("Events"));
    EXPECT_EQ(0, host.App().GetDxObjectCount());
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

TEST_F(DxProgramTest, RemovingTheEntityInOnExit)
{
    Run("Init");
    EXPECT_EQ("N1O1 1", Run("ExitRemoves"));
    StepFrames(1);
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

// Each hazard lets go of the entity whose ToState is running, from the new
// state's OnEnter: the entity's object outlives the member's return to the
// interpreter, which still reads its receiver.
TEST_F(DxProgramTest, OnEnterMayLetGoOfTheEntity)
{
    for (int hazard = 1; hazard <= 4; hazard++) {
        SCOPED_TRACE(hazard);
        Run("Init");
        EXPECT_EQ("N1", Run("EnterRemoves", {Int(hazard)}));
        if (hazard == 4) {
            EXPECT_EQ(0, host.App().GetDxObjectCount());
            continue;
        }
        PObjDx* dx = Object<PObjDx>("dx");
        ASSERT_NE(nullptr, dx);
        // The other entity is left by a removal, nothing but the camera by a
        // reset, nothing at all by an uninitialisation.
        const int made[] = {0, 2, 1, 0};
        EXPECT_EQ(made[hazard], dx->GetMadeCount());
        EXPECT_EQ(hazard != 3, dx->IsInitialised());
        StepFrames(2);
        RunInt("Uninit");
    }
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

// The interpreter still reads its receiver when a member returns: the
// entity that its new state's OnEnter let go of stays until the call's end
// (the interpreter's AfterCall), and goes then.
TEST_F(DxProgramTest, ToStateKeepsItsEntityUntilTheCallIsOver)
{
    Run("Init");
    Run("MakeStates");
    RunInt("SetEnterHazard", {Int(1)});
    PObjDxEntity* entity = Object<PObjDxEntity>("ent");
    PObjDxState* state = Object<PObjDxState>("st");
    ASSERT_NE(nullptr, entity);
    ASSERT_NE(nullptr, state);
    auto alive = [this](PObject* object) {
#if MIVOKA_DIAGNOSTIC
        return host.App().IsObjectAlive(object);
#else
        return PLiveObjects::Contains(object);
#endif
    };
    // What the member does, the interpreter's part after it following.
    entity->ToState(state);
    EXPECT_TRUE(alive(entity));
    EXPECT_EQ(nullptr, entity->GetEntity());
    PObject::AfterCall(entity);
    EXPECT_FALSE(alive(entity));
    // The state keeps no pointer to it.
    EXPECT_EQ(0, state->GetEntityCount());
    RunInt("SetEnterHazard", {Int(0)});
    EXPECT_EQ("N1", Run("Events"));
    EXPECT_EQ(1, Object<PObjDx>("dx")->GetEntityCount());
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

// A reset inside the entity walk deletes the scene's script objects at
// once, while the engine removes their entities only when the walk has
// ended: the objects made meanwhile (likely at the addresses just freed)
// must not be taken for the old ones. The same after a new engine, and
// after two (the engine made and let go of inside the frame goes at once,
// the one whose frame runs when the frame ends).
TEST_F(DxProgramTest, ObjectsMadeAfterAResetInTheWalkStay)
{
    for (int hazard : {7, 8, 9}) {
        SCOPED_TRACE(hazard);
        Run("Init");
        Run("ShareState");
        RunInt("SetEntityHazard", {Int(hazard)});
        StepFrames(1);
        RunInt("SetEntityHazard", {Int(0)});
        PObjDx* dx = Object<PObjDx>("dx");
        ASSERT_NE(nullptr, dx);
        // The new default camera and the two new entities.
        EXPECT_EQ(3, dx->GetMadeCount());
        EXPECT_EQ("2 56 0", Run("FreshScene"));
        for (const char* name : {"fresh", "fresh2"}) {
            PObjDxEntity* entity = Object<PObjDxEntity>(name);
            ASSERT_NE(nullptr, entity) << name;
            ASSERT_NE(nullptr, entity->GetEntity()) << name;
            EXPECT_EQ((intptr_t)entity, entity->GetEntity()->GetUserData()) << name;
            EXPECT_EQ((intptr_t)entity, entity->GetReference()->GetLinkWord()) << name;
        }
        StepFrames(2);
        EXPECT_EQ("X1N6X6X6", Run("Events"));
        EXPECT_EQ("2 56 0", Run("FreshScene"));
        RunInt("Uninit");
    }
    EXPECT_EQ(0, host.App().GetDxObjectCount());
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

// A sprite that a Reset or RemoveSprite deleted, called through the variable
// that still holds it: the program stops at that call, no later line runs,
// and the stop names the class and member the call was made on.
TEST_F(DxProgramTest, ACallOnASpriteLetGoOfStopsTheProgram)
{
    const char* cases[] = {"StaleAfterReset", "StaleAfterRemove"};
    for (const char* function : cases) {
        ScriptHost run;
        ASSERT_TRUE(run.Load(testpaths::DataDir() + "programs\\scene")) << run.Errors();
        ASSERT_TRUE(run.Start()) << run.Errors();
        SValue got;
        ASSERT_TRUE(run.Call("Open", {}, &got));
        ASSERT_TRUE(run.Call("Init", {}, &got));
        ASSERT_TRUE(run.Call("Textures", {Text(Picture().c_str()), Text("Z:\\none.bmp")}, &got));
        EXPECT_FALSE(run.Call(function, {}, &got)) << function;
        EXPECT_FALSE(run.App().IsRunning()) << function;
        SString events = run.Member("events").GetString();
        EXPECT_NE("after the call", std::string(events.GetBuffer() ? events.GetBuffer() : "")) << function;
        EXPECT_EQ(3010, run.App().GetStopCode()) << function;
        EXPECT_STREQ("The program stopped: DxSprite.SetPosition was called on an object that no longer exists.",
                     run.App().GetStopText().GetBuffer())
            << function;
#if MIVOKA_DIAGNOSTIC
        ASSERT_EQ(1, run.ErrorCount()) << function << ": " << run.Errors();
        const PBug* bug = run.App().GetBugList().Get(0);
        EXPECT_EQ(3010, bug->Code) << function;
        EXPECT_GT(bug->Line, 0) << function;
        EXPECT_STREQ("DxSprite", bug->TargetClass.GetBuffer()) << function;
        EXPECT_STREQ("SetPosition", bug->TargetMember.GetBuffer()) << function;
#endif
        run.Stop();
    }
}

TEST_F(DxProgramTest, MeshEntityLoadsABinaryResource)
{
    std::string folder = testpaths::TempDir() + "dxresources\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    CreateDirectoryA((folder + "binary").c_str(), nullptr);
    std::string bytes = meshtest::MakePackage(meshtest::MakeTubeX(200), {});
    FILE* out = fopen((folder + "binary\\tube.pak").c_str(), "wb");
    ASSERT_NE(nullptr, out);
    ASSERT_EQ(bytes.size(), fwrite(bytes.data(), 1, bytes.size(), out));
    fclose(out);
    SResource package;
    package.SetFolder(folder.c_str());
    ASSERT_TRUE(package.AddEntry("binary\\tube.pak"));
    ASSERT_TRUE(host.Stop());
    ASSERT_TRUE(host.Start(&package)) << host.Errors();
    SValue opened;
    ASSERT_TRUE(host.Call("Open", {}, &opened)) << host.Errors();
    Run("Init");
    EXPECT_EQ("1 200 00", Run("MeshResources", {Text("tube.pak")}));
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

TEST_F(DxProgramTest, TriggerMembersOnAnEngineTrigger)
{
    Run("Init");
    PObjDx* dx = Object<PObjDx>("dx");
    ASSERT_NE(nullptr, dx);
    SDxTrigger* trigger = new SDxTrigger(dx->GetEngine()->GetFirstLayer());
    PObjectDefinition* cls = host.App().FindDefinitionByTypeCode(TYPE_DXTRIGGER);
    ASSERT_NE(nullptr, cls);
    PObjDxTrigger* object = static_cast<PObjDxTrigger*>(cls->Instantiate());
    ASSERT_NE(nullptr, object);
    object->Link(trigger);
    EXPECT_EQ("1010 gate01 10 1234 100", Run("Triggers", {scripthost::Object(object)}));
    ASSERT_NE(nullptr, trigger->GetLabel());
    EXPECT_TRUE(trigger->HasBoundingLines());
    PObject::DeleteObject(object, true);
    delete trigger;
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

#if MIVOKA_DIAGNOSTIC
struct CheckCase {
    int options;
    const char* function;
    int code;   // 0: the call succeeds and records nothing
};

TEST_F(DxProgramTest, DiagnosticChecksRecordTheirCodes)
{
    const CheckCase cases[] = {
        {1, "TimeOfSpare", 3013},
        {1, "SecondInitialize", 3014},
        {2, "NullDialog", 3002},
        {2, "WindowlessDialog", 3013},
        {2, "NullVector", 3002},
        {4, "ClosedFile", 3022},
        {8, "MissingResource", 3021},
        {8, "MeshMissingResource", 3021},
        // Every other bit on: the missing resource is no failure.
        {7, "MeshMissingResource", 0},
        {2, "BadPolygonIndex", 3016},
        {2, "MoveWithoutDirection", 3002},
    };
    // A failed check stops the program: one program per case.
    for (const CheckCase& c : cases) {
        ScriptHost checked;
        ASSERT_TRUE(checked.Load(testpaths::DataDir() + "programs\\scene")) << checked.Errors();
        ASSERT_TRUE(checked.Start()) << checked.Errors();
        SValue got;
        ASSERT_TRUE(checked.Call("Open", {}, &got));
        ASSERT_TRUE(checked.Call("Init", {}, &got));
        checked.SetOptions(c.options);
        EXPECT_EQ(c.code == 0, checked.Call(c.function, {}, &got)) << c.function;
        ASSERT_EQ(c.code == 0 ? 0 : 1, checked.ErrorCount()) << c.function;
        if (c.code) {
            EXPECT_EQ(c.code, checked.ErrorCode(0)) << c.function;
        }
        checked.Stop();
    }
}
#else
TEST_F(DxProgramTest, ReleaseBuildRecordsNothing)
{
    Run("Init");
    const char* calls[] = {"TimeOfSpare", "SecondInitialize", "NullDialog", "WindowlessDialog",
                           "NullVector", "ClosedFile", "MissingResource", "MeshMissingResource",
                           "BadPolygonIndex", "MoveWithoutDirection"};
    for (const char* call : calls) {
        SValue got;
        EXPECT_TRUE(host.Call(call, {}, &got)) << call;
        std::string name = call;
        if (name != "ClosedFile" && name != "MissingResource" && name != "NullVector" &&
            name != "BadPolygonIndex" && name != "MoveWithoutDirection") {
            EXPECT_EQ(0, got.GetInteger()) << call;
        }
    }
    EXPECT_EQ(0, host.ErrorCount());
}
#endif

}  // namespace
