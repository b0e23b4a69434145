// SDxTrigger: a placed and oriented box of a layer with a name, an optional
// label showing the name in the scene, an enabled flag and a list of
// entities, each with a state byte. The layer owns its triggers; nothing in
// this system makes one, but the script class that stands for one works on
// any trigger handed to it.
#pragma once

#include <cstdint>

#include "SArray.h"
#include "SDxMotion.h"
#include "SString.h"

class SDxBlob;
class SDxEntity;

class SDxTrigger : public SDxMotion {
public:
    explicit SDxTrigger(SDxLayer* layer) : SDxMotion(layer) {}
    // Removes the label from the layer.
    ~SDxTrigger() override;

    const SString& GetName() const { return name; }
    // The label follows the new name.
    void SetName(const char* value);
    bool IsHidden() const { return hidden != 0; }
    // Shown: the label and the bounding lines are made if missing; hidden:
    // both are let go of.
    void Show(bool visible);
    bool IsEnabled() const { return enabled != 0; }
    // Every state byte loses its bit 2 (the entity counts as outside again).
    void Enable(bool on);
    SDxBlob* GetLabel() const { return label; }

    // False when the entity is null or already listed.
    bool AddEntity(SDxEntity* entity);
    // False when the entity is not listed.
    bool RemoveEntity(SDxEntity* entity);
    int GetEntityCount() const { return entities.GetCount(); }

    // Entities in address order, with a state byte each at the same index;
    // the manager drops both entries of an entity that is destroyed.
    SArray<SDxEntity*> entities;
    SArray<uint8_t> states;

private:
    void UpdateLabel();

    SString name;
    uint8_t hidden = 1;
    uint8_t enabled = 1;
    SDxBlob* label = nullptr;
};
