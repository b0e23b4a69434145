/*
 * Holds number formats in a static table and hands out the record that a shared index selects.
 * Record 0 is overwritten from the registry, on first need or by explicit call. Callers receive a
 * reference into the table, so a later registry read shows through it.
 */
#include "RegionalSettings.h"

#include <windows.h>

#include <cstdlib>

namespace {

const int kRecordCount = 3;

RegionalSettings g_records[kRecordCount] = {
    {2, '.', ','},  // the user's, until read
    {2, '.', ','},  // English
    {2, ',', ' '},  // French
};
int g_current = 0;
bool g_userRead = false;

// A registry text value of the international key; empty when missing.
void ReadValue(HKEY key, const char* name, char* out, DWORD size)
{
    out[0] = 0;
    DWORD type = 0;
    // Registry text may lack a terminator, so one byte stays reserved: a 16-byte buffer accepts
    // 15, and longer data fails and reads as empty.
    DWORD bytes = size - 1;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(out), &bytes) != ERROR_SUCCESS ||
        type != REG_SZ) {
        out[0] = 0;
        return;
    }
    out[bytes < size ? bytes : size - 1] = 0;
}

}  // namespace

void InitRegionalSettings()
{
    // Set even if the key cannot be opened, so lookups do not retry.
    g_userRead = true;
    char decimal[16] = "";
    char thousand[16] = "";
    char digits[16] = "";
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\International", 0, KEY_READ, &key) == ERROR_SUCCESS) {
        ReadValue(key, "sDecimal", decimal, sizeof(decimal));
        ReadValue(key, "sThousand", thousand, sizeof(thousand));
        ReadValue(key, "iDigits", digits, sizeof(digits));
        RegCloseKey(key);
    }
    RegionalSettings& user = g_records[0];
    user.decimalCount = atoi(digits);
    user.decimalSeparator = decimal[0] ? decimal[0] : '.';
    user.thousandsSeparator = thousand[0] ? thousand[0] : ',';
}

void SetRegion(int region)
{
    g_current = (region >= 0 && region < kRecordCount) ? region : 0;
}

const RegionalSettings& GetRegionalSettings()
{
    // Records 1 and 2 never trigger the registry read.
    if (g_current == 0 && !g_userRead) InitRegionalSettings();
    return g_records[g_current];
}

int GetRegion()
{
    return g_current;
}
