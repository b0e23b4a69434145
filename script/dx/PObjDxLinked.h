// What every script object that stands for one engine object shares: the
// engine pointer, the Dx object that made it, and the member dispatch over
// a handler table whose order is the class's member table (DxClassRows).
#pragma once

#include <stdint.h>

#include "PObject.h"

class PObjDx;

class PObjDxLinked : public PObject {
public:
    // A script deletion of a made object (not its maker's) takes it out of
    // the maker's list; each class's destructor clears its engine object's
    // link word first, so that neither keeps a freed pointer.
    ~PObjDxLinked() override;

    PObjDx* GetMaker() const { return m_maker; }
    void SetMaker(PObjDx* maker) { m_maker = maker; }
    // The engine object is gone, or is about to go without notice (a
    // cleared scene): the object forgets it and touches it no more.
    virtual void Detach() = 0;
    // The engine object forgets this object (its link word cleared) and
    // this object forgets it: for a scene about to be cleared, whose removal
    // notices, coming maybe after the walk, must name no script object.
    virtual void Unlink() = 0;

protected:
    explicit PObjDxLinked(PObjectDefinition* definition) : PObject(definition) {}

private:
    PObjDx* m_maker = nullptr;
};

// A member of class T written as a free function of the class's source.
template <class T>
using PDxMember = bool (*)(T& self, ArgCell* args, void** result);

// Runs member index of handlers; indexes beyond them go to PObject's own
// dispatcher, which does nothing and succeeds.
template <class T, int N>
bool DispatchDxMember(T& self, const PDxMember<T> (&handlers)[N], uint16_t memberIndex,
                      ArgCell* args, void** result, PObject* caller)
{
    if (memberIndex < N)
        return handlers[memberIndex](self, args, result);
    return self.PObject::Call(memberIndex, args, result, caller);
}
