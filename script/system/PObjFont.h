// The script class "Font": one GDI font from a face name, a size in points
// or pixels and style flags. Windows of the thread that show the font move
// to its replacement (or to the default font) before it is deleted.
#pragma once

#include <windows.h>

#include "PValueClass.h"
#include "SString.h"

class PObjFont : public PValueClass<PObjFont> {
public:
    explicit PObjFont(PObjectDefinition* definition);
    ~PObjFont() override;
    bool Release() override;

    static void DefineConstants(PObjectDefinition* definition);

    HFONT GetHandle() const { return m_font; }
    const SString& GetName() const { return m_name; }
    int GetPixel() const { return m_pixel; }
    double GetPoint() const { return m_point; }
    int GetStyle() const { return m_style; }

    // Makes the font and on success stores every value given; false when it
    // is the font there already or GDI refuses it.
    bool Create(const char* name, double size, int style, bool unitPixel);
    // Remakes the font with one value changed; nothing before Create.
    bool ChangeName(const char* name);
    bool ChangeStyle(int style);
    bool ChangePixel(int size);
    bool ChangePoint(double size);
    void Reset();

private:
    bool IsSame(const char* name, double size, int style, bool unitPixel) const;
    // Makes the font and gives it to the windows; the caller stores values.
    bool Make(const char* name, double size, int style, bool unitPixel, int* height);
    // The new handle replaces the old one in every window that shows it.
    void Replace(HFONT font);

    HFONT m_font;
    SString m_name;
    int m_pixel;
    double m_point;
    int m_style;
    bool m_unitPixel;
};

template <>
const PValueClass<PObjFont>::Table PValueClass<PObjFont>::kTable;
