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

std::vector<std::string> ReportLines(const std::string& text)
{
    static const std::string kLetters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? text.size() : end + 2;
        std::string decoded;
        unsigned bits = 0;
        int count = 0;
        for (char ch : line) {
            size_t value = kLetters.find(ch);
            if (value == std::string::npos)
                break;
            bits = bits << 6 | unsigned(value);
            count += 6;
            if (count >= 8) {
                count -= 8;
                decoded += char((bits >> count) & 0xFF);
            }
        }
        lines.push_back(decoded);
    }
    return lines;
}

}  // namespace builtprograms
