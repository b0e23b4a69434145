/*
 * Splits the process command line on demand and keeps the arguments and the paths derived from
 * them. Accessors that need the split go through SplitOnce, which does the work under a lock when
 * the flag is clear. InitCommandLine and ClearCommandLine only clear that flag, so the next such
 * read splits afresh.
 */
#include "SdkCommandLine.h"

#include "SPath.h"
#include "SStringArray.h"
#include "SUniString.h"

#include <shellapi.h>

namespace {

bool g_split = false;
SStringArray g_arguments;  // the program first
SString g_appPath;
SString g_appFolder;
SString g_modulePath;

// A backslash right before a double quote is doubled before splitting, so a
// quoted folder ending in a backslash stays one argument.
SUniString DoubledLine(const char* line)
{
    SString doubled;
    for (const char* p = line ? line : ""; *p; p++) {
        doubled += *p;
        if (*p == '\\' && p[1] == '"')
            doubled += '\\';
    }
    return SUniString(doubled.GetBuffer() ? doubled.GetBuffer() : "");
}

void SplitLine()
{
    // Set before the split is tried, so a failed split is not repeated at every read.
    g_split = true;
    g_appPath = "";
    g_appFolder = "";
    if (!SplitCommandLineText(GetCommandLineA(), &g_arguments))
        return;
    if (g_arguments.GetCount() > 0) {
        g_appPath = g_arguments.Get(0);
        g_appFolder = SPath(g_appPath.GetBuffer()).GetRootAndFolder();
    }
}

// The first read may come from any thread.
SRWLOCK g_splitLock = SRWLOCK_INIT;

// Slim locks cannot be taken twice by one thread, so nothing called from SplitLine may use an
// accessor that comes back here.
void SplitOnce()
{
    AcquireSRWLockExclusive(&g_splitLock);
    if (!g_split)
        SplitLine();
    ReleaseSRWLockExclusive(&g_splitLock);
}

}  // namespace

bool SplitCommandLineText(const char* line, SStringArray* arguments)
{
    arguments->Free();
    SUniString wide = DoubledLine(line);
    int count = 0;
    // For an empty line this call answers the running program's path, so a null line still yields
    // an argument.
    LPWSTR* args = CommandLineToArgvW(wide.GetBuffer() ? wide.GetBuffer() : L"", &count);
    if (!args)
        return false;
    for (int i = 0; i < count; i++)
        arguments->Add(SString(args[i]));
    // The strings share one block with the pointer array, so this single call frees them all,
    // after they have been copied.
    LocalFree(args);
    return true;
}

void InitCommandLine(HINSTANCE instance, bool inModule)
{
    // The line is split at its first read, not here: splitting loads the
    // shell library, which costs a start tens of milliseconds under Wine, and
    // most programs never read their arguments.
    AcquireSRWLockExclusive(&g_splitLock);
    g_split = false;
    ReleaseSRWLockExclusive(&g_splitLock);
    g_modulePath = "";
    if (!inModule)
        return;
    char path[MAX_PATH] = "";
    GetModuleFileNameA(instance, path, MAX_PATH);
    g_modulePath = path;
}

void ClearCommandLine()
{
    AcquireSRWLockExclusive(&g_splitLock);
    g_arguments.Free();
    g_appPath = "";
    g_appFolder = "";
    g_split = false;
    ReleaseSRWLockExclusive(&g_splitLock);
    g_modulePath = "";
}

int GetArgumentCount()
{
    SplitOnce();
    // The program is entry 0 and is not counted: app.exe a b holds three entries and gives 2.
    return g_arguments.GetCount() > 0 ? g_arguments.GetCount() - 1 : 0;
}

SString GetArgument(int index, bool removeQuotes)
{
    // The count also triggers the split, so it must come before g_arguments is read.
    if (index < 0 || index >= GetArgumentCount())
        return SString();
    SString text = g_arguments.Get(index + 1);
    if (removeQuotes)
        text.RemoveQuotes('"');
    return text;
}

// Compares whole arguments, not prefixes, and skips the program.
bool HasArgument(const char* text, bool caseSensitive)
{
    if (!text)
        return false;
    for (int i = 0; i < GetArgumentCount(); i++) {
        SString argument = g_arguments.Get(i + 1);
        if (caseSensitive ? argument == text : argument.CompareNoCase(text) == 0)
            return true;
    }
    return false;
}

SString GetAppPath()
{
    SplitOnce();
    return g_appPath;
}

SString GetProgramFilePath()
{
    const DWORD room = 32768;
    wchar_t* path = new wchar_t[room];
    DWORD length = GetModuleFileNameW(nullptr, path, room);
    // A truncated path is reported with a length equal to room, so only a smaller length is a
    // complete path.
    SString result = length > 0 && length < room ? SString(path) : SString();
    delete[] path;
    return result;
}

SString GetProgramFileFolder()
{
    SString path = GetProgramFilePath();
    int slash = path.ReverseFind('\\', -1);
    // For C:\a\b.exe the last backslash is at 4, and five characters give C:\a\.
    return slash < 0 ? SString() : path.Left(slash + 1);
}

SString GetAppFolder()
{
    SplitOnce();
    return g_appFolder;
}

SString GetModulePath()
{
    return g_modulePath;
}
