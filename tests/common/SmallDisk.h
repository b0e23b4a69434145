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

// The tests fill what is free, so a folder on a larger disk (the small
// file system not mounted, or unmounted under a running test) is no small
// disk: filling it would fill the machine's own disk.
const unsigned long long kLargestSmallDisk = 64ull * 1024 * 1024;

inline unsigned long long FreeBytes(const std::string& folder)
{
    ULARGE_INTEGER free = {};
    if (!GetDiskFreeSpaceExA(folder.c_str(), &free, nullptr, nullptr))
        return 0;
    return free.QuadPart;
}

inline bool IsSmall(const std::string& folder)
{
    ULARGE_INTEGER total = {};
    return GetDiskFreeSpaceExA(folder.c_str(), nullptr, &total, nullptr) && total.QuadPart <= kLargestSmallDisk;
}

// The small disk's folder with a final backslash, or "" when there is none.
inline std::string Folder()
{
    const char* value = std::getenv("MIVOKA_SMALL_DISK");
    std::string folder = value ? value : "";
    if (!folder.empty() && folder.back() != '\\')
        folder += '\\';
    if (folder.empty() || GetFileAttributesA(folder.c_str()) == INVALID_FILE_ATTRIBUTES || !IsSmall(folder))
        return "";
    return folder;
}

// A file that takes the disk's space but the given number of bytes; false
// when the disk has less than that free already or the write fails.
inline bool FillLeaving(const std::string& filler, unsigned long long leave)
{
    std::string folder = filler.substr(0, filler.find_last_of('\\') + 1);
    unsigned long long free = FreeBytes(folder);
    if (free < leave || !IsSmall(folder))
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
