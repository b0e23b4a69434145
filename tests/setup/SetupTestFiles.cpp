/*
 * Reads, writes, lists and hashes files for the setup tests, so that a test can compare whole
 * folders before and after a run. ListTree and HashTree share one recursive walk; the hash goes
 * through the sorted list, so the order in which the file system returns names does not matter. A
 * folder that cannot be listed counts as empty, and a file that cannot be opened reads as an empty
 * string.
 */
#include "SetupTestFiles.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "SDisk.h"
#include "TestPaths.h"

namespace setuptest {

namespace {

void Collect(const std::string& root, const std::string& relative, std::vector<std::string>* out)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((root + relative + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        std::string name = found.cFileName;
        if (name == "." || name == "..")
            continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // Folders are marked with "/" but joined with a backslash, so a file b.txt in sub
            // gives the two entries "sub/" and "sub\b.txt".
            out->push_back(relative + name + "/");
            Collect(root, relative + name + "\\", out);
        } else {
            out->push_back(relative + name);
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

}  // namespace

std::string CasesFolder()
{
    return testpaths::FromEnv("MIVOKA_SETUP_CASES");
}

std::string CaseFile(const std::string& name)
{
    return CasesFolder() + name + ".exe";
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteAll(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path.c_str(), std::ios::binary);
    out << bytes;
    // Closing first writes out what is still buffered, so a failure at that point also turns the
    // answer false.
    out.close();
    return bool(out);
}

std::vector<std::string> ListTree(const std::string& folder)
{
    std::vector<std::string> out;
    std::string root = folder;
    if (!root.empty() && root.back() != '\\')
        root += '\\';
    Collect(root, "", &out);
    std::sort(out.begin(), out.end());
    return out;
}

std::string HashTree(const std::string& folder)
{
    std::string root = folder;
    if (!root.empty() && root.back() != '\\')
        root += '\\';
    unsigned long long hash = 1469598103934665603ull;
    auto fold = [&hash](const std::string& bytes) {
        for (unsigned char c : bytes) {
            hash ^= c;
            hash *= 1099511628211ull;
        }
    };
    std::vector<std::string> entries = ListTree(root);
    for (const std::string& entry : entries) {
        fold(entry);
        // A folder adds just its name, a file its name and its bytes.
        if (entry.back() != '/')
            fold(ReadAll(root + entry));
    }
    return std::to_string(entries.size()) + ":" + std::to_string(hash);
}

std::string FreshFolder(const std::string& path)
{
    // The path must not be empty, because its last character is read.
    std::string folder = path;
    if (folder.back() != '\\')
        folder += '\\';
    SDisk disk;
    disk.DeleteFolder(folder.c_str(), true);
    disk.CreateFolder(folder.c_str(), true);
    return folder;
}

HANDLE OpenForCheck(const std::string& path)
{
    // Others may read the file while the handle is open but cannot open it for writing; the caller
    // closes the handle.
    return CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

std::wstring Wide(const std::string& text)
{
    std::wstring out;
    // Each byte becomes the character of the same number, with no code page involved: 0xE9 gives
    // U+00E9. Without unsigned char, bytes from 0x80 up would turn negative and give other
    // characters.
    for (unsigned char c : text)
        out += wchar_t(c);
    return out;
}

std::string Narrow(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text)
        out += char(c < 256 ? c : '?');
    return out;
}

}  // namespace setuptest
