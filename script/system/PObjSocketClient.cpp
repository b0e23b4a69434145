// Winsock must come before windows.h.
#include <winsock2.h>

#include "PObjSocketClient.h"

#include "SystemClassSupport.h"

namespace {

// A script refusal reaches the client as this code.
const int kScriptRefusal = 255;
// The client's ReceiveText takes no wait from the script; this one applies to each call.
const DWORD kReceiveTextMs = 5000;

typedef PObjSocketClient C;
typedef PObjSocketServer S;

// The handler reads these by position: 2 is msgMode and 3 is version, so the order here and the
// indexes in Connect must change together. A script that gives only address and port gets message
// mode on and version 1.0.0.0.
const PMemberParam kConnect[] = {
    Param(TYPE_STRING, "address"), Param(TYPE_INTEGER, "port"), IntParam("msgMode", "true", 1, "bool"),
    TextParam(TYPE_STRING, "version", "1.0.0.0"),
};
const PMemberParam kNameData[] = {Param(TYPE_STRING, "name"), TextParam(TYPE_STRING, "data", "")};
const PMemberParam kId[] = {Param(TYPE_INTEGER, "id")};
const PMemberParam kIndex[] = {Param(TYPE_INTEGER, "index")};
const PMemberParam kPort[] = {Param(TYPE_INTEGER, "port")};
const PMemberParam kIdNameData[] = {
    Param(TYPE_INTEGER, "id"), Param(TYPE_STRING, "name"), TextParam(TYPE_STRING, "data", ""),
};
const PMemberParam kIdText[] = {Param(TYPE_INTEGER, "id"), Param(TYPE_STRING, "text")};
const PMemberParam kIdIpVersion[] = {
    Param(TYPE_INTEGER, "id"), Param(TYPE_STRING, "ip"), Param(TYPE_STRING, "version"),
};
const PMemberParam kMessage[] = {Param(TYPE_STRING, "name"), Param(TYPE_STRING, "data")};
const PMemberParam kIdMessage[] = {
    Param(TYPE_INTEGER, "id"), Param(TYPE_STRING, "name"), Param(TYPE_STRING, "data"),
};

// Indexes are member numbers of compiled programs: rows are never moved.
const PMemberRow kClientMembers[] = {
    Method("Connect", TYPE_INTEGER, nullptr, kConnect),          // 0
    Method("Disconnect", TYPE_VOID),                             // 1
    Method("GetPort", TYPE_INTEGER),                             // 2
    Method("IsConnected", TYPE_INTEGER, "bool"),                 // 3
    Method("ReceiveText", TYPE_STRING),                          // 4
    Method("SendMessage", TYPE_INTEGER, "bool", kNameData),      // 5
    PMemberRow{ROW_EVENT, "OnDisconnect", TYPE_VOID, nullptr, 0, nullptr},  // 6
    Event("OnReceiveMessage", TYPE_VOID, nullptr, kMessage),     // 7
};

// The rule of the client's table holds here too: a row's index is its member number. Rows 10 to 14
// are also the numbers in the enum of PObjSocketServer, which the callbacks below hand to
// FireEvent.
const PMemberRow kServerMembers[] = {
    Method("Close", TYPE_VOID),                                          // 0
    Method("DisconnectClient", TYPE_INTEGER, "bool", kId),               // 1
    Method("GetClientCount", TYPE_INTEGER),                              // 2
    Method("GetClientID", TYPE_INTEGER, nullptr, kIndex),                // 3
    Method("GetClientIP", TYPE_STRING, nullptr, kId),                    // 4
    Method("GetPort", TYPE_INTEGER),                                     // 5
    Method("Listen", TYPE_INTEGER, "bool", kPort),                       // 6
    Method("SendMessage", TYPE_INTEGER, "bool", kIdNameData),            // 7
    Method("SendMessageToAll", TYPE_VOID, nullptr, kNameData),           // 8
    Method("SendText", TYPE_INTEGER, "bool", kIdText),                   // 9
    Event("OnBeginConnectClient", TYPE_INTEGER, "OK CANCEL", kIdIpVersion),  // 10
    PMemberRow{ROW_EVENT, "OnClose", TYPE_VOID, nullptr, 0, nullptr},    // 11
    Event("OnDisconnectClient", TYPE_VOID, nullptr, kId),                // 12
    Event("OnEndConnectClient", TYPE_VOID, nullptr, kIdIpVersion),       // 13
    Event("OnReceiveMessage", TYPE_VOID, nullptr, kIdMessage),           // 14
};

const int kClientCount = sizeof kClientMembers / sizeof kClientMembers[0];
const int kServerCount = sizeof kServerMembers / sizeof kServerMembers[0];

// Checks the last event number against the table's length. The numbers of the other events are not
// compared, so a change in the enum or the rows needs them matched by hand.
static_assert(C::ON_RECEIVE_MESSAGE == kClientCount - 1, "events are the last rows");
static_assert(S::ON_RECEIVE_MESSAGE == kServerCount - 1, "events are the last rows");

bool Connect(C& self, ArgCell* args, void** result)
{
    // The version text is packed into one 32-bit number, the form Connect takes; the server side
    // turns such a number back into text with UnpackClientVersion before its script sees it.
    uint32_t version = PackClientVersion(PObject::GetArgString(args, 3));
    int answer = self.Client().Connect(PObject::GetArgString(args, 0), ArgInt32(args, 1),
                                       PObject::GetArgBool(args, 2), version);
    // The answer goes to the script as a number, not as a bool, so a code such as kScriptRefusal
    // keeps its value.
    return PObject::ReturnInt(result, answer);
}

bool Disconnect(C& self, ArgCell* args, void** result)
{
    self.Client().Disconnect();
    return true;
}

bool ClientPort(C& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Client().GetPort());
}

bool IsConnected(C& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Client().IsConnected());
}

bool ReceiveText(C& self, ArgCell* args, void** result)
{
    return PObject::ReturnString(result, self.Client().ReceiveText(kReceiveTextMs).GetBuffer());
}

bool ClientSend(C& self, ArgCell* args, void** result)
{
    bool sent = self.Client().SendMessage(PObject::GetArgString(args, 0), PObject::GetArgString(args, 1), -1);
    return PObject::ReturnBool(result, sent);
}

// Stands in the handler slots of the two event rows. Events are raised through FireEvent, and
// these entries only keep the array aligned with the member numbers.
bool ClientNoEvent(C& self, ArgCell* args, void** result)
{
    return true;
}

const PMemberFunction<C> kClientHandlers[] = {
    Connect, Disconnect, ClientPort, IsConnected, ReceiveText, ClientSend, ClientNoEvent, ClientNoEvent,
};

bool Close(S& self, ArgCell* args, void** result)
{
    self.Server().Close();
    return true;
}

bool DisconnectClient(S& self, ArgCell* args, void** result)
{
    // Client ids are unsigned 64-bit numbers, while script integers are signed. The cast here
    // undoes the one made when an event hands the id out, so the same bits return to the server.
    return PObject::ReturnBool(result, self.Server().DisconnectClient((uint64_t)PObject::GetArgInt(args, 0)));
}

bool GetClientCount(S& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Server().GetClientCount());
}

bool GetClientID(S& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, (int64_t)self.Server().GetClientID(ArgInt32(args, 0)));
}

bool GetClientIP(S& self, ArgCell* args, void** result)
{
    // The named string keeps the address alive while ReturnString reads its buffer.
    SString ip = self.Server().GetClientIP((uint64_t)PObject::GetArgInt(args, 0));
    return PObject::ReturnString(result, ip.GetBuffer());
}

bool ServerPort(S& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Server().GetPort());
}

bool Listen(S& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Server().Listen(ArgInt32(args, 0)));
}

bool ServerSend(S& self, ArgCell* args, void** result)
{
    bool sent = self.Server().SendMessage((uint64_t)PObject::GetArgInt(args, 0), PObject::GetArgString(args, 1),
                                          PObject::GetArgString(args, 2), -1);
    return PObject::ReturnBool(result, sent);
}

bool SendMessageToAll(S& self, ArgCell* args, void** result)
{
    // No result is set, so a script does not learn from this call which clients got the message.
    self.Server().SendMessageToAll(PObject::GetArgString(args, 0), PObject::GetArgString(args, 1), -1);
    return true;
}

bool SendText(S& self, ArgCell* args, void** result)
{
    // Unlike ServerSend, which passes -1 as its last argument, plain text is sent with
    // kSendStallMs.
    bool sent = self.Server().SendText((uint64_t)PObject::GetArgInt(args, 0), PObject::GetArgString(args, 1),
                                       kSendStallMs);
    return PObject::ReturnBool(result, sent);
}

// Fills the five event slots, 10 to 14, as ClientNoEvent does for the client.
bool ServerNoEvent(S& self, ArgCell* args, void** result)
{
    return true;
}

const PMemberFunction<S> kServerHandlers[] = {
    Close, DisconnectClient, GetClientCount, GetClientID, GetClientIP, ServerPort, Listen,
    ServerSend, SendMessageToAll, SendText,
    ServerNoEvent, ServerNoEvent, ServerNoEvent, ServerNoEvent, ServerNoEvent,
};

static_assert(sizeof kClientHandlers / sizeof kClientHandlers[0] == kClientCount, "one handler per row");
static_assert(sizeof kServerHandlers / sizeof kServerHandlers[0] == kServerCount, "one handler per row");

}  // namespace

void PObjSocketClient::_PSocketClient::OnDisconnect()
{
    // The socket class declares this callback, and the event goes on to the script object that
    // contains the client. The owner pointer is borrowed and not deleted here.
    PObject::FireEvent(m_owner, ON_DISCONNECT, nullptr, 0);
}

void PObjSocketClient::_PSocketClient::OnReceiveMessage(const char* name, const char* text)
{
    // The 2 counts the values that follow, in the order of kMessage: name, then data.
    PObject::FireEvent(m_owner, ON_RECEIVE_MESSAGE, nullptr, 2, name, text);
}

bool PObjSocketClient::Release()
{
    m_client.Disconnect();
    return PValueClass::Release();
}

void PObjSocketServer::_PSocketServer::OnClose()
{
    PObject::FireEvent(m_owner, ON_CLOSE, nullptr, 0);
}

int PObjSocketServer::_PSocketServer::OnBeginConnectClient(uint64_t id, const char* address, uint32_t version)
{
    SValue answer;
    // Set first, so that an event that leaves the answer alone counts as acceptance.
    answer.SetInt(0);
    // Kept in a local so that the buffer stays valid until the event has returned.
    SString text = UnpackClientVersion(version);
    if (!PObject::FireEvent(m_owner, ON_BEGIN_CONNECT_CLIENT, &answer, 3, (int64_t)id, address, text.GetBuffer()))
        return 0;
    // Any non-zero answer becomes the one refusal code: a handler that returns 1 or 7 refuses with
    // 255, and 0 accepts. When FireEvent returns false the client is accepted as well.
    return answer.GetInteger() != 0 ? kScriptRefusal : 0;
}

void PObjSocketServer::_PSocketServer::OnEndConnectClient(uint64_t id, const char* address, uint32_t version)
{
    SString text = UnpackClientVersion(version);
    // This event carries the same three values but takes no answer, so a handler can no longer
    // refuse the client here.
    PObject::FireEvent(m_owner, ON_END_CONNECT_CLIENT, nullptr, 3, (int64_t)id, address, text.GetBuffer());
}

void PObjSocketServer::_PSocketServer::OnDisconnectClient(uint64_t id)
{
    PObject::FireEvent(m_owner, ON_DISCONNECT_CLIENT, nullptr, 1, (int64_t)id);
}

void PObjSocketServer::_PSocketServer::OnReceiveMessage(uint64_t id, const char* name, const char* text)
{
    PObject::FireEvent(m_owner, ON_RECEIVE_MESSAGE, nullptr, 3, (int64_t)id, name, text);
}

bool PObjSocketServer::Release()
{
    m_server.Close();
    return PValueClass::Release();
}

// The null third entry means that the class brings no constants; PObjSystem puts its
// DefineConstants there.
template <>
const PValueClass<C>::Table PValueClass<C>::kTable = {
    "SocketClient", 0x02434C54, nullptr, kClientMembers, kClientCount, kClientHandlers,
};

template <>
const PValueClass<S>::Table PValueClass<S>::kTable = {
    "SocketServer", 0x02535256, nullptr, kServerMembers, kServerCount, kServerHandlers,
};

// These emit the template's members for both classes here, in the one place where their kTable is
// defined.
template class PValueClass<C>;
template class PValueClass<S>;
