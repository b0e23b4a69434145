/*
 * Runs one build without the main window and turns its result into text and an exit code. The
 * arguments are checked first, then the project is loaded and the named version looked up, and
 * only then does the build start. While it runs, message boxes are redirected to standard error.
 * Afterwards error records are printed before the refusal text, and the built path goes to
 * standard output on success alone, so a script can read it there.
 */
#include "PCommandLineBuild.h"

#include "IdeArguments.h"
#include "PBug.h"
#include "PBuild.h"
#include "PDlgBusy.h"
#include "PProject.h"
#include "SMessageBox.h"
#include "SStandardStreams.h"

namespace {

void ErrorLine(const SString& text)
{
    WriteStandardError(TextOf(SString("error: ") + TextOf(text) + "\r\n"));
}

// "file(line): error code: text"; a record without a place names the project.
void WriteBugs(PBuildOutcome& outcome, const PProject& project)
{
    for (int i = 0; i < outcome.bugs.GetCount(); i++) {
        PBug* bug = outcome.bugs.Get(i);
        SString file = bug->File.Get();
        SString line = file.IsEmpty() ? project.GetPath() : file;
        if (bug->Line > 0)
            line += SString("(") + TextOf(IntToString(bug->Line)) + ")";
        line += SString(": error ") + TextOf(IntToString(bug->Code)) + ": " +
                TextOf(bug->GetMessageText()) + "\r\n";
        WriteStandardError(TextOf(line));
        delete bug;
    }
    outcome.bugs.RemoveAll();
}

// Nobody is there to press a button: a box the build shows (a bad constant
// name) becomes a line on standard error and is answered OK.
int BoxToStandardError(HWND owner, const char* text, const char* caption, UINT type)
{
    WriteStandardError(TextOf(SString(caption ? caption : "") + ": " + (text ? text : "") + "\r\n"));
    return IDOK;
}

}  // namespace

int RunCommandLineBuild(const IdeArguments& arguments, const PRuntimeImages& images,
                        const SStringArray* modules)
{
    if (arguments.usageError) {
        ErrorLine("usage: Mivoka /build <project.mvk> [version] [/silent]");
        return BUILD_EXIT_USAGE;
    }
    PProject project;
    if (!project.Load(TextOf(arguments.project))) {
        ErrorLine(SString("Cannot open the project ") + TextOf(arguments.project) + ".");
        return BUILD_EXIT_UNREADABLE;
    }
    // -1 lies outside the version list and makes BuildProjectVersion use the project's default. A
    // version that was named but not found ends here, so it never reaches that fallback.
    int version = -1;
    if (!arguments.version.IsEmpty()) {
        version = project.FindVersion(TextOf(arguments.version));
        if (version < 0) {
            ErrorLine(SString("The project has no version ") + TextOf(arguments.version) + ".");
            return BUILD_EXIT_USAGE;
        }
    }
    // Installed before the build and taken out again after it, so the redirection covers just this
    // stretch.
    SetSdkMessageBoxFunction(BoxToStandardError);
    PDlgBusy busy;
    bool boxMade = !arguments.silent && busy.Create("Building...", nullptr);
    if (boxMade) {
        busy.SetText("Loading project...");
        busy.SetProgress(10);
        busy.ShowWindow(SW_SHOWNOACTIVATE);
        busy.Redraw();
    }
    PBuildOutcome outcome;
    // Without a box, because of /silent or a failed Create, null is passed and the build reports
    // no progress.
    bool built = BuildProjectVersion(project, version, images, modules, &outcome,
                                     boxMade ? &busy : nullptr);
    busy.Destroy();
    SetSdkMessageBoxFunction(nullptr);
    WriteBugs(outcome, project);
    if (!built) {
        if (!outcome.message.IsEmpty())
            ErrorLine(outcome.message);
        return BUILD_EXIT_FAILED;
    }
    WriteStandardOutput(TextOf(outcome.builtPath + "\r\n"));
    return BUILD_EXIT_BUILT;
}
