/*
 * Implements the members a script calls on a Dx object and the lifetime of the engine behind it.
 * Call picks a handler from kHandlers by member index; the handler reads its arguments and passes
 * the work to the engine or the object. Script objects made here sit in a sorted list, and each
 * engine object carries the address of its script object as a link word. Removal runs the other
 * way: the engine reports a removed object, and the script object named by its link word is
 * deleted. Work inside a frame may let go of the engine, so its deletion then waits until
 * StepFrame ends.
 */
#include "PObjDx.h"

#include "DxTypeCodes.h"
#include "ObjectArguments.h"
#include "PApp.h"
#include "PObjColor.h"
#include "PObjDialog.h"
#include "PObjDxBlob.h"
#include "PObjDxCamera.h"
#include "PObjDxEntity.h"
#include "PObjDxParticle.h"
#include "PObjDxSprite.h"
#include "PObjDxText.h"
#include "PObjDxTexture.h"
#include "PObjNumberArrays.h"
#include "PObjStringArray.h"
#include "PObjectDefinition.h"
#include "SDxBlob.h"
#include "SDxCamera.h"
#include "SDxLayer.h"
#include "SDxMesh.h"
#include "SDxObject.h"
#include "SDxParticle.h"
#include "SDxShape.h"
#include "SDxSettings.h"
#include "SDxSprite.h"
#include "SDxText.h"
#include "SDxTexture.h"
#include "SFileMem.h"

namespace {

typedef PObjDx P;

enum DxCheckBit { CHECK_INITIALISED = 1 };
enum DxErrorCode { ERROR_NOT_INITIALISED = 3013, ERROR_ALREADY_INITIALISED = 3014 };

// The largest back buffer side the engine accepts.
const int kMaxSide = SDx::kMaxBufferSize;

// A check that failed: in the diagnostic build with its bit on, the record
// and a failed call; otherwise the member does nothing and succeeds.
bool Refused(const PObject* self, int bit, int code, int argPosition)
{
    if (IsCheckOn(self, bit))
        return RaiseCallError(self, code, argPosition);
    return true;
}

// Handlers that need an engine return this before touching it. The result slot is left unwritten
// on this path, whether the call fails or silently succeeds.
bool NotInitialised(const P& self)
{
    return Refused(&self, CHECK_INITIALISED, ERROR_NOT_INITIALISED, 0);
}

int Arg32(const ArgCell* args, int i)
{
    return ArgInt32(args, i);
}

float ArgFloat(const ArgCell* args, int i)
{
    return (float)PObject::GetArgFloat(args, i);
}

SDxTexture* TextureArg(const ArgCell* args, int i)
{
    PObjDxTexture* texture = ArgAs<PObjDxTexture>(args, i, TYPE_DXTEXTURE);
    // Null means either that the argument gave no DxTexture or that the object has no engine
    // texture. NewBlob, NewParticle and NewSprite treat both as a missing object, while
    // EnableLandscape and SetCursor hand the null on to the engine.
    return texture ? texture->GetTexture() : nullptr;
}

// A script object linked to engine object through its link word; null
// when the word names none of the made objects.
template <class T>
T* Linked(const P& self, intptr_t link)
{
    for (int i = 0; i < self.GetMadeCount(); i++) {
        // The link word is compared as a number and never followed, so a word whose script object
        // is already gone matches nothing instead of being dereferenced.
        if ((intptr_t)self.GetMade(i) == link)
            return static_cast<T*>(self.GetMade(i));
    }
    return nullptr;
}

// Needs no engine, so a script can convert meshes before Initialize. The closed-file test comes
// before the stream is fetched, and the array of paths is optional: without one, SaveMeshPackage
// receives null.
bool ConvertMeshFile(P& self, ArgCell* args, void** result)
{
    PObject* file = PObject::GetArgObject(args, 0);
    if (PObject::IsFileClosed(file))
        return Refused(&self, CHECK_FILE, ERROR_FILE_NOT_VALID, 0);
    PObjStringArray* paths = ArgAs<PObjStringArray>(args, 2, TYPE_DX_STRINGARRAY);
    bool saved = SDx::SaveMeshPackage(PObject::GetOpenFileStream(file), PObject::GetArgString(args, 1),
                                      paths ? &paths->Array() : nullptr);
    return PObject::ReturnBool(result, saved);
}

bool Duration(P& self, ArgCell* args, void** result)
{
    if (!self.GetEngine())
        return NotInitialised(self);
    return PObject::ReturnFloat(result, self.GetEngine()->Duration(PObject::GetArgFloat(args, 0)));
}

bool EnableFreeCamera(P& self, ArgCell* args, void** result)
{
    if (!self.GetEngine())
        return NotInitialised(self);
    self.GetEngine()->EnableFreeCamera(PObject::GetArgInt(args, 0) != 0);
    return true;
}

bool EnableGrid(P& self, ArgCell* args, void** result)
{
    if (!self.GetEngine())
        return NotInitialised(self);
    self.GetEngine()->EnableGrid(PObject::GetArgInt(args, 0) != 0);
    return true;
}

bool EnableLandscape(P& self, ArgCell* args, void** result)
{
    if (!self.GetEngine())
        return NotInitialised(self);
    self.GetEngine()->EnableLandscape(TextureArg(args, 0), nullptr, ArgFloat(args, 1));
    return true;
}

bool GetCamera(P& self, ArgCell* args, void** result)
{
    if (!self.GetEngine())
        return NotInitialised(self);
    // This is the same query LinkCurrentCamera makes. After Create or Reset it therefore finds the
    // DxCamera object made there, as long as the engine still answers with that camera. If no made
    // object matches, the result is a null object.
    SDxCamera* camera = self.GetEngine()->GetCamera(-1);
    if (!camera)
        return true;
    return PObject::ReturnObject(result, Linked<PObject>(self, camera->GetLinkWord()));
}

bool GetCameraCount(P& self, ArgCell* args, void** result)
{
    if (!self.GetEngine())
        return NotInitialised(self);
    return PObject::ReturnInt(result, self.GetEngine()->GetCameraCount());
}

bool GetFPS(P& self, ArgCell* args, void** result)
{
    if (!self.GetEngine())
        return NotInitialised(self);
    return PObject::ReturnInt(result, self.GetEngine()->GetFPS());
}

bool GetGravity(P& self, ArgCell* args, void** result)
{
    if (!self.GetEngine())
        return NotInitialised(self);
    return PObject::ReturnFloat(result, self.GetEngine()->GetGravity());
}

bool GetGridSize(P& self, ArgCell* args, void** result)
{
    if (!self.GetEngine())
        return NotInitialised(self);
    return PObject::ReturnFloat(result, self.GetEngine()->GetGridSize());
}

bool GetEntityCount(P& self, ArgCell* args, void** result)
{
    if (!self.GetEngine())
        return NotInitialised(self);
    // The count comes from the Dx object, not from the engine: NewEntityOf raises it and
    // OnObjectRemoved lowers it.
    return PObject::ReturnInt(result, self.GetEntityCount());
}

bool GetParticleCount(P& self, ArgCell* args, void** result)
{
    if (!self.GetEngine())
        return NotInitialised(self);
    return PObject::ReturnInt(result, self.GetEngine()->GetParticleCount());
}

// Works without an engine. Both arrays are checked before anything is added, so a missing second
// array leaves the first unchanged. Neither array is cleared here, so a script that wants just
// this list passes empty ones.
bool GetResolutions(P& self, ArgCell* args, void** result)
{
    PObjIntegerArray* widths = ArgAs<PObjIntegerArray>(args, 0, TYPE_DX_INTEGERARRAY);
    PObjIntegerArray* heights = ArgAs<PObjIntegerArray>(args, 1, TYPE_DX_INTEGERARRAY);
    if (!widths)
        return MissingObject(&self, 0);
    if (!heights)
        return MissingObject(&self, 1);
    SArray<int> modes;
    int count = SDx::GetDisplayModes(modes);
    for (int i = 0; i < modes.GetCount(); i++) {
        // Each mode packs its width into the upper 16 bits and its height into the lower 16:
        // 0x07800438 gives 0x0780 = 1920 and 0x0438 = 1080. The unsigned cast makes the right
        // shift bring in zeros, so a width of 32768 or more does not come out negative.
        unsigned code = (unsigned)modes.Get(i);
        widths->Array().Add((int64_t)(code >> 16));
        heights->Array().Add((int64_t)(code & 0xFFFF));
    }
    return PObject::ReturnInt(result, count);
}

bool GetTextureCount(P& self, ArgCell* args, void** result)
{
    if (!self.GetEngine())
        return NotInitialised(self);
    return PObject::ReturnInt(result, self.GetEngine()->GetTextureCount());
}

bool GetTime(P& self, ArgCell* args, void** result)
{
    if (!self.GetEngine())
        return NotInitialised(self);
    return PObject::ReturnFloat(result, self.GetEngine()->GetTime());
}

bool GetTimeMS(P& self, ArgCell* args, void** result)
{
    if (!self.GetEngine())
        return NotInitialised(self);
    return PObject::ReturnInt(result, self.GetEngine()->GetTimeMS());
}

bool HasGrid(P& self, ArgCell* args, void** result)
{
    if (!self.GetEngine())
        return NotInitialised(self);
    return PObject::ReturnBool(result, self.GetEngine()->HasGrid());
}

// The dialog argument of the initialisations: null when the call is over
// (its outcome already in *done).
PObjDialog* DialogToInitialise(P& self, ArgCell* args, bool* done)
{
    *done = true;
    // A running engine is never replaced silently: the script has to call Uninitialize before it
    // can initialise again.
    if (self.GetEngine()) {
        *done = Refused(&self, CHECK_INITIALISED, ERROR_ALREADY_INITIALISED, 0);
        return nullptr;
    }
    PObjDialog* dialog = ArgAs<PObjDialog>(args, 0, TYPE_DX_DIALOG);
    if (!dialog) {
        *done = MissingObject(&self, 0);
        return nullptr;
    }
    // A dialog object can exist before its window does. The engine renders into that window, so
    // both the window and its handle must be there already.
    if (!dialog->GetWindow() || !dialog->GetHandle()) {
        *done = Refused(&self, CHECK_MISSING_OBJECT, ERROR_NOT_INITIALISED, 0);
        return nullptr;
    }
    return dialog;
}

bool Initialize(P& self, ArgCell* args, void** result)
{
    bool done;
    PObjDialog* dialog = DialogToInitialise(self, args, &done);
    // When the refusal raised an error, done is false and the call fails with no result written.
    // When the check is off, done is true and the script gets false as an ordinary answer.
    if (!dialog)
        return done && PObject::ReturnBool(result, false);
    // No engine exists at this point, so Free just empties the list of made objects and zeroes the
    // entity count, then returns before it reaches the application.
    self.Free();
    int width = Arg32(args, 1);
    int height = Arg32(args, 2);
    // A negative side or one past the engine's cap is refused rather than
    // handed to the device.
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide)
        return PObject::ReturnBool(result, false);
    SWnd* window = dialog->GetWindow();
    DxDisplaySettings settings;
    // Zero means the size of the window's client area, chosen for each side separately: width 0
    // and height 600 on a client area 1024 wide give 1024 by 600.
    settings.width = width ? width : window->GetClientWidth();
    settings.height = height ? height : window->GetClientHeight();
    settings.full = PObject::GetArgInt(args, 3) != 0;
    settings.lights = PObject::GetArgInt(args, 4) != 0;
    settings.shaders = PObject::GetArgInt(args, 5) != 0;
    return PObject::ReturnBool(result, self.Create(window, settings));
}

bool InitializeByUser(P& self, ArgCell* args, void** result)
{
    bool done;
    PObjDialog* dialog = DialogToInitialise(self, args, &done);
    if (!dialog)
        return done && PObject::ReturnBool(result, false);
    self.Free();
    SString key = PObject::GetArgString(args, 2);
    // A non-empty name is placed under Software, so "Demo" becomes "Software\Demo". An empty name
    // is passed on unchanged, without the prefix.
    if (!key.IsEmpty())
        key = SString("Software\\") + key;
    DxDisplaySettings settings;
    SDxSettings asker;
    // When Ask answers false, the script gets false and no engine has been made, so the object
    // stays uninitialised and can be initialised again.
    if (!asker.Ask(PObject::GetArgString(args, 1), settings, key.GetBuffer(), false))
        return PObject::ReturnBool(result, false);
    return PObject::ReturnBool(result, self.Create(dialog->GetWindow(), settings));
}

bool IsInitialized(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.IsInitialised());
}

bool IsPause(P& self, ArgCell* args, void** result)
{
    if (!self.GetEngine())
        return NotInitialised(self);
    return PObject::ReturnBool(result, self.GetEngine()->IsPaused());
}

bool NewBlob(P& self, ArgCell* args, void** result)
{
    if (!self.GetEngine())
        return NotInitialised(self);
    SDxTexture* texture = TextureArg(args, 0);
    if (!texture)
        return MissingObject(&self, 0);
    SDxLayer* layer = self.GetEngine()->GetFirstLayer();
    // The script object is made before the engine object. If its class is unavailable, nothing has
    // been added to the scene that would need undoing. NewCamera, NewParticle, NewSprite, NewText
    // and ReturnNewTexture keep the same order.
    PObjDxLinked* made = layer ? self.MakeLinked(TYPE_DXBLOB) : nullptr;
    if (!made)
        return true;
    SDxBlob* blob = layer->NewBlob(texture, Arg32(args, 1), Arg32(args, 2), Arg32(args, 3));
    if (!blob) {
        // The object is not yet in the made list and has no engine object, so it is deleted
        // directly and not through RemoveObject. The member still succeeds, with its result
        // unwritten.
        PObject::DeleteObject(made, true);
        return true;
    }
    // Link ties the script object to the engine object before AddObject takes it into the list.
    // Both steps are needed: a removal notice finds the script object by link word and then looks
    // it up in that list.
    static_cast<PObjDxBlob*>(made)->Link(blob);
    self.AddObject(made);
    return PObject::ReturnObject(result, made);
}

bool NewCamera(P& self, ArgCell* args, void** result)
{
    if (!self.GetEngine())
        return NotInitialised(self);
    PObjDxLinked* made = self.MakeLinked(TYPE_DXCAMERA);
    if (!made)
        return true;
    SDxCamera* camera = self.GetEngine()->NewCamera();
    if (!camera) {
        PObject::DeleteObject(made, true);
        return true;
    }
    static_cast<PObjDxCamera*>(made)->Link(camera);
    self.AddObject(made);
    return PObject::ReturnObject(result, made);
}

// An entity carrying a new shape (a new mesh) of the first layer, linked
// to a new DxEntity object.
bool NewEntityOf(P& self, bool mesh, void** result)
{
    if (!self.GetEngine())
        return NotInitialised(self);
    SDxLayer* layer = self.GetEngine()->GetFirstLayer();
    PObjDxLinked* made = layer ? self.MakeLinked(TYPE_DXENTITY) : nullptr;
    if (!made)
        return true;
    // The cast gives both branches of the conditional a common type, since NewMesh and NewShape
    // return different pointer types.
    SDxObject* reference = mesh ? static_cast<SDxObject*>(layer->NewMesh()) : layer->NewShape();
    PObjDxEntity* entity = static_cast<PObjDxEntity*>(made);
    entity->Link(new PObjDxEntity::_PEntity(layer, reference, entity));
    self.AddObject(made);
    // Counted only once the entity is linked and listed, so that it pairs with the single
    // decrement OnObjectRemoved makes when RemoveObject finds that entry.
    self.EntityMade();
    return PObject::ReturnObject(result, made);
}

bool NewEntity(P& self, ArgCell* args, void** result)
{
    return NewEntityOf(self, false, result);
}

bool NewMeshEntity(P& self, ArgCell* args, void** result)
{
    return NewEntityOf(self, true, result);
}

bool NewParticle(P& self, ArgCell* args, void** result)
{
    if (!self.GetEngine())
        return NotInitialised(self);
    SDxTexture* texture = TextureArg(args, 0);
    if (!texture)
        return MissingObject(&self, 0);
    SDxLayer* layer = self.GetEngine()->GetFirstLayer();
    PObjDxLinked* made = layer ? self.MakeLinked(TYPE_DXPARTICLE) : nullptr;
    if (!made)
        return true;
    SDxParticlePoint* particle = layer->NewParticle(texture, 2, -1);
    if (!particle) {
        PObject::DeleteObject(made, true);
        return true;
    }
    static_cast<PObjDxParticle*>(made)->Link(particle);
    self.AddObject(made);
    return PObject::ReturnObject(result, made);
}

bool NewSprite(P& self, ArgCell* args, void** result)
{
    if (!self.GetEngine())
        return NotInitialised(self);
    SDxTexture* texture = TextureArg(args, 0);
    if (!texture)
        return MissingObject(&self, 0);
    SDxLayer* layer = self.GetEngine()->GetFirstLayer();
    PObjDxLinked* made = layer ? self.MakeLinked(TYPE_DXSPRITE) : nullptr;
    if (!made)
        return true;
    SDxSprite* sprite = layer->NewSprite(texture, Arg32(args, 1), Arg32(args, 2), Arg32(args, 3), 0, nullptr);
    if (!sprite) {
        PObject::DeleteObject(made, true);
        return true;
    }
    static_cast<PObjDxSprite*>(made)->Link(sprite);
    self.AddObject(made);
    return PObject::ReturnObject(result, made);
}

bool NewText(P& self, ArgCell* args, void** result)
{
    if (!self.GetEngine())
        return NotInitialised(self);
    SDxLayer* layer = self.GetEngine()->GetFirstLayer();
    PObjDxLinked* made = layer ? self.MakeLinked(TYPE_DXTEXT) : nullptr;
    if (!made)
        return true;
    SDxText* text = layer->NewText(PObject::GetArgString(args, 0), ArgFloat(args, 1), Arg32(args, 2), true, 0x125);
    if (!text) {
        PObject::DeleteObject(made, true);
        return true;
    }
    static_cast<PObjDxText*>(made)->Link(text);
    self.AddObject(made);
    return PObject::ReturnObject(result, made);
}

// A texture from stream, linked to a new DxTexture; nothing when either
// cannot be made.
bool ReturnNewTexture(P& self, SFile* stream, void** result)
{
    // Uses the engine without testing it, so callers must have checked GetEngine first, as
    // NewTexture and NewTextureFromRes do.
    PObjDxLinked* made = self.MakeLinked(TYPE_DXTEXTURE);
    if (!made)
        return true;
    SDxTexture* texture = self.GetEngine()->LoadTexture(stream, -1, "");
    if (!texture) {
        PObject::DeleteObject(made, true);
        return true;
    }
    static_cast<PObjDxTexture*>(made)->Link(texture);
    self.AddObject(made);
    return PObject::ReturnObject(result, made);
}

bool NewTexture(P& self, ArgCell* args, void** result)
{
    if (!self.GetEngine())
        return NotInitialised(self);
    PObject* file = PObject::GetArgObject(args, 0);
    if (PObject::IsFileClosed(file))
        return Refused(&self, CHECK_FILE, ERROR_FILE_NOT_VALID, 0);
    return ReturnNewTexture(self, PObject::GetOpenFileStream(file), result);
}

bool NewTextureFromRes(P& self, ArgCell* args, void** result)
{
    if (!self.GetEngine())
        return NotInitialised(self);
    const char* name = PObject::GetArgString(args, 0);
    PApp* app = self.GetApp();
    // An unknown name is a script error and is reported through Refused. A resource that exists
    // but fails to load ends the call quietly with no result.
    if (!app->HasResource(name, RESOURCE_IMAGE))
        return Refused(&self, CHECK_RESOURCE, ERROR_RESOURCE_MISSING, 0);
    SFileMem bytes;
    if (!app->LoadResource(&bytes, name, RESOURCE_IMAGE))
        return true;
    // Rewinds the memory file that LoadResource has just filled, so that the texture is read from
    // its first byte.
    bytes.Seek(0);
    return ReturnNewTexture(self, &bytes, result);
}

bool Pause(P& self, ArgCell* args, void** result)
{
    if (!self.GetEngine())
        return NotInitialised(self);
    self.GetEngine()->Pause();
    return true;
}

bool RemoveAllDecals(P& self, ArgCell* args, void** result)
{
    if (!self.GetEngine())
        return NotInitialised(self);
    SDxLayer* layer = self.GetEngine()->GetFirstLayer();
    if (layer)
        layer->RemoveAllDecals();
    return true;
}

// The Remove members: the argument's engine object goes through the
// engine's remover, whose answer the member does not pass on (result 0).
template <class T, class Linked, class Engine, class Removed>
bool RemoveMade(P& self, ArgCell* args, ClassTypeCode code, Linked* (T::*linked)() const,
                bool (Engine::*remove)(Removed*))
{
    if (!self.GetEngine())
        return NotInitialised(self);
    // The script object is not deleted here. The engine removes its object and reports it through
    // one of the On...Removed hooks, and RemoveObject then deletes the script object. For that
    // reason object must not be used after the remover has been called.
    T* object = ArgAs<T>(args, 0, code);
    if (!object)
        return MissingObject(&self, 0);
    (self.GetEngine()->*remove)((object->*linked)());
    return true;
}

bool RemoveCamera(P& self, ArgCell* args, void** result)
{
    return RemoveMade(self, args, TYPE_DXCAMERA, &PObjDxCamera::GetCamera, &SDx::RemoveCamera);
}

bool RemoveEntity(P& self, ArgCell* args, void** result)
{
    // The remover comes from the nested engine class and not from SDx, because it first checks
    // that the entity belongs to this engine. The template deduces the class that declares the
    // remover, so both kinds fit.
    return RemoveMade(self, args, TYPE_DXENTITY, &PObjDxEntity::GetEntity, &PObjDx::_PDx::RemoveEntity);
}

bool RemoveParticle(P& self, ArgCell* args, void** result)
{
    return RemoveMade(self, args, TYPE_DXPARTICLE, &PObjDxParticle::GetParticle, &SDx::RemoveParticle);
}

bool RemoveSprite(P& self, ArgCell* args, void** result)
{
    return RemoveMade(self, args, TYPE_DXSPRITE, &PObjDxSprite::GetSprite, &SDx::RemoveSprite);
}

bool RemoveText(P& self, ArgCell* args, void** result)
{
    return RemoveMade(self, args, TYPE_DXTEXT, &PObjDxText::GetText, &SDx::RemoveText);
}

bool RemoveTexture(P& self, ArgCell* args, void** result)
{
    return RemoveMade(self, args, TYPE_DXTEXTURE, &PObjDxTexture::GetTexture, &SDx::RemoveTexture);
}

bool Reset(P& self, ArgCell* args, void** result)
{
    if (!self.GetEngine())
        return NotInitialised(self);
    self.Reset();
    return true;
}

bool Resume(P& self, ArgCell* args, void** result)
{
    if (!self.GetEngine())
        return NotInitialised(self);
    self.GetEngine()->Resume();
    return true;
}

bool SetAmbientColor(P& self, ArgCell* args, void** result)
{
    if (!self.GetEngine())
        return NotInitialised(self);
    PObjColor* color = ArgAs<PObjColor>(args, 0, TYPE_DX_COLOR);
    if (!color)
        return MissingObject(&self, 0);
    // The alpha byte is dropped and the other three are scaled to the range 0 to 1: 0xFFFF8000
    // gives red 255/255 = 1.0, green 128/255 = about 0.502 and blue 0.
    uint32_t argb = color->ToARGB();
    self.GetEngine()->SetAmbientColor(((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f,
                                      (argb & 0xFF) / 255.0f);
    return true;
}

bool SetBoardSize(P& self, ArgCell* args, void** result)
{
    if (!self.GetEngine())
        return NotInitialised(self);
    self.GetEngine()->SetBoardSize(ArgFloat(args, 0), ArgFloat(args, 1));
    return true;
}

bool SetCamera(P& self, ArgCell* args, void** result)
{
    if (!self.GetEngine())
        return NotInitialised(self);
    PObjDxCamera* camera = ArgAs<PObjDxCamera>(args, 0, TYPE_DXCAMERA);
    if (!camera)
        return MissingObject(&self, 0);
    self.GetEngine()->SetCamera(camera->GetCamera());
    return true;
}

bool SetCursor(P& self, ArgCell* args, void** result)
{
    if (!self.GetEngine())
        return NotInitialised(self);
    self.GetEngine()->SetCursor(TextureArg(args, 0), ArgFloat(args, 1), ArgFloat(args, 2), ArgFloat(args, 3));
    return true;
}

bool SetGravity(P& self, ArgCell* args, void** result)
{
    if (!self.GetEngine())
        return NotInitialised(self);
    self.GetEngine()->SetGravity(ArgFloat(args, 0));
    return true;
}

bool SetGridSize(P& self, ArgCell* args, void** result)
{
    if (!self.GetEngine())
        return NotInitialised(self);
    self.GetEngine()->SetGridSize(ArgFloat(args, 0));
    return true;
}

bool Time(P& self, ArgCell* args, void** result)
{
    if (!self.GetEngine())
        return NotInitialised(self);
    // Returns the engine's frame time, unlike GetTime, which returns its GetTime value.
    return PObject::ReturnFloat(result, self.GetEngine()->GetFrameTime());
}

bool Uninitialize(P& self, ArgCell* args, void** result)
{
    // Has no engine check, so calling it twice or before Initialize is harmless and succeeds.
    // Called from an event during a frame, it leaves the engine's deletion to StepFrame.
    self.Free();
    return true;
}

// The order is part of the script interface, because Call looks handlers up by member index:
// ConvertMeshFile is 0, Duration is 1 and Uninitialize is 47. Inserting or moving an entry shifts
// the members behind it.
const PDxMember<P> kHandlers[] = {
    ConvertMeshFile, Duration, EnableFreeCamera, EnableGrid, EnableLandscape, GetCamera,
    GetCameraCount, GetFPS, GetGravity, GetGridSize, GetEntityCount, GetParticleCount,
    GetResolutions, GetTextureCount, GetTime, GetTimeMS, HasGrid, Initialize, InitializeByUser,
    IsInitialized, IsPause, NewBlob, NewCamera, NewEntity, NewMeshEntity, NewParticle, NewSprite,
    NewText, NewTexture, NewTextureFromRes, Pause, RemoveAllDecals, RemoveCamera, RemoveEntity,
    RemoveParticle, RemoveSprite, RemoveText, RemoveTexture, Reset, Resume, SetAmbientColor,
    SetBoardSize, SetCamera, SetCursor, SetGravity, SetGridSize, Time, Uninitialize,
};

// The event index follows directly after the methods: 48 handlers take 0 to 47 and ON_REFRESH is
// 48. A new method therefore needs ON_REFRESH raised too. The check catches a wrong count but not
// two swapped handlers.
static_assert(sizeof(kHandlers) / sizeof(kHandlers[0]) == PObjDx::ON_REFRESH, "one handler per method");

}  // namespace

// ---------------------------------------------------------------- engine

void PObjDx::_PDx::OnCameraRemoved(SDxCamera* camera)
{
    // There is nothing to tell when the engine is retired (no owner) or when the camera has no
    // script object (link word 0). The particle, sprite, text and texture hooks below follow the
    // same rule.
    if (m_owner && camera->GetLinkWord())
        m_owner->RemoveObject(camera->GetLinkWord());
}

void PObjDx::_PDx::OnObjectRemoved(SDxObject* object)
{
    intptr_t link = object->GetLinkWord();
    if (!m_owner || !link)
        return;
    // The count follows the made entities: a notification for one already
    // deleted (a scene cleared during a walk) changes nothing.
    if (m_owner->RemoveObject(link) && (object->GetKind() == DXKIND_SHAPE || object->GetKind() == DXKIND_MESH))
        m_owner->EntityRemoved();
}

bool PObjDx::_PDx::RemoveEntity(SDxEntity* entity)
{
    if (!entity || entity->GetEngine() != this)
        return false;
    return entity->GetLayer()->DeleteEntity(entity);
}

void PObjDx::_PDx::OnParticleRemoved(SDxParticle* particle)
{
    if (m_owner && particle->GetLinkWord())
        m_owner->RemoveObject(particle->GetLinkWord());
}

void PObjDx::_PDx::OnSpriteRemoved(SDxSprite* sprite)
{
    if (m_owner && sprite->GetLinkWord())
        m_owner->RemoveObject(sprite->GetLinkWord());
}

void PObjDx::_PDx::OnTextRemoved(SDxText* text)
{
    if (m_owner && text->GetLinkWord())
        m_owner->RemoveObject(text->GetLinkWord());
}

void PObjDx::_PDx::OnTextureRemoved(SDxTexture* texture)
{
    if (m_owner && texture->GetLinkWord())
        m_owner->RemoveObject(texture->GetLinkWord());
}

void PObjDx::_PDx::OnRefresh()
{
    if (!m_owner)
        return;
    PObject::FireEvent(m_owner, ON_REFRESH, nullptr, 0);
    // The owner is tested again because the script's event handler may have called Uninitialize,
    // which retires this engine and clears m_owner. The engine itself is still valid at this
    // point, since Free postpones deleting the engine whose frame is running.
    if (m_owner)
        m_owner->StopIfDeleted();
}

// ---------------------------------------------------------------- object

PObjDx::PObjDx(PObjectDefinition* definition) : PObject(definition)
{
}

PObjDx::~PObjDx()
{
    // After Release this second Free finds an empty list and no engine and does nothing more. It
    // does the real work when the object is destroyed without Release.
    Free();
}

PObject* PObjDx::NewInstance(PObjectDefinition* definition)
{
    return new PObjDx(definition);
}

bool PObjDx::Release()
{
    Free();
    return PObject::Release();
}

bool PObjDx::Call(uint16_t memberIndex, ArgCell* args, void** result, PObject* caller)
{
    return DispatchDxMember(*this, kHandlers, memberIndex, args, result, caller);
}

void PObjDx::StepFrame()
{
    // A set m_frameEngine means a frame is already running, so a call that arrives from inside it
    // returns at once. This also keeps an engine created during the frame from starting its own
    // frame within it.
    if (!m_engine || m_frameEngine)
        return;
    PObject::Hold(this);
    // Kept in a local because script events inside SceneUpdate can clear m_engine or put a new
    // engine there. The frame must finish on the engine it began with.
    _PDx* engine = m_engine;
    m_frameEngine = engine;
    engine->SceneUpdate();
    m_frameEngine = nullptr;
    // One slot is enough: Free puts only the engine of the running frame here, and that engine has
    // already left m_engine, so it cannot be retired twice.
    if (m_retired) {
        delete m_retired;
        m_retired = nullptr;
    }
    // Must stay the last statement: a deletion postponed by Hold may take effect here, after which
    // no field of this object may be touched.
    PObject::Unhold(this);
}

void PObjDx::StopIfDeleted()
{
    if (PObject::IsDeletePending(this))
        Free();
}

int PObjDx::FindMade(const PObject* object) const
{
    return m_made.FindSorted(const_cast<PObject*>(object));
}

void PObjDx::DeleteMadeObjects()
{
    // Zeroed up front, since the entities are about to lose their script objects. Later notices
    // for them find nothing in the list and so cannot push the count below zero.
    m_entityCount = 0;
    // Each object forgets its engine object first: after a cleared scene
    // those are gone without notice.
    while (m_made.GetCount() > 0) {
        PObjDxLinked* object = static_cast<PObjDxLinked*>(m_made.Get(0));
        // Taken out of the list and parted from its maker before it is deleted, so the deletion
        // cannot find this entry again. The loop reads the list afresh on each pass and keeps no
        // index, so it stays valid if the list changes meanwhile.
        m_made.Remove(0, 1);
        object->SetMaker(nullptr);
        object->Detach();
        PObject::DeleteObject(object, true);
    }
}

void PObjDx::Free()
{
    DeleteMadeObjects();
    if (!m_engine)
        return;
    if (GetApp())
        GetApp()->RemoveDxObject(this);
    _PDx* engine = m_engine;
    // Cleared before the engine is retired or deleted, so that from here on the object reads as
    // uninitialised. Retire then cuts the way back, and removals caused by the teardown no longer
    // reach this object.
    m_engine = nullptr;
    engine->Retire();
    // The engine is inside its frame: it goes once the frame is over. Its
    // scene is cleared under the walk rule first, so that the walk stops and
    // no entity hook reaches the script objects just deleted.
    if (engine == m_frameEngine) {
        engine->ClearScene(true);
        m_retired = engine;
        return;
    }
    delete engine;
}

void PObjDx::AddObject(PObjDxLinked* object)
{
    object->SetMaker(this);
    // FindSorted depends on this order, so objects must enter the list through here and not by a
    // plain append.
    m_made.InsertSorted(object);
}

bool PObjDx::RemoveObject(intptr_t link)
{
    // The link word serves as a search key and is not followed until it is found in the list. A
    // stale word, or one already handled, therefore just returns false.
    int index = m_made.FindSorted(reinterpret_cast<PObject*>(link));
    if (index < 0)
        return false;
    PObjDxLinked* object = static_cast<PObjDxLinked*>(m_made.Get(index));
    m_made.Remove(index, 1);
    object->SetMaker(nullptr);
    object->Detach();
    PObject::DeleteObject(object, true);
    return true;
}

void PObjDx::ForgetObject(PObjDxLinked* object)
{
    // Only drops the entry: the object is being deleted elsewhere, so deleting it here as well
    // would delete it twice. An object that is not listed is ignored.
    int index = FindMade(object);
    if (index >= 0)
        m_made.Remove(index, 1);
}

PObjDxLinked* PObjDx::MakeLinked(ClassTypeCode code)
{
    PObjectDefinition* cls = GetApp() ? GetApp()->FindDefinitionByTypeCode(code) : nullptr;
    if (!cls || !cls->GetFactory())
        return nullptr;
    // The new object is neither linked nor listed yet. The caller must call Link and then
    // AddObject, or delete it if its engine object cannot be made.
    return static_cast<PObjDxLinked*>(cls->Instantiate());
}

// Needs an engine, since m_engine is used unchecked. Create and Reset ignore the answer: without a
// script object for the camera they still complete.
bool PObjDx::LinkCurrentCamera()
{
    SDxCamera* camera = m_engine->GetCamera(-1);
    PObjDxLinked* made = camera ? MakeLinked(TYPE_DXCAMERA) : nullptr;
    if (!made)
        return false;
    static_cast<PObjDxCamera*>(made)->Link(camera);
    AddObject(made);
    return true;
}

bool PObjDx::Create(SWnd* window, const DxDisplaySettings& settings)
{
    // Overwrites m_engine, so an earlier engine must be gone already; both initialisation members
    // ensure that through DialogToInitialise.
    m_engine = new _PDx(this);
    m_engine->SetUserData((uintptr_t)this);
    if (!m_engine->Create(&settings, window, 0.0f)) {
        // The application has not been told of this object yet, so a failed start needs no
        // RemoveDxObject. Deleting the engine and clearing the pointer returns the object to its
        // uninitialised state.
        delete m_engine;
        m_engine = nullptr;
        return false;
    }
    if (!settings.full)
        window->ShowWindow(SW_SHOW);
    LinkCurrentCamera();
    // Registered only after the engine is working. Free makes the matching RemoveDxObject call.
    GetApp()->AddDxObject(this);
    return true;
}

void PObjDx::Reset()
{
    // Inside the entity walk the engine removes the old scene's entities only
    // once the walk is over, after these objects are gone and new ones may
    // stand at their addresses: the engine objects forget their script
    // objects first, while they all still stand, so that those late removal
    // notices name none.
    for (int i = 0; i < m_made.GetCount(); i++)
        static_cast<PObjDxLinked*>(m_made.Get(i))->Unlink();
    // The engine itself survives a reset; its scene is cleared while the script objects still
    // exist, unlinked by the loop above.
    m_engine->ClearScene(true);
    DeleteMadeObjects();
    // The deletion above also took the script object of the current camera, so the camera the
    // engine has now gets a new one, just as after Create.
    LinkCurrentCamera();
}
