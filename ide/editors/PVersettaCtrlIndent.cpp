// PVersettaCtrl: indentation of lines by their block depth, and the syntax
// marks of the visible lines.
#include "PVersettaCtrl.h"

#include "DeclarationHeader.h"
#include "NameRules.h"
#include "PApp.h"
#include "PLanguage.h"

namespace {

// Statement codes of the line classifier that indentation reads.
enum {
    CODE_BLANK = -1, CODE_IF = 44, CODE_ELSE = 45, CODE_ELSEIF = 46, CODE_WHILE = 47, CODE_FOR = 48,
    CODE_SWITCH = 52, CODE_CASE = 53, CODE_DEFAULT = 54, CODE_END = 55,
    CODE_IFDEF = 70, CODE_IFNDEF = 71, CODE_PP_ELSE = 72, CODE_PP_END = 73
};

// Relies on the four preprocessor codes being consecutive, 70 to 73; a code added between them
// would count as one too.
bool IsPreprocessor(int code)
{
    return code >= CODE_IFDEF && code <= CODE_PP_END;
}

int Classify(const SString* line, int* tabs, int* depth)
{
    // An empty line can have a null buffer, and the classifier is then given an empty text.
    return ClassifyLine(line->GetBuffer() ? line->GetBuffer() : "", tabs, depth, line->GetLength());
}

// The first character that is neither a space nor a tab, 0 when none.
char FirstNonBlank(const SString& line)
{
    for (int i = 0; i < line.GetLength(); i++) {
        char ch = line.GetAt(i);
        if (ch != ' ' && ch != '\t')
            return ch;
    }
    return 0;
}

bool IsBlank(char ch)
{
    return ch == ' ' || ch == '\t';
}

// The line without a comment that starts outside a string.
SString CutComment(const SString& line)
{
    bool inString = false;
    for (int i = 0; i + 1 < line.GetLength(); i++) {
        char ch = line.GetAt(i);
        if (ch == '"')
            inString = !inString;
        else if (!inString && ch == '/' && line.GetAt(i + 1) == '/')
            return line.Left(i);
    }
    return line;
}

// The index of the first space or tab outside a string, -1 when none.
int FirstBlankOutsideString(const SString& text, int from)
{
    bool inString = false;
    for (int i = from; i < text.GetLength(); i++) {
        char ch = text.GetAt(i);
        if (ch == '"')
            inString = !inString;
        else if (!inString && IsBlank(ch))
            return i;
    }
    return -1;
}

// The words of a line split at blanks, strings kept whole.
SStringArray SplitWords(const SString& text)
{
    SStringArray words;
    int i = 0, n = text.GetLength();
    while (i < n) {
        while (i < n && IsBlank(text.GetAt(i)))
            i++;
        if (i >= n)
            break;
        // The character at i is not blank here, so end lies beyond i and each round moves forward.
        // A blank between quotes does not split: constant A "x y" gives three words.
        int end = FirstBlankOutsideString(text, i);
        if (end < 0)
            end = n;
        words.Add(text.Mid(i, end - i));
        i = end;
    }
    return words;
}

}  // namespace

// ---------------------------------------------------------------- indentation

int PVersettaCtrl::FindPreviousCodeLine(int from, int* tabs, int* depth) const
{
    // A start below the last line is pulled back to it, and a start of -1 gives -1 at once. The
    // outputs are written only when a line is found.
    for (int i = from < GetLineCount() ? from : GetLineCount() - 1; i >= 0; i--) {
        const SString* line = GetLine(i);
        if (line->IsEmpty())
            continue;
        int lineTabs = 0, lineDepth = 0;
        int code = Classify(line, &lineTabs, &lineDepth);
        // Blank and preprocessor lines say nothing about the block depth, so the search goes on
        // above them.
        if (code == CODE_BLANK || IsPreprocessor(code))
            continue;
        *tabs = lineTabs;
        *depth = lineDepth + (line->GetAt(0) == '{' ? 1 : 0);
        return i;
    }
    return -1;
}

int PVersettaCtrl::FindBlockOpener(int code, int from, int* indent) const
{
    // Counts the block ends met on the way up whose openers have not been passed yet. Going up
    // from an end over end, for, if, the count rises to 1, the for takes it back to 0, and the if
    // is the opener.
    int ends = 0;
    for (int i = from < GetLineCount() ? from : GetLineCount() - 1; i >= 0; i--) {
        const SString* line = GetLine(i);
        if (line->IsEmpty())
            continue;
        int tabs = 0, depth = 0;
        int met = Classify(line, &tabs, &depth);
        if (met <= 0)
            continue;
        // A closing line takes the opener's own tabs when both belong to the same block; otherwise
        // it is nested in that block and takes the depth.
        bool alignsElse = code == CODE_ELSE || code == CODE_ELSEIF || code == CODE_END;
        switch (met) {
        case CODE_IF:
        case CODE_ELSE:
        case CODE_ELSEIF:
            if (ends == 0) {
                *indent = alignsElse ? tabs : depth;
                return i;
            }
            // Only the if pays for an end. Its else and elseif branches share that one end, so
            // counting them too would match the wrong block.
            if (met == CODE_IF)
                ends--;
            break;
        case CODE_WHILE:
        case CODE_FOR:
        case CODE_SWITCH:
            if (ends == 0) {
                *indent = code == CODE_END ? tabs : depth;
                return i;
            }
            ends--;
            break;
        case CODE_CASE:
        case CODE_DEFAULT:
            if (ends == 0) {
                // A new case lines up with the case before it. An end closes the switch one level
                // further out: below a case at 2 tabs it goes to 1, and never under 0.
                if (code == CODE_CASE || code == CODE_DEFAULT)
                    *indent = tabs;
                else if (code == CODE_END)
                    *indent = tabs > 0 ? tabs - 1 : 0;
                else
                    *indent = depth;
                return i;
            }
            // The count is left alone here, since the end belongs to the switch above and not to
            // its cases.
            break;
        case CODE_END:
            ends++;
            break;
        default:
            break;
        }
    }
    return -1;
}

void PVersettaCtrl::ReplaceLineStart(int line, int removeCount, int tabCount)
{
    // Caret, anchor and the range state are read first because the replacement below works through
    // the selection and overwrites all three.
    int caretLine, caretCol, anchorLine, anchorCol;
    GetCaretPosition(&caretLine, &caretCol, false);
    GetCaretPosition(&anchorLine, &anchorCol, true);
    bool had = caretLine >= 0;
    bool range = HasSelection();
    SString tabs;
    if (tabCount > 0)
        tabs.SetLength('\t', tabCount);
    // Selects the characters to drop, from column 0 to removeCount, so that the tabs are put in
    // their place.
    SetSelection(line, removeCount, line, 0);
    PutText(tabs.GetBuffer() ? tabs.GetBuffer() : "", tabCount);
    if (!had)
        return;
    // Positions on the line move with its start.
    int shift = tabCount - removeCount;
    int length = GetLine(line)->GetLength();
    // Shifts a column on the changed line and keeps it within the line. Removing two tabs takes
    // column 1 to -1, which becomes 0; adding one takes column 4 to 5.
    auto moved = [&](int atLine, int col) {
        if (atLine != line)
            return col;
        col += shift;
        return col < 0 ? 0 : (col > length ? length : col);
    };
    // The caret is handed over first and the anchor second, so a selection keeps its direction.
    if (!range)
        SetSelection(caretLine, moved(caretLine, caretCol), -1, -1);
    else
        SetSelection(caretLine, moved(caretLine, caretCol), anchorLine, moved(anchorLine, anchorCol));
}

void PVersettaCtrl::MakeFlushLeft(int line, bool force, bool undoable)
{
    if (!force && IsCommentLine(line))
        return;
    const SString* text = GetLine(line);
    int blanks = 0;
    // Spaces are removed here as well as tabs, unlike in IndentLine, which counts tabs only.
    while (blanks < text->GetLength() && IsBlank(text->GetAt(blanks)))
        blanks++;
    if (blanks == 0)
        return;
    // The undo step must be recorded while the line still has its old text.
    if (undoable)
        RecordUndo(line, 1, 0);
    ReplaceLineStart(line, blanks, 0);
    if (!IsSelectionInText())
        SetSelection(line, GetLine(line)->GetLength(), -1, -1);
}

void PVersettaCtrl::IndentLine(int line, bool force, bool undoable)
{
    if (line < 0 || line >= GetLineCount())
        return;
    // The first line has nothing above it to take a depth from.
    if (line == 0) {
        MakeFlushLeft(line, force, undoable);
        return;
    }
    const SString* text = GetLine(line);
    if (!force && FirstNonBlank(*text) == '/')
        return;
    int tabs = 0, depth = 0;
    int code = Classify(text, &tabs, &depth);
    int target = 0;
    if (code == CODE_ELSE || code == CODE_ELSEIF || code == CODE_CASE || code == CODE_DEFAULT ||
        code == CODE_END) {
        // A closing line without an opener above is left as it stands, since no indentation can be
        // derived for it.
        if (FindBlockOpener(code, line - 1, &target) < 0)
            return;
    } else if (IsPreprocessor(code)) {
        target = 0;
    } else {
        int aboveTabs = 0, aboveDepth = 0;
        if (FindPreviousCodeLine(line - 1, &aboveTabs, &aboveDepth) < 0) {
            MakeFlushLeft(line, force, undoable);
            return;
        }
        // The depth after the nearest code line above is the target, one less for a closing brace:
        // below a line of depth 2 a brace goes to 1.
        target = aboveDepth - (FirstNonBlank(*text) == '}' ? 1 : 0);
        if (target < 0)
            target = 0;
    }
    // Spaces stop the count: they are not indentation.
    int current = 0;
    while (current < text->GetLength() && text->GetAt(current) == '\t')
        current++;
    if (current == target)
        return;
    if (undoable)
        RecordUndo(line, 1, 0);
    // Only the difference is inserted or removed. With 3 tabs and a target of 1, two are taken
    // off, and the caret moves with them.
    if (target > current)
        ReplaceLineStart(line, 0, target - current);
    else
        ReplaceLineStart(line, current - target, 0);
}

void PVersettaCtrl::IndentAll()
{
    int count = GetLineCount();
    if (count < 2 || IsReadOnly())
        return;
    // One undo step for the whole source: all lines before, replaced by as
    // many lines.
    RecordUndo(0, count, count - 1);
    // Read after the step above was recorded, so an equal count later means that step is still the
    // newest one.
    int before = GetUndoCount();
    SStringArray old;
    for (int i = 0; i < count; i++)
        old.Add(*GetLine(i));
    // Goes from top to bottom because each line takes its depth from lines above that must already
    // be in place. The lines record no undo of their own, and comment lines are moved too.
    for (int i = 1; i < count; i++)
        IndentLine(i, true, false);
    bool changed = false;
    for (int i = 0; i < count && !changed; i++)
        changed = !(*GetLine(i) == **old.ElementAt(i));
    // Without this an indentation that changed nothing would leave an undo step with no visible
    // effect.
    if (!changed && GetUndoCount() == before)
        DropLastUndo();
}

// ---------------------------------------------------------------- syntax marks

bool PVersettaCtrl::IsStatementError(const SString& text) const
{
    // Works on a copy, since removing the spaces changes the text; the tokens are needed only by
    // the call and thrown away.
    SString statement = text;
    statement.RemoveUselessSpaces(false, nullptr);
    SStringArray tokens;
    return !Language()->AnalyseLine(statement.GetBuffer() ? statement.GetBuffer() : "", tokens, nullptr);
}

// Accepts a type, a name, and then new and hidden at most once each in either order. Foo a hidden
// new passes, Foo a new new does not. That the first word is a class was checked by IsSyntaxError.
bool PVersettaCtrl::IsDeclarationError(const SString& line) const
{
    SStringArray words = SplitWords(line);
    int count = words.GetCount();
    if (count < 2 || count > 4 || !IsIdentifier((*words.ElementAt(1))->GetBuffer()))
        return true;
    bool seenNew = false, seenHidden = false;
    for (int i = 2; i < count; i++) {
        const SString& word = **words.ElementAt(i);
        if (word == "new" && !seenNew)
            seenNew = true;
        else if (word == "hidden" && !seenHidden)
            seenHidden = true;
        else
            return true;
    }
    return false;
}

bool PVersettaCtrl::IsSyntaxError(const SString& raw) const
{
    SString line = CutComment(raw);
    line.Trim();
    // Lines that hold only a comment, a brace or nothing are not handed to the analyser.
    if (line.IsEmpty() || line == "{" || line == "}")
        return false;
    int blank = FirstBlankOutsideString(line, 0);
    // A line of one word is either a preprocessor word that stands alone or a whole statement.
    if (blank < 0) {
        if (line == "_else" || line == "_end")
            return false;
        return IsStatementError(line);
    }
    SString word = line.Left(blank);
    SString rest = line.Mid(blank);
    rest.Trim();
    if (word == "_ifdef" || word == "_ifndef")
        return !IsIdentifier(rest.GetBuffer() ? rest.GetBuffer() : "");
    // These two take no operand, so any further text makes the line an error.
    if (word == "_else" || word == "_end")
        return true;
    if (word == "function" || word == "message" || word == "event" || word == "object") {
        DeclarationHeader header;
        return !ParseDeclaration(line.GetBuffer(), header);
    }
    if (word == "constant") {
        int nameEnd = FirstBlankOutsideString(rest, 0);
        SString name = nameEnd < 0 ? rest : rest.Left(nameEnd);
        if (!IsIdentifier(name.GetBuffer() ? name.GetBuffer() : ""))
            return true;
        int n = rest.GetLength();
        // Cuts a trailing hidden only after a blank or a closing quote, so A "x"hidden loses it
        // and A unhidden keeps it. More than 6 characters are needed for the one before it to
        // exist.
        if (n > 6 && rest.Right(6) == "hidden") {
            char before = rest.GetAt(n - 7);
            if (IsBlank(before) || before == '"') {
                rest = rest.Left(n - 6);
                rest.TrimRight();
            }
        }
        SString value = rest.Mid(name.GetLength());
        value.TrimLeft();
        // A constant with only a name, or a name and hidden, has no value and is an error.
        if (value.IsEmpty())
            return true;
        return IsStatementError(value);
    }
    // Class names are tried after the keywords; without a program such a line is judged as a
    // statement.
    if (m_program && m_program->FindDefinitionByName(word.GetBuffer()))
        return IsDeclarationError(line);
    return IsStatementError(line);
}

void PVersettaCtrl::CheckVisibleLines()
{
    int first = GetFirstVisibleLine();
    // The view can reach below the text, so the range is cut to existing lines.
    int last = first + GetMaxViewLines();
    if (last > GetLineCount() - 1)
        last = GetLineCount() - 1;
    for (int i = first < 0 ? 0 : first; i <= last; i++)
        CheckLine(i, IsSyntaxError(*GetLine(i)), false);
}
