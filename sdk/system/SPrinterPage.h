// SPrinterPage: the layout cursor of one printed page of an SPrinter job,
// where the next line of text starts.
#pragma once

#include <windows.h>

#include "SString.h"

class SPrinter;

class SPrinterPage {
public:
    explicit SPrinterPage(SPrinter* printer);
    virtual ~SPrinterPage() {}

    // The whole text at a point given in millimetres.
    void DrawText(const char* text, double xMm, double yMm);
    // Lays out one line with word wrap from the page's position; answers how
    // many characters of the line as given were placed (a tab counts once),
    // 0 when none fitted on the rest of the page.
    int PrintLine(const char* line);
    int GetX() const { return m_x; }
    int GetY() const { return m_y; }

private:
    int LayOut(const SString& text, HDC dc, const RECT& area);
    void NewLine(const RECT& area, int lineHeight);

    SPrinter* m_printer;
    int m_x;
    int m_y;
};
