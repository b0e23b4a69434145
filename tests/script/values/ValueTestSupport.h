// Shared fixture of the value classes' tests: a program context with the
// built-in classes registered, objects made through the registry, and calls
// of members by name through the classes' dispatchers with an argument block
// of holder objects, as the interpreter makes them.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "PApp.h"
#include "PObject.h"

namespace valuetest {

// One argument: a number or text goes to a new holder of the parameter's
// class; an object goes into the cell as it is.
struct Arg {
    enum Kind { INT, FLOAT, TEXT, WIDE, OBJECT };
    Arg(int value) : kind(INT), i(value) {}
    Arg(long long value) : kind(INT), i(value) {}
    Arg(double value) : kind(FLOAT), f(value) {}
    Arg(const char* text) : kind(TEXT), s(text) {}
    Arg(const wchar_t* text) : kind(WIDE), w(text) {}
    Arg(PObject* object) : kind(OBJECT), o(object) {}

    Kind kind;
    int64_t i = 0;
    double f = 0.0;
    std::string s;
    std::wstring w;
    PObject* o = nullptr;
};

// What a call gave back, read by the member's declared return type.
struct Result {
    bool ok = false;
    int64_t i = 0;
    double f = 0.0;
    std::string s;
    std::wstring w;
    bool textSet = false;  // a String or UniString result was written
};

std::string Narrow(const std::wstring& text);

class ValueClassTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new object of the named class, deleted with the fixture.
    PObject* Make(const char* className);
    // Runs the member of that name (found in the class's member table) with
    // the arguments; a member that is not in the table fails the test.
    Result Call(PObject* self, const char* name, std::initializer_list<Arg> args = {});
    Result Call(PObject* self, const char* name, const std::vector<Arg>& args);
    // The member index of a name in the object's member table, -1 if none.
    int MemberIndex(PObject* self, const char* name) const;

    // Diagnostic build: the program's verify bits; the release build checks
    // nothing and ignores them.
    void SetChecks(int bits);
    // The code of the newest run-time error record, 0 when there is none
    // (always 0 in the release build), and its argument position.
    int LastErrorCode() const;
    int LastErrorArgument() const;
    std::string LastErrorText() const;

    PApp* app = nullptr;

private:
    std::vector<PObject*> m_objects;
};

}  // namespace valuetest

// A call that must fail: in the diagnostic build with the given error record,
// in the release build without one.
#if MIVOKA_DIAGNOSTIC
#define EXPECT_CALL_ERROR(result, code)                                      \
    do {                                                                     \
        EXPECT_FALSE((result).ok);                                           \
        EXPECT_EQ(LastErrorCode(), (code));                                  \
    } while (0)
#else
#define EXPECT_CALL_ERROR(result, code) EXPECT_FALSE((result).ok)
#endif

// A call that a program's verify bits ask to have checked: it fails with its
// record in the diagnostic build; the release build checks nothing and the
// call succeeds.
#if MIVOKA_DIAGNOSTIC
#define EXPECT_CHECK_ERROR(result, code) EXPECT_CALL_ERROR(result, code)
#else
#define EXPECT_CHECK_ERROR(result, code) EXPECT_TRUE((result).ok)
#endif
