/*
 * Reads an XML text into a tree of elements, writes the tree back, and lets callers work on it by
 * element id. Loading runs from SetText or LoadFile through New, which empties the tree, then
 * ToCodePage and Parse, which hangs each element under the innermost open one. Saving writes a
 * declaration and then has the root write itself. The by-id methods look the element up with
 * FindItem and pass the call on, answering 0, -1, false or an empty text for an unknown id.
 */
#include "SXml.h"

#include <cstring>
#include <windows.h>

#include "CharClass.h"
#include "SFile.h"
#include "SFileMem.h"
#include "SStringParser.h"

namespace {

// Names, values and content are written byte for byte in the system's 8-bit
// code page, and the declaration says so, so that other readers take the
// file as it is.
const char kWrittenEncoding[] = "windows-1252";

// One escape, used in both directions: Escape turns ch into text and Unescape turns text back into
// ch.
struct Entity {
    char ch;
    const char* text;
};

// The characters that would end a value or start a tag, and '&' itself so
// that the escapes read back unambiguously.
const Entity kEntities[] = {
    {'&', "&amp;"},
    {'<', "&lt;"},
    {'>', "&gt;"},
    {'"', "&quot;"},
};

// A string's buffer may be null, so an empty text stands in for it. The result points into s and
// is good only while s lives unchanged.
const char* Text(const SString& s)
{
    return s.GetBuffer() ? s.GetBuffer() : "";
}

// Splits the inside of a tag at blanks and '=', double quotes grouping.
int SplitTag(const SString& inside, SStringArray& tokens)
{
    SStringParser parser(Text(inside));
    int count = parser.Parse(" =", SPL_QUOTE, '"', &tokens);
    // A failed split counts as no tokens, which Parse refuses for start and end tags alike.
    return count < 0 ? 0 : tokens.GetCount();
}

}  // namespace

SString SXml::Escape(const SString& text)
{
    SString out("");
    for (int i = 0; i < text.GetLength(); ++i) {
        char c = text.GetAt(i);
        const char* entity = nullptr;
        for (const Entity& e : kEntities) {
            if (e.ch == c)
                entity = e.text;
        }
        if (entity)
            out += entity;
        else
            out += c;
    }
    return out;
}

// Works in one pass, so text produced by an escape is not read again: "&amp;lt;" gives '&', skips
// 5 characters and copies "lt;", ending as "&lt;" and not "<". An '&' that starts no known escape
// is kept as it is.
SString SXml::Unescape(const SString& text)
{
    if (text.FindChar('&', 0, -1) < 0)
        return text;
    SString out("");
    const char* p = Text(text);
    int length = text.GetLength();
    for (int i = 0; i < length;) {
        const Entity* match = nullptr;
        if (p[i] == '&') {
            for (const Entity& e : kEntities) {
                if (std::strncmp(p + i, e.text, std::strlen(e.text)) == 0)
                    match = &e;
            }
        }
        if (match) {
            out += match->ch;
            i += charclass::TextLength(match->text);
        } else {
            out += p[i];
            ++i;
        }
    }
    return out;
}

// The root is the last member declared, so the counter and texts are built before it receives this
// document's pointer. It takes id 1, which is why the counter starts at 2.
SXml::SXml(const char* rootName, const char* attributeName, const char* attributeValue)
    : nextId(2), version("1.0"), encoding(kWrittenEncoding), root(this, nullptr, 1, "xml")
{
    New(rootName);
    if (attributeName && *attributeName)
        root.InsertAttribute(attributeName, attributeValue);
}

SXml::~SXml() = default;

// The root object itself is kept and only reset, so its pointer and id 1 stay good. Numbering
// restarts at 2, so an id kept from before may name a different element afterwards.
void SXml::New(const char* rootName)
{
    nextId = 2;
    version = "1.0";
    encoding = kWrittenEncoding;
    root.attributeNames.DeleteAll();
    root.attributeValues.DeleteAll();
    root.content = "";
    root.RemoveAllChildren();
    if (!root.SetName(rootName))
        root.SetName("xml");
}

// A null stream leaves the document alone. With any other, the old content is gone before reading
// starts, and a failed parse leaves what was read up to that point.
bool SXml::LoadFile(SFile* stream, bool complete)
{
    if (!stream)
        return false;
    New("");
    return Parse(ToCodePage(stream->Read(-1)), complete);
}

// Expects the tree as New leaves it. The open list is the path from the root to the innermost
// unclosed element: a start tag adds to its end, an end tag must match its last entry and removes
// it.
bool SXml::Parse(const SString& text, bool complete)
{
    SArray<SXmlItem*> open;
    bool rootStarted = false;
    int position = 0;
    for (;;) {
        bool isTag = false, isStart = false, isEnd = false;
        int next = position;
        SString token = text.ReadTag(position, &next, &isTag, &isStart, &isEnd);
        // No token is left, so the input has ended; elements still open are an error only when
        // complete is asked for.
        if (token.GetLength() == 0)
            return !complete || open.GetCount() == 0;
        position = next;

        if (!isTag) {
            if (open.GetCount() == 0)
                return false;
            // Assigned, not appended: a later text in the same element replaces the earlier one.
            open.GetLast()->content = Unescape(token);
            continue;
        }
        // The declaration, comments and the like are skipped, so the version and encoding a file
        // declares are not taken over.
        if (token.GetAt(1) == '?' || token.GetAt(1) == '!')
            continue;

        SStringArray parts;
        int length = token.GetLength();
        if (!isStart) {
            // Drops "</" and ">": "</ab>" has length 5, so 2 characters from index 2 give "ab".
            if (SplitTag(token.Mid(2, length - 3), parts) != 1 || open.GetCount() == 0)
                return false;
            if (open.GetLast()->name != parts.Get(0))
                return false;
            open.RemoveLast();
            // The root has just closed; whatever follows it is not read.
            if (open.GetCount() == 0)
                return true;
            continue;
        }

        bool closes = isEnd;
        // A self-closing tag loses "<" and "/>", others "<" and ">": "<ab/>" has 5 - 3 = 2 inner
        // characters, "<ab>" has 4 - 2 = 2.
        int inner = length - (closes ? 3 : 2);
        int count = SplitTag(token.Mid(1, inner), parts);
        if (count == 0)
            return false;
        SXmlItem* item = nullptr;
        if (!rootStarted) {
            rootStarted = true;
            item = &root;
            root.SetNameAsWritten(Text(parts.Get(0)));
        } else {
            if (open.GetCount() == 0)
                return false;
            item = open.GetLast()->InsertChild(Text(parts.Get(0)));
            if (!item)
                return false;
        }
        if (!closes)
            open.Add(item);
        // After the name, tokens must come in name and value pairs: a b="1" c="2" gives 5 tokens
        // and passes, a b gives 2 and fails.
        if ((count - 1) % 2 != 0)
            return false;
        for (int i = 1; i < count; i += 2) {
            SString value = parts.Get(i + 1);
            // The quotes are still on the token here, so an unquoted value is refused. Unescaping
            // waits until the tag is split, so a "&quot;" inside a value cannot end it early.
            if (!value.HasQuotes('"'))
                return false;
            value.RemoveQuotes('"');
            if (item->InsertAttribute(Text(parts.Get(i)), Text(Unescape(value))) < 0)
                return false;
        }
        // A self-closed root was never put on the open list, so no end tag will finish the
        // document.
        if (item == &root && closes)
            return true;
    }
}

// The declaration is already in the stream when the root refuses to be written, so false can leave
// partial output.
bool SXml::SaveFile(SFile* stream)
{
    if (!stream)
        return false;
    SString declaration = SString("<?xml version=\"") + version;
    declaration += "\" encoding=\"";
    declaration += encoding;
    declaration += "\"?>";
    stream->WriteLine(Text(declaration));
    if (!root.Write(stream, 0))
        return false;
    return stream->Flush();
}

SString SXml::ToCodePage(const SString& text)
{
    // A leading byte order mark is passed over, and the declaration is looked for only in the 200
    // bytes after it.
    int start = text.Find("\xEF\xBB\xBF") == 0 ? 3 : 0;
    SString head = text.Mid(start, 200);
    if (head.Find("<?xml") != 0)
        return text;
    int end = head.Find("?>");
    int at = head.Find("encoding");
    if (end < 0 || at < 0 || at > end)
        return text;
    SString declared = head.Mid(at, end - at);
    if (declared.FindNoCase("\"UTF-8\"") < 0 && declared.FindNoCase("'UTF-8'") < 0)
        return text;
    const char* bytes = Text(text) + start;
    int length = text.GetLength() - start;
    // This call only measures. The strict flag makes it answer 0 for malformed UTF-8, and the
    // explicit length keeps a terminator out of the count.
    int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes, length, nullptr, 0);
    if (length == 0 || units <= 0)
        return text;  // Not UTF-8 after all: a file the system wrote before.
    wchar_t* wide = new wchar_t[units];
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes, length, wide, units);
    // Characters the code page lacks become '?' rather than a lookalike letter.
    int narrow = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, units, nullptr, 0, "?", nullptr);
    SString result("");
    if (narrow > 0) {
        result.Resize(narrow, false);
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, units, result.GetBuffer(), narrow, "?", nullptr);
    }
    delete[] wide;
    return result;
}

// Goes through a memory stream so that a text gets the same code page handling as a file.
bool SXml::SetText(const char* text)
{
    SFileMem memory;
    int length = charclass::TextLength(text);
    if (length < 0)
        return false;
    memory.SetData(text ? text : "", length);
    return LoadFile(&memory);
}

SString SXml::GetText()
{
    SFileMem memory;
    if (!SaveFile(&memory))
        return SString();
    return memory.GetText();
}

// Since 0 finds nothing, lookups can be chained unchecked: when GetChild(1, "a") answers 0,
// GetChild on that 0 answers 0 too.
SXmlItem* SXml::FindItem(int id)
{
    if (id == 1)
        return &root;
    if (id == 0)
        return nullptr;
    return root.FindById(id, nullptr);
}

// Answers 0 for the root as well as for an unknown id.
int SXml::GetParent(int id)
{
    SXmlItem* item = FindItem(id);
    return item && item->parent ? item->parent->id : 0;
}

int SXml::GetChild(int id, const char* name)
{
    SXmlItem* item = FindItem(id);
    SXmlItem* child = item ? item->GetChild(name) : nullptr;
    return child ? child->id : 0;
}

int SXml::GetPrevious(int id)
{
    SXmlItem* item = FindItem(id);
    SXmlItem* sibling = item ? item->GetPreviousSameName() : nullptr;
    return sibling ? sibling->id : 0;
}

// A walk over siblings starts with GetChild and repeats GetNext until it answers 0.
int SXml::GetNext(int id)
{
    SXmlItem* item = FindItem(id);
    SXmlItem* sibling = item ? item->GetNextSameName() : nullptr;
    return sibling ? sibling->id : 0;
}

int SXml::Insert(int id, const char* name)
{
    SXmlItem* item = FindItem(id);
    SXmlItem* child = item ? item->InsertChild(name) : nullptr;
    return child ? child->id : 0;
}

int SXml::InsertWithAttributes(int id, const char* name, int n, ...)
{
    SXmlItem* item = FindItem(id);
    SXmlItem* child = item ? item->InsertChild(name) : nullptr;
    // Leaving before va_start means each started list also reaches va_end.
    if (!child)
        return 0;
    va_list pairs;
    va_start(pairs, n);
    item->InsertAttributes(child, n, pairs);
    va_end(pairs);
    return child->id;
}

// The root has no parent and cannot be removed; RemoveAll, in contrast, accepts it and clears its
// children.
bool SXml::Remove(int id)
{
    SXmlItem* item = FindItem(id);
    if (!item || !item->parent)
        return false;
    return item->parent->RemoveChild(item);
}

bool SXml::RemoveAll(int id)
{
    SXmlItem* item = FindItem(id);
    if (!item)
        return false;
    item->RemoveAllChildren();
    return true;
}

int SXml::GetCount(int id)
{
    SXmlItem* item = FindItem(id);
    return item ? item->GetChildCount() : 0;
}

bool SXml::SetName(int id, const char* name)
{
    SXmlItem* item = FindItem(id);
    return item && item->SetName(name);
}

SString SXml::GetName(int id)
{
    SXmlItem* item = FindItem(id);
    return item ? item->GetName() : SString("");
}

int SXml::InsertAttribute(int id, const char* name, const char* value)
{
    SXmlItem* item = FindItem(id);
    return item ? item->InsertAttribute(name, value) : -1;
}

bool SXml::RemoveAttribute(int id, const char* name)
{
    SXmlItem* item = FindItem(id);
    return item && item->RemoveAttribute(name);
}

int SXml::GetAttributeCount(int id)
{
    SXmlItem* item = FindItem(id);
    return item ? item->GetAttributeCount() : 0;
}

// Answers -1 for an unknown id because 0 is a usable index.
int SXml::GetAttributeIndex(int id, const char* name)
{
    SXmlItem* item = FindItem(id);
    return item ? item->GetAttributeIndex(name) : -1;
}

bool SXml::SetAttributeName(int id, const char* oldName, const char* newName)
{
    SXmlItem* item = FindItem(id);
    return item && item->RenameAttribute(oldName, newName);
}

SString SXml::GetAttributeName(int id, int index)
{
    SXmlItem* item = FindItem(id);
    return item ? item->GetAttributeName(index) : SString("");
}

bool SXml::SetAttributeValue(int id, const char* name, const char* value)
{
    SXmlItem* item = FindItem(id);
    return item && item->SetAttribute(name, value);
}

SString SXml::GetAttributeValue(int id, const char* name)
{
    SXmlItem* item = FindItem(id);
    return item ? item->GetAttribute(name) : SString("");
}

bool SXml::SetContent(int id, const char* text)
{
    SXmlItem* item = FindItem(id);
    if (!item)
        return false;
    item->SetContent(text);
    return true;
}

// An empty answer can mean an unknown id or an element without content; FindItem tells them apart.
SString SXml::GetContent(int id)
{
    SXmlItem* item = FindItem(id);
    return item ? item->GetContent() : SString("");
}
