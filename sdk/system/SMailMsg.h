// An e-mail message under construction: sender, recipients, subject, body,
// an HTML flag, a priority and attachments held ready for sending (each as
// the Base64 text mail peers read, in lines of 256 characters).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "SFileMem.h"
#include "SString.h"

class SMailMsg {
public:
    static const int kPriorityLow = 0;
    static const int kPriorityNormal = 1;
    static const int kPriorityHigh = 2;
    static const int kAttachmentLine = 256;

    struct _SDude {
        SString address;
        SString name;
    };

    struct _SFilePath {
        SString name;
        SFileMem encoded;
    };

    SMailMsg();
    virtual ~SMailMsg();

    void Reset();
    void SetSender(const char* address, const char* name);
    bool AddRecipient(const char* address, const char* name);
    // "name <address>" or a bare address, parts cut at ";". False at a part
    // whose "<" has no ">" after it; the parts before it stay added.
    bool AddMultipleRecipients(const char* list);
    void ResetRecipients() { m_recipients.clear(); }
    int GetRecipientCount() const { return static_cast<int>(m_recipients.size()); }
    SString GetRecipientAddress(int index) const;
    SString GetRecipientName(int index) const;
    SString GetSenderAddress() const { return m_sender.address; }
    SString GetSenderName() const { return m_sender.name; }

    void SetSubject(const char* text) { m_subject = text ? text : ""; }
    void SetHeader(const char* text) { m_header = text ? text : ""; }
    void SetBody(const char* text) { m_body = text ? text : ""; }
    SString GetSubject() const { return m_subject; }
    SString GetHeader() const { return m_header; }
    SString GetBody() const { return m_body; }

    // 0 and 2 are kept; anything else is normal (1).
    void SetPriority(int priority);
    int GetPriority() const { return m_priority; }
    void EnableHtml(bool enabled) { m_html = enabled; }
    bool IsHtmlEnabled() const { return m_html; }

    // Encodes source from its position to its end; false for a missing or
    // empty stream.
    bool AddFile(const char* name, SFile* source);
    // Writes the attachment's bytes at target's position.
    bool GetFile(int index, SFile* target) const;
    int GetFileCount() const { return static_cast<int>(m_files.size()); }
    SString GetFileName(int index) const;
    // The attachment's text as it is sent; false out of range.
    bool GetFileText(int index, std::string* text) const;
    void ResetFiles() { m_files.clear(); }

private:
    SMailMsg(const SMailMsg&) = delete;
    SMailMsg& operator=(const SMailMsg&) = delete;

    bool IsIndex(int index, size_t count) const { return index >= 0 && static_cast<size_t>(index) < count; }

    std::vector<_SDude> m_recipients;
    _SDude m_sender;
    SString m_subject;
    SString m_header;
    SString m_body;
    std::vector<std::unique_ptr<_SFilePath>> m_files;
    int m_priority = kPriorityNormal;
    bool m_html = false;
};
