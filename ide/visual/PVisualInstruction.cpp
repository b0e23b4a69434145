/*
 * Edits the tokens of one code line around a cursor. m_cursor is the index of the token it stands
 * on, with -1 for the place before the first, and new tokens go in right after it. Keys,
 * characters and bar buttons are turned into a few token edits, each of which ends in Refresh:
 * that repairs the argument placeholders, brings the cursor back into range, checks the line again
 * and then calls OnRefreshed. Names are resolved to constants, class members or routine variables
 * before they become tokens, and a parameter's default text is split and fed back through the same
 * inserts.
 */
#include "PVisualInstruction.h"

#include <cstdlib>

#include "PApp.h"
#include "PLanguage.h"
#include "PObjectDefinition.h"
#include "PObjectInfo.h"
#include "PVisual.h"
#include "PVisualCode.h"
#include "PVisualDlg.h"
#include "PVisualObj.h"
#include "PVisualParam.h"
#include "PVisualRou.h"
#include "SArray.h"
#include "SStringArray.h"
#include "VisualText.h"

namespace {

// The text has to match exactly, blanks included: " and " is found but "and" is not.
struct TokenRow
{
    const char* text;
    int type;
};

// The token a typed text makes; the last matching row wins.
const TokenRow kTokenTable[] = {
    {"(", VTT_OPEN},         {")", VTT_CLOSE},           {", ", VTT_ARGUMENT_SEPARATOR},
    {" ; ", VTT_STATEMENT_SEPARATOR},                    {"=", VTT_ASSIGN},
    {"+=", VTT_COMPOUND_ASSIGN}, {"-=", VTT_COMPOUND_ASSIGN}, {"*=", VTT_COMPOUND_ASSIGN},
    {"/=", VTT_COMPOUND_ASSIGN}, {"%=", VTT_COMPOUND_ASSIGN}, {"+", VTT_ARITHMETIC},
    {"-", VTT_ARITHMETIC},   {"*", VTT_ARITHMETIC},      {"/", VTT_ARITHMETIC},
    {"%", VTT_ARITHMETIC},   {"&", VTT_BIT},             {"|", VTT_BIT},
    {"^", VTT_BIT},          {"<<", VTT_BIT},            {">>", VTT_BIT},
    {"==", VTT_COMPARISON},  {"!=", VTT_COMPARISON},     {"<", VTT_COMPARISON},
    {">", VTT_COMPARISON},   {"<=", VTT_COMPARISON},     {">=", VTT_COMPARISON},
    {"?=", VTT_COMPARISON},  {" or ", VTT_LOGIC},        {" and ", VTT_LOGIC},
    {"true", VTT_BOOLEAN},   {"false", VTT_BOOLEAN},     {"null", VTT_NULL},
    {"this", VTT_THIS},      {"++", VTT_UNARY},          {"--", VTT_UNARY},
    {"!", VTT_UNARY},        {"~", VTT_UNARY}};

// Pairs a command id with the text that InsertById hands to InsertToken, so the text has to be one
// that kTokenTable knows.
struct BarRow
{
    int id;
    const char* text;
};

const BarRow kBarTable[] = {
    {3000, "+"},    {3001, "-"},     {3002, "*"},    {3003, "/"},    {3004, "%"},
    {3100, "=="},   {3101, "!="},    {3102, "<"},    {3103, ">"},    {3104, "<="},
    {3105, ">="},   {3106, "?="},    {3107, " and "}, {3108, " or "}, {3200, "&"},
    {3201, "|"},    {3202, "^"},     {3203, "<<"},   {3204, ">>"},   {3300, "true"},
    {3301, "false"}, {3302, "null"}, {3303, "this"}, {3400, "("},    {3401, ")"},
    {3500, "="},    {3600, "++"},    {3601, "--"},   {3602, "!"},    {3603, "~"}};

// The rings Up and Down step through, by token type; Down goes forward.
const char* const kCompoundRing[] = {"+=", "-=", "*=", "/=", "%="};
// The lengths of the rings are written out in CycleToken, so a ring that grows needs its count
// changed there as well.
const char* const kArithmeticRing[] = {"+", "-", "*", "/", "%"};
const char* const kBitRing[] = {"&", "|", "^", "<<", ">>"};
const char* const kComparisonRing[] = {"==", "!=", "<", ">", "<=", ">=", "?="};

// Replaces text by its neighbour in the ring and wraps at both ends. For "+" at index 0 of the
// five arithmetic signs, up gives (0 + 4) % 5 = 4, which is "%", and down gives index 1, "-". A
// text outside the ring is left alone and gives false.
bool StepRing(SString& text, const char* const* ring, int count, bool up)
{
    for (int i = 0; i < count; ++i) {
        if (text == ring[i]) {
            text = ring[(i + (up ? count - 1 : 1)) % count];
            return true;
        }
    }
    return false;
}

// Accepts capitals, digits and underscores with at least one letter, no digit in front and no
// underscore at the end: MAX_2 passes, while 2MAX, MAX_ and _1 do not. The text is known not to be
// empty, so p[-1] at the end is its last character.
bool IsConstantForm(const char* text)
{
    if (!text || !*text || (*text >= '0' && *text <= '9'))
        return false;
    bool letter = false;
    const char* p = text;
    for (; *p; ++p) {
        if (*p >= 'A' && *p <= 'Z')
            letter = true;
        else if (!(*p >= '0' && *p <= '9') && *p != '_')
            return false;
    }
    return letter && p[-1] != '_';
}

bool IsBasicValueClass(const PObjectDefinition* cls)
{
    return cls && cls->IsBasicValue();
}

}  // namespace

// Starts before the first token and counts as invalid until the first Refresh. The node may be
// null, and the editing methods then do nothing and return false.
PVisualInstruction::PVisualInstruction(PVisual* document, PVisualDlg* dlg, PVisualObj* object,
                                       PVisualRou* routine, PVisualCode* node)
    : m_document(document), m_dlg(dlg), m_object(object), m_routine(routine), m_node(node),
      m_cursor(-1), m_valid(false), m_owner(nullptr)
{
}

// The class whose functions can be called without naming an object.
PObjectDefinition* PVisualInstruction::CurrentClass() const
{
    return m_dlg ? m_dlg->GetDefinition() : nullptr;
}

// ---------------------------------------------------------------- building

bool PVisualInstruction::InsertCall(PVisualObj* object, const char* methodName,
                                    const char* firstArgumentText)
{
    if (!m_node)
        return false;
    // Without a method name the object goes in alone, as a call token with no member.
    if (!methodName || !*methodName) {
        if (!object)
            return false;
        ++m_cursor;
        m_node->AddCall(object, "", nullptr, -1, m_cursor);
        Refresh();
        return true;
    }
    PObjectDefinition* cls = object ? object->GetClass() : CurrentClass();
    PObjectDefinition* holder = nullptr;
    // The function may be inherited. The row belongs to holder, the class that declares it, so the
    // parameters below are read from holder and not from cls.
    const int row = cls ? cls->FindInheritedFunction(&holder, methodName, 0) : -1;
    if (row < 0 || !holder)
        return false;
    ++m_cursor;
    m_node->AddCall(object, methodName, holder, row, m_cursor);
    const int params = holder->GetParamCount(row);
    // p is the place of the next token. For two parameters without defaults the line gets the
    // call, a placeholder, ", ", a placeholder and ")". Parameters with a default get no token of
    // their own, only the separator in front.
    int p = m_cursor + 1;
    int defaults = 0;
    for (int i = 0; i < params; ++i) {
        if (i == 0 && firstArgumentText && *firstArgumentText) {
            m_node->AddConstant(firstArgumentText, p++);
            continue;
        }
        if (i > 0)
            m_node->AddToken(VTT_ARGUMENT_SEPARATOR, ", ", p++);
        const PObjectInfo* param = holder->GetParam(row, i);
        if (param && param->HasDefault())
            ++defaults;
        else
            m_node->AddConstant(kVisualPlaceholder, p++);
    }
    if (params > 0) {
        m_node->AddToken(VTT_CALL_CLOSE, ")", p);
        // The cursor goes to the first argument, one past the call. If each parameter has a
        // default there is nothing to fill in: two such parameters leave the separator and ")",
        // and moving on by 2 lands on the ")".
        m_cursor += defaults == params ? params : 1;
    }
    Refresh();
    return true;
}

// The form of the name decides where to look: m_ means a member of the class, anything else a
// variable of the routine. Names in the form of a constant are refused, as ResolveConstant deals
// with those.
PVisualObj* PVisualInstruction::FindNamedObject(const char* text) const
{
    if (!text || !*text || IsConstantForm(text))
        return nullptr;
    if (text[0] == 'm' && text[1] == '_')
        return m_dlg ? m_dlg->FindObject(text, true) : nullptr;
    return m_routine ? m_routine->FindVariable(text) : nullptr;
}

bool PVisualInstruction::InsertValue(const char* text)
{
    if (!m_node || !text)
        return false;
    const SString value = text;
    int type = VTT_OBJECT;
    PObjectDefinition* constantClass = nullptr;
    SString constantName;
    PVisualObj* object = nullptr;
    // The order matters: the fixed words and quoted text are taken first, then constants, and only
    // then objects. A text that is none of these is refused before the line has been touched.
    if (value == "true" || value == "false") {
        type = VTT_BOOLEAN;
    } else if (value == "null") {
        type = VTT_NULL;
    } else if (value.HasQuotes()) {
        type = VTT_CONSTANT;
    } else if ((constantClass = ResolveConstant(text, &constantName)) != nullptr) {
        type = VTT_CLASS_CONSTANT;
    } else if ((object = FindNamedObject(text)) == nullptr) {
        return false;
    }
    int argument = 0;
    int realCount = 0;
    const bool inCall = m_cursor >= 0 &&
                        m_node->GetEnclosingCall(m_cursor, &argument, &realCount) != nullptr;
    // If the argument at the cursor already consists of one real token, the new value takes its
    // place instead of standing beside it.
    const bool replace = inCall && realCount == 1;
    const int at = m_cursor + 1;
    if (type == VTT_CLASS_CONSTANT) {
        m_node->AddConstantRef(constantClass, TextOf(constantName), at);
    } else if (type == VTT_OBJECT && object->GetClass()) {
        m_node->AddCall(object, "", nullptr, -1, at);
    } else if (type == VTT_OBJECT) {
        PVisualCode::_PData* token = m_node->AddToken(VTT_OBJECT, nullptr, at);
        token->object = object;
        // The token was added without text, so its text has to be taken from the object once that
        // is set.
        token->RefreshText();
    } else {
        m_node->AddToken(type, text, at);
    }
    if (replace) {
        const PVisualCode::_PData* cursorToken = m_node->GetToken(m_cursor);
        // The new value sits at m_cursor + 1. With the cursor on the call or separator at 4, the
        // old argument has moved from 5 to 6, which is m_cursor + 2. With the cursor on the
        // argument itself, that token is removed and the new value slides into its place. The
        // cursor index is right in both cases.
        const bool skip = cursorToken->IsOpenCall() ||
                          cursorToken->type == VTT_ARGUMENT_SEPARATOR;
        m_node->RemoveToken(m_cursor + (skip ? 2 : 0));
    } else {
        m_cursor = at;
    }
    Refresh();
    return true;
}

bool PVisualInstruction::InsertToken(const char* text)
{
    if (!m_node || !text)
        return false;
    const SString value = text;
    int type = VTT_NONE;
    for (const TokenRow& row : kTokenTable) {
        if (value == row.text)
            type = row.type;
    }
    // Text that is a value by its form becomes a constant. The test comes after the table and so
    // overrides its answer.
    if (value.GetValueType() != VAL_NONE)
        type = VTT_CONSTANT;
    // Unknown text is refused before the cursor moves, so a failed insert leaves the line as it
    // was.
    if (type == VTT_NONE)
        return false;
    ++m_cursor;
    m_node->AddToken(type, text, m_cursor);
    Refresh();
    return true;
}

PObjectDefinition* PVisualInstruction::ResolveConstant(const char* text, SString* outName) const
{
    if (!text || !m_document || !m_document->GetApp())
        return nullptr;
    const SString whole = text;
    const int firstDot = whole.FindChar('.');
    SString className = firstDot < 0 ? SString() : whole.Left(firstDot);
    int lastDot = -1;
    for (int i = 0; i < whole.GetLength(); ++i) {
        if (whole.GetAt(i) == '.')
            lastDot = i;
    }
    const SString name = lastDot < 0 ? whole : whole.Mid(lastDot + 1);
    if (name.IsEmpty())
        return nullptr;
    if (className.IsEmpty())
        className = "Global";
    PObjectDefinition* cls = m_document->GetApp()->FindDefinitionByName(TextOf(className));
    if (!cls || !cls->FindConstant(TextOf(name)))
        return nullptr;
    if (outName)
        *outName = name;
    return cls;
}

// Walks one argument list from start, the token after the opening call, and returns the index of
// its closing token; from 0 it walks the whole line and returns the token count. Placeholders that
// stand beside something else are removed, and required arguments left empty get one.
int PVisualInstruction::NormaliseArguments(int start)
{
    if (!m_node)
        return 0;
    const PVisualCode::_PData* call =
        start > 0 && start - 1 < m_node->GetTokenCount() && m_node->GetToken(start - 1)->IsOpenCall()
            ? m_node->GetToken(start - 1)
            : nullptr;
    int required = 0;
    // Three parameters of which one has a default make 2 required, so only the arguments 0 and 1
    // may receive a placeholder. Without a known function it stays 0.
    if (call && call->cls && call->memberIndex >= 0)
        required = call->cls->GetParamCount(call->memberIndex) -
                   call->cls->GetDefaultCount(call->memberIndex);
    int argument = 0;
    bool empty = true;
    int i = start;
    while (i < m_node->GetTokenCount()) {
        const PVisualCode::_PData* token = m_node->GetToken(i);
        if (token->IsPlaceholder()) {
            // A placeholder stays only while it is alone in its argument. A value typed after it
            // shows up as the next token and takes it away, and the cursor moves back with the
            // tokens.
            bool remove = !empty;
            if (!remove && i + 1 < m_node->GetTokenCount()) {
                const int next = m_node->GetToken(i + 1)->type;
                remove = next != VTT_CALL_CLOSE && next != VTT_ARGUMENT_SEPARATOR;
            }
            empty = false;
            if (remove) {
                m_node->RemoveToken(i);
                if (i <= m_cursor)
                    --m_cursor;
                continue;
            }
            ++i;
            continue;
        }
        if (token->IsOpenCall()) {
            // The nested call returns the index of its own closing token, and the added 1 steps
            // past it. To the outer list the whole call is just content.
            i = NormaliseArguments(i + 1) + 1;
            empty = false;
            continue;
        }
        if (token->type == VTT_CALL_CLOSE || token->type == VTT_ARGUMENT_SEPARATOR) {
            const bool close = token->type == VTT_CALL_CLOSE;
            // Deleting the only token of a required argument ends here, and the argument is shown
            // as a placeholder again.
            if (empty && call && argument < required) {
                m_node->AddConstant(kVisualPlaceholder, i);
                if (i > m_cursor)
                    ++m_cursor;
                ++i;
            }
            ++argument;
            empty = true;
            if (close)
                return i;
            ++i;
            continue;
        }
        empty = false;
        ++i;
    }
    return m_node->GetTokenCount();
}

// A case takes one literal or one constant: the build refuses anything
// else even where the model's compile lets it through.
static bool IsCaseValue(const PVisualCode* node)
{
    // More than one token, such as a sum, can never be a case value, and neither can an empty
    // line.
    if (node->GetTokenCount() != 1)
        return false;
    const PVisualCode::_PData* token = node->GetToken(0);
    if (token->type == VTT_CONSTANT || token->type == VTT_CLASS_CONSTANT)
        return true;
    return token->type == VTT_OBJECT && token->member.IsEmpty() && token->object &&
           token->object->IsConstant();
}

// Decides whether the line as it stands can be accepted. It reads m_node unchecked, which Refresh
// has tested before. The model's own rules come first and the language's analysis of the source
// text last.
bool PVisualInstruction::CheckLine() const
{
    if (m_node->GetKind() == VCK_CASE && !IsCaseValue(m_node))
        return false;
    for (int i = 0; i + 1 < m_node->GetTokenCount(); ++i) {
        const PVisualCode::_PData* token = m_node->GetToken(i);
        if (token->type != VTT_OBJECT || !token->member.IsEmpty() || !token->object ||
            m_node->GetToken(i + 1)->type != VTT_ASSIGN)
            continue;
        const PObjectDefinition* cls = token->object->GetClass();
        // An object of a class that is not a basic value cannot be assigned as a whole unless it
        // is a reference. An object token with a member is skipped above.
        if (cls && !IsBasicValueClass(cls) && !token->object->IsReference())
            return false;
    }
    if (!m_document)
        return false;
    const SString line = m_node->GetLineText(m_routine, VTM_SOURCE, true);
    SStringArray tokens;
    // Only success or failure is used here; the word list is thrown away.
    return m_document->GetLanguage().AnalyseLine(TextOf(line), tokens, nullptr);
}

void PVisualInstruction::Refresh()
{
    if (!m_node)
        return;
    // The arguments are repaired first, as that may add or remove tokens. The cursor is brought
    // into range after that and the line checked in its final form, so OnRefreshed sees all three
    // settled.
    NormaliseArguments(0);
    if (m_cursor >= m_node->GetTokenCount())
        m_cursor = m_node->GetTokenCount() - 1;
    if (m_cursor < -1)
        m_cursor = -1;
    SetValid(CheckLine());
    OnRefreshed();
}

// ---------------------------------------------------------------- the code line

void PVisualInstruction::Reset(int start)
{
    if (start != -1) {
        SetCursor(start);
        return;
    }
    // -1 asks for the default place: the first token, or before it if the line is empty or begins
    // with a statement separator, where the first part has nothing to stand on.
    const bool none = !m_node || m_node->GetTokenCount() == 0 ||
                      m_node->GetToken(0)->type == VTT_STATEMENT_SEPARATOR;
    m_cursor = none ? -1 : 0;
}

// Sends a cursor meant for a separator on to the placeholder behind it. With a call at 0, a
// placeholder at 1, ", " at 2 and a placeholder at 3, MoveRight from 1 asks for 2 and lands on 3.
// An index out of range gives -1.
int PVisualInstruction::MapPlaceholder(int index) const
{
    if (!m_node || index < -1 || index >= m_node->GetTokenCount())
        return -1;
    if (index >= 0 && m_node->GetToken(index)->type == VTT_ARGUMENT_SEPARATOR &&
        index + 1 < m_node->GetTokenCount() && m_node->GetToken(index + 1)->IsPlaceholder())
        return index + 1;
    return index;
}

void PVisualInstruction::SetCursor(int index)
{
    m_cursor = MapPlaceholder(index);
}

void PVisualInstruction::MoveRight()
{
    if (m_node && m_cursor + 1 < m_node->GetTokenCount())
        SetCursor(m_cursor + 1);
}

void PVisualInstruction::MoveLeft()
{
    if (!m_node || m_cursor < 0)
        return;
    int index = m_cursor - 1;
    // The way back has to skip the separator that MapPlaceholder skipped on the way forward: in a
    // call with two placeholders, at 1 and 3, the step from 3 goes to 1.
    if (m_node->GetToken(m_cursor)->IsPlaceholder() && index >= 0 &&
        m_node->GetToken(index)->type == VTT_ARGUMENT_SEPARATOR)
        --index;
    m_cursor = index;
}

bool PVisualInstruction::DeleteToken(bool backwards)
{
    if (!m_node || m_cursor < 0 || m_cursor >= m_node->GetTokenCount())
        return false;
    const PVisualCode::_PData* token = m_node->GetToken(m_cursor);
    // Separators hold the arguments or statement parts apart, so they cannot be deleted singly.
    if (token->IsSeparator())
        return false;
    int count = 1;
    if (token->IsOpenCall()) {
        const int close = m_node->FindCallClose(m_cursor);
        // A call goes with its arguments and closing token: from 2 to a close at 6 that is 5
        // tokens. Without a closing token the rest of the line goes.
        count = close < 0 ? m_node->GetTokenCount() - m_cursor : close - m_cursor + 1;
    }
    // The index stays the same, since the following tokens slide down after each removal.
    for (int i = 0; i < count; ++i)
        m_node->RemoveToken(m_cursor);
    // Backwards leaves the cursor on the token before the gap; forwards leaves it on the one that
    // slid in, or on the last one if nothing did.
    if (backwards)
        --m_cursor;
    else if (m_cursor >= m_node->GetTokenCount())
        m_cursor = m_node->GetTokenCount() - 1;
    Refresh();
    return true;
}

bool PVisualInstruction::CycleToken(bool up)
{
    if (!m_node || m_cursor < 0 || m_cursor >= m_node->GetTokenCount())
        return false;
    PVisualCode::_PData* token = m_node->GetToken(m_cursor);
    // A reference into the token, so the cases below change the line directly; Refresh then only
    // has to check the result.
    SString& text = token->text;
    bool changed = false;
    switch (token->type) {
    case VTT_CONSTANT:
        if (!text.IsNumber())
            break;
        // A number with a dot stays a decimal, so 2.5 goes up to 3.5, and one without is stepped
        // as a 64-bit integer. Quoted text was turned away above.
        if (text.FindChar('.') >= 0)
            text = FloatToString(atof(TextOf(text)) + (up ? 1 : -1));
        else
            text = Int64ToString(strtoll(TextOf(text), nullptr, 10) + (up ? 1 : -1));
        changed = true;
        break;
    case VTT_OPEN:
    case VTT_CLOSE:
        // With only two states, up and down do the same here, as they do for the logic words and
        // the booleans.
        text = text == "(" ? ")" : "(";
        changed = true;
        break;
    case VTT_COMPOUND_ASSIGN:
        changed = StepRing(text, kCompoundRing, 5, up);
        break;
    case VTT_ARITHMETIC:
        changed = StepRing(text, kArithmeticRing, 5, up);
        break;
    case VTT_BIT:
        changed = StepRing(text, kBitRing, 5, up);
        break;
    case VTT_COMPARISON:
        changed = StepRing(text, kComparisonRing, 7, up);
        break;
    case VTT_LOGIC:
        text = text == " and " ? " or " : " and ";
        changed = true;
        break;
    case VTT_BOOLEAN:
        text = text == "true" ? "false" : "true";
        changed = true;
        break;
    default:
        break;
    }
    if (changed)
        Refresh();
    return changed;
}

bool PVisualInstruction::InsertById(int id)
{
    if (!m_node || !m_node->TakesExpression())
        return false;
    for (const BarRow& row : kBarTable) {
        if (row.id == id)
            return InsertToken(row.text);
    }
    return false;
}

// Moves the token at the cursor to the place after target; a call takes its arguments and closing
// token along. Separators, a call that is not closed and a target inside the moved group are
// refused.
bool PVisualInstruction::MoveTokens(int target)
{
    if (!m_node || m_cursor < 0 || m_cursor >= m_node->GetTokenCount())
        return false;
    const PVisualCode::_PData* token = m_node->GetToken(m_cursor);
    if (token->IsSeparator())
        return false;
    const int first = m_cursor;
    int count = 1;
    if (token->IsOpenCall()) {
        const int close = m_node->FindCallClose(first);
        if (close < 0)
            return false;
        count = close - first + 1;
    }
    if (target >= first && target < first + count)
        return false;
    if (target < -1 || target >= m_node->GetTokenCount())
        return false;
    // The group lands right after the target token (or first for -1).
    const int to = target < first ? target + 1 : target - count + 1;
    // With a single token at 1 and target 3, to is 3 - 1 + 1 = 3: taking the token out shifts the
    // target down to 2, and the token lands right behind it. Moving from 3 to target 0 gives 1, as
    // nothing before the target shifts.
    m_node->MoveTokens(first, count, to);
    // The move makes the old cursor meaningless, so it is dropped for the refresh and set again
    // afterwards.
    m_cursor = -1;
    Refresh();
    SetCursor(to);
    return true;
}

// ---------------------------------------------------------------- input

namespace {

// The type codes of the text classes: their arguments are edited as text.
const uint32_t kStringTypeCode = 0x02535452;
const uint32_t kUniStringTypeCode = 0x02554E49;

// The key is the code of the capital letter, which is also the virtual-key code of a letter key.
// The text must match kTokenTable, blanks included.
struct KeyRow
{
    int key;
    const char* text;
};

// Ctrl and a letter insert a word.
const KeyRow kCtrlWords[] = {{'A', " and "}, {'O', " or "}, {'T', "true"},
                             {'F', "false"}, {'N', "null"}, {'I', "this"}};

// These are the Windows virtual-key codes. kCtrlOnly is the modifier value for Ctrl without Shift,
// the same 2 as in the routine view's input.
const int kKeyBack = 0x08;
const int kKeyReturn = 0x0D;
const int kKeySpace = 0x20;
const int kKeyEnd = 0x23;
const int kKeyHome = 0x24;
const int kKeyLeft = 0x25;
const int kKeyUp = 0x26;
const int kKeyRight = 0x27;
const int kKeyDown = 0x28;
const int kKeyDelete = 0x2E;
const int kCtrlOnly = 2;

}  // namespace

// Opens the value editor over the owner's window, or without a parent if there is no owner.
bool PVisualInstruction::RunValueEditor(const char* text, bool stringMode, bool selectOnOpen,
                                        bool placeholder, SString* value)
{
    return PVisualParam::Run(m_document, m_owner ? m_owner->GetHandle() : nullptr, text,
                             stringMode, selectOnOpen, false, placeholder, value);
}

// Edits the text of the token under the cursor in the value editor. If the editor returns false,
// the token keeps its text and no refresh takes place.
bool PVisualInstruction::EditValue(bool stringMode, bool selectOnOpen, bool placeholder)
{
    if (!m_node || m_cursor < 0 || m_cursor >= m_node->GetTokenCount())
        return false;
    SString value;
    if (!RunValueEditor(TextOf(m_node->GetToken(m_cursor)->text), stringMode, selectOnOpen,
                        placeholder, &value))
        return false;
    // The editor may have run other code: the token is looked up again.
    if (m_cursor >= m_node->GetTokenCount())
        return false;
    m_node->GetToken(m_cursor)->text = value;
    Refresh();
    return true;
}

// The literal goes in first and the editor then opens on it. Its result is ignored: after a cancel
// the literal stays, and the line has changed either way.
bool PVisualInstruction::InsertLiteral(const SString& text, bool stringMode)
{
    if (!m_node || !m_node->TakesExpression())
        return false;
    ++m_cursor;
    m_node->AddConstant(TextOf(text), m_cursor);
    Refresh();
    EditValue(stringMode, false, false);
    return true;
}

// True means that the line may have changed. Home, End, Left and Right return false although they
// move the cursor, so false does not mean that the key was ignored.
bool PVisualInstruction::HandleKey(int key, int modifiers)
{
    if (!m_node)
        return false;
    // Ctrl with a key that has no word goes on to the switch, so Ctrl with Home acts like Home.
    if (modifiers == kCtrlOnly) {
        if (key == kKeyReturn)
            return EditToken();
        for (const KeyRow& row : kCtrlWords) {
            if (row.key == key)
                return InsertToken(row.text);
        }
    }
    switch (key) {
    case kKeyBack:
        return DeleteToken(true);
    case kKeyDelete:
        return DeleteToken(false);
    case kKeySpace:
        // Space starts a text: an empty pair of quotes is inserted and opened in the editor, and
        // it stays there after a cancel.
        if (!InsertToken("\"\""))
            return false;
        EditValue(true, false, false);
        return true;
    case kKeyHome:
        SetCursor(0);
        return false;
    case kKeyEnd:
        SetCursor(m_node->GetTokenCount() - 1);
        return false;
    case kKeyLeft:
        MoveLeft();
        return false;
    case kKeyRight:
        MoveRight();
        return false;
    case kKeyUp:
    case kKeyDown:
        return CycleToken(key == kKeyUp);
    default:
        return false;
    }
}

bool PVisualInstruction::HandleChar(int ch)
{
    if (!m_node || !m_node->TakesExpression())
        return false;
    if ((ch >= '0' && ch <= '9') || ch == '.') {
        const char digit[2] = {char(ch), 0};
        // A leading dot is completed to "0.", so that the literal begins as a number.
        return InsertLiteral(ch == '.' ? SString("0.") : SString(digit), false);
    }
    // Three characters stand for the longer operator: ! gives "!=", & gives " and " and | gives "
    // or ". The single-character forms are reached through the ids of kBarTable.
    switch (ch) {
    case '!':
        return InsertToken("!=");
    case '&':
        return InsertToken(" and ");
    case '|':
        return InsertToken(" or ");
    case '<': case '>': case '+': case '-': case '*': case '/': case '%': case '(': case ')':
    case '=': {
        const char text[2] = {char(ch), 0};
        return InsertToken(text);
    }
    default:
        break;
    }
    // Control codes and characters that do not fit in one byte are refused, and so is the blank,
    // which HandleKey takes as a key.
    if (ch < 30 || ch == ' ' || ch > 255)
        return false;
    const char text[2] = {char(ch), 0};
    // Any other character begins a quoted text: typing a inserts it in quotes and opens the editor
    // in text mode.
    return InsertLiteral(QuotePlainText(text), true);
}

// What happens depends on the token: a constant opens the value editor, a placeholder does so in
// the mode its parameter asks for, and a call or separator in front of an empty argument inserts
// the parameter's default value.
bool PVisualInstruction::EditToken()
{
    if (!m_node || m_cursor < 0 || m_cursor >= m_node->GetTokenCount())
        return false;
    const PVisualCode::_PData* token = m_node->GetToken(m_cursor);
    int argument = 0;
    int realCount = 0;
    const PVisualCode::_PData* call = m_node->GetEnclosingCall(m_cursor, &argument, &realCount);
    // Null when the cursor is not inside a call or the call has no known function; the code below
    // then treats the value as plain and offers no default.
    const PObjectInfo* param = call && call->cls && call->memberIndex >= 0
                                   ? call->cls->GetParam(call->memberIndex, argument)
                                   : nullptr;
    if (token->type == VTT_CONSTANT) {
        if (!token->IsPlaceholder())
            return EditValue(token->text.HasQuotes(), true, false);
        if (!call)
            return false;
        const uint32_t code = param ? uint32_t(param->GetTypeCode()) : 0;
        return EditValue(code == kStringTypeCode || code == kUniStringTypeCode, true, true);
    }
    if (!token->IsOpenCall() && token->type != VTT_ARGUMENT_SEPARATOR)
        return false;
    // A default is inserted only while the argument is empty, so an entered value is not doubled.
    if (!param || realCount != 0 || !param->HasDefault())
        return false;
    return InsertDefaultValue(param->GetDefaultText());
}

// A default value's text inserted as the tokens the user would have
// chosen: names through InsertValue, the rest through InsertToken.
bool PVisualInstruction::InsertDefaultValue(const SString& text)
{
    if (!m_document)
        return false;
    SStringArray words;
    SArray<int> kinds;
    // The whole text is split before anything is inserted, so a default that cannot be analysed
    // leaves the line unchanged.
    if (!m_document->GetLanguage().AnalyseLine(TextOf(text), words, &kinds))
        return false;
    bool any = false;
    for (int i = 0; i < words.GetCount(); ++i) {
        SString word = words.Get(i);
        const int kind = i < kinds.GetCount() ? kinds.Get(i) : TK_OTHER;
        const int next = i + 1 < kinds.GetCount() ? kinds.Get(i + 1) : -1;
        // Colors.RED arrives as three words and is joined again, because InsertValue resolves the
        // full name. Two words are skipped here and the loop steps over the third.
        if (kind == TK_IDENTIFIER && next == TK_DOT && i + 2 < words.GetCount()) {
            word = word + "." + TextOf(words.Get(i + 2));
            i += 2;
            any |= InsertValue(TextOf(word));
            continue;
        }
        // -5 arrives as a sign and a number; joined, it becomes one constant instead of an
        // operator and a constant.
        if (kind == TK_SIGN && next == TK_NUMBER) {
            any |= InsertToken(TextOf(SString("-") + TextOf(words.Get(i + 1))));
            ++i;
            continue;
        }
        if (kind == TK_IDENTIFIER || kind == TK_BOOLEAN || kind == TK_NULL) {
            any |= InsertValue(TextOf(word));
            continue;
        }
        // The logic words come without blanks, but kTokenTable lists them with one on each side.
        if (kind == TK_LOGIC)
            word = SString(" ") + TextOf(word) + " ";
        any |= InsertToken(TextOf(word));
    }
    // True as soon as one word went in, even if others were refused.
    return any;
}
