// Winsock must come before windows.h.
#include <winsock2.h>

#include "PObjMailSmtp.h"

#include "PObjMailMsg.h"
#include "SystemClassSupport.h"

namespace {

typedef PObjMailSmtp P;

const PMemberParam kConnect[] = {Param(TYPE_STRING, "server"), TextParam(TYPE_STRING, "login", ""),
                                 TextParam(TYPE_STRING, "password", ""), IntParam("port", "25", 25)};
const PMemberParam kMessage[] = {Param(TYPE_MAILMSG, "message")};
const PMemberParam kSending[] = {Param(TYPE_INTEGER, "value"), Param(TYPE_INTEGER, "maxValue")};

// Indexes are member numbers of compiled programs: rows are never moved.
const PMemberRow kMembers[] = {
    Method("Connect", TYPE_INTEGER, "bool", kConnect),          // 0
    Method("Disconnect", TYPE_INTEGER, "bool"),                 // 1
    Method("GetLogin", TYPE_STRING),                            // 2
    Method("GetPassword", TYPE_STRING),                         // 3
    Method("GetPort", TYPE_INTEGER),                            // 4
    Method("GetServer", TYPE_STRING),                           // 5
    Method("IsConnected", TYPE_INTEGER, "bool"),                // 6
    Method("SendMessage", TYPE_INTEGER, "bool", kMessage),      // 7
    Event("OnSending", TYPE_INTEGER, "OK CANCEL", kSending),    // 8
};

const int kMemberCount = sizeof kMembers / sizeof kMembers[0];

static_assert(P::ON_SENDING == kMemberCount - 1, "events are the last rows");

const char* Arg(ArgCell* args, int i)
{
    const char* text = PObject::GetArgString(args, i);
    return text ? text : "";
}

bool ReturnText(void** result, const SString& text)
{
    return PObject::ReturnString(result, text.GetBuffer() ? text.GetBuffer() : "");
}

bool Connect(P& self, ArgCell* args, void** result)
{
    bool ok = self.Smtp().Connect(Arg(args, 0), Arg(args, 1), Arg(args, 2), ArgInt32(args, 3));
    return PObject::ReturnBool(result, ok);
}

bool Disconnect(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Smtp().Disconnect());
}

bool GetLogin(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Smtp().GetLogin());
}

bool GetPassword(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Smtp().GetPassword());
}

bool GetPort(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Smtp().GetPort());
}

bool GetServer(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Smtp().GetServer());
}

bool IsConnected(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Smtp().IsConnected());
}

bool SendMessage(P& self, ArgCell* args, void** result)
{
    PObjMailMsg* message = ArgAs<PObjMailMsg>(args, 0, TYPE_MAILMSG);
    if (!message)
        return MissingObject(&self, 0);
    return PObject::ReturnBool(result, self.Smtp().SendMessage(message->Message()));
}

bool NoEvent(P& self, ArgCell* args, void** result)
{
    return true;
}

const PMemberFunction<P> kHandlers[] = {
    Connect, Disconnect, GetLogin, GetPassword, GetPort, GetServer, IsConnected, SendMessage, NoEvent,
};

static_assert(sizeof kHandlers / sizeof kHandlers[0] == kMemberCount, "one handler per row");

}  // namespace

PObjMailSmtp::PObjMailSmtp(PObjectDefinition* definition) : PValueClass(definition)
{
    m_smtp.SetProgress(OnStep, this);
}

bool PObjMailSmtp::OnStep(int step, int totalSteps, void* user)
{
    SValue answer;
    answer.SetInt(0);
    if (!PObject::FireEvent(static_cast<PObjMailSmtp*>(user), ON_SENDING, &answer, 2, (int64_t)step,
                            (int64_t)totalSteps))
        return true;
    return answer.GetInteger() == 0;
}

bool PObjMailSmtp::Release()
{
    m_smtp.Disconnect();
    return PValueClass::Release();
}

template <>
const PValueClass<P>::Table PValueClass<P>::kTable = {
    "MailSmtp", 0x024D4133, nullptr, kMembers, kMemberCount, kHandlers,
};

template class PValueClass<P>;
