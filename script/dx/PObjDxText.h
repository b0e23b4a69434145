// The script class "DxText": the script face of one engine text, made and
// owned by a Dx object, deleted when the engine removes its text.
#pragma once

#include "PObjDxLinked.h"

class SDxText;

class PObjDxText : public PObjDxLinked {
public:
    explicit PObjDxText(PObjectDefinition* definition) : PObjDxLinked(definition) {}
    ~PObjDxText() override;

    static PObject* NewInstance(PObjectDefinition* definition);
    bool Call(uint16_t memberIndex, ArgCell* args, void** result, PObject* caller) override;

    SDxText* GetText() const { return m_object; }
    // Sets the engine pointer and points the text's link word here.
    void Link(SDxText* object);
    void Detach() override { m_object = nullptr; }
    void Unlink() override;
    uint32_t GetAlignBits() const { return m_align; }
    void SetAlignBits(uint32_t bits) { m_align = bits; }

private:
    SDxText* m_object = nullptr;
    // The last alignment SetAlign kept.
    uint32_t m_align = 0;
};
