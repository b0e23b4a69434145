// The build of one project version into a standalone executable or a
// plug-in module: the steps that need no window, for the main window's
// build command to call. Source and compile errors (and a module's name and
// application refusals) come back as error records for the alerts list;
// other refusals as a message text.
#pragma once

#include <windows.h>

#include "SArray.h"
#include "SString.h"

class PBug;
class PBuildProgress;
class PProject;
class SFileMem;
class SStringArray;

// The runtime programs a build copies: the standalone runtimes and the
// module runtimes, each with and without Direct3D.
enum PRuntimeImage { RUNTIME_EXE, RUNTIMEDX_EXE, POKLET_DLL, POKLETDX_DLL };

// The file name of a runtime image ("runtime.exe" ...).
const char* GetRuntimeImageName(PRuntimeImage image);

// The IDE carries the runtime images and its default icon as "BINARY"
// resources; a build copies them from the module that holds them (the IDE
// itself, or in a test the IDE's file loaded as data).
const int RUNTIME_EXE_RESOURCE = 110;
const int RUNTIMEDX_EXE_RESOURCE = 111;
const int SETUP_STUB_RESOURCE = 112;
const int DEFAULT_ICON_RESOURCE = 117;
const int POKLET_DLL_RESOURCE = 119;
const int POKLETDX_DLL_RESOURCE = 120;

class PRuntimeImages {
public:
    // Null: the SDK's instance, the running program.
    explicit PRuntimeImages(HINSTANCE module = nullptr) : m_module(module) {}
    bool Load(PRuntimeImage image, SFileMem* target) const;
    // The icon file an executable gets when its project has none.
    bool LoadDefaultIcon(SFileMem* target) const;
    // The setup stub program a setup starts with.
    bool LoadSetupStub(SFileMem* target) const;

private:
    HINSTANCE m_module;
};

// The preparation every build and test run begins with: the visual code
// tool's stored source and dialogs become ordinary project resources.
bool PrepareBuildSources(const PProject& project);

struct PBuildOutcome {
    SString builtPath;       // the output file, once its place is known
    SString message;         // why the build was refused, when it was
    SArray<PBug*> bugs;      // source and compile errors; the caller deletes them
};

// Builds version index of the project (an index outside the list: the
// project's default version) with the given runtime images, against the
// installed plug-in module files (null: none). The output replaces the
// previous file only once it is complete; a failed build leaves neither a
// partial file nor a changed previous one.
bool BuildProjectVersion(PProject& project, int versionIndex, const PRuntimeImages& images,
                         const SStringArray* modules, PBuildOutcome* outcome,
                         PBuildProgress* progress = nullptr);
