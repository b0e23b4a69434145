// Plain text on the Windows clipboard (CF_TEXT), for the controls that cut,
// copy and paste. Each call opens the clipboard, does one transfer and
// closes it again.
#pragma once

#include "SString.h"

// False when the clipboard cannot be opened or emptied.
bool PutClipboardText(const char* text);
// Empty when there is no text or the clipboard cannot be opened.
SString GetClipboardText();
