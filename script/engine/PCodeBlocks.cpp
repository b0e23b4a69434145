// Block pairing: matches if/elseif/else, while, for, switch/case/default and
// end over the compiled lines of a function and fills the jump targets that
// the interpreter follows. The matcher keeps its own stack of open blocks
// instead of recursing, so that deeply nested source cannot exhaust the
// thread's stack.
#include "PCodeInfo.h"
#include "PCodeOps.h"
#include "PCompileError.h"

namespace {

// Marks an "elseif" whose first jump is due at the block's "end".
const int kJumpAfterEnd = -2;

// One entry of the open-block stack. The bottom entry stands for the function's top level, so
// GetLast() has something to return even when no block is open.
struct OpenBlock
{
    int Line;           // the opening line, -1 for the function's top level
    int Code;           // its statement code, 0 at the top level
    bool ElseSeen;
    // Set by a case or default and cleared again by a break directly in the switch. While it is
    // false, a switch accepts only case, default and end.
    bool CaseSeen;
    // Latest elseif of this if, or -1. The next elseif or else fills the second jump of that line
    // instead of the opening one.
    int LastElseif;
    int PreviousCase;
    bool DefaultSeen;
};

// A line whose target is the line after some block's end, which is unknown until that end is
// reached.
struct PendingLine
{
    int Line;
    int Depth;          // index of the open block the line belongs to
};

bool IsCaseLine(int code)
{
    return code == OP_CASE || code == OP_DEFAULT;
}

}  // namespace

bool PCodeInfo::PairBlocks(const SArray<uint32_t>* positions, const PCompilePlace& place)
{
    const int count = m_lines.GetCount();
    SArray<OpenBlock> open;
    SArray<PendingLine> pending;
    open.Add(OpenBlock{-1, 0, false, false, -1, -1, false});

    auto positionOf = [&](int line) -> uint32_t {
        if (!positions || line < 0 || line >= positions->GetCount())
            return place.Position;
        return positions->Get(line);
    };
    auto fail = [&](int code, int line) { return RaiseCompileError(place, code, nullptr, positionOf(line)); };
    auto jump = [&](int line) -> int& { return *m_jumpSlots.Get(line); };
    auto jump2 = [&](int line) -> int& { return *m_jump2Slots.Get(line); };

    for (int line = 0; line < count; ++line)
    {
        // Refers into the stack, so the cases below must finish with it before they add or remove
        // an entry.
        OpenBlock& block = open.GetLast();
        const int depth = open.GetCount() - 1;
        const int code = m_statementCodes.Get(line);
        if (code == OP_LABEL)
            continue;
        if (block.Code == OP_SWITCH && !block.CaseSeen && !IsCaseLine(code) && code != OP_END)
            return fail(2180, line);

        switch (code)
        {
        case OP_IF:
        case OP_WHILE:
        case OP_FOR_CONDITION:
        case OP_SWITCH:
            jump(line) = line + 1;
            // The block is pushed on the next line, so its index is depth + 1.
            pending.Add(PendingLine{line, depth + 1});
            open.Add(OpenBlock{line, code, false, false, -1, -1, false});
            break;

        case OP_ELSE:
            if (block.Code != OP_IF)
                return fail(2260, line);
            if (block.ElseSeen)
                return fail(2261, line);
            // A failed test enters the body behind the else. It must not land on the else line
            // itself, whose own second jump leads past the end.
            jump2(block.LastElseif >= 0 ? block.LastElseif : block.Line) = line + 1;
            pending.Add(PendingLine{line, depth});
            block.ElseSeen = true;
            break;

        case OP_ELSEIF:
            if (block.Code == OP_IF && block.ElseSeen)
                return fail(2262, line);
            if (block.Code != OP_IF)
                return fail(2260, line);
            // Unlike else, the target is the elseif line itself, because its condition still has
            // to be tested.
            jump2(block.LastElseif >= 0 ? block.LastElseif : block.Line) = line;
            jump(line) = kJumpAfterEnd;
            pending.Add(PendingLine{line, depth});
            block.LastElseif = line;
            break;

        case OP_BREAK: {
            int target = -1;
            // Looks outward through enclosing ifs. Index 0 is left out because it is the top
            // level.
            for (int k = open.GetCount() - 1; k > 0 && target < 0; --k)
            {
                int c = open.Get(k).Code;
                if (c == OP_WHILE || c == OP_FOR_CONDITION || c == OP_SWITCH)
                    target = k;
            }
            if (target < 0)
                return fail(2200, line);
            pending.Add(PendingLine{line, target});
            // After a break that ends a section, only a case, default or end
            // may follow in the same switch.
            if (target == depth && block.Code == OP_SWITCH)
                block.CaseSeen = false;
            break;
        }

        case OP_CONTINUE: {
            int target = -1;
            // A switch is skipped here, so continue inside one acts on the loop around it. A for
            // resumes one line before its condition, the same target its end uses.
            for (int k = open.GetCount() - 1; k > 0 && target < 0; --k)
            {
                int c = open.Get(k).Code;
                if (c == OP_WHILE)
                    target = open.Get(k).Line;
                else if (c == OP_FOR_CONDITION)
                    target = open.Get(k).Line - 1;
            }
            if (target < 0)
                return fail(2240, line);
            jump2(line) = target;
            break;
        }

        case OP_CASE:
        case OP_DEFAULT: {
            if (block.Code != OP_SWITCH)
                return fail(2222, line);
            if (code == OP_DEFAULT && block.DefaultSeen)
                return fail(2223, line);
            if (block.PreviousCase >= 0)
                jump(block.PreviousCase) = line;
            int body = line + 1;
            while (body < count && IsCaseLine(m_statementCodes.Get(body)))
                ++body;
            jump2(line) = body;
            block.CaseSeen = true;
            block.PreviousCase = line;
            if (code == OP_DEFAULT)
                block.DefaultSeen = true;
            break;
        }

        case OP_END: {
            if (depth == 0)
                return fail(2280, line);
            if (block.Code == OP_WHILE)
                jump2(line) = block.Line;
            else if (block.Code == OP_FOR_CONDITION)
                jump2(line) = block.Line - 1;
            else
                jump2(line) = line + 1;
            // Runs backwards because Remove(k) shifts the later entries. Entries with a smaller
            // depth stay, such as a break inside an if that waits for the end of its loop.
            for (int k = pending.GetCount() - 1; k >= 0; --k)
            {
                const PendingLine& p = pending.Get(k);
                if (p.Depth != depth)
                    continue;
                // An if already linked to an elseif or else keeps that target; only a jump still
                // unset leads past the end.
                if (jump2(p.Line) == -1)
                    jump2(p.Line) = line + 1;
                if (jump(p.Line) == kJumpAfterEnd)
                    jump(p.Line) = line + 1;
                pending.Remove(k);
            }
            open.RemoveLast();
            break;
        }

        case OP_RETURN:
            // One past the last line, which is outside the function's lines.
            jump(line) = count;
            break;

        default:
            break;
        }
    }

    // Reports the innermost block still open, at its opening line.
    if (open.GetCount() > 1)
        return fail(2281, open.GetLast().Line);
    return true;
}
