// The script class "MailSmtp": a blocking SMTP client that sends a MailMsg,
// its progress shown (and cancellable) through OnSending.
#pragma once

#include "PValueClass.h"
#include "SMailSmtp.h"

class PObjMailSmtp : public PValueClass<PObjMailSmtp> {
public:
    enum { ON_SENDING = 8 };

    explicit PObjMailSmtp(PObjectDefinition* definition);

    SMailSmtp& Smtp() { return m_smtp; }
    bool Release() override;

private:
    static bool OnStep(int step, int totalSteps, void* user);

    SMailSmtp m_smtp;
};

template <>
const PValueClass<PObjMailSmtp>::Table PValueClass<PObjMailSmtp>::kTable;
