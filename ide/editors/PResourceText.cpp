#include "PResourceText.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "IdeHost.h"
#include "PApp.h"
#include "PObjectDefinition.h"
#include "PResourceCtrl.h"
#include "SFile.h"
#include "SResource.h"
#include "SStringArray.h"

namespace {

const std::string kEmpty;
// The first choice of a property list: no value, shown as two em-dashes.
const char kEmptyChoice[] = "|\x97\x97";
const char kImageFolder[] = "image\\";

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsHeader(const char* line, size_t n)
{
    return n > 1 && line[0] == '[' && line[n - 1] == ']';
}

// Where the line that starts at p ends: at the CR of the next CR LF, or at
// the end of the text.
size_t LineEnd(const char* text, size_t p, size_t length)
{
    while (p < length) {
        const void* cr = memchr(text + p, '\r', length - p);
        if (!cr)
            return length;
        size_t at = size_t(static_cast<const char*>(cr) - text);
        if (at + 1 < length && text[at + 1] == '\n')
            return at;
        p = at + 1;
    }
    return length;
}

}  // namespace

// ---------------------------------------------------------------- PIniIndex

std::string PIniIndex::Folded(const char* text, size_t length)
{
    std::string folded(text, length);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return folded;
}

void PIniIndex::Parse(const char* text, size_t length)
{
    m_entries.clear();
    m_unwritable = false;
    std::unordered_set<std::string> sections;
    std::string section;
    bool findable = false;  // the lines belong to the first section of its name
    size_t p = 0;
    while (p < length) {
        size_t end = LineEnd(text, p, length);
        const char* line = text + p;
        size_t n = end - p;
        p = end < length ? end + 2 : end;
        if (IsHeader(line, n)) {
            section = Folded(line + 1, n - 2);
            findable = sections.insert(section).second;
            continue;
        }
        size_t first = 0, last = n;
        while (first < last && IsBlank(line[first]))
            ++first;
        while (last > first && IsBlank(line[last - 1]))
            --last;
        // A header with blanks around it cannot be found, yet it ends the
        // section above it.
        if (IsHeader(line + first, last - first)) {
            findable = false;
            continue;
        }
        if (!findable)
            continue;
        const void* equals = memchr(line + first, '=', last - first);
        if (!equals)
            continue;
        size_t keyEnd = size_t(static_cast<const char*>(equals) - line);
        std::string key = section;
        key += '\0';
        key += Folded(line + first, keyEnd - first);
        m_entries.emplace(std::move(key), std::string(line + keyEnd + 1, last - keyEnd - 1));
    }
    m_sectionCount = sections.size();
}

const std::string& PIniIndex::Get(const char* section, const char* key) const
{
    std::string entry = Folded(section, strlen(section));
    entry += '\0';
    entry += Folded(key, strlen(key));
    auto found = m_entries.find(entry);
    return found == m_entries.end() ? kEmpty : found->second;
}

SString PIniIndex::GetString(const char* section, const char* key) const
{
    const std::string& value = Get(section, key);
    if (value.find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
        m_unwritable = true;
    SString text;
    text.Set(value.data(), int(value.size()));
    return text;
}

int PIniIndex::GetInt(const char* section, const char* key) const
{
    return presourcetext::ToInt(Get(section, key).c_str());
}

// ---------------------------------------------------------------- PIniWriter

void PIniWriter::Section(const char* name)
{
    if (!m_text.empty())
        m_text += "\r\n";
    m_text += '[';
    m_text += name;
    m_text += "]\r\n";
}

void PIniWriter::Key(const char* key, const char* value)
{
    m_text += key;
    m_text += '=';
    size_t start = m_text.size();
    m_text += value ? value : "";
    for (size_t i = start; i < m_text.size(); ++i) {
        if (m_text[i] == '\r' || m_text[i] == '\n')
            m_text[i] = ' ';
    }
    while (m_text.size() > start && IsBlank(m_text.back()))
        m_text.pop_back();
    m_text += "\r\n";
}

void PIniWriter::Key(const char* key, int value)
{
    Key(key, std::to_string(value).c_str());
}

void PIniWriter::Append(const PIniWriter& other)
{
    if (!m_text.empty() && !other.m_text.empty())
        m_text += "\r\n";
    m_text += other.m_text;
}

void PIniWriter::Line(const char* text)
{
    m_text += text;
    m_text += "\r\n";
}

// ---------------------------------------------------------------- PProjectEntries

bool PProjectEntries::ReadEntry(const char* name, SFile* target)
{
    return name && presourcetext::ReadResource(m_host, SString(name), target);
}

// ---------------------------------------------------------------- helpers

namespace presourcetext {

int ToInt(const char* text)
{
    const char* p = text ? text : "";
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > (long long)INT_MAX + 1)
            value = (long long)INT_MAX + 1;
    }
    if (negative)
        value = -value;
    return int(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, value)));
}

bool ReadDocument(SFile* stream, const char* magic, PIniIndex* index)
{
    if (!stream || !index)
        return false;
    int limit = int(strlen(magic)) + 1;
    if (stream->ReadLine(true, limit) != magic)
        return false;
    SString body = stream->Read(-1);
    index->Parse(body.GetBuffer() ? body.GetBuffer() : "", size_t(body.GetLength()));
    return true;
}

bool WriteDocument(SFile* stream, const char* magic, const std::string& text)
{
    if (!stream)
        return false;
    std::string all = magic;
    all += "\r\n\r\n";
    all += text;
    if (all.size() > size_t(INT_MAX))
        return false;
    int n = int(all.size());
    return stream->WriteBytes(all.data(), n) == n;
}

bool ReadCount(const PIniIndex& index, const char* section, const char* key, size_t bound, int* count)
{
    int value = index.GetInt(section, key);
    if (value < 0)
        value = 0;
    if (value > kMaxCount || size_t(value) > bound)
        return false;
    *count = value;
    return true;
}

bool IsImageName(const SString& name)
{
    int prefix = int(sizeof kImageFolder) - 1;
    if (name.GetLength() <= prefix || name.Left(prefix).CompareNoCase(kImageFolder) != 0)
        return false;
    SString file = name.Mid(prefix);
    if (file == "." || file == "..")
        return false;
    for (int i = 0; i < file.GetLength(); ++i) {
        char c = file.GetAt(i);
        if (c == '\\' || c == '/' || c == ':' || (unsigned char)c < 32)
            return false;
    }
    return true;
}

void ConstantChoices(IdeHost* host, SStringArray* choices)
{
    choices->Add(kEmptyChoice);
    PApp* app = host ? host->GetApp() : nullptr;
    PObjectDefinition* main = app ? app->GetMainDefinition() : nullptr;
    if (!main)
        return;
    std::vector<std::string> names;
    for (int i = main->GetSystemConstantCount(); i < main->GetConstantCount(); i++) {
        SString name = main->GetConstantName(i);
        names.emplace_back(name.GetBuffer() ? name.GetBuffer() : "");
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        choices->Add(name.c_str());
}

void ImageChoices(IdeHost* host, SStringArray* choices)
{
    choices->Add(kEmptyChoice);
    PResourceCtrl* resources = host ? host->GetResourceCtrl() : nullptr;
    if (!resources)
        return;
    SStringArray files;
    resources->ListFiles(&files, RESOURCE_IMAGE);
    for (int i = 0; i < files.GetCount(); i++) {
        SString path = files.Get(i);
        int slash = path.ReverseFind('\\');
        choices->Add(SString(kImageFolder) + path.Mid(slash + 1));
    }
}

bool ReadResource(IdeHost* host, const SString& name, SFile* target)
{
    SResource* resources = host ? host->GetProjectResources() : nullptr;
    if (!resources || !target || !IsImageName(name))
        return false;
    return resources->ReadEntry(target, name.GetBuffer(), false);
}

}  // namespace presourcetext
