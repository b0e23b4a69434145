// The runtimes' start: the program, its resources and its plug-in modules
// come from the built file that the runtime itself is (see BuiltFile.h).
#pragma once

#include "SString.h"

class PApp;
class SDisk;
class SResource;
class SStringArray;

// Loads the runtime's own file: in module mode the module's file, else the
// process's program. On true the PApp holds the compiled program and the
// SResource is open on the package inside the file; the list holds every
// module file extracted to a temporary file, also after a failure (the
// caller deletes them).
bool LoadBuiltProject(SDisk* disk, PApp* app, SResource* resources, SStringArray* tempFiles,
                      bool module);

// The same for a built file named by its path.
bool LoadBuiltFile(const char* path, SDisk* disk, PApp* app, SResource* resources,
                   SStringArray* tempFiles, bool module);
