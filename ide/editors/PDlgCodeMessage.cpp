/*
 * Lets the user pick a class and one of its events, and builds the source text of an empty handler
 * for the chosen object. The class list is filled on creation, a notification from it refills the
 * event list, and one from the event list builds the text and ends the dialog. SelectedClass links
 * the lists by looking the selected name up in the program. The result is left in m_text, which is
 * set only when a class and an event are both selected.
 */
#include "PDlgCodeMessage.h"

#include "IdeHost.h"
#include "PApp.h"
#include "PObjectDefinition.h"
#include "PObjectInfo.h"
#include "SImageList.h"
#include "SdkMessages.h"

namespace {

const int kClientWidth = 700, kClientHeight = 400, kClassListWidth = 150;

// A missing type description counts as "Void", which the callers below treat as returning nothing.
SString TypeName(PObjectInfo* info)
{
    return info ? info->GetTypeName() : SString("Void");
}

// Gives the handler a return value that fits its type. Types not named here fall through to null.
SString NeutralValue(const SString& type)
{
    if (type == "Float")
        return "0.0";
    if (type == "Integer")
        return "0";
    if (type == "String" || type == "UniString")
        return "\"\"";
    return "null";
}

// Two parameters come out as "Integer x, String s"; the separator is put before each one but the
// first.
SString ParamList(PObjectDefinition* cls, int row)
{
    SString text;
    for (int i = 0; i < cls->GetParamCount(row); i++) {
        PObjectInfo* param = cls->GetParam(row, i);
        if (i > 0)
            text += ", ";
        text += TypeName(param) + " " + (param ? param->GetName() : SString());
    }
    return text;
}

// The event rows of a class, in ascending byte order of their names.
SArray<int> EventRows(PObjectDefinition* cls)
{
    SArray<int> rows;
    for (int row = 0; row < cls->GetFunctionCount(); row++) {
        if (cls->GetFunctionKind(row) != ROW_EVENT)
            continue;
        // Insertion sort: the new row moves left past greater names. Rows named C, A, B grow as C,
        // then A C, then A B C. Equal names keep their row order, because the comparison is
        // strict.
        int at = rows.GetCount();
        while (at > 0 && cls->GetFunctionName(row) < cls->GetFunctionName(rows.Get(at - 1)))
            at--;
        rows.Insert(row, at, 1);
    }
    return rows;
}

}  // namespace

PDlgCodeMessage::PDlgCodeMessage(IdeHost* host, const char* objectName)
    : m_host(host), m_program(host ? host->GetApp() : nullptr), m_objectName(objectName ? objectName : "")
{
}

PDlgCodeMessage::~PDlgCodeMessage()
{
    m_classList.Destroy();
    m_eventList.Destroy();
    Destroy();
}

// Gives "Integer OnKey(Integer key)", or "OnClick()" when nothing is returned. BuildText takes the
// event name back out of this text, so the two must change together.
SString PDlgCodeMessage::EventEntry(PObjectDefinition* cls, int row)
{
    SString type = TypeName(cls->GetReturnInfo(row));
    SString text = type == "Void" ? SString() : type + " ";
    return text + cls->GetFunctionName(row) + "(" + ParamList(cls, row) + ")";
}

// For an object Obj, a class Cls and a Float event OnGet without parameters, the head is "message
// Obj.Cls.OnGet()" and the body "return 0.0". A Void event gets an empty body and no type.
SString PDlgCodeMessage::HandlerText(const char* objectName, PObjectDefinition* cls, int row)
{
    SString type = TypeName(cls->GetReturnInfo(row));
    bool returns = !(type == "Void");
    SString text = "message ";
    if (returns)
        text += type + " ";
    text += SString(objectName ? objectName : "") + "." + cls->GetName() + "." + cls->GetFunctionName(row) + "(" +
            ParamList(cls, row) + ")\r\n{\r\n";
    if (returns)
        text += SString("\treturn ") + NeutralValue(type) + "\r\n";
    return text + "}\r\n";
}

void PDlgCodeMessage::FillClasses()
{
    m_classList.RemoveAll();
    if (!m_program)
        return;
    // Each class's name is the key for finding the next one, and null starts the walk. Classes
    // without events are left out, since there would be nothing to pick.
    for (PObjectDefinition* cls = m_program->GetNextClassByName(nullptr); cls;
         cls = m_program->GetNextClassByName(cls->GetName().GetBuffer())) {
        if (EventRows(cls).GetCount() > 0)
            m_classList.InsertItem(-1, cls->GetName().GetBuffer(), cls->GetCategory());
    }
}

PObjectDefinition* PDlgCodeMessage::SelectedClass() const
{
    int index = m_classList.GetSelection();
    if (!m_program || index < 0)
        return nullptr;
    return m_program->FindDefinitionByName(m_classList.GetItemText(index).GetBuffer());
}

void PDlgCodeMessage::FillEvents()
{
    m_eventList.RemoveAll();
    PObjectDefinition* cls = SelectedClass();
    if (!cls)
        return;
    SArray<int> rows = EventRows(cls);
    for (int i = 0; i < rows.GetCount(); i++)
        m_eventList.InsertItem(-1, EventEntry(cls, rows.Get(i)).GetBuffer());
}

// Returns false and leaves m_text alone when either selection is missing or the event is not
// found.
bool PDlgCodeMessage::BuildText()
{
    PObjectDefinition* cls = SelectedClass();
    int index = m_eventList.GetSelection();
    if (!cls || index < 0)
        return false;
    SString entry = m_eventList.GetItemText(index);
    if (entry.IsEmpty())
        return false;
    // Cuts at the bracket first, because the parameters contain blanks too. "Integer OnKey(Integer
    // key)" becomes "Integer OnKey" and then "OnKey"; "OnClick()" has no blank left and is used
    // whole.
    int paren = entry.FindChar('(');
    SString head = paren < 0 ? entry : entry.Left(paren);
    int blank = head.FindChar(' ');
    SString name = blank < 0 ? head : head.Mid(blank + 1);
    SArray<int> rows = EventRows(cls);
    for (int i = 0; i < rows.GetCount(); i++) {
        if (cls->GetFunctionName(rows.Get(i)) == name) {
            m_text = HandlerText(m_objectName.GetBuffer(), cls, rows.Get(i));
            return true;
        }
    }
    return false;
}

int PDlgCodeMessage::Run(HWND owner)
{
    RECT box = {0, 0, kClientWidth, kClientHeight};
    if (!Create(WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU, "Message", WS_EX_TOOLWINDOW, &box, owner, nullptr, 0,
                nullptr))
        return -1;
    return DoModal(0, 0, false, nullptr, true);
}

void PDlgCodeMessage::OnCreated()
{
    SetText("Message");
    SetClientSize(kClientWidth, kClientHeight);
    Center(true);
    DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL;
    RECT left = {0, 0, kClassListWidth, kClientHeight};
    RECT right = {kClassListWidth, 0, kClientWidth, kClientHeight};
    m_classList.Create("", style, WS_EX_STATICEDGE, &left, GetHandle(), CLASS_LIST_ID);
    m_eventList.Create("", style, WS_EX_STATICEDGE, &right, GetHandle(), EVENT_LIST_ID);
    if (SImageList* images = m_host ? m_host->GetImageList(1) : nullptr)
        m_classList.SetImageList(images->GetHandle());
    // Needs m_classList to exist already, so it comes after the lists are created.
    FillClasses();
}

LRESULT PDlgCodeMessage::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case SWM_CREATED:
        OnCreated();
        break;
    case SCM_LIST + 2:
        // wParam carries the list that sent the notification; the same code from the event list
        // must not refill it.
        if (reinterpret_cast<SListCtrl*>(wParam) == &m_classList)
            FillEvents();
        break;
    case SCM_LIST + 3:
        if (reinterpret_cast<SListCtrl*>(wParam) == &m_eventList) {
            if (BuildText())
                EndModalOk();
            else
                EndModalCancel();
        }
        break;
    case SWM_MODAL_ENTER:
        // Accepting the dialog without a usable selection turns into a cancel. Returning here
        // keeps the message from SWnd, which gets it only when the text was built.
        if (!BuildText()) {
            EndModalCancel();
            return 0;
        }
        break;
    default:
        break;
    }
    return SWnd::OnMessage(msg, wParam, lParam);
}
