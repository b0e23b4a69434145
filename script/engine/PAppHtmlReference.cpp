// The HTML reference of a compiled program's classes: one page with, per
// class, its base class, constants and members, each entry linking to a page
// of its own. The IDE writes the page's style sheet, script and images
// beside it.
#include "PApp.h"

#if MIVOKA_DIAGNOSTIC

#include "PObjectDefinition.h"
#include "PObjectInfo.h"
#include "SFile.h"

namespace {

// Both banners are plain text and go through Html() when written, so a banner may hold "&" or "<"
// without breaking the markup.
const char* const kBanner = "Classes of the program";
const char* const kShortBanner = "Class reference";

// Names are identifiers, but the page never trusts that: every text is
// escaped for HTML.
SString Html(const SString& text)
{
    // One pass over the source characters, so the "&" of an entity just written is never escaped
    // again: "a<b" becomes "a&lt;b". A text without a buffer gives an empty result.
    SString out("");
    const char* p = text.GetBuffer() ? text.GetBuffer() : "";
    for (; *p; ++p) {
        switch (*p) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        // A single quote passes unchanged, so escaped text may only stand in attributes written
        // with double quotes, as those here are.
        default: out += *p; break;
        }
    }
    return out;
}

// The flag chooses between two separate sets: the classes of the source alone, or the global and
// built-in ones without them. A class of any other origin is in neither, and pointer and void
// classes are always left out.
bool IsListed(const PObjectDefinition* cls, bool sourceClassesOnly)
{
    if (cls->IsPointer() || cls->IsVoid())
        return false;
    int origin = cls->GetOrigin();
    if (sourceClassesOnly)
        return origin == ORIGIN_SOURCE;
    return origin == ORIGIN_GLOBAL || origin == ORIGIN_BUILTIN;
}

// The type's name comes back unescaped, so callers pass it through Html(). It is empty when the
// slot or its class is missing.
SString TypeOf(const PObjectInfo* slot)
{
    return slot && slot->GetDefinition() ? slot->GetDefinition()->GetName() : SString("");
}

// Leaves the body and the "content" block open; WriteHtmlReference() closes them after the last
// class.
void WriteHead(SFile* out)
{
    const char* lines[] = {
        "<html>",
        "<head>",
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">",
        "<title>MIVOKA Documentation</title>",
        "<link href=\"help.css\" rel=\"stylesheet\" type=\"text/css\">",
        "<script type=\"text/javascript\" src=\"help.js\"></script>",
        "</head>",
        "<body class=\"homePage\">",
        "<div class=\"head\">",
        "<h1>MIVOKA Documentation</h1>",
    };
    for (const char* line : lines)
        out->WriteLine(line);
    out->WriteLine(TextOf(SString("<div class=\"infos\">") + Html(SString(kBanner)) + "</div>"));
    out->WriteLine("</div>");
    out->WriteLine("<div class=\"content\">");
}

// The number n ties the icon to the block it toggles: img_4 calls toggleDetails(4) for details_4,
// so it must be unique on the page. The details block stays open for the constants and members,
// and the caller closes it.
void WriteClassLine(SFile* out, const PObjectDefinition* cls, int n)
{
    SString name = Html(cls->GetName());
    SString line;
    line.Format("<img id=\"img_%d\" src=\"icon.gif\" alt=\"\" onclick=\"toggleDetails(%d)\">", n, n);
    line += SString("<h2><a href=\"") + TextOf(name) + ".htm\"><strong>" + TextOf(name) +
            "</strong></a>";
    if (cls->GetBaseDefinition())
        line += SString(" <span class=\"keyword\">from</span> ") + TextOf(Html(cls->GetBaseName()));
    line += SString().Format("</h2><div id=\"details_%d\" class=\"details\">\r\n", n);
    out->WriteLine(TextOf(line));
}

void WriteConstants(SFile* out, const PObjectDefinition* cls)
{
    SString name = Html(cls->GetName());
    // System constants come first in the list and are passed over. With 2 of them among 5
    // constants, rows 2 to 4 are written: the icon goes before row 2, a comma before rows 3 and 4.
    int first = cls->GetSystemConstantCount();
    for (int i = first; i < cls->GetConstantCount(); ++i) {
        SString constant = Html(cls->GetConstantName(i));
        SString text(i == first ? "<img src=\"icon5.gif\"> " : ", ");
        text += SString("<a href=\"") + TextOf(name) + ".htm#" + TextOf(constant) +
                "\"><span class=\"constant\">" + TextOf(constant) + "</span></a>";
        out->Write(TextOf(text));
    }
    if (cls->GetConstantCount() > first)
        out->WriteLine("<br><br>");
}

// Writes one member as a single link to "Class-Member.htm", with parameter types and names in the
// text. A change of kind puts an extra line break in front.
void WriteMember(SFile* out, const PObjectDefinition* cls, int row, bool kindChanged)
{
    SString line(kindChanged ? "<br>" : "");
    SString member = Html(cls->GetFunctionName(row));
    line += SString("<a href=\"") + TextOf(Html(cls->GetName())) + "-" + TextOf(member) + ".htm\">";
    line += cls->GetFunctionKind(row) == ROW_FUNCTION ? "<img src=\"icon3.gif\"> "
                                                      : "<img src=\"icon4.gif\"> ";
    line += member + "(";
    for (int i = 0; i < cls->GetParamCount(row); ++i) {
        const PObjectInfo* param = cls->GetParam(row, i);
        if (i > 0)
            line += ", ";
        line += SString("<span class=\"object\">") + TextOf(Html(TypeOf(param))) + "</span> " +
                TextOf(Html(param->GetName()));
    }
    line += ")";
    const PObjectInfo* result = cls->GetReturnInfo(row);
    // A void result shows no type after the closing bracket.
    if (result && result->GetDefinition() && !result->GetDefinition()->IsVoid())
        line += SString(" <i><span class=\"object\">") + TextOf(Html(TypeOf(result))) + "</span></i>";
    line += "</a><br>";
    out->WriteLine(TextOf(line));
}

// The members by kind (methods, events, message handlers), each kind in
// name order. A kind without members is passed over: stopping at the first
// empty kind would leave the page of every class with methods and handlers
// but no events unfinished. False only when a member cannot be reached by
// name.
bool WriteMembers(SFile* out, const PObjectDefinition* cls)
{
    int kind = ROW_FUNCTION;
    SString previous("");
    int lastKind = ROW_FUNCTION;
    // Each step writes one row, so the function count bounds the walk. With two methods, no events
    // and one handler, the third step finds no more methods, passes over the events and writes the
    // handler.
    for (int step = 0; step < cls->GetFunctionCount(); ++step) {
        int row = cls->GetNextFunctionByName(TextOf(previous), kind);
        while (row < 0 && kind < ROW_MESSAGE) {
            ++kind;
            // A new kind starts again from the empty name, since its first member may sort before
            // the last one written.
            row = cls->GetNextFunctionByName("", kind);
        }
        if (row < 0)
            return false;
        WriteMember(out, cls, row, kind != lastKind);
        lastKind = kind;
        previous = cls->GetFunctionName(row);
    }
    return true;
}

}  // namespace

// Writes straight to the stream, so a false result after the head can leave an unfinished page
// there.
bool PApp::WriteHtmlReference(SFile* stream, bool sourceClassesOnly)
{
    if (!stream)
        return false;
    SetNow(true);
    WriteHead(stream);
    SString previous("");
    // Here n counts the classes in name order, listed or not, so the ids on the page stay unique
    // but may have gaps.
    for (int n = 0; n < GetDefinitionCount(); ++n) {
        PObjectDefinition* cls = GetNextClassByName(TextOf(previous));
        if (!cls)
            return false;
        // Must be set before the filter below: a class that is not listed still has to move the
        // walk on, or the next step would find it again.
        previous = cls->GetName();
        if (!IsListed(cls, sourceClassesOnly))
            continue;
        WriteClassLine(stream, cls, n);
        WriteConstants(stream, cls);
        if (!WriteMembers(stream, cls))
            return false;
        stream->WriteLine("</div>");
    }
    stream->WriteLine("</div>");
    stream->WriteLine(TextOf(SString("<div class=\"foot\">MIVOKA Documentation - ") +
                             Html(SString(kShortBanner)) + "</div>"));
    stream->WriteLine("</body>");
    stream->WriteLine("</html>");
    return true;
}

#endif  // MIVOKA_DIAGNOSTIC
