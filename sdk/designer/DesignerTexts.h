// The designer texts: every text the dialog designer shows, looked up by key
// in a table of "key=text" entries filled with the English defaults. The key
// is the text before the first "="; lookups compare it exactly.
#pragma once

#include "SString.h"

class SStringArray;

// Empties the table and appends the default entries.
void FillDefaultTexts(SStringArray* texts);
int GetDefaultTextCount();
// The text of the first entry whose key is key; empty when none is.
SString LookupText(const SStringArray& texts, const char* key);
