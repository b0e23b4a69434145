// What a module built from a program offers its host: the constants,
// functions and events of the program's main class as header string lists.
#pragma once

#include "BuiltFile.h"

class PObjectDefinition;

namespace builtfile {

// Fills the three lists of the header from the main class. Members that a
// host cannot call with plain values (an object-class result or parameter),
// hidden ones and the constructor and destructor stay out.
void AddModuleExports(PObjectDefinition* main, ModuleHeader* header);

}  // namespace builtfile
