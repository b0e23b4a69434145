// The pages the help browser shows that no file holds: a member's page made
// from its class descriptor, with the syntax coloured as the source editor
// colours it, and a text wrapped as a page. Every inserted name and default
// is escaped for HTML, and links into the documentation folder are file URLs.
#pragma once

#include "SString.h"

class PObjectDefinition;

// The documentation folder (a path with a final backslash) as a file URL
// with a final slash; characters a URL may not hold are %-escaped.
SString HelpFolderUrl(const char* folder);

// A class name wrapped in its colour: built-in and global classes red,
// every other class orange.
SString HelpClassName(const PObjectDefinition* cls);

// A parameter's default as the page shows it: a quoted text grey, a
// constant name purple, a keyword blue, anything else plain.
SString HelpDefaultText(const char* text);

// One line of HTML: result class, holder, member name and parameters.
SString HelpMemberSyntax(const PObjectDefinition* holder, int row);

// The whole page of the member in row of holder; docsFolder is a path.
SString HelpMemberPage(const PObjectDefinition* holder, int row, const char* docsFolder);

// A text shown as a page: it goes into the body unchanged.
SString HelpTextPage(const char* body);
