// What the registry makes of the system classes' tables, in both builds:
// each class at its type code and category with every row, its constants in
// order, and members called through the dispatcher as the interpreter does.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "BuiltinClasses.h"
#include "PApp.h"
#include "PObject.h"
#include "PObjectDefinition.h"
#include "ScriptCall.h"
#include "ValueClassSupport.h"

using namespace scripthost;

namespace {

// Calls a member by its name in the class's own table: the release build's
// descriptors carry no member names.
bool Call(PObject* object, const char* member, std::initializer_list<SValue> args, SValue* result)
{
    const PBuiltinClass* cls = FindBuiltinClass(object->GetTypeCode());
    if (!cls)
        return false;
    int row = FindMemberIndex(cls->members, cls->memberCount, member);
    return row >= 0 && CallRow(object, row, args, result);
}

class SystemClassesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.RegisterClasses();
        app.DefineClassFunctions();
#if MIVOKA_DIAGNOSTIC
        app.RegisterThread((int32_t)GetCurrentThreadId());
#endif
        app.MarkStarted(nullptr);
    }

    void TearDown() override
    {
        for (PObject* object : objects)
            delete object;
        app.MarkStopped();
    }

    PObject* Make(const char* name)
    {
        PObjectDefinition* cls = app.FindDefinitionByName(name);
        EXPECT_NE(cls, nullptr) << name;
        PObject* object = cls ? PObject::CreateObject(cls) : nullptr;
        if (object)
            objects.push_back(object);
        return object;
    }

    PApp app;
    std::vector<PObject*> objects;
};

TEST_F(SystemClassesTest, EveryClassIsRegisteredWithItsRows)
{
    struct Case {
        const char* name;
        ClassTypeCode code;
        int category;
        int rows;
        int constants;  // ID included
    } cases[] = {
        {"File", 0x0246494C, 6, 42, 1},      {"Disk", 0x0244534B, 6, 54, 12},
        {"Ini", 0x02494E49, 6, 20, 1},       {"Registry", 0x02524547, 1, 6, 6},
        {"System", 0x02535953, 1, 20, 10},   {"Clipboard", 0x02434C50, 1, 8, 1},
        {"Keyboard", 0x024B4559, 2, 18, 114}, {"Mouse", 0x024D4F55, 2, 25, 1},
        {"Thread", 0x02544844, 2, 10, 1},    {"Timer", 0x0254494D, 2, 58, 5},
        {"Menu", 0x024D4E55, 2, 25, 1},      {"Selector", 0x0253454C, 2, 19, 1},
    };
    for (const Case& c : cases) {
        PObjectDefinition* cls = app.FindDefinitionByName(c.name);
        ASSERT_NE(cls, nullptr) << c.name;
        EXPECT_EQ(cls->GetTypeCode(), c.code) << c.name;
        EXPECT_EQ(cls->GetCategory(), c.category) << c.name;
        EXPECT_TRUE(cls->IsCreatable()) << c.name;
        EXPECT_EQ(cls->GetFunctionCount(), c.rows) << c.name;
        EXPECT_EQ(cls->GetConstantCount(), c.constants) << c.name;
    }
}

// The key constants come from the key-name table in code order: digits and
// letters by their character, nothing for unnamed codes.
TEST_F(SystemClassesTest, KeyboardConstantsFollowTheKeyNames)
{
    PObjectDefinition* keyboard = app.FindDefinitionByName("Keyboard");
    ASSERT_NE(keyboard, nullptr);
    struct Case {
        const char* name;
        long long value;
    } cases[] = {{"_0", 48}, {"_9", 57}, {"_A", 65}, {"_Z", 90}, {"_RETURN", 13},
                 {"_F1", 112}, {"_PA1", 253}, {"SC_CTRLSHIFT", 3}, {"SC_SHIFT", 1}};
    for (const Case& c : cases) {
        SValue* value = keyboard->FindConstant(c.name);
        ASSERT_NE(value, nullptr) << c.name;
        EXPECT_EQ(value->GetInteger(), c.value) << c.name;
    }
    EXPECT_EQ(keyboard->FindConstant("_"), nullptr);
}

TEST_F(SystemClassesTest, TimerWeekDaysThroughTheDispatcher)
{
    PObject* timer = Make("Timer");
    ASSERT_NE(timer, nullptr);
    struct Case {
        int year, month, day, weekDay;
        const char* name;
    } cases[] = {
        {2012, 12, 1, 6, "Saturday"}, {2100, 3, 1, 1, "Monday"}, {1900, 2, 28, 3, "Wednesday"},
        {0, 1, 1, 6, "Saturday"},     {-1, 12, 31, 5, "Friday"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Call(timer, "SetDate", {Int(c.year), Int(c.month), Int(c.day)}, nullptr));
        SValue weekDay, name;
        ASSERT_TRUE(Call(timer, "GetDateWeekDay", {}, &weekDay));
        ASSERT_TRUE(Call(timer, "GetDateWeekDayName", {}, &name));
        EXPECT_EQ(weekDay.GetInteger(), c.weekDay) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_STREQ(name.GetString().GetBuffer(), c.name) << c.year;
    }
}

// A root number outside the five does nothing; the diagnostic build stops
// the call with error 3011 whatever the checks.
TEST_F(SystemClassesTest, RegistryRefusesUnknownRoots)
{
    PObject* registry = Make("Registry");
    ASSERT_NE(registry, nullptr);
    for (long long root : {0LL, 6LL}) {
        SValue got;
        bool ok = Call(registry, "SetString",
                             {Text("Software\\MivokaTest\\Roots"), Text("v"), Text("x"), Int(root)}, &got);
        EXPECT_EQ(ok, !MIVOKA_DIAGNOSTIC) << root;
        EXPECT_EQ(got.GetInteger(), 0) << root;
    }
    SValue text;
    ASSERT_TRUE(Call(registry, "GetString", {Text("Software\\MivokaTest\\Roots"), Text("v"), Int(1)}, &text));
    EXPECT_STREQ(text.GetString().GetBuffer(), "");
}

}  // namespace
