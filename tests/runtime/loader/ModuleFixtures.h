// Plug-in module files for the module tests: modules built from a fixture
// program around the module runtime (diagnostic build only, which writes
// built files), and the places of the module files both builds load.
#pragma once

#include <string>
#include <vector>

namespace modulefixtures {

// The folder of a fixture program of this test folder.
std::string ProgramFolder(const char* name);
// A module file in the folder both test programs share.
std::string ModulePath(const char* name);

#if MIVOKA_DIAGNOSTIC

// Builds the fixture program into a module named "Pok_" + pokName at path;
// control marks its class as a control; entries (paths under res\) go
// into its resource package. An empty text on success, else what failed.
std::string BuildModule(const std::string& path, const char* program, const char* pokName, bool control,
                        const std::vector<std::string>& entries = {});
// The module runtime with the tail appended: a module whose header is
// damaged.
std::string WriteDamagedModule(const std::string& path, const std::string& tail);

#endif

}  // namespace modulefixtures
