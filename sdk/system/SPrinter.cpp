/*
 * Runs a print job through the device that GetPrintDevice answers. OpenJob picks the printer,
 * starts the document and reads the measures from which the factors between millimetres and pixels
 * come; the printing methods then draw between StartPage and EndPage. A job they leave open needs
 * EndJob, because the next OpenJob, Reset or the destructor aborts it. A non-null m_dc marks an
 * open job and a non-null m_pageDc an open page, and both ways of ending a job meet in CloseJob.
 */
#include "SPrinter.h"

#include <objidl.h>
#include <gdiplus.h>
#include <richedit.h>

#include "SFile.h"
#include "SImage.h"
#include "SPrintDevice.h"
#include "SPrinterPage.h"
#include "SWnd.h"

namespace {

const double kDefaultMargin = 25.0;
const int kTwipsPerInch = 1440;

double AtLeastZero(double value)
{
    return value < 0.0 ? 0.0 : value;
}

}  // namespace

SPrinter::SPrinter()
    : m_owner(nullptr), m_device(nullptr), m_defaultFace("arial"), m_defaultSize(11),
      m_size(11), m_textColor(0), m_dc(nullptr), m_pageDc(nullptr), m_horzRes(0), m_vertRes(0),
      m_horzSize(0), m_vertSize(0), m_physicalWidth(0), m_physicalHeight(0), m_offsetX(0),
      m_offsetY(0), m_logPixelsX(0), m_logPixelsY(0), m_pxPerMmX(0.0), m_pxPerMmY(0.0)
{
    // Reset calls AbortJob, which tests m_dc, so the list above must have nulled it. Reset then
    // fills the margins, which the list leaves out.
    Reset();
}

SPrinter::~SPrinter()
{
    AbortJob();
}

void SPrinter::SetFont(const char* face, int size)
{
    // Face and size fall back to their defaults separately: a null face with size 14 gives arial
    // at 14 points.
    m_face = face && *face ? face : m_defaultFace.GetBuffer();
    m_size = size > 0 ? size : m_defaultSize;
}

void SPrinter::Reset()
{
    AbortJob();
    m_face = m_defaultFace;
    m_size = m_defaultSize;
    m_textColor = 0;
    // The margins are in millimetres, in the order left, top, right, bottom.
    for (double& margin : m_margins)
        margin = kDefaultMargin;
}

bool SPrinter::OpenJob()
{
    AbortJob();
    // The device is fetched once per job, so that a later SetPrintDevice cannot send this job's
    // context to a device that did not make it.
    m_device = GetPrintDevice();
    HDC dc = m_device->OpenPrinter(m_owner);
    if (!dc)
        return false;
    if (!m_device->StartDocument(dc, "MIVOKA")) {
        m_device->CloseDc(dc);
        return false;
    }
    // AbortJob does nothing until m_dc is set, which is why the failure above closes the context
    // by hand and the one below need not.
    m_dc = dc;
    if (!ReadCaps()) {
        AbortJob();
        return false;
    }
    if (m_owner)
        EnableWindow(m_owner, FALSE);
    return true;
}

// A device that reports no size or resolution cannot be laid out on.
bool SPrinter::ReadCaps()
{
    m_horzRes = m_device->GetCaps(m_dc, HORZRES);
    m_vertRes = m_device->GetCaps(m_dc, VERTRES);
    m_horzSize = m_device->GetCaps(m_dc, HORZSIZE);
    m_vertSize = m_device->GetCaps(m_dc, VERTSIZE);
    m_physicalWidth = m_device->GetCaps(m_dc, PHYSICALWIDTH);
    m_physicalHeight = m_device->GetCaps(m_dc, PHYSICALHEIGHT);
    m_offsetX = m_device->GetCaps(m_dc, PHYSICALOFFSETX);
    m_offsetY = m_device->GetCaps(m_dc, PHYSICALOFFSETY);
    m_logPixelsX = m_device->GetCaps(m_dc, LOGPIXELSX);
    m_logPixelsY = m_device->GetCaps(m_dc, LOGPIXELSY);
    if (m_horzRes <= 0 || m_vertRes <= 0 || m_horzSize <= 0 || m_vertSize <= 0)
        return false;
    if (m_logPixelsX <= 0 || m_logPixelsY <= 0)
        return false;
    // Printable pixels over printable millimetres: 4800 pixels across 200 mm give 24 pixels per
    // mm.
    m_pxPerMmX = (double)m_horzRes / m_horzSize;
    m_pxPerMmY = (double)m_vertRes / m_vertSize;
    return true;
}

bool SPrinter::EndJob()
{
    if (!m_dc)
        return false;
    if (m_pageDc)
        EndPage();
    // The result is kept while CloseJob runs, so the context is released and the owner enabled
    // again even when the document fails to end.
    bool done = m_device->EndDocument(m_dc);
    CloseJob();
    return done;
}

void SPrinter::AbortJob()
{
    if (!m_dc)
        return;
    if (m_pageDc)
        EndPage();
    m_device->AbortDocument(m_dc);
    CloseJob();
}

void SPrinter::CloseJob()
{
    m_device->CloseDc(m_dc);
    m_dc = nullptr;
    m_pageDc = nullptr;
    if (m_owner)
        EnableWindow(m_owner, TRUE);
}

bool SPrinter::StartPage()
{
    m_pageDc = m_device->StartPage(m_dc);
    return m_pageDc != nullptr;
}

bool SPrinter::EndPage()
{
    bool done = m_device->EndPage(m_dc, m_pageDc);
    // Cleared even after a failure, so that the AbortJob that follows does not end the same page
    // twice.
    m_pageDc = nullptr;
    return done;
}

// A margin that falls inside an unprintable band puts the text at the edge
// of the printable area, never further in.
SPrintArea SPrinter::GetTextAreaMm() const
{
    SPrintArea area = {0.0, 0.0, 0.0, 0.0};
    // The factors are zero until a job has read its printer's measures; an empty area is answered
    // instead of dividing by them.
    if (m_pxPerMmX <= 0.0 || m_pxPerMmY <= 0.0)
        return area;
    double paperWidth = m_physicalWidth / m_pxPerMmX;
    double paperHeight = m_physicalHeight / m_pxPerMmY;
    double offsetX = m_offsetX / m_pxPerMmX;
    double offsetY = m_offsetY / m_pxPerMmY;
    double printWidth = m_horzRes / m_pxPerMmX;
    double printHeight = m_vertRes / m_pxPerMmY;
    // The unprintable band on the far side is what the offset and the printable width leave of the
    // paper. With 210 mm paper, an offset of 5 and 200 printable, it is 5; margins of 25 then give
    // left 20 and right 180.
    double rightBand = paperWidth - offsetX - printWidth;
    double bottomBand = paperHeight - offsetY - printHeight;
    area.left = AtLeastZero(m_margins[0] - offsetX);
    area.top = AtLeastZero(m_margins[1] - offsetY);
    area.right = printWidth - AtLeastZero(m_margins[2] - rightBand);
    area.bottom = printHeight - AtLeastZero(m_margins[3] - bottomBand);
    return area;
}

RECT SPrinter::GetTextArea() const
{
    SPrintArea mm = GetTextAreaMm();
    RECT area = {(LONG)(mm.left * m_pxPerMmX), (LONG)(mm.top * m_pxPerMmY),
                 (LONG)(mm.right * m_pxPerMmX), (LONG)(mm.bottom * m_pxPerMmY)};
    return area;
}

bool SPrinter::PrintTextFile(SFile* text)
{
    if (!text || text->IsEnd())
        return false;
    if (!OpenJob())
        return false;
    while (!text->IsEnd()) {
        if (!StartPage()) {
            AbortJob();
            return false;
        }
        // PrintTextPage leaves the stream at the first character not printed, where the next page
        // goes on. The page is ended before either result is tested.
        bool placed = PrintTextPage(text);
        bool ended = EndPage();
        if (!placed || !ended) {
            AbortJob();
            return false;
        }
    }
    return true;
}

// A line that does not fit, empty ones included, starts the next page where
// it stopped. A page that takes nothing at all would repeat for ever.
bool SPrinter::PrintTextPage(SFile* text)
{
    SPrinterPage page(this);
    bool placed = false;
    while (!text->IsEnd()) {
        int start = text->GetPosition();
        SString line = text->ReadLine();
        int printed = page.PrintLine(line.GetBuffer());
        if (printed > 0)
            placed = true;
        // PrintLine answers 1 for an empty line it has placed. With 0 wanted here, an empty line
        // that found no room would be lost at the page break.
        int wanted = line.GetLength() > 0 ? line.GetLength() : 1;
        if (printed < wanted) {
            // Each character of the line counts as one byte of the stream: a line that began at
            // 500 and had 30 characters placed resumes at 530.
            text->Seek(start + printed);
            break;
        }
    }
    return placed;
}

bool SPrinter::PrintImage(SImage* image, double x, double y, double w, double h, int xSrc,
                          int ySrc, int wSrc, int hSrc)
{
    if (!image || !image->HasImage())
        return false;
    if (!OpenJob())
        return false;
    // Must follow OpenJob, which reads the measures of the printer just chosen.
    SPrintArea mm = GetTextAreaMm();
    // A width of -1 reaches from x to the right edge of the text area: with 160 mm of text width
    // and x at 10 it becomes 150. The height works alike.
    if (w == -1)
        w = mm.right - mm.left - x;
    if (h == -1)
        h = mm.bottom - mm.top - y;
    if (wSrc == -1)
        wSrc = image->GetWidth();
    if (hSrc == -1)
        hSrc = image->GetHeight();
    if (!StartPage()) {
        AbortJob();
        return false;
    }
    RECT area = GetTextArea();
    // The x and y given count from the corner of the text area, not from that of the paper.
    int left = (int)(x * m_pxPerMmX) + area.left;
    int top = (int)(y * m_pxPerMmY) + area.top;
    int width = (int)(w * m_pxPerMmX);
    int height = (int)(h * m_pxPerMmY);
    // Only the target rectangle shrinks while the source stays whole, so a picture that is too
    // wide is squeezed to fit, not cropped.
    if (left + width > area.right)
        width = area.right - left;
    if (top + height > area.bottom)
        height = area.bottom - top;
    Gdiplus::Status status;
    {
        // The block destroys the Graphics object before EndPage, so that it no longer holds the
        // page's context when the page closes.
        Gdiplus::Graphics graphics(m_pageDc);
        // On a printer GDI+ does not count in pixels by default, and the rectangle below is in
        // pixels.
        graphics.SetPageUnit(Gdiplus::UnitPixel);
        status = graphics.DrawImage(image->GetBitmap(), Gdiplus::Rect(left, top, width, height),
                                    xSrc, ySrc, wSrc, hSrc, Gdiplus::UnitPixel);
    }
    bool ended = EndPage();
    if (status != Gdiplus::Ok || !ended) {
        AbortJob();
        return false;
    }
    return true;
}

bool SPrinter::PrintRichEdit(SWnd* richEdit)
{
    HWND control = richEdit ? richEdit->GetHandle() : nullptr;
    if (!control || !IsWindow(control))
        return false;
    if (!OpenJob())
        return false;
    GETTEXTLENGTHEX query = {GTL_PRECISE | GTL_NUMCHARS, CP_ACP};
    int length = (int)SendMessageA(control, EM_GETTEXTLENGTHEX, (WPARAM)&query, 0);
    // An empty control counts as success without a page being started.
    bool done = length <= 0 || PrintRichPages(control, length);
    // Releases the formatting the control cached for the printer.
    SendMessageA(control, EM_FORMATRANGE, 0, 0);
    if (!done) {
        AbortJob();
        return false;
    }
    return true;
}

// Each page formats and draws the next part of the text into the page less
// the margins (twips). A page that takes no character would be printed
// blank for ever: the job ends there with false.
bool SPrinter::PrintRichPages(HWND control, int length)
{
    // Printer pixels become twips through the resolution: 4960 pixels at 600 per inch give 11904.
    int paperWidth = MulDiv(m_physicalWidth, kTwipsPerInch, m_logPixelsX);
    int paperHeight = MulDiv(m_physicalHeight, kTwipsPerInch, m_logPixelsY);
    RECT page;
    page.left = MulDiv((int)(m_margins[0] * m_pxPerMmX), kTwipsPerInch, m_logPixelsX);
    page.top = MulDiv((int)(m_margins[1] * m_pxPerMmY), kTwipsPerInch, m_logPixelsY);
    page.right = paperWidth - MulDiv((int)(m_margins[2] * m_pxPerMmX), kTwipsPerInch, m_logPixelsX);
    page.bottom = paperHeight - MulDiv((int)(m_margins[3] * m_pxPerMmY), kTwipsPerInch, m_logPixelsY);
    int reached = 0;
    // The text position drives the loop: reached is the first character not yet printed, and
    // kMaxRichEditPages bounds the number of pages.
    for (int pages = 0; pages < kMaxRichEditPages && reached < length; ++pages) {
        if (!StartPage())
            return false;
        FORMATRANGE range;
        ZeroMemory(&range, sizeof range);
        range.hdc = m_pageDc;
        // Lines are broken for the job's own device, even when a replacement device draws the page
        // on another context.
        range.hdcTarget = m_dc;
        range.rc = page;
        range.rcPage = page;
        range.chrg.cpMin = reached;
        // -1 asks for everything up to the end of the text; the control answers the index of the
        // first character that did not fit.
        range.chrg.cpMax = -1;
        int next = (int)SendMessageA(control, EM_FORMATRANGE, TRUE, (LPARAM)&range);
        if (!EndPage())
            return false;
        if (next <= reached)
            return false;
        reached = next;
    }
    return true;
}
