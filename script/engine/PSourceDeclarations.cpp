/*
 * Turns parsed source blocks into class and function declarations. In the diagnostic build,
 * BuildDeclarations sorts the blocks, parses each header and hands the block to BuildObject or
 * BuildMember, which check it and attach the result to the program's object list. Members find
 * their class by name in that list, so classes must be built before the members. Most refusals
 * record an error and skip only the one block. The small containers at the top serve both builds.
 */
#include "PSource.h"

#if MIVOKA_DIAGNOSTIC
#include "DeclarationHeader.h"
#include "PBug.h"
#include "SourcePosition.h"
#endif

PSource::_PFunction::_PFunction(int kind, const char* name, const char* returnType, bool hidden)
    : m_kind(kind), m_name(name ? name : ""), m_hidden(hidden),
      m_returnType(returnType ? returnType : "")
{
}

void PSource::_PFunction::AddParam(const char* type, const char* name, bool hasDefault,
                                   const char* defaultSource, const char* defaultValue)
{
    // Each call appends one entry to all five lists, defaults or not, so an index i reads the same
    // parameter in each of them.
    m_paramTypes.Insert(type, -1, 1);
    m_paramNames.Insert(name, -1, 1);
    m_hasDefault.Add(hasDefault);
    m_defaultSources.Insert(defaultSource, -1, 1);
    m_defaultValues.Insert(defaultValue, -1, 1);
}

void PSource::_PFunction::AddLine(const char* text, int line, int instruction, bool breakpoint)
{
    m_lines.Insert(text, -1, 1);
#if MIVOKA_DIAGNOSTIC
    // Position and breakpoint lists grow together with m_lines; index i must mean the same line in
    // all three.
    m_linePositions.Add(MakeSourcePosition(line, instruction));
    m_breakpoints.Add(breakpoint);
#endif
}

PSource::_PObject::_PObject(const char* name, const char* baseName)
    : m_name(name ? name : ""), m_baseName(baseName ? baseName : "")
{
}

PSource::_PObject::~_PObject()
{
    // Functions handed over through AddFunction are owned here and die with the class.
    for (int i = 0; i < m_functions.GetCount(); ++i)
        delete m_functions.Get(i);
    m_functions.RemoveAll();
}

void PSource::_PObject::AddMemberLine(const char* text, int line, int instruction)
{
    m_memberLines.Insert(text, -1, 1);
#if MIVOKA_DIAGNOSTIC
    m_linePositions.Add(MakeSourcePosition(line, instruction));
#endif
}

void PSource::_PObject::AddFunction(_PFunction* function)
{
    // Null is ignored, so FindFunction can use every stored pointer unchecked. Duplicate names are
    // not looked for here; CheckMember does that beforehand.
    if (function)
        m_functions.Add(function);
}

PSource::_PFunction* PSource::_PObject::FindFunction(const char* name) const
{
    for (int i = 0; i < m_functions.GetCount(); ++i)
    {
        _PFunction* function = m_functions.Get(i);
        if (function->HasName(name))
            return function;
    }
    return nullptr;
}

#if MIVOKA_DIAGNOSTIC

void PSource::_PFunction::SetPlace(const char* file, int startLine)
{
    m_file = file ? file : "";
    m_startLine = startLine;
}

void PSource::_PObject::SetPlace(const char* file, int startLine)
{
    m_file = file ? file : "";
    m_startLine = startLine;
}

namespace {

// Functions whose bodies the visual programming tool writes itself: of
// these only its own "//#" comments are taken from the source.
const char* const kVisualGeneratedFunctions[] = {
    "Constructor", "Destructor", "NewClass", "DeleteClass", "GetDialog",
};

bool IsVisualGenerated(const SString& name)
{
    for (const char* generated : kVisualGeneratedFunctions)
    {
        if (name == generated)
            return true;
    }
    return false;
}

bool RaiseAtItem(SArray<PBug*>* errors, int code, const PSource::_PItem& item, const char* name)
{
    // The position carries instruction 0 because the error concerns the block as a whole, not one
    // statement in it.
    return PBug::RaiseCompileError(errors, code, item.File.GetBuffer(),
                                   MakeSourcePosition(item.StartLine, 0), name);
}

bool AreIdentifiersAroundPoint(const SString& name)
{
    // Splits at the first point only: "Window.Close" is checked as "Window" and "Close", while
    // "a.b.c" leaves "b.c" as the second part. A name without a point fails.
    const int dot = name.FindChar('.', 0, -1);
    return dot >= 0 && name.Left(dot).IsVariableName() && name.Mid(dot + 1, -1).IsVariableName();
}

}  // namespace

bool PSource::IsFreeName(const SString& name) const
{
    return name.IsVariableName() && !m_language.IsKeyword(name.GetBuffer());
}

// Objects first, then functions, events and messages, each kind in loading
// order, so that classes exist before members are attached to them.
void PSource::SortItemsByKind()
{
    // Every pointer enters this list exactly once, so writing it back over m_items loses and
    // doubles nothing. Kinds 2, 1, 4, 1 come out as 1, 1, 2, 4, the two objects in their former
    // order.
    SArray<_PItem*> sorted;
    for (int kind = 1; kind <= 4; ++kind)
    {
        for (int i = 0; i < m_items.GetCount(); ++i)
        {
            if (m_items.Get(i)->Kind == kind)
                sorted.Add(m_items.Get(i));
        }
    }
    // Items of an unexpected kind keep their place at the end.
    for (int i = 0; i < m_items.GetCount(); ++i)
    {
        const int kind = m_items.Get(i)->Kind;
        if (kind < 1 || kind > 4)
            sorted.Add(m_items.Get(i));
    }
    for (int i = 0; i < sorted.GetCount(); ++i)
        m_items.Set(i, sorted.Get(i));
}

// A true result does not mean the sources were free of errors: skipped blocks show only in the
// error list.
bool PSource::BuildDeclarations(SArray<PBug*>* errors, bool visual)
{
    SortItemsByKind();
    DeclarationHeader header;
    for (int i = 0; i < m_items.GetCount(); ++i)
    {
        const _PItem& item = *m_items.Get(i);
        if (!ParseDeclaration(item.Header.GetBuffer(), header))
        {
            RaiseAtItem(errors, 2000, item, nullptr);
            continue;
        }
        // The branch follows the parsed header while the sort went by the item's Kind; the two
        // must agree for classes to come first.
        if (header.BlockKind == BLOCK_OBJECT)
            BuildObject(item, header, errors);
        else if (!BuildMember(item, header, visual, errors))
            return false;
    }
    return true;
}

void PSource::BuildObject(const _PItem& item, const DeclarationHeader& header,
                          SArray<PBug*>* errors)
{
    const SString& name = header.ObjectName;
    // The first class of a name wins; a later block with the same name is refused and its member
    // lines are dropped.
    if (!IsFreeName(name) || FindObject(name.GetBuffer()))
    {
        RaiseAtItem(errors, 2040, item, name.GetBuffer());
        return;
    }
    const SString& base = header.SecondName;
    // An empty base is accepted. Whether the base is declared is not checked here, so it may come
    // from a later block.
    if (base.GetLength() > 0 &&
        (!IsFreeName(base) || base == "Application" || base == "PokApplication"))
    {
        RaiseAtItem(errors, 2040, item, base.GetBuffer());
        return;
    }
    _PObject* object = new _PObject(name.GetBuffer(), base.GetBuffer());
    object->SetPlace(item.File.GetBuffer(), item.StartLine);
    AddObject(object);
    for (int i = 0; i < item.Lines.GetCount(); ++i)
    {
        object->AddMemberLine(item.Lines.Get(i).GetBuffer(), item.LineNumbers.Get(i),
                              item.Instructions.Get(i));
    }
}

// The error that refuses a member whose header parsed, 0 when it may be
// added; word receives the name the error names.
int PSource::CheckMember(const DeclarationHeader& header, SString& word) const
{
    word = header.ObjectName;
    // A name that is not free skips the lookup and ends in the same error as an undeclared class.
    const _PObject* object = IsFreeName(word) ? FindObject(word.GetBuffer()) : nullptr;
    if (!object)
        return 2040;
    const SString& name = header.FunctionName;
    if (header.MemberKind == MEMBER_MESSAGE && !IsFreeName(header.SecondName))
    {
        word = header.SecondName;
        return 2040;
    }
    word = name;
    // A message needs the two-part form with a point. Other members need a plain name, which is
    // not compared with the language's keywords.
    const bool validName = header.MemberKind == MEMBER_MESSAGE ? AreIdentifiersAroundPoint(name)
                                                               : name.IsVariableName();
    if (!validName)
        return 2080;
    // Functions, events and messages of a class share one set of names, so an event cannot reuse a
    // function's name.
    if (object->FindFunction(name.GetBuffer()))
        return 2081;
    return 0;
}

// False only when the whole build must stop (a parameter named twice).
bool PSource::BuildMember(const _PItem& item, const DeclarationHeader& header, bool visual,
                          SArray<PBug*>* errors)
{
    SString word;
    const int refusal = CheckMember(header, word);
    if (refusal != 0)
    {
        RaiseAtItem(errors, refusal, item, word.GetBuffer());
        // The error is recorded, and true lets the build go on to the next block.
        return true;
    }
    _PObject* object = FindObject(header.ObjectName.GetBuffer());
    const SString& name = header.FunctionName;

    // The header's member kind is stored unconverted, so the MEMBER_ values have to match the
    // KIND_ values of _PFunction.
    _PFunction* function = new _PFunction(header.MemberKind, name.GetBuffer(),
                                          header.ReturnType.GetBuffer(), header.Hidden);
    function->SetPlace(item.File.GetBuffer(), item.StartLine);
    const int paramCount = header.ParamNames.GetCount();
    for (int i = 0; i < paramCount; ++i)
    {
        const SString paramName = header.ParamNames.Get(i);
        // Looks only at later parameters, which is enough to meet each pair once: for (a, b, a)
        // the first "a" finds the one at index 2. The function is not yet attached to its class,
        // so it must be deleted here.
        if (header.ParamNames.Find(paramName.GetBuffer(), i + 1, -1) >= 0)
        {
            delete function;
            return RaiseAtItem(errors, 2100, item, paramName.GetBuffer());
        }
        function->AddParam(header.ParamTypes.Get(i).GetBuffer(), paramName.GetBuffer(),
                           header.HasDefault.Get(i), header.DefaultSources.Get(i).GetBuffer(),
                           header.DefaultValues.Get(i).GetBuffer());
    }
    // From here the class owns the function; the lines are added through the pointer kept.
    object->AddFunction(function);

    const bool onlyVisualComments = visual && IsVisualGenerated(name);
    for (int i = 0; i < item.Lines.GetCount(); ++i)
    {
        const SString line = item.Lines.Get(i);
        // A body comment is stored as "@" plus its text, so "//# x" arrives as "@# x" and is kept.
        // The function stays declared even if no line passes.
        if (onlyVisualComments && !(line.GetAt(0) == '@' && line.GetAt(1) == '#'))
            continue;
        function->AddLine(line.GetBuffer(), item.LineNumbers.Get(i), item.Instructions.Get(i),
                          item.Breakpoints.Get(i));
    }
    return true;
}

#endif
