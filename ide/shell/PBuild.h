// The build of one project version into a standalone executable or a
// plug-in module: the steps that need no window, for the main window's
// build command to call. Source and compile errors (and a module's name and
// application refusals) come back as error records for the alerts list;
// other refusals as a message text.
#pragma once

#include "SArray.h"
#include "SString.h"

class PBug;
class PProject;

// The runtime programs a build copies: the standalone runtimes and the
// module runtimes, each with and without Direct3D.
enum PRuntimeImage { RUNTIME_EXE, RUNTIMEDX_EXE, POKLET_DLL, POKLETDX_DLL };

// The file name of a runtime image ("runtime.exe" ...).
const char* GetRuntimeImageName(PRuntimeImage image);

// The preparation every build and test run begins with: the visual code
// tool's stored source and dialogs become ordinary project resources.
bool PrepareBuildSources(const PProject& project);

struct PBuildOutcome {
    SString builtPath;       // the output file, once its place is known
    SString message;         // why the build was refused, when it was
    SArray<PBug*> bugs;      // source and compile errors; the caller deletes them
};

// Builds version index of the project (an index outside the list: the
// project's default version) with the runtime images of runtimeFolder.
// The output replaces the previous file only once it is complete; a failed
// build leaves neither a partial file nor a changed previous one.
bool BuildProjectVersion(PProject& project, int versionIndex, const char* runtimeFolder,
                         PBuildOutcome* outcome);

// The folder of the running program, with a final backslash: where the
// runtime images lie beside the IDE.
SString GetProgramFolder();
