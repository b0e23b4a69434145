// SEditCtrl: the "EDIT" control with the SDK's key handling (Enter told to
// the parent, Ctrl+A, no Ctrl+letter characters), text and background
// colours, mouse records, an optional veto of the native context menu, and
// an optional completion pop-up: a list just below the edit of the entries
// that begin with the typed text.
//   SCM_EDIT      mouse event (MouseEventRecord, direct call)
//   SCM_EDIT + 1  text changed by the user (made by the parent's relay)
//   SCM_EDIT + 2  Enter pressed
#pragma once

#include "SStringArray.h"
#include "SWnd.h"

class SListCtrl;

class SEditCtrl : public SWnd {
public:
    SEditCtrl();
    ~SEditCtrl() override;

    bool Create(const char* text, DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id);

    // A negative start means the end of the text.
    void SetSel(int start, int end);
    // SDK_COLOR_NONE gives the control's own colour back.
    void SetTextColor(COLORREF color) { m_textColor = color; }
    COLORREF GetTextColor() const { return m_textColor; }
    void SetRightClickMenu(bool allowed) { m_menuAllowed = allowed; }
    bool IsRightClickMenuAllowed() const { return m_menuAllowed; }
    SString GetTextFrom(int index, int count) const;
    SString GetLine(int line) const;
    SString GetSelectedText() const;

    // Completion: the entries are the owner's to fill.
    SStringArray& GetCompletionList() { return m_completions; }
    void EnableCompletion(bool on) { m_completion = on; }
    bool IsCompletionEnabled() const { return m_completion; }
    // The pop-up while it is shown, else null.
    SListCtrl* GetCompletionPopup() const { return m_popup; }

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    HBRUSH OnCtlColorEdit(HDC dc) override;
    HBRUSH OnCtlColorStatic(HDC dc) override { return OnCtlColorEdit(dc); }

private:
    bool OnKeyDown(WPARAM key);
    bool OnKeyUp(WPARAM key);
    bool OnChar(WPARAM ch);
    void Complete(WPARAM key);
    bool TakeCompletion();
    void ShowCompletions(const SArray<int>& matches);
    void ClosePopup();
    void MovePopupSelection(bool down);

    bool m_menuAllowed;
    COLORREF m_textColor;
    HBRUSH m_backBrush;
    SStringArray m_completions;
    bool m_completion;
    SListCtrl* m_popup;
};

// Renders an edit or rich edit control's content into a device context, as
// WM_PRINTCLIENT asks: the client area in the system window colour, then
// the whole text laid out in the control's formatting rectangle.
void PrintEditContent(SWnd* edit, HDC dc);
