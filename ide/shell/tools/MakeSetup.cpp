// make_setup: makes the setup of a built project version from the command
// line with the shell's setup maker, as `Mivoka.exe /build` builds it.
//
//   make_setup <project.mvk> [version] [setup stub]
//
// Without a version the project's default version is set up; without a
// stub, setupstub.exe beside this program is used. Prints the setup's path
// (exit code 0) or the reason it was not made (1); 2 when the project cannot
// be opened, 3 for a wrong command line or an unknown version.
#include <stdio.h>

#include "PBuild.h"
#include "PProject.h"
#include "PSetupMaker.h"
#include "SFilePath.h"
#include "SdkCommandLine.h"

namespace {

enum ExitCode { WRITTEN = 0, FAILED = 1, UNREADABLE = 2, USAGE = 3 };

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 4 || !*argv[1]) {
        printf("usage: make_setup <project.mvk> [version] [setup stub]\n");
        return USAGE;
    }
    PProject project;
    if (!project.Load(argv[1])) {
        printf("The project %s cannot be opened.\n", argv[1]);
        return UNREADABLE;
    }
    int version = argc > 2 && *argv[2] ? project.FindVersion(argv[2]) : -1;
    if (argc > 2 && *argv[2] && version < 0) {
        printf("The project has no version %s.\n", argv[2]);
        return USAGE;
    }
    SString stubPath = argc > 3 ? SString(argv[3]) : GetProgramFileFolder() + "setupstub.exe";
    SFilePath stub;
    if (!stub.Open(TextOf(stubPath), false, false, true, true)) {
        printf("Setup failed. The setup stub %s cannot be read.\n", TextOf(stubPath));
        return FAILED;
    }
    PSetupOutcome outcome;
    if (!MakeProjectSetup(project, version, &stub, nullptr, &outcome)) {
        printf("Setup failed. %s\n", TextOf(outcome.message));
        return FAILED;
    }
    printf("%s\n", TextOf(outcome.setupPath));
    return WRITTEN;
}
