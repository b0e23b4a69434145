/*
 * Decides whether a text is a web or mail link and hands accepted links to the shell. OpenLink
 * filters first, then goes through LaunchShell to the launcher held in g_launcher, which
 * SetShellLauncher can swap for the whole process.
 */
#include "LinkLaunch.h"

#include <windows.h>
#include <shellapi.h>

#include <cstring>

#include "SString.h"

namespace {

bool ShellOpen(const char* verb, const char* target, const char* parameters)
{
    if (parameters && !*parameters)
        parameters = nullptr;
    HINSTANCE result = ShellExecuteA(nullptr, verb, target, parameters, nullptr, SW_SHOWNORMAL);
    // ShellExecute reports success as a value above 32; lower ones are error codes.
    return reinterpret_cast<INT_PTR>(result) > 32;
}

SShellLauncher g_launcher = ShellOpen;

bool IsAddressChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           strchr("._%+-", c) != nullptr;
}

}  // namespace

SShellLauncher SetShellLauncher(SShellLauncher launcher)
{
    SShellLauncher old = g_launcher;
    g_launcher = launcher ? launcher : ShellOpen;
    return old;
}

bool LaunchShell(const char* verb, const char* target, const char* parameters)
{
    return target && g_launcher(verb, target, parameters);
}

bool IsMailAddress(const char* text)
{
    if (!text)
        return false;
    const char* at = strchr(text, '@');
    if (!at || at == text || strchr(at + 1, '@'))
        return false;
    for (const char* p = text; *p; ++p) {
        if (p != at && !IsAddressChar(*p))
            return false;
    }
    // The domain needs a dot that is neither its first nor its last character: b.cz passes, while
    // b, .cz and b. fail.
    const char* dot = strrchr(at + 1, '.');
    return dot && dot > at + 1 && dot[1] != '\0';
}

bool IsWebOrMailLink(const char* text)
{
    if (!text)
        return false;
    static const char* const kSchemes[] = {"http:", "https:", "ftp:", "mailto:"};
    for (const char* scheme : kSchemes) {
        if (_strnicmp(text, scheme, strlen(scheme)) == 0)
            return true;
    }
    return IsMailAddress(text);
}

bool OpenLink(const char* text)
{
    if (!IsWebOrMailLink(text))
        return false;
    // A text with a scheme holds a colon, which IsMailAddress refuses, so mailto: is not added
    // twice.
    if (IsMailAddress(text))
        return LaunchShell("open", (SString("mailto:") + text).GetBuffer());
    return LaunchShell("open", text);
}
