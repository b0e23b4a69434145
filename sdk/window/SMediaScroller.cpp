/*
 * Moves a pair of scroll offsets with the clock. Start picks the speeds and the starting offsets,
 * and Step, called from a timer, adds speed times elapsed time to running positions and hands out
 * their whole pixels. Offsets changed by hand must be passed to SetOffsets, or the next Step
 * overwrites them.
 */
#include "SMediaScroller.h"

#include <mmsystem.h>

namespace {

DWORD SystemClock()
{
    return timeGetTime();
}

}  // namespace

SMediaScroller::SMediaScroller()
    : clock(SystemClock), active(false), looping(true), loopVertical(true), positionX(0),
      positionY(0), speedX(0), speedY(0), lastTick(0)
{
}

void SMediaScroller::SetClock(SMillisecondClock replacement)
{
    clock = replacement ? replacement : SystemClock;
}

void SMediaScroller::EnableLooping(bool on)
{
    looping = on;
    loopVertical = true;
}

bool SMediaScroller::Start(double pixelsPerSecondX, double pixelsPerSecondY, bool always,
                           const POINT* start, const SMediaScrollGeometry& g, int* scrollX,
                           int* scrollY)
{
    if (!always) {
        // Text that fits its area does not scroll on that axis unless always is set.
        if (g.textWidth <= g.areaWidth)
            pixelsPerSecondX = 0;
        if (g.textHeight <= g.areaHeight)
            pixelsPerSecondY = 0;
    }
    speedX = pixelsPerSecondX / 1000.0;
    speedY = pixelsPerSecondY / 1000.0;
    if (speedX == 0 && speedY == 0) {
        active = false;
        *scrollX = *scrollY = 0;
        return false;
    }
    if (start) {
        *scrollX = start->x;
        *scrollY = start->y;
    } else if (looping) {
        loopVertical = speedY != 0;
        if (loopVertical)
            *scrollY = g.client.bottom - g.margins.bottom - g.margins.top;
        else
            *scrollX = g.client.right - g.margins.right - g.margins.left;
    }
    active = true;
    positionX = *scrollX;
    positionY = *scrollY;
    lastTick = clock();
    return true;
}

void SMediaScroller::SetOffsets(int scrollX, int scrollY)
{
    positionX = scrollX;
    positionY = scrollY;
}

bool SMediaScroller::Step(const SMediaScrollGeometry& g, int* scrollX, int* scrollY)
{
    if (!active)
        return false;
    DWORD now = clock();
    // Unsigned subtraction keeps the elapsed time right when the clock wraps.
    double elapsed = double(DWORD(now - lastTick));
    lastTick = now;
    positionX += elapsed * speedX;
    positionY += elapsed * speedY;
    // The fraction stays in the position: 30 pixels per second at 20 ms steps adds 0.6, giving
    // offsets 0, then 1.
    int x = int(positionX), y = int(positionY);
    if (x == *scrollX && y == *scrollY)
        return false;
    *scrollX = x;
    *scrollY = y;
    if (!looping)
        return true;
    // Once the text's bottom is above the top margin, it enters again from below.
    if (loopVertical && g.textHeight + y < g.margins.top) {
        *scrollY = g.client.bottom - g.margins.bottom;
        positionY = *scrollY;
    } else if (!loopVertical && g.textWidth + x < 0) {
        *scrollX = g.client.right - g.margins.right - g.margins.left;
        positionX = *scrollX;
    }
    return true;
}
