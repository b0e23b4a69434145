// Print devices for tests. MetafilePrintDevice records each page as an
// enhanced metafile and answers the measures it is given, so that a test
// reads back where text and pictures landed; PrintToFileDevice prints on
// the prefix's default printer into files, without the print dialog.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include <string>
#include <vector>

#include "SPrintDevice.h"

namespace printtest {

struct DeviceCaps {
    int horzRes, vertRes, horzSize, vertSize;
    int physicalWidth, physicalHeight, offsetX, offsetY;
    int logPixelsX, logPixelsY;
};

// A4 at 600 dpi with 100-pixel unprintable bands all round.
inline DeviceCaps A4At600()
{
    return {4760, 6816, 201, 288, 4960, 7016, 100, 100, 600, 600};
}

// A4 at 80 dpi with 10-pixel bands. Wine's GDI+ clips what it draws on a
// metafile to the reference screen's size, so pictures are checked on a
// page that fits on the screen.
inline DeviceCaps A4At80()
{
    return {641, 915, 203, 290, 661, 935, 10, 10, 80, 80};
}

class MetafilePrintDevice : public SPrintDevice {
public:
    explicit MetafilePrintDevice(const DeviceCaps& deviceCaps = A4At600()) : caps(deviceCaps)
    {
        previous = SetPrintDevice(this);
    }

    ~MetafilePrintDevice() override
    {
        SetPrintDevice(previous);
        for (HENHMETAFILE page : pages)
            DeleteEnhMetaFile(page);
    }

    HDC OpenPrinter(HWND owner) override
    {
        ++dialogs;
        dialogOwner = owner;
        return cancel ? nullptr : CreateCompatibleDC(nullptr);
    }

    bool StartDocument(HDC, const char* name) override
    {
        ++documents;
        documentName = name;
        return !failStartDoc;
    }

    // The frame (hundredths of a millimetre) is far larger than a page in
    // the screen's pixels, so that nothing drawn is clipped to the screen.
    HDC StartPage(HDC) override
    {
        RECT frame = {0, 0, 400000, 400000};
        return CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
    }

    bool EndPage(HDC, HDC page) override
    {
        HENHMETAFILE done = CloseEnhMetaFile(page);
        if (done)
            pages.push_back(done);
        return done != nullptr;
    }

    bool EndDocument(HDC) override
    {
        ++ended;
        return true;
    }

    void AbortDocument(HDC) override { ++aborted; }

    int GetCaps(HDC, int index) override
    {
        switch (index) {
        case HORZRES: return caps.horzRes;
        case VERTRES: return caps.vertRes;
        case HORZSIZE: return caps.horzSize;
        case VERTSIZE: return caps.vertSize;
        case PHYSICALWIDTH: return caps.physicalWidth;
        case PHYSICALHEIGHT: return caps.physicalHeight;
        case PHYSICALOFFSETX: return caps.offsetX;
        case PHYSICALOFFSETY: return caps.offsetY;
        case LOGPIXELSX: return caps.logPixelsX;
        case LOGPIXELSY: return caps.logPixelsY;
        }
        return 0;
    }

    void CloseDc(HDC dc) override { DeleteDC(dc); }

    DeviceCaps caps;
    bool cancel = false;
    bool failStartDoc = false;
    int dialogs = 0;
    int documents = 0;
    int ended = 0;
    int aborted = 0;
    HWND dialogOwner = nullptr;
    std::string documentName;
    std::vector<HENHMETAFILE> pages;

private:
    SPrintDevice* previous;
};

// One text output of a page: its reference point and text.
struct PrintedText {
    int x, y;
    std::string text;
};

// A picture drawn on a page: its destination rectangle.
struct PrintedPicture {
    int x, y, width, height;
};

// A font made on a page: its face and height.
struct PrintedFont {
    std::string face;
    int height;
};

struct PageRecords {
    std::vector<PrintedText> texts;
    std::vector<PrintedFont> fonts;
    std::vector<PrintedPicture> pictures;
};

inline void ReadTextRecord(const EMREXTTEXTOUTW* record, bool wide, PageRecords* out)
{
    const EMRTEXT& text = record->emrtext;
    const char* base = reinterpret_cast<const char*>(record);
    std::string chars;
    for (DWORD i = 0; i < text.nChars; ++i) {
        if (wide)
            chars += (char)reinterpret_cast<const WCHAR*>(base + text.offString)[i];
        else
            chars += base[text.offString + i];
    }
    out->texts.push_back({(int)text.ptlReference.x, (int)text.ptlReference.y, chars});
}

inline int CALLBACK CollectRecord(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data)
{
    PageRecords* out = reinterpret_cast<PageRecords*>(data);
    switch (record->iType) {
    case EMR_EXTTEXTOUTW:
    case EMR_EXTTEXTOUTA:
        ReadTextRecord(reinterpret_cast<const EMREXTTEXTOUTW*>(record),
                       record->iType == EMR_EXTTEXTOUTW, out);
        break;
    case EMR_EXTCREATEFONTINDIRECTW: {
        const LOGFONTW& font = reinterpret_cast<const EMREXTCREATEFONTINDIRECTW*>(record)->elfw.elfLogFont;
        std::string face;
        for (int i = 0; i < LF_FACESIZE && font.lfFaceName[i]; ++i)
            face += (char)font.lfFaceName[i];
        out->fonts.push_back({face, (int)font.lfHeight});
        break;
    }
    case EMR_STRETCHDIBITS: {
        const EMRSTRETCHDIBITS* r = reinterpret_cast<const EMRSTRETCHDIBITS*>(record);
        out->pictures.push_back({(int)r->xDest, (int)r->yDest, (int)r->cxDest, (int)r->cyDest});
        break;
    }
    case EMR_ALPHABLEND: {
        const EMRALPHABLEND* r = reinterpret_cast<const EMRALPHABLEND*>(record);
        out->pictures.push_back({(int)r->xDest, (int)r->yDest, (int)r->cxDest, (int)r->cyDest});
        break;
    }
    case EMR_STRETCHBLT: {
        const EMRSTRETCHBLT* r = reinterpret_cast<const EMRSTRETCHBLT*>(record);
        out->pictures.push_back({(int)r->xDest, (int)r->yDest, (int)r->cxDest, (int)r->cyDest});
        break;
    }
    }
    return 1;
}

inline PageRecords ReadPage(HENHMETAFILE page)
{
    PageRecords records;
    EnumEnhMetaFile(nullptr, page, CollectRecord, &records, nullptr);
    return records;
}

// The default printer of the prefix, printing each document into the next
// of the given files.
class PrintToFileDevice : public SPrintDevice {
public:
    explicit PrintToFileDevice(const std::vector<std::string>& files) : outputs(files)
    {
        previous = SetPrintDevice(this);
    }

    ~PrintToFileDevice() override { SetPrintDevice(previous); }

    HDC OpenPrinter(HWND owner) override
    {
        PRINTDLGA dialog;
        ZeroMemory(&dialog, sizeof dialog);
        dialog.lStructSize = sizeof dialog;
        dialog.hwndOwner = owner;
        dialog.Flags = PD_RETURNDC | PD_RETURNDEFAULT;
        if (!PrintDlgA(&dialog))
            return nullptr;
        if (dialog.hDevMode)
            GlobalFree(dialog.hDevMode);
        if (dialog.hDevNames)
            GlobalFree(dialog.hDevNames);
        return dialog.hDC;
    }

    bool StartDocument(HDC dc, const char* name) override
    {
        if (next >= outputs.size())
            return false;
        DOCINFOA info;
        ZeroMemory(&info, sizeof info);
        info.cbSize = sizeof info;
        info.lpszDocName = name;
        info.lpszOutput = outputs[next++].c_str();
        return StartDocA(dc, &info) > 0;
    }

    std::vector<std::string> outputs;
    size_t next = 0;

private:
    SPrintDevice* previous;
};

}  // namespace printtest
