// A lock for sections a few instructions long (a table probe, a free-list
// pop): spinning costs less there than a kernel wait. Zero-initialised, so a
// static one needs no constructor to run.
#pragma once

#include <windows.h>

class SSpinLock {
public:
    void Lock()
    {
        while (InterlockedExchange(&m_busy, 1))
            YieldProcessor();
    }
    // A release store is enough to let the section go: the next owner's
    // exchange sees every write made inside it, and no locked instruction
    // doubles the cost of a short section.
    void Unlock() { __atomic_store_n(&m_busy, 0, __ATOMIC_RELEASE); }

private:
    volatile LONG m_busy = 0;
};
