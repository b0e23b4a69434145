// The install window: shows the download's progress, "Failed." with the
// reasons and paths in its list, and closes itself once the update is in
// place. Its worker runs UpdateInstall; a close while the worker runs
// cancels the download, or waits for the replacement to finish, and the
// window goes once the worker has ended.
#pragma once

#include <atomic>

#include "SDialog.h"
#include "SNetwork.h"
#include "SThread.h"
#include "UpdateInstall.h"

class SFile;
class SListCtrl;
class SProgressCtrl;

class PWndExtract : public SDialog {
public:
    // Codes the worker posts to the window's thread.
    static const int kTaskFinished = 0;
    static const int kTaskFailed = 1;
    static const int kTaskProgress = 2;
    static const int kTaskFailedLine = 3;
    // Lines past these are not listed (the slots of SThread are few).
    static const int kMaxFailedLines = 20;

    class _PNetwork : public SNetwork {
    public:
        explicit _PNetwork(PWndExtract* window) : window(window) {}
        ~_PNetwork() override {}
        int OnDownloadProgress(int64_t total, int64_t received, int chunkLength, const char* bytes, SFile* target,
                               const char* user) override;

    private:
        PWndExtract* window;
    };

    class _PThread : public SThread {
    public:
        explicit _PThread(PWndExtract* window) : window(window) {}
        ~_PThread() override;
        bool Run() override;
        void OnParentTask(int task, SValue* value) override;

    private:
        PWndExtract* window;
    };

    PWndExtract(const UpdateArguments& arguments, const char* keyPath);
    ~PWndExtract() override;

    // Builds the window from the dialog text; the worker starts once the
    // dialog is complete, unless a failure is already set.
    bool Create(SFile* dialogText);
    // A failure found before the window (bad arguments, the program still
    // running): shown at once instead of starting the worker.
    void SetEarlyFailure(const char* label, const char* line, int exitCode);

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    int GetExitCode() const { return exitCode; }
    UpdateInstall& GetInstall() { return install; }

private:
    void OnLoaded();
    void OnWorkerEnded(int result);
    void ShowFailed(const char* label);
    void AddLine(const char* line);

    UpdateInstall install;
    _PThread worker;
    SWnd* label;
    SProgressCtrl* progress;
    SListCtrl* list;
    int exitCode;
    std::atomic<bool> progressPending;
    bool workerStarted;
    bool workerEnded;
    bool closePending;
    SString earlyLabel;
    SString earlyLine;
};
