/*
 * Keeps a trigger's entities with their state bytes and its visible parts, the label and the
 * bounding lines. The two arrays are parallel, so an insertion or removal in one must be made at
 * the same index in the other.
 */
#include "SDxTrigger.h"

#include "SDxBlob.h"
#include "SDxLayer.h"

namespace {

const float kLabelFontHeight = 20.0f;
const float kLabelSide = 100.0f;

}  // namespace

SDxTrigger::~SDxTrigger()
{
    if (label)
        layer->RemoveObject(label);
}

void SDxTrigger::SetName(const char* value)
{
    name = value ? value : "";
    UpdateLabel();
}

void SDxTrigger::Show(bool visible)
{
    hidden = visible ? 0 : 1;
    UpdateLabel();
    if (visible && !boundingLines)
        CreateBoundingLines(true);
    if (!visible && boundingLines) {
        boundingLines->Release();
        boundingLines = nullptr;
    }
}

void SDxTrigger::Enable(bool on)
{
    enabled = on ? 1 : 0;
    // Clears the bit of value 2 and keeps the others, so 3 becomes 1. This happens on disabling as
    // well as on enabling.
    for (int i = 0; i < states.GetCount(); ++i)
        states.Set(i, uint8_t(states.Get(i) & ~2));
}

bool SDxTrigger::AddEntity(SDxEntity* entity)
{
    if (!entity || entities.FindSorted(entity) >= 0)
        return false;
    int index = entities.InsertSorted(entity);
    // The new state is 0, put at the index the entity got: an entity sorted in between two others
    // gets index 1, and the last one's state moves to 2 along with it.
    states.Insert(0, index);
    return true;
}

bool SDxTrigger::RemoveEntity(SDxEntity* entity)
{
    int index = entity ? entities.FindSorted(entity) : -1;
    if (index < 0)
        return false;
    entities.Remove(index);
    states.Remove(index);
    return true;
}

void SDxTrigger::UpdateLabel()
{
    if (hidden) {
        if (label)
            layer->RemoveObject(label);
        // Cleared so that the next Show makes a new label instead of using the removed one.
        label = nullptr;
        return;
    }
    if (!label) {
        label = layer->NewBlob(nullptr, 1, 1, -1);
        if (!label)
            return;
        label->SetFont(kLabelFontHeight);
    }
    label->SetSize(kLabelSide, kLabelSide);
    label->SetPosition(position);
    label->UpdateTransform(DXMOVED);
    label->SetText(name.GetBuffer());
    label->PreloadText();
}
