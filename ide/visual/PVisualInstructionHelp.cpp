// The instruction editor's help and descriptions: the help pane with its
// button and F1, and what the info line says of the hovered token or the
// call being filled in.
#include "PVisualInstructionWnd.h"

#include "PObjectDefinition.h"
#include "PVisual.h"
#include "PVisualCodeLine.h"
#include "PVisualDlg.h"
#include "PVisualObj.h"
#include "SCursor.h"
#include "SImage.h"
#include "SValue.h"
#include "SdkMessages.h"
#include "SdkStartup.h"
#include "VisualHost.h"

namespace {

// The help button's picture among the IDE's BINARY resources.
const int kHelpPicture = 260;
// The SDK's anchor bits: the help pane grows with both sides of the
// window, the category bar beside it with the height.
const int kAnchorBoth = 0x04 | 0x40;
const int kAnchorHeight = 0x40;
// A left click, as the media view reports its mouse events.
const int kLeftClick = 1 + 32;
// Centred both ways, as the media view takes its alignment.
const int kAlignMiddle = 0x11;

RECT ChildRect(const SWnd& parent, const SWnd& child)
{
    RECT rect = {};
    child.GetScreenRect(&rect);
    parent.ScreenToClientRect(&rect);
    return rect;
}

}  // namespace

void PVisualInstructionWnd::BuildHelp(int infoTop, int infoBottom)
{
    const RECT info = ChildRect(*this, m_infoLine);
    RECT button = {0, infoTop, info.left, infoBottom};
    m_helpButton.Create(WS_CHILD | WS_VISIBLE, "", 0, &button, GetHandle(),
                        reinterpret_cast<HMENU>(INT_PTR(kHelpButtonId)), 0, nullptr);
    m_helpButton.SetCursor(GetSystemCursorHandle(CURSOR_HAND));
    SImage picture;
    if (picture.LoadResource("BINARY", kHelpPicture, nullptr)) {
        m_helpButton.SetBackgroundImage(&picture, DRAW_CENTER, nullptr, IMAGE_COLOR_NONE, false);
    } else {
        // Without its picture the button would be an empty box nobody finds.
        m_helpButton.SetAlign(kAlignMiddle);
        m_helpButton.SetText("?");
    }
    RECT client = {};
    GetClientRect(&client);
    const RECT members = ChildRect(*this, m_memberList);
    RECT pane = {members.left, members.bottom, client.right, client.bottom - 45};
    m_helpBrowser.SetHistory(false);
    // Where the system has no browser control the pane is not made: the
    // lists and the line work on without it.
    if (m_helpBrowser.Create(WS_VISIBLE, 0, &pane, GetHandle(), 0)) {
        m_helpBrowser.SetSilent(false);
        m_helpBrowser.SetAnchor(kAnchorBoth);
    }
    m_categoryBar.SetAnchor(kAnchorHeight);
}

SString PVisualInstructionWnd::CallTipText() const
{
    int argument = 0;
    int count = 0;
    const int cursor = m_builder.GetCursor();
    PVisualCode::_PData* call =
        cursor >= 0 ? m_node.GetEnclosingCall(cursor, &argument, &count) : nullptr;
    if (!call || !call->cls)
        return SString("<i>No functions selected</i>");
    SArray<uint32_t> positions;
    const SString signature = call->cls->GetSignature(call->memberIndex, &positions);
    // Past the return class, the class and the name come the spans of
    // the parameters.
    const int span = 3 + argument;
    if (argument < 0 || span >= positions.GetCount())
        return signature;
    const int start = int(positions.Get(span) & 0xFFFF);
    const int end = int(positions.Get(span) >> 16);
    SString text = signature.Left(start);
    text += "<b>";
    text += signature.Mid(start, end - start);
    text += "</b>";
    text += signature.Mid(end);
    return text;
}

SString PVisualInstructionWnd::HoverInfoText() const
{
    const int hover = m_codeLine ? m_codeLine->GetHover() : -1;
    if (hover < 0 || hover >= m_node.GetTokenCount())
        return SString();
    const PVisualCode::_PData* token = m_node.GetToken(hover);
    const PVisualDlg* dlg = m_builder.GetClass();
    SString text;
    if (token->IsNamedCall()) {
        if (token->cls)
            text = token->cls->GetSignature(token->memberIndex, nullptr);
    } else if (token->type == VTT_OBJECT && token->object) {
        const PVisualObj* object = token->object;
        if (!object->IsConstant()) {
            text = "object ";
            text += object->GetClass()->GetName();
        } else if (dlg) {
            text = dlg->GetName();
            text += ".";
            text += object->GetName();
            text += " = ";
            text += object->GetValueText();
        }
    } else if (token->IsConstantRef() && token->cls) {
        const SValue* constant = token->cls->FindConstant(TextOf(token->constant));
        if (constant) {
            text = token->cls->GetName();
            text += ".";
            text += token->constant;
            text += " = ";
            text += constant->GetText();
        }
    }
    if (text.IsEmpty())
        return text;
    SString grey = "<c><#808080>";
    grey += text;
    grey += "</#></c>";
    return grey;
}

void PVisualInstructionWnd::ShowHelp()
{
    VisualHost* host = m_document->GetHost();
    if (!host)
        return;
    PObjectDefinition* cls = GetSelectedClass();
    const int category = CheckedCategory();
    const bool described = category == kMembers || category == kLocal || category == kConstants;
    if (!cls || !described) {
        m_helpBrowser.Clear();
        return;
    }
    const SString member = SelectedText(m_memberList);
    if (category == kConstants)
        host->ShowClassHelp(&m_helpBrowser, cls, TextOf(member));
    else if (member.IsEmpty())
        host->ShowClassHelp(&m_helpBrowser, cls, nullptr);
    else
        host->ShowMemberHelp(&m_helpBrowser, cls, TextOf(member));
}

void PVisualInstructionWnd::ShowTokenHelp()
{
    VisualHost* host = m_document->GetHost();
    const int cursor = m_builder.GetCursor();
    if (!host || cursor < 0 || cursor >= m_node.GetTokenCount())
        return;
    const PVisualCode::_PData* token = m_node.GetToken(cursor);
    if (token->IsConstantRef() && token->cls)
        host->ShowClassHelp(&m_helpBrowser, token->cls, TextOf(token->constant));
    else if (token->IsNamedCall() && token->cls)
        host->ShowMemberHelp(&m_helpBrowser, token->cls, TextOf(token->member));
    else if (token->type == VTT_OBJECT && token->object && token->object->GetClass())
        host->ShowClassHelp(&m_helpBrowser, token->object->GetClass(), nullptr);
}

void PVisualInstructionWnd::OnHelpButton(const MouseEventRecord* record)
{
    VisualHost* host = m_document->GetHost();
    const int cursor = m_builder.GetCursor();
    if (!host || !record || record->code != kLeftClick || cursor < 0)
        return;
    int argument = 0;
    int count = 0;
    const PVisualCode::_PData* call = m_node.GetEnclosingCall(cursor, &argument, &count);
    if (call && call->cls)
        host->ShowMemberHelp(&m_helpBrowser, call->cls, TextOf(call->member));
}
