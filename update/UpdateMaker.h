// The make mode's work, apart from its window: the signed update package
// of every file of a folder (but the updater itself at its top) and its
// descriptor (the version and the package's size, one line each).
#pragma once

#include "SString.h"
#include "SStringArray.h"

struct MakeRequest {
    SString version;
    SString folder;
    SString descriptor;   // the ".upd" path; the package is beside it as ".bin"
    SString keyPath;      // the publisher's signing key file
};

// Largest file a package holds: its sizes are 32-bit.
const long long kMaxPackedFile = 2147483647LL;

// The package path that goes with a descriptor path.
SString PackagePathFor(const char* descriptor);

// The files that go into the package, relative to the folder; false with
// a message when the folder cannot be listed or holds a file too large.
bool ListPackageFiles(const char* folder, SStringArray* names, SString* error);

// Makes both files; false with a message for the user on any failure, the
// previous package and descriptor then as they were.
bool MakeUpdateFiles(const MakeRequest& request, SString* error);

// The checks that come before the files are asked for: a version of 1 to 4
// numbers and an existing folder with files. false with a message.
bool CheckMakeInput(const char* version, const char* folder, SString* error);
