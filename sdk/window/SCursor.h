// SCursor: one mouse cursor, either a standard kind (14 system cursors and 7
// of the SDK's own drawing) or one made from pixels whose colours say which
// cursor pixels are black, white, transparent or inverted and where the hot
// spot is. System cursors are shared: never destroyed here.
#pragma once

#include <windows.h>

class SFile;
class SImage;

enum SCursorKind {
    CURSOR_ARROW = 0,
    CURSOR_APPSTARTING,
    CURSOR_CROSS,
    CURSOR_HAND,
    CURSOR_HELP,
    CURSOR_IBEAM,
    CURSOR_NO,
    CURSOR_SIZEALL,
    CURSOR_SIZENESW,
    CURSOR_SIZENS,
    CURSOR_SIZENWSE,
    CURSOR_SIZEWE,
    CURSOR_UPARROW,
    CURSOR_WAIT,
    CURSOR_ARROWADD,
    CURSOR_ARROWMOVE,
    CURSOR_DROPPER,
    CURSOR_FILL,
    CURSOR_HANDMOVE,
    CURSOR_PEN,
    CURSOR_ZOOM,
    CURSOR_KIND_COUNT
};

// Reads pixel (x, y) as an RGB colour; false when it cannot be read.
typedef bool (*CursorPixelReader)(void* context, int x, int y, COLORREF* color);

class SCursor {
public:
    SCursor();
    virtual ~SCursor();
    SCursor(const SCursor&) = delete;
    SCursor& operator=(const SCursor&) = delete;

    BOOL Destroy();
    bool SetStandard(int kind);
    // width a multiple of 16, both at least 1; colours per the cursor pixel
    // table (white, magenta transparent, red inverted, blue hot-spot marks).
    bool CreateFromPixels(int width, int height, CursorPixelReader reader, void* context);
    bool CreateFromDC(HDC dc, int width, int height);
    bool CreateFromImage(const SImage* picture);
    // Decodes a picture from the stream's position to its end.
    bool CreateFromFile(SFile* stream);

    HCURSOR GetHandle() const { return m_cursor; }
    bool IsShared() const { return m_shared != 0; }

private:
    BYTE m_shared;
    HCURSOR m_cursor;
};
