// Editing the visual model through its commands: after every command the
// model is generated, stored, loaded and compared, so no command may leave
// a model that no longer opens; refused commands change nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PApp.h"
#include "PObjectDefinition.h"
#include "PVisualCode.h"
#include "PVisualDlg.h"
#include "PVisualObj.h"
#include "PVisualRou.h"
#include "VisualEditor.h"
#include "VisualProperties.h"
#include "VisualTestSupport.h"
#include "VisualText.h"

using namespace visualtest;

namespace {

// Counts the functions of a class that are not hidden. GetFunctionCount includes hidden ones: a
// class fresh from CreateClass has three functions and this returns 0 for it, so the plain count
// cannot show whether a user would see any.
int VisibleFunctions(PVisualDlg* dlg)
{
    int count = 0;
    for (int i = 0; i < dlg->GetFunctionCount(); ++i)
        count += dlg->GetFunction(i)->IsHidden() ? 0 : 1;
    return count;
}

}  // namespace

TEST(VisualEdit, ClassesAreNamedMainThenTheFirstFreeClassN)
{
    Editor e;
    PVisualDlg* main = e.visual.CreateClass();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(Text(main->GetName()), "Main");
    ASSERT_NE(main->GetDialogObject(), nullptr);
    // The dialog object takes number 1, which is why the first objects placed on a dialog in the
    // later tests start at 2.
    EXPECT_EQ(main->GetDialogObject()->GetNumber(), 1u);
    EXPECT_EQ(Text(main->GetDialogObject()->GetClass()->GetName()), "Dialog");
    EXPECT_EQ(main->GetFunctionCount(), 3);
    EXPECT_EQ(VisibleFunctions(main), 0);
    EXPECT_GT(main->GetDialogText().GetSize(), 0);
    // Trip hands back a text describing what went wrong; the empty string means the loaded model
    // matched the stored one.
    EXPECT_EQ(Trip(e.visual, "class-main"), "");

    PVisualDlg* second = e.visual.CreateClass();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Text(second->GetName()), "Class1");
    // Just the top byte of the type code is fixed here, at 3. The codes as a whole must still
    // differ between the two classes, which the next line checks.
    EXPECT_EQ(second->GetDefinition()->GetTypeCode() >> 24, 3u);
    EXPECT_NE(second->GetDefinition()->GetTypeCode(), main->GetDefinition()->GetTypeCode());
    // The typed name is trimmed and its first letter raised, so "  other " becomes "Other". The
    // class and its definition each carry the name, so both have to follow.
    ASSERT_TRUE(e.visual.RenameClass(second, "  other "));
    EXPECT_EQ(Text(second->GetName()), "Other");
    EXPECT_EQ(Text(second->GetDefinition()->GetName()), "Other");
    PVisualDlg* third = e.visual.CreateClass();
    ASSERT_NE(third, nullptr);
    // The rename to "Other" gave Class1 back, so the search for the first free name finds it again
    // instead of going on to Class2.
    EXPECT_EQ(Text(third->GetName()), "Class1");
    // Three creations and one accepted rename make four change notices. The Trip call in between
    // must not add one, since storing a model does not edit it.
    EXPECT_EQ(e.host.changes, 4);
    EXPECT_EQ(Trip(e.visual, "class-three"), "");
}

TEST(VisualEdit, RefusedClassNamesChangeNothing)
{
    Editor e;
    // Helper exists just in the host's list of project classes, not in the visual model, so its
    // refusal below shows that both places are searched.
    e.host.projectClasses.Add(SString("Helper"));
    e.visual.CreateClass();
    PVisualDlg* second = e.visual.CreateClass();
    // The names fail for different reasons: nothing typed, a leading digit or underscore, an inner
    // blank, the first class's name in two spellings, and words already taken elsewhere, such as
    // Helper from the project.
    const char* const refused[] = {"",       "1abc", "main",        "MAIN",        "Global", "Dialog",
                                   "loop",   "_x",   "Application", "constructor", "Helper", "a b"};
    for (const char* name : refused) {
        // The snapshot is taken anew for each name, so a name that does alter the model fails by
        // itself and does not spoil the comparisons after it.
        const std::string before = Snapshot(e.visual);
        const int messages = e.host.messages.GetCount();
        EXPECT_FALSE(e.visual.RenameClass(second, name)) << name;
        EXPECT_EQ(Snapshot(e.visual), before) << name;
        // The name row goes back to the old name; no box is shown.
        EXPECT_EQ(e.host.messages.GetCount(), messages) << name;
    }
    struct Case { const char* typed; const char* result; };
    // An empty result means the name is refused. Otherwise blanks are trimmed and the case is set:
    // "sum" becomes "Sum" and "TOTAL" becomes "Total". "helper" and "class1" come back empty
    // because Helper and Class1 are taken and case does not tell names apart.
    const Case cases[] = {{"  sum ", "Sum"}, {"AB", "Ab"}, {"TOTAL", "Total"}, {"x", ""},
                          {"helper", ""}, {"class1", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(Text(e.visual.NormalizeClassName(c.typed)), c.result) << c.typed;
    EXPECT_EQ(Trip(e.visual, "class-refused"), "");
}

TEST(VisualEdit, ConstantsTakeDefaultNamesAndTypedValuesStayCompilable)
{
    Editor e;
    PVisualDlg* dlg = e.visual.CreateClass();
    // A null name asks for the default one. The first constant gets the bare word CONSTANT, and
    // numbering starts at 1 with the second.
    PVisualObj* first = e.visual.CreateConstant(dlg, "0", nullptr, false);
    PVisualObj* second = e.visual.CreateConstant(dlg, "0", nullptr, false);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(Text(first->GetName()), "CONSTANT");
    EXPECT_EQ(Text(second->GetName()), "CONSTANT1");
    EXPECT_EQ(Text(second->GetValueText()), "0");

    struct Case { const char* typed; const char* stored; };
    // Input that does not read as a number is stored as quoted text with escapes: % as %25, a line
    // break as %0D%0A, a tab as %09, a quote as %22 and $ doubled. So "50%" becomes text despite
    // its digits, while 0x1F and 1.5 stay bare. Input that already has outer quotes keeps them and
    // gets no second pair.
    const Case values[] = {{"50%", "\"50%25\""},
                           {"a\r\nb\tc", "\"a%0D%0Ab%09c\""},
                           {"say \"hi\"", "\"say %22hi%22\""},
                           {"$count", "\"$$count\""},
                           {"\"x\ty\"", "\"x%09y\""},
                           {"0x1F", "0x1F"},
                           {"1.5", "1.5"}};
    int n = 0;
    for (const Case& c : values) {
        // The names run from VALUE1 to VALUE7. Each is free when it is used, so the name check
        // below cannot meet a default name put in its place.
        const std::string name = "VALUE" + std::to_string(++n);
        PVisualObj* constant = e.visual.CreateConstant(dlg, c.typed, name.c_str(), false);
        ASSERT_NE(constant, nullptr);
        EXPECT_EQ(Text(constant->GetName()), name);
        EXPECT_EQ(Text(constant->GetValueText()), c.stored) << c.typed;
    }
    // The engine takes no signed constant: refused, nothing made.
    const std::string before = Snapshot(e.visual);
    EXPECT_EQ(e.visual.CreateConstant(dlg, "-7", "NEGATIVE", false), nullptr);
    // Changing a value follows the same rule as creating one: the refusal must leave the first
    // constant at its old value 0.
    EXPECT_FALSE(e.visual.SetConstantValue(dlg, first, "-7"));
    EXPECT_EQ(Snapshot(e.visual), before);
    // Reading reverses the escapes: %25 gives %, $$ gives $ and %0D%0A gives a line break. The
    // next line sends a text with %, a quote, $ and a tab through both directions and must get it
    // back unchanged.
    EXPECT_EQ(Text(ReadQuotedValue("\"50%25 $$x%0D%0A\"")), "50% $x\r\n");
    EXPECT_EQ(Text(ReadQuotedValue(Text(QuoteTypedValue("a%b\"c$d\te")).c_str())), "a%b\"c$d\te");
    EXPECT_EQ(Trip(e.visual, "constants"), "");

    // Names: normalised, refused when taken in any case or malformed.
    EXPECT_TRUE(e.visual.RenameConstant(dlg, first, " id_max "));
    // Constant names are trimmed, put in capitals and lose their underscore: " id_max " ends up as
    // IDMAX.
    EXPECT_EQ(Text(first->GetName()), "IDMAX");
    // "idmax" is the constant's own name in small letters and is still refused here, unlike
    // RenameObject, which accepts an object's own name as no change. CONSTANT1 belongs to the
    // second constant.
    const char* const refused[] = {"idmax", "CONSTANT1", "1A", "", "ID", "_X", "a b"};
    for (const char* name : refused) {
        const std::string before = Snapshot(e.visual);
        EXPECT_FALSE(e.visual.RenameConstant(dlg, first, name)) << name;
        EXPECT_EQ(Snapshot(e.visual), before) << name;
    }
    // A name the class refuses on creation becomes the next default one.
    PVisualObj* taken = e.visual.CreateConstant(dlg, "1", "IDMAX", false);
    ASSERT_NE(taken, nullptr);
    // The first constant gave up CONSTANT when it became IDMAX, so the bare default is free again
    // even though CONSTANT1 is still in use.
    EXPECT_EQ(Text(taken->GetName()), "CONSTANT");
    EXPECT_EQ(Trip(e.visual, "constants-renamed"), "");
}

TEST(VisualEdit, DesignerControlsAndMemberObjectsGetNamesAndNumbers)
{
    Editor e;
    PVisualDlg* dlg = e.visual.CreateClass();
    PObjectDefinition* button = e.Class("Button");
    ASSERT_NE(button, nullptr);
    // The dialog functions pick a control's class by this index, not by its definition; the number
    // after it in the calls below is the control's id on the dialog.
    const int index = button->GetControlIndex();
    PVisualObj* b1 = e.visual.CreateDialogControlObject(dlg, index, 100);
    PVisualObj* b2 = e.visual.CreateDialogControlObject(dlg, index, 101);
    ASSERT_TRUE(b1 && b2);
    // Without a typed name a member is called after its class, with m_ in front and a number from
    // the second one on.
    EXPECT_EQ(Text(b1->GetName()), "m_button");
    EXPECT_EQ(Text(b2->GetName()), "m_button1");
    EXPECT_EQ(b1->GetNumber(), 2u);
    EXPECT_EQ(b2->GetNumber(), 3u);
    EXPECT_GT(b1->GetHandlerCount(), 0);
    EXPECT_TRUE(b1->IsDialogControl());
    // No class, no id, an id already bound: nothing.
    EXPECT_EQ(e.visual.CreateDialogControlObject(dlg, 0, 102), nullptr);
    EXPECT_EQ(e.visual.CreateDialogControlObject(dlg, index, 0), nullptr);
    EXPECT_EQ(e.visual.CreateDialogControlObject(dlg, index, 100), nullptr);
    EXPECT_EQ(e.visual.CreateDialogControlObject(dlg, 0x7FFF, 103), nullptr);

    PVisualObj* link = e.visual.CreateObject(dlg, nullptr, true, button, "", true);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(Text(link->GetName()), "m_cButton");
    // A link has number 0 and no handlers, and it uses up no number: the owned object created next
    // gets 4, directly after the two buttons' 2 and 3.
    EXPECT_EQ(link->GetNumber(), 0u);
    EXPECT_EQ(link->GetHandlerCount(), 0);
    PVisualObj* owned = e.visual.CreateObject(dlg, nullptr, false, button, " ok ", true);
    ASSERT_NE(owned, nullptr);
    EXPECT_EQ(Text(owned->GetName()), "m_ok");
    EXPECT_EQ(owned->GetNumber(), 4u);
    PVisualObj* named = e.visual.CreateObject(dlg, nullptr, true, button, "cSecond", true);
    ASSERT_NE(named, nullptr);
    // The typed name already starts with the c that marks a link, so just m_ is added and the
    // result is not m_ccSecond.
    EXPECT_EQ(Text(named->GetName()), "m_cSecond");
    // A plain object of its own class would build itself without end.
    EXPECT_EQ(e.visual.CreateObject(dlg, nullptr, false, dlg->GetDefinition(), "", true), nullptr);
    EXPECT_EQ(Trip(e.visual, "objects"), "");

    PVisualRou* f = e.Function(dlg, "Integer", {{"Integer", "a"}, {"Button", "target"}});
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Text(f->GetName()), "Function1");
    ASSERT_EQ(f->GetParamCount(), 2);
    // Parameter names get a p in front and a raised first letter, so lines added to the function
    // must say pA, not a.
    EXPECT_EQ(Text(f->GetParam(0)->GetName()), "pA");
    EXPECT_EQ(Text(f->GetParam(1)->GetName()), "pTarget");
    // The Button parameter was asked for like the Integer one, without any mark; it becomes a
    // reference because of its class.
    EXPECT_TRUE(f->GetParam(1)->IsReference());
    PVisualObj* count = e.visual.CreateObject(dlg, f, false, e.Class("Integer"), "Count", true);
    PVisualObj* other = e.visual.CreateObject(dlg, f, true, button, "", true);
    ASSERT_TRUE(count && other);
    // Locals carry no m_ prefix. A typed name just has its first letter lowered, and an unnamed
    // link gets c and its class name.
    EXPECT_EQ(Text(count->GetName()), "count");
    EXPECT_EQ(Text(other->GetName()), "cButton");
    // Member objects are stored under their numbers.
    EXPECT_TRUE(e.AddLines(dlg, nullptr, f, {"count=pA+1", "_00000002.SetCaption(\"go\")",
                                             "return count"}));
    ASSERT_EQ(f->GetCodeCount(), 3);
    // The line was written with the number 2, which is b1's. The token must point at that very
    // object, since renames and use checks depend on the object and not on the text.
    EXPECT_EQ(f->GetCodeAt(1)->GetToken(0)->object, b1);
    EXPECT_EQ(Trip(e.visual, "objects-code"), "");
}

TEST(VisualEdit, CancelledWindowsCreateNothing)
{
    Editor e;
    PVisualDlg* dlg = e.visual.CreateClass();
    const std::string before = Snapshot(e.visual);
    // The host's windows answer as cancelled until a test sets an accept flag, so these calls come
    // back with null.
    EXPECT_EQ(e.visual.CreateFunction(dlg), nullptr);
    EXPECT_EQ(e.visual.CreateClassEvent(dlg), nullptr);
    e.host.objectAnswer.category = 5;
    // Passing no class makes CreateObject open the browser. The category picked there is
    // remembered even after a cancel, yet it is not part of the model, so the snapshot below stays
    // equal.
    EXPECT_EQ(e.visual.CreateObject(dlg, nullptr, false, nullptr, "", true), nullptr);
    EXPECT_EQ(e.visual.GetBrowserCategory(), 5);
    EXPECT_EQ(Snapshot(e.visual), before);
    // The browser's choice is used when accepted.
    e.host.acceptObject = true;
    e.host.objectAnswer.cls = e.Class("Timer");
    e.host.objectAnswer.name = "clock";
    PVisualObj* chosen = e.visual.CreateObject(dlg, nullptr, false, nullptr, "", true);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(Text(chosen->GetName()), "m_clock");
    // An answer naming a class that does not exist refuses.
    const std::string kept = Snapshot(e.visual);
    // The unknown class is tried first as the return class and then as a parameter's class behind
    // a valid return class; neither may leave a half-made function behind.
    EXPECT_EQ(e.Function(dlg, "Nothing", {}), nullptr);
    EXPECT_EQ(e.Function(dlg, "Void", {{"Nothing", "a"}}), nullptr);
    EXPECT_EQ(Snapshot(e.visual), kept);
    EXPECT_EQ(Trip(e.visual, "cancelled"), "");
}

TEST(VisualEdit, EventsReachTheHandlersOfEveryObjectOfTheirClass)
{
    Editor e;
    PVisualDlg* a = e.visual.CreateClass();
    PVisualDlg* b = e.visual.CreateClass();
    // The object is created before its class has any event. The handler found further down
    // therefore has to be added to an existing object when the event is made.
    PVisualObj* held = e.visual.CreateObject(b, nullptr, false, a->GetDefinition(), "", true);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(Text(held->GetName()), "m_main");
    EXPECT_EQ(held->GetHandlerCount(), 0);
    PVisualRou* event = e.Function(a, "Void", {{"Integer", "value"}}, true);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(Text(event->GetName()), "OnEvent1");
    PVisualRou* handler = held->FindHandler("OnEvent1");
    ASSERT_NE(handler, nullptr);
    ASSERT_EQ(handler->GetParamCount(), 1);
    // The local gives the handler content of its own, so the edits below work on a handler that is
    // not empty.
    PVisualObj* local = e.visual.CreateObject(b, handler, false, e.Class("Integer"), "n", true);
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(Trip(e.visual, "event"), "");

    // Editing the event: a second parameter reaches the handler too.
    e.host.acceptRoutine = true;
    // The answer is reset first because the class and parameter lists are filled with Add; entries
    // from an earlier answer would otherwise stay in front.
    e.host.routineAnswer = VisualSignature();
    e.host.routineAnswer.returnClass = "Void";
    e.host.routineAnswer.paramClasses.Add(SString("Integer"));
    e.host.routineAnswer.paramNames.Add(SString("pValue"));
    e.host.routineAnswer.paramClasses.Add(SString("String"));
    e.host.routineAnswer.paramNames.Add(SString("text"));
    // The last argument is true for an event; the test of parameter defaults passes false to edit
    // a plain function.
    ASSERT_TRUE(e.visual.EditRoutineProperties(a, event, true));
    ASSERT_EQ(event->GetParamCount(), 2);
    EXPECT_EQ(Text(event->GetParam(1)->GetName()), "pText");
    // The pointer was taken before the edit, so the handler has to be extended in place and not
    // replaced by a new one.
    EXPECT_EQ(handler->GetParamCount(), 2);
    EXPECT_EQ(Trip(e.visual, "event-edited"), "");

    // Renaming the event renames the handlers.
    ASSERT_TRUE(e.visual.RenameRoutine(a, event, "click"));
    // Event names get On in front and a raised letter: "click" becomes OnClick.
    EXPECT_EQ(Text(event->GetName()), "OnClick");
    EXPECT_EQ(Text(handler->GetName()), "OnClick");
    EXPECT_EQ(Trip(e.visual, "event-renamed"), "");

    // Deleting it removes the handler from every object.
    ASSERT_TRUE(e.visual.DeleteEvent(a, event));
    EXPECT_EQ(held->GetHandlerCount(), 0);
    EXPECT_EQ(Trip(e.visual, "event-deleted"), "");
}

// A parameter renamed in a function, an event or an object's handler keeps
// its name through storing and loading, also where two objects of one
// class share the event's message and only one of them was renamed, and
// where the handler holds no line yet.
TEST(VisualEdit, RenamedParametersSurviveStoringAndLoading)
{
    Editor e;
    PVisualDlg* a = e.visual.CreateClass();
    PVisualDlg* b = e.visual.CreateClass();
    PVisualRou* function = e.Function(a, "Integer", {{"Integer", "value"}});
    PVisualRou* event = e.Function(a, "Void", {{"Integer", "value"}, {"String", "text"}}, true);
    // Here the event exists before the object, the reverse of the previous test, so the handler
    // has to come with the object's creation.
    PVisualObj* held = e.visual.CreateObject(b, nullptr, false, a->GetDefinition(), "", true);
    PVisualObj* one = e.visual.CreateObject(b, nullptr, false, e.Class("Button"), "", true);
    PVisualObj* two = e.visual.CreateObject(b, nullptr, false, e.Class("Button"), "", true);
    ASSERT_TRUE(function && event && held && one && two);
    PVisualRou* onLoad = a->GetDialogObject()->FindHandler("OnLoad");
    PVisualRou* heldEvent = held->FindHandler("OnEvent1");
    PVisualRou* firstMove = one->FindHandler("OnMouseMove");
    PVisualRou* secondMove = two->FindHandler("OnMouseMove");
    ASSERT_TRUE(onLoad && heldEvent && firstMove && secondMove);
    // This line fixes y as a name the second button's handler needs. Renaming the first button's
    // parameter must not change the declaration this line relies on.
    ASSERT_TRUE(e.AddLines(b, two, secondMove, {"Sleep(y)"}));

    // Through the event's row the handlers follow.
    VisualElement element;
    // A property row is addressed by the element it belongs to and a row key; the #0 in the key
    // selects the first parameter.
    element.kind = PVisual::ITEM_EVENT;
    element.dlg = a;
    element.routine = event;
    VisualPropertyEdit edit;
    ASSERT_TRUE(e.visual.ApplyPropertyChange(element, "EVT_PARAMNAME#0", "first", &edit));
    EXPECT_EQ(Text(heldEvent->GetParam(0)->GetName()), "pFirst");
    EXPECT_EQ(Trip(e.visual, "param-row"), "");

    struct Case
    {
        const char* what;
        PVisualRou* routine;
        int index;
        const char* typed;
        const char* name;
        const char* declared; // the declaration the stored source holds
    };
    // The cases share one model, so the expected declarations build on each other: pFirst comes
    // from the row edit above. RenameVariable, unlike that row, does not pass an event's new name
    // on to its handlers, so the last case still expects pText after the event's own parameter
    // became pLabel.
    const Case cases[] = {
        {"function", function, 0, "count", "pCount", "Main.Function1(Integer pCount)"},
        {"event", event, 1, "label", "pLabel", "Main.OnEvent1(Integer pFirst, String pLabel)"},
        {"dialog handler without lines", onLoad, 0, "pValue", "pValue", "OnLoad(String pValue)"},
        {"handler sharing its message", firstMove, 1, "top", "pTop", "OnMouseMove(Integer x, Integer pTop)"},
        {"handler of a class's event", heldEvent, 0, "amount", "pAmount",
         "OnEvent1(Integer pAmount, String pText)"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(e.visual.RenameVariable(c.routine, c.routine->GetParam(c.index), c.typed)) << c.what;
        EXPECT_EQ(Text(c.routine->GetParam(c.index)->GetName()), c.name) << c.what;
        const std::string text = Generate(e.visual);
        EXPECT_NE(text.find(c.declared), std::string::npos) << c.what << "\n" << text;
        EXPECT_EQ(Trip(e.visual, "param-rename"), "") << c.what;
    }
    // A line names the renamed parameter; the other button's handler keeps
    // the names its own line uses.
    ASSERT_TRUE(e.AddLines(b, one, firstMove, {"Sleep(pTop)"}));
    const std::string text = Generate(e.visual);
    EXPECT_NE(text.find("OnMouseMove(Integer x, Integer y)"), std::string::npos) << text;
    EXPECT_EQ(Trip(e.visual, "param-rename-used"), "");
}

TEST(VisualEdit, ParameterDefaultsFollowTheirClass)
{
    Editor e;
    PVisualDlg* dlg = e.visual.CreateClass();
    PVisualRou* f = e.Function(dlg, "Void", {{"Integer", "x"}});
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(e.visual.SetParameterDefault(f, f->GetParam(0), "5"));
    EXPECT_EQ(Trip(e.visual, "default-5"), "");
    e.host.acceptRoutine = true;
    e.host.routineAnswer = VisualSignature();
    e.host.routineAnswer.returnClass = "Void";
    // The parameter changes from Integer to Button. The old default 5 is no value for an object,
    // so it is replaced by null.
    e.host.routineAnswer.paramClasses.Add(SString("Button"));
    e.host.routineAnswer.paramNames.Add(SString("pX"));
    ASSERT_TRUE(e.visual.EditRoutineProperties(dlg, f, false));
    EXPECT_EQ(Text(f->GetParam(0)->GetDefaultText()), "null");
    EXPECT_EQ(Trip(e.visual, "default-null"), "");
    // The names list is left alone on purpose: it still holds pX, and adding label brings it to
    // two entries, matching the two classes.
    e.host.routineAnswer.paramClasses.RemoveAll();
    e.host.routineAnswer.paramClasses.Add("Integer");
    e.host.routineAnswer.paramClasses.Add("String");
    e.host.routineAnswer.paramNames.Add(SString("label"));
    ASSERT_TRUE(e.visual.EditRoutineProperties(dlg, f, false));
    // Going back to Integer does not bring the 5 back; the null stays and must still store and
    // load.
    EXPECT_EQ(Text(f->GetParam(0)->GetDefaultText()), "null");
    // A parameter after a defaulted one gets a default of its own.
    EXPECT_EQ(Text(f->GetParam(1)->GetDefaultText()), "\"\"");
    EXPECT_EQ(Trip(e.visual, "default-kept"), "");
}

TEST(VisualEdit, DeletionsAreRefusedWhileUsedAndListTheUses)
{
    Editor e;
    PVisualDlg* a = e.visual.CreateClass();
    PVisualDlg* b = e.visual.CreateClass();
    PVisualObj* limit = e.visual.CreateConstant(a, "10", "LIMIT", false);
    PVisualRou* fa = e.Function(a, "Integer", {});
    ASSERT_TRUE(limit && fa);
    // Function1 calls itself. DeleteFunction counts that call as a use, while DeleteClass later
    // ignores it, because the call goes away with the class.
    ASSERT_TRUE(e.AddLines(a, nullptr, fa, {"return Function1()"}));
    PVisualRou* fb = e.Function(b, "Void", {});
    PVisualObj* n = e.visual.CreateObject(b, fb, false, e.Class("Integer"), "n", true);
    PVisualObj* unused = e.visual.CreateObject(b, fb, false, e.Class("Integer"), "spare", true);
    ASSERT_TRUE(fb && n && unused);
    // This single line in the second class is what blocks both the constant and the whole first
    // class, so each of those cases lists one use.
    ASSERT_TRUE(e.AddLines(b, nullptr, fb, {"n=Main.LIMIT"}));
    EXPECT_EQ(Trip(e.visual, "uses"), "");

    struct Case
    {
        const char* what;
        // The lambdas capture nothing, so that they convert to this plain function pointer; they
        // look up what they need by name from the editor and the two classes.
        bool (*run)(Editor&, PVisualDlg*, PVisualDlg*);
        const char* message;
        int listed;
    };
    const Case refused[] = {
        {"m_dlg",
         [](Editor& e, PVisualDlg* a, PVisualDlg*) {
             return e.visual.DeleteObject(a, a->GetDialogObject());
         },
         "Error: The Dialog object cannot be deleted.", 0},
        {"constant used in another class",
         [](Editor& e, PVisualDlg* a, PVisualDlg*) {
             return e.visual.DeleteObject(a, a->FindConstant("LIMIT", true));
         },
         "Error: You cannot delete this object because it's used in your code.", 1},
        {"class used by another class's code",
         [](Editor& e, PVisualDlg* a, PVisualDlg*) { return e.visual.DeleteClass(a); },
         "Error: You cannot delete this object because it's used in your code.", 1},
        {"local used",
         [](Editor& e, PVisualDlg*, PVisualDlg* b) {
             // Both classes have a Function1; this one is the second class's, which holds the
             // locals.
             PVisualRou* f = b->FindFunction("Function1", true);
             return e.visual.DeleteLocal(f, f->FindVariable("n"));
         },
         "Error: You cannot delete this object because it's used in your code.", 1},
        {"function called",
         [](Editor& e, PVisualDlg* a, PVisualDlg*) {
             return e.visual.DeleteFunction(a, a->FindFunction("Function1", true));
         },
         "Error: You cannot delete this function because it's used in your code.", 1},
        {"hidden function",
         [](Editor& e, PVisualDlg* a, PVisualDlg*) {
             return e.visual.DeleteFunction(a, a->FindFunction("NewClass", true));
         },
         "", 0},
    };
    for (const Case& c : refused) {
        const std::string before = Snapshot(e.visual);
        const int messages = e.host.messages.GetCount();
        // Cleared for each case, or the uses listed for the previous one would be counted again.
        e.host.findResults.RemoveAll();
        EXPECT_FALSE(c.run(e, a, b)) << c.what;
        EXPECT_EQ(Snapshot(e.visual), before) << c.what;
        EXPECT_EQ(e.host.findResults.GetCount(), c.listed) << c.what;
        // An empty message stands for a silent refusal. The last message would still be that of
        // the case before, so the number of messages is compared instead.
        if (c.message[0])
            EXPECT_EQ(e.LastMessage(), c.message) << c.what;
        else
            EXPECT_EQ(e.host.messages.GetCount(), messages) << c.what;
    }

    // Unused elements go, and the model still opens.
    ASSERT_TRUE(e.visual.DeleteLocal(fb, unused));
    EXPECT_EQ(Trip(e.visual, "deleted-local"), "");
    // A class held by another class cannot go, and lists nothing.
    PVisualObj* link = e.visual.CreateObject(b, nullptr, true, a->GetDefinition(), "", true);
    ASSERT_NE(link, nullptr);
    e.host.findResults.RemoveAll();
    EXPECT_FALSE(e.visual.DeleteClass(a));
    EXPECT_EQ(e.host.findResults.GetCount(), 0);
    // The link and the function that reads Main.LIMIT are the two things that hold the first
    // class. Both must go before DeleteClass can succeed.
    ASSERT_TRUE(e.visual.DeleteObject(b, link));
    ASSERT_TRUE(e.visual.DeleteFunction(b, fb));
    EXPECT_EQ(Trip(e.visual, "deleted-function"), "");
    // Used only by its own code: the class goes, with its descriptor.
    ASSERT_TRUE(e.visual.DeleteClass(a));
    EXPECT_EQ(e.visual.GetClassCount(), 1);
    EXPECT_EQ(e.visual.FindClassDefinition("Main"), nullptr);
    EXPECT_EQ(Trip(e.visual, "deleted-class"), "");
    // Its name is free again.
    PVisualDlg* again = e.visual.CreateClass();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Text(again->GetName()), "Main");
    EXPECT_EQ(Trip(e.visual, "class-again"), "");
}

TEST(VisualEdit, RenamesReachEveryLine)
{
    Editor e;
    PVisualDlg* a = e.visual.CreateClass();
    PVisualDlg* b = e.visual.CreateClass();
    e.visual.CreateConstant(a, "3", "STEP", false);
    PVisualRou* twice = e.Function(a, "Integer", {{"Integer", "v"}});
    ASSERT_NE(twice, nullptr);
    ASSERT_TRUE(e.AddLines(a, nullptr, twice, {"return pV*STEP"}));
    PVisualObj* link = e.visual.CreateObject(b, nullptr, true, a->GetDefinition(), "", true);
    PVisualRou* user = e.Function(b, "Integer", {});
    ASSERT_TRUE(link && user);
    // One line names the link, the function, the class and the constant, so each of the renames
    // below has to change a different part of it.
    ASSERT_TRUE(e.AddLines(b, nullptr, user, {"return m_cMain.Function1(Main.STEP)"}));
    EXPECT_EQ(Trip(e.visual, "rename-before"), "");

    ASSERT_TRUE(e.visual.RenameRoutine(a, twice, "twice"));
    EXPECT_EQ(Text(twice->GetName()), "Twice");
    ASSERT_TRUE(e.visual.RenameConstant(a, a->FindConstant("STEP", true), "factor"));
    ASSERT_TRUE(e.visual.RenameObject(b, link, "cSource"));
    EXPECT_EQ(Text(link->GetName()), "m_cSource");
    ASSERT_TRUE(e.visual.RenameClass(a, "Worker"));
    ASSERT_TRUE(e.visual.RenameVariable(twice, twice->GetParam(0), "value"));
    EXPECT_EQ(Text(twice->GetParam(0)->GetName()), "pValue");
    const std::string text = Generate(e.visual);
    // The line began as m_cMain.Function1(Main.STEP); after four renames no old name may be left
    // in it.
    EXPECT_NE(text.find("return m_cSource.Twice(Worker.FACTOR)"), std::string::npos) << text;
    EXPECT_NE(text.find("return pValue*FACTOR"), std::string::npos) << text;
    EXPECT_EQ(Trip(e.visual, "rename-after"), "");

    // Refused renames: the name of a global function, a taken name, a
    // malformed one; nothing moves.
    const std::string before = Snapshot(e.visual);
    EXPECT_FALSE(e.visual.RenameRoutine(a, twice, "StrToInt"));
    // This differs just in case from NewClass, a hidden function that the class already has.
    EXPECT_FALSE(e.visual.RenameRoutine(a, twice, "newclass"));
    EXPECT_FALSE(e.visual.RenameRoutine(a, twice, "9x"));
    EXPECT_FALSE(e.visual.RenameObject(b, link, "a b"));
    // Its own name again is no change.
    EXPECT_TRUE(e.visual.RenameObject(b, link, " m_cSource "));
    // The new name is well formed and free; it is refused because the dialog object cannot be
    // renamed.
    EXPECT_FALSE(e.visual.RenameObject(b, b->GetDialogObject(), "m_other"));
    EXPECT_FALSE(e.visual.RenameVariable(twice, twice->GetParam(0), "a b"));
    EXPECT_TRUE(e.visual.RenameVariable(twice, twice->GetParam(0), "pValue"));
    EXPECT_TRUE(e.visual.RenameRoutine(a, twice, "Twice"));
    EXPECT_TRUE(e.visual.RenameClass(a, "Worker"));
    // One comparison covers the refused renames and those to the present name: neither kind may
    // leave a trace.
    EXPECT_EQ(Snapshot(e.visual), before);
}

TEST(VisualEdit, PurgingTwiceDeletesNothingTheSecondTime)
{
    Editor e;
    PVisualDlg* dlg = e.visual.CreateClass();
    PVisualRou* f = e.Function(dlg, "Void", {});
    PVisualObj* used = e.visual.CreateObject(dlg, f, false, e.Class("Integer"), "used", true);
    e.visual.CreateObject(dlg, f, false, e.Class("Integer"), "idle", true);
    e.visual.CreateObject(dlg, f, true, e.Class("Button"), "", true);
    ASSERT_TRUE(used);
    ASSERT_TRUE(e.AddLines(dlg, nullptr, f, {"used=1"}));
    // The result is the number of locals removed: idle and the unnamed Button link. The local
    // called used stays because a line assigns to it.
    EXPECT_EQ(e.visual.PurgeLocals(), 2);
    ASSERT_EQ(f->GetLocalCount(), 1);
    EXPECT_EQ(f->GetLocal(0), used);
    const int changes = e.host.changes;
    // With nothing left to remove, the second pass must also send no change notice, or the model
    // would count as edited for nothing.
    EXPECT_EQ(e.visual.PurgeLocals(), 0);
    EXPECT_EQ(e.host.changes, changes);
    EXPECT_EQ(Trip(e.visual, "purged"), "");
}
