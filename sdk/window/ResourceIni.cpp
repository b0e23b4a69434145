/*
 * Parses INI text once into a hash map and answers lookups from it. The constructor joins the
 * folded section and key names into one map key, and EntryKey builds the same form for Get, on
 * which GetInt and GetFlag rest.
 */
#include "ResourceIni.h"

#include <cstdlib>
#include <cstring>

ResourceIni::ResourceIni(const SString& text)
{
    const char* p = text.GetBuffer();
    const char* end = p + text.GetLength();
    bool inSection = false;
    std::string section;
    while (p < end) {
        const char* lineEnd = p;
        while (lineEnd < end && *lineEnd != '\r' && *lineEnd != '\n')
            ++lineEnd;
        std::string line(p, size_t(lineEnd - p));
        p = lineEnd;
        // CR, LF and CR LF each end one line.
        if (p < end && *p == '\r')
            ++p;
        if (p < end && *p == '\n')
            ++p;
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            section = Folded(line.c_str() + 1, line.size() - 2);
            sections.insert(section);
            inSection = true;
            continue;
        }
        size_t equals = line.find('=');
        if (!inSection || equals == std::string::npos)
            continue;
        // The NUL keeps pairs apart: section a with key bc differs from section ab with key c.
        std::string key = section;
        key += '\0';
        key += Folded(line.c_str(), equals);
        // emplace leaves an earlier entry in place. Only the first = splits, so a=b=c gives a the
        // value b=c.
        entries.emplace(std::move(key), line.substr(equals + 1));
    }
}

std::string ResourceIni::Folded(const char* text, size_t length)
{
    std::string folded(text, length);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return folded;
}

std::string ResourceIni::EntryKey(const char* section, const char* key)
{
    std::string entry = Folded(section, strlen(section));
    entry += '\0';
    entry += Folded(key, strlen(key));
    return entry;
}

const char* ResourceIni::Get(const char* section, const char* key) const
{
    auto found = entries.find(EntryKey(section, key));
    // The pointer stays valid as long as the object, whose map does not change after construction.
    return found == entries.end() ? "" : found->second.c_str();
}

long long ResourceIni::GetInt(const char* section, const char* key) const
{
    return strtoll(Get(section, key), nullptr, 10);
}

bool ResourceIni::GetFlag(const char* section, const char* key) const
{
    return strcmp(Get(section, key), "1") == 0;
}
