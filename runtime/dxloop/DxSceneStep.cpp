/*
 * Steps each Direct3D device of a program by one frame and hands an input message to the first
 * engine that takes it; the frame step walks a copy of the PApp's device list because StepFrame
 * can change the list.
 */
#include "DxSceneStep.h"

#include "PApp.h"
#include "PObjDx.h"
#include "SArray.h"

namespace {

bool StillListed(PApp* app, PObjDx* device)
{
    for (int i = 0; i < app->GetDxObjectCount(); i++) {
        if (app->GetDxObject(i) == device)
            return true;
    }
    return false;
}

}  // namespace

void FeedDxInput(PApp* app, const MSG* msg)
{
    if (!app || !msg)
        return;
    for (int i = 0; i < app->GetDxObjectCount(); i++) {
        PObjDx* device = app->GetDxObject(i);
        if (device->GetEngine() && device->GetEngine()->TakeInputMessage(msg))
            return;
    }
}

void AdvanceDxScenes(PApp* app)
{
    if (!app || app->GetDxObjectCount() == 0)
        return;
    SArray<PObjDx*> devices;
    for (int i = 0; i < app->GetDxObjectCount(); i++)
        devices.Add(app->GetDxObject(i));
    for (int i = 0; i < devices.GetCount(); i++) {
        PObjDx* device = devices.Get(i);
        // The copied pointer may belong to a device already gone, so it is only compared until the
        // live list confirms it.
        if (StillListed(app, device))
            device->StepFrame();
    }
}
