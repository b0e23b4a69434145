// Class descriptors: constants, member variables, function rows and what
// the adders refuse, the release build's row names, instantiation of part
// chains and override checks.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "PObjectInfo.h"
#include "SStringArray.h"
#include "SValue.h"
#if MIVOKA_DIAGNOSTIC
#include "PBug.h"
#endif

using namespace enginetest;

namespace {

using ClassDescriptorTest = EngineTest;

// Builds a member variable slot on the heap. The slot belongs to the caller until AddVariable
// accepts it; the test that gets a refusal deletes the slot itself.
PObjectInfo* NewVariable(PObjectDefinition* type, const char* name)
{
    PObjectInfo* slot = new PObjectInfo;
    slot->SetDefinition(type);
    slot->SetName(name);
    slot->SetKind(SLOT_MEMBER);
    return slot;
}

}  // namespace

TEST_F(ClassDescriptorTest, ConstantsTextFormsAndOrder)
{
    PObjectDefinition* cls = AddProbeClass("Pen");
    ASSERT_TRUE(cls->AddConstant("WIDTH", 42, false, nullptr, false));
    ASSERT_TRUE(cls->AddFloatConstant("RATIO", 2.5, false, nullptr, true));
    ASSERT_TRUE(cls->AddStringConstant("LABEL", "abc", false, nullptr, false));
    // FIRST is added last but expected at index 1: passing true as the third argument puts it
    // ahead of WIDTH, RATIO and LABEL, though still behind ID. The text "0x7" passed with it
    // replaces the text that would otherwise come from the number, as "42" does for WIDTH.
    ASSERT_TRUE(cls->AddConstant("FIRST", 7, true, "0x7", false));

    // ID is in the list without being added here, so four additions give five constants. Its null
    // text makes the loop skip the value check and compare only the name. A string constant's text
    // carries its quotes, hence the escaped ones for LABEL.
    struct { int index; const char* name; const char* text; } want[] = {
        {0, "ID", nullptr}, {1, "FIRST", "0x7"}, {2, "WIDTH", "42"}, {3, "RATIO", "2.5"},
        {4, "LABEL", "\"abc\""},
    };
    ASSERT_EQ(5, cls->GetConstantCount());
    for (const auto& w : want) {
        SValue* constant = cls->GetConstant(w.index);
        EXPECT_EQ(w.name, cls->GetConstantName(w.index)) << "index " << w.index;
        if (w.text) {
            EXPECT_EQ(w.text, constant->GetText()) << w.name;
        }
    }
    EXPECT_EQ(1, cls->GetSystemConstantCount());
    EXPECT_TRUE(cls->RemoveConstant("WIDTH"));
    EXPECT_EQ(nullptr, cls->FindConstant("WIDTH"));
}

TEST_F(ClassDescriptorTest, NamesAreSharedByConstantsVariablesAndFunctions)
{
    PObjectDefinition* cls = AddSourceClass("Box");
    ASSERT_TRUE(cls->AddConstant("SIZE", 1, false, nullptr, false));
    ASSERT_TRUE(cls->AddVariable(NewVariable(app->GetIntegerDefinition(), "count")));
    ASSERT_TRUE(AddVoidFunction(cls, "Open"));

    const char* taken[] = {"SIZE", "count", "Open"};
    // Each name is held by a different kind of member and is tried against every adder, so a
    // lookup that searched only its own kind of member would fail here. Adding a function under a
    // taken name is checked in diagnostic builds only.
    for (const char* name : taken) {
        EXPECT_FALSE(cls->AddConstant(name, 2, false, nullptr, false)) << name;
        PObjectInfo* slot = NewVariable(app->GetIntegerDefinition(), name);
        EXPECT_FALSE(cls->AddVariable(slot)) << name;
        // A refused slot was not taken over by the class, so it has to be freed here.
        delete slot;
#if MIVOKA_DIAGNOSTIC
        EXPECT_FALSE(AddVoidFunction(cls, name)) << name;
#endif
    }
    // None of these names is in use on the class, so a refusal can only come from the spelling: a
    // trailing underscore, an underscore alone, a leading digit, no characters at all, or a space.
    const char* invalid[] = {"TRAILING_", "_", "9LIVES", "", "with space"};
    for (const char* name : invalid)
        EXPECT_FALSE(cls->AddConstant(name, 2, false, nullptr, false)) << "'" << name << "'";
}

TEST_F(ClassDescriptorTest, AddFunctionRefusals)
{
    PObjectDefinition* cls = AddProbeClass("Pen");
    const PMemberParam oneInt[] = {{TYPE_INTEGER, "size", nullptr, false, nullptr, 0, 0.0}};
    const PMemberParam unknownType[] = {{0x02FFFFFF, "what", nullptr, false, nullptr, 0, 0.0}};
    ASSERT_TRUE(cls->AddFunction(ROW_FUNCTION, 0, "Draw", TYPE_VOID, nullptr, 1, oneInt));

    // Member index 1 and the name Fill are both free, which leaves the unregistered type code as
    // the only reason to refuse. The next call reuses the same index and name and moves the bad
    // code to a parameter.
    EXPECT_FALSE(cls->AddFunction(ROW_FUNCTION, 1, "Fill", 0x02FFFFFF, nullptr, 0, nullptr))
        << "unregistered return type";
    EXPECT_FALSE(cls->AddFunction(ROW_FUNCTION, 1, "Fill", TYPE_VOID, nullptr, 1, unknownType))
        << "unregistered parameter type";
    // A refused row leaves no half row behind: every row list stays parallel.
    EXPECT_EQ(1, cls->GetFunctionCount());
    // Row 1 is where either refused function would have landed, so a parameter slot left there
    // would show up in this count.
    EXPECT_EQ(0, cls->GetSlotCount(1));
#if MIVOKA_DIAGNOSTIC
    // These calls break one rule at a time: first the index held by Draw, then its name, then the
    // dot in the name.
    EXPECT_FALSE(cls->AddFunction(ROW_FUNCTION, 0, "Fill", TYPE_VOID, nullptr, 0, nullptr))
        << "member index 0 is taken";
    EXPECT_FALSE(cls->AddFunction(ROW_FUNCTION, 1, "Draw", TYPE_VOID, nullptr, 0, nullptr))
        << "name Draw is taken";
    EXPECT_FALSE(cls->AddFunction(ROW_FUNCTION, 1, "Pen.Fill", TYPE_VOID, nullptr, 0, nullptr))
        << "dotted name for a method";
    // The same index and dotted name that were just refused are accepted once the row kind is a
    // message, so the rule on dots depends on the kind, and the refused calls did not use up index
    // 1.
    EXPECT_TRUE(cls->AddFunction(ROW_MESSAGE, 1, "Pen.Fill", TYPE_VOID, nullptr, 0, nullptr))
        << "dotted name for a message handler";
#endif
}

TEST_F(ClassDescriptorTest, RowNamesOfEachBuild)
{
    // The class is fetched by its position because the release row names asserted below are built
    // from that position. The name check stops the test early if the order of the registered
    // classes changes.
    PObjectDefinition* clipboard = app->GetDefinition(2);
    ASSERT_STREQ("Clipboard", clipboard->GetName().GetBuffer());
    // Eleven rows are needed to reach row 10, the first whose number takes a letter as a
    // hexadecimal digit.
    PMemberRow rows[11];
    const char* names[11] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K"};
    for (int i = 0; i < 11; i++)
        rows[i] = PMemberRow{ROW_FUNCTION, names[i], TYPE_VOID, nullptr, 0, nullptr};
    ASSERT_TRUE(clipboard->AddMembers(rows, 11));
#if MIVOKA_DIAGNOSTIC
    EXPECT_EQ("K", clipboard->GetFunctionName(10));
#else
    // The character after the underscore follows the row, "a" for row 10 and "0" for row 0, while
    // the rest, "200", is the same for both because they share the class position.
    EXPECT_EQ("_a200", clipboard->GetFunctionName(10)) << "position 2, row 10";
    EXPECT_EQ("_0200", clipboard->GetFunctionName(0));
#endif
    // The rows carry no member index of their own; AddMembers numbers them by their place in the
    // array, so row 10 gets index 10.
    EXPECT_EQ(10, clipboard->GetMemberIndex(10));
}

TEST_F(ClassDescriptorTest, ParameterDefaults)
{
    PObjectDefinition* cls = AddProbeClass("Pen");
    // A default is given twice, as source text and as a value. For format the text names a
    // constant and the integer field holds the value, so the two have to be kept in step by
    // whoever writes the row.
    const PMemberParam params[] = {
        {TYPE_INTEGER, "format", nullptr, true, "Image.BMP", 0, 0.0},
        {TYPE_STRING, "label", nullptr, true, "abc", 0, 0.0},
        {TYPE_FLOAT, "scale", nullptr, true, "1.5", 0, 1.5},
        {TYPE_UNISTRING, "wide", nullptr, true, "w", 0, 0.0},
        {TYPE_INTEGER, "plain", nullptr, false, nullptr, 0, 0.0},
    };
    ASSERT_TRUE(cls->AddFunction(ROW_FUNCTION, 0, "Save", TYPE_INTEGER, nullptr, 5, params));
    // Four of the five parameters set the default flag; plain does not.
    EXPECT_EQ(4, cls->GetDefaultCount(0));

    struct { int index; const char* text; } texts[] = {
        {0, "Image.BMP"}, {1, "\"abc\""}, {2, "1.5"}, {3, "\"w\""},
    };
    for (const auto& t : texts) {
        PObjectInfo* param = cls->GetParam(0, t.index);
        ASSERT_NE(nullptr, param) << "parameter " << t.index;
        EXPECT_EQ(t.text, param->GetDefaultText()) << "parameter " << t.index;
    }
    // The value is 0 from the integer field, while the text stays "Image.BMP".
    EXPECT_EQ(0, cls->GetParam(0, 0)->GetDefault()->GetInteger());
    EXPECT_EQ("abc", cls->GetParam(0, 1)->GetDefault()->GetString());
    EXPECT_EQ(1.5, cls->GetParam(0, 2)->GetDefault()->GetFloat());
    EXPECT_EQ(3, cls->GetParam(0, 3)->GetDefault()->GetKind());
    EXPECT_EQ(nullptr, cls->GetParam(0, 4)->GetDefault());
    // Valid indexes are 0 to 4. Index 5 gives null, the same answer a caller must expect for a
    // parameter that does not exist.
    EXPECT_EQ(nullptr, cls->GetParam(0, 5)) << "past the parameters";
#if MIVOKA_DIAGNOSTIC
    EXPECT_EQ("Integer Pen.Save(Integer format = Image.BMP, String label = \"abc\", "
              "Float scale = 1.5, UniString wide = \"w\", Integer plain)",
              cls->GetSignature(0, nullptr));
#endif
}

TEST_F(ClassDescriptorTest, SpecialRowsOfSourceClasses)
{
    PObjectDefinition* box = AddSourceClass("Box");
    // The refusals run while the class is still empty, so the -1 and the zero count below prove
    // that none of them left a row or a special index behind.
    EXPECT_FALSE(AddUserRow(box, ROW_FUNCTION, kConstructor, TYPE_VOID, {TYPE_INTEGER})) << "with a parameter";
    EXPECT_FALSE(AddUserRow(box, ROW_FUNCTION, kConstructor, TYPE_INTEGER, {})) << "returning Integer";
    EXPECT_FALSE(AddUserRow(box, ROW_FUNCTION, kLoop, TYPE_VOID, {})) << "Loop outside Application";
    EXPECT_EQ(-1, box->GetConstructorIndex());
    EXPECT_EQ(0, box->GetFunctionCount());

    // Open takes row 0 first, so the constructor and destructor must report rows 1 and 2. The
    // special indexes are therefore real row positions and not fixed places.
    ASSERT_TRUE(AddUserRow(box, ROW_FUNCTION, "Open", TYPE_VOID, {}));
    ASSERT_TRUE(AddUserRow(box, ROW_FUNCTION, kConstructor, TYPE_VOID, {}));
    ASSERT_TRUE(AddUserRow(box, ROW_FUNCTION, kDestructor, TYPE_VOID, {}));
    EXPECT_EQ(1, box->GetConstructorIndex());
    EXPECT_EQ(2, box->GetDestructorIndex());

    PObjectDefinition* main = new PObjectDefinition(app, TYPE_APPLICATION, "Application", "");
    PObjStruct::DefineClass(main);
    // AddDefinition hands back the definition that was registered; comparing it with main makes
    // sure the Loop row below goes to the registered class.
    ASSERT_EQ(main, app->AddDefinition(main));
    EXPECT_TRUE(AddUserRow(main, ROW_FUNCTION, kLoop, TYPE_VOID, {}));
    EXPECT_EQ(0, main->GetLoopIndex());
}

TEST_F(ClassDescriptorTest, InstantiateBuildsLinkedPartChain)
{
    PObjectDefinition* gadget = AddProbeClass("Gadget");
    PObjectDefinition* widget = AddProbeClass("Widget");
    widget->SetBaseDefinition(gadget);

    PObject* top = widget->Instantiate();
    ASSERT_NE(nullptr, top);
    EXPECT_EQ("+Gadget +Widget", LogText());
    PObject* root = top->GetBasePart();
    ASSERT_NE(nullptr, root);
    EXPECT_EQ(widget, top->GetDefinition());
    EXPECT_EQ(gadget, root->GetDefinition());
    EXPECT_EQ(top, root->GetDerivedPart());
    EXPECT_EQ(root, top->GetRootPart());
    EXPECT_EQ(top, root->GetTopPart());
    // Asked from the end of the chain they search towards, these two return null and not the part
    // itself, so callers need a null check.
    EXPECT_EQ(nullptr, root->GetMostBasePart());
    EXPECT_EQ(nullptr, top->GetMostDerivedPart());
    // FindPart works in both directions: from the top down to Gadget, and from the root up to
    // Widget.
    EXPECT_EQ(root, top->FindPart(gadget));
    EXPECT_EQ(top, root->FindPart(widget));
    EXPECT_EQ(root, root->FindPart(app->GetPointerDefinition()));
    // The root part is a Gadget, yet it counts as a Widget because the whole chain is considered
    // and not just the part asked.
    EXPECT_TRUE(root->IsKindOf(widget));
    EXPECT_FALSE(root->IsKindOf(app->GetIntegerDefinition()));

    Log().clear();
    // Deleting through the root removes the whole chain, so neither top nor root may be used after
    // this call.
    EXPECT_TRUE(PObject::DeleteObject(root, false));
    EXPECT_EQ("-Widget -Gadget", LogText()) << "parts go from the top to the root";

    // A failing factory takes the parts made before it along.
    PObjectDefinition* broken = AddProbeClass("Broken", FailingFactory);
    broken->SetBaseDefinition(gadget);
    Log().clear();
    EXPECT_EQ(nullptr, broken->Instantiate());
    // The base part is made before the factory of Broken fails, then removed again. No "-Broken"
    // appears because that part never came into being.
    EXPECT_EQ("+Gadget fail:Broken -Gadget", LogText());
}

TEST_F(ClassDescriptorTest, InheritedLookups)
{
    PObjectDefinition* shape = AddSourceClass("Shape");
    PObjectDefinition* circle = AddSourceClass("Circle", "Shape");
    ASSERT_TRUE(shape->AddConstant("SIDES", 0, false, nullptr, false));
    ASSERT_TRUE(AddUserRow(shape, ROW_FUNCTION, "Draw", TYPE_VOID, {}));
    ASSERT_TRUE(AddUserRow(shape, ROW_FUNCTION, "Area", TYPE_FLOAT, {}));
    ASSERT_TRUE(AddUserRow(circle, ROW_FUNCTION, "Draw", TYPE_VOID, {}));

    PObjectDefinition* holder = nullptr;
    // Draw is row 0 in both classes, so the index alone cannot tell which one was found; the
    // holder shows that the search stops at the nearest class, Circle.
    EXPECT_EQ(0, circle->FindInheritedFunction(&holder, "Draw", 0));
    EXPECT_EQ(circle, holder);
    // Row 1 counts in Shape's rows, since Circle has only one. The returned index is meaningful
    // only together with the holder.
    EXPECT_EQ(1, circle->FindInheritedFunction(&holder, "Area", ROW_FUNCTION));
    EXPECT_EQ(shape, holder);
    // The name exists but as a function, so asking for an event finds nothing.
    EXPECT_EQ(-1, circle->FindInheritedFunction(&holder, "Area", ROW_EVENT));
    // This lookup goes on past Circle's own Draw to the farthest base that has the name.
    EXPECT_EQ(0, circle->FindBaseMostFunction(&holder, "Draw", 0));
    EXPECT_EQ(shape, holder);
    EXPECT_NE(nullptr, circle->FindConstantInherited(&holder, "SIDES"));
    EXPECT_EQ(shape, holder);
    // The argument is the possible base and the object the possible descendant; swapping them
    // turns the answer to false.
    EXPECT_TRUE(circle->IsSameOrBase(shape));
    EXPECT_FALSE(shape->IsSameOrBase(circle));
}

TEST_F(ClassDescriptorTest, OverrideChecks)
{
    struct Case {
        const char* what;
        ClassTypeCode baseReturn, ownReturn;
        ClassTypeCode baseParam, ownParam;
        bool baseHidden;
        int code;
    } cases[] = {
        {"matching override", TYPE_INTEGER, TYPE_INTEGER, TYPE_STRING, TYPE_STRING, false, 0},
        {"hidden only in the base", TYPE_INTEGER, TYPE_INTEGER, TYPE_STRING, TYPE_STRING, true, 2095},
        {"other parameter type", TYPE_INTEGER, TYPE_INTEGER, TYPE_STRING, TYPE_FLOAT, false, 2101},
        {"other return type", TYPE_INTEGER, TYPE_FLOAT, TYPE_STRING, TYPE_STRING, false, 2120},
    };
    int n = 0;
    for (const Case& c : cases) {
        // All cases register their classes in the same application, so the counter gives every
        // round fresh names, such as Base0 and Own0.
        std::string baseName = "Base" + std::to_string(n);
        std::string ownName = "Own" + std::to_string(n++);
        PObjectDefinition* base = AddSourceClass(baseName.c_str());
        PObjectDefinition* own = AddSourceClass(ownName.c_str(), baseName.c_str());
        ASSERT_TRUE(AddUserRow(base, ROW_FUNCTION, "Size", c.baseReturn, {c.baseParam}, c.baseHidden));
        // Own has no counterpart for this second base row, which gives the matching case an entry
        // that must stay -1.
        ASSERT_TRUE(AddUserRow(base, ROW_FUNCTION, "Other", TYPE_VOID, {}));
        ASSERT_TRUE(AddUserRow(own, ROW_FUNCTION, "Size", c.ownReturn, {c.ownParam}));

        // Release builds pass null, so there the mismatches can be seen only in the override
        // entries.
        SArray<PBug*>* errors = nullptr;
#if MIVOKA_DIAGNOSTIC
        errors = &app->GetBugList();
#endif
        // The call returns true even for a mismatch, so the result alone does not tell a caller
        // that an override was rejected.
        EXPECT_TRUE(own->CheckOverrides(errors)) << c.what;
        if (c.code == 0) {
            EXPECT_EQ(0, own->GetOverride(0)) << c.what;
            EXPECT_EQ(-1, own->GetOverride(1)) << c.what;
        } else {
            EXPECT_EQ(-1, own->GetOverride(0)) << c.what << ": no entries after a stop";
        }
#if MIVOKA_DIAGNOSTIC
        ASSERT_EQ(c.code ? 1 : 0, app->GetBugList().GetCount()) << c.what;
        if (c.code) {
            EXPECT_EQ(c.code, app->GetBugList().Get(0)->Code) << c.what;
            EXPECT_EQ(2, app->GetBugList().Get(0)->Kind) << c.what;
        }
        // The list belongs to the application and outlives the round. Left filled, it would hold
        // two entries after the third case, where exactly one is expected.
        app->GetBugList().DeleteAll();
#endif
    }
}

#if MIVOKA_DIAGNOSTIC
TEST_F(ClassDescriptorTest, SignaturesAndListings)
{
    PObjectDefinition* pen = AddProbeClass("Pen");
    const PMemberParam size[] = {{TYPE_INTEGER, "size", nullptr, false, nullptr, 0, 0.0}};
    ASSERT_TRUE(pen->AddFunction(ROW_FUNCTION, 0, "Clear", TYPE_VOID, nullptr, 0, nullptr));
    ASSERT_TRUE(pen->AddFunction(ROW_FUNCTION, 1, "Width", TYPE_INTEGER, nullptr, 1, size));
    ASSERT_TRUE(pen->AddFunction(ROW_EVENT, 2, "OnDraw", TYPE_VOID, nullptr, 0, nullptr));
    PObjectDefinition* global = app->GetGlobalDefinition();
    ASSERT_TRUE(global->AddFunction(ROW_FUNCTION, 0, "Beep", TYPE_VOID, nullptr, 0, nullptr));

    // A void function shows no return type, and a function of the global class, checked next,
    // shows no class prefix either.
    EXPECT_EQ("Pen.Clear()", pen->GetSignature(0, nullptr));
    EXPECT_EQ("Beep()", global->GetSignature(0, nullptr));
    SArray<uint32_t> positions;
    EXPECT_EQ("Integer Pen.Width(Integer size)", pen->GetSignature(1, &positions));
    ASSERT_EQ(4, positions.GetCount());
    // Each position packs the end, exclusive, into the high 16 bits and the start into the low
    // ones. "Integer" covers characters 0 to 6, giving end 7 and start 0; "Pen." starts at 8 and
    // includes its dot, so the name starts at 12.
    EXPECT_EQ((7u << 16) | 0u, positions.Get(0)) << "return type";
    EXPECT_EQ((12u << 16) | 8u, positions.Get(1)) << "class prefix";
    EXPECT_EQ((17u << 16) | 12u, positions.Get(2)) << "function name";
    EXPECT_EQ((30u << 16) | 18u, positions.Get(3)) << "parameter";
    // The class has rows 0 to 2; a row past them gives an empty text.
    EXPECT_EQ("", pen->GetSignature(9, nullptr));

    EXPECT_EQ("0", pen->GetDefaultReturnText(1));
    EXPECT_EQ("", pen->GetDefaultReturnText(0));
    // An empty name starts the walk, and passing each found name leads to the next. After Width
    // only the event OnDraw remains, which does not match the kind, so the walk ends with -1.
    EXPECT_EQ(0, pen->GetNextFunctionByName("", ROW_FUNCTION));
    EXPECT_EQ(1, pen->GetNextFunctionByName("Clear", ROW_FUNCTION));
    EXPECT_EQ(-1, pen->GetNextFunctionByName("Width", ROW_FUNCTION));
    EXPECT_EQ(-1, pen->GetNextFunctionByName("OnDraw", ROW_FUNCTION)) << "an event";

    SStringArray list;
    EXPECT_EQ(3, pen->ListMembers(&list, true, true, true, false, false));
    EXPECT_EQ(257, list.GetBuffer()[0]->GetData());
    EXPECT_EQ(258, list.GetBuffer()[2]->GetData());
}
#endif
