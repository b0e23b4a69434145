// SWnd: the base of every window of the system. The object owns its Win32
// window; every SDK window runs through the one shared procedure
// SdkWindowProc, which finds the object in the thread's window table, runs
// the common pre-handler OnPreMessage (which turns Win32 traffic into the
// SDK's private messages, SdkMessages.h) and then the class's OnMessage,
// which ends in the base SWnd::OnMessage. Derived classes override OnMessage
// and the virtual hooks, never the pre-handler.
#pragma once

#include <windows.h>

#include "SArray.h"
#include "SString.h"
#include "SdkMessages.h"

class SImage;
class SResourceEntries;
class SStringArray;
namespace Gdiplus {
class Graphics;
}

LRESULT CALLBACK SdkWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The two window classes of the SDK; the second has no close box.
extern const char kSdkWindowClass[];
extern const char kSdkWindowClass2[];
// Registered with the given icons (none: the system's default).
bool RegisterWindowClasses(HICON smallIcon = nullptr, HICON largeIcon = nullptr);
void UnregisterWindowClasses();

class SWnd {
public:
    SWnd();
    virtual ~SWnd();
    SWnd(const SWnd&) = delete;
    SWnd& operator=(const SWnd&) = delete;

    virtual BOOL Print(HDC dc, DWORD flags);
    virtual void SetBackColor(COLORREF color);
    virtual COLORREF GetBackColor() const { return m_backColor; }

    // Command keys (SetCommandMask): each is called when its key is pressed.
    virtual void OnUndo() {}
    virtual void OnCut() {}
    virtual void OnCopy() {}
    virtual void OnPaste() {}
    virtual void OnDelete() {}
    virtual void OnSelectAll() {}
    virtual void OnFind() {}
    virtual void OnReplace() {}
    virtual void OnGoTo() {}
    virtual void OnPrintKey() {}
    virtual void OnEscape() {}
    virtual void OnNew() {}
    virtual void OnOpen() {}
    virtual void OnSave() {}
    virtual void OnSaveAs() {}

    // The common pre-handler: may change the parameters or answer the message
    // (false, with *result set); true lets OnMessage run next.
    bool OnPreMessage(UINT msg, WPARAM* wParam, LPARAM* lParam, LRESULT* result);
    // The default handling; derived handlers end with a call of it.
    virtual LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam);

    // Brushes for native child controls; null keeps the system's.
    virtual HBRUSH OnCtlColorDlg(HDC dc) { return nullptr; }
    virtual HBRUSH OnCtlColorBtn(HDC dc) { return nullptr; }
    virtual HBRUSH OnCtlColorEdit(HDC dc) { return nullptr; }
    virtual HBRUSH OnCtlColorListBox(HDC dc) { return nullptr; }
    virtual HBRUSH OnCtlColorScrollBar(HDC dc) { return nullptr; }
    virtual HBRUSH OnCtlColorStatic(HDC dc) { return nullptr; }

    // Draws the window's own content over its background picture when a
    // layered parent renders its children (the media text view does).
    virtual void OnDrawLayered(Gdiplus::Graphics* graphics) {}

    // Hot areas of the non-client area (rectangles in window coordinates).
    virtual void OnHotAreaEnter(const RECT* area, int x, int y, int index) {}
    virtual void OnHotAreaMove(const RECT* area, int x, int y, int index) {}
    virtual void OnHotAreaLeave(const RECT* area, int x, int y, int index) {}

    // ---------------------------------------------------------------- creation
    bool Create(DWORD style, const char* text, DWORD exStyle, const RECT* rect, HWND parent,
                HMENU menuOrId, LPARAM param, HINSTANCE instance, bool secondClass = false);
    bool CreateChild(DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id, LPARAM param = 0);
    bool CreateChildWithText(const char* text, DWORD style, DWORD exStyle, const RECT* rect, HWND parent,
                             int id, LPARAM param = 0);
    bool CreateFrameWindow(const char* text, const RECT* rect, HWND parent, LPARAM param, bool resizable);
    bool CreateMessageWindow(LPARAM param = 0);
    bool CreateNative(const char* className, const char* text, DWORD style, DWORD exStyle, const RECT* rect,
                      HWND parent, int id, LPARAM param, HINSTANCE instance);
    bool Destroy();
    bool Close();
    void ResetState();

    // ---------------------------------------------------------------- modal
    int DoModal(WPARAM startValue, LPARAM startParam, bool appModal, const SArray<SWnd*>* excluded,
                bool hideAtEnd);
    int DoAppModal(WPARAM startValue, LPARAM startParam, const SArray<SWnd*>* excluded, bool hideAtEnd)
    {
        return DoModal(startValue, startParam, true, excluded, hideAtEnd);
    }
    void EndModal(int result);
    void EndModalOk() { EndModal(0); }
    void EndModalCancel() { EndModal(-1); }
    bool IsModal() const { return m_modal != 0; }
    bool GetModalKeyOption(bool enter) const { return (enter ? m_enterOption : m_escapeOption) != 0; }
    void SetModalKeyOptions(bool enter, bool escape);
    void SetKeepEnabled(bool keep) { m_keepEnabled = keep; }

    // ---------------------------------------------------------------- relations
    static SWnd* FromHandle(HWND handle);
    int GetSiblings(SArray<SWnd*>* list, int type = -1) const;
    int GetChildren(SArray<SWnd*>* list, const SArray<SWnd*>* excluded, bool recursive, int type = -1) const;
    static int GetChildHandles(HWND handle, SArray<HWND>* list, const SArray<HWND>* excluded, bool recursive);
    HWND GetPopupParent(bool lookAnyway = false) const;
    HWND GetOutermostPopupParent(bool outermost) const;

    LRESULT SendToParent(UINT msg, WPARAM wParam, LPARAM lParam);
    void NotifyParent(int code, SWnd* sender = nullptr);
    void SetNotifyParent(bool on) { m_notifyParent = on; }

    // ---------------------------------------------------------------- identity
    void SetOwner(void* owner) { m_owner = owner; }
    void* GetOwner() const { return m_owner; }
    void SetTypeIndex(int index) { m_typeIndex = index; }
    int GetTypeIndex() const { return m_typeIndex; }
    int GetControlType() const { return m_controlType; }
    HWND GetHandle() const { return m_hwnd; }
    DWORD GetThreadId() const { return m_threadId; }
    int GetId() const;
    void SetIdentifier(int id) { m_identifier = id; }
    int GetIdentifier() const { return m_identifier; }
    void SetName(const char* name) { m_name = name; }
    const SString& GetName() const { return m_name; }
    int GetCreationIndex() const { return m_creationIndex; }
    // The creation index orders a tab group: a dialog sets it from its file.
    void SetCreationIndex(int index) { m_creationIndex = index; }
    bool IsSubclassed() const { return m_oldProc != nullptr; }
    LRESULT CallDefault(UINT msg, WPARAM wParam, LPARAM lParam);

    // ---------------------------------------------------------------- Win32 wrappers
    LRESULT SendMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const;
    bool ShowWindow(int command);
    bool SetText(const char* text);
    SString GetText() const;
    DWORD SetStyle(DWORD style);
    DWORD SetExStyle(DWORD exStyle);
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    HWND SetFocus();
    bool HasFocus() const;
    bool IsVisible() const;
    bool IsEnabled() const;
    bool Enable(bool enable);
    bool IsPopup() const;
    void SetFont(HFONT font, bool redraw);
    HFONT GetFont() const;
    // The font the next creation gives the window in place of the SDK's
    // default, so that a font known beforehand is not a second change; the
    // caller keeps it alive as long as the window uses it.
    void SetCreationFont(HFONT font) { m_creationFont = font; }
    HWND SetParent(HWND parent);
    HWND GetParent() const;
    HWND GetTopChild() const;
    UINT_PTR SetTimer(UINT elapse, UINT_PTR id, TIMERPROC callback = nullptr);
    bool KillTimer(UINT_PTR id);
    void DragAcceptFiles(bool accept);
    int MessageBox(const char* text, const char* caption, UINT type);

    // ---------------------------------------------------------------- script services
    LONG_PTR SetUserData(LONG_PTR data);
    LONG_PTR GetUserData() const;
    int GetTextLength() const;
    // No parent window, or a pop-up.
    bool IsTopLevel() const;
    // Makes a changed style take effect.
    bool ApplyStyleChange();
    const SString& GetTooltipText() const { return m_tooltipText; }
    bool SetWidth(int width) { return SetSize(width, GetHeight()); }
    bool SetHeight(int height) { return SetSize(GetWidth(), height); }
    // Posts SWM_TASK with the task and the value.
    bool PostTask(WPARAM task, LPARAM value);
    void SetIcons(HICON bigIcon, HICON smallIcon);
    bool SetTopMost(bool on);
    bool Restore();
    bool IsMinimized() const;
    bool IsMaximized() const;
    HWND GetRootOwner() const;
    void GetMinSize(SIZE* size) const;
    void GetMaxSize(SIZE* size) const { *size = m_maxWindow; }
    void GetMinClientSize(SIZE* size) const { *size = m_minClient; }
    void GetMaxClientSize(SIZE* size) const { *size = m_maxClient; }

    // ---------------------------------------------------------------- keys, colours, painting
    void SetCommandMask(DWORD mask) { m_commandMask = mask; }
    bool IsCommandKeyEnabled(DWORD bit) const { return (m_commandMask & bit) != 0; }
    void SetTabGroup(int group) { m_tabGroup = group < 0 ? -1 : group; }
    int GetTabGroup() const { return m_tabGroup; }
    SWnd* GetNextInTabGroup();
    void PaintBackground(HDC windowDc, HDC drawDc);
    void SetHoverTracking(bool on);
    bool IsHoverTracking() const { return m_hoverTracking != 0; }
    bool IsHovered() const { return m_hovered != 0; }
    bool IsPressed() const { return m_pressed != 0; }
    bool SetRedraw(bool on, bool redrawNow);
    bool Redraw(UINT flags = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW, const RECT* rect = nullptr,
                HRGN region = nullptr);
    void SetPaintWhenSubclassed(bool on) { m_paintWhenSubclassed = on; }

    // ---------------------------------------------------------------- background picture and skins
    // Copies the picture (null removes it); drawMode -1 keeps the current
    // one; nineSlice (picture coordinates) null draws the picture whole.
    bool SetBackgroundImage(const SImage* image, int drawMode, const RECT* nineSlice, COLORREF keyColor,
                            bool redraw);
    const SImage* GetBackgroundImage() const { return m_backImage; }
    COLORREF GetTransparentKeyColor() const { return m_keyColor; }
    int SetBackImageDraw(int mode);
    int GetBackImageDraw() const;
    void DrawBackgroundImage(HDC dc, int width, int height);
    void DrawBackgroundImage(Gdiplus::Graphics* graphics, int width, int height);
    // Skins in the order hover, pressed, selected, disabled; each may be null.
    void SetSkinImages(const SImage* hover, const SImage* pressed, const SImage* selected,
                       const SImage* disabled);
    void LoadSkinImages(SResourceEntries* package, const char* hover, const char* pressed, const char* selected,
                        const char* disabled);
    bool HasSkinImages() const { return m_skins != nullptr; }
    const SImage* GetSkinImage(int index) const;
    void SetSkinSelected(bool on);
    bool IsSkinSelected() const { return m_selected != 0; }

    // ---------------------------------------------------------------- sizes and placement
    int GetWidth() const;
    int GetHeight() const;
    int GetClientWidth() const;
    int GetClientHeight() const;
    bool GetClientRect(RECT* rect) const;
    bool GetScreenRect(RECT* rect) const;
    bool GetClientRectInWindow(RECT* rect) const;
    bool GetFrameSizes(int* left, int* top, int* right, int* bottom) const;
    bool CalcFrameSizes(int* left, int* top, int* right, int* bottom) const;
    bool GetFreeClientRect(RECT* rect) const;
    bool SetClientSize(int width, int height);
    bool SetClientWidth(int width);
    bool SetClientHeight(int height);
    bool SetSize(int width, int height);
    bool Move(int x, int y, int width, int height, bool repaint = true);
    bool SetRect(const RECT& rect, bool repaint = true);
    bool SetPosition(int x, int y);
    bool SetWindowPos(HWND insertAfter, int x, int y, int width, int height, UINT flags);
    bool Center(bool onParent);
    bool FitInWorkArea(const RECT* bounds, const RECT* rect, int maxWidth, int rowHeight);
    bool ClientToScreen(POINT* point) const;
    bool ScreenToClient(POINT* point) const;
    bool ClientToScreenRect(RECT* rect) const;
    bool ScreenToClientRect(RECT* rect) const;
    bool Activate(bool showIfHidden);
    bool Maximize();
    bool Minimize();

    void SetMinSize(int width, int height);
    void SetMaxSize(int width, int height);
    void SetMinClientSize(int width, int height);
    void SetMaxClientSize(int width, int height);

    void SetAnchor(int flags);
    int GetAnchor() const { return m_anchorFlags; }
    void ApplyAnchor();

    bool LoadPlacement(const char* company, const char* application, const char* valueName,
                       bool keepVisibility, bool keepMinimized, bool keepMaximized);
    bool SavePlacement(const char* company, const char* application, const char* valueName);
    bool ClearPlacement(const char* company, const char* application, const char* valueName);

    bool SetMenu(HMENU menu, bool keepClientHeight);

    void SetScrollSteps(int line, int page, int unit, bool vertical);
    bool SetScrollRange(int page, bool vertical, int minimum, int maximum, bool redraw);
    int SetScrollPos(int position, bool vertical, bool redraw);
    int SetVScrollPos(int position, bool redraw) { return SetScrollPos(position, true, redraw); }
    int GetHScrollPos() const;
    int GetVScrollPos() const;

    bool CreateCaret(int height);
    bool DestroyCaret();

    void ShowCursor(bool visible);
    void SetCursor(HCURSOR cursor);
    HCURSOR GetCursor() const { return m_cursor; }
    bool GetCursorPos(POINT* point) const;

    bool EnableTooltip(bool on);
    void SetTooltipText(const char* text) { m_tooltipText = text; }
    HWND GetTooltip() const { return m_tooltip; }

    int HitTestArea(int x, int y) const;
    void SetHotAreas(bool on) { m_hotAreasOn = on; }
    SArray<RECT>& GetHotAreas() { return m_hotAreas; }

    void SetMoveWithMouse(bool on) { m_moveWithMouse = on; }
    bool IsDragging() const { return m_dragging != 0; }

    bool MakeLayered();
    HDC RenderLayered();
    bool UpdateLayered(HDC memoryDc);
    bool RefreshLayered();
    bool UpdateShape();

protected:
    int m_controlType;
    HWND m_hwnd;

private:
    friend LRESULT CALLBACK SdkWindowProc(HWND, UINT, WPARAM, LPARAM);

    bool CreateWindowObject(const char* className, const char* text, DWORD style, DWORD exStyle,
                            const RECT* rect, HWND parent, HMENU menuOrId, LPARAM param,
                            HINSTANCE instance, bool subclass);
    void UpdateBorderFlags();
    LRESULT SendSelf(UINT msg, WPARAM wParam, LPARAM lParam);
    void CollectChildren(HWND parent, const SArray<SWnd*>& windows, SArray<SWnd*>* list,
                         const SArray<SWnd*>* excluded, bool recursive, int type) const;
    void CollectModalDisabled(bool appModal, const SArray<SWnd*>* excluded, SArray<SWnd*>* list,
                              HWND* owner);
    static void BringOwnerBack(HWND owner);
    // The modal loop waits in GetMessage, which handles sent messages
    // without returning: a modal state ended or a window destroyed by one
    // must give the loop a message to look at its state again.
    void WakeModalLoop() const;

    // Pre-handler parts, each answering whether the message continues.
    bool PreCreated();
    bool PreDestroy();
    void PreSize(WPARAM type);
    bool PreSetFocus(HWND lost, LRESULT* result);
    bool PreClose(LRESULT* result);
    bool PreEraseBackground(WPARAM wParam, LPARAM* lParam);
    bool PreSetCursor(LRESULT* result);
    void PreMinMaxInfo(MINMAXINFO* info);
    bool PreKeyDown(WPARAM key);
    bool PreSysKeyDown(WPARAM key, LRESULT* result);
    bool PreCtlColor(UINT msg, WPARAM dc, LPARAM child, LRESULT* result);
    bool PreMouse(UINT msg, WPARAM wParam, LPARAM lParam);
    void PreDropFiles(HDROP drop);
    void PreCommand(WPARAM wParam, LPARAM lParam);
    bool PreNotify(NMHDR* header, LRESULT* result);
    bool PreMenuItem(UINT msg, LPARAM lParam, LRESULT* result);
    bool PreListNotify(SWnd* sender, NMHDR* header, LRESULT* result);
    bool PreTreeNotify(SWnd* sender, NMHDR* header, LRESULT* result);
    void PreHover(UINT msg, WPARAM wParam);
    void PreHotAreas(UINT msg, LPARAM lParam);
    void PreDrag(UINT msg, LPARAM lParam);
    void PreClicks(UINT msg, WPARAM wParam, LPARAM lParam);
    bool PreChannel(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);

    // Default-handling parts.
    LRESULT DefaultDestroy(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT DefaultMoveSize(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT DefaultEraseBackground(WPARAM wParam, LPARAM lParam);
    void RestoreEraseDc(HDC windowDc);
    void DefaultMenuCommand(WPARAM position, LPARAM menu);
    LRESULT DefaultScroll(UINT msg, WPARAM wParam, LPARAM lParam);
    bool ScrollTarget(WORD code, WORD thumb, int position, int minimum, int maximum, bool vertical,
                      int* newPosition) const;

    SImage* ChosenBackgroundPicture() const;
    void DrawNineSliceFrame(Gdiplus::Graphics* graphics, int width, int height);
    HRGN CreateShapeRegion();
    void DeleteSkins();

    void CallCommandKey(WPARAM key);
    // Data channel receiver: one entry per transfer slot. The block grows
    // as groups arrive, so that a begin alone costs the receiver nothing.
    struct ChannelTransfer {
        BYTE* block;       // null until the first group
        size_t capacity;   // bytes allocated for the block
        int length;        // as announced by the begin
        int position;      // write offset into the block; 0 = a free slot
        WPARAM code;
        DWORD lastTick;    // the transfer's last message
    };
    void FreeChannelSlots();
    int OpenChannelTransfers() const;
    void BeginChannelTransfer(WPARAM code, LPARAM length, LRESULT* result);
    void AddChannelGroup(int slot, DWORD group);
    void EndChannelTransfer(int slot, LPARAM value);
    void DropChannelTransfer(int slot);
    void DropIdleChannelTransfers();
    static void CALLBACK ChannelTimer(HWND window, UINT msg, UINT_PTR id, DWORD time);
    void PlaceCaret();
    void NudgeMouseCursor();

    DWORD m_threadId;
    WNDPROC m_oldProc;
    BYTE m_paintWhenSubclassed;
    BYTE m_redrawEnabled;
    int m_identifier;
    int m_typeIndex;
    SString m_name;
    void* m_owner;
    SIZE m_minWindow, m_maxWindow, m_minClient, m_maxClient;
    // Until a minimum is set the window's is the system's, read when it is
    // asked for: the system computes it from the caption font at every call,
    // which under Wine costs each window made a tenth of a millisecond.
    BYTE m_systemMinWindow;
    BYTE m_hasBorder;
    BYTE m_hasCaption;
    BYTE m_moveWithMouse;
    int m_anchorFlags;
    SIZE m_anchorParentSize;
    RECT m_anchorRect;
    int m_eraseDepth;
    HDC m_eraseDc;
    HBITMAP m_eraseBitmap;
    HGDIOBJ m_eraseOldBitmap;
    // The window DC's state saved before its children were clipped out for
    // the erase; 0 when none is pending.
    int m_eraseSavedState;
    int m_hLine, m_vLine, m_hPage, m_vPage, m_hUnit, m_vUnit;
    HFONT m_font;
    HFONT m_creationFont;
    DWORD m_commandMask;
    BYTE m_normalState;
    BYTE m_focusBack;
    BYTE m_inSizeMove;
    BYTE m_notifyParent;
    BYTE m_keepEnabled;
    BYTE m_enterOption;
    BYTE m_escapeOption;
    BYTE m_modal;
    int m_modalResult;
    BYTE m_caretWanted, m_caretCreated, m_caretPositionSet;
    int m_caretWidth, m_caretHeight, m_caretX, m_caretY;
    BYTE m_cursorVisible;
    HCURSOR m_cursor;
    BYTE m_hotAreasOn;
    SArray<RECT> m_hotAreas;
    int m_currentHotArea;
    BYTE m_dragging;
    POINT m_dragOffset;
    BYTE m_hoverTracking, m_hovered, m_pressed, m_selected;
    BYTE m_leaveTracking;
    int m_childCounter;
    int m_tabGroup;
    int m_creationIndex;
    COLORREF m_backColor;
    COLORREF m_keyColor;
    SImage* m_backImage;
    RECT m_nineSlice;
    SImage* m_skins;  // four, or null
    BYTE m_paintingTransparent;
    HWND m_tooltip;
    SString m_tooltipText;
    SArray<ChannelTransfer> m_channelTransfers;  // see ChannelTransfer
};
