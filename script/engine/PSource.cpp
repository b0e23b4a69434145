/*
 * Turns script source text into blocks of numbered lines and owns the objects built from them. A
 * load clears the previous content, reads the identifiers and passes each source through two
 * phases: preprocessing keeps the lines of active regions, then cutting groups them into items.
 * BuildDeclarations runs over the items once the sources are read. Symbols and breakpoints are
 * consulted during parsing, so they must be added before a load; clearing leaves both in place.
 * Without MIVOKA_DIAGNOSTIC only the object list, its lookup and the clearing are built.
 */
#include "PSource.h"

#if MIVOKA_DIAGNOSTIC
#include <cstring>

#include "CharClass.h"
#include "NameRules.h"
#include "PBug.h"
#include "SFile.h"
#include "SFilePath.h"
#include "SPath.h"
#include "SStringParser.h"
#include "SourcePosition.h"
#endif

PSource::PSource() = default;

PSource::~PSource()
{
    Clear();
}

void PSource::Clear()
{
#if MIVOKA_DIAGNOSTIC
    for (int i = 0; i < m_items.GetCount(); ++i)
        delete m_items.Get(i);
    m_items.RemoveAll();
#endif
    // The object list owns its pointers, so one handed out by FindObject dangles after this loop.
    for (int i = 0; i < m_objects.GetCount(); ++i)
        delete m_objects.Get(i);
    m_objects.RemoveAll();
    m_identifierNames.DeleteAll();
    m_identifierValues.DeleteAll();
}

// Takes ownership: the object must come from new and be added once, since Clear deletes each
// entry. Null is dropped here, which lets FindObject and Clear use entries unchecked.
void PSource::AddObject(_PObject* object)
{
    if (object)
        m_objects.Add(object);
}

// Scans in the order of adding, so the first of several objects that answer to the name wins. Null
// when none does.
PSource::_PObject* PSource::FindObject(const char* name) const
{
    for (int i = 0; i < m_objects.GetCount(); ++i)
    {
        _PObject* object = m_objects.Get(i);
        if (object->HasName(name))
            return object;
    }
    return nullptr;
}

#if MIVOKA_DIAGNOSTIC

namespace {

// Positions of the directives in the language's preprocessor list.
enum
{
    // These values must follow the order of the language's list, whose index ApplyDirective
    // compares with them. That method handles whatever is not one of the first three as an end.
    DIRECTIVE_IFDEF = 0,
    DIRECTIVE_IFNDEF = 1,
    DIRECTIVE_ELSE = 2,
    DIRECTIVE_END = 3
};

}  // namespace

// One conditional not closed yet. The open ones form a stack with the innermost last, and Line
// lets an unclosed one be reported where it began.
struct PSource::OpenDirective
{
    int Line;
    bool Active;     // whether the region around the directive is active
    // Already inverted for _ifndef, and flipped once by _else.
    bool Condition;
    bool ElseSeen;
};

namespace {

bool StartsWith(const SString& text, const char* prefix)
{
    const int length = charclass::TextLength(prefix);
    // The length tests come before memcmp: a negative length would turn into a huge size, and a
    // text shorter than the prefix would be read past its end.
    return length >= 0 && text.GetLength() >= length && std::memcmp(text.GetBuffer(), prefix, length) == 0;
}

int FindBlank(const SString& text)
{
    return text.FindOneOf(" \t", 0, -1, true);
}

SString FirstWord(const SString& text)
{
    // Expects a line without leading blanks; with one, the word would come out empty.
    const int blank = FindBlank(text);
    return blank < 0 ? text : text.Left(blank);
}

void AppendBodyLine(PSource::_PItem& item, const SString& text, int number, int instruction,
                    bool breakpoint)
{
    item.Lines.Insert(text.GetBuffer(), -1, 1);
    item.LineNumbers.Add(number);
    item.RelativeLines.Add(number - item.StartLine);
    item.Instructions.Add(instruction);
    item.Breakpoints.Add(breakpoint);
}

// The blanks around a line go, except those at the end of a visual code
// comment: its text is the user's and comes back as it was typed.
void TrimSourceLine(SString& line)
{
    // The left side goes first, so that an indented "//=" is recognised by the test below.
    line.TrimLeft(-1);
    if (!StartsWith(line, "//="))
        line.TrimRight(-1);
}

// A "//" comment is cut unless it starts the line; the text before it stays
// as it is, blanks included.
void CutComment(SString& line)
{
    const int comment = line.FindOut("//", 0, '"');
    // Position 0 is a line that is all comment and stays whole, because the block reader still
    // needs it; a negative result means there is no comment.
    if (comment > 0)
        line = line.Left(comment);
}

bool IsRegionActive(const SArray<PSource::OpenDirective>& open)
{
    if (open.GetCount() == 0)
        return true;
    // The innermost entry is enough, because its Active field recorded the state of all outer
    // regions when it was opened. Inside a false outer region it is false, so an inner _else flips
    // Condition without waking the region.
    const PSource::OpenDirective& inner = open.Get(open.GetCount() - 1);
    return inner.Active && inner.Condition;
}

bool RaiseAt(SArray<PBug*>* errors, int code, const char* file, int line, const char* name)
{
    return PBug::RaiseCompileError(errors, code, file, MakeSourcePosition(line, 0), name);
}

}  // namespace

// The breakpoints that name one file: kind 0 a line number, kind 1 the byte
// offset of a line's start.
struct PSource::FileBreakpoints
{
    // Kinds and Values are parallel: entry i of one belongs to entry i of the other.
    SArray<int> Kinds;
    SArray<int> Values;

    bool Has(int line, int position) const
    {
        for (int i = 0; i < Kinds.GetCount(); ++i)
        {
            const int kind = Kinds.Get(i);
            const int value = Values.Get(i);
            if ((kind == 0 && value == line) || (kind == 1 && value == position))
                return true;
        }
        return false;
    }
};

// What phase 1 hands to phase 2, as three parallel lists: the trimmed text, its physical line
// number counted from 1, and the byte offset at which the untrimmed line starts.
struct PSource::RetainedLines
{
    SStringArray Texts;
    SArray<int> Numbers;
    SArray<int> Positions;
};

void PSource::AddSymbol(const char* symbol)
{
    m_symbols.Insert(symbol, -1, 1);
}

bool PSource::IsSymbolDefined(const char* name) const
{
    return m_symbols.Find(name, 0, -1) >= 0;
}

void PSource::AddBreakpoint(const char* entry)
{
    // Stored unparsed; CollectBreakpoints splits the entry when a file is cut into blocks.
    m_breakpoints.Insert(entry, -1, 1);
}

bool PSource::LoadSources(const char* projectFile, const SStringArray* includes,
                          SArray<PBug*>* errors, const char* storedVisualSource)
{
    SPath project(projectFile ? projectFile : "");
    const SString folder = project.GetRootAndFolder();
    SString pattern = folder;
    pattern += "res\\source\\*.src";
    SStringArray files;
    m_disk.FindEx(&files, pattern.GetBuffer(), false, false, true, true, false);
    // The name keeps the visual classes' naming that the compiler gives the
    // generated file.
    const SString visualName = SPath((folder + "res\\source\\VisualCodeGenerator.src").GetBuffer()).Get();
    // A stored visual source counts only if the file exists. It then takes the place of the
    // generated file in the project folder and is enough for a load even when that folder has no
    // sources.
    const bool stored = storedVisualSource && m_disk.IsFile(storedVisualSource);
    // Tested before Clear, so a project without sources leaves the earlier content untouched.
    if (files.GetCount() == 0 && !stored)
        return PBug::RaiseFileError(errors, 1000, "");

    Clear();
    SString identifiers = folder;
    identifiers += "res\\id\\";
    LoadIdentifiers(identifiers.GetBuffer());
    // A file that fails does not stop the loop, so the errors of several files are gathered in one
    // load.
    for (int i = 0; includes && i < includes->GetCount(); ++i)
        LoadSourceFile(includes->Get(i).GetBuffer(), errors);
    for (int i = 0; i < files.GetCount(); ++i) {
        // Both sides went through SPath and case is ignored, as in Windows file names. Without
        // this skip the visual blocks would be loaded twice.
        if (stored && SPath(files.Get(i).GetBuffer()).Get().CompareNoCase(visualName.GetBuffer()) == 0)
            continue;
        LoadSourceFile(files.Get(i).GetBuffer(), errors);
    }
    if (stored) {
        SFilePath file;
        // Parsed under the generated file's name, so items, errors and breakpoints refer to that
        // name and not to the stored file's path.
        if (file.Open(storedVisualSource, false, false, true, true))
            ParseSourceFile(&file, visualName.GetBuffer(), errors);
        else
            PBug::RaiseFileError(errors, 1001, storedVisualSource);
    }
    return BuildDeclarations(errors, false);
}

bool PSource::LoadSourceStream(SFile* stream, const char* identifierFolder,
                               SArray<PBug*>* errors, const char* fileName, bool visual)
{
    Clear();
    // An empty folder is skipped, as LoadIdentifiers would otherwise search with the bare pattern
    // "*.id".
    if (identifierFolder && identifierFolder[0] != 0)
        LoadIdentifiers(identifierFolder);
    // A null stream is no error: the call then just clears and loads the identifiers.
    if (!stream)
        return true;
    // The declarations are built even from a source that stopped early, so
    // that the editor still sees the blocks before the fault.
    const bool parsed = ParseSourceFile(stream, fileName, errors);
    const bool built = BuildDeclarations(errors, visual);
    return parsed && built;
}

bool PSource::LoadSourceFile(const char* path, SArray<PBug*>* errors)
{
    // This form of the path ends up in the items and errors and is what breakpoint entries are
    // compared with.
    const SString normalised = SPath(path ? path : "").Get();
    SFilePath file;
    if (!path || !file.Open(path, false, false, true, true))
        return PBug::RaiseFileError(errors, 1001, normalised.GetBuffer());
    return ParseSourceFile(&file, normalised.GetBuffer(), errors);
}

// The folder must end with its separator, since the pattern is appended directly. Files that
// cannot be opened are passed over without an error.
void PSource::LoadIdentifiers(const char* folder)
{
    SString pattern = folder ? folder : "";
    pattern += "*.id";
    SStringArray files;
    m_disk.FindEx(&files, pattern.GetBuffer(), false, false, true, true, false);
    for (int i = 0; i < files.GetCount(); ++i)
    {
        SFilePath file;
        if (!file.Open(files.Get(i).GetBuffer(), false, false, true, true))
            continue;
        while (!file.IsEnd())
        {
            const int start = file.GetPosition();
            SString line = file.ReadLine(true, -1, nullptr);
            // No progress means the stream is stuck, and the loop would not end.
            if (file.GetPosition() == start)
                break;
            CutComment(line);
            line.Trim(-1, -1, false);
            SStringParser parser(line.GetBuffer());
            // Only lines of exactly two fields count, as in "ID_SAVE 101". A line that starts with
            // "//" is not cut above, but "//ID_SAVE 101" still fails the name test in
            // AddIdentifier.
            if (parser.Parse(" \t", SPL_QUOTE, '"', nullptr) == 2)
                AddIdentifier(parser.Get(0).GetBuffer(), parser.Get(1).GetBuffer());
        }
    }
}

bool PSource::AddIdentifier(const char* name, const char* value)
{
    // A null name becomes an empty text, which fails the "ID_" test below.
    const SString upper = SString(name ? name : "").GetUpper();
    if (!IsConstantName(upper.GetBuffer()) || upper.Left(3) != "ID_")
        return false;
    if (m_identifierNames.Find(upper.GetBuffer(), 0, -1) >= 0)
        return false;
    // Names and values are parallel lists, so both inserts must happen together.
    m_identifierNames.Insert(name, -1, 1);
    m_identifierValues.Insert(value ? value : "", -1, 1);
    return true;
}

bool PSource::ParseSourceFile(SFile* stream, const char* fileName, SArray<PBug*>* errors)
{
    if (!stream)
        return false;
    RetainedLines retained;
    if (!ReadAndPreprocess(stream, fileName, retained, errors))
        return false;
    // A failure in preprocessing adds no items from this file, while one in cutting leaves the
    // blocks read so far in m_items.
    return CutBlocks(retained, fileName, errors);
}

// Phase 1: reads the lines, drops comments' tails and empty lines, applies
// the directives and keeps the lines of the active regions.
bool PSource::ReadAndPreprocess(SFile* stream, const char* fileName, RetainedLines& retained,
                                SArray<PBug*>* errors)
{
    // The stack is new for each file, so a conditional must end in the file that opened it.
    SArray<OpenDirective> open;
    int lineNumber = 0;
    while (!stream->IsEnd())
    {
        const int position = stream->GetPosition();
        SString line = stream->ReadLine(true, -1, nullptr);
        // A stream that cannot move on would loop for ever.
        if (stream->GetPosition() == position)
            break;
        // Counted before empty lines are dropped, so numbers match the file as an editor shows it.
        ++lineNumber;
        TrimSourceLine(line);
        CutComment(line);
        if (line.GetLength() == 0)
            continue;
        const SString word = FirstWord(line);
        const int directive =
            word.GetAt(0) == '_' ? m_language.FindPreprocessorWord(word.GetBuffer()) : -1;
        // Directives are applied in inactive regions too; otherwise a nested _end there would
        // close the outer conditional. A word with a leading underscore that is not in the list is
        // treated as an ordinary line.
        if (directive >= 0)
        {
            if (!ApplyDirective(directive, line, lineNumber, open, fileName, errors))
                return false;
            continue;
        }
        if (!IsRegionActive(open))
            continue;
        retained.Texts.Insert(line.GetBuffer(), -1, 1);
        retained.Numbers.Add(lineNumber);
        retained.Positions.Add(position);
    }
    if (open.GetCount() > 0)
        return RaiseAt(errors, 2009, fileName, open.Get(open.GetCount() - 1).Line, nullptr);
    return true;
}

// One directive line; false after raising its error.
bool PSource::ApplyDirective(int directive, const SString& line, int lineNumber,
                             SArray<OpenDirective>& open, const char* fileName,
                             SArray<PBug*>* errors) const
{
    const int count = open.GetCount();
    if (directive == DIRECTIVE_IFDEF || directive == DIRECTIVE_IFNDEF)
    {
        const int blank = FindBlank(line);
        const SString symbol = blank < 0 ? SString("") : line.Mid(blank + 1, -1);
        // Also checked inside an inactive region, so a bad name is an error there as well.
        if (!symbol.IsVariableName())
            return RaiseAt(errors, 2010, fileName, lineNumber, symbol.GetBuffer());
        const bool defined = IsSymbolDefined(symbol.GetBuffer());
        const bool condition = directive == DIRECTIVE_IFDEF ? defined : !defined;
        // The enclosing state is taken before the new entry joins the stack.
        open.Add(OpenDirective{lineNumber, IsRegionActive(open), condition, false});
        return true;
    }
    if (directive == DIRECTIVE_ELSE)
    {
        // A second _else would flip the condition back, so it is an error just like one without an
        // opening directive.
        if (count == 0 || open.Get(count - 1).ElseSeen)
            return RaiseAt(errors, 2008, fileName, lineNumber, "_else");
        OpenDirective* inner = open.ElementAt(count - 1);
        inner->Condition = !inner->Condition;
        inner->ElseSeen = true;
        return true;
    }
    if (count == 0)
        return RaiseAt(errors, 2008, fileName, lineNumber, "_end");
    open.RemoveLast();
    return true;
}

void PSource::CollectBreakpoints(const char* fileName, FileBreakpoints& breakpoints) const
{
    for (int i = 0; i < m_breakpoints.GetCount(); ++i)
    {
        SStringParser parser(m_breakpoints.Get(i).GetBuffer());
        if (parser.Parse("*", 0, '"', nullptr) < 3 ||
            parser.Get(2).CompareNoCase(fileName ? fileName : "") != 0)
            continue;
        breakpoints.Kinds.Add(parser.GetInt(0));
        breakpoints.Values.Add(parser.GetInt(1));
    }
}

// Phase 2: cuts the retained lines into blocks.
bool PSource::CutBlocks(const RetainedLines& retained, const char* fileName,
                        SArray<PBug*>* errors)
{
    FileBreakpoints breakpoints;
    CollectBreakpoints(fileName, breakpoints);
    const int count = retained.Texts.GetCount();
    int i = 0;
    while (i < count)
    {
        const SString header = retained.Texts.Get(i);
        // Comments between blocks belong to no item.
        if (StartsWith(header, "//"))
        {
            ++i;
            continue;
        }
        const SString word = FirstWord(header);
        const int block = m_language.FindBlockWord(word.GetBuffer());
        if (block < 0)
            return RaiseAt(errors, 2005, fileName, retained.Numbers.Get(i), word.GetBuffer());

        _PItem* item = new _PItem();
        item->File = fileName ? fileName : "";
        // Kinds start at 1: the first word of the language's block list gives kind 1, which
        // ReadBlockBody tests for.
        item->Kind = block + 1;
        item->Header = header;
        item->StartLine = retained.Numbers.Get(i);
        // Added before the body is read, so the item has an owner and keeps its partial lines when
        // the body fails.
        m_items.Add(item);
        i = ReadBlockBody(retained, i + 1, *item, word, breakpoints, fileName, errors);
        if (i < 0)
            return false;
    }
    return true;
}

// Walks a block's lines from first up to its closing "}"; answers the index
// after it, or -1 after raising an error.
int PSource::ReadBlockBody(const RetainedLines& retained, int first, _PItem& item,
                           const SString& word, const FileBreakpoints& breakpoints,
                           const char* fileName, SArray<PBug*>* errors) const
{
    int counter = -1;  // instruction numbers of visual code, -1 when none
    bool opened = false;
    for (int i = first; i < retained.Texts.GetCount(); ++i)
    {
        const SString line = retained.Texts.Get(i);
        const int number = retained.Numbers.Get(i);
        if (StartsWith(line, "//"))
        {
            if (!opened)
                continue;
            // Starts the numbering, or restarts it at 0. After it a statement gets 1, a "//-" line
            // moves the counter to 2 while being stored with 0 itself, and the next statement gets
            // 3.
            if (item.Kind != 1 && line == "// User")
                counter = 0;
            // A commented-out end closes a block like "end" does and has no
            // line of its own in the visual view.
            const bool end = line == "//-end" || line == "//+end";
            if (counter != -1 && !end &&
                (StartsWith(line, "//-") || StartsWith(line, "//+") || StartsWith(line, "//=")))
                ++counter;
            // The "@" replaces the slashes and marks the stored line as a comment: "//= note"
            // becomes "@= note".
            SString text = "@";
            text += line.Mid(2, -1).GetBuffer();
            AppendBodyLine(item, text, number, 0, false);
            continue;
        }
        // A brace counts only when alone on its line, and blocks do not nest, so a second "{" is
        // an error.
        if (line == "{")
        {
            if (opened)
            {
                RaiseAt(errors, 2006, fileName, number, word.GetBuffer());
                return -1;
            }
            opened = true;
            continue;
        }
        if (line == "}")
        {
            if (!opened)
            {
                RaiseAt(errors, 2007, fileName, number, word.GetBuffer());
                return -1;
            }
            return i + 1;
        }
        SString text = line;
        if (FirstWord(line) != "constant")
            text.RemoveUselessSpaces(true, nullptr);
        // "end" gets 0 and does not advance the counter, in step with the commented-out ends
        // above.
        const int instruction = counter != -1 && line != "end" ? ++counter : 0;
        AppendBodyLine(item, text, number, instruction,
                       breakpoints.Has(number, retained.Positions.Get(i)));
    }
    // The lines ran out before a "}". The error names the header's line, which tells the user
    // which block is open.
    RaiseAt(errors, 2000, fileName, item.StartLine, nullptr);
    return -1;
}

#endif
