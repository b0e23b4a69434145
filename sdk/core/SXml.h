// An XML document of the system's own small subset: one root element with
// identifier names, double-quoted attribute values and text content, read
// from and written to streams. Elements are addressed by a numeric id.
#pragma once

#include "SString.h"
#include "SXmlItem.h"

class SFile;

class SXml {
public:
    SXml(const char* rootName = "xml", const char* attributeName = "",
         const char* attributeValue = "");
    ~SXml();

    SXml(const SXml&) = delete;
    SXml& operator=(const SXml&) = delete;

    void New(const char* rootName);
    // A document cut short reads as far as it goes, unless complete asks
    // for every element to be closed.
    bool LoadFile(SFile* stream, bool complete = false);
    bool SaveFile(SFile* stream);
    bool SetText(const char* text);
    // The whole text SaveFile writes; empty when the tree cannot be written.
    SString GetText();

    SXmlItem* GetRoot() { return &root; }
    SXmlItem* FindItem(int id);
    int GetParent(int id);
    int GetChild(int id, const char* name);
    int GetPrevious(int id);
    int GetNext(int id);
    int Insert(int id, const char* name);
    int InsertWithAttributes(int id, const char* name, int n, ...);
    bool Remove(int id);
    bool RemoveAll(int id);
    int GetCount(int id);
    bool SetName(int id, const char* name);
    SString GetName(int id);
    int InsertAttribute(int id, const char* name, const char* value);
    bool RemoveAttribute(int id, const char* name);
    int GetAttributeCount(int id);
    int GetAttributeIndex(int id, const char* name);
    bool SetAttributeName(int id, const char* oldName, const char* newName);
    SString GetAttributeName(int id, int index);
    bool SetAttributeValue(int id, const char* name, const char* value);
    SString GetAttributeValue(int id, const char* name);
    bool SetContent(int id, const char* text);
    SString GetContent(int id);

    // Levels of elements, the root's included: the tree's recursive walks
    // (writing, searching, deleting) must not run out of stack on a hostile
    // file. No element is made deeper, by the reader or by an insert, and the
    // writer refuses a deeper tree, so every saved document loads again.
    static const int kMaxDepth = 1000;

    // Escaping of the four characters that would break a value or content.
    static SString Escape(const SString& text);
    static SString Unescape(const SString& text);

private:
    friend class SXmlItem;

    bool Parse(const SString& text, bool complete = false);
    // A document from elsewhere that declares UTF-8 and is valid UTF-8 is
    // read in the system's code page; anything else is read byte for byte.
    static SString ToCodePage(const SString& text);
    int TakeNextId() { return nextId++; }

    int nextId;
    SString version;
    SString encoding;
    SXmlItem root;
};
