// The program context's part of compiling a source class: its member lines
// (constants and member variables), each function's locals, the function
// rows with their defaults, and the function bodies.
#include <cstring>

#include "CharClass.h"
#include "NameRules.h"
#include "PApp.h"
#include "PCodeInfo.h"
#include "PObjectDefinition.h"
#include "PObjectInfo.h"
#include "PSource.h"
#include "SMath.h"
#include "SStringParser.h"
#include "SourcePosition.h"
#if MIVOKA_DIAGNOSTIC
#include "PBug.h"
#endif

namespace {

#if MIVOKA_DIAGNOSTIC
// The generated visual code's file; its functions carry display names.
const char* const kVisualFile = "VisualCodeGenerator";
#endif

// Records a compile error (diagnostic build, when there is a list); false.
bool Raise(SArray<PBug*>* errors, int code, const char* file, uint32_t position, const char* name)
{
#if MIVOKA_DIAGNOSTIC
    // A null name goes on as an empty string, so callers pass nullptr when there is no name to
    // report.
    return PBug::RaiseCompileError(errors, code, file, position, name ? name : "");
#else
    return false;
#endif
}

#if MIVOKA_DIAGNOSTIC
// The file name without folder and extension.
SString BaseFileName(const char* path)
{
    SString name(path ? path : "");
    int slash = name.ReverseFindOneOf("\\/");
    if (slash >= 0)
        name = name.Mid(slash + 1);
    // The dot is looked for after the folder is gone, so a dot in a folder name does no harm:
    // "a.b/Main" gives "Main", where the other order would give "a".
    int dot = name.ReverseFind('.');
    if (dot >= 0)
        name = name.Left(dot);
    return name;
}
#endif

// Every whole-word occurrence of name outside double quotes becomes text.
// FindVariable checks only the byte after a hit, so the byte before is
// checked here: a constant SIZE must not rewrite MAXSIZE.
void ReplaceWord(SString& value, const char* name, const SString& text)
{
    const int nameLength = charclass::TextLength(name);
    if (nameLength <= 0)
        return;
    int start = 0;
    for (;;)
    {
        int found = value.FindVariable(name, start);
        if (found < 0)
            return;
        if (found > 0 && IsIdentifierChar(value.GetAt(found - 1)))
        {
            // The search moves on by one byte, not by the whole name. With SIZE in "MAXSIZE" the
            // hit is at 3, the byte before it is X, and the next search starts at 4.
            start = found + 1;
            continue;
        }
        value.ReplaceRange(found, nameLength, text.GetBuffer() ? text.GetBuffer() : "");
        // Scanning goes on behind the inserted text, so a text that contains the name itself is
        // not replaced again and the loop ends.
        start = found + text.GetLength();
    }
}

// Puts the class's constants into the value one after another. Text inserted for one constant is
// scanned again for the constants after it in the list. A null class leaves the value as it is.
void ReplaceConstants(SString& value, const PObjectDefinition* cls)
{
    if (!cls)
        return;
    for (int i = 0; i < cls->GetConstantCount(); ++i)
    {
        const SValue* constant = cls->GetConstant(i);
        SString text = constant->GetString();
        // The quotes make the text a string literal for the calculation and keep later
        // replacements from touching the words in it.
        if (constant->IsString())
            text = SString("\"") + text + "\"";
        ReplaceWord(value, constant->GetName().GetBuffer(), text);
    }
}

// Cuts a final word "hidden" that follows a blank or a closing quote.
bool CutHidden(SString& value)
{
    const int length = value.GetLength();
    // Seven is the six letters plus the byte before them, so a value that is just "hidden" stays a
    // value. From "5 hidden", length 8, the byte at 1 is a blank and "5" is left.
    if (length < 7 || strcmp(value.GetBuffer() + length - 6, "hidden") != 0)
        return false;
    char before = value.GetAt(length - 7);
    if (before != ' ' && before != '\t' && before != '"')
        return false;
    value = value.Left(length - 6);
    value.TrimRight();
    return true;
}

}  // namespace

// ------------------------------------------------------------ declarations

namespace {

// What the compile functions for a single line share. CompileDeclarations fills it once and
// changes only Position from line to line; the pointers are borrowed.
struct DeclarationContext
{
    PApp* App;
    PObjectDefinition* Class;
    int Member;              // -1 for a class's member lines
    const char* File;
    uint32_t Position;
    SArray<PBug*>* Errors;

    bool Fail(int code, const char* name) const { return Raise(Errors, code, File, Position, name); }
};

// Takes the value as raw text behind the name, puts known constants into it, calculates it and
// stores the result together with the text as written. Constants are resolved here, so one can use
// only those already defined when its line is reached.
bool CompileConstant(const DeclarationContext& c, const SString& line, const SStringParser& tokens)
{
    if (tokens.GetCount() < 3)
        return c.Fail(2000, nullptr);
    const SString name = tokens.Get(1);
    // The name is looked for after the word "constant", so that a name such
    // as "on" does not match inside that word.
    const int after = line.Find("constant") + 8;
    // For "constant on 5" the search starts at 8 and finds the name at 9; from 0 it would hit the
    // "on" at 1. The value is then the text from 11, trimmed to "5".
    const int at = line.Find(name.GetBuffer(), after);
    SString value = line.Mid(at + name.GetLength());
    value.Trim();
    const bool hidden = CutHidden(value);
    // Kept before constants are replaced, so the stored source still shows their names while the
    // stored value is the calculated one.
    const SString source = value;

    if (!c.App->IsFreeName(name.GetBuffer()) || strncmp(name.GetBuffer(), "ID_", 3) == 0)
        return c.Fail(2020, name.GetBuffer());

    // The order sets precedence: a name defined in the class is already replaced when the global
    // and application constants are tried, so the class's own constant wins.
    ReplaceConstants(value, c.Class);
    ReplaceConstants(value, c.App->GetGlobalDefinition());
    ReplaceConstants(value, c.App->GetApplicationDefinition());

    SString result = CalculateExpression(value.GetBuffer());
    if (result.IsEmpty())
        return c.Fail(2022, name.GetBuffer());

    // The form of the result picks the type: quoted text, then float, then decimal integer, then
    // "0x" number. It stays false when none fits or the class refuses the constant, and both end
    // in error 2023.
    bool added = false;
    const char* n = name.GetBuffer();
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    if (result.GetLength() >= 2 && result.GetAt(0) == '"' && result.GetAt(result.GetLength() - 1) == '"')
    {
        SString text = result.Mid(1, result.GetLength() - 2);
        text.FromHexString('%');
        added = c.Class->AddStringConstant(n, text.GetBuffer() ? text.GetBuffer() : "", false,
                                           source.GetBuffer(), hidden);
    }
    else if (result.IsFloatNumber())
        added = c.Class->AddFloatConstant(n, result.ToFloat(), false, source.GetBuffer(), hidden);
    else if (result.IsIntNumber())
        added = c.Class->AddConstant(n, result.ToInt64(), false, source.GetBuffer(), hidden);
    else if (result.IsHexNumber("0x"))
        added = c.Class->AddConstant(n, static_cast<int64_t>(result.GetHexValue()), false,
                                     source.GetBuffer(), hidden);
    if (!added)
        return c.Fail(2023, n);
    return true;
}

// Handles "Type name" with the optional words "hidden" and "new" in either order. The variable
// goes to the class for member lines and to the function's row for locals; the line is marked only
// on success.
bool CompileVariable(const DeclarationContext& c, SString& line, const SStringParser& tokens,
                     PObjectDefinition* type)
{
    const int count = tokens.GetCount();
    if (count == 1)
        return c.Fail(2060, nullptr);
    bool hidden = false;
    bool created = false;
    for (int i = 2; i < count; ++i)
    {
        const SString word = tokens.Get(i);
        if (word == "hidden")
            hidden = true;
        else if (word == "new")
            created = true;
    }
    // Catches unknown and repeated words without a list of them. "T a hidden new" has 4 words and
    // 2+1+1 expected; "T a hidden hidden" has 4 but only 3 expected, so it fails.
    if (count != 2 + (hidden ? 1 : 0) + (created ? 1 : 0))
        return c.Fail(2000, nullptr);

    // Basic values count as created even without "new". The creatable and pointer tests apply just
    // to this case, so a class that can't be created may still be declared without "new".
    const bool autoCreate = created || type->IsBasicValue();
    const char* typeName = type->GetName().GetBuffer();
    if (autoCreate && (!type->IsCreatable() || type->IsPointer()))
        return c.Fail(2042, typeName);
    if (type->IsGlobal() || type->IsVoid())
        return c.Fail(2044, typeName);

    const SString name = tokens.Get(1);
    if (!c.App->IsFreeName(name.GetBuffer()))
        return c.Fail(2060, name.GetBuffer());
    // A local needs its function's row, so the function header must be defined before its locals.
    // The next check must stay: a failed lookup also gives a negative row, which below means a
    // member variable.
    const int row = c.Member < 0 ? -1 : c.Class->FindRowByMemberIndex(c.Member);
    if (c.Member >= 0 && row < 0)
        return c.Fail(2000, nullptr);
    const bool taken = row < 0 ? c.Class->FindVariable(name.GetBuffer(), -1) != nullptr
                               : c.Class->FindLocal(row, name.GetBuffer(), true, true) != nullptr;
    if (taken)
        return c.Fail(2061, name.GetBuffer());

    // The slot belongs to this function until the class accepts it; after a refused add it is
    // deleted here.
    PObjectInfo* slot = new PObjectInfo;
    slot->SetDefinition(type);
    slot->SetName(name.GetBuffer());
    slot->SetKind(row < 0 ? SLOT_MEMBER : SLOT_LOCAL);
    slot->SetHidden(hidden);
    slot->SetAutoCreate(autoCreate);
    // The two flags are opposites, so a basic value, which is auto-created, is marked as not
    // assignable too.
    slot->SetAssignable(!autoCreate);
    const bool added = row < 0 ? c.Class->AddVariable(slot) : c.Class->AddLocal(row, slot);
    if (!added)
    {
        // A constant of that name exists: the name is already used.
        delete slot;
        return c.Fail(2061, name.GetBuffer());
    }
    // Set after the add, so a rejected declaration does not switch Direct3D on for the program.
    if (type->GetCategory() == CATEGORY_DIRECT3D)
        c.App->SetUsesDirect3D(true);
    // Marks the line as a finished declaration. Constants, failed lines and ordinary statements do
    // not get the mark.
    line.SetData(1);
    return true;
}

#if MIVOKA_DIAGNOSTIC
// "@" lines of the generated visual code's class: an eight-character key
// after the "@" and, from the eleventh character on, the object's name.
void RecordVisualMarker(const DeclarationContext& c, const SString& line)
{
    if (c.Member != -1 || BaseFileName(c.File) != kVisualFile)
        return;
    // In "@12345678 Button1 x" the key is at 1 to 8, the byte at 9 is skipped, and the name is cut
    // at the next blank to "Button1". CompileMember later looks the name up by this key.
    SString key = line.Mid(1, 8);
    SString word = line.Mid(10);
    word.TrimLeft();
    const int blank = word.FindOneOf(" \t");
    if (blank >= 0)
        word = word.Left(blank);
    c.Class->AddDeclaredName(key.GetBuffer(), word.GetBuffer() ? word.GetBuffer() : "");
}
#endif

}  // namespace

// Compiles the lines in order, since later ones can use earlier constants. A diagnostic build goes
// on after an error to report further ones and returns true for a non-null class, so failures show
// in the error list, not in the result. Other builds stop at the first failure and return false.
bool PApp::CompileDeclarations(SStringArray& lines, const SArray<uint32_t>* positions,
                               PObjectDefinition* cls, int member, const char* file,
                               SArray<PBug*>* errors)
{
    if (!cls)
        return false;
    DeclarationContext c = {this, cls, member, file ? file : "", 0, errors};
    bool ok = true;
    for (int i = 0; i < lines.GetCount(); ++i)
    {
        // The base class getter gives the stored string itself, so the mark that CompileVariable
        // sets stays on the caller's line.
        SString& line = *lines.SArray<SString*>::Get(i);
        // Positions may be missing or fewer than the lines; such a line is reported at 0.
        c.Position = positions && i < positions->GetCount() ? positions->Get(i) : 0;
        if (line.GetAt(0) == '@')
        {
#if MIVOKA_DIAGNOSTIC
            RecordVisualMarker(c, line);
#endif
            continue;
        }
        SStringParser parser(line.GetBuffer());
        int count = parser.Parse(" \t", SPL_QUOTE, '"');
        // The first word decides: "constant", a known type, or something else. Something else is
        // error 2041 among member lines, but in a function it may be a statement, so the line
        // passes unmarked and without error.
        bool lineOk = true;
        if (count <= 0)
            lineOk = c.Fail(2000, nullptr);
        else if (parser.Get(0) == "constant")
        {
            if (member != -1)
                lineOk = c.Fail(2021, count > 1 ? parser.Get(1).GetBuffer() : "");
            else
                lineOk = CompileConstant(c, line, parser);
        }
        else if (PObjectDefinition* type = FindDefinitionByName(parser.Get(0).GetBuffer()))
            lineOk = CompileVariable(c, line, parser, type);
        else if (member == -1)
            lineOk = c.Fail(2041, parser.Get(0).GetBuffer());
        if (!lineOk)
        {
            ok = false;
            if (!MIVOKA_DIAGNOSTIC)
                return false;
        }
    }
    return MIVOKA_DIAGNOSTIC ? true : ok;
}

// -------------------------------------------------------------- function rows

namespace {

// The constant that a default "&NAME" or "&Class.NAME" names, null when none.
SValue* DefaultConstant(PApp* app, PObjectDefinition* cls, const SString& reference)
{
    SString name = reference.Mid(1);
    // "&Color.RED" is looked up in class Color alone, with no fallback when it has no RED. Without
    // a dot the search goes through the scope of cls.
    const int dot = name.FindChar('.');
    if (dot >= 0)
    {
        PObjectDefinition* named = app->FindDefinitionByName(name.Left(dot).GetBuffer());
        return named ? named->FindConstant(name.Mid(dot + 1).GetBuffer()) : nullptr;
    }
    return PCodeInfo::FindScopeConstant(app, cls, name.GetBuffer());
}

// Converts the text to the parameter's type; types other than the four listed get integer 0. The
// default's source text is carried as the value's name. The caller owns the result.
SValue* MakeDefault(const PObjectDefinition* type, const SString& text, const SString& source)
{
    SValue* value = new SValue;
    switch (type->GetTypeCode())
    {
    case TYPE_FLOAT: value->SetFloat(text.ToFloat()); break;
    case TYPE_INTEGER: value->SetInt(text.ToInt64()); break;
    case TYPE_STRING: value->SetString(text.GetBuffer() ? text.GetBuffer() : ""); break;
    case TYPE_UNISTRING: {
        wchar_t* wide = text.ToWide();
        value->SetUniString(wide ? wide : L"");
        delete[] wide;
        break;
    }
    default: value->SetInt(0); break;
    }
    value->SetName(source.GetBuffer() ? source.GetBuffer() : "");
    return value;
}

// The list also holds nulls, for the return value and for parameters without a default; deleting
// null does nothing.
void DeleteValues(SArray<SValue*>& values)
{
    for (int i = 0; i < values.GetCount(); ++i)
        delete values.Get(i);
    values.RemoveAll();
}

}  // namespace

// Builds parallel lists of names, types and defaults in which entry 0 is the function itself and
// parameter i is entry i + 1. All types and constants are resolved before the class is touched, so
// a failed lookup leaves no half-made row.
bool PApp::DefineFunctionHeader(int memberIndex, PSource::_PFunction* function,
                                PObjectDefinition* cls, SArray<PBug*>* errors)
{
    if (!function || !cls)
        return false;
    const char* file = "";
    uint32_t position = 0;
#if MIVOKA_DIAGNOSTIC
    const SString fileName = function->GetFileName();
    file = fileName.GetBuffer() ? fileName.GetBuffer() : "";
    const SArray<uint32_t>& positions = function->GetLinePositions();
    position = positions.GetCount() > 0
                   ? MakeSourcePosition(SourcePositionLine(positions.Get(0)) - 2,
                                        SourcePositionInstruction(positions.Get(0)))
                   : MakeSourcePosition(-1, 0);
#endif

    PObjectDefinition* returnType = FindDefinitionByName(function->GetReturnType().GetBuffer());
    if (!returnType)
        return Raise(errors, 2086, file, position, function->GetReturnType().GetBuffer());

    SStringArray names;
    names.Add(function->GetName().GetBuffer());
    SArray<ClassTypeCode> types;
    types.Add(returnType->GetTypeCode());
    // These values belong to this function, so each return from here on has to free them first.
    SArray<SValue*> defaults;
    defaults.Add(nullptr);
    for (int i = 0; i < function->GetParamCount(); ++i)
    {
        const SString typeName = function->GetParamType(i);
        PObjectDefinition* type = FindDefinitionByName(typeName.GetBuffer());
        if (!type)
        {
            DeleteValues(defaults);
            return Raise(errors, 2088, file, position, typeName.GetBuffer());
        }
        names.Add(function->GetParamName(i).GetBuffer());
        types.Add(type->GetTypeCode());
        // A null keeps the place of a parameter without default, so the lists stay in step.
        if (!function->HasDefault(i))
        {
            defaults.Add(nullptr);
            continue;
        }
        SString text = function->GetDefaultValue(i);
        const SString source = function->GetDefaultSource(i);
        // The source tells a reference from a literal: a string default written as "&x" in quotes
        // also has text starting with &, but its source starts with a quote, so it stays plain
        // text.
        if (text.GetAt(0) == '&' && source.GetAt(0) != '"')
        {
            SValue* constant = DefaultConstant(this, cls, text);
            if (!constant)
            {
                DeleteValues(defaults);
                return Raise(errors, 2089, file, position, function->GetParamName(i).GetBuffer());
            }
            // Just the constant's text is taken, and MakeDefault converts it to the parameter's
            // type. The constant itself must not enter the list, because the list's values are
            // deleted below.
            text = constant->GetString();
        }
        defaults.Add(MakeDefault(type, text, source));
    }

    PObjectDefinition* caller = nullptr;
    if (function->GetKind() == PSource::_PFunction::KIND_MESSAGE)
    {
        // A message function's name has the form Class.Name; the part before the dot must be a
        // known class.
        const SString callerName = function->GetName().LeftPart('.');
        caller = FindDefinitionByName(callerName.GetBuffer());
        if (!caller)
        {
            DeleteValues(defaults);
            return Raise(errors, 2090, file, position, callerName.GetBuffer());
        }
    }

    const bool added = cls->AddUserFunction(function->GetKind(), memberIndex, names, types, nullptr,
                                            &defaults, function->IsHidden());
    // Freed whether or not the add worked, so the new row must not hold on to these values.
    DeleteValues(defaults);
    if (!added)
        return Raise(errors, 2000, file, position, nullptr);
    // The new row is taken to be the last one, so nothing may add another function between the add
    // and this line.
    const int row = cls->GetFunctionCount() - 1;
    cls->SetHidden(row, function->IsHidden());
    if (caller)
        cls->SetCallerClass(row, caller);
    return true;
}

// ---------------------------------------------------------- function bodies

bool PApp::CompileMember(PSource::_PFunction* function, PObjectDefinition* cls, int row,
                         SArray<PBug*>* errors)
{
    if (!function || !cls)
        return false;
    // Owned here until SetCode hands it to the class. The row must be the one already defined for
    // this function.
    PCodeInfo* code = new PCodeInfo(cls, row);
    SString objectName;
    SString displayName;
    // Outside a diagnostic build the positions and breakpoints stay null and the three names stay
    // empty.
    const SArray<uint32_t>* positions = nullptr;
    const SArray<bool>* breakpoints = nullptr;
    SString file;
#if MIVOKA_DIAGNOSTIC
    file = function->GetFileName();
    positions = &function->GetLinePositions();
    breakpoints = &function->GetBreakpoints();
    const int kind = function->GetKind();
    const SString name = function->GetName();
    if ((kind == PSource::_PFunction::KIND_FUNCTION || kind == PSource::_PFunction::KIND_EVENT) &&
        BaseFileName(file.GetBuffer()) == kVisualFile)
    {
        // Splits names made of an underscore, an eight-character key and a rest. "_12345678Click"
        // has key "12345678", variable "_12345678" and display name "Click". A second underscore
        // rules the form out, and the whole name is displayed.
        if (name.GetAt(0) == '_' && name.GetAt(1) != '_')
        {
            SString key = name.Mid(1, 8);
            SString marker = cls->GetDeclaredText(key.GetBuffer());
            // Both the member variable and the recorded "@" name are needed, so the declarations
            // must be compiled before the bodies. If one is missing, both names stay empty.
            if (cls->FindVariable(name.Left(9).GetBuffer(), -1) && !marker.IsEmpty())
            {
                objectName = marker;
                displayName = name.Mid(9);
            }
        }
        else
            displayName = name;
    }
#endif
    const bool ok = code->CompileFunction(function->GetLines(), positions, breakpoints,
                                          file.GetBuffer(), cls->GetName().GetBuffer(),
                                          objectName.GetBuffer(), displayName.GetBuffer(), errors);
    if (!ok)
    {
        // The row is given no code after a failure, because SetCode is reached only with a fully
        // compiled body.
        delete code;
        return false;
    }
    cls->SetCode(row, code);
    return true;
}
