// SDx: the engine object of the Direct3D engine. One SDx owns one Direct3D 9
// device rendering into one window and everything drawn with it: a default
// layer of its own, the layers in which programs create their objects, the
// cameras, the textures, the landscape (a sky ball), the frame clock and the
// key state. Its owner hears of removals and of every frame through the
// virtual operations.
//
// The engine keeps the window's handle, not its SWnd: a window that is gone
// only makes the frame step skip frames. Layers that a hook lets go of while
// the layers are being walked (ClearScene, Reset) are detached at once and
// freed after the walk.
#pragma once

#include <windows.h>
#include <d3d9.h>
#include <d3dx9.h>

#include <cstdint>

#include "SArray.h"

class SWnd;
class SFile;
class SImage;
class SStringArray;
class SDxCamera;
class SDxLayer;
class SDxObject;
class SDxShape;
class SDxTexture;
class SDxParticle;
class SDxSprite;
class SDxText;

struct DxDisplaySettings {
    int width = 0;
    int height = 0;
    bool full = false;
    bool lights = true;
    // Carried for the settings dialog and the script; the device ignores it.
    bool shaders = true;
    bool waitForRetrace = false;
};

// Seams with real defaults, for tests and tools.
// The frame clock: seconds as a double (the default reads the
// high-resolution counter).
typedef double (*SDxClock)();
// The mouse position in screen coordinates; false when it cannot be read.
typedef bool (*SDxCursorSource)(POINT* screen);
// Called between EndScene and Present, while the back buffer still holds
// the frame.
typedef void (*SDxReadBackHook)(class SDx* engine, void* context);
// Answers whether a depth-stencil format can be used.
typedef bool (*DxDepthCheck)(D3DFORMAT format, void* context);

double DxCounterClock();
bool DxSystemCursor(POINT* screen);
// The first of D24FS8, D24S8, D24X4S4, D15S1 that check accepts;
// D3DFMT_UNKNOWN when none.
D3DFORMAT DxChooseDepthFormat(DxDepthCheck check, void* context);
// Appends each mode as (width << 16) | height, sorts the list and removes
// duplicates (modes that differ in refresh rate only); answers how many
// entries the list gained.
int DxPackDisplayModes(const D3DDISPLAYMODE* modes, int count, SArray<int>& out);

class SDx {
public:
    static const int kMaxBufferSize = 8192;
    static const double kMaxFrameTime;

    SDx();
    virtual ~SDx();
    SDx(const SDx&) = delete;
    SDx& operator=(const SDx&) = delete;

    // Records a keyboard or mouse-button message of the render window.
    virtual bool OnInputMessage(unsigned message, WPARAM wParam, LPARAM lParam);
    // A keyboard or mouse-button message of the render window or of a
    // child of it goes to OnInputMessage; false for any other message.
    bool TakeInputMessage(const MSG* msg);
    virtual void OnCameraRemoved(SDxCamera* camera) {}
    virtual void OnObjectRemoved(SDxObject* object) {}
    virtual void OnParticleRemoved(SDxParticle* particle) {}
    virtual void OnSpriteRemoved(SDxSprite* sprite) {}
    virtual void OnTextRemoved(SDxText* text) {}
    virtual void OnTextureRemoved(SDxTexture* texture) {}
    virtual void OnRefresh() {}

    // ratio 0 keeps the back buffer's own aspect ratio.
    bool Create(const DxDisplaySettings* settings, SWnd* window, float ratio);
    void Reset();
    void ClearScene(bool makeDefaults);

    // Null before Create and after Reset.
    SDxLayer* GetFirstLayer() const { return layers.GetCount() > 0 ? layers.Get(0) : nullptr; }
    int GetLayerCount() const { return layers.GetCount(); }
    SDxLayer* GetLayer(int index) const;
    SDxLayer* GetDefaultLayer() const { return defaultLayer; }
    SDxCamera* NewCamera();
    bool RemoveCamera(SDxCamera* camera);
    bool SetCamera(SDxCamera* camera);
    // -1: the current camera.
    SDxCamera* GetCamera(int index) const;
    int GetCameraCount() const { return cameras.GetCount(); }
    SDxTexture* LoadTexture(SFile* file, int size, const char* name);
    SDxTexture* LoadTextureFromImage(SImage* image);
    SDxTexture* FindTexture(const char* name) const;
    bool RemoveTexture(SDxTexture* texture);
    int GetTextureCount() const { return textures.GetCount(); }
    // Writes a mesh package (the .x file and the texture files) at the
    // output's position; needs no device.
    static bool SaveMeshPackage(SFile* output, const char* xPath, SStringArray* texturePaths);
    void EnableLandscape(SDxTexture* top, SDxTexture* bottom, float ratio);
    // The mouse cursor (SDxCursor.cpp): a sprite of the default layer in
    // no sprite list, width in board units, hot spot in percent of its
    // size; null texture: no cursor.
    void SetCursor(SDxTexture* texture, float width, float hotX, float hotY);
    SDxSprite* GetCursor() const { return cursor; }
    bool RemoveParticle(SDxParticle* particle);
    bool RemoveSprite(SDxSprite* sprite);
    bool RemoveText(SDxText* text);
    // The systems of the layers list (the default layer's not counted).
    int GetParticleCount() const;
    SDxShape* GetLandscape() const { return landscape; }
    void SetAmbientColor(float red, float green, float blue);
    const D3DCOLORVALUE& GetAmbientColor() const { return ambient; }
    void EnableGrid(bool on) { gridEnabled = on; }
    bool HasGrid() const { return gridEnabled; }
    void SetGridSize(float size) { gridSize = size; }
    float GetGridSize() const { return gridSize; }
    void SetGravity(float value) { gravity = value < 0.0f ? 0.0f : value; }
    float GetGravity() const { return gravity; }
    void SetBoardSize(float width, float height);
    float GetBoardWidth() const { return boardWidth; }
    float GetBoardHeight() const { return boardHeight; }
    void EnableFreeCamera(bool on);
    bool IsFreeCamera() const { return freeCamera; }

    // Clock.
    double GetTime() const { return time; }
    int GetTimeMS() const { return int(time * 1000.0); }
    double Duration(double start) const { return time - start; }
    double GetFrameTime() const { return frameTime; }
    int GetFPS();
    void Pause() { paused = true; }
    void Resume() { paused = false; }
    bool IsPaused() const { return paused; }

    // Key state by virtual-key code (mouse buttons 1, 2 and 4).
    bool IsKeyDown(int key) const { return key >= 0 && key < 256 && keyDown[key]; }
    bool IsKeyHit(int key) const { return key >= 0 && key < 256 && keyHit[key]; }
    double GetKeyTime(int key) const { return key >= 0 && key < 256 ? keyTime[key] : 0.0; }

    // The modes of the primary adapter; needs no device.
    static int GetDisplayModes(SArray<int>& out);

    // The frame: clock, free camera, layers, OnRefresh, drawing, key hits.
    void SceneUpdate();
    void UpdateClock();
    void MoveFreeCamera();
    void Render();

    // The mouse position in board units. The client point is scaled to the
    // back buffer first (a stretched window), then to the viewport. When the
    // mouse cannot be read: false, x and y untouched, unless zeroWhenUnread
    // asks for the client point (0, 0) instead.
    bool GetCursorBoardPosition(float* x, float* y, bool zeroWhenUnread) const;

    void SetClock(SDxClock clock) { clockSource = clock ? clock : DxCounterClock; }
    double ReadClock() const { return clockSource(); }
    void SetCursorSource(SDxCursorSource source) { cursorSource = source ? source : DxSystemCursor; }
    void SetReadBackHook(SDxReadBackHook hook, void* context);

    bool IsInitialised() const { return initialised; }
    IDirect3DDevice9* GetDevice() const { return device; }
    IDirect3D9* GetDirect3D() const { return direct3D; }
    ID3DXSprite* GetSprite() const { return sprite; }
    const D3DMATERIAL9& GetDefaultMaterial() const { return defaultMaterial; }
    const D3DXMATRIX& GetIdentity() const { return identity; }
    HWND GetWindow() const { return window; }
    int GetLighting() const { return lighting; }
    bool IsLetterbox() const { return letterbox; }
    int GetBufferWidth() const { return bufferWidth; }
    int GetBufferHeight() const { return bufferHeight; }
    void GetViewport(RECT* rect) const;
    float GetAspectRatio() const { return aspectRatio; }
    D3DFORMAT GetDepthFormat() const { return depthFormat; }
    DWORD GetBehaviour() const { return behaviour; }
    // Counts every Reset: a frame whose hooks reset the engine is not drawn.
    unsigned GetResetCount() const { return resetCount; }
    uintptr_t GetUserData() const { return userData; }
    void SetUserData(uintptr_t value) { userData = value; }

private:
    bool CreateDevice(const DxDisplaySettings* settings);
    void ApplyRenderStates();
    void ReleaseDevice();
    void ClearKeys();
    void DropLayer(SDxLayer* layer);
    void FreeDetachedLayers();
    bool UpdateLayer(SDxLayer* layer);
    void PlaceWindow(SWnd* wnd, const DxDisplaySettings* settings);
    void DrawLandscape();
    void DrawCursor();

    D3DXMATRIX identity;
    bool initialised = false;
    HWND window = nullptr;
    uintptr_t userData = 0;
    D3DMATERIAL9 defaultMaterial;
    IDirect3D9* direct3D = nullptr;
    IDirect3DDevice9* device = nullptr;
    ID3DXSprite* sprite = nullptr;
    bool letterbox = false;
    int bufferWidth = 0, bufferHeight = 0;
    int viewportLeft = 0, viewportTop = 0, viewportRight = 0, viewportBottom = 0;
    float aspectRatio = 16.0f / 9.0f;
    float boardWidth = 100.0f, boardHeight = 100.0f;
    double keyTime[256];
    bool keyDown[256];
    bool keyHit[256];
    bool gridEnabled = true;
    float gridSize = 1000.0f;
    SDxShape* landscape = nullptr;
    SDxSprite* cursor = nullptr;
    SDxCamera* currentCamera = nullptr;
    SArray<SDxTexture*> textures;
    SArray<SDxCamera*> cameras;
    SArray<SDxLayer*> layers;
    SDxLayer* defaultLayer = nullptr;
    double lastClock = 0.0, time = 0.0, frameTime = 0.0;
    bool clockStarted = false;
    bool paused = false;
    bool fpsCounting = false;
    int fps = 0;
    double fpsSeconds = 0.0;
    int fpsFrames = 0;
    int lighting = 0;
    D3DCOLORVALUE ambient = {0, 0, 0, 0};
    float gravity = 10000.0f;
    bool freeCamera = false;
    float freeYaw = 0.0f, freePitch = 0.0f, freeRoll = 0.0f;

    D3DFORMAT depthFormat = D3DFMT_UNKNOWN;
    DWORD behaviour = 0;
    SDxClock clockSource = DxCounterClock;
    SDxCursorSource cursorSource = DxSystemCursor;
    SDxReadBackHook readBack = nullptr;
    void* readBackContext = nullptr;
    // Depth of the layer walk of the frame step, and the layers let go of
    // during it.
    int walkDepth = 0;
    SArray<SDxLayer*> detachedLayers;
    unsigned resetCount = 0;
};
