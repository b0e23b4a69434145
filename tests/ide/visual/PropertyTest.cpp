// The property pane's rows of each kind of element and what an edit of each
// row changes, the application page, the exports and the purge report: all
// through the document with the recording host, the model round-tripped
// after the edits.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "PVisualCode.h"
#include "SFileMem.h"
#include "VisualEditor.h"
#include "VisualProperties.h"
#include "VisualText.h"

using namespace visualtest;

namespace {

// Writes each row as key|caption|kind|value on a line of its own, so that one comparison checks
// the number of rows, their order and their content. The kind appears as its plain number.
// GetPropertyRows leaves the rows to its caller, hence the DeleteAll before returning.
std::string Rows(PVisual& visual, const VisualElement& element)
{
    SArray<VisualPropertyRow*> rows;
    visual.GetPropertyRows(element, &rows);
    std::string text;
    for (int i = 0; i < rows.GetCount(); ++i) {
        const VisualPropertyRow* row = rows.Get(i);
        text += Text(row->key) + "|" + Text(row->caption) + "|" + std::to_string(row->kind) + "|" +
                Text(row->value) + "\n";
    }
    rows.DeleteAll();
    return text;
}

// Names an element the way the property pane does: a kind plus the pointers that kind needs. A
// local is given with its routine, a handler with the object it belongs to; what is left out stays
// null.
VisualElement Element(int kind, PVisualDlg* dlg, PVisualObj* object = nullptr,
                      PVisualRou* routine = nullptr, PVisualObj* local = nullptr)
{
    VisualElement element;
    element.kind = kind;
    element.dlg = dlg;
    element.object = object;
    element.routine = routine;
    element.local = local;
    return element;
}

// The outcome of one edit as plain strings: whether it was taken, the text its own row then shows,
// and the other rows it changed as "key=value;" in the order reported.
struct Edit
{
    bool accepted;
    std::string shown;
    std::string others;
};

// Applies one edit as the pane would, with the typed text as it is, and turns the answer into an
// Edit. A refusal is not a test failure here; the caller checks accepted.
Edit Change(PVisual& visual, const VisualElement& element, const char* key, const char* value)
{
    VisualPropertyEdit edit;
    Edit result;
    result.accepted = visual.ApplyPropertyChange(element, key, value, &edit);
    result.shown = Text(edit.shown);
    for (int i = 0; i < edit.otherKeys.GetCount(); ++i)
        result.others += Text(edit.otherKeys.Get(i)) + "=" + Text(edit.otherValues.Get(i)) + ";";
    return result;
}

}  // namespace

TEST(VisualProperties, RowsOfEveryKindOfElement)
{
    Editor e;
    PVisualDlg* dlg = e.visual.CreateClass();
    // The value comes before the name in this call: "7" is the value and LIMIT the name.
    PVisualObj* constant = e.visual.CreateConstant(dlg, "7", "LIMIT", false);
    PObjectDefinition* button = e.Class("Button");
    PVisualObj* control = e.visual.CreateDialogControlObject(dlg, button->GetControlIndex(), 100);
    PVisualObj* member = e.visual.CreateObject(dlg, nullptr, true, button, "", true);
    // The parameters are asked for as a, b and c but are named pA, pB and pC in the model, which
    // is what the rows below show.
    PVisualRou* f = e.Function(dlg, "Integer", {{"Integer", "a"}, {"String", "b"}, {"Button", "c"}});
    PVisualRou* ev = e.Function(dlg, "Void", {}, true);
    PVisualObj* local = e.visual.CreateObject(dlg, f, false, e.Class("Integer"), "count", true);
    ASSERT_TRUE(constant && control && member && f && ev && local);

    EXPECT_EQ(Rows(e.visual, Element(PVisual::ITEM_CLASS, dlg)), "DLG_NAME|Name|3|Main\n");
    EXPECT_EQ(Rows(e.visual, Element(PVisual::ITEM_CONSTANT, dlg, constant)),
              "CST_NAME|Name|3|LIMIT\nCST_VALUE|Value|3|7\n");
    EXPECT_EQ(Rows(e.visual, Element(PVisual::ITEM_DIALOG_OBJECT, dlg, control)),
              "CTR_TYPE|Object|0|Button\nCTR_NAME|Name|3|m_button\n");
    EXPECT_EQ(Rows(e.visual, Element(PVisual::ITEM_OBJECT, dlg, member)),
              "OBJ_TYPE|Object|0|Button\nOBJ_NAME|Name|3|m_cButton\n");
    EXPECT_EQ(Rows(e.visual, Element(PVisual::ITEM_LOCAL, dlg, nullptr, f, local)),
              "LOC_TYPE|Object|0|Integer\nLOC_NAME|Name|3|count\n");
    // Two rows for the routine, then three for each parameter. The number after # counts from 0
    // and is what an edit must pass back, while the caption counts from 1: FUN_PARAMNAME#1 is
    // "Param Name 2".
    EXPECT_EQ(Rows(e.visual, Element(PVisual::ITEM_FUNCTION, dlg, nullptr, f)),
              "FUN_NAME|Name|3|Function1\n"
              "FUN_RETURNOBJ|Return|7|Integer\n"
              "FUN_PARAMTYPE#0|Param Object 1|7|Integer\n"
              "FUN_PARAMNAME#0|Param Name 1|3|pA\n"
              "FUN_PARAMVALUE#0|Param Value 1|3|\n"
              "FUN_PARAMTYPE#1|Param Object 2|7|String\n"
              "FUN_PARAMNAME#1|Param Name 2|3|pB\n"
              "FUN_PARAMVALUE#1|Param Value 2|3|\n"
              "FUN_PARAMTYPE#2|Param Object 3|7|Button\n"
              "FUN_PARAMNAME#2|Param Name 3|3|pC\n"
              "FUN_PARAMVALUE#2|Param Value 3|3|\n");
    // An event has keys of its own, with EVT_ in place of FUN_; this one has no parameters, so its
    // two leading rows are all there is.
    EXPECT_EQ(Rows(e.visual, Element(PVisual::ITEM_EVENT, dlg, nullptr, ev)),
              "EVT_NAME|Name|3|OnEvent1\nEVT_RETURNOBJ|Return|7|Void\n");
    // No rows: the dialog object, a handler, a folder, nothing selected.
    PVisualObj* dialog = dlg->GetDialogObject();
    EXPECT_EQ(Rows(e.visual, Element(PVisual::ITEM_DIALOG_OBJECT, dlg, dialog)), "");
    // A handler gets no rows of its own: its parameters follow the event it handles, as
    // EventParametersFollowInEveryHandler shows.
    EXPECT_EQ(Rows(e.visual, Element(PVisual::ITEM_HANDLER, dlg, control, control->GetHandler(0))), "");
    EXPECT_EQ(Rows(e.visual, Element(PVisual::ITEM_FOLDER, dlg)), "");
    EXPECT_EQ(Rows(e.visual, VisualElement()), "");

    // The return list holds Void, the parameter list does not; both sorted.
    SArray<VisualPropertyRow*> rows;
    e.visual.GetPropertyRows(Element(PVisual::ITEM_FUNCTION, dlg, nullptr, f), &rows);
    // 2 + 3 * 3 rows for three parameters. The assertion also protects the reads of rows 1 and 2
    // that follow.
    ASSERT_EQ(rows.GetCount(), 11);
    // Row 1 is the return class and row 2 the class of the first parameter. Both are references
    // into the rows, so they must not be used after DeleteAll.
    const SStringArray& returns = rows.Get(1)->choices;
    const SStringArray& params = rows.Get(2)->choices;
    EXPECT_GE(returns.Find("Void"), 0);
    EXPECT_LT(params.Find("Void"), 0);
    // The model's own class can be chosen as a parameter class, but Global cannot.
    EXPECT_GE(params.Find("Main"), 0);
    EXPECT_LT(params.Find("Global"), 0);
    // Together with the two checks for Void, this shows that the lists differ in length by that
    // one entry.
    EXPECT_EQ(returns.GetCount(), params.GetCount() + 1);
    // Comparing each entry with the one before it is enough to prove the whole list sorted.
    for (int i = 1; i < params.GetCount(); ++i)
        EXPECT_LE(params.Get(i - 1).Compare(params.Get(i).GetBuffer()), 0) << Text(params.Get(i));
    rows.DeleteAll();
}

TEST(VisualProperties, NamesFollowTheModelsRules)
{
    Editor e;
    PVisualDlg* dlg = e.visual.CreateClass();
    PVisualRou* f = e.Function(dlg, "Void", {});
    PVisualRou* ev = e.Function(dlg, "Void", {}, true);
    ASSERT_TRUE(f && ev);
    // Takes the name OnClick, so that the first case, which gives the function the same name,
    // meets a name in use.
    ASSERT_TRUE(e.visual.RenameRoutine(dlg, ev, "OnClick"));
    PVisualObj* member = e.visual.CreateObject(dlg, nullptr, false, e.Class("Timer"), "", true);
    PVisualObj* constant = e.visual.CreateConstant(dlg, "1", "", false);
    PVisualObj* local = e.visual.CreateObject(dlg, f, false, e.Class("Integer"), "n", true);
    ASSERT_TRUE(member && constant && local);
    struct Case
    {
        VisualElement element;
        const char* key;
        const char* typed;
        bool accepted;
        const char* shown;
    };
    // The cases share one model and run in order, so later rows build on earlier ones. "m_CLOCK"
    // is tried when the member is already m_clock. The event becomes OnPress while its class is
    // still Main, so the help page looked up at the end is Main.OnPress although the class is
    // Worker by then. Accepted names are put into the model's form first: "compute" gives Compute,
    // "press" gives OnPress, " worker " loses its blanks, and "id_max" becomes IDMAX.
    const Case cases[] = {
        {Element(PVisual::ITEM_FUNCTION, dlg, nullptr, f), "FUN_NAME", "OnClick", false, ""},
        {Element(PVisual::ITEM_FUNCTION, dlg, nullptr, f), "FUN_NAME", "compute", true, "Compute"},
        {Element(PVisual::ITEM_FUNCTION, dlg, nullptr, f), "FUN_NAME", "StrToInt", false, ""},
        {Element(PVisual::ITEM_EVENT, dlg, nullptr, ev), "EVT_NAME", "press", true, "OnPress"},
        {Element(PVisual::ITEM_EVENT, dlg, nullptr, ev), "EVT_NAME", "1x", false, ""},
        {Element(PVisual::ITEM_CLASS, dlg), "DLG_NAME", " worker ", true, "Worker"},
        {Element(PVisual::ITEM_CLASS, dlg), "DLG_NAME", "window", false, ""},
        {Element(PVisual::ITEM_CLASS, dlg), "DLG_NAME", "Button", false, ""},
        {Element(PVisual::ITEM_CONSTANT, dlg, constant), "CST_NAME", "id_max", true, "IDMAX"},
        {Element(PVisual::ITEM_CONSTANT, dlg, constant), "CST_NAME", "m_timer", false, ""},
        {Element(PVisual::ITEM_OBJECT, dlg, member), "OBJ_NAME", "clock", true, "m_clock"},
        {Element(PVisual::ITEM_OBJECT, dlg, member), "OBJ_NAME", "m_CLOCK", false, ""},
        {Element(PVisual::ITEM_OBJECT, dlg, dlg->GetDialogObject()), "OBJ_NAME", "m_x", false, ""},
        {Element(PVisual::ITEM_LOCAL, dlg, nullptr, f, local), "LOC_NAME", "total", true, "total"},
        {Element(PVisual::ITEM_LOCAL, dlg, nullptr, f, local), "LOC_NAME", "a b", false, ""},
        // A key of another kind than the element, or no class: refused.
        {Element(PVisual::ITEM_EVENT, dlg, nullptr, ev), "FUN_NAME", "OnOther", false, ""},
        {Element(PVisual::ITEM_FUNCTION, nullptr, nullptr, f), "FUN_NAME", "Other", false, ""},
    };
    for (const Case& c : cases) {
        // The snapshot is needed for refusals alone, where the whole model must stay as it was; an
        // accepted name is meant to change it.
        const std::string before = c.accepted ? "" : Snapshot(e.visual);
        const int messages = e.host.messages.GetCount();
        const Edit edit = Change(e.visual, c.element, c.key, c.typed);
        EXPECT_EQ(edit.accepted, c.accepted) << c.key << " " << c.typed;
        // An accepted edit is judged by the name the row shows, which can differ from the typed
        // one.
        if (c.accepted)
            EXPECT_EQ(edit.shown, c.shown) << c.key << " " << c.typed;
        else
            EXPECT_EQ(Snapshot(e.visual), before) << c.key << " " << c.typed;
        // A refused name shows nothing: the row returns to the old name.
        EXPECT_EQ(e.host.messages.GetCount(), messages) << c.key << " " << c.typed;
    }
    // Renaming a routine shows its help page.
    EXPECT_GE(e.host.helpPages.Find("Main.OnPress"), 0);
    EXPECT_EQ(Trip(e.visual, "property-names"), "");
}

TEST(VisualProperties, ConstantValuesAreQuotedUnlessTheyAreValues)
{
    Editor e;
    PVisualDlg* dlg = e.visual.CreateClass();
    PVisualObj* constant = e.visual.CreateConstant(dlg, "1", "", false);
    const VisualElement element = Element(PVisual::ITEM_CONSTANT, dlg, constant);
    struct Case
    {
        const char* typed;
        const char* stored;
    };
    // Numbers, hexadecimal ones included, and text already in quotes are stored as typed. Other
    // text is put in quotes, with the characters that would break it written as % and two
    // hexadecimal digits: a quote gives %22, a percent sign %25, CR LF %0D%0A and a tab %09. The
    // row with the line break must stay last, because the check after the loop reads back the
    // value it leaves in the constant.
    const Case cases[] = {
        {"abc", "\"abc\""},
        {"12", "12"},
        {"1.5", "1.5"},
        {"0x1F", "0x1F"},
        {"say \"hi\"", "\"say %22hi%22\""},
        {"\"quoted\"", "\"quoted\""},
        {"50%", "\"50%25\""},
        {"a\r\nb\tc", "\"a%0D%0Ab%09c\""},
    };
    for (const Case& c : cases) {
        const Edit edit = Change(e.visual, element, "CST_VALUE", c.typed);
        EXPECT_TRUE(edit.accepted) << c.typed;
        // The row must show the stored form, not the typed one, so that the user sees the quotes
        // that were added.
        EXPECT_EQ(edit.shown, c.stored) << c.typed;
        EXPECT_EQ(Text(constant->GetValueText()), c.stored) << c.typed;
        EXPECT_EQ(Trip(e.visual, "constant-value"), "") << c.typed;
    }
    // The value the program reads is the text typed.
    EXPECT_EQ(Text(ReadQuotedValue(constant->GetValueText().GetBuffer())), "a\r\nb\tc");
}

TEST(VisualProperties, ParameterClassesAreRefusedWhileUsed)
{
    Editor e;
    PVisualDlg* dlg = e.visual.CreateClass();
    PVisualRou* f = e.Function(dlg, "Integer", {{"Integer", "v"}, {"Integer", "w"}});
    ASSERT_TRUE(f);
    // Uses the first parameter and leaves the second unused, which gives the test one parameter of
    // each sort.
    ASSERT_TRUE(e.AddLines(dlg, nullptr, f, {"return pV"}));
    const VisualElement element = Element(PVisual::ITEM_FUNCTION, dlg, nullptr, f);

    std::string before = Snapshot(e.visual);
    // pV is read by the return line, so another class could make that line invalid; the edit is
    // refused instead.
    Edit edit = Change(e.visual, element, "FUN_PARAMTYPE#0", "Button");
    EXPECT_FALSE(edit.accepted);
    EXPECT_EQ(e.LastMessage(), "Error: This object is used.");
    // The refusal also lists where the parameter is used, as a find would. The last result must
    // name both the parameter and the routine.
    ASSERT_GT(e.host.findResults.GetCount(), 0);
    EXPECT_NE(Text(*e.host.findResults.GetLast()).find("pV: Function1: "), std::string::npos)
        << Text(*e.host.findResults.GetLast());
    EXPECT_EQ(Snapshot(e.visual), before);

    // An unused parameter takes the class and a name made from it; its
    // default follows an object class.
    ASSERT_TRUE(Change(e.visual, element, "FUN_PARAMVALUE#1", "3").accepted);
    edit = Change(e.visual, element, "FUN_PARAMTYPE#1", "Button");
    ASSERT_TRUE(edit.accepted);
    EXPECT_EQ(edit.shown, "Button");
    // One edit changes three rows. The default 3 cannot stand for a Button and becomes null, and
    // pW is renamed to pButton after its new class. The pane needs these pairs to refresh rows the
    // user did not touch.
    EXPECT_EQ(edit.others, "FUN_PARAMVALUE#1=null;FUN_PARAMNAME#1=pButton;");
    EXPECT_EQ(Text(f->GetParam(1)->GetName()), "pButton");
    // A parameter of an object class is passed by reference, unlike the Integer it replaces.
    EXPECT_TRUE(f->GetParam(1)->IsReference());
    EXPECT_EQ(Trip(e.visual, "param-class"), "");

    // A routine that is called keeps its parameter classes.
    PVisualRou* caller = e.Function(dlg, "Integer", {});
    ASSERT_TRUE(caller);
    // The call gives one argument for two parameters, which works because the second still has its
    // default null.
    ASSERT_TRUE(e.AddLines(dlg, nullptr, caller, {"return Function1(1)"}));
    // Taken again because the new caller is part of the model now; the older snapshot would no
    // longer match.
    before = Snapshot(e.visual);
    // The second parameter is not used inside Function1, so it is the call alone that refuses this
    // edit.
    EXPECT_FALSE(Change(e.visual, element, "FUN_PARAMTYPE#1", "Timer").accepted);
    EXPECT_EQ(e.LastMessage(), "Error: This function is used.");
    EXPECT_EQ(Snapshot(e.visual), before);
    // A class that does not exist, a parameter that does not exist.
    EXPECT_FALSE(Change(e.visual, element, "FUN_PARAMTYPE#0", "NoSuchClass").accepted);
    // The routine has parameters 0 and 1, so index 7 is out of range; the next edit has no number
    // at all after the #. Neither may reach a parameter.
    EXPECT_FALSE(Change(e.visual, element, "FUN_PARAMTYPE#7", "Integer").accepted);
    EXPECT_FALSE(Change(e.visual, element, "FUN_PARAMTYPE#x", "Integer").accepted);
    EXPECT_EQ(Snapshot(e.visual), before);
    // The return class.
    edit = Change(e.visual, element, "FUN_RETURNOBJ", "String");
    // Unlike the parameter classes, the return class can be changed while the routine is called.
    EXPECT_TRUE(edit.accepted);
    EXPECT_EQ(Text(f->GetReturnClass()->GetName()), "String");
    EXPECT_FALSE(Change(e.visual, element, "FUN_RETURNOBJ", "Nothing").accepted);
}

TEST(VisualProperties, EventParametersFollowInEveryHandler)
{
    Editor e;
    PVisualDlg* a = e.visual.CreateClass();
    PVisualDlg* b = e.visual.CreateClass();
    // The event belongs to class a, while the two objects that handle it are made in class b. A
    // change to the event therefore has to reach handlers outside its own class.
    PVisualRou* ev = e.Function(a, "Void", {{"Integer", "x"}}, true);
    ASSERT_TRUE(ev);
    PVisualObj* one = e.visual.CreateObject(b, nullptr, false, a->GetDefinition(), "", true);
    PVisualObj* two = e.visual.CreateObject(b, nullptr, false, a->GetDefinition(), "", true);
    ASSERT_TRUE(one && two);
    // Handlers are found by the event's name, and each object has its own, so both have to be
    // checked.
    PVisualRou* h1 = one->FindHandler(ev->GetName().GetBuffer());
    PVisualRou* h2 = two->FindHandler(ev->GetName().GetBuffer());
    ASSERT_TRUE(h1 && h2);
    const VisualElement element = Element(PVisual::ITEM_EVENT, a, nullptr, ev);

    Edit edit = Change(e.visual, element, "EVT_PARAMNAME#0", "count");
    ASSERT_TRUE(edit.accepted);
    // A parameter name gets the p prefix and a capital: "count" becomes pCount, in the event and
    // in both handlers.
    EXPECT_EQ(edit.shown, "pCount");
    EXPECT_EQ(Text(h1->GetParam(0)->GetName()), "pCount");
    EXPECT_EQ(Text(h2->GetParam(0)->GetName()), "pCount");
    edit = Change(e.visual, element, "EVT_PARAMTYPE#0", "String");
    ASSERT_TRUE(edit.accepted);
    EXPECT_EQ(Text(h2->GetParam(0)->GetClass()->GetName()), "String");
    // Compares with the event's parameter rather than a fixed name, since a change of class can
    // rename the parameter as well.
    EXPECT_EQ(Text(h2->GetParam(0)->GetName()), Text(ev->GetParam(0)->GetName()));
    EXPECT_EQ(Trip(e.visual, "event-params"), "");

    // A handler that uses the parameter fixes it.
    SStringArray lines;
    lines.Add("@ User");
    // The name is read from the handler because the class change above may have given the
    // parameter a new one.
    lines.Add(SString("StrToInt(") + Text(h2->GetParam(0)->GetName()).c_str() + ")");
    e.visual.RebuildCode(b, two, h2, lines);
    // If the line had not been rebuilt, the parameter would be unused and the refusals below would
    // test nothing.
    ASSERT_GT(h2->GetCodeCount(), 0);
    const std::string before = Snapshot(e.visual);
    // One handler that uses the parameter is enough to refuse the edit for the event, though the
    // other handler has no such line.
    EXPECT_FALSE(Change(e.visual, element, "EVT_PARAMTYPE#0", "Integer").accepted);
    EXPECT_EQ(e.LastMessage(), "Error: This object is used.");
    // The name is fixed as well as the class, although the same kind of edit was accepted above
    // while no handler used the parameter.
    EXPECT_FALSE(Change(e.visual, element, "EVT_PARAMNAME#0", "pOther").accepted);
    EXPECT_EQ(Snapshot(e.visual), before);
}

TEST(VisualProperties, DefaultsGoOnTheLastParameters)
{
    Editor e;
    PVisualDlg* dlg = e.visual.CreateClass();
    PVisualRou* f = e.Function(dlg, "Void", {{"Integer", "a"}, {"String", "b"}, {"Button", "c"}});
    ASSERT_TRUE(f);
    const VisualElement element = Element(PVisual::ITEM_FUNCTION, dlg, nullptr, f);
    // Defaults have to be unbroken up to the last parameter. One on the first while the second and
    // third have none would leave a call no way to omit just the first.
    EXPECT_FALSE(Change(e.visual, element, "FUN_PARAMVALUE#0", "1").accepted);
    EXPECT_EQ(e.LastMessage(), "Error: First you must set a default value for the last parameters.");
    // Filled from the last parameter to the first, the order the rule asks for. What is stored
    // depends on the class: a Button takes null whatever is typed, a String gets quotes around the
    // text, and the Integer keeps "true" as typed.
    Edit edit = Change(e.visual, element, "FUN_PARAMVALUE#2", "anything");
    ASSERT_TRUE(edit.accepted);
    EXPECT_EQ(edit.shown, "null");
    edit = Change(e.visual, element, "FUN_PARAMVALUE#1", "text");
    ASSERT_TRUE(edit.accepted);
    EXPECT_EQ(edit.shown, "\"text\"");
    edit = Change(e.visual, element, "FUN_PARAMVALUE#0", "true");
    ASSERT_TRUE(edit.accepted);
    EXPECT_EQ(edit.shown, "true");
    EXPECT_EQ(Trip(e.visual, "defaults"), "");
    // Removing a default: not in the middle, not while the routine is called.
    EXPECT_FALSE(Change(e.visual, element, "FUN_PARAMVALUE#1", "").accepted);
    // The first parameter can lose its default, because none before it has one. After this the
    // second is the first with a default, so its position no longer stands in the way of removing
    // it.
    ASSERT_TRUE(Change(e.visual, element, "FUN_PARAMVALUE#0", "").accepted);
    PVisualRou* caller = e.Function(dlg, "Void", {});
    // The call passes one argument and relies on the defaults of the other two.
    ASSERT_TRUE(e.AddLines(dlg, nullptr, caller, {"Function1(1)"}));
    const std::string before = Snapshot(e.visual);
    // The same edit was refused above because of its position; this time the reason is the call,
    // which would be left without a second argument. The message checked next tells the two apart.
    EXPECT_FALSE(Change(e.visual, element, "FUN_PARAMVALUE#1", "").accepted);
    EXPECT_EQ(e.LastMessage(), "Error: This function is used.");
    EXPECT_EQ(Snapshot(e.visual), before);
    EXPECT_EQ(Trip(e.visual, "defaults-kept"), "");
}

TEST(VisualProperties, RenamingADialogControlRenamesItsControl)
{
    Editor e;
    PVisualDlg* dlg = e.visual.CreateClass();
    PObjectDefinition* button = e.Class("Button");
    PVisualObj* control = e.visual.CreateDialogControlObject(dlg, button->GetControlIndex(), 100);
    ASSERT_TRUE(control);
    // Three lines that look alike: the control itself, a longer name that begins with the same
    // text, and another key that ends in NAME. A plain search and replace would damage the last
    // two.
    const std::string dialog =
        "MIVOKA DIALOG 1.0.0.0\r\nNAME=m_button\r\nNAME=m_button1\r\nXNAME=m_button\r\n";
    // The dialog text is set by hand, so that the rename has a known text to work on.
    dlg->GetDialogText().SetData(dialog.data(), int(dialog.size()));
    const Edit edit = Change(e.visual, Element(PVisual::ITEM_DIALOG_OBJECT, dlg, control), "CTR_NAME", "ok");
    ASSERT_TRUE(edit.accepted);
    EXPECT_EQ(edit.shown, "m_ok");
    SFileMem& text = dlg->GetDialogText();
    // The text is built from pointer and size, so the comparison does not depend on a terminating
    // zero and would also show stray bytes at the end.
    EXPECT_EQ(std::string(text.GetData(), size_t(text.GetSize())),
              "MIVOKA DIALOG 1.0.0.0\r\nNAME=m_ok\r\nNAME=m_button1\r\nXNAME=m_button\r\n");
    // The dialog object is not a control in the dialog text, so it cannot be renamed through this
    // row.
    EXPECT_FALSE(
        Change(e.visual, Element(PVisual::ITEM_DIALOG_OBJECT, dlg, dlg->GetDialogObject()), "CTR_NAME", "m_x")
            .accepted);
}

TEST(VisualProperties, ApplicationPageSeparatesClasses)
{
    Editor e;
    PVisualDlg* first = e.visual.CreateClass();
    // The & in the value is there to see that it is escaped for HTML: the page must hold a&amp;b.
    e.visual.CreateConstant(first, "\"a&b\"", "TEXT", false);
    PVisualRou* f = e.Function(first, "Void", {});
    ASSERT_TRUE(e.AddLines(first, nullptr, f, {"Sleep(1)"}));
    const char kSeparator[] = "bgcolor=blue";
    SFileMem page;
    ASSERT_TRUE(e.visual.WriteApplicationPage(&page));
    std::string text(page.GetData(), size_t(page.GetSize()));
    // With one class there is nothing to separate, so the separator must be missing.
    EXPECT_EQ(text.find(kSeparator), std::string::npos);
    // Position 0, not just somewhere: the opening has to be the very start of the page.
    EXPECT_EQ(text.find(Text(FormatCodeOpening(VTM_HTML_GUIDES))), 0u);
    EXPECT_NE(text.find("Function1"), std::string::npos) << text;
    EXPECT_NE(text.find("a&amp;b"), std::string::npos) << text;
    // The generated members stay out of it.
    EXPECT_EQ(text.find("NewClass"), std::string::npos) << text;
    e.visual.CreateClass();
    SFileMem two;
    // A second buffer, so that the text of the first page cannot be mistaken for part of this one.
    ASSERT_TRUE(e.visual.WriteApplicationPage(&two));
    text.assign(two.GetData(), size_t(two.GetSize()));
    // Needed beside the next check: if the separator were missing, find and rfind would both
    // return npos and compare equal. Together they prove that it occurs exactly once for two
    // classes.
    EXPECT_NE(text.find(kSeparator), std::string::npos);
    EXPECT_EQ(text.find(kSeparator), text.rfind(kSeparator));
    // Without a buffer to write to, the call reports failure.
    EXPECT_FALSE(e.visual.WriteApplicationPage(nullptr));
}

TEST(VisualProperties, ExportsWriteThroughSavesAndOpenOnlyWhatWasWritten)
{
    Editor e;
    e.visual.CreateClass();
    const std::string folder = MakeResFolder("export-project");
    // The host is given the same folder that the exports are told to write to.
    e.host.projectFolder = folder.c_str();
    ASSERT_TRUE(e.visual.ExportReferences(folder.c_str()));
    ASSERT_TRUE(e.visual.ExportApplicationPage(folder.c_str()));
    // Each export opens its own result, in the order of the calls: the index of the references,
    // then the application page.
    ASSERT_EQ(e.host.opened.GetCount(), 2);
    EXPECT_EQ(Text(e.host.opened.Get(0)), folder + "references\\index.htm");
    EXPECT_EQ(Text(e.host.opened.Get(1)), folder + "application.htm");
    const std::string reference = ReadFile(folder + "references\\index.htm");
    EXPECT_NE(reference.find("Main"), std::string::npos);
    // Only the model's classes: no built-in class.
    EXPECT_EQ(reference.find(">Button<"), std::string::npos);
    EXPECT_FALSE(ReadFile(folder + "application.htm").empty());
    // A second run overwrites.
    ASSERT_TRUE(e.visual.ExportApplicationPage(folder.c_str()));

    // A page that cannot be written: the failure is shown, nothing opened.
    const std::string page = folder + "application.htm";
    // The read-only attribute makes the write fail in a way that can be repeated and undone.
    ASSERT_TRUE(SetFileAttributesA(page.c_str(), FILE_ATTRIBUTE_READONLY));
    // Counted once before both failures, so the second check below also covers the first.
    const int opened = e.host.opened.GetCount();
    EXPECT_FALSE(e.visual.ExportApplicationPage(folder.c_str()));
    EXPECT_EQ(e.host.opened.GetCount(), opened);
    EXPECT_NE(e.LastMessage().find("could not be written"), std::string::npos) << e.LastMessage();
    // Takes the attribute off again, or later runs could not overwrite or delete the file.
    SetFileAttributesA(page.c_str(), FILE_ATTRIBUTE_NORMAL);
    const std::string index = folder + "references\\index.htm";
    // The same failure for the other export, which writes into the references folder.
    ASSERT_TRUE(SetFileAttributesA(index.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(e.visual.ExportReferences(folder.c_str()));
    EXPECT_EQ(e.host.opened.GetCount(), opened);
    SetFileAttributesA(index.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(VisualProperties, PurgeReportsHowManyLocalsWent)
{
    Editor e;
    PVisualDlg* dlg = e.visual.CreateClass();
    PVisualRou* f = e.Function(dlg, "Void", {});
    struct Case
    {
        // Number of unused locals to make before the purge, which is also the number it must
        // report.
        int locals;
        const char* message;
    };
    // The three forms of the report: nothing to say for none, a sentence in the singular for one,
    // and the number written out for more.
    const Case cases[] = {{0, ""},
                          {1, "Purge: One unused local object was deleted."},
                          {2, "Purge: 2 unused local objects were deleted."}};
    // The cases share one routine. Each purge removes what its case added, so the next one starts
    // without locals; a local left behind would make the following count too high.
    for (const Case& c : cases) {
        for (int i = 0; i < c.locals; ++i)
            e.visual.CreateObject(dlg, f, false, e.Class("Integer"), "", true);
        const int messages = e.host.messages.GetCount();
        EXPECT_EQ(e.visual.PurgeLocalsAndReport(), c.locals);
        if (c.locals == 0) {
            // A purge that finds nothing must stay silent. The rest of the loop is skipped because
            // there is no new message to compare.
            EXPECT_EQ(e.host.messages.GetCount(), messages);
            continue;
        }
        EXPECT_EQ(e.LastMessage(), c.message);
    }
}
