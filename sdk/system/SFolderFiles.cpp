/*
 * Walks a folder tree breadth first, without recursion. ListFolderFiles keeps a growing list of
 * folders to read; ListOne reads one, adds a path and a size per file to the caller's lists and
 * hands back the subfolders. The caller's lists are not cleared first, and one unreadable
 * subfolder ends the walk with the entries found so far left in them.
 */
#include "SFolderFiles.h"

#include <windows.h>

#include <string>
#include <vector>

namespace {

bool IsDotName(const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

bool ListOne(const std::string& folder, SStringArray* paths, SArray<int64_t>* sizes,
             std::vector<std::string>* subfolders)
{
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_NOT_FOUND;
    do {
        if (IsDotName(data.cFileName) || (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
            continue;
        std::string path = folder + "\\" + data.cFileName;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            subfolders->push_back(path);
            continue;
        }
        paths->Add(path.c_str());
        sizes->Add(int64_t(uint64_t(data.nFileSizeHigh) << 32 | data.nFileSizeLow));
    } while (FindNextFileA(find, &data));
    // Taken before FindClose, which may change the last error.
    bool complete = GetLastError() == ERROR_NO_MORE_FILES;
    FindClose(find);
    return complete;
}

}  // namespace

bool ListFolderFiles(const char* folder, SStringArray* paths, SArray<int64_t>* sizes)
{
    if (!folder || !*folder || !paths || !sizes)
        return false;
    std::string root(folder);
    while (root.size() > 3 && root.back() == '\\')
        root.pop_back();
    // "C:\" becomes "C:", as ListOne adds the backslash itself: "C:\*".
    if (root.size() == 3 && root.back() == '\\')
        root.pop_back();
    std::vector<std::string> pending(1, root);
    // By index, since the insert below may move the vector's storage.
    for (size_t at = 0; at < pending.size(); ++at) {
        std::vector<std::string> subfolders;
        if (!ListOne(pending[at], paths, sizes, &subfolders))
            return false;
        pending.insert(pending.end(), subfolders.begin(), subfolders.end());
    }
    return true;
}
