// The INI text of the SDK's resource files (image-list, menu and tool-bar
// files) after their magic line: section and key names compared without
// regard to case, the first of two equal keys wins, a missing key reads as
// an empty text or 0, and a flag is true only for the exact text "1".
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "SString.h"

class ResourceIni {
public:
    explicit ResourceIni(const SString& text);

    const char* Get(const char* section, const char* key) const;
    long long GetInt(const char* section, const char* key) const;
    bool GetFlag(const char* section, const char* key) const;
    // Distinct section headers in the text: a bound for the counts a file
    // claims, since every element it counts has a section of its own.
    size_t GetSectionCount() const { return sections.size(); }

private:
    static std::string Folded(const char* text, size_t length);
    static std::string EntryKey(const char* section, const char* key);

    std::unordered_map<std::string, std::string> entries;
    std::unordered_set<std::string> sections;
};
