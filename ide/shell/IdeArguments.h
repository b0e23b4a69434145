// The IDE's command line: a plain start, "/open <project>", or the
// window-free "/build <project> [version]" with "/silent" anywhere. The
// first argument is compared exactly; "/silent" in any letter case.
#pragma once

#include "SString.h"

class SStringArray;

enum IdeStartMode { IDE_START_NORMAL, IDE_START_OPEN, IDE_START_BUILD };

struct IdeArguments {
    int mode = IDE_START_NORMAL;
    SString project;
    // Empty: the project's default version.
    SString version;
    bool silent = false;
    // /build without a project file.
    bool usageError = false;
};

// arguments: the arguments after the program, quotes removed.
IdeArguments ParseIdeArguments(const SStringArray& arguments);
// The running program's own arguments, through the SDK's reader.
IdeArguments ReadIdeArguments();
