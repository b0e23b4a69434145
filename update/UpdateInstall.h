// The install mode's work, apart from its window: download the package,
// check its size, signature and version, and extract it over the
// installation all or nothing, then restart the program. Run runs on the
// worker thread; Cancel and the counters may be used from another.
#pragma once

#include <atomic>
#include <cstdint>

#include "SNetwork.h"
#include "SString.h"
#include "SStringArray.h"
#include "UpdateArguments.h"

class UpdateInstall {
public:
    // The updater's exit codes.
    enum Result {
        kInstalled = 0,      // installed and restarted
        kFailed = 1,         // failed, installation unchanged
        kRefused = 2,        // bad arguments or no key
        kCancelled = 3,      // closed before the files were replaced
        kNotRestarted = 4    // installed, but the program did not start
    };

    UpdateInstall(const UpdateArguments& arguments, const char* keyPath);

    // Reads with network, which must answer kProgressStop to its progress
    // hook once IsCancelled is true (OnChunk does). failed receives lines
    // for the user: the reason, and the paths that could not be replaced.
    int Run(SNetwork* network, SStringArray* failed);

    // A progress hook's work: notes the counters and answers whether to go
    // on. A download that announces or brings more than the expected size
    // stops at once: it fills no disk before the size check refuses it.
    int OnChunk(int64_t total, int64_t received, int chunkLength);
    void Cancel() { cancelled = true; }
    bool IsCancelled() const { return cancelled; }
    // Past this point a cancel no longer stops the install.
    bool IsReplacing() const { return replacing; }
    int64_t GetTotal() const { return total; }
    int64_t GetReceived() const { return received; }
    // The temporary file's path while it exists (for tests).
    SString GetTemporaryPath() const { return temporary; }

private:
    int Download(SNetwork* network, SStringArray* failed);
    int CheckAndExtract(SStringArray* failed);
    void DeleteTemporary();

    UpdateArguments arguments;
    SString keyPath;
    SString temporary;
    std::atomic<bool> cancelled;
    std::atomic<bool> replacing;
    std::atomic<bool> oversized;
    std::atomic<int64_t> total;
    std::atomic<int64_t> received;
};
