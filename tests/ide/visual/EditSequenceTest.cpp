// A seeded sequence of editing commands, valid and refused alike, with
// the round-trip check after every step: whatever the user does, the
// model stays one that stores and opens again unchanged. With the dialog
// designer in the sequence, controls drawn, renamed and removed on a
// class's dialog go through the model as well.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ByteMutation.h"
#include "ControlKinds.h"
#include "PApp.h"
#include "PObjectDefinition.h"
#include "PVisualCode.h"
#include "PVisualDialogEditor.h"
#include "PVisualDlg.h"
#include "PVisualInstruction.h"
#include "PVisualObj.h"
#include "PVisualRou.h"
#include "VisualLineEditor.h"
#include "VisualProperties.h"
#include "VisualTestSupport.h"
#include "VisualText.h"
#include "TestText.h"

using namespace visualtest;

namespace {

using testtext::Text;

// The user's answers in the instruction editor: a kind the kind bar
// offers for the line and an expression that passes the line check, or a
// cancel now and then.
class RandomLineEditor : public VisualLineEditor
{
public:
    // Both pointers are borrowed. The random source is the one the whole sequence draws from, so
    // every answer given here also moves on the choices of the steps that follow.
    RandomLineEditor(MutationRandom* random, PVisual* visual) : m_random(random), m_visual(visual)
    {
    }

    // Rewrites the node in place: a new kind first, then fresh tokens to suit it, then the line
    // check as the verdict. A cancel returns with the node untouched, while a line that fails the
    // check returns false with the node already rewritten, so a caller meets both forms of
    // refusal.
    bool EditLine(PVisualDlg* dlg, PVisualObj* object, PVisualRou* routine, PVisualCode* node,
                  int startToken) override
    {
        // One call in eight is a cancel, and it has to come before the first change to the node.
        if (m_random->Below(8) == 0)
            return false;
        // A routine without a return class counts as one that returns nothing, just like one whose
        // class is void.
        const bool returns = routine->GetReturnClass() && !routine->GetReturnClass()->IsVoid();
        // The kind is set before any token is added because the switch below reads it back from
        // the node to choose the tokens.
        node->SetKind(NextKind(node->GetKind(), returns));
        // The old tokens belong to the former kind and expression. Removing index 0 until the
        // count is zero empties the line whatever its length.
        while (node->GetTokenCount() > 0)
            node->RemoveToken(0);
        switch (node->GetKind()) {
        case VCK_INSTRUCTION: {
            PVisualInstruction builder(m_visual, dlg, object, routine, node);
            builder.InsertCall(m_visual->GetRootObject(), "Sleep", "1");
            break;
        }
        case VCK_FOR:
            // The two separators split the line into three parts, and only the middle one, the
            // condition, gets a value.
            node->AddToken(VTT_STATEMENT_SEPARATOR, " ; ");
            node->AddConstant("0");
            node->AddToken(VTT_STATEMENT_SEPARATOR, " ; ");
            break;
        case VCK_RETURN:
            // A value only where the routine returns one.
            if (returns)
                node->AddConstant("0");
            break;
        default:
            // Every other kind takes a single whole number from 0 to 999 as its expression.
            node->AddConstant(std::to_string(m_random->Below(1000)).c_str());
            break;
        }
        // As in the window, only a line that passes the line check is
        // accepted (a for line with an empty start and step is not).
        PVisualInstruction check(m_visual, dlg, object, routine, node);
        check.Refresh();
        return check.IsValid();
    }

    // A cancel leaves the caller's text as it was. The second answer holds angle brackets, an
    // ampersand and a percent sign followed by digits, so the round trip must bring such
    // characters back as plain text.
    bool EditComment(SString* text) override
    {
        if (m_random->Below(8) == 0)
            return false;
        *text = m_random->Below(2) ? "note" : "a <b> & %41";
        return true;
    }

private:
    // The kinds the kind bar lets a line of that kind become.
    int NextKind(int kind, bool returns)
    {
        // A switch can be reached from an instruction or a return only; the table for if and while
        // lines leaves it out.
        static const int kFromInstruction[] = {VCK_INSTRUCTION, VCK_IF, VCK_WHILE, VCK_SWITCH,
                                               VCK_RETURN};
        static const int kFromBlock[] = {VCK_INSTRUCTION, VCK_IF, VCK_WHILE, VCK_RETURN};
        // A kind found in neither table, such as a for line or a comment, keeps its kind and only
        // gets new tokens. The same fallback serves a drawn return in a routine without a value:
        // an if line that draws VCK_RETURN there stays an if line.
        int next = kind;
        if (kind == VCK_INSTRUCTION || kind == VCK_RETURN)
            next = kFromInstruction[m_random->Below(5)];
        else if (kind == VCK_IF || kind == VCK_WHILE)
            next = kFromBlock[m_random->Below(4)];
        // A bare return is no line the editor opens on.
        return next == VCK_RETURN && !returns ? kind : next;
    }

    MutationRandom* m_random;
    PVisual* m_visual;
};

// Holds one document with its host and its scripted user, and changes it by one random command per
// Step. All choices come from m_random, so the seed fixes the run within a build; one draw more or
// less, or a longer name table, changes every step after it. A null m_designer means the sequence
// runs without the dialog designer, and several steps choose their path by that.
class Sequence
{
public:
    // lines: half the steps edit the code lines of a routine; withDesigner:
    // controls are drawn, renamed and erased through the dialog designer.
    explicit Sequence(uint32_t seed, bool lines = false, bool withDesigner = false)
        : m_random(seed), m_host(""), m_visual(&m_host), m_lines(lines),
          m_lineEditor(&m_random, &m_visual)
    {
        // A fixed year keeps the model independent of the day on which the test runs.
        m_visual.SetClockYear(kTestYear);
        // The host accepts each routine dialog, and what it answers with is whatever Answer last
        // put into routineAnswer.
        m_host.acceptRoutine = true;
        m_visual.SetLineEditor(&m_lineEditor);
        if (!withDesigner)
            return;
        m_designer.reset(new PVisualDialogEditor(nullptr, &m_visual));
        m_designer->Reset(true);
        m_designer->NewDocument();
    }

    // Runs one command and returns a label for the history. The label names what was tried, not
    // always what happened: "create class" is also returned when nothing was created. The designer
    // test counts labels by their "draw " and "erase " beginnings, so those words must stay as
    // they are.
    std::string Step()
    {
        // The other steps take a class from AnyClass and use it without a null check, so an empty
        // document gets its first class here. This also lets a run go on after its last class was
        // deleted.
        if (m_visual.GetClassCount() == 0) {
            m_visual.CreateClass();
            return "create class";
        }
        // This draw is made only in a line sequence, since the left side is tested first; the
        // other sequences use no random number here.
        if (m_lines && m_random.Below(2) == 0)
            return LineStep();
        // Without the designer the draw ends at 11, so cases 12 and 13 cannot come up and 11 falls
        // to the default, AddLine. With it the draw ends at 13 and both designer cases join in.
        // Delete owns two slots and is thus twice as likely as a command with one.
        switch (m_random.Below(m_designer ? 14 : 12)) {
        case 0:
            // With four classes present the slot does nothing, which keeps the document small
            // enough for later steps to meet the same classes again.
            if (m_visual.GetClassCount() < 4)
                m_visual.CreateClass();
            return "create class";
        case 1:
            m_visual.CreateConstant(AnyClass(), Pick(kValues), Pick(kConstantNames), false);
            return "create constant";
        case 2: return AddControl();
        case 3:
            m_visual.CreateObject(AnyClass(), nullptr, m_random.Below(2) == 0, AnyObjectClass(),
                                  Pick(kObjectNames), true);
            return "create member";
        case 4: return CreateLocal();
        case 5: return CreateRoutine();
        // The line sequence renames and retypes in half of these slots,
        // so that its routines still grow bodies of every kind.
        case 6: return m_lines && m_random.Below(2) ? LineStep() : Rename();
        case 7: return m_lines && m_random.Below(2) ? LineStep() : Retype();
        case 8:
        case 9: return Delete();
        case 10:
            m_visual.PurgeLocals();
            return "purge";
        case 12: return Draw();
        // Two in three of these steps erase a control and the rest rename one.
        case 13: return m_random.Below(3) ? Erase() : RenameDrawn();
        default: return AddLine();
        }
    }

    PVisual& Visual() { return m_visual; }

    // Every control of every class's dialog stands for an object of the
    // class of the same name, and every control's object has its control.
    std::string DialogFaults()
    {
        // Collects all the faults as text instead of stopping at the first; an empty string means
        // the dialogs and the objects agree.
        std::string faults;
        for (int c = 0; c < m_visual.GetClassCount(); ++c) {
            PVisualDlg* dlg = m_visual.GetClass(c);
            // The dialog is read from the class's own text into a fresh editor, so the result does
            // not depend on what the sequence's designer still holds.
            SDialogEditor dialog;
            dialog.Reset(true);
            SFileMem& text = dlg->GetDialogText();
            text.Begin();
            // A dialog that does not load is one fault and ends the check of this class; going on
            // would also report each of its objects as lacking a control.
            if (!dialog.Load(&text)) {
                faults += Text(dlg->GetName()) + ": the dialog does not load\n";
                continue;
            }
            // From the dialog to the model: the object is found by the control's id and must then
            // bear the control's name.
            for (int i = 0; i < dialog.GetControlCount(); ++i) {
                const SDialogEditor::_SCtrl* control = dialog.GetControl(i);
                PVisualObj* object = dlg->FindBoundObject(control->Id);
                if (!object)
                    faults += Text(dlg->GetName()) + ": control " + Text(control->Name) + " has no object\n";
                else if (Text(object->GetName()) != Text(control->Name))
                    faults += Text(dlg->GetName()) + ": control " + Text(control->Name) + " is object " +
                              Text(object->GetName()) + "\n";
            }
            // From the model to the dialog: this finds objects left behind after their control is
            // gone, which the loop over the controls cannot see.
            for (int i = 0; i < dlg->GetObjectCount(); ++i) {
                PVisualObj* object = dlg->GetObjectAt(i);
                if (!object->IsConstant() && object->IsDialogControl() &&
                    !dialog.FindControlById(object->GetControlId()))
                    faults += Text(dlg->GetName()) + ": object " + Text(object->GetName()) + " has no control\n";
            }
        }
        return faults;
    }
    // Reads as zero without a designer, so the call is valid for any sequence.
    int DesignerUndoCount() const { return m_designer ? m_designer->GetUndoCount() : 0; }

private:
    static constexpr const char* kValues[] = {"0", "12", "1.5", "0x1F", "text", "50%", "\"q\"",
                                              "-3", "a\tb", "$x"};
    // The name tables mix ordinary names with an empty one, ones that begin with a digit and pairs
    // that differ only in case, such as MAX and max. They are short, so names soon repeat, and
    // some stand in more than one table: "Global" can be asked for as a constant, an object and a
    // class.
    static constexpr const char* kConstantNames[] = {"", "MAX", "max", "ID_X", "1A", "LIMIT",
                                                     "Global", "_A"};
    static constexpr const char* kObjectNames[] = {"", "x", "m_x", "cLink", "m_dlg", "1a",
                                                   "Global", "m_cLink"};
    static constexpr const char* kRoutineNames[] = {"sum", "Sum", "click", "OnClick", "NewClass",
                                                    "StrToInt", "", "9", "Loop", "onload"};
    static constexpr const char* kVariableNames[] = {"n", "count", "cItem", "pValue", "m_x",
                                                     "", "if", "Value"};
    static constexpr const char* kClassNames[] = {"Main", "worker", "Helper", "Dialog", "X",
                                                  "", "Global", "Tool2"};
    // AddLine looks for a local of class Integer and an object of class Button, so without these
    // two entries it would find far less to write lines with.
    static constexpr const char* kTypes[] = {"Integer", "String", "Float", "Button", "Timer"};

    // The table's length comes from its type, so an entry can be added without touching a count.
    // The result points into the static table and stays valid.
    template <size_t N>
    const char* Pick(const char* const (&table)[N])
    {
        return table[m_random.Below(int(N))];
    }

    // Null only when the document has no class, which Step rules out before it chooses a command.
    PVisualDlg* AnyClass()
    {
        const int n = m_visual.GetClassCount();
        return n > 0 ? m_visual.GetClass(m_random.Below(n)) : nullptr;
    }

    // One time in four the type is a class of the document itself, possibly the very class that
    // receives the member; otherwise it is one of kTypes.
    PObjectDefinition* AnyObjectClass()
    {
        if (m_random.Below(4) == 0) {
            PVisualDlg* dlg = AnyClass();
            return dlg ? dlg->GetDefinition() : nullptr;
        }
        return m_visual.FindClassDefinition(Pick(kTypes));
    }

    // Every routine that takes lines: visible functions and events and the
    // handlers of objects.
    void Routines(PVisualDlg* dlg, std::vector<std::pair<PVisualRou*, PVisualObj*>>* out)
    {
        // The second half of each pair is the object that owns the handler, or null for a routine
        // of the class itself. RebuildCode and Show need it along with the routine.
        for (int i = 0; i < dlg->GetRoutineCount(); ++i) {
            if (!dlg->GetRoutine(i)->IsHidden())
                out->push_back({dlg->GetRoutine(i), nullptr});
        }
        for (int i = 0; i < dlg->GetObjectCount(); ++i) {
            PVisualObj* object = dlg->GetObjectAt(i);
            for (int h = 0; h < object->GetHandlerCount(); ++h)
                out->push_back({object->GetHandler(h), object});
        }
    }

    // Sets dlg in any case, but routine and owner only when it returns true, so callers must test
    // the result before they read those two. All routines of the chosen class are equally likely.
    bool AnyRoutine(PVisualDlg** dlg, PVisualRou** routine, PVisualObj** owner)
    {
        *dlg = AnyClass();
        std::vector<std::pair<PVisualRou*, PVisualObj*>> all;
        Routines(*dlg, &all);
        if (all.empty())
            return false;
        const auto& chosen = all[size_t(m_random.Below(int(all.size())))];
        *routine = chosen.first;
        *owner = chosen.second;
        return true;
    }

    // Prepares what the host will answer to the next routine dialog, so it must run before
    // CreateFunction, CreateClassEvent or EditRoutineProperties. Starting from an empty signature
    // keeps the parameters of the previous answer out. Parameter names are drawn one by one and
    // may be empty or equal.
    void Answer(int params)
    {
        m_host.routineAnswer = VisualSignature();
        m_host.routineAnswer.returnClass = m_random.Below(2) ? "Void" : Pick(kTypes);
        for (int i = 0; i < params; ++i) {
            m_host.routineAnswer.paramClasses.Add(Pick(kTypes));
            m_host.routineAnswer.paramNames.Add(Pick(kVariableNames));
        }
    }

    std::string AddControl()
    {
        // With the designer, controls come only from it.
        if (m_designer)
            return Draw();
        static const char* const controls[] = {"Button", "Edit", "Label", "CheckBox"};
        PObjectDefinition* cls = m_visual.FindClassDefinition(Pick(controls));
        if (!cls)
            return "add control (no class)";
        // The ids run from 100 to 105 only, so after a few steps a control is likely to ask for an
        // id already in use.
        m_visual.CreateDialogControlObject(AnyClass(), cls->GetControlIndex(),
                                           100 + m_random.Below(6));
        return "add control";
    }

    std::string CreateLocal()
    {
        PVisualDlg* dlg;
        PVisualRou* routine;
        PVisualObj* owner;
        if (!AnyRoutine(&dlg, &routine, &owner))
            return "create local (no routine)";
        m_visual.CreateObject(dlg, routine, m_random.Below(3) == 0,
                              m_visual.FindClassDefinition(Pick(kTypes)), Pick(kVariableNames),
                              true);
        return "create local";
    }

    std::string CreateRoutine()
    {
        // No, one or two parameters.
        Answer(m_random.Below(3));
        if (m_random.Below(2)) {
            m_visual.CreateFunction(AnyClass());
            return "create function";
        }
        m_visual.CreateClassEvent(AnyClass());
        return "create event";
    }

    std::string Retype()
    {
        PVisualDlg* dlg = AnyClass();
        std::vector<PVisualRou*> own;
        // Only visible routines of the class itself are collected; the handlers of objects are not
        // retyped.
        for (int i = 0; i < dlg->GetRoutineCount(); ++i) {
            if (!dlg->GetRoutine(i)->IsHidden())
                own.push_back(dlg->GetRoutine(i));
        }
        if (own.empty())
            return "retype (none)";
        PVisualRou* routine = own[size_t(m_random.Below(int(own.size())))];
        Answer(m_random.Below(3));
        m_visual.EditRoutineProperties(dlg, routine, routine->GetKind() == PVisualRou::KIND_EVENT);
        // The count is read after the edit, because the routine may have other parameters by now.
        // Only the last parameter is given a default, and kValues also offers texts that do not
        // suit its type.
        if (routine->GetParamCount() > 0 && m_random.Below(2)) {
            PVisualObj* last = routine->GetParam(routine->GetParamCount() - 1);
            m_visual.SetParameterDefault(routine, last, Pick(kValues));
        }
        return "retype";
    }

    std::string Rename()
    {
        PVisualDlg* dlg = AnyClass();
        // Variables take two of the five slots, classes, objects and routines one each.
        switch (m_random.Below(5)) {
        case 0:
            m_visual.RenameClass(dlg, Pick(kClassNames));
            return "rename class";
        case 1: {
            PVisualObj* object = dlg->GetObjectAt(m_random.Below(dlg->GetObjectCount()));
            if (object->IsConstant()) {
                if (m_random.Below(2))
                    m_visual.SetConstantValue(dlg, object, Pick(kValues));
                else
                    m_visual.RenameConstant(dlg, object, Pick(kConstantNames));
                return "rename constant";
            }
            if (m_designer && object->IsDialogControl()) {
                // A control's object is renamed through its row, which
                // renames the control too.
                VisualElement element;
                element.kind = PVisual::ITEM_DIALOG_OBJECT;
                element.dlg = dlg;
                element.object = object;
                VisualPropertyEdit edit;
                m_visual.ApplyPropertyChange(element, "CTR_NAME", Pick(kObjectNames), &edit);
                return "rename control object";
            }
            m_visual.RenameObject(dlg, object, Pick(kObjectNames));
            return "rename object";
        }
        case 2: {
            // This draws from all routines of the class, including the hidden ones that AnyRoutine
            // leaves out, so the model is also asked to rename those.
            PVisualRou* routine = dlg->GetRoutine(m_random.Below(dlg->GetRoutineCount()));
            m_visual.RenameRoutine(dlg, routine, Pick(kRoutineNames));
            return "rename routine";
        }
        default: {
            PVisualRou* routine;
            PVisualObj* owner;
            // AnyRoutine draws a class of its own, so dlg may differ from the one chosen at the
            // top.
            if (!AnyRoutine(&dlg, &routine, &owner))
                return "rename variable (none)";
            const int count = routine->GetParamCount() + routine->GetLocalCount();
            if (count == 0)
                return "rename variable (none)";
            // One index runs over the parameters and then the locals. With two parameters and
            // three locals, 1 is the second parameter and 3 is the local at index 1.
            const int at = m_random.Below(count);
            PVisualObj* variable = at < routine->GetParamCount()
                                       ? routine->GetParam(at)
                                       : routine->GetLocal(at - routine->GetParamCount());
            m_visual.RenameVariable(routine, variable, Pick(kVariableNames));
            return "rename variable";
        }
        }
    }

    std::string Delete()
    {
        PVisualDlg* dlg = AnyClass();
        switch (m_random.Below(6)) {
        case 0:
            // Together with the slot's one in six, a class is deleted in about one of eighteen
            // calls, so the document can grow between such losses. The label is the same when the
            // class stays.
            if (m_random.Below(3) == 0)
                m_visual.DeleteClass(dlg);
            return "delete class";
        case 1:
        case 2: {
            PVisualObj* object = dlg->GetObjectAt(m_random.Below(dlg->GetObjectCount()));
            // The tree deletes no control's object: the designer does.
            if (m_designer && object->IsDialogControl())
                return "delete object (a control's)";
            m_visual.DeleteObject(dlg, object);
            return "delete object";
        }
        case 3: {
            PVisualRou* routine;
            PVisualObj* owner;
            // The order of the two tests matters: routine has a value only once AnyRoutine has
            // returned true.
            if (!AnyRoutine(&dlg, &routine, &owner) || routine->GetLocalCount() == 0)
                return "delete local (none)";
            m_visual.DeleteLocal(routine, routine->GetLocal(m_random.Below(routine->GetLocalCount())));
            return "delete local";
        }
        default: {
            // Hidden routines can be drawn here as well. The kind decides the command, since
            // events and functions are deleted through different calls.
            PVisualRou* routine = dlg->GetRoutine(m_random.Below(dlg->GetRoutineCount()));
            if (routine->GetKind() == PVisualRou::KIND_EVENT)
                m_visual.DeleteEvent(dlg, routine);
            else
                m_visual.DeleteFunction(dlg, routine);
            return "delete routine";
        }
        }
    }

    // A line that uses a local, a member object or a constant, so that
    // later deletions meet uses.
    std::string AddLine()
    {
        PVisualDlg* dlg;
        PVisualRou* routine;
        PVisualObj* owner;
        if (!AnyRoutine(&dlg, &routine, &owner))
            return "add line (no routine)";
        // The first local of class Integer is taken; parameters are not considered.
        PVisualObj* integer = nullptr;
        for (int i = 0; i < routine->GetLocalCount() && !integer; ++i) {
            if (Text(routine->GetLocal(i)->GetClass()->GetName()) == "Integer")
                integer = routine->GetLocal(i);
        }
        std::string line;
        PVisualObj* button = nullptr;
        for (int i = 0; i < dlg->GetObjectCount() && !button; ++i) {
            PVisualObj* object = dlg->GetObjectAt(i);
            if (!object->IsConstant() && Text(object->GetClass()->GetName()) == "Button")
                button = object;
        }
        PVisualObj* constant = nullptr;
        for (int i = 0; i < dlg->GetObjectCount() && !constant; ++i) {
            PVisualObj* object = dlg->GetObjectAt(i);
            if (object->IsConstant() && object->GetValueText().GetValueType('"') == VAL_INT)
                constant = object;
        }
        // A choice that lacks its objects falls through to the next form. Choice 0 without a
        // button but with a local n gives "n=n+1", and so does choice 1 without an integer
        // constant. Only without an Integer local can the step end with nothing to write.
        const int choice = m_random.Below(3);
        if (choice == 0 && button) {
            // A button that can receive events is addressed by an underscore and its number, any
            // other by its name.
            const std::string target = button->CanReceiveEvents()
                                           ? "_" + Text(NumberDigits(button->GetNumber()))
                                           : Text(button->GetName());
            line = target + ".SetCaption(\"x\")";
        } else if (choice == 1 && integer && constant) {
            line = Text(integer->GetName()) + "=" + Text(constant->GetName());
        } else if (integer) {
            line = Text(integer->GetName()) + "=" + Text(integer->GetName()) + "+1";
        } else {
            return "add line (nothing to use)";
        }
        SStringArray lines;
        lines.Add("@ User");
        lines.Add(line.c_str());
        m_visual.RebuildCode(dlg, owner, routine, lines);
        return "add line " + line;
    }

    // A line of the shown routine made current (or none), as a click would.
    PVisualCode* PickCurrent(PVisualRou* routine)
    {
        // The draw has one value more than there are lines, and that last value stands for no
        // selection. With three lines, 0 to 2 select and 3 deselects; in an empty routine the only
        // value is 0, which deselects.
        const int count = routine->CountLines();
        const int pick = m_random.Below(count + 1);
        if (pick == count) {
            routine->DeselectAll();
            return nullptr;
        }
        PVisualCode* line = routine->GetLine(pick, false);
        routine->Select(line, true, m_random.Below(6) == 0);
        // The routine is asked for its current line instead of returning the one passed to Select,
        // so the caller works on what the routine really made current.
        return routine->GetCurrentLine();
    }

    std::string LineStep()
    {
        PVisualDlg* dlg;
        PVisualRou* routine;
        PVisualObj* owner;
        if (!AnyRoutine(&dlg, &routine, &owner))
            return "line (no routine)";
        // The insert, enable and delete commands below name no routine: they act on the one being
        // shown and its selection. Show and PickCurrent must therefore come first, in this order.
        m_visual.Show(dlg, owner, routine, false);
        PVisualCode* current = PickCurrent(routine);
        const bool noNesting = m_random.Below(3) == 0;
        const bool after = m_random.Below(4) != 0;
        switch (m_random.Below(10)) {
        case 0:
        case 1:
        case 2: {
            // Every kind from VCK_COMMENT to VCK_RETURN, both included, is equally likely. This
            // relies on the kinds being numbered without gaps.
            const int kind = VCK_COMMENT + m_random.Below(VCK_RETURN - VCK_COMMENT + 1);
            const bool added = m_visual.InsertInstruction(kind, noNesting, after,
                                                          m_random.Below(2) == 0, true, true);
            return "insert line " + std::to_string(kind) + (added ? "" : " (refused)");
        }
        case 3:
            if (!current)
                return "edit line (none)";
            // A false result covers a cancel by the scripted user as well as a line that did not
            // pass the check.
            return m_visual.EditInstruction(current, true, -1) ? "edit line" : "edit line (kept)";
        case 4:
            m_visual.EnableLines(true, m_random.Below(2) == 0);
            return "enable lines";
        case 5:
            m_visual.EnableLines(false, m_random.Below(2) == 0);
            return "disable lines";
        case 6:
            return m_visual.DeleteSelectedCode() ? "delete lines" : "delete lines (none)";
        case 7:
            return Reinsert(routine, current, noNesting, after);
        default:
            // Two of the ten slots undo, on the routine directly, and so the steps before are
            // taken back at varying depths.
            return routine->Undo() ? "undo" : "undo (none)";
        }
    }

    // Cut and put back elsewhere: the current line (with its block) is
    // copied, deleted and inserted again relative to another line.
    std::string Reinsert(PVisualRou* routine, PVisualCode* current, bool noNesting, bool after)
    {
        if (!current)
            return "cut (none)";
        // The copy is taken before the delete, after which current must not be used again. A
        // successful InsertCode takes over the copy, and its kind can still be read for the label;
        // after a refusal it is still ours and is deleted here. The cut itself is not taken back
        // then, so the step ends as a plain deletion.
        PVisualCode* copy = new PVisualCode();
        copy->CopyFrom(current, false);
        m_visual.DeleteSelectedCode();
        // The selection went with the deleted lines, so a new place is picked; it may also be
        // none.
        PickCurrent(routine);
        if (m_visual.InsertCode(copy, noNesting, after))
            return "cut and insert " + std::to_string(copy->GetKind());
        delete copy;
        return "cut (insert refused)";
    }

    // The designer shows a class's dialog as the class holds it (the model
    // may have renamed or deleted its controls since) and the class keeps
    // what the designer made of it, as the document does when it stores.
    PVisualDlg* OpenDialog()
    {
        // Each use pairs this with CloseDialog on the class it returns, or else the class never
        // receives the designer's changes. Steps that find no control return without closing, as
        // they have changed nothing.
        PVisualDlg* dlg = AnyClass();
        SFileMem& text = dlg->GetDialogText();
        text.Begin();
        m_designer->Load(&text);
        m_designer->SetClass(dlg);
        return dlg;
    }

    void CloseDialog(PVisualDlg* dlg)
    {
        SFileMem& text = dlg->GetDialogText();
        // The text is emptied before the save so that nothing of a longer former dialog remains
        // behind the new one, and set back to its start afterwards for the next reader.
        text.New(0);
        m_designer->Save(&text);
        text.Begin();
    }

    SDialogEditor::_SCtrl* AnyControl()
    {
        // Null for a dialog without controls. The record belongs to the designer and must not be
        // used after its control is deleted.
        const int n = m_designer->GetControlCount();
        return n > 0 ? m_designer->GetControl(m_random.Below(n)) : nullptr;
    }

    std::string Draw()
    {
        static const int kinds[] = {KIND_BUTTON, KIND_EDIT, KIND_LABEL, KIND_CHECK, KIND_LIST};
        PVisualDlg* dlg = OpenDialog();
        SDialogEditor::_SCtrl source;
        // Only the kind is filled in; the name in the label is read from the record that
        // AddControl returns.
        source.Kind = short(kinds[m_random.Below(5)]);
        // The undo state is pushed ahead of the change, as it has to hold the dialog from before
        // the control was drawn.
        m_designer->PushUndo();
        SDialogEditor::_SCtrl* drawn = m_designer->AddControl(&source, true, false, false);
        CloseDialog(dlg);
        return drawn ? "draw " + Text(drawn->Name) : "draw (refused)";
    }

    std::string Erase()
    {
        PVisualDlg* dlg = OpenDialog();
        SDialogEditor::_SCtrl* record = AnyControl();
        if (!record)
            return "erase (none)";
        // The name is copied now because the record may be gone once the selection is deleted.
        const std::string name = Text(record->Name);
        m_designer->SelectOnly(record);
        const bool removed = m_designer->DeleteSelection();
        CloseDialog(dlg);
        return (removed ? "erase " : "erase (refused) ") + name;
    }

    std::string RenameDrawn()
    {
        PVisualDlg* dlg = OpenDialog();
        SDialogEditor::_SCtrl* record = AnyControl();
        if (!record)
            return "rename drawn (none)";
        m_designer->SelectOnly(record);
        // The change is handed over in the form of an edited row of the property sheet, so the
        // rename passes through the designer's own handling.
        SPropertyCtrl::_SItem item;
        item.name = "NAME";
        item.text = Pick(kObjectNames);
        m_designer->ApplySheetChange(&item);
        CloseDialog(dlg);
        // The label gives the name asked for and then the name the control has now; the two differ
        // when the rename was not taken as asked.
        return "rename drawn " + Text(item.text) + " " + Text(record->Name);
    }

    // The order of these members matters. The visual is given the host's address and the line
    // editor those of the random source and the visual, so each comes after what it points to.
    // Destruction runs the other way, and the designer goes before the visual it works on.
    MutationRandom m_random;
    RecordingVisualHost m_host;
    PVisual m_visual;
    bool m_lines;
    RandomLineEditor m_lineEditor;
    std::unique_ptr<PVisualDialogEditor> m_designer;
};

}  // namespace

TEST(VisualEditSequence, ThreeHundredSeededStepsKeepTheModelOpening)
{
    // The seed is part of the test: the minimum counts at the end hold for this run, and a change
    // to a table or to the order of draws gives another run that may not reach them.
    Sequence sequence(0x5EED60u);
    std::string history;
    for (int step = 0; step < 300; ++step) {
        const std::string what = sequence.Step();
        history += std::to_string(step) + " " + what + "\n";
        // Checking after each step names the very command that broke the model, and the history
        // printed with a failure lists all the steps that led there.
        const std::string faults = EditTripFaults(CheckEditedModel(sequence.Visual(), "sequence"));
        ASSERT_EQ(faults, "") << "after step " << step << ": " << what << "\n" << history;
    }
    // The sequence reached a model worth the name.
    PVisual& visual = sequence.Visual();
    int objects = 0, routines = 0, lines = 0;
    for (int c = 0; c < visual.GetClassCount(); ++c) {
        PVisualDlg* dlg = visual.GetClass(c);
        objects += dlg->GetObjectCount();
        routines += dlg->GetRoutineCount();
        SArray<PVisualRou*> all;
        dlg->CollectRoutines(&all);
        for (int r = 0; r < all.GetCount(); ++r)
            lines += all.Get(r)->GetCodeCount();
    }
    // These minimums keep the test from passing on a run in which nearly every command was refused
    // and the round trip had little to check.
    EXPECT_GE(visual.GetClassCount(), 2);
    EXPECT_GE(objects, 10);
    EXPECT_GE(lines, 3);
    EXPECT_GE(routines, 12);
}

TEST(VisualEditSequence, FiveHundredLineEditsKeepEveryRoutineCompiling)
{
    // With lines switched on, about half the steps go straight to LineStep, and some of the rename
    // and retype slots go there too.
    Sequence sequence(0x5EED61u, true);
    std::string history;
    for (int step = 0; step < 500; ++step) {
        const std::string what = sequence.Step();
        history += std::to_string(step) + " " + what + "\n";
        const std::string faults = EditTripFaults(CheckEditedModel(sequence.Visual(), "lines"));
        ASSERT_EQ(faults, "") << "after step " << step << ": " << what << "\n" << history;
    }
    // The sequence grew real bodies: blocks, chains and cases among them.
    PVisual& visual = sequence.Visual();
    int lines = 0, kinds = 0;
    // Indexed by the kind itself, hence one entry more than the highest kind, VCK_RETURN.
    bool seen[VCK_RETURN + 1] = {};
    for (int c = 0; c < visual.GetClassCount(); ++c) {
        SArray<PVisualRou*> all;
        visual.GetClass(c)->CollectRoutines(&all);
        for (int r = 0; r < all.GetCount(); ++r) {
            PVisualRou* routine = all.Get(r);
            lines += routine->CountLines();
            for (int i = 0; i < routine->CountLines(); ++i)
                seen[routine->GetLine(i, false)->GetKind()] = true;
        }
    }
    // Counts the different kinds met, not the lines; the range is the same one that LineStep
    // inserts from.
    for (int kind = VCK_COMMENT; kind <= VCK_RETURN; ++kind)
        kinds += seen[kind] ? 1 : 0;
    EXPECT_GE(lines, 30);
    EXPECT_GE(kinds, 10);
}

// The designer's controls and the class's objects stay one: every control
// drawn is an object the source creates, renames reach both, and a removal
// the model refuses leaves the control. The designer's undo holds nothing
// that the model would not follow.
TEST(VisualEditSequence, ThreeHundredStepsWithTheDesignerKeepTheModelOpening)
{
    // Lines off and designer on: code lines come only from AddLine here, and controls only from
    // Draw.
    Sequence sequence(0xD1A160u, false, true);
    std::string history;
    int drawn = 0, erased = 0;
    for (int step = 0; step < 300; ++step) {
        const std::string what = sequence.Step();
        history += std::to_string(step) + " " + what + "\n";
        // A refused draw begins with the same five letters, so it has to be ruled out separately.
        // "rename drawn" does not begin with them and is not counted.
        drawn += what.compare(0, 5, "draw ") == 0 && what != "draw (refused)";
        erased += what.compare(0, 6, "erase ") == 0 && what.find("(refused)") == std::string::npos;
        const std::string faults = EditTripFaults(CheckEditedModel(sequence.Visual(), "designer-sequence"));
        ASSERT_EQ(faults, "") << "after step " << step << ": " << what << "\n" << history;
        // Draw pushes an undo state each time, yet none may be left once the step is over.
        ASSERT_EQ(sequence.DesignerUndoCount(), 0) << "after step " << step << ": " << what << "\n" << history;
        // The round trip alone would not notice a dialog and a class that each store well but no
        // longer match, so the two are compared after each step as well.
        ASSERT_EQ(sequence.DialogFaults(), "") << "after step " << step << ": " << what << "\n" << history;
    }
    EXPECT_GE(drawn, 10) << history;
    EXPECT_GE(erased, 3) << history;
}
