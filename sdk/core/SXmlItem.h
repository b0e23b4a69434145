// One element of an XML document: name, attributes in insertion order,
// text content and owned children. New children are numbered by the
// document's id counter.
#pragma once

#include <cstdarg>

#include "SArray.h"
#include "SString.h"
#include "SStringArray.h"

class SFile;
class SXml;

class SXmlItem {
public:
    SXmlItem(SXml* document, SXmlItem* parent, int id, const char* name);
    ~SXmlItem();

    // A copy would hold the same child pointers, and both destructors would delete them.
    SXmlItem(const SXmlItem&) = delete;
    SXmlItem& operator=(const SXmlItem&) = delete;

    bool Write(SFile* stream, int depth) const;
    // When parentOut is given it receives the parent of the match, or null if nothing matches.
    SXmlItem* FindById(int id, SXmlItem** parentOut);

    SXmlItem* GetChild(const char* name) const;
    // The sibling searches start beside this element and give null at the end of the parent's list
    // or for an element without a parent.
    SXmlItem* GetPreviousSameName() const;
    SXmlItem* GetNextSameName() const;
    SXmlItem* InsertChild(const char* name);
    SXmlItem* InsertChildWithAttributes(const char* name, int n, ...);
    bool RemoveChild(SXmlItem* child);
    void RemoveAllChildren();
    int GetChildCount() const { return children.GetCount(); }
    SXmlItem* GetChildAt(int index) const;

    bool SetName(const char* newName);
    // Returned by value, so the text outlives a later rename or the removal of the element.
    SString GetName() const { return name; }
    int GetId() const { return id; }
    SXmlItem* GetParent() const { return parent; }

    int InsertAttribute(const char* attributeName, const char* value);
    bool RemoveAttribute(const char* attributeName);
    bool RenameAttribute(const char* oldName, const char* newName);
    bool SetAttribute(const char* attributeName, const char* value);
    SString GetAttribute(const char* attributeName) const;
    void GetAttributeInt(const char* attributeName, int& out) const;
    void GetAttributeBool(const char* attributeName, bool& out) const;
    int GetAttributeCount() const { return attributeNames.GetCount(); }
    int GetAttributeIndex(const char* attributeName) const;
    SString GetAttributeName(int index) const;

    // The text is kept unescaped; Write escapes it on the way out.
    void SetContent(const char* text) { content = text ? text : ""; }
    SString GetContent() const { return content; }
    SString GetChildValue(const char* childName) const;
    void ReadValues(const char* listName, SStringArray* out, const char* childName,
                    const char* attributeName) const;
    bool WriteValues(const char* listName, SStringArray* values, const char* childName,
                     const char* attributeName);

private:
    // Lets the document class reach SetNameAsWritten, which skips the name check that SetName
    // makes.
    friend class SXml;

    // The root's name as read from a file is taken as written.
    void SetNameAsWritten(const char* text) { name = text; }
    SXmlItem* InsertAttributes(SXmlItem* item, int n, va_list pairs);
    int IndexInParent() const;

    SString name;
    // Entry i here names entry i of attributeValues, so both arrays must always have the same
    // length.
    SStringArray attributeNames;
    SStringArray attributeValues;
    SString content;
    // Owned: the destructor deletes them, and their order is the order they are written in.
    SArray<SXmlItem*> children;
    // Not owned. It supplies the ids for new children, and InsertChild refuses to work when it is
    // null.
    SXml* document;
    // Not owned; null for an element at the top of a tree.
    SXmlItem* parent;
    int id;
};
