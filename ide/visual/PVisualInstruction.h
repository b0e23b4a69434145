// PVisualInstruction: the building side of the instruction editor. It
// edits one code line's tokens around a cursor (a token index, -1 before
// the first token): inserting calls, values and operators in the form the
// model understands, keeping the placeholders of required arguments,
// deleting, cycling and moving tokens, and judging the line after every
// change. The editor window and its code line drive it.
#pragma once

#include "SString.h"

class PObjectDefinition;
class PObjectInfo;
class PVisual;
class PVisualCode;
class PVisualDlg;
class PVisualObj;
class PVisualRou;
class PVisualTokenMenu;
class SStringArray;
class SWnd;

class PVisualInstruction
{
public:
    // object: the object whose handler holds the routine, or null.
    PVisualInstruction(PVisual* document, PVisualDlg* dlg, PVisualObj* object, PVisualRou* routine,
                       PVisualCode* node);
    virtual ~PVisualInstruction() = default;
    PVisualInstruction(const PVisualInstruction&) = delete;
    PVisualInstruction& operator=(const PVisualInstruction&) = delete;

    // The class, object and routine whose line is edited, refreshed each
    // time the editor window opens on another line.
    void SetContext(PVisualDlg* dlg, PVisualObj* object, PVisualRou* routine)
    {
        m_dlg = dlg;
        m_object = object;
        m_routine = routine;
    }
    PVisualCode* GetNode() const { return m_node; }
    PVisualDlg* GetClass() const { return m_dlg; }
    PVisualRou* GetRoutine() const { return m_routine; }
    // The object whose event handler is edited; null for a routine of the
    // class itself.
    PVisualObj* GetHandlerObject() const { return m_object; }
    int GetCursor() const { return m_cursor; }
    bool IsValid() const { return m_valid; }
    void SetValid(bool valid) { m_valid = valid; }

    // ---- Building: each ends with Refresh; false changes nothing.
    bool InsertCall(PVisualObj* object, const char* methodName, const char* firstArgumentText);
    bool InsertValue(const char* text);
    bool InsertToken(const char* text);
    // The class of "Class.NAME" (or "NAME" of Global) that has the
    // constant; outName receives the constant's name.
    PObjectDefinition* ResolveConstant(const char* text, SString* outName) const;
    int NormaliseArguments(int start);
    void Refresh();

    // ---- The code line's moves and edits.
    // The cursor at the editor's opening: start when not -1, else the
    // first token (-1 without one, or before a for line's empty start).
    void Reset(int start);
    // The cursor on index (-1 when out of range); a separator followed by
    // a placeholder stands for the placeholder.
    void SetCursor(int index);
    void MoveRight();
    void MoveLeft();
    // Backspace (true) and Delete (false).
    bool DeleteToken(bool backwards);
    // Up (true) and Down (false) change the cursor token in place.
    bool CycleToken(bool up);
    // The operator and keyword bars' commands (3000-3603).
    bool InsertById(int id);
    // Moves the cursor token (a call with its arguments) after the token
    // at target, or to the start for -1.
    bool MoveTokens(int target);

    // ---- The code line's input: a key (with the modifier bits of
    // SKeyboard) and a typed character; true when the line changed.
    bool HandleKey(int key, int modifiers);
    bool HandleChar(int ch);
    // Ctrl+Enter or a double click: the value editor on a literal, or the
    // parameter's default value inserted into an empty argument.
    bool EditToken();
    // The value editor on the cursor token; accepted: its text becomes
    // the value.
    bool EditValue(bool stringMode, bool selectOnOpen, bool placeholder);
    // The window that owns the value editor while it runs (the code line).
    void SetOwnerWindow(SWnd* owner) { m_owner = owner; }
    // The code line's hovered token or its cursor moved: what the window's
    // info line describes may have changed.
    virtual void OnInfoChanged() {}

    // ---- The values a slot may take. The return description of the
    // routine being edited: its row in the handler object's class, or in
    // the current class's descriptor; null when there is none.
    PObjectInfo* GetRoutineReturn() const;
    // Appends the values the slot's hint allows (quoted texts, class
    // constants and, with resources, the project's identifiers and
    // resource files); answers how many.
    int ListSlotValues(const PObjectInfo* slot, bool withResources, SStringArray* out) const;

    // ---- The token menu of a right click on token index: false when the
    // token has none (the keyword area, a token of another type).
    bool BuildTokenMenu(int index, PVisualTokenMenu* menu);
    // An item of that menu chosen (menu: 100 main, 101 "==", 102 "!=",
    // 103 "&&"); the cursor is on the menu's token.
    bool ChooseMenuItem(const PVisualTokenMenu& menu, int submenu, int id);

protected:
    // The window redraws and updates its info line.
    virtual void OnRefreshed() {}
    // Runs the value editor; the window passes itself as the owner.
    virtual bool RunValueEditor(const char* text, bool stringMode, bool selectOnOpen,
                                bool placeholder, SString* value);

private:
    PObjectDefinition* CurrentClass() const;
    PVisualObj* FindNamedObject(const char* text) const;
    bool CheckLine() const;
    int MapPlaceholder(int index) const;
    bool InsertDefaultValue(const SString& text);
    bool InsertLiteral(const SString& text, bool stringMode);

    PVisual* m_document;
    PVisualDlg* m_dlg;
    PVisualObj* m_object;
    PVisualRou* m_routine;
    PVisualCode* m_node;
    int m_cursor;
    bool m_valid;
    SWnd* m_owner;
};
