/*
 * Runs the script members of an entity and moves it between states. Call dispatches through
 * kHandlers; members that need a shape or a mesh are wrapped in OnShape or OnMesh, which fetch the
 * reference object and skip the member when its kind differs. The engine reaches back by two words
 * set in Link: the entity's userData, which Execute reads to fire the state's event, and the
 * reference object's link word. ToState runs script handlers in mid-change, so it reads its
 * members again after each one.
 */
#include "PObjDxEntity.h"

#include "DxMotionMembers.h"
#include "PApp.h"
#include "PObjDxState.h"
#include "PObjDxTexture.h"
#include "PObjImage.h"
#include "PObjTriangle.h"
#include "SDxMesh.h"
#include "SDxShape.h"
#include "SDxTexture.h"
#include "SFileMem.h"
#include "SFilePath.h"

namespace {

typedef PObjDxEntity P;
using namespace dxmotion;

// The polygon builders hand a null from here on to the engine as it is, whereas NewDecal treats it
// as a missing argument.
SDxTexture* TextureArg(const ArgCell* args, int i)
{
    PObjDxTexture* texture = ArgAs<PObjDxTexture>(args, i, TYPE_DXTEXTURE);
    return texture ? texture->GetTexture() : nullptr;
}

bool BoolArg(const ArgCell* args, int i)
{
    return PObject::GetArgInt(args, i) != 0;
}

// The script object a texture stands for; null for one no DxTexture made.
bool ReturnTexture(void** result, SDxTexture* texture)
{
    // Returning true without writing the result leaves the script with the result's initial value,
    // not an error.
    if (!texture || !texture->GetLinkWord())
        return true;
    return PObject::ReturnObject(result, reinterpret_cast<PObject*>(texture->GetLinkWord()));
}

// The polygon an index argument names; null (with the check's record when
// it is on) for an index outside the shape.
SDxPoly* PolygonArg(P& self, SDxShape& shape, const ArgCell* args, bool* done)
{
    // When the polygon is null the caller must return *done at once: true lets the script go on
    // with no effect, and with the check on it is whatever RaiseCallError answered. The caller may
    // read it without setting it first, because it is written on both paths.
    SDxPoly* poly = shape.GetPolygon(ArgInt32(args, 0));
    *done = true;
    if (!poly && IsCheckOn(&self, CHECK_MISSING_OBJECT))
        *done = RaiseCallError(&self, ERROR_ARRAY_INDEX, 0);
    return poly;
}

void CornersOf(PObjTriangle3D& triangle, D3DXTRI3* out)
{
    float nine[9];
    triangle.ToFloats(nine);
    // The nine floats run corner by corner as x, y, z, so corner 1 takes elements 3, 4 and 5.
    for (int i = 0; i < 3; i++)
        out->p[i] = D3DXVECTOR3(nine[3 * i], nine[3 * i + 1], nine[3 * i + 2]);
}

void CoordinatesOf(PObjTriangle2D& triangle, D3DXTRI2* out)
{
    float six[6];
    triangle.ToFloats(six);
    // The six floats are u, v pairs: corner 2 takes elements 4 and 5.
    for (int i = 0; i < 3; i++)
        out->uv[i] = D3DXVECTOR2(six[2 * i], six[2 * i + 1]);
}

bool CreateBallPolygons(P& self, SDxShape& shape, ArgCell* args, void** result)
{
    // The engine takes the texture first, while the script has it as argument 3 after three
    // floats. Keep the argument numbers when reordering this call; they follow the script's order,
    // not the engine's.
    bool made = shape.CreateBallPolygons(TextureArg(args, 3), ArgFloat(args, 0), ArgFloat(args, 1),
                                         ArgFloat(args, 2), TextureArg(args, 4), BoolArg(args, 5),
                                         BoolArg(args, 6), BoolArg(args, 7), ArgInt32(args, 8), ArgInt32(args, 9));
    return PObject::ReturnBool(result, made);
}

bool CreateBoxPolygons(P& self, SDxShape& shape, ArgCell* args, void** result)
{
    // The size is the one argument that is required. Arguments 1 to 6 are the side textures, each
    // of which may be null, and 7 is the flag.
    PObjVector3D* size = VectorArg(args, 0);
    if (!size)
        return MissingObject(&self, 0);
    SDxTexture* textures[6];
    for (int i = 0; i < 6; i++)
        textures[i] = TextureArg(args, 1 + i);
    return PObject::ReturnBool(result, shape.CreateBoxPolygons(VectorOf(*size), textures, BoolArg(args, 7)));
}

bool CreateEllipsePolygons(P& self, SDxShape& shape, ArgCell* args, void** result)
{
    bool made = shape.CreateEllipsePolygons(TextureArg(args, 4), ArgFloat(args, 0), ArgFloat(args, 1),
                                            ArgFloat(args, 2), ArgFloat(args, 3), ArgFloat(args, 5),
                                            ArgInt32(args, 6), BoolArg(args, 7));
    return PObject::ReturnBool(result, made);
}

bool CreateGridPolygons(P& self, SDxShape& shape, ArgCell* args, void** result)
{
    bool made = shape.CreateGridPolygons(TextureArg(args, 2), ArgFloat(args, 0), ArgFloat(args, 1),
                                         ArgInt32(args, 3), ArgInt32(args, 4), ArgFloat(args, 5), ArgFloat(args, 6));
    return PObject::ReturnBool(result, made);
}

// True when the cut-out was made (whichever texture it used).
bool CreateImagePolygons(P& self, SDxShape& shape, ArgCell* args, void** result)
{
    PObjImage* image = ArgAs<PObjImage>(args, 2, TYPE_DX_IMAGE);
    if (!image)
        return MissingObject(&self, 2);
    // The returned texture serves only as the sign of success; the script can ask for it through
    // GetTexture or GetPolygonTexture.
    SDxTexture* used = shape.CreateImagePolygons(ArgFloat(args, 0), ArgFloat(args, 1), &image->GetImage(),
                                                 TextureArg(args, 3));
    return PObject::ReturnBool(result, used != nullptr);
}

// The member has one v and two cap flags where the builder has a top and a
// bottom v and cap textures: v is the top's, the bottom's is 0, and the
// caps take the pipe's texture.
bool CreatePipePolygons(P& self, SDxShape& shape, ArgCell* args, void** result)
{
    SDxTexture* texture = TextureArg(args, 5);
    bool made = shape.CreatePipePolygons(texture, ArgFloat(args, 0), ArgFloat(args, 1), ArgFloat(args, 2),
                                         ArgFloat(args, 3), ArgFloat(args, 4), ArgFloat(args, 6), BoolArg(args, 7),
                                         ArgInt32(args, 8), ArgFloat(args, 9), ArgFloat(args, 10), 0.0f,
                                         BoolArg(args, 11), BoolArg(args, 12), texture, texture);
    return PObject::ReturnBool(result, made);
}

bool CreatePolygon(P& self, SDxShape& shape, ArgCell* args, void** result)
{
    PObjTriangle3D* triangle = ArgAs<PObjTriangle3D>(args, 0, TYPE_DX_TRIANGLE3D);
    if (!triangle)
        return MissingObject(&self, 0);
    D3DXTRI3 corners;
    CornersOf(*triangle, &corners);
    PObjTriangle2D* uvArg = ArgAs<PObjTriangle2D>(args, 1, TYPE_DX_TRIANGLE2D);
    // Starts as zeros and is filled only when a second triangle was given. Without one the engine
    // gets a null pointer, so it can tell absent coordinates from real ones at 0, 0.
    D3DXTRI2 uv = {};
    if (uvArg)
        CoordinatesOf(*uvArg, &uv);
    // The cast keeps the low eight bits of argument 3: 255 stays 255, 256 becomes 0 and -1 becomes
    // 255.
    shape.AddPolygon(corners, uvArg ? &uv : nullptr, TextureArg(args, 2), (uint8_t)ArgInt32(args, 3));
    return true;
}

bool CreateWedgePolygons(P& self, SDxShape& shape, ArgCell* args, void** result)
{
    PObjVector3D* size = VectorArg(args, 0);
    if (!size)
        return MissingObject(&self, 0);
    SDxTexture* textures[4];
    // Four textures here, against six for a box: arguments 1 to 4 fill elements 0 to 3.
    for (int i = 0; i < 4; i++)
        textures[i] = TextureArg(args, 1 + i);
    return PObject::ReturnBool(result, shape.CreateWedgePolygons(VectorOf(*size), textures));
}

bool FindPolygonTexture(P& self, SDxShape& shape, ArgCell* args, void** result)
{
    // The script passes the texture first and the number second; the engine method takes them the
    // other way round.
    return PObject::ReturnInt(result, shape.FindPolygonTexture(ArgInt32(args, 1), TextureArg(args, 0)));
}

bool ReturnBox(P& self, ArgCell* args, const SDxBox& box)
{
    // Shared by GetAbsBox and GetBox. Both vectors are found before either is written, so a failed
    // call never leaves half a box behind.
    PObjVector3D* low = VectorArg(args, 0);
    if (!low)
        return MissingObject(&self, 0);
    PObjVector3D* high = VectorArg(args, 1);
    if (!high)
        return MissingObject(&self, 1);
    SetVector(*low, box.min);
    SetVector(*high, box.max);
    return true;
}

bool GetAbsBox(P& self, ArgCell* args, void** result)
{
    SDxBox box;
    self.GetMotion()->GetWorldBox(&box);
    return ReturnBox(self, args, box);
}

bool GetBox(P& self, ArgCell* args, void** result)
{
    return ReturnBox(self, args, self.GetMotion()->GetBox());
}

bool GetClipMethod(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.GetMotion()->GetClipMethod());
}

bool GetPolygonCount(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.GetReference()->GetPolygonCount());
}

bool GetPolygonTexture(P& self, SDxShape& shape, ArgCell* args, void** result)
{
    bool done;
    SDxPoly* poly = PolygonArg(self, shape, args, &done);
    if (!poly)
        return done;
    return ReturnTexture(result, poly->texture);
}

bool GetState(P& self, ArgCell* args, void** result)
{
    // Call lets this member through even when m_entity is null, so it must not use the reference
    // object.
    return PObject::ReturnObject(result, self.GetState());
}

bool GetTexture(P& self, SDxShape& shape, ArgCell* args, void** result)
{
    return ReturnTexture(result, shape.GetTexture());
}

bool IsMesh(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.GetMesh() != nullptr);
}

bool IsVisible(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, !self.GetReference()->IsHidden());
}

bool LoadFile(P& self, SDxMesh& mesh, ArgCell* args, void** result)
{
    PObject* file = PObject::GetArgObject(args, 0);
    // A closed file is an error only when the file check is on. Otherwise the mesh stays as it was
    // and the result is not written, which differs from a failed load, which answers false.
    if (PObject::IsFileClosed(file)) {
        if (IsCheckOn(&self, CHECK_FILE))
            return RaiseCallError(&self, ERROR_FILE_NOT_VALID, 0);
        return true;
    }
    return PObject::ReturnBool(result, mesh.Load(PObject::GetOpenFileStream(file), -1));
}

bool LoadPath(P& self, SDxMesh& mesh, ArgCell* args, void** result)
{
    SFilePath file;
    // A path that cannot be opened answers false and raises nothing, unlike a missing resource.
    // The file is a local, so it lasts only for the load.
    if (!file.Open(PObject::GetArgString(args, 0), false, false, true, true))
        return PObject::ReturnBool(result, false);
    return PObject::ReturnBool(result, mesh.Load(&file, -1));
}

bool LoadResource(P& self, SDxMesh& mesh, ArgCell* args, void** result)
{
    const char* name = PObject::GetArgString(args, 0);
    PApp* app = self.GetApp();
    // Presence is tested apart from loading so that a missing name can raise its own error. With
    // the check off, neither a missing resource nor a failed LoadResource writes the result; only
    // mesh.Load decides true or false.
    if (!app->HasResource(name, RESOURCE_BINARY)) {
        if (IsCheckOn(&self, CHECK_RESOURCE))
            return RaiseCallError(&self, ERROR_RESOURCE_MISSING, 0);
        return true;
    }
    SFileMem bytes;
    if (!app->LoadResource(&bytes, name, RESOURCE_BINARY))
        return true;
    // Puts the position back to the first byte after LoadResource has used the buffer, so that the
    // mesh is read from its start.
    bytes.Seek(0);
    return PObject::ReturnBool(result, mesh.Load(&bytes, -1));
}

bool MovePolygon(P& self, SDxShape& shape, ArgCell* args, void** result)
{
    // Takes no polygon index in spite of the name: the three floats go to MovePolygons for the
    // shape as a whole. RotatePolygon works the same way.
    shape.MovePolygons(ArgFloat(args, 0), ArgFloat(args, 1), ArgFloat(args, 2));
    return true;
}

bool NewDecal(P& self, SDxShape& shape, ArgCell* args, void** result)
{
    // The position is tested before the texture, so when both are missing the error names argument
    // 1, not 4.
    PObjVector3D* position = VectorArg(args, 1);
    if (!position)
        return MissingObject(&self, 1);
    SDxTexture* texture = TextureArg(args, 4);
    if (!texture)
        return MissingObject(&self, 4);
    // Argument 6 is a flag that becomes 1.0 or 0.0 for the engine. The outcome is returned as the
    // integer 1 or 0, not as a bool.
    bool laid = shape.NewDecal(ArgInt32(args, 0), VectorOf(*position), ArgFloat(args, 2), ArgFloat(args, 3),
                               texture, ArgFloat(args, 5), BoolArg(args, 6) ? 1.0f : 0.0f, 0.0f);
    return PObject::ReturnInt(result, laid ? 1 : 0);
}

bool RemoveAllDecals(P& self, SDxShape& shape, ArgCell* args, void** result)
{
    shape.RemoveAllDecals();
    return true;
}

bool RemovePolygon(P& self, SDxShape& shape, ArgCell* args, void** result)
{
    bool done;
    SDxPoly* poly = PolygonArg(self, shape, args, &done);
    if (!poly)
        return done;
    // poly must not be used after this call. Its lookup comes first so that an index outside the
    // shape removes nothing.
    shape.RemovePolygon(poly);
    return true;
}

bool ReplacePolygonTexture(P& self, SDxShape& shape, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, shape.ReplacePolygonTexture(TextureArg(args, 0), TextureArg(args, 1)));
}

bool RotatePolygon(P& self, SDxShape& shape, ArgCell* args, void** result)
{
    shape.RotatePolygons(ArgFloat(args, 0), ArgFloat(args, 1), ArgFloat(args, 2));
    return true;
}

bool SetPolygonTexture(P& self, SDxShape& shape, ArgCell* args, void** result)
{
    bool done;
    SDxPoly* poly = PolygonArg(self, shape, args, &done);
    if (!poly)
        return done;
    // Writes the polygon's own field directly; a null texture argument clears it.
    poly->texture = TextureArg(args, 1);
    return true;
}

// The vertex buffer keeps the old coordinates until the shape's next
// rebuild.
bool SetPolygonUV(P& self, SDxShape& shape, ArgCell* args, void** result)
{
    bool done;
    SDxPoly* poly = PolygonArg(self, shape, args, &done);
    if (!poly)
        return done;
    // The index is judged before the triangle, so a bad index is reported first. The coordinates
    // are written only when both are good.
    PObjTriangle2D* uv = ArgAs<PObjTriangle2D>(args, 1, TYPE_DX_TRIANGLE2D);
    if (!uv)
        return MissingObject(&self, 1);
    CoordinatesOf(*uv, &poly->uv);
    return true;
}

bool SetTexture(P& self, SDxShape& shape, ArgCell* args, void** result)
{
    shape.SetTexture(TextureArg(args, 0));
    return true;
}

bool SetClipMethod(P& self, ArgCell* args, void** result)
{
    self.GetMotion()->SetClipMethod(ArgInt32(args, 0));
    return true;
}

bool Show(P& self, ArgCell* args, void** result)
{
    // The script says whether to show, the engine keeps whether to hide, so the flag is inverted:
    // 0 hides and 1 or 5 shows.
    self.GetReference()->SetHidden(!BoolArg(args, 0));
    return true;
}

bool ToState(P& self, ArgCell* args, void** result)
{
    // A null argument is a valid request: the entity leaves its present state and enters none.
    self.ToState(ArgAs<PObjDxState>(args, 0, TYPE_DXSTATE));
    return true;
}

// The members that act on one kind of reference object only: on an entity
// of the other kind they do nothing and leave the result at its initial
// value, in both builds.
template <bool (*Member)(P&, SDxShape&, ArgCell*, void**)>
bool OnShape(P& self, ArgCell* args, void** result)
{
    // Member is a template argument, so each wrapped member becomes a plain function with the
    // table's signature. The shape is looked up on each call and passed by reference, which lets
    // the members use it without a null test.
    SDxShape* shape = self.GetShape();
    return shape ? Member(self, *shape, args, result) : true;
}

template <bool (*Member)(P&, SDxMesh&, ArgCell*, void**)>
bool OnMesh(P& self, ArgCell* args, void** result)
{
    SDxMesh* mesh = self.GetMesh();
    return mesh ? Member(self, *mesh, args, result) : true;
}

// The position is the member index, so GetState must stay at 17 and ToState at 48, the values of
// GET_STATE and TO_STATE that Call compares with.
const PDxMember<P> kHandlers[] = {
    AddYPR<P>, OnShape<CreateBallPolygons>, OnShape<CreateBoxPolygons>, OnShape<CreateEllipsePolygons>,
    OnShape<CreateGridPolygons>, OnShape<CreateImagePolygons>, OnShape<CreatePipePolygons>,
    OnShape<CreatePolygon>, OnShape<CreateWedgePolygons>, OnShape<FindPolygonTexture>, GetAbsBox, GetBox,
    GetClipMethod, GetData<P>, GetPolygonCount, OnShape<GetPolygonTexture>, GetPosition<P>, GetState,
    OnShape<GetTexture>, GetX<P>, GetY<P>, GetZ<P>, IsMesh, IsVisible, OnMesh<LoadFile>, OnMesh<LoadPath>,
    OnMesh<LoadResource>, LookAt<P>, OnShape<MovePolygon>, MoveXYZ<P>, OnShape<NewDecal>,
    OnShape<RemoveAllDecals>, OnShape<RemovePolygon>, OnShape<ReplacePolygonTexture>, ResetYPR<P>,
    OnShape<RotatePolygon>, OnShape<SetPolygonTexture>, OnShape<SetPolygonUV>, OnShape<SetTexture>,
    SetClipMethod, SetData<P>, SetPosition<P>, SetX<P>, SetXYZ<P>, SetY<P>, SetYPR<P>, SetZ<P>, Show, ToState,
};

// ToState is the last entry at 48, so the table must hold 49. This catches an entry left out or
// added, but not two that were swapped; the order has to be kept by hand.
static_assert(sizeof(kHandlers) / sizeof(kHandlers[0]) == PObjDxEntity::TO_STATE + 1, "one handler per member");

}  // namespace

// ---------------------------------------------------------------- engine

PObjDxEntity::_PEntity::_PEntity(SDxLayer* layer, SDxObject* reference, PObjDxEntity* owner)
    : SDxEntityObj2D(layer, reference)
{
    // Execute reads this word back as a PObjDxEntity pointer, so nothing else may be stored in it.
    SetUserData((intptr_t)owner);
}

void PObjDxEntity::_PEntity::Execute()
{
    PObjDxEntity* owner = reinterpret_cast<PObjDxEntity*>(GetUserData());
    // Firing is the last step because a handler may delete the owner; nothing here touches it
    // afterwards.
    if (owner && owner->GetState())
        owner->GetState()->FireExecute(owner);
}

// ---------------------------------------------------------------- object

PObjDxEntity::~PObjDxEntity()
{
    Unlink();
}

PObject* PObjDxEntity::NewInstance(PObjectDefinition* definition)
{
    return new PObjDxEntity(definition);
}

bool PObjDxEntity::Release()
{
    // Cuts the ties before the base class lets go, so that the engine no longer finds this object.
    // If the destructor follows, its own Unlink finds both pointers null and does nothing.
    Unlink();
    return PObjDxLinked::Release();
}

void PObjDxEntity::Unlink()
{
    // The state is dropped before the test of m_entity, because an object that was detached has no
    // entity but may still be known to its state.
    if (m_state)
        m_state->Forget(this);
    m_state = nullptr;
    if (!m_entity)
        return;
    m_entity->SetUserData(0);
    // GetReference goes through m_entity, so the link word has to be cleared before that pointer
    // is set to null.
    if (GetReference())
        GetReference()->SetLinkWord(0);
    m_entity = nullptr;
}

// Without an entity, index 14 (GetPolygonCount) returns true and writes no result, 17 and 48 run
// as usual, and 49 or more goes to PObject.
bool PObjDxEntity::Call(uint16_t memberIndex, ArgCell* args, void** result, PObject* caller)
{
    // An entity the engine let go of while a handler still holds its object
    // answers nothing; its state stays readable and settable.
    if (!m_entity && memberIndex != GET_STATE && memberIndex != TO_STATE)
        return memberIndex <= TO_STATE ? true : PObject::Call(memberIndex, args, result, caller);
    return DispatchDxMember(*this, kHandlers, memberIndex, args, result, caller);
}

SDxObject* PObjDxEntity::GetReference() const
{
    return m_entity ? m_entity->GetReference() : nullptr;
}

SDxMotion* PObjDxEntity::GetMotion() const
{
    return GetReference();
}

SDxShape* PObjDxEntity::GetShape() const
{
    // static_cast checks nothing at run time, so the kind has to be compared first. As an object
    // has one kind, GetShape and GetMesh are never both non-null.
    SDxObject* reference = GetReference();
    return reference && reference->GetKind() == DXKIND_SHAPE ? static_cast<SDxShape*>(reference) : nullptr;
}

SDxMesh* PObjDxEntity::GetMesh() const
{
    SDxObject* reference = GetReference();
    return reference && reference->GetKind() == DXKIND_MESH ? static_cast<SDxMesh*>(reference) : nullptr;
}

void PObjDxEntity::Link(_PEntity* entity)
{
    // Set first, because GetReference below reads it. entity must not be null.
    m_entity = entity;
    entity->SetUserData((intptr_t)this);
    if (GetReference())
        GetReference()->SetLinkWord((intptr_t)this);
}

void PObjDxEntity::ToState(PObjDxState* state)
{
    // Handlers may delete the entity or either state: the holds keep them
    // until this change is complete, and this object until the interpreter,
    // which reads its receiver after the member, is done with it.
    PObject::Hold(this);
    PObject::Hold(state);
    // There is no test for old and new being the same, so going to the current state fires its
    // exit and then its enter.
    PObjDxState* old = m_state;
    if (old)
        old->FireExit(this);
    // Reads m_state again instead of using old: the exit handler may have changed state itself or
    // deleted the state object, which ends in ForgetState.
    if (m_state)
        m_state->Forget(this);
    m_state = nullptr;
    // An OnExit handler that removed the entity leaves it without a state.
    if (!m_entity)
        state = nullptr;
    // Assigned before the enter handler runs, so that a handler asking for the entity's state gets
    // the new one.
    m_state = state;
    if (state) {
        state->Keep(this);
        state->FireEnter(this);
    }
    PObject::Unhold(state);
    PObject::UnholdAfterCall(this);
}
