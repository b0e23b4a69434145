// SDxEntity: the base of every entity of a layer; SDxManager keeps a layer's
// entities in creation order and lets the frame step walk them while hooks
// add and remove entities; SDxDispatcher holds the layer's message queue.
// SDxPreset holds only what the layer reads of it; SDxTrigger (its own
// header) is a placed box with a list of entities. This system never creates
// either.
#pragma once

#include <cstdint>

#include "SArray.h"

class SDx;
class SDxLayer;
class SDxEntity;
class SDxManager;
class SDxDispatcher;
class SDxTexture;
class SDxTrigger;
struct DxCollisionQuery;

// A queued message; the frame step reads only its due time (engine clock
// seconds) and its target.
struct DXMSG {
    double due = 0.0;
    SDxEntity* target = nullptr;
};

class SDxEntity {
public:
    // Registers the entity with the layer's manager.
    explicit SDxEntity(SDxLayer* layer);
    // Takes the entity out of its layer's manager.
    virtual ~SDxEntity();
    SDxEntity(const SDxEntity&) = delete;
    SDxEntity& operator=(const SDxEntity&) = delete;

    virtual bool IsObjectEntity() const { return false; }
    virtual void SyncPosition() {}
    virtual int ReceiveMessage(DXMSG* message) { return 0; }
    virtual void Execute() {}
    virtual void CheckCollisions() {}
    virtual bool TestCollision(DxCollisionQuery& query) { return false; }
    // An entity removed while its layer is walked stays until the walk ends;
    // meanwhile the objects it carries must not be drawn.
    virtual void HideObjects() {}

    int GetId() const { return id; }
    SDx* GetEngine() const { return engine; }
    SDxLayer* GetLayer() const { return layer; }
    bool IsRemovePending() const { return removePending != 0; }
    void SetRemovePending() { removePending = 1; }

protected:
    uint8_t flag = 0;
    SDx* engine;
    SDxLayer* layer;
    int id;
    // Words of the derived classes; they may carry a script object.
    intptr_t words[3] = {0, 0, 0};
    uint8_t removePending = 0;
};

class SDxPreset {
public:
    virtual ~SDxPreset() = default;
    SDxTexture* texture = nullptr;
};

class SDxManager {
public:
    SDxManager(SDx* engine, SDxLayer* layer);
    // Deletes the entities, the last first.
    ~SDxManager();
    SDxManager(const SDxManager&) = delete;
    SDxManager& operator=(const SDxManager&) = delete;

    void SetDispatcher(SDxDispatcher* value) { dispatcher = value; }
    void Register(SDxEntity* entity);
    int FindInsertIndex(int id) const;
    void RemoveEntity(SDxEntity* entity);
    void DeleteAll();

    int GetCount() const { return entities.GetCount(); }
    SDxEntity* Get(int index) const { return entities.Get(index); }
    int GetId(int index) const { return ids.Get(index); }
    int GetCursor() const { return cursor; }
    void SetCursor(int value) { cursor = value; }

private:
    SDx* engine;
    SDxLayer* layer;
    SDxDispatcher* dispatcher = nullptr;
    SArray<int> ids;
    SArray<SDxEntity*> entities;
    int cursor = -1;
};

class SDxDispatcher {
public:
    SDxDispatcher(SDx* engine, SDxLayer* layer, SDxManager* manager);
    ~SDxDispatcher();
    SDxDispatcher(const SDxDispatcher&) = delete;
    SDxDispatcher& operator=(const SDxDispatcher&) = delete;

    // Frees the queued messages and the number list.
    void Empty();
    // Hands every message due before now to its target, in queue order;
    // stops when a target's handling let go of the layer (*stop set).
    void DeliverDue(double now, const bool* stop);
    int GetQueueCount() const { return queue.GetCount(); }

private:
    SDx* engine;
    SDxLayer* layer;
    SDxManager* manager;
    SArray<float> numbers;
    SArray<DXMSG*> queue;
};
