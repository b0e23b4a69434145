// One class of the visual model: its class descriptor, dialog text, name,
// member objects and constants, functions and events.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstdint>

#include "SArray.h"
#include "SFileMem.h"
#include "SString.h"

class PObjectDefinition;
class PVisual;
class PVisualCode;
class PVisualObj;
class PVisualRou;

class PVisualDlg
{
public:
    explicit PVisualDlg(PVisual* owner);
    ~PVisualDlg();
    PVisualDlg(const PVisualDlg&) = delete;
    PVisualDlg& operator=(const PVisualDlg&) = delete;

    PVisual* GetOwner() const { return m_owner; }
    PObjectDefinition* GetDefinition() const { return m_definition; }
    void SetDefinition(PObjectDefinition* definition) { m_definition = definition; }
    SFileMem& GetDialogText() { return m_dialog; }
    const SString& GetName() const { return m_name; }
    void SetName(const char* name) { m_name = name; }

    int GetObjectCount() const { return m_objects.GetCount(); }
    PVisualObj* GetObjectAt(int i) const { return m_objects.Get(i); }
    void AddObject(PVisualObj* object) { m_objects.Add(object); }
    int GetFunctionCount() const { return m_functions.GetCount(); }
    PVisualRou* GetFunction(int i) const { return m_functions.Get(i); }
    void AddFunction(PVisualRou* routine) { m_functions.Add(routine); }
    int GetEventCount() const { return m_events.GetCount(); }
    PVisualRou* GetEvent(int i) const { return m_events.Get(i); }
    void AddEvent(PVisualRou* routine) { m_events.Add(routine); }
    int GetRoutineCount() const { return m_functions.GetCount() + m_events.GetCount(); }
    PVisualRou* GetRoutine(int index) const;

    PVisualObj* GetDialogObject() const;
    PVisualObj* FindObject(const char* name, bool caseSensitive) const;
    PVisualObj* FindConstant(const char* name, bool caseSensitive) const;
    PVisualObj* FindObjectByNumber(uint32_t number) const;
    PVisualObj* FindObjectByNumberText(const char* digits) const;
    int IndexOfObject(const PVisualObj* object) const;
    PVisualObj* FindBoundObject(int controlId) const;
    PVisualRou* FindFunction(const char* name, bool caseSensitive) const;
    PVisualRou* FindEvent(const char* name, bool caseSensitive) const;
    PVisualRou* FindRoutine(const char* name, bool caseSensitive) const;

    uint32_t GetFreeNumber() const;
    bool IsNumberFree(uint32_t number) const;

    bool IsObjectNameValid(const char* name, bool reference) const;
    SString NormalizeObjectName(const char* text, bool reference) const;
    SString MakeObjectName(const PObjectDefinition* cls, bool reference) const;
    bool IsConstantNameValid(const char* name) const;
    SString NormalizeConstantName(const char* text) const;
    SString MakeConstantName() const;
    bool IsFunctionNameValid(const char* name) const;
    SString NormalizeFunctionName(const char* text) const;
    SString MakeFunctionName() const;
    bool IsEventNameValid(const char* name) const;
    SString NormalizeEventName(const char* text) const;
    SString MakeEventName() const;
    // The normalised text when not empty, else a fresh name for the class.
    SString GetObjectName(const char* text, const PObjectDefinition* cls, bool reference) const;

    // Every routine of the class: functions, events, then the handlers of
    // its objects (skip: an object whose handlers are left out).
    void CollectRoutines(SArray<PVisualRou*>* routines, const PVisualObj* skip = nullptr) const;
    // Objects of the class, and unless membersOnly parameters and locals of
    // every routine, whose class is cls.
    int CountVariablesOfClass(const PObjectDefinition* cls, SArray<PVisualObj*>* collect,
                              bool membersOnly) const;
    // Uses in the code of the class: nodes and routines are both given or
    // both null (one without the other answers 0); routines receives the
    // routine of each node.
    int CountClassUses(const PObjectDefinition* cls, SArray<PVisualCode*>* nodes,
                       SArray<PVisualRou*>* routines) const;
    int CountObjectUses(const PVisualObj* object, SArray<PVisualCode*>* nodes,
                        SArray<PVisualRou*>* routines, bool skipOwnHandlers) const;
    int CountMemberCalls(const PObjectDefinition* cls, const char* memberName,
                         SArray<PVisualCode*>* nodes, SArray<PVisualRou*>* routines) const;
    void RenameMemberCalls(const PObjectDefinition* cls, const char* oldName, const char* newName);
    void RefreshCodeTexts();
    void ResolveRows(const PObjectDefinition* cls);
    int PurgeLocals();
    // Empties the undo list of every routine and handler of the class;
    // answers the number of objects.
    int ClearUndo();

    // Rebuilds the class descriptor from the model: name, constants, one
    // row per function and event.
    void UpdateDefinition();

    // Take the element out of the class and delete it.
    bool DeleteObject(PVisualObj* object);
    bool DeleteRoutine(PVisualRou* routine);
    bool HasRoutine(const PVisualRou* routine) const;

    // The whole class as text in a mode of VisualTextMode; frame adds the
    // mode's opening and closing.
    SString GetText(int mode, bool frame) const;

    // The class's item in the project tree and its five folders, in the
    // order "Dialog Objects", "Constants", "Objects", "Functions", "Events".
    enum { FOLDER_DIALOG_OBJECTS, FOLDER_CONSTANTS, FOLDER_OBJECTS, FOLDER_FUNCTIONS,
           FOLDER_EVENTS, FOLDER_COUNT };
    HTREEITEM GetItem() const { return m_item; }
    void SetItem(HTREEITEM item) { m_item = item; }
    HTREEITEM GetFolderItem(int folder) const { return m_folders[folder]; }
    void SetFolderItem(int folder, HTREEITEM item) { m_folders[folder] = item; }


private:
    bool IsRoutineNameTaken(const char* name) const;
    SString MakeNumbered(const char* base, bool tryBare, bool (PVisualDlg::*valid)(const char*) const) const;

    PVisual* m_owner;
    PObjectDefinition* m_definition;
    SFileMem m_dialog;
    SString m_name;
    SArray<PVisualObj*> m_objects;
    SArray<PVisualRou*> m_functions;
    SArray<PVisualRou*> m_events;
    HTREEITEM m_item = nullptr;
    HTREEITEM m_folders[FOLDER_COUNT] = {};
};
