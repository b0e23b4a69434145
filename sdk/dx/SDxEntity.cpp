#include "SDxEntity.h"

#include "SDxLayer.h"
#include "SDxTrigger.h"

namespace {
// Ids are never reused: the counter is shared by all entities of the process.
int g_nextEntityId = 1;
}

SDxEntity::SDxEntity(SDxLayer* owner) : engine(owner->GetEngine()), layer(owner), id(g_nextEntityId++)
{
    layer->GetManager()->Register(this);
}

SDxEntity::~SDxEntity()
{
    layer->GetManager()->RemoveEntity(this);
}

SDxManager::SDxManager(SDx* owner, SDxLayer* ownerLayer) : engine(owner), layer(ownerLayer) {}

SDxManager::~SDxManager()
{
    DeleteAll();
}

void SDxManager::DeleteAll()
{
    // Each destructor takes its entity out of the lists.
    while (entities.GetCount() > 0)
        delete entities.GetLast();
}

int SDxManager::FindInsertIndex(int id) const
{
    if (ids.GetCount() == 0)
        return -1;
    return ids.FindSortedIndex(id);
}

void SDxManager::Register(SDxEntity* entity)
{
    int index = FindInsertIndex(entity->GetId());
    index = ids.Insert(entity->GetId(), index);
    entities.Insert(entity, index);
    if (index <= cursor)
        cursor++;
}

void SDxManager::RemoveEntity(SDxEntity* entity)
{
    int index = entities.Find(entity);
    if (index < 0)
        return;
    entities.Remove(index);
    ids.Remove(index);
    // The walk's cursor stays on the entity it was visiting; when that one
    // itself goes, the next one slides onto its index and must be visited.
    if (index <= cursor)
        cursor--;
    if (!entity->IsObjectEntity())
        return;
    const SArray<SDxTrigger*>& triggers = layer->GetTriggers();
    for (int t = 0; t < triggers.GetCount(); ++t) {
        SDxTrigger* trigger = triggers.Get(t);
        int at = trigger->entities.FindSorted(entity);
        if (at < 0)
            continue;
        trigger->entities.Remove(at);
        trigger->states.Remove(at);
    }
}

SDxDispatcher::SDxDispatcher(SDx* owner, SDxLayer* ownerLayer, SDxManager* ownerManager)
    : engine(owner), layer(ownerLayer), manager(ownerManager)
{
}

SDxDispatcher::~SDxDispatcher()
{
    Empty();
}

void SDxDispatcher::Empty()
{
    numbers.Resize(0, false);
    for (int i = 0; i < queue.GetCount(); ++i)
        delete queue.Get(i);
    queue.RemoveAll();
}

void SDxDispatcher::DeliverDue(double now, const bool* stop)
{
    while (!*stop && queue.GetCount() > 0) {
        DXMSG* message = queue.Get(0);
        if (!(message->due > 0.0 && message->due < now))
            return;
        // Taken off the queue first: the target may empty the queue.
        queue.Remove(0);
        if (message->target)
            message->target->ReceiveMessage(message);
        delete message;
    }
}
