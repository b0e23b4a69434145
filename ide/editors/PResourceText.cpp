/*
 * Turns INI text into an index of positions, builds such text for saving, and supplies the names
 * and pictures that property lists and previews ask for. On a load, ReadDocument checks the first
 * line and hands the rest to Parse, which fills two hash tables; lookups then return views into
 * the index's own copy of the text. On a save, a writer collects whole sections and WriteDocument
 * puts the first line in front. A lookup that finds nothing yields an empty text or 0 and no
 * error, so callers check counts and names themselves.
 */
#include "PResourceText.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "IdeHost.h"
#include "PApp.h"
#include "PObjectDefinition.h"
#include "PResourceCtrl.h"
#include "SFile.h"
#include "SResource.h"
#include "SStringArray.h"

namespace {

// The first choice of a property list: no value, shown as two em-dashes.
const char kEmptyChoice[] = "|\x97\x97";
const char kImageFolder[] = "image\\";

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsHeader(const char* line, size_t n)
{
    // The length test comes first, so an empty line is not read past its start and n - 2 in Parse
    // cannot go below zero. "[]" passes and names the section with the empty name.
    return n > 1 && line[0] == '[' && line[n - 1] == ']';
}

// Where the line that starts at p ends: at the CR of the next CR LF, or at
// the end of the text.
size_t LineEnd(const char* text, size_t p, size_t length)
{
    // A CR with no LF behind it belongs to the line, so the search goes on after it: in
    // "a\rb\r\nc" the line ends at 3, not at 1.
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

char FoldedChar(char c)
{
    // Only A to Z are folded, whatever the locale; other bytes must match exactly.
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// FNV-1a over the folded bytes, seeded so that equal keys of different
// sections spread.
size_t FoldedHash(std::string_view text, uint32_t seed)
{
    // Hash and SameFolded have to fold alike. If two names that compare equal hashed apart, their
    // searches would start at different slots and the second could miss the first.
    uint32_t hash = 2166136261u ^ (seed * 2654435761u);
    for (char c : text)
        hash = (hash ^ (unsigned char)FoldedChar(c)) * 16777619u;
    return hash;
}

bool SameFolded(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldedChar(a[i]) != FoldedChar(b[i]))
            return false;
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------- PIniIndex

void PIniIndex::Parse(const char* text, size_t length)
{
    m_text.assign(text, length);
    m_sections.clear();
    m_entries.clear();
    m_unwritable = false;
    // Every section and key takes a line: tables of twice the lines never fill.
    size_t lines = 1 + size_t(std::count(m_text.begin(), m_text.end(), '\n'));
    // The size is a power of two because the slot searches wrap with a mask of size - 1. A text of
    // 41 lines asks for 82 slots and gets 128.
    size_t slots = 16;
    while (slots < 2 * lines)
        slots *= 2;
    m_sectionSlots.assign(slots, 0);
    m_entrySlots.assign(slots, 0);
    const char* base = m_text.data();
    // Key lines above the first header belong to no section and are skipped, since findable starts
    // as false.
    uint32_t section = 0;
    bool findable = false;  // the lines belong to the first section of its name
    size_t p = 0;
    while (p < length) {
        size_t end = LineEnd(base, p, length);
        const char* line = base + p;
        size_t n = end - p;
        uint32_t at = uint32_t(p);
        p = end < length ? end + 2 : end;
        if (IsHeader(line, n)) {
            size_t slot = SectionSlot(std::string_view(line + 1, n - 2));
            // A filled slot means the name came before. The keys below a repeated header are then
            // skipped, not merged into the first section.
            findable = m_sectionSlots[slot] == 0;
            if (findable) {
                m_sections.push_back({at + 1, uint32_t(n - 2)});
                // Slots hold the number + 1, so that 0 can mean empty. The size after the push is
                // just that value.
                m_sectionSlots[slot] = uint32_t(m_sections.size());
                section = uint32_t(m_sections.size() - 1);
            }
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
        // For "  width=16 " first is 2, keyEnd 7 and last 10: the key is 5 bytes at 2, the value 2
        // bytes at 8. Blanks next to the '=' are not trimmed, so "width =16" has the key "width "
        // with its blank.
        size_t keyEnd = size_t(static_cast<const char*>(equals) - line);
        size_t slot = EntrySlot(section, std::string_view(line + first, keyEnd - first));
        if (m_entrySlots[slot] != 0)
            continue;
        m_entries.push_back({section, {uint32_t(at + first), uint32_t(keyEnd - first)},
                             {uint32_t(at + keyEnd + 1), uint32_t(last - keyEnd - 1)}});
        m_entrySlots[slot] = uint32_t(m_entries.size());
    }
}

// Steps from the hashed slot to the next until it meets the name or an empty slot. The loop has no
// other exit: it relies on Parse leaving at least half of the slots empty, and on FindSection
// turning away an index that was never parsed.
size_t PIniIndex::SectionSlot(std::string_view name) const
{
    size_t mask = m_sectionSlots.size() - 1;
    for (size_t slot = FoldedHash(name, 0) & mask;; slot = (slot + 1) & mask) {
        uint32_t held = m_sectionSlots[slot];
        if (held == 0 || SameFolded(Text(m_sections[held - 1]), name))
            return slot;
    }
}

// The section number is part of the seed, so "text" in section 0 and in section 1 usually start at
// different slots. Different keys can still share a slot, so section and key are both compared.
size_t PIniIndex::EntrySlot(uint32_t section, std::string_view key) const
{
    size_t mask = m_entrySlots.size() - 1;
    for (size_t slot = FoldedHash(key, section + 1) & mask;; slot = (slot + 1) & mask) {
        uint32_t held = m_entrySlots[slot];
        if (held == 0)
            return slot;
        const Entry& entry = m_entries[held - 1];
        if (entry.section == section && SameFolded(Text(entry.key), key))
            return slot;
    }
}

int PIniIndex::FindSection(const char* section) const
{
    if (m_sectionSlots.empty() || !section)
        return -1;
    uint32_t held = m_sectionSlots[SectionSlot(section)];
    // An empty slot holds 0, which makes a missing section -1; Get answers that with an empty
    // text.
    return int(held) - 1;
}

std::string_view PIniIndex::Get(int section, const char* key) const
{
    if (section < 0 || size_t(section) >= m_sections.size() || !key)
        return std::string_view();
    uint32_t held = m_entrySlots[EntrySlot(uint32_t(section), key)];
    return held == 0 ? std::string_view() : Text(m_entries[held - 1].value);
}

SString PIniIndex::GetString(int section, const char* key) const
{
    std::string_view value = Get(section, key);
    // The length 3 is given because a view made from the plain literal would stop before the NUL.
    // The mark stays set until the next Parse, so a caller can read everything first and ask once.
    if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
        m_unwritable = true;
    SString text;
    text.Set(value.data(), int(value.size()));
    return text;
}

int PIniIndex::GetInt(int section, const char* key) const
{
    // A missing key reads as 0, the same as a value without digits.
    return presourcetext::ToInt(Get(section, key));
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
    // Only the value is cleaned, from here on. Line breaks become blanks before the end is
    // trimmed, so "a\r\nb\r\n" is written as "a  b", with two blanks inside and none behind.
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
    // Section puts no empty line above the first section of a writer, so the one between the two
    // texts is added here.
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
    return ToInt(std::string_view(text ? text : ""));
}

int ToInt(std::string_view text)
{
    // A view need not end in a NUL, so each step checks against end before it reads a character.
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end && (*p == ' ' || (*p >= '\t' && *p <= '\r')))
        ++p;
    bool negative = p < end && *p == '-';
    if (p < end && (*p == '-' || *p == '+'))
        ++p;
    long long value = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        // Held at 2147483648 after each digit, so a long row of digits cannot overflow the sum.
        // That is one more than INT_MAX, so that -2147483648 can still be reached; without the
        // minus the last line brings it down to 2147483647.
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
    // WriteBytes is given its length as an int, so a longer text is refused before a byte is
    // written.
    if (all.size() > size_t(INT_MAX))
        return false;
    int n = int(all.size());
    return stream->WriteBytes(all.data(), n) == n;
}

bool ReadCount(const PIniIndex& index, const char* section, const char* key, size_t bound, int* count)
{
    // A missing count reads as 0. Negative values are raised to 0 before the cast to size_t, which
    // would make them huge. With a bound of 3, "-2" gives 0, "3" passes and "4" fails, leaving the
    // caller's count as it was.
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
    // sizeof counts the closing NUL, so the prefix is 7 - 1 = 6 characters. A name of just these 6
    // has no file part and is refused.
    int prefix = int(sizeof kImageFolder) - 1;
    if (name.GetLength() <= prefix || name.Left(prefix).CompareNoCase(kImageFolder) != 0)
        return false;
    SString file = name.Mid(prefix);
    if (file == "." || file == "..")
        return false;
    // A separator or a colon could lead to another folder or drive, so "image\..\a.png" fails at
    // its second backslash. Dots within a name, as in "a..b", are allowed.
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
    // Counting starts behind the system constants, so these are not offered.
    for (int i = main->GetSystemConstantCount(); i < main->GetConstantCount(); i++) {
        SString name = main->GetConstantName(i);
        names.emplace_back(name.GetBuffer() ? name.GetBuffer() : "");
    }
    // The order is by byte value, with capitals before small letters. The empty choice was added
    // before and stays on top.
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
        // Only the part behind the last backslash is kept, which gives the choice the "image\"
        // form that IsImageName expects.
        int slash = path.ReverseFind('\\');
        choices->Add(SString(kImageFolder) + path.Mid(slash + 1));
    }
}

bool ReadResource(IdeHost* host, const SString& name, SFile* target)
{
    // The name is checked here, before the project is asked, so ReadEntry of PProjectEntries and
    // the tool bar's preview share one rule. An empty name fails too.
    SResource* resources = host ? host->GetProjectResources() : nullptr;
    if (!resources || !target || !IsImageName(name))
        return false;
    return resources->ReadEntry(target, name.GetBuffer(), false);
}

}  // namespace presourcetext
