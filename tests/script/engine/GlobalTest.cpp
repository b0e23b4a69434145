// The script class Global: its constants, and its functions called through
// the class's dispatcher as a script's call reaches them.
#include <gtest/gtest.h>
#include <windows.h>

#include <initializer_list>
#include <string>

#include "EngineTestSupport.h"
#include "PObjGlobal.h"
#include "PObjectDefinition.h"
#include "ScriptCall.h"
#include "SMessageBox.h"
#include "SdkStartup.h"

using namespace enginetest;
using scripthost::Describe;
using scripthost::Float;
using scripthost::Int;
using scripthost::Text;

namespace {

// Each test gets its own Global instance from the app's class definition, and Call sends member
// numbers and arguments to it through scripthost::CallRow, the way a script call arrives. SetUp
// and TearDown mirror each other, so a test that installs its own message box function needn't
// restore the default itself.
class GlobalTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The class functions are defined before the instance is made, since the tests reach them
        // by member number through that instance.
        app->DefineClassFunctions();
        global = app->GetGlobalDefinition()->Instantiate();
        ASSERT_NE(nullptr, global);
    }
    void TearDown() override
    {
        PObject::DeleteObject(global, true);
        SetSdkMessageBoxFunction(nullptr);
        EngineTest::TearDown();
    }

    // A failed dispatch is recorded with EXPECT_TRUE, which doesn't stop the test. The caller
    // still gets result back, so one bad member shows up by number and the remaining checks run.
    SValue Call(int member, std::initializer_list<SValue> args)
    {
        SValue result;
        EXPECT_TRUE(scripthost::CallRow(global, member, args, &result)) << "member " << member;
        return result;
    }

    PObject* global = nullptr;
};

// args is only a view of an array the compiler creates. That array lives as long as the Case when
// the Case is brace-initialized in place, as in the table below; a copy of a Case would share the
// array without prolonging its life.
struct Case {
    int member;
    std::initializer_list<SValue> args;
    SValue want;
};

TEST_F(GlobalTest, PureFunctionsAnswerTheirValues)
{
    // The rows pin down edge cases. FLAG needs every bit of the mask: 5 & 6 is 4, not 6, so the
    // answer is 0, while a mask of 0 counts as set. FLAG_TOGGLE uses the same rule: 5 with 6 isn't
    // fully set, so the bits are added to give 7, where an XOR would give 3. TO_RGB puts the first
    // argument in the low byte (1 + 2*256 + 3*65536 = 197121), but TO_YUV puts it in the high one
    // (65536 + 2*256 + 3 = 66051). FORMAT_INT sees only the low 32 bits, so 2^32 prints as 0.
    const Case cases[] = {
        {PObjGlobal::FLAG, {Int(12345), Int(0)}, Int(1)},
        {PObjGlobal::FLAG, {Int(5), Int(4)}, Int(1)},
        {PObjGlobal::FLAG, {Int(5), Int(6)}, Int(0)},
        {PObjGlobal::FLAG_ADD, {Int(1), Int(6)}, Int(7)},
        {PObjGlobal::FLAG_SUB, {Int(7), Int(2)}, Int(5)},
        {PObjGlobal::FLAG_TOGGLE, {Int(5), Int(4)}, Int(1)},
        {PObjGlobal::FLAG_TOGGLE, {Int(1), Int(4)}, Int(5)},
        {PObjGlobal::FLAG_TOGGLE, {Int(5), Int(6)}, Int(7)},
        {PObjGlobal::FLAG_TOGGLE, {Int(5), Int(0)}, Int(5)},
        {PObjGlobal::FLOAT_TO_INT, {Float(-2.7)}, Int(-2)},
        {PObjGlobal::FLOAT_TO_STR, {Float(2.5)}, Text("2.5")},
        {PObjGlobal::FLOAT_TO_STR, {Float(3.0)}, Text("3")},
        {PObjGlobal::FORMAT_INT, {Int(4294967296LL)}, Text("0")},
        {PObjGlobal::GET_CHAR, {Int(65)}, Text("A")},
        {PObjGlobal::GET_CHAR, {Int(300)}, Text("\xff")},
        {PObjGlobal::GET_CHAR, {Int(-5)}, Text("")},
        {PObjGlobal::GET_CHAR, {Int(0)}, Text("")},
        {PObjGlobal::GET_CHAR_VALUE, {Text("\xe9t\xe9")}, Int(233)},
        {PObjGlobal::GET_CHAR_VALUE, {Text("")}, Int(0)},
        {PObjGlobal::GET_LINE_CHARS, {}, Text("\r\n")},
        {PObjGlobal::INT_TO_FLOAT, {Int(3)}, Float(3.0)},
        {PObjGlobal::INT_TO_STR, {Int(-42)}, Text("-42")},
        {PObjGlobal::STR_TO_INT, {Text("123abc")}, Int(123)},
        {PObjGlobal::STR_TO_FLOAT, {Text("2.5")}, Float(2.5)},
        {PObjGlobal::TO_ARGB, {Int(255), Int(1), Int(2), Int(3)}, Int(0xFF010203LL)},
        {PObjGlobal::TO_RGB, {Int(1), Int(2), Int(3)}, Int(197121)},
        {PObjGlobal::TO_YUV, {Int(1), Int(2), Int(3)}, Int(66051)},
        {PObjGlobal::DECODE_CHARS, {Text("\xc3\xa9"), Int(1)}, Text("\xc3\xa9")},
        {PObjGlobal::DECODE_CHARS, {Text("\xc3\xa9"), Int(0)}, Text("\xe9")},
        {PObjGlobal::ENCODE_CHARS, {Text("\xe9"), Int(0)}, Text("\xc3\xa9")},
        {PObjGlobal::MD5, {Text("abc")}, Text("900150983CD24FB0D6963F7D28E17F72")},
        {PObjGlobal::SHA1, {Text("abc")}, Text("A9993E364706816ABA3E25717850C26C9CD0D89D")},
    };
    for (const Case& c : cases) {
        SValue got = Call(c.member, c.args);
        // The kind is checked along with the value, so INT_TO_FLOAT must return a float 3.0 and
        // not an integer 3.
        EXPECT_TRUE(got == c.want && got.GetKind() == c.want.GetKind())
            << "member " << c.member << ": got " << Describe(got) << ", want " << Describe(c.want);
    }
}

TEST_F(GlobalTest, CommandLineArgumentsCountAfterTheProgramPath)
{
    // The test program may be started with gtest's own arguments.
    int count = __argc - 1;
    // Script arguments are numbered from 0 without the program path, so index 0 is __argv[1] and
    // the last valid index is count - 1. Index count and index -1 both give an empty string, as
    // does index 0 when there are no arguments.
    EXPECT_EQ(count, Call(PObjGlobal::GET_ARGUMENT_COUNT, {}).GetInteger());
    SValue first = Call(PObjGlobal::GET_ARGUMENT, {Int(0)});
    EXPECT_EQ(std::string("\"") + (count > 0 ? __argv[1] : "") + "\"", Describe(first));
    EXPECT_EQ("\"\"", Describe(Call(PObjGlobal::GET_ARGUMENT, {Int(count)})));
    EXPECT_EQ("\"\"", Describe(Call(PObjGlobal::GET_ARGUMENT, {Int(-1)})));
}

TEST_F(GlobalTest, ConstantsAndMemberTableFollowTheClassTable)
{
    PObjectDefinition* cls = app->GetGlobalDefinition();
    // This is an exact count, so adding or removing a constant of the class means changing it here
    // too.
    EXPECT_EQ(79, cls->GetConstantCount());
    EXPECT_EQ(nullptr, cls->FindConstant("ID"));
    EXPECT_EQ(-1, cls->FindConstant("CANCEL")->GetInteger());
    EXPECT_DOUBLE_EQ(3.141592653589793, cls->FindConstant("PI")->GetFloat());
    EXPECT_EQ(256, cls->FindConstant("CMP_SAMETYPE")->GetInteger());
    EXPECT_EQ(PObjGlobal::MEMBER_COUNT, cls->GetFunctionCount());
    EXPECT_FALSE(cls->IsCreatable());
#if MIVOKA_DIAGNOSTIC
    // FindFunction must return the same number as the enum, which ties the order of the member
    // table to the values Call uses.
    EXPECT_EQ(PObjGlobal::MESSAGE_BOX, cls->FindFunction("MessageBox"));
    EXPECT_EQ(PObjGlobal::TO_YUV, cls->FindFunction("ToYUV"));
    EXPECT_EQ(4, cls->GetDefaultCount(PObjGlobal::MESSAGE_BOX) + 1);
    // Parameters are indexed from 0, so 3 is the fourth one, the last of the three that have
    // defaults.
    EXPECT_EQ(48, cls->GetParam(PObjGlobal::MESSAGE_BOX, 3)->GetDefault()->GetInteger());
#endif
}

int g_boxCalls;
std::string g_boxText;
std::string g_boxCaption;
int g_boxFlags;

// Stands in for the real box so that no window waits for a click. It is a plain function and can't
// carry state, so it leaves what it received in the globals above, copying the strings so they can
// be checked after the call has returned.
int AbortBox(HWND owner, const char* text, const char* caption, UINT type)
{
    g_boxCalls++;
    g_boxText = text;
    g_boxCaption = caption;
    g_boxFlags = type;
    return 3;
}

TEST_F(GlobalTest, MessageBoxGoesThroughTheReplaceableFunction)
{
    g_boxCalls = 0;
    SetSdkMessageBoxFunction(AbortBox);
    SValue got = Call(PObjGlobal::MESSAGE_BOX,
                      {Text("Go on?"), Text("Title"), Int(MB_ABORTRETRYIGNORE), Int(MB_ICONQUESTION)});
    EXPECT_EQ(3, got.GetInteger());
    EXPECT_EQ(1, g_boxCalls);
    EXPECT_EQ("Go on?", g_boxText);
    EXPECT_EQ("Title", g_boxCaption);
    // The third and fourth script arguments reach the box as one value joined by OR.
    EXPECT_EQ(MB_ABORTRETRYIGNORE | MB_ICONQUESTION, g_boxFlags);
}

// The show command is what the program's start gave the SDK; the process's
// start-up record (here without a show flag, which read as "show") is
// not asked.
TEST_F(GlobalTest, ApplicationShowIsTheShowCommandTheSdkWasGiven)
{
    STARTUPINFOA info = {};
    info.cb = sizeof(info);
    GetStartupInfoA(&info);
    for (int command : {SW_HIDE, SW_SHOW}) {
        // Each round starts the SDK with another command and shuts it down again. The script sees
        // only 0 or 1: SW_SHOW is 5 but must read as 1.
        InitSdkCore(GetModuleHandleA(nullptr), command, false);
        SValue got = Call(PObjGlobal::GET_APPLICATION_SHOW, {});
        EXPECT_EQ(command != 0 ? 1 : 0, got.GetInteger())
            << "show command " << command << ", start-up flags " << info.dwFlags << " show " << info.wShowWindow;
        UninitSdk();
    }
}

TEST_F(GlobalTest, SleepWaitsWithTheSystemAndNeverForANegativeTime)
{
    DWORD start = GetTickCount();
    Call(PObjGlobal::SLEEP, {Int(-5)});
    Call(PObjGlobal::SLEEP, {Int(0)});
    // Taken as an unsigned DWORD, -5 would be a wait of about 49 days. The unsigned subtraction
    // stays right even if the tick counter wraps between the two readings.
    EXPECT_LT(GetTickCount() - start, 1000u) << "a negative or zero time returns at once";
    start = GetTickCount();
    Call(PObjGlobal::SLEEP, {Int(60)});
    // The limit is below the 60 ms asked for because GetTickCount advances in steps of roughly 10
    // to 16 ms.
    EXPECT_GE(GetTickCount() - start, 40u);
}

TEST_F(GlobalTest, ObjectFunctionsReadTheTopPart)
{
    PObject* object = app->NewInteger();
    SValue got = Call(PObjGlobal::GET_OBJECT_TYPE_ID, {scripthost::Object(object)});
    EXPECT_EQ((long long)TYPE_INTEGER, got.GetInteger());
    got = Call(PObjGlobal::GET_OBJECT_REF, {scripthost::Object(object), Int(1)});
    // A reference reaches the script as the object's address held in an integer.
    EXPECT_EQ((long long)(intptr_t)object, got.GetInteger());
    Call(PObjGlobal::SET_OBJECT_VALUE, {scripthost::Object(object), Text("tag")});
    got = Call(PObjGlobal::GET_OBJECT_VALUE, {scripthost::Object(object)});
    // Describe puts a quote in front of the text, so the comparison starts at index 1 and covers
    // just the three letters.
    EXPECT_EQ(std::string("tag"), Describe(got).substr(1, 3));
    got = Call(PObjGlobal::IS_SYSTEM_OBJECT, {scripthost::Object(object)});
    EXPECT_EQ(1, got.GetInteger()) << "an object the engine made stays a system object";
    got = Call(PObjGlobal::GET_OBJECT_TYPE_ID, {scripthost::Object(nullptr)});
    EXPECT_EQ(0, got.GetInteger()) << "a null object stores no result";
    delete object;
}

TEST_F(GlobalTest, GetIdFindsIdentifiersWithAndWithoutPrefix)
{
    PObjectDefinition* main = new PObjectDefinition(app, TYPE_APPLICATION, "Application", "");
    PObjStruct::DefineClass(main);
    ASSERT_EQ(main, app->AddDefinition(main));
    ASSERT_TRUE(main->AddStringConstant("ID_TITLE", "Big Game", false, nullptr, false));
    SString name("TITLE");
    // The identifier is stored without its prefix and carries the index of the constant ID_TITLE,
    // so the constant has to be added first. GET_ID can then get from TITLE to "Big Game".
    name.SetData(main->FindConstantIndex("ID_TITLE"));
    app->GetIdentifiers().Add(name);

    EXPECT_EQ("\"Big Game\"", Describe(Call(PObjGlobal::GET_ID, {Text("ID_TITLE")})));
    EXPECT_EQ("\"Big Game\"", Describe(Call(PObjGlobal::GET_ID, {Text("TITLE")})));
    EXPECT_EQ("\"\"", Describe(Call(PObjGlobal::GET_ID, {Text("ID_NONE")})));
}

TEST_F(GlobalTest, NewFromIdCreatesByTypeCodeAndRefusesUnknownCodes)
{
    SValue got = Call(PObjGlobal::NEW_FROM_ID, {Int(TYPE_INTEGER)});
    PObject* made = (PObject*)(intptr_t)got.GetInteger();
    // Stops the test here on a null result, since the next lines dereference the pointer. The new
    // object belongs to the caller, so the test deletes it.
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(TYPE_INTEGER, made->GetTypeCode());
    EXPECT_FALSE(made->IsSystemObject()) << "made as by new";
    PObject::DeleteObject(made, true);
    EXPECT_EQ(0, Call(PObjGlobal::NEW_FROM_ID, {Int(0x02FFFFFF)}).GetInteger());
    EXPECT_EQ(0, Call(PObjGlobal::NEW_FROM_ID, {Int(TYPE_GLOBAL)}).GetInteger())
        << "a class that new refuses";
}

TEST_F(GlobalTest, QuitApplicationStopsTheRunningProgramOnce)
{
    EXPECT_EQ(1, Call(PObjGlobal::QUIT_APPLICATION, {}).GetInteger());
    EXPECT_FALSE(app->IsRunning());
    // The second call returns 0 because the first has already stopped the program.
    EXPECT_EQ(0, Call(PObjGlobal::QUIT_APPLICATION, {}).GetInteger());
}

TEST_F(GlobalTest, EnableApplicationLoopSetsTheBlockingFlag)
{
    // The flag is the inverse of the argument: enabling the loop clears blocking. Both directions
    // are tried, so a starting value that happens to match can't pass for a working call.
    Call(PObjGlobal::ENABLE_APPLICATION_LOOP, {Int(1)});
    EXPECT_FALSE(app->IsBlockingLoop());
    Call(PObjGlobal::ENABLE_APPLICATION_LOOP, {Int(0)});
    EXPECT_TRUE(app->IsBlockingLoop());
}

}  // namespace
