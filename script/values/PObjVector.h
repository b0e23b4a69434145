// The script classes "Vector2D" and "Vector3D": floating-point points and
// vectors in the plane and in space. Their members that change the vector
// answer the object itself, so that calls chain.
#pragma once

#include "PValueClass.h"
#include "SMath.h"

const ClassTypeCode TYPE_VECTOR2D = 0x02564532;  // VE2
const ClassTypeCode TYPE_VECTOR3D = 0x02564533;  // VE3

class PObjVector2D : public PValueClass<PObjVector2D> {
public:
    explicit PObjVector2D(PObjectDefinition* definition) : PValueClass(definition), m_point{0, 0} {}

    SPoint2D& Point() { return m_point; }
    const SPoint2D& Point() const { return m_point; }
    void Set(double x, double y) { m_point = SPoint2D{x, y}; }

private:
    SPoint2D m_point;
};

class PObjVector3D : public PValueClass<PObjVector3D> {
public:
    explicit PObjVector3D(PObjectDefinition* definition)
        : PValueClass(definition), m_point{0, 0, 0}
    {
    }

    SPoint3D& Point() { return m_point; }
    const SPoint3D& Point() const { return m_point; }
    void Set(double x, double y, double z) { m_point = SPoint3D{x, y, z}; }

    // For the Direct3D classes: single-precision vectors and the sum.
    void ToFloats(float* xyz) const;
    void SetFloats(const float* xyz);
    void Add(const PObjVector3D& other);

private:
    SPoint3D m_point;
};

template <>
const PValueClass<PObjVector2D>::Table PValueClass<PObjVector2D>::kTable;
template <>
const PValueClass<PObjVector3D>::Table PValueClass<PObjVector3D>::kTable;
