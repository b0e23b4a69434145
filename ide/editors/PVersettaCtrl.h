// PVersettaCtrl: the IDE's editor of script sources. The SDK's source editor
// with what makes it a script-language editor: keyword and class colouring,
// indentation and syntax marks by the language's line classifier, copying as
// an image, HTML or forum text, source skeletons, a jump list of the
// routines, breakpoint marks and the caret position on the status bar.
//
// It reaches the main window only through IdeHost, so that it can be built
// and tested beside a recording fake.
#pragma once

#include <windows.h>

#include "SImageList.h"
#include "SListCtrl.h"
#include "SMediaCtrl.h"
#include "SMenu.h"
#include "SString.h"
#include "SVersettaCtrl.h"

struct DeclarationHeader;
class IdeHost;
class PApp;
class PLanguage;
class PObjectDefinition;
class PPreference;
class PSource;
class SImage;

class PVersettaCtrl : public SVersettaCtrl {
public:
    // Context menu command ids.
    enum {
        CMD_COMMENT = 5001, CMD_UNCOMMENT = 5002,
        CMD_COPY = 5100, CMD_COPY_IMAGE = 5101, CMD_COPY_HTML = 5102, CMD_COPY_PHPBB = 5103,
        CMD_COPY_HTML_VIEW = 5104,
        CMD_INSERT = 5200, CMD_INSERT_SEPARATOR = 5201, CMD_INSERT_TITLE = 5202,
        CMD_INSERT_FUNCTION = 5203, CMD_INSERT_EVENT = 5204, CMD_INSERT_MESSAGE = 5205,
        CMD_LIST = 5300, CMD_LIST_MEMBERS = 5301, CMD_LIST_GLOBAL = 5302,
        CMD_GOTO = 5400, CMD_GOTO_FIRST = 5401
    };
    // The panel group of the editor's own buttons.
    enum { CODE_GROUP = 100 };
    // Keyword data of class names (others carry 0).
    enum { KEYWORD_CLASS = 1 };

    explicit PVersettaCtrl(IdeHost* host);
    ~PVersettaCtrl() override;

    IdeHost* GetHost() const { return m_host; }

    // ------------------------------------------------------------ setup
    // Builds the Code group's images from the second stream, then gives the
    // first to the control's own panel. False without a panel.
    bool SetPanelImages(SFile* controlIcons, SFile* codeIcons);
    void ApplyPreferences(const PPreference* preferences);
    void SetAutoColor(bool on);
    void SetAutoIndent(bool on);
    void SetSyntaxChecking(bool on);
    void SetAutoList(bool on);
    bool IsAutoColor() const { return m_autoColor; }
    bool IsAutoIndent() const { return m_autoIndent; }
    bool IsSyntaxChecking() const { return m_syntaxChecking; }
    bool IsAutoList() const { return m_autoList; }

    // The caret text goes to the status bar at the next repaint (true: the
    // document became current), or only once the caret moved from where it
    // is now (false: the IDE showed a text of its own).
    void SetCaretTextDue(bool due);

    // ------------------------------------------------------------ completion data
    // The program of the newest background compilation (not owned); the
    // source is not kept.
    void SetCompletionData(PSource* source, PApp* program);
    PApp* GetProgram() const { return m_program; }
    void RefreshKeywords();

    // ------------------------------------------------------------ breakpoints
    void ToggleBreakpoint();
    void ClearBreakpointMarks();

    // ------------------------------------------------------------ insertions
    void InsertSeparator();
    void InsertTitle();
    void InsertRoutine(bool event);
    void InsertMessage();
    SString GetFirstObjectName() const;
    int FindObjectLine(const char* name) const;

    // ------------------------------------------------------------ go-to list
    // Rebuilds the routine list from the text; answers how many routines.
    int FillGotoMenu();
    SMenu& GetGotoMenu() { return m_gotoMenu; }
    void JumpToRoutine(int id);

    // ------------------------------------------------------------ indentation and syntax marks
    void IndentLine(int line, bool force, bool undoable);
    void IndentAll();
    void CheckVisibleLines();
    // Whether a line of text (without its line break) is a syntax error.
    bool IsSyntaxError(const SString& line) const;
    // The nearest code line at or above from: its index (or -1), tabs and
    // depth.
    int FindPreviousCodeLine(int from, int* tabs, int* depth) const;
    // The opener of a closing line's block at or above from: its line (or
    // -1) and the indentation the closing line takes.
    int FindBlockOpener(int code, int from, int* indent) const;

    // ------------------------------------------------------------ copying
    bool CopyAsImage();
    // A new image of the lines as the editor paints them, or null.
    SImage* RenderLinesToImage(int firstLine, int count);
    // The text as HTML (true) or as forum markup (false).
    SString ExportText(const char* text, bool html) const;

    // ------------------------------------------------------------ member list and call tip
    // After a dot, for a class given (the Global members), or for the
    // current object; false when nothing is listed.
    bool OpenMemberList(bool afterDot, PObjectDefinition* globalClass = nullptr);
    void SelectMemberByPrefix();
    bool AcceptMember();
    SListCtrl* GetMemberList() const;
    bool ShowCallTip();
    void UpdateCallTip(int pending, int offset);
    void CloseTips(bool callTip, bool hoverTip);
    // The member list and both tips.
    void ClosePopups();
    // The markup the open call tip shows, empty without one.
    SString GetCallTipShown() const;
    // The call tip's (true) or the hover tip's window, null when closed.
    SMediaCtrl* GetTipWindow(bool callTip) const;
    // The tip's text with the parameter in bold. The tip's language has no
    // escape: a text holding "<" or ">" is shown as it stands, without bold.
    static SString GetCallTipMarkup(const SString& text, const SArray<uint32_t>& ranges, int parameter);
    static bool CanMarkUp(const SString& text);
    // The start and end columns of the dotted expression at a column.
    bool GetExpressionBounds(int line, int col, bool extend, bool allowBefore, int* start, int* end) const;
    // The declaration line at or above line that encloses it, -1 when none.
    int FindEnclosingDeclaration(int line, DeclarationHeader* header) const;
    PObjectDefinition* GetClassAtLine(int line) const;
    PObjectDefinition* FindDeclaredVariable(const char* name, int declarationLine) const;
    // What a dotted expression ending at a column names: a class (with the
    // class or object name that holds the last word), a class name itself,
    // or a constant's value text.
    struct Resolution {
        PObjectDefinition* cls = nullptr;
        SString valueText;
        SString holderText;
        bool isClassName = false;
        bool isThis = false;
        bool isCaller = false;
    };
    bool ResolveExpression(int line, int col, Resolution* result) const;
    // The text a tip shows for the expression from start to end: a call's
    // signature with the ranges of its parameters, or a description of the
    // word. Empty text when nothing can be shown.
    struct TipText {
        SString text;
        bool callForm = false;
        SArray<uint32_t> ranges;
        SString className;
        SString word;
        SString functionName;
        SString constantText;
    };
    bool GetTipText(int line, int start, int end, bool forceCall, TipText* tip) const;
    // The hover tip of a client point; false when nothing is shown.
    bool ShowHoverTip(int x, int y);
    SString GetHoverTipShown() const;
    // The value text of a constant declared in an object's block.
    SString FindDeclaredConstant(const char* name, int objectLine) const;
    // F1: the help page of the class or member at the caret, or of the
    // selected list entry.
    void ShowHelpAtCaret();
    void ShowHelpOnListEntry();

    // ------------------------------------------------------------ SVersettaCtrl hooks
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    bool OnBeginKey(int key, bool shift, bool ctrl) override;
    void OnEndKey(int key, bool shift, bool ctrl) override;
    bool OnBeginChar(int ch) override;
    void OnEndChar(int ch) override;
    void FillPanel(SPanelCtrl* panel) override;
    void OnPanelFilled(SPanelCtrl* panel) override;
    void OnPanelButton(SPanelCtrl* panel, int group, int button, SPanelCtrl::_SButton* record) override;
    bool OnContextMenu(int xScreen, int yScreen) override;
    int OnDrawKeyword(int keyword, int line, int startCol, int endCol) override;

private:
    class _PListCtrl;
    class _PTooltipCtrl;
    PLanguage* Language() const;
    bool IsOwnPopup(HWND window) const;
    void LoadListImages();
    // The function a call names, in the object's class (null: the class at
    // the line, then the Global class).
    bool FindCalledFunction(int line, const SString& word, const Resolution* object, PObjectDefinition** holder,
                            int* row) const;
    bool ResolveRoot(const SString& root, const DeclarationHeader& header, int declaration, Resolution* result) const;
    bool FindConstantText(PObjectDefinition* cls, const char* name, Resolution* result) const;
    void CloseMemberList();
    void RetireMemberList();
    bool ListKeyDown(int key, bool shift, bool ctrl, bool* letControl);
    void TipKeyDown(int key);
    void FitTip(_PTooltipCtrl* tip, int extraHeight);
    void OnHoverMove(int x, int y);
    bool OnHoverTick();
    void BuildMenus();
    void OnCommand(int id);
    void ShowOption(int button, bool on);
    void OnRepaint();
    void ReplaceLineStart(int line, int removeCount, int tabCount);
    void MakeFlushLeft(int line, bool force, bool undoable);
    bool IsStatementError(const SString& text) const;
    bool IsDeclarationError(const SString& line) const;
    void PutTextOnClipboard(const SString& text);

    IdeHost* m_host;
    PApp* m_program;
    SImageList m_listImages;
    SMenu m_copyMenu, m_insertMenu, m_listMenu, m_gotoMenu;
    bool m_autoColor, m_autoIndent, m_syntaxChecking, m_autoList;
    SImageList m_codeImages;
    _PListCtrl* m_memberList;
    _PListCtrl* m_retiredList;
    _PTooltipCtrl* m_callTip;
    _PTooltipCtrl* m_hoverTip;
    DWORD m_hoverStart;
    int m_hoverX, m_hoverY;
    // Used when neither the program nor the host has a language.
    PLanguage* m_ownLanguage;
    // The caret the status bar text last stood for.
    int m_caretTextLine, m_caretTextColumn;
    bool m_caretTextDue;
};
