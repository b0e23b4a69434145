// SRegistry: one registry value or key per call under a root key the caller
// gives; every call opens (or creates) its key and closes it again. A null
// or empty value name addresses the key's default value.
#pragma once

#include <windows.h>

#include "SString.h"

class SRegistry {
public:
    SRegistry() {}
    virtual ~SRegistry() {}

    static bool WriteString(HKEY root, const char* keyPath, const char* valueName,
                            const char* text);
    static bool WriteInt(HKEY root, const char* keyPath, const char* valueName, int value);
    // The value up to its first NUL, of any length; empty when missing.
    static SString ReadString(HKEY root, const char* keyPath, const char* valueName);
    // The first 4 bytes of the value whatever its type (shorter values are
    // padded with zeros); 0 when missing.
    static int ReadInt(HKEY root, const char* keyPath, const char* valueName);
    // A key that still has subkeys is not deleted.
    static bool DeleteKey(HKEY root, const char* keyPath);
    // The default value cannot be deleted through this call.
    static bool DeleteValue(HKEY root, const char* keyPath, const char* valueName);
};
