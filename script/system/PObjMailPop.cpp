// Winsock must come before windows.h.
#include <winsock2.h>

#include "PObjMailPop.h"

#include "PObjMailMsg.h"
#include "SFile.h"
#include "SystemClassSupport.h"

namespace {

typedef PObjMailPop P;

// Server, login and password must be given; the port defaults to 110, the standard port of POP3.
const PMemberParam kConnect[] = {Param(TYPE_STRING, "server"), Param(TYPE_STRING, "login"),
                                 Param(TYPE_STRING, "pass"), IntParam("port", "110", 110)};
const PMemberParam kIndex[] = {Param(TYPE_INTEGER, "index")};
// The message is passed in by the script, not returned: GetMessage fills a MailMsg object that
// already exists. TYPE_MAILMSG comes from that class's header.
const PMemberParam kIndexMsg[] = {Param(TYPE_INTEGER, "index"), Param(TYPE_MAILMSG, "msg")};
const PMemberParam kIndexFile[] = {Param(TYPE_INTEGER, "index"), Param(TYPE_FILE, "file")};

// Indexes are member numbers of compiled programs: rows are never moved.
const PMemberRow kMembers[] = {
    Method("Connect", TYPE_INTEGER, "bool", kConnect),        // 0
    Method("DeleteMessage", TYPE_INTEGER, "bool", kIndex),    // 1
    Method("Disconnect", TYPE_INTEGER, "bool"),               // 2
    Method("GetLogin", TYPE_STRING),                          // 3
    Method("GetMessage", TYPE_INTEGER, "bool", kIndexMsg),    // 4
    Method("GetMessageCount", TYPE_INTEGER),                  // 5
    Method("GetPassword", TYPE_STRING),                       // 6
    Method("GetPort", TYPE_INTEGER),                          // 7
    Method("GetRawMessage", TYPE_INTEGER, "bool", kIndexFile), // 8
    Method("GetServer", TYPE_STRING),                         // 9
    Method("IsConnected", TYPE_INTEGER, "bool"),              // 10
};

const int kMemberCount = sizeof kMembers / sizeof kMembers[0];

// Null arguments become empty texts, so Connect is handed real strings for server, login and
// password.
const char* Arg(ArgCell* args, int i)
{
    const char* text = PObject::GetArgString(args, i);
    return text ? text : "";
}

// Used by each getter that returns text, so a string with no buffer reaches the script as "".
bool ReturnText(void** result, const SString& text)
{
    return PObject::ReturnString(result, text.GetBuffer() ? text.GetBuffer() : "");
}

bool Connect(P& self, ArgCell* args, void** result)
{
    // A refused or failed connection is an answer, not a run error: the script sees the bool and
    // must test it.
    return PObject::ReturnBool(result, self.Pop().Connect(Arg(args, 0), Arg(args, 1), Arg(args, 2), ArgInt32(args, 3)));
}

bool DeleteMessage(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Pop().DeleteMessage(ArgInt32(args, 0)));
}

bool Disconnect(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Pop().Disconnect());
}

bool GetLogin(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Pop().GetLogin());
}

bool GetMessage(P& self, ArgCell* args, void** result)
{
    // ArgAs is given the type code as well as the C++ type, because the cell holds only a general
    // object. If no MailMsg comes out, the call stops with an error naming argument 1, before the
    // server is asked for anything.
    PObjMailMsg* msg = ArgAs<PObjMailMsg>(args, 1, TYPE_MAILMSG);
    if (!msg)
        return MissingObject(&self, 1);
    // Passes the SMailMsg inside the script's object, so the result is written straight into it
    // and there is no second message to copy or free.
    return PObject::ReturnBool(result, self.Pop().GetMessage(ArgInt32(args, 0), &msg->Message()));
}

bool GetMessageCount(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Pop().GetMessageCount());
}

bool GetPassword(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Pop().GetPassword());
}

bool GetPort(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Pop().GetPort());
}

bool GetRawMessage(P& self, ArgCell* args, void** result)
{
    // GetRawMessage writes to a file stream and not to a message record, so it needs an open File;
    // this is tested before the server is asked.
    SFile* target = PObject::GetOpenFileStream(PObject::GetArgObject(args, 1));
    if (!target)
        return CheckFailed(&self, CHECK_FILE, RUN_ERROR_FILE_NOT_VALID, 1);
    return PObject::ReturnBool(result, self.Pop().GetRawMessage(ArgInt32(args, 0), target));
}

bool GetServer(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Pop().GetServer());
}

bool IsConnected(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Pop().IsConnected());
}

// Entry n serves row n of kMembers. All have the same signature, so the compiler cannot notice two
// that are swapped.
const PMemberFunction<P> kHandlers[] = {
    Connect, DeleteMessage, Disconnect, GetLogin, GetMessage, GetMessageCount,
    GetPassword, GetPort, GetRawMessage, GetServer, IsConnected,
};

static_assert(sizeof kHandlers / sizeof kHandlers[0] == kMemberCount, "one handler per row");

}  // namespace

// Ends the connection together with the object, for scripts that never call Disconnect. The order
// matters: m_pop is used first, and the base class's Release comes last because the object should
// not be touched after it. Disconnect is called without asking IsConnected, and its answer is
// dropped; the caller gets the base class's result.
bool PObjMailPop::Release()
{
    m_pop.Disconnect();
    return PValueClass::Release();
}

// There are no named constants, hence the null in the third place.
template <>
const PValueClass<P>::Table PValueClass<P>::kTable = {
    "MailPop", 0x024D4132, nullptr, kMembers, kMemberCount, kHandlers,
};

// Emits the template's code for this class once, after the table it relies on.
template class PValueClass<P>;
