// The executables that the build tests made (tests/ide/shell) and the
// helpers that start them or make damaged copies of them.
#pragma once

#include <string>
#include <vector>

#include "TestFiles.h"

namespace builtprograms {

// The built executable of a fixture program or of the sample.
std::string Executable(const std::string& name);
// The file a program wrote beside its executable; empty when there is none.
std::string Result(const std::string& name, const std::string& file);

// The lines of a file a script's StringArray saved (each line Base64).
std::vector<std::string> ReportLines(const std::string& text);

// The texts of the "Fatal Error" box that the process shows, each followed
// by "|", once the box has been answered with OK; empty when no box shows
// within half a minute.
std::string AnswerFatalErrorBox(unsigned long processId);

using testfiles::ReadAll;
using testfiles::WriteAll;

}  // namespace builtprograms
