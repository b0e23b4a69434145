/*
 * Turns one version of a project into an executable or a module file. BuildProjectVersion drives
 * the helpers in a fixed order: write out the visual code resources, load and compile the sources,
 * pick a runtime image, add icon and version texts for an executable, pack the resources, write
 * the program block and join the parts into the output file. The steps share one PBuildOutcome,
 * which collects error records and the refusal text, and the first failing step ends the build.
 * One key block serves both the resource package and the program block.
 */
#include "PBuild.h"

#include <windows.h>

#include "BuiltFile.h"
#include "ExeResources.h"
#include "ModuleExports.h"
#include "NameRules.h"
#include "PApp.h"
#include "PBug.h"
#include "PBuildProgress.h"
#include "PObjectDefinition.h"
#include "PProject.h"
#include "PSource.h"
#include "SDisk.h"
#include "SFileMem.h"
#include "SFilePath.h"
#include "SResource.h"
#include "SStringArray.h"

namespace {

// The kind folders of a project's res folder, whose files make up the
// resource package.
const char* const kResourceFolders[] = {"id", "source", "dialog", "menu", "toolbar",
                                        "image", "imagelist", "wave", "sound", "table",
                                        "text", "binary", "dll"};

const char* const kVisualSource = "VisualCodeGenerator.src";
const char* const kVisualDialogPrefix = "VisualCodeGenerator_";

SString FileOf(const SString& path)
{
    int slash = path.ReverseFind('\\', -1);
    return slash < 0 ? path : path.Mid(slash + 1, -1);
}

bool Refuse(PBuildOutcome* outcome, const SString& message)
{
    outcome->message = message;
    return false;
}

// ---------------------------------------------------------------- preparation

bool CopyVisualSource(const SString& res)
{
    // The copy is made afresh on each run. When vcg\source.dat does not exist the old copy is
    // still removed and the result is success, so a project whose visual code is gone does not
    // compile a stale source.
    SDisk disk;
    SString target = res + "source\\" + kVisualSource;
    // The last run left the file hidden, and a read-only file could not be deleted, so the
    // attributes are reset first.
    SetFileAttributesA(TextOf(target), FILE_ATTRIBUTE_NORMAL);
    disk.DeleteFile(TextOf(target));
    SString stored = res + "vcg\\source.dat";
    if (!disk.IsFile(TextOf(stored)))
        return true;
    if (!disk.CopyFile(TextOf(stored), TextOf(target), true, true))
        return false;
    return SetFileAttributesA(TextOf(target), FILE_ATTRIBUTE_HIDDEN) != 0;
}

// vcg\dialog.dat: a dialog's name on one line, then its lines up to a line
// holding "."; dialog after dialog.
bool WriteVisualDialogs(const SString& res)
{
    SDisk disk;
    SStringArray old;
    // Earlier dialogs are removed before new ones are written; otherwise a dialog deleted or
    // renamed in the visual code would stay in the resources under its old name.
    disk.Find(&old, TextOf(res + "dialog\\" + kVisualDialogPrefix + "*.dlg"), SDisk::FILES);
    for (int i = 0; i < old.GetCount(); i++) {
        SetFileAttributesA(TextOf(old.Get(i)), FILE_ATTRIBUTE_NORMAL);
        disk.DeleteFile(TextOf(old.Get(i)));
    }
    SFilePath stored;
    // No stored dialogs is a normal state and counts as success, with the old files already gone.
    if (!stored.Open(TextOf(res + "vcg\\dialog.dat"), false, false, true, true))
        return true;
    while (!stored.IsEnd()) {
        SString name = stored.ReadLine();
        // The name becomes part of a file name: one that is no plain file
        // name could place the dialog outside the dialog folder, so its
        // lines are passed over.
        bool valid = !name.IsEmpty() && IsValidFileName(TextOf(name));
        // A dialog named "Main" becomes dialog\VisualCodeGenerator_Main.dlg. The prefix is what
        // lets the next run find and remove the file.
        SString path = res + "dialog\\" + kVisualDialogPrefix + TextOf(name) + ".dlg";
        SFilePath dialog;
        // A new project has no dialog folder until its first dialog.
        if (valid && !disk.IsFolder(TextOf(res + "dialog")) && !disk.CreateFolder(TextOf(res + "dialog"), true))
            return false;
        if (valid && !dialog.Open(TextOf(path), true, true, false, false))
            return false;
        // This loop also runs for a name that was refused: its lines have to be consumed up to the
        // "." or the next one would be taken for a dialog name. The end of the file closes a last
        // dialog that has no ".".
        while (!stored.IsEnd()) {
            SString line = stored.ReadLine();
            if (line == ".")
                break;
            // WriteLine's count includes the two characters of the line end, so a line of 10
            // characters must report 12; any other count means the write failed.
            if (valid && dialog.WriteLine(TextOf(line)) != line.GetLength() + 2)
                return false;
        }
        if (!valid)
            continue;
        if (!dialog.Close())
            return false;
        SetFileAttributesA(TextOf(path), FILE_ATTRIBUTE_HIDDEN);
    }
    return true;
}

// ---------------------------------------------------------------- steps

bool TakeBugs(SArray<PBug*>& from, PBuildOutcome* outcome)
{
    // Moves the records, and with them the duty to delete them, into the outcome. RemoveAll just
    // empties the source list and leaves the records alive. The result is true when there was
    // nothing to move, so callers can use it as "no errors".
    int count = from.GetCount();
    for (int i = 0; i < count; i++)
        outcome->bugs.Add(from.Get(i));
    from.RemoveAll();
    return count == 0;
}

bool LoadSources(const PProject& project, const PProjectVersion& version, PSource* source,
                 PBuildOutcome* outcome)
{
    // Only this version's keywords: another version's code stays out.
    SStringArray keywords;
    project.GetVersionKeywords(TextOf(version.name), &keywords);
    for (int i = 0; i < keywords.GetCount(); i++)
        source->AddSymbol(TextOf(keywords.Get(i)));
    SArray<PBug*> bugs;
    bool ok = source->LoadSources(TextOf(project.GetPath()), &project.includes, &bugs);
    // TakeBugs stands first so that it runs even when loading failed; with ok in front, the short
    // circuit would lose the records that explain the failure. A single record fails the step even
    // if LoadSources returned true.
    return TakeBugs(bugs, outcome) && ok;
}

// Every module file of a module class that the program uses, in class order.
void CollectModuleFiles(PApp& app, SStringArray* files)
{
    // Module classes the program never uses add no file, so an installed module does not end up in
    // the output merely for being installed.
    for (int i = 0; i < app.GetDefinitionCount(); i++) {
        PObjectDefinition* cls = app.GetDefinition(i);
        if (cls->GetOrigin() == ORIGIN_MODULE && app.IsTypeUsed(cls->GetTypeCode()))
            files->Add(cls->GetModuleFile());
    }
}

bool PackResources(const SString& res, SFile* key, bool compress, SFile* package)
{
    SResource resources;
    resources.SetFolder(TextOf(res));
    SDisk disk;
    // Each entry is named by its kind folder and bare file name, such as "image\logo.bmp",
    // relative to the res folder set above. A folder that is missing or empty simply adds no
    // entries.
    for (const char* kind : kResourceFolders) {
        SStringArray files;
        disk.Find(&files, TextOf(res + kind + "\\*.*"), SDisk::FILES);
        for (int i = 0; i < files.GetCount(); i++) {
            SString entry = SString(kind) + "\\" + TextOf(FileOf(files.Get(i)));
            if (!resources.AddEntry(TextOf(entry)))
                return false;
        }
    }
    // The key is read from its current position, so it is rewound first; BuildProjectVersion
    // rewinds it again before its next use.
    key->Begin();
    return resources.SetKey(key) && resources.WritePackage(package, compress, "source\\");
}

// The first icon file of the project folder as the listing gives it.
SString FindProjectIcon(const PProject& project)
{
    SDisk disk;
    SStringArray icons;
    disk.Find(&icons, TextOf(project.GetFolder() + "*.ico"), SDisk::FILES);
    return icons.GetCount() > 0 ? icons.Get(0) : SString("");
}

bool ReadWhole(const char* path, SFileMem* target)
{
    SFilePath file;
    if (!file.Open(path, false, false, true, true))
        return false;
    // An empty file counts as a failure. The target is emptied before reading, so after a failed
    // read its former content is gone.
    int size = file.GetSize();
    target->New(0);
    return size > 0 && target->WriteFile(&file, size) == size;
}

// The default icon is handed to the icon writer as a file of its own.
SString WriteDefaultIcon(const PRuntimeImages& images, const SString& folder)
{
    // Returns the path of a temporary file that the caller must delete, or an empty string on
    // failure, in which case nothing is left for the caller to clean up.
    SFileMem icon;
    if (!images.LoadDefaultIcon(&icon))
        return SString("");
    SDisk disk;
    SString temporary = disk.GetTempFile(TextOf(folder), "ico", "tmp");
    if (temporary.IsEmpty())
        return temporary;
    SFilePath out;
    int size = icon.GetSize();
    // Writing starts at the memory file's current position, so without the rewind the copy could
    // come up short.
    icon.Begin();
    if (out.Open(TextOf(temporary), true, true, false, false) && out.WriteFile(&icon, size) == size &&
        out.Close())
        return temporary;
    // Closed before deletion, because an open handle can keep Windows from removing the file.
    out.Close();
    DeleteFileA(TextOf(temporary));
    return SString("");
}

// The icon goes in through the system's resource update, which works on a
// file: the image passes through a temporary file beside the output.
bool AddIcon(SFileMem* image, const char* iconPath, const SString& folder)
{
    SDisk disk;
    SString temporary = disk.GetTempFile(TextOf(folder), "img", "tmp");
    if (temporary.IsEmpty())
        return false;
    bool ok;
    {
        // The file is written and closed inside this block, before WriteExeIcon opens the same
        // file by name.
        SFilePath out;
        int size = image->GetSize();
        image->Begin();
        ok = out.Open(TextOf(temporary), true, true, false, false) &&
             out.WriteFile(image, size) == size && out.Close();
    }
    // Each step runs only if the one before it worked, and the image is replaced last, by reading
    // the changed file back. The temporary file is deleted whatever the result. On false the image
    // must not be used, since the read may have emptied it.
    ok = ok && WriteExeIcon(TextOf(temporary), iconPath) && ReadWhole(TextOf(temporary), image);
    DeleteFileA(TextOf(temporary));
    return ok;
}

void Report(PBuildProgress* progress, int percent, const char* text = nullptr)
{
    // A silent build passes null, so the steps can report without checking for a box themselves.
    if (!progress)
        return;
    if (text)
        progress->SetText(text);
    progress->SetProgress(percent);
}

bool Alert(PBuildOutcome* outcome, int code, const SString& name)
{
    // The outcome takes over the record. The constant false lets a caller record the error and
    // fail in one return statement.
    PBug* bug = new PBug(PBug::KIND_COMPILE, code);
    bug->Name = name;
    outcome->bugs.Add(bug);
    return false;
}

// A module runs inside another program, which has the application: no
// class of the module's own may lean on one.
bool UsesApplication(PApp& app)
{
    for (int i = 0; i < app.GetDefinitionCount(); i++) {
        PObjectDefinition* cls = app.GetDefinition(i);
        // The application class itself is passed over, as are classes that do not come from the
        // project's sources; just the remaining source classes are asked whether they use it.
        if (cls->GetOrigin() == ORIGIN_SOURCE && cls->GetTypeCode() != TYPE_APPLICATION &&
            cls->UsesClass(TYPE_APPLICATION))
            return true;
    }
    return false;
}

bool FormModuleHeader(const PProject& project, const PProjectVersion& version, PApp& app,
                      builtfile::ModuleHeader* header, PBuildOutcome* outcome)
{
    // The name becomes part of the output file name "Pok_<name>.pok", so it has to be an
    // identifier. Both refusals here go out as error records and not as the outcome's message.
    if (!IsIdentifier(TextOf(version.pokName)))
        return Alert(outcome, 2321, SString("Pok_") + TextOf(version.pokName));
    if (UsesApplication(app))
        return Alert(outcome, 2322, SString(""));
    header->pokName = version.pokName;
    header->version = project.version;
    header->control = version.pokControl;
    builtfile::AddModuleExports(app.GetPokApplicationDefinition(), header);
    return true;
}

VersionTexts TextsOf(const PProject& project)
{
    VersionTexts texts;
    texts.company = project.author;
    texts.description = project.name;
    texts.fileVersion = project.version;
    texts.copyright = project.copyright;
    texts.product = project.name;
    texts.productVersion = project.version;
    return texts;
}

bool AddExeResources(const PProject& project, const PRuntimeImages& images, const SString& folder,
                     SFileMem* image, PBuildOutcome* outcome)
{
    SString icon = FindProjectIcon(project);
    if (icon.IsEmpty()) {
        // Without an icon in the project the default one is written to a temporary file, since
        // AddIcon wants a path. That file is deleted before the result is examined, so a failure
        // leaves none behind.
        SString fallback = WriteDefaultIcon(images, folder);
        bool added = !fallback.IsEmpty() && AddIcon(image, TextOf(fallback), folder);
        if (!fallback.IsEmpty())
            DeleteFileA(TextOf(fallback));
        if (!added)
            return Refuse(outcome, "The default icon cannot be written.");
    } else if (!AddIcon(image, TextOf(icon), folder)) {
        return Refuse(outcome, SString("The icon ") + TextOf(icon) + " cannot be written.");
    }
    if (!WriteVersionStrings(image, TextsOf(project)))
        return Refuse(outcome, "The runtime image has no version strings to fill.");
    return true;
}

}  // namespace

const char* GetRuntimeImageName(PRuntimeImage image)
{
    switch (image) {
    case RUNTIME_EXE: return "runtime.exe";
    case RUNTIMEDX_EXE: return "runtimedx.exe";
    case POKLET_DLL: return "poklet.dll";
    case POKLETDX_DLL: return "pokletdx.dll";
    }
    return "";
}

bool PRuntimeImages::Load(PRuntimeImage image, SFileMem* target) const
{
    // Indexed by the enum value, so the order must match PRuntimeImage: POKLET_DLL is 2 and finds
    // resource 119. A new image needs its entry at the same position in both. An empty resource
    // counts as not available.
    static const int kIds[] = {RUNTIME_EXE_RESOURCE, RUNTIMEDX_EXE_RESOURCE, POKLET_DLL_RESOURCE,
                               POKLETDX_DLL_RESOURCE};
    return target->LoadResource("BINARY", kIds[image], m_module) && target->GetSize() > 0;
}

bool PRuntimeImages::LoadDefaultIcon(SFileMem* target) const
{
    return target->LoadResource("BINARY", DEFAULT_ICON_RESOURCE, m_module) && target->GetSize() > 0;
}

bool PRuntimeImages::LoadSetupStub(SFileMem* target) const
{
    return target->LoadResource("BINARY", SETUP_STUB_RESOURCE, m_module) && target->GetSize() > 0;
}

bool PrepareBuildSources(const PProject& project)
{
    if (!project.IsOpen())
        return false;
    SString res = project.GetResFolder();
    return CopyVisualSource(res) && WriteVisualDialogs(res);
}

bool BuildProjectVersion(PProject& project, int versionIndex, const PRuntimeImages& images,
                         const SStringArray* modules, PBuildOutcome* outcome,
                         PBuildProgress* progress)
{
    if (!outcome)
        return false;
    // An index outside the list, such as the -1 the command line build passes when no version is
    // named, falls back to the default version. If that is not found either, the lookup below
    // yields null and the build is refused.
    if (!project.GetVersion(versionIndex))
        versionIndex = project.FindVersion(TextOf(project.defaultVersion));
    const PProjectVersion* version = project.GetVersion(versionIndex);
    if (!version)
        return Refuse(outcome, "The project has no such version.");
    // The name becomes a folder of the output: only an identifier keeps the
    // output inside the project's release folder.
    if (!IsIdentifier(TextOf(version->name)))
        return Refuse(outcome, SString("\"") + TextOf(version->name) +
                                   "\" is not a valid version name.");
    // Must come before the sources are loaded, because it puts the visual code's source and
    // dialogs into the res folder as ordinary files.
    if (!PrepareBuildSources(project))
        return Refuse(outcome, "The project's visual code could not be prepared.");

    Report(progress, 10, "Loading project...");
    PSource source;
    if (!LoadSources(project, *version, &source, outcome))
        return false;
    PApp app;
    SArray<PBug*> bugs;
    bool module = version->type == VERSION_MODULE;
    bool compiled = app.LoadProgram(TextOf(project.GetFolder()), &source, modules, true, module,
                                    false, &bugs);
    // As in LoadSources, the records are taken over first, and one record is enough to stop the
    // build even when LoadProgram reported success.
    if (!TakeBugs(bugs, outcome) || !compiled)
        return false;

    // Known only after compiling, since the compiled program tells whether it uses Direct3D. A
    // module that does gets POKLETDX_DLL, an executable that does not gets RUNTIME_EXE.
    PRuntimeImage kind = module ? (app.UsesDirect3D() ? POKLETDX_DLL : POKLET_DLL)
                                : (app.UsesDirect3D() ? RUNTIMEDX_EXE : RUNTIME_EXE);
    SFileMem image;
    if (!images.Load(kind, &image))
        return Refuse(outcome, SString("The runtime image ") + GetRuntimeImageName(kind) +
                                   " is not available.");
    builtfile::ModuleHeader header;
    if (module && !FormModuleHeader(project, *version, app, &header, outcome))
        return false;

    Report(progress, 40);
    SStringArray moduleFiles;
    CollectModuleFiles(app, &moduleFiles);
    SFileMem key, package, program;
    if (!builtfile::MakeKeyBlock(&key))
        return Refuse(outcome, "No key could be made.");

    SString folder = project.GetFolder() + "release\\" + TextOf(version->name) + "\\";
    SDisk disk;
    if (!disk.CreateFolder(TextOf(folder), true))
        return Refuse(outcome, SString("The folder ") + TextOf(folder) + " cannot be created.");
    // Set before anything is written, so a build that fails later still carries a path. Success is
    // told by the return value, not by builtPath.
    outcome->builtPath = module ? folder + "Pok_" + TextOf(version->pokName) + ".pok"
                                : folder + TextOf(project.GetTitle()) + ".exe";

    Report(progress, 40, TextOf(SString("Writing...\r\n") + TextOf(outcome->builtPath)));
    // A module gets neither icon nor version texts; what describes it travels in the module
    // header.
    if (!module && !AddExeResources(project, images, folder, &image, outcome))
        return false;
    Report(progress, 70);
    if (!PackResources(project.GetResFolder(), &key, version->compress, &package))
        return Refuse(outcome, "The resources cannot be packed.");
    // Packing the resources has used the key, so it goes back to the start for the program block.
    key.Begin();
    if (!app.WriteProgram(&program, &key))
        return Refuse(outcome, "The program cannot be written.");

    // Parts holds pointers to locals of this function, so they have to stay alive and unchanged
    // until WriteBuiltFile returns. A null module header goes with an executable.
    builtfile::Parts parts;
    parts.runtimeImage = &image;
    parts.keyBlock = &key;
    parts.moduleFiles = &moduleFiles;
    parts.resourcePackage = &package;
    parts.programBlock = &program;
    parts.moduleHeader = module ? &header : nullptr;
    if (!builtfile::WriteBuiltFile(TextOf(outcome->builtPath), parts))
        return Refuse(outcome, SString("The file ") + TextOf(outcome->builtPath) +
                                   " cannot be written.");
    Report(progress, 100);
    return true;
}
