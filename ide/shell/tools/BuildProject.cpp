// build_project: builds one version of a project from the command line with
// the shell's build functions, until the IDE's own /build exists.
//
//   build_project <project.mvk> [version] [runtime folder]
//
// Without a version the project's default version is built; without a
// runtime folder the runtime images are taken from beside this program.
// Prints the built file's path, or the refusal and the errors; exit code 0
// on success, 1 otherwise.
#include <stdio.h>

#include "PBug.h"
#include "PBuild.h"
#include "PProject.h"
#include "SMessageBox.h"

namespace {

const char* TextOf(const SString& text)
{
    return text.GetBuffer() ? text.GetBuffer() : "";
}

void PrintBugs(const PBuildOutcome& outcome)
{
    for (int i = 0; i < outcome.bugs.GetCount(); i++) {
        const PBug* bug = outcome.bugs.Get(i);
        printf("error %d: %s (%s, line %d)\n", bug->Code, TextOf(bug->GetMessageText()),
               TextOf(bug->File.Get()), bug->Line);
        delete bug;
    }
}

// A command-line build has nobody to press a button: every box the build
// shows (a bad constant name) is written out and answered OK.
int BoxToStandardError(HWND owner, const char* text, const char* caption, UINT type)
{
    fprintf(stderr, "%s: %s\n", caption, text);
    return IDOK;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        printf("usage: build_project <project.mvk> [version] [runtime folder]\n");
        return 1;
    }
    SetSdkMessageBoxFunction(BoxToStandardError);
    PProject project;
    if (!project.Load(argv[1])) {
        printf("The project %s cannot be opened.\n", argv[1]);
        return 1;
    }
    int version = argc > 2 && *argv[2] ? project.FindVersion(argv[2]) : -1;
    if (argc > 2 && *argv[2] && version < 0) {
        printf("The project has no version %s.\n", argv[2]);
        return 1;
    }
    SString runtimes = argc > 3 ? SString(argv[3]) : GetProgramFolder();
    if (!runtimes.IsEmpty() && runtimes.GetBuffer()[runtimes.GetLength() - 1] != '\\')
        runtimes += "\\";
    PBuildOutcome outcome;
    bool built = BuildProjectVersion(project, version, TextOf(runtimes), &outcome);
    PrintBugs(outcome);
    if (!built) {
        printf("Build failed. %s\n", TextOf(outcome.message));
        return 1;
    }
    printf("%s\n", TextOf(outcome.builtPath));
    return 0;
}
