// Base64 as mail peers read it (RFC 4648 alphabet, padded with "="). The
// SDK's own Base64 keeps serving the SDK's own formats.
#pragma once

#include <cstddef>
#include <string>

namespace mailbase64 {

std::string Encode(const void* bytes, size_t length);

// The text of an attachment: lines of lineLength characters, each ended by
// CR LF, then one empty line (CR LF CR LF after the last characters).
std::string EncodeLines(const void* bytes, size_t length, size_t lineLength);

// Decodes text, skipping CR, LF, blanks and tabs. False for any other byte
// outside the alphabet, padding anywhere but at the end, or a length that
// is not a multiple of four.
bool Decode(const char* text, size_t length, std::string* bytes);

}  // namespace mailbase64
