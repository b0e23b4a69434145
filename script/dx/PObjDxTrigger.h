// The script class "DxTrigger": the script face of a trigger of a layer.
// Scripts cannot make one and nothing in the system does; the object works
// on whatever trigger it is linked to.
#pragma once

#include "PObject.h"

class SDxMotion;
class SDxTrigger;

class PObjDxTrigger : public PObject {
public:
    explicit PObjDxTrigger(PObjectDefinition* definition) : PObject(definition) {}

    static PObject* NewInstance(PObjectDefinition* definition);
    bool Call(uint16_t memberIndex, ArgCell* args, void** result, PObject* caller) override;

    SDxTrigger* GetTrigger() const { return m_trigger; }
    SDxMotion* GetMotion() const;
    void Link(SDxTrigger* trigger) { m_trigger = trigger; }

private:
    SDxTrigger* m_trigger = nullptr;
};
