// SVersettaCtrl: the Find and Replace dialogs and the search behind them,
// Replace All and the go-to window.
#include "SVersettaCtrl.h"

#include <commdlg.h>
#include <string.h>

#include "CharClass.h"
#include "SButtonCtrl.h"
#include "SEditCtrl.h"
#include "SThreadWindows.h"

namespace {

// The search state every control shares unless it keeps its own.
struct SharedFind {
    // Static storage zeroes the other members, so before InitSharedFind has run the texts are
    // empty and searchDown is false, meaning upwards.
    bool initialised = false;
    char findText[257];
    char replaceText[257];
    bool searchDown;
    bool matchCase;
};

SharedFind g_shared;

// Longest find or replace text in characters; the buffers hold 257 so that the closing NUL still
// fits.
const int kFindLimit = 256;

// Null counts as an empty text. The limit of lstrcpynA includes the NUL, so a text of 300
// characters is cut to its first 256 and still terminated.
void CopyLimited(char* target, const char* text)
{
    lstrcpynA(target, text ? text : "", kFindLimit + 1);
}

// Both pointers must have length readable characters. Comparing by length and not up to a NUL lets
// the search go past a NUL kept inside a line.
bool SameBytes(const char* a, const char* b, int length, bool matchCase)
{
    if (matchCase)
        return memcmp(a, b, size_t(length)) == 0;
    for (int i = 0; i < length; i++) {
        if (charclass::ToLower(a[i]) != charclass::ToLower(b[i]))
            return false;
    }
    return true;
}

}  // namespace

// The go-to window: an edit with the line number and OK and Cancel.
class SVersettaCtrl::_SWndGoto : public SWnd {
public:
    // The modal result is the typed line number, counted from 1. Cancel and Escape end with 0, and
    // atoi gives 0 for text without a leading number, so the range test in GoToLine rejects all of
    // these together.
    explicit _SWndGoto(SVersettaCtrl* control) : m_control(control) {}

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        switch (msg) {
        case SWM_CREATED:
            Build();
            break;
        case SWM_MODAL_START:
            ShowWindow(SW_SHOW);
            m_edit.SetFocus();
            return 0;
        case SWM_MODAL_ENTER:
            EndModal(atoi(m_edit.GetText().GetBuffer()));
            return 0;
        case SWM_MODAL_ESCAPE:
            EndModal(0);
            return 0;
        // OK and Cancel send the same message; wParam carries the sending control, so its address
        // tells them apart.
        case SCM_BUTTON + 1:
            if (reinterpret_cast<SWnd*>(wParam) == &m_ok)
                EndModal(atoi(m_edit.GetText().GetBuffer()));
            else if (reinterpret_cast<SWnd*>(wParam) == &m_cancel)
                EndModal(0);
            return 0;
        default:
            break;
        }
        return SWnd::OnMessage(msg, wParam, lParam);
    }

private:
    void Build()
    {
        SetClientSize(200, 65);
        Center(true);
        int line = m_control->GetCaretLine();
        char number[16];
        // Caret line index 4 is shown as 5; a negative index, when there is no caret line, is
        // shown as 1.
        wsprintfA(number, "%d", line < 0 ? 1 : line + 1);
        RECT editBox = {5, 5, 195, 30};
        m_edit.Create(number, WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, &editBox, m_hwnd, 100);
        m_edit.SetSel(0, -1);
        RECT okBox = {10, 35, 100, 60};
        m_ok.Create("OK", WS_VISIBLE | WS_TABSTOP, 0, &okBox, m_hwnd, 1);
        RECT cancelBox = {105, 35, 195, 60};
        m_cancel.Create(m_control->GetLabel("#CANCEL").GetBuffer(), WS_VISIBLE | WS_TABSTOP, 0, &cancelBox, m_hwnd,
                        0);
    }

    SVersettaCtrl* m_control;
    SEditCtrl m_edit;
    SButtonCtrl m_ok;
    SButtonCtrl m_cancel;
};

void SVersettaCtrl::InitSharedFind()
{
    // Later calls must leave the shared texts and options alone, as other controls may already be
    // using them.
    if (g_shared.initialised)
        return;
    g_shared.initialised = true;
    g_shared.findText[0] = g_shared.replaceText[0] = 0;
    g_shared.searchDown = true;
    g_shared.matchCase = false;
}

const char* SVersettaCtrl::GetFindText() const
{
    return m_findLocal ? m_findText : g_shared.findText;
}

void SVersettaCtrl::SetFindText(const char* text)
{
    CopyLimited(m_findLocal ? m_findText : g_shared.findText, text);
}

const char* SVersettaCtrl::GetReplaceText() const
{
    return m_findLocal ? m_replaceText : g_shared.replaceText;
}

void SVersettaCtrl::SetReplaceText(const char* text)
{
    CopyLimited(m_findLocal ? m_replaceText : g_shared.replaceText, text);
}

void SVersettaCtrl::SetSearchOptions(bool down, bool matchCase, bool wrap)
{
    // The control's own copies are set in either mode, the shared ones only when the control uses
    // them. Wrap has no shared counterpart, so it belongs to each control.
    m_searchDown = down;
    m_matchCase = matchCase;
    if (!m_findLocal) {
        g_shared.searchDown = down;
        g_shared.matchCase = matchCase;
    }
    m_wrap = wrap;
}

// ---------------------------------------------------------------- the dialogs

void SVersettaCtrl::OnFind()
{
    OpenFindDialog(false);
}

void SVersettaCtrl::OnReplace()
{
    if (!m_readOnly)
        OpenFindDialog(true);
}

void SVersettaCtrl::OpenFindDialog(bool replace)
{
    SString selected = GetSelectedText();
    // One dialog at a time: an open one just gets the focus, even if it is the Find dialog and
    // Replace was asked for.
    if (m_findDialog) {
        ::SetFocus(m_findDialog);
        return;
    }
    if (!selected.IsEmpty()) {
        SString cut = selected.Left(kFindLimit);
        CopyLimited(m_findText, cut.GetBuffer());
        if (!m_findLocal)
            CopyLimited(g_shared.findText, cut.GetBuffer());
    }
    bool down = m_findLocal ? m_searchDown : g_shared.searchDown;
    bool matchCase = m_findLocal ? m_matchCase : g_shared.matchCase;
    // A dialog the user closed leaves its record behind, so the old one is freed here before a new
    // one is made.
    delete m_findRecord;
    // The dialog is modeless and works on this record and the text buffers after this method
    // returns, so they have to be members or statics, not locals. The parentheses zero the fields
    // not set below.
    m_findRecord = new FINDREPLACEA();
    m_findRecord->lStructSize = sizeof(FINDREPLACEA);
    m_findRecord->hwndOwner = m_hwnd;
    m_findRecord->lpstrFindWhat = const_cast<char*>(GetFindText());
    m_findRecord->wFindWhatLen = kFindLimit;
    if (replace) {
        m_findRecord->lpstrReplaceWith = const_cast<char*>(GetReplaceText());
        m_findRecord->wReplaceWithLen = kFindLimit;
    }
    m_findRecord->Flags = FR_HIDEWHOLEWORD | (down ? FR_DOWN : 0) | (matchCase ? FR_MATCHCASE : 0);
    m_findDialog = replace ? ReplaceTextA(m_findRecord) : FindTextA(m_findRecord);
    if (m_findDialog)
        AddDialogWindow(m_findDialog);
}

void SVersettaCtrl::CloseFindDialog()
{
    HWND dialog = m_findDialog;
    // Cleared before DestroyWindow, so that a message handled during the destruction finds no
    // dialog to unregister again. The record goes last because the dialog refers to it until it is
    // destroyed.
    m_findDialog = nullptr;
    if (dialog) {
        RemoveDialogWindow(dialog);
        DestroyWindow(dialog);
    }
    delete m_findRecord;
    m_findRecord = nullptr;
}

void SVersettaCtrl::OnFindMessage(FINDREPLACEA* record)
{
    if (!record)
        return;
    // The dialog is closing by itself here, so it is unregistered and forgotten but not destroyed.
    // Its record stays until the next open or CloseFindDialog.
    if (record->Flags & FR_DIALOGTERM) {
        if (m_findDialog)
            RemoveDialogWindow(m_findDialog);
        m_findDialog = nullptr;
        if (m_hwnd && !HasFocus())
            SetFocus();
        return;
    }
    if (!(record->Flags & (FR_FINDNEXT | FR_REPLACE | FR_REPLACEALL)))
        return;
    SetSearchOptions((record->Flags & FR_DOWN) != 0, (record->Flags & FR_MATCHCASE) != 0, true);
    // The dialog normally writes straight into the buffer in use, and then there is nothing to
    // copy. The pointers differ when the control switched between local and shared texts while the
    // dialog was open.
    if (record->lpstrFindWhat && record->lpstrFindWhat != GetFindText())
        SetFindText(record->lpstrFindWhat);
    if ((record->Flags & (FR_REPLACE | FR_REPLACEALL)) && record->lpstrReplaceWith &&
        record->lpstrReplaceWith != GetReplaceText())
        SetReplaceText(record->lpstrReplaceWith);
    bool done;
    if (record->Flags & FR_FINDNEXT)
        done = FindNext(false);
    else if (record->Flags & FR_REPLACE)
        done = ReplaceNext();
    else
        done = ReplaceAll();
    if (!done)
        return;
    if (!(record->Flags & FR_FINDNEXT))
        NotifyChange();
    m_scrollRequest = 3;
    Redraw();
}

// ---------------------------------------------------------------- searching

// The first (or the last) match lying wholly within columns from .. to.
bool SVersettaCtrl::FindInLine(int line, int from, int to, bool last, int* found) const
{
    const char* what = GetFindText();
    int length = int(strlen(what));
    const SString* text = LineAt(line);
    if (to > text->GetLength())
        to = text->GetLength();
    if (from < 0)
        from = 0;
    bool matchCase = m_findLocal ? m_matchCase : g_shared.matchCase;
    bool any = false;
    // The whole match must fit before to: looking for "ab" in "abab" with to = 3 accepts column 0
    // but not 2, as 2 + 2 > 3. With last set the scan goes on, and found ends up holding the
    // rightmost match.
    for (int at = from; at + length <= to; at++) {
        if (!SameBytes(text->GetBuffer() + at, what, length, matchCase))
            continue;
        *found = at;
        any = true;
        if (!last)
            return true;
    }
    return any;
}

// Searches from the caret or selection to the end of the text in the given direction, then, with
// m_wrap, from the other end back to it. fromRangeStart forces downwards and starts at the
// selection's start column, so a match that is already selected is found again.
bool SVersettaCtrl::FindNext(bool fromRangeStart)
{
    const char* what = GetFindText();
    int length = int(strlen(what));
    int sl, sc, el, ec;
    GetSelection(&sl, &sc, &el, &ec);
    if (length == 0 || sl < 0)
        return false;
    bool down = fromRangeStart || (m_findLocal ? m_searchDown : g_shared.searchDown);
    int last = m_lines.GetCount() - 1;
    int found = -1, foundLine = -1;
    if (down) {
        for (int l = el; l <= last && foundLine < 0; l++) {
            if (FindInLine(l, l == el ? (fromRangeStart ? sc : ec) : 0, 0x7FFFFFFF, false, &found))
                foundLine = l;
        }
        // On the selection's own line a wrapped match must end at or before its start. If the
        // selected match is the only one, the search therefore fails instead of finding it again.
        for (int l = 0; m_wrap && l <= sl && foundLine < 0; l++) {
            if (FindInLine(l, 0, l == sl ? sc : 0x7FFFFFFF, false, &found))
                foundLine = l;
        }
    } else {
        // Upwards the match nearest before the caret wins.
        for (int l = sl; l >= 0 && foundLine < 0; l--) {
            if (FindInLine(l, 0, l == sl ? sc : 0x7FFFFFFF, true, &found))
                foundLine = l;
        }
        for (int l = last; m_wrap && l >= el && foundLine < 0; l--) {
            if (FindInLine(l, l == el ? ec : 0, 0x7FFFFFFF, true, &found))
                foundLine = l;
        }
    }
    if (foundLine < 0)
        return false;
    // The caret goes behind the match and the anchor before it, so the next downward search
    // continues after it.
    SetSelection(foundLine, found + length, foundLine, found);
    return true;
}

bool SVersettaCtrl::ReplaceNext()
{
    if (!FindNext(true))
        return false;
    int line = m_selStartLine, start = m_selStartCol;
    const char* with = GetReplaceText();
    int length = int(strlen(with));
    // Must come before PutText, as the step stores the line's old text. A replacement with one
    // line break gives linesAdded 1, so undo puts one line back in place of two.
    RecordUndo(line, 1, CountLineBreaks(with, length));
    if (!PutText(with, length)) {
        DropLastUndo();
        return false;
    }
    int endLine = GetCaretLine(), endCol = GetCaretColumn();
    SetSelection(line, start, endLine, endCol);
    return true;
}

// One undo step for the whole replacement: from the first line it changes
// to the end of the text.
bool SVersettaCtrl::ReplaceAll()
{
    int caretLine, caretCol;
    GetCaretPosition(&caretLine, &caretCol, false);
    bool wrap = m_wrap;
    // With wrap on, the loop below would return to the top and search text already replaced, and
    // replacing "a" by "aa" would not end.
    m_wrap = false;
    SetCaret(0, 0);
    if (!FindNext(true)) {
        m_wrap = wrap;
        SetCaret(caretLine, caretCol);
        return false;
    }
    int first = m_selStartLine;
    // Collapses the selection to the start of the first match, so the loop finds that match again
    // and replaces it first.
    SetCaret(first, m_selStartCol);
    RecordUndo(first, m_lines.GetCount() - first, 0);
    _SUndo* step = m_undo.GetLast();
    // Undo should return to the user's caret, not to the first match where the caret stands now.
    step->caretLine = caretLine;
    step->caretColumn = caretCol;
    const char* with = GetReplaceText();
    int length = int(strlen(with));
    int count = 0;
    // PutText leaves the caret behind the inserted text, so the next search skips it.
    while (FindNext(true) && PutText(with, length))
        count++;
    // Known only now: with 10 lines and first = 3, seven lines were stored; if one line is added,
    // 11 - 3 - 1 = 7, and undo replaces 1 + 7 = 8 lines.
    step->linesAdded = m_lines.GetCount() - first - 1;
    m_wrap = wrap;
    m_maxColumnsDirty = true;
    return count > 0;
}

// ---------------------------------------------------------------- go to

void SVersettaCtrl::OnGoTo()
{
    GoToLine();
}

void SVersettaCtrl::GoToLine()
{
    if (m_goto) {
        m_goto->SetFocus();
        return;
    }
    if (!m_hwnd)
        return;
    char title[32];
    wsprintfA(title, "1 - %d", m_lines.GetCount());
    _SWndGoto* window = new _SWndGoto(this);
    m_goto = window;
    RECT box = {0, 0, 220, 110};
    int result = 0;
    if (window->Create(WS_POPUP | WS_CAPTION | WS_SYSMENU, title, 0, &box, m_hwnd, nullptr, 0,
                       GetModuleHandleA(nullptr)))
        result = window->DoModal(0, 0, false, nullptr, true);
    // Closing the document while the box was open deleted the window.
    if (m_goto == window) {
        delete window;
        m_goto = nullptr;
    }
    // Tested against the present line count, as the document may have changed during the modal
    // loop. In a text of 10 lines, 12 leaves the caret where it was.
    if (result >= 1 && result <= m_lines.GetCount()) {
        SetCaret(result - 1, 0);
        m_scrollRequest = 3;
    }
    // Tested again because the control's window can be destroyed while the modal loop handles
    // messages.
    if (m_hwnd) {
        Redraw();
        SetFocus();
    }
}
