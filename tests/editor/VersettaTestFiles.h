// Files for Versetta's tests: whole reads and writes, fixture texts, and a
// scratch folder whose name holds blanks, the way the IDE's paths often do.
#pragma once

#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TestPaths.h"

namespace versettatest {

inline std::string ReadAll(const std::string& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteAll(const std::string& path, const std::string& bytes)
{
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    std::ofstream(path.c_str(), std::ios::binary) << bytes;
}

// "line 1" CR LF ... "line N", no line end after the last.
inline std::string NumberedLines(int count)
{
    std::string text;
    for (int i = 1; i <= count; i++) {
        if (i > 1)
            text += "\r\n";
        text += "line " + std::to_string(i);
    }
    return text;
}

inline void SendKey(WORD key, bool up)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &input, sizeof input);
}

// A key with its modifiers held, the way a user presses it: the modifiers
// stay down until the key was handled (the SDK reads them as they are then),
// wait handling the time between the steps.
inline void PressKeys(const std::vector<WORD>& keys, void (*wait)(int milliseconds))
{
    if (keys.empty())
        return;
    for (size_t i = 0; i + 1 < keys.size(); i++)
        SendKey(keys[i], false);
    wait(100);
    SendKey(keys.back(), false);
    SendKey(keys.back(), true);
    wait(300);
    for (size_t i = keys.size() - 1; i-- > 0;)
        SendKey(keys[i], true);
    wait(50);
}

inline std::string BlankFolder()
{
    std::string folder = testpaths::TempDir() + "with blanks\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

}  // namespace versettatest
