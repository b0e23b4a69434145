/*
 * Builds and runs the colour picker dialog. CreatePicker makes the window, SWM_CREATED leads to
 * Build, which adds the controls, and each change in the list goes through ShowSelected to the
 * preview. OK and Enter end the modal run with the index from GetSelectedIndex, Cancel and Escape
 * with -1.
 */
#include "SWndColor.h"

// The row number is also the item number in the list, which is created without sorting: item 2 is
// 3DHighLight and yields 20. Adding CBS_SORT would break that link.
const SSystemColorName kSystemColorNames[] = {
    {"3DDkShadow", 21}, {"3DFace", 15}, {"3DHighLight", 20}, {"3DLight", 22},
    {"3DShadow", 16}, {"ActiveBorder", 10}, {"ActiveCaption", 2}, {"AppWorkspace", 12},
    {"Background", 1}, {"BtnText", 18}, {"CaptionText", 9}, {"GradientActiveCaption", 27},
    {"GradientInactiveCaption", 28}, {"GrayText", 17}, {"HighLight", 13}, {"HighLightText", 14},
    {"HotLight", 26}, {"InactiveBorder", 11}, {"InactiveCaption", 3}, {"InactiveCaptionText", 19},
    {"InfoBk", 24}, {"InfoText", 23}, {"Menu", 4}, {"MenuHiLight", 29},
    {"MenuBar", 30}, {"MenuText", 7}, {"ScrollBar", 0}, {"Window", 5},
    {"WindowFrame", 6}, {"WindowText", 8},
};
const int kSystemColorCount = int(sizeof kSystemColorNames / sizeof kSystemColorNames[0]);

SWndColor::SWndColor() {}

SWndColor::~SWndColor()
{
    // Destroys the window while the control members still exist, since they are destructed after
    // this body.
    Destroy();
}

bool SWndColor::CreatePicker(HWND owner)
{
    RECT rect = {0, 0, 300, 95};
    if (!Create(WS_POPUP | WS_CAPTION | WS_SYSMENU, "", 0, &rect, owner, nullptr, 0, nullptr))
        return false;
    // The controls are placed in client coordinates, so the client area itself must measure 300 x
    // 95, caption not included.
    SetClientSize(300, 95);
    Center(true);
    return true;
}

void SWndColor::Build()
{
    // The height of a drop-down combo box includes its opened list, hence a bottom far below the
    // dialog's edge.
    RECT listRect = {5, 35, 295, 200};
    list.CreateNative("COMBOBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, 0, &listRect,
                      m_hwnd, ID_LIST, 0, nullptr);
    for (int i = 0; i < kSystemColorCount; ++i) {
        SString name(kSystemColorNames[i].name);
        list.SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.GetUpper().GetBuffer()));
    }
    list.SendMessage(CB_SETCURSEL, 0, 0);
    RECT previewRect = {5, 5, 295, 30};
    preview.CreateChild(WS_CHILD | WS_VISIBLE, WS_EX_CLIENTEDGE, &previewRect, m_hwnd, 0);
    RECT okRect = {110, 65, 200, 90};
    ok.CreateNative("BUTTON", "OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, &okRect, m_hwnd, ID_OK, 0,
                    nullptr);
    RECT cancelRect = {205, 65, 295, 90};
    cancel.CreateNative("BUTTON", "Cancel", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, &cancelRect, m_hwnd,
                        ID_CANCEL, 0, nullptr);
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the first preview has to be set here.
    ShowSelected();
}

int SWndColor::GetSelectedIndex() const
{
    LRESULT item = list.SendMessage(CB_GETCURSEL, 0, 0);
    // CB_ERR is negative, so an empty selection ends up as -1.
    if (item < 0 || item >= kSystemColorCount)
        return -1;
    return kSystemColorNames[item].index;
}

void SWndColor::ShowSelected()
{
    int index = GetSelectedIndex();
    if (index >= 0)
        preview.SetBackColor(GetSysColor(index));
    preview.Redraw();
    Redraw();
}

LRESULT SWndColor::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case SWM_CREATED:
        Build();
        break;
    case SWM_MODAL_ENTER:
        EndModal(GetSelectedIndex());
        break;
    case SWM_MODAL_ESCAPE:
        EndModal(-1);
        break;
    case WM_COMMAND:
        if (LOWORD(wParam) == ID_LIST && HIWORD(wParam) == CBN_SELCHANGE)
            ShowSelected();
        else if (LOWORD(wParam) == ID_OK && HIWORD(wParam) == BN_CLICKED)
            EndModal(GetSelectedIndex());
        else if (LOWORD(wParam) == ID_CANCEL && HIWORD(wParam) == BN_CLICKED)
            EndModal(-1);
        break;
    default:
        break;
    }
    return SWnd::OnMessage(msg, wParam, lParam);
}
