#include "PVisualInstructionWnd.h"

#include "PVisual.h"
#include "PVisualCodeLine.h"
#include "PVisualParam.h"
#include "PVisualRou.h"
#include "SKeyboard.h"
#include "SdkMessages.h"

namespace {

int (*g_modifierReader)() = nullptr;

int ReadModifiers()
{
    return g_modifierReader ? g_modifierReader() : SKeyboard::GetModifiers();
}

struct KindButton
{
    int id;
    const char* text;
    int kind;
};

const KindButton kKindButtons[] = {
    {2000, "Standard", VCK_INSTRUCTION}, {2001, "if", VCK_IF},       {2002, "elseif", VCK_ELSEIF},
    {2003, "while", VCK_WHILE},          {2004, "for", VCK_FOR},     {2005, "switch", VCK_SWITCH},
    {2006, "case", VCK_CASE},            {2007, "return", VCK_RETURN}};

// Which kinds a line may be switched to, by its kind when the window opens.
struct KindSwitch
{
    int kind;
    int enabled[5];
};

const KindSwitch kKindSwitches[] = {
    {VCK_INSTRUCTION, {VCK_INSTRUCTION, VCK_IF, VCK_WHILE, VCK_SWITCH, VCK_RETURN}},
    {VCK_IF, {VCK_INSTRUCTION, VCK_IF, VCK_WHILE, VCK_RETURN}},
    {VCK_ELSEIF, {VCK_ELSEIF}},
    {VCK_WHILE, {VCK_INSTRUCTION, VCK_IF, VCK_WHILE, VCK_RETURN}},
    {VCK_FOR, {VCK_FOR}},
    {VCK_SWITCH, {VCK_SWITCH}},
    {VCK_CASE, {VCK_CASE}},
    {VCK_RETURN, {VCK_INSTRUCTION, VCK_IF, VCK_WHILE, VCK_SWITCH, VCK_RETURN}}};

struct BarButton
{
    int id;
    const char* text;
};

// The operator bar; 0 stands for a separator.
const BarButton kOperatorButtons[] = {
    {3500, "="},  {3400, "("},  {3401, ")"},  {3000, "+"},  {3001, "-"},  {3002, "*"},
    {3003, "/"},  {3004, "%"},  {3600, "++"}, {3601, "--"}, {0, nullptr}, {3100, "=="},
    {3101, "!="}, {3102, "<"},  {3103, ">"},  {3104, "<="}, {3105, ">="}, {3106, "?="},
    {0, nullptr}, {3200, "&&"}, {3201, "|"},  {3202, "^"},  {3203, "<<"}, {3204, ">>"},
    {3603, "~"},  {3602, "!"}};

const BarButton kKeywordButtons[] = {{3300, "true"}, {3301, "false"}, {3302, "null"},
                                     {3303, "this"}, {3107, "and"},   {3108, "or"}};

const DWORD kBarStyle = WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_LIST | TBSTYLE_TRANSPARENT |
                        CCS_NORESIZE | CCS_NODIVIDER | CCS_NOPARENTALIGN;
const DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
// The SDK's anchor bits: the width grows with the parent's; the left and
// top edges move with its right and bottom edges.
const int kAnchorWidth = 0x04;
const int kAnchorCorner = 0x02 | 0x20;

void AddBarButtons(SToolBarCtrl* bar, const BarButton* buttons, int count, BYTE style)
{
    for (int i = 0; i < count; ++i) {
        if (!buttons[i].text)
            bar->AddSeparator(0, 6);
        else
            bar->AddButton(I_IMAGENONE, buttons[i].id, buttons[i].text, style, TBSTATE_ENABLED, 0);
    }
}

int KindOfButton(int id)
{
    for (const KindButton& button : kKindButtons) {
        if (button.id == id)
            return button.kind;
    }
    return VCK_NONE;
}

}  // namespace

void PVisualInstructionWnd::_PBuilder::OnRefreshed()
{
    m_window->OnLineRefreshed();
}

void PVisualInstructionWnd::SetModifierReader(int (*reader)())
{
    g_modifierReader = reader;
}

PVisualInstructionWnd::PVisualInstructionWnd(PVisual* document)
    : m_document(document), m_start(-1), m_view(document), m_builder(document, &m_node, this),
      m_codeLine(nullptr), m_owner(nullptr)
{
}

PVisualInstructionWnd::~PVisualInstructionWnd()
{
    Destroy();
    delete m_codeLine;
}

bool PVisualInstructionWnd::CreateFor(HWND owner)
{
    if (GetHandle())
        return true;
    m_owner = owner;
    if (!m_view.CreateFont())
        return false;
    return CreateFrameWindow("Instruction", nullptr, owner, 0, true);
}

void PVisualInstructionWnd::BuildBars(int* bottom)
{
    RECT rect = {0, 0, 10, 10};
    m_kindBar.Create(kBarStyle, 0, &rect, GetHandle(), kKindBarId);
    for (const KindButton& button : kKindButtons)
        m_kindBar.AddButton(I_IMAGENONE, button.id, button.text, BTNS_CHECKGROUP | BTNS_AUTOSIZE,
                            TBSTATE_ENABLED, 0);
    m_keywordBar.Create(kBarStyle, 0, &rect, GetHandle(), kKeywordBarId);
    AddBarButtons(&m_keywordBar, kKeywordButtons, int(sizeof kKeywordButtons / sizeof kKeywordButtons[0]),
                  BTNS_AUTOSIZE);
    m_operatorBar.Create(kBarStyle, 0, &rect, GetHandle(), kOperatorBarId);
    m_operatorBar.SetFont(m_view.GetFont().GetHandle(), false);
    AddBarButtons(&m_operatorBar, kOperatorButtons,
                  int(sizeof kOperatorButtons / sizeof kOperatorButtons[0]), BTNS_AUTOSIZE);
    // Each bar exactly as large as its buttons: the kind and keyword bars
    // share the first row, the operator bar has the second.
    const SIZE kinds = m_kindBar.GetMaxSize();
    const SIZE keywords = m_keywordBar.GetMaxSize();
    const SIZE operators = m_operatorBar.GetMaxSize();
    const int row = kinds.cy > keywords.cy ? kinds.cy : keywords.cy;
    m_kindBar.Move(0, 0, kinds.cx, kinds.cy);
    m_keywordBar.Move(kinds.cx + 8, 0, keywords.cx, keywords.cy);
    m_operatorBar.Move(0, row, operators.cx, operators.cy);
    *bottom = row + operators.cy + 2;
}

void PVisualInstructionWnd::Build()
{
    SetText("Instruction");
    SetClientSize(800, 600);
    SetMinSize(GetWidth(), GetHeight());
    Center(true);
    int top = 0;
    BuildBars(&top);
    const int h = m_view.GetLineHeight();
    RECT client = {0, 0, 800, 600};
    GetClientRect(&client);
    RECT mark = {4, top + 4, 4 + h, top + 4 + h};
    m_mark.CreateChild(WS_CHILD | WS_VISIBLE, WS_EX_STATICEDGE, &mark, GetHandle(), kMarkId);
    m_codeLine = new PVisualCodeLine(&m_view, &m_builder);
    RECT line = {h + 8, top, client.right, top + h + 8};
    m_codeLine->CreateChild(WS_CHILD | WS_VISIBLE | WS_TABSTOP, WS_EX_STATICEDGE, &line, GetHandle(),
                            kCodeLineId);
    RECT cancel = {client.right - 110, client.bottom - 35, client.right - 10, client.bottom - 10};
    m_cancel.Create("Cancel", kButtonStyle, 0, &cancel, GetHandle(), kCancelId);
    RECT ok = {cancel.left - 110, cancel.top, cancel.right - 110, cancel.bottom};
    m_ok.Create("OK", kButtonStyle | BS_DEFPUSHBUTTON, 0, &ok, GetHandle(), kOkId);
    // On resizing the code line follows the width and the buttons keep
    // their distances to the bottom-right corner.
    m_codeLine->SetAnchor(kAnchorWidth);
    m_ok.SetAnchor(kAnchorCorner);
    m_cancel.SetAnchor(kAnchorCorner);
    SetValid(true);
}

void PVisualInstructionWnd::CheckKindButton(int id)
{
    for (const KindButton& button : kKindButtons)
        m_kindBar.SendMessage(TB_CHECKBUTTON, WPARAM(button.id), MAKELONG(button.id == id, 0));
}

int PVisualInstructionWnd::CheckedKindButton() const
{
    for (const KindButton& button : kKindButtons) {
        if (m_kindBar.IsButtonChecked(button.id))
            return button.id;
    }
    return 0;
}

void PVisualInstructionWnd::SyncKindBar()
{
    const KindSwitch* found = nullptr;
    for (const KindSwitch& row : kKindSwitches) {
        if (row.kind == m_node.GetKind())
            found = &row;
    }
    if (found) {
        for (const KindButton& button : kKindButtons) {
            bool enabled = false;
            for (int kind : found->enabled)
                enabled = enabled || (kind != VCK_NONE && kind == button.kind);
            m_kindBar.EnableButton(button.id, enabled);
            if (button.kind == m_node.GetKind())
                CheckKindButton(button.id);
        }
    }
    ApplyKind();
}

void PVisualInstructionWnd::ApplyKind()
{
    const int kind = KindOfButton(CheckedKindButton());
    if (kind != VCK_NONE)
        m_node.SetKind(kind);
    m_builder.Refresh();
}

void PVisualInstructionWnd::SetValid(bool valid)
{
    m_mark.SetBackColor(valid ? kValidColour : kInvalidColour);
    m_mark.Redraw();
    m_ok.Enable(valid);
}

void PVisualInstructionWnd::OnLineRefreshed()
{
    if (!GetHandle())
        return;
    SetValid(m_builder.IsValid());
    if (m_codeLine) {
        m_codeLine->ScrollToCursor();
        m_codeLine->Redraw();
    }
}

void PVisualInstructionWnd::Open(PVisualCode* node)
{
    m_node.CopyFrom(node, true);
    m_builder.Reset(m_start);
    if (m_codeLine)
        m_codeLine->SetFocus();
    SyncKindBar();
}

bool PVisualInstructionWnd::EditLine(PVisualDlg* dlg, PVisualObj* object, PVisualRou* routine,
                                     PVisualCode* node, int startToken)
{
    if (!node || !CreateFor(m_owner))
        return false;
    m_builder.SetContext(dlg, object, routine);
    SetStartItem(startToken);
    // The window stays visible while its loop runs; it hides once ended.
    if (DoModal(0, reinterpret_cast<LPARAM>(node), false, nullptr, true) != 0)
        return false;
    SArray<PVisualCode*> children;
    for (int i = 0; i < node->GetChildCount(); ++i)
        children.Add(node->GetChild(i));
    node->GetChildren().RemoveAll();
    m_node.GetChildren().DeleteAll();
    node->CopyFrom(&m_node, true);
    for (int i = 0; i < children.GetCount(); ++i)
        node->GetChildren().Add(children.Get(i));
    return true;
}

bool PVisualInstructionWnd::EditComment(SString* text)
{
    if (!text)
        return false;
    return PVisualParam::Run(m_document, m_owner, text->GetBuffer() ? text->GetBuffer() : "", true,
                             true, true, false, text);
}

void PVisualInstructionWnd::OnEnter()
{
    const int modifiers = ReadModifiers();
    // Ctrl+Enter belongs to the code line, whose key-down follows.
    if ((modifiers & SKeyboard::SC_CTRL) && !(modifiers & SKeyboard::SC_SHIFT))
        return;
    if (m_ok.IsEnabled()) {
        EndModalOk();
        return;
    }
    MessageBox("The instruction is not valid.", "Error", MB_OK | MB_ICONWARNING);
}

LRESULT PVisualInstructionWnd::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case SWM_CREATED:
        Build();
        break;
    case WM_SETFOCUS:
        if (m_codeLine && m_codeLine->GetHandle())
            m_codeLine->SetFocus();
        break;
    case WM_CLOSE:
        // The close box is Cancel: the loop ends and the owners come back.
        if (IsModal())
            EndModalCancel();
        return 0;
    case SWM_MODAL_START:
        Open(reinterpret_cast<PVisualCode*>(lParam));
        return 0;
    case SWM_MODAL_ENTER:
        OnEnter();
        return 0;
    case SCM_BUTTON + 1: {
        const SWnd* button = reinterpret_cast<SWnd*>(wParam);
        const int id = button ? button->GetId() : 0;
        if (id == kOkId) {
            EndModalOk();
            return 0;
        }
        if (id == kCancelId) {
            EndModalCancel();
            return 0;
        }
        break;
    }
    case SCM_TOOLBAR: {
        const SWnd* bar = reinterpret_cast<SWnd*>(wParam);
        if (bar == &m_kindBar) {
            ApplyKind();
        } else if (bar == &m_operatorBar || bar == &m_keywordBar) {
            m_builder.InsertById(int(lParam));
            if (m_codeLine)
                m_codeLine->SetFocus();
        }
        break;
    }
    default:
        break;
    }
    return SWnd::OnMessage(msg, wParam, lParam);
}
