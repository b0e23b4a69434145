/*
 * Describes the ten Dx script classes as constant tables: parameter lists feed member rows, the
 * member rows of a class feed its one class row, and the class rows are handed out or registered
 * as a block. Nothing here carries out a member, and the factory column is null. A member is known
 * by its position in its class's table, so the order of rows is part of the interface. Parameter
 * lists are shared between members and classes, so a change to one reaches every row that names
 * it.
 */
#include "DxClassRows.h"

#include "DxTypeCodes.h"
#include "ValueClassSupport.h"

namespace {

// Builds a float parameter that a script may leave out. The default is given twice, as source text
// and as a number: "RAD_360" stands beside 6.283185307179586 in the shape lists below. Nothing
// compares the two, so they have to be changed together.
constexpr PMemberParam FloatParam(const char* name, const char* text, double value,
                                  const char* hint = nullptr)
{
    // The flag marks the parameter as having a default. The 0 only fills the place of an integer
    // default; a float default travels in the last field.
    return PMemberParam{TYPE_FLOAT, name, hint, true, text, 0, value};
}

// Builds the row of an event without parameters. The Event rows of DxState each pass a parameter
// array, and C++ has no zero-length array to pass, so an event such as OnRefresh is written out
// with a 0 and a null list instead.
constexpr PMemberRow PlainEvent(const char* name)
{
    return PMemberRow{ROW_EVENT, name, TYPE_VOID, nullptr, 0, nullptr};
}

// Dx.
const PMemberParam kConvertMesh[] = {Param(TYPE_DX_FILE, "trgXTX"), Param(TYPE_STRING, "srcPath"),
                                     NullParam(TYPE_DX_STRINGARRAY, "texturePaths")};
// Without a default, so Duration needs its start time, unlike Time, GetTime and GetTimeMS, which
// take no arguments.
const PMemberParam kStart[] = {Param(TYPE_FLOAT, "start")};
// Shared by EnableFreeCamera, EnableGrid and DxTrigger's Enable. The default is true, so
// EnableGrid() switches on and switching off needs an explicit false. Truth values are integers
// with the hint "bool" throughout these tables, for parameters as for results.
const PMemberParam kEnabled[] = {IntParam("enabled", "true", 1, "bool")};
// The texture has to be given: Param has no default, where NullParam would allow it to be left
// out.
const PMemberParam kLandscape[] = {Param(TYPE_DXTEXTURE, "texture"), FloatParam("ratioY", "0", 0.0)};
// Two arrays, one for the widths and one for the heights, so an entry of one belongs with the
// entry at the same index of the other. The method's integer result comes in addition to them.
const PMemberParam kResolutions[] = {Param(TYPE_DX_INTEGERARRAY, "widths"),
                                     Param(TYPE_DX_INTEGERARRAY, "heights")};
// Only the dialog is required: Initialize(dialog) passes 0, 0, false, false, false for the rest.
// As arguments are matched by position, asking for shader alone still means writing out the four
// before it.
const PMemberParam kInitialize[] = {
    Param(TYPE_DX_DIALOG, "dialog"), IntParam("width", "0", 0), IntParam("height", "0", 0),
    IntParam("full", "false", 0, "bool"), IntParam("light", "false", 0, "bool"),
    IntParam("shader", "false", 0, "bool")};
// Both texts default to the empty string, so the dialog alone is enough here too.
const PMemberParam kInitializeByUser[] = {Param(TYPE_DX_DIALOG, "dialog"),
                                          TextParam(TYPE_STRING, "title", ""),
                                          TextParam(TYPE_STRING, "regkey", "")};
// Shared by NewBlob, NewSprite and the SetTexture of DxSprite and DxBlob, so the four describe an
// animation in the same way. With only a texture the grid is 1 by 1; 4 columns and 2 rows make 8
// cells. The default frame count is -1, which no real count can equal.
const PMemberParam kFramed[] = {Param(TYPE_DXTEXTURE, "texture"), IntParam("colCount", "1", 1),
                                IntParam("rowCount", "1", 1), IntParam("frameCount", "-1", -1)};
// Shared by NewParticle, RemoveTexture and the SetTexture of DxParticle and DxEntity, whose
// textures have no grid of frames; the classes that do have one use the list above.
const PMemberParam kTexture[] = {Param(TYPE_DXTEXTURE, "texture")};
// Has the same types as DxText's SetFont list further down, but calls the size fontHeight where
// that one says height, hence two lists.
const PMemberParam kNewText[] = {Param(TYPE_STRING, "fontName"), Param(TYPE_FLOAT, "fontHeight"),
                                 IntParam("styles", "0", 0)};
// A File object and not a path: shared by NewTexture and the LoadFile members of DxTexture and
// DxEntity. The LoadPath members take a string through a list of their own.
const PMemberParam kFile[] = {Param(TYPE_DX_FILE, "file")};
// The hint "@image" marks the string as the name of an image resource; DxEntity's LoadResource
// uses "@binary" in the same place.
const PMemberParam kResName[] = {Param(TYPE_STRING, "resName", "@image")};
// Serves both RemoveCamera and SetCamera.
const PMemberParam kCamera[] = {Param(TYPE_DXCAMERA, "camera")};
// Used by RemoveEntity alone; DxState and DxTrigger have an equal list, kEntityArg, beside their
// own tables.
const PMemberParam kEntity[] = {Param(TYPE_DXENTITY, "entity")};
const PMemberParam kParticle[] = {Param(TYPE_DXPARTICLE, "particle")};
const PMemberParam kSprite[] = {Param(TYPE_DXSPRITE, "sprite")};
const PMemberParam kText[] = {Param(TYPE_DXTEXT, "text")};
// Shared by setters and getters. DxText's GetColor and GetShadowColor return only a bool, so the
// colour itself can reach the script only through this object.
const PMemberParam kColor[] = {Param(TYPE_DX_COLOR, "color")};
// Both sizes have defaults, so SetBoardSize() is a complete call and passes 100 by 100.
const PMemberParam kBoardSize[] = {FloatParam("width", "100.0", 100.0), FloatParam("height", "100.0", 100.0)};
// The position defaults to 0, 0. Moving it means giving the width as well, because that comes
// first.
const PMemberParam kCursor[] = {Param(TYPE_DXTEXTURE, "texture"), FloatParam("width", "3", 3.0),
                                FloatParam("x", "0", 0.0), FloatParam("y", "0", 0.0)};
// SetGravity() without an argument passes 1000, not 0; to switch gravity off a script has to write
// the 0.
const PMemberParam kGravity[] = {FloatParam("force", "1000", 1000.0)};
// As with gravity, an empty SetGridSize() is a valid call and passes 4000.
const PMemberParam kGridSize[] = {FloatParam("size", "4000", 4000.0)};

// Indexes are member numbers of compiled programs: rows are never moved.
const PMemberRow kDxMembers[] = {
    Method("ConvertMeshFile", TYPE_INTEGER, "bool", kConvertMesh),  // 0
    Method("Duration", TYPE_FLOAT, nullptr, kStart),                // 1
    Method("EnableFreeCamera", TYPE_VOID, nullptr, kEnabled),       // 2
    Method("EnableGrid", TYPE_VOID, nullptr, kEnabled),             // 3
    Method("EnableLandscape", TYPE_VOID, nullptr, kLandscape),      // 4
    Method("GetCamera", TYPE_DXCAMERA),                             // 5
    Method("GetCameraCount", TYPE_INTEGER),                         // 6
    Method("GetFPS", TYPE_INTEGER),                                 // 7
    Method("GetGravity", TYPE_FLOAT),                               // 8
    Method("GetGridSize", TYPE_FLOAT),                              // 9
    Method("GetEntityCount", TYPE_INTEGER),                         // 10
    Method("GetParticleCount", TYPE_INTEGER),                       // 11
    Method("GetResolutions", TYPE_INTEGER, nullptr, kResolutions),  // 12
    Method("GetTextureCount", TYPE_INTEGER),                        // 13
    Method("GetTime", TYPE_FLOAT),                                  // 14
    Method("GetTimeMS", TYPE_INTEGER),                              // 15
    Method("HasGrid", TYPE_INTEGER, "bool"),                        // 16
    Method("Initialize", TYPE_INTEGER, "bool", kInitialize),        // 17
    Method("InitializeByUser", TYPE_INTEGER, "bool", kInitializeByUser),  // 18
    Method("IsInitialized", TYPE_INTEGER, "bool"),                  // 19
    Method("IsPause", TYPE_INTEGER, "bool"),                        // 20
    Method("NewBlob", TYPE_DXBLOB, nullptr, kFramed),               // 21
    Method("NewCamera", TYPE_DXCAMERA),                             // 22
    Method("NewEntity", TYPE_DXENTITY),                             // 23
    Method("NewMeshEntity", TYPE_DXENTITY),                         // 24
    Method("NewParticle", TYPE_DXPARTICLE, nullptr, kTexture),      // 25
    Method("NewSprite", TYPE_DXSPRITE, nullptr, kFramed),           // 26
    Method("NewText", TYPE_DXTEXT, nullptr, kNewText),              // 27
    Method("NewTexture", TYPE_DXTEXTURE, nullptr, kFile),           // 28
    Method("NewTextureFromRes", TYPE_DXTEXTURE, nullptr, kResName), // 29
    Method("Pause", TYPE_VOID),                                     // 30
    Method("RemoveAllDecals", TYPE_VOID),                           // 31
    Method("RemoveCamera", TYPE_INTEGER, nullptr, kCamera),         // 32
    Method("RemoveEntity", TYPE_INTEGER, nullptr, kEntity),         // 33
    Method("RemoveParticle", TYPE_INTEGER, nullptr, kParticle),     // 34
    Method("RemoveSprite", TYPE_INTEGER, nullptr, kSprite),         // 35
    Method("RemoveText", TYPE_INTEGER, nullptr, kText),             // 36
    Method("RemoveTexture", TYPE_INTEGER, nullptr, kTexture),       // 37
    Method("Reset", TYPE_VOID),                                     // 38
    Method("Resume", TYPE_VOID),                                    // 39
    Method("SetAmbientColor", TYPE_VOID, nullptr, kColor),          // 40
    Method("SetBoardSize", TYPE_VOID, nullptr, kBoardSize),         // 41
    Method("SetCamera", TYPE_INTEGER, nullptr, kCamera),            // 42
    Method("SetCursor", TYPE_VOID, nullptr, kCursor),               // 43
    Method("SetGravity", TYPE_VOID, nullptr, kGravity),             // 44
    Method("SetGridSize", TYPE_VOID, nullptr, kGridSize),           // 45
    Method("Time", TYPE_FLOAT),                                     // 46
    Method("Uninitialize", TYPE_VOID),                              // 47
    PlainEvent("OnRefresh"),                                        // 48
};

// The motion members DxCamera shares with DxBlob and DxEntity.
const PMemberParam kYPR[] = {Param(TYPE_FLOAT, "yaw"), FloatParam("pitch", "0", 0.0),
                             FloatParam("roll", "0", 0.0)};
// Two required vectors for the camera's GetCursorPos. That member is void, so what it finds can
// come back only through these objects, which the script has to create first.
const PMemberParam kRay[] = {Param(TYPE_DX_VECTOR3D, "org"), Param(TYPE_DX_VECTOR3D, "dir")};
// One vector for GetPosition and SetPosition alike, in DxCamera, DxBlob, DxParticle, DxEntity and
// DxTrigger. The getter is void and answers through the object; a new parameter here would change
// ten rows.
const PMemberParam kPos[] = {Param(TYPE_DX_VECTOR3D, "pos")};
// Both flags default to true, so LookAt(pos) passes true for horz and vert; a script names them
// only to leave one out.
const PMemberParam kLookAt[] = {Param(TYPE_DX_VECTOR3D, "trg"), IntParam("horz", "true", 1, "bool"),
                                IntParam("vert", "true", 1, "bool")};
// The direction may be left out or null, the distance may not. Shared by the MoveXYZ of DxCamera,
// DxBlob, DxEntity and DxTrigger, so despite the name the member takes no x, y and z.
const PMemberParam kMove[] = {Param(TYPE_FLOAT, "dist"), NullParam(TYPE_DX_VECTOR3D, "dir")};
// A single integer for the SetData of five classes, matching the integer that their GetData
// returns.
const PMemberParam kData[] = {Param(TYPE_INTEGER, "data")};
const PMemberParam kFov[] = {Param(TYPE_FLOAT, "fov")};
// Serves both SetMinDistance and SetMaxDistance, which differ only in their row.
const PMemberParam kDistance[] = {Param(TYPE_FLOAT, "distance")};
const PMemberParam kRatio[] = {Param(TYPE_FLOAT, "ratio")};
// The lists for x, y and z differ in nothing but the name. DxSprite uses x and y only, as it has
// no SetZ.
const PMemberParam kX[] = {Param(TYPE_FLOAT, "x")};
const PMemberParam kY[] = {Param(TYPE_FLOAT, "y")};
const PMemberParam kZ[] = {Param(TYPE_FLOAT, "z")};
// All three are required, so SetXYZ cannot keep a coordinate by leaving it out; SetX, SetY and
// SetZ exist for that. DxEntity's MovePolygon and RotatePolygon share this list.
const PMemberParam kXYZ[] = {Param(TYPE_FLOAT, "x"), Param(TYPE_FLOAT, "y"), Param(TYPE_FLOAT, "z")};

// The numbers count within this table only: SetX is 20 here, but 27 in DxSprite, 30 in DxBlob, 42
// in DxEntity and 18 in DxTrigger. AddYPR and SetYPR share one list in which only yaw is required,
// so SetYPR(1.5) is passed as 1.5, 0, 0.
const PMemberRow kCameraMembers[] = {
    Method("AddYPR", TYPE_VOID, nullptr, kYPR),                 // 0
    Method("GetCursorPos", TYPE_VOID, nullptr, kRay),           // 1
    Method("GetData", TYPE_INTEGER),                            // 2
    Method("GetFOV", TYPE_FLOAT),                               // 3
    Method("GetMaxDistance", TYPE_FLOAT),                       // 4
    Method("GetMinDistance", TYPE_FLOAT),                       // 5
    Method("GetPosition", TYPE_VOID, nullptr, kPos),            // 6
    Method("GetRatio", TYPE_FLOAT),                             // 7
    Method("GetX", TYPE_FLOAT),                                 // 8
    Method("GetY", TYPE_FLOAT),                                 // 9
    Method("GetZ", TYPE_FLOAT),                                 // 10
    Method("LookAt", TYPE_VOID, nullptr, kLookAt),              // 11
    Method("MoveXYZ", TYPE_VOID, nullptr, kMove),               // 12
    Method("ResetYPR", TYPE_VOID),                              // 13
    Method("SetData", TYPE_VOID, nullptr, kData),               // 14
    Method("SetFOV", TYPE_VOID, nullptr, kFov),                 // 15
    Method("SetMaxDistance", TYPE_VOID, nullptr, kDistance),    // 16
    Method("SetMinDistance", TYPE_VOID, nullptr, kDistance),    // 17
    Method("SetPosition", TYPE_VOID, nullptr, kPos),            // 18
    Method("SetRatio", TYPE_VOID, nullptr, kRatio),             // 19
    Method("SetX", TYPE_VOID, nullptr, kX),                     // 20
    Method("SetXYZ", TYPE_VOID, nullptr, kXYZ),                 // 21
    Method("SetY", TYPE_VOID, nullptr, kY),                     // 22
    Method("SetYPR", TYPE_VOID, nullptr, kYPR),                 // 23
    Method("SetZ", TYPE_VOID, nullptr, kZ),                     // 24
};

// DxSprite.
const PMemberParam kFade[] = {Param(TYPE_INTEGER, "alphaTrg"), FloatParam("duration", "1.0", 1.0),
                              IntParam("loopCount", "0", 0), IntParam("hideAtEnd", "false", 0, "bool")};
// Any integer is accepted by the declaration; the name alone tells the script writer that a byte
// is expected. Nothing in the row limits the range.
const PMemberParam kByte[] = {Param(TYPE_INTEGER, "byte")};
// The hint points to the RAD_* constants, which makes the unit radians; GetAngle's result carries
// the same hint.
const PMemberParam kAngle[] = {Param(TYPE_FLOAT, "angle", "RAD_*")};
// DxSprite's SetBlend is an on/off switch, while DxBlob's member of the same name takes a mode
// number from a list of its own.
const PMemberParam kOne[] = {IntParam("one", "true", 1, "bool")};
const PMemberParam kFps[] = {Param(TYPE_FLOAT, "fps")};
// Used for frames by the SetFrame of DxSprite and DxBlob, and for polygons by DxEntity's
// GetPolygonTexture and RemovePolygon. Its neutral name has to keep fitting both meanings.
const PMemberParam kIndex[] = {Param(TYPE_INTEGER, "index")};
// Shared by SetHotSpot and SetPosition, both of which need the two coordinates at once.
const PMemberParam kXY[] = {Param(TYPE_FLOAT, "x"), Param(TYPE_FLOAT, "y")};
// DxBlob's SetLoop has a separate list, because there the parameter is called enabled and not
// loop.
const PMemberParam kLoop[] = {IntParam("loop", "true", 1, "bool")};
// Only x is required. SetSize(50) passes 50 and -1, and as no real height is negative, the -1 can
// be told from a size that was meant.
const PMemberParam kSize[] = {Param(TYPE_FLOAT, "x"), FloatParam("y", "-1", -1.0)};
// Shared by the Show of all six classes that have one. Show() makes visible and Show(false) hides,
// so none of them has a Hide row.
const PMemberParam kVisible[] = {IntParam("visible", "true", 1, "bool")};

// SetTexture takes the full grid list and not just a texture, so leaving out the counts passes 1,
// 1, -1 again and does not keep the earlier ones. Fade starts with a required target; its duration
// of 1.0, loop count of 0 and hideAtEnd of false may be left out.
const PMemberRow kSpriteMembers[] = {
    Method("Fade", TYPE_INTEGER, "bool", kFade),                // 0
    Method("GetAlpha", TYPE_INTEGER),                           // 1
    Method("GetAngle", TYPE_FLOAT, "RAD_*"),                    // 2
    Method("GetFPS", TYPE_FLOAT),                               // 3
    Method("GetFrame", TYPE_INTEGER),                           // 4
    Method("GetFrameCount", TYPE_INTEGER),                      // 5
    Method("GetHeight", TYPE_FLOAT),                            // 6
    Method("GetHotSpotX", TYPE_FLOAT),                          // 7
    Method("GetHotSpotY", TYPE_FLOAT),                          // 8
    Method("GetTexture", TYPE_DXTEXTURE),                       // 9
    Method("GetWidth", TYPE_FLOAT),                             // 10
    Method("GetX", TYPE_FLOAT),                                 // 11
    Method("GetY", TYPE_FLOAT),                                 // 12
    Method("IsLoop", TYPE_INTEGER, "bool"),                     // 13
    Method("IsPlaying", TYPE_INTEGER, "bool"),                  // 14
    Method("IsVisible", TYPE_INTEGER, "bool"),                  // 15
    Method("Play", TYPE_VOID),                                  // 16
    Method("SetAlpha", TYPE_VOID, nullptr, kByte),              // 17
    Method("SetAngle", TYPE_VOID, nullptr, kAngle),             // 18
    Method("SetBlend", TYPE_VOID, nullptr, kOne),               // 19
    Method("SetFPS", TYPE_VOID, nullptr, kFps),                 // 20
    Method("SetFrame", TYPE_VOID, nullptr, kIndex),             // 21
    Method("SetHotSpot", TYPE_VOID, nullptr, kXY),              // 22
    Method("SetLoop", TYPE_VOID, nullptr, kLoop),               // 23
    Method("SetPosition", TYPE_VOID, nullptr, kXY),             // 24
    Method("SetSize", TYPE_VOID, nullptr, kSize),               // 25
    Method("SetTexture", TYPE_VOID, nullptr, kFramed),          // 26
    Method("SetX", TYPE_VOID, nullptr, kX),                     // 27
    Method("SetY", TYPE_VOID, nullptr, kY),                     // 28
    Method("Show", TYPE_VOID, nullptr, kVisible),               // 29
};

// DxText.
const PMemberParam kShadow[] = {IntParam("shadow", "true", 1, "bool")};
// Required, with a hint naming the ALIGN_* constants. They are not among the constants defined in
// this file.
const PMemberParam kAlign[] = {Param(TYPE_INTEGER, "align", "ALIGN_*")};
const PMemberParam kTime[] = {Param(TYPE_FLOAT, "time")};
// Font name and height are required together, so changing only the size means passing the name
// again, for example from GetFontName.
const PMemberParam kSetFont[] = {Param(TYPE_STRING, "fontName"), Param(TYPE_FLOAT, "height"),
                                 IntParam("styles", "0", 0)};
const PMemberParam kString[] = {Param(TYPE_STRING, "text")};
// Four edges, not a position and a size: a zone 200 wide that starts at 50 is given left 50 and
// right 250.
const PMemberParam kZone[] = {Param(TYPE_FLOAT, "left"), Param(TYPE_FLOAT, "top"),
                              Param(TYPE_FLOAT, "right"), Param(TYPE_FLOAT, "bottom")};

// GetFontName stands before GetFontHeight although the table otherwise follows the alphabet.
// Sorting the two would swap numbers 3 and 4, so the order has to stay, and a new member belongs
// at the end whatever its name.
const PMemberRow kTextMembers[] = {
    Method("EnableShadow", TYPE_VOID, nullptr, kShadow),        // 0
    Method("GetBlinkTime", TYPE_FLOAT),                         // 1
    Method("GetColor", TYPE_INTEGER, "bool", kColor),           // 2
    Method("GetFontName", TYPE_STRING),                         // 3
    Method("GetFontHeight", TYPE_FLOAT),                        // 4
    Method("GetShadowColor", TYPE_INTEGER, "bool", kColor),     // 5
    Method("GetText", TYPE_STRING),                             // 6
    Method("HasShadow", TYPE_INTEGER, "bool"),                  // 7
    Method("IsVisible", TYPE_INTEGER, "bool"),                  // 8
    Method("SetAlign", TYPE_VOID, nullptr, kAlign),             // 9
    Method("SetBlinkTime", TYPE_VOID, nullptr, kTime),          // 10
    Method("SetColor", TYPE_VOID, nullptr, kColor),             // 11
    Method("SetFont", TYPE_VOID, nullptr, kSetFont),            // 12
    Method("SetShadowColor", TYPE_VOID, nullptr, kColor),       // 13
    Method("SetText", TYPE_VOID, nullptr, kString),             // 14
    Method("SetZone", TYPE_VOID, nullptr, kZone),               // 15
    Method("Show", TYPE_VOID, nullptr, kVisible),               // 16
};

// DxTexture.
const PMemberParam kPath[] = {Param(TYPE_STRING, "path")};
// Equal to the list of NewTextureFromRes except for the parameter's name, which is resName there.
const PMemberParam kName[] = {Param(TYPE_STRING, "name", "@image")};

// The three loaders fill a texture that already exists and report success as a bool, while Dx's
// NewTexture and NewTextureFromRes return a new object. LoadFile reads an open File, LoadPath a
// path and LoadResource an image resource.
const PMemberRow kTextureMembers[] = {
    Method("GetHeight", TYPE_INTEGER),                          // 0
    Method("GetImageHeight", TYPE_INTEGER),                     // 1
    Method("GetImageRatio", TYPE_FLOAT),                        // 2
    Method("GetImageWidth", TYPE_INTEGER),                      // 3
    Method("GetWidth", TYPE_INTEGER),                           // 4
    Method("LoadFile", TYPE_INTEGER, "bool", kFile),            // 5
    Method("LoadPath", TYPE_INTEGER, "bool", kPath),            // 6
    Method("LoadResource", TYPE_INTEGER, "bool", kName),        // 7
};

// DxBlob.
const PMemberParam kBlend[] = {IntParam("mode", "1", 1, ":BLEND_*")};
// The default 1 is the value that DefineBlobConstants gives to BLEND_ARGB. The hint starts with a
// colon and names no class, since the constants belong to DxBlob itself.
const PMemberParam kBlobSize[] = {Param(TYPE_FLOAT, "width"), Param(TYPE_FLOAT, "height")};
// Differs from DxSprite's loop list only in the parameter's name.
const PMemberParam kLoopEnabled[] = {IntParam("enabled", "true", 1, "bool")};

// Has Pause and Resume besides Play and Stop, where DxSprite has only Play. SetBlobSize needs both
// sizes, unlike DxSprite's SetSize, where the second may be left out.
const PMemberRow kBlobMembers[] = {
    Method("AddYPR", TYPE_VOID, nullptr, kYPR),                 // 0
    Method("GetBlend", TYPE_INTEGER, ":BLEND_*"),               // 1
    Method("GetBlobHeight", TYPE_FLOAT),                        // 2
    Method("GetBlobWidth", TYPE_FLOAT),                         // 3
    Method("GetData", TYPE_INTEGER),                            // 4
    Method("GetFPS", TYPE_FLOAT),                               // 5
    Method("GetFrame", TYPE_INTEGER),                           // 6
    Method("GetFrameCount", TYPE_INTEGER),                      // 7
    Method("GetPosition", TYPE_VOID, nullptr, kPos),            // 8
    Method("GetTexture", TYPE_DXTEXTURE),                       // 9
    Method("GetX", TYPE_FLOAT),                                 // 10
    Method("GetY", TYPE_FLOAT),                                 // 11
    Method("GetZ", TYPE_FLOAT),                                 // 12
    Method("IsLoop", TYPE_INTEGER, "bool"),                     // 13
    Method("IsPlaying", TYPE_INTEGER, "bool"),                  // 14
    Method("IsVisible", TYPE_INTEGER, "bool"),                  // 15
    Method("LookAt", TYPE_VOID, nullptr, kLookAt),              // 16
    Method("MoveXYZ", TYPE_VOID, nullptr, kMove),               // 17
    Method("Pause", TYPE_VOID),                                 // 18
    Method("Play", TYPE_VOID),                                  // 19
    Method("ResetYPR", TYPE_VOID),                              // 20
    Method("Resume", TYPE_VOID),                                // 21
    Method("SetBlend", TYPE_VOID, nullptr, kBlend),             // 22
    Method("SetBlobSize", TYPE_VOID, nullptr, kBlobSize),       // 23
    Method("SetData", TYPE_VOID, nullptr, kData),               // 24
    Method("SetFPS", TYPE_VOID, nullptr, kFps),                 // 25
    Method("SetFrame", TYPE_VOID, nullptr, kIndex),             // 26
    Method("SetLoop", TYPE_VOID, nullptr, kLoopEnabled),        // 27
    Method("SetPosition", TYPE_VOID, nullptr, kPos),            // 28
    Method("SetTexture", TYPE_VOID, nullptr, kFramed),          // 29
    Method("SetX", TYPE_VOID, nullptr, kX),                     // 30
    Method("SetXYZ", TYPE_VOID, nullptr, kXYZ),                 // 31
    Method("SetY", TYPE_VOID, nullptr, kY),                     // 32
    Method("SetYPR", TYPE_VOID, nullptr, kYPR),                 // 33
    Method("SetZ", TYPE_VOID, nullptr, kZ),                     // 34
    Method("Show", TYPE_VOID, nullptr, kVisible),               // 35
    Method("Stop", TYPE_VOID),                                  // 36
};

// Named in DxBlob's class row as its constants callback. The numbers are what SetBlend receives
// and GetBlend returns, and the default of SetBlend is written there as a plain 1, so renumbering
// BLEND_ARGB means changing that list too.
void DefineBlobConstants(PObjectDefinition* definition)
{
    definition->AddConstant("BLEND_NONE", 0, false, nullptr, false);
    definition->AddConstant("BLEND_ARGB", 1, false, nullptr, false);
    definition->AddConstant("BLEND_ONE", 2, false, nullptr, false);
}

// DxParticle.
const PMemberParam kColorRange[] = {Param(TYPE_DX_COLOR, "minColor"), Param(TYPE_DX_COLOR, "maxColor")};
// Both bounds are required; a constant rate is written by passing the same number twice.
const PMemberParam kBornRate[] = {Param(TYPE_FLOAT, "minRate"), Param(TYPE_FLOAT, "maxRate")};
// Adds a flag to the pair that GetColor uses. The getter has no such parameter, so a script reads
// that state through IsColorFixed.
const PMemberParam kSetColorRange[] = {Param(TYPE_DX_COLOR, "minColor"), Param(TYPE_DX_COLOR, "maxColor"),
                                       IntParam("fixed", "true", 1, "bool")};
// Two required vectors that bound the direction, lowest and highest, in the manner of the colour
// and rate pairs.
const PMemberParam kDirection[] = {Param(TYPE_DX_VECTOR3D, "minDir"), Param(TYPE_DX_VECTOR3D, "maxDir")};
const PMemberParam kLifeTime[] = {Param(TYPE_FLOAT, "time")};
// Serves both SetSize and SetMinSize, so the two limits are set by separate calls and not as a
// pair.
const PMemberParam kSizeValue[] = {Param(TYPE_FLOAT, "size")};
const PMemberParam kSpeed[] = {Param(TYPE_FLOAT, "speed")};
// Both may be left out, so Start() alone is valid and passes a null position and a lifetime of -1,
// which no real duration can equal.
const PMemberParam kStartAt[] = {NullParam(TYPE_DX_VECTOR3D, "pos"), FloatParam("lifetime", "-1", -1.0)};

// The birth rate is set as a pair but read through two getters, numbers 3 and 4, and the colour
// pair comes back through two Color objects. GetSpeed, GetSize and GetMinSize return single
// values, as their setters take them.
const PMemberRow kParticleMembers[] = {
    Method("GetColor", TYPE_INTEGER, "bool", kColorRange),      // 0
    Method("GetData", TYPE_INTEGER),                            // 1
    Method("GetLifeTime", TYPE_FLOAT),                          // 2
    Method("GetMaxBornRate", TYPE_FLOAT),                       // 3
    Method("GetMinBornRate", TYPE_FLOAT),                       // 4
    Method("GetMinSize", TYPE_FLOAT),                           // 5
    Method("GetPosition", TYPE_VOID, nullptr, kPos),            // 6
    Method("GetSize", TYPE_FLOAT),                              // 7
    Method("GetSpeed", TYPE_FLOAT),                             // 8
    Method("GetTexture", TYPE_DXTEXTURE),                       // 9
    Method("GetX", TYPE_FLOAT),                                 // 10
    Method("GetY", TYPE_FLOAT),                                 // 11
    Method("GetZ", TYPE_FLOAT),                                 // 12
    Method("IsColorFixed", TYPE_INTEGER, "bool"),               // 13
    Method("IsRunning", TYPE_INTEGER, "bool"),                  // 14
    Method("IsVisible", TYPE_INTEGER, "bool"),                  // 15
    Method("SetBornRate", TYPE_VOID, nullptr, kBornRate),       // 16
    Method("SetColor", TYPE_VOID, nullptr, kSetColorRange),     // 17
    Method("SetData", TYPE_VOID, nullptr, kData),               // 18
    Method("SetDirection", TYPE_VOID, nullptr, kDirection),     // 19
    Method("SetLifeTime", TYPE_VOID, nullptr, kLifeTime),       // 20
    Method("SetMinSize", TYPE_VOID, nullptr, kSizeValue),       // 21
    Method("SetPosition", TYPE_VOID, nullptr, kPos),            // 22
    Method("SetSize", TYPE_VOID, nullptr, kSizeValue),          // 23
    Method("SetSpeed", TYPE_VOID, nullptr, kSpeed),             // 24
    Method("SetTexture", TYPE_VOID, nullptr, kTexture),         // 25
    Method("SetXYZ", TYPE_VOID, nullptr, kXYZ),                 // 26
    Method("Show", TYPE_VOID, nullptr, kVisible),               // 27
    Method("Start", TYPE_VOID, nullptr, kStartAt),              // 28
    Method("Stop", TYPE_VOID),                                  // 29
};

// DxEntity.
const PMemberParam kBall[] = {
    Param(TYPE_FLOAT, "width"), Param(TYPE_FLOAT, "height"), Param(TYPE_FLOAT, "depth"),
    NullParam(TYPE_DXTEXTURE, "texTop"), NullParam(TYPE_DXTEXTURE, "texBottom"),
    IntParam("topHalf", "true", 1, "bool"), IntParam("bottomHalf", "true", 1, "bool"),
    IntParam("inside", "false", 0, "bool"), IntParam("longCount", "6", 6), IntParam("latCount", "6", 6)};
// Only the size is required; each of the six faces has its own nullable texture. They go by
// position, front, back, left, right, top, bottom, so texturing just the top means passing null
// for the four before it.
const PMemberParam kBoxShape[] = {
    Param(TYPE_DX_VECTOR3D, "size"), NullParam(TYPE_DXTEXTURE, "texFront"), NullParam(TYPE_DXTEXTURE, "texBack"),
    NullParam(TYPE_DXTEXTURE, "texLeft"), NullParam(TYPE_DXTEXTURE, "texRight"),
    NullParam(TYPE_DXTEXTURE, "texTop"), NullParam(TYPE_DXTEXTURE, "texBottom"),
    IntParam("inside", "false", 0, "bool")};
// The outer width and depth are required. The inner ones default to 0, which leaves no hole in the
// middle, and the perimeter to a full turn: 2 times pi is 6.283185307179586, and half a ring would
// be about 3.14159.
const PMemberParam kEllipse[] = {
    Param(TYPE_FLOAT, "wOut"), Param(TYPE_FLOAT, "dOut"), FloatParam("wIn", "0.0", 0.0),
    FloatParam("dIn", "0.0", 0.0), NullParam(TYPE_DXTEXTURE, "texture"),
    FloatParam("perimeter", "RAD_360", 6.283185307179586), IntParam("faceCount", "24", 24),
    IntParam("toUp", "true", 1, "bool")};
// x and z are integer counts that default to 1, while u and v are floats that default to 1.0; the
// two kinds stand side by side and are easily exchanged in a call.
const PMemberParam kGrid[] = {
    Param(TYPE_FLOAT, "width"), Param(TYPE_FLOAT, "length"), NullParam(TYPE_DXTEXTURE, "texture"),
    IntParam("x", "1", 1), IntParam("z", "1", 1), FloatParam("u", "1.0", 1.0), FloatParam("v", "1.0", 1.0)};
// The image is required, while the texture may be null; its name says that one is then created
// automatically.
const PMemberParam kImageShape[] = {Param(TYPE_FLOAT, "width"), Param(TYPE_FLOAT, "height"),
                                    Param(TYPE_DX_IMAGE, "img"), NullParam(TYPE_DXTEXTURE, "ifNotAutoCreate")};
// Five sizes are required, a width and depth for each end and the height, so a cone or a straight
// pipe differs only in its numbers. The remaining eight have defaults: a full turn, 24 faces, and
// both ends closed by bottom and top being true.
const PMemberParam kPipe[] = {
    Param(TYPE_FLOAT, "w1"), Param(TYPE_FLOAT, "d1"), Param(TYPE_FLOAT, "w2"), Param(TYPE_FLOAT, "d2"),
    Param(TYPE_FLOAT, "height"), NullParam(TYPE_DXTEXTURE, "texture"),
    FloatParam("perimeter", "RAD_360", 6.283185307179586), IntParam("inside", "false", 0, "bool"),
    IntParam("faceCount", "24", 24), FloatParam("u", "1", 1.0), FloatParam("v", "1", 1.0),
    IntParam("bottom", "true", 1, "bool"), IntParam("top", "true", 1, "bool")};
// The triangle alone is enough. The collision default is spelled with its class,
// Dx.COLLISION_NONE, because that constant is defined on Dx and not on DxEntity; its value there
// is 0, as here.
const PMemberParam kPolygon[] = {Param(TYPE_DX_TRIANGLE3D, "tri"), NullParam(TYPE_DX_TRIANGLE2D, "uv"),
                                 NullParam(TYPE_DXTEXTURE, "texture"),
                                 IntParam("collision", "Dx.COLLISION_NONE", 0, "Dx.COLLISION_*")};
// Four textures against the box's six: one of them covers both sides, and there is none for the
// front.
const PMemberParam kWedge[] = {Param(TYPE_DX_VECTOR3D, "size"), NullParam(TYPE_DXTEXTURE, "texBack"),
                               NullParam(TYPE_DXTEXTURE, "texSides"), NullParam(TYPE_DXTEXTURE, "texTop"),
                               NullParam(TYPE_DXTEXTURE, "texBottom")};
// The search start defaults to 0. As FindPolygonTexture returns an integer, a script can go on
// from just after a hit: after a result of 3 it passes 4.
const PMemberParam kFindTexture[] = {Param(TYPE_DXTEXTURE, "texture"), IntParam("iStart", "0", 0)};
// Used by GetAbsBox and GetBox, both void, so the two corners come back through vectors that the
// script supplies.
const PMemberParam kCorners[] = {Param(TYPE_DX_VECTOR3D, "topLeft"), Param(TYPE_DX_VECTOR3D, "bottomRight")};
// A mesh is stored as a binary resource, so the hint differs from the "@image" of the texture
// loaders.
const PMemberParam kResBinary[] = {Param(TYPE_STRING, "resName", "@binary")};
// The first five are required, down to the texture; the angle defaults to 0 and autoOverlap to
// false. The polygon is named by its index, so a script has to know it before it can place a
// decal.
const PMemberParam kDecal[] = {
    Param(TYPE_INTEGER, "iPoly"), Param(TYPE_DX_VECTOR3D, "pos"), Param(TYPE_FLOAT, "width"),
    Param(TYPE_FLOAT, "height"), Param(TYPE_DXTEXTURE, "texture"), FloatParam("angle", "0", 0.0),
    IntParam("autoOverlap", "false", 0, "bool")};
// The old texture comes first. Both have the same type, so exchanged arguments would pass the type
// check and replace in the wrong direction.
const PMemberParam kOldNewTexture[] = {Param(TYPE_DXTEXTURE, "oldTexture"), Param(TYPE_DXTEXTURE, "newTexture")};
const PMemberParam kPolygonTexture[] = {Param(TYPE_INTEGER, "index"), Param(TYPE_DXTEXTURE, "texture")};
const PMemberParam kPolygonUV[] = {Param(TYPE_INTEGER, "index"), Param(TYPE_DX_TRIANGLE2D, "uv")};
// The default is the number 2 under the text Dx.CLIP_COMPLEX and has to match DefineDxConstants:
// SetClipMethod() therefore chooses the complex method, not none.
const PMemberParam kClip[] = {IntParam("method", "Dx.CLIP_COMPLEX", 2, "Dx.CLIP_*")};
const PMemberParam kState[] = {Param(TYPE_DXSTATE, "entity")};

// The alphabet breaks off at number 38, where SetTexture stands before SetClipMethod; the numbers
// count and not the names. The shape members return a bool, whereas CreatePolygon is void.
// GetPolygonTexture, RemovePolygon and the other polygon members address a polygon by its index.
const PMemberRow kEntityMembers[] = {
    Method("AddYPR", TYPE_VOID, nullptr, kYPR),                              // 0
    Method("CreateBallPolygons", TYPE_INTEGER, "bool", kBall),              // 1
    Method("CreateBoxPolygons", TYPE_INTEGER, "bool", kBoxShape),           // 2
    Method("CreateEllipsePolygons", TYPE_INTEGER, "bool", kEllipse),        // 3
    Method("CreateGridPolygons", TYPE_INTEGER, "bool", kGrid),              // 4
    Method("CreateImagePolygons", TYPE_INTEGER, "bool", kImageShape),       // 5
    Method("CreatePipePolygons", TYPE_INTEGER, "bool", kPipe),              // 6
    Method("CreatePolygon", TYPE_VOID, nullptr, kPolygon),                  // 7
    Method("CreateWedgePolygons", TYPE_INTEGER, "bool", kWedge),            // 8
    Method("FindPolygonTexture", TYPE_INTEGER, nullptr, kFindTexture),      // 9
    Method("GetAbsBox", TYPE_VOID, nullptr, kCorners),                      // 10
    Method("GetBox", TYPE_VOID, nullptr, kCorners),                         // 11
    Method("GetClipMethod", TYPE_INTEGER, "Dx.CLIP_*"),                     // 12
    Method("GetData", TYPE_INTEGER),                                        // 13
    Method("GetPolygonCount", TYPE_INTEGER),                                // 14
    Method("GetPolygonTexture", TYPE_DXTEXTURE, nullptr, kIndex),           // 15
    Method("GetPosition", TYPE_VOID, nullptr, kPos),                        // 16
    Method("GetState", TYPE_DXSTATE),                                       // 17
    Method("GetTexture", TYPE_DXTEXTURE),                                   // 18
    Method("GetX", TYPE_FLOAT),                                             // 19
    Method("GetY", TYPE_FLOAT),                                             // 20
    Method("GetZ", TYPE_FLOAT),                                             // 21
    Method("IsMesh", TYPE_INTEGER, "bool"),                                 // 22
    Method("IsVisible", TYPE_INTEGER, "bool"),                              // 23
    Method("LoadFile", TYPE_INTEGER, "bool", kFile),                        // 24
    Method("LoadPath", TYPE_INTEGER, "bool", kPath),                        // 25
    Method("LoadResource", TYPE_INTEGER, "bool", kResBinary),               // 26
    Method("LookAt", TYPE_VOID, nullptr, kLookAt),                          // 27
    Method("MovePolygon", TYPE_VOID, nullptr, kXYZ),                        // 28
    Method("MoveXYZ", TYPE_VOID, nullptr, kMove),                           // 29
    Method("NewDecal", TYPE_INTEGER, nullptr, kDecal),                      // 30
    Method("RemoveAllDecals", TYPE_VOID),                                   // 31
    Method("RemovePolygon", TYPE_VOID, nullptr, kIndex),                    // 32
    Method("ReplacePolygonTexture", TYPE_INTEGER, nullptr, kOldNewTexture), // 33
    Method("ResetYPR", TYPE_VOID),                                          // 34
    Method("RotatePolygon", TYPE_VOID, nullptr, kXYZ),                      // 35
    Method("SetPolygonTexture", TYPE_VOID, nullptr, kPolygonTexture),       // 36
    Method("SetPolygonUV", TYPE_VOID, nullptr, kPolygonUV),                 // 37
    Method("SetTexture", TYPE_VOID, nullptr, kTexture),                     // 38
    Method("SetClipMethod", TYPE_VOID, nullptr, kClip),                     // 39
    Method("SetData", TYPE_VOID, nullptr, kData),                           // 40
    Method("SetPosition", TYPE_VOID, nullptr, kPos),                        // 41
    Method("SetX", TYPE_VOID, nullptr, kX),                                 // 42
    Method("SetXYZ", TYPE_VOID, nullptr, kXYZ),                             // 43
    Method("SetY", TYPE_VOID, nullptr, kY),                                 // 44
    Method("SetYPR", TYPE_VOID, nullptr, kYPR),                             // 45
    Method("SetZ", TYPE_VOID, nullptr, kZ),                                 // 46
    Method("Show", TYPE_VOID, nullptr, kVisible),                           // 47
    Method("ToState", TYPE_VOID, nullptr, kState),                          // 48
};

// DxState: events only.
const PMemberParam kEntityArg[] = {Param(TYPE_DXENTITY, "entity")};

// A state has no methods, only these three events, each of which is handed the entity concerned.
// One state object can thus serve several entities, as its handlers learn from the argument which
// one is meant.
const PMemberRow kStateMembers[] = {
    Event("OnEnter", TYPE_VOID, nullptr, kEntityArg),                       // 0
    Event("OnExecute", TYPE_VOID, nullptr, kEntityArg),                     // 1
    Event("OnExit", TYPE_VOID, nullptr, kEntityArg),                        // 2
};

// DxTrigger.
const PMemberParam kName2[] = {Param(TYPE_STRING, "name")};

// AddEntity and RemoveEntity share the list that DxState's events use and report a bool, unlike
// Dx's RemoveEntity, whose integer result has no such hint. There is no LookAt here, though the
// other turning and moving members match DxEntity's.
const PMemberRow kTriggerMembers[] = {
    Method("AddEntity", TYPE_INTEGER, "bool", kEntityArg),                  // 0
    Method("AddYPR", TYPE_VOID, nullptr, kYPR),                             // 1
    Method("Enable", TYPE_VOID, nullptr, kEnabled),                         // 2
    Method("GetData", TYPE_INTEGER),                                        // 3
    Method("GetEntityCount", TYPE_INTEGER),                                 // 4
    Method("GetName", TYPE_STRING),                                         // 5
    Method("GetPosition", TYPE_VOID, nullptr, kPos),                        // 6
    Method("GetX", TYPE_FLOAT),                                             // 7
    Method("GetY", TYPE_FLOAT),                                             // 8
    Method("GetZ", TYPE_FLOAT),                                             // 9
    Method("IsEnabled", TYPE_INTEGER, "bool"),                              // 10
    Method("IsVisible", TYPE_INTEGER, "bool"),                              // 11
    Method("MoveXYZ", TYPE_VOID, nullptr, kMove),                           // 12
    Method("RemoveEntity", TYPE_INTEGER, "bool", kEntityArg),               // 13
    Method("ResetYPR", TYPE_VOID),                                          // 14
    Method("SetData", TYPE_VOID, nullptr, kData),                           // 15
    Method("SetName", TYPE_VOID, nullptr, kName2),                          // 16
    Method("SetPosition", TYPE_VOID, nullptr, kPos),                        // 17
    Method("SetX", TYPE_VOID, nullptr, kX),                                 // 18
    Method("SetXYZ", TYPE_VOID, nullptr, kXYZ),                             // 19
    Method("SetY", TYPE_VOID, nullptr, kY),                                 // 20
    Method("SetYPR", TYPE_VOID, nullptr, kYPR),                             // 21
    Method("SetZ", TYPE_VOID, nullptr, kZ),                                 // 22
    Method("Show", TYPE_VOID, nullptr, kVisible),                           // 23
};

// Named in the class row of Dx. The constants serve DxEntity's members, which is why the hints and
// default texts there write them with the prefix "Dx.".
void DefineDxConstants(PObjectDefinition* definition)
{
    definition->AddConstant("CLIP_NONE", 0, false, nullptr, false);
    definition->AddConstant("CLIP_SIMPLE", 1, false, nullptr, false);
    // The default in SetClipMethod's parameter list repeats this 2 as a plain number.
    definition->AddConstant("CLIP_COMPLEX", 2, false, nullptr, false);
    // Likewise repeated as a plain 0 in CreatePolygon's list.
    definition->AddConstant("COLLISION_NONE", 0, false, nullptr, false);
    definition->AddConstant("COLLISION_OBSTACLE", 1, false, nullptr, false);
    definition->AddConstant("COLLISION_PLATFORM", 2, false, nullptr, false);
}

// Takes the array by reference, so its length is part of the type and a row added to a table is
// counted without further change: kStateMembers gives 3. A plain pointer, whose length is unknown,
// does not compile here.
template <int N>
constexpr int CountOf(const PMemberRow (&)[N])
{
    return N;
}

// position, name, type code, category, control index, creatable, pseudo
// class, factory (entered by RegisterDirect3DClasses), constants, member
// table. Positions and codes are part of the stored-program format.
const PBuiltinClass kRows[DX_CLASS_COUNT] = {
    { 94, "Dx",           TYPE_DX,          9, -1, true , false, nullptr, DefineDxConstants, kDxMembers, CountOf(kDxMembers)},
    { 95, "DxCamera",     TYPE_DXCAMERA,    9, -1, false, false, nullptr, nullptr, kCameraMembers, CountOf(kCameraMembers)},
    { 96, "DxEntity",     TYPE_DXENTITY,    9, -1, false, false, nullptr, nullptr, kEntityMembers, CountOf(kEntityMembers)},
    { 97, "DxBlob",       TYPE_DXBLOB,      9, -1, false, false, nullptr, DefineBlobConstants, kBlobMembers, CountOf(kBlobMembers)},
    { 98, "DxTexture",    TYPE_DXTEXTURE,   9, -1, false, false, nullptr, nullptr, kTextureMembers, CountOf(kTextureMembers)},
    { 99, "DxSprite",     TYPE_DXSPRITE,    9, -1, false, false, nullptr, nullptr, kSpriteMembers, CountOf(kSpriteMembers)},
    {100, "DxText",       TYPE_DXTEXT,      9, -1, false, false, nullptr, nullptr, kTextMembers, CountOf(kTextMembers)},
    {101, "DxParticle",   TYPE_DXPARTICLE,  9, -1, false, false, nullptr, nullptr, kParticleMembers, CountOf(kParticleMembers)},
    {102, "DxTrigger",    TYPE_DXTRIGGER,   9, -1, false, false, nullptr, nullptr, kTriggerMembers, CountOf(kTriggerMembers)},
    {103, "DxState",      TYPE_DXSTATE,     9, -1, true , false, nullptr, nullptr, kStateMembers, CountOf(kStateMembers)},
};

}  // namespace

// Points to the first of DX_CLASS_COUNT rows. The pointer carries no length, so a caller has to
// use that constant as its bound. The rows are static and constant: they are not freed, and a
// factory cannot be written into them through this pointer.
const PBuiltinClass* GetDirect3DClassRows()
{
    return kRows;
}

// Registers the descriptions as they stand here, with null factories.
void RegisterDirect3DClassTables()
{
    // The count is the constant and not the number of rows written: if DX_CLASS_COUNT grew without
    // a new row, the array would end in a zeroed one, and that would be registered too. The table
    // lives as long as the program, so pointers into it stay valid.
    AddBuiltinClasses(kRows, DX_CLASS_COUNT);
}
