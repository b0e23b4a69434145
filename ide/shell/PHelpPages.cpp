#include "PHelpPages.h"

#include "ColorConversion.h"
#include "NameRules.h"
#include "PLanguage.h"
#include "PObjectDefinition.h"
#include "PObjectInfo.h"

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

const char* TextOf(const SString& text)
{
    return text.GetBuffer() ? text.GetBuffer() : "";
}

SString Escaped(const char* text)
{
    SString escaped(text ? text : "");
    return escaped.ToHtml(true, false);
}

SString Coloured(COLORREF color, const SString& escapedText)
{
    return SString("<font color=") + TextOf(ColorToText(color)) + ">" + TextOf(escapedText) + "</font>";
}

bool IsQuotedText(const SString& text)
{
    int length = text.GetLength();
    return length >= 2 && text.GetBuffer()[0] == '"' && text.GetBuffer()[length - 1] == '"';
}

bool IsUrlCharacter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '~' || c == '/' || c == ':';
}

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

SString HelpDefaultText(const char* text)
{
    SString value(text ? text : "");
    SString escaped = Escaped(TextOf(value));
    if (IsQuotedText(value))
        return Coloured(kTextDefaultColor, escaped);
    if (IsConstantName(TextOf(value)))
        return Coloured(kConstantDefaultColor, escaped);
    static const PLanguage language;
    if (language.IsKeyword(TextOf(value)))
        return Coloured(kKeywordDefaultColor, escaped);
    return escaped;
}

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
        line += "<br>&nbsp;&nbsp;&nbsp;&nbsp;";
        line += ClassNameOf(param) + " " + TextOf(Escaped(TextOf(param->GetName())));
        if (param->HasDefault())
            line += SString(" = ") + TextOf(HelpDefaultText(TextOf(param->GetDefaultText())));
    }
    line += ")";
    return line;
}

SString HelpMemberPage(const PObjectDefinition* holder, int row, const char* docsFolder)
{
    if (!holder)
        return SString();
    SString folder = HelpFolderUrl(docsFolder);
    SString className = Escaped(TextOf(holder->GetName()));
    SString member = Escaped(TextOf(holder->GetFunctionName(row)));
    const char* heading = holder->GetOrigin() == 2
                              ? "</span>&nbsp;&nbsp;<span style=\"color:#d0b1b1\">TODO</span></h1>"
                              : "</span></h1>";
    const SString lines[] = {
        "<html>",
        "<head>",
        kMetaLine,
        SString("<link href=\"") + TextOf(folder) + "help.css\" REL=\"stylesheet\" TYPE=\"text/css\">",
        "</head>",
        "<body class=\"functionPage\">",
        "<div class=\"head\">",
        SString("<div class=\"navigator\"><a href=\"") + TextOf(folder) + "index.htm\">Index</a> &gt; <a href=\"" +
            TextOf(folder) + TextOf(className) + ".htm\">" + TextOf(className) + "</a></div>",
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

SString HelpTextPage(const char* body)
{
    SString page;
    const char* const lines[] = {"<html>", "<head>", kMetaLine, "</head>", "<body>", body ? body : "", "",
                                 "</body>", "</html>"};
    for (const char* line : lines)
        page += SString(line) + kLineEnd;
    return page;
}
