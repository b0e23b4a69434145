/*
 * Turns the command line into one IdeArguments value. ReadIdeArguments collects the running
 * program's arguments, and ParseIdeArguments interprets a given list without touching anything
 * else.
 */
#include "IdeArguments.h"

#include "SStringArray.h"
#include "SdkCommandLine.h"

namespace {

bool IsSwitch(const SString& argument)
{
    return argument.GetLength() > 0 && argument.GetAt(0) == '/';
}

}  // namespace

IdeArguments ParseIdeArguments(const SStringArray& arguments)
{
    IdeArguments result;
    int count = arguments.GetCount();
    SString first = count > 0 ? arguments.Get(0) : SString();
    // Searched before the mode is decided, so the flag is set for every kind of start.
    for (int i = 0; i < count; i++) {
        if (arguments.Get(i).CompareNoCase("/silent") == 0)
            result.silent = true;
    }
    if (first == "/open") {
        result.mode = IDE_START_OPEN;
        result.project = count > 1 ? arguments.Get(1) : SString();
        return result;
    }
    // Any other first argument, or none, means a normal start.
    if (first != "/build")
        return result;
    result.mode = IDE_START_BUILD;
    result.project = count > 1 ? arguments.Get(1) : SString();
    // A switch in the project's place is an error too: "/build /silent" names no project.
    result.usageError = result.project.IsEmpty() || IsSwitch(result.project);
    // A switch is never the version: "/build p.mvk /silent" builds the
    // default version, "/build p.mvk /silent Beta" builds Beta.
    for (int i = 2; i < count; i++) {
        if (!IsSwitch(arguments.Get(i))) {
            result.version = arguments.Get(i);
            break;
        }
    }
    return result;
}

IdeArguments ReadIdeArguments()
{
    SStringArray arguments;
    for (int i = 0; i < GetArgumentCount(); i++)
        arguments.Add(GetArgument(i, true));
    return ParseIdeArguments(arguments);
}
