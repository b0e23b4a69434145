// The script class Dll calling the call bridge's test library.
#include <gtest/gtest.h>

#include <string>

#include "PApp.h"
#include "PObjDll.h"
#include "ScriptCall.h"
#include "SFilePath.h"
#include "SResource.h"
#include "ScriptHost.h"
#include "TestPaths.h"

using scripthost::Int;
using scripthost::Text;

namespace {

// Runs a script program that wraps the Dll class and calls its functions by name through a
// ScriptHost, so results pass through the script engine as well as the native call. SetUp loads
// and starts the program, and tests that call into the library open it first. Argument and result
// types travel as the small integers below, while the values travel as texts. Library reaches the
// native object behind the script's member for checks that the script does not offer.
const int CDECL_ = 0, STDCALL_ = 1;
const int NONE = 0, INT = 1, INT64 = 2, FLOAT = 3, DOUBLE = 4, STR = 5, USTR = 6, PTR = 7;

class DllClassTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Loading has to precede starting, and a failure of either skips the test body.
        ASSERT_TRUE(host.Load(testpaths::DataDir() + "programs\\dll")) << host.Errors();
        ASSERT_TRUE(host.Start());
    }

    bool Open()
    {
        SValue result;
        // Two things must hold: the script call ran, and it answered 1. A missing library fails
        // just the second.
        return host.Call("Open", {Text(MIVOKA_CALLTARGET)}, &result) && result.GetInteger() == 1;
    }

    // Takes the calling mode, the result type, five argument types, the export's name and then the
    // five argument texts in the same order as their types.
    std::string Run(int mode, int res, int a, int b, int c, int d, int e, const char* name,
                    const char* x, const char* y, const char* z, const char* w, const char* v)
    {
        SValue result;
        // A preset text, so a result that was not written cannot be mistaken for an empty one.
        result.SetString("unchanged");
        if (!host.Call("Run", {Int(mode), Int(res), Int(a), Int(b), Int(c), Int(d), Int(e),
                               Text(name), Text(x), Text(y), Text(z), Text(w), Text(v)},
                       &result))
            return "failed";
        // An empty result may have a null buffer, from which a std::string must not be built.
        return result.GetString().GetBuffer() ? result.GetString().GetBuffer() : "";
    }

    PObjDll* Library()
    {
        // The script member holds the object's address as an integer, so the pointer is good only
        // as long as that object lives.
        return (PObjDll*)(intptr_t)host.Member("lib").GetInteger();
    }

    scripthost::ScriptHost host;
};

TEST_F(DllClassTest, CallsConvertTheTextsByTheDeclaredTypes)
{
    ASSERT_TRUE(Open());
    // Values go in and come back as texts: "12abc" is accepted for an INT, and Half turns "5" into
    // "2.5" but "6" into "3", without a decimal point.
    struct Case {
        int res, a, b, c, d, e;
        const char* name;
        const char *x, *y, *z, *w, *v;
        const char* expect;
    } cases[] = {
        {INT, INT, INT, NONE, NONE, NONE, "AddInts", "12abc", "3", "", "", "", "123"},
        // A number beyond 32 bits passes whole as one 8-byte argument.
        {INT64, INT64, INT, INT64, NONE, NONE, "Int64Mix", "5000000000", "2", "7", "", "",
         "15000002007"},
        {DOUBLE, DOUBLE, NONE, NONE, NONE, NONE, "Half", "6", "", "", "", "", "3"},
        {DOUBLE, DOUBLE, NONE, NONE, NONE, NONE, "Half", "5", "", "", "", "", "2.5"},
        // A PTR argument is an address the function writes through.
        {INT, STR, INT, USTR, PTR, STR, "TextLength", "abcd", "2", "xyz", "0", "5", "4"},
        {STR, NONE, NONE, NONE, NONE, NONE, "NullText", "", "", "", "", "", ""},
        {USTR, NONE, NONE, NONE, NONE, NONE, "WideGreeting", "", "", "", "", "",
         "wide \xe9t\xe9"},
        // A missing export writes no result and the call goes on.
        {INT, NONE, NONE, NONE, NONE, NONE, "NoSuchExport", "", "", "", "", "", ""},
        // Types after the first NONE are not declared: one argument.
        {DOUBLE, DOUBLE, NONE, INT, INT, INT, "Half", "9", "", "", "", "", "4.5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expect, Run(CDECL_, c.res, c.a, c.b, c.c, c.d, c.e, c.name, c.x, c.y, c.z,
                                c.w, c.v))
            << c.name;
    // Reflects the last case of the table, which declares one argument; a case added after it
    // could change this count.
    EXPECT_EQ(1, Library()->Library().GetArgCount());
}

TEST_F(DllClassTest, TextsArePrivateCopiesAndModesAndOpeningBehave)
{
    SValue result;
    ASSERT_TRUE(host.Call("Mode", {}, &result));
    EXPECT_EQ(STDCALL_, result.GetInteger());
    // 5 is neither of the two modes, and the mode reads back as CDECL_ instead of staying at
    // STDCALL_.
    ASSERT_TRUE(host.Call("SetMode", {Int(5)}));
    ASSERT_TRUE(host.Call("Mode", {}, &result));
    EXPECT_EQ(CDECL_, result.GetInteger());
    ASSERT_TRUE(host.Call("Constants", {}, &result));
    // The digits match the constants at the top in order: 0 and 1 for the modes, then 0 to 7 for
    // the types.
    EXPECT_STREQ("0101234567", result.GetString().GetBuffer());

    ASSERT_TRUE(Open());
    ASSERT_TRUE(host.Call("UpperKeepsText", {}, &result));
    EXPECT_STREQ("ABC", result.GetString().GetBuffer());
    ASSERT_TRUE(host.Call("Kept", {}, &result));
    // The call returned the text in capitals, yet the script's own variable is still in lower
    // case, so the library worked on a copy.
    EXPECT_STREQ("abc", result.GetString().GetBuffer());

    // Closing and opening again forgets the declared types.
    ASSERT_TRUE(host.Call("Close", {}, &result));
    EXPECT_EQ(1, result.GetInteger());
    ASSERT_TRUE(host.Call("Close", {}, &result));
    // The second Close has nothing left to close and answers 0 without failing the call.
    EXPECT_EQ(0, result.GetInteger());
    ASSERT_TRUE(host.Call("IsOpened", {}, &result));
    EXPECT_EQ(0, result.GetInteger());
    ASSERT_TRUE(Open());
    EXPECT_EQ(0, Library()->Library().GetArgCount());
    EXPECT_EQ(SDll::TYPE_STR, Library()->Library().GetResultType());
    // The result type stays declared: the text result of a call without
    // arguments.
    ASSERT_TRUE(host.Call("CallOnly", {Text("NullText")}, &result));
    EXPECT_STREQ("", result.GetString().GetBuffer() ? result.GetString().GetBuffer() : "");

    SValue opened;
    // The script call itself succeeds; the failed opening shows in the answer 0.
    EXPECT_TRUE(host.Call("Open", {Text("no-such-library.dll")}, &opened));
    EXPECT_EQ(0, opened.GetInteger());
}

// A library of the program's own package, of one found by name, and by a
// name that gives its folder; a missing one opens nothing.
TEST_F(DllClassTest, OpenResourceFindsTheLibraryInEveryPackage)
{
    SFilePath library;
    ASSERT_TRUE(library.Open(MIVOKA_CALLTARGET, false, false, true, true));
    SResource package;
    ASSERT_TRUE(package.LoadPackage(nullptr));
    // Stored with a folder, so the cases below can ask for it with and without that folder.
    ASSERT_TRUE(package.AddStream(&library, "dll\\target.dll"));
    // SetUp has already started the host, which must stop before it can start again with the
    // package.
    ASSERT_TRUE(host.Stop());
    ASSERT_TRUE(host.Start(&package)) << host.Errors();
    host.SetOptions(0);
    // The same package is registered under a name too, so both the plain and the prefixed names
    // can find the library.
    host.App().SetNamedPackage("libs", &package);
    struct Case {
        const char* name;
        int opened;
    } cases[] = {
        {"target.dll", 1}, {"libs:target.dll", 1}, {"dll\\target.dll", 1}, {"LIBS:dll\\target.dll", 1},
        {"none.dll", 0}, {"other:target.dll", 0}, {"libs:text\\target.dll", 0},
    };
    for (const Case& c : cases) {
        SValue opened, closed;
        ASSERT_TRUE(host.Call("OpenResource", {Text(c.name)}, &opened)) << c.name << host.Errors();
        EXPECT_EQ(c.opened, opened.GetInteger()) << c.name;
        // Closes after each case, so the next one does not begin with a library still open.
        ASSERT_TRUE(host.Call("Close", {}, &closed));
    }
    // The package is local to this test while the host belongs to the fixture and outlives it, so
    // the name is withdrawn first.
    host.App().SetNamedPackage("libs", nullptr);
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

TEST_F(DllClassTest, ACallWithoutALibraryFailsOnlyWhenTheCheckIsOn)
{
    host.SetOptions(0);
    EXPECT_TRUE(host.Call("CallOnly", {Text("Touch")}));
#if MIVOKA_DIAGNOSTIC
    host.SetOptions(1);
    EXPECT_FALSE(host.Call("CallOnly", {Text("Touch")}));
    // Looks at the newest error, which is the one the failed call has just added.
    EXPECT_EQ(3013, host.ErrorCode(host.ErrorCount() - 1));
#endif
}

}  // namespace
