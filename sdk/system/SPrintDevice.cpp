/*
 * Forwards the steps of a print job to the print dialog and GDI, turning their positive-on-success
 * results into a bool or a handle. The device keeps no state of its own: the context that
 * OpenPrinter answers belongs to the caller, who passes it to the later calls and at last to
 * CloseDc.
 */
#include "SPrintDevice.h"

#include <commdlg.h>
#include <winspool.h>

namespace {

SPrintDevice g_realDevice;
// Null stands for g_realDevice. The device is not owned here, so whoever sets one keeps it alive
// while it is in place.
SPrintDevice* g_device = nullptr;

// Without any printer the print dialog only asks the user to install one,
// a modal box that a job must not wait on.
bool HasDefaultPrinter()
{
    DWORD size = 0;
    // Without a buffer the call normally fails and reports the size it needs; that error is the
    // proof that a default printer has a name.
    if (GetDefaultPrinterA(nullptr, &size))
        return true;
    return GetLastError() == ERROR_INSUFFICIENT_BUFFER && size > 0;
}

}  // namespace

HDC SPrintDevice::OpenPrinter(HWND owner)
{
    if (!HasDefaultPrinter())
        return nullptr;
    PRINTDLGA dialog;
    ZeroMemory(&dialog, sizeof dialog);
    // The 64-bit record's own size: the dialog refuses any other at once.
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION | PD_USEDEVMODECOPIESANDCOLLATE;
    dialog.nFromPage = 0xFFFF;
    dialog.nToPage = 0xFFFF;
    dialog.nMinPage = 1;
    dialog.nMaxPage = 0xFFFF;
    dialog.nCopies = 1;
    BOOL chosen = PrintDlgA(&dialog);
    // The dialog allocates both blocks for its caller. Only the context is kept, so they are freed
    // whatever the user chose.
    if (dialog.hDevMode)
        GlobalFree(dialog.hDevMode);
    if (dialog.hDevNames)
        GlobalFree(dialog.hDevNames);
    if (chosen != 1) {
        if (dialog.hDC)
            DeleteDC(dialog.hDC);
        return nullptr;
    }
    return dialog.hDC;
}

bool SPrintDevice::StartDocument(HDC dc, const char* name)
{
    DOCINFOA info;
    ZeroMemory(&info, sizeof info);
    info.cbSize = sizeof info;
    info.lpszDocName = name;
    return StartDocA(dc, &info) > 0;
}

HDC SPrintDevice::StartPage(HDC dc)
{
    // A printer page is drawn on the job's own context, so EndPage has no use for its page
    // argument.
    return ::StartPage(dc) > 0 ? dc : nullptr;
}

bool SPrintDevice::EndPage(HDC dc, HDC page)
{
    return ::EndPage(dc) > 0;
}

bool SPrintDevice::EndDocument(HDC dc)
{
    return EndDoc(dc) > 0;
}

void SPrintDevice::AbortDocument(HDC dc)
{
    AbortDoc(dc);
}

int SPrintDevice::GetCaps(HDC dc, int index)
{
    return GetDeviceCaps(dc, index);
}

void SPrintDevice::CloseDc(HDC dc)
{
    DeleteDC(dc);
}

SPrintDevice* GetPrintDevice()
{
    return g_device ? g_device : &g_realDevice;
}

SPrintDevice* SetPrintDevice(SPrintDevice* device)
{
    SPrintDevice* previous = g_device;
    g_device = device;
    return previous;
}
