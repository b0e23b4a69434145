// The script class "Socket": a plain blocking TCP client with fixed waits,
// sending and receiving texts and the bytes of File streams.
#pragma once

#include "PValueClass.h"
#include "SSocket.h"

class PObjSocket : public PValueClass<PObjSocket> {
public:
    explicit PObjSocket(PObjectDefinition* definition) : PValueClass(definition) {}

    SSocket& Socket() { return m_socket; }
    bool Release() override;

private:
    SSocket m_socket;
};

template <>
const PValueClass<PObjSocket>::Table PValueClass<PObjSocket>::kTable;
