/*
 * Forwards script calls on a particle object to the engine particle point it is linked to. Call
 * picks the handler from kHandlers by member index. Many handlers read or write the engine
 * object's public fields directly, while colours, direction, texture, start and stop go through
 * its methods. Vectors and colours are converted between script objects and D3DX values by the
 * small helpers at the top. Link has to run before dispatch, as the handlers do not test
 * GetParticle().
 */
#include "PObjDxParticle.h"

#include <math.h>

#include "DxTypeCodes.h"
#include "ObjectArguments.h"
#include "PObjColor.h"
#include "PObjDxTexture.h"
#include "PObjVector.h"
#include "SDxParticle.h"
#include "SDxTexture.h"

namespace {

typedef PObjDxParticle P;

float ArgFloat(const ArgCell* args, int i)
{
    return (float)PObject::GetArgFloat(args, i);
}

PObjVector3D* VectorArg(const ArgCell* args, int i)
{
    return ArgAs<PObjVector3D>(args, i, TYPE_DX_VECTOR3D);
}

PObjColor* ColorArg(const ArgCell* args, int i)
{
    return ArgAs<PObjColor>(args, i, TYPE_DX_COLOR);
}

D3DXVECTOR3 VectorOf(const PObjVector3D& vector)
{
    float xyz[3];
    vector.ToFloats(xyz);
    return D3DXVECTOR3(xyz[0], xyz[1], xyz[2]);
}

D3DXCOLOR ColorOf(const PObjColor& color)
{
    // The D3DXCOLOR constructor spreads the packed 8-bit channels into floats from 0 to 1, so 255
    // becomes 1.0 and 51 becomes 0.2. Byte goes the other way.
    return D3DXCOLOR((D3DCOLOR)color.ToARGB());
}

int Byte(float component)
{
    // Clamping comes before scaling so that the result stays within 0 to 255: 1.2 gives 255, -0.1
    // gives 0, and 0.5 gives 127.5, which lroundf takes to 128.
    float clamped = component < 0.0f ? 0.0f : (component > 1.0f ? 1.0f : component);
    return (int)lroundf(clamped * 255.0f);
}

void SetColor(PObjColor& color, const D3DXCOLOR& value)
{
    // Alpha goes first, then red, green and blue, unlike the r, g, b, a order of D3DXCOLOR's
    // members.
    color.SetColor(Byte(value.a), Byte(value.r), Byte(value.g), Byte(value.b));
}

bool GetColor(P& self, ArgCell* args, void** result)
{
    PObjColor* low = ColorArg(args, 0);
    // If MissingObject answers false, the && stops there and the call fails with no result
    // written. If it answers true, the script gets false as the result and goes on.
    if (!low)
        return MissingObject(&self, 0) && PObject::ReturnBool(result, false);
    PObjColor* high = ColorArg(args, 1);
    if (!high)
        return MissingObject(&self, 1) && PObject::ReturnBool(result, false);
    // Both colours were found by now, so the script never gets a new low colour beside an old high
    // one.
    SetColor(*low, self.GetParticle()->GetMinColor());
    SetColor(*high, self.GetParticle()->GetMaxColor());
    return PObject::ReturnBool(result, true);
}

bool GetData(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.GetParticle()->userData);
}

bool GetLifeTime(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnFloat(result, self.GetParticle()->lifeTime);
}

bool GetMaxBornRate(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnFloat(result, self.GetParticle()->maxBornRate);
}

bool GetMinBornRate(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnFloat(result, self.GetParticle()->minBornRate);
}

bool GetMinSize(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnFloat(result, self.GetParticle()->minSize);
}

bool GetPosition(P& self, ArgCell* args, void** result)
{
    PObjVector3D* position = VectorArg(args, 0);
    if (!position)
        return MissingObject(&self, 0);
    const D3DXVECTOR3& at = self.GetParticle()->position;
    // SetFloats takes an array, so the three members are copied in x, y, z order instead of
    // passing the engine vector's address.
    float xyz[3] = {at.x, at.y, at.z};
    position->SetFloats(xyz);
    return true;
}

bool GetSize(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnFloat(result, self.GetParticle()->size);
}

bool GetSpeed(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnFloat(result, self.GetParticle()->speed);
}

bool GetTexture(P& self, ArgCell* args, void** result)
{
    SDxTexture* texture = self.GetParticle()->GetTexture();
    // Without a texture, or with one no script object stands for, the call succeeds and the result
    // is left alone.
    if (!texture || !texture->GetLinkWord())
        return true;
    return PObject::ReturnObject(result, reinterpret_cast<PObject*>(texture->GetLinkWord()));
}

bool GetX(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnFloat(result, self.GetParticle()->position.x);
}

bool GetY(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnFloat(result, self.GetParticle()->position.y);
}

bool GetZ(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnFloat(result, self.GetParticle()->position.z);
}

bool IsColorFixed(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.GetParticle()->IsColorFixed());
}

bool IsRunning(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.GetParticle()->IsRunning());
}

bool IsVisible(P& self, ArgCell* args, void** result)
{
    // hidden is a number, not a bool, and 0 means visible.
    return PObject::ReturnBool(result, self.GetParticle()->hidden == 0);
}

bool SetBornRate(P& self, ArgCell* args, void** result)
{
    // Argument 0 is the lower rate and argument 1 the upper. They are stored as given, without
    // being compared or put in order.
    self.GetParticle()->minBornRate = ArgFloat(args, 0);
    self.GetParticle()->maxBornRate = ArgFloat(args, 1);
    return true;
}

bool SetColorRange(P& self, ArgCell* args, void** result)
{
    PObjColor* low = ColorArg(args, 0);
    if (!low)
        return MissingObject(&self, 0);
    PObjColor* high = ColorArg(args, 1);
    if (!high)
        return MissingObject(&self, 1);
    // Any non-zero third argument counts as true. Both colours are required, so a call with one
    // missing changes neither.
    self.GetParticle()->SetColors(ColorOf(*low), ColorOf(*high), PObject::GetArgInt(args, 2) != 0, true);
    return true;
}

bool SetData(P& self, ArgCell* args, void** result)
{
    self.GetParticle()->userData = ArgInt32(args, 0);
    return true;
}

bool SetDirection(P& self, ArgCell* args, void** result)
{
    PObjVector3D* low = VectorArg(args, 0);
    if (!low)
        return MissingObject(&self, 0);
    PObjVector3D* high = VectorArg(args, 1);
    if (!high)
        return MissingObject(&self, 1);
    // The engine method takes pointers, so the converted vectors need locals to point at; these
    // last only until the handler returns.
    D3DXVECTOR3 from = VectorOf(*low);
    D3DXVECTOR3 to = VectorOf(*high);
    self.GetParticle()->SetDirectionRange(&from, &to);
    return true;
}

bool SetLifeTime(P& self, ArgCell* args, void** result)
{
    self.GetParticle()->lifeTime = ArgFloat(args, 0);
    return true;
}

bool SetMinSize(P& self, ArgCell* args, void** result)
{
    self.GetParticle()->minSize = ArgFloat(args, 0);
    return true;
}

bool SetPosition(P& self, ArgCell* args, void** result)
{
    PObjVector3D* position = VectorArg(args, 0);
    if (!position)
        return MissingObject(&self, 0);
    self.GetParticle()->position = VectorOf(*position);
    return true;
}

bool SetSize(P& self, ArgCell* args, void** result)
{
    self.GetParticle()->size = ArgFloat(args, 0);
    return true;
}

bool SetSpeed(P& self, ArgCell* args, void** result)
{
    self.GetParticle()->speed = ArgFloat(args, 0);
    return true;
}

bool SetTexture(P& self, ArgCell* args, void** result)
{
    PObjDxTexture* texture = ArgAs<PObjDxTexture>(args, 0, TYPE_DXTEXTURE);
    // A null argument is passed on as a null texture, not refused.
    self.GetParticle()->SetTexture(texture ? texture->GetTexture() : nullptr);
    return true;
}

bool SetXYZ(P& self, ArgCell* args, void** result)
{
    self.GetParticle()->position = D3DXVECTOR3(ArgFloat(args, 0), ArgFloat(args, 1), ArgFloat(args, 2));
    return true;
}

bool Show(P& self, ArgCell* args, void** result)
{
    // The sense is inverted on the way in: Show with 0 stores 1, Show with 1 or 5 stores 0, which
    // is what IsVisible tests for.
    self.GetParticle()->hidden = PObject::GetArgInt(args, 0) != 0 ? 0 : 1;
    return true;
}

bool Start(P& self, ArgCell* args, void** result)
{
    // Here the position is optional, unlike in SetPosition. When it is missing, the engine gets a
    // null pointer; the zero vector only gives the local a value and is not passed.
    PObjVector3D* position = VectorArg(args, 0);
    D3DXVECTOR3 at = position ? VectorOf(*position) : D3DXVECTOR3(0, 0, 0);
    self.GetParticle()->Start(position ? &at : nullptr, ArgFloat(args, 1));
    return true;
}

bool Stop(P& self, ArgCell* args, void** result)
{
    self.GetParticle()->Stop();
    return true;
}

// The order is the member numbering, from GetColor at 0 to Stop at 29. No shared motion templates
// appear here; each entry is a function of this source.
const PDxMember<P> kHandlers[] = {
    GetColor, GetData, GetLifeTime, GetMaxBornRate, GetMinBornRate, GetMinSize, GetPosition,
    GetSize, GetSpeed, GetTexture, GetX, GetY, GetZ, IsColorFixed, IsRunning, IsVisible,
    SetBornRate, SetColorRange, SetData, SetDirection, SetLifeTime, SetMinSize, SetPosition,
    SetSize, SetSpeed, SetTexture, SetXYZ, Show, Start, Stop,
};

}  // namespace

PObjDxParticle::~PObjDxParticle()
{
    // Clears the particle's link word while m_object is still there to find it by; the base
    // destructor then tells the maker.
    Unlink();
}

void PObjDxParticle::Unlink()
{
    // Null after Detach or an earlier Unlink, in which case there is nothing left to clear.
    if (m_object)
        m_object->SetLinkWord(0);
    m_object = nullptr;
}

PObject* PObjDxParticle::NewInstance(PObjectDefinition* definition)
{
    return new PObjDxParticle(definition);
}

void PObjDxParticle::Link(SDxParticlePoint* object)
{
    m_object = object;
    // GetTexture-style lookups cast link words back to script objects, so this must be the
    // object's own address. object is used at once and must not be null.
    object->SetLinkWord((intptr_t)this);
}

bool PObjDxParticle::Call(uint16_t memberIndex, ArgCell* args, void** result, PObject* caller)
{
    // The table's length is deduced from kHandlers, so an added entry widens the range of accepted
    // indexes by itself.
    return DispatchDxMember(*this, kHandlers, memberIndex, args, result, caller);
}
