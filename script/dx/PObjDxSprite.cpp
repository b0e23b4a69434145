/*
 * Turns script calls on a sprite into calls on the engine sprite it is linked to. Call passes the
 * member index and raw argument cells to DispatchDxMember along with kHandlers; a handler reads
 * its cells by position, works through GetSprite and writes an answer, if it has one, with a
 * PObject::Return helper. The handlers use the engine pointer as it stands, so a sprite must be
 * linked while they run. The link has two ends, the pointer here and the sprite's link word, and
 * Link and Unlink change both together.
 */
#include "PObjDxSprite.h"

#include "DxTypeCodes.h"
#include "ObjectArguments.h"
#include "PObjDxTexture.h"
#include "SDxSprite.h"
#include "SDxTexture.h"

namespace {

typedef PObjDxSprite P;

float ArgFloat(const ArgCell* args, int i)
{
    return (float)PObject::GetArgFloat(args, i);
}

bool ArgSet(const ArgCell* args, int i)
{
    // Any nonzero integer counts as true, so 2 or -1 switches a flag on just as 1 does.
    return PObject::GetArgInt(args, i) != 0;
}

bool Fade(P& self, ArgCell* args, void** result)
{
    SDxSprite* sprite = self.GetSprite();
    // The fade starts from the alpha the sprite has at this moment, so the script gives just the
    // target in cell 0. The cells do not follow the engine's order: integer cell 2 goes in third
    // and float cell 1 goes in fourth.
    bool started = sprite->Fade(sprite->GetAlpha(), ArgInt32(args, 0), ArgInt32(args, 2), ArgFloat(args, 1),
                                ArgSet(args, 3), 0.0f);
    return PObject::ReturnBool(result, started);
}

bool GetAlpha(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.GetSprite()->GetAlpha());
}

bool GetAngle(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnFloat(result, self.GetSprite()->GetAngle());
}

bool GetFPS(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnFloat(result, self.GetSprite()->GetFps());
}

bool GetFrame(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.GetSprite()->GetFrame());
}

bool GetFrameCount(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.GetSprite()->GetFrameCount());
}

bool GetHeight(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnFloat(result, self.GetSprite()->GetHeight());
}

bool GetHotSpotX(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnFloat(result, self.GetSprite()->GetHotSpotX());
}

bool GetHotSpotY(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnFloat(result, self.GetSprite()->GetHotSpotY());
}

bool GetTexture(P& self, ArgCell* args, void** result)
{
    SDxTexture* texture = self.GetSprite()->GetTexture();
    // A sprite without a texture, or a texture whose script object has been unlinked (link word
    // 0), leaves result unwritten, and the call still counts as handled.
    if (!texture || !texture->GetLinkWord())
        return true;
    // The link word holds the address PObjDxTexture::Link stored from its own this pointer.
    // Reading it back as a PObject needs the PObject part to lie at the very start of that class.
    return PObject::ReturnObject(result, reinterpret_cast<PObject*>(texture->GetLinkWord()));
}

bool GetWidth(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnFloat(result, self.GetSprite()->GetWidth());
}

bool GetX(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnFloat(result, self.GetSprite()->GetX());
}

bool GetY(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnFloat(result, self.GetSprite()->GetY());
}

bool IsLoop(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.GetSprite()->IsLooping());
}

bool IsPlaying(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.GetSprite()->IsPlaying());
}

bool IsVisible(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.GetSprite()->IsVisible());
}

bool Play(P& self, ArgCell* args, void** result)
{
    // Members with nothing to answer return true and leave result alone; a value for the script
    // goes through the Return helpers instead.
    self.GetSprite()->Play();
    return true;
}

bool SetAlpha(P& self, ArgCell* args, void** result)
{
    self.GetSprite()->SetAlpha(ArgInt32(args, 0));
    return true;
}

bool SetAngle(P& self, ArgCell* args, void** result)
{
    self.GetSprite()->SetAngle(ArgFloat(args, 0));
    return true;
}

bool SetBlend(P& self, ArgCell* args, void** result)
{
    // The script's blend choice is a plain switch: nonzero turns additive drawing on, zero turns
    // it off.
    self.GetSprite()->SetAdditive(ArgSet(args, 0));
    return true;
}

bool SetFPS(P& self, ArgCell* args, void** result)
{
    self.GetSprite()->SetFps(ArgFloat(args, 0));
    return true;
}

bool SetFrame(P& self, ArgCell* args, void** result)
{
    self.GetSprite()->SetFrame(ArgInt32(args, 0));
    return true;
}

bool SetHotSpot(P& self, ArgCell* args, void** result)
{
    self.GetSprite()->SetHotSpot(ArgFloat(args, 0), ArgFloat(args, 1));
    return true;
}

bool SetLoop(P& self, ArgCell* args, void** result)
{
    self.GetSprite()->SetLoop(ArgSet(args, 0));
    return true;
}

bool SetPosition(P& self, ArgCell* args, void** result)
{
    self.GetSprite()->SetPosition(ArgFloat(args, 0), ArgFloat(args, 1));
    return true;
}

bool SetSize(P& self, ArgCell* args, void** result)
{
    self.GetSprite()->SetSize(ArgFloat(args, 0), ArgFloat(args, 1));
    return true;
}

bool SetTexture(P& self, ArgCell* args, void** result)
{
    PObjDxTexture* texture = ArgAs<PObjDxTexture>(args, 0, TYPE_DXTEXTURE);
    // Without a texture object in cell 0 the engine is handed null and the call still goes ahead;
    // no missing-object error is raised here.
    self.GetSprite()->SetTexture(texture ? texture->GetTexture() : nullptr, ArgInt32(args, 1),
                                 ArgInt32(args, 2), ArgInt32(args, 3), 0, nullptr);
    return true;
}

bool SetX(P& self, ArgCell* args, void** result)
{
    SDxSprite* sprite = self.GetSprite();
    // The engine takes both coordinates at once, so the other one is read back and passed
    // unchanged: for a sprite at (10, 20), SetX(35) sets (35, 20).
    sprite->SetPosition(ArgFloat(args, 0), sprite->GetY());
    return true;
}

bool SetY(P& self, ArgCell* args, void** result)
{
    SDxSprite* sprite = self.GetSprite();
    sprite->SetPosition(sprite->GetX(), ArgFloat(args, 0));
    return true;
}

bool Show(P& self, ArgCell* args, void** result)
{
    self.GetSprite()->Show(ArgSet(args, 0));
    return true;
}

// Stored programs name a member by its row, so the order here must match the class's member table.
// A handler put in the middle would shift those after it and send old calls to the wrong function.
const PDxMember<P> kHandlers[] = {
    Fade, GetAlpha, GetAngle, GetFPS, GetFrame, GetFrameCount, GetHeight, GetHotSpotX,
    GetHotSpotY, GetTexture, GetWidth, GetX, GetY, IsLoop, IsPlaying, IsVisible, Play, SetAlpha,
    SetAngle, SetBlend, SetFPS, SetFrame, SetHotSpot, SetLoop, SetPosition, SetSize, SetTexture,
    SetX, SetY, Show,
};

}  // namespace

PObjDxSprite::~PObjDxSprite()
{
    // The engine sprite can outlive this object, so its link word must be cleared here or it would
    // keep the address of freed memory.
    Unlink();
}

void PObjDxSprite::Unlink()
{
    // After Detach the pointer is already null and the engine object is not touched, which also
    // makes a second Unlink harmless.
    if (m_object)
        m_object->SetLinkWord(0);
    m_object = nullptr;
}

PObject* PObjDxSprite::NewInstance(PObjectDefinition* definition)
{
    return new PObjDxSprite(definition);
}

void PObjDxSprite::Link(SDxSprite* object)
{
    // Needs a non-null sprite. If another one is linked, call Unlink first, because the old
    // sprite's link word is not cleared here.
    m_object = object;
    object->SetLinkWord((intptr_t)this);
}

bool PObjDxSprite::Call(uint16_t memberIndex, ArgCell* args, void** result, PObject* caller)
{
    return DispatchDxMember(*this, kHandlers, memberIndex, args, result, caller);
}
