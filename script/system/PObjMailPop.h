// The script class "MailPop": a blocking POP3 client that counts, copies
// and deletes the messages of one mailbox.
#pragma once

#include "PValueClass.h"
#include "SMailPop.h"

class PObjMailPop : public PValueClass<PObjMailPop> {
public:
    explicit PObjMailPop(PObjectDefinition* definition) : PValueClass(definition) {}

    SMailPop& Pop() { return m_pop; }
    bool Release() override;

private:
    SMailPop m_pop;
};

template <>
const PValueClass<PObjMailPop>::Table PValueClass<PObjMailPop>::kTable;
