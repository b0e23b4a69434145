// The script class "Image": one picture over the SDK's SImage, loaded,
// created, edited pixel by pixel, saved, and given to the classes that draw
// or show pictures.
#pragma once

#include <vector>

#include "PValueClass.h"
#include "SImage.h"

class PObjPaint;

class PObjImage : public PValueClass<PObjImage> {
public:
    explicit PObjImage(PObjectDefinition* definition) : PValueClass(definition) {}
    ~PObjImage() override;

    static void DefineConstants(PObjectDefinition* definition);

    SImage& GetImage() { return m_image; }
    Gdiplus::Bitmap* GetBitmap() const { return m_image.GetBitmap(); }
    bool HasImage() const { return m_image.HasImage(); }

    // A Paint that draws on the bitmap is told before the bitmap is replaced
    // or freed, so that it never draws on a freed one.
    void AddPaint(PObjPaint* paint);
    void RemovePaint(PObjPaint* paint);
    // Every member (and every other class) that replaces, frees or reshapes
    // the bitmap calls this first.
    void DetachPaints();

private:
    SImage m_image;
    std::vector<PObjPaint*> m_paints;
};

template <>
const PValueClass<PObjImage>::Table PValueClass<PObjImage>::kTable;
