// The script class "DxCamera": the script face of one engine camera, made and
// owned by a Dx object, deleted when the engine removes its camera.
#pragma once

#include "PObjDxLinked.h"

class SDxCamera;
class SDxMotion;

class PObjDxCamera : public PObjDxLinked {
public:
    explicit PObjDxCamera(PObjectDefinition* definition) : PObjDxLinked(definition) {}
    ~PObjDxCamera() override;

    static PObject* NewInstance(PObjectDefinition* definition);
    bool Call(uint16_t memberIndex, ArgCell* args, void** result, PObject* caller) override;

    SDxCamera* GetCamera() const { return m_object; }
    SDxMotion* GetMotion() const;
    // Sets the engine pointer and points the camera's link word here.
    void Link(SDxCamera* object);
    void Detach() override { m_object = nullptr; }
    void Unlink() override;

private:
    SDxCamera* m_object = nullptr;
};
