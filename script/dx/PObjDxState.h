// The script class "DxState": one state of an entity's behaviour, three
// events and no data. It keeps the entities whose current state it is and
// clears their state when it goes, so that none of its events fires later.
#pragma once

#include "PObject.h"
#include "SArray.h"

class PObjDxEntity;

class PObjDxState : public PObject {
public:
    enum { ON_ENTER = 0, ON_EXECUTE = 1, ON_EXIT = 2 };

    explicit PObjDxState(PObjectDefinition* definition) : PObject(definition) {}
    ~PObjDxState() override;

    static PObject* NewInstance(PObjectDefinition* definition);
    bool Release() override;

    // Each fire holds the state and the entity for the handler's time: a
    // deletion of either asked by the handler waits for its end.
    void FireEnter(PObjDxEntity* entity) { Fire(ON_ENTER, entity); }
    void FireExecute(PObjDxEntity* entity) { Fire(ON_EXECUTE, entity); }
    void FireExit(PObjDxEntity* entity) { Fire(ON_EXIT, entity); }

    // An entity took this state as its current one, or let go of it.
    void Keep(PObjDxEntity* entity);
    void Forget(PObjDxEntity* entity);
    int GetEntityCount() const { return m_entities.GetCount(); }

private:
    void Fire(int row, PObjDxEntity* entity);
    void ReleaseEntities();

    SArray<PObjDxEntity*> m_entities;
};
