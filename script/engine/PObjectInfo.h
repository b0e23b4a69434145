// One typed slot of a class descriptor: a return value, a parameter, a local
// or a member variable.
#pragma once

#include <stdint.h>

#include "ClassTypeCode.h"
#include "SArray.h"
#include "SString.h"
#include "SValue.h"

class PApp;
class PObjectDefinition;
class SStringArray;

// What completion needs from the IDE: the project's resource files of a
// kind and the program context of its background parse. The IDE implements
// it; tests use a fake.
class PCompletionSource {
public:
    virtual ~PCompletionSource() = default;
    // Appends the file names (no folder) of the project's resources of the
    // kind's folder word ("image", "dialog", ...); answers how many.
    virtual int ListResourceFiles(const char* kind, SStringArray* files) = 0;
    // The background project's context: its identifiers and classes; null
    // while it has none.
    virtual PApp* GetProgramContext() = 0;
};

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
    ~PObjectInfo();
    // A slot's number is its own: a copy would need one of its own.
    PObjectInfo(const PObjectInfo&) = delete;
    PObjectInfo& operator=(const PObjectInfo&) = delete;

    // The slot's number, by which a variable names its slot in four bytes
    // where a pointer takes eight (an object carries a variable per member,
    // and its size decides the pool it comes from). 0 names no slot; a
    // slot's number goes to a later slot once the slot is deleted.
    uint32_t GetNumber() const { return m_number; }
    static PObjectInfo* FromNumber(uint32_t number) { return s_numbered[number]; }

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

#if MIVOKA_DIAGNOSTIC
    // The completion candidates for an argument of this slot, appended to
    // out from the hint's words (resources, quoted values, constants) and
    // from the variables, and a function's parameters and locals, of this
    // slot's class; answers how many were added.
    int ListCandidates(PCompletionSource* ide, SStringArray* out, bool withResources, bool withValues,
                       const SArray<PObjectInfo*>* variables, const SArray<PObjectInfo*>* functionSlots) const;
#endif

private:
    // The slots by number, [0] null: it never moves (see PObjectInfo.cpp).
    static PObjectInfo* const* const s_numbered;

    PObjectDefinition* m_type;
    uint32_t m_number;
    SString m_name;
    int m_kind;
    bool m_hidden;
    bool m_autoCreate;
    bool m_assignable;
    bool m_hasDefault;
    SValue m_default;
    SString m_hint;
};
