/*
 * Runs the update check from request to launch: it fetches the service's answer, parses and checks
 * it, compares versions, asks the user and starts the updater. Each step that fails ends the check
 * with false.
 */
#include "CheckForUpdates.h"

#include <string>

#include "LinkLaunch.h"
#include "NetReplies.h"
#include "SMessageBox.h"
#include "SNetwork.h"
#include "SdkCommandLine.h"

namespace {

const char kCaption[] = "Check for Updates";
// The service's answer is four short lines.
const size_t kMaxReply = 64 * 1024;

// Silences the notices alone; the question in CheckForUpdates does not pass through here and
// appears even when quiet is set.
void Tell(HWND owner, bool quiet, const char* text)
{
    if (!quiet)
        ShowSdkMessageBox(owner, text, kCaption, MB_ICONINFORMATION);
}

std::string Text(const SString& text)
{
    return std::string(text.GetBuffer() ? text.GetBuffer() : "", static_cast<size_t>(text.GetLength()));
}

bool StartUpdater(const netreplies::UpdateReply& reply)
{
    std::string folder = Text(GetAppFolder());
    // No separator is added, so the folder has to end with one.
    std::string program = folder + "Update.exe";
    std::string parameters =
        reply.size + " \"" + reply.url + "\" \"" + folder + "\" \"" + Text(GetAppPath()) + "\"";
    return LaunchShell("open", program.c_str(), parameters.c_str());
}

}  // namespace

bool CheckForUpdates(HWND owner, const char* checkUrl, const char* currentVersion, bool quiet, bool ask)
{
    SNetwork network;
    // A failed download has no branch of its own: whatever comes back goes through the parser and
    // the checks below.
    SString answer = network.ReadUrlText(checkUrl, kMaxReply);
    netreplies::UpdateReply reply = netreplies::ParseUpdateReply(Text(answer));
    // A size or URL that cannot go onto the updater's command line as it
    // stands is no usable answer.
    if (!reply.ok || !netreplies::IsPackageSize(reply.size) || !netreplies::IsPackageUrl(reply.url)) {
        Tell(owner, quiet, "Connection failed.");
        return false;
    }
    if (!netreplies::IsNewerVersion(reply.version, currentVersion ? currentVersion : "")) {
        Tell(owner, quiet, "You have the latest updates installed.");
        return false;
    }
    // Without asking, the check stops at the answer and launches nothing; the caller decides what
    // follows.
    if (!ask)
        return true;
    if (ShowSdkMessageBox(owner, "Would you like to download and install the latest updates?", kCaption,
                          MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    return StartUpdater(reply);
}
