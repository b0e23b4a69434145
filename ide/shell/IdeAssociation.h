// The project files' association for the current user only
// (HKEY_CURRENT_USER\Software\Classes\.mvk): Explorer starts the IDE with
// "/open" and the file. An association that another program owns is left
// alone; ours is rewritten when the IDE has moved.
#pragma once

#include "SString.h"

extern const char kProjectExtensionKey[];  // "Software\Classes\.mvk"

// The command text: "<program>" /open "%1".
SString ProjectOpenCommand(const char* programPath);
// True when the association is ours (now or already); false when another
// program's association stays or the registry refused the write.
bool RegisterProjectAssociation(const char* programPath);
