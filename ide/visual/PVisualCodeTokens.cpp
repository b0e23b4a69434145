// Positions in a node's tree and in its token list: the n-th line, the
// call around a token, and the cells a token takes on the line.
#include <windows.h>

#include "PObjectDefinition.h"
#include "PVisualCode.h"

namespace {

int ParamCountOf(const PVisualCode::_PData* call)
{
    // A token without a class or member index counts as a call with no parameters, which makes
    // FindEnclosingCall refuse it.
    if (!call->cls || call->memberIndex < 0)
        return 0;
    return call->cls->GetParamCount(call->memberIndex);
}

}  // namespace

// Walks the tree in preorder, each node passed taking one off counter. When the subtree is too
// short, counter keeps the rest, so a search can go on in the next sibling. With counter 2, a root
// whose first child has a child of its own answers that grandchild.
PVisualCode* PVisualCode::FindNthLine(int& counter, _PNthLine* out, int parentKind)
{
    if (!out)
        return nullptr;
    out->depth = parentKind == VCK_NONE ? 0 : out->depth + 1;
    out->node = nullptr;
    if (counter == 0) {
        out->node = this;
        return this;
    }
    --counter;
    for (int i = 0; i < m_children.GetCount() && counter >= 0; ++i) {
        PVisualCode* found = m_children.Get(i)->FindNthLine(counter, out, m_kind);
        if (found)
            return found;
    }
    // Undoes the step down made on entry, so the next sibling starts from the parent's depth.
    if (parentKind != VCK_NONE)
        --out->depth;
    return nullptr;
}

// Scans back from the token to the first open call not yet closed. For the tokens f( a , b ) and
// index 3, the separator at 2 raises argument to 1, and f( is accepted if it takes at least two
// parameters: the answer is 0, argument 1, count 1. On -1 the out values stay unwritten.
int PVisualCode::FindEnclosingCall(int index, int* outArgument, int* outCount) const
{
    const int count = m_tokens.GetCount();
    if (index < 0 || index >= count)
        return -1;
    const _PData* token = m_tokens.Get(index);
    int argument = 0;
    int separator = -1;
    int call = -1;
    if (token->IsOpenCall()) {
        if (ParamCountOf(token) == 0)
            return -1;
        call = index;
    } else {
        if (token->type == VTT_ARGUMENT_SEPARATOR) {
            argument = 1;
            separator = index;
        }
        int depth = 0;
        // A closing token is itself scanned, so its own call is skipped as nested and the call
        // around that one is found.
        for (int i = token->type == VTT_CALL_CLOSE ? index : index - 1; i >= 0; --i) {
            const _PData* scan = m_tokens.Get(i);
            if (scan->type == VTT_CALL_CLOSE) {
                ++depth;
            } else if (scan->IsOpenCall()) {
                if (depth == 0) {
                    if (argument >= ParamCountOf(scan))
                        return -1;
                    call = i;
                    break;
                }
                --depth;
            } else if (scan->type == VTT_ARGUMENT_SEPARATOR && depth == 0) {
                ++argument;
                // Going backwards, the first separator met is the one that opens the token's
                // argument; later ones must not replace it.
                if (separator < 0)
                    separator = i;
            }
        }
        if (call < 0)
            return -1;
    }
    if (outArgument)
        *outArgument = argument;
    if (outCount) {
        int real = 0;
        for (int i = (separator >= 0 ? separator : call) + 1; i < count; ++i) {
            const _PData* scan = m_tokens.Get(i);
            if (scan->type == VTT_ARGUMENT_SEPARATOR || scan->type == VTT_CALL_CLOSE)
                break;
            if (!scan->IsPlaceholder())
                ++real;
        }
        *outCount = real;
    }
    return call;
}

PVisualCode::_PData* PVisualCode::GetEnclosingCall(int index, int* outArgument,
                                                   int* outCount) const
{
    const int call = FindEnclosingCall(index, outArgument, outCount);
    return call < 0 ? nullptr : m_tokens.Get(call);
}

int PVisualCode::FindCallClose(int callIndex) const
{
    if (callIndex < 0 || callIndex >= m_tokens.GetCount() ||
        !m_tokens.Get(callIndex)->IsOpenCall())
        return -1;
    // Nested calls raise depth and their closings lower it, so in f( g( ) ) the call at 0 is
    // closed by token 3, not 2.
    int depth = 0;
    for (int i = callIndex + 1; i < m_tokens.GetCount(); ++i) {
        const _PData* scan = m_tokens.Get(i);
        if (scan->IsOpenCall()) {
            ++depth;
        } else if (scan->type == VTT_CALL_CLOSE) {
            if (depth == 0)
                return i;
            --depth;
        }
    }
    return -1;
}

void PVisualCode::RemoveToken(int index)
{
    if (index < 0 || index >= m_tokens.GetCount())
        return;
    // The list holds plain pointers, so the token is freed here before its slot goes.
    delete m_tokens.Get(index);
    m_tokens.Remove(index);
}

void PVisualCode::MoveTokens(int from, int count, int to)
{
    // Move takes the target before the count, unlike this method.
    m_tokens.Move(from, to, count);
}

int PVisualCode::GetKeywordColumns() const
{
    const int length = m_keyword.GetLength();
    switch (m_kind) {
    case VCK_ELSE:
    case VCK_DEFAULT:
    case VCK_BREAK:
    case VCK_CONTINUE:
        return length;
    case VCK_RETURN:
        // The blank after the keyword counts only when an expression follows it.
        return length + (m_tokens.GetCount() ? 1 : 0);
    case VCK_IF:
    case VCK_ELSEIF:
    case VCK_WHILE:
    case VCK_FOR:
    case VCK_SWITCH:
    case VCK_CASE:
        return length + 1;
    default:
        return 0;
    }
}

bool PVisualCode::GetTokenExtent(int index, const tagRECT* base, tagRECT* out,
                                 int cellWidth) const
{
    // Index -1 is allowed and gives the extent of the keyword alone, because the loop then does
    // not run.
    if (!base || !out || index < -1 || index >= m_tokens.GetCount())
        return false;
    int start = 0;
    int end = GetKeywordColumns();
    for (int i = 0; i <= index; ++i) {
        const _PData* token = m_tokens.Get(i);
        if (token->type == VTT_NONE)
            return false;
        start = end;
        // With 3 keyword columns and texts of 1 and 2 characters, token 1 spans columns 4 to 6.
        end += token->text.GetLength() + (IsSecondAssign(i) ? 2 : 0);
    }
    out->left = base->left + start * cellWidth;
    out->right = base->left + end * cellWidth;
    out->top = base->top;
    out->bottom = base->bottom;
    return true;
}
