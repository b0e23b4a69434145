// The script classes "Triangle2D" and "Triangle3D": three vertices in the
// plane or in space; the plane triangle computes angles, lengths, area,
// centroid, altitudes and point tests, and moves, mirrors, rotates and grows.
#pragma once

#include "PValueClass.h"
#include "SMath.h"

const ClassTypeCode TYPE_TRIANGLE2D = 0x02545232;  // TR2
const ClassTypeCode TYPE_TRIANGLE3D = 0x02545233;  // TR3

class PObjTriangle2D : public PValueClass<PObjTriangle2D> {
public:
    explicit PObjTriangle2D(PObjectDefinition* definition);

    SPoint2D* Points() { return m_points; }
    SPoint2D Centroid() const;
    // The length of the side opposite vertex i.
    double Length(int i) const;
    // The interior angle at vertex i; 0 for an index outside 0..2.
    double Angle(int i) const;
    // The foot of the altitude from vertex i; false when there is none.
    bool PerpendicularFoot(int i, SPoint2D* foot) const;
    // For the Direct3D classes: x, y of each vertex in vertex order.
    void ToFloats(float* six) const;

private:
    SPoint2D m_points[3];
};

class PObjTriangle3D : public PValueClass<PObjTriangle3D> {
public:
    explicit PObjTriangle3D(PObjectDefinition* definition);

    SPoint3D* Points() { return m_points; }
    const SPoint3D* Points() const { return m_points; }
    // For the Direct3D classes: x, y, z of each vertex in vertex order.
    void ToFloats(float* nine) const;

private:
    SPoint3D m_points[3];
};

template <>
const PValueClass<PObjTriangle2D>::Table PValueClass<PObjTriangle2D>::kTable;
template <>
const PValueClass<PObjTriangle3D>::Table PValueClass<PObjTriangle3D>::kTable;
