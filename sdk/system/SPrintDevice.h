// SPrintDevice: the printer a print job talks to, as one replaceable piece:
// the choice of printer, the document and page calls and the device's
// measures. The process-wide device is the real one unless a test puts a
// metafile or print-to-file device in its place.
#pragma once

#include <windows.h>

class SPrintDevice {
public:
    virtual ~SPrintDevice() {}

    // The device context of the printer the user chose; null when the user
    // cancels, the dialog fails or no printer is installed (then no dialog
    // is shown at all).
    virtual HDC OpenPrinter(HWND owner);
    virtual bool StartDocument(HDC dc, const char* name);
    // The context the page is drawn on (the job's own for a printer); null
    // when the page cannot start.
    virtual HDC StartPage(HDC dc);
    virtual bool EndPage(HDC dc, HDC page);
    virtual bool EndDocument(HDC dc);
    virtual void AbortDocument(HDC dc);
    virtual int GetCaps(HDC dc, int index);
    virtual void CloseDc(HDC dc);
};

// The device every print job uses.
SPrintDevice* GetPrintDevice();
// Puts a device in place (null: the real one) and answers the one it
// replaces (null when that was the real one).
SPrintDevice* SetPrintDevice(SPrintDevice* device);
