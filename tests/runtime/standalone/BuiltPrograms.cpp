#include "BuiltPrograms.h"

#include <fstream>
#include <iterator>

#include "TestPaths.h"

namespace builtprograms {

namespace {

std::string Folder(const std::string& name)
{
    return testpaths::FromEnv("MIVOKA_BUILT_PROGRAMS") + name + "\\release\\Release\\";
}

}  // namespace

std::string Executable(const std::string& name)
{
    return Folder(name) + name + ".exe";
}

std::string Result(const std::string& name, const std::string& file)
{
    return ReadAll(Folder(name) + file);
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const std::string& bytes)
{
    std::ofstream(path.c_str(), std::ios::binary) << bytes;
}

}  // namespace builtprograms
