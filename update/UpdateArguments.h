// The install mode's four arguments, checked before anything else runs:
// the package size (1 to 19 digits), its URL (http or https, without a
// blank, quote, control byte or "%00"), the installation folder (an
// existing full path) and the program to wait for and restart (an existing
// ".exe" inside the folder).
#pragma once

#include <cstdint>

#include "SString.h"
#include "SStringArray.h"

struct UpdateArguments {
    int64_t size = 0;
    SString url;
    SString folder;    // full and normalised, without a final backslash
    SString program;   // full and normalised
};

bool ParsePackageSize(const char* text, int64_t* size);
bool IsAcceptedPackageUrl(const char* url);

// False, with reason set to a line for the user, at the first argument
// that fails.
bool CheckUpdateArguments(const SStringArray& arguments, UpdateArguments* checked, SString* reason);
