/*
 * Builds, searches, edits and writes one element of an XML tree, where each element owns its
 * children and points back to its parent. New elements enter through InsertChild, which checks the
 * name and the depth and draws an id from the document before it links the child in. Attributes
 * live in two arrays paired by index, so an edit that adds or removes one has to touch both. Child
 * and sibling lookups ignore case and work by linear search, as does FindById over a whole
 * subtree.
 */
#include "SXmlItem.h"

#include <cstdlib>

#include "SFile.h"
#include "SXml.h"

namespace {

// Null is refused before an SString is built from it, so the callers need no null test of their
// own.
bool IsIdentifierText(const char* text)
{
    return text && SString(text).IsVariableName();
}

// A null name matches nothing, which is why GetChild and ReadValues may be handed one.
bool SameNameNoCase(const SXmlItem* item, const char* name)
{
    return name && item->GetName().CompareNoCase(name) == 0;
}

}  // namespace

// Records the parent but does not enter the new element in the parent's child array; InsertChild
// does that.
SXmlItem::SXmlItem(SXml* document, SXmlItem* parent, int id, const char* name)
    : name(name ? name : ""), content(""), document(document), parent(parent), id(id)
{
}

SXmlItem::~SXmlItem()
{
    RemoveAllChildren();
}

// Goes down the tree with depth as both indent and limit. An element at the depth limit gives
// false, and the lines of its ancestors are already in the stream by then. Text content is written
// only for an element without children.
bool SXmlItem::Write(SFile* stream, int depth) const
{
    if (!stream || depth >= SXml::kMaxDepth)
        return false;
    SString indent("");
    // The indent starts empty and is filled up to the wanted length, so depth 2 gives two tabs; a
    // negative depth gives none.
    indent.SetLength('\t', depth < 0 ? 0 : depth);
    SString line = indent + "<";
    line += name;
    for (int i = 0; i < attributeNames.GetCount(); ++i) {
        line += " ";
        line += attributeNames.Get(i);
        line += "=\"";
        line += SXml::Escape(attributeValues.Get(i));
        line += "\"";
    }
    if (children.GetCount() == 0) {
        if (content.GetLength() == 0) {
            line += "/>";
        } else {
            line += ">";
            line += SXml::Escape(content);
            line += "</";
            line += name;
            line += ">";
        }
        stream->WriteLine(line.GetBuffer());
        return true;
    }
    line += ">";
    stream->WriteLine(line.GetBuffer());
    for (int i = 0; i < children.GetCount(); ++i) {
        if (!children.Get(i)->Write(stream, depth + 1))
            return false;
    }
    SString end = indent + "</";
    end += name;
    end += ">";
    stream->WriteLine(end.GetBuffer());
    return true;
}

// Searches depth first, the element before its children. Each visited element sets parentOut to
// null again, so a failed search leaves null; the match then stores its own parent and the search
// returns at once, before another visit can reset it.
SXmlItem* SXmlItem::FindById(int wanted, SXmlItem** parentOut)
{
    if (parentOut)
        *parentOut = nullptr;
    if (id == wanted) {
        if (parentOut)
            *parentOut = parent;
        return this;
    }
    for (int i = 0; i < children.GetCount(); ++i) {
        SXmlItem* found = children.Get(i)->FindById(wanted, parentOut);
        if (found)
            return found;
    }
    return nullptr;
}

SXmlItem* SXmlItem::GetChildAt(int index) const
{
    if (index < 0 || index >= children.GetCount())
        return nullptr;
    return children.Get(index);
}

SXmlItem* SXmlItem::GetChild(const char* childName) const
{
    for (int i = 0; i < children.GetCount(); ++i) {
        if (SameNameNoCase(children.Get(i), childName))
            return children.Get(i);
    }
    return nullptr;
}

// Gives -1 for an element without a parent; the two sibling searches rely on that to leave the
// parent pointer alone.
int SXmlItem::IndexInParent() const
{
    if (!parent)
        return -1;
    // The array holds non-const pointers, so the search needs one; the element itself is not
    // changed.
    SXmlItem* self = const_cast<SXmlItem*>(this);
    return parent->children.Find(self);
}

SXmlItem* SXmlItem::GetPreviousSameName() const
{
    int index = IndexInParent();
    for (int i = index - 1; index >= 0 && i >= 0; --i) {
        SXmlItem* sibling = parent->children.Get(i);
        if (SameNameNoCase(sibling, name.GetBuffer()))
            return sibling;
    }
    return nullptr;
}

SXmlItem* SXmlItem::GetNextSameName() const
{
    int index = IndexInParent();
    if (index < 0)
        return nullptr;
    for (int i = index + 1; i < parent->children.GetCount(); ++i) {
        SXmlItem* sibling = parent->children.Get(i);
        if (SameNameNoCase(sibling, name.GetBuffer()))
            return sibling;
    }
    return nullptr;
}

SXmlItem* SXmlItem::InsertChild(const char* childName)
{
    if (!IsIdentifierText(childName) || !document)
        return nullptr;
    // The tree never grows deeper than the writer writes and the reader reads.
    int level = 1;
    // Counts the elements from the root down to this one, which equals the depth the child will be
    // written at when the root is written at 0. For a child of the root, level is 2 and the new
    // element would be at depth 2.
    for (const SXmlItem* up = parent; up; up = up->parent)
        ++level;
    if (level >= SXml::kMaxDepth)
        return nullptr;
    // The id is drawn only after every check has passed, so a refused insert uses up no number.
    SXmlItem* child = new SXmlItem(document, this, document->TakeNextId(), childName);
    children.Add(child);
    return child;
}

SXmlItem* SXmlItem::InsertAttributes(SXmlItem* item, int n, va_list pairs)
{
    for (int i = 0; i < n; ++i) {
        // Name and value are read in separate statements because the order in which call arguments
        // are evaluated is not fixed.
        const char* attributeName = va_arg(pairs, const char*);
        const char* value = va_arg(pairs, const char*);
        item->InsertAttribute(attributeName, value);
    }
    return item;
}

// Here n counts pairs, not strings: n = 2 needs four const char* arguments after it. A pair whose
// name InsertAttribute refuses is skipped and the rest still go in.
SXmlItem* SXmlItem::InsertChildWithAttributes(const char* childName, int n, ...)
{
    SXmlItem* child = InsertChild(childName);
    if (!child)
        return nullptr;
    va_list pairs;
    va_start(pairs, n);
    InsertAttributes(child, n, pairs);
    va_end(pairs);
    return child;
}

// Finds direct children only, by pointer. The child's whole subtree is deleted with it, so
// pointers into that subtree are dead after a true result.
bool SXmlItem::RemoveChild(SXmlItem* child)
{
    int index = children.Find(child);
    if (index < 0)
        return false;
    children.Remove(index, 1);
    delete child;
    return true;
}

void SXmlItem::RemoveAllChildren()
{
    for (int i = 0; i < children.GetCount(); ++i)
        delete children.Get(i);
    children.RemoveAll();
}

bool SXmlItem::SetName(const char* newName)
{
    if (!IsIdentifierText(newName))
        return false;
    name = newName;
    return true;
}

int SXmlItem::GetAttributeIndex(const char* attributeName) const
{
    if (!attributeName)
        return -1;
    return attributeNames.Find(attributeName, 0, -1);
}

SString SXmlItem::GetAttributeName(int index) const
{
    if (index < 0 || index >= attributeNames.GetCount())
        return SString("");
    return attributeNames.Get(index);
}

// Refuses a name already present, leaving the old value; SetAttribute is the call that overwrites.
// A negative result means nothing was added.
int SXmlItem::InsertAttribute(const char* attributeName, const char* value)
{
    if (!IsIdentifierText(attributeName) || GetAttributeIndex(attributeName) >= 0)
        return -1;
    attributeNames.Insert(attributeName, -1, 1);
    return attributeValues.Insert(value ? value : "", -1, 1);
}

bool SXmlItem::RemoveAttribute(const char* attributeName)
{
    int index = GetAttributeIndex(attributeName);
    if (index < 0)
        return false;
    // The same index leaves both arrays, or the later values would slide under the wrong names.
    attributeNames.DeleteAt(index, 1);
    attributeValues.DeleteAt(index, 1);
    return true;
}

bool SXmlItem::RenameAttribute(const char* oldName, const char* newName)
{
    int index = GetAttributeIndex(oldName);
    if (index < 0 || !IsIdentifierText(newName))
        return false;
    **attributeNames.ElementAt(index) = newName;
    return true;
}

// An existing attribute keeps its position and only its value changes; a null value is stored as
// empty text.
bool SXmlItem::SetAttribute(const char* attributeName, const char* value)
{
    int index = GetAttributeIndex(attributeName);
    if (index >= 0) {
        **attributeValues.ElementAt(index) = value ? value : "";
        return true;
    }
    return InsertAttribute(attributeName, value) >= 0;
}

SString SXmlItem::GetAttribute(const char* attributeName) const
{
    int index = GetAttributeIndex(attributeName);
    return index < 0 ? SString("") : attributeValues.Get(index);
}

// A missing attribute leaves out untouched, so the caller can load it with a default first. Text
// is read as atoi does: "12px" gives 12 and "abc" gives 0.
void SXmlItem::GetAttributeInt(const char* attributeName, int& out) const
{
    int index = GetAttributeIndex(attributeName);
    if (index >= 0)
        out = atoi(attributeValues.Get(index).GetBuffer() ? attributeValues.Get(index).GetBuffer()
                                                          : "");
}

void SXmlItem::GetAttributeBool(const char* attributeName, bool& out) const
{
    int value = 0;
    // Without this test a missing attribute would turn the caller's default into false.
    if (GetAttributeIndex(attributeName) < 0)
        return;
    GetAttributeInt(attributeName, value);
    out = value != 0;
}

// Reads the child's "value" attribute, not its text content.
SString SXmlItem::GetChildValue(const char* childName) const
{
    SXmlItem* child = GetChild(childName);
    return child ? child->GetAttribute("value") : SString("");
}

// Appends to out without clearing it. A matching child that lacks the attribute still adds an
// empty string, so the entries stay in step with the matching children.
void SXmlItem::ReadValues(const char* listName, SStringArray* out, const char* childName,
                          const char* attributeName) const
{
    const SXmlItem* list = this;
    if (listName && *listName) {
        list = GetChild(listName);
        if (!list)
            return;
    }
    if (!out)
        return;
    for (int i = 0; i < list->children.GetCount(); ++i) {
        SXmlItem* child = list->children.Get(i);
        if (SameNameNoCase(child, childName))
            out->Add(child->GetAttribute(attributeName));
    }
}

// With a list name, each call adds a new list element, while ReadValues reads the first of that
// name; remove the old list before writing a replacement. Null values leave the list empty and
// still give true.
bool SXmlItem::WriteValues(const char* listName, SStringArray* values, const char* childName,
                           const char* attributeName)
{
    if (!IsIdentifierText(childName) || !IsIdentifierText(attributeName))
        return false;
    SXmlItem* list = this;
    if (listName && *listName) {
        list = InsertChild(listName);
        if (!list)
            return false;
    }
    for (int i = 0; values && i < values->GetCount(); ++i) {
        SXmlItem* child = list->InsertChild(childName);
        child->InsertAttribute(attributeName, values->Get(i).GetBuffer());
    }
    return true;
}
