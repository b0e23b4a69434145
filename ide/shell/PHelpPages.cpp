/*
 * Turns class descriptors into HTML texts and file names, without touching any file itself. Small
 * helpers escape and colour single names, HelpMemberSyntax joins them into a member's syntax, and
 * the page functions put that syntax between fixed head and foot lines. Both kinds of member page
 * come from MemberPage and differ only in the link prefix and the heading's mark. Names are
 * escaped once, on their way into the text, and the coloured pieces are then joined as finished
 * HTML.
 */
#include "PHelpPages.h"

#include "ColorConversion.h"
#include "NameRules.h"
#include "PLanguage.h"
#include "PObjectDefinition.h"
#include "PObjectInfo.h"
#include "SValue.h"

namespace {

const char kLineEnd[] = "\r\n";

// The page's bytes are the IDE's own ANSI texts: the code page says so.
const char kMetaLine[] = "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">";
const char kFooterText[] = "generated from the class description";

const COLORREF kBuiltinClassColor = RGB(0xC0, 0x00, 0x00);
const COLORREF kOtherClassColor = RGB(0xC0, 0x60, 0x00);
const COLORREF kTextDefaultColor = RGB(0x80, 0x80, 0x80);
const COLORREF kConstantDefaultColor = RGB(0x80, 0x00, 0x80);
const COLORREF kKeywordDefaultColor = RGB(0x00, 0x00, 0xFF);

// Null reads as empty text, so a missing name leaves a gap in the page and needs no check by the
// caller.
SString Escaped(const char* text)
{
    SString escaped(text ? text : "");
    return escaped.ToHtml(true, false);
}

// The text goes in as it is, so the caller escapes it first; escaping the result instead would
// show the font tags as text.
SString Coloured(COLORREF color, const SString& escapedText)
{
    return SString("<font color=") + TextOf(ColorToText(color)) + ">" + TextOf(escapedText) + "</font>";
}

// The length test comes first because a lone quote character would otherwise match as both the
// opening and the closing quote.
bool IsQuotedText(const SString& text)
{
    int length = text.GetLength();
    return length >= 2 && text.GetBuffer()[0] == '"' && text.GetBuffer()[length - 1] == '"';
}

// The slash and the colon pass as well, so that the folder separators and the drive's colon stay
// readable in the URL.
bool IsUrlCharacter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '~' || c == '/' || c == ':';
}

// A slot with a definition gives the coloured class name. Without one its type name is shown
// escaped but uncoloured, and a null slot gives empty text.
SString ClassNameOf(const PObjectInfo* slot)
{
    const PObjectDefinition* type = slot ? slot->GetDefinition() : nullptr;
    return type ? HelpClassName(type) : Escaped(slot ? TextOf(slot->GetTypeName()) : "");
}

}  // namespace

SString HelpFolderUrl(const char* folder)
{
    static const char kHex[] = "0123456789ABCDEF";
    SString url("file:///");
    for (const char* p = folder ? folder : ""; *p; ++p) {
        // The unsigned type keeps bytes from 0x80 up positive, so that c >> 4 stays within kHex:
        // byte 0xE4 gives %E4. A plain char could be negative and index before the table.
        unsigned char c = static_cast<unsigned char>(*p == '\\' ? '/' : *p);
        if (IsUrlCharacter(c)) {
            char plain[2] = {char(c), 0};
            url += plain;
            continue;
        }
        char escape[4] = {'%', kHex[c >> 4], kHex[c & 15], 0};
        url += escape;
    }
    if (url.GetLength() > 8 && url.GetBuffer()[url.GetLength() - 1] != '/')
        url += "/";
    return url;
}

SString HelpClassName(const PObjectDefinition* cls)
{
    if (!cls)
        return SString();
    int origin = cls->GetOrigin();
    COLORREF color = origin == 1 || origin == 2 ? kBuiltinClassColor : kOtherClassColor;
    return Coloured(color, Escaped(TextOf(cls->GetName())));
}

// The tests look at the raw text and only the output uses the escaped one, since escaping can
// change the characters being tested. The order matters: a quoted text is never taken for a name,
// and a word that is both a constant name and a keyword gets the constant's colour.
SString HelpDefaultText(const char* text)
{
    SString value(text ? text : "");
    SString escaped = Escaped(TextOf(value));
    if (IsQuotedText(value))
        return Coloured(kTextDefaultColor, escaped);
    if (IsConstantName(TextOf(value)))
        return Coloured(kConstantDefaultColor, escaped);
    // Made on the first call that gets this far and then kept, so that the language is not built
    // again for each default.
    static const PLanguage language;
    if (language.IsKeyword(TextOf(value)))
        return Coloured(kKeywordDefaultColor, escaped);
    return escaped;
}

// A null holder or a row outside the holder's functions gives empty text. The result class is left
// out when it is void or has no definition, so such a line starts with the holder's name.
SString HelpMemberSyntax(const PObjectDefinition* holder, int row)
{
    if (!holder || row < 0 || row >= holder->GetFunctionCount())
        return SString();
    SString line;
    const PObjectInfo* result = holder->GetReturnInfo(row);
    const PObjectDefinition* resultClass = result ? result->GetDefinition() : nullptr;
    if (resultClass && !resultClass->IsVoid())
        line += HelpClassName(resultClass) + " ";
    line += HelpClassName(holder) + "." + TextOf(Escaped(TextOf(holder->GetFunctionName(row)))) + "(";
    for (int i = 0; i < holder->GetParamCount(row); i++) {
        PObjectInfo* param = holder->GetParam(row, i);
        if (!param)
            continue;
        if (i > 0)
            line += ",";
        // Each parameter starts on its own line, indented by four hard spaces because a browser
        // would fold plain ones.
        line += "<br>&nbsp;&nbsp;&nbsp;&nbsp;";
        line += ClassNameOf(param) + " " + TextOf(Escaped(TextOf(param->GetName())));
        if (param->HasDefault())
            line += SString(" = ") + TextOf(HelpDefaultText(TextOf(param->GetDefaultText())));
    }
    line += ")";
    return line;
}

namespace {

// links: what goes before a page name in a link (the folder's URL for a page
// shown from elsewhere, nothing for a page inside the folder); marked: the
// heading says that a built-in class's member has no page of its own.
SString MemberPage(const PObjectDefinition* holder, int row, const SString& links, bool marked)
{
    if (!holder)
        return SString();
    SString className = Escaped(TextOf(holder->GetName()));
    SString member = Escaped(TextOf(holder->GetFunctionName(row)));
    // Both variants close the span and the h1 that the heading line below opens, so a change to
    // that line must be matched in each of them.
    const char* heading = marked && holder->GetOrigin() == 2
                              ? "</span>&nbsp;&nbsp;<span style=\"color:#d0b1b1\">TODO</span></h1>"
                              : "</span></h1>";
    // The order of the entries is the order of the page, and tags opened in one entry are closed
    // in a later one, so entries cannot be moved singly.
    const SString lines[] = {
        "<html>",
        "<head>",
        kMetaLine,
        SString("<link href=\"") + TextOf(links) + "help.css\" REL=\"stylesheet\" TYPE=\"text/css\">",
        "</head>",
        "<body class=\"functionPage\">",
        "<div class=\"head\">",
        SString("<div class=\"navigator\"><a href=\"") + TextOf(links) + "index.htm\">Index</a> &gt; <a href=\"" +
            TextOf(links) + TextOf(className) + ".htm\">" + TextOf(className) + "</a></div>",
        SString("<h1>") + TextOf(member) + "&nbsp;&nbsp;<span style=\"color:#C0C0C0\">" + TextOf(className) +
            heading,
        "</div>",
        "<div class=\"content\">",
        "<h2>Syntax</h2>",
        SString("<div class=\"indent code\">") + TextOf(HelpMemberSyntax(holder, row)) + "</div>",
        "<div class=\"cleaner\"></div>",
        "</div>",
        SString("<div class=\"foot\">MIVOKA Documentation - ") + kFooterText + "</div>",
        "</body>",
        "</html>",
    };
    SString page;
    for (const SString& line : lines)
        page += line + kLineEnd;
    return page;
}

// Indexed directly by the row kind in AddMemberLines, so the order must follow the values from
// ROW_FUNCTION to ROW_MESSAGE.
const char* const kKindHeadings[] = {"", "Methods", "Events", "Messages"};

// The value's own text wins; GetString is used only when that text is empty. A null value shows as
// nothing after the equals sign.
SString ConstantValue(const SValue* value)
{
    if (!value)
        return SString();
    return value->GetText().IsEmpty() ? value->GetString() : value->GetText();
}

// System constants take the lowest indexes and are left out: with 3 system constants among 5, only
// indexes 3 and 4 are listed. Without further constants the heading is left out too.
void AddConstantLines(const PObjectDefinition* cls, SString* page)
{
    int first = cls->GetSystemConstantCount();
    if (cls->GetConstantCount() <= first)
        return;
    *page += SString("<h2>Constants</h2>") + kLineEnd + "<div class=\"indent\">" + kLineEnd;
    for (int i = first; i < cls->GetConstantCount(); ++i) {
        SString name = Escaped(TextOf(cls->GetConstantName(i)));
        *page += SString("<a id=\"") + TextOf(name) + "\"></a><span class=\"constant\">" + TextOf(name) +
                 "</span> = " + TextOf(Escaped(TextOf(ConstantValue(cls->GetConstant(i))))) + "<br>" + kLineEnd;
    }
    *page += SString("</div>") + kLineEnd;
}

// Each kind under its heading, in name order, the way the index lists them.
void AddMemberLines(const PObjectDefinition* cls, SString* page)
{
    for (int kind = ROW_FUNCTION; kind <= ROW_MESSAGE; ++kind) {
        SString previous("");
        bool first = true;
        // Walks by name instead of by row: the search starts from empty text, each step passes the
        // name found last, and a negative row ends the kind. Without the update of previous the
        // same row would come back for ever.
        for (int row; (row = cls->GetNextFunctionByName(TextOf(previous), kind)) >= 0;) {
            previous = cls->GetFunctionName(row);
            // Written only once a row is found, so a kind without members leaves no empty heading.
            if (first)
                *page += SString("<h2>") + kKindHeadings[kind] + "</h2>" + kLineEnd;
            first = false;
            *page += SString("<div class=\"indent code\"><a class=\"member\" href=\"") +
                     TextOf(HelpMemberPageName(cls, row)) + "\">" + TextOf(HelpMemberSyntax(cls, row)) + "</a></div>" +
                     kLineEnd;
        }
    }
}

}  // namespace

SString HelpMemberPage(const PObjectDefinition* holder, int row, const char* docsFolder)
{
    return MemberPage(holder, row, HelpFolderUrl(docsFolder), true);
}

SString HelpDocsMemberPage(const PObjectDefinition* holder, int row)
{
    return MemberPage(holder, row, SString(""), false);
}

SString HelpClassPageName(const PObjectDefinition* cls)
{
    return cls ? SString(TextOf(cls->GetName())) + ".htm" : SString();
}

// Takes the raw names, as the result is a file name first. The class page links to its members
// through this function, so files must be saved under the same names.
SString HelpMemberPageName(const PObjectDefinition* holder, int row)
{
    if (!holder)
        return SString();
    return SString(TextOf(holder->GetName())) + "-" + TextOf(holder->GetFunctionName(row)) + ".htm";
}

SString HelpClassPage(const PObjectDefinition* cls)
{
    if (!cls)
        return SString();
    SString name = Escaped(TextOf(cls->GetName()));
    SString heading = SString("<h1>") + TextOf(name);
    // A class without a base gets just its name as heading. The base's link is relative and so
    // works only from a page inside the folder.
    const PObjectDefinition* base = cls->GetBaseDefinition();
    if (base) {
        SString baseName = Escaped(TextOf(base->GetName()));
        heading += SString(" <span class=\"keyword\">from</span> <a href=\"") + TextOf(HelpClassPageName(base)) +
                   "\">" + TextOf(baseName) + "</a>";
    }
    heading += "</h1>";
    const SString head[] = {
        "<html>",
        "<head>",
        kMetaLine,
        SString("<title>") + TextOf(name) + " - MIVOKA Documentation</title>",
        "<link href=\"help.css\" rel=\"stylesheet\" type=\"text/css\">",
        "</head>",
        "<body class=\"classPage\">",
        "<div class=\"head\">",
        "<div class=\"navigator\"><a href=\"index.htm\">Index</a></div>",
        heading,
        "</div>",
        "<div class=\"content\">",
    };
    SString page;
    for (const SString& line : head)
        page += line + kLineEnd;
    // Either call adds nothing when the class has nothing of its own to list; the content part is
    // still opened and closed.
    AddConstantLines(cls, &page);
    AddMemberLines(cls, &page);
    const char* const foot[] = {"<div class=\"cleaner\"></div>", "</div>"};
    for (const char* line : foot)
        page += SString(line) + kLineEnd;
    page += SString("<div class=\"foot\">MIVOKA Documentation - ") + kFooterText + "</div>" + kLineEnd;
    page += SString("</body>") + kLineEnd + "</html>" + kLineEnd;
    return page;
}

// The body is not escaped, so plain text has to be escaped by the caller. Null gives a page with
// an empty body.
SString HelpTextPage(const char* body)
{
    SString page;
    const char* const lines[] = {"<html>", "<head>", kMetaLine, "</head>", "<body>", body ? body : "", "",
                                 "</body>", "</html>"};
    for (const char* line : lines)
        page += SString(line) + kLineEnd;
    return page;
}
