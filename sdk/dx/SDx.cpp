/*
 * Sets up the Direct3D device, owns the scene of cameras, layers, textures, sky ball and cursor,
 * and records key states from window messages. Create resets, places the window, derives the
 * viewport, makes the device and then the default scene; Reset takes the scene down first and the
 * device after it. Layers let go of while walkDepth is above zero are parked in detachedLayers and
 * deleted later. Cameras and textures are inserted in sorted order, which their FindSorted lookups
 * depend on.
 */
#include "SDx.h"

#include <cstring>

#include "SDxCamera.h"
#include "SDxLayer.h"
#include "SDxShape.h"
#include "SDxSprite.h"
#include "SDxTexture.h"
#include "SWnd.h"

const double SDx::kMaxFrameTime = 0.035;

// Answers seconds from an arbitrary start, so only differences between calls mean anything. The
// counter's frequency is fixed while the system runs and is kept after the first success; without
// it the coarser millisecond tick count is used.
double DxCounterClock()
{
    static LARGE_INTEGER frequency = {};
    if (frequency.QuadPart == 0 && (!QueryPerformanceFrequency(&frequency) || frequency.QuadPart == 0))
        return double(GetTickCount64()) / 1000.0;
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return double(counter.QuadPart) / double(frequency.QuadPart);
}

bool DxSystemCursor(POINT* screen)
{
    return GetCursorPos(screen) != 0;
}

// Answers the first format in the list that check accepts, or D3DFMT_UNKNOWN. All four have
// stencil bits, from 8 down to 1, so any format returned brings a stencil buffer.
D3DFORMAT DxChooseDepthFormat(DxDepthCheck check, void* context)
{
    static const D3DFORMAT preference[] = {D3DFMT_D24FS8, D3DFMT_D24S8, D3DFMT_D24X4S4, D3DFMT_D15S1};
    for (D3DFORMAT format : preference) {
        if (check(format, context))
            return format;
    }
    return D3DFMT_UNKNOWN;
}

// Packing drops the refresh rate, so 1920 x 1080 at 60 and at 75 Hz become equal values and fold
// into one. Entries already in out are sorted in with the new ones, and the result is how much out
// grew, not how many modes came in.
int DxPackDisplayModes(const D3DDISPLAYMODE* modes, int count, SArray<int>& out)
{
    int before = out.GetCount();
    for (int i = 0; i < count; ++i) {
        uint32_t packed = ((modes[i].Width & 0xFFFFu) << 16) | (modes[i].Height & 0xFFFFu);
        out.Add(int(packed));
    }
    if (out.GetCount() == 0)
        return 0;
    out.Sort();
    out.RemoveClones();
    return out.GetCount() - before;
}

SDx::SDx()
{
    D3DXMatrixIdentity(&identity);
    memset(&defaultMaterial, 0, sizeof(defaultMaterial));
    defaultMaterial.Diffuse = {1, 1, 1, 0};
    defaultMaterial.Ambient = {1, 1, 1, 0};
    defaultMaterial.Specular = {1, 1, 1, 0};
    ClearKeys();
    Reset();
}

SDx::~SDx()
{
    // Reset may park layers instead of deleting them, so the parked list is emptied after it.
    Reset();
    FreeDetachedLayers();
}

void SDx::ClearKeys()
{
    for (int i = 0; i < 256; ++i) {
        keyTime[i] = 0.0;
        keyDown[i] = false;
        keyHit[i] = false;
    }
}

SDxLayer* SDx::GetLayer(int index) const
{
    if (index < 0 || index >= layers.GetCount())
        return nullptr;
    return layers.Get(index);
}

void SDx::SetReadBackHook(SDxReadBackHook hook, void* context)
{
    readBack = hook;
    readBackContext = context;
}

void SDx::GetViewport(RECT* rect) const
{
    SetRect(rect, viewportLeft, viewportTop, viewportRight, viewportBottom);
}

// For full screen only the styles change. In windowed mode the popup style picks out a window,
// such as one left from full screen, that must be given its client size and centred.
void SDx::PlaceWindow(SWnd* wnd, const DxDisplaySettings* settings)
{
    HWND handle = wnd->GetHandle();
    if (settings->full) {
        SetWindowLongPtrA(handle, GWL_STYLE, WS_POPUP | WS_VISIBLE);
        SetWindowLongPtrA(handle, GWL_EXSTYLE, 0);
        return;
    }
    // Another windowed window keeps its place and size: the back buffer is
    // stretched to its client area when presented.
    if (!(GetWindowLongPtrA(handle, GWL_STYLE) & WS_POPUP))
        return;
    SetWindowPos(handle, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    wnd->SetClientSize(settings->width, settings->height);
    wnd->Center(false);
}

// Null arguments return before anything changes, but a size out of range is refused after Reset,
// so the previous scene and device are gone by then.
bool SDx::Create(const DxDisplaySettings* settings, SWnd* wnd, float ratio)
{
    if (!wnd || !settings || !wnd->GetHandle())
        return false;
    Reset();
    if (settings->width < 1 || settings->height < 1 || settings->width > kMaxBufferSize ||
        settings->height > kMaxBufferSize)
        return false;
    window = wnd->GetHandle();
    PlaceWindow(wnd, settings);
    bufferWidth = settings->width;
    bufferHeight = settings->height;
    viewportLeft = viewportTop = 0;
    viewportRight = bufferWidth;
    viewportBottom = bufferHeight;
    letterbox = false;
    aspectRatio = float(bufferWidth) / float(bufferHeight);
    // A ratio of 0 means the buffer's own. A narrower picture gets bars left and right: 4/3 in
    // 1920 x 1080 gives w = 1440, from 240 to 1680. A wider one gets them above and below: 2 in
    // 1280 x 1024 gives h = 640, from 192 to 832.
    if (ratio != 0.0f && ratio != aspectRatio) {
        aspectRatio = ratio;
        letterbox = true;
        if (ratio < float(bufferWidth) / float(bufferHeight)) {
            int w = int(float(bufferHeight) * ratio);
            viewportLeft = bufferWidth / 2 - w / 2;
            viewportRight = viewportLeft + w;
        } else {
            int h = int(float(bufferWidth) / ratio);
            viewportTop = bufferHeight / 2 - h / 2;
            viewportBottom = viewportTop + h;
        }
    }
    boardWidth = boardHeight = 100.0f;
    if (!CreateDevice(settings)) {
        Reset();
        return false;
    }
    // ClearScene builds the starting camera on this layer and skips its defaults without one, so
    // the layer comes first.
    defaultLayer = new SDxLayer(this);
    ClearScene(true);
    initialised = true;
    return true;
}

namespace {
struct DepthContext {
    IDirect3D9* direct3D;
    D3DFORMAT display;
};

bool AcceptsDepth(D3DFORMAT format, void* context)
{
    DepthContext* c = static_cast<DepthContext*>(context);
    return SUCCEEDED(c->direct3D->CheckDepthStencilMatch(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, c->display, c->display,
                                                         format));
}
}  // namespace

bool SDx::CreateDevice(const DxDisplaySettings* settings)
{
    direct3D = Direct3DCreate9(D3D_SDK_VERSION);
    if (!direct3D)
        return false;
    D3DDISPLAYMODE mode;
    D3DCAPS9 caps;
    if (FAILED(direct3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode)) ||
        FAILED(direct3D->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &caps))) {
        ReleaseDevice();
        return false;
    }
    // A back buffer beyond what the card can address as a texture is refused.
    if (DWORD(settings->width) > caps.MaxTextureWidth || DWORD(settings->height) > caps.MaxTextureHeight) {
        ReleaseDevice();
        return false;
    }
    // Pure devices exist only with hardware vertex processing, so the flag is added inside this
    // branch. Without hardware support lighting stays 0 whatever settings->lights says.
    if (caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) {
        behaviour = D3DCREATE_HARDWARE_VERTEXPROCESSING;
        if (caps.DevCaps & D3DDEVCAPS_PUREDEVICE)
            behaviour |= D3DCREATE_PUREDEVICE;
        lighting = 1;
    } else {
        behaviour = D3DCREATE_SOFTWARE_VERTEXPROCESSING;
        lighting = 0;
    }
    if (!settings->lights)
        lighting = 0;
    D3DPRESENT_PARAMETERS present;
    memset(&present, 0, sizeof(present));
    present.BackBufferWidth = UINT(settings->width);
    present.BackBufferHeight = UINT(settings->height);
    present.BackBufferFormat = mode.Format;
    present.BackBufferCount = 1;
    present.MultiSampleType = D3DMULTISAMPLE_NONE;
    // DISCARD leaves the back buffer undefined after a present, while COPY keeps it, so what lies
    // outside a letterboxed viewport survives from frame to frame. COPY allows only a single back
    // buffer.
    present.SwapEffect = letterbox ? D3DSWAPEFFECT_COPY : D3DSWAPEFFECT_DISCARD;
    present.hDeviceWindow = window;
    present.Windowed = settings->full ? FALSE : TRUE;
    present.EnableAutoDepthStencil = TRUE;
    present.PresentationInterval = settings->waitForRetrace ? D3DPRESENT_INTERVAL_DEFAULT
                                                            : D3DPRESENT_INTERVAL_IMMEDIATE;
    DepthContext context = {direct3D, mode.Format};
    depthFormat = DxChooseDepthFormat(AcceptsDepth, &context);
    if (depthFormat == D3DFMT_UNKNOWN) {
        ReleaseDevice();
        return false;
    }
    present.AutoDepthStencilFormat = depthFormat;
    if (FAILED(direct3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, behaviour, &present, &device))) {
        device = nullptr;
        ReleaseDevice();
        return false;
    }
    // Unlike the failures above, this one leaves the device in place; Create answers it with
    // Reset, which releases the rest.
    if (FAILED(D3DXCreateSprite(device, &sprite))) {
        sprite = nullptr;
        return false;
    }
    ApplyRenderStates();
    return true;
}

// A new device starts with Direct3D's own defaults, so these states must be set after each
// creation. The blend factors are set although blending is off: enabling it is then enough for
// ordinary transparency.
void SDx::ApplyRenderStates()
{
    if (!device)
        return;
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    device->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_USEW);
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    device->SetRenderState(D3DRS_LIGHTING, DWORD(lighting));
    device->SetRenderState(D3DRS_SPECULARENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetFVF(DX_VERTEX_FORMAT);
    device->SetMaterial(&defaultMaterial);
    device->SetTexture(0, nullptr);
}

// Releases in reverse order of creation and clears the pointers, so that a second call, as when
// Create resets after a failed CreateDevice, does nothing.
void SDx::ReleaseDevice()
{
    if (sprite)
        sprite->Release();
    if (device)
        device->Release();
    if (direct3D)
        direct3D->Release();
    sprite = nullptr;
    device = nullptr;
    direct3D = nullptr;
}

// Takes the layer over, to delete it now or park it for FreeDetachedLayers; the caller must let go
// of its own pointer either way.
void SDx::DropLayer(SDxLayer* layer)
{
    // A layer being walked must outlive the walk: its hooks are running.
    if (walkDepth > 0) {
        layer->Detach();
        detachedLayers.Add(layer);
        return;
    }
    delete layer;
}

void SDx::FreeDetachedLayers()
{
    // In the order they were let go of.
    while (detachedLayers.GetCount() > 0) {
        SDxLayer* layer = detachedLayers.Get(0);
        detachedLayers.Remove(0);
        delete layer;
    }
}

void SDx::Reset()
{
    // The scene goes before the device, because its textures and shapes were made while that
    // device was in use.
    ClearScene(false);
    if (defaultLayer)
        DropLayer(defaultLayer);
    defaultLayer = nullptr;
    ReleaseDevice();
    window = nullptr;
    initialised = false;
    time = frameTime = lastClock = 0.0;
    clockStarted = false;
    paused = false;
    fpsCounting = false;
    fps = 0;
    fpsSeconds = 0.0;
    fpsFrames = 0;
    aspectRatio = 16.0f / 9.0f;
    depthFormat = D3DFMT_UNKNOWN;
    behaviour = 0;
    resetCount++;
}

// Empties the scene and restores its default settings. With makeDefaults it also adds one layer
// and one current camera; Reset passes false, as it drops the default layer next.
void SDx::ClearScene(bool makeDefaults)
{
    delete cursor;
    cursor = nullptr;
    for (int i = 0; i < textures.GetCount(); ++i)
        delete textures.Get(i);
    textures.RemoveAll();
    currentCamera = nullptr;
    for (int i = 0; i < cameras.GetCount(); ++i)
        delete cameras.Get(i);
    cameras.RemoveAll();
    freeCamera = false;
    delete landscape;
    landscape = nullptr;
    for (int i = 0; i < layers.GetCount(); ++i)
        DropLayer(layers.Get(i));
    layers.RemoveAll();
    if (defaultLayer && walkDepth > 0) {
        // Emptying it in place would delete entities whose hooks may be
        // running: a fresh default layer takes its place instead.
        DropLayer(defaultLayer);
        defaultLayer = new SDxLayer(this);
    } else if (defaultLayer) {
        defaultLayer->Clear();
    }
    SetAmbientColor(1, 1, 1);
    gridEnabled = true;
    gridSize = 1000.0f;
    gravity = 10000.0f;
    paused = false;
    ClearKeys();
    if (!makeDefaults || !defaultLayer)
        return;
    layers.Add(new SDxLayer(this));
    SDxCamera* camera = new SDxCamera(defaultLayer);
    camera->SetRatio(aspectRatio);
    cameras.InsertSorted(camera);
    currentCamera = camera;
}

SDxCamera* SDx::NewCamera()
{
    if (!defaultLayer)
        return nullptr;
    SDxCamera* camera = new SDxCamera(defaultLayer);
    camera->SetRatio(aspectRatio);
    cameras.InsertSorted(camera);
    return camera;
}

// The last camera is refused, so a successful removal starts with at least two and index 0 is
// valid afterwards. OnCameraRemoved runs while the camera still exists.
bool SDx::RemoveCamera(SDxCamera* camera)
{
    if (!camera || cameras.GetCount() == 1)
        return false;
    int index = cameras.FindSorted(camera);
    if (index < 0)
        return false;
    OnCameraRemoved(camera);
    delete camera;
    cameras.Remove(index);
    if (camera == currentCamera)
        currentCamera = cameras.Get(0);
    return true;
}

bool SDx::SetCamera(SDxCamera* camera)
{
    if (!camera || camera == currentCamera || cameras.FindSorted(camera) < 0)
        return false;
    currentCamera = camera;
    return true;
}

SDxCamera* SDx::GetCamera(int index) const
{
    if (index == -1)
        return currentCamera;
    if (index < 0 || index >= cameras.GetCount())
        return nullptr;
    return cameras.Get(index);
}

// The engine owns the texture and lists it only once loading worked. The name is not looked up
// first, so loading a file twice adds two textures.
SDxTexture* SDx::LoadTexture(SFile* file, int size, const char* name)
{
    if (!file)
        return nullptr;
    SDxTexture* texture = new SDxTexture(this);
    if (!texture->Load(*file, size, name)) {
        delete texture;
        return nullptr;
    }
    textures.InsertSorted(texture);
    return texture;
}

SDxTexture* SDx::LoadTextureFromImage(SImage* image)
{
    if (!image)
        return nullptr;
    SDxTexture* texture = new SDxTexture(this);
    if (!texture->LoadImage(*image)) {
        delete texture;
        return nullptr;
    }
    textures.InsertSorted(texture);
    return texture;
}

SDxTexture* SDx::FindTexture(const char* name) const
{
    if (!name)
        return nullptr;
    for (int i = 0; i < textures.GetCount(); ++i) {
        const char* text = textures.Get(i)->GetName().GetBuffer();
        if (strcmp(text ? text : "", name) == 0)
            return textures.Get(i);
    }
    return nullptr;
}

// Users of the texture must let go before the delete: the layers are told, while the sky ball and
// the cursor are deleted if they draw with it.
bool SDx::RemoveTexture(SDxTexture* texture)
{
    int index = texture ? textures.FindSorted(texture) : -1;
    if (index < 0)
        return false;
    OnTextureRemoved(texture);
    if (defaultLayer)
        defaultLayer->OnTextureRemoved(texture);
    for (int i = 0; i < layers.GetCount(); ++i)
        layers.Get(i)->OnTextureRemoved(texture);
    // The sky ball draws its frozen buffer with the shape-wide texture; a
    // ball without it would draw nothing, so it goes with the texture.
    if (landscape && landscape->GetTexture() == texture) {
        delete landscape;
        landscape = nullptr;
    }
    if (cursor && cursor->GetTexture() == texture) {
        delete cursor;
        cursor = nullptr;
    }
    delete texture;
    textures.Remove(index);
    return true;
}

// Replaces the sky ball; a null top just removes it. DropPolygons comes last because the calls
// before it still work on the full shape. A ratio of 0.5 puts the ball at y = 50.
void SDx::EnableLandscape(SDxTexture* top, SDxTexture* bottom, float ratio)
{
    delete landscape;
    landscape = nullptr;
    if (!top || !defaultLayer)
        return;
    landscape = new SDxShape(defaultLayer);
    landscape->SetTexture(top);
    landscape->CreateBallPolygons(top, 200, 200, 200, bottom, true, bottom != nullptr, true, 8, 8);
    landscape->SetClipMethod(DXCLIP_NONE);
    landscape->SetY(ratio * 100.0f);
    landscape->DropPolygons();
}

void SDx::SetAmbientColor(float red, float green, float blue)
{
    if (!device)
        return;
    DWORD r = DWORD(int(red * 255.0f)) & 0xFF;
    DWORD g = DWORD(int(green * 255.0f)) & 0xFF;
    DWORD b = DWORD(int(blue * 255.0f)) & 0xFF;
    device->SetRenderState(D3DRS_AMBIENT, (r << 16) | (g << 8) | b);
    ambient = {red, green, blue, 0.0f};
}

void SDx::SetBoardSize(float width, float height)
{
    boardWidth = width;
    boardHeight = height;
}

void SDx::EnableFreeCamera(bool on)
{
    freeCamera = on;
    freeYaw = freePitch = freeRoll = 0.0f;
}

// Counting is switched on by the first call, so that call answers the value from before, which is
// 0 after a Reset.
int SDx::GetFPS()
{
    fpsCounting = true;
    return fps;
}

// True means the engine is initialised, not that the message was a key. Press and release both set
// keyHit; only a press stamps keyTime, and the repeated WM_KEYDOWN of a held key stamps it again.
bool SDx::OnInputMessage(unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (!initialised)
        return false;
    int key = -1;
    bool down = false;
    switch (message) {
    // Limiting wParam to 256 before the conversion keeps a large value from turning into a valid
    // index.
    case WM_KEYDOWN: key = int(wParam < 256 ? wParam : 256); down = true; break;
    case WM_KEYUP: key = int(wParam < 256 ? wParam : 256); break;
    case WM_LBUTTONDOWN: key = VK_LBUTTON; down = true; break;
    case WM_RBUTTONDOWN: key = VK_RBUTTON; down = true; break;
    case WM_MBUTTONDOWN: key = VK_MBUTTON; down = true; break;
    case WM_LBUTTONUP: key = VK_LBUTTON; break;
    case WM_RBUTTONUP: key = VK_RBUTTON; break;
    case WM_MBUTTONUP: key = VK_MBUTTON; break;
    default: return true;
    }
    // Codes beyond the key table are not keys.
    if (key >= 256)
        return true;
    if (down)
        keyTime[key] = time;
    keyDown[key] = down;
    keyHit[key] = true;
    return true;
}

// Accepts input for the window or a child of it, so keys still count while a child has the focus.
// WM_CHAR and similar keyboard messages answer true but change no key.
bool SDx::TakeInputMessage(const MSG* msg)
{
    if (!initialised || !msg || !window)
        return false;
    bool keyboard = msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST;
    bool button = msg->message == WM_LBUTTONDOWN || msg->message == WM_LBUTTONUP ||
                  msg->message == WM_RBUTTONDOWN || msg->message == WM_RBUTTONUP ||
                  msg->message == WM_MBUTTONDOWN || msg->message == WM_MBUTTONUP;
    if (!keyboard && !button)
        return false;
    if (msg->hwnd != window && !IsChild(window, msg->hwnd))
        return false;
    OnInputMessage(msg->message, msg->wParam, msg->lParam);
    return true;
}

// Uses its own short-lived Direct3D object, so it does not depend on Create. When Direct3D or the
// current mode is unavailable it answers 0 and leaves out untouched.
int SDx::GetDisplayModes(SArray<int>& out)
{
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    if (!d3d)
        return 0;
    D3DDISPLAYMODE current;
    if (FAILED(d3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &current))) {
        d3d->Release();
        return 0;
    }
    UINT count = d3d->GetAdapterModeCount(D3DADAPTER_DEFAULT, current.Format);
    SArray<D3DDISPLAYMODE> modes;
    for (UINT n = 0; n < count; ++n) {
        D3DDISPLAYMODE mode;
        HRESULT hr = d3d->EnumAdapterModes(D3DADAPTER_DEFAULT, current.Format, n, &mode);
        if (hr == D3DERR_INVALIDCALL)
            break;
        if (SUCCEEDED(hr))
            modes.Add(mode);
    }
    d3d->Release();
    return DxPackDisplayModes(modes.GetBuffer(), modes.GetCount(), out);
}

// Goes from screen to client pixels, then back-buffer pixels, then board units. With a 1280 x 720
// buffer in a 640 x 360 client area, a full viewport and a 100 x 100 board, client point (320,
// 180) becomes (640, 360), then (50, 50). Points in the letterbox bars fall below 0 or beyond the
// board size. On false x and y are not written.
bool SDx::GetCursorBoardPosition(float* x, float* y, bool zeroWhenUnread) const
{
    POINT point = {0, 0};
    if (!cursorSource(&point)) {
        if (!zeroWhenUnread)
            return false;
        point.x = point.y = 0;
    } else if (window) {
        ScreenToClient(window, &point);
    }
    RECT client = {0, 0, 0, 0};
    double bx = point.x, by = point.y;
    // A window whose client area differs from the back buffer shows it
    // stretched: client pixels become back-buffer pixels first.
    if (window && GetClientRect(window, &client) && client.right > 0 && client.bottom > 0) {
        bx = bx * bufferWidth / client.right;
        by = by * bufferHeight / client.bottom;
    }
    int width = viewportRight - viewportLeft;
    int height = viewportBottom - viewportTop;
    // An empty viewport would make the divisions below divide by zero.
    if (width <= 0 || height <= 0)
        return false;
    *x = float((bx - viewportLeft) * boardWidth / width);
    *y = float((by - viewportTop) * boardHeight / height);
    return true;
}
