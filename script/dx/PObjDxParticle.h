// The script class "DxParticle": the script face of one engine particle
// system, made and owned by a Dx object, deleted when the engine removes its
// particle system.
#pragma once

#include "PObjDxLinked.h"

class SDxParticlePoint;

class PObjDxParticle : public PObjDxLinked {
public:
    explicit PObjDxParticle(PObjectDefinition* definition) : PObjDxLinked(definition) {}
    ~PObjDxParticle() override;

    static PObject* NewInstance(PObjectDefinition* definition);
    bool Call(uint16_t memberIndex, ArgCell* args, void** result, PObject* caller) override;

    SDxParticlePoint* GetParticle() const { return m_object; }
    // Sets the engine pointer and points the particle system's link word here.
    void Link(SDxParticlePoint* object);
    void Detach() override { m_object = nullptr; }
    void Unlink() override;

private:
    SDxParticlePoint* m_object = nullptr;
};
