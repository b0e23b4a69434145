// The script class "Color": one colour kept in RGB, ARGB or YUV form, with
// the conversions that every class taking a colour goes through.
#pragma once

#include <stdint.h>

#include "PValueClass.h"

class PObjColor : public PValueClass<PObjColor> {
public:
    enum Format { RGB = 0, ARGB = 1, YUV = 2 };

    explicit PObjColor(PObjectDefinition* definition);

    static void DefineConstants(PObjectDefinition* definition);

    // For the classes that take or return a "Color": a Win32 colour value
    // (red in the low byte), an ARGB value (0xAARRGGBB), and the setters of
    // the members ToRGB and ToARGB.
    uint32_t ToColorRef() const;
    uint32_t ToARGB() const;
    void SetColorRef(uint32_t colorRef);
    void SetColor(int alpha, int red, int green, int blue);

    // The members' building blocks; components are bytes.
    int GetFormat() const { return m_format; }
    void ResetFormat(int format);
    void CopyFrom(const PObjColor& other);
    int Alpha() const;
    void SetAlpha(int alpha);
    // Component c of RGB (0 red, 1 green, 2 blue) or of YUV (0 Y, 1 U, 2 V),
    // converted when the colour is kept in the other space.
    int GetRgb(int c) const;
    int GetYuv(int c) const;
    void SetRgbComponent(int c, int value);
    void SetYuvComponent(int c, int value);
    void SetRgb(int red, int green, int blue);
    void SetYuv(int y, int u, int v);
    uint32_t GetPackedYuv() const;

private:
    bool IsKnownFormat() const { return m_format >= RGB && m_format <= YUV; }

    int m_format;
    uint8_t m_alpha;
    uint8_t m_rgb[3];
    uint8_t m_yuv[3];
};

template <>
const PValueClass<PObjColor>::Table PValueClass<PObjColor>::kTable;
