// The help pages made from class descriptors: a member's page (shown on the
// fly when no file holds it, and written into the documentation folder) and
// a class's page, with the syntax coloured as the source editor colours it,
// and a text wrapped as a page. Every inserted name and default is escaped
// for HTML; links from a page shown on the fly into the documentation folder
// are file URLs, links between the folder's own pages are relative.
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

// The documentation folder's own pages: links relative to the folder, and
// a built-in member's page carries no mark since it is the page.
SString HelpDocsMemberPage(const PObjectDefinition* holder, int row);
// A class's page: its base linked, its constants with their values under
// anchors of their bare names (the anchor F1 passes), and each of its own
// members' syntax linked to the member's page.
SString HelpClassPage(const PObjectDefinition* cls);
// "Class.htm" and "Class-Member.htm".
SString HelpClassPageName(const PObjectDefinition* cls);
SString HelpMemberPageName(const PObjectDefinition* holder, int row);

// A text shown as a page: it goes into the body unchanged.
SString HelpTextPage(const char* body);
