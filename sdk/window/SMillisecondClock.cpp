/*
 * Calls the given clock, or timeGetTime when it is null.
 */
#include "SMillisecondClock.h"

#include <mmsystem.h>

DWORD ReadMillisecondClock(SMillisecondClock clock)
{
    return clock ? clock() : timeGetTime();
}
