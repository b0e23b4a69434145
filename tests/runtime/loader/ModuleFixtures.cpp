/*
 * Builds plug-in module files for tests by compiling a fixture program and joining the result to
 * the module runtime. A temporary copy of the program is loaded as a module, its main class
 * supplies the header's exports, and one fresh key serves both the program block and the resource
 * package. Builders return text naming the step that stopped, so callers expect an empty string.
 */
#include "ModuleFixtures.h"

#include "BuiltFile.h"
#include "ModuleExports.h"
#include "PApp.h"
#include "PObjectDefinition.h"
#include "RoundTrip.h"
#include "SFileMem.h"
#include "SFilePath.h"
#include "SResource.h"
#include "ScriptHost.h"
#include "TestPaths.h"

namespace modulefixtures {

std::string ProgramFolder(const char* name)
{
    return testpaths::DataDir() + "programs\\" + name;
}

std::string ModulePath(const char* name)
{
    return roundtrip::SharedFolder() + name + ".pok";
}

#if MIVOKA_DIAGNOSTIC

namespace {

bool ReadImage(const std::string& path, SFileMem* image)
{
    SFilePath file;
    if (!file.Open(path.c_str(), false, false, true, true))
        return false;
    image->New(0);
    int size = file.GetSize();
    // A short read counts as failure, so no module is built around a truncated runtime.
    return image->WriteFile(&file, size) == size;
}

}  // namespace

std::string BuildModule(const std::string& path, const char* program, const char* pokName, bool control,
                        const std::vector<std::string>& entries)
{
    std::string folder = testpaths::TempDir() + program + "\\";
    if (!roundtrip::CopyProject(ProgramFolder(program), folder))
        return "cannot copy the program";
    scripthost::ScriptHost host;
    host.SetModule(true);
    if (!host.Load(folder))
        return "the program does not compile: " + host.Errors();
    PObjectDefinition* main = host.App().GetPokApplicationDefinition();
    if (!main)
        return "no PokApplication";
    builtfile::ModuleHeader header;
    header.pokName = pokName;
    header.version = "1.2";
    header.control = control;
    builtfile::AddModuleExports(main, &header);

    SFileMem key, block, package, image;
    if (!builtfile::MakeKeyBlock(&key) || !host.App().WriteProgram(&block, &key))
        return "the program block is not written";
    SResource resources;
    resources.SetFolder((folder + "res").c_str());
    for (const std::string& entry : entries) {
        // An entry such as dialog\shown.dlg is looked up below res in the copied folder.
        if (!resources.AddEntry(entry.c_str()))
            return "no resource " + entry;
    }
    key.Begin();
    if (!resources.SetKey(&key) || !resources.WritePackage(&package, false, "source\\"))
        return "the resource package is not written";
    if (!ReadImage(MIVOKA_POKLET, &image))
        return "no module runtime";
    // Parts holds only pointers to these locals, so they must outlive the WriteBuiltFile call.
    builtfile::Parts parts;
    parts.runtimeImage = &image;
    parts.keyBlock = &key;
    parts.resourcePackage = &package;
    parts.programBlock = &block;
    parts.moduleHeader = &header;
    return builtfile::WriteBuiltFile(path.c_str(), parts) ? "" : "the module is not written";
}

std::string WriteDamagedModule(const std::string& path, const std::string& tail)
{
    SFileMem image;
    if (!ReadImage(MIVOKA_POKLET, &image))
        return "no module runtime";
    image.SeekEnd();
    // The tail is passed as a C string and ends at its first zero byte. A tail ending in ff ff ff
    // 7f makes the trailer's last offset 0x7FFFFFFF, far beyond the file.
    image.Write(tail.c_str());
    return image.SavePath(path.c_str()) ? "" : "the module is not written";
}

#endif

}  // namespace modulefixtures
