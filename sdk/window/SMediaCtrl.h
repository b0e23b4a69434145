// SMediaCtrl: the SDK's owner-drawn text view. It shows its window text
// drawn with GDI+, as one plain block or, with tags on, as rich text in the
// view's tag language (SMediaLayout), scrolls by hand or automatically, and
// reports clicked links to its parent.
//
// Messages to the parent (control object in wParam): SCM_MEDIA mouse events
// (a MouseEventRecord, by a direct call of the shared procedure), +1 clicked
// while hover tracking is on, +2 a link was clicked (its text; a non-zero
// answer means the parent handled it). An unhandled link opens only when it
// is a web or mail address.
#pragma once

#include <vector>

#include "SMediaLayout.h"
#include "SMediaScroller.h"
#include "SWnd.h"

class SResourceEntries;

const UINT SCM_MEDIA = 0x8C4E;
const UINT SCM_MEDIA_CLICKED = 0x8C4F;
const UINT SCM_MEDIA_LINK = 0x8C50;

class SMediaCtrl : public SWnd {
public:
    SMediaCtrl();
    ~SMediaCtrl() override;

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnDrawLayered(Gdiplus::Graphics* graphics) override;

    void EnableTags(bool on);
    bool IsTagsEnabled() const { return tags; }
    void SetAlign(int flags);
    int GetAlign() const { return layout.GetAlign(); }
    void EnableWrapping(bool on);
    bool IsWrapping() const { return layout.IsWrapping(); }
    void EnableTrimming(bool on);
    bool IsTrimming() const { return trimming; }
    void SetMargins(int left, int top, int right, int bottom);
    // Left, top, right and bottom margins, never negative.
    const RECT& GetMargins() const { return margins; }
    void SetTextColor(COLORREF color);
    void SetLinkColor(COLORREF color);
    // The look of a tip window: the system's tool-tip colours, the text from
    // the top-left corner, one-pixel margins.
    void SetTipLook();
    // The stored colours without the view's alpha.
    COLORREF GetTextColor() const { return SMediaLayout::RgbOf(layout.GetTextColor()); }
    COLORREF GetLinkColor() const { return SMediaLayout::RgbOf(layout.GetLinkColor()); }
    void SetResource(SResourceEntries* package) { layout.SetResource(package); }

    int GetTextWidth() const { return layout.GetTextWidth(); }
    int GetTextHeight() const { return layout.GetTextHeight(); }
    bool GetClientTextRect(RECT* rect) const;
    int GetClientTextWidth() const;
    int GetClientTextHeight() const;
    bool SetClientTextSize(int width, int height);
    int GetLineCount() const { return layout.GetLineCount(); }
    int GetLineWidth(int index) const { return layout.GetLineWidth(index); }
    int GetLineHeight(int index) const { return layout.GetLineHeight(index); }
    const SMediaLayout& GetLayout() const { return layout; }

    void AutoScrollText(double speedX, double speedY, bool always, const POINT* start = nullptr);
    void EnableAutoScrollLooping(bool on) { scroller.EnableLooping(on); }
    bool IsAutoScrolling() const { return scroller.IsActive(); }
    void ScrollText(int dx, int dy);
    void SetTextScroll(int x, int y);
    int GetScrollX() const { return scrollX; }
    int GetScrollY() const { return scrollY; }
    int HitTestLink(int x, int y) const { return SMediaLayout::HitTestLink(links, x, y); }
    // Scrolling runs from this clock (null: the system's).
    void SetScrollClock(SMillisecondClock clock) { scroller.SetClock(clock); }

private:
    void Relayout();
    void RelayoutAndRedraw();
    SMediaScrollGeometry ScrollGeometry() const;
    void DrawContent(HDC dc);
    void DrawContent(Gdiplus::Graphics* graphics);
    void DrawHoverBorder(Gdiplus::Graphics* graphics);
    void UpdateLinkCursor(const POINT* point);
    void OpenLinkAt(int x, int y);
    void SendMouse(int code, LPARAM lParam);
    void ScrollStep();
    void StopScrolling();

    SMediaLayout layout;
    SMediaScroller scroller;
    std::vector<SMediaLayout::Link> links;
    bool tags;
    bool trimming;
    RECT margins;
    int scrollX;
    int scrollY;
    bool ownCursor;
};
