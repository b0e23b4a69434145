// The builders of SDxShape: grids, rings and discs, pipes, boxes, wedges and
// image cut-outs. Each checks its arguments and the polygon cap before it
// touches the shape, and rebuilds the buffer once at the end.
#include <cmath>

#include "OpaqueRectangles.h"
#include "SDx.h"
#include "SDxShape.h"
#include "SDxTexture.h"
#include "SImage.h"

namespace {

// One triangle of a face table: corners as multiples of the half sizes,
// texture coordinates, the face (index into the texture list) and the
// collision kind.
struct FaceRow {
    float p[9];
    float uv[6];
    int face;
    uint8_t collision;
};

// Scales each row's corners by half and adds it as one polygon. A null textures list gives
// untextured polygons; otherwise it needs an entry for every face number in the table, six for a
// box and four for a wedge.
void AddFaceRows(SDxShape* shape, const FaceRow* rows, int count, const D3DXVECTOR3& half,
                 SDxTexture* const* textures)
{
    for (int r = 0; r < count; ++r) {
        const FaceRow& row = rows[r];
        D3DXTRI3 t;
        D3DXTRI2 uv;
        for (int c = 0; c < 3; ++c) {
            t.p[c] = D3DXVECTOR3(row.p[3 * c] * half.x, row.p[3 * c + 1] * half.y, row.p[3 * c + 2] * half.z);
            uv.uv[c] = D3DXVECTOR2(row.uv[2 * c], row.uv[2 * c + 1]);
        }
        shape->AddPolygon(t, &uv, textures ? textures[row.face] : nullptr, row.collision);
    }
}

// Faces 0 to 5 lie at z = -1, z = +1, x = -1, x = +1, y = +1 and y = -1. Corner order decides
// which side a triangle is seen from, so corners and texture coordinates must be reordered
// together.
const FaceRow kBoxOutside[12] = {
    {{-1, -1, -1, 1, -1, -1, -1, 1, -1}, {0, 1, 1, 1, 0, 0}, 0, 1},
    {{1, -1, -1, 1, 1, -1, -1, 1, -1}, {1, 1, 1, 0, 0, 0}, 0, 1},
    {{-1, 1, 1, 1, -1, 1, -1, -1, 1}, {1, 0, 0, 1, 1, 1}, 1, 1},
    {{-1, 1, 1, 1, 1, 1, 1, -1, 1}, {1, 0, 0, 0, 0, 1}, 1, 1},
    {{-1, -1, 1, -1, -1, -1, -1, 1, 1}, {0, 1, 1, 1, 0, 0}, 2, 1},
    {{-1, -1, -1, -1, 1, -1, -1, 1, 1}, {1, 1, 1, 0, 0, 0}, 2, 1},
    {{1, 1, 1, 1, -1, -1, 1, -1, 1}, {1, 0, 0, 1, 1, 1}, 3, 1},
    {{1, 1, 1, 1, 1, -1, 1, -1, -1}, {1, 0, 0, 0, 0, 1}, 3, 1},
    {{-1, 1, -1, 1, 1, -1, -1, 1, 1}, {0, 1, 1, 1, 0, 0}, 4, 2},
    {{1, 1, -1, 1, 1, 1, -1, 1, 1}, {1, 1, 1, 0, 0, 0}, 4, 2},
    {{-1, -1, 1, 1, -1, -1, -1, -1, -1}, {1, 0, 0, 1, 1, 1}, 5, 1},
    {{-1, -1, 1, 1, -1, 1, 1, -1, -1}, {1, 0, 0, 0, 0, 1}, 5, 1},
};

// The same six planes in the same face order, with every triangle wound the other way so that the
// faces look into the box.
const FaceRow kBoxInside[12] = {
    {{1, -1, -1, -1, -1, -1, 1, 1, -1}, {0, 1, 1, 1, 0, 0}, 0, 1},
    {{-1, -1, -1, -1, 1, -1, 1, 1, -1}, {1, 1, 1, 0, 0, 0}, 0, 1},
    {{1, 1, 1, -1, -1, 1, 1, -1, 1}, {1, 0, 0, 1, 1, 1}, 1, 1},
    {{1, 1, 1, -1, 1, 1, -1, -1, 1}, {1, 0, 0, 0, 0, 1}, 1, 1},
    {{-1, -1, -1, -1, -1, 1, -1, 1, -1}, {0, 1, 1, 1, 0, 0}, 2, 1},
    {{-1, -1, 1, -1, 1, 1, -1, 1, -1}, {1, 1, 1, 0, 0, 0}, 2, 1},
    {{1, 1, -1, 1, -1, 1, 1, -1, -1}, {1, 0, 0, 1, 1, 1}, 3, 1},
    {{1, 1, -1, 1, 1, 1, 1, -1, 1}, {1, 0, 0, 0, 0, 1}, 3, 1},
    {{-1, 1, 1, 1, 1, 1, -1, 1, -1}, {0, 1, 1, 1, 0, 0}, 4, 2},
    {{1, 1, -1, -1, 1, -1, 1, 1, 1}, {1, 0, 0, 0, 1, 1}, 4, 2},
    {{-1, -1, -1, 1, -1, -1, -1, -1, 1}, {0, 1, 1, 1, 0, 0}, 5, 1},
    {{1, -1, 1, -1, -1, 1, 1, -1, -1}, {1, 0, 0, 0, 1, 1}, 5, 1},
};

// y is a multiple of the full height (the base lies on y = 0).
const FaceRow kWedge[8] = {
    {{-1, 1, 1, 1, 0, 1, -1, 0, 1}, {1, 0, 0, 1, 1, 1}, 0, 1},
    {{-1, 1, 1, 1, 1, 1, 1, 0, 1}, {1, 0, 0, 0, 0, 1}, 0, 1},
    {{-1, 0, 1, -1, 0, -1, -1, 1, 1}, {0, 1, 1, 1, 0, 0}, 1, 1},
    {{1, 1, 1, 1, 0, -1, 1, 0, 1}, {1, 0, 0, 1, 1, 1}, 1, 1},
    {{-1, 0, -1, 1, 0, -1, -1, 1, 1}, {0, 1, 1, 1, 0, 0}, 2, 2},
    {{1, 0, -1, 1, 1, 1, -1, 1, 1}, {1, 1, 1, 0, 0, 0}, 2, 2},
    {{-1, 0, 1, 1, 0, -1, -1, 0, -1}, {1, 0, 0, 1, 1, 1}, 3, 1},
    {{-1, 0, 1, 1, 0, 1, 1, 0, -1}, {1, 0, 0, 0, 0, 1}, 3, 1},
};

}  // namespace

// Testing more alone first keeps the sum from wrapping on a huge request.
bool SDxShape::HasRoomFor(uint64_t more) const
{
    return more <= uint64_t(kMaxPolygons) && uint64_t(polys.GetCount()) + more <= uint64_t(kMaxPolygons);
}

// Keeps the shape-wide texture only while successive builders bring the same one. It has to run
// before the new polygons are added, since an empty shape is what lets the first texture in; after
// a mismatch the texture stays null while polygons remain.
void SDxShape::ApplyBuilderTexture(SDxTexture* builderTexture)
{
    if (polys.GetCount() == 0)
        texture = builderTexture;
    else if (texture != builderTexture)
        texture = nullptr;
}

// Puts back the caller's autoRebuild, which the builder switched off while adding. If it was off
// before, nothing is rebuilt here, so a caller can chain several builders and call Rebuild once
// itself.
void SDxShape::FinishBuild(uint8_t savedRebuild)
{
    autoRebuild = savedRebuild;
    if (autoRebuild)
        Rebuild();
}

// Lays the grid in the plane y = 0, centred on the origin, with rows running from +length/2
// towards -length/2. For width 10 and 5 columns a cell is 2 wide and the first column spans x = -5
// to -3.
bool SDxShape::CreateGridPolygons(SDxTexture* gridTexture, float width, float length, int columns, int rows,
                                  float u, float v)
{
    if (columns < 1 || rows < 1 || width < 0.0f || length < 0.0f)
        return false;
    // Widening before the multiplication matters: 65536 columns by 65536 rows would overflow an
    // int product and the cap would be tested against a wrong count.
    if (!HasRoomFor(uint64_t(columns) * uint64_t(rows) * 2))
        return false;
    ApplyBuilderTexture(gridTexture);
    uint8_t saved = autoRebuild;
    autoRebuild = 0;
    float cellWidth = width / float(columns), cellLength = length / float(rows);
    // u and v apply to each cell, not to the whole grid, so 1 and 1 show the full texture once per
    // cell.
    D3DXTRI2 first = {{D3DXVECTOR2(0, v), D3DXVECTOR2(u, v), D3DXVECTOR2(0, 0)}};
    D3DXTRI2 second = {{D3DXVECTOR2(u, v), D3DXVECTOR2(u, 0), D3DXVECTOR2(0, 0)}};
    for (int r = 0; r < rows; ++r) {
        float z0 = length / 2 - float(r) * cellLength;
        float z1 = z0 - cellLength;
        for (int n = 0; n < columns; ++n) {
            float x0 = -width / 2 + float(n) * cellWidth;
            float x1 = x0 + cellWidth;
            D3DXTRI3 a = {{D3DXVECTOR3(x0, 0, z1), D3DXVECTOR3(x1, 0, z1), D3DXVECTOR3(x0, 0, z0)}};
            D3DXTRI3 b = {{D3DXVECTOR3(x1, 0, z1), D3DXVECTOR3(x1, 0, z0), D3DXVECTOR3(x0, 0, z0)}};
            AddPolygon(a, &first, gridTexture, DXCOLLISION_PLATFORM);
            AddPolygon(b, &second, gridTexture, DXCOLLISION_PLATFORM);
        }
    }
    FinishBuild(saved);
    return true;
}

// Adds two triangles per step between an inner and an outer ellipse at height y. The calling
// builder must already have checked the cap, set the shape texture and switched autoRebuild off.
// An inner size of 0 gives a disc: the inner points meet in the centre and every second triangle
// has no area.
void SDxShape::AddRing(SDxTexture* ringTexture, float outerWidth, float outerDepth, float innerWidth,
                       float innerDepth, float perimeter, int faceCount, bool toUp, float y)
{
    // A ring without an outer size has no texture scale: its inner points
    // take the texture's centre.
    double kw = outerWidth > 0.0f ? (innerWidth / 2.0) / outerWidth * 0.25 : 0.0;
    double kd = outerDepth > 0.0f ? (innerDepth / 2.0) / outerDepth * 0.25 : 0.0;
    auto outer = [&](double a, D3DXVECTOR3* p, D3DXVECTOR2* uv) {
        // For a full circle, perimeter = 2 pi, this is 3 pi - a, so u runs against the cosine: at
        // a = 0 the point lies at x = +outerWidth/2 and gets u = 0, v = 0.5.
        double c = 2.0 * perimeter - 3.14159265358979 - a;
        *p = D3DXVECTOR3(float(outerWidth / 2.0 * std::cos(a)), y, float(outerDepth / 2.0 * std::sin(a)));
        *uv = D3DXVECTOR2(float(0.5 + 0.5 * std::cos(c)), float(0.5 + 0.5 * std::sin(c)));
    };
    auto inner = [&](double a, D3DXVECTOR3* p, D3DXVECTOR2* uv) {
        double c = 2.0 * perimeter - 3.14159265358979 - a;
        *p = D3DXVECTOR3(float(innerWidth / 2.0 * std::cos(a)), y, float(innerDepth / 2.0 * std::sin(a)));
        *uv = D3DXVECTOR2(float(0.5 + kw * std::cos(c)), float(0.5 + kd * std::sin(c)));
    };
    for (int i = 0; i < faceCount; ++i) {
        // A step's end angle comes from the same expression as the next step's start, so
        // neighbouring faces share identical corners and leave no gap.
        double a = double(perimeter) * i / faceCount, b = double(perimeter) * (i + 1) / faceCount;
        D3DXVECTOR3 ia, oa, ob, ib;
        D3DXVECTOR2 tia, toa, tob, tib;
        inner(a, &ia, &tia);
        outer(a, &oa, &toa);
        outer(b, &ob, &tob);
        inner(b, &ib, &tib);
        D3DXTRI3 first, second;
        D3DXTRI2 firstUv, secondUv;
        // Both cases hold the same triangles; swapping the last two corners turns the face over.
        // The texture coordinates are swapped alike, so each corner keeps its own.
        if (toUp) {
            first = {{ia, oa, ob}};
            firstUv = {{tia, toa, tob}};
            second = {{ob, ib, ia}};
            secondUv = {{tob, tib, tia}};
        } else {
            first = {{ia, ob, oa}};
            firstUv = {{tia, tob, toa}};
            second = {{ob, ia, ib}};
            secondUv = {{tob, tia, tib}};
        }
        AddPolygon(first, &firstUv, ringTexture, DXCOLLISION_PLATFORM);
        AddPolygon(second, &secondUv, ringTexture, DXCOLLISION_PLATFORM);
    }
}

bool SDxShape::CreateEllipsePolygons(SDxTexture* ringTexture, float outerWidth, float outerDepth, float innerWidth,
                                     float innerDepth, float perimeter, int faceCount, bool toUp)
{
    if (outerWidth < 0.0f || outerDepth < 0.0f || innerWidth < 0.0f || innerDepth < 0.0f || perimeter < 0.0f ||
        faceCount < 2)
        return false;
    if (!HasRoomFor(uint64_t(faceCount) * 2))
        return false;
    ApplyBuilderTexture(ringTexture);
    uint8_t saved = autoRebuild;
    autoRebuild = 0;
    AddRing(ringTexture, outerWidth, outerDepth, innerWidth, innerDepth, perimeter, faceCount, toUp, 0.0f);
    FinishBuild(saved);
    return true;
}

bool SDxShape::CreatePipePolygons(SDxTexture* pipeTexture, float width1, float depth1, float width2, float depth2,
                                  float height, float perimeter, bool inside, int faceCount, float uRepeat,
                                  float vTop, float vBottom, bool bottomCap, bool topCap, SDxTexture* bottomTexture,
                                  SDxTexture* topTexture)
{
    // A negative size is replaced by one already known, and the order matters because depth2 needs
    // the settled depth1. With width1 = 10 and the other sizes -1 the result is a straight round
    // pipe; a negative width1 itself is refused below.
    if (depth1 < 0.0f)
        depth1 = width1;
    if (width2 < 0.0f)
        width2 = width1;
    if (depth2 < 0.0f)
        depth2 = depth1;
    if (width1 < 0.0f || height < 0.0f || perimeter < 0.0f || faceCount < 2)
        return false;
    // The walls and each cap take two triangles per face, so 16 faces with both caps need room for
    // 96 polygons.
    uint64_t perPart = uint64_t(faceCount) * 2;
    if (!HasRoomFor(perPart * (1 + (bottomCap ? 1 : 0) + (topCap ? 1 : 0))))
        return false;
    ApplyBuilderTexture(pipeTexture);
    uint8_t saved = autoRebuild;
    autoRebuild = 0;
    float h = height / 2;
    for (int i = 0; i < faceCount; ++i) {
        double a = double(perimeter) * i / faceCount, b = double(perimeter) * (i + 1) / faceCount;
        float ua = uRepeat * float(i) / float(faceCount), ub = uRepeat * float(i + 1) / float(faceCount);
        D3DXVECTOR3 ba(float(width1 / 2.0 * std::cos(a)), -h, float(depth1 / 2.0 * std::sin(a)));
        D3DXVECTOR3 bb(float(width1 / 2.0 * std::cos(b)), -h, float(depth1 / 2.0 * std::sin(b)));
        D3DXVECTOR3 ta(float(width2 / 2.0 * std::cos(a)), h, float(depth2 / 2.0 * std::sin(a)));
        D3DXVECTOR3 tb(float(width2 / 2.0 * std::cos(b)), h, float(depth2 / 2.0 * std::sin(b)));
        D3DXTRI3 first = {{ba, bb, tb}};
        D3DXTRI2 firstUv = {{D3DXVECTOR2(ua, vBottom), D3DXVECTOR2(ub, vBottom), D3DXVECTOR2(ub, vTop)}};
        D3DXTRI3 second = {{tb, ta, ba}};
        D3DXTRI2 secondUv = {{D3DXVECTOR2(ub, vTop), D3DXVECTOR2(ua, vTop), D3DXVECTOR2(ua, vBottom)}};
        if (inside) {
            std::swap(first.p[1], first.p[2]);
            std::swap(firstUv.uv[1], firstUv.uv[2]);
            std::swap(second.p[1], second.p[2]);
            std::swap(secondUv.uv[1], secondUv.uv[2]);
        }
        AddPolygon(first, &firstUv, pipeTexture, DXCOLLISION_OBSTACLE);
        AddPolygon(second, &secondUv, pipeTexture, DXCOLLISION_OBSTACLE);
    }
    if (bottomCap) {
        SDxTexture* cap = bottomTexture ? bottomTexture : pipeTexture;
        // The walls are already in the shape, so a cap with a different texture sets the
        // shape-wide texture to null; the polygons are still added with their own.
        ApplyBuilderTexture(cap);
        // The caps face away from the pipe, bottom down and top up, unless inside is set, which
        // turns both towards the interior.
        AddRing(cap, width1, depth1, 0, 0, perimeter, faceCount, inside, -h);
    }
    if (topCap) {
        SDxTexture* cap = topTexture ? topTexture : pipeTexture;
        ApplyBuilderTexture(cap);
        AddRing(cap, width2, depth2, 0, 0, perimeter, faceCount, !inside, h);
    }
    FinishBuild(saved);
    return true;
}

bool SDxShape::CreateBoxPolygons(const D3DXVECTOR3& size, SDxTexture* const* textures, bool inside)
{
    if (!HasRoomFor(12))
        return false;
    ApplyBuilderTexture(nullptr);
    uint8_t saved = autoRebuild;
    autoRebuild = 0;
    AddFaceRows(this, inside ? kBoxInside : kBoxOutside, 12, size * 0.5f, textures);
    FinishBuild(saved);
    return true;
}

bool SDxShape::CreateWedgePolygons(const D3DXVECTOR3& size, SDxTexture* const* textures)
{
    if (!HasRoomFor(8))
        return false;
    ApplyBuilderTexture(nullptr);
    uint8_t saved = autoRebuild;
    autoRebuild = 0;
    // The wedge table has y from 0 to 1, so the height goes in whole while x and z are halved. A
    // size of (4, 3, 4) spans -2 to 2 in x and z and 0 to 3 in y.
    AddFaceRows(this, kWedge, 8, D3DXVECTOR3(size.x / 2, size.y, size.z / 2), textures);
    FinishBuild(saved);
    return true;
}

// Covers the opaque parts of the image with rectangles and answers the texture used, or null.
// Every failure returns before the shape changes.
SDxTexture* SDxShape::CreateImagePolygons(float width, float height, SImage* image, SDxTexture* imageTexture)
{
    if (!image)
        return nullptr;
    int w = image->GetWidth(), h = image->GetHeight();
    uint8_t* pixels = image->GetPixelBuffer();
    if (!pixels)
        return nullptr;
    SArray<RECT> rects;
    // Each rectangle becomes two triangles, hence half the remaining room is passed on. The
    // subtraction is unsigned and relies on the count not exceeding kMaxPolygons.
    size_t room = kMaxPolygons - size_t(polys.GetCount());
    bool found = FindOpaqueRectangles(rects, pixels, w, h, room / 2);
    delete[] pixels;
    if (!found || rects.GetCount() == 0)
        return nullptr;
    // Loaded only after rectangles were found, because the engine puts the texture on its list and
    // would keep it even if no polygon used it.
    if (!imageTexture)
        imageTexture = engine->LoadTextureFromImage(image);
    if (!imageTexture)
        return nullptr;
    ApplyBuilderTexture(imageTexture);
    uint8_t saved = autoRebuild;
    autoRebuild = 0;
    // Maps a pixel corner onto a rectangle centred on the origin. With w = 64 and width = 32, x =
    // 16 gives -8 and u = 0.25. Pixel y grows upwards in the shape, so y = 0 is the bottom edge
    // and takes v = 1.
    auto corner = [&](int x, int y, D3DXVECTOR3* p, D3DXVECTOR2* uv) {
        *p = D3DXVECTOR3(float(x) * width / float(w) - width / 2, float(y) * height / float(h) - height / 2, 0);
        *uv = D3DXVECTOR2(float(x) / float(w), 1.0f - float(y) / float(h));
    };
    for (int i = 0; i < rects.GetCount(); ++i) {
        const RECT& r = rects.Get(i);
        D3DXTRI3 a, b;
        D3DXTRI2 au, bu;
        corner(r.left, r.top, &a.p[0], &au.uv[0]);
        corner(r.right, r.top, &a.p[1], &au.uv[1]);
        corner(r.left, r.bottom, &a.p[2], &au.uv[2]);
        corner(r.right, r.top, &b.p[0], &bu.uv[0]);
        corner(r.right, r.bottom, &b.p[1], &bu.uv[1]);
        corner(r.left, r.bottom, &b.p[2], &bu.uv[2]);
        AddPolygon(a, &au, imageTexture, DXCOLLISION_OBSTACLE);
        AddPolygon(b, &bu, imageTexture, DXCOLLISION_OBSTACLE);
    }
    FinishBuild(saved);
    return imageTexture;
}
