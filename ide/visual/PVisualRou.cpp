#include "PVisualRou.h"

#include "PObjectDefinition.h"
#include "PObjectInfo.h"
#include "PVisualObj.h"
#include "VisualText.h"

namespace {

const char* TextOf(const SString& text)
{
    return text.GetBuffer() ? text.GetBuffer() : "";
}

}  // namespace

PVisualRou::PVisualRou(int kind) : m_kind(kind), m_hidden(false), m_returnClass(nullptr)
{
    m_header.SetKind(VCK_HEADER);
}

PVisualRou::~PVisualRou()
{
    m_code.DeleteAll();
    m_params.DeleteAll();
    m_locals.DeleteAll();
}

void PVisualRou::InitFromMember(PObjectDefinition* cls, int row)
{
    if (!cls || row < 0 || row >= cls->GetFunctionCount())
        return;
    PObjectInfo* result = cls->GetReturnInfo(row);
    m_returnClass = result ? result->GetDefinition() : nullptr;
    m_params.DeleteAll();
    for (int i = 0; i < cls->GetParamCount(row); ++i) {
        PObjectInfo* param = cls->GetParam(row, i);
        AddParam(TextOf(param->GetName()), param->GetDefinition(),
                 TextOf(param->GetDefaultText()));
    }
}

PVisualObj* PVisualRou::AddParam(const char* name, PObjectDefinition* cls, const char* defaultText)
{
    PVisualObj* param = new PVisualObj();
    param->SetName(name);
    param->SetClass(cls, false);
    param->SetFlag(PVisualObj::FLAG_PARAMETER, true);
    param->SetDefaultText(defaultText);
    m_params.Add(param);
    return param;
}

PVisualObj* PVisualRou::FindVariable(const char* name) const
{
    if (!name || !name[0])
        return nullptr;
    for (int i = 0; i < m_params.GetCount(); ++i) {
        if (m_params.Get(i)->GetName() == name)
            return m_params.Get(i);
    }
    for (int i = 0; i < m_locals.GetCount(); ++i) {
        if (m_locals.Get(i)->GetName() == name)
            return m_locals.Get(i);
    }
    return nullptr;
}

PVisualCode* PVisualRou::FindParent(const PVisualCode* node, int* outIndex)
{
    for (int i = 0; node && i < m_code.GetCount(); ++i) {
        if (m_code.Get(i) == node) {
            if (outIndex)
                *outIndex = i;
            return nullptr;
        }
        PVisualCode* parent = m_code.Get(i)->FindParentOf(node, outIndex);
        if (parent)
            return parent;
    }
    return nullptr;
}

SArray<PVisualCode*>* PVisualRou::GetContainer(const PVisualCode* node, int* outIndex)
{
    int index = -1;
    PVisualCode* parent = FindParent(node, &index);
    if (index < 0)
        return nullptr;
    if (outIndex)
        *outIndex = index;
    return parent ? &parent->GetChildren() : &m_code;
}

bool PVisualRou::IsInsideDisabled(const PVisualCode* node)
{
    for (PVisualCode* parent = FindParent(node, nullptr); parent;
         parent = FindParent(parent, nullptr)) {
        if (!parent->IsEnabled())
            return true;
    }
    return false;
}

PVisualCode* PVisualRou::GetChainHead(const PVisualCode* node)
{
    int index = -1;
    SArray<PVisualCode*>* siblings = GetContainer(node, &index);
    if (!siblings)
        return nullptr;
    for (int i = index - 1; i >= 0; --i) {
        PVisualCode* earlier = siblings->Get(i);
        if (earlier->GetKind() == VCK_IF)
            return earlier;
        if (earlier->GetKind() != VCK_ELSEIF)
            return nullptr;
    }
    return nullptr;
}

PVisualCode* PVisualRou::FindAncestor(const PVisualCode* node, const int* kinds, int kindCount)
{
    for (PVisualCode* parent = FindParent(node, nullptr); parent;
         parent = FindParent(parent, nullptr)) {
        for (int k = 0; k < kindCount; ++k) {
            if (parent->GetKind() == kinds[k])
                return parent;
        }
    }
    return nullptr;
}

PVisualCode* PVisualRou::GetBreakTarget(const PVisualCode* node)
{
    static const int kinds[] = {VCK_WHILE, VCK_FOR, VCK_CASE, VCK_DEFAULT};
    return FindAncestor(node, kinds, 4);
}

PVisualCode* PVisualRou::GetContinueTarget(const PVisualCode* node)
{
    static const int kinds[] = {VCK_WHILE, VCK_FOR};
    return FindAncestor(node, kinds, 2);
}

SString PVisualRou::GetText(bool withHeader, int baseIndent, int mode, bool selectionOnly,
                            bool wrap, SArray<int>* breakpoints, PObjectDefinition* owner)
{
    const SString newline = FormatCodeNewline(mode);
    const SString unit = FormatCodeIndent(mode, true);
    SString base;
    for (int i = 0; i < baseIndent; ++i)
        base += unit;
    SString text = wrap ? FormatCodeOpening(mode) : SString("");
    if (withHeader) {
        const char* word = m_kind == KIND_FUNCTION ? "function" : m_kind == KIND_EVENT ? "event"
                                                                                       : "message";
        text += base + TextOf(FormatKeyword(mode, word)) + " ";
        if (m_returnClass && !m_returnClass->IsVoid())
            text += FormatClassName(mode, m_returnClass) + " ";
        if (owner)
            text += FormatClassName(mode, owner) + ".";
        text += m_name + "(";
        for (int i = 0; i < m_params.GetCount(); ++i) {
            const PVisualObj* param = m_params.Get(i);
            if (i > 0)
                text += ", ";
            text += FormatClassName(mode, param->GetClass()) + " " + TextOf(param->GetName());
            if (param->GetDefaultText().IsEmpty())
                continue;
            text += " = ";
            text += param->GetDefaultText().GetValueType('"') != 0
                        ? FormatLiteral(mode, param->GetDefaultText())
                        : FormatKeyword(mode, TextOf(param->GetDefaultText()));
        }
        text += SString(")") + TextOf(newline) + TextOf(base) + "{" + TextOf(newline);
        for (int i = 0; i < m_locals.GetCount(); ++i) {
            const PVisualObj* local = m_locals.Get(i);
            text += base + TextOf(unit) + TextOf(FormatClassName(mode, local->GetClass())) +
                    " " + TextOf(local->GetName());
            if (!local->IsReference())
                text += SString(" ") + TextOf(FormatKeyword(mode, "new"));
            text += newline;
        }
        if (m_locals.GetCount() > 0)
            text += newline;
    }
    const int depth = baseIndent + (withHeader ? 1 : 0);
    const int start = breakpoints && breakpoints->GetCount() > 0 ? breakpoints->Get(0) : 0;
    bool written = false;
    for (int i = 0; i < m_code.GetCount(); ++i) {
        PVisualCode* node = m_code.Get(i);
        if (selectionOnly && !node->IsSelected())
            continue;
        if (breakpoints && breakpoints->GetCount() > 0)
            breakpoints->Set(0, start + text.GetLength() + (written ? newline.GetLength() : 0));
        SString block = node->GetBlockText(this, depth, mode, breakpoints);
        if (block == "*")
            continue;
        if (written)
            text += newline;
        text += block;
        written = true;
    }
    if (withHeader) {
        if (written)
            text += newline;
        text += base + "}";
    }
    if (!withHeader && !written)
        return "";
    if (wrap)
        text += FormatCodeClosing(mode);
    return text;
}
