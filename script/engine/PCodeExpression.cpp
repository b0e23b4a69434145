// The expression compiler: turns a line's tokens into items in reverse-Polish
// order with an operator stack, and resolves every name at compile time
// against the class being compiled, its bases, "Global", Application and the
// class registry.
#include <cstring>

#include "NameRules.h"
#include "PApp.h"
#include "PCodeInfo.h"
#include "PCodeOps.h"
#include "PCompileError.h"
#include "PLanguage.h"
#include "PObjectDefinition.h"
#include "PObjectInfo.h"

namespace {

// Returns the stored string itself and not a copy, so writing to that token later changes what the
// reference shows. The index must be in range.
const SString& TokenAt(const SStringArray& tokens, int index)
{
    return *tokens.SArray<SString*>::Get(index);
}

// An index outside the list gives false, so callers can look ahead of the last token without
// testing the count first.
bool TokenIs(const SStringArray& tokens, int index, const char* text)
{
    return index >= 0 && index < tokens.GetCount() && TokenAt(tokens, index) == text;
}

// Integer 11, Float 13, String 15, UniString 17; 0 for other classes.
int ValueOpcode(const PObjectDefinition* type)
{
    if (!type)
        return 0;
    switch (type->GetTypeCode())
    {
    case TYPE_INTEGER: return OP_INT_VARIABLE;
    case TYPE_FLOAT: return OP_FLOAT_VARIABLE;
    case TYPE_STRING: return OP_STRING_VARIABLE;
    case TYPE_UNISTRING: return OP_UNISTRING_VARIABLE;
    default: return 0;
    }
}

// Passes null on for a missing slot, which ValueOpcode turns into 0; a failed lookup and a class
// without a value opcode therefore take the same path.
const PObjectDefinition* TypeOf(const PObjectInfo* slot)
{
    return slot ? slot->GetDefinition() : nullptr;
}

// The tokens after which a basic-value variable stays an object operand.
bool KeepsObject(const SString& next)
{
    static const char* const kWords[] = {".", "++", "--", "=", "*=", "/=", "%=", "+=", "-="};
    for (const char* word : kWords)
    {
        if (next == word)
            return true;
    }
    return false;
}

// The words of KeepsObject without "." and "=": the updates that CompileName reports with 2300 on
// a variable that is not a basic value.
bool IsArithmeticUpdate(const SString& next)
{
    static const char* const kWords[] = {"++", "--", "*=", "/=", "%=", "+=", "-="};
    for (const char* word : kWords)
    {
        if (next == word)
            return true;
    }
    return false;
}

PCodeInfo::_PData* NewLiteral(const SValue& value)
{
    PCodeInfo::_PData* item = new PCodeInfo::_PData(OP_LITERAL);
    item->Value = value;
    return item;
}

PCodeInfo::_PData* NewIntLiteral(long long value)
{
    PCodeInfo::_PData* item = new PCodeInfo::_PData(OP_LITERAL);
    item->Value.SetInt(value);
    return item;
}

// Turns "a$$b" into "a$b" and "$$$$" into "$$". Looking at p[i + 1] on the last character relies
// on the buffer's terminating zero.
SString WithSingleDollars(const SString& piece)
{
    SString out;
    const char* p = piece.GetBuffer();
    for (int i = 0; i < piece.GetLength(); ++i)
    {
        out += p[i];
        if (p[i] == '$' && p[i + 1] == '$')
            ++i;
    }
    return out;
}

}  // namespace

// May be null, so users test the result before writing to the record.
PCodeInfo::_PCompLine* PCodeInfo::CurrentRecord() const
{
    return m_currentRecord;
}

// Completes the operator on top of the stack. An ordinary one becomes an item behind its operands.
// A short-circuit one already has its item between the operands and only gets its jump: in "a and
// b" the items are a, and, b, and the test at index 1 jumps to 3.
bool PCodeInfo::EmitOperator(_PDataList& items, SArray<_PStackEntry>& stack)
{
    if (stack.GetCount() == 0)
        return false;
    const _PStackEntry top = stack.GetLast();
    if (IsShortCircuitCode(top.Code))
    {
        // The test jumps past its right operand, which is complete now.
        items.Get(top.Item)->Jump = items.GetCount();
        stack.RemoveLast();
        return true;
    }
    const int opcode = OperatorOpcode(top.Code);
    if (opcode == 0)
        return false;
    items.Add(new _PData(opcode));
    stack.RemoveLast();
    return true;
}

// Empties the stack from the top, so the operators stacked last are completed first. It runs
// wherever an operand list is complete: at a comma, a closing parenthesis or the end of the
// tokens.
bool PCodeInfo::EmitAll(_PDataList& items, SArray<_PStackEntry>& stack)
{
    while (stack.GetCount() > 0)
    {
        if (!EmitOperator(items, stack))
            return false;
    }
    return true;
}

// Decides which stacked operators are complete before the new one is stacked. A larger precedence
// number means a looser operator, which stays; an equal one is completed first, so "a - b - c"
// becomes a b - c -.
bool PCodeInfo::CompileOperator(int code, _PDataList& items, SArray<_PStackEntry>& stack,
                                const PCompilePlace& place, const SString& token)
{
    if (code == OPC_MEMBER_ACCESS)
    {
        // The marker goes straight into the items and not onto the stack, because the name that
        // follows finds its receiver by looking at the last two items.
        items.Add(new _PData(OP_MEMBER_ACCESS));
        return true;
    }
    if (IsAssignmentCode(code))
    {
        // The last item is what would be assigned to, and a literal cannot be a target. If
        // RecordAndGoOn returns true, compiling continues as if the target were valid.
        if (items.GetCount() > 0 && items.GetLast()->Opcode == OP_LITERAL &&
            !RecordAndGoOn(place, 2024))
            return false;
        // a = b = c would run the second assignment on the first one's
        // result as if it were a variable reference.
        for (int i = stack.GetCount() - 1; i >= 0; --i)
        {
            const int stacked = stack.Get(i).Code;
            // An assignment to the right of "and" or "or" is a separate operand, so an assignment
            // stacked further down does not count as a chain.
            if (IsShortCircuitCode(stacked))
                break;
            if (IsAssignmentCode(stacked))
                return RaiseCompileError(place, 2000, token.GetBuffer());
        }
    }
    // A unary operator completes nothing that is stacked: a prefix one stands
    // where an operand is due, a postfix one applies to the operand just
    // compiled before any prefix operator does.
    if (!IsUnaryCode(code))
    {
        while (stack.GetCount() > 0)
        {
            const int top = stack.GetLast().Code;
            if (IsShortCircuitCode(top))
            {
                // A chain of one kind jumps to the chain's end; an assignment
                // after "and"/"or" belongs to its right operand.
                if (top == code || IsAssignmentCode(code))
                    break;
            }
            if (OperatorPrecedence(top) > OperatorPrecedence(code))
                break;
            if (!EmitOperator(items, stack))
                return false;
        }
    }
    // Item is the index of a short-circuit test, needed later to set its jump, and stays -1 for
    // other operators. Items up to that index must not be moved or deleted while the entry is
    // stacked.
    _PStackEntry entry = {code, -1};
    if (IsShortCircuitCode(code))
        entry.Item = items.Add(new _PData(OperatorOpcode(code)));
    stack.Add(entry);
    return true;
}

// Compiles from position up to an unmatched ")" or the end of the tokens, and leaves position
// there for the caller to check. argCount returns the number of comma-separated parts: 0 for
// "f()", 2 for "f(a, b)". The stack is local, so operators outside a parenthesis are not completed
// by those inside it.
bool PCodeInfo::CompileExpression(SStringArray& tokens, const SArray<int>& kinds, int& position,
                                  _PDataList& items, int& argCount, const PCompilePlace& place)
{
    SArray<_PStackEntry> stack;
    argCount = 1;
    // Index of the current argument's first item. It shows whether anything was compiled and keeps
    // a name from taking an item of the previous argument as its receiver.
    int argumentStart = items.GetCount();
    const int count = tokens.GetCount();

    // The helpers called below leave position on the last token they used, because the loop itself
    // steps to the next one.
    for (; position < count; ++position)
    {
        const SString& t = TokenAt(tokens, position);
        // The list of kinds may be shorter than the tokens; the rest count as TK_OTHER.
        const int kind = position < kinds.GetCount() ? kinds.Get(position) : TK_OTHER;

        const int code = FindOperatorCode(t.GetBuffer(), kind == TK_SIGN);
        if (code != 0)
        {
            if (!CompileOperator(code, items, stack, place, t))
                return false;
            continue;
        }
        // This is a grouping parenthesis. The one that opens an argument list is consumed by
        // CompileCall.
        if (t == "(")
        {
            if (!CompileGroup(tokens, kinds, position, items, place))
                return false;
            continue;
        }
        if (t == ")")
        {
            if (!EmitAll(items, stack))
                return false;
            if (argCount == 1 && items.GetCount() == argumentStart)
                argCount = 0;
            return true;
        }
        // Stacked operators belong to the argument that ends here and must be written before the
        // next argument's items.
        if (t == ",")
        {
            if (!EmitAll(items, stack))
                return false;
            ++argCount;
            argumentStart = items.GetCount();
            continue;
        }
        if (t == "new")
        {
            if (!CompileNew(tokens, position, items, place))
                return false;
            continue;
        }
        if (t == "true" || t == "false" || t == "null")
        {
            // There is no separate boolean or null literal: true is the integer 1, while false and
            // null are both the integer 0.
            items.Add(NewIntLiteral(t == "true" ? 1 : 0));
            continue;
        }
        if (t.GetLength() >= 2 && t.GetAt(0) == '"' && t.GetAt(t.GetLength() - 1) == '"')
        {
            if (!CompileString(t, position, items))
                return false;
            continue;
        }
        if (t.IsNumber())
        {
            _PData* item = new _PData(OP_LITERAL);
            if (t.IsFloatNumber())
                item->Value.SetFloat(t.ToFloat());
            else
                item->Value.SetInt(t.ToInt64());
            items.Add(item);
            continue;
        }
        if (t.IsVariableName())
        {
            if (!CompileIdentifier(tokens, kinds, position, items, argumentStart, place))
                return false;
            continue;
        }
        return false;
    }

    if (!EmitAll(items, stack))
        return false;
    if (argCount == 1 && items.GetCount() == argumentStart)
        argCount = 0;
    return true;
}

// Starts on "(" and ends on the matching ")". Exactly one expression is accepted, so "()" with a
// count of 0 and "(a, b)" with 2 both fail with 2000.
bool PCodeInfo::CompileGroup(SStringArray& tokens, const SArray<int>& kinds, int& position,
                             _PDataList& items, const PCompilePlace& place)
{
    int groupCount = 0;
    ++position;
    if (!CompileNested(tokens, kinds, position, items, groupCount, place))
        return false;
    if (groupCount != 1)
        return RaiseCompileError(place, 2000);
    return true;
}

// Expects position on the first token after "(" and succeeds only with position on the closing
// ")".
bool PCodeInfo::CompileNested(SStringArray& tokens, const SArray<int>& kinds, int& position,
                              _PDataList& items, int& count, const PCompilePlace& place)
{
    // Groups and argument lists compile recursively: a line nested deeper
    // than any real program is refused before it can exhaust the stack.
    if (m_depth >= kMaxNesting)
        return RaiseCompileError(place, 2000);
    ++m_depth;
    const bool ok = CompileExpression(tokens, kinds, position, items, count, place);
    // Lowered before the result is tested, so a failed expression leaves the nesting count
    // balanced too.
    --m_depth;
    if (!ok)
        return false;
    if (!TokenIs(tokens, position, ")"))
        return RaiseCompileError(place, 2000);
    return true;
}

// Starts on "new" and ends on the class name, which it uses up so that the main loop does not
// compile it as a name.
bool PCodeInfo::CompileNew(const SStringArray& tokens, int& position, _PDataList& items,
                           const PCompilePlace& place)
{
    PApp* app = GetApp();
    const int next = position + 1;
    if (next >= tokens.GetCount())
        return RaiseCompileError(place, 2041, "");
    const SString& name = TokenAt(tokens, next);
    PObjectDefinition* cls = app->FindDefinitionByName(name.GetBuffer());
    if (!cls)
        return RaiseCompileError(place, 2041, name.GetBuffer());
    // Classes that cannot be instantiated by a program. When RecordAndGoOn lets compiling
    // continue, the item below is still written, so later operators find their operand.
    const bool refused = cls->GetOrigin() == ORIGIN_GLOBAL || cls->IsVoid() || cls->IsPointer() ||
                         !cls->IsCreatable() || cls->IsBasicValue();
    if (refused && !RecordAndGoOn(place, 2042, name.GetBuffer()))
        return false;
    _PData* item = new _PData(OP_NEW);
    item->Class = cls;
    items.Add(item);
    // Stored under the index of the class name, not that of "new".
    if (_PCompLine* record = CurrentRecord())
        record->Classes.Set(next, cls);
    position = next;
    return true;
}

// The first match wins, in the order class, Global, Application, so a constant of the class hides
// one of the same name in the other two. A null class or app is skipped.
SValue* PCodeInfo::FindScopeConstant(PApp* app, const PObjectDefinition* cls, const char* name)
{
    const PObjectDefinition* places[] = {cls, app ? app->GetGlobalDefinition() : nullptr,
                                         app ? app->GetApplicationDefinition() : nullptr};
    for (const PObjectDefinition* place : places)
    {
        SValue* constant = place ? place->FindConstant(name) : nullptr;
        if (constant)
            return constant;
    }
    return nullptr;
}

// Copies the constant into value; when none is found, value is left as it was.
bool PCodeInfo::ValueOfConstant(const char* name, SValue& value) const
{
    const SValue* constant = FindScopeConstant(GetApp(), m_class, name);
    if (!constant)
        return false;
    value = *constant;
    return true;
}

// A string literal with "$name" pieces becomes a chain of texts and values
// joined with "+"; "$$" stands for one "$".
bool PCodeInfo::CompileString(const SString& token, int tokenIndex, _PDataList& items)
{
    SString text = token.Mid(1, token.GetLength() - 2);
    // Must run before the scan for "$", because the pointer, the length and the positions below
    // refer to the resulting text.
    text.FromHexString('%');
    const char* p = text.GetBuffer();
    const int length = text.GetLength();
    // Start of the text that has not been written yet. It moves past a "$name" only when the name
    // was resolved.
    int v = 0;
    bool firstPiece = true;

    // Writes the text from v up to end, even if it is empty, so the chain starts with a string.
    // Each later piece is followed by its "+": "x=$a!" becomes "x=", a, +, "!", +.
    auto emitPiece = [&](int end) {
        _PData* item = new _PData(OP_LITERAL);
        item->Value.SetString(WithSingleDollars(text.Mid(v, end - v)).GetBuffer());
        items.Add(item);
        if (!firstPiece)
            items.Add(new _PData(OP_ADD));
        firstPiece = false;
    };

    int i = 0;
    while (i < length)
    {
        if (p[i] != '$')
        {
            ++i;
            continue;
        }
        // Both characters are skipped but stay in the pending text, where WithSingleDollars
        // reduces them to one when the piece is written.
        if (p[i + 1] == '$')
        {
            i += 2;
            continue;
        }
        emitPiece(i);
        // From here on the pending text starts at the "$". If the name is empty or unknown, v
        // stays there and the "$" with its name appears as ordinary text in the next piece.
        v = i;
        int end = i + 1;
        while (end < length && IsIdentifierChar(p[end]))
            ++end;
        const SString name = text.Mid(i + 1, end - i - 1);
        i = end;
        if (name.IsEmpty())
            continue;

        SValue constant;
        // Constants are tried before variables, the same order CompileName uses for a bare name.
        if (ValueOfConstant(name.GetBuffer(), constant))
        {
            items.Add(NewLiteral(constant));
            items.Add(new _PData(OP_ADD));
            v = end;
            continue;
        }
        PObjectDefinition* holder = nullptr;
        PObjectInfo* slot = m_class->FindVariableInherited(&holder, name.GetBuffer(), m_functionIndex);
        // Gives 0 both for an unknown name and for a variable whose class is not a basic value; in
        // either case the "$name" remains text.
        int opcode = ValueOpcode(TypeOf(slot));
        if (opcode == 0)
            continue;
        if (opcode == OP_STRING_VARIABLE)
            opcode = OP_STRING_INTERPOLATED;
        _PData* item = new _PData(opcode);
        item->Class = holder;
        item->Member = slot;
        item->BasePart = holder != m_class ? holder : nullptr;
        items.Add(item);
        items.Add(new _PData(OP_ADD));
        v = end;
        if (_PCompLine* record = CurrentRecord())
        {
            // Names and Variables grow together, so equal indexes belong together. Constants are
            // not noted here, since their value is already in the items.
            _PCompLineVar* vars = record->GetInterpolation(tokenIndex);
            if (vars)
            {
                vars->Names.Add((SString("$") + name).GetBuffer());
                vars->Variables.Add(slot);
            }
        }
    }
    // Writes the text after the last name. The firstPiece test makes a literal without any
    // characters still produce one item, which its operator or argument needs.
    if (firstPiece || v < length)
        emitPiece(length);
    return true;
}

// True if a "." was just compiled within the current argument. Items before argumentStart belong
// to earlier arguments and must not serve as a receiver.
bool PCodeInfo::IsMarkerBefore(const _PDataList& items, int argumentStart) const
{
    return items.GetCount() > argumentStart && items.GetLast()->Opcode == OP_MEMBER_ACCESS;
}

// A following "(" makes the name a call, which moves position to its ")". A plain name uses one
// token, so CompileName gets position by value.
bool PCodeInfo::CompileIdentifier(SStringArray& tokens, const SArray<int>& kinds, int& position,
                                  _PDataList& items, int argumentStart, const PCompilePlace& place)
{
    if (TokenIs(tokens, position + 1, "("))
        return CompileCall(tokens, kinds, position, items, argumentStart, place);
    return CompileName(tokens, position, items, argumentStart, place);
}

// The class in which a name after "." is looked up, from the receiver item.
// The receiver of a member access is always a name (the lexer admits "."
// only after one), but a constant's literal has no variable row to take a
// class from: such a line is refused instead of guessed at.
static PObjectDefinition* ReceiverClass(PCodeInfo::_PData* receiver, PObjectDefinition* self,
                                        PObjectDefinition* caller, PApp* app)
{
    // For variables and members the declared class decides, whatever object they hold at run time.
    // The result can be null, which both callers must refuse.
    switch (receiver->Opcode)
    {
    case OP_THIS: return self;
    case OP_CALLER: return caller;
    case OP_APPLICATION: return app->GetApplicationDefinition();
    case OP_CLASS:
    case OP_GLOBAL: return receiver->Class;
    default: return receiver->Member ? receiver->Member->GetDefinition() : nullptr;
    }
}

// Writes the receiver first, then the given arguments, the missing defaults and finally the call
// item. Position ends on the call's ")". holder is the class that declares the function, searched
// the one where the lookup began; the two differ for an inherited function.
bool PCodeInfo::CompileCall(SStringArray& tokens, const SArray<int>& kinds, int& position,
                            _PDataList& items, int argumentStart, const PCompilePlace& place)
{
    PApp* app = GetApp();
    const int nameIndex = position;
    const SString name = TokenAt(tokens, nameIndex);
    PObjectDefinition* holder = nullptr;
    PObjectDefinition* searched = nullptr;
    bool isVirtual = true;
    int row = -1;

    if (IsMarkerBefore(items, argumentStart) && items.GetCount() >= 2)
    {
        // The last item is the marker, so the receiver is the one before it.
        _PData* receiver = items.Get(items.GetCount() - 2);
        PObjectDefinition* caller = m_class->GetCallerClass(m_functionIndex);
        if (receiver->Opcode == OP_CALLER && !caller)
            return RaiseCompileError(place, 2160);
        searched = ReceiverClass(receiver, m_class, caller, app);
        if (!searched)
            return RaiseCompileError(place, 2000, name.GetBuffer());
        // A class name before the "." has two uses. Global becomes the receiver of its own
        // functions; the class itself or one of its bases selects that class's function directly,
        // without virtual dispatch. Other classes are refused with 2043.
        if (receiver->Opcode == OP_CLASS)
        {
            if (searched->IsGlobal())
                receiver->Opcode = OP_GLOBAL;
            else if (!m_class->IsSameOrBase(searched))
                return RaiseCompileError(place, 2043, searched->GetName().GetBuffer());
            else
                isVirtual = false;
        }
        row = searched->FindInheritedFunction(&holder, name.GetBuffer(), 0);
        if (row < 0)
            return RaiseCompileError(place, 2082, name.GetBuffer());
        // Through a receiver only ROW_FUNCTION rows can be called. The unqualified call below also
        // accepts other kinds from the class or its bases, but calls them without virtual
        // dispatch.
        if (holder->GetFunctionKind(row) != ROW_FUNCTION)
            return RaiseCompileError(place, 2083, name.GetBuffer());
    }
    else
    {
        searched = m_class;
        row = m_class->FindInheritedFunction(&holder, name.GetBuffer(), 0);
        if (row >= 0)
        {
            // An unqualified call to a function of the class gets "this" as its receiver, placed
            // ahead of the arguments.
            items.Add(new _PData(OP_THIS));
            if (holder->GetFunctionKind(row) != ROW_FUNCTION)
                isVirtual = false;
        }
        else
        {
            PObjectDefinition* global = app->GetGlobalDefinition();
            // Global is tried only after the class and its bases, so a function of theirs hides a
            // global one with the same name.
            row = global ? global->FindFunction(name.GetBuffer()) : -1;
            if (row < 0)
                return RaiseCompileError(place, 2082, name.GetBuffer());
            // Reached only when the class has no GetID of its own. If the call cannot be replaced,
            // CompileGetId has changed nothing and the normal call is compiled.
            if (name == "GetID" && app->IsBuild() && CompileGetId(tokens, position, items))
                return true;
            items.Add(new _PData(OP_GLOBAL));
            if (global->GetFunctionKind(row) != ROW_FUNCTION)
                return RaiseCompileError(place, 2083, name.GetBuffer());
            holder = global;
            searched = global;
        }
    }

    if (_PCompLine* record = CurrentRecord())
    {
        record->Classes.Set(nameIndex, holder);
        record->Functions.Set(nameIndex, row);
    }

    int given = 0;
    // Skips the name and "(", which puts position on the first token of the argument list.
    position = nameIndex + 2;
    if (!CompileNested(tokens, kinds, position, items, given, place))
        return false;

    // With three parameters of which one has a default, four arguments give 2102 and one gives
    // 2103, while two are completed with the default.
    const int paramCount = holder->GetParamCount(row);
    if (given > paramCount)
        return RaiseCompileError(place, 2102, name.GetBuffer());
    // The defaults must follow the compiled arguments and precede the call item, so that they fill
    // the last parameters.
    if (given < paramCount - holder->GetDefaultCount(row) || !AddDefaults(row, holder, given, items))
        return RaiseCompileError(place, 2103, name.GetBuffer());
    if (name == "Constructor")
        return RaiseCompileError(place, 2084, name.GetBuffer());
    if (name == "Destructor")
        return RaiseCompileError(place, 2085, name.GetBuffer());
    NoteCallMaxima(holder, row);

    _PData* call = new _PData(OP_CALL);
    call->FunctionIndex = row;
    call->MemberId = static_cast<uint16_t>(holder->GetMemberIndex(row));
    call->MemberKind = holder->GetFunctionKind(row);
    // The full number of parameters and not the number written in the source, because the defaults
    // are now among the items.
    call->ParamCount = paramCount;
    PObjectInfo* result = holder->GetReturnInfo(row);
    call->ReturnType = result ? static_cast<int>(result->GetTypeCode()) : 0;
    call->Virtual = isVirtual;
    // Set only for an inherited function; null means the searched class declares it itself.
    call->BasePart = holder != searched ? holder : nullptr;
    // The class the call names, for the record of a call on a deleted object.
    call->Class = searched;
    items.Add(call);
    return true;
}

// Appends one literal for each parameter from given onwards. On failure some may already have been
// added, so the caller must give up the expression.
bool PCodeInfo::AddDefaults(int row, PObjectDefinition* callee, int given, _PDataList& items)
{
    const int paramCount = callee->GetParamCount(row);
    for (int i = given; i < paramCount; ++i)
    {
        PObjectInfo* param = callee->GetParam(row, i);
        SValue* value = param ? param->GetDefault() : nullptr;
        if (!value)
            return false;
        items.Add(NewLiteral(*value));
    }
    return true;
}

// Raises each maximum on its own, so together they need not describe one function. Starting from
// zero, calls to f(int, int) and g(string, string, string) give 3 parameters, 2 integers and 3
// strings.
void PCodeInfo::NoteCallMaxima(PObjectDefinition* callee, int row)
{
    const int paramCount = callee->GetParamCount(row);
    int ints = 0, floats = 0, strings = 0, uniStrings = 0;
    for (int i = 0; i < paramCount; ++i)
    {
        PObjectInfo* param = callee->GetParam(row, i);
        // A parameter without type information counts towards the total only.
        switch (param ? param->GetTypeCode() : 0)
        {
        case TYPE_INTEGER: ++ints; break;
        case TYPE_FLOAT: ++floats; break;
        case TYPE_STRING: ++strings; break;
        case TYPE_UNISTRING: ++uniStrings; break;
        default: break;
        }
    }
    if (paramCount > m_maxParams) m_maxParams = paramCount;
    if (ints > m_maxIntParams) m_maxIntParams = ints;
    if (floats > m_maxFloatParams) m_maxFloatParams = floats;
    if (strings > m_maxStringParams) m_maxStringParams = strings;
    if (uniStrings > m_maxUniStringParams) m_maxUniStringParams = uniStrings;
}

// GetID("X") in a build becomes the value of the identifier ID_X, so that the
// stored program carries the number and not the call.
bool PCodeInfo::CompileGetId(SStringArray& tokens, int& position, _PDataList& items)
{
    const int at = position;
    // Finding ")" at at + 3 also proves that the token between the parentheses exists and is the
    // only one. Anything but a single quoted literal is left to the normal call.
    if (!TokenIs(tokens, at + 1, "(") || !TokenIs(tokens, at + 3, ")"))
        return false;
    const SString& literal = TokenAt(tokens, at + 2);
    if (literal.GetLength() < 2 || literal.GetAt(0) != '"' ||
        literal.GetAt(literal.GetLength() - 1) != '"')
        return false;
    PObjectDefinition* application = GetApp()->GetApplicationDefinition();
    if (!application)
        return false;
    SString id = literal.Mid(1, literal.GetLength() - 2);
    // "OK" and "ID_OK" both lead to the constant ID_OK.
    if (strncmp(id.GetBuffer(), "ID_", 3) != 0)
        id = SString("ID_") + id;
    SValue* constant = application->FindConstant(id.GetBuffer());
    // An unknown identifier is no error here, because the caller goes on to compile the ordinary
    // call.
    if (!constant)
        return false;
    items.Add(NewLiteral(*constant));
    // The record's tokens are overwritten rather than removed, so the indexes used for its
    // classes, functions and variables still match.
    if (_PCompLine* record = CurrentRecord())
    {
        *record->Tokens.SArray<SString*>::Get(at) = id;
        for (int k = 1; k <= 3; ++k)
            *record->Tokens.SArray<SString*>::Get(at + k) = "";
    }
    position = at + 3;
    return true;
}

// Resolves a name that is not a call. After a "." it is looked up in the receiver's class;
// otherwise it is this or caller, then a constant, a class and last a variable. The token that
// follows decides whether a variable is read as a value, kept as an object or taken as an
// assignment target.
bool PCodeInfo::CompileName(SStringArray& tokens, int position, _PDataList& items,
                            int argumentStart, const PCompilePlace& place)
{
    PApp* app = GetApp();
    const SString name = TokenAt(tokens, position);
    const bool hasNext = position + 1 < tokens.GetCount();
    const SString next = hasNext ? TokenAt(tokens, position + 1) : SString("");
    const bool afterMarker = IsMarkerBefore(items, argumentStart) && items.GetCount() >= 2;

    int opcode = 0;
    PObjectDefinition* cls = nullptr;
    PObjectDefinition* basePart = nullptr;
    PObjectInfo* slot = nullptr;

    if (afterMarker)
    {
        // If RecordAndGoOn lets compiling continue, the word is looked up below like an ordinary
        // member name.
        if (name == "this" && !RecordAndGoOn(place, 2140))
            return false;
        if (name == "caller" && !RecordAndGoOn(place, 2160))
            return false;
        _PData* receiver = items.Get(items.GetCount() - 2);
        PObjectDefinition* caller = m_class->GetCallerClass(m_functionIndex);
        if (receiver->Opcode == OP_CALLER && !caller)
            return RaiseCompileError(place, 2160);
        PObjectDefinition* searched = ReceiverClass(receiver, m_class, caller, app);
        if (!searched)
            return RaiseCompileError(place, 2000, name.GetBuffer());
        SValue* constant = searched->FindConstant(name.GetBuffer());
        if (receiver->Opcode == OP_CLASS)
        {
            if (constant)
            {
                // The constant needs no receiver, so the class item and the marker are replaced by
                // the literal.
                items.DeleteAt(items.GetCount() - 2, 2);
                items.Add(NewLiteral(*constant));
                return true;
            }
            if (!m_class->IsSameOrBase(searched))
                return RaiseCompileError(place, 2043, searched->GetName().GetBuffer());
            slot = searched->FindVariable(name.GetBuffer(), -1);
            if (!slot)
                return RaiseCompileError(place, 2041, name.GetBuffer());
        }
        else
        {
            if (constant)
            {
                // Removes the whole receiver chain: for a.b.C the items a, marker, b, marker
                // shrink to a, marker and then to nothing before the literal is added. The
                // argumentStart test protects earlier arguments.
                while (items.GetCount() - 2 >= argumentStart &&
                       items.GetLast()->Opcode == OP_MEMBER_ACCESS)
                    items.DeleteAt(items.GetCount() - 2, 2);
                items.Add(NewLiteral(*constant));
                return true;
            }
            PObjectDefinition* holder = nullptr;
            slot = searched->FindVariableInherited(&holder, name.GetBuffer(), -1);
            if (!slot)
                return RaiseCompileError(place, 2041, name.GetBuffer());
            basePart = holder != searched ? holder : nullptr;
        }
        opcode = OP_MEMBER;
    }
    else if (name == "this" || name == "caller")
    {
        items.Add(new _PData(name == "this" ? OP_THIS : OP_CALLER));
        return true;
    }
    else
    {
        SValue constant;
        // A constant is found first and so hides a class or variable of the same name.
        if (ValueOfConstant(name.GetBuffer(), constant))
        {
            items.Add(NewLiteral(constant));
            return true;
        }
        cls = app->FindDefinitionByName(name.GetBuffer());
        if (cls)
        {
            // Application is an object and may stand alone, while another class name has a meaning
            // only in front of a ".".
            opcode = cls == app->GetApplicationDefinition() ? OP_APPLICATION : OP_CLASS;
            if (opcode == OP_CLASS && next != ".")
                return RaiseCompileError(place, 2000, name.GetBuffer());
        }
        else
        {
            PObjectDefinition* holder = nullptr;
            // The function index lets the search cover the current function as well; lookups after
            // a "." pass -1 instead.
            slot = m_class->FindVariableInherited(&holder, name.GetBuffer(), m_functionIndex);
            if (!slot)
                return RaiseCompileError(place, 2041, name.GetBuffer());
            basePart = holder != m_class ? holder : nullptr;
            opcode = OP_VARIABLE;
        }
    }

    const PObjectDefinition* type = TypeOf(slot);
    const int valueOpcode = ValueOpcode(type);
    // Every basic value (UniString too) is assigned through its object with
    // ".=", so only the other classes take a reference as their target.
    if (slot && next == "=" && valueOpcode == 0)
        opcode = opcode == OP_VARIABLE ? OP_VARIABLE_REF : OP_MEMBER_REF;

    if (_PCompLine* record = CurrentRecord())
    {
        if (opcode == OP_CLASS)
            record->Classes.Set(position, cls);
        else if (slot)
            record->Variables.Set(position, slot);
    }

    // Class is set for a class name and Member for a variable. BasePart is set only when a base
    // class declares the variable.
    _PData* item = new _PData(opcode);
    item->Class = cls;
    item->Member = slot;
    item->BasePart = basePart;
    items.Add(item);

    if (!slot)
        return true;
    if (valueOpcode != 0)
    {
        // The value opcode of a member is one above that of a variable, so an Integer gives 11 as
        // a variable and 12 after a ".".
        if (!KeepsObject(next))
            item->Opcode = valueOpcode + (opcode == OP_MEMBER ? 1 : 0);
        else if (next == "=")
            *tokens.SArray<SString*>::Get(position + 1) = ".=";
    }
    else if (IsArithmeticUpdate(next) && !RecordAndGoOn(place, 2300, next.GetBuffer()))
        return false;
    return true;
}
