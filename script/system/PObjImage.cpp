/*
 * Turns script calls on a picture into operations of the SImage inside the object. A handler that
 * needs a picture first stops with NotInitialized when there is none, then checks its arguments,
 * and only then touches the image; loading, creating and the settings kept beside the bitmap work
 * without one. Paints that draw on the bitmap are registered in m_paints, and handlers that
 * replace or reshape it call DetachPaints after their checks and before the change. A failed check
 * is reported as a run error, while a refused value or a failed operation mostly comes back to the
 * script as false.
 */
#include "PObjImage.h"

#include <algorithm>

#include "GraphicsArguments.h"
#include "ArraySupport.h"
#include "GraphicsSources.h"
#include "PObjColor.h"
#include "PObjPaint.h"
#include "SFileMem.h"
#include "SFilePath.h"
#include "SFileSave.h"
#include "SystemClassSupport.h"

namespace {

typedef PObjImage P;

const PMemberParam kAlpha[] = {
    Param(TYPE_INTEGER, "byte"), NullParam(TYPE_RECTANGLE, "rect"),
    IntParam("keepTransparency", "true", 1, "bool"),
};
const PMemberParam kBright[] = {
    Param(TYPE_INTEGER, "deltaByte"), NullParam(TYPE_RECTANGLE, "rect"), NullParam(TYPE_COLOR, "exclude"),
};
const PMemberParam kFile[] = {Param(TYPE_FILE, "file")};
const PMemberParam kErase[] = {Param(TYPE_COLOR, "color"), NullParam(TYPE_RECTANGLE, "rect")};
const PMemberParam kFlip[] = {IntParam("horz", "true", 1, "bool"), IntParam("vert", "false", 0, "bool")};
const PMemberParam kPixel[] = {Param(TYPE_INTEGER, "x"), Param(TYPE_INTEGER, "y"), Param(TYPE_COLOR, "color")};
const PMemberParam kColor[] = {Param(TYPE_COLOR, "color")};
const PMemberParam kGray[] = {NullParam(TYPE_RECTANGLE, "rect"), NullParam(TYPE_COLOR, "exclude")};
const PMemberParam kLoad[] = {Param(TYPE_IMAGE, "image"), NullParam(TYPE_RECTANGLE, "rect")};
const PMemberParam kLoadFile[] = {Param(TYPE_FILE, "file"), IntParam("size", "-1", -1)};
const PMemberParam kPath[] = {Param(TYPE_STRING, "path")};
const PMemberParam kResource[] = {Param(TYPE_STRING, "name", "@image")};
const PMemberParam kRect[] = {NullParam(TYPE_RECTANGLE, "rect")};
const PMemberParam kNew[] = {
    Param(TYPE_INTEGER, "width"), Param(TYPE_INTEGER, "height"), IntParam("colorDepth", "32", 32),
};
const PMemberParam kSize[] = {Param(TYPE_INTEGER, "width"), Param(TYPE_INTEGER, "height")};
const PMemberParam kCount[] = {IntParam("count", "1", 1)};
const char kTypeHint[] = ":BMP :GIF :JPG :PNG";
const PMemberParam kSaveFile[] = {Param(TYPE_FILE, "file"), IntParam("type", "Image.BMP", 0, kTypeHint)};
const PMemberParam kSavePath[] = {Param(TYPE_STRING, "path"), IntParam("type", "Image.BMP", 0, kTypeHint)};
const PMemberParam kByte[] = {Param(TYPE_INTEGER, "byte")};
const PMemberParam kColorOptional[] = {NullParam(TYPE_COLOR, "color")};
const PMemberParam kBits[] = {IntParam("bits", "32", 32)};
const PMemberParam kValue[] = {Param(TYPE_INTEGER, "value")};
const PMemberParam kMode[] = {IntParam("mode", "DRAW_TOPLEFT", 0, "DRAW_*")};
const PMemberParam kName[] = {Param(TYPE_STRING, "name")};

// Indexes are member numbers of compiled programs: rows are never moved.
const PMemberRow kMembers[] = {
    Method("Alpha", TYPE_INTEGER, nullptr, kAlpha),                       // 0
    Method("Bright", TYPE_INTEGER, nullptr, kBright),                     // 1
    Method("Close", TYPE_VOID),                                           // 2
    Method("DecodeFile", TYPE_INTEGER, "bool", kFile),                    // 3
    Method("EncodeFile", TYPE_INTEGER, "bool", kFile),                    // 4
    Method("Erase", TYPE_VOID, nullptr, kErase),                          // 5
    Method("Flip", TYPE_VOID, nullptr, kFlip),                            // 6
    Method("FloodFill", TYPE_INTEGER, "bool", kPixel),                    // 7
    Method("GetBackColor", TYPE_INTEGER, "bool", kColor),                 // 8
    Method("GetColorDepth", TYPE_INTEGER),                                // 9
    Method("GetData", TYPE_INTEGER),                                      // 10
    Method("GetDraw", TYPE_INTEGER, "DRAW_*"),                            // 11
    Method("GetHeight", TYPE_INTEGER),                                    // 12
    Method("GetName", TYPE_STRING),                                       // 13
    Method("GetPixel", TYPE_INTEGER, "bool", kPixel),                     // 14
    Method("GetResolution", TYPE_FLOAT),                                  // 15
    Method("GetTransparentColor", TYPE_INTEGER, "bool", kColor),          // 16
    Method("GetWidth", TYPE_INTEGER),                                     // 17
    Method("Gray", TYPE_VOID, nullptr, kGray),                            // 18
    Method("HasImage", TYPE_INTEGER, "bool"),                             // 19
    Method("Load", TYPE_INTEGER, "bool", kLoad),                          // 20
    Method("LoadFile", TYPE_INTEGER, "bool", kLoadFile),                  // 21
    Method("LoadPath", TYPE_INTEGER, "bool", kPath),                      // 22
    Method("LoadResource", TYPE_INTEGER, "bool", kResource),              // 23
    Method("LoadScreen", TYPE_INTEGER, "bool", kRect),                    // 24
    Method("New", TYPE_INTEGER, "bool", kNew),                            // 25
    Method("Resize", TYPE_INTEGER, "bool", kSize),                        // 26
    Method("Rotate", TYPE_INTEGER, "bool", kCount),                       // 27
    Method("SaveFile", TYPE_INTEGER, "bool", kSaveFile),                  // 28
    Method("SavePath", TYPE_INTEGER, "bool", kSavePath),                  // 29
    Method("SetAlpha", TYPE_INTEGER, "bool", kByte),                      // 30
    Method("SetBackColor", TYPE_VOID, nullptr, kColorOptional),           // 31
    Method("SetColorDepth", TYPE_INTEGER, "bool", kBits),                 // 32
    Method("SetData", TYPE_VOID, nullptr, kValue),                        // 33
    Method("SetDraw", TYPE_VOID, nullptr, kMode),                         // 34
    Method("SetName", TYPE_VOID, nullptr, kName),                         // 35
    Method("SetPixel", TYPE_VOID, nullptr, kPixel),                       // 36
    Method("SetSize", TYPE_INTEGER, "bool", kSize),                       // 37
    Method("SetTransparentColor", TYPE_VOID, nullptr, kColorOptional),    // 38
};

const int kMemberCount = sizeof kMembers / sizeof kMembers[0];

// The members that need a picture stop here without one.
bool Empty(P& self)
{
    return !self.HasImage();
}

SImage& Image(P& self)
{
    return self.GetImage();
}

// A colour compared or stored as a key: its Win32 value, none without one.
uint32_t KeyColorArg(const ArgCell* args, int i)
{
    PObjColor* color = ColorArg(args, i);
    // A missing colour is no error here: it gives IMAGE_COLOR_NONE, which is how SetBackColor and
    // SetTransparentColor clear their key. Erase and SetPixel need a real colour and report a
    // missing one instead.
    return color ? color->ToColorRef() : IMAGE_COLOR_NONE;
}

bool Alpha(P& self, ArgCell* args, void** result)
{
    if (Empty(self))
        return NotInitialized(&self);
    // Storage for the converted rectangle; it has to live until the image call below is done,
    // since rect may point to it.
    Gdiplus::Rect area;
    const Gdiplus::Rect* rect = GdipRectArg(args, 1, &area);
    // Only the low eight bits of the alpha value count: 256 becomes 0 and -1 becomes 255.
    Image(self).Alpha(rect, BYTE(PObject::GetArgInt(args, 0)), PObject::GetArgBool(args, 2));
    return true;
}

bool Bright(P& self, ArgCell* args, void** result)
{
    if (Empty(self))
        return NotInitialized(&self);
    Gdiplus::Rect area;
    const Gdiplus::Rect* rect = GdipRectArg(args, 1, &area);
    // The delta reaches the image as 0 to 255, so -1 arrives as 255 and 256 as 0.
    Image(self).Bright(rect, int(PObject::GetArgInt(args, 0) & 0xFF), KeyColorArg(args, 2));
    return true;
}

// There is no check for an empty image, so closing one that holds no picture is not reported as an
// error. The Paints let go first, while the bitmap they draw on still exists.
bool Close(P& self, ArgCell* args, void** result)
{
    self.DetachPaints();
    Image(self).Free();
    return true;
}

bool DecodeFile(P& self, ArgCell* args, void** result)
{
    if (Empty(self))
        return NotInitialized(&self);
    SFile* stream = PObject::GetOpenFileStream(PObject::GetArgObject(args, 0));
    if (!stream)
        return CheckFailed(&self, CHECK_FILE, RUN_ERROR_FILE_NOT_VALID, 0);
    return PObject::ReturnBool(result, Image(self).DecodeFile(stream));
}

bool EncodeFile(P& self, ArgCell* args, void** result)
{
    if (Empty(self))
        return NotInitialized(&self);
    SFile* stream = PObject::GetOpenFileStream(PObject::GetArgObject(args, 0));
    if (!stream)
        return CheckFailed(&self, CHECK_FILE, RUN_ERROR_FILE_NOT_VALID, 0);
    // Detaching waits until both checks have passed, so a call with a bad file leaves the Paints
    // attached to the unchanged picture.
    self.DetachPaints();
    return PObject::ReturnBool(result, Image(self).EncodeFile(stream));
}

bool Erase(P& self, ArgCell* args, void** result)
{
    if (Empty(self))
        return NotInitialized(&self);
    // The colour is required but the rectangle may be left out. The colour goes in as ARGB because
    // it becomes pixel content, unlike the Win32 value used for key colours.
    PObjColor* color = ColorArg(args, 0);
    if (!color)
        return MissingObject(&self, 0);
    Gdiplus::Rect area;
    Image(self).Erase(color->ToARGB(), GdipRectArg(args, 1, &area));
    return true;
}

bool Flip(P& self, ArgCell* args, void** result)
{
    if (Empty(self))
        return NotInitialized(&self);
    self.DetachPaints();
    Image(self).Flip(PObject::GetArgBool(args, 0), PObject::GetArgBool(args, 1));
    return true;
}

// No fill routine stands behind it: the arguments are checked, the picture
// stays.
bool FloodFill(P& self, ArgCell* args, void** result)
{
    if (Empty(self))
        return NotInitialized(&self);
    if (!ColorArg(args, 2))
        return MissingObject(&self, 2);
    return PObject::ReturnBool(result, false);
}

// Shared by GetBackColor and GetTransparentColor: the answer is written into the Color object the
// script passed as argument 0. True says only that there was an object to fill, not that the image
// has such a colour set.
bool WriteColorRef(P& self, ArgCell* args, void** result, uint32_t value)
{
    PObjColor* color = ColorArg(args, 0);
    if (!color)
        return MissingObject(&self, 0);
    color->SetColorRef(value);
    return PObject::ReturnBool(result, true);
}

// Works on an image without a picture, as SetBackColor does, so a script can set the colour and
// read it back before it loads anything.
bool GetBackColor(P& self, ArgCell* args, void** result)
{
    return WriteColorRef(self, args, result, Image(self).GetBackColor());
}

bool GetColorDepth(P& self, ArgCell* args, void** result)
{
    if (Empty(self))
        return NotInitialized(&self);
    return PObject::ReturnInt(result, Image(self).GetColorDepth());
}

bool GetData(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, Image(self).GetData());
}

bool GetDraw(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, Image(self).GetDrawMode());
}

bool GetHeight(P& self, ArgCell* args, void** result)
{
    if (Empty(self))
        return NotInitialized(&self);
    return PObject::ReturnInt(result, Image(self).GetHeight());
}

bool GetName(P& self, ArgCell* args, void** result)
{
    // The buffer of a name may be null; the script gets an empty string then.
    const char* name = Image(self).GetName().GetBuffer();
    return PObject::ReturnString(result, name ? name : "");
}

bool GetPixel(P& self, ArgCell* args, void** result)
{
    if (Empty(self))
        return NotInitialized(&self);
    PObjColor* color = ColorArg(args, 2);
    if (!color)
        return MissingObject(&self, 2);
    Gdiplus::ARGB value;
    // When the image cannot give the pixel, the script gets false and its Color object keeps the
    // value it had.
    if (!Image(self).GetPixel(ArgInt32(args, 0), ArgInt32(args, 1), &value))
        return PObject::ReturnBool(result, false);
    // ARGB holds alpha in the top byte, then red, green and blue: 0x80FF4000 is split into 128,
    // 255, 64 and 0. The top byte needs no mask because the value is an unsigned 32-bit number.
    color->SetColor(int(value >> 24), int(value >> 16) & 0xFF, int(value >> 8) & 0xFF, int(value & 0xFF));
    return PObject::ReturnBool(result, true);
}

bool GetResolution(P& self, ArgCell* args, void** result)
{
    if (Empty(self))
        return NotInitialized(&self);
    // Only the horizontal resolution is reported, in dots per inch; a picture with a different
    // vertical one does not show it here.
    return PObject::ReturnFloat(result, double(self.GetBitmap()->GetHorizontalResolution()));
}

bool GetTransparentColor(P& self, ArgCell* args, void** result)
{
    return WriteColorRef(self, args, result, Image(self).GetTransparentColor());
}

bool GetWidth(P& self, ArgCell* args, void** result)
{
    if (Empty(self))
        return NotInitialized(&self);
    return PObject::ReturnInt(result, Image(self).GetWidth());
}

// The exclude colour is taken but, as the grey conversion has no use for
// it, every pixel of the area turns grey.
bool Gray(P& self, ArgCell* args, void** result)
{
    if (Empty(self))
        return NotInitialized(&self);
    Gdiplus::Rect area;
    Image(self).Gray(GdipRectArg(args, 0, &area));
    return true;
}

bool HasImage(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.HasImage());
}

bool Load(P& self, ArgCell* args, void** result)
{
    PObjImage* source = ImageArg(args, 0);
    if (!source)
        return MissingObject(&self, 0);
    // A source object without a picture is reported as an error of argument 0, apart from the case
    // of no object at all. Both checks come before DetachPaints, so the present picture is not
    // disturbed by them.
    if (!source->HasImage())
        return CheckFailed(&self, CHECK_MISSING_OBJECT, RUN_ERROR_NOT_INITIALIZED, 0);
    // These values stand for no rectangle: origin 0, 0 and -1 for width and height. They go on to
    // LoadImage unless GdipRectArg overwrites them with the script's rectangle.
    Gdiplus::Rect area(0, 0, -1, -1);
    GdipRectArg(args, 1, &area);
    self.DetachPaints();
    return PObject::ReturnBool(result, Image(self).LoadImage(&source->GetImage(), area.X, area.Y, area.Width,
                                                             area.Height));
}

// A decode replaces the picture; it counts only with a real size.
bool Decode(P& self, SFile* stream, int length, void** result)
{
    // The Paints are detached before the result of the load is known, so they stay detached even
    // when the stream turns out to be unreadable.
    self.DetachPaints();
    bool loaded = Image(self).Load(stream, length);
    // The size is asked for only after a successful load. A load that reports success but leaves a
    // width or height of 0 is still false for the script.
    return PObject::ReturnBool(result, loaded && Image(self).GetWidth() > 0 && Image(self).GetHeight() > 0);
}

bool LoadFile(P& self, ArgCell* args, void** result)
{
    SFile* stream = PObject::GetOpenFileStream(PObject::GetArgObject(args, 0));
    if (!stream)
        return CheckFailed(&self, CHECK_FILE, RUN_ERROR_FILE_NOT_VALID, 0);
    int64_t size = PObject::GetArgInt(args, 1);
    // Sizes that are negative or do not fit an int become -1, the length that LoadPath and
    // LoadResource pass too. So 5000 stays 5000, while 3000000000 becomes -1 instead of wrapping
    // to some other negative number.
    return Decode(self, stream, size < 0 || size > INT_MAX ? -1 : int(size), result);
}

bool LoadPath(P& self, ArgCell* args, void** result)
{
    SFilePath stream;
    // A path that cannot be opened gives false and not a run error, and the picture and its Paints
    // stay as they were. The stream is a local object, so Decode has to finish with it before this
    // handler returns.
    if (!OpenGraphicsPath(&stream, PObject::GetArgString(args, 0)))
        return PObject::ReturnBool(result, false);
    return Decode(self, &stream, -1, result);
}

bool LoadResource(P& self, ArgCell* args, void** result)
{
    SFileMem stream;
    bool answer;
    // False means that the call is settled already: answer then holds what this handler must
    // return, and the present picture is kept. On true, answer is not read and the stream goes on
    // to Decode.
    if (!LoadResourceGuarded(&self, PObject::GetArgString(args, 0), RESOURCE_IMAGE, &stream, &answer))
        return answer;
    return Decode(self, &stream, -1, result);
}

bool LoadScreen(P& self, ArgCell* args, void** result)
{
    RECT area;
    const RECT* rect = WinRectArg(args, 0, &area);
    // No picture is needed beforehand, but one that exists is about to be replaced, so its Paints
    // are detached first.
    self.DetachPaints();
    return PObject::ReturnBool(result, Image(self).LoadScreen(rect));
}

// A size GDI+ cannot make is refused before the old picture goes.
bool IsMakeableSize(int64_t width, int64_t height)
{
    // The test runs on the 64-bit values as the script gave them. Cast to int first, a width of
    // 4294967312 would turn into 16 and pass; callers therefore cast only after this has returned
    // true.
    return width >= 1 && height >= 1 && IsSaneImageSize(width, height);
}

bool New(P& self, ArgCell* args, void** result)
{
    int64_t width = PObject::GetArgInt(args, 0), height = PObject::GetArgInt(args, 1);
    Gdiplus::PixelFormat format = BitsToPixelFormat(ArgInt32(args, 2));
    // Format 0 marks a colour depth that has no pixel format. Such a depth or a bad size is
    // refused before DetachPaints, so the old picture and its Paints survive the failed call.
    if (format == 0 || !IsMakeableSize(width, height))
        return PObject::ReturnBool(result, false);
    self.DetachPaints();
    return PObject::ReturnBool(result, Image(self).Create(int(width), int(height), format));
}

bool Resize(P& self, ArgCell* args, void** result)
{
    if (Empty(self))
        return NotInitialized(&self);
    int64_t width = PObject::GetArgInt(args, 0), height = PObject::GetArgInt(args, 1);
    // A refused size gives false with the picture unchanged and its Paints still attached, as in
    // New; the cast to int further down relies on this test.
    if (!IsMakeableSize(width, height))
        return PObject::ReturnBool(result, false);
    self.DetachPaints();
    return PObject::ReturnBool(result, Image(self).Resize(int(width), int(height)));
}

bool Rotate(P& self, ArgCell* args, void** result)
{
    if (Empty(self))
        return NotInitialized(&self);
    int64_t count = PObject::GetArgInt(args, 0);
    // A negative count is refused because the remainder would keep its sign: -1 % 4 is -1 in C++,
    // not 3.
    if (count < 0)
        return PObject::ReturnBool(result, false);
    self.DetachPaints();
    // Four steps bring the picture round again, so only the remainder matters: 5 becomes 1 and 4
    // becomes 0. It is taken in 64 bits before the cast, so a huge count does not overflow. A
    // remainder of 0 still detaches the Paints.
    return PObject::ReturnBool(result, Image(self).Rotate(int(count % 4)));
}

bool SaveFile(P& self, ArgCell* args, void** result)
{
    if (Empty(self))
        return NotInitialized(&self);
    SFile* stream = PObject::GetOpenFileStream(PObject::GetArgObject(args, 0));
    if (!stream)
        return CheckFailed(&self, CHECK_FILE, RUN_ERROR_FILE_NOT_VALID, 0);
    // Saving leaves the Paints attached, since the bitmap is neither replaced nor reshaped by it.
    return PObject::ReturnBool(result, Image(self).Save(stream, ArgInt32(args, 1), 0));
}

// The picture goes to a temporary file first; the old file is replaced only
// once every byte is written.
bool SavePath(P& self, ArgCell* args, void** result)
{
    if (Empty(self))
        return NotInitialized(&self);
    const char* path = PObject::GetArgString(args, 0);
    SFileSave save;
    // The tests run from left to right, so Begin never sees a null or empty path. Up to here
    // nothing has been written and there is nothing to discard.
    if (!path || !*path || !save.Begin(path))
        return PObject::ReturnBool(result, false);
    if (!Image(self).Save(&save, ArgInt32(args, 1), 0)) {
        save.Discard();
        return PObject::ReturnBool(result, false);
    }
    // The answer is that of Commit, because putting the new file in place can fail even after the
    // picture was written in full.
    return PObject::ReturnBool(result, save.Commit());
}

bool SetAlpha(P& self, ArgCell* args, void** result)
{
    if (Empty(self))
        return NotInitialized(&self);
    // In contrast to Alpha this works on the palette and takes no rectangle. The value is cut to
    // its low eight bits in the same way.
    return PObject::ReturnBool(result, Image(self).SetPaletteAlpha(BYTE(PObject::GetArgInt(args, 0))));
}

bool SetBackColor(P& self, ArgCell* args, void** result)
{
    Image(self).SetBackColor(KeyColorArg(args, 0));
    return true;
}

// Two bits per pixel has no GDI+ format to convert to.
bool SetColorDepth(P& self, ArgCell* args, void** result)
{
    if (Empty(self))
        return NotInitialized(&self);
    int bits = ArgInt32(args, 0);
    // Asking for the depth the picture already has gives false as well, so a script cannot take
    // false alone as a failed conversion. Neither case detaches the Paints.
    if (bits == 2 || bits == Image(self).GetColorDepth())
        return PObject::ReturnBool(result, false);
    self.DetachPaints();
    return PObject::ReturnBool(result, Image(self).SetColorDepth(bits));
}

bool SetData(P& self, ArgCell* args, void** result)
{
    Image(self).SetData(ArgInt32(args, 0));
    return true;
}

bool SetDraw(P& self, ArgCell* args, void** result)
{
    int64_t mode = PObject::GetArgInt(args, 0);
    // A mode outside 0 to DRAW_FITZOOM falls back to DRAW_TOPLEFT without an error. The comparison
    // is made before the cast, so a large value cannot wrap into the valid range. A mode added
    // behind DRAW_FITZOOM needs this limit moved.
    Image(self).SetDrawMode(mode < 0 || mode > DRAW_FITZOOM ? DRAW_TOPLEFT : int(mode));
    return true;
}

bool SetName(P& self, ArgCell* args, void** result)
{
    const char* name = PObject::GetArgString(args, 0);
    Image(self).SetName(name ? name : "");
    return true;
}

bool SetPixel(P& self, ArgCell* args, void** result)
{
    if (Empty(self))
        return NotInitialized(&self);
    PObjColor* color = ColorArg(args, 2);
    if (!color)
        return MissingObject(&self, 2);
    // The member has no return value, so the script is not told whether the coordinates lay inside
    // the picture. The Paints stay attached, as one pixel is changed in place.
    Image(self).SetPixel(ArgInt32(args, 0), ArgInt32(args, 1), color->ToARGB());
    return true;
}

bool SetSize(P& self, ArgCell* args, void** result)
{
    if (Empty(self))
        return NotInitialized(&self);
    int64_t width = PObject::GetArgInt(args, 0), height = PObject::GetArgInt(args, 1);
    // The same order as in Resize: refuse a bad size first, detach the Paints next, and change the
    // bitmap last.
    if (!IsMakeableSize(width, height))
        return PObject::ReturnBool(result, false);
    self.DetachPaints();
    return PObject::ReturnBool(result, Image(self).SetSize(int(width), int(height)));
}

bool SetTransparentColor(P& self, ArgCell* args, void** result)
{
    Image(self).SetTransparentColor(KeyColorArg(args, 0));
    return true;
}

// Must list the handlers in the order of kMembers. The assertion below compares only the counts,
// and since all handlers share one signature, two swapped entries would compile and answer for
// each other's member.
const PMemberFunction<P> kHandlers[] = {
    Alpha, Bright, Close, DecodeFile, EncodeFile, Erase, Flip, FloodFill, GetBackColor, GetColorDepth,
    GetData, GetDraw, GetHeight, GetName, GetPixel, GetResolution, GetTransparentColor, GetWidth, Gray,
    HasImage, Load, LoadFile, LoadPath, LoadResource, LoadScreen, New, Resize, Rotate, SaveFile, SavePath,
    SetAlpha, SetBackColor, SetColorDepth, SetData, SetDraw, SetName, SetPixel, SetSize, SetTransparentColor,
};

static_assert(sizeof kHandlers / sizeof kHandlers[0] == kMemberCount, "one handler per row");

}  // namespace

// Paints hold a plain pointer to this image. They are told here, in the destructor body, because
// m_image and its bitmap are destroyed only after the body has ended.
PObjImage::~PObjImage()
{
    DetachPaints();
}

// The names match the choices in kTypeHint, and the values are what SaveFile and SavePath hand to
// the image as the file type.
void PObjImage::DefineConstants(PObjectDefinition* definition)
{
    definition->AddConstant("BMP", IMAGE_BMP, false, nullptr, false);
    definition->AddConstant("GIF", IMAGE_GIF, false, nullptr, false);
    definition->AddConstant("JPG", IMAGE_JPEG, false, nullptr, false);
    definition->AddConstant("PNG", IMAGE_PNG, false, nullptr, false);
}

// Adding a Paint twice keeps one entry, so DetachPaints tells it once. The list does not own its
// Paints, so one that goes away first has to be taken out with RemovePaint.
void PObjImage::AddPaint(PObjPaint* paint)
{
    if (std::find(m_paints.begin(), m_paints.end(), paint) == m_paints.end())
        m_paints.push_back(paint);
}

// A Paint that is not in the list is no error; the list then stays as it is.
void PObjImage::RemovePaint(PObjPaint* paint)
{
    m_paints.erase(std::remove(m_paints.begin(), m_paints.end(), paint), m_paints.end());
}

void PObjImage::DetachPaints()
{
    std::vector<PObjPaint*> attached;
    // The list is emptied before the first call, so that a LoseImage which comes back to
    // RemovePaint or AddPaint changes m_paints and not the vector this loop walks. A second
    // DetachPaints finds nothing to do.
    attached.swap(m_paints);
    for (PObjPaint* paint : attached)
        paint->LoseImage(this);
}

template <>
const PValueClass<P>::Table PValueClass<P>::kTable = {
    "Image", TYPE_IMAGE, PObjImage::DefineConstants, kMembers, kMemberCount, kHandlers,
};

// Instantiates the base class for this type here; a program may hold only one such definition for
// each type.
template class PValueClass<P>;
