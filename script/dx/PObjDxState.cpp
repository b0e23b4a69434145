/*
 * Runs the script events of a behaviour state and tracks the entities that are in it. Entities
 * join and leave the list through Keep and Forget, while Release and the destructor empty it and
 * make each entity drop its state.
 */
#include "PObjDxState.h"

#include "PObjDx.h"
#include "PObjDxEntity.h"

PObjDxState::~PObjDxState()
{
    ReleaseEntities();
}

PObject* PObjDxState::NewInstance(PObjectDefinition* definition)
{
    return new PObjDxState(definition);
}

bool PObjDxState::Release()
{
    ReleaseEntities();
    return PObject::Release();
}

void PObjDxState::Fire(int row, PObjDxEntity* entity)
{
    PObject::Hold(this);
    PObject::Hold(entity);
    PObject::FireEvent(this, row, nullptr, 1, static_cast<PObject*>(entity));
    // Must come before the Unhold calls, because the maker is read from the entity, which the
    // handler may have asked to delete.
    if (PObjDx* dx = entity ? entity->GetMaker() : nullptr)
        dx->StopIfDeleted();
    PObject::Unhold(entity);
    PObject::Unhold(this);
}

void PObjDxState::Keep(PObjDxEntity* entity)
{
    m_entities.Add(entity);
}

void PObjDxState::Forget(PObjDxEntity* entity)
{
    int index = m_entities.Find(entity);
    if (index >= 0)
        m_entities.Remove(index);
}

void PObjDxState::ReleaseEntities()
{
    // The loop counts on ForgetState leaving this list alone: a removal during it would move later
    // entities down and skip one.
    for (int i = 0; i < m_entities.GetCount(); i++)
        m_entities.Get(i)->ForgetState();
    m_entities.RemoveAll();
}
