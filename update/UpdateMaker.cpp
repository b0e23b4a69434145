/*
 * Packs a folder into a signed package and writes the descriptor that goes with it.
 * MakeUpdateFiles checks the input, makes sure that the outputs and the key lie outside the
 * folder, reads the key, lists the files and passes all of it to WriteUpdateFiles. There the
 * package is written and signed before its size is taken for the descriptor, and both files are
 * complete before either is committed. Failures come back as false with a message in error.
 */
#include "UpdateMaker.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "SDisk.h"
#include "SFileSave.h"
#include "SFileVersion.h"
#include "SFolderFiles.h"
#include "SPathRules.h"
#include "SResource.h"
#include "SSignature.h"
#include "UpdateKey.h"
#include "UpdatePackage.h"

namespace {

// The backslash makes the prefix's length the exact cut for relative names in ListPackageFiles.
SString FolderWithSlash(const SString& folder)
{
    SString result(folder);
    if (result.GetLength() > 0 && result.GetAt(result.GetLength() - 1) != '\\')
        result += "\\";
    return result;
}

// The name is relative to the folder, so "update.exe" at the top is left out, while
// "tools\Update.exe" is packed.
bool IsUpdaterItself(const char* name)
{
    return _stricmp(name, "Update.exe") == 0;
}

// A path given by the user, made full, that must not lie in the folder
// being packed (the package would pack itself, or the key would ship).
bool IsOutside(const SString& path, const SString& folder)
{
    // A path that cannot be made full counts as not outside, and so is refused.
    SString full = GetFullPathText(TextOf(path));
    return !full.IsEmpty() && !IsPathInsideFolder(TextOf(full), TextOf(folder));
}

bool WritePackage(const SString& folder, const SStringArray& names, SFile* out)
{
    SResource package;
    package.SetFolder(TextOf(folder));
    for (int i = 0; i < names.GetCount(); ++i) {
        if (!package.AddEntry(TextOf(names.Get(i))))
            return false;
    }
    return package.WritePackage(out, true, nullptr);
}

bool WriteDescriptor(SFile* out, const SString& version, int size)
{
    char sizeLine[32];
    // Version "1.3" and 2048 bytes make the descriptor "1.3", line break, "2048", line break.
    snprintf(sizeLine, sizeof sizeLine, "%u\r\n", unsigned(size));
    SString text = version + "\r\n" + sizeLine;
    return out->Write(TextOf(text), text.GetLength()) == text.GetLength();
}

// Both files are written beside their targets and replace them only once
// both are complete: a failure leaves the previous pair as it was.
bool WriteUpdateFiles(const SString& folder, const SStringArray& names, const MakeRequest& request,
                      const SString& packagePath, const unsigned char* key)
{
    SFileSave package;
    // Signing reads the package back through this same stream and appends the trailer to it, so it
    // has to follow the last entry.
    if (!package.Begin(TextOf(packagePath), true) || !WritePackage(folder, names, &package) ||
        !SignPackageStream(&package, TextOf(request.version), key))
        return false;
    // Taken after signing, the size includes the trailer. It has to, because UpdateInstall
    // compares the announced size with the whole downloaded file.
    int size = package.GetSize();
    SFileSave descriptor;
    if (size <= 0 || !descriptor.Begin(TextOf(request.descriptor)) ||
        !WriteDescriptor(&descriptor, request.version, size))
        return false;
    return package.Complete() && descriptor.Complete() && package.Commit() && descriptor.Commit();
}

}  // namespace

SString PackagePathFor(const char* descriptor)
{
    SString path(descriptor ? descriptor : "");
    int slash = path.ReverseFindOneOf("\\/");
    int dot = path.ReverseFindOneOf(".");
    // The dot must lie behind the last slash to be an extension's: "C:\out.1\setup" becomes
    // "C:\out.1\setup.bin", and "C:\out\setup.upd" becomes "C:\out\setup.bin".
    if (dot > slash)
        path = path.Left(dot);
    return path + ".bin";
}

// Names are added as the loop goes, so after false the list may hold some of them.
bool ListPackageFiles(const char* folder, SStringArray* names, SString* error)
{
    SString prefix = FolderWithSlash(GetFullPathText(folder));
    SStringArray paths;
    SArray<int64_t> sizes;
    if (!ListFolderFiles(folder, &paths, &sizes)) {
        *error = "The folder cannot be read.";
        return false;
    }
    for (int i = 0; i < paths.GetCount(); ++i) {
        SString full = GetFullPathText(TextOf(paths.Get(i)));
        // The cut below goes by length alone and is right just for paths that begin with the
        // prefix.
        if (!IsPathInsideFolder(TextOf(full), TextOf(prefix))) {
            *error = "The folder cannot be read.";
            return false;
        }
        // With the prefix "C:\App\", seven characters long, "C:\App\data\a.txt" gives
        // "data\a.txt".
        SString name = full.Mid(prefix.GetLength());
        if (IsUpdaterItself(TextOf(name)))
            continue;
        if (sizes.Get(i) > kMaxPackedFile) {
            *error = SString("File too large: ") + TextOf(full);
            return false;
        }
        names->Add(TextOf(name));
    }
    return true;
}

bool CheckMakeInput(const char* version, const char* folder, SString* error)
{
    // The numbers are not used further; what counts here is that the text can be parsed.
    uint16_t numbers[4];
    if (!ParseVersionText(version, numbers)) {
        *error = "Invalid version";
        return false;
    }
    SDisk disk;
    SString full = GetFullPathText(folder);
    if (!IsFullPath(TextOf(full)) || !disk.IsFolder(TextOf(full))) {
        *error = "Invalid folder";
        return false;
    }
    SStringArray names;
    if (!ListPackageFiles(TextOf(full), &names, error))
        return false;
    // The updater is already left out of the list, so a folder with nothing but Update.exe at its
    // top ends here too.
    if (names.GetCount() == 0) {
        *error = "No files";
        return false;
    }
    return true;
}

bool MakeUpdateFiles(const MakeRequest& request, SString* error)
{
    if (!CheckMakeInput(TextOf(request.version), TextOf(request.folder), error))
        return false;
    SString folder = FolderWithSlash(GetFullPathText(TextOf(request.folder)));
    SString package = PackagePathFor(TextOf(request.descriptor));
    // The package path is derived from the descriptor's, but both are tested along with the key.
    if (!IsOutside(request.descriptor, folder) || !IsOutside(package, folder) ||
        !IsOutside(request.keyPath, folder)) {
        *error = "The update files and the signing key must lie outside the folder.";
        return false;
    }
    unsigned char key[SSignature::kPrivateKeySize];
    if (!ReadPrivateKeyFile(TextOf(request.keyPath), key)) {
        *error = "The signing key cannot be read.";
        return false;
    }
    SStringArray names;
    // The outcome is kept in a flag instead of returning at once, so that the key is wiped after a
    // failed listing too.
    bool listed = ListPackageFiles(TextOf(folder), &names, error);
    bool ok = listed && WriteUpdateFiles(folder, names, request, package, key);
    WipeKey(key, sizeof key);
    // After a failed listing, error already holds the more exact message from ListPackageFiles and
    // must not be replaced.
    if (listed && !ok)
        *error = "The update files could not be written.";
    return ok;
}
