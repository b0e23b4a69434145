// The IDE's window-free build ("Mivoka /build <project> [version]"): opens
// the project, builds one version, prints the built file's path on standard
// output and every error record or refusal on standard error. Only the busy
// box shows, and not even that with /silent. Nothing is written to the
// registry.
#pragma once

class PRuntimeImages;
class SStringArray;
struct IdeArguments;

enum PCommandLineBuildExit {
    BUILD_EXIT_BUILT = 0,
    BUILD_EXIT_FAILED = 1,
    BUILD_EXIT_UNREADABLE = 2,
    // No project argument, or a version the project lacks: building the
    // default version instead would hand over the wrong product as success.
    BUILD_EXIT_USAGE = 3
};

int RunCommandLineBuild(const IdeArguments& arguments, const PRuntimeImages& images,
                        const SStringArray* modules);
