// Whole files read and written as bytes, for the tests' fixtures and the
// files the programs under test leave.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

namespace testfiles {

// The file's bytes; empty when it cannot be read.
inline std::string ReadAll(const std::string& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// False when the file could not be written whole.
inline bool WriteAll(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path.c_str(), std::ios::binary);
    out << bytes;
    out.close();
    return !out.fail();
}

}  // namespace testfiles
