/*
 * Turns one declaration line into a DeclarationHeader by cutting it at its points and parentheses
 * and checking the pieces. ParseDeclaration clears the header, takes the keyword and return type
 * from the first two tokens, then passes the line or its tokens to the parser for that keyword.
 * Those parsers fill the shared header as they go; the function, event and message paths end with
 * the parameter list. A failed check returns false at once and leaves what was stored so far, so
 * the header counts only after true.
 */
#include "DeclarationHeader.h"

#if MIVOKA_DIAGNOSTIC

#include "PLanguage.h"
#include "SStringParser.h"

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Splits text at the separators into a fresh list; the tokenizer's count.
int Split(const SString& text, const char* separators, int mode, SStringArray& out)
{
    SStringParser parser(text.GetBuffer());
    return parser.Parse(separators, mode, '"', &out);
}

bool IsDottedConstant(const SString& text)
{
    const int dot = text.FindChar('.', 0, -1);
    return dot > 0 && text.Left(dot).IsVariableName() && text.Mid(dot + 1, -1).IsVariableName();
}

// The value a default takes: a quoted text decoded, a number as it is, a
// hexadecimal number in decimal, the three literals as 1 and 0, and a
// constant (Name or Class.Name) as "&" + its name, looked up when compiling.
bool ResolveDefault(const SString& source, SString& value)
{
    // The order of the tests decides the meaning: quotes come first so that a quoted 12 or true
    // stays text, and the literals come before names so that a bare true is not taken for a
    // constant.
    if (source.HasQuotes('"'))
    {
        value = source.GetWithoutQuotes('"');
        value.FromHexString('%');
        return true;
    }
    if (source.IsNumber())
    {
        value = source;
        return true;
    }
    if (source.IsHexNumber("0x", false))
    {
        value = UInt64ToString(static_cast<unsigned long long>(source.GetHexValue()));
        return true;
    }
    if (source == "true")
    {
        value = "1";
        return true;
    }
    if (source == "false" || source == "null")
    {
        value = "0";
        return true;
    }
    if (source.IsVariableName() || IsDottedConstant(source))
    {
        value = "&";
        value += source.GetBuffer();
        return true;
    }
    return false;
}

// Appends one entry to each of the five parameter lists, or none when the piece is refused.
// seenDefault carries over from one parameter of the list to the next.
bool ParseParameter(const SString& piece, bool& seenDefault, DeclarationHeader& header)
{
    SString parameter = piece;
    parameter.RemoveUselessSpaces(true, nullptr);
    SStringArray parts;
    const int count = Split(parameter, " \t=", SPL_QUOTE | SPL_NOSPACE, parts);
    if (count != 2 && count != 3)
        return false;
    const SString type = parts.Get(0);
    const SString name = parts.Get(1);
    // The split treats blanks and "=" alike, so the text itself has to show which one stood there:
    // "Integer=x" also gives two parts, but the character at index 7 is "=" and it is refused.
    if (!IsBlank(parameter.GetAt(type.GetLength())))
        return false;
    if (!type.IsVariableName() || !name.IsVariableName())
        return false;
    SString source;
    SString value;
    if (count == 3)
    {
        source = parts.Get(2);
        // Looks at the character just before the default. "Integer n 5" has length 11 and a
        // default of length 1, so index 9 is read, a blank, and the parameter is refused.
        if (parameter.GetAt(parameter.GetLength() - source.GetLength() - 1) != '=')
            return false;
        if (!ResolveDefault(source, value))
            return false;
        seenDefault = true;
    }
    else if (seenDefault)
    {
        // Once one parameter has a default, the later ones need one too: "Integer a = 1, Integer
        // b" fails at b.
        return false;
    }
    header.ParamTypes.Insert(type.GetBuffer(), -1, 1);
    header.ParamNames.Insert(name.GetBuffer(), -1, 1);
    // Tells a missing default from an empty text, since both leave an empty string in
    // DefaultValues.
    header.HasDefault.Add(count == 3);
    header.DefaultSources.Insert(source.GetBuffer(), -1, 1);
    header.DefaultValues.Insert(value.GetBuffer(), -1, 1);
    return true;
}

bool ParseFunctionParameters(const SString& text, DeclarationHeader& header)
{
    SStringArray pieces;
    const int count = Split(text, ",", SPL_QUOTE | SPL_NOSPACE, pieces);
    // Only a negative count is a failure; a count of zero passes and leaves the lists empty.
    if (count < 0)
        return false;
    bool seenDefault = false;
    for (int i = 0; i < count; ++i)
    {
        if (!ParseParameter(pieces.Get(i), seenDefault, header))
            return false;
    }
    return true;
}

// Messages take no defaults: a piece must split at spaces into exactly a type and a name, so
// "Integer n = 5" is refused.
bool ParseMessageParameters(const SString& text, DeclarationHeader& header)
{
    SStringArray pieces;
    const int count = Split(text, ",", SPL_NOSPACE, pieces);
    if (count < 0)
        return false;
    for (int i = 0; i < count; ++i)
    {
        SStringArray parts;
        if (Split(pieces.Get(i), " ", 0, parts) != 2)
            return false;
        header.ParamTypes.Insert(parts.Get(0).GetBuffer(), -1, 1);
        header.ParamNames.Insert(parts.Get(1).GetBuffer(), -1, 1);
        header.HasDefault.Add(false);
        // Empty entries keep the five lists the same length, so one index serves them all.
        header.DefaultSources.Insert("", -1, 1);
        header.DefaultValues.Insert("", -1, 1);
    }
    return true;
}

bool ParseObject(const SStringArray& tokens, DeclarationHeader& header)
{
    const int count = tokens.GetCount();
    // The keyword counts as a token: two for "object Name", four with "from" and a base, which may
    // not be the object itself.
    if (count != 2 && count != 4)
        return false;
    header.ObjectName = tokens.Get(1);
    if (!header.ObjectName.IsVariableName())
        return false;
    if (count == 4)
    {
        header.SecondName = tokens.Get(3);
        if (tokens.Get(2) != "from" || !header.SecondName.IsVariableName() ||
            header.SecondName == header.ObjectName.GetBuffer())
            return false;
    }
    header.BlockKind = BLOCK_OBJECT;
    header.MemberKind = MEMBER_OBJECT;
    return true;
}

// The object name: from the last space before the point up to it. Only a
// space separates it from the keyword or the return type.
SString ObjectNameBefore(const SString& line, int dot)
{
    // In "event Foo.Bar()" the point is at 9 and the space at 5, so the name is taken from 6 up to
    // 9.
    const int space = line.ReverseFind(' ', dot);
    return line.GetSub(space + 1, dot);
}

bool ParseFunction(const SString& line, bool isEvent, DeclarationHeader& header)
{
    const int dot = line.FindChar('.', 0, -1);
    const int open = line.FindChar('(', 0, -1);
    const int close = line.FindChar(')', 0, -1);
    // The first point must come before the parenthesis; one inside a default, as in 1.5, cannot
    // stand in for it.
    if (dot < 0 || open < 0 || close < 0 || dot > open || open > close)
        return false;
    SString tail = line.Mid(close + 1, -1);
    tail.Trim(-1, -1, false);
    if (tail.GetLength() > 0)
    {
        if (isEvent || tail != "hidden")
            return false;
        header.Hidden = true;
    }
    header.ObjectName = ObjectNameBefore(line, dot);
    header.FunctionName = line.GetSub(dot + 1, open);
    if (!header.ObjectName.IsVariableName() || !header.FunctionName.IsVariableName())
        return false;
    header.BlockKind = isEvent ? BLOCK_EVENT : BLOCK_FUNCTION;
    header.MemberKind = isEvent ? MEMBER_EVENT : MEMBER_FUNCTION;
    return ParseFunctionParameters(line.GetSub(open + 1, close), header);
}

bool ParseMessage(const SString& line, DeclarationHeader& header)
{
    const int dot = line.FindChar('.', 0, -1);
    const int dot2 = dot < 0 ? -1 : line.FindChar('.', dot + 1, -1);
    const int open = line.FindChar('(', 0, -1);
    const int close = line.FindChar(')', 0, -1);
    if (dot < 0 || dot2 < 0 || open < 0 || close < 0 || dot2 > open || open > close)
        return false;
    for (int i = close + 1; i < line.GetLength(); ++i)
    {
        if (!IsBlank(line.GetAt(i)))
            return false;
    }
    header.ObjectName = ObjectNameBefore(line, dot);
    header.SecondName = line.GetSub(dot + 1, dot2);
    const SString eventName = line.GetSub(dot2 + 1, open);
    if (!header.ObjectName.IsVariableName() || !header.SecondName.IsVariableName() ||
        !eventName.IsVariableName() || header.SecondName == header.ObjectName.GetBuffer())
        return false;
    // For "message Dlg.Button.Click()" ObjectName is Dlg, SecondName is Button and FunctionName
    // becomes "Button.Click".
    header.FunctionName = header.SecondName;
    header.FunctionName += ".";
    header.FunctionName += eventName.GetBuffer();
    header.BlockKind = BLOCK_MESSAGE;
    header.MemberKind = MEMBER_MESSAGE;
    return ParseMessageParameters(line.GetSub(open + 1, close), header);
}

}  // namespace

void DeclarationHeader::Reset()
{
    BlockKind = 0;
    // Zero is also MEMBER_OBJECT, so in a cleared header only BlockKind, which has no kind 0,
    // shows that nothing was parsed.
    MemberKind = 0;
    Keyword = "";
    ReturnType = "";
    ObjectName = "";
    SecondName = "";
    FunctionName = "";
    ParamTypes.DeleteAll();
    ParamNames.DeleteAll();
    HasDefault.RemoveAll();
    DefaultSources.DeleteAll();
    DefaultValues.DeleteAll();
    Hidden = false;
}

bool ParseDeclaration(const char* line, DeclarationHeader& header)
{
    header.Reset();
    // A null line is treated as an empty one and fails the token count below.
    const SString text = line ? line : "";
    SStringArray tokens;
    if (Split(text, " \t", 0, tokens) < 2)
        return false;
    header.Keyword = tokens.Get(0);
    if (header.Keyword == "object")
        return ParseObject(tokens, header);

    const SString second = tokens.Get(1);
    // A point in the second token means the return type was left out: "function Foo.Bar()" gets
    // Void, "function Integer Foo.Bar()" gets Integer.
    if (second.FindChar('.', 0, -1) < 0)
    {
        if (!second.IsVariableName())
            return false;
        header.ReturnType = second;
    }
    else
    {
        header.ReturnType = "Void";
    }
    if (header.Keyword == "function")
        return ParseFunction(text, false, header);
    if (header.Keyword == "event")
        return ParseFunction(text, true, header);
    if (header.Keyword == "message")
        return ParseMessage(text, header);
    return false;
}

#endif
