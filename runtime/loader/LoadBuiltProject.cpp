#include "LoadBuiltProject.h"

#include <windows.h>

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

const char* TextOf(const SString& text)
{
    return text.GetBuffer() ? text.GetBuffer() : "";
}

SString ModuleFileName(HMODULE module)
{
    char path[MAX_PATH + 1];
    DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return SString("");
    return SString().Assign(path, static_cast<int>(length));
}

// One embedded module file into a new temporary file, named in the list
// as soon as it exists.
bool ExtractModule(SFile* file, SDisk* disk, SStringArray* tempFiles)
{
    SString name = disk->GetSysTempFile();
    if (name.IsEmpty())
        return false;
    tempFiles->Add(TextOf(name));
    SFilePath target;
    if (!target.Open(TextOf(name), true, true, true, false))
        return false;
    if (file->GetRemainingSize() < 4)
        return false;
    int size = file->ReadInt();
    if (size < 0 || size > file->GetRemainingSize())
        return false;
    return size == 0 || target.WriteFile(file, size) == size;
}

bool ExtractModules(SFile* file, uint32_t offset, SDisk* disk, SStringArray* tempFiles)
{
    unsigned char head[2];
    if (file->Seek(static_cast<int>(offset)) != static_cast<int>(offset) ||
        file->ReadData(head, 2) != 2)
        return false;
    int count = head[0] | head[1] << 8;
    for (int i = 0; i < count; ++i) {
        if (!ExtractModule(file, disk, tempFiles))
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
    if (!ExtractModules(&file, trailer.moduleFiles, disk, tempFiles))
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
