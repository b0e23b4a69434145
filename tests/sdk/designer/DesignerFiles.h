// Helpers of the designer tests: dialog texts in memory and fixture files.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "SDialogEditor.h"
#include "SFileMem.h"
#include "TestPaths.h"

inline std::string ReadFixture(const std::string& name)
{
    std::ifstream in(testpaths::DataDir() + "fixtures\\" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Loads a windowless designer from the bytes.
inline bool LoadText(SDialogEditor& designer, const std::string& text)
{
    designer.Reset(true);
    SFileMem memory;
    memory.SetData(text.data(), int(text.size()));
    memory.Begin();
    return designer.Load(&memory);
}

inline std::string SaveText(SDialogEditor& designer, bool* ok = nullptr)
{
    SFileMem memory;
    bool saved = designer.Save(&memory);
    if (ok)
        *ok = saved;
    return std::string(memory.GetData() ? memory.GetData() : "", size_t(memory.GetSize()));
}

// Lines joined with CR LF, each line ended by it.
inline std::string Lines(std::initializer_list<const char*> lines)
{
    std::string text;
    for (const char* line : lines)
        text += std::string(line) + "\r\n";
    return text;
}
