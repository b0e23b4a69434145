// The script class "DxSprite": the script face of one engine sprite, made and
// owned by a Dx object, deleted when the engine removes its sprite.
#pragma once

#include "PObjDxLinked.h"

class SDxSprite;

class PObjDxSprite : public PObjDxLinked {
public:
    explicit PObjDxSprite(PObjectDefinition* definition) : PObjDxLinked(definition) {}
    ~PObjDxSprite() override;

    static PObject* NewInstance(PObjectDefinition* definition);
    bool Call(uint16_t memberIndex, ArgCell* args, void** result, PObject* caller) override;

    SDxSprite* GetSprite() const { return m_object; }
    // Sets the engine pointer and points the sprite's link word here.
    void Link(SDxSprite* object);
    void Detach() override { m_object = nullptr; }
    void Unlink() override;

private:
    SDxSprite* m_object = nullptr;
};
