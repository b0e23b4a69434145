// The script class "MailMsg": an e-mail message record that MailSmtp sends.
#pragma once

#include "PValueClass.h"
#include "SMailMsg.h"

const ClassTypeCode TYPE_MAILMSG = 0x024D4131;  // MA1

class PObjMailMsg : public PValueClass<PObjMailMsg> {
public:
    explicit PObjMailMsg(PObjectDefinition* definition) : PValueClass(definition) {}

    SMailMsg& Message() { return m_message; }
    static void DefineConstants(PObjectDefinition* definition);

private:
    SMailMsg m_message;
};

template <>
const PValueClass<PObjMailMsg>::Table PValueClass<PObjMailMsg>::kTable;
