// A disk that runs out of space: test.sh mounts a small file system of its
// own (root only) and names it in MIVOKA_SMALL_DISK as a Windows folder.
// Tests that need one skip without it. The tests that use it never run
// beside each other (one ctest resource lock, "small_disk").
#pragma once

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace smalldisk {

// The small disk's folder with a final backslash, or "" when there is none.
inline std::string Folder()
{
    const char* value = std::getenv("MIVOKA_SMALL_DISK");
    std::string folder = value ? value : "";
    if (!folder.empty() && folder.back() != '\\')
        folder += '\\';
    if (folder.empty() || GetFileAttributesA(folder.c_str()) == INVALID_FILE_ATTRIBUTES)
        return "";
    return folder;
}

inline unsigned long long FreeBytes(const std::string& folder)
{
    ULARGE_INTEGER free = {};
    if (!GetDiskFreeSpaceExA(folder.c_str(), &free, nullptr, nullptr))
        return 0;
    return free.QuadPart;
}

// A file that takes the disk's space but the given number of bytes; false
// when the disk has less than that free already or the write fails.
inline bool FillLeaving(const std::string& filler, unsigned long long leave)
{
    std::string folder = filler.substr(0, filler.find_last_of('\\') + 1);
    unsigned long long free = FreeBytes(folder);
    if (free < leave)
        return false;
    // Never the machine's own disk: a folder that is not the small file
    // system (not mounted, or gone) would be filled to its last bytes.
    if (free - leave > 64ull * 1024 * 1024)
        return false;
    FILE* f = std::fopen(filler.c_str(), "wb");
    if (!f)
        return false;
    std::string block(4096, 'f');
    unsigned long long left = free - leave;
    bool ok = true;
    while (ok && left > 0) {
        size_t n = left < block.size() ? size_t(left) : block.size();
        ok = std::fwrite(block.data(), 1, n, f) == n;
        left -= n;
    }
    return std::fclose(f) == 0 && ok;
}

}  // namespace smalldisk
