// PVersettaCtrl: copying source as a picture of its lines, as HTML and as
// forum markup, both coloured like the editor.
#include "PVersettaCtrl.h"

#include "IdeHost.h"
#include "ImageDc.h"
#include "NameRules.h"
#include "PApp.h"
#include "PLanguage.h"
#include "SClipboard.h"
#include "SImage.h"

namespace {

// Pictures larger than this on a side are refused: the clipboard's bitmap
// formats and many programs that paste them do not take more.
const int kMaxImageSide = 32767;

// Opening markup of one colour in both output forms. Wrapped adds the closing tag itself, so an
// entry must open exactly one font tag in html and one color tag in forum.
struct Wrapping {
    const char* html;
    const char* forum;
};
const Wrapping kKeyword = {"<font color=#0000FF>", "[color=#0000FF]"};
const Wrapping kClassName = {"<font color=#C00000>", "[color=#C00000]"};
const Wrapping kComment = {"<font color=#008000>", "[color=#008000]"};

// Digits are left out, so ExportText steps over a number character by character instead of looking
// it up as a word.
bool IsWordStart(char ch)
{
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '_';
}

// One piece of source text made safe for the output. Words are found on the
// raw text before this runs, so entity names are never taken for words.
SString Escape(const char* text, int length, bool html)
{
    SString out;
    // Runs by length and not to a terminator, because callers pass slices from the middle of a
    // line.
    for (int i = 0; i < length; i++) {
        char ch = text[i];
        if (html) {
            switch (ch) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\t': out += "&nbsp;&nbsp;&nbsp;&nbsp;"; break;
            case ' ': out += "&nbsp;"; break;
            default: out += ch; break;
            }
            continue;
        }
        // A tab becomes four columns of alternating hard and plain spaces. A pair of spaces
        // becomes one of each and a lone space stays plain, so four spaces give two such pairs.
        if (ch == '\t') {
            out += "\xA0 \xA0 ";
        } else if (ch == ' ' && i + 1 < length && text[i + 1] == ' ') {
            out += "\xA0 ";
            i++;
        } else if (ch == '[') {
            // Followed by an empty tag pair, a bracket of the source never
            // starts markup: the post holds only the exporter's own tags.
            out += "[[b][/b]";
        } else {
            out += ch;
        }
    }
    return out;
}

// The piece must have been through Escape already; it is put between the tags as it stands.
SString Wrapped(const SString& piece, const Wrapping& wrapping, bool html)
{
    return SString(html ? wrapping.html : wrapping.forum) + piece + (html ? "</font>" : "[/color]");
}

// Where a comment starts outside a string, the length when none.
int CommentStart(const char* line, int length)
{
    // Each quote flips the state, so in a = "x//y" // z the slashes at column 6 are passed over
    // and 11 is returned.
    bool inString = false;
    for (int i = 0; i + 1 < length; i++) {
        if (line[i] == '"')
            inString = !inString;
        else if (!inString && line[i] == '/' && line[i + 1] == '/')
            return i;
    }
    // Returning the length lets ExportText treat everything before the result as code without a
    // separate case for lines that have no comment.
    return length;
}

// Travels through DrawOnImage as an untyped pointer. It is a local of RenderLinesToImage, so it is
// good only until that function returns.
struct DrawLines {
    SVersettaCtrl* editor;
    int first, count, width;
};

void DrawLinesInto(HDC dc, void* context)
{
    DrawLines* lines = static_cast<DrawLines*>(context);
    int height = lines->editor->GetCharHeight();
    for (int i = 0; i < lines->count; i++) {
        // The 2 pixels on each side match the 4 that RenderLinesToImage adds to both dimensions.
        // With a line height of 16 the second line covers 18 to 34.
        RECT box = {2, 2 + i * height, lines->width - 2, 2 + (i + 1) * height};
        lines->editor->DrawLine(dc, lines->first + i, &box);
    }
}

}  // namespace

SString PVersettaCtrl::ExportText(const char* text, bool html) const
{
    SString result;
    if (!text || !*text)
        return result;
    PLanguage* language = Language();
    result = html ? "<font face=\"courier new\" style=\"font-size: 10pt\">\r\n" : "[quote]";
    const char* p = text;
    while (*p) {
        int length = 0;
        while (p[length] && p[length] != '\r' && p[length] != '\n')
            length++;
        int comment = CommentStart(p, length);
        // Text from plain up to i is scanned but not yet written. It is flushed only before a
        // coloured word and at the end of the code part, so runs of blanks reach Escape unbroken.
        int i = 0, plain = 0;
        while (i < comment) {
            // A string is stepped over whole, so words inside it stay uncoloured; an unclosed one
            // takes the rest of the code part.
            if (p[i] == '"') {
                int close = i + 1;
                while (close < comment && p[close] != '"')
                    close++;
                i = close < comment ? close + 1 : comment;
                continue;
            }
            if (!IsWordStart(p[i])) {
                i++;
                continue;
            }
            int end = i + 1;
            while (end < comment && IsIdentifierChar(p[end]))
                end++;
            SString word;
            word.Set(p + i, end - i);
            const Wrapping* wrapping = nullptr;
            // Language words win over class names, and without a program no class is coloured.
            if (IsIdentifier(word.GetBuffer()) &&
                (language->FindBlockWord(word.GetBuffer()) >= 0 || language->FindStatementWord(word.GetBuffer()) >= 0))
                wrapping = &kKeyword;
            else if (m_program && m_program->FindDefinitionByName(word.GetBuffer()))
                wrapping = &kClassName;
            if (wrapping) {
                result += Escape(p + plain, i - plain, html);
                result += Wrapped(Escape(p + i, end - i, html), *wrapping, html);
                plain = end;
            }
            i = end;
        }
        result += Escape(p + plain, comment - plain, html);
        if (comment < length)
            result += Wrapped(Escape(p + comment, length - comment, html), kComment, html);
        p += length;
        // CR LF, a lone CR and a lone LF each count as one line break.
        if (*p == '\r' && p[1] == '\n')
            p += 2;
        else if (*p)
            p++;
        // A break is written only when more text follows, so a source that ends in a line break
        // gets no empty last line.
        if (*p)
            result += html ? "<br>\r\n" : "\r\n";
        else if (html)
            result += "\r\n";
    }
    result += html ? "</font><br>\r\n" : "[/quote]\r\n";
    return result;
}

void PVersettaCtrl::PutTextOnClipboard(const SString& text)
{
    SClipboard::SetText(text.GetBuffer() ? text.GetBuffer() : "");
}

SImage* PVersettaCtrl::RenderLinesToImage(int firstLine, int count)
{
    if (firstLine < 0 || firstLine >= GetLineCount() || count < 1)
        return nullptr;
    // Comparing with the lines left, instead of adding count to firstLine, cannot overflow for a
    // huge count.
    if (count > GetLineCount() - firstLine)
        count = GetLineCount() - firstLine;
    int columns = 0;
    for (int i = firstLine; i < firstLine + count; i++) {
        int lineColumns = GetLineColumns(i, false);
        if (lineColumns > columns)
            columns = lineColumns;
    }
    // Computed in 64 bits so that a very long line cannot wrap round and slip under the size
    // limit. 80 columns of 8 pixels give 644.
    long long width = 4 + (long long)GetCharWidth() * columns;
    long long height = 4 + (long long)GetCharHeight() * count;
    if (width > kMaxImageSide || height > kMaxImageSide) {
        if (m_host)
            m_host->SetStatusText("The selection is too large to be copied as an image.");
        return nullptr;
    }
    SImage* image = new SImage;
    if (!image->Create(int(width), int(height), PixelFormat32bppARGB)) {
        delete image;
        return nullptr;
    }
    // DrawLinesInto leaves the margins alone, so the background has to be filled first.
    image->Fill(GetColor(ROLE_BACK));
    DrawLines lines = {this, firstLine, count, int(width)};
    DrawOnImage(image, DrawLinesInto, &lines);
    return image;
}

bool PVersettaCtrl::CopyAsImage()
{
    if (!HasSelection())
        return false;
    int sl, sc, el, ec;
    GetSelection(&sl, &sc, &el, &ec);
    SImage* image = RenderLinesToImage(sl, el - sl + 1);
    if (!image)
        return false;
    bool copied = SClipboard::SetImage(image);
    delete image;
    return copied;
}
