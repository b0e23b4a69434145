/*
 * Passes script calls on a text to the linked engine text, converting colours and alignment on the
 * way. The engine holds a colour as one packed ARGB number and the script as a PObjColor, so the
 * colour getters fill an object the script supplies instead of making one. Call picks the handler
 * through kHandlers, and the handlers need a linked text. Alignment is stored twice, in the engine
 * text and in this object, and SetAlign writes both.
 */
#include "PObjDxText.h"

#include "DxTypeCodes.h"
#include "ObjectArguments.h"
#include "PObjColor.h"
#include "SDxText.h"

namespace {

typedef PObjDxText P;

// The alignment bits SetAlign keeps: DT_CENTER, DT_RIGHT, DT_VCENTER and
// DT_BOTTOM.
const uint32_t kAlignBits = 1 | 2 | 4 | 8;

float ArgFloat(const ArgCell* args, int i)
{
    return (float)PObject::GetArgFloat(args, i);
}

PObjColor* ColorArg(const ArgCell* args)
{
    // The colour members take their object from cell 0. Each tests for null and returns
    // MissingObject before it touches the engine text.
    return ArgAs<PObjColor>(args, 0, TYPE_DX_COLOR);
}

void SetFromArgb(PObjColor& color, uint32_t argb)
{
    // Alpha goes first, then red, green and blue: 0x80FF4000 becomes 128, 255, 64, 0. The top byte
    // needs no mask because argb is unsigned and the shift brings in zeros.
    color.SetColor((int)(argb >> 24), (int)((argb >> 16) & 0xFF), (int)((argb >> 8) & 0xFF), (int)(argb & 0xFF));
}

bool EnableShadow(P& self, ArgCell* args, void** result)
{
    self.GetText()->EnableShadow(PObject::GetArgInt(args, 0) != 0);
    return true;
}

// The engine text's blink period and off time are in hundredths of a
// second and no single time maps onto both: the blink time is not kept.
bool GetBlinkTime(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnFloat(result, 0.0);
}

bool GetColor(P& self, ArgCell* args, void** result)
{
    PObjColor* color = ColorArg(args);
    if (!color)
        return MissingObject(&self, 0);
    // The colour itself goes into the caller's object; result just tells the script that it was
    // filled.
    SetFromArgb(*color, self.GetText()->GetColor());
    return PObject::ReturnBool(result, true);
}

bool GetFontName(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnString(result, self.GetText()->GetFontName().GetBuffer());
}

bool GetFontHeight(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnFloat(result, self.GetText()->GetFontHeight());
}

bool GetShadowColor(P& self, ArgCell* args, void** result)
{
    PObjColor* color = ColorArg(args);
    if (!color)
        return MissingObject(&self, 0);
    SetFromArgb(*color, self.GetText()->GetShadowColor());
    return PObject::ReturnBool(result, true);
}

bool GetText(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnString(result, self.GetText()->GetText().GetBuffer());
}

bool HasShadow(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.GetText()->HasShadow());
}

bool IsVisible(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.GetText()->IsVisible());
}

bool SetAlign(P& self, ArgCell* args, void** result)
{
    // Other bits are dropped before either copy is written, so the two stay equal: 21 (16 + 4 + 1)
    // becomes 5, centred both ways, and 0 means left and top.
    uint32_t bits = (uint32_t)PObject::GetArgInt(args, 0) & kAlignBits;
    self.SetAlignBits(bits);
    self.GetText()->SetAlign((int)bits);
    return true;
}

bool SetBlinkTime(P& self, ArgCell* args, void** result)
{
    // The argument is accepted but not read, so GetBlinkTime still answers 0 after this call.
    return true;
}

bool SetColor(P& self, ArgCell* args, void** result)
{
    PObjColor* color = ColorArg(args);
    if (!color)
        return MissingObject(&self, 0);
    self.GetText()->SetColor(color->ToARGB());
    return true;
}

bool SetFont(P& self, ArgCell* args, void** result)
{
    float height = ArgFloat(args, 1);
    // A negative height is raised to 0, so -12 reaches the engine as 0 while 12 passes unchanged.
    // The cells are name, height and an integer, in the engine's own order.
    self.GetText()->SetFont(PObject::GetArgString(args, 0), height < 0.0f ? 0.0f : height, ArgInt32(args, 2));
    return true;
}

bool SetShadowColor(P& self, ArgCell* args, void** result)
{
    PObjColor* color = ColorArg(args);
    if (!color)
        return MissingObject(&self, 0);
    self.GetText()->SetShadowColor(color->ToARGB());
    return true;
}

bool SetText(P& self, ArgCell* args, void** result)
{
    self.GetText()->SetText(PObject::GetArgString(args, 0));
    return true;
}

bool SetZone(P& self, ArgCell* args, void** result)
{
    self.GetText()->SetZone(ArgFloat(args, 0), ArgFloat(args, 1), ArgFloat(args, 2), ArgFloat(args, 3));
    return true;
}

bool Show(P& self, ArgCell* args, void** result)
{
    self.GetText()->Show(PObject::GetArgInt(args, 0) != 0);
    return true;
}

// The order must match the class's member rows, since stored programs call by row. GetBlinkTime
// and SetBlinkTime therefore keep their places although they do no work.
const PDxMember<P> kHandlers[] = {
    EnableShadow, GetBlinkTime, GetColor, GetFontName, GetFontHeight, GetShadowColor, GetText,
    HasShadow, IsVisible, SetAlign, SetBlinkTime, SetColor, SetFont, SetShadowColor, SetText,
    SetZone, Show,
};

}  // namespace

PObjDxText::~PObjDxText()
{
    // Clears the engine text's link word, which would otherwise still point at this object once it
    // is gone.
    Unlink();
}

void PObjDxText::Unlink()
{
    if (m_object)
        m_object->SetLinkWord(0);
    m_object = nullptr;
}

PObject* PObjDxText::NewInstance(PObjectDefinition* definition)
{
    return new PObjDxText(definition);
}

void PObjDxText::Link(SDxText* object)
{
    // The pointer must not be null, and a text linked earlier has to be unlinked first, as its
    // link word is left as it was.
    m_object = object;
    object->SetLinkWord((intptr_t)this);
}

bool PObjDxText::Call(uint16_t memberIndex, ArgCell* args, void** result, PObject* caller)
{
    return DispatchDxMember(*this, kHandlers, memberIndex, args, result, caller);
}
