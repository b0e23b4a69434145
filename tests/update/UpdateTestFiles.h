// Files, trees, keys and packages for the updater's tests.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "SSignature.h"
#include "TestPaths.h"

namespace updatetest {

// A file that cannot be opened reads as "<missing>", so a comparison fails with a readable text.
// Write sharing lets it read a file that another process still holds open for writing.
inline std::string ReadAll(const std::string& path)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "<missing>";
    std::string bytes;
    char buffer[65536];
    DWORD got = 0;
    // A successful read of 0 bytes is the end of the file.
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    CloseHandle(file);
    return bytes;
}

// Creates the missing parent folders first, then replaces the file if there is one. False if the
// file cannot be opened or is not written in full.
inline bool WriteAll(const std::string& path, const std::string& bytes)
{
    size_t slash = path.find_last_of('\\');
    if (slash != std::string::npos) {
        std::string folder = path.substr(0, slash);
        // The search starts at 3 to skip the root "C:\". For "C:\t\sub\b.txt" it creates "C:\t",
        // then finds no further backslash and creates "C:\t\sub", since substr up to npos is the
        // whole folder. Errors are ignored because the folders may exist; a real one shows when
        // the file is opened.
        for (size_t at = folder.find('\\', 3); ; at = folder.find('\\', at + 1)) {
            CreateDirectoryA(folder.substr(0, at).c_str(), nullptr);
            if (at == std::string::npos)
                break;
        }
    }
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    bool ok = WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr) && written == bytes.size();
    CloseHandle(file);
    return ok;
}

inline bool Exists(const std::string& path)
{
    // True for folders too.
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Every file and folder below root (relative names) with the files' bytes.
inline void Walk(const std::string& root, const std::string& relative, std::map<std::string, std::string>* tree)
{
    // relative is empty or ends with a backslash, so the parts are simply joined.
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((root + relative + "*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        std::string name = data.cFileName;
        if (name == "." || name == "..")
            continue;
        // Folders get an entry of their own, so that an empty folder left behind also makes two
        // trees differ.
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            (*tree)[relative + name + "\\"] = "<folder>";
            Walk(root, relative + name + "\\", tree);
        } else {
            (*tree)[relative + name] = ReadAll(root + relative + name);
        }
    } while (FindNextFileA(find, &data));
    FindClose(find);
}

inline std::map<std::string, std::string> Tree(const std::string& root)
{
    std::map<std::string, std::string> tree;
    Walk(root, "", &tree);
    return tree;
}

inline void RemoveTree(const std::string& root)
{
    std::map<std::string, std::string> tree = Tree(root);
    // In the sorted map a folder's name, "sub\", comes before all that begins with it, such as
    // "sub\b.txt". Going backwards therefore empties each folder before it is removed, which
    // RemoveDirectoryA requires.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        std::string path = root + it->first;
        // DeleteFileA refuses read-only files.
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (it->second == "<folder>")
            RemoveDirectoryA(path.c_str());
        else
            DeleteFileA(path.c_str());
    }
    RemoveDirectoryA(root.c_str());
}

// A fresh folder of the scratch space, with a final backslash.
inline std::string FreshFolder(const std::string& name)
{
    std::string path = testpaths::TempDir() + name + "\\";
    RemoveTree(path);
    CreateDirectoryA(path.c_str(), nullptr);
    return path;
}

// Lowest byte first: 0x0102 becomes 02 01 00 00.
inline void PutU32(std::string* out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out->push_back(char((value >> (8 * i)) & 255));
}

// An uncompressed package of the entries, names as given.
inline std::string RawPackage(const std::vector<std::pair<std::string, std::string>>& entries)
{
    // After "SRES" and a zero come the entries, each as size, name, zero byte and contents;
    // 0xFFFFFFFF in place of a size ends the list. {"a.txt", "new a"} gives 4 + 4 + (4 + 5 + 1 +
    // 5) + 4 = 27 bytes. Names are not checked, which lets a test write one that leaves the
    // folder.
    std::string out("SRES");
    PutU32(&out, 0);
    for (const auto& entry : entries) {
        PutU32(&out, uint32_t(entry.second.size()));
        out += entry.first;
        out.push_back('\0');
        out += entry.second;
    }
    PutU32(&out, 0xFFFFFFFFu);
    return out;
}

struct KeyPair {
    // The first 64 bytes are the public half, so PublicText and PrivateText differ only in the
    // heading and in how many bytes they print.
    unsigned char secret[SSignature::kPrivateKeySize];
    bool Make() { return SSignature::GenerateKey(secret); }
    std::string Hex(size_t count) const
    {
        static const char kDigits[] = "0123456789abcdef";
        std::string text;
        for (size_t i = 0; i < count; ++i) {
            text += kDigits[secret[i] >> 4];
            text += kDigits[secret[i] & 15];
        }
        return text;
    }
    std::string PublicText() const { return "MVKUPD1 P256 " + Hex(64) + "\r\n"; }
    std::string PrivateText() const { return "MVKUPD1 P256 PRIVATE " + Hex(96) + "\r\n"; }
};

// The package with its trailer, signed by key for version.
inline std::string Signed(const std::string& package, const std::string& version, const KeyPair& key)
{
    // The digest covers everything in the file except the signature, in file order: package,
    // version, version length, mark. A changed version therefore breaks the signature just as a
    // changed package does. The length stands at a fixed distance from the end, so the trailer can
    // be read backwards.
    SSignature hash;
    unsigned char digest[32];
    hash.Begin();
    hash.Add(package.data(), package.size());
    hash.Add(version.data(), version.size());
    std::string count;
    PutU32(&count, uint32_t(version.size()));
    hash.Add(count.data(), 4);
    hash.Add("MVKSIG1\0", 8);
    hash.Finish(digest);
    unsigned char signature[64];
    SSignature::Sign(key.secret, digest, signature);
    std::string out = package + version;
    PutU32(&out, uint32_t(version.size()));
    out.append(reinterpret_cast<const char*>(signature), 64);
    // The count of 8 includes the zero byte, which append would drop without it.
    out.append("MVKSIG1\0", 8);
    return out;
}

}  // namespace updatetest
