// The document's window: its creation, messages, painting of the current
// routine, scroll ranges, hover and value tip, and the dialog designer of
// a class's dialog page.
#include "PVisual.h"

#include "PVisualCode.h"
#include "PVisualDesigner.h"
#include "PVisualDlg.h"
#include "PVisualObj.h"
#include "PVisualRou.h"
#include "SCanvas.h"
#include "SExListCtrl.h"
#include "SKeyboard.h"
#include "SMediaCtrl.h"
#include "SMillisecondClock.h"
#include "STreeCtrl.h"
#include "SdkMessages.h"
#include "VisualHost.h"

namespace {

const int kAnchorAll = 68;
const int kMaxTipWidth = 500;
const DWORD kTipDelay = 500;
const COLORREF kMarginBrush = RGB(0xD0, 0xD0, 0xD0);
// The overview list's pictures among the IDE's BINARY resources:
// function, event, message handler.
const int kListPictures[] = {243, 245, 246};

// Replacements for the keyboard and foreground queries; while null, the real ones are used.
int (*g_modifierReader)() = nullptr;
bool (*g_foregroundReader)(HWND window) = nullptr;

bool IdeInFront(HWND window)
{
    if (g_foregroundReader)
        return g_foregroundReader(window);
    // The foreground window is a top-level one, so the comparison is with the root of the parent
    // and owner chain, not with the window itself.
    return window && GetForegroundWindow() == GetAncestor(window, GA_ROOTOWNER);
}

}  // namespace

// The value tip: a text view in the system's tip colours.
class PVisual::_PTooltipCtrl : public SMediaCtrl
{
public:
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        // The base class goes first, and the tip look is applied only once creation has succeeded.
        LRESULT result = SMediaCtrl::OnMessage(msg, wParam, lParam);
        if (msg == SWM_CREATED && result == 0)
            SetTipLook();
        return result;
    }
    // Kept beside the control's own text so that GetValueTipText can return it.
    SString text;
};

void PVisual::SetModifierReader(int (*reader)())
{
    g_modifierReader = reader;
}

void PVisual::SetForegroundReader(bool (*reader)(HWND window))
{
    g_foregroundReader = reader;
}

int PVisual::ReadModifiers()
{
    return g_modifierReader ? g_modifierReader() : SKeyboard::GetModifiers();
}

void PVisual::SetDesigner(PVisualDesigner* designer)
{
    // The window owns its designer and deletes the old one below, so setting the same one again
    // must stop here or it would be freed while still in use.
    if (designer == m_designer)
        return;
    delete m_designer;
    m_designer = designer;
    m_designerClass = nullptr;
    // Before the window exists the designer is just stored; OnCreated then creates it and sets its
    // pane hosts.
    if (!m_designer || !GetHandle())
        return;
    RECT client = {};
    GetClientRect(&client);
    m_designer->CreateIn(GetHandle(), client);
    m_designer->SetPaneHosts(m_propertyHost, m_panelHost);
}

// ---------------------------------------------------------------- creation

void PVisual::OnCreated()
{
    SetCommandMask(kCommandMask);
    SetBackColor(RGB(255, 255, 255));
    m_view->CreateFont();
    // Falls back to one pixel when the font could not be measured, so the scroll steps are never
    // zero.
    const int cw = m_view->GetCellWidth() > 0 ? m_view->GetCellWidth() : 1;
    const int lh = m_view->GetLineHeight() > 0 ? m_view->GetLineHeight() : 1;
    SetScrollSteps(cw, 5 * cw, 1, false);
    SetScrollSteps(lh, 5 * lh, 1, true);
    UpdateScrollRanges();
    CreateMenus();
    m_browserCategory = 1;
    m_sortColumn = 2;
    m_sortAscending = true;
    m_listImages.Create(16, 16, ILC_COLOR32);
    for (int id : kListPictures)
        m_listImages.AddResourceImage(id, "BINARY", false);
    RECT client = {};
    GetClientRect(&client);
    if (CreateRoutineList(GetHandle(), client))
        m_routineList->SetImageList(m_listImages.GetHandle(), true);
    CreateInstructionEditor(GetHandle());
    if (m_designer) {
        m_designer->CreateIn(GetHandle(), client);
        m_designer->SetPaneHosts(m_propertyHost, m_panelHost);
    }
    FillPredefinedCodeMenus();
}

// ---------------------------------------------------------------- messages

LRESULT PVisual::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The cast to short keeps the sign: during a drag the mouse can be left of or above the
    // window, and 0xFFF6 must read as -10, not 65526.
    const int x = short(LOWORD(lParam));
    const int y = short(HIWORD(lParam));
    switch (msg) {
    case SWM_CREATED:
        OnCreated();
        break;
    case WM_DESTROY:
        HideValueTip();
        delete m_designer;
        // Cleared because DesignerLeave and the other designer methods test this pointer.
        m_designer = nullptr;
        break;
    case WM_SIZE:
        SizeRoutineList();
        UpdateScrollRanges();
        Redraw();
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        HideValueTip();
        break;
    case WM_ERASEBKGND:
        if (lParam)
            PaintCode(reinterpret_cast<HDC>(lParam));
        break;
    case WM_NCMOUSEMOVE:
        SetCursor(nullptr);
        break;
    case WM_KEYDOWN:
        // Escape during a drag cancels it and goes no further, so OnCodeKey does not see the key.
        if (m_view->IsDraggingLines() && wParam == VK_ESCAPE) {
            EndDrag(true, 0, 0);
            return 0;
        }
        if (m_currentRoutine)
            OnCodeKey(int(wParam));
        break;
    case WM_TIMER:
        // A timer message already queued can still arrive after KillTimer; m_tipWait is zero by
        // then and keeps it from starting a tip.
        if (wParam == kTipTimer && m_tipWait) {
            OnTipTimer();
            return 0;
        }
        break;
    case WM_MOUSEMOVE:
    case SWM_MOUSE_ENTER:
        // During a drag the hover is left to OnDragMove, which gets its points from the capture
        // messages.
        if (!m_view->IsDraggingLines())
            OnMouseMove(x, y);
        break;
    case SWM_MOUSE_LEAVE:
        if (!m_view->IsDraggingLines()) {
            // The point -1, -1 lies outside the client area, so HitTest finds no node or token and
            // the hover is cleared.
            m_view->UpdateHover(-1, -1);
            Redraw();
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        if (!HasFocus())
            SetFocus();
        if (m_currentRoutine && !m_view->IsDraggingLines())
            OnCodeMouseDown(x, y, msg == WM_LBUTTONDOWN);
        break;
    case WM_LBUTTONDBLCLK:
        if (!m_currentRoutine || IsDialogPageShown())
            break;
        if (PVisualCode* current = GetCurrentLine())
            EditInstruction(current, true, -1);
        else
            InsertInstruction(VCK_INSTRUCTION, false, true, false, true, true);
        break;
    case WM_MOUSEWHEEL:
        OnWheel(GET_WHEEL_DELTA_WPARAM(wParam));
        break;
    case SWM_CAPTURE_MOVE:
        if (m_view->IsDraggingLines())
            OnDragMove(x, y);
        break;
    case SWM_CAPTURE_DROP:
        // A drop ends the drag at its point, while Escape and a lost capture pass true and no
        // point.
        if (m_view->IsDraggingLines())
            EndDrag(false, x, y);
        break;
    case SWM_CAPTURE_LOST:
        if (m_view->IsDraggingLines())
            EndDrag(true, 0, 0);
        break;
    case WM_HSCROLL:
    case WM_VSCROLL: {
        // The base class moves the scroll position first, so that the redraw shows the new one.
        // Its result is returned directly, because breaking out would pass the message to the base
        // class again and scroll twice.
        const LRESULT result = SWnd::OnMessage(msg, wParam, lParam);
        HideValueTip();
        Redraw();
        return result;
    }
    case 0x83FF:
    case 0x8400:
        Redraw();
        break;
    case SWM_NOTIFY_PARENT:
        NotifyParent(0);
        return 0;
    case SCM_EXLIST:
        if (wParam == VK_RETURN && m_routineList) {
            const int row = m_routineList->GetFocusedSelection();
            if (row >= 0)
                OnRoutineListActivate(row);
        }
        break;
    case SCM_EXLIST + 2:
        if (m_routineList && int(lParam) >= 0 && int(lParam) < m_routineList->GetItemCount()) {
            // A row holds texts, not a pointer, so the routine is looked up from columns 1, 2 and
            // 0; one that is no longer found shows nothing.
            PVisualRou* routine =
                FindRoutine(TextOf(m_routineList->GetItemText(int(lParam), 1)),
                            TextOf(m_routineList->GetItemText(int(lParam), 2)),
                            TextOf(m_routineList->GetItemText(int(lParam), 0)));
            if (routine)
                m_host->ShowHtml(TextOf(routine->GetText(false, 0, 5, false, true, nullptr)));
        }
        break;
    case SCM_EXLIST + 3:
        OnRoutineListActivate(int(lParam));
        return 0;
    case SCM_EXLIST + 4:
        OnRoutineListColumn(int(lParam));
        return 0;
    case SCM_MENU:
        RunMenuCommand(int(lParam), SMenu::s_popupKeys);
        break;
    default:
        break;
    }
    return SWnd::OnMessage(msg, wParam, lParam);
}

// ---------------------------------------------------------------- view state

// The view's client size and scroll positions follow the window's.
void PVisual::SyncView()
{
    if (!GetHandle())
        return;
    m_view->SetClientSize(GetClientWidth(), GetClientHeight());
    // Replaces whatever scroll position the view held, so a change made in the view alone, as by
    // ScrollToLine, lasts only if the window's scroll position is moved as well.
    m_view->SetScroll(GetHScrollPos(), GetVScrollPos());
}

void PVisual::UpdateScrollRanges()
{
    UpdateHScrollRange();
    UpdateVScrollRange();
    // Last, so that the view takes the positions as they stand after the ranges have changed.
    SyncView();
}

void PVisual::UpdateHScrollRange()
{
    if (!GetHandle())
        return;
    const int cw = m_view->GetCellWidth();
    int range = 0;
    // The left part equals GetCodeLeft without scrolling. With a cell of 8 and a longest line of
    // 40 characters the range is 4 + 21 + 320 + 4 + 1 = 350; with no routine, or on the dialog
    // page, it stays 0.
    if (m_currentRoutine && !IsDialogPageShown())
        range = (cw / 2 + PVisualView::kMarginWidth) + cw * m_currentRoutine->GetMaxLineWidth() +
                cw / 2 + 1;
    SetScrollRange(GetClientWidth(), false, 0, range, true);
}

void PVisual::UpdateVScrollRange()
{
    if (!GetHandle())
        return;
    const int lh = m_view->GetLineHeight();
    int range = 0;
    // Uses the same layout as HitTest, the header and then lines of equal height: a header of 40
    // and ten lines of 16 give 200.
    if (m_currentRoutine && !IsDialogPageShown())
        range = m_currentRoutine->GetHeaderHeight(lh) + lh * m_currentRoutine->CountLines();
    SetScrollRange(GetClientHeight(), true, 0, range, true);
}

void PVisual::PaintCode(HDC dc)
{
    if (!m_currentRoutine || IsDialogPageShown() || !dc)
        return;
    // The scroll positions must be fresh before they are handed to the routine and used by Paint.
    SyncView();
    m_currentRoutine->SetScroll(m_view->GetHScroll(), m_view->GetVScroll());
    // The device context belongs to the caller, so its background mode is put back at the end.
    const int savedMode = SetBkMode(dc, TRANSPARENT);
    SCanvas canvas(dc);
    RECT client = {0, 0, GetClientWidth(), GetClientHeight()};
    canvas.Fill(client, m_view->GetBackground());
    m_view->Paint(&canvas, client, true);
    // The margin below the last line: everything drawn ends above the
    // bottom of the routine's lines.
    const int lh = m_view->GetLineHeight();
    const int bottom = m_currentRoutine->GetHeaderHeight(lh) +
                       lh * m_currentRoutine->CountLines() - m_view->GetVScroll();
    // Once the lines' end has scrolled above the view the strip starts at 0. The right edge is
    // exclusive, so columns 0 to 19 are filled.
    RECT margin = {0, bottom > 0 ? bottom : 0, PVisualView::kMarginWidth - 1, client.bottom};
    canvas.Fill(margin, kMarginBrush);
    SetBkMode(dc, savedMode);
}

// ---------------------------------------------------------------- hover and value tip

void PVisual::UpdateHover(int x, int y)
{
    // HitTest works from the view's copy of size and scroll, which may lag behind the window's.
    SyncView();
    m_view->UpdateHover(x, y);
}

void PVisual::UpdateHover()
{
    // Stays at -1, -1 without a window or a cursor position, which clears the hover.
    POINT at = {-1, -1};
    if (GetHandle() && GetCursorPos(&at))
        ScreenToClient(&at);
    UpdateHover(at.x, at.y);
}

void PVisual::OnMouseMove(int x, int y)
{
    if (IdeInFront(GetHandle())) {
        // Windows also sends mouse moves when the pointer has not moved, for instance when a
        // window appears under it. Only a real change of position hides the tip and starts a new
        // wait.
        if (x != m_mouseX || y != m_mouseY) {
            HideValueTip();
            m_mouseX = x;
            m_mouseY = y;
            // Zero means that no wait is running, so the lowest bit is set in case the clock
            // itself reads 0.
            m_tipWait = ReadMillisecondClock(nullptr) | 1;
            SetTimer(10, kTipTimer);
        } else if (m_tipWait) {
            // A repeated message at the same point starts the delay afresh; the timer is already
            // running.
            m_tipWait = ReadMillisecondClock(nullptr) | 1;
        }
    }
    if (m_currentRoutine) {
        UpdateHover(x, y);
        Redraw();
    }
}

void PVisual::OnTipTimer()
{
    // The timer keeps ticking until more than kTipDelay has passed since the last mouse message.
    if (ReadMillisecondClock(nullptr) - m_tipWait <= kTipDelay)
        return;
    // The wait ends before the checks below, so if they fail, the mouse has to move before another
    // tip is tried.
    m_tipWait = 0;
    KillTimer(kTipTimer);
    POINT at = {-1, -1};
    if (!IsVisible() || !GetCursorPos(&at))
        return;
    ScreenToClient(&at);
    // If the pointer has moved on without a message here, the hovered token no longer belongs to
    // its place and no tip is shown.
    if (at.x == m_mouseX && at.y == m_mouseY)
        ShowValueTip(at.x, at.y);
}

void PVisual::HideValueTip()
{
    if (m_tip) {
        m_tip->Destroy();
        delete m_tip;
        m_tip = nullptr;
    }
    // A tip still waiting for its delay is cancelled too, or it would appear after the event that
    // was meant to hide it.
    if (m_tipWait) {
        m_tipWait = 0;
        KillTimer(kTipTimer);
    }
}

SString PVisual::GetValueTipText() const
{
    return m_tip ? m_tip->text : SString();
}

bool PVisual::ShowValueTip(int x, int y)
{
    SString text;
    // One tip at a time. The debugger is asked last, when the cheaper checks have passed.
    if (m_tip || !m_currentRoutine || !m_view->GetValueTip(&text))
        return false;
    // Two cells right of the pointer and one line below it, so the tip does not cover the token.
    POINT at = {x + 2 * m_view->GetCellWidth(), y + m_view->GetLineHeight()};
    ClientToScreen(&at);
    m_tip = new _PTooltipCtrl();
    m_tip->text = text;
    // Created hidden and one pixel large, since its size is known only after the text has been set
    // and measured.
    RECT box = {at.x, at.y, at.x + 1, at.y + 1};
    if (!m_tip->Create(WS_POPUP | WS_BORDER, "", WS_EX_TOOLWINDOW, &box, GetHandle(), nullptr, 0,
                       nullptr)) {
        delete m_tip;
        m_tip = nullptr;
        return false;
    }
    m_tip->SetText(TextOf(text));
    m_tip->SetClientTextSize(m_tip->GetTextWidth() + 1, m_tip->GetTextHeight());
    m_tip->SetWindowPos(HWND_TOPMOST, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    m_tip->FitInWorkArea(nullptr, nullptr, kMaxTipWidth, m_tip->GetTextHeight());
    // Limiting the width can break the text into more lines, so the height is compared and set
    // again.
    if (m_tip->GetTextHeight() != m_tip->GetClientTextHeight())
        m_tip->SetClientTextSize(m_tip->GetClientTextWidth(), m_tip->GetTextHeight());
    // Shown without activation: taking the focus would send WM_KILLFOCUS to this window, and that
    // destroys the tip.
    m_tip->SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0,
                        SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    return true;
}

void PVisual::OnWheel(int delta)
{
    if (!m_currentRoutine || IsDialogPageShown())
        return;
    // Five lines for each wheel message whatever the size of delta, whose sign alone matters: with
    // lines of 16, a negative delta scrolls 80 pixels down.
    const int page = 5 * m_view->GetVScrollStep();
    SetScrollPos(GetVScrollPos() + (delta < 0 ? page : -page), true, true);
    HideValueTip();
    // The mouse has not moved but another line may now be under it, so the hover is taken from the
    // cursor's position.
    UpdateHover();
    Redraw();
}

// ---------------------------------------------------------------- the dialog designer

void PVisual::DesignerEnter(PVisualDlg* dlg)
{
    if (!m_designer)
        return;
    // The dialog text is read into the designer before the class is set. With a designer present,
    // dlg must not be null.
    m_designer->ReadDialog(&dlg->GetDialogText());
    m_designerClass = dlg;
    m_designer->SetClass(dlg);
}

void PVisual::DesignerLeave()
{
    PVisualDlg* dlg = m_designerClass;
    m_designerClass = nullptr;
    if (!m_designer)
        return;
    // The class may have been removed while its dialog was open, so the pointer is looked up in
    // the document before it is used. An unmodified dialog is not written, so merely looking at a
    // page does not report a model change.
    if (dlg && m_classes.Find(dlg) >= 0 && m_designer->IsDialogModified()) {
        m_designer->WriteDialog(&dlg->GetDialogText());
        m_host->ModelChanged();
    }
    m_designer->SetClass(nullptr);
}

void PVisual::StoreDesignedDialog()
{
    PVisualDlg* dlg = m_designerClass;
    // Writes under the same conditions as DesignerLeave, but the designer keeps its class and the
    // page stays open for editing.
    if (!m_designer || !dlg || m_classes.Find(dlg) < 0 || !m_designer->IsDialogModified())
        return;
    m_designer->WriteDialog(&dlg->GetDialogText());
    m_host->ModelChanged();
}
