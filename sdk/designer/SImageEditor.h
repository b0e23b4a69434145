// SImageEditor: a pixel editor for one picture, drawn zoomed by a whole
// factor over a hatched background. The left button draws or picks with the
// main colour, the right one with the second colour. A tools panel, placed
// in a window the owner supplies, chooses the tool and the two colours.
//
// A loaded picture is kept as a 32-bit ARGB copy, so that the pen works on
// every source format (palette pictures included) and the source stream is
// not needed afterwards.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "SCursor.h"
#include "SImage.h"
#include "SImageList.h"
#include "SPanelCtrl.h"
#include "SSelector.h"
#include "SWnd.h"

class SFile;

class SImageEditor : public SWnd {
public:
    // The tools panel: its presses go to the editor.
    class _SPanelCtrl : public SPanelCtrl {
    public:
        explicit _SPanelCtrl(SImageEditor* editor) : m_editor(editor) {}
        void OnButtonClick(int groupId, int buttonId, _SButton* button) override;

    private:
        SImageEditor* m_editor;
    };

    enum Tool { TOOL_NONE, TOOL_PEN, TOOL_FILL, TOOL_SHAPE, TOOL_DROPPER, TOOL_SELECT, TOOL_ZOOM };
    enum PanelGroup { GROUP_TOOLS = 0, GROUP_COLORS = 1 };
    enum { MIN_ZOOM = 1, MAX_ZOOM = 32 };
    // Pictures beyond these are refused before they are decoded.
    static constexpr int kMaxSide = 16384;
    static constexpr int64_t kMaxPixels = 64ll * 1024 * 1024;

    SImageEditor();
    ~SImageEditor() override;

    bool Create(DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id);

    // Hooks for derived editors; empty here.
    virtual void OnColorPicked(bool left, Gdiplus::ARGB color) {}
    virtual void OnToolsCreated(SPanelCtrl* panel) {}
    virtual void OnToolsButton(SPanelCtrl* panel, int groupId, int buttonId) {}

    bool SetToolsWindow(HWND window);
    bool SetToolIcons(SFile* stream);
    SPanelCtrl* GetToolsPanel() { return m_panel; }
    // What a press on that panel button does.
    void PressPanelButton(int groupId, int buttonId) { OnPanelButton(groupId, buttonId); }

    bool LoadImage(SFile* stream);
    bool SaveImage(SFile* stream, int format);
    SImage* GetImage() { return m_image; }

    void SetZoom(int zoom);
    int GetZoom() const { return m_zoom; }
    int GetTool() const { return m_tool; }
    Gdiplus::ARGB GetMainColor() const { return m_mainColor; }
    Gdiplus::ARGB GetSecondColor() const { return m_secondColor; }
    bool IsSelectionActive() const { return m_selectionActive; }
    const SArray<RECT>& GetSelection() const { return m_selection; }

    // The picture's rectangle in client coordinates (empty without one).
    RECT GetImageRect() const;
    bool PointToPixel(int x, int y, int* pixelX, int* pixelY) const;

    // The width and height a picture's header claims, when its format is
    // one the editor knows (PNG, GIF, BMP, JPEG); false otherwise.
    static bool PeekImageSize(const uint8_t* bytes, size_t size, int64_t* width, int64_t* height);

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    friend class _SPanelCtrl;

    void ResetState();
    void ResetView();
    void UpdateScrollRanges();
    void UpdateCursor();
    void BuildPenCursor();
    void Paint(HDC dc);
    void RunTool(int x, int y, bool left, bool pressed);
    void Pen(int pixelX, int pixelY, bool left);
    void PickColor(int pixelX, int pixelY, bool left);
    void OnPress(int x, int y, bool left);
    bool OnKeyDown(WPARAM key);
    void OnPanelButton(int groupId, int buttonId);
    void ChooseTool(int buttonId);
    void ShowColor(bool main);

    SSelector m_colorDialogs;
    HWND m_toolsWindow;
    Gdiplus::HatchBrush* m_hatch;
    SImage* m_image;
    bool m_selectionActive;
    SArray<RECT> m_selection;
    int m_tool;
    Gdiplus::ARGB m_mainColor;
    Gdiplus::ARGB m_secondColor;
    int m_penShape;  // 1 square
    int m_shapeStyle;
    int m_selectionMode;
    int m_penSize;
    SCursor m_cursor;
    int m_scrollX;
    int m_scrollY;
    int m_zoom;
    int m_lastX;
    int m_lastY;
    _SPanelCtrl* m_panel;
    SImageList m_icons;
};
