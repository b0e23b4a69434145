// A lock for sections a few instructions long (a table probe, a free-list
// pop): spinning costs less there than a kernel wait. Zero-initialised, so a
// static one needs no constructor to run.
#pragma once

#include <windows.h>

class PSpinLock {
public:
    void Lock()
    {
        while (InterlockedExchange(&m_busy, 1))
            YieldProcessor();
    }
    void Unlock() { InterlockedExchange(&m_busy, 0); }

private:
    volatile LONG m_busy = 0;
};
