/*
 * Passes a text and an integer between programs through message-only windows. Script calls reach
 * the handlers through kHandlers, which shares its indexes with kMembers. SendText goes to the
 * window given or else to the stored target, and adds the sender's own id so that the receiver can
 * answer. An incoming block arrives in _PWnd::OnMessage, which fires the event on the owning
 * object.
 */
#include "PObjAppCom.h"

#include "SdkMessages.h"
#include "SystemClassSupport.h"
#include "WindowChannel.h"

namespace {

typedef PObjAppCom P;

const PMemberParam kSend[] = {
    Param(TYPE_STRING, "text"), IntParam("param", "0", 0), IntParam("trgID", "0", 0),
};
const PMemberParam kTarget[] = {Param(TYPE_INTEGER, "appComID")};
const PMemberParam kReceived[] = {
    Param(TYPE_STRING, "text"), Param(TYPE_INTEGER, "param"), Param(TYPE_INTEGER, "idSrc"),
};

// Indexes are member numbers of compiled programs: rows are never moved.
const PMemberRow kMembers[] = {
    Method("GetID", TYPE_INTEGER),                                   // 0
    Method("GetTargetID", TYPE_INTEGER),                             // 1
    Method("SendText", TYPE_INTEGER, "bool", kSend),                 // 2
    Method("SetTargetID", TYPE_VOID, nullptr, kTarget),              // 3
    Event("OnReceiveText", TYPE_VOID, nullptr, kReceived),           // 4
};

const int kMemberCount = sizeof kMembers / sizeof kMembers[0];

// With five rows the last index is 4, so a row added after the event stops the build.
static_assert(P::ON_RECEIVE_TEXT == kMemberCount - 1, "events are the last rows");

bool GetID(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.GetID());
}

bool GetTargetID(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.GetTargetID());
}

// With no target at all nothing is sent and no result is set.
bool SendText(P& self, ArgCell* args, void** result)
{
    int64_t target = PObject::GetArgInt(args, 2);
    if (target == 0)
        target = self.GetTargetID();
    if (target == 0)
        return true;
    // The id is a window handle widened to 64 bits; going through intptr_t brings it back to
    // pointer size.
    HWND window = (HWND)(intptr_t)target;
    WPARAM param = (WPARAM)PObject::GetArgInt(args, 1);
    bool sent = SendChannelText(PObject::GetArgString(args, 0), window, param, (LPARAM)self.GetID());
    return PObject::ReturnBool(result, sent);
}

bool SetTargetID(P& self, ArgCell* args, void** result)
{
    self.SetTargetID(PObject::GetArgInt(args, 0));
    return true;
}

// Fills the event's slot in kHandlers, so that indexes keep matching kMembers.
bool NoEvent(P& self, ArgCell* args, void** result)
{
    return true;
}

const PMemberFunction<P> kHandlers[] = {
    GetID, GetTargetID, SendText, SetTargetID, NoEvent,
};

static_assert(sizeof kHandlers / sizeof kHandlers[0] == kMemberCount, "one handler per row");

}  // namespace

PObjAppCom::PObjAppCom(PObjectDefinition* definition) : PValueClass(definition), m_window(this)
{
    m_window.SetOwner(this);
    m_window.CreateMessageWindow();
}

PObjAppCom::~PObjAppCom()
{
    // Destroyed here, while m_window is still a whole _PWnd whose OnMessage and owner can be used.
    m_window.Destroy();
}

bool PObjAppCom::Release()
{
    m_target = 0;
    return PValueClass::Release();
}

LRESULT PObjAppCom::_PWnd::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == SWM_CHANNEL_BLOCK && lParam) {
        const void* block = reinterpret_cast<const void*>(lParam);
        int length = ChannelBlockLength(block);
        const char* data = reinterpret_cast<const char*>(ChannelBlockData(block));
        // The text ends at its NUL, or at the block's end for a sender that
        // sent none.
        SString text;
        // A negative length counts as 0 and gives an empty text; "hi" and a NUL in an 8-byte block
        // give 2 characters.
        text.Set(data, (int)strnlen(data, length > 0 ? (size_t)length : 0));
        // The low 32 bits are taken as unsigned: 0xFFFFFFFF reaches the script as 4294967295.
        int64_t param = (int64_t)(uint32_t)wParam;
        int64_t source = ChannelBlockEndValue(block);
        PObject::FireEvent(m_owner, ON_RECEIVE_TEXT, nullptr, 3, text.GetBuffer(), param, source);
    }
    return SWnd::OnMessage(msg, wParam, lParam);
}

template <>
const PValueClass<P>::Table PValueClass<P>::kTable = {
    "AppCom", 0x02434F4D, nullptr, kMembers, kMemberCount, kHandlers,
};

template class PValueClass<P>;
