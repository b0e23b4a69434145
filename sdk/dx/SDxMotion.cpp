/*
 * Holds an object's place and orientation and derives its world matrix and grid cell from them.
 * Setters change the position or the rotation and then call the virtual UpdateTransform, which
 * rebuilds both, so a derived class can hook every such change there. Rotate gathers turns in the
 * quaternion and reads the three axes back from its matrix. IsCulled and GetWorldBox work from the
 * world matrix as the last UpdateTransform left it.
 */
#include "SDxMotion.h"

#include <climits>
#include <cmath>

#include "SDx.h"
#include "SDxCamera.h"
#include "SDxLayer.h"

// Truncation makes cell 0 twice as wide as the others: with size 100, 250 gives 2, while -50 and
// 50 both give 0.
int DxGridCell(float coordinate, float size)
{
    double cell = double(coordinate) / double(size);
    // Only NaN differs from itself, as 0 / 0 gives; it has no int value, so it goes to cell 0.
    if (!(cell == cell))
        return 0;
    // The limits are tested before the cast, because converting a double outside the int range is
    // undefined. Infinity from a size of 0 ends here too.
    if (cell >= double(INT_MAX))
        return INT_MAX;
    if (cell <= double(INT_MIN))
        return INT_MIN;
    return int(cell);
}

// The owner must not be null: engine and device are both taken through it. The matrix and axes
// have no initial values of their own, so the body sets them.
SDxMotion::SDxMotion(SDxLayer* owner)
    : engine(owner->GetEngine()), layer(owner), device(owner->GetEngine()->GetDevice())
{
    D3DXMatrixIdentity(&world);
    ResetRotation();
}

SDxMotion::~SDxMotion()
{
    if (boundingLines)
        boundingLines->Release();
}

// Without a grid the cell keeps its last value, which is 0, 0, 0 at the start.
void SDxMotion::UpdateCell()
{
    if (!engine->HasGrid())
        return;
    float size = engine->GetGridSize();
    // A size of zero or below has no cells: the last ones stay.
    if (!(size > 0.0f))
        return;
    cellX = DxGridCell(position.x, size);
    cellY = DxGridCell(position.y, size);
    cellZ = DxGridCell(position.z, size);
}

void SDxMotion::GetCell(int* x, int* y, int* z) const
{
    *x = cellX;
    *y = cellY;
    *z = cellZ;
}

void SDxMotion::UpdateTransform(int what)
{
    // The rotation matrix has no translation, so copying it whole and then filling the fourth row,
    // where D3DX row vectors take their offset, gives rotation first and translation second.
    world = rotationMatrix;
    world._41 = position.x;
    world._42 = position.y;
    world._43 = position.z;
    UpdateCell();
}

// Sets no world transform: the lines are in local space and appear under whatever transform the
// device holds at the call. The stride of 12 is three floats, and 12 segments use all 24 vertices.
void SDxMotion::Render()
{
    if (!boundingLines || !device)
        return;
    device->SetFVF(D3DFVF_XYZ);
    device->SetStreamSource(0, boundingLines, 0, 12);
    device->SetMaterial(&engine->GetDefaultMaterial());
    device->SetTexture(0, nullptr);
    device->DrawPrimitive(D3DPT_LINELIST, 0, 12);
}

void SDxMotion::SetClipMethod(int method)
{
    clipMethod = (method == DXCLIP_SIMPLE || method == DXCLIP_COMPLEX) ? method : DXCLIP_NONE;
}

// Leaves the world matrix as it was; a caller must follow with UpdateTransform, directly or
// through Rotate, or the two disagree.
void SDxMotion::ResetRotation()
{
    right = D3DXVECTOR3(1, 0, 0);
    up = D3DXVECTOR3(0, 1, 0);
    forward = D3DXVECTOR3(0, 0, 1);
    D3DXQuaternionIdentity(&rotation);
    D3DXMatrixIdentity(&rotationMatrix);
}

void SDxMotion::ResetYPR()
{
    ResetRotation();
    UpdateTransform(DXTURNED);
}

// Angles are in radians. The axes are copied before the loop, so roll, pitch and yaw all turn
// about the axes as they stood on entry, not about axes already moved by the turn before.
void SDxMotion::Rotate(float yaw, float pitch, float roll)
{
    D3DXVECTOR3 axes[3] = {forward, right, up};
    float angles[3] = {roll, pitch, yaw};
    for (int i = 0; i < 3; ++i) {
        D3DXQUATERNION turn;
        D3DXQuaternionRotationAxis(&turn, &axes[i], angles[i]);
        D3DXQuaternionMultiply(&rotation, &rotation, &turn);
        // Long runs of small turns would let the length drift away from 1,
        // and the matrix with it.
        D3DXQuaternionNormalize(&rotation, &rotation);
    }
    D3DXMatrixRotationQuaternion(&rotationMatrix, &rotation);
    // Each row is where a unit axis lands. From the reset state a yaw of 90 degrees makes forward
    // (1, 0, 0) and right (0, 0, -1).
    right = D3DXVECTOR3(rotationMatrix._11, rotationMatrix._12, rotationMatrix._13);
    up = D3DXVECTOR3(rotationMatrix._21, rotationMatrix._22, rotationMatrix._23);
    forward = D3DXVECTOR3(rotationMatrix._31, rotationMatrix._32, rotationMatrix._33);
    UpdateTransform(DXTURNED);
}

void SDxMotion::SetYPR(float yaw, float pitch, float roll)
{
    ResetRotation();
    Rotate(yaw, pitch, roll);
}

void SDxMotion::TurnTo(const D3DXVECTOR3& target, bool horizontal, bool vertical)
{
    float yaw = 0.0f, pitch = 0.0f;
    // Towards its own position there is no direction: the orientation stays.
    if (!DxDirectionAngles(position, target, &yaw, &pitch))
        return;
    // The angles are absolute, so the old orientation, with its roll, is dropped first. An axis
    // that is switched off ends at 0 rather than keeping its former angle.
    ResetRotation();
    Rotate(horizontal ? yaw : 0.0f, vertical ? pitch : 0.0f, 0.0f);
}

void SDxMotion::SetPosition(const D3DXVECTOR3& p)
{
    position = p;
    UpdateTransform(DXMOVED);
}

void SDxMotion::SetPosition(float x, float y, float z)
{
    SetPosition(D3DXVECTOR3(x, y, z));
}

void SDxMotion::SetX(float x)
{
    position.x = x;
    UpdateTransform(DXMOVED);
}

void SDxMotion::SetY(float y)
{
    position.y = y;
    UpdateTransform(DXMOVED);
}

void SDxMotion::SetZ(float z)
{
    position.z = z;
    UpdateTransform(DXMOVED);
}

// The direction is not normalised: its length multiplies the distance. The returned reference
// follows later moves.
const D3DXVECTOR3& SDxMotion::Move(const D3DXVECTOR3& direction, float distance)
{
    position += direction * distance;
    UpdateTransform(DXMOVED);
    return position;
}

// The x and z parts are not rescaled, so a tilted axis covers less ground: pitched 60 degrees, a
// distance of 10 moves 5.
void SDxMotion::MoveFlat(float distance)
{
    position.x += distance * forward.x;
    position.z += distance * forward.z;
    UpdateTransform(DXMOVED);
}

void SDxMotion::GetWorldBox(SDxBox* out) const
{
    box.Transform(out, world);
}

float SDxMotion::GetMaxExtent() const
{
    float width = box.GetWidth();
    float height = box.max.y - box.min.y;
    float depth = box.GetDepth();
    float most = width > height ? width : height;
    return most > depth ? most : depth;
}

// Both f and d have length 1, so their dot product is the cosine of the angle between them. A
// larger cosine is a smaller angle, hence >= c for inside.
bool SDxMotion::PointInCone(const D3DXVECTOR3& point, const D3DXVECTOR3& eye, const D3DXVECTOR3& f,
                            float c) const
{
    D3DXVECTOR3 d = point - eye;
    D3DXVec3Normalize(&d, &d);
    return D3DXVec3Dot(&f, &d) >= c;
}

// Tries the cheap position test first and the eight box corners only if that fails; one point
// inside the cone is enough to keep the object. With no camera at all, an object with a clip
// method counts as culled.
bool SDxMotion::IsCulled(SDxCamera* camera)
{
    if (clipMethod == DXCLIP_NONE)
        return false;
    if (!camera)
        camera = engine->GetCamera(-1);
    if (!camera)
        return true;
    if (clipMethod == DXCLIP_COMPLEX)
        return false;
    // The cone's half-angle is the field of view plus a margin. When the sum is 90 degrees, c is 0
    // and everything in front of the eye passes.
    float c = std::cos(camera->GetFov() + DX_QUARTER_PI);
    D3DXVECTOR3 f;
    D3DXVec3Normalize(&f, &camera->GetForward());
    const D3DXVECTOR3& eye = camera->GetPosition();
    if (PointInCone(position, eye, f, c))
        return false;
    D3DXVECTOR3 corners[8];
    box.GetCorners(corners);
    for (D3DXVECTOR3& corner : corners) {
        D3DXVECTOR3 moved;
        D3DXVec3TransformCoord(&moved, &corner, &world);
        if (PointInCone(moved, eye, f, c))
            return false;
    }
    return true;
}

// With create false only existing lines are rebuilt, which suits a changed box; with true they are
// made in any case. The old buffer goes first, so a failure leaves the object without lines.
bool SDxMotion::CreateBoundingLines(bool create)
{
    if (!create && !boundingLines)
        return false;
    if (boundingLines) {
        boundingLines->Release();
        boundingLines = nullptr;
    }
    if (!device)
        return false;
    IDirect3DVertexBuffer9* buffer = nullptr;
    if (FAILED(device->CreateVertexBuffer(24 * sizeof(D3DXVECTOR3), D3DUSAGE_WRITEONLY, D3DFVF_XYZ,
                                          D3DPOOL_DEFAULT, &buffer, nullptr)))
        return false;
    void* data = nullptr;
    if (FAILED(buffer->Lock(0, 0, &data, D3DLOCK_DISCARD))) {
        buffer->Release();
        return false;
    }
    // Two loops of four edges, then four links between them. The pairs depend on the corner order
    // of GetCorners and must change with it.
    static const int segments[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                        {6, 7}, {7, 4}, {0, 6}, {1, 7}, {2, 4}, {3, 5}};
    D3DXVECTOR3 corners[8];
    box.GetCorners(corners);
    D3DXVECTOR3* out = static_cast<D3DXVECTOR3*>(data);
    for (const auto& segment : segments) {
        *out++ = corners[segment[0]];
        *out++ = corners[segment[1]];
    }
    buffer->Unlock();
    boundingLines = buffer;
    return true;
}
