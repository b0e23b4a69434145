// One typed slot of a class descriptor: a return value, a parameter, a local
// or a member variable.
#pragma once

#include "ClassTypeCode.h"
#include "SString.h"
#include "SValue.h"

class PObjectDefinition;

enum PSlotKind {
    SLOT_NONE = 0,
    SLOT_MEMBER = 1,
    SLOT_PARAMETER = 2,
    SLOT_LOCAL = 3,
    SLOT_RETURN = 4
};

class PObjectInfo {
public:
    PObjectInfo();

    void Reset();

    PObjectDefinition* GetDefinition() const { return m_type; }
    void SetDefinition(PObjectDefinition* type) { m_type = type; }
    const SString& GetName() const { return m_name; }
    void SetName(const char* name) { m_name = name; }
    int GetKind() const { return m_kind; }
    void SetKind(int kind) { m_kind = kind; }
    bool IsHidden() const { return m_hidden; }
    void SetHidden(bool hidden) { m_hidden = hidden; }
    bool IsAutoCreate() const { return m_autoCreate; }
    void SetAutoCreate(bool autoCreate) { m_autoCreate = autoCreate; }
    void SetAssignable(bool assignable) { m_assignable = assignable; }
    bool HasDefault() const { return m_hasDefault; }
    void SetHasDefault(bool hasDefault) { m_hasDefault = hasDefault; }
    const SString& GetHint() const { return m_hint; }

    // The default value, null when the slot has none; its name is the
    // default's source text.
    SValue* GetDefault() { return m_hasDefault ? &m_default : nullptr; }
    SValue& DefaultValue() { return m_default; }

    ClassTypeCode GetTypeCode() const;
    SString GetTypeName() const;
    SString GetDefaultText() const;

    // Every ':' of the text becomes the class's name and a dot, so that a
    // hint names the constants of that class.
    void SetHint(const PObjectDefinition* type, const char* text);
    bool IsBoolHint() const;
    bool CannotAssign() const { return m_autoCreate || !m_assignable; }

private:
    PObjectDefinition* m_type;
    SString m_name;
    int m_kind;
    bool m_hidden;
    bool m_autoCreate;
    bool m_assignable;
    bool m_hasDefault;
    SValue m_default;
    SString m_hint;
};
