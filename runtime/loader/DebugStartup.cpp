/*
 * Carries the settings of a test run through an XML file. WriteDebugStartup puts a "startup"
 * element under the root, with one child for each single value and one for each list, and commits
 * the save only once the XML is written. ReadDebugStartup demands the same elements, parses the
 * numbers as decimal text and then checks resource names and breakpoints entry by entry. It fills
 * the caller's struct as it goes, so after a false result the struct may hold part of the data.
 */
#include "DebugStartup.h"

#include <stdint.h>
#include <string.h>

#include "SFilePath.h"
#include "SFileSave.h"
#include "SXml.h"

const char kDebugStartupName[] = "debug.xml";

namespace {

SString UnsignedText(unsigned long long value)
{
    // Filled from the back, because the remainder yields the lowest digit first. The largest
    // 64-bit value has 20 digits, so 24 places suffice with the NUL, and the do loop gives "0" for
    // zero.
    char digits[24];
    int at = sizeof(digits) - 1;
    digits[at] = 0;
    do {
        digits[--at] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value);
    return SString(digits + at);
}

// Plain decimal digits only, no sign or blanks, within max.
bool ParseUnsigned(const SString& text, unsigned long long max, unsigned long long* out)
{
    const char* p = TextOf(text);
    // Without this test the loop would not run and empty text would pass as 0.
    if (!*p)
        return false;
    unsigned long long value = 0;
    for (; *p; p++) {
        if (*p < '0' || *p > '9')
            return false;
        unsigned digit = static_cast<unsigned>(*p - '0');
        if (value > (max - digit) / 10)
            return false;
        value = value * 10 + digit;
    }
    *out = value;
    return true;
}

void AddValue(SXmlItem* parent, const char* name, const char* value)
{
    parent->InsertChild(name)->InsertAttribute("value", value);
}

bool WriteList(SXmlItem* parent, const char* name, const SStringArray& values)
{
    // The caller's list is const, so WriteValues gets an array of its own.
    SStringArray copy;
    for (int i = 0; i < values.GetCount(); i++)
        copy.Add(values.Get(i));
    return parent->WriteValues(name, &copy, "path", "value");
}

// The list element must be there; its entries may be none.
bool ReadList(const SXmlItem* parent, const char* name, const char* child, SStringArray* out)
{
    if (!parent->GetChild(name))
        return false;
    parent->ReadValues(name, out, child, "value");
    return true;
}

}  // namespace

bool IsSafeResourceName(const char* name)
{
    // A leading slash would make the name absolute; the colon test catches drive letters.
    if (!name || !*name || name[0] == '\\' || name[0] == '/' || strchr(name, ':'))
        return false;
    const char* part = name;
    // Checks the parts between slashes of either kind: "img/../x" fails at its second part and
    // "a//b" at the empty one, while "a..b" passes because only a part that is exactly two dots is
    // refused.
    while (*part) {
        size_t length = strcspn(part, "\\/");
        if (length == 0 || (length == 2 && part[0] == '.' && part[1] == '.'))
            return false;
        part += length;
        if (*part)
            part++;
    }
    return true;
}

bool ParseBreakpointEntry(const char* entry, int* kind, int* line, SString* file)
{
    SString text(entry ? entry : "");
    int first = text.FindChar('*');
    if (first < 0)
        return false;
    int second = text.FindChar('*', first + 1);
    if (second < 0)
        return false;
    unsigned long long k = 0, l = 0;
    if (!ParseUnsigned(text.Left(first), 1, &k) ||
        !ParseUnsigned(text.Mid(first + 1, second - first - 1), INT32_MAX, &l) || l == 0)
        return false;
    SString path = text.Mid(second + 1);
    if (path.IsEmpty())
        return false;
    *kind = static_cast<int>(k);
    *line = static_cast<int>(l);
    *file = path;
    return true;
}

bool WriteDebugStartup(const char* file, const DebugStartup& startup)
{
    SXml xml;
    SXmlItem* root = xml.GetRoot();
    SXmlItem* item = root->InsertChild("startup");
    AddValue(item, "path", TextOf(startup.path));
    AddValue(item, "version", TextOf(startup.version));
    // A window handle names the same window in other processes of the desktop, so it can travel as
    // a plain number.
    AddValue(item, "hWnd",
             TextOf(UnsignedText(static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(startup.window)))));
    AddValue(item, "verify", TextOf(UnsignedText(startup.verify)));
    // Keywords do not go through WriteList because their entries are named "keyword" instead of
    // "path".
    SStringArray keywords;
    for (int i = 0; i < startup.keywords.GetCount(); i++)
        keywords.Add(startup.keywords.Get(i));
    if (!item->WriteValues("keywords", &keywords, "keyword", "value") ||
        !WriteList(item, "resources", startup.resources) ||
        !WriteList(item, "includes", startup.includes) ||
        !WriteList(item, "modules", startup.modules) ||
        !WriteList(item, "breakpoints", startup.breakpoints))
        return false;
    // The save is opened only after the whole tree is built, so a list that fails touches no file.
    SFileSave out(file);
    if (!out.IsOpen())
        return false;
    if (!xml.SaveFile(&out)) {
        out.Discard();
        return false;
    }
    return out.Commit();
}

bool ReadDebugStartup(const char* file, DebugStartup* startup)
{
    if (!file || !startup)
        return false;
    SXml xml;
    SFilePath in;
    if (!in.Open(file, false, false, true, true) || !xml.LoadFile(&in))
        return false;
    in.Close();
    SXmlItem* item = xml.GetRoot()->GetChild("startup");
    if (!item)
        return false;
    // Presence is tested apart from content: an empty version is accepted, a missing one is not.
    const char* single[] = {"path", "version", "hWnd", "verify"};
    for (const char* name : single) {
        if (!item->GetChild(name))
            return false;
    }
    startup->path = item->GetChildValue("path");
    startup->version = item->GetChildValue("version");
    unsigned long long window = 0, verify = 0;
    // UINTPTR_MAX limits the handle to what a pointer of this build can hold, so the cast below
    // loses no bits.
    if (startup->path.IsEmpty() ||
        !ParseUnsigned(item->GetChildValue("hWnd"), UINTPTR_MAX, &window) || window == 0 ||
        !ParseUnsigned(item->GetChildValue("verify"), UINT32_MAX, &verify))
        return false;
    startup->window = reinterpret_cast<HWND>(static_cast<uintptr_t>(window));
    startup->verify = static_cast<unsigned>(verify);
    if (!ReadList(item, "keywords", "keyword", &startup->keywords) ||
        !ReadList(item, "resources", "path", &startup->resources) ||
        !ReadList(item, "includes", "path", &startup->includes) ||
        !ReadList(item, "modules", "path", &startup->modules) ||
        !ReadList(item, "breakpoints", "path", &startup->breakpoints))
        return false;
    for (int i = 0; i < startup->resources.GetCount(); i++) {
        if (!IsSafeResourceName(TextOf(startup->resources.Get(i))))
            return false;
    }
    // The split results are dropped; the list keeps its text form, and one malformed entry refuses
    // the whole file.
    for (int i = 0; i < startup->breakpoints.GetCount(); i++) {
        int kind, line;
        SString path;
        if (!ParseBreakpointEntry(TextOf(startup->breakpoints.Get(i)), &kind, &line, &path))
            return false;
    }
    return true;
}
