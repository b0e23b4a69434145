/*
 * Downloads a package to a temporary file, checks it and extracts it over the installation, then
 * starts the program. Run leads the worker through Download and CheckAndExtract, deletes the
 * temporary file whatever they answered, and restarts the program after success. Meanwhile
 * OnChunk, called as the network's progress hook, stores the counters and turns a cancel or an
 * oversized download into a stop, which Download then reads back from the shared flags.
 */
#include "UpdateInstall.h"

#include "SDisk.h"
#include "SFileHold.h"
#include "SFilePath.h"
#include "SFileVersion.h"
#include "SProcessModules.h"
#include "SResource.h"
#include "UpdateKey.h"
#include "UpdatePackage.h"

UpdateInstall::UpdateInstall(const UpdateArguments& arguments, const char* keyPath)
    : arguments(arguments), keyPath(keyPath ? keyPath : ""), temporary(""), cancelled(false), replacing(false),
      oversized(false), total(0), received(0)
{
}

int UpdateInstall::OnChunk(int64_t announced, int64_t before, int chunkLength)
{
    total = announced;
    received = before;
    // With 1000 bytes expected, 900 received and a chunk of 200, 1100 passes the limit. The flag
    // is not cleared again, so later calls answer stop too.
    if (announced > arguments.size || before + chunkLength > arguments.size)
        oversized = true;
    return cancelled || oversized ? SNetwork::kProgressStop : SNetwork::kProgressOk;
}

void UpdateInstall::DeleteTemporary()
{
    if (temporary.IsEmpty())
        return;
    SDisk disk;
    disk.DeleteFile(TextOf(temporary));
}

int UpdateInstall::Run(SNetwork* network, SStringArray* failed)
{
    // This first reading is a test: without a usable key the run ends before anything is
    // downloaded. CheckAndExtract reads the key again for the signature.
    unsigned char key[SSignature::kPublicKeySize];
    if (!ReadPublicKeyFile(TextOf(keyPath), key)) {
        failed->Add("No update key is installed.");
        return kRefused;
    }
    int result = Download(network, failed);
    // Between the steps kInstalled just means "go on"; it becomes the final result once the
    // program has started.
    if (result == kInstalled)
        result = CheckAndExtract(failed);
    DeleteTemporary();
    if (result != kInstalled)
        return result;
    return StartProgramProcess(TextOf(arguments.program)) ? kInstalled : kNotRestarted;
}

int UpdateInstall::Download(SNetwork* network, SStringArray* failed)
{
    SDisk disk;
    temporary = disk.GetTempFile(TextOf(disk.GetTempFolder()), "tmp", "tmp");
    SFilePath file;
    if (temporary.IsEmpty() || !file.Open(TextOf(temporary), true, true, true, false)) {
        failed->Add("No temporary file can be made.");
        return kFailed;
    }
    bool ok = network->DownloadRemote(TextOf(arguments.url), &file, "", SNetwork::kDefaultChunk);
    // Close stands first so that it also runs after a failed download.
    ok = file.Close() && ok;
    // A stop can make the download fail as well, so the two flags are looked at before ok;
    // otherwise the user would get the general message.
    if (cancelled)
        return kCancelled;
    if (oversized) {
        failed->Add("The package does not have the announced size.");
        return kFailed;
    }
    if (!ok) {
        failed->Add("The download failed.");
        return kFailed;
    }
    // This catches a download that ended short, which OnChunk does not notice.
    int size = disk.GetFileSize(TextOf(temporary));
    if (size < 0 || int64_t(size) != arguments.size) {
        failed->Add("The package does not have the announced size.");
        return kFailed;
    }
    return kInstalled;
}

int UpdateInstall::CheckAndExtract(SStringArray* failed)
{
    unsigned char key[SSignature::kPublicKeySize];
    // Opened before the signature check and in scope until the return, the hold spans both the
    // check and the extraction.
    SFileHold hold;
    SString version;
    if (!ReadPublicKeyFile(TextOf(keyPath), key) || !hold.Open(TextOf(temporary)) ||
        !VerifyPackageFile(TextOf(temporary), key, &version)) {
        failed->Add("The package is not signed by the publisher.");
        return kFailed;
    }
    uint16_t offered[4];
    uint16_t installed[4];
    // The signed version is compared with the program's own file version; an equal version is
    // refused too.
    if (!ParseVersionText(TextOf(version), offered) ||
        !GetFileVersionNumbers(TextOf(arguments.program), installed) ||
        CompareVersions(offered, installed) <= 0) {
        failed->Add("The package is not newer than the installed program.");
        return kFailed;
    }
    SResource package;
    if (!package.OpenPackage(TextOf(temporary), 0)) {
        failed->Add("The package cannot be read.");
        return kFailed;
    }
    // The last look at the flag: a cancel that comes later no longer changes the result.
    if (cancelled)
        return kCancelled;
    replacing = true;
    if (!package.ExtractAll(TextOf(arguments.folder), failed)) {
        failed->Insert("The files could not be replaced.", 0);
        return kFailed;
    }
    return kInstalled;
}
