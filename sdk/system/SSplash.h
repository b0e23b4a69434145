// SSplash: a borderless picture window without a taskbar button, centred on
// the screen or placed at a point. The picture is cut along a key colour,
// blended over what the screen showed behind it, or shown with per-pixel
// alpha as a layered window. The window closes itself after a delay, at the
// first click or loss of focus (auto mode), or when the owner stops it.
#pragma once

#include <windows.h>

#include <cstdint>

#include "SImage.h"
#include "SMillisecondClock.h"

class SFile;
class SWnd;

class SSplash {
public:
    enum Mode {
        MODE_NORMAL = 0,  // takes the focus; closes after the delay or on Stop
        MODE_AUTO = 1,    // as normal, and closes at a click or focus loss
        MODE_STATIC = 2,  // a system STATIC pop-up that never takes the focus
    };

    SSplash();
    virtual ~SSplash();
    SSplash(const SSplash&) = delete;
    SSplash& operator=(const SSplash&) = delete;

    // keyColor is RGB (IMAGE_COLOR_NONE: no key); compose blends the picture
    // over a capture of the screen behind the window when it is shown.
    bool SetImage(const SImage* image, uint32_t keyColor, bool compose);
    bool LoadFile(SFile* stream, uint32_t keyColor, bool compose);
    bool SetAlphaImage(const SImage* image);
    bool LoadAlphaFile(SFile* stream);

    // pos null centres the picture; parent null leaves the window unowned.
    bool Start(const POINT* pos, SWnd* parent, int mode, int delay);
    void Stop();
    bool IsRunning() const;

    // The clock the delay is measured on; null is the system's.
    void SetClock(SMillisecondClock function) { clock = function; }
    const RECT& GetRect() const { return rect; }
    bool HasAlpha() const { return alpha; }
    // The window while one exists (running or closed by itself), else null.
    SWnd* GetWindow() const;

    class _SWnd;

private:
    bool TakeImage(const SImage* source);
    bool PrepareContent(SWnd* wnd, const RECT& place);

    _SWnd* window;
    SImage image;
    bool alpha;
    uint32_t keyColor;
    bool compose;
    RECT rect;
    SMillisecondClock clock;
};
