// The script classes "Rectangle" (32-bit integer edges, arithmetic wrapping
// as the processor's) and "Rectangle2D" (double origin and extent).
#pragma once

#include <stdint.h>

#include "PValueClass.h"

const ClassTypeCode TYPE_RECTANGLE = 0x02524331;    // RC1
const ClassTypeCode TYPE_RECTANGLE2D = 0x02524332;  // RC2

struct RectEdges {
    int32_t left, top, right, bottom;
};

struct RectExtent {
    double x, y, width, height;
};

class PObjRectangle : public PValueClass<PObjRectangle> {
public:
    explicit PObjRectangle(PObjectDefinition* definition)
        : PValueClass(definition), m_rect{0, 0, 0, 0}
    {
    }

    // Hands out the stored edges themselves, so a write through the reference changes the object,
    // and the reference must not outlive it.
    RectEdges& Rect() { return m_rect; }

private:
    RectEdges m_rect;
};

class PObjRectangle2D : public PValueClass<PObjRectangle2D> {
public:
    explicit PObjRectangle2D(PObjectDefinition* definition)
        : PValueClass(definition), m_rect{0, 0, 0, 0}
    {
    }

    RectExtent& Rect() { return m_rect; }

private:
    RectExtent m_rect;
};

// Says that both tables are specialised elsewhere. The declarations have to come before a use of
// kTable that would otherwise instantiate the generic member.
template <>
const PValueClass<PObjRectangle>::Table PValueClass<PObjRectangle>::kTable;
template <>
const PValueClass<PObjRectangle2D>::Table PValueClass<PObjRectangle2D>::kTable;
