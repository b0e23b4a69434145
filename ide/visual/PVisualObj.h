// Every named thing of the visual model: a constant, the class's dialog
// "m_dlg", an object bound to a dialog control, a member object or
// connection, a routine parameter, a local object or connection.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstdint>

#include "SArray.h"
#include "SString.h"

class PObjectDefinition;
class PVisualRou;

class PVisualObj
{
public:
    enum
    {
        FLAG_MEMBER = 1,
        FLAG_REFERENCE = 2,
        FLAG_CONTROL_CLASS = 4,
        FLAG_DIALOG_CONTROL = 8,
        FLAG_PARAMETER = 16
    };

    PVisualObj();
    ~PVisualObj();
    PVisualObj(const PVisualObj&) = delete;
    PVisualObj& operator=(const PVisualObj&) = delete;

    uint32_t GetNumber() const { return m_number; }
    void SetNumber(uint32_t number) { m_number = number; }
    const SString& GetName() const { return m_name; }
    void SetName(const char* name) { m_name = name; }
    uint16_t GetControlId() const { return m_controlId; }
    void SetControlId(int id) { m_controlId = (uint16_t)id; }
    PObjectDefinition* GetClass() const { return m_class; }
    int GetFlags() const { return m_flags; }
    void SetFlag(int flag, bool on);
    bool HasFlag(int flag) const { return (m_flags & flag) != 0; }
    const SString& GetValueText() const { return m_valueText; }
    void SetValueText(const char* text) { m_valueText = text; }
    const SString& GetDefaultText() const { return m_defaultText; }
    void SetDefaultText(const char* text) { m_defaultText = text; }
    const SString& GetHint() const { return m_hint; }
    void SetHint(const char* text) { m_hint = text; }

    bool IsConstant() const { return m_class == nullptr; }
    bool IsMember() const { return HasFlag(FLAG_MEMBER); }
    bool IsReference() const { return HasFlag(FLAG_REFERENCE); }
    bool IsDialogControl() const { return HasFlag(FLAG_DIALOG_CONTROL); }
    // A member that is no plain connection, or a connection bound to a
    // dialog control: it is declared under its number and dispatched to.
    bool CanReceiveEvents() const;
    bool IsCreatedWithoutNew() const { return IsReference() || IsDialogControl(); }

    // Sets the class; with handlers, one empty handler routine per event
    // that the class itself declares, in its member order.
    void SetClass(PObjectDefinition* cls, bool withHandlers);
    // A parameter's class: texts and handlers stay.
    void SetClassOnly(PObjectDefinition* cls) { m_class = cls; }
    int GetHandlerCount() const { return m_handlers.GetCount(); }
    PVisualRou* GetHandler(int i) const { return m_handlers.Get(i); }
    PVisualRou* FindHandler(const char* event) const;
    // A new empty handler for the event in row of cls.
    PVisualRou* AddHandler(PObjectDefinition* cls, int row);
    // Takes the handler out and deletes it.
    bool RemoveHandler(PVisualRou* handler);
    // The text of every handler, empty without handlers; wrap adds the
    // mode's opening and closing.
    SString GetHandlersText(int mode, bool wrap) const;
    // Empties every handler's undo list; answers the number of handlers.
    int ClearUndo();

    // The object's item in the project tree, null when it has none.
    HTREEITEM GetItem() const { return m_item; }
    void SetItem(HTREEITEM item) { m_item = item; }

private:
    void DeleteHandlers();

    uint32_t m_number;
    SString m_name;
    uint16_t m_controlId;
    PObjectDefinition* m_class;
    int m_flags;
    SString m_valueText;
    SString m_defaultText;
    SString m_hint;
    SArray<PVisualRou*> m_handlers;
    HTREEITEM m_item = nullptr;
};
