// SVersettaCtrl: the SDK's owner-painted source editor. It keeps a list of
// lines with one caret and an optional selection, colours the text by word
// lists, marks lines in a bar at its left, finds, replaces and goes to lines,
// and keeps a line-based undo list. It knows no script language: callers
// give it keyword lists, switches and its virtual hooks.
//
// Columns count characters; display columns (tabs expanded) are used only to
// draw, to hit-test and for the horizontal scroll range.
//
// Loading never loses a byte: a line ends at CR LF or at a lone LF, a lone CR
// or a NUL stays inside its line; saving writes CR LF between lines.
#pragma once

#include <windows.h>

#include <vector>

#include "SArray.h"
#include "SImageList.h"
#include "SMenu.h"
#include "SPanelCtrl.h"
#include "SString.h"
#include "SStringArray.h"
#include "SWnd.h"

class SFile;

// The private message the control sends its parent after each change of the
// text made by the user or an edit operation (wParam: the control).
const UINT SVM_CHANGED = 0x8BD6;

class SVersettaCtrl : public SWnd {
public:
    // One undo step: the texts of lineCount lines from firstLine before an
    // edit that left 1 + linesAdded lines in their place, and the caret then.
    class _SUndo : public SStringArray {
    public:
        int firstLine = 0;
        int lineCount = 0;
        int linesAdded = 0;
        int caretLine = 0;
        int caretColumn = 0;
    };

    // The fifteen colours, in the order of their roles.
    enum ColorRole {
        ROLE_BACK, ROLE_BACK_FOCUS, ROLE_HIGHLIGHT, ROLE_BAR, ROLE_BAR_GRAY, ROLE_CHECK, ROLE_MARK,
        ROLE_TEXT, ROLE_KEYWORD, ROLE_STRING, ROLE_UPPER, ROLE_COMMENT, ROLE_NUMBER, ROLE_NUMBER_ON_MARK,
        ROLE_COUNT
    };
    // The fill colours own a brush each (the first seven roles).
    static const int kBrushCount = 7;

    SVersettaCtrl();
    ~SVersettaCtrl() override;

    // ------------------------------------------------------------ lifetime
    void Reset();

    // ------------------------------------------------------------ documents
    void NewDocument(const char* name = nullptr);
    bool LoadFile(SFile* stream, const char* name = nullptr);
    bool LoadArray(const SStringArray* strings, const char* name = nullptr);
    // False for no stream or when a write or the flush fails.
    bool SaveFile(SFile* stream, const char* name = nullptr);
    bool SaveArray(SStringArray* strings, const char* name, bool skipBlank);
    // Replaces the file only once the new one is complete.
    bool SavePath(const char* path);
    bool LoadPath(const char* path);
    void Close(bool redraw);
    bool IsLoaded() const { return m_loaded; }
    bool HasText() const;
    const SString& GetDocumentName() const { return m_documentName; }

    int GetLineCount() const { return m_lines.GetCount(); }
    SString* GetLine(int index) const;
    int GetTextLength() const;
    // All lines joined by CR LF; empty without a document.
    SString GetAllText() const;

    // ------------------------------------------------------------ options
    void SetTabSize(int size) { m_tabSize = size < 2 ? 2 : size; }
    int GetTabSize() const { return m_tabSize; }
    int GetTabWidth() const { return m_tabSize * m_charWidth; }
    void SetBarWidth(int width);
    void EnableIndent(bool on) { m_indent = on; }
    void EnableComment(bool on) { m_comment = on; }
    void EnableStrings(bool on) { m_strings = on; }
    void EnableUpperWords(bool on) { m_upperWords = on; }
    void EnableBrTag(bool on) { m_brTag = on; }
    void EnableFindReplaceLocal(bool on) { m_findLocal = on; }
    void ShowNumbers(bool on);
    bool IsIndentEnabled() const { return m_indent; }
    bool IsCommentEnabled() const { return m_comment; }
    bool IsStringsEnabled() const { return m_strings; }
    bool IsUpperWordsEnabled() const { return m_upperWords; }
    bool IsBrTagEnabled() const { return m_brTag; }
    bool IsFindReplaceLocal() const { return m_findLocal; }
    bool IsSingleLineEnabled() const { return m_singleLine; }
    bool IsNumbersShown() const { return m_showNumbers; }
    void SetSingleLine(bool on);
    // The dialog builder and the designer switch read-only mode; every
    // editing path tests it.
    void SetReadOnly(bool on) { m_readOnly = on; }
    bool IsReadOnly() const { return m_readOnly; }
    void SetMaxUndoCount(int count);
    int GetMaxUndoCount() const { return m_maxUndo; }
    int GetUndoCount() const { return m_undo.GetCount(); }

    // ------------------------------------------------------------ selection
    bool GetSelection(int* startLine, int* startCol, int* endLine, int* endCol) const;
    bool SetSelection(int caretLine, int caretCol, int anchorLine, int anchorCol, int caretSide = -1);
    bool HasSelection() const;
    int GetCaretLine() const;
    int GetCaretColumn() const;
    void GetCaretPosition(int* line, int* col, bool anchor) const;
    void CancelSelection();
    void SelectAll();
    void SetEndSel();
    bool IsSelectionInText() const;
    bool IsInSelection(int line, int col) const;
    SString GetSelectedText() const;
    virtual void SetSel(int line, int col, int line2, int col2, int caretSide, bool centre);

    // ------------------------------------------------------------ editing
    virtual bool InsertText(const char* text, int length = -1);
    bool PutText(const char* text, int length = -1);
    bool DeleteSelection();
    bool Backspace();
    bool DeleteForward();
    virtual void CommentLines();
    virtual void UncommentLines();
    // Line-store primitives with the per-line entries. Used from outside they
    // change the lines behind the undo list's back, so they clear it.
    void InsertLine(int index);
    void RemoveLine(int index);

    // ------------------------------------------------------------ per-line marks
    void CheckLine(int index, bool on, bool redraw);
    void MarkLine(int index, bool on, bool redraw);
    bool IsLineChecked(int index) const;
    bool IsLineMarked(int index) const;
    // The lines of the error records of a compile or a run: drawn as the
    // checked lines are, but kept apart from them, which a syntax check
    // redoes on every paint. -1 stands for every line.
    void MarkErrorLine(int index, bool on, bool redraw);
    bool IsErrorLine(int index) const;
    void SetLineData(int index, int value);
    int GetLineData(int index) const;
    int FindLineData(int value, int fromLine) const;
    void SetHighlightedLine(int index);
    int GetHighlightedLine() const { return m_highlighted; }

    // ------------------------------------------------------------ colours, keywords, layout
    void SetBackColors(COLORREF back, COLORREF backFocus, COLORREF highlight);
    void SetBarColors(COLORREF bar, COLORREF barGray, COLORREF check, COLORREF mark);
    void SetTextColors(COLORREF text, COLORREF keyword, COLORREF string, COLORREF upper, COLORREF comment);
    void ResetColors();
    COLORREF GetColor(int role) const { return role >= 0 && role < ROLE_COUNT ? m_colors[role] : 0; }
    bool NewKeyword(const char* name, COLORREF color, bool bold, int data);
    int FindKeyword(const char* name) const;
    int FindKeyword(const char* name, int length) const;
    SString GetKeyword(int index) const;
    int GetKeywordCount() const { return m_keywords.GetCount(); }
    int GetKeywordData(int index) const;
    void ResetKeywords();
    bool IsCommentLine(int line) const;
    int GetBarWidth() const { return m_barPixels; }
    int GetBarSpaceWidth() const { return m_barGap; }
    int GetCharWidth() const { return m_charWidth; }
    int GetCharHeight() const { return m_lineHeight; }
    HFONT GetNormalFont() const { return m_normalFont; }
    // One line into a rectangle (line index itself, no bar, no selection),
    // or with a null rectangle the view row.
    void DrawLine(HDC dc, int row, const RECT* rect);

    // ------------------------------------------------------------ find, replace, go to, labels
    bool FindNext(bool fromRangeStart);
    bool ReplaceNext();
    bool ReplaceAll();
    void GoToLine();
    void CloseFindDialog();
    HWND GetFindDialog() const { return m_findDialog; }
    SWnd* GetGoToWindow() const { return m_goto; }
    SString GetLabel(const char* key) const;
    void SetDefaultLabels();
    // The find and replace texts and options in use (local or shared).
    const char* GetFindText() const;
    void SetFindText(const char* text);
    const char* GetReplaceText() const;
    void SetReplaceText(const char* text);
    void SetSearchOptions(bool down, bool matchCase, bool wrap);

    // ------------------------------------------------------------ side panel
    // Makes a new panel over the parent's client area (none without a
    // parent); the labels return to their defaults first.
    void CreatePanel(HWND parentWindow);
    // Cuts a picture strip into 16 x 16 images for the General group's
    // buttons. False without a panel or when the stream holds no picture
    // (the old images stay).
    bool LoadPanelImages(SFile* stream);
    bool RefreshPanel();
    SPanelCtrl* GetPanel() const;
    // Group 0, "General": Find, Replace, Go To and Print. Overriders call
    // it first and add their own groups.
    virtual void FillPanel(SPanelCtrl* panel);
    virtual void OnPanelFilled(SPanelCtrl* panel) {}
    // Every click on an enabled panel button, after the General group's own
    // action.
    virtual void OnPanelButton(SPanelCtrl* panel, int group, int button, SPanelCtrl::_SButton* record) {}

    // ------------------------------------------------------------ undo, clipboard, printing
    bool Undo();
    void ClearUndo();
    bool Print();

    // ------------------------------------------------------------ view
    int GetMarginWidth() const { return m_barPixels + m_barGap; }
    int GetMaxViewLines() const;
    int GetMaxFullViewLines() const;
    int GetMaxViewChars() const;
    int GetMaxFullViewChars() const;
    int GetLineColumns(int line, bool chars) const;
    int GetMaxLineColumns() const;
    POINT PositionToPoint(int line, int col) const;
    void PointToPosition(int x, int y, bool clamp, int* line, int* col) const;
    void ShowLine(int line);
    void ResetScrollBars();
    int GetFirstVisibleLine() const { return GetVScrollPos(); }
    int GetFirstVisibleColumn() const { return GetHScrollPos(); }
    // Display column of character col of a line (tabs expanded).
    int DisplayColumn(int line, int col) const;
    // The word (rule of Ctrl+Left/Right and double-click) around column p.
    void GetWordAt(int line, int p, int* start, int* end) const;
    const RECT& GetTextArea() const { return m_textArea; }
    const RECT& GetBarArea() const { return m_barArea; }

    // ------------------------------------------------------------ SWnd commands
    void OnUndo() override;
    void OnCut() override;
    void OnCopy() override;
    void OnPaste() override;
    void OnDelete() override;
    void OnSelectAll() override;
    void OnFind() override;
    void OnReplace() override;
    void OnGoTo() override;
    void OnPrintKey() override;
    void OnEscape() override;
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // ------------------------------------------------------------ hooks
    virtual bool OnBeginKey(int key, bool shift, bool ctrl) { return true; }
    virtual void OnEndKey(int key, bool shift, bool ctrl) {}
    virtual bool OnBeginChar(int ch) { return true; }
    virtual void OnEndChar(int ch) {}
    virtual void OnChangeSel() {}
    virtual bool OnContextMenu(int xScreen, int yScreen) { return true; }
    virtual int OnDrawKeyword(int keyword, int line, int startCol, int endCol) { return 0; }

    // Printing goes through one replaceable function: it gets the text saved
    // into a memory stream, the document name and the owner window, and
    // answers the print job's result. The default prints on a printer the
    // user picks, in "courier new" at 9 points; null restores it.
    typedef bool (*PrintFunction)(SFile* text, const char* documentName, HWND owner);
    static void SetPrintFunction(PrintFunction print);

protected:
    // After a change of the text: SVM_CHANGED and the parent notification.
    void NotifyChange();
    void RecordUndo(int firstLine, int lineCount, int linesAdded);
    void DropLastUndo();
    void RequestScroll(int request) { m_scrollRequest = request; }
    void Layout();
    // The context menu, for derived editors that add their own items.
    SMenu& GetContextMenu() { return m_menu; }

private:
    class _SWndGoto;
    class _SPanelCtrl;
    // SStringArray::Get answers a copy; the store's own strings are these.
    SString* LineAt(int index) const { return *m_lines.ElementAt(index); }
    friend class _SWndGoto;
    friend class _SPanelCtrl;
    void DeletePanel();
    void PanelButton(_SPanelCtrl* panel, int group, int button);

    // Documents and lines.
    void AppendLoadedLine(const char* text, int length);
    void LoadBytes(const char* bytes, size_t length);
    void AfterLoad(const char* name);
    void InsertLineRaw(int index);
    void RemoveLineRaw(int index);
    void SetLineText(int index, const char* text, int length);
    void ClampSelection();
    void SetCaret(int line, int col);
    // Where name stands or belongs among the sorted keywords.
    int KeywordSlot(const char* name, int length, bool* found) const;
    bool CaretOnly(int* line, int* col) const;
    void SelectionLineRange(int* first, int* count) const;
    int CountLineBreaks(const char* text, int length) const;
    // Every change of the line store goes through these: they keep the
    // count of lines per display width (the widest line without a recount
    // of the document) and the range of lines the next refresh repaints.
    void SpliceLine(int index, int at, int remove, const char* text, int length);
    void InsertLines(int index, int count);
    void RemoveLines(int index, int count);
    void ForgetWidth(int line);
    void CountWidth(int line);
    void CountAllWidths();
    void LinesChanged(int first, int last);
    void CheckDigits(int oldCount);
    bool InsertLineBreak();
    void BlockIndent(bool unindent);
    void EditLines(bool comment);
    bool RecordedEdit(bool (SVersettaCtrl::*edit)(), int firstLine, int lineCount, int linesAdded);

    // Painting.
    void CreateFonts();
    void DeleteFonts();
    void SetColor(int role, COLORREF color);
    // Without an update region (printing) every row is drawn.
    void Paint(HDC dc, HRGN update);
    bool RegionParts(HRGN region, std::vector<RECT>* parts) const;
    HRGN UpdateRegion(HDC windowDc) const;
    void DrawBarCell(HDC dc, int line, int top);
    void DrawLineText(HDC dc, int line, int x, int top, bool clip);
    struct _STextRun;
    void DrawToken(_STextRun* run, const SString& line, int start, int end, int kind, int keyword, int* x,
                   int* column, bool clip);
    void FlushRun(_STextRun* run);
    void DrawSelection(HDC dc, int line, int top);
    void UpdateScrollRanges(bool force);
    // The ranges and, when not -1, the positions; later: the bars redraw
    // from a timer.
    void UpdateScrollBars(bool force, int firstLine, int firstColumn, bool later);
    void SetScrollBar(bool vertical, bool range, int page, int maximum, int position, bool later);
    void RedrawDueBars();
    static const UINT_PTR kBarTimer = 0x5643;
    void KeepCaretInView();
    void ScrollTarget(int* line, int* column);

    // What the screen showed before a key, so that the repaint after it
    // covers only the rows that changed.
    struct _SViewState {
        int caretLine;
        int selectionFirst, selectionLast;
    };
    _SViewState SaveViewState() const;
    void RefreshView(const _SViewState& before);
    bool BlitScroll(int lines, int columns, HRGN toPaint);
    void ScrollColumns(int columns, HRGN toPaint);
    bool RowShowsText(int row, int column, HRGN toPaint, HRGN scratch) const;
    bool PaintRegion(HRGN region);
    void AddRows(HRGN region, const RECT& client, int firstLine, int lastLine) const;
    void PlaceSystemCaret();

    // Keyboard and mouse.
    bool OnKeyDown(int key);
    void MoveCaret(int line, int col, bool shift);
    void MoveVertical(int lines, bool shift);
    void MoveLeft(bool shift, bool ctrl);
    void MoveRight(bool shift, bool ctrl);
    void KeyHome(bool shift, bool ctrl);
    void KeyEnd(bool shift, bool ctrl);
    void KeyBackspace();
    void KeyTab(bool shift);
    void KeyCtrlEnter(bool shift);
    void OnCharMessage(int ch);
    void TypeCharacter(char ch);
    int ColumnAtDisplay(int line, int display) const;
    bool NearestBoundary(int x, int y, int* line, int* col) const;
    void OnLeftDown(int x, int y, bool shift);
    void OnMouseTrack(int x, int y);
    bool AutoScroll(POINT at, int elapsed, int* lineCarry, int* columnCarry);
    bool DropTrackingInput();
    void TrackLeftButton();
    void OnRightDown(int x, int y);
    void OnDoubleClick();
    void OnWheel(int delta);
    void BuildContextMenu();
    void OnMenuCommand(int id);

    // Find.
    void OpenFindDialog(bool replace);
    void OnFindMessage(FINDREPLACEA* record);
    bool FindInLine(int line, int from, int to, bool last, int* found) const;

    static void InitSharedFind();
    // Deletes the go-to window, or ends its modal loop when it runs (the
    // loop's caller deletes it then).
    void DropGoTo();

    int m_tabSize;
    int m_barWidth;   // the setting
    int m_barPixels;  // the laid-out bar width
    int m_barGap;
    bool m_indent, m_showNumbers, m_comment, m_strings, m_upperWords, m_brTag, m_readOnly;
    SString m_fontName;
    int m_fontSize;
    HFONT m_normalFont, m_boldFont, m_numberFont;
    int m_charWidth;
    int m_lineHeight;
    COLORREF m_colors[ROLE_COUNT];
    HBRUSH m_brushes[kBrushCount];
    SStringArray m_labels;
    bool m_singleLine;
    bool m_vbarShown, m_hbarShown;
    bool m_loaded;
    SString m_documentName;
    int m_scrollRequest;
    int m_selStartLine, m_selStartCol, m_selEndLine, m_selEndCol;
    bool m_caretAtStart;
    int m_highlighted;
    SMenu m_menu;
    SStringArray m_lines;
    SArray<bool> m_checked;
    SArray<bool> m_errors;
    SArray<bool> m_marked;
    SArray<int> m_lineData;
    SStringArray m_keywords;
    SArray<COLORREF> m_keywordColors;
    SArray<bool> m_keywordBold;
    // Local find state; the shared one lives in the source file.
    bool m_findLocal;
    FINDREPLACEA* m_findRecord;
    HWND m_findDialog;
    char m_findText[257];
    char m_replaceText[257];
    bool m_searchDown, m_matchCase, m_wrap;
    SWnd* m_goto;
    _SPanelCtrl* m_panel;
    HWND m_panelParent;
    SImageList m_panelImages;
    int m_maxUndo;
    SArray<_SUndo*> m_undo;
    // The scroll ranges were set for this many lines and this widest line.
    int m_rangeLines, m_rangeColumns, m_rangeLinePage, m_rangeColumnPage;
    RECT m_textArea, m_barArea;
    // m_widthCounts[w] lines are w display columns wide; the widest is
    // m_maxColumns. Not kept while m_maxColumnsDirty (a load, a close).
    SArray<int> m_widthCounts;
    int m_maxColumns;
    bool m_maxColumnsDirty;
    // The lines changed since the last refresh (-1: none; last INT_MAX: to
    // the end, as lines moved).
    int m_changedFirst, m_changedLast;
    // The scroll position and bar width the screen was painted with (-1:
    // nothing painted yet); a paint at another position redraws it all.
    int m_paintedLine, m_paintedColumn, m_paintedBar;
    // The horizontal span of the update being painted.
    int m_clipLeft, m_clipRight;
    // The bars set without a redraw, due from the timer (1 vertical, 2
    // horizontal).
    int m_barsDue;
    // Kept from the focus messages: asking the system costs a round trip
    // to the server under Wine on every key.
    bool m_focused;
    bool m_tracking, m_trackingBar;
    int m_trackLine;
};
