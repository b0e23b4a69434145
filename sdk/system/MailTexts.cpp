/*
 * Prepares text for mail commands, headers and message data. Message text should pass ToCrLf
 * before StuffDots, which takes LF alone as the end of a line.
 */
#include "MailTexts.h"

namespace mailtexts {

std::string Std(const SString& text)
{
    return std::string(text.GetBuffer() ? text.GetBuffer() : "", static_cast<size_t>(text.GetLength()));
}

bool HasBreak(const std::string& text)
{
    return text.find_first_of("\r\n") != std::string::npos;
}

std::string EscapeQuoted(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

// No state is kept between calls: a CR LF pair split over two calls would come out as two line
// ends.
std::string ToCrLf(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); i++) {
        char c = text[i];
        if (c == '\r') {
            out += "\r\n";
            // The LF of a pair is skipped, so "\r\n" stays one line end while "\n\n" becomes two.
            if (i + 1 < text.size() && text[i + 1] == '\n')
                i++;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

// The caller sets the flag to true before the first piece; "a\r\n.b" then becomes "a\r\n..b".
std::string StuffDots(const std::string& text, bool* atLineStart)
{
    std::string out;
    out.reserve(text.size() + 16);
    for (char c : text) {
        if (*atLineStart && c == '.')
            out += '.';
        out += c;
        *atLineStart = c == '\n';
    }
    return out;
}

}  // namespace mailtexts
