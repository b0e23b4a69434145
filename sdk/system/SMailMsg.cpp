/*
 * Stores a mail message piece by piece and gives the pieces back. Text setters turn a null pointer
 * into empty text, and lookups by index answer an empty string or false outside the list.
 * Attachments are encoded when they are added and decoded when they are read back, so a sender can
 * take the stored text as it is.
 */
#include "SMailMsg.h"

#include <cstring>
#include <string>

#include "MailBase64.h"

SMailMsg::SMailMsg()
{
    Reset();
}

SMailMsg::~SMailMsg() = default;

void SMailMsg::Reset()
{
    m_recipients.clear();
    m_files.clear();
    m_sender.address = "";
    m_sender.name = "";
    m_subject = "";
    m_header = "";
    m_body = "";
    m_priority = kPriorityNormal;
    m_html = false;
}

void SMailMsg::SetSender(const char* address, const char* name)
{
    m_sender.address = address ? address : "";
    m_sender.name = name ? name : "";
}

bool SMailMsg::AddRecipient(const char* address, const char* name)
{
    _SDude dude;
    dude.address = address ? address : "";
    dude.name = name ? name : "";
    m_recipients.push_back(dude);
    return true;
}

bool SMailMsg::AddMultipleRecipients(const char* list)
{
    std::string text = list ? list : "";
    size_t start = 0;
    for (;;) {
        size_t end = text.find(';', start);
        // The last part runs to the end of the list; the others stop before their semicolon.
        std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        size_t open = part.find('<');
        if (open == std::string::npos) {
            AddRecipient(part.c_str(), "");
        } else {
            size_t close = part.find('>');
            if (close == std::string::npos || close < open)
                return false;
            // For "Ann<a@b>" the brackets are at 3 and 7, which gives the 3 characters "a@b" as
            // the address and "Ann" as the name.
            AddRecipient(part.substr(open + 1, close - open - 1).c_str(), part.substr(0, open).c_str());
        }
        if (end == std::string::npos)
            return true;
        start = end + 1;
    }
}

SString SMailMsg::GetRecipientAddress(int index) const
{
    return IsIndex(index, m_recipients.size()) ? m_recipients[index].address : SString("");
}

SString SMailMsg::GetRecipientName(int index) const
{
    return IsIndex(index, m_recipients.size()) ? m_recipients[index].name : SString("");
}

void SMailMsg::SetPriority(int priority)
{
    m_priority = (priority == kPriorityLow || priority == kPriorityHigh) ? priority : kPriorityNormal;
}

bool SMailMsg::AddFile(const char* name, SFile* source)
{
    if (!source || source->GetSize() <= 0)
        return false;
    int remaining = source->GetRemainingSize();
    std::string bytes(static_cast<size_t>(remaining > 0 ? remaining : 0), '\0');
    // A short read counts as a failure, since a cut file would otherwise be attached as if it were
    // whole.
    if (remaining > 0 && source->ReadBytes(&bytes[0], remaining) != remaining)
        return false;
    std::string text = mailbase64::EncodeLines(bytes.data(), bytes.size(), kAttachmentLine);
    // The attachment joins the list only once its whole text is stored, so a failure leaves the
    // list as it was. Holding it by pointer keeps its memory file in place when the vector grows.
    std::unique_ptr<_SFilePath> file(new _SFilePath);
    file->name = name ? name : "";
    if (file->encoded.WriteBytes(text.data(), static_cast<int>(text.size())) != static_cast<int>(text.size()))
        return false;
    m_files.push_back(std::move(file));
    return true;
}

bool SMailMsg::GetFile(int index, SFile* target) const
{
    if (!target || !IsIndex(index, m_files.size()))
        return false;
    SFileMem& encoded = m_files[index]->encoded;
    std::string bytes;
    // Decoding is finished before the first write, so text that does not decode leaves target
    // untouched.
    if (!mailbase64::Decode(encoded.GetData(), static_cast<size_t>(encoded.GetSize()), &bytes))
        return false;
    int length = static_cast<int>(bytes.size());
    // An attachment without bytes succeeds with no write at all.
    return length == 0 || target->WriteBytes(bytes.data(), length) == length;
}

SString SMailMsg::GetFileName(int index) const
{
    return IsIndex(index, m_files.size()) ? m_files[index]->name : SString("");
}

bool SMailMsg::GetFileText(int index, std::string* text) const
{
    if (!IsIndex(index, m_files.size()))
        return false;
    SFileMem& encoded = m_files[index]->encoded;
    text->assign(encoded.GetData() ? encoded.GetData() : "", static_cast<size_t>(encoded.GetSize()));
    return true;
}
