// Where a test program finds its fixtures and may write scratch files.
// ctest sets both variables (see cmake/Mivoka.cmake); the paths are Windows
// paths with a final backslash.
#pragma once

#include <cstdlib>
#include <string>

namespace testpaths {

inline std::string FromEnv(const char* name)
{
    const char* value = std::getenv(name);
    std::string path = value ? value : ".";
    if (!path.empty() && path.back() != '\\' && path.back() != '/')
        path += '\\';
    return path;
}

// The test's source folder: fixtures live beside the tests.
inline std::string DataDir() { return FromEnv("MIVOKA_TEST_DATA"); }

// A scratch folder of the build tree, the test program's working folder.
inline std::string TempDir() { return FromEnv("MIVOKA_TEST_TEMP"); }

// The IDE program the build made, for the tests that start it or read its
// resources (ctest sets the variable for those test programs).
inline std::string IdeProgram()
{
    const char* path = std::getenv("MIVOKA_IDE_PROGRAM");
    return path ? path : "Mivoka.exe";
}

}  // namespace testpaths
