/*
 * Forwards script calls on a blob object to the engine blob it is linked to. Call picks a handler
 * from kHandlers by member index; the handler reads its arguments, works on GetBlob() and writes
 * any answer through the Return helpers. Link has to come before dispatch, since the handlers use
 * the engine pointer untested. The tie runs both ways, m_object to the blob and the blob's link
 * word back, and Unlink cuts both ends.
 */
#include "PObjDxBlob.h"

#include "DxMotionMembers.h"
#include "PObjDxTexture.h"
#include "SDxBlob.h"
#include "SDxTexture.h"

namespace {

typedef PObjDxBlob P;
using namespace dxmotion;

bool GetBlend(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.GetBlob()->GetBlend());
}

bool GetBlobHeight(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnFloat(result, self.GetBlob()->GetHeight());
}

bool GetBlobWidth(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnFloat(result, self.GetBlob()->GetWidth());
}

bool GetFPS(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnFloat(result, self.GetBlob()->GetRate());
}

bool GetFrame(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.GetBlob()->GetFrame());
}

bool GetFrameCount(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.GetBlob()->GetFrameCount());
}

bool GetTexture(P& self, ArgCell* args, void** result)
{
    SDxTexture* texture = self.GetBlob()->GetTexture();
    // A link word of 0 means no script object stands for the texture. The call then succeeds and
    // leaves the result as the caller set it up.
    if (!texture || !texture->GetLinkWord())
        return true;
    return PObject::ReturnObject(result, reinterpret_cast<PObject*>(texture->GetLinkWord()));
}

bool IsLoop(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.GetBlob()->IsLooping());
}

bool IsPlaying(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.GetBlob()->IsPlaying());
}

bool IsVisible(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, !self.GetBlob()->IsHidden());
}

bool Pause(P& self, ArgCell* args, void** result)
{
    self.GetBlob()->Pause();
    return true;
}

bool Play(P& self, ArgCell* args, void** result)
{
    self.GetBlob()->Play();
    return true;
}

bool Resume(P& self, ArgCell* args, void** result)
{
    self.GetBlob()->Resume();
    return true;
}

bool SetBlend(P& self, ArgCell* args, void** result)
{
    self.GetBlob()->SetBlend(ArgInt32(args, 0));
    return true;
}

bool SetBlobSize(P& self, ArgCell* args, void** result)
{
    self.GetBlob()->SetSize(ArgFloat(args, 0), ArgFloat(args, 1));
    return true;
}

bool SetFPS(P& self, ArgCell* args, void** result)
{
    self.GetBlob()->SetRate(ArgFloat(args, 0));
    return true;
}

bool SetFrame(P& self, ArgCell* args, void** result)
{
    self.GetBlob()->SetFrame(ArgInt32(args, 0));
    return true;
}

bool SetLoop(P& self, ArgCell* args, void** result)
{
    self.GetBlob()->SetLoop(PObject::GetArgInt(args, 0) != 0);
    return true;
}

// Column and row counts of 0 or less count as one.
bool SetTexture(P& self, ArgCell* args, void** result)
{
    PObjDxTexture* texture = ArgAs<PObjDxTexture>(args, 0, TYPE_DXTEXTURE);
    int columns = ArgInt32(args, 1);
    int rows = ArgInt32(args, 2);
    // A null texture is passed on rather than refused. With -3 columns and 4 rows the engine is
    // given 1 and 4.
    self.GetBlob()->SetTexture(texture ? texture->GetTexture() : nullptr, columns > 0 ? columns : 1,
                               rows > 0 ? rows : 1, ArgInt32(args, 3), true);
    return true;
}

bool Show(P& self, ArgCell* args, void** result)
{
    self.GetBlob()->SetHidden(PObject::GetArgInt(args, 0) == 0);
    return true;
}

bool Stop(P& self, ArgCell* args, void** result)
{
    self.GetBlob()->Stop();
    return true;
}

// A handler's position is its member index: 0 runs AddYPR, 1 GetBlend. An entry put in the wrong
// place shifts each one after it to another script member.
const PDxMember<P> kHandlers[] = {
    AddYPR<P>, GetBlend, GetBlobHeight, GetBlobWidth, GetData<P>, GetFPS, GetFrame, GetFrameCount,
    GetPosition<P>, GetTexture, GetX<P>, GetY<P>, GetZ<P>, IsLoop, IsPlaying, IsVisible, LookAt<P>,
    MoveXYZ<P>, Pause, Play, ResetYPR<P>, Resume, SetBlend, SetBlobSize, SetData<P>, SetFPS, SetFrame,
    SetLoop, SetPosition<P>, SetTexture, SetX<P>, SetXYZ<P>, SetY<P>, SetYPR<P>, SetZ<P>, Show, Stop,
};

}  // namespace

PObjDxBlob::~PObjDxBlob()
{
    // This has to happen here, because once the base destructor runs, the override that knows
    // m_object can no longer be reached.
    Unlink();
}

void PObjDxBlob::Unlink()
{
    // After Detach the pointer is already null, so a blob that may be gone is not written to, and
    // a second Unlink does nothing.
    if (m_object)
        m_object->SetLinkWord(0);
    m_object = nullptr;
}

SDxMotion* PObjDxBlob::GetMotion() const
{
    // The conversion to the base pointer needs the full SDxBlob type, which the header only
    // declares, so the body stands here.
    return m_object;
}

PObject* PObjDxBlob::NewInstance(PObjectDefinition* definition)
{
    return new PObjDxBlob(definition);
}

void PObjDxBlob::Link(SDxBlob* object)
{
    m_object = object;
    // Handlers elsewhere cast this word back to PObject, so it must hold the object's address or
    // 0. object must not be null.
    object->SetLinkWord((intptr_t)this);
}

bool PObjDxBlob::Call(uint16_t memberIndex, ArgCell* args, void** result, PObject* caller)
{
    return DispatchDxMember(*this, kHandlers, memberIndex, args, result, caller);
}
