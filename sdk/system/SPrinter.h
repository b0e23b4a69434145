// SPrinter: one print job on a printer the user picks, printing a text
// stream with word wrap, a picture or the content of a rich edit control,
// page by page. Lengths given to it are millimetres; device positions are
// printer pixels from the printable area's origin.
#pragma once

#include <windows.h>

#include "SString.h"

class SFile;
class SImage;
class SWnd;
class SPrintDevice;

// A rectangle of the page in millimetres or printer pixels.
struct SPrintArea {
    double left, top, right, bottom;
};

class SPrinter {
public:
    static const int kMaxRichEditPages = 1000;

    SPrinter();
    virtual ~SPrinter();

    // The window that owns the print dialog, disabled while a job is open.
    void SetOwner(HWND window) { m_owner = window; }
    // The font of printed text (points).
    void SetFont(const char* face, int size);
    const SString& GetFace() const { return m_face; }
    int GetSize() const { return m_size; }
    COLORREF GetTextColor() const { return m_textColor; }

    // Back to the defaults: font, margins and colour; an open job is aborted.
    void Reset();
    // Asks for the printer and starts a document on it. A job still open is
    // aborted first.
    bool OpenJob();
    bool EndJob();
    bool IsJobOpen() const { return m_dc != nullptr; }

    // Each opens its own job and leaves it open on success; on failure the
    // job is aborted.
    bool PrintTextFile(SFile* text);
    bool PrintImage(SImage* image, double x, double y, double w, double h, int xSrc, int ySrc,
                    int wSrc, int hSrc);
    bool PrintRichEdit(SWnd* richEdit);

    // The text area of the open job, in millimetres and in printer pixels.
    SPrintArea GetTextAreaMm() const;
    RECT GetTextArea() const;
    double GetPixelsPerMmX() const { return m_pxPerMmX; }
    double GetPixelsPerMmY() const { return m_pxPerMmY; }
    int GetLogPixelsY() const { return m_logPixelsY; }
    // The context the current page is drawn on.
    HDC GetPageDc() const { return m_pageDc; }

private:
    SPrinter(const SPrinter&) = delete;
    SPrinter& operator=(const SPrinter&) = delete;

    bool ReadCaps();
    bool StartPage();
    bool EndPage();
    // Ends the document without printing it and releases the job.
    void AbortJob();
    void CloseJob();
    // Prints the lines of one page; false when nothing could be placed.
    bool PrintTextPage(SFile* text);
    bool PrintRichPages(HWND control, int length);

    HWND m_owner;
    SPrintDevice* m_device;
    SString m_defaultFace;
    int m_defaultSize;
    SString m_face;
    int m_size;
    COLORREF m_textColor;
    double m_margins[4];
    HDC m_dc;
    HDC m_pageDc;
    int m_horzRes, m_vertRes, m_horzSize, m_vertSize;
    int m_physicalWidth, m_physicalHeight, m_offsetX, m_offsetY;
    int m_logPixelsX, m_logPixelsY;
    double m_pxPerMmX, m_pxPerMmY;
};
