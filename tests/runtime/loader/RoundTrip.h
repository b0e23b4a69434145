// The round trip of the fixture programs: what the diagnostic build's run
// of each program gives, and what its built file must give in the release
// build. Both test programs read the same tables.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "PApp.h"
#include "SValue.h"

namespace roundtrip {

struct Call {
    const char* function;
    std::vector<SValue> args;
};

struct Program {
    const char* name;
    const char* folder;   // from the tests' source root (tests\)
    bool module;
    bool compress;
    std::vector<Call> calls;
};

const std::vector<Program>& Programs();

// The folder both test programs share for the built files.
std::string SharedFolder();

// The source classes as text: constants, variables, rows with parameters,
// defaults and locals; hidden flags, which the stored program drops, are
// left out.
std::string Describe(PApp& app);

// One call on the main object: success, the program still running, the
// result and its kind.
std::string Outcome(PApp& app, const char* function, const std::vector<SValue>& args);

// A folder copied to a private place (the diagnostic source reader opens
// its files for itself alone, and other tests read the same fixtures).
bool CopyProject(const std::string& from, const std::string& to);

std::string ReadFileText(const std::string& path);
bool WriteFileText(const std::string& path, const std::string& text);

// The resource the round trip packs into every built file.
extern const char* const kNoteEntry;
extern const char* const kNoteText;

}  // namespace roundtrip
