/*
 * Asks Windows about the system, its user, screens, fonts and network adapters, and carries out a
 * few changes: ending the session, adding or removing fonts, and tying a file extension to a
 * program. The public functions keep no state of their own and report failure through plain
 * results such as false, zero or an empty string. The font loading pair works through a list the
 * caller owns: AddFontFile records a path in lower case and RemoveFontFile looks it up in the same
 * form. The helpers at the top wrap the system calls that need a structure prepared first or a
 * result checked in a special way.
 */
#include "SystemFunctions.h"

#include <nb30.h>

#include <cstring>

#include "SDisk.h"
#include "SFile.h"
#include "SFileMem.h"
#include "SPath.h"
#include "SRegistry.h"

namespace {

struct VersionCode {
    DWORD platform;
    DWORD major;
    DWORD minor;
    int code;
};

// Matched exactly on all three numbers; NT 5.1 and 5.2 share one code. NT 6.1 and later are not
// listed because GetWindowsVersionCode handles them by range.
const VersionCode kVersions[] = {
    {VER_PLATFORM_WIN32_WINDOWS, 4, 0, OS_95},
    {VER_PLATFORM_WIN32_NT, 4, 0, OS_NT4},
    {VER_PLATFORM_WIN32_WINDOWS, 4, 10, OS_98},
    {VER_PLATFORM_WIN32_WINDOWS, 4, 90, OS_ME},
    {VER_PLATFORM_WIN32_NT, 5, 0, OS_2K},
    {VER_PLATFORM_WIN32_NT, 5, 1, OS_XP},
    {VER_PLATFORM_WIN32_NT, 5, 2, OS_XP},
    {VER_PLATFORM_WIN32_NT, 6, 0, OS_VISTA},
};

bool EnableShutdownPrivilege()
{
    HANDLE token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token))
        return false;
    TOKEN_PRIVILEGES privileges = {};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    // AdjustTokenPrivileges reports success even when the privilege was not granted, and only the
    // last error tells. It must be read at once, before CloseHandle or another call can change it.
    bool ok = LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &privileges.Privileges[0].Luid) &&
              AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr) &&
              GetLastError() == ERROR_SUCCESS;
    CloseHandle(token);
    return ok;
}

bool ExitWindowsWith(UINT how, bool privileged)
{
    // The system's answer decides; a privilege that could not be enabled
    // shows there.
    if (privileged) EnableShutdownPrivilege();
    // True means the system has begun the shutdown, not finished it. Only programs that hang are
    // forced to end; others can still hold it up.
    return ExitWindowsEx(how | EWX_FORCEIFHUNG, SHTDN_REASON_FLAG_PLANNED) != 0;
}

bool QueryMonitor(HMONITOR monitor, MONITORINFO& info)
{
    // The system rejects the structure unless its size is set first. The other fields are
    // uninitialised until the call succeeds, so callers read them only on true.
    info.cbSize = sizeof info;
    return GetMonitorInfoA(monitor, &info) != 0;
}

int CALLBACK CollectFontFamily(const LOGFONTA* font, const TEXTMETRICA*, DWORD, LPARAM list)
{
    // Returning 0 ends the whole enumeration, not just this font; 1 asks for the next one.
    if (!font->lfFaceName[0]) return 0;
    reinterpret_cast<SStringArray*>(list)->Add(font->lfFaceName);
    return 1;
}

SString LowerCase(const char* text)
{
    SString lower(text ? text : "");
    lower.SetLower();
    return lower;
}

// One NetBIOS command on an adapter; true when the system accepted it.
bool RunNetbios(NCB& block)
{
    return Netbios(&block) == NRC_GOODRET;
}

// Fills numbers with the adapters to query and returns how many. Off the NT platform it does not
// enumerate and offers adapter 0 alone, so capacity must be at least 1.
int AdapterNumbers(UCHAR* numbers, int capacity)
{
    OSVERSIONINFOA info = {};
    info.dwOSVersionInfoSize = sizeof info;
    if (GetVersionExA(&info) && info.dwPlatformId != VER_PLATFORM_WIN32_NT) {
        numbers[0] = 0;
        return 1;
    }
    LANA_ENUM list = {};
    NCB block = {};
    block.ncb_command = NCBENUM;
    block.ncb_buffer = reinterpret_cast<PUCHAR>(&list);
    block.ncb_length = sizeof list;
    if (!RunNetbios(block)) return 0;
    int count = list.length < capacity ? list.length : capacity;
    memcpy(numbers, list.lana, size_t(count));
    return count;
}

// The adapter's 6-byte address, false when it cannot be read.
bool AdapterAddress(UCHAR number, UCHAR address[6])
{
    // On NT an adapter must be reset by the process before it accepts other NetBIOS commands, so
    // the status query below depends on this one.
    NCB reset = {};
    reset.ncb_command = NCBRESET;
    reset.ncb_lana_num = number;
    reset.ncb_callname[0] = 20;   // sessions
    reset.ncb_callname[2] = 100;  // names
    if (!RunNetbios(reset)) return false;
    // The status is the adapter record followed by its name table.
    UCHAR status[1024] = {};
    NCB query = {};
    query.ncb_command = NCBASTAT;
    query.ncb_lana_num = number;
    // The name field has a fixed width and is padded with blanks; a lone asterisk asks for the
    // local adapter's own status.
    memset(query.ncb_callname, ' ', NCBNAMSZ);
    query.ncb_callname[0] = '*';
    query.ncb_buffer = status;
    query.ncb_length = sizeof status;
    if (!RunNetbios(query)) return false;
    memcpy(address, reinterpret_cast<ADAPTER_STATUS*>(status)->adapter_address, 6);
    return true;
}

// The command is joined directly to the closing quote, so it must bring its own leading space:
// a.exe with " /open" gives "a.exe" /open "%1". The quotes keep paths with spaces in one piece.
SString AssociationCommand(const char* programPath, const char* command)
{
    SString text = SString("\"") + (programPath ? programPath : "") + "\"";
    if (command && *command) text += command;
    return text + " \"%1\"";
}

}  // namespace

int GetWindowsVersion()
{
    OSVERSIONINFOA info = {};
    info.dwOSVersionInfoSize = sizeof info;
    if (!GetVersionExA(&info)) return 0;
    return GetWindowsVersionCode(info.dwPlatformId, info.dwMajorVersion, info.dwMinorVersion);
}

// The table is tried first, then the range: NT 10.0 gives OS_SEVEN, while NT 5.3 is in neither and
// gives OS_UNKNOWN.
int GetWindowsVersionCode(DWORD platform, DWORD major, DWORD minor)
{
    for (const VersionCode& v : kVersions) {
        if (platform == v.platform && major == v.major && minor == v.minor) return v.code;
    }
    // NT 6.1 is Windows 7; every later version counts as Windows 7 too.
    bool sevenOrLater = major > 6 || (major == 6 && minor >= 1);
    if (platform == VER_PLATFORM_WIN32_NT && sevenOrLater) return OS_SEVEN;
    return OS_UNKNOWN;
}

// Rules out the three 9x codes instead of listing the NT ones, so an unknown version counts as NT.
bool IsWindowsNT()
{
    int code = GetWindowsVersion();
    return code != OS_95 && code != OS_98 && code != OS_ME;
}

bool Shutdown()
{
    return ExitWindowsWith(EWX_SHUTDOWN, true);
}

bool Reboot()
{
    return ExitWindowsWith(EWX_REBOOT, true);
}

bool Logoff()
{
    // Ending one's own session needs no shutdown privilege.
    return ExitWindowsWith(EWX_LOGOFF, false);
}

SString GetComputerName()
{
    char name[256] = "";
    // On entry the size is the buffer's capacity; the call overwrites it with a length. On failure
    // the name is cleared, so the caller gets an empty string.
    DWORD size = sizeof name;
    if (!GetComputerNameA(name, &size)) name[0] = 0;
    return SString(name);
}

SString GetUserName()
{
    char name[256] = "";
    DWORD size = sizeof name;
    if (!GetUserNameA(name, &size)) name[0] = 0;
    return SString(name);
}

SString GetRegisteredOwner()
{
    return SRegistry::ReadString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion",
                                 "RegisteredOwner");
}

SString GetCountryName()
{
    // The country follows the calling thread's keyboard layout, not the system's region setting.
    // The low word of the layout handle is the language: 0x04070407 gives 0x0407, hence Germany.
    LANGID language = LOWORD(reinterpret_cast<UINT_PTR>(GetKeyboardLayout(0)));
    char name[128] = "";
    if (!GetLocaleInfoA(MAKELCID(language, SORT_DEFAULT), LOCALE_SENGCOUNTRY, name, sizeof name))
        name[0] = 0;
    return SString(name);
}

int GetScreenBits()
{
    HDC screen = GetDC(nullptr);
    if (!screen) return 0;
    int bits = GetDeviceCaps(screen, BITSPIXEL);
    ReleaseDC(nullptr, screen);
    return bits;
}

int GetMonitorWidth(HMONITOR monitor)
{
    if (!monitor) return GetSystemMetrics(SM_CXSCREEN);
    MONITORINFO info;
    // The difference is needed because a monitor left of the primary has negative coordinates:
    // from -1920 to 0 is 1920 wide.
    return QueryMonitor(monitor, info) ? info.rcMonitor.right - info.rcMonitor.left : 0;
}

int GetMonitorHeight(HMONITOR monitor)
{
    if (!monitor) return GetSystemMetrics(SM_CYSCREEN);
    MONITORINFO info;
    return QueryMonitor(monitor, info) ? info.rcMonitor.bottom - info.rcMonitor.top : 0;
}

// A null monitor means the primary one. The work area leaves out the taskbar; on failure the
// rectangle is all zeros.
RECT GetMonitorWorkArea(HMONITOR monitor)
{
    RECT area = {0, 0, 0, 0};
    if (!monitor) {
        if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0)) area = RECT{0, 0, 0, 0};
        return area;
    }
    MONITORINFO info;
    if (QueryMonitor(monitor, info)) area = info.rcWork;
    return area;
}

// Adds to the caller's list, then sorts and thins the whole of it, earlier entries included. The
// result is the net growth: a list holding Arial that receives Arial, Arial and Verdana ends with
// two names and returns 1.
int GetFontNames(SStringArray* list)
{
    if (!list) return 0;
    int before = list->GetCount();
    HDC screen = GetDC(nullptr);
    if (screen) {
        LOGFONTA all = {};
        // This character set together with an empty face name makes the system list every family.
        all.lfCharSet = DEFAULT_CHARSET;
        EnumFontFamiliesExA(screen, &all, CollectFontFamily, reinterpret_cast<LPARAM>(list), 0);
        ReleaseDC(nullptr, screen);
    }
    list->Sort();
    // Every character set lists its families again: keep one of each, in
    // one pass over the sorted list.
    SArray<SString*>& items = *list;
    int kept = 0;
    for (int i = 0; i < items.GetCount(); ++i) {
        SString* name = items.Get(i);
        // Sorting put equal names side by side, so comparing with the last kept one is enough.
        if (kept > 0 && *items.Get(kept - 1) == *name) {
            delete name;
            continue;
        }
        items.Get(kept++) = name;
    }
    // The slots from kept on hold pointers that were deleted or moved down, so they must be
    // dropped without deleting their strings again.
    items.Remove(kept, -1);
    return list->GetCount() - before;
}

bool AddFontFile(SStringArray* added, const char* path)
{
    if (!SPath(path).IsValid()) return false;
    SString lower = LowerCase(path);
    // The system counts loads of the same font, so each successful add needs its own remove. The
    // list keeps step: one entry per add, and one taken out per remove.
    if (!AddFontResourceA(lower.GetBuffer())) return false;
    if (added) added->Add(lower.GetBuffer());
    return true;
}

bool RemoveFontFile(SStringArray* added, const char* path)
{
    SString lower = LowerCase(path);
    if (!RemoveFontResourceA(lower.GetBuffer())) return false;
    // The entry goes only after the system has released the font. A path missing from the list is
    // no failure.
    if (added) {
        int index = added->Find(lower.GetBuffer());
        if (index >= 0) added->DeleteAt(index, 1);
    }
    return true;
}

// Only puts the file into the font folder; it does not load the font for use. A file already there
// is left untouched and the call fails.
bool InstallFontFile(const char* fileName, SFile* stream)
{
    if (!stream || !SString(fileName).IsFileName()) return false;
    SDisk disk;
    SString target = disk.GetFontFolder();
    if (target.GetLength() == 0) return false;
    if (target.GetAt(target.GetLength() - 1) != '\\') target += "\\";
    target += fileName;
    if (disk.IsExist(target.GetBuffer())) return false;
    // Written whole or not at all: a cut font file must not stay behind.
    SFileMem copy;
    int wanted = stream->GetRemainingSize();
    // Reading everything into memory first means a short stream fails before anything is created
    // on disk.
    if (copy.WriteFile(stream, -1) != wanted) return false;
    if (!copy.SavePath(target.GetBuffer())) {
        // The check above found no such file, so what is deleted here is the partial result of
        // this save.
        disk.DeleteFile(target.GetBuffer());
        return false;
    }
    return true;
}

// Appends to whichever lists are given, either of which may be null: two adapters add 12 bytes and
// two texts. The lists are not cleared first, and the result counts only this call's adapters.
int GetMacAddresses(SArray<unsigned char>* bytes, SStringArray* texts)
{
    UCHAR numbers[MAX_LANA + 1];
    int adapters = AdapterNumbers(numbers, MAX_LANA + 1);
    int found = 0;
    for (int i = 0; i < adapters; ++i) {
        UCHAR address[6];
        // An adapter that does not answer is passed over, and the remaining ones are still tried.
        if (!AdapterAddress(numbers[i], address)) continue;
        // Some adapters answer with this placeholder instead of an address.
        if (memcmp(address, "DEST\0\0", 6) == 0) continue;
        ++found;
        if (texts) {
            SString text;
            text.Format("%02X:%02X:%02X:%02X:%02X:%02X", address[0], address[1], address[2],
                        address[3], address[4], address[5]);
            texts->Add(text.GetBuffer());
        }
        if (bytes) {
            for (UCHAR b : address) bytes->Add(b);
        }
    }
    return found;
}

// Takes the first adapter that gave an address, in the order the system numbers them.
SString GetMacAddress()
{
    SStringArray texts;
    if (GetMacAddresses(nullptr, &texts) == 0) return SString("");
    return texts.Get(0);
}

// Accepts the extension with or without its dot and in either case: ".TXT" becomes txt, and the
// command goes under .txt\shell\open\command.
bool SetFileAssociation(const char* extension, const char* programPath, const char* command)
{
    SString name(extension ? extension : "");
    if (name.GetAt(0) == '.') name.Delete(0, 1);
    name.SetLower();
    if (name.GetLength() == 0) return false;
    for (int i = 0; i < name.GetLength(); ++i) {
        char c = name.GetAt(i);
        // The name becomes part of a registry key that is deleted below, so a backslash, which
        // would lead to another key, must not get through; nor may an empty name.
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    }
    if (programPath && *programPath && !SPath(programPath).IsValid()) return false;

    SString text = AssociationCommand(programPath, command);
    SString key = SString(".") + name;
    SString commandKey = key + "\\shell\\open\\command";
    SString current = SRegistry::ReadString(HKEY_CLASSES_ROOT, commandKey.GetBuffer(), nullptr);
    // When the same command is already registered, ignoring case, the key is left alone, which
    // also spares whatever else it holds.
    if (current.CompareNoCase(text.GetBuffer()) == 0) return true;
    // The old key goes first, unless it still has subkeys.
    SRegistry::DeleteKey(HKEY_CLASSES_ROOT, key.GetBuffer());
    // Only this write decides the result; the outcome of the deletion is not looked at, so an
    // extension with no key yet is fine.
    return SRegistry::WriteString(HKEY_CLASSES_ROOT, commandKey.GetBuffer(), nullptr,
                                  text.GetBuffer());
}
