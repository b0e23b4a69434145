// What the registry makes of the value classes' tables: every row taken at
// its member index, with its name in the diagnostic build, the class's
// constants in order, and the defaults as the compiler will fill them in.
#include <string.h>

#include "PObjColor.h"
#include "PObjFloat.h"
#include "PObjInt.h"
#include "PObjMath.h"
#include "PObjMoney.h"
#include "PObjPath.h"
#include "PObjPoint.h"
#include "PObjRectangle.h"
#include "PObjString.h"
#include "PObjTriangle.h"
#include "PObjUniString.h"
#include "PObjValue.h"
#include "PObjVector.h"
#include "PObjXml.h"
#include "PObjectDefinition.h"
#include "PObjectInfo.h"
#include "ValueClassSupport.h"
#include "ValueTestSupport.h"

namespace valuetest {
namespace {

// Ties a class name to its member table. Both counts are kept because count comes from the table
// itself and wantCount is written by hand, so a row added or dropped is noticed.
struct ClassCase {
    const char* name;
    ClassTypeCode code;
    const PMemberRow* rows;
    int count;
    int wantCount;
};

class MemberTableTest : public ValueClassTest {
protected:
    // When a class gains a member, its last number here has to be raised as well.
    std::vector<ClassCase> Classes() const
    {
        return {
            {"Integer", 0x02494E54, PObjInt::GetMembers(), PObjInt::GetMemberCount(), 12},
            {"Float", 0x02464C54, PObjFloat::GetMembers(), PObjFloat::GetMemberCount(), 13},
            {"Money", 0x024D4F4E, PObjMoney::GetMembers(), PObjMoney::GetMemberCount(), 17},
            {"Value", 0x0256414C, PObjValue::GetMembers(), PObjValue::GetMemberCount(), 23},
            {"String", 0x02535452, PObjString::GetMembers(), PObjString::GetMemberCount(), 103},
            {"UniString", 0x02554E49, PObjUniString::GetMembers(), PObjUniString::GetMemberCount(), 57},
        };
    }
};

TEST_F(MemberTableTest, EveryRowIsRegisteredAtItsIndex)
{
    for (const ClassCase& c : Classes()) {
        // Compares the table with the hand-written number; the later check compares the registry
        // with the table, so a failure tells which side is off.
        EXPECT_EQ(c.count, c.wantCount) << c.name;
        PObjectDefinition* cls = app->FindDefinitionByName(c.name);
        // Asserted, not expected: the lines below use cls and would crash on null.
        ASSERT_NE(cls, nullptr) << c.name;
        EXPECT_EQ(cls->GetTypeCode(), c.code) << c.name;
        EXPECT_EQ(cls->GetCategory(), 3) << c.name;
        EXPECT_TRUE(cls->IsCreatable()) << c.name;
        // A row the registry refused makes its count smaller. The test stops here, since the loop
        // below would ask the registry for rows it does not hold.
        ASSERT_EQ(cls->GetFunctionCount(), c.count) << c.name << ": a row was refused";
        for (int i = 0; i < c.count; i++) {
            // A row's place in the table must equal its member index, because calls reach a member
            // by that number.
            EXPECT_EQ(cls->GetMemberIndex(i), i) << c.name << " row " << i;
            EXPECT_EQ(cls->GetFunctionKind(i), ROW_FUNCTION) << c.name << " row " << i;
            EXPECT_EQ(cls->GetParamCount(i), c.rows[i].paramCount) << c.name << " row " << i;
#if MIVOKA_DIAGNOSTIC
            // Function names are compared in the diagnostic build alone, which is where the
            // registry keeps them.
            EXPECT_EQ(cls->GetFunctionName(i), c.rows[i].name) << c.name << " row " << i;
#endif
        }
    }
}

TEST_F(MemberTableTest, MembersStandWhereCompiledProgramsExpectThem)
{
    // The indexes are literals on purpose: taken from the tables they would move along with a
    // reordered row and the test would prove nothing. Inserting a row shifts all those after it,
    // and the entries that name a last row, such as SubOne at 11 of Integer's 12, catch an
    // insertion anywhere before them. A new member therefore belongs at the end of its table.
    struct Case {
        const char* cls;
        int index;
        const char* name;
    } cases[] = {
        {"Integer", 5, "IsPrimeNumber"}, {"Integer", 11, "SubOne"},
        {"Float", 9, "Round"},           {"Money", 7, "GetString"},
        {"Money", 16, "Sub"},            {"Value", 0, "Copy"},
        {"Value", 1, "Add"},             {"Value", 22, "SubOne"},
        {"String", 32, "Split"},         {"String", 66, "ReadTag"},
        {"String", 102, "IsIP"},         {"UniString", 40, "Find"},
        {"UniString", 56, "GetValueType"},
    };
    for (const Case& c : cases) {
        PObject* object = Make(c.cls);
        // The index is looked up by name through the object, then compared with the fixed one.
        EXPECT_EQ(MemberIndex(object, c.name), c.index) << c.cls << "." << c.name;
    }
}

TEST_F(MemberTableTest, ConstantsInOrderAfterTheId)
{
    // Runs parallel to stringValues below, so a constant added to one array needs its value at the
    // same place in the other.
    const char* stringConstants[] = {"ID", "VAL_NONE", "VAL_INT", "VAL_FLOAT", "VAL_HEX",
                                     "VAL_STR", "SPL_QUOTE", "SPL_QUOTESEP", "SPL_NOQUOTE",
                                     "SPL_NOSPACE"};
    // The first value is the class's type code. The SPL_ values are bit sets: 3 contains 1, 7
    // contains 3, and 8 is a bit of its own that can be joined to any of them.
    const int64_t stringValues[] = {0x02535452, 0, 1, 2, 3, 4, 1, 3, 7, 8};
    PObjectDefinition* cls = app->FindDefinitionByName("String");
    // Asserted so that the loop never asks for a constant past the end.
    ASSERT_EQ(cls->GetConstantCount(), 10);
    for (int i = 0; i < 10; i++) {
        EXPECT_EQ(cls->GetConstantName(i), stringConstants[i]) << "constant " << i;
        EXPECT_EQ(cls->GetConstant(i)->GetInteger(), stringValues[i]) << stringConstants[i];
    }
    cls = app->FindDefinitionByName("UniString");
    // UniString stops at VAL_STR in position 5 and so has none of the SPL_ constants.
    ASSERT_EQ(cls->GetConstantCount(), 6);
    EXPECT_EQ(cls->GetConstantName(5), "VAL_STR");
    for (const char* name : {"Integer", "Float", "Money", "Value"}) {
        cls = app->FindDefinitionByName(name);
        ASSERT_EQ(cls->GetConstantCount(), 1) << name;
        // These classes have a single constant, the ID, which must equal the type code; the cast
        // gives both sides the same signed type.
        EXPECT_EQ(cls->GetConstant(0)->GetInteger(), (int64_t)cls->GetTypeCode()) << name;
    }
}

TEST_F(MemberTableTest, DefaultsAndHints)
{
    PObjectDefinition* cls = app->FindDefinitionByName("String");
    // Looked up by name, so this test keeps working when indexes change and leaves the order to
    // the tests above.
    int split = FindMemberIndex(PObjString::GetMembers(), PObjString::GetMemberCount(), "Split");
    ASSERT_EQ(cls->GetDefaultCount(split), 3);
    PObjectInfo* mode = cls->GetParam(split, 2);
    // The default is both the computed number and the text it was written as: SPL_NOQUOTE is 7 and
    // SPL_NOSPACE is 8, which joined give 15.
    EXPECT_EQ(mode->GetDefault()->GetInteger(), 15);
    EXPECT_EQ(mode->GetDefaultText(), "String.SPL_NOQUOTE|String.SPL_NOSPACE");
    // The type name is a hint kept beside the parameter, and it tells which class an object
    // argument should have.
    EXPECT_EQ(cls->GetParam(split, 0)->GetTypeName(), "StringArray");
    EXPECT_EQ(cls->GetParam(split, 3)->GetDefault()->GetString(), "\"");

    int readTag = FindMemberIndex(PObjString::GetMembers(), PObjString::GetMemberCount(), "ReadTag");
    EXPECT_EQ(cls->GetDefaultCount(readTag), 4);
    EXPECT_EQ(cls->GetParam(readTag, 1)->GetTypeName(), "Pointer");

    cls = app->FindDefinitionByName("Money");
    int enable = FindMemberIndex(PObjMoney::GetMembers(), PObjMoney::GetMemberCount(), "EnableEndSymbol");
    // The parameter is an integer with default 1; the bool hint marks it as a switch without
    // changing its type.
    EXPECT_EQ(cls->GetParam(enable, 0)->GetDefault()->GetInteger(), 1);
    EXPECT_TRUE(cls->GetParam(enable, 0)->IsBoolHint());
}

// Each class can also describe itself into a fresh descriptor, as the
// registry row does.
TEST_F(MemberTableTest, ClassesDefineThemselves)
{
    // Static functions are held as plain pointers, so one loop can drive classes that share no
    // call for this. The constant count is written by hand, while the code, category and function
    // count are compared with the registered descriptor.
    struct Case {
        void (*defineClass)(PObjectDefinition*);
        void (*defineFunctions)(PObjectDefinition*);
        PObjectFactory factory;
        const char* name;
        int constants;
    } cases[] = {
        {PObjInt::DefineClass, PObjInt::DefineFunctions, PObjInt::NewInstance, "Integer", 1},
        {PObjFloat::DefineClass, PObjFloat::DefineFunctions, PObjFloat::NewInstance, "Float", 1},
        {PObjMoney::DefineClass, PObjMoney::DefineFunctions, PObjMoney::NewInstance, "Money", 1},
        {PObjValue::DefineClass, PObjValue::DefineFunctions, PObjValue::NewInstance, "Value", 1},
        {PObjString::DefineClass, PObjString::DefineFunctions, PObjString::NewInstance, "String", 10},
        {PObjUniString::DefineClass, PObjUniString::DefineFunctions, PObjUniString::NewInstance,
         "UniString", 6},
        {PObjPath::DefineClass, PObjPath::DefineFunctions, PObjPath::NewInstance, "Path", 5},
        {PObjColor::DefineClass, PObjColor::DefineFunctions, PObjColor::NewInstance, "Color", 40},
        {PObjMath::DefineClass, PObjMath::DefineFunctions, PObjMath::NewInstance, "Math", 4},
        {PObjPoint::DefineClass, PObjPoint::DefineFunctions, PObjPoint::NewInstance, "Point", 1},
        {PObjSize::DefineClass, PObjSize::DefineFunctions, PObjSize::NewInstance, "Size", 1},
        {PObjRectangle::DefineClass, PObjRectangle::DefineFunctions, PObjRectangle::NewInstance,
         "Rectangle", 1},
        {PObjRectangle2D::DefineClass, PObjRectangle2D::DefineFunctions,
         PObjRectangle2D::NewInstance, "Rectangle2D", 1},
        {PObjVector2D::DefineClass, PObjVector2D::DefineFunctions, PObjVector2D::NewInstance,
         "Vector2D", 1},
        {PObjVector3D::DefineClass, PObjVector3D::DefineFunctions, PObjVector3D::NewInstance,
         "Vector3D", 1},
        {PObjTriangle2D::DefineClass, PObjTriangle2D::DefineFunctions, PObjTriangle2D::NewInstance,
         "Triangle2D", 1},
        {PObjTriangle3D::DefineClass, PObjTriangle3D::DefineFunctions, PObjTriangle3D::NewInstance,
         "Triangle3D", 1},
        {PObjXml::DefineClass, PObjXml::DefineFunctions, PObjXml::NewInstance, "Xml", 2},
    };
    for (const Case& c : cases) {
        PObjectDefinition* registered = app->FindDefinitionByName(c.name);
        // The descriptor starts with code 0 and empty texts, so what is read from it below was put
        // there by the two calls. It is local to one turn of the loop, which keeps one class's
        // rows out of the next.
        PObjectDefinition own(app, 0, "", "");
        c.defineClass(&own);
        c.defineFunctions(&own);
        EXPECT_EQ(own.GetName(), c.name);
        EXPECT_EQ(own.GetTypeCode(), registered->GetTypeCode()) << c.name;
        EXPECT_EQ(own.GetCategory(), registered->GetCategory()) << c.name;
        // Compares the function pointer itself, so a class that named another's factory would
        // fail.
        EXPECT_EQ(own.GetFactory(), c.factory) << c.name;
        EXPECT_EQ(own.GetConstantCount(), c.constants) << c.name;
        // ID must stay first in all the classes, also in those with many constants such as Color.
        EXPECT_EQ(own.GetConstantName(0), "ID") << c.name;
        EXPECT_EQ(own.GetFunctionCount(), registered->GetFunctionCount()) << c.name;
    }
}

}  // namespace
}  // namespace valuetest
