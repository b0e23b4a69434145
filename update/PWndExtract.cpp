/*
 * Runs an install on a worker thread and shows its course in a dialog. Once the dialog is loaded,
 * OnLoaded either shows a failure set earlier or starts the worker. The worker never touches a
 * control: it posts progress, failed lines and at last its result, and OnParentTask handles them
 * for the window. The result ends in OnWorkerEnded, which keeps the exit code and decides whether
 * the window closes or stays.
 */
#include "PWndExtract.h"

#include "DialogBuilder.h"
#include "MessageLoop.h"
#include "SMillisecondClock.h"
#include "SListCtrl.h"
#include "SProgressCtrl.h"
#include "SValue.h"

int PWndExtract::_PNetwork::OnDownloadProgress(int64_t total, int64_t received, int chunkLength, const char* bytes,
                                               SFile* target, const char* user)
{
    int answer = window->install.OnChunk(total, received, chunkLength);
    // One progress value in flight at most: the worker's slots must keep
    // room for its failed lines and its end code.
    if (!window->progressPending.exchange(true))
        window->worker.PostParentTask(0LL, kTaskProgress);
    return answer;
}

PWndExtract::_PThread::~_PThread() {}

bool PWndExtract::_PThread::Run()
{
    _PNetwork network(window);
    SStringArray failed;
    int result = window->install.Run(&network, &failed);
    // The lines are posted before the result, so the list is filled by the time the label says the
    // install failed.
    for (int i = 0; i < failed.GetCount() && i < kMaxFailedLines; ++i) {
        SValue line;
        line.SetString(failed.Get(i).GetBuffer());
        PostParentTask(&line, kTaskFailedLine);
    }
    PostParentTask((long long)result,
                   result == UpdateInstall::kInstalled || result == UpdateInstall::kNotRestarted ? kTaskFinished
                                                                                                  : kTaskFailed);
    return false;
}

void PWndExtract::_PThread::OnParentTask(int task, SValue* value)
{
    switch (task) {
    case kTaskProgress: {
        // Cleared before the counters are read: a chunk that arrives from here on posts again.
        // Cleared afterwards, a chunk in between would go unshown.
        window->progressPending = false;
        int64_t total = window->install.GetTotal();
        int64_t received = window->install.GetReceived();
        // Skips an unknown or zero total, which would divide by zero. The bar is set in
        // thousandths: 512 of 2048 bytes give 250.
        if (total > 0 && window->progress)
            window->progress->SetPosition(int(double(received) / double(total) * 1000.0));
        break;
    }
    case kTaskFailedLine:
        window->AddLine(value ? value->GetString().GetBuffer() : "");
        break;
    case kTaskFinished:
    case kTaskFailed:
        window->OnWorkerEnded(value ? int(value->GetInteger()) : UpdateInstall::kFailed);
        break;
    }
}

PWndExtract::PWndExtract(const UpdateArguments& arguments, const char* keyPath)
    : install(arguments, keyPath), worker(this), label(nullptr), progress(nullptr), list(nullptr),
      exitCode(UpdateInstall::kFailed), progressPending(false), workerStarted(false), workerEnded(false),
      closePending(false), earlyLabel(""), earlyLine("")
{
}

PWndExtract::~PWndExtract()
{
    // The worker has posted its end before the window goes (see
    // WM_CLOSE); it is let finish its last steps, never cut short by the
    // thread object's destructor.
    while (workerStarted && worker.IsRunning())
        WaitPumpingMessages(ReadMillisecondClock(nullptr), 5);
}

bool PWndExtract::Create(SFile* dialogText)
{
    return CreateFromFile(dialogText, nullptr, nullptr, nullptr, false, 0, this, nullptr, nullptr, false);
}

// Has to be called before the dialog is loaded, as OnLoaded looks at it once. A label that is not
// empty is the sign of an early failure, so null becomes "Failed.".
void PWndExtract::SetEarlyFailure(const char* labelText, const char* line, int code)
{
    earlyLabel = labelText ? labelText : "Failed.";
    earlyLine = line ? line : "";
    exitCode = code;
}

void PWndExtract::ShowFailed(const char* text)
{
    if (label)
        label->SetText(text);
}

void PWndExtract::AddLine(const char* line)
{
    if (list && line && *line)
        list->InsertItem(-1, line);
}

void PWndExtract::OnLoaded()
{
    label = GetControlByName("LABEL");
    // A control that is missing or of another type gives null; the users of these pointers test
    // for that.
    progress = dynamic_cast<SProgressCtrl*>(GetControlByName("PROGRESS"));
    list = dynamic_cast<SListCtrl*>(GetControlByName("LIST"));
    if (!earlyLabel.IsEmpty()) {
        ShowFailed(earlyLabel.GetBuffer());
        AddLine(earlyLine.GetBuffer());
        return;
    }
    // If the thread does not start, the window stays with the exit code kFailed from the
    // constructor, and a close destroys it at once.
    workerStarted = worker.Start(false);
    if (!workerStarted)
        ShowFailed("Failed.");
}

void PWndExtract::OnWorkerEnded(int result)
{
    // From here on WM_CLOSE destroys the window directly instead of waiting for the worker.
    workerEnded = true;
    exitCode = result;
    // A failure keeps the window open so that its lines can be read, unless the user has already
    // asked to close it.
    if (closePending || result == UpdateInstall::kInstalled || result == UpdateInstall::kNotRestarted) {
        Destroy();
        return;
    }
    ShowFailed("Failed.");
}

LRESULT PWndExtract::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case SWM_DIALOGLOADED:
        OnLoaded();
        return 0;
    case WM_CLOSE:
        if (workerStarted && !workerEnded) {
            // The worker ends first: a download stops at the next chunk,
            // a replacement runs to its end.
            closePending = true;
            // The message stops here, so the window lives on to receive the worker's result;
            // OnWorkerEnded then destroys it.
            install.Cancel();
            return 0;
        }
        Destroy();
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        break;
    }
    return SDialog::OnMessage(msg, wParam, lParam);
}
