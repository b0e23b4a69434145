// Rebuilding the statement lines of one routine from its kept source
// lines: the inverse of the stored-source rendering.
#include <cstdlib>

#include "PApp.h"
#include "PLanguage.h"
#include "PObjectDefinition.h"
#include "PObjectInfo.h"
#include "PVisual.h"
#include "PVisualCode.h"
#include "PVisualDlg.h"
#include "PVisualObj.h"
#include "PVisualRou.h"
#include "VisualHost.h"

namespace {

// A call whose closing parenthesis is still to come. row counts within cls, and args is the number
// of argument positions begun so far.
struct OpenCall
{
    PObjectDefinition* cls;
    int row;
    int args;
};

struct KeywordKind
{
    const char* word;
    int kind;
};

// Matched against the whole first token; anything else is a plain instruction. The word end is
// missing because RebuildCode handles it before asking.
const KeywordKind kKeywordKinds[] = {
    {"if", VCK_IF},       {"elseif", VCK_ELSEIF},   {"while", VCK_WHILE},
    {"for", VCK_FOR},     {"switch", VCK_SWITCH},   {"case", VCK_CASE},
    {"default", VCK_DEFAULT}, {"else", VCK_ELSE},   {"break", VCK_BREAK},
    {"continue", VCK_CONTINUE}, {"return", VCK_RETURN},
};

int KindOfFirstToken(const SString& token)
{
    for (const KeywordKind& entry : kKeywordKinds) {
        if (token == entry.word)
            return entry.kind;
    }
    return VCK_INSTRUCTION;
}

// Nodes of these kinds go on the block stack, so that the lines after them become their children.
bool OpensBlock(int kind)
{
    return kind == VCK_IF || kind == VCK_ELSEIF || kind == VCK_WHILE || kind == VCK_FOR ||
           kind == VCK_SWITCH || kind == VCK_CASE || kind == VCK_DEFAULT || kind == VCK_ELSE;
}

// Turns the tokens of one statement into node tokens.
class TokenBuilder
{
public:
    TokenBuilder(PVisual* visual, PVisualDlg* dlg, PVisualRou* routine, PVisualCode* node,
                 const SStringArray& tokens, const SArray<int>& kinds)
        : m_visual(visual), m_dlg(dlg), m_routine(routine), m_node(node), m_tokens(tokens),
          m_kinds(kinds)
    {
    }

    // Starts at first and lets Token move i on; each success consumes at least one token, so the
    // loop ends. After a failure the node holds a half-built line and has to be thrown away, as
    // RebuildCode does.
    bool Build(int first)
    {
        for (int i = first; i < m_tokens.GetCount();) {
            if (!Token(i))
                return false;
        }
        return true;
    }

private:
    // Past the end this gives an empty text, and KindAt gives -1, so that looking ahead needs no
    // bounds checks.
    SString At(int i) const { return i < m_tokens.GetCount() ? m_tokens.Get(i) : SString(""); }
    int KindAt(int i) const { return i < m_kinds.GetCount() ? m_kinds.Get(i) : -1; }

    // Runs before the token is handled, so the name of a nested call counts for the outer call.
    // Any token but the close begins the first argument.
    void CountArgument(const SString& token)
    {
        if (token != ")" && m_calls.GetCount() > 0 && m_calls.GetLast().args == 0)
            m_calls.GetLast().args = 1;
    }

    // Completes the argument positions the source left out. A parameter with a default gets its
    // separator alone, one without gets a placeholder too. For f(a) with three parameters, the
    // last with a default, args is 1: position 1 adds a separator and a placeholder, position 2 a
    // separator, and then comes the close. The top of m_open must be a call, which guarantees an
    // entry in m_calls.
    bool CloseCall()
    {
        const OpenCall call = m_calls.GetLast();
        for (int pos = call.args; pos < call.cls->GetParamCount(call.row); ++pos) {
            if (pos > 0)
                m_node->AddToken(VTT_ARGUMENT_SEPARATOR, ", ");
            PObjectInfo* param = call.cls->GetParam(call.row, pos);
            if (!param || !param->GetDefault())
                m_node->AddConstant(kVisualPlaceholder);
        }
        m_node->AddToken(VTT_CALL_CLOSE, ")");
        m_calls.RemoveLast();
        return true;
    }

    // Keeps both stacks in step: one 1 in m_open for each entry in m_calls. The caller skips the
    // opening parenthesis itself.
    void PushCall(PObjectDefinition* cls, int row)
    {
        OpenCall call = {cls, row, 0};
        m_calls.Add(call);
        m_open.Add(1);
    }

    // Advances i past the token(s) consumed; false for a token the model
    // cannot hold.
    bool Token(int& i)
    {
        const SString token = At(i);
        const int kind = KindAt(i);
        CountArgument(token);
        switch (kind) {
        case TK_NUMBER:
        case TK_STRING:
            m_node->AddConstant(TextOf(token));
            ++i;
            return true;
        case TK_SIGN:
            // A sign before a number becomes part of the constant, so - and 5 give the single
            // token -5.
            if (KindAt(i + 1) == TK_NUMBER) {
                m_node->AddConstant(TextOf(SString("-") + TextOf(At(i + 1))));
                i += 2;
                return true;
            }
            m_node->AddToken(VTT_ARITHMETIC, "-");
            ++i;
            return true;
        case TK_IDENTIFIER:
            return Identifier(i);
        case TK_THIS: return Simple(i, VTT_THIS, token);
        case TK_BOOLEAN: return Simple(i, VTT_BOOLEAN, token);
        case TK_NULL: return Simple(i, VTT_NULL, "null");
        case TK_LOGIC: return Simple(i, VTT_LOGIC, SString(" ") + TextOf(token) + " ");
        case TK_ASSIGN: return Simple(i, VTT_ASSIGN, token);
        case TK_COMPOUND_ASSIGN: return Simple(i, VTT_COMPOUND_ASSIGN, token);
        case TK_INCREMENT: case TK_NOT: case TK_COMPLEMENT: return Simple(i, VTT_UNARY, token);
        case TK_COMPARISON: return Simple(i, VTT_COMPARISON, token);
        case TK_ARITHMETIC: return Simple(i, VTT_ARITHMETIC, token);
        case TK_BITWISE: return Simple(i, VTT_BIT, token);
        case TK_OPEN: return Simple(i, VTT_OPEN, "(");
        case TK_CLOSE:
            ++i;
            // The innermost open parenthesis decides. In f((a)) the stack holds 1, 0: the first
            // close removes the 0 and ends the group, the second finds the 1 and ends the call.
            if (m_open.GetCount() > 0 && m_open.GetLast() == 1) {
                m_open.RemoveLast();
                return CloseCall();
            }
            if (m_open.GetCount() > 0)
                m_open.RemoveLast();
            m_node->AddToken(VTT_CLOSE, ")");
            return true;
        case TK_COMMA:
            // CountArgument has already raised 0 to 1, so in f(a, b) the comma makes it 2.
            if (m_calls.GetCount() > 0)
                m_calls.GetLast().args++;
            return Simple(i, VTT_ARGUMENT_SEPARATOR, ", ");
        case TK_SEMICOLON: return Simple(i, VTT_STATEMENT_SEPARATOR, " ; ");
        default:
            return false;
        }
    }

    bool Simple(int& i, int type, const SString& text)
    {
        if (type == VTT_OPEN)
            m_open.Add(0);
        m_node->AddToken(type, TextOf(text));
        ++i;
        return true;
    }

    // Resolves a name by the first match: a call without object, an object by number, a class
    // constant, a routine variable, a constant or object of the dialog, and last a constant of
    // Global. A variable thus hides a dialog object of the same name, while a class name not
    // followed by one of its constants fails at once.
    bool Identifier(int& i)
    {
        const SString name = At(i);
        if (At(i + 1) == "(")
            return BareCall(i, name);
        PVisualObj* object = nullptr;
        // An underscore marks a number text of exactly eight characters; other lengths are refused
        // and not tried as variables.
        if (name.GetAt(0) == '_') {
            object = name.GetLength() == 9 ? m_dlg->FindObjectByNumberText(TextOf(name.Mid(1)))
                                           : nullptr;
            if (!object)
                return false;
        } else if (PObjectDefinition* cls = m_visual->GetApp()->FindDefinitionByName(TextOf(name))) {
            if (At(i + 1) != "." || KindAt(i + 2) != TK_IDENTIFIER ||
                !cls->FindConstant(TextOf(At(i + 2))))
                return false;
            m_node->AddConstantRef(cls, TextOf(At(i + 2)));
            i += 3;
            // The branch is empty because object is now set; the member handling below the chain
            // takes over, as for objects found by number or by FindObject.
            return true;
        } else if ((object = m_routine->FindVariable(TextOf(name))) != nullptr) {
        } else if ((object = m_dlg->FindConstant(TextOf(name), true)) != nullptr) {
            PVisualCode::_PData* token = m_node->AddToken(VTT_OBJECT, nullptr);
            token->object = object;
            token->RefreshText();
            ++i;
            return true;
        } else if ((object = m_dlg->FindObject(TextOf(name), true)) == nullptr) {
            // A constant of Global written without its class, as a user
            // types it in a predefined piece.
            PObjectDefinition* global = m_visual->GetApp()->GetGlobalDefinition();
            if (!global || !global->FindConstant(TextOf(name)))
                return false;
            m_node->AddConstantRef(global, TextOf(name));
            ++i;
            return true;
        }
        if (!object->GetClass())
            return false;
        if (At(i + 1) != "." || i + 2 >= m_tokens.GetCount()) {
            m_node->AddCall(object, "", nullptr, -1);
            ++i;
            return true;
        }
        PObjectDefinition* holder = nullptr;
        const SString member = At(i + 2);
        // The function may be inherited: row counts within holder, so the two must be passed on
        // together.
        const int row = object->GetClass()->FindInheritedFunction(&holder, TextOf(member), 1);
        if (row < 0 || !holder)
            return false;
        // With parameters, four tokens are consumed up to the opening parenthesis, and the
        // arguments come through Token. Without, the parentheses must be empty and five tokens go.
        if (holder->GetParamCount(row) > 0) {
            if (At(i + 3) != "(")
                return false;
            m_node->AddCall(object, TextOf(member), holder, row);
            PushCall(holder, row);
            i += 4;
            return true;
        }
        if (At(i + 3) != "(" || At(i + 4) != ")")
            return false;
        m_node->AddCall(object, TextOf(member), holder, row);
        i += 5;
        return true;
    }

    // Looks in the dialog's own definition first, leaving object null, then in Global with the
    // root object, so an own function hides a global one. A false after AddCall leaves the call in
    // the node, which is discarded.
    bool BareCall(int& i, const SString& name)
    {
        PObjectDefinition* holder = nullptr;
        PVisualObj* object = nullptr;
        int row = m_dlg->GetDefinition()->FindInheritedFunction(&holder, TextOf(name), 1);
        if (row < 0) {
            PObjectDefinition* global = m_visual->GetApp()->GetGlobalDefinition();
            row = global ? global->FindInheritedFunction(&holder, TextOf(name), 1) : -1;
            object = m_visual->GetRootObject();
        }
        if (row < 0 || !holder)
            return false;
        m_node->AddCall(object, TextOf(name), holder, row);
        if (holder->GetParamCount(row) > 0) {
            PushCall(holder, row);
            i += 2;
            return true;
        }
        if (At(i + 2) != ")")
            return false;
        i += 3;
        return true;
    }

    PVisual* m_visual;
    PVisualDlg* m_dlg;
    PVisualRou* m_routine;
    PVisualCode* m_node;
    const SStringArray& m_tokens;
    const SArray<int>& m_kinds;
    SArray<OpenCall> m_calls;
    // The open parentheses of the line: 0 a group, 1 a call's arguments.
    SArray<int> m_open;
};

}  // namespace

// Reads hints from the lines up to "@ User" and statements from those after it, adding each node
// to the innermost open block or to the routine. A line that cannot be rebuilt becomes a comment
// and makes the result false, but the lines after it are still read.
bool PVisual::RebuildCode(PVisualDlg* dlg, PVisualObj* object, PVisualRou* routine,
                          const SStringArray& lines)
{
    if (!dlg || !routine || !m_app)
        return false;
    // The open blocks, innermost last; empty means the top level of the routine.
    SArray<PVisualCode*> blocks;
    bool user = false;
    bool allRebuilt = true;
    for (int i = 0; i < lines.GetCount(); ++i) {
        const SString line = lines.Get(i);
        if (!user) {
            if (line == "@ User") {
                user = true;
                continue;
            }
            // Hint lines have the form @#n,hint, where n is a parameter counted from 0 or -1 for
            // the return value.
            if (line.Find("@#") != 0)
                continue;
            SString rest = line.Mid(2);
            const int comma = rest.FindChar(',');
            if (comma < 0)
                continue;
            const int n = atoi(TextOf(rest.Left(comma)));
            const SString hint = rest.Mid(comma + 1);
            if (n == -1)
                routine->SetReturnHint(TextOf(hint));
            else if (n >= 0 && n < routine->GetParamCount())
                routine->GetParam(n)->SetHint(TextOf(hint));
            continue;
        }
        PVisualCode* node = new PVisualCode();
        SString statement = line;
        bool enabled = true;
        // Here @= marks a comment, @- a disabled and @+ an enabled statement; other lines starting
        // with @ are dropped. A line without a mark is enabled.
        if (line.GetAt(0) == '@') {
            if (line.Find("@=") == 0) {
                node->SetKind(VCK_COMMENT);
                node->SetText(TextOf(line.Mid(2)));
                SArray<PVisualCode*>& target =
                    blocks.GetCount() > 0 ? blocks.GetLast()->GetChildren() : routine->GetCode();
                target.Add(node);
                continue;
            }
            if (line.Find("@-") != 0 && line.Find("@+") != 0) {
                delete node;
                continue;
            }
            enabled = line.GetAt(1) == '+';
            statement = line.Mid(2);
            statement.RemoveUselessSpaces(true, nullptr);
        }
        SStringArray tokens;
        SArray<int> kinds;
        bool ok = m_language.AnalyseLine(TextOf(statement), tokens, &kinds) && tokens.GetCount() > 0;
        const SString first = ok ? tokens.Get(0) : SString("");
        if (ok && first == "end") {
            delete node;
            // A case or default has no end of its own, so the end of a switch closes two blocks:
            // with switch and case open, both go. With an if open inside the case, just the if
            // goes.
            if (blocks.GetCount() > 0 && (blocks.GetLast()->GetKind() == VCK_CASE ||
                                          blocks.GetLast()->GetKind() == VCK_DEFAULT))
                blocks.RemoveLast();
            if (blocks.GetCount() > 0)
                blocks.RemoveLast();
            continue;
        }
        const int kind = ok ? KindOfFirstToken(first) : VCK_COMMENT;
        if (ok) {
            TokenBuilder builder(this, dlg, routine, node, tokens, kinds);
            // The node's kind stands for a leading keyword, so its token is skipped.
            ok = builder.Build(kind == VCK_INSTRUCTION ? 0 : 1);
        }
        if (!ok) {
            // The line stays, as a comment holding its text, so that the
            // routine opens and nothing typed is lost.
            delete node;
            // A fresh node, since the first may hold tokens from before the failure.
            node = new PVisualCode();
            node->SetKind(VCK_COMMENT);
            node->SetText(TextOf(line.GetAt(0) == '@' ? line.Mid(1) : line));
            SArray<PVisualCode*>& target =
                blocks.GetCount() > 0 ? blocks.GetLast()->GetChildren() : routine->GetCode();
            target.Add(node);
            m_host->Alert(TextOf(SString("Syntax Error: ") + TextOf(dlg->GetName()) + "." +
                                 TextOf(routine->GetName()) + ": " + TextOf(statement)));
            allRebuilt = false;
            continue;
        }
        // The new branch closes the one before it and becomes its sibling, which leaves a single
        // block for the final end. This must happen before the target is chosen.
        if (kind == VCK_ELSEIF || kind == VCK_ELSE) {
            if (blocks.GetCount() > 0)
                blocks.RemoveLast();
        } else if (kind == VCK_CASE || kind == VCK_DEFAULT) {
            if (blocks.GetCount() > 0 && (blocks.GetLast()->GetKind() == VCK_CASE ||
                                          blocks.GetLast()->GetKind() == VCK_DEFAULT))
                blocks.RemoveLast();
        }
        SArray<PVisualCode*>& target =
            blocks.GetCount() > 0 ? blocks.GetLast()->GetChildren() : routine->GetCode();
        target.Add(node);
        node->SetKind(kind);
        node->SetEnabled(enabled, false);
        // Pushed after the target is chosen, or the node would become its own child.
        if (OpensBlock(kind))
            blocks.Add(node);
    }
    (void)object;
    return allRebuilt;
}
