// The regional text settings that number texts read: the user's own (record
// 0, read from the registry at first use or by InitRegionalSettings) and two
// fixed records, English (1) and French (2). One record is current.
#pragma once

struct RegionalSettings {
    int decimalCount;
    char decimalSeparator;
    char thousandsSeparator;  // NUL: no grouping
};

// Reads the user's settings (HKEY_CURRENT_USER "Control Panel\International")
// into record 0; SDK start-up calls it, GetRegionalSettings does on first use.
void InitRegionalSettings();

// Makes record region current (0 <= region < 3); any other value selects 0.
void SetRegion(int region);

const RegionalSettings& GetRegionalSettings();

// The index of the current record: 0 the user's, 1 English, 2 French
// (the date texts take their day, month and season names from it).
int GetRegion();
