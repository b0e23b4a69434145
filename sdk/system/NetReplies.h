// Readers of what internet peers answer. They take bytes from outside, so
// each checks every length and number it reads and answers false (or an
// empty result) for anything it cannot read whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace netreplies {

// An HTTP Content-Length value: optional blanks around 1 to 18 decimal
// digits. False for anything else (a sign, a second number, too many digits).
bool ParseContentLength(const char* text, size_t length, int64_t* value);

// True for "http://" or "https://" at the start, in any case.
bool IsHttpUrl(const char* url);

// The body of a raw HTTP answer: everything after its first CR LF CR LF.
// False when the answer has no such blank line.
bool SplitHttpBody(const std::string& answer, std::string* body);

// What the update service answers: "OK" alone on the first line, then the
// version, the package size and the package URL, one a line (CR, LF or
// CR LF). Missing lines are empty; later lines are ignored.
struct UpdateReply {
    bool ok = false;
    std::string version;
    std::string size;
    std::string url;
};
UpdateReply ParseUpdateReply(const std::string& text);

// True when available is newer than current by number and shares its first
// number. Both must be one to four dot-separated numbers of at most nine
// digits; anything else is never newer.
bool IsNewerVersion(const std::string& available, const std::string& current);
// 1 to 19 decimal digits.
bool IsPackageSize(const std::string& size);
// "http://" or "https://" and a host, without a blank, a quotation mark, a
// control byte or "%00": the text goes onto a command line.
bool IsPackageUrl(const std::string& url);

// The last line of an SMTP reply: three digits followed by a blank or by
// nothing ("250-" lines go on).
bool IsSmtpLastLine(const std::string& line);
// A reply whose code begins with 4 or 5.
bool IsSmtpFailure(const std::string& reply);
// A POP3 reply that begins with "-ERR".
bool IsPopNegative(const std::string& reply);
// The number of a STAT reply: the first run of digits anywhere in it; -1
// when there is none or it has more than nine digits.
int ReadPopCount(const std::string& reply);

}  // namespace netreplies
