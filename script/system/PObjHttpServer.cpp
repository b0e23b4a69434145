/*
 * Binds the script's HTTP server members to an SHttpServer held inside the object. Script calls go
 * through the handlers, which pass their arguments to the server and turn its answers into script
 * results. Requests come the other way: the server calls OnRequest, which asks the script by way
 * of OnQuery. Rows, handlers and ON_QUERY share one numbering and have to change together.
 */
#include "PObjHttpServer.h"

#include "SystemClassSupport.h"

namespace {

typedef PObjHttpServer P;

const PMemberParam kPort[] = {IntParam("port", "80", 80)};
const PMemberParam kFolder[] = {Param(TYPE_STRING, "folder")};
const PMemberParam kText[] = {Param(TYPE_STRING, "text")};

// Indexes are member numbers of compiled programs: rows are never moved.
const PMemberRow kMembers[] = {
    Method("Close", TYPE_VOID),                             // 0
    Method("IsListening", TYPE_INTEGER, "bool"),            // 1
    Method("Listen", TYPE_INTEGER, "bool", kPort),          // 2
    Method("GetPort", TYPE_INTEGER),                        // 3
    Method("GetRoot", TYPE_STRING),                         // 4
    Method("SetRoot", TYPE_VOID, nullptr, kFolder),         // 5
    Event("OnQuery", TYPE_INTEGER, "OK CANCEL", kText),     // 6
};

const int kMemberCount = sizeof kMembers / sizeof kMembers[0];

static_assert(P::ON_QUERY == kMemberCount - 1, "events are the last rows");

bool Close(P& self, ArgCell* args, void** result)
{
    self.Server().Close();
    return true;
}

bool IsListening(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Server().IsListening());
}

bool Listen(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Server().Listen(ArgInt32(args, 0)));
}

bool GetPort(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Server().GetPort());
}

bool GetRoot(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnString(result, self.Server().GetRoot().GetBuffer());
}

bool SetRoot(P& self, ArgCell* args, void** result)
{
    self.Server().SetRoot(PObject::GetArgString(args, 0));
    return true;
}

// Fills the slot of the OnQuery row, so that the handler table stays as long as the member table.
bool NoEvent(P& self, ArgCell* args, void** result)
{
    return true;
}

const PMemberFunction<P> kHandlers[] = {
    Close, IsListening, Listen, GetPort, GetRoot, SetRoot, NoEvent,
};

static_assert(sizeof kHandlers / sizeof kHandlers[0] == kMemberCount, "one handler per row");

}  // namespace

bool PObjHttpServer::_PHttpServer::OnRequest(const char* line, SString& answer)
{
    SValue refused;
    // Zero beforehand means that a request is let through unless the script sets another value; it
    // also passes when FireEvent returns false.
    refused.SetInt(0);
    if (!PObject::FireEvent(m_owner, ON_QUERY, &refused, 1, line))
        return true;
    return refused.GetInteger() == 0;
}

bool PObjHttpServer::Release()
{
    // The server holds a pointer to this object, so it is closed before the base class releases
    // it.
    m_server.Close();
    return PValueClass::Release();
}

template <>
const PValueClass<P>::Table PValueClass<P>::kTable = {
    "HttpServer", 0x02485450, nullptr, kMembers, kMemberCount, kHandlers,
};

template class PValueClass<P>;
