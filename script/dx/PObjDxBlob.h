// The script class "DxBlob": the script face of one engine blob (a
// billboard of the scene), made and owned by a Dx object, deleted when the
// engine removes its blob.
#pragma once

#include "PObjDxLinked.h"

class SDxBlob;
class SDxMotion;

class PObjDxBlob : public PObjDxLinked {
public:
    explicit PObjDxBlob(PObjectDefinition* definition) : PObjDxLinked(definition) {}
    ~PObjDxBlob() override;

    static PObject* NewInstance(PObjectDefinition* definition);
    bool Call(uint16_t memberIndex, ArgCell* args, void** result, PObject* caller) override;

    SDxBlob* GetBlob() const { return m_object; }
    SDxMotion* GetMotion() const;
    // Sets the engine pointer and points the blob's link word here.
    void Link(SDxBlob* object);
    void Detach() override { m_object = nullptr; }
    void Unlink() override;

private:
    SDxBlob* m_object = nullptr;
};
