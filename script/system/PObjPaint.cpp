/*
 * Lets scripts draw on a Windows device context or on an Image. Each row of kMembers pairs by
 * index with a handler in kHandlers, which reads its arguments from the cells, checks them and
 * passes the work to the object's SPaint. Drawing, measuring and pixel members need an attached
 * target and stop without one, while pen, font and text settings can be set or read before
 * anything is attached. The class also keeps a two-way link with the attached Image: AddPaint and
 * RemovePaint tell the Image who draws on it, and LoseImage cuts the link from the Image's side.
 */
#include "PObjPaint.h"

#include "GraphicsArguments.h"
#include "ArraySupport.h"
#include "GraphicsSources.h"
#include "PObjImage.h"
#include "SFileMem.h"
#include "SFilePath.h"
#include "SystemClassSupport.h"

namespace {

typedef PObjPaint P;

const PMemberParam kHdc[] = {Param(TYPE_INTEGER, "hDC")};
const PMemberParam kImage[] = {Param(TYPE_IMAGE, "image")};
// In this list and the next two the picture or its source sits at position 0, and place, size and
// source rectangle follow at 1 to 5. DrawAt relies on that order for every one of them, so a
// change must be made in all three lists and in DrawAt.
const PMemberParam kDraw[] = {
    Param(TYPE_IMAGE, "img"), Param(TYPE_INTEGER, "x"), Param(TYPE_INTEGER, "y"), IntParam("w", "-1", -1),
    IntParam("h", "-1", -1), NullParam(TYPE_RECTANGLE, "src"),
};
const PMemberParam kDrawFile[] = {
    Param(TYPE_FILE, "img"), Param(TYPE_INTEGER, "x"), Param(TYPE_INTEGER, "y"), IntParam("w", "-1", -1),
    IntParam("h", "-1", -1), NullParam(TYPE_RECTANGLE, "src"),
};
// Shared by DrawPath, which takes the text as a file path, and DrawResource, which takes it as a
// resource name.
const PMemberParam kDrawText[] = {
    Param(TYPE_STRING, "img"), Param(TYPE_INTEGER, "x"), Param(TYPE_INTEGER, "y"), IntParam("w", "-1", -1),
    IntParam("h", "-1", -1), NullParam(TYPE_RECTANGLE, "src"),
};
const PMemberParam kEdge[] = {
    Param(TYPE_RECTANGLE, "rect"), IntParam("edge", "Paint.EDGE_BUMP", EDGE_BUMP, ":EDGE_*"),
    IntParam("border", "Paint.RECT_ALL", BF_RECT, ":RECT_*"),
};
const PMemberParam kShape[] = {Param(TYPE_RECTANGLE, "rect"), NullParam(TYPE_COLOR, "back")};
const PMemberParam kErase[] = {Param(TYPE_RECTANGLE, "rect"), Param(TYPE_COLOR, "color")};
const PMemberParam kColor[] = {Param(TYPE_COLOR, "color")};
// SetPixel reads the colour and GetPixel fills it in; both expect it at position 2.
const PMemberParam kPixel[] = {Param(TYPE_INTEGER, "x"), Param(TYPE_INTEGER, "y"), Param(TYPE_COLOR, "color")};
const PMemberParam kLine[] = {
    Param(TYPE_INTEGER, "x"), Param(TYPE_INTEGER, "y"), Param(TYPE_INTEGER, "x2"), Param(TYPE_INTEGER, "y2"),
};
// Write only reads the rect as its layout area, while MeasureText also stores the measured box in
// it.
const PMemberParam kText[] = {Param(TYPE_STRING, "text"), Param(TYPE_RECTANGLE, "rect")};
const PMemberParam kPoint[] = {Param(TYPE_INTEGER, "x"), Param(TYPE_INTEGER, "y")};
const PMemberParam kFont[] = {NullParam(TYPE_FONT, "font")};
const PMemberParam kPenSize[] = {IntParam("size", "1", 1)};
const PMemberParam kWrite[] = {
    IntParam("align", "ALIGN_TEXT", 0, "ALIGN_*"), IntParam("wrapping", "false", 0, "bool"),
};

// Indexes are member numbers of compiled programs: rows are never moved.
const PMemberRow kMembers[] = {
    Method("AttachHDC", TYPE_INTEGER, "bool", kHdc),            // 0
    Method("AttachImage", TYPE_INTEGER, "bool", kImage),        // 1
    Method("Detach", TYPE_VOID),                                // 2
    Method("Draw", TYPE_VOID, nullptr, kDraw),                  // 3
    Method("DrawFile", TYPE_VOID, nullptr, kDrawFile),          // 4
    Method("DrawPath", TYPE_VOID, nullptr, kDrawText),          // 5
    Method("DrawResource", TYPE_VOID, nullptr, kDrawText),      // 6
    Method("Edge", TYPE_VOID, nullptr, kEdge),                  // 7
    Method("Ellipse", TYPE_VOID, nullptr, kShape),              // 8
    Method("Erase", TYPE_VOID, nullptr, kErase),                // 9
    Method("GetPenColor", TYPE_INTEGER, nullptr, kColor),       // 10
    Method("GetPenSize", TYPE_INTEGER),                         // 11
    Method("GetPixel", TYPE_INTEGER, nullptr, kPixel),          // 12
    Method("GetWriteAlign", TYPE_INTEGER, "ALIGN_*"),           // 13
    Method("GetWriteWrapping", TYPE_INTEGER, "bool"),           // 14
    Method("IsAttached", TYPE_INTEGER, "bool"),                 // 15
    Method("Line", TYPE_VOID, nullptr, kLine),                  // 16
    Method("MeasureText", TYPE_VOID, nullptr, kText),           // 17
    Method("Point", TYPE_VOID, nullptr, kPoint),                // 18
    Method("Rectangle", TYPE_VOID, nullptr, kShape),            // 19
    Method("SetFont", TYPE_VOID, nullptr, kFont),               // 20
    Method("SetPenColor", TYPE_VOID, nullptr, kColor),          // 21
    Method("SetPenSize", TYPE_VOID, nullptr, kPenSize),         // 22
    Method("SetPixel", TYPE_VOID, nullptr, kPixel),             // 23
    Method("SetWrite", TYPE_VOID, nullptr, kWrite),             // 24
    Method("Write", TYPE_VOID, nullptr, kText),                 // 25
};

// Follows the rows by itself: a row added at the end raises the count, and the static_assert below
// kHandlers then stops the build until the handler is added too.
const int kMemberCount = sizeof kMembers / sizeof kMembers[0];

// The drawing members need a target: without one they stop here.
bool Detached(P& self)
{
    return !self.Surface().IsAttached();
}

bool AttachHDC(P& self, ArgCell* args, void** result)
{
    // Scripts carry the handle as a 64-bit integer. It is brought to pointer width first, then
    // turned into a handle.
    HDC dc = reinterpret_cast<HDC>(static_cast<intptr_t>(PObject::GetArgInt(args, 0)));
    if (!dc)
        return MissingObject(&self, 0);
    return PObject::ReturnBool(result, self.AttachHDC(dc));
}

// A missing Image, or one without a picture, with the checks that name
// argument 0.
bool ImageMissing(P& self, ArgCell* args)
{
    // The argument is fetched again to tell the two cases apart: no Image at all is a missing
    // object, an Image without a picture is one that is not initialized.
    if (!ImageArg(args, 0))
        return MissingObject(&self, 0);
    return CheckFailed(&self, CHECK_MISSING_OBJECT, RUN_ERROR_NOT_INITIALIZED, 0);
}

bool AttachImage(P& self, ArgCell* args, void** result)
{
    PObjImage* image = ImageArg(args, 0);
    // The null test must come first, because HasImage needs an object to be called on.
    if (!image || !image->HasImage())
        return ImageMissing(self, args);
    return PObject::ReturnBool(result, self.AttachImage(image));
}

bool Detach(P& self, ArgCell* args, void** result)
{
    self.Detach();
    return true;
}

void DrawAt(P& self, SImage* picture, ArgCell* args)
{
    // Storage for the optional source rectangle. It is declared here so that it still exists while
    // DrawPicture runs. A width or height left at its default reaches DrawPicture as -1.
    Gdiplus::Rect area;
    self.Surface().DrawPicture(picture, ArgInt32(args, 1), ArgInt32(args, 2), ArgInt32(args, 3), ArgInt32(args, 4),
                               GdipRectArg(args, 5, &area));
}

bool Draw(P& self, ArgCell* args, void** result)
{
    if (Detached(self))
        return NotInitialized(&self);
    SImage* picture = PictureArg(args, 0);
    if (!picture)
        return ImageMissing(self, args);
    DrawAt(self, picture, args);
    return true;
}

// A picture decoded for one drawing: placed at the top left, no key colour,
// no background.
void DrawDecoded(P& self, SFile* stream, ArgCell* args)
{
    SImage picture;
    // A stream that does not decode draws nothing, and the callers still return true, so the
    // script gets no error from a bad picture.
    if (picture.Load(stream, -1))
        DrawAt(self, &picture, args);
}

bool DrawFile(P& self, ArgCell* args, void** result)
{
    if (Detached(self))
        return NotInitialized(&self);
    // The script's own File must already be open; its stream is used directly and not closed here.
    SFile* stream = PObject::GetOpenFileStream(PObject::GetArgObject(args, 0));
    if (!stream)
        return CheckFailed(&self, CHECK_FILE, RUN_ERROR_FILE_NOT_VALID, 0);
    DrawDecoded(self, stream, args);
    return true;
}

bool DrawPath(P& self, ArgCell* args, void** result)
{
    if (Detached(self))
        return NotInitialized(&self);
    SFilePath stream;
    // A path that cannot be opened is passed over in silence, unlike DrawFile, which reports a
    // File without a usable stream.
    if (OpenGraphicsPath(&stream, PObject::GetArgString(args, 0)))
        DrawDecoded(self, &stream, args);
    return true;
}

bool DrawResource(P& self, ArgCell* args, void** result)
{
    if (Detached(self))
        return NotInitialized(&self);
    SFileMem stream;
    bool answer;
    // When loading fails, the helper has already chosen what the member must return and left it in
    // answer. The variable is read in that case only, which is why it starts without a value.
    if (!LoadResourceGuarded(&self, PObject::GetArgString(args, 0), RESOURCE_IMAGE, &stream, &answer))
        return answer;
    DrawDecoded(self, &stream, args);
    return true;
}

bool Edge(P& self, ArgCell* args, void** result)
{
    if (Detached(self))
        return NotInitialized(&self);
    // Edges are drawn with Win32 flags, so the area is a RECT and not a GDI+ rectangle. Border
    // flags may be combined: RECT_LEFT with RECT_TOP is 1 | 2 = 3.
    RECT area;
    if (!WinRectArg(args, 0, &area))
        return MissingObject(&self, 0);
    self.Surface().Edge(area, UINT(ArgInt32(args, 1)), UINT(ArgInt32(args, 2)));
    return true;
}

// Rectangle and Ellipse: the back colour, when given, becomes the fill.
bool Shape(P& self, ArgCell* args, void (SPaint::*draw)(const Gdiplus::Rect&, const Gdiplus::ARGB*))
{
    if (Detached(self))
        return NotInitialized(&self);
    Gdiplus::Rect area;
    if (!GdipRectArg(args, 0, &area))
        return MissingObject(&self, 0);
    PObjColor* back = ColorArg(args, 1);
    // A missing back colour is passed as a null pointer and not as 0, because 0 is itself a valid
    // ARGB value, fully transparent black. The variable keeps the colour alive for the length of
    // the call.
    Gdiplus::ARGB fill = back ? back->ToARGB() : 0;
    (self.Surface().*draw)(area, back ? &fill : nullptr);
    return true;
}

bool Ellipse(P& self, ArgCell* args, void** result)
{
    return Shape(self, args, &SPaint::Ellipse);
}

bool Erase(P& self, ArgCell* args, void** result)
{
    if (Detached(self))
        return NotInitialized(&self);
    Gdiplus::Rect area;
    if (!GdipRectArg(args, 0, &area))
        return MissingObject(&self, 0);
    // Here the colour is required, unlike the back colour of Shape, and its absence is reported
    // for position 1.
    PObjColor* color = ColorArg(args, 1);
    if (!color)
        return MissingObject(&self, 1);
    self.Surface().Erase(area, color->ToARGB());
    return true;
}

// Splits an ARGB value into alpha, red, green and blue, highest byte first: 0x80FF4000 becomes
// 128, 255, 64, 0.
void WriteArgb(PObjColor* color, Gdiplus::ARGB value)
{
    color->SetColor(int(value >> 24), int(value >> 16) & 0xFF, int(value >> 8) & 0xFF, int(value & 0xFF));
}

bool GetPenColor(P& self, ArgCell* args, void** result)
{
    PObjColor* color = ColorArg(args, 0);
    if (!color)
        return MissingObject(&self, 0);
    // The colour is written into the caller's Color object and the return value is a plain 1. No
    // target is needed, since the pen belongs to the SPaint.
    WriteArgb(color, self.Surface().GetPenColor());
    return PObject::ReturnInt(result, 1);
}

bool GetPenSize(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Surface().GetPenSize());
}

bool GetPixel(P& self, ArgCell* args, void** result)
{
    if (Detached(self))
        return NotInitialized(&self);
    PObjColor* color = ColorArg(args, 2);
    if (!color)
        return MissingObject(&self, 2);
    Gdiplus::ARGB value = 0;
    COLORREF gdiValue = 0;
    bool fromDc = false;
    // When no pixel can be read the member returns 0 and leaves the script's Color unchanged.
    if (!self.Surface().GetPixel(ArgInt32(args, 0), ArgInt32(args, 1), &value, &gdiValue, &fromDc))
        return PObject::ReturnInt(result, 0);
    // SPaint reports which of the two values it filled. A device context gives a COLORREF, with
    // red in the lowest byte, while an ARGB value has blue there, so each needs its own
    // conversion.
    if (fromDc)
        color->SetColorRef(gdiValue);
    else
        WriteArgb(color, value);
    return PObject::ReturnInt(result, 1);
}

bool GetWriteAlign(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Surface().GetWriteAlign());
}

bool GetWriteWrapping(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Surface().GetWriteWrapping());
}

bool IsAttached(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Surface().IsAttached());
}

bool Line(P& self, ArgCell* args, void** result)
{
    if (Detached(self))
        return NotInitialized(&self);
    self.Surface().Line(ArgInt32(args, 0), ArgInt32(args, 1), ArgInt32(args, 2), ArgInt32(args, 3));
    return true;
}

// Common body of Write and MeasureText. The measure flag decides whether SPaint gets a box to
// fill.
bool WriteText(P& self, ArgCell* args, bool measure)
{
    if (Detached(self))
        return NotInitialized(&self);
    PObjRectangle* rect = RectangleArg(args, 1);
    if (!rect)
        return MissingObject(&self, 1);
    Gdiplus::Rect layout, box;
    // The rect was checked just above, so the result of this conversion is not tested.
    GdipRectArg(args, 1, &layout);
    self.Surface().Write(PObject::GetArgString(args, 0), layout, measure ? &box : nullptr);
    // The box comes as position and size, but the script's Rectangle holds edges: X 10, Y 20,
    // width 100 and height 15 are stored as 10, 20, 110, 35. The layout area that the script
    // passed in is lost.
    if (measure)
        rect->Rect() = RectEdges{box.X, box.Y, box.X + box.Width, box.Y + box.Height};
    return true;
}

bool MeasureText(P& self, ArgCell* args, void** result)
{
    return WriteText(self, args, true);
}

bool Point(P& self, ArgCell* args, void** result)
{
    if (Detached(self))
        return NotInitialized(&self);
    int x = ArgInt32(args, 0), y = ArgInt32(args, 1);
    // A point is a line that starts and ends at the same place, so it goes through the same SPaint
    // call as Line.
    self.Surface().Line(x, y, x, y);
    return true;
}

bool Rectangle(P& self, ArgCell* args, void** result)
{
    return Shape(self, args, &SPaint::Rectangle);
}

bool SetFont(P& self, ArgCell* args, void** result)
{
    // The font is optional, so there is no missing-object check and a null is handed on to SPaint.
    self.Surface().SetFont(FontArg(args, 0));
    return true;
}

bool SetPenColor(P& self, ArgCell* args, void** result)
{
    PObjColor* color = ColorArg(args, 0);
    if (!color)
        return MissingObject(&self, 0);
    self.Surface().SetPenColor(color->ToARGB());
    return true;
}

bool SetPenSize(P& self, ArgCell* args, void** result)
{
    self.Surface().SetPenSize(ArgInt32(args, 0));
    return true;
}

bool SetPixel(P& self, ArgCell* args, void** result)
{
    if (Detached(self))
        return NotInitialized(&self);
    PObjColor* color = ColorArg(args, 2);
    if (!color)
        return MissingObject(&self, 2);
    // The colour is passed in both forms, ARGB and COLORREF, so that SPaint can use the one that
    // suits its target. The mask clears the top byte of the COLORREF and leaves the three colour
    // channels.
    self.Surface().SetPixel(ArgInt32(args, 0), ArgInt32(args, 1), color->ToARGB(), color->ToColorRef() & 0xFFFFFF);
    return true;
}

bool SetWrite(P& self, ArgCell* args, void** result)
{
    self.Surface().SetWrite(ArgInt32(args, 0), PObject::GetArgBool(args, 1));
    return true;
}

bool Write(P& self, ArgCell* args, void** result)
{
    return WriteText(self, args, false);
}

// The order must match kMembers: index 3 is Draw in both. All handlers have the same signature, so
// two swapped names would still compile.
const PMemberFunction<P> kHandlers[] = {
    AttachHDC, AttachImage, Detach, Draw, DrawFile, DrawPath, DrawResource, Edge, Ellipse, Erase,
    GetPenColor, GetPenSize, GetPixel, GetWriteAlign, GetWriteWrapping, IsAttached, Line, MeasureText, Point,
    Rectangle, SetFont, SetPenColor, SetPenSize, SetPixel, SetWrite, Write,
};

// Compares the counts only; the order of the entries has to be kept by hand.
static_assert(sizeof kHandlers / sizeof kHandlers[0] == kMemberCount, "one handler per row");

}  // namespace

// Takes this object off the Image's list, so that the Image is not left with a pointer to a
// destroyed Paint.
PObjPaint::~PObjPaint()
{
    Detach();
}

void PObjPaint::DefineConstants(PObjectDefinition* definition)
{
    static const struct {
        const char* name;
        int value;
    } kConstants[] = {
        {"EDGE_BUMP", EDGE_BUMP},       {"EDGE_ETCHED", EDGE_ETCHED},
        {"EDGE_RAISED", EDGE_RAISED},   {"EDGE_SUNKEN", EDGE_SUNKEN},
        {"EDGE_RAISEDINNER", BDR_RAISEDINNER}, {"EDGE_RAISEDOUTER", BDR_RAISEDOUTER},
        {"EDGE_SUNKENINNER", BDR_SUNKENINNER}, {"EDGE_SUNKENOUTER", BDR_SUNKENOUTER},
        {"RECT_LEFT", BF_LEFT},         {"RECT_TOP", BF_TOP},
        {"RECT_RIGHT", BF_RIGHT},       {"RECT_BOTTOM", BF_BOTTOM},
        {"RECT_ALL", BF_RECT},
    };
    // The script constants carry the Win32 values themselves, which is why Edge can pass its
    // arguments on without translating them.
    for (const auto& constant : kConstants)
        definition->AddConstant(constant.name, constant.value, false, nullptr, false);
}

// Moves the link to a new Image. The surface is attached first: if that fails, m_image and the
// Image's record of its paints stay as they were.
bool PObjPaint::AttachImage(PObjImage* image)
{
    if (!m_paint.AttachImage(&image->GetImage()))
        return false;
    // The former Image must forget this Paint, or it would go on treating it as one of its own.
    if (m_image && m_image != image)
        m_image->RemovePaint(this);
    m_image = image;
    image->AddPaint(this);
    return true;
}

bool PObjPaint::AttachHDC(HDC dc)
{
    if (!m_paint.AttachDC(dc))
        return false;
    // The drawing now goes to the device context, so an Image attached before is released from the
    // link.
    if (m_image)
        m_image->RemovePaint(this);
    m_image = nullptr;
    return true;
}

// Can be called with nothing attached to an Image, as the destructor may do; the link is then
// simply left null.
void PObjPaint::Detach()
{
    m_paint.Detach();
    if (m_image)
        m_image->RemovePaint(this);
    m_image = nullptr;
}

void PObjPaint::LoseImage(PObjImage* image)
{
    // A call from an Image that is no longer the attached one must not stop drawing on the present
    // target.
    if (image != m_image)
        return;
    m_paint.Detach();
    // RemovePaint is not called here, as the Image itself is ending the link. Clearing the pointer
    // keeps a later Detach from reaching for that Image.
    m_image = nullptr;
}

// The definition of the specialization that the header declares. It ties the class name and type
// code to the constants, rows and handlers above.
template <>
const PValueClass<P>::Table PValueClass<P>::kTable = {
    "Paint", TYPE_PAINT, PObjPaint::DefineConstants, kMembers, kMemberCount, kHandlers,
};

// Instantiates the base template's members in this place, after its table has been defined.
template class PValueClass<P>;
