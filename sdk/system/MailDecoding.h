// The decodings a received message needs: quoted-printable bodies, encoded
// words in header fields (RFC 2047), extended parameter values (RFC 2231)
// and the character sets mail arrives in, as 8-bit text of the system's
// code page.
#pragma once

#include <string>
#include <string_view>

namespace maildecoding {

// "=XX" is a byte, a "=" at a line's end joins the line to the next; any
// other "=" stays as it stands.
std::string QuotedPrintable(std::string_view text);

// Bytes in a character set as 8-bit text: UTF-8 and ISO-8859-1 (read as
// Windows-1252, US-ASCII with it) converted, '?' for a character the code
// page lacks; the bytes of any other set as they are.
std::string ToLocal(std::string_view bytes, std::string_view charset);

// A field's value with its encoded words ("=?charset?B|Q?text?=") decoded;
// the blanks between two adjacent words go with them. A word that does not
// decode stays as written.
std::string DecodeWords(std::string_view value);

// An extended value, "charset'language'" then text with "%XX" escapes;
// without the two quotes the whole value is the text, in US-ASCII.
std::string ExtendedValue(std::string_view value);

// Case-insensitive ASCII comparison and lower case, for names and tokens.
bool SameName(std::string_view a, std::string_view b);
std::string Lower(std::string_view text);
std::string_view Trim(std::string_view text);

}  // namespace maildecoding
