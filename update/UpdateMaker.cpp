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

const char* TextOf(const SString& text)
{
    return text.GetBuffer() ? text.GetBuffer() : "";
}

SString FolderWithSlash(const SString& folder)
{
    SString result(folder);
    if (result.GetLength() > 0 && result.GetAt(result.GetLength() - 1) != '\\')
        result += "\\";
    return result;
}

bool IsUpdaterItself(const char* name)
{
    return _stricmp(name, "Update.exe") == 0;
}

// A path given by the user, made full, that must not lie in the folder
// being packed (the package would pack itself, or the key would ship).
bool IsOutside(const SString& path, const SString& folder)
{
    SString full = GetFullPathText(TextOf(path));
    return !full.IsEmpty() && !IsPathInsideFolder(TextOf(full), TextOf(folder));
}

bool WritePackage(const SString& folder, const SStringArray& names, const SString& path)
{
    SResource package;
    package.SetFolder(TextOf(folder));
    for (int i = 0; i < names.GetCount(); ++i) {
        if (!package.AddEntry(TextOf(names.Get(i))))
            return false;
    }
    SFilePath file;
    if (!file.Open(TextOf(path), true, true, false, false))
        return false;
    bool ok = package.WritePackage(&file, true, nullptr);
    return file.Close() && ok;
}

bool WriteDescriptor(const SString& path, const SString& version, int size)
{
    SFileSave out(TextOf(path));
    if (!out.IsOpen())
        return false;
    char sizeLine[32];
    snprintf(sizeLine, sizeof sizeLine, "%u\r\n", unsigned(size));
    SString text = version + "\r\n" + sizeLine;
    if (out.Write(TextOf(text), text.GetLength()) != text.GetLength()) {
        out.Discard();
        return false;
    }
    return out.Commit();
}

}  // namespace

SString PackagePathFor(const char* descriptor)
{
    SString path(descriptor ? descriptor : "");
    int slash = path.ReverseFindOneOf("\\/");
    int dot = path.ReverseFindOneOf(".");
    if (dot > slash)
        path = path.Left(dot);
    return path + ".bin";
}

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
        if (!IsPathInsideFolder(TextOf(full), TextOf(prefix))) {
            *error = "The folder cannot be read.";
            return false;
        }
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
    if (!ListPackageFiles(TextOf(folder), &names, error))
        return false;
    SDisk disk;
    bool ok = WritePackage(folder, names, package) && SignPackageFile(TextOf(package), TextOf(request.version), key);
    WipeKey(key, sizeof key);
    int size = ok ? disk.GetFileSize(TextOf(package)) : -1;
    ok = ok && size > 0 && WriteDescriptor(request.descriptor, request.version, size);
    if (!ok) {
        disk.DeleteFile(TextOf(package));
        disk.DeleteFile(TextOf(request.descriptor));
        *error = "The update files could not be written.";
    }
    return ok;
}
