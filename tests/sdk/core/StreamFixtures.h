// Helpers shared by the stream tests: scratch paths and streams of either
// kind holding given bytes.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>
#include <windows.h>

#include "SFileMem.h"
#include "SFilePath.h"
#include "SFileSave.h"
#include "TestPaths.h"

namespace streamtest {

inline std::string ScratchPath(const std::string& name)
{
    return testpaths::TempDir() + name;
}

inline void WriteRawFile(const std::string& path, const std::string& bytes)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        return;
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

inline std::string ReadRawFile(const std::string& path)
{
    std::string bytes;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return bytes;
    char chunk[4096];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, f)) > 0)
        bytes.append(chunk, got);
    fclose(f);
    return bytes;
}

inline bool FileExists(const std::string& path)
{
    FILE* f = fopen(path.c_str(), "rb");
    if (f)
        fclose(f);
    return f != nullptr;
}

// A memory stream or a disk stream (opened "w+b" on a scratch file) holding
// the bytes, positioned at 0.
inline std::unique_ptr<SFile> MakeStream(bool memory, const std::string& bytes,
                                         const std::string& name = "stream.bin")
{
    if (memory) {
        std::unique_ptr<SFileMem> mem(new SFileMem);
        mem->SetData(bytes.data(), static_cast<int>(bytes.size()));
        return mem;
    }
    std::unique_ptr<SFilePath> disk(new SFilePath);
    disk->Open(ScratchPath(name).c_str(), true, true, true, false);
    disk->WriteBytes(bytes.data(), static_cast<int>(bytes.size()));
    disk->Begin();
    return disk;
}

inline std::string Content(SFile& stream)
{
    SString text = stream.GetText();
    return std::string(text.GetBuffer() ? text.GetBuffer() : "", text.GetLength());
}

inline std::string Str(const SString& s)
{
    return std::string(s.GetBuffer() ? s.GetBuffer() : "", s.GetLength());
}

// An empty scratch folder of its own (with a final backslash), so that a
// test can see every file a save leaves behind.
inline std::string FreshFolder(const std::string& name)
{
    std::string folder = ScratchPath(name) + "\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                DeleteFileA((folder + data.cFileName).c_str());
        } while (FindNextFileA(find, &data));
        FindClose(find);
    }
    return folder;
}

// The names of the files in a folder, in the order the system lists them.
inline std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(data.cFileName);
    } while (FindNextFileA(find, &data));
    FindClose(find);
    return names;
}

// Wine maps Z: to the Unix root; /dev/full accepts the open and refuses
// every byte, the way a full disk does.
inline const char* FullDevice()
{
    return "Z:\\dev\\full";
}

// A safe save whose disk takes a number of bytes and then no more, the
// way a disk that fills up during the save does.
class SaveFailingAfter : public SFileSave {
public:
    SaveFailingAfter(const char* target, int limit) : SFileSave(target), left(limit) {}
    int WriteBytes(const char* bytes, int n) override
    {
        int taken = n < left ? n : left;
        int written = taken > 0 ? SFileSave::WriteBytes(bytes, taken) : 0;
        left -= written;
        if (written != n)
            MarkWriteFailed();
        return written;
    }

private:
    int left;
};

inline const char* KindName(bool memory)
{
    return memory ? "memory" : "disk";
}

}  // namespace streamtest
