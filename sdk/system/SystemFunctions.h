// Questions about the machine and the logon, and the few actions on them:
// Windows version, shutdown, names, screen and monitors, fonts, network
// adapter addresses and the registration of a file type.
#pragma once

#include <windows.h>

#include "SArray.h"
#include "SString.h"
#include "SStringArray.h"

class SFile;

// Version codes; the script class "System" names them OS_95 ... OS_UNKNOWN.
enum WindowsVersion {
    OS_95 = 1,
    OS_NT4 = 2,
    OS_98 = 3,
    OS_ME = 4,
    OS_2K = 5,
    OS_XP = 6,
    OS_VISTA = 7,
    OS_SEVEN = 8,  // Windows 7 and every later version
    OS_UNKNOWN = 255,
};

// 0 when the system cannot report its version.
int GetWindowsVersion();
// The code of one reported version (platform id, major and minor number).
int GetWindowsVersionCode(DWORD platform, DWORD major, DWORD minor);
bool IsWindowsNT();
bool Shutdown();
bool Reboot();
bool Logoff();
// windows.h names these two after its own ANSI functions; the SDK's forms
// take no arguments and return the name.
SString GetComputerName();
SString GetUserName();
SString GetRegisteredOwner();
SString GetCountryName();
int GetScreenBits();
// Null: the primary screen. 0 (an empty rectangle) when the query fails.
int GetMonitorWidth(HMONITOR monitor);
int GetMonitorHeight(HMONITOR monitor);
RECT GetMonitorWorkArea(HMONITOR monitor);
// Appends every installed font family, then sorts the whole list and drops
// duplicates; answers how much the list grew.
int GetFontNames(SStringArray* list);
bool AddFontFile(SStringArray* added, const char* path);
bool RemoveFontFile(SStringArray* added, const char* path);
// Copies the stream into the system's font folder unless a file of that
// name is there already; the font is not registered.
bool InstallFontFile(const char* fileName, SFile* stream);
// Adapter addresses as "%02X:..." texts and, when bytes is given, their six
// bytes each; either list may be null. Answers the number of addresses.
int GetMacAddresses(SArray<unsigned char>* bytes, SStringArray* texts);
SString GetMacAddress();
bool SetFileAssociation(const char* extension, const char* programPath, const char* command);
