/*
 * Keeps one colour as bytes and lets scripts read and change it through numbered members. The
 * current format decides which bytes count: m_yuv in YUV, m_rgb in the other two, and m_alpha in
 * ARGB alone. Reading or setting a component of the other space converts on the spot and leaves
 * the format as it is. A script call lands in a handler, which unpacks the arguments, calls one
 * PObjColor method and, for the setters, answers the same object so that calls can be chained. The
 * rows in kMembers and the functions in kHandlers are paired by position.
 */
#include "PObjColor.h"

#include <windows.h>

#include "ColorConversion.h"
#include "ObjectArguments.h"
#include "PObjectDefinition.h"

namespace {

typedef PObjColor C;

const ClassTypeCode TYPE_COLOR = 0x02434C52;  // CLR

// Keeps the low eight bits, so a component out of range wraps and is not clamped: 256 becomes 0,
// 300 becomes 44 and -1 becomes 255.
uint8_t Byte(int64_t value)
{
    return (uint8_t)(value & 0xFF);
}

// A float component: clamped to 0..1 and scaled, the fraction cut off.
int Scaled(double value)
{
    // Written as a negated test so that NaN, which fails every comparison, also ends here and does
    // not reach the cast to int.
    if (!(value > 0.0))
        return 0;
    if (value > 1.0)
        return 255;
    // Cutting off the fraction means that 0.5 gives 127 (from 127.5), and that 255 needs a value
    // of exactly 1.0 or one clamped to it.
    return (int)(value * 255.0);
}

}  // namespace

// ResetFormat fills every field, so a new colour is opaque black in RGB with nothing left
// uninitialised.
PObjColor::PObjColor(PObjectDefinition* definition) : PValueClass(definition)
{
    ResetFormat(RGB);
}

// Black in the new format. Black in YUV has its chroma bytes at their middle:
// all-zero components there would read back as a green.
void PObjColor::ResetFormat(int format)
{
    // An unknown format falls back to RGB, which keeps m_format inside the range that
    // IsKnownFormat tests. It has to be set first, because the chroma bytes below depend on it.
    m_format = format >= RGB && format <= YUV ? format : RGB;
    m_alpha = 255;
    m_rgb[0] = m_rgb[1] = m_rgb[2] = 0;
    m_yuv[0] = 0;
    m_yuv[1] = m_yuv[2] = m_format == YUV ? 128 : 0;
}

// The target takes over the source's format as well as its colour, so an RGB colour copied from a
// YUV one is kept in YUV afterwards. Both byte sets are copied, and no conversion takes place.
void PObjColor::CopyFrom(const PObjColor& other)
{
    m_format = other.m_format;
    m_alpha = other.m_alpha;
    for (int c = 0; c < 3; c++) {
        m_rgb[c] = other.m_rgb[c];
        m_yuv[c] = other.m_yuv[c];
    }
}

// Packs Y into bits 16 to 23, U into 8 to 15 and V into the low byte. This method and ToColorRef
// call each other, but each does so just for the format that the other answers from its own bytes,
// so the calls end after one step.
uint32_t PObjColor::GetPackedYuv() const
{
    if (m_format == YUV)
        return (uint32_t)m_yuv[0] << 16 | (uint32_t)m_yuv[1] << 8 | m_yuv[2];
    if (!IsKnownFormat())
        return 0;
    return RgbToYuvValue(ToColorRef());
}

// Red goes into the low byte, as in a Win32 COLORREF: red 255, green 128, blue 0 gives 0x000080FF.
uint32_t PObjColor::ToColorRef() const
{
    if (m_format == YUV)
        return YuvValueToRgb(GetPackedYuv());
    if (!IsKnownFormat())
        return 0;
    return (uint32_t)m_rgb[0] | (uint32_t)m_rgb[1] << 8 | (uint32_t)m_rgb[2] << 16;
}

uint32_t PObjColor::ToARGB() const
{
    if (!IsKnownFormat())
        return 0;
    uint32_t color = ToColorRef();
    uint32_t alpha = m_format == ARGB ? m_alpha : 255;
    // Red and blue change places between the two layouts while green stays where it is: colour
    // 0x00332211 with alpha 255 becomes 0xFF112233. Alpha is held in an unsigned 32-bit variable
    // so that the shift into the top bit is well defined.
    return alpha << 24 | (color & 0xFF) << 16 | (color & 0xFF00) | (color >> 16 & 0xFF);
}

// RGB and YUV colours carry no alpha and count as opaque, whatever m_alpha holds.
int PObjColor::Alpha() const
{
    if (!IsKnownFormat())
        return 0;
    return m_format == ARGB ? m_alpha : 255;
}

// Without effect outside ARGB: the value is dropped, not kept for a later change of format.
void PObjColor::SetAlpha(int alpha)
{
    if (m_format == ARGB)
        m_alpha = Byte(alpha);
}

// The index c is not checked, so callers must pass 0, 1 or 2.
int PObjColor::GetRgb(int c) const
{
    if (!IsKnownFormat())
        return 0;
    if (m_format != YUV)
        return m_rgb[c];
    // The conversion works on whole colours, so all three components are computed even though one
    // is returned.
    uint8_t rgb[3];
    YuvToRgb(m_yuv, rgb);
    return rgb[c];
}

int PObjColor::GetYuv(int c) const
{
    if (!IsKnownFormat())
        return 0;
    if (m_format == YUV)
        return m_yuv[c];
    uint8_t yuv[3];
    RgbToYuv(m_rgb, yuv);
    return yuv[c];
}

// Stores the colour in whichever format the object already has. Components wrap to bytes before
// any conversion.
void PObjColor::SetRgb(int red, int green, int blue)
{
    uint8_t rgb[3] = {Byte(red), Byte(green), Byte(blue)};
    switch (m_format) {
    case ARGB:
        // Setting just the three colours makes an ARGB colour opaque again. SetColor is the way to
        // set them together with an alpha.
        m_alpha = 255;
        // fall through
    case RGB:
        for (int c = 0; c < 3; c++)
            m_rgb[c] = rgb[c];
        break;
    case YUV:
        RgbToYuv(rgb, m_yuv);
        break;
    }
}

// The counterpart of SetRgb: here the RGB formats need the conversion and YUV takes the bytes
// directly. An ARGB colour becomes opaque here too.
void PObjColor::SetYuv(int y, int u, int v)
{
    uint8_t yuv[3] = {Byte(y), Byte(u), Byte(v)};
    switch (m_format) {
    case ARGB:
        m_alpha = 255;
        // fall through
    case RGB:
        YuvToRgb(yuv, m_rgb);
        break;
    case YUV:
        for (int c = 0; c < 3; c++)
            m_yuv[c] = yuv[c];
        break;
    }
}

// Takes the colour apart with red in the low byte. Bits 24 to 31 are ignored, and because the work
// is done by SetRgb an ARGB colour ends up with alpha 255.
void PObjColor::SetColorRef(uint32_t colorRef)
{
    SetRgb(colorRef & 0xFF, colorRef >> 8 & 0xFF, colorRef >> 16 & 0xFF);
}

void PObjColor::SetColor(int alpha, int red, int green, int blue)
{
    // The bytes are written here and not through SetRgb, which would put alpha back to 255.
    if (m_format == ARGB) {
        m_alpha = Byte(alpha);
        m_rgb[0] = Byte(red);
        m_rgb[1] = Byte(green);
        m_rgb[2] = Byte(blue);
        return;
    }
    // The other formats have no place for the alpha argument, so it is dropped.
    SetRgb(red, green, blue);
}

// A component of the other space goes through that space and back, so that
// the other two components of it stay as they were.
void PObjColor::SetRgbComponent(int c, int value)
{
    if (!IsKnownFormat())
        return;
    // Covers ARGB as well, and leaves m_alpha alone: unlike SetRgb, changing a single component
    // keeps the transparency.
    if (m_format != YUV) {
        m_rgb[c] = Byte(value);
        return;
    }
    uint8_t rgb[3];
    YuvToRgb(m_yuv, rgb);
    rgb[c] = Byte(value);
    RgbToYuv(rgb, m_yuv);
}

void PObjColor::SetYuvComponent(int c, int value)
{
    if (!IsKnownFormat())
        return;
    if (m_format == YUV) {
        m_yuv[c] = Byte(value);
        return;
    }
    // Changing one of Y, U or V can move all of red, green and blue, so the whole m_rgb triple is
    // rewritten. The alpha of an ARGB colour is kept.
    uint8_t yuv[3];
    RgbToYuv(m_rgb, yuv);
    yuv[c] = Byte(value);
    YuvToRgb(yuv, m_rgb);
}

namespace {

// The values are the component indexes that GetRgb and SetRgbComponent expect, so their order
// matters.
enum { RED, GREEN, BLUE };
// Likewise the indexes for GetYuv and SetYuvComponent.
enum { Y, U, V };

const PMemberParam kColor[] = {Param(TYPE_COLOR, "color")};
const PMemberParam kValue[] = {Param(TYPE_INTEGER, "value")};
const PMemberParam kFloatU[] = {Param(TYPE_FLOAT, "u")};
const PMemberParam kFloatV[] = {Param(TYPE_FLOAT, "v")};
const PMemberParam kFloatY[] = {Param(TYPE_FLOAT, "y")};
const PMemberParam kFormat[] = {Param(TYPE_INTEGER, "format", ":*")};
const PMemberParam kHtml[] = {Param(TYPE_STRING, "color")};
const PMemberParam kU[] = {Param(TYPE_INTEGER, "u")};
const PMemberParam kV[] = {Param(TYPE_INTEGER, "v")};
const PMemberParam kY[] = {Param(TYPE_INTEGER, "y")};
const PMemberParam kSystem[] = {Param(TYPE_INTEGER, "index", ":COLOR_*")};
// The order here is the order in which the ToARGB handler reads its arguments, alpha first at
// index 0.
const PMemberParam kArgb[] = {
    Param(TYPE_INTEGER, "alpha"), Param(TYPE_INTEGER, "red"), Param(TYPE_INTEGER, "green"),
    Param(TYPE_INTEGER, "blue"),
};
const PMemberParam kFloatYuv[] = {
    Param(TYPE_FLOAT, "y"), Param(TYPE_FLOAT, "u"), Param(TYPE_FLOAT, "v"),
};
const PMemberParam kRgb[] = {
    Param(TYPE_INTEGER, "red"), Param(TYPE_INTEGER, "green"), Param(TYPE_INTEGER, "blue"),
};
const PMemberParam kYuv[] = {
    Param(TYPE_INTEGER, "y"), Param(TYPE_INTEGER, "u"), Param(TYPE_INTEGER, "v"),
};

// Indexes are member numbers of compiled programs: rows are never moved.
const PMemberRow kMembers[] = {
    Method("Copy", TYPE_VOID, nullptr, kColor),             // 0
    Method("GetAlpha", TYPE_INTEGER),                       // 1
    Method("GetARGB", TYPE_INTEGER),                        // 2
    Method("GetBlue", TYPE_INTEGER),                        // 3
    Method("GetFloatU", TYPE_FLOAT),                        // 4
    Method("GetFloatV", TYPE_FLOAT),                        // 5
    Method("GetFloatY", TYPE_FLOAT),                        // 6
    Method("GetFormat", TYPE_INTEGER, ":*"),                // 7
    Method("GetGreen", TYPE_INTEGER),                       // 8
    Method("GetHtmlRGB", TYPE_STRING),                      // 9
    Method("GetRed", TYPE_INTEGER),                         // 10
    Method("GetRGB", TYPE_INTEGER),                         // 11
    Method("GetU", TYPE_INTEGER),                           // 12
    Method("GetV", TYPE_INTEGER),                           // 13
    Method("GetY", TYPE_INTEGER),                           // 14
    Method("GetYUV", TYPE_INTEGER),                         // 15
    Method("SetAlpha", TYPE_COLOR, nullptr, kValue),        // 16
    Method("SetARGB", TYPE_COLOR, nullptr, kValue),         // 17
    Method("SetBlue", TYPE_COLOR, nullptr, kValue),         // 18
    Method("SetFloatU", TYPE_COLOR, nullptr, kFloatU),      // 19
    Method("SetFloatV", TYPE_COLOR, nullptr, kFloatV),      // 20
    Method("SetFloatY", TYPE_COLOR, nullptr, kFloatY),      // 21
    Method("SetFormat", TYPE_COLOR, nullptr, kFormat),      // 22
    Method("SetGreen", TYPE_COLOR, nullptr, kValue),        // 23
    Method("SetHtmlRGB", TYPE_COLOR, nullptr, kHtml),       // 24
    Method("SetRed", TYPE_COLOR, nullptr, kValue),          // 25
    Method("SetRGB", TYPE_COLOR, nullptr, kValue),          // 26
    Method("SetU", TYPE_COLOR, nullptr, kU),                // 27
    Method("SetV", TYPE_COLOR, nullptr, kV),                // 28
    Method("SetY", TYPE_COLOR, nullptr, kY),                // 29
    Method("SetYUV", TYPE_COLOR, nullptr, kValue),          // 30
    Method("System", TYPE_COLOR, nullptr, kSystem),         // 31
    Method("ToARGB", TYPE_COLOR, nullptr, kArgb),           // 32
    Method("ToFloatYUV", TYPE_COLOR, nullptr, kFloatYuv),   // 33
    Method("ToRGB", TYPE_COLOR, nullptr, kRgb),             // 34
    Method("ToYUV", TYPE_COLOR, nullptr, kYuv),             // 35
};

const int kMemberCount = sizeof kMembers / sizeof kMembers[0];

// Answers all 64 bits of the argument. Narrowing is left to the handlers, because SetFormat has to
// test the full value before it cuts it down.
int64_t ArgInt(ArgCell* args, int i)
{
    return PObject::GetArgInt(args, i);
}

bool Copy(C& self, ArgCell* args, void** result)
{
    // The source may be missing or of another class. The call is then answered by MissingObject
    // for argument 0, and this colour stays unchanged.
    C* source = ArgAs<C>(args, 0, TYPE_COLOR);
    if (!source)
        return MissingObject(&self, 0);
    self.CopyFrom(*source);
    return true;
}

bool GetAlpha(C& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Alpha());
}

// The value is unsigned when it is widened, so opaque black reaches the script as 4278190080 and
// not as a negative number.
bool GetARGB(C& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, (int64_t)self.ToARGB());
}

bool GetBlue(C& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.GetRgb(BLUE));
}

// The chroma floats are centred on 0.
bool GetFloatU(C& self, ArgCell* args, void** result)
{
    // The chroma byte 128 answers 0.0, byte 0 about -0.502 and byte 255 about 0.498.
    return PObject::ReturnFloat(result, (self.GetYuv(U) - 128) / 255.0);
}

bool GetFloatV(C& self, ArgCell* args, void** result)
{
    return PObject::ReturnFloat(result, (self.GetYuv(V) - 128) / 255.0);
}

bool GetFloatY(C& self, ArgCell* args, void** result)
{
    return PObject::ReturnFloat(result, self.GetYuv(Y) / 255.0);
}

bool GetFormat(C& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.GetFormat());
}

bool GetGreen(C& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.GetRgb(GREEN));
}

bool GetHtmlRGB(C& self, ArgCell* args, void** result)
{
    // The text is held in a local because the pointer from GetBuffer has to stay valid until
    // ReturnString is done.
    SString text = ColorToText(self.ToColorRef());
    return PObject::ReturnString(result, text.GetBuffer());
}

bool GetRed(C& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.GetRgb(RED));
}

bool GetRGB(C& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.ToColorRef());
}

bool GetU(C& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.GetYuv(U));
}

bool GetV(C& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.GetYuv(V));
}

bool GetY(C& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.GetYuv(Y));
}

bool GetYUV(C& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.GetPackedYuv());
}

// Answers the object itself and not a copy, so every call in a chain changes the same colour.
bool ReturnSelf(C& self, void** result)
{
    return PObject::ReturnObject(result, &self);
}

bool SetAlpha(C& self, ArgCell* args, void** result)
{
    self.SetAlpha((int)ArgInt(args, 0));
    return ReturnSelf(self, result);
}

bool SetARGB(C& self, ArgCell* args, void** result)
{
    // Cut to 32 bits first, so a script may pass a negative number with the same bit pattern: -1
    // is opaque white. For 0x80FF0000 the next line sends alpha 128, red 255, green 0 and blue 0.
    uint32_t value = (uint32_t)ArgInt(args, 0);
    self.SetColor(value >> 24, value >> 16 & 0xFF, value >> 8 & 0xFF, value & 0xFF);
    return ReturnSelf(self, result);
}

// Common to the handlers for red, green and blue. The call on self goes to the class method, which
// handles the format.
bool SetRgbComponent(C& self, int c, ArgCell* args, void** result)
{
    self.SetRgbComponent(c, (int)ArgInt(args, 0));
    return ReturnSelf(self, result);
}

bool SetRed(C& self, ArgCell* args, void** result)
{
    return SetRgbComponent(self, RED, args, result);
}

bool SetGreen(C& self, ArgCell* args, void** result)
{
    return SetRgbComponent(self, GREEN, args, result);
}

bool SetBlue(C& self, ArgCell* args, void** result)
{
    return SetRgbComponent(self, BLUE, args, result);
}

// Takes a ready integer and not the arguments, so that the integer handlers and the float handlers
// can share it.
bool SetYuvComponent(C& self, int c, int value, void** result)
{
    self.SetYuvComponent(c, value);
    return ReturnSelf(self, result);
}

bool SetY(C& self, ArgCell* args, void** result)
{
    return SetYuvComponent(self, Y, (int)ArgInt(args, 0), result);
}

bool SetU(C& self, ArgCell* args, void** result)
{
    return SetYuvComponent(self, U, (int)ArgInt(args, 0), result);
}

bool SetV(C& self, ArgCell* args, void** result)
{
    return SetYuvComponent(self, V, (int)ArgInt(args, 0), result);
}

// Y runs from 0 to 1 and needs no shift before scaling, unlike the two chroma values.
bool SetFloatY(C& self, ArgCell* args, void** result)
{
    return SetYuvComponent(self, Y, Scaled(PObject::GetArgFloat(args, 0)), result);
}

bool SetFloatU(C& self, ArgCell* args, void** result)
{
    // Chroma is given around 0, so adding 0.5 moves -0.5..0.5 onto the 0..1 that Scaled expects.
    // Anything beyond -0.5 or 0.5 is clamped to byte 0 or 255.
    return SetYuvComponent(self, U, Scaled(PObject::GetArgFloat(args, 0) + 0.5), result);
}

bool SetFloatV(C& self, ArgCell* args, void** result)
{
    return SetYuvComponent(self, V, Scaled(PObject::GetArgFloat(args, 0) + 0.5), result);
}

// Changing the format discards the colour: ResetFormat leaves black, even if the format is the one
// already set. To keep a colour, a script has to read it first and set it again.
bool SetFormat(C& self, ArgCell* args, void** result)
{
    int64_t format = ArgInt(args, 0);
    // The range is tested on the 64-bit value, before the cast. 4294967297 would otherwise be cut
    // down to 1 and taken for ARGB; here it gives RGB.
    self.ResetFormat(format >= 0 && format <= 2 ? (int)format : C::RGB);
    return ReturnSelf(self, result);
}

bool SetHtmlRGB(C& self, ArgCell* args, void** result)
{
    self.SetColorRef(TextToColor(PObject::GetArgString(args, 0)));
    return ReturnSelf(self, result);
}

// The number has red in its low byte, so 255 is pure red and 0xFF0000 pure blue, the reverse of
// SetARGB.
bool SetRGB(C& self, ArgCell* args, void** result)
{
    self.SetColorRef((uint32_t)ArgInt(args, 0));
    return ReturnSelf(self, result);
}

// Uses the packing that GetYUV answers, Y highest and V lowest. Bits above 23 are masked away.
bool SetYUV(C& self, ArgCell* args, void** result)
{
    uint32_t value = (uint32_t)ArgInt(args, 0);
    self.SetYuv(value >> 16 & 0xFF, value >> 8 & 0xFF, value & 0xFF);
    return ReturnSelf(self, result);
}

// An index that is no system colour gives what the system answers for it
// (black).
bool System(C& self, ArgCell* args, void** result)
{
    // GetSysColor answers with red in the low byte, which is what SetColorRef takes, so no swap is
    // needed. The colour is read once: a later change of the system colours does not reach this
    // object.
    self.SetColorRef(GetSysColor(ArgInt32(args, 0)));
    return ReturnSelf(self, result);
}

// Despite the name this sets the colour and does not change the format. In RGB or YUV the alpha
// argument has no effect.
bool ToARGB(C& self, ArgCell* args, void** result)
{
    self.SetColor((int)ArgInt(args, 0), (int)ArgInt(args, 1), (int)ArgInt(args, 2),
                  (int)ArgInt(args, 3));
    return ReturnSelf(self, result);
}

bool ToFloatYUV(C& self, ArgCell* args, void** result)
{
    // Each component is scaled as in the single float setters: Y directly, U and V after the shift
    // by 0.5.
    self.SetYuv(Scaled(PObject::GetArgFloat(args, 0)), Scaled(PObject::GetArgFloat(args, 1) + 0.5),
                Scaled(PObject::GetArgFloat(args, 2) + 0.5));
    return ReturnSelf(self, result);
}

bool ToRGB(C& self, ArgCell* args, void** result)
{
    self.SetRgb((int)ArgInt(args, 0), (int)ArgInt(args, 1), (int)ArgInt(args, 2));
    return ReturnSelf(self, result);
}

bool ToYUV(C& self, ArgCell* args, void** result)
{
    self.SetYuv((int)ArgInt(args, 0), (int)ArgInt(args, 1), (int)ArgInt(args, 2));
    return ReturnSelf(self, result);
}

// In the order of kMembers.
const PMemberFunction<C> kHandlers[] = {
    Copy, GetAlpha, GetARGB, GetBlue, GetFloatU, GetFloatV, GetFloatY, GetFormat, GetGreen,
    GetHtmlRGB, GetRed, GetRGB, GetU, GetV, GetY, GetYUV, SetAlpha, SetARGB, SetBlue, SetFloatU,
    SetFloatV, SetFloatY, SetFormat, SetGreen, SetHtmlRGB, SetRed, SetRGB, SetU, SetV, SetY,
    SetYUV, System, ToARGB, ToFloatYUV, ToRGB, ToYUV,
};

// Compares the counts alone. All handlers have the same signature, so two that are swapped still
// compile and would answer under each other's names.
static_assert(sizeof kHandlers / sizeof kHandlers[0] == kMemberCount, "one handler per member row");

// Pairs a constant's script name with the index that System hands to GetSysColor. Several names
// may share an index, as COLOR_3DFACE and COLOR_BTNFACE do with 15.
struct SystemColor {
    const char* name;
    int index;
};

// Registered column by column as the class lists them.
const SystemColor kSystemColors[] = {
    {"COLOR_3DDKSHADOW", 21}, {"COLOR_3DFACE", 15}, {"COLOR_3DHIGHLIGHT", 20},
    {"COLOR_3DHILIGHT", 20}, {"COLOR_3DLIGHT", 22}, {"COLOR_3DSHADOW", 16},
    {"COLOR_ACTIVEBORDER", 10}, {"COLOR_ACTIVECAPTION", 2}, {"COLOR_APPWORKSPACE", 12},
    {"COLOR_BACKGROUND", 1}, {"COLOR_BTNFACE", 15}, {"COLOR_BTNHIGHLIGHT", 20},
    {"COLOR_BTNHILIGHT", 20},
    {"COLOR_BTNSHADOW", 16}, {"COLOR_BTNTEXT", 18}, {"COLOR_CAPTIONTEXT", 9},
    {"COLOR_DESKTOP", 1}, {"COLOR_GRADIENTACTIVECAPTION", 27},
    {"COLOR_GRADIENTINACTIVECAPTION", 28}, {"COLOR_GRAYTEXT", 17}, {"COLOR_HIGHLIGHT", 13},
    {"COLOR_HIGHLIGHTTEXT", 14}, {"COLOR_HOTLIGHT", 26}, {"COLOR_INACTIVEBORDER", 11},
    {"COLOR_INACTIVECAPTION", 3}, {"COLOR_INACTIVECAPTIONTEXT", 19}, {"COLOR_INFOBK", 24},
    {"COLOR_INFOTEXT", 23}, {"COLOR_MENU", 4}, {"COLOR_MENUHILIGHT", 29},
    {"COLOR_MENUBAR", 30}, {"COLOR_MENUTEXT", 7}, {"COLOR_SCROLLBAR", 0}, {"COLOR_WINDOW", 5},
    {"COLOR_WINDOWFRAME", 6}, {"COLOR_WINDOWTEXT", 8},
};

}  // namespace

// The format constants carry the Format values themselves, so they fit SetFormat and compare
// directly with what GetFormat answers.
void PObjColor::DefineConstants(PObjectDefinition* definition)
{
    definition->AddConstant("RGB", RGB, false, nullptr, false);
    definition->AddConstant("ARGB", ARGB, false, nullptr, false);
    definition->AddConstant("YUV", YUV, false, nullptr, false);
    for (const SystemColor& color : kSystemColors)
        definition->AddConstant(color.name, color.index, false, nullptr, false);
}

// This specialisation must stand before the explicit instantiation below, which generates the
// members of the base class template for this type.
template <>
const PValueClass<C>::Table PValueClass<C>::kTable = {
    "Color", TYPE_COLOR, PObjColor::DefineConstants, kMembers, kMemberCount, kHandlers,
};

template class PValueClass<PObjColor>;
