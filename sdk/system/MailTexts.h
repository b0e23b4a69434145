// Texts as the mail clients put them on the wire.
#pragma once

#include <string>

#include "SString.h"

namespace mailtexts {

std::string Std(const SString& text);
// A CR or LF: the text would end a command or header line early.
bool HasBreak(const std::string& text);
// For a quoted string: a backslash before each '"' and '\'.
std::string EscapeQuoted(const std::string& text);
// Every line end (CR LF, lone CR, lone LF) as CR LF.
std::string ToCrLf(const std::string& text);
// A "." before every line that begins with one, so that no line of the data
// ends it early. atLineStart carries over from one piece to the next.
std::string StuffDots(const std::string& text, bool* atLineStart);

}  // namespace mailtexts
