#include "IdeAssociation.h"

#include <windows.h>

#include "SRegistry.h"

const char kProjectExtensionKey[] = "Software\\Classes\\.mvk";

namespace {

const char kCommandKey[] = "Software\\Classes\\.mvk\\shell\\open\\command";

// Ours: a quoted Mivoka.exe anywhere followed by our own switch, so that a
// moved IDE takes its association along.
bool IsOurs(const SString& command)
{
    const char tail[] = "\\Mivoka.exe\" /open \"%1\"";
    int length = command.GetLength();
    int tailLength = int(sizeof(tail)) - 1;
    if (length <= tailLength || command.GetAt(0) != '"')
        return false;
    return command.Mid(length - tailLength, -1).CompareNoCase(tail) == 0;
}

}  // namespace

SString ProjectOpenCommand(const char* programPath)
{
    return SString("\"") + (programPath ? programPath : "") + "\" /open \"%1\"";
}

bool RegisterProjectAssociation(const char* programPath)
{
    if (!programPath || !*programPath)
        return false;
    SString current = SRegistry::ReadString(HKEY_CURRENT_USER, kCommandKey, nullptr);
    SString wanted = ProjectOpenCommand(programPath);
    if (current == wanted.GetBuffer())
        return true;
    if (!current.IsEmpty() && !IsOurs(current))
        return false;
    // A type name without our command: the extension belongs to another program.
    if (current.IsEmpty() && !SRegistry::ReadString(HKEY_CURRENT_USER, kProjectExtensionKey, nullptr).IsEmpty())
        return false;
    return SRegistry::WriteString(HKEY_CURRENT_USER, kCommandKey, nullptr, wanted.GetBuffer());
}
