// PVisualCodeLine: the one-line view of the instruction editor. It draws
// the edited line with its cursor, hover and drop marks, and hands keys,
// typed characters and clicks to the instruction building.
#pragma once

#include "SWnd.h"

class PVisualInstruction;
class PVisualView;

class PVisualCodeLine : public SWnd
{
public:
    static const UINT_PTR kBlinkTimer = 1;

    // view gives the font and the palette; neither is owned.
    PVisualCodeLine(PVisualView* view, PVisualInstruction* editor);
    ~PVisualCodeLine() override;

    int GetHover() const { return m_hover; }
    // The hovered token (-1 none); the editor hears of a change.
    void SetHover(int hover);
    int GetScroll() const { return m_scroll; }
    // The token under a client point (-1 the keyword area), -2 for none.
    int HitTest(int x, int y);
    void ScrollToCursor();
    // Where the modifier keys are read; tests set it.
    static void SetModifierReader(int (*reader)());

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void Paint(HDC dc);
    RECT LineRect() const;
    int MapPlaceholder(int index) const;

    PVisualView* m_view;
    PVisualInstruction* m_editor;
    int m_hover;
    bool m_dragging;
    int m_scroll;
};
