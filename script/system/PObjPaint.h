// The script class "Paint": draws lines, shapes, edges, text, pixels and
// pictures on a device context or on an Image, over the SDK's SPaint.
#pragma once

#include "PValueClass.h"
#include "SPaint.h"

class PObjImage;

class PObjPaint : public PValueClass<PObjPaint> {
public:
    explicit PObjPaint(PObjectDefinition* definition) : PValueClass(definition), m_image(nullptr) {}
    ~PObjPaint() override;

    static void DefineConstants(PObjectDefinition* definition);

    SPaint& Surface() { return m_paint; }
    bool AttachImage(PObjImage* image);
    bool AttachHDC(HDC dc);
    void Detach();
    // The Image is about to replace or free its bitmap: drawing stops.
    void LoseImage(PObjImage* image);

private:
    SPaint m_paint;
    PObjImage* m_image;
};

template <>
const PValueClass<PObjPaint>::Table PValueClass<PObjPaint>::kTable;
