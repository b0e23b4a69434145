// The two steps that make a copy of a runtime program the user's own: the
// project's icon as icon resources, and the application's texts in the six
// version strings that the runtime images carry as placeholders.
#pragma once

#include "SString.h"

class SFileMem;

// The icon group's resource id: the standalone runtimes load their
// application icon under it.
const int EXE_ICON_GROUP_ID = 107;

// Puts the icon file's images into the executable at exePath as one icon
// group (EXE_ICON_GROUP_ID) and its icons 1..n. True without a change when
// the file is no valid icon (the executable then keeps none); false when the
// icon cannot be read or the resource update fails.
bool WriteExeIcon(const char* exePath, const char* iconPath);

// The texts of the version strings, in the order of the placeholders.
struct VersionTexts {
    SString company;      // the application's author
    SString description;  // the application's name
    SString fileVersion;
    SString copyright;
    SString product;
    SString productVersion;
};

// Fills the six placeholders of the image's version resource, found inside
// its resource section; false when the image has no resource section or
// fewer than six placeholders there. Texts are widened through the ANSI
// code page and cut to the room of their placeholder.
bool WriteVersionStrings(SFileMem* image, const VersionTexts& texts);

