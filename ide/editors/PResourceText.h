// The INI text of the IDE's menu, tool-bar and image-list files, read and
// written in one pass each.
//
// PIniIndex reads the text behind a file's magic line by the rules of the
// SDK's SIni, which the editors have always read these files with: only
// CR LF ends a line; a section header is a line, as it stands, of two or
// more characters from '[' to ']'; key lines are trimmed, the key is the
// text before the first '=', the value the rest; section names and keys
// are compared without regard to case, and the first section and the first
// key of a name win. SIni looks each key up by a scan of the whole text,
// which made the loading of a large menu quadratic.
//
// PIniWriter builds the text that SIni would build from the same calls on
// an empty document, for sections written whole, one after the other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "SResourceEntries.h"
#include "SString.h"

class SFile;
class SResource;
class SStringArray;
class IdeHost;

class PIniIndex {
public:
    void Parse(const char* text, size_t length);

    // A findable section's number, or -1; the lookups below take either.
    int FindSection(const char* section) const;
    // An empty text when the key is missing. The text lives as long as the
    // index, until the next Parse.
    std::string_view Get(const char* section, const char* key) const { return Get(FindSection(section), key); }
    std::string_view Get(int section, const char* key) const;
    // A text value; one holding a CR, an LF or a NUL, which no save could
    // write back as it stands, is marked (HeldUnwritableText).
    SString GetString(const char* section, const char* key) const { return GetString(FindSection(section), key); }
    SString GetString(int section, const char* key) const;
    // A text taken by GetString cannot be saved as it was read: the editor
    // refuses the file rather than change it on its first save.
    bool HeldUnwritableText() const { return m_unwritable; }
    // presourcetext::ToInt of the value.
    int GetInt(const char* section, const char* key) const { return GetInt(FindSection(section), key); }
    int GetInt(int section, const char* key) const;
    // Only "1" is true.
    bool GetFlag(const char* section, const char* key) const { return Get(section, key) == "1"; }
    bool GetFlag(int section, const char* key) const { return Get(section, key) == "1"; }
    // Distinct sections that a lookup can find, and the key lines they hold:
    // bounds for the counts a file claims.
    size_t GetSectionCount() const { return m_sections.size(); }
    size_t GetKeyCount() const { return m_entries.size(); }

private:
    // A piece of m_text.
    struct Span {
        uint32_t at;
        uint32_t length;
    };
    struct Entry {
        uint32_t section;
        Span key;
        Span value;
    };

    std::string_view Text(Span span) const { return std::string_view(m_text.data() + span.at, span.length); }
    // The slot of the section or key named (number + 1 in it), or the empty
    // slot where it would go. Names compare without regard to case.
    size_t SectionSlot(std::string_view name) const;
    size_t EntrySlot(uint32_t section, std::string_view key) const;

    // One copy of the text; sections and entries point into it, and two
    // open-addressed tables find them without a string made per lookup
    // (the menu editor makes ten lookups per item of a 5,000-item file).
    std::string m_text;
    std::vector<Span> m_sections;
    std::vector<Entry> m_entries;
    std::vector<uint32_t> m_sectionSlots;
    std::vector<uint32_t> m_entrySlots;
    mutable bool m_unwritable = false;
};

class PIniWriter {
public:
    // A new section below the ones before, after one empty line.
    void Section(const char* name);
    // Line breaks in a value would end its line early and make the rest
    // read as lines of their own: they are written as blanks. Blanks at the
    // value's end are left out, as the reader would drop them: what is
    // written is what a load of it reads.
    void Key(const char* key, const char* value);
    void Key(const char* key, int value);
    void Key(const char* key, const SString& value) { Key(key, value.GetBuffer() ? value.GetBuffer() : ""); }
    // A line as it stands, with its CR LF.
    void Line(const char* text);

    const std::string& GetText() const { return m_text; }
    // The sections of another writer below these, after one empty line.
    void Append(const PIniWriter& other);

private:
    std::string m_text;
};

// The project's resources as the SDK readers take a package.
class PProjectEntries : public SResourceEntries {
public:
    explicit PProjectEntries(IdeHost* host) : m_host(host) {}
    bool ReadEntry(const char* name, SFile* target) override;

private:
    IdeHost* m_host;
};

namespace presourcetext {

// The highest count of menus, items, buttons, lists or images a file may
// claim; a larger one is a damaged file.
const int kMaxCount = 65535;

// Reads the magic line and the rest of the stream into the index; false
// when the first line is not exactly the magic text.
bool ReadDocument(SFile* stream, const char* magic, PIniIndex* index);
// Writes the magic line, an empty line and the text; false when any byte
// did not reach the stream.
bool WriteDocument(SFile* stream, const char* magic, const std::string& text);

// atoi rules (leading white space, a sign, the digits up to the first other
// character), held within the range of int.
int ToInt(const char* text);
int ToInt(std::string_view text);

// A count read from a file: below 0 reads as none; false beyond the bound.
bool ReadCount(const PIniIndex& index, const char* section, const char* key, size_t bound, int* count);

// Image names are the project's image files: "image\" and a plain file
// name. Anything that could reach outside the res folder is refused.
bool IsImageName(const SString& name);

// The choices of the property lists: the empty choice shown as two
// em-dashes, then the names of the program's constants, sorted; or the
// project's image files as "image\" and the name.
void ConstantChoices(IdeHost* host, SStringArray* choices);
void ImageChoices(IdeHost* host, SStringArray* choices);

// An entry of the project's resources into a stream; false when there is
// no such entry or no project.
bool ReadResource(IdeHost* host, const SString& name, SFile* target);

}  // namespace presourcetext
