// The script class "HttpServer": serves one folder over HTTP/1.0, one GET
// per connection, on the creating thread; OnQuery sees every request line
// and may refuse it.
#pragma once

#include "PValueClass.h"
#include "SHttpServer.h"

class PObjHttpServer : public PValueClass<PObjHttpServer> {
public:
    enum { ON_QUERY = 6 };

    class _PHttpServer : public SHttpServer {
    public:
        explicit _PHttpServer(PObjHttpServer* owner) : m_owner(owner) {}
        bool OnRequest(const char* line, SString& answer) override;

    private:
        PObjHttpServer* m_owner;
    };

    explicit PObjHttpServer(PObjectDefinition* definition) : PValueClass(definition), m_server(this) {}

    _PHttpServer& Server() { return m_server; }
    bool Release() override;

private:
    _PHttpServer m_server;
};

template <>
const PValueClass<PObjHttpServer>::Table PValueClass<PObjHttpServer>::kTable;
