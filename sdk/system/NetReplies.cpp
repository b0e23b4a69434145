#include "NetReplies.h"

#include <cstring>

namespace netreplies {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool StartsNoCase(const char* text, const char* prefix)
{
    for (; *prefix; text++, prefix++) {
        char c = *text;
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != *prefix)
            return false;
    }
    return true;
}

// The numbers of a version; false unless it has one to four of them.
bool ReadVersion(const std::string& text, unsigned long numbers[4])
{
    int count = 0;
    size_t at = 0;
    for (;;) {
        if (count == 4)
            return false;
        size_t digits = 0;
        unsigned long value = 0;
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; at++, digits++) {
            if (digits == 9)
                return false;
            value = value * 10 + static_cast<unsigned long>(text[at] - '0');
        }
        if (digits == 0)
            return false;
        numbers[count++] = value;
        if (at == text.size())
            break;
        if (text[at] != '.')
            return false;
        at++;
    }
    for (int i = count; i < 4; i++)
        numbers[i] = 0;
    return true;
}

std::string NextLine(const std::string& text, size_t* at)
{
    size_t start = *at;
    if (start >= text.size())
        return std::string();
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) {
        *at = text.size();
        return text.substr(start);
    }
    *at = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    return text.substr(start, end - start);
}

}  // namespace

bool ParseContentLength(const char* text, size_t length, int64_t* value)
{
    if (!text || !value)
        return false;
    size_t at = 0;
    while (at < length && IsBlank(text[at]))
        at++;
    size_t digits = 0;
    int64_t number = 0;
    for (; at < length && text[at] >= '0' && text[at] <= '9'; at++, digits++) {
        if (digits == 18)
            return false;
        number = number * 10 + (text[at] - '0');
    }
    while (at < length && IsBlank(text[at]))
        at++;
    if (digits == 0 || at != length)
        return false;
    *value = number;
    return true;
}

bool IsHttpUrl(const char* url)
{
    if (!url)
        return false;
    return StartsNoCase(url, "http://") || StartsNoCase(url, "https://");
}

bool SplitHttpBody(const std::string& answer, std::string* body)
{
    size_t blank = answer.find("\r\n\r\n");
    if (blank == std::string::npos)
        return false;
    *body = answer.substr(blank + 4);
    return true;
}

UpdateReply ParseUpdateReply(const std::string& text)
{
    UpdateReply reply;
    size_t at = 0;
    reply.ok = NextLine(text, &at) == "OK";
    reply.version = NextLine(text, &at);
    reply.size = NextLine(text, &at);
    reply.url = NextLine(text, &at);
    return reply;
}

bool IsNewerVersion(const std::string& available, const std::string& current)
{
    unsigned long offered[4];
    unsigned long own[4];
    if (!ReadVersion(available, offered) || !ReadVersion(current, own))
        return false;
    if (offered[0] != own[0])
        return false;
    for (int i = 1; i < 4; i++) {
        if (offered[i] != own[i])
            return offered[i] > own[i];
    }
    return false;
}

bool IsPackageSize(const std::string& size)
{
    if (size.empty() || size.size() > 19)
        return false;
    for (char c : size) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

bool IsPackageUrl(const std::string& url)
{
    size_t scheme = StartsNoCase(url.c_str(), "http://") ? 7 : StartsNoCase(url.c_str(), "https://") ? 8 : 0;
    if (scheme == 0 || url.size() == scheme)
        return false;
    for (char c : url) {
        unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte == 127 || c == ' ' || c == '"')
            return false;
    }
    return url.find("%00") == std::string::npos;
}

bool IsSmtpLastLine(const std::string& line)
{
    if (line.size() < 3)
        return false;
    for (int i = 0; i < 3; i++) {
        if (line[i] < '0' || line[i] > '9')
            return false;
    }
    return line.size() == 3 || line[3] == ' ';
}

bool IsSmtpFailure(const std::string& reply)
{
    return !reply.empty() && (reply[0] == '4' || reply[0] == '5');
}

bool IsPopNegative(const std::string& reply)
{
    return reply.compare(0, 4, "-ERR") == 0;
}

int ReadPopCount(const std::string& reply)
{
    size_t at = reply.find_first_of("0123456789");
    if (at == std::string::npos)
        return -1;
    int count = 0;
    for (size_t digits = 0; at < reply.size() && reply[at] >= '0' && reply[at] <= '9'; at++, digits++) {
        if (digits == 9)
            return -1;
        count = count * 10 + (reply[at] - '0');
    }
    return count;
}

}  // namespace netreplies
