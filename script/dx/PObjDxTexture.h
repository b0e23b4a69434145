// The script class "DxTexture": the script face of one engine texture, made and
// owned by a Dx object, deleted when the engine removes its texture.
#pragma once

#include "PObjDxLinked.h"

class SDxTexture;

class PObjDxTexture : public PObjDxLinked {
public:
    explicit PObjDxTexture(PObjectDefinition* definition) : PObjDxLinked(definition) {}
    ~PObjDxTexture() override;

    static PObject* NewInstance(PObjectDefinition* definition);
    bool Call(uint16_t memberIndex, ArgCell* args, void** result, PObject* caller) override;

    SDxTexture* GetTexture() const { return m_object; }
    // Sets the engine pointer and points the texture's link word here.
    void Link(SDxTexture* object);
    void Detach() override { m_object = nullptr; }
    void Unlink() override;

private:
    SDxTexture* m_object = nullptr;
};
