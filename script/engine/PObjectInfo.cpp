#include "PObjectInfo.h"

#include "PObjectDefinition.h"

PObjectInfo::PObjectInfo()
{
    Reset();
}

void PObjectInfo::Reset()
{
    m_type = nullptr;
    m_name = "";
    m_kind = SLOT_NONE;
    m_hidden = false;
    m_autoCreate = false;
    m_assignable = true;
    m_hasDefault = false;
    m_default.Reset();
    m_default.SetInt(0);
    m_hint = "";
}

ClassTypeCode PObjectInfo::GetTypeCode() const
{
    return m_type ? m_type->GetTypeCode() : 0;
}

SString PObjectInfo::GetTypeName() const
{
    return m_type ? m_type->GetName() : SString("");
}

SString PObjectInfo::GetDefaultText() const
{
    if (!m_hasDefault)
        return SString("");
    return m_default.GetName();
}

void PObjectInfo::SetHint(const PObjectDefinition* type, const char* text)
{
    m_hint = text ? text : "";
    if (!type)
        return;
    SString prefix = type->GetName();
    prefix += ".";
    m_hint.Replace(":", prefix.GetBuffer(), 0, -1, true);
}

bool PObjectInfo::IsBoolHint() const
{
    return m_hint == "bool";
}

