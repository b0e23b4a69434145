/*
 * Gives scripts one GDI font together with the name, sizes and style it was made from. A GDI font
 * cannot be altered, so each setter goes through a Change method to Make, which builds a new font
 * and lets Replace swap it in. The stored fields are updated only after Make succeeds, so a
 * refused change leaves the old font and its description in step. Handlers other than Create and
 * Destroy need an existing font and stop at NotInitialized without one.
 */
#include "PObjFont.h"

#include "FontFunctions.h"
#include "SystemClassSupport.h"
#include "WindowHandOver.h"

namespace {

typedef PObjFont P;

// The style parameter takes the font constants combined as bits, the same value SetStyle takes and
// GetStyle returns.
const PMemberParam kCreate[] = {
    Param(TYPE_STRING, "name"), Param(TYPE_FLOAT, "size"), IntParam("style", "0", 0, ":*"),
    IntParam("unitPixel", "false", 0, "bool"),
};
const PMemberParam kBold[] = {IntParam("bold", "true", 1, "bool")};
const PMemberParam kItalic[] = {IntParam("italic", "true", 1, "bool")};
const PMemberParam kName[] = {Param(TYPE_STRING, "name")};
const PMemberParam kPixel[] = {Param(TYPE_INTEGER, "size")};
const PMemberParam kPoint[] = {Param(TYPE_FLOAT, "size")};
const PMemberParam kStrikeOut[] = {IntParam("strikeout", "true", 1, "bool")};
const PMemberParam kStyle[] = {IntParam("style", "0", 0, ":*")};
const PMemberParam kUnderline[] = {IntParam("underline", "true", 1, "bool")};

// Indexes are member numbers of compiled programs: rows are never moved.
const PMemberRow kMembers[] = {
    Method("Create", TYPE_INTEGER, "bool", kCreate),                // 0
    Method("Destroy", TYPE_VOID),                                   // 1
    Method("GetName", TYPE_STRING),                                 // 2
    Method("GetPixel", TYPE_INTEGER),                               // 3
    Method("GetPoint", TYPE_FLOAT),                                 // 4
    Method("GetStyle", TYPE_INTEGER),                               // 5
    Method("HasBoldStyle", TYPE_INTEGER, "bool"),                   // 6
    Method("HasItalicStyle", TYPE_INTEGER, "bool"),                 // 7
    Method("HasStrikeOutStyle", TYPE_INTEGER, "bool"),              // 8
    Method("HasUnderLineStyle", TYPE_INTEGER, "bool"),              // 9
    Method("SetBoldStyle", TYPE_VOID, nullptr, kBold),              // 10
    Method("SetItalicStyle", TYPE_VOID, nullptr, kItalic),          // 11
    Method("SetName", TYPE_VOID, nullptr, kName),                   // 12
    Method("SetPixel", TYPE_VOID, nullptr, kPixel),                 // 13
    Method("SetPoint", TYPE_VOID, nullptr, kPoint),                 // 14
    Method("SetStrikeOutStyle", TYPE_VOID, nullptr, kStrikeOut),    // 15
    Method("SetStyle", TYPE_VOID, nullptr, kStyle),                 // 16
    Method("SetUnderLineStyle", TYPE_VOID, nullptr, kUnderline),    // 17
};

const int kMemberCount = sizeof kMembers / sizeof kMembers[0];

// Turns a null string into an empty one, so that names can be compared, copied and returned
// without a null test at each place.
const char* TextOr(const char* text)
{
    return text ? text : "";
}

bool Create(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Create(PObject::GetArgString(args, 0), PObject::GetArgFloat(args, 1),
                                                   ArgInt32(args, 2), PObject::GetArgBool(args, 3)));
}

bool Destroy(P& self, ArgCell* args, void** result)
{
    self.Reset();
    return true;
}

// Every other member needs the font: without it the member stops here.
bool NoFont(P& self)
{
    return self.GetHandle() == nullptr;
}

bool GetName(P& self, ArgCell* args, void** result)
{
    if (NoFont(self))
        return NotInitialized(&self);
    return PObject::ReturnString(result, TextOr(self.GetName().GetBuffer()));
}

bool GetPixel(P& self, ArgCell* args, void** result)
{
    if (NoFont(self))
        return NotInitialized(&self);
    return PObject::ReturnInt(result, self.GetPixel());
}

bool GetPoint(P& self, ArgCell* args, void** result)
{
    if (NoFont(self))
        return NotInitialized(&self);
    return PObject::ReturnFloat(result, self.GetPoint());
}

bool GetStyle(P& self, ArgCell* args, void** result)
{
    if (NoFont(self))
        return NotInitialized(&self);
    return PObject::ReturnInt(result, self.GetStyle());
}

bool HasFlag(P& self, void** result, int flag)
{
    if (NoFont(self))
        return NotInitialized(&self);
    // Tests one bit and ignores the others, so a bold italic font answers true to both
    // HasBoldStyle and HasItalicStyle.
    return PObject::ReturnBool(result, (self.GetStyle() & flag) != 0);
}

bool HasBoldStyle(P& self, ArgCell* args, void** result)
{
    return HasFlag(self, result, FONT_BOLD);
}

bool HasItalicStyle(P& self, ArgCell* args, void** result)
{
    return HasFlag(self, result, FONT_ITALIC);
}

bool HasStrikeOutStyle(P& self, ArgCell* args, void** result)
{
    return HasFlag(self, result, FONT_STRIKEOUT);
}

bool HasUnderLineStyle(P& self, ArgCell* args, void** result)
{
    return HasFlag(self, result, FONT_UNDERLINE);
}

bool SetFlag(P& self, ArgCell* args, int flag)
{
    if (NoFont(self))
        return NotInitialized(&self);
    // Changes one bit and keeps the rest: clearing bold on a bold italic font leaves italic.
    // Setting a bit that is already set gives the same style, and Make then keeps the present
    // font.
    int style = PObject::GetArgBool(args, 0) ? self.GetStyle() | flag : self.GetStyle() & ~flag;
    self.ChangeStyle(style);
    return true;
}

bool SetBoldStyle(P& self, ArgCell* args, void** result)
{
    return SetFlag(self, args, FONT_BOLD);
}

bool SetItalicStyle(P& self, ArgCell* args, void** result)
{
    return SetFlag(self, args, FONT_ITALIC);
}

bool SetName(P& self, ArgCell* args, void** result)
{
    if (NoFont(self))
        return NotInitialized(&self);
    self.ChangeName(PObject::GetArgString(args, 0));
    return true;
}

bool SetPixel(P& self, ArgCell* args, void** result)
{
    if (NoFont(self))
        return NotInitialized(&self);
    self.ChangePixel(ArgInt32(args, 0));
    return true;
}

bool SetPoint(P& self, ArgCell* args, void** result)
{
    if (NoFont(self))
        return NotInitialized(&self);
    self.ChangePoint(PObject::GetArgFloat(args, 0));
    return true;
}

bool SetStrikeOutStyle(P& self, ArgCell* args, void** result)
{
    return SetFlag(self, args, FONT_STRIKEOUT);
}

bool SetStyle(P& self, ArgCell* args, void** result)
{
    if (NoFont(self))
        return NotInitialized(&self);
    self.ChangeStyle(ArgInt32(args, 0));
    return true;
}

bool SetUnderLineStyle(P& self, ArgCell* args, void** result)
{
    return SetFlag(self, args, FONT_UNDERLINE);
}

// The position decides which member runs: entry 12 has to be SetName because row 12 is. The
// assertion below compares counts only and does not notice swapped entries.
const PMemberFunction<P> kHandlers[] = {
    Create, Destroy, GetName, GetPixel, GetPoint, GetStyle, HasBoldStyle, HasItalicStyle, HasStrikeOutStyle,
    HasUnderLineStyle, SetBoldStyle, SetItalicStyle, SetName, SetPixel, SetPoint, SetStrikeOutStyle, SetStyle,
    SetUnderLineStyle,
};

static_assert(sizeof kHandlers / sizeof kHandlers[0] == kMemberCount, "one handler per row");

}  // namespace

PObjFont::PObjFont(PObjectDefinition* definition)
    : PValueClass(definition), m_font(nullptr), m_pixel(0), m_point(0.0), m_style(0), m_unitPixel(false)
{
}

PObjFont::~PObjFont()
{
    Reset();
}

bool PObjFont::Release()
{
    Reset();
    return PValueClass::Release();
}

// Scripts get the same bits that HasFlag and SetFlag use, so a style built from these constants
// can be read back with the Has members.
void PObjFont::DefineConstants(PObjectDefinition* definition)
{
    definition->AddConstant("BOLD", FONT_BOLD, false, nullptr, false);
    definition->AddConstant("ITALIC", FONT_ITALIC, false, nullptr, false);
    definition->AddConstant("UNDERLINE", FONT_UNDERLINE, false, nullptr, false);
    definition->AddConstant("STRIKEOUT", FONT_STRIKEOUT, false, nullptr, false);
}

// Tells whether the present font already fits the request. Names are compared without regard to
// case. A pixel size is cut to a whole number first, so 14.7 matches a stored 14, while a point
// size has to match m_point exactly.
bool PObjFont::IsSame(const char* name, double size, int style, bool unitPixel) const
{
    if (!m_font || style != m_style || lstrcmpiA(TextOr(name), TextOr(m_name.GetBuffer())) != 0)
        return false;
    return unitPixel ? int(size) == m_pixel : size == m_point;
}

// Takes ownership of the new font, which may be null. TakeBackFont gets both handles while the old
// font still exists, so the deletion has to come after it. The new handle must differ from m_font,
// or the font just deleted would be stored again.
void PObjFont::Replace(HFONT font)
{
    TakeBackFont(m_font, font);
    if (m_font)
        ::DeleteObject(m_font);
    m_font = font;
}

// Builds a font and installs it, handing the height used back through the last parameter. False
// means that nothing was replaced, either because the font already fits or because the size or the
// creation failed, so callers leave their fields alone. Sizes have to lie strictly between -100000
// and 100000; a NaN fails both comparisons and is refused as well.
bool PObjFont::Make(const char* name, double size, int style, bool unitPixel, int* height)
{
    if (IsSame(name, size, style, unitPixel))
        return false;
    // A size beyond any font is refused before it turns into a height.
    if (!(size > -100000.0 && size < 100000.0))
        return false;
    *height = unitPixel ? int(size) : PointsToHeight(nullptr, size);
    HFONT font = CreateHeightFont(style, TextOr(name), *height);
    // The new font exists before the old one is given up, so a failed creation leaves the object
    // with the font it had.
    if (!font)
        return false;
    Replace(font);
    return true;
}

bool PObjFont::Create(const char* name, double size, int style, bool unitPixel)
{
    SString kept = TextOr(name);
    int height = 0;
    if (!Make(kept.GetBuffer(), size, style, unitPixel, &height))
        return false;
    m_name = kept;
    m_pixel = height;
    // Both sizes are kept, whichever was given. A pixel size of 14.7 is stored as m_pixel 14 with
    // m_point worked out from 14; a point size of 10.5 stays exactly 10.5, with m_pixel as its
    // height.
    m_point = unitPixel ? HeightToPoints(nullptr, height) : size;
    m_style = style;
    m_unitPixel = unitPixel;
    return true;
}

bool PObjFont::ChangeName(const char* name)
{
    SString kept = TextOr(name);
    int height = 0;
    // The stored height is passed as a pixel size, even for a font created in points, so a new
    // name cannot shift the size through another conversion. That is also why m_point needs no
    // update here.
    if (!m_font || !Make(kept.GetBuffer(), m_pixel, m_style, true, &height))
        return false;
    m_name = kept;
    return true;
}

bool PObjFont::ChangeStyle(int style)
{
    int height = 0;
    // Only the style differs from the present font, so an equal style is the one case in which
    // Make finds nothing to do.
    if (!m_font || !Make(m_name.GetBuffer(), m_pixel, style, true, &height))
        return false;
    m_style = style;
    return true;
}

bool PObjFont::ChangePixel(int size)
{
    int height = 0;
    if (!m_font || !Make(m_name.GetBuffer(), size, m_style, true, &height))
        return false;
    m_pixel = height;
    // The point size follows from the new height, so GetPoint agrees with the font after SetPixel.
    m_point = HeightToPoints(nullptr, height);
    m_unitPixel = true;
    return true;
}

bool PObjFont::ChangePoint(double size)
{
    int height = 0;
    if (!m_font || !Make(m_name.GetBuffer(), size, m_style, false, &height))
        return false;
    m_pixel = height;
    // The requested value is stored instead of one computed back from the height, so GetPoint
    // returns just what the script set.
    m_point = size;
    m_unitPixel = false;
    return true;
}

void PObjFont::Reset()
{
    // Deletes the font, then puts the fields back to their constructor values. Destroy, Release
    // and the destructor all come here, and a second call finds a null handle and deletes nothing.
    Replace(nullptr);
    m_name = "";
    m_pixel = 0;
    m_point = 0.0;
    m_style = 0;
    m_unitPixel = false;
}

template <>
const PValueClass<P>::Table PValueClass<P>::kTable = {
    "Font", TYPE_FONT, PObjFont::DefineConstants, kMembers, kMemberCount, kHandlers,
};

template class PValueClass<P>;
