// The script class "Dx": one Direct3D engine rendering into a dialog's
// window. It makes every other Direct3D script object, owns the ones it
// made and deletes each when the engine removes its engine object.
#pragma once

#include <stdint.h>

#include "PObject.h"
#include "SArray.h"
#include "SDx.h"

class PObjDxLinked;
class SDxEntity;
class SWnd;

class PObjDx : public PObject {
public:
    enum { ON_REFRESH = 48 };

    // The engine of a Dx object; it tells its owner of removals and frames.
    class _PDx : public SDx {
    public:
        explicit _PDx(PObjDx* owner) : m_owner(owner) {}
        // A retired engine (its Dx object let go of it during a frame)
        // tells no one.
        void Retire() { m_owner = nullptr; }

        void OnCameraRemoved(SDxCamera* camera) override;
        void OnObjectRemoved(SDxObject* object) override;
        void OnParticleRemoved(SDxParticle* particle) override;
        void OnSpriteRemoved(SDxSprite* sprite) override;
        void OnTextRemoved(SDxText* text) override;
        void OnTextureRemoved(SDxTexture* texture) override;
        void OnRefresh() override;
        // Deletes an entity of this engine (at the end of the walk when its
        // layer is walking); false for null or another engine's entity.
        bool RemoveEntity(SDxEntity* entity);

    private:
        PObjDx* m_owner;
    };

    explicit PObjDx(PObjectDefinition* definition);
    ~PObjDx() override;

    static PObject* NewInstance(PObjectDefinition* definition);

    bool Release() override;
    bool Call(uint16_t memberIndex, ArgCell* args, void** result, PObject* caller) override;

    // One frame of the engine (the runtime's frame loop); nothing without
    // one. The object is held for the frame: a deletion asked meanwhile
    // waits for its end, and an engine let go of meanwhile is deleted once
    // the frame is over.
    void StepFrame();
    // A delete while the frame holds this object acts at once for the
    // script: its made objects go and the frame stops; the object itself
    // goes when the frame lets go of it. Called after each event of the
    // frame.
    void StopIfDeleted();

    _PDx* GetEngine() const { return m_engine; }
    bool IsInitialised() const { return m_engine != nullptr; }
    int GetEntityCount() const { return m_entityCount; }
    int GetMadeCount() const { return m_made.GetCount(); }
    PObject* GetMade(int index) const { return m_made.Get(index); }

    // Drops every made object and the engine: the object reads
    // uninitialised afterwards.
    void Free();
    void AddObject(PObjDxLinked* object);
    // Deletes a made object (forced) when it is in the list; false when it
    // is not.
    bool RemoveObject(intptr_t link);
    // A made object that is being deleted by other means leaves the list.
    void ForgetObject(PObjDxLinked* object);
    // The engine removed a shape or mesh of an entity.
    void EntityRemoved() { m_entityCount--; }
    void EntityMade() { m_entityCount++; }

    // Creation for the members: the engine on the dialog's window.
    bool Create(SWnd* window, const DxDisplaySettings& settings);
    // A new script object of class code, linked to engine and owned; null
    // (and nothing made) when the class cannot be made.
    PObjDxLinked* MakeLinked(ClassTypeCode code);
    bool LinkCurrentCamera();
    void Reset();

private:
    int FindMade(const PObject* object) const;
    void DeleteMadeObjects();

    _PDx* m_engine = nullptr;
    SArray<PObject*> m_made;
    int m_entityCount = 0;
    // The engine whose frame runs, null between frames.
    _PDx* m_frameEngine = nullptr;
    // That engine once let go of during its frame, deleted when the frame
    // ends. An engine made and let go of inside the same frame is not in
    // it and goes at once.
    _PDx* m_retired = nullptr;
};
