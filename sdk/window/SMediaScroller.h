// Automatic scrolling of the media view's text: speeds in pixels per
// millisecond, running positions as doubles, optional looping on one axis.
// Time comes from a clock that tests can replace.
#pragma once

#include <windows.h>

#include "SMillisecondClock.h"

// What scrolling needs to know of the view.
struct SMediaScrollGeometry {
    int textWidth;
    int textHeight;
    int areaWidth;
    int areaHeight;
    RECT client;
    RECT margins;  // left, top, right, bottom
};

class SMediaScroller {
public:
    SMediaScroller();

    // Replaces the clock (null: the system's multimedia clock).
    void SetClock(SMillisecondClock clock);
    void EnableLooping(bool on);
    bool IsActive() const { return active; }
    bool IsScrollingX() const { return active && speedX != 0; }
    bool IsScrollingY() const { return active && speedY != 0; }

    // Starts (true) or stops (false) scrolling; speeds in pixels per second.
    // The offsets are set where scrolling starts (or to 0 when it stops).
    bool Start(double pixelsPerSecondX, double pixelsPerSecondY, bool always, const POINT* start,
               const SMediaScrollGeometry& geometry, int* scrollX, int* scrollY);
    void Stop() { active = false; }
    // The offsets changed by hand while scrolling: the running positions follow.
    void SetOffsets(int scrollX, int scrollY);
    // One timer step; true when the offsets changed.
    bool Step(const SMediaScrollGeometry& geometry, int* scrollX, int* scrollY);

private:
    SMillisecondClock clock;
    bool active;
    bool looping;
    bool loopVertical;
    double positionX, positionY;
    double speedX, speedY;
    DWORD lastTick;
};
