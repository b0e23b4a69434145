// The descriptor of one script class: identity, constants, member variables
// and the table of function rows with their typed slots.
#pragma once

#include "ClassTypeCode.h"
#include "PObject.h"
#include "PObjectInfo.h"
#include "SArray.h"
#include "SString.h"
#include "SStringArray.h"
#include "SValue.h"

class PApp;
class PBug;
class PObject;
class PCodeInfo;
class SDll;
class PObjectDefinition;

typedef PObject* (*PObjectFactory)(PObjectDefinition* definition);

enum PRowKind {
    ROW_FUNCTION = 1,
    ROW_EVENT = 2,
    ROW_MESSAGE = 3
};

// One parameter of a built-in member, as a member table lists it. The
// default's value is read by the parameter's type: defaultInt for Integer,
// defaultFloat for Float, defaultText for String and UniString.
struct PMemberParam {
    ClassTypeCode type;
    const char* name;
    const char* hint;
    bool hasDefault;
    const char* defaultText;
    int defaultInt;
    double defaultFloat;
};

// One row of a built-in class's member table: methods in alphabetical
// order, then events; the position in the table is the member index.
struct PMemberRow {
    int kind;
    const char* name;
    ClassTypeCode returnType;
    const char* returnHint;
    int paramCount;
    const PMemberParam* params;
};

class PObjectDefinition {
public:
    PObjectDefinition(PApp* app, ClassTypeCode code, const char* name, const char* baseName);
    ~PObjectDefinition();

    PObjectDefinition(const PObjectDefinition&) = delete;
    PObjectDefinition& operator=(const PObjectDefinition&) = delete;

    void ClearFunctions();

    // Class setup, called by each class's DefineClass.
    void SetFactory(PObjectFactory factory) { m_factory = factory; }
    void SetCategory(int category) { m_category = category; }
    void SetTypeCode(ClassTypeCode code) { m_typeCode = code; }
    void SetControlIndex(int index) { m_controlIndex = (int16_t)index; }
    void SetName(const char* name) { m_name = name; }
    void SetBaseName(const char* name) { m_baseName = name; }
    void SetNotCreatable() { m_creatable = false; }
    void SetBaseDefinition(PObjectDefinition* base) { m_base = base; }

    // Identity.
    PApp* GetApp() const { return m_app; }
    PObjectFactory GetFactory() const { return m_factory; }
    const SString& GetName() const { return m_name; }
    const SString& GetBaseName() const { return m_baseName; }
    ClassTypeCode GetTypeCode() const { return m_typeCode; }
    int GetOrigin() const { return TypeCodeOrigin(m_typeCode); }
    int GetCategory() const { return m_category; }
    int GetControlIndex() const { return m_controlIndex; }
    bool IsCreatable() const { return m_creatable; }
    PObjectDefinition* GetBaseDefinition() const { return m_base; }
    int GetConstructorIndex() const { return m_constructor; }
    int GetDestructorIndex() const { return m_destructor; }
    int GetLoopIndex() const { return m_loop; }
    // In line: the diagnostic build's checks ask it of nearly every object
    // they find alive, and a call cost more than the test.
    bool IsBasicValue() const
    {
        return m_typeCode == TYPE_INTEGER || m_typeCode == TYPE_FLOAT ||
               m_typeCode == TYPE_STRING || m_typeCode == TYPE_UNISTRING;
    }
    bool IsVoid() const { return m_typeCode == TYPE_VOID; }
    bool IsPointer() const { return m_typeCode == TYPE_POINTER; }
    bool IsGlobal() const { return m_typeCode == TYPE_GLOBAL; }
    bool IsSameOrBase(const PObjectDefinition* other) const;
    bool UsesClass(ClassTypeCode code) const;

    // Constants.
    bool AddConstant(const char* name, int64_t value, bool inFront, const char* text, bool hidden);
    bool AddFloatConstant(const char* name, double value, bool inFront, const char* text, bool hidden);
    bool AddStringConstant(const char* name, const char* value, bool inFront, const char* text, bool hidden);
    void AddIdConstant();
    bool RemoveConstant(const char* name);
    SValue* FindConstant(const char* name) const;
    int FindConstantIndex(const char* name) const;
    SValue* FindConstantInherited(PObjectDefinition** holder, const char* name);
    int GetConstantCount() const { return m_constants.GetCount(); }
    SValue* GetConstant(int index) const;
    SString GetConstantName(int index) const;
    int GetSystemConstantCount() const { return m_systemConstants; }

    // Member variables; the descriptor owns an added slot.
    bool AddVariable(PObjectInfo* slot);
    void SetVariableName(int index, const char* name);
    SString GetVariableName(int index) const;
    int GetVariableCount() const { return m_variables.GetCount(); }
    // In line: every object made walks its class's variables.
    PObjectInfo* GetVariable(int index) const
    {
        if (index < 0 || index >= m_variables.GetCount())
            return nullptr;
        return m_variables.Get(index);
    }
    PObjectInfo* FindVariable(const char* name, int row) const;
    PObjectInfo* FindVariableInherited(PObjectDefinition** holder, const char* name, int row);
    PObjectInfo* FindLocal(int row, const char* name, bool params, bool locals) const;
    // Appends a local variable to a row; the descriptor owns the slot.
    bool AddLocal(int row, PObjectInfo* slot);

    // Function rows.
    bool AddFunction(int kind, int memberIndex, const char* name, ClassTypeCode returnType,
                     const char* returnHint, int paramCount, const PMemberParam* params);
    bool AddMembers(const PMemberRow* rows, int count);
    // A built-in class's member table, whose rows are made at the first
    // question about them: a program's start would otherwise make the rows
    // of every class it never uses. The rows are the ones AddMembers makes.
    void SetMemberTable(const PMemberRow* rows, int count);
    bool AddUserFunction(int kind, int memberIndex, const SStringArray& names,
                         const SArray<ClassTypeCode>& types, const SStringArray* hints,
                         const SArray<SValue*>* defaults, bool hidden);
    void SetHidden(int row, bool hidden);
    // The program writer gives rows generated names.
    void SetFunctionName(int row, const char* name);
    void SetCallerClass(int row, PObjectDefinition* caller);

    int GetFunctionCount() const
    {
        MakeTableRows();
        return m_kinds.GetCount();
    }
    int GetFunctionKind(int row) const;
    int GetMemberIndex(int row) const;
    SString GetFunctionName(int row) const;
    // The name a person knows the row by: the release build names built-in
    // rows by position, but keeps the name of their member table here.
    SString GetRowLabel(int row) const;
    bool IsHidden(int row) const;
    PObjectDefinition* GetCallerClass(int row) const;
    PObjectInfo* GetReturnInfo(int row) const;
    int GetParamCount(int row) const;
    int GetDefaultCount(int row) const;
    PObjectInfo* GetParam(int row, int index) const;
    int GetSlotCount(int row) const;
    PObjectInfo* GetSlot(int row, int index) const;
    PCodeInfo* GetCode(int row) const;
    // The compiled function of a row; the descriptor owns it from then on.
    void SetCode(int row, PCodeInfo* code);
    int GetOverride(int baseRow) const;

    int FindFunction(const char* name) const;
    int FindRowByMemberIndex(int memberIndex) const;
    int FindInheritedFunction(PObjectDefinition** holder, const char* name, int kind);
    int FindBaseMostFunction(PObjectDefinition** holder, const char* name, int kind);

    // Rebuilds the override map against the base class; mismatches become
    // compile records in the given list (none when it is null).
    bool CheckOverrides(SArray<PBug*>* errors);
    // A built-in class's map, which raises no record, waits for its rows
    // when they are not made yet.
    void CheckBuiltinOverrides();

    PObject* Instantiate();

    // Module classes.
    void SetModuleInfo(bool prefix, const char* file, bool control);
    bool IsModuleControl() const { return m_moduleControl; }
    bool HasModulePrefix() const { return m_modulePrefix; }
    const SString& GetModuleFile() const { return m_moduleFile; }
    // A module class's library while its program runs: loaded and started
    // through the module's Mivoka_Init, then stopped and unloaded.
    bool InitModuleClass();
    void UninitModuleClass();
    bool IsModuleLoaded() const { return m_moduleDll != nullptr; }
    SDll* GetModuleLibrary() const { return m_moduleDll; }

    // Names the program context records for the class.
    void AddDeclaredName(const char* name, const char* text);
    SString GetDeclaredText(const char* name) const;

#if MIVOKA_DIAGNOSTIC
    // IDE support.
    int ListMembers(SStringArray* list, bool methods, bool events, bool messages,
                    bool thisClassOnly, bool includeHidden);
    int GetNextFunctionByName(const char* name, int kind) const;
    SString GetSignature(int row, SArray<uint32_t>* positions) const;
    SString GetDefaultReturnText(int row) const;
#endif

private:
    bool IsRowValid(int row) const
    {
        MakeTableRows();
        return row >= 0 && row < m_kinds.GetCount();
    }
    void MakeTableRows() const
    {
        if (__atomic_load_n(&m_memberTable, __ATOMIC_ACQUIRE))
            MakeRowsOfTable();
    }
    void MakeRowsOfTable() const;
    void AddRowsOfTable();
    void DeleteRows();
    const SString& RowName(int row) const { return *m_rowNames.GetBuffer()[row]; }
    bool IsNameTaken(const char* name) const;
    bool InsertConstant(SValue* value, bool inFront);
    bool CheckNewRow(int kind, int memberIndex, const char* name, ClassTypeCode returnType) const;
    bool AreTypesRegistered(const ClassTypeCode* types, int count) const;
    PObjectDefinition* FindClass(ClassTypeCode code) const;
    SString MakeReleaseRowName() const;
    void AppendRow(int kind, int memberIndex, const char* name, bool hidden,
                   PObjectInfo* returnSlot, int paramCount, int defaultCount,
                   SArray<PObjectInfo*>* slots);
    PObjectInfo* MakeParam(const PMemberParam& param, int* defaultCount) const;
    bool NoteSpecialRow(int kind, int memberIndex, const char* name, ClassTypeCode returnType,
                        int paramCount);

    PObjectFactory m_factory;
    PApp* m_app;
    ClassTypeCode m_typeCode;
    int m_category;
    int16_t m_controlIndex;
    SString m_name;
    bool m_creatable;
    int m_constructor;
    int m_destructor;
    int m_loop;
    int m_systemConstants;
    SString m_baseName;
    PObjectDefinition* m_base;
    SArray<int> m_overrides;
    SArray<SValue*> m_constants;
    SArray<PObjectInfo*> m_variables;
    // The member table whose rows are still to be made; null once they are.
    const PMemberRow* m_memberTable;
    int m_memberTableCount;
    bool m_addingTableRows;
    // The override map is made with the rows.
    bool m_overridesWaiting;
    SArray<int> m_kinds;
    SArray<uint16_t> m_memberIndexes;
    SStringArray m_rowNames;
#if !MIVOKA_DIAGNOSTIC
    // Per row the built-in member table's name (static text), else null.
    SArray<const char*> m_rowLabels;
#endif
    SArray<bool> m_hidden;
    SArray<PObjectDefinition*> m_callers;
    SArray<PObjectInfo*> m_returns;
    SArray<int> m_paramCounts;
    SArray<int> m_defaultCounts;
    SArray<SArray<PObjectInfo*>*> m_slots;
    // Compiled functions, one per row; null until the compiler fills them.
    SArray<PCodeInfo*> m_code;
    bool m_modulePrefix;
    SString m_moduleFile;
    bool m_moduleControl;
    SDll* m_moduleDll;
    SStringArray m_declaredNames;
    SStringArray m_declaredTexts;
};
