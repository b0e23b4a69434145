// Objects of the classes declared in the program's sources: one PObjStruct
// part per class of the chain, holding a reference per member variable and
// an execution frame per function row.
#pragma once

#include <stdint.h>

#include "ClassTypeCode.h"
#include "PObject.h"
#include "SArray.h"

class PObjectDefinition;
class PObjectInfo;
class SValue;

// The host's event callback of an object that a host created through the
// module interface: (host object, event row, result pointer address,
// arguments, no-handler flag).
typedef bool (*HostEventCallback)(void* hostObject, int row, void** result,
                                  SArray<SValue*>* args, bool* noHandler);

// A variable of an object or of a running function: the declared slot and
// the object it holds. It owns its object only through the auto-create rule.
class PObjectRef {
public:
    PObjectRef();
    virtual ~PObjectRef();

    static PObjectRef* Create(PObject* owner, PObjectInfo* slot);

    PObjectInfo* GetSlot() const { return m_slot; }
    PObject* GetOwner() const { return m_owner; }
    // (Not GetObject: windows.h defines that name as a macro.)
    PObject* GetHeldObject() const { return m_object; }
    void SetHeldObject(PObject* object) { m_object = object; }

    bool CreateObject();
    bool DeleteObject();

private:
    PObjectInfo* m_slot;
    PObject* m_owner;
    PObject* m_object;
};

class PObjStruct : public PObject {
public:
    class _PFunction;

    explicit PObjStruct(PObjectDefinition* definition);
    ~PObjStruct() override;

    static void DefineClass(PObjectDefinition* definition);
    static PObject* NewInstance(PObjectDefinition* definition);

    bool Call(uint16_t memberIndex, ArgCell* args, void** result, PObject* caller) override;

    bool Build();
    bool Teardown();
    static PObjectRef* FindMemberRef(PObjStruct* object, PObjectInfo* slot, _PFunction* frame);

    int GetMemberCount() const { return m_members.GetCount(); }
    PObjectRef* GetMember(int index) const;
    int GetFrameCount() const { return m_frames.GetCount(); }
    _PFunction* GetFrame(int index) const;

    // Deferred deletion and the call count live on the root part.
    bool IsDeletionPending();
    void SetDeletionPending();
    int GetActiveCalls();

    void SetHostLink(void* hostObject, HostEventCallback callback);
    void* GetHostObject() const { return m_hostObject; }
    HostEventCallback GetHostCallback() const { return m_hostCallback; }

private:
    PObjStruct* Root();
    _PFunction* FindFrame(int memberIndex) const;
    bool RunFrame(_PFunction* frame, ArgCell* args, void** result, PObject* caller);

    SArray<PObjectRef*> m_members;
    SArray<_PFunction*> m_frames;
    void* m_hostObject;
    HostEventCallback m_hostCallback;
    bool m_pendingDeletion;
    int m_activeCalls;
};

// The execution frame of one function row of one part. The interpreter
// gives it the compiled lines, the value stack and the argument temporaries;
// what is here is the part the object model relies on: the references of
// the parameters and locals, the automatic locals and the busy state.
class PObjStruct::_PFunction {
public:
    explicit _PFunction(PObjStruct* object);
    ~_PFunction();

    _PFunction(const _PFunction&) = delete;
    _PFunction& operator=(const _PFunction&) = delete;

    bool Build(PObjectDefinition* cls, int row);
    bool Run(ArgCell* args, void** result, PObject* caller);
    bool CreateLocals();
    bool DeleteLocals();
    bool Free();

    bool IsBusy() const { return m_busy; }
    int GetMemberIndex() const { return m_memberIndex; }
    PObjStruct* GetObject() const { return m_object; }
    int GetSlotCount() const { return m_slots.GetCount(); }
    PObjectRef* GetSlot(int index) const;
    PObject* GetCaller() const { return m_caller; }
    void** GetResult() const { return m_result; }

private:
    // The line loop of the interpreter; a frame without compiled lines has
    // nothing to run and succeeds.
    bool RunLines();

    PObjStruct* m_object;
    SArray<PObjectRef*> m_slots;
    ClassTypeCode m_returnType;
    PObjectDefinition* m_returnClass;
    int m_paramCount;
    int m_memberIndex;
    bool m_busy;
    PObject* m_caller;
    void** m_result;
};
