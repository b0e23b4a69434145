// The script class "Versetta": the SDK's source editor control with its
// lines, selection, keywords, marks, undo, find, replace, go to and print.
// Its key, character, selection and keyword-drawing hooks fire the class's
// events; its own window fires focus and mouse moves.
#pragma once

#include "PControlClass.h"
#include "PControlWindow.h"
#include "SVersettaCtrl.h"

class PObjVersetta : public PControlClass<PObjVersetta> {
public:
    enum { CANCEL_SEL, CHECK_LINE, CLOSE, COPY_SEL, CREATE, CUT_SEL, DELETE_SEL, DESTROY, DO_CANCEL, DO_FIND,
           DO_GOTO, DO_PRINT, DO_REPLACE, ENABLE_BR_TAG, ENABLE_COMMENT, ENABLE_FIND_REPLACE_LOCAL, ENABLE_INDENT,
           ENABLE_SINGLE_LINE, ENABLE_STRINGS, ENABLE_UPPER_WORDS, FIND_KEYWORD, GET_BAR_SPACE_WIDTH,
           GET_BAR_WIDTH, GET_CARET_CHAR, GET_CARET_LINE, GET_CHAR_HEIGHT, GET_CHAR_WIDTH, GET_KEYWORD,
           GET_KEYWORD_COUNT, GET_LINE_COUNT, GET_MARGIN_WIDTH, GET_MAX_FULL_VIEW_CHARS, GET_MAX_FULL_VIEW_LINES,
           GET_MAX_VIEW_CHARS, GET_MAX_VIEW_LINES, GET_SEL, GET_SEL_TEXT, GET_TAB_SIZE, GET_TAB_WIDTH,
           IS_BR_TAG_ENABLED, IS_COMMENT_ENABLED, IS_INDENT_ENABLED, IS_FIND_REPLACE_LOCAL, IS_LOADED,
           IS_LINE_CHECKED, IS_LINE_MARKED, IS_SINGLE_LINE_ENABLED, IS_STRINGS_ENABLED, IS_UPPER_WORDS_ENABLED,
           LOAD_ARRAY, LOAD_FILE, LOAD_PATH, LOAD_RESOURCE, MARK_LINE, NEW, NEW_KEYWORD, PASTE_SEL, PIXEL_TO_POS,
           POS_TO_PIXEL, RESET_KEYWORDS, SAVE_FILE, SAVE_PATH, SET_ALL_SEL, SET_BACK_COLORS, SET_BAR_COLORS,
           SET_BAR_WIDTH, SET_END_SEL, SET_MAX_UNDO_COUNT, SET_SEL, SET_SEL_TEXT, SET_TAB_SIZE, SET_TEXT_COLORS,
           UNDO, ON_BEGIN_CHAR, ON_BEGIN_KEY, ON_BUTTON, ON_CHANGE, ON_CHANGE_SEL, ON_DRAW_KEYWORD, ON_END_CHAR,
           ON_END_KEY, ON_FOCUS, ON_MOUSE_ENTER, ON_MOUSE_EXIT, ON_MOUSE_MOVE, MEMBER_COUNT };

    // The inner window: the control's hooks fire the owner's events.
    class _PVersettaCtrl : public PControlWindow<SVersettaCtrl> {
    public:
        _PVersettaCtrl();

        bool OnBeginKey(int key, bool shift, bool ctrl) override;
        void OnEndKey(int key, bool shift, bool ctrl) override;
        bool OnBeginChar(int ch) override;
        void OnEndChar(int ch) override;
        void OnChangeSel() override;
        int OnDrawKeyword(int keyword, int line, int startCol, int endCol) override;

        // While a keyword is being drawn a handler may not change the text.
        bool IsDrawingKeyword() const { return m_drawingKeyword > 0; }

    protected:
        LRESULT OnScriptMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    private:
        PObject* Owner() const { return static_cast<PObject*>(GetOwner()); }
        int m_drawingKeyword = 0;
    };

    explicit PObjVersetta(PObjectDefinition* definition) : PControlClass(definition) {}

    SVersettaCtrl& Ctrl() const { return *static_cast<SVersettaCtrl*>(GetWindow()); }
    bool IsDrawingKeyword() const { return static_cast<_PVersettaCtrl*>(GetWindow())->IsDrawingKeyword(); }
};

template <>
const PControlClass<PObjVersetta>::Table PControlClass<PObjVersetta>::kTable;
