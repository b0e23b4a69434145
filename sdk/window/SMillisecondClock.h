// The millisecond clock of the animated controls; tests replace it to step
// time by hand.
#pragma once

#include <windows.h>

typedef DWORD (*SMillisecondClock)();

// The clock's time: the system's multimedia clock when none is set.
DWORD ReadMillisecondClock(SMillisecondClock clock);
