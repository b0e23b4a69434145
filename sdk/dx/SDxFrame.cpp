// The frame of an engine: clock, free camera, layer updates, the owner's
// OnRefresh, drawing and presenting.
#include "SDx.h"
#include "SDxCamera.h"
#include "SDxLayer.h"
#include "SDxShape.h"

// Reads the layer after its own update may have detached it, so detached layers must stay in
// memory until the walk is over.
bool SDx::UpdateLayer(SDxLayer* layer)
{
    layer->Update();
    return !layer->IsDetached();
}

void SDx::SceneUpdate()
{
    if (!initialised)
        return;
    // A window that is gone has nothing to present into.
    if (!IsWindow(window))
        return;
    // Remembered so that a device reset during the updates or OnRefresh makes this frame skip its
    // drawing.
    unsigned resets = resetCount;
    UpdateClock();
    if (freeCamera)
        MoveFreeCamera();
    // A depth and not a flag: if a hook runs SceneUpdate again, the inner call must not free
    // layers the outer walk still uses.
    walkDepth++;
    bool walking = defaultLayer && UpdateLayer(defaultLayer);
    // The count is read anew each turn because an update may change the list. A layer that
    // detaches itself ends the walk for the rest, but OnRefresh still runs.
    for (int i = 0; walking && i < layers.GetCount(); ++i) {
        SDxLayer* layer = layers.Get(i);
        if (layer->IsVisible())
            walking = UpdateLayer(layer);
    }
    walkDepth--;
    if (walkDepth == 0)
        FreeDetachedLayers();
    OnRefresh();
    if (resets == resetCount && initialised)
        Render();
    for (bool& hit : keyHit)
        hit = false;
}

void SDx::UpdateClock()
{
    double now = clockSource();
    if (paused) {
        frameTime = 0.0;
        // Kept moving during a pause, so the first frame afterwards does not measure the whole
        // pause.
        lastClock = now;
        return;
    }
    frameTime = now - lastClock;
    lastClock = now;
    // The first frame's time runs from the clock's zero, which is the
    // system's (its start or the server's), not the scene's: counted, it
    // would fill the first frame-rate window on its own.
    bool counted = clockStarted;
    clockStarted = true;
    if (fpsCounting && counted) {
        fpsSeconds += frameTime;
        fpsFrames++;
        // 61 frames in 2 seconds give 30.5, stored as 30. The sum uses the frame times before the
        // cap below, so slow frames count in full.
        if (fpsFrames >= 61) {
            // 61 frames measured as no time at all leave the last count.
            if (fpsSeconds > 0.0)
                fps = int(61.0 / fpsSeconds);
            fpsSeconds = 0.0;
            fpsFrames = 0;
        }
    }
    // A long stall moves the scene time on by no more than this cap.
    if (frameTime > kMaxFrameTime)
        frameTime = kMaxFrameTime;
    time += frameTime;
}

void SDx::MoveFreeCamera()
{
    SDxCamera* camera = currentCamera;
    if (!camera)
        return;
    double speed = IsKeyDown(VK_SHIFT) ? 2000.0 : 500.0;
    if (IsKeyDown(VK_LSHIFT) && IsKeyDown(VK_RSHIFT))
        speed *= 4.0;
    // A frame of 0.01 seconds moves 5 units, or 20 with shift. While paused frameTime is 0, so the
    // camera stays put.
    float step = float(frameTime * speed);
    bool control = IsKeyDown(VK_CONTROL);
    if (IsKeyDown(VK_UP) || IsKeyDown(VK_DOWN) || IsKeyDown(VK_LEFT) || IsKeyDown(VK_RIGHT)) {
        // With control held, up and down change the height, and neither flat movement nor turning
        // takes place.
        if (control) {
            if (IsKeyDown(VK_UP))
                camera->SetY(camera->GetY() + step);
            if (IsKeyDown(VK_DOWN))
                camera->SetY(camera->GetY() - step);
            return;
        }
        if (IsKeyDown(VK_UP))
            camera->MoveFlat(step);
        if (IsKeyDown(VK_DOWN))
            camera->MoveFlat(-step);
    }
    if (control)
        return;
    struct Turn {
        int key;
        float* angle;
        float sign;
    };
    const Turn turns[] = {
        {VK_LEFT, &freeYaw, -1}, {VK_RIGHT, &freeYaw, 1}, {VK_PRIOR, &freePitch, -1},
        {VK_NEXT, &freePitch, 1}, {VK_HOME, &freeRoll, -1}, {VK_END, &freeRoll, 1},
    };
    bool turned = false;
    float amount = float(2.0 * frameTime);
    for (const Turn& turn : turns) {
        if (!IsKeyDown(turn.key))
            continue;
        *turn.angle += turn.sign * amount;
        turned = true;
    }
    // The angles passed are the accumulated ones, not this frame's change, and the camera's
    // orientation is left alone while no turning key is down.
    if (turned)
        camera->SetYPR(freeYaw, freePitch, freeRoll);
}

void SDx::DrawLandscape()
{
    device->SetTransform(D3DTS_VIEW, &currentCamera->GetSkyView());
    // With depth test and depth writes off, the landscape covers only the cleared background and
    // whatever is drawn later goes over it. Both states must be restored for the layers.
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    defaultLayer->DrawObject(landscape);
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_USEW);
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
}

void SDx::Render()
{
    if (!device || !defaultLayer)
        return;
    // A device that cannot begin a scene (lost, or a scene already open)
    // skips the frame; it is neither detected nor reset.
    if (FAILED(device->BeginScene()))
        return;
    // Without a camera nothing is cleared and only sprites, texts, the late particles and the
    // cursor are drawn. Each pass visits all layers before the next begins, so translucent objects
    // come after the opaque ones of every layer.
    if (currentCamera) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        if (landscape)
            DrawLandscape();
        currentCamera->Apply();
        defaultLayer->DrawOpaque();
        for (int i = 0; i < layers.GetCount(); ++i)
            layers.Get(i)->DrawOpaque();
        defaultLayer->DrawParticles(false);
        for (int i = 0; i < layers.GetCount(); ++i)
            layers.Get(i)->DrawParticles(false);
        defaultLayer->DrawTranslucent();
        for (int i = 0; i < layers.GetCount(); ++i)
            layers.Get(i)->DrawTranslucent();
        defaultLayer->DrawBlobs();
        for (int i = 0; i < layers.GetCount(); ++i)
            layers.Get(i)->DrawBlobs();
    }
    defaultLayer->DrawSpritesAndTexts();
    for (int i = 0; i < layers.GetCount(); ++i)
        layers.Get(i)->DrawSpritesAndTexts();
    defaultLayer->DrawParticles(true);
    for (int i = 0; i < layers.GetCount(); ++i)
        layers.Get(i)->DrawParticles(true);
    if (cursor)
        DrawCursor();
    device->EndScene();
    // Called after the scene is closed but before Present, which may leave the back buffer's
    // contents undefined.
    if (readBack)
        readBack(this, readBackContext);
    RECT target = {viewportLeft, viewportTop, viewportRight, viewportBottom};
    device->Present(nullptr, letterbox ? &target : nullptr, nullptr, nullptr);
}
