// Reads a message as a POP3 server hands it over (header lines, an empty
// line, the body; MIME parts nested in it) into an SMailMsg: sender,
// recipients, subject, priority and header text from the header, the first
// text part as the body, every named or attached part as a file.
#pragma once

#include <cstddef>
#include <string_view>

class SMailMsg;

class SMailReader {
public:
    // Deeper parts and parts past the count are not read: a hostile message
    // may nest or repeat parts without end.
    static constexpr int kMaxLevels = 16;
    static constexpr int kMaxParts = 1000;

    // Resets msg and fills it from the whole message text. A part that
    // cannot be read (a damaged Base64 text) is left out; what can be read
    // is kept, so the call never fails.
    static void Read(std::string_view message, SMailMsg* msg);
};
