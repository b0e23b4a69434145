// Creation and deletion of script objects of every class: the script's new
// and delete, the engine's own creations, Constructor and Destructor order,
// and the deferred deletion of a source-class object that is still running
// one of its functions.
#include "PApp.h"
#include "PObjStruct.h"
#include "PObject.h"
#include "PObjectDefinition.h"

namespace {

bool IsSourcePart(const PObject* part)
{
    return part->GetDefinition() && part->GetDefinition()->GetOrigin() == ORIGIN_SOURCE;
}

bool IsAlive(PObject* object)
{
#if MIVOKA_DIAGNOSTIC
    PApp* app = object->GetApp();
    return app && app->IsObjectAlive(object);
#else
    return true;
#endif
}

// The removal count before an object of the class is made, for IsMadeAlive.
unsigned long CountBeforeMaking(const PObjectDefinition* cls)
{
#if MIVOKA_DIAGNOSTIC
    // Odd names no finding: without a program context the look is made.
    return cls->GetApp() ? cls->GetApp()->GetRemovalCount() : 1;
#else
    (void)cls;
    return 0;
#endif
}

// IsAlive of an object of the class just made, the class's program
// context's removal count before then: on a thread with a list and
// removed by none of the removals since, it is alive without the look (a
// program making a tree of plain objects asks it of every node).
bool IsMadeAlive(PObject* object, const PObjectDefinition* cls, unsigned long before)
{
#if MIVOKA_DIAGNOSTIC
    PApp* app = object->GetApp();
    if (app && app == cls->GetApp() && app->IsLiveSerial(object->GetLiveList()) &&
        app->IsUnremovedSince(object, before, app->GetRemovalCount()))
        return true;
#else
    (void)cls;
    (void)before;
#endif
    return IsAlive(object);
}

// Tearing down after a run-time error runs no more script code.
bool MayRunDestructors(PApp* app)
{
#if MIVOKA_DIAGNOSTIC
    return !app || app->GetBugList().GetCount() == 0;
#else
    return true;
#endif
}

}  // namespace

PObject* PObject::CreateObject(PObjectDefinition* cls)
{
    if (!cls)
        return nullptr;
    const bool source = cls->GetOrigin() == ORIGIN_SOURCE;
    const unsigned long before = CountBeforeMaking(cls);
    PObject* plain = source ? PObjStruct::NewPlain(cls) : nullptr;
    PObject* object = plain ? plain : cls->Instantiate();
    if (!object)
        return nullptr;
    object->ClearSystemObject();
    object->SetInterceptable();
    if (PApp* app = cls->GetApp())
        app->ListNewObject(object);
#if MIVOKA_DIAGNOSTIC
    if (cls->GetApp())
        cls->GetApp()->DebugObjectCreated(object);
#endif
    // A plain object is built already; only Construct's check of its
    // existence remains.
    if (source && (plain ? !IsMadeAlive(object, cls, before) : !Construct(object))) {
        DeleteObject(object, true);
        return nullptr;
    }
    return object;
}

bool PObject::Construct(PObject* object)
{
    if (!object || !IsAlive(object))
        return false;
    PObject* root = object->GetRootPart();
    for (PObject* part = root; part; part = part->GetDerivedPart()) {
        if (IsSourcePart(part) && !static_cast<PObjStruct*>(part)->Build())
            return false;
    }
    // Base classes are constructed first.
    for (PObject* part = root; part; part = part->GetDerivedPart()) {
        int constructor = part->GetDefinition()->GetConstructorIndex();
        if (constructor != -1 && !part->Call((uint16_t)constructor, nullptr, nullptr, nullptr))
            return false;
    }
    return true;
}

bool PObject::CallLoop()
{
    int loop = GetDefinition()->GetLoopIndex();
    if (loop == -1)
        return true;
    return Call((uint16_t)loop, nullptr, nullptr, nullptr);
}

bool PObject::Destruct(PObject* object)
{
    if (!object || !IsAlive(object))
        return false;
    PApp* app = object->GetApp();
    // Derived classes are destructed first.
    for (PObject* part = object->GetTopPart(); part; part = part->GetBasePart()) {
        if (!IsSourcePart(part))
            continue;
        int destructor = part->GetDefinition()->GetDestructorIndex();
        if (destructor != -1 && MayRunDestructors(app) &&
            !part->Call((uint16_t)destructor, nullptr, nullptr, nullptr))
            return false;
        if (!static_cast<PObjStruct*>(part)->Teardown())
            return false;
    }
    return true;
}

bool PObject::FreeParts(PObject* object)
{
    if (!object || !object->GetApp())
        return false;
    PObject* top = object->GetTopPart();
    if (!IsAlive(top) || !top->Release())
        return false;
    if (top->GetNewSlot())
        top->GetApp()->UnlistNewObject(top);
#if MIVOKA_DIAGNOSTIC
    top->GetApp()->DebugObjectDeleted(top);
#endif
    PObject* part = top;
    while (part) {
        PObject* base = part->GetBasePart();
        delete part;
        part = base;
    }
    return true;
}

bool PObject::DeleteObject(PObject* object, bool forced)
{
    if (!object)
        return false;
    PObject* top = object->GetTopPart();
    Extras* extras = top->RealExtras();
    if (extras && extras->holds > 0) {
        extras->deletePending = true;
        return true;
    }
    bool deleted;
    if (PObjStruct::DeletePlain(top, &deleted))
        return deleted;
    bool source = IsSourcePart(top);
    if (source && !forced) {
        PObjStruct* root = static_cast<PObjStruct*>(top->GetRootPart());
        if (root->GetActiveCalls() > 0) {
            root->SetDeletionPending();
            return true;
        }
    }
    if (source && !Destruct(top))
        return false;
    return FreeParts(top);
}

void PObject::Hold(PObject* object)
{
    if (object)
        object->GetTopPart()->GetExtras().holds++;
}

bool PObject::Unhold(PObject* object)
{
    if (!object)
        return true;
    Extras& extras = object->GetTopPart()->GetExtras();
    if (--extras.holds > 0 || !extras.deletePending)
        return true;
    extras.deletePending = false;
    PObject* top = object->GetTopPart();
    return DeleteObject(top, true);
}

bool PObject::IsDeletePending(const PObject* object)
{
    if (!object)
        return false;
    const PObject* top = const_cast<PObject*>(object)->GetTopPart();
    const Extras* extras = top->RealExtras();
    return extras && extras->deletePending;
}

void PObject::UnholdAfterCall(PObject* object)
{
    if (object)
        object->GetTopPart()->GetExtras().holds--;
}

bool PObject::AfterCall(PObject* object)
{
    if (!object)
        return true;
    PObject* top = object->GetTopPart();
    // Only UnholdAfterCall leaves a deletion pending without a hold.
    Extras* extras = top->RealExtras();
    if (extras && extras->deletePending && extras->holds == 0) {
        extras->deletePending = false;
        return DeleteObject(top, true);
    }
    if (!IsSourcePart(top))
        return true;
    PObjStruct* root = static_cast<PObjStruct*>(top->GetRootPart());
    if (!root->IsDeletionPending() || root->GetActiveCalls() >= 1)
        return true;
    if (!Destruct(top))
        return false;
    return FreeParts(top);
}
