// A resource package held in memory for the reader tests.
#pragma once

#include <map>
#include <string>

#include "SFile.h"
#include "SResourceEntries.h"

class MemoryPackage : public SResourceEntries {
public:
    void Put(const std::string& name, const std::string& bytes) { entries[name] = bytes; }
    bool ReadEntry(const char* name, SFile* target) override
    {
        auto found = entries.find(name);
        if (found == entries.end())
            return false;
        int n = int(found->second.size());
        return target->WriteData(found->second.data(), n) == n;
    }

private:
    std::map<std::string, std::string> entries;
};

// The bytes of a solid PNG picture.
std::string SolidPng(int width, int height, unsigned color);
