// The tree file: the line "MIVOKA TREE 1.0.0.0" and CR LF, then an XML
// document whose root "xml" holds one element "item" per top-level item,
// children nested. With extra information an item also keeps its data,
// images and states.
#include "STreeCtrl.h"

#include <cstdio>
#include <cstring>

#include "SFile.h"
#include "SXml.h"

namespace {

SString Decimal(int value)
{
    char text[16];
    snprintf(text, sizeof(text), "%d", value);
    return SString(text);
}

const char* Flag(bool on)
{
    return on ? "1" : "0";
}

}  // namespace

bool STreeCtrl::AddXmlItems(SXmlItem* element, HTREEITEM first, bool extra) const
{
    for (HTREEITEM item = first; item; item = GetNextSibling(item)) {
        SXmlItem* child = element->InsertChild("item");
        if (!child)
            return false;
        child->InsertAttribute("text", GetItemText(item).GetBuffer());
        if (extra) {
            UINT state = GetItemState(item);
            child->InsertAttribute("data", Decimal(GetItemData(item)).GetBuffer());
            child->InsertAttribute("image", Decimal(GetItemImage(item, false)).GetBuffer());
            child->InsertAttribute("imageSel", Decimal(GetItemImage(item, true)).GetBuffer());
            child->InsertAttribute("expanded", Flag((state & TVIS_EXPANDED) != 0));
            child->InsertAttribute("checked", Flag((state & TVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2)));
            child->InsertAttribute("bold", Flag((state & TVIS_BOLD) != 0));
        }
        if (!AddXmlItems(child, GetChildItem(item), extra))
            return false;
    }
    return true;
}

bool STreeCtrl::AddTreeItems(const SXmlItem* element, HTREEITEM parent, bool extra)
{
    for (int i = 0; i < element->GetChildCount(); i++) {
        const SXmlItem* child = element->GetChildAt(i);
        int image = -1, selectedImage = -1, data = 0;
        bool expanded = false, checked = false, bold = false;
        if (extra) {
            child->GetAttributeInt("image", image);
            child->GetAttributeInt("imageSel", selectedImage);
            child->GetAttributeInt("data", data);
            child->GetAttributeBool("expanded", expanded);
            child->GetAttributeBool("checked", checked);
            child->GetAttributeBool("bold", bold);
        }
        HTREEITEM item = InsertItem(child->GetAttribute("text").GetBuffer(), image, selectedImage, parent, TVI_LAST,
                                    data);
        if (!item)
            return false;
        if (checked)
            SetCheck(item, true);
        if (bold)
            SetItemBold(item, true);
        if (!AddTreeItems(child, item, extra))
            return false;
        if (expanded)
            SendMessage(TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
    }
    return true;
}

bool STreeCtrl::LoadXml(const SXmlItem* element, bool extra)
{
    if (!element || !DeleteAllItems())
        return false;
    if (AddTreeItems(element, nullptr, extra))
        return true;
    DeleteAllItems();
    return false;
}

bool STreeCtrl::SaveXml(SXmlItem* element, bool extra)
{
    return element && AddXmlItems(element, GetChildItem(nullptr), extra);
}

// Only CR LF ends the first line, and it must be the magic exactly: a file
// with lines ended by LF alone, or a magic in other case, is refused.
bool STreeCtrl::LoadFile(SFile* stream, bool extra)
{
    if (!stream || !stream->IsOpen())
        return false;
    const int magicLength = static_cast<int>(strlen(kFileMagic));
    bool ended = false;
    SString line = stream->ReadLine(true, magicLength + 1, &ended);
    if (!ended || line != kFileMagic)
        return false;
    SXml document;
    if (!document.LoadFile(stream, true))
        return false;
    return LoadXml(document.GetRoot(), extra);
}

// The document is built whole before anything is written.
bool STreeCtrl::SaveFile(SFile* stream, bool extra)
{
    if (!stream || !stream->IsOpen())
        return false;
    SXml document;
    if (!SaveXml(document.GetRoot(), extra))
        return false;
    if (stream->WriteLine(kFileMagic) != static_cast<int>(strlen(kFileMagic)) + 2)
        return false;
    return document.SaveFile(stream);
}
