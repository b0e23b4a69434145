/*
 * Holds a dialog's control windows and their fonts in two arrays that share one index, and turns
 * the font fields of a record into a GDI font. AddControl fills both arrays, the finders walk the
 * first in the order of adding, and the destructor releases windows, fonts and icon in that order.
 */
#include "SBuiltDialog.h"

#include <cmath>

SBuiltDialog::~SBuiltDialog()
{
    // Child windows go before their fonts.
    controls.DeleteAll();
    for (int i = 0; i < fonts.GetCount(); ++i) {
        if (fonts.Get(i))
            DeleteObject(fonts.Get(i));
    }
    Destroy();
    if (icon)
        DestroyIcon(icon);
}

void SBuiltDialog::SetIcon(HICON handle)
{
    if (icon)
        DestroyIcon(icon);
    icon = handle;
    SendMessage(WM_SETICON, ICON_BIG, LPARAM(handle));
    SendMessage(WM_SETICON, ICON_SMALL, LPARAM(handle));
}

bool SBuiltDialog::AddControl(const SDialogEditor::_SCtrl* record, SWnd* window)
{
    if (!record || !window)
        return false;
    // Null when the record names no face. It is still added below, so that the fonts stay level
    // with the controls.
    HFONT font = CreateRecordFont(record);
    if (font)
        window->SetFont(font, false);
    controls.Add(window);
    fonts.Add(font);
    return true;
}

SWnd* SBuiltDialog::FindControl(int id) const
{
    for (int i = 0; i < controls.GetCount(); ++i) {
        if (controls.Get(i)->GetIdentifier() == id)
            return controls.Get(i);
    }
    return nullptr;
}

SWnd* SBuiltDialog::FindControlByName(const char* name) const
{
    for (int i = 0; i < controls.GetCount(); ++i) {
        if (controls.Get(i)->GetName() == name)
            return controls.Get(i);
    }
    return nullptr;
}

int FontHeightForPoints(int points)
{
    HDC screen = GetDC(nullptr);
    int perInch = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // At 96 dots per inch 10 points give -13.33; the floor is -14, the difference 0.67, so the
    // result is -13. Exactly -13.5 also becomes -13.
    double exact = -(double(points) * perInch) / 72.0;
    double whole = std::floor(exact);
    return int(exact - whole >= 0.5 ? whole + 1 : whole);
}

HFONT CreateRecordFont(const SDialogEditor::_SCtrl* record)
{
    if (!record || record->FontName.IsEmpty())
        return nullptr;
    uint32_t s = record->FontStyle;
    return CreateFontA(FontHeightForPoints(record->FontSize), 0, 0, 0, (s & 1) ? FW_BOLD : 0, (s & 2) != 0,
                       (s & 4) != 0, (s & 8) != 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       DEFAULT_QUALITY, DEFAULT_PITCH, record->FontName.GetBuffer());
}
