// The script class "DxEntity": the script face of an engine entity that
// carries one shape or one mesh (its reference object). A Dx object makes it
// with the entity; the entity's current DxState fires its events with it.
#pragma once

#include "PObjDxLinked.h"
#include "SDxEntityObj.h"

class PObjDxState;
class SDxMesh;
class SDxMotion;
class SDxObject;
class SDxShape;

class PObjDxEntity : public PObjDxLinked {
public:
    enum { GET_STATE = 17, TO_STATE = 48 };

    // The engine entity: its userData word holds the DxEntity object, which
    // clears it when it goes first, so that Execute fires nothing after.
    class _PEntity : public SDxEntityObj2D {
    public:
        _PEntity(SDxLayer* layer, SDxObject* reference, PObjDxEntity* owner);
        void Execute() override;
    };

    explicit PObjDxEntity(PObjectDefinition* definition) : PObjDxLinked(definition) {}
    ~PObjDxEntity() override;

    static PObject* NewInstance(PObjectDefinition* definition);
    bool Release() override;
    bool Call(uint16_t memberIndex, ArgCell* args, void** result, PObject* caller) override;

    _PEntity* GetEntity() const { return m_entity; }
    // The reference object; null once the entity is gone.
    SDxObject* GetReference() const;
    SDxMotion* GetMotion() const;
    // The reference object when it is a shape (a mesh), else null.
    SDxShape* GetShape() const;
    SDxMesh* GetMesh() const;
    // Sets the engine pointer and points the reference object's link word
    // and the entity's userData here.
    void Link(_PEntity* entity);
    void Detach() override { m_entity = nullptr; }
    // Also lets go of the state and clears the entity's userData.
    void Unlink() override;

    PObjDxState* GetState() const { return m_state; }
    // Fires the old state's OnExit and the new one's OnEnter.
    void ToState(PObjDxState* state);
    // The state object is going: it is no longer this entity's state.
    void ForgetState() { m_state = nullptr; }

private:
    _PEntity* m_entity = nullptr;
    PObjDxState* m_state = nullptr;
};
