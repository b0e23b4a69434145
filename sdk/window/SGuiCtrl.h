// SGuiCtrl: a docking layout. Bars (tool windows, each a framed child with
// a gripper and an optional close button in a small caption) stack along
// the four edges of the client area around one central view, in rows and
// columns recomputed from the bar order and each bar's flags on every
// layout. The user resizes bars by dragging their frame edges and closes
// them with the close button (the parent may refuse, SCM_GUI). The layout
// (order, flags and sizes of every bar) is saved as text to a stream or to
// one registry value and read back. What the caller docks into a bar or the
// view survives the bar: it is hidden and unparented when the bar goes.
#pragma once

#include <windows.h>

#include "SArray.h"
#include "SString.h"
#include "SWnd.h"

class SFile;
class SStringArray;

class SGuiCtrl : public SWnd {
public:
    enum BarFlag {
        VERTICAL = 1,
        FAR_SIDE = 2,
        BREAK = 4,
        HIDDEN = 8,
        NOCLOSE = 16,
        SMALL = 32,
        NOVSIZE = 64,
        NOHSIZE = 128,
        NOVMOVE = 256,
        NOHMOVE = 512,
        TOP = 0,
        BOTTOM = 2,
        LEFT = 1,
        RIGHT = 3,
        NOSIZE = 192,
        NOMOVE = 768,
        TOOLBAR = 352,
    };
    // The frame parts of a bar window (HitFrame).
    enum FrameHit { HIT_NONE, HIT_CLOSE, HIT_CAPTION, HIT_TOP, HIT_BOTTOM, HIT_LEFT, HIT_RIGHT };

    static constexpr int kMinBarSize = 16;
    // No window is larger: bigger sizes are kept at this, so that the
    // layout's sums stay within int.
    static constexpr int kMaxBarSize = 32767;

    class _SWndView : public SWnd {
    public:
        explicit _SWndView(SGuiCtrl* container) : m_container(container) {}
        ~_SWndView() override;
        LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    private:
        SGuiCtrl* m_container;
    };

    struct _SBar;

    class _SWndBar : public SWnd {
    public:
        _SWndBar(SGuiCtrl* container, _SBar* bar) : m_container(container), m_bar(bar) {}
        ~_SWndBar() override;
        LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
        void OnHotAreaEnter(const RECT* area, int x, int y, int index) override;
        void OnHotAreaMove(const RECT* area, int x, int y, int index) override;
        void OnHotAreaLeave(const RECT* area, int x, int y, int index) override;

    private:
        void ShowFrameCursor(int x, int y);
        void PaintFrame(HDC dc);
        LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);

        SGuiCtrl* m_container;
        _SBar* m_bar;
    };

    struct _SBar {
        _SBar(SGuiCtrl* owner, int barKey, int barFlags, int barWidth, int barHeight)
            : container(owner), key(barKey), flags(barFlags), width(barWidth), height(barHeight),
              window(owner, this)
        {
        }
        _SWndBar* GetWindow() { return &window; }
        bool IsColumn() const { return (flags & VERTICAL) != 0; }
        int Side() const { return flags & (VERTICAL | FAR_SIDE); }
        // The thickness goes to the bars of the same row or column unless alone.
        void SetSize(int newWidth, int newHeight, bool alone);

        SGuiCtrl* container;
        int key;
        int flags;
        int width;
        int height;
        _SWndBar window;
    };

    SGuiCtrl();
    ~SGuiCtrl() override;

    bool Create(const char* text, DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id);

    bool AddBar(int key, int width, int height, int flags);
    bool MoveBar(int key, int targetKey, bool after);
    void RemoveAllBars();
    _SBar* FindBar(int key) const;
    int IndexOfBar(int key) const;
    int GetBarKey(int index) const;
    int GetBarCount() const { return m_bars.GetCount(); }
    _SWndBar* GetBarWindow(int key) const;
    _SWndView* GetView() { return &m_view; }
    bool GetBarRect(int key, RECT* rect) const;
    bool GetBarClientRect(int key, RECT* rect) const;
    void SetBarSize(int key, int width, int height);
    int GetBarWidth(int key) const;
    int GetBarHeight(int key) const;
    void SetBarFlags(int key, int flags);
    int GetBarFlags(int key) const;
    bool GetViewRect(RECT* rect) const;
    bool GetViewClientRect(RECT* rect) const;

    // The layout text: the bar count, then key,flags,width,height per bar.
    bool SaveLayout(SFile* stream) const;
    SString GetLayoutText(const char* lineEnd) const;
    // Every line is checked before any is applied: false changes nothing.
    bool LoadLayout(SFile* stream);
    bool SaveRegistry(const char* company, const char* application, const char* valueName) const;
    bool LoadRegistry(const char* company, const char* application, const char* valueName);
    bool ResetRegistry(const char* company, const char* application, const char* valueName) const;

    void RecalcLayout();
    // The frame part under a point in the bar window's coordinates.
    int HitFrame(const _SBar* bar, int x, int y) const;

    // Every message of a bar window (with its bar) or of the view (null)
    // comes here first: false finishes it with *result.
    virtual bool OnChildMessage(_SBar* bar, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
    {
        return true;
    }

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    // The bar windows send these to the container, so that the work runs
    // inside one of the container's own messages.
    static constexpr UINT kCloseBar = SCM_GUI + 8;   // key
    static constexpr UINT kResizeBar = SCM_GUI + 9;  // key, frame part
    // Posted to itself: deletes the bars removed while a bar window was busy.
    static constexpr UINT kFlushBars = SCM_GUI + 7;

    struct LayoutLine {
        int key, flags, width, height;
    };

    int PreviousOfSide(int index) const;
    bool IsFirstOfEdge(int index, int side) const;
    int NextVisibleOf(int index, bool columns) const;
    void SetSizeAt(int index, int width, int height, bool alone);
    bool ApplyLayoutLines(const SStringArray& lines);
    void DeleteBar(_SBar* bar);
    void FlushDoomed();
    void CloseBar(int key);
    void ResizeBar(int key, int part);
    bool WindowRectOf(const SWnd& window, RECT* rect) const;

    _SWndView m_view;
    SArray<_SBar*> m_bars;
    // Bars removed while a bar window handles a message wait here.
    SArray<_SBar*> m_doomed;
    int m_barMessageDepth;
};
