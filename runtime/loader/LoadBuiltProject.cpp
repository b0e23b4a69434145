#include "LoadBuiltProject.h"

#include <windows.h>

#include <climits>
#include <vector>

#include "BuiltFile.h"
#include "PApp.h"
#include "PSource.h"
#include "SDisk.h"
#include "SFileMem.h"
#include "SFilePath.h"
#include "SResource.h"
#include "SStringArray.h"
#include "SdkCommandLine.h"
#include "SdkInstance.h"

namespace {

SString ModuleFileName(HMODULE module)
{
    char path[MAX_PATH + 1];
    DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return SString("");
    return SString().Assign(path, static_cast<int>(length));
}

struct ModuleEntry {
    int offset;  // of the module's first byte in the built file
    int size;
};

// The whole module list, checked before anything is written: the count and
// every entry's range must fit the space between the list's start and the
// resource package, which the list fills exactly. A damaged file that claims
// thousands of modules is refused at once instead of after writing a
// temporary file for each.
bool ReadModuleList(SFile* file, uint32_t offset, uint32_t end, std::vector<ModuleEntry>& entries)
{
    if (offset > end || end > uint32_t(INT_MAX) || end - offset < 2)
        return false;
    unsigned char head[2];
    if (file->Seek(int(offset)) != int(offset) || file->ReadData(head, 2) != 2)
        return false;
    int count = head[0] | head[1] << 8;
    uint32_t at = offset + 2;
    for (int i = 0; i < count; ++i) {
        if (end - at < 4 || file->Seek(int(at)) != int(at))
            return false;
        uint32_t size = uint32_t(file->ReadInt());
        at += 4;
        if (size > end - at)
            return false;
        entries.push_back({int(at), int(size)});
        at += size;
    }
    return at == end;
}

// One embedded module file into a new temporary file, named in the list
// as soon as it exists.
bool ExtractModule(SFile* file, const ModuleEntry& entry, SDisk* disk, SStringArray* tempFiles)
{
    SString name = disk->GetSysTempFile();
    if (name.IsEmpty())
        return false;
    tempFiles->Add(TextOf(name));
    SFilePath target;
    if (!target.Open(TextOf(name), true, true, true, false))
        return false;
    if (entry.size == 0)
        return true;
    return file->Seek(entry.offset) == entry.offset && target.WriteFile(file, entry.size) == entry.size;
}

bool ExtractModules(SFile* file, const builtfile::Trailer& trailer, SDisk* disk, SStringArray* tempFiles)
{
    std::vector<ModuleEntry> entries;
    if (!ReadModuleList(file, trailer.moduleFiles, trailer.resources, entries))
        return false;
    for (const ModuleEntry& entry : entries) {
        if (!ExtractModule(file, entry, disk, tempFiles))
            return false;
    }
    return true;
}

// The folder of the process's own program file, with a final backslash (from
// the system, not from the command line).
SString OwnProgramFolder()
{
    SString path = ModuleFileName(nullptr);
    int slash = path.ReverseFindOneOf("\\/");
    return slash < 0 ? SString("") : path.Left(slash + 1);
}

}  // namespace

bool LoadBuiltProject(SDisk* disk, PApp* app, SResource* resources, SStringArray* tempFiles,
                      bool module)
{
    // The program's own file comes from the system, not from the command
    // line, which its starter may have given any text.
    SString own = ModuleFileName(module ? GetInstanceHandle() : nullptr);
    return LoadBuiltFile(TextOf(own), disk, app, resources, tempFiles, module);
}

bool LoadBuiltFile(const char* path, SDisk* disk, PApp* app, SResource* resources,
                   SStringArray* tempFiles, bool module)
{
    if (!path || !*path || !disk || !app || !resources || !tempFiles)
        return false;
    SFilePath file;
    if (!file.Open(path, false, false, true, true))
        return false;
    builtfile::Trailer trailer;
    if (!builtfile::ReadTrailer(&file, trailer))
        return false;

    SFileMem key;
    key.New(0);
    file.Seek(static_cast<int>(trailer.keyBlock));
    if (key.WriteFile(&file, builtfile::kKeySize) != builtfile::kKeySize)
        return false;

    PSource source;
    file.Seek(static_cast<int>(trailer.program));
    if (!source.ReadProgramBlock(&file, &key))
        return false;
    if (!ExtractModules(&file, trailer, disk, tempFiles))
        return false;
    file.Close();

    key.Begin();
    if (!resources->SetKey(&key) ||
        !resources->OpenPackage(path, static_cast<int>(trailer.resources)))
        return false;
    SString folder = OwnProgramFolder();
    if (!app->LoadProgram(TextOf(folder), &source, tempFiles, true, module, false, nullptr)) {
        resources->Close();
        app->Reset();
        return false;
    }
    return true;
}
